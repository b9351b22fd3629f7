// The cutter manager: the catalogue's makers on the right, the user's cutters on the left.
#include "ui/cutting/cutters/cutter_manager_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "document/doc/document.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/host/cut_host.h"

using namespace ::win;

namespace {

constexpr std::size_t kMaxRowText = 255;

CQB_VemoCutterRegistry* user_list() {
    return FindCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
}

// The catalogue maker behind a maker-list entry: entry 0 is "<Unspecified>".
CQB_VemoCutter* catalogue_maker(int entry) {
    CQB_VemoCutterRegistry* catalogue = FindCutterRegistry(tarnix::cutting::kCutterCatalogId);
    if (catalogue == nullptr || entry <= 0) {
        return nullptr;
    }
    return catalogue->GetCutterAt(static_cast<std::size_t>(entry - 1));
}

// Drops one maker, keeping the others' order: the registry holds its makers in name order, so
// inserting the others again in their order restores it.
bool remove_from(CQB_VemoCutterRegistry& list, const CQB_VemoCutter* maker) {
    if (!list.Contains(maker)) {
        return false;
    }
    CQB_VemoCutter* const current = list.GetCurrentCutter();
    const std::vector<CQB_VemoCutter*> members = list.GetCutters();
    list.RemoveAllCutters();
    for (CQB_VemoCutter* member : members) {
        if (member != maker) {
            list.InsertCutter(member);
        }
    }
    list.SetCurrentCutter(current != maker ? current : nullptr);
    return true;
}

}  // namespace

CQB_VemoCutterManagerDialog::CQB_VemoCutterManagerDialog(CQB_VemoCutHost& workspace)
    : workspace_(workspace) {}

CQB_VemoCutterManagerDialog::~CQB_VemoCutterManagerDialog() = default;

bool CQB_VemoCutterManagerDialog::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

bool CQB_VemoCutterManagerDialog::BindControls() {
    const std::pair<CQB_Control*, int> bindings[] = {
        {&cutters_, kCutterList}, {&add_, kAdd},        {&remove_, kRemove},
        {&remove_all_, kRemoveAll}, {&makers_, kMakers}, {&models_, kModels},
    };
    for (const auto& [control, item] : bindings) {
        control->AttachToDialogItem(item, GetHwnd(), kLogNumber);
        AddControl(control);
    }
    return true;
}

bool CQB_VemoCutterManagerDialog::InitControls() {
    makers_.ResetContent();
    makers_.AddStringFromResource(kUnspecified);
    if (CQB_VemoCutterRegistry* catalogue = FindCutterRegistry(tarnix::cutting::kCutterCatalogId)) {
        for (CQB_VemoCutter* maker : catalogue->GetCutters()) {
            CQB_WString name;
            maker->GetName(name);
            makers_.AddString(name.c_str());
        }
    }
    makers_.SetSelection(0);
    add_.Enable(false);
    models_.ResetContent();
    cutters_.InsertColumn(0, CQB_WString(kCutterColumn).c_str(), kCutterColumnWidth);
    RefillCutterList();
    return true;
}

void CQB_VemoCutterManagerDialog::RefillCutterList() {
    cutters_.DeleteAllItems();
    CQB_VemoCutterRegistry* list = user_list();
    const std::size_t count = list != nullptr ? list->GetCutterCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        CQB_VemoCutter* maker = list->GetCutterAt(i);
        CQB_WString name;
        maker->GetName(name);
        std::wstring text = name.c_str();
        // A maker stands once in the list; its model tells one's own cutter from the catalogue's.
        const CQB_VemoCutterSettings* model =
            maker->GetCurrentModel() >= 0 ? maker->GetModelSettings() : nullptr;
        if (model != nullptr && !model->GetModelName().IsEmpty()) {
            text += L' ';
            text += model->GetModelName().c_str();
        }
        if (text.size() > kMaxRowText) {
            text.resize(kMaxRowText);
        }
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.item = static_cast<int>(i);
        item.text = text.data();
        item.data = reinterpret_cast<std::intptr_t>(maker);
        cutters_.InsertItem(item);
    }
    remove_.Enable(false);
    remove_all_.Enable(count > 0);
}

void CQB_VemoCutterManagerDialog::OnCompanyChanged() {
    const int entry = makers_.GetSelection();
    if (entry == 0) {
        models_.ResetContent();
        add_.Enable(false);
        return;
    }
    add_.Enable(true);
    CQB_VemoCutter* maker = catalogue_maker(entry);
    if (maker == nullptr) {
        models_.ResetContent();
        return;
    }
    tarnix::ui::DropListChoiceSink sink(models_);
    maker->FillModelList(sink);
    tarnix::ui::select_within(models_, 0);
}

