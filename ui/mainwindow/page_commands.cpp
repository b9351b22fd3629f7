// The Page menu, the page bar's and project bar's requests, and the two menus rebuilt at run
// time: the pages of the current document (6500 + n) and the custom mat sizes (6900 + n).
#include <memory>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/menu.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/menu.h"
#include "ui/canvas/control_mat.h"
#include "ui/panels/tooloptions/option_rules.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/mainwindow/workspace_dialog.h"

using tarnix::ui::current_page;
using tarnix::ui::end_tool_edit;

namespace {

constexpr unsigned kDeletePageType = ::win::MB_YESNO | ::win::MB_ICONWARNING;
constexpr unsigned kDeletePageCaption = 567;
constexpr unsigned kDeletePageText = 568;
constexpr unsigned kDeletePageUndo = 569;
constexpr unsigned kUndoFlagPageStep = 1;

void stop_caret(CQB_VemoWorkspaceUI& workspace) {
    if (CQB_VemoControlMatUI* canvas = workspace.GetCanvas()) {
        canvas->SetCaretBlinking(false);
    }
}

}  // namespace

void CQB_VemoWorkspaceUI::OnAddPage() {
    // Without a design there is nothing to add a page to.
    if (GetCurrentDocument() == nullptr) {
        return;
    }
    end_tool_edit(*this);
    RunPageDialog(std::unique_ptr<CQB_Dialog>(CreatePageDialog(nullptr)));
}

void CQB_VemoWorkspaceUI::OnPageProperties() {
    CQB_VemoPage* page = current_page(*this);
    if (page == nullptr) {
        return;
    }
    end_tool_edit(*this);
    RunPageDialog(std::unique_ptr<CQB_Dialog>(CreatePageDialog(page)));
}

void CQB_VemoWorkspaceUI::OnDeletePage() {
    const CQB_VemoPage* page = current_page(*this);
    if (page == nullptr) {
        return;
    }
    DeletePageConfirmed(AskRes(GetWindowHandle(), kDeletePageType, ::win::IDNO, kDeletePageCaption,
                               kDeletePageText, page->name.c_str()));
}

void CQB_VemoWorkspaceUI::DeletePageConfirmed(int button) {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = current_page(*this);
    // A document keeps its only page: nothing is deleted and no step recorded.
    if (button != ::win::IDYES || page == nullptr || document->pages.size() < 2) {
        return;
    }
    end_tool_edit(*this);
    const bool deleted = RecordUndoStep(
        CQB_WString(kDeletePageUndo), 0,
        [&](CQB_UndoAction_Vemo& action) {
            stop_caret(*this);
            document->DeletePageWithUndo(page, &action);
        },
        kUndoFlagPageStep);
    if (deleted) {
        RefreshProperties();
        InvalidatePageBar();
        RebuildPagesMenu();
    }
}

void CQB_VemoWorkspaceUI::GoToPage(int index) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document != nullptr && index >= 0 && index < static_cast<int>(document->pages.size())) {
        CQB_VemoPage* page = document->pages[static_cast<std::size_t>(index)].get();
        if (page != document->current_page) {
            stop_caret(*this);
            document->current_page = page;
        }
    }
    RefreshProperties();
    RedrawCanvas(1);
    InvalidatePageBar();
    RefreshLayersPanel(false);
    RebuildPagesMenu();
}

void CQB_VemoWorkspaceUI::MovePage(int from, int to) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || !document->MovePage(from, to)) {
        return;
    }
    // Outside the history: closing must still ask to save the new order.
    MarkDocumentChanged(document);
    document->GetUndoManager().GetAutosave().WriteIndex(*document, 0);
    InvalidatePageBar();
    RebuildPagesMenu();
}

void CQB_VemoWorkspaceUI::DuplicatePage() {
    CQB_VemoDocument* document = GetCurrentDocument();
    const CQB_VemoPage* source = current_page(*this);
    if (source == nullptr) {
        return;
    }
    auto page = std::make_unique<CQB_VemoPage>(document);
    page->CopyObjectsFrom(source);
    page->name = source->name;
    page->name.Append(L" (Copy)");
    document->pages.push_back(std::move(page));
    MarkDocumentChanged(document);
    GoToPage(static_cast<int>(document->pages.size()) - 1);
}

// The current page's design in a new document of the same media, cut area and zoom.
void CQB_VemoWorkspaceUI::PageToNewDocument() {
    CQB_VemoDocument* source_document = GetCurrentDocument();
    const CQB_VemoPage* source = current_page(*this);
    CQB_VemoDataList* documents = GetDataList();
    if (source == nullptr || documents == nullptr) {
        return;
    }
    std::unique_ptr<CQB_VemoDocument> document = MakeNewDocument();
    CQB_VemoPage* page = document->current_page;
    page->CopyObjectsFrom(source);
    page->name = source->name;
    document->SetMediaSizeThousandths(source_document->mat_width, source_document->mat_height);
    document->cut_left = source_document->cut_left;
    document->cut_right = source_document->cut_right;
    document->cut_top = source_document->cut_top;
    document->cut_bottom = source_document->cut_bottom;
    document->zoom = source_document->zoom;
    if (documents->AddDocument(std::move(document), CQB_VemoDataList::kAddUntitledName)) {
        MarkDocumentChanged(documents->GetCurrentDocument());
        // Flag 0: the new design keeps the copied page.
        ActivateCurrentDocument(0);
    }
}

void CQB_VemoWorkspaceUI::SwitchDocument(int index) {
    SaveViewCenter();
    CQB_VemoDataList* documents = GetDataList();
    if (documents == nullptr || index < 0 ||
        index >= static_cast<int>(documents->documents.size())) {
        return;
    }
    CQB_VemoDocument* document = documents->documents[static_cast<std::size_t>(index)].get();
    if (document != nullptr && document != documents->GetCurrentDocument()) {
        documents->SetCurrentDocument(document);
        ActivateCurrentDocument(2);
    }
}

void CQB_VemoWorkspaceUI::MoveDocument(int from, int to) {
    if (CQB_VemoDataList* documents = GetDataList()) {
        documents->MoveDocument(from, to);
        RefreshProjectBar();
    }
}

void CQB_VemoWorkspaceUI::SaveViewCenter() {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoControlMatUI* canvas = GetCanvas();
    if (document != nullptr && canvas != nullptr) {
        canvas->GetVisibleCenter(&document->view_x, &document->view_y);
        if (tarnix::ui::ZoomAccepted(canvas->zoom)) {
            document->zoom = canvas->zoom;
        }
    }
}

void CQB_VemoWorkspaceUI::RebuildPagesMenu() {
    CQB_Menu* menu = GetMenuObject(kPageMenuObject);
    const ::win::HMENU handle = menu != nullptr ? menu->GetHandle() : ::win::HMENU();
    if (!handle) {
        return;
    }
    for (int i = 0; i < page_menu_items_; ++i) {
        ::win::DeleteMenu(handle, kFirstPageCommand + static_cast<unsigned>(i),
                          ::win::MF_BYCOMMAND);
    }
    page_menu_items_ = 0;
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    page_menu_items_ = static_cast<int>(document->pages.size());
    for (int i = 0; i < page_menu_items_; ++i) {
        const CQB_VemoPage* page = document->pages[static_cast<std::size_t>(i)].get();
        const unsigned id = kFirstPageCommand + static_cast<unsigned>(i);
        menu->AppendTextItem(id, page->name.c_str());
        menu->SetItemState(id, false, page == document->current_page);
    }
}

void CQB_VemoWorkspaceUI::RebuildMatSizeMenu() {
    FillMatSizeMenu(nullptr);
}
