// The Gradient dialog with its Settings and Presets pages.
#include "ui/dialogs/fills/gradient_dialog.h"

#include <algorithm>

#include "framework/dialogs/message_box.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/panels/properties/fill_stroke_apply.h"

using namespace ::win;

namespace {

// The template's own bars and list are attached to their items, which the dialog numbers own.
bool attach(CQB_Control& control, int item, HWND dialog) {
    return control.AttachToDialogItem(item, dialog, CQB_VemoGradientDialog::kDialogNumber);
}

}  // namespace

namespace tarnix::ui {

int gradient_presets_scroll_range(int list_height, std::size_t presets) {
    return whole_rows_scroll_range(list_height, CQB_VemoControlGradientPresets::kRow, presets);
}

}  // namespace tarnix::ui

// ---- Settings page ------------------------------------------------------------------------------

CQB_VemoGradientSettingsPane::CQB_VemoGradientSettingsPane(CQB_VemoGradient& gradient,
                                                           CQB_VemoControlFillGradient& preview)
    : gradient_(gradient),
      color_(this),
      slider_(&bar_),
      bar_(&gradient, &slider_, &color_, &position_, &preview) {}

bool CQB_VemoGradientSettingsPane::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

bool CQB_VemoGradientSettingsPane::BindControls() {
    bool bound = true;
    for (auto [control, item] : {std::pair<CQB_Control*, int>{&type_, kType},
                                 {&position_, kPosition},
                                 {&color_, kColor},
                                 {&slider_, kSlider},
                                 {&bar_, kBar}}) {
        bound = attach(*control, item, GetHwnd()) && bound;
    }
    return bound;
}

bool CQB_VemoGradientSettingsPane::InitControls() {
    type_.ResetContent();
    type_.AddStringFromResource(CQB_VemoGradientDialog::kLinearString);
    type_.AddStringFromResource(CQB_VemoGradientDialog::kRadialString);
    position_.SetText(L"");
    bar_.SetForceLinear(true);
    return true;
}

void CQB_VemoGradientSettingsPane::LoadValues() {
    bar_.SelectStop(nullptr);
    bar_.Refresh();
    type_.SetSelection(gradient_.type == CQB_VemoGradient::kRadial ? 1 : 0);
}

void CQB_VemoGradientSettingsPane::ApplyStopColor() {
    CQB_VemoGradientStop* stop = bar_.SelectedStop();
    if (!stop) {
        return;
    }
    stop->color = color_.GetColor();
    bar_.Refresh();
}

void CQB_VemoGradientSettingsPane::Reverse() {
    // The stop objects move with the mirror, so the picked one stays picked.
    gradient_.Reverse();
    bar_.SelectStop(bar_.SelectedStop());
    bar_.Refresh();
}

void CQB_VemoGradientSettingsPane::OnTypeChosen() {
    const int index = type_.GetSelection();
    if (index == 0 || index == 1) {
        gradient_.type = index;
        bar_.Refresh();
    }
}

bool CQB_VemoGradientSettingsPane::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kType:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                OnTypeChosen();
            }
            return true;
        case kColor:
            ApplyStopColor();
            return true;
        case kReverse:
            Reverse();
            return true;
        default:
            return false;
    }
}

// ---- Presets page -------------------------------------------------------------------------------

CQB_VemoGradientPresetsPane::CQB_VemoGradientPresetsPane(CQB_VemoGradient& gradient,
                                                         CQB_VemoControlFillGradient& preview,
                                                         CQB_VemoGradientSettingsPane& settings)
    : list_({&gradient, &preview, &settings.Bar(), &remove_,
             // The type list shows the picked preset's type too.
             [&settings] { settings.LoadValues(); }}) {}

bool CQB_VemoGradientPresetsPane::OnInitDialog() {
    BindControls();
    InitControls();
    UpdateScrollRange();
    return true;
}

bool CQB_VemoGradientPresetsPane::BindControls() {
    // The list counts its rows through the view, whose vertical bar is the page's scroll bar.
    view_.SetScrollBars(nullptr, &scroll_);
    list_.AttachToScrollView(&view_);
    bool bound = attach(scroll_, kScroll, GetHwnd());
    bound = attach(remove_, kRemove, GetHwnd()) && bound;
    bound = attach(list_, kList, GetHwnd()) && bound;
    scroll_.SetLineStep(1);
    scroll_.SetSecondStep(kPageRows);
    scroll_.PositionEvent().Subscribe([this](long) { list_.UpdateView(true); });
    return bound;
}

bool CQB_VemoGradientPresetsPane::InitControls() {
    remove_.Enable(false);
    return true;
}

void CQB_VemoGradientPresetsPane::UpdateScrollRange() {
    RECT client{};
    if (list_.GetHwnd()) {
        ::win::GetClientRect(list_.GetHwnd(), &client);
    }
    const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    scroll_range_ = tarnix::ui::gradient_presets_scroll_range(client.bottom - client.top,
                                                              set ? set->gradients.size() : 0);
    scroll_.SetRange(scroll_range_);
}

