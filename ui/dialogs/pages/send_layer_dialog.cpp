// Send Layer To Page: the selection moved to another page as one undo step.
#include "ui/dialogs/pages/send_layer_dialog.h"

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kSendLayerUndo = 768;
constexpr const wchar_t* kSeveralObjects = L"-----";

}  // namespace

CQB_VemoSendLayerDialog::CQB_VemoSendLayerDialog(CQB_VemoDialogHost& workspace)
    : ResourceDialog(kResource, kDialogNumber), workspace_(workspace) {
    workspace_.EndToolEdit();
    action_ = tarnix::ui::start_edit_step(workspace_, CQB_WString(kSendLayerUndo));
}

CQB_VemoSendLayerDialog::~CQB_VemoSendLayerDialog() = default;

bool CQB_VemoSendLayerDialog::BindControls() {
    const HWND dialog = GetHwnd();
    return layer_name_.AttachToDialogItem(kLayerName, dialog, kDialogNumber) &&
           page_list_.AttachToDialogItem(kPageList, dialog, kDialogNumber) &&
           make_copy_.AttachToDialogItem(kMakeCopy, dialog, kDialogNumber);
}

void CQB_VemoSendLayerDialog::FillLists() {
    CQB_VemoDocument* document = workspace_.GetCurrentDocument();
    CQB_VemoPage* current = CurrentPageOf(document);
    const bool one = current != nullptr && current->selection.objects.size() == 1;
    layer_name_.SetText(one ? current->selection.objects.front()->name.c_str() : kSeveralObjects);
    page_list_.ResetContent();
    targets_.clear();
    if (document != nullptr) {
        for (const auto& page : document->pages) {
            if (page.get() != current) {
                targets_.push_back(page.get());
                page_list_.AddString(page->name.c_str());
            }
        }
    }
    page_list_.SetSelection(0);
}

bool CQB_VemoSendLayerDialog::SendToPage() {
    const int entry = page_list_.GetSelection();
    CQB_VemoPage* current = CurrentPageOf(workspace_.GetCurrentDocument());
    if (entry < 0 || static_cast<std::size_t>(entry) >= targets_.size() || current == nullptr ||
        !action_) {
        return false;
    }
    const bool keep = make_copy_.GetCheck();
    if (!current->selection.SendToPage(targets_[static_cast<std::size_t>(entry)], keep,
                                       action_.get())) {
        return false;
    }
    tarnix::ui::add_edit_step(workspace_, std::move(action_));
    if (!keep) {
        workspace_.OnSelectionChanged(&current->selection, 0);
        workspace_.RedrawCanvas(0);
    }
    return true;
}

bool CQB_VemoSendLayerDialog::Accept() {
    SendToPage();
    return true;
}