void CQB_VemoCutterManagerDialog::OnAddCutter() {
    const int entry = makers_.GetSelection();
    if (entry <= 0) {
        return;
    }
    // A maker without models would be stored with model -1, which no model answers to.
    const int model = std::max(models_.GetSelection(), 0);
    CQB_VemoCutter* maker = catalogue_maker(entry);
    if (maker == nullptr) {
        return;
    }
    last_added_ = maker;
    if (maker->GetMakerId() == kNoDirectCutMaker) {
        ShowMakerNote(kNoDirectCutNote);
    } else if (maker->GetMakerId() == kSvgOnlyMaker) {
        ShowMakerNote(kSvgOnlyNote);
    }
    CQB_VemoCutterRegistry* list = user_list();
    if (list == nullptr) {
        list = CreateCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    }
    list->AddCutter(maker);
    maker->SetCurrentModel(model);
    list->SetCurrentCutter(maker);
    changed_ = true;
    RefillCutterList();
}

CQB_VemoCutter* CQB_VemoCutterManagerDialog::selected_cutter() const {
    CQB_VemoCutterRegistry* list = user_list();
    const int row = cutters_.GetSelectedIndex();
    if (list == nullptr || row < 0 || static_cast<std::size_t>(row) >= list->GetCutterCount()) {
        return nullptr;
    }
    return list->GetCutterAt(static_cast<std::size_t>(row));
}

void CQB_VemoCutterManagerDialog::OnRemoveCutter() {
    CQB_VemoCutter* maker = selected_cutter();
    CQB_VemoCutterRegistry* list = user_list();
    if (maker == nullptr || list == nullptr) {
        return;
    }
    if (maker == last_added_) {
        last_added_ = nullptr;
    }
    if (!remove_from(*list, maker)) {
        return;
    }
    // The first remaining maker becomes current, whichever one was current before.
    list->SetCurrentCutter(list->GetCutterCount() > 0 ? list->GetCutterAt(0) : nullptr);
    changed_ = true;
    RefillCutterList();
}

void CQB_VemoCutterManagerDialog::OnRemoveAllCutters() {
    last_added_ = nullptr;
    CQB_VemoCutterRegistry* list = user_list();
    if (list == nullptr || list->GetCutterCount() == 0) {
        return;
    }
    list->RemoveAllCutters();
    changed_ = true;
    RefillCutterList();
}

void CQB_VemoCutterManagerDialog::UpdateRemoveButton() {
    remove_.Enable(selected_cutter() != nullptr);
}

bool CQB_VemoCutterManagerDialog::StoreValues() {
    if (!changed_) {
        return true;
    }
    SaveAppSettings(GetAppSettings());
    workspace_.RebuildCutterMenu();
    workspace_.RefreshCutWithItem();
    return true;
}

void CQB_VemoCutterManagerDialog::EndWithResult(int code) {
    if (last_added_ != nullptr && last_added_->GetMakerId() == kSquareMatMaker) {
        // Thousandths of an inch whatever unit the document shows.
        if (CQB_VemoDocument* document = workspace_.GetCurrentDocument()) {
            document->SetMediaSizeThousandths(kSquareMatSide, kSquareMatSide);
        }
        workspace_.RebuildMatSizeMenu();
        workspace_.RedrawCanvasWithMat();
    }
    EndDialog(code);
}

void CQB_VemoCutterManagerDialog::ShowMakerNote(unsigned text_id) {
    const CQB_WString caption(kAddCutterCaption);
    const CQB_WString text(text_id);
    MessageBoxW(GetHwnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

bool CQB_VemoCutterManagerDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kDone:
            if (StoreValues()) {
                EndWithResult(1);
            }
            return true;
        case kRemove:
            OnRemoveCutter();
            return true;
        case kRemoveAll:
            OnRemoveAllCutters();
            return true;
        case kCutterList:
            UpdateRemoveButton();
            return true;
        case kAdd:
            OnAddCutter();
            return true;
        case kMakers:
            if (tarnix::framework::is_notification(msg, CBN_SELCHANGE)) {
                OnCompanyChanged();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoCutterManagerDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (control_id == kCutterList && notify != nullptr && notify->code == NM_CLICK) {
        UpdateRemoveButton();
        return true;
    }
    return false;
}
