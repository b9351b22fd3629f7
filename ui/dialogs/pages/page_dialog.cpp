// Page Properties: a new page as one undo step, or a page renamed and recoloured.
#include "ui/dialogs/pages/page_dialog.h"

#include <string>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kPageDialogAddPageUndo = 745;
using tarnix::resources::kErrorCaption;
constexpr unsigned kEmptyNameText = 604;
constexpr unsigned kAddPageFlags = 1;
constexpr int kMaxName = 511;

}  // namespace

CQB_VemoPageDialog::CQB_VemoPageDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page)
    : ResourceDialog(kResource, kDialogNumber), workspace_(workspace), page_(page) {
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(kPageDialogAddPageUndo), 0, kAddPageFlags);
}

CQB_VemoPageDialog::~CQB_VemoPageDialog() = default;

bool CQB_VemoPageDialog::BindControls() {
    const HWND dialog = GetHwnd();
    return name_box_.AttachToDialogItem(kName, dialog, kDialogNumber) &&
           color_button_.AttachToDialogItem(kColor, dialog, kDialogNumber);
}

void CQB_VemoPageDialog::LoadValues() {
    if (page_ != nullptr) {
        name_box_.SetText(page_->name.c_str());
        color_button_.SetColor(page_->color, true);
        return;
    }
    CQB_VemoDocument* document = workspace_->GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    // What the next page will get: its default name and the colour its counter hands out.
    CQB_WString name;
    document->DefaultPageName(name);
    name_box_.SetText(name.c_str());
    color_button_.SetColor(CQB_Color::FromColorRef(document->PeekPageColor()), true);
}

bool CQB_VemoPageDialog::StoreValues() {
    std::wstring text = name_box_.GetText();
    if (text.size() > static_cast<std::size_t>(kMaxName)) {
        text.resize(kMaxName);
    }
    if (text.empty()) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONERROR),
                                kErrorCaption, kEmptyNameText);
        return false;
    }
    name_ = CQB_WString(text.c_str());
    color_ = color_button_.GetColor();
    return true;
}

void CQB_VemoPageDialog::apply_to_page() {
    page_->SetName(name_);
    page_->SetColor(color_);
    if (g_change_counter > 0) {
        // Outside the history, but Close must still ask to save.
        MarkDocumentChanged(workspace_->GetCurrentDocument());
    }
    if (GetAppSettings().use_mat_bg_color) {
        workspace_->RedrawCanvas(1);
    }
    workspace_->RefreshProperties();
    workspace_->InvalidatePageBar();
    workspace_->RebuildPagesMenu();
}

void CQB_VemoPageDialog::add_page() {
    CQB_VemoDocument* document = workspace_->GetCurrentDocument();
    if (document == nullptr || !action_) {
        return;
    }
    auto page = std::make_unique<CQB_VemoPage>(document);
    page->SetName(name_);
    page->SetColor(color_);
    CQB_VemoPage* added = document->AppendCurrentPage(std::move(page));
    ++g_change_counter;
    workspace_->RefreshProperties();
    workspace_->InvalidatePageBar();
    workspace_->RedrawCanvas(1);
    workspace_->RefreshLayersPanel(false);
    workspace_->RebuildPagesMenu();
    action_->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddPage>(
        added, static_cast<std::int32_t>(document->pages.size()) - 1));
    tarnix::ui::add_edit_step(*workspace_, std::move(action_));
    document->GetUndoManager().GetAutosave().WriteIndex(*document, 1);
}

bool CQB_VemoPageDialog::Accept() {
    if (!StoreValues()) {
        return false;
    }
    if (page_ != nullptr) {
        apply_to_page();
    } else {
        add_page();
    }
    return true;
}
