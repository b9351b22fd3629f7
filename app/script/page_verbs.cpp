// Script verbs of the page bar: the current design's pages, their objects, guides and
// registration.
#include <iostream>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

void print_page_objects(const CQB_VemoDocument& document) {
    std::cout << "tarnix: page objects";
    for (const auto& page : document.pages) {
        std::cout << " " << page->name.ToUtf8StdString() << ":"
                  << page->GetRoot()->CountLeafObjects(nullptr);
    }
    std::cout << "\n";
}

void print_guides(const CQB_VemoPage& page) {
    std::cout << "tarnix: guides";
    const CQB_VemoGuidelineList& guides = *page.guides;
    for (const auto* list : {&guides.horizontal, &guides.vertical}) {
        for (const auto& guide : *list) {
            std::cout << " " << (guide->orientation == 0 ? "h" : "v") << guide->x << ","
                      << guide->y;
        }
    }
    std::cout << "\n";
}

// The kind, the four points (top-left, top-right, bottom-left, bottom-right) and the rectangle
// (left, right, top, bottom), in inches.
void print_registration(const CQB_VemoPage& page) {
    std::cout << "tarnix: registration " << page.regmark_kind;
    for (int i = 0; i < 8; i += 2) {
        std::cout << " " << page.four_point_marks[i] << "," << page.four_point_marks[i + 1];
    }
    for (double edge : page.rect_margins) {
        std::cout << " " << edge;
    }
    std::cout << "\n";
}

void print_pages(const CQB_VemoDocument& document) {
    std::cout << "tarnix: pages";
    for (const auto& page : document.pages) {
        const std::string name = page->name.ToUtf8StdString();
        std::cout << " " << (page.get() == document.current_page ? "[" + name + "]" : name);
    }
    std::cout << " modified " << document.IsModified() << "\n";
}

// A report of the current design; false for a word that is none.
bool page_report(const std::string& step, const CQB_VemoDocument& document) {
    if (step == "objects") {
        print_page_objects(document);
    } else if (step == "guides" && document.current_page) {
        print_guides(*document.current_page);
    } else if (step == "registration" && document.current_page) {
        print_registration(*document.current_page);
    } else if (step == "report") {
        print_pages(document);
    } else {
        return false;
    }
    return true;
}

void pages_step(Step& s) {
    std::string step;
    int from = 0;
    int to = 0;
    s.line >> step;
    CQB_VemoWorkspaceUI* workspace = main_workspace(s.main);
    CQB_VemoDocument* document = workspace ? workspace->GetCurrentDocument() : nullptr;
    if (!document) {
        std::cerr << "tarnix: pages: no design\n";
    } else if (step == "duplicate") {
        workspace->DuplicatePage();
    } else if (step == "move" && s.line >> from >> to) {
        workspace->MovePage(from, to);
    } else if (step == "go" && s.line >> from) {
        workspace->GoToPage(from);
    } else if (step == "new-document") {
        workspace->PageToNewDocument();
    } else if (!page_report(step, *document)) {
        std::cerr << "tarnix: pages needs duplicate, move FROM TO, go N, new-document, report, "
                     "objects, guides or registration\n";
    }
}

const VerbTable kPageVerbs{
    "Pages",
    "",
    {{"pages",
      "pages duplicate | move FROM TO | go N | new-document | report | objects | guides | "
      "registration",
      pages_step,
      "the page bar's requests, the current page as a new design, and the current design's "
      "pages with the current one in brackets, their object counts, or the current page's guide "
      "lines or registration (the kind, the four points and the rectangle, in inches)"}}};

}  // namespace

}  // namespace tarnix::app::script
