// Layer Properties: the name, colour, visibility and lock of a layer or the selected objects.
#include "ui/dialogs/layers/layer_properties_dialog.h"

#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/selection_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

using tarnix::ui::current_page;

constexpr unsigned kLayerPropertiesString = 777;
// Name, colour, visible and locked.
constexpr std::int32_t kAllAttributes = 0xF;
constexpr const wchar_t* kMixedName = L"<Mixed>";

// Ticked when every object has the flag, clear when none has, mixed otherwise.
template <typename Flag>
unsigned shared_state(const std::vector<CQB_VemoObject*>& objects, Flag flag) {
    bool any = false;
    bool all = true;
    for (const CQB_VemoObject* object : objects) {
        const bool on = flag(*object);
        any = any || on;
        all = all && on;
    }
    return all ? BST_CHECKED : any ? BST_INDETERMINATE : BST_UNCHECKED;
}

// A box the user left mixed, or did not touch, changes nothing.
bool box_changed(unsigned state, unsigned initial) {
    return state != BST_INDETERMINATE && state != initial;
}

}  // namespace

CQB_VemoLayerPropertiesDialog::CQB_VemoLayerPropertiesDialog(CQB_VemoDialogHost& workspace,
                                                             CQB_VemoObject* layer)
    : ResourceDialog(kResource, kDialogNumber), workspace_(workspace), layer_(layer) {}

bool CQB_VemoLayerPropertiesDialog::BindControls() {
    const HWND dialog = GetHwnd();
    return name_.AttachToDialogItem(kName, dialog, kDialogNumber) &&
           color_.AttachToDialogItem(kColor, dialog, kDialogNumber) &&
           show_.AttachToDialogItem(kShow, dialog, kDialogNumber) &&
           lock_.AttachToDialogItem(kLock, dialog, kDialogNumber);
}

void CQB_VemoLayerPropertiesDialog::LoadValues() {
    bool select_name = layer_ != nullptr;
    if (layer_ == nullptr) {
        CQB_VemoPage* page = current_page(workspace_);
        if (page == nullptr || page->selection.objects.empty()) {
            return;
        }
        if (page->selection.objects.size() > 1) {
            load_selection();
            return;
        }
        layer_ = page->selection.objects.front();
    }
    name_.SetText(layer_->name.c_str());
    color_.SetColor(layer_->layer_color, true);
    initial_color_ = color_.GetColor();
    initial_show_ = layer_->IsVisible() ? BST_CHECKED : BST_UNCHECKED;
    initial_lock_ = layer_->locked ? BST_CHECKED : BST_UNCHECKED;
    show_.SetCheckState(initial_show_);
    lock_.SetCheckState(initial_lock_);
    if (select_name) {
        SendMessageW(name_.GetHwnd(), EM_SETSEL, 0, -1);
    }
}

void CQB_VemoLayerPropertiesDialog::load_selection() {
    const std::vector<CQB_VemoObject*>& objects = current_page(workspace_)->selection.objects;
    name_.SetText(kMixedName);
    name_.Enable(false);
    initial_show_ = shared_state(objects, [](const CQB_VemoObject& o) { return o.IsVisible(); });
    initial_lock_ = shared_state(objects, [](const CQB_VemoObject& o) { return o.locked != 0; });
    show_.SetCheckState(initial_show_);
    lock_.SetCheckState(initial_lock_);
    initial_color_ = objects.front()->layer_color;
    initial_unchanged_color_ = false;
    for (const CQB_VemoObject* object : objects) {
        initial_unchanged_color_ = initial_unchanged_color_ ||
                                   !object->layer_color.IsEqual(initial_color_);
    }
    if (initial_unchanged_color_) {
        color_.SetUnchanged(true);
    } else {
        color_.SetColor(initial_color_, true);
    }
}

bool CQB_VemoLayerPropertiesDialog::StoreValues() {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr || (layer_ == nullptr && page->selection.objects.empty())) {
        return true;
    }
    const CQB_WString name(name_.GetText().c_str());
    const bool changed = workspace_.RecordUndoStep(
        CQB_WString(kLayerPropertiesString), 0, [&](CQB_UndoAction_Vemo& action) {
        if (layer_ != nullptr) {
            action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectLayerAttributes>(
                layer_, kAllAttributes));
            // Taking the before copies is no change.
            g_change_counter = 0;
            if (!layer_->name.Equals(name.c_str(), true)) {
                layer_->name = name;
                ++g_change_counter;
            }
            store_layer();
            return;
        }
        for (CQB_VemoObject* object : page->selection.objects) {
            action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectLayerAttributes>(
                object, kAllAttributes));
        }
        g_change_counter = 0;
        store_selection();
    });
    if (changed) {
        MarkDocumentChanged(workspace_.GetCurrentDocument());
    }
    return true;
}

void CQB_VemoLayerPropertiesDialog::store_layer() {
    if (!color_.IsUnchanged() && !color_.GetColor().IsEqual(initial_color_)) {
        layer_->SetLayerColor(color_.GetColor());
    }
    if (box_changed(show_.GetCheckState(), initial_show_)) {
        layer_->SetVisible(show_.GetCheckState() == BST_CHECKED);
    }
    if (box_changed(lock_.GetCheckState(), initial_lock_)) {
        layer_->SetLocked(lock_.GetCheckState() == BST_CHECKED);
    }
}

void CQB_VemoLayerPropertiesDialog::store_selection() {
    const bool recolour = !color_.IsUnchanged() &&
                          (initial_unchanged_color_ || !color_.GetColor().IsEqual(initial_color_));
    const unsigned show = show_.GetCheckState();
    const unsigned lock = lock_.GetCheckState();
    for (CQB_VemoObject* object : current_page(workspace_)->selection.objects) {
        if (recolour) {
            object->SetLayerColor(color_.GetColor());
        }
        if (box_changed(show, initial_show_)) {
            object->SetVisible(show == BST_CHECKED);
        }
        if (box_changed(lock, initial_lock_)) {
            object->SetLocked(lock == BST_CHECKED);
        }
    }
}

bool CQB_VemoLayerPropertiesDialog::Accept() {
    StoreValues();
    workspace_.RedrawCanvas(0);
    workspace_.RefreshProperties();
    return true;
}
