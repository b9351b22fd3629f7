// Test helper: edits a three-page document with autosave running, then waits to be killed.
// Usage: autosave_child SIDE_FILE once|loop
// "once": a score shape on page 1, eight edits on page 2 and eight on page 3 (the last of them
// triggers the autosave); then the side file gets the page model ("name objects scores" per
// line) and the child waits. "loop": edits and autosaves until it is killed.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "formats/project/undo_codec.h"

namespace {

void edit(CQB_VemoDocument& document, std::size_t index, bool score) {
    document.current_page = document.pages[index].get();
    g_change_counter = 0;
    auto action = std::make_unique<CQB_UndoAction_Vemo>(&document, L"Edit",
                                                        document.GetUndoManager().GetFolder(), 0);
    action->SnapshotPageBefore(CQB_UndoAction_Vemo::kSnapshotMode);
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    const double x = static_cast<double>(document.current_page->GetRoot()->children.size());
    shape->path_list.AddRectangle(x, 0, x + 1, 1);
    shape->RefreshGeometry(0);
    if (score) {
        shape->cutdraw_type = kScore;
    }
    document.current_page->AddObject(shape.release(), 0, nullptr);
    action->SnapshotPageAfter(CQB_UndoAction_Vemo::kSnapshotMode);
    document.GetUndoManager().AddAction(std::move(action));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    tarnix::formats::install_undo_codec();
    if (!EnsureProgramTempFolder()) {
        return 1;
    }
    CQB_VemoDocument document;
    document.GetUndoManager().SetLimit(50);
    for (int i = 0; i < 3; ++i) {
        auto page = std::make_unique<CQB_VemoPage>(&document);
        page->name.Format(L"P%d", i + 1);
        document.pages.push_back(std::move(page));
    }
    tarnix::document::set_current_document(&document);
    edit(document, 0, true);
    if (std::string(argv[2]) == "loop") {
        for (unsigned n = 0;; ++n) {
            edit(document, 1 + n % 2, false);
        }
    }
    for (int i = 0; i < 8; ++i) {
        edit(document, 1, false);
    }
    for (int i = 0; i < 8; ++i) {
        edit(document, 2, false);
    }
    {
        std::ofstream side(std::string(argv[1]) + ".tmp");
        for (const auto& page : document.pages) {
            int scores = 0;
            for (const auto& child : page->GetRoot()->children) {
                scores += child->cutdraw_type == kScore ? 1 : 0;
            }
            side << page->name.ToUtf8StdString() << ' ' << page->GetRoot()->children.size() << ' '
                 << scores << '\n';
        }
    }
    std::rename((std::string(argv[1]) + ".tmp").c_str(), argv[1]);
    for (;;) {
        ::pause();
    }
}