void CQB_VemoGradientPresetsPane::Remove() {
    CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    const auto chosen = list_.ChosenPresetId();
    if (!set || !chosen) {
        return;
    }
    const auto found = std::find_if(set->gradients.begin(), set->gradients.end(),
                                    [&](const auto& g) { return g && g->id == *chosen; });
    if (found == set->gradients.end()) {
        return;
    }
    const CQB_VemoGradient& preset = **found;
    if (preset.built_in || preset.file_path.IsEmpty() || !preset.file_path.Exists() ||
        !preset.file_path.DeleteFile()) {
        return;
    }
    if (set->current == found->get()) {
        set->current = nullptr;
    }
    set->gradients.erase(found);
    list_.ClearChoice();
    UpdateScrollRange();
    list_.UpdateView(true);
}

bool CQB_VemoGradientPresetsPane::OnCommand(int command_id, MSG*) {
    if (command_id == kRemove) {
        Remove();
        return true;
    }
    return false;
}

// ---- The dialog ---------------------------------------------------------------------------------

CQB_VemoGradientDialog::CQB_VemoGradientDialog(const CQB_VemoGradient* gradient,
                                               tarnix::ui::FillStrokeEditor* section,
                                               const CQB_FilePath& presets_folder)
    : preview_(&working_, nullptr, nullptr, nullptr, nullptr),
      settings_(working_, preview_),
      presets_(working_, preview_, settings_),
      section_(section),
      presets_folder_(presets_folder) {
    if (gradient) {
        working_.Assign(*gradient);
    } else {
        working_.ClearStops();
        working_.type = CQB_VemoGradient::kLinear;
    }
    preset_name_.caption_id = kPresetCaption;
    preset_name_.prompt_id = kPresetPrompt;
    preset_name_.kind = kPresetNameKind;
    preset_name_.validator = [this](const CQB_WString& name, int kind) {
        return ValidatePresetName(name, kind);
    };
}

CQB_VemoGradientDialog::~CQB_VemoGradientDialog() = default;

INT_PTR CQB_VemoGradientDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoGradientDialog::OnInitDialog() {
    attach(tab_, kTab, GetHwnd());
    attach(preview_, kPreview, GetHwnd());
    struct Page {
        CQB_Dialog* pane;
        int resource;
        unsigned caption;
    };
    const Page pages[] = {{&settings_, CQB_VemoGradientSettingsPane::kResource, kSettingsTab},
                          {&presets_, CQB_VemoGradientPresetsPane::kResource, kPresetsTab}};
    for (const Page& page : pages) {
        if (page.pane->CreateModelessChild(nullptr, MAKEINTRESOURCEW(page.resource), HWND(),
                                           nullptr, this, page.resource, true)) {
            tab_.AddPage(page.pane, page.caption);
        }
    }
    tab_.SelectTab(0);
    settings_.LoadValues();
    presets_.LoadValues();
    return true;
}

bool CQB_VemoGradientDialog::OnNotify(int, void* header) {
    const auto* h = static_cast<const NMHDR*>(header);
    if (h && h->code == TCN_SELCHANGE && h->hwndFrom == tab_.GetHwnd()) {
        tab_.SelectTab(tab_.GetSelection());
        return true;
    }
    return false;
}

bool CQB_VemoGradientDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
        case IDCANCEL:
            Close(command_id);
            return true;
        case kAddPreset:
            AddPreset();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoGradientDialog::OnClose() {
    Close(IDCANCEL);
    return true;
}

void CQB_VemoGradientDialog::Close(int result) {
    // The section makes the one step and keeps the gradient as the last one used.
    if (result == IDOK && section_) {
        section_->ApplyChosenGradient(working_);
    }
    EndDialog(result);
}

unsigned CQB_VemoGradientDialog::ValidatePresetName(const CQB_WString& name, int) const {
    if (name.IsEmpty()) {
        return kNameEmptyString;
    }
    if (const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault()) {
        for (const auto& preset : set->gradients) {
            if (preset && preset->built_in == 0 && preset->name.Equals(name.c_str(), false)) {
                return kNameTakenString;
            }
        }
    }
    return 0;
}

void CQB_VemoGradientDialog::AddPreset() {
    CQB_VemoRenameDialog rename(preset_name_);
    if (rename.Run(GetHwnd()) == IDOK) {
        OnPresetNamed(preset_name_.name);
    }
}

void CQB_VemoGradientDialog::OnPresetNamed(const CQB_WString& name) {
    CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    if (!set) {
        set = CQB_VemoGradientPresetSet::CreateDefault();
    }
    if (!set) {
        return;
    }
    using tarnix::document::UserPresetResult;
    const UserPresetResult result =
        tarnix::document::add_user_gradient_preset(*set, working_, name, presets_folder_);
    if (result == UserPresetResult::kNotSaved) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kErrorCaption, kNotSavedString);
    }
    presets_.UpdateScrollRange();
    presets_.List().UpdateView(true);
}
