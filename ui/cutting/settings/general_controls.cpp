// The general cut controls: binding by the model's feature words, loading and storing the model's
// cut values, and the model, cut-mode and end-action changes.
#include "ui/cutting/settings/general_controls.h"

#include <cmath>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/window.h"
#include "ui/cutting/preview/cut_preview_data.h"
#include "ui/cutting/settings/choice_list_adapter.h"

using Controls = CQB_VemoCutSettingsGeneralControls4;
using tarnix::ui::DropListChoiceSink;
using tarnix::ui::select_within;

namespace {

bool has(std::uint32_t word, std::uint32_t bit) {
    return (word & bit) != 0;
}

CQB_VemoCutter* cutter_of(CQB_VemoDevice* device) {
    return device != nullptr ? device->cutter : nullptr;
}

// The end actions in list order; each with whether the model offers it.
struct EndAction {
    std::int32_t value;
    unsigned text;
};
constexpr EndAction kEndActions[] = {{0, Controls::kDoNothingString},
                                     {1, Controls::kRewindString},
                                     {2, Controls::kAdvanceString},
                                     {3, Controls::kAdvanceRewindString},
                                     {4, Controls::kAdvanceCutOffString}};

bool advance_shown(std::int32_t action) {
    return action >= 2 && action <= 4;
}

}  // namespace

Controls::CQB_VemoCutSettingsGeneralControls4(CQB_Dialog* host, CQB_VemoDocument* document,
                                              CQB_VemoDevice* device)
    : CQB_VemoCutSettingsMaterialControls4(host, document, cutter_of(device)), device_(device) {
    if (CQB_VemoCutter* cutter = GetCutter()) {
        cutter->GetSpeedRange(speed_minimum, speed_maximum);
        cutter->GetPressureRange(force_minimum, force_maximum);
        if (CQB_VemoCutterSettings* m = cutter->GetModelSettings()) {
            if (CQB_VemoCutMaterialPresetManager* presets = m->GetMaterialPresetManager()) {
                presets->SetListType(0);
            }
        }
    }
}

Controls::~CQB_VemoCutSettingsGeneralControls4() {
    detach_scanners();
    address_box_.EditEvent().ClearHandlers();
    advance_box_.EditEvent().ClearHandlers();
    pages_box_.EditEvent().ClearHandlers();
}

CQB_VemoCutterSettings* Controls::model_settings() const {
    return GetCutter() != nullptr ? GetCutter()->GetModelSettings() : nullptr;
}

void Controls::read_feature_words() {
    if (CQB_VemoCutter* cutter = GetCutter()) {
        // The group bits this block set at binding stay.
        feature_word1 = cutter->GetFeatureMask() | (feature_word1 & (kCutModeRow | kPortRow | kConnectionRow));
        feature_word2 = cutter->GetFeatureMask2();
    }
}

// ---- Binding -----------------------------------------------------------------------------------

bool Controls::InitControls() {
    CQB_VemoCutter* cutter = GetCutter();
    const std::uint32_t all = cutter != nullptr ? cutter->GetAllFeatureMasks() : 0;
    read_feature_words();
    bind(cutter_group_, kCutterGroup);
    if (cutter != nullptr) {
        CQB_WString name;
        cutter->GetName(name);
        cutter_group_.SetText(name.c_str());
    }
    if (has(feature_word1, kMaterialPresets)) {
        CQB_VemoCutSettingsMaterialControls4::BindControls();
        CQB_VemoCutSettingsMaterialControls4::PrepareControls();
        if (has(feature_word1, kSoftwareSpeedRow)) {
            bind(software_speed_box_, kSoftwareSpeedBox);
            software_speed_box_.Show(true);
        }
        // The rows some model of the cutter has, so that a model change shows or hides them;
        // passes and holders only as this model has them.
        constexpr std::uint32_t kModelOnly = kPassesRow | kHolderRows;
        bind_feature_rows((all & ~kModelOnly) | (feature_word1 & kModelOnly), feature_word2);
    }
    if (has(feature_word2, kCuttingMatRow)) {
        bind(cutting_mat_box_, kCuttingMatBox);
        cutting_mat_box_.Show(true);
    }
    InitConnectionControls();
    InitPortControls();
    if (has(feature_word1, kModelRow)) {
        InitModelControls();
    }
    InitTestCutButton();
    InitCutModeControls();
    InitEndActionControls();
    InitCutSelectionControl();
    InitMirrorControls();
    InitPagesControls();
    return true;
}

bool Controls::InitModelControls() {
    bind(model_list_, kModelList);
    bind(settings_button_, kSettingsButton);
    model_list_.Show(true);
    settings_button_.Show(has(feature_word1, kSettingsShown));
    if (CQB_VemoCutter* cutter = GetCutter()) {
        DropListChoiceSink sink(model_list_);
        cutter->FillModelList(sink);
    }
    return true;
}

bool Controls::InitTestCutButton() {
    bind(test_cut_button_, kTestCutButton);
    test_cut_button_.Show(has(feature_word1, kTestCutShown));
    return true;
}

bool Controls::InitCutModeControls() {
    feature_word1 |= kCutModeRow;
    bind(cut_mode_list_, kCutModeList);
    cut_mode_list_.ResetContent();
    cut_mode_list_.AddStringFromResource(kWysiwygString);
    const std::int32_t maker = MakerIdOf(GetCutter());
    if (maker == 113 || maker == 114) {
        cut_mode_list_.AddString(L"Scrap");
    } else {
        cut_mode_list_.AddStringFromResource(kOriginPointString);
    }
    if (has(feature_word1, kCenterPointMode)) {
        cut_mode_list_.AddStringFromResource(kCenterPointString);
    }
    return true;
}

bool Controls::InitEndActionControls() {
    bind(end_action_label_, kEndActionLabel);
    bind(end_action_list_, kEndActionList);
    if (bind(advance_box_, kAdvanceBox)) {
        advance_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        advance_box_.EditEvent().Subscribe(this, &Controls::on_box_edited);
    }
    if (has(feature_word1, kEndActionRow)) {
        FillEndActionList();
        end_action_label_.Show(true);
        end_action_list_.Show(true);
        advance_box_.Show(true);
    }
    return true;
}

bool Controls::InitCutSelectionControl() {
    bind(cut_selection_box_, kCutSelectionBox);
    cut_selection_box_.Show(true);
    return true;
}

bool Controls::InitMirrorControls() {
    bind(mirror_h_box_, kMirrorHBox);
    bind(mirror_v_box_, kMirrorVBox);
    mirror_h_box_.Show(true);
    mirror_v_box_.Show(true);
    return true;
}

bool Controls::InitPagesControls() {
    bind(pages_label_, kPagesLabel);
    if (bind(pages_box_, kPagesBox)) {
        pages_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        pages_box_.AttachSpin(0.0, 100.0, 1.0);
        pages_box_.EditEvent().Subscribe(this, &Controls::on_box_edited);
    }
    pages_label_.Show(true);
    pages_box_.Show(true);
    return true;
}

void Controls::FillEndActionList() {
    end_action_list_.ResetContent();
    end_actions_.clear();
    const CQB_VemoCutterSettings* m = model_settings();
    const bool rewind = m != nullptr && m->can_advance_rewind;
    const bool cut_off = GetCutter() != nullptr && GetCutter()->CanCutOff();
    for (const EndAction& action : kEndActions) {
        if ((action.value == 3 && !rewind) || (action.value == 4 && !cut_off)) {
            continue;
        }
        end_action_list_.AddStringFromResource(action.text);
        end_actions_.push_back(action.value);
    }
}

int Controls::FindEndActionIndex(std::int32_t action) const {
    return tarnix::ui::index_in(end_actions_, action);
}

int Controls::SelectBaudRate(CQB_ControlDropList& list, std::int32_t rate) {
    constexpr std::int32_t kRates[] = {4800, 9600, 14400, 19200, 28800, 38'400, 57'600};
    int index = 1;
    for (int i = 0; i < 7; ++i) {
        if (kRates[i] == rate) {
            index = i;
        }
    }
    select_within(list, index);
    return index;
}

// ---- Loading and storing -----------------------------------------------------------------------

std::int32_t Controls::SetUnits(std::int32_t unit) {
    // Any other unit keeps the previous factor.
    if (unit >= 0 && unit <= 2) {
        return CQB_VemoCutSettingsMaterialControls4::SetUnits(unit);
    }
    return 1;
}

void Controls::LoadValues() {
    SetUnits(GetDocument() != nullptr ? GetDocument()->units : 0);
    read_feature_words();
    if (has(feature_word1, kModelRow)) {
        FillModelList();
    }
    if (has(feature_word1, kMaterialPresets)) {
        CQB_VemoCutSettingsMaterialControls4::LoadValues();
    }
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return;
    }
    if (has(feature_word1, kCutModeRow)) {
        LoadCutMode();
    }
    if (has(feature_word1, kCutSelectionRow)) {
        cut_selection_box_.SetCheck(m->cut_selection_only);
    }
    if (has(feature_word1, kMirrorRow)) {
        mirror_h_box_.SetCheck(m->mirror_horizontal);
        mirror_v_box_.SetCheck(m->mirror_vertical);
    }
    if (has(feature_word1, kMaterialPresets)) {
        UpdateSpeedText();
        if (has(feature_word1, kSoftwareSpeedRow)) {
            software_speed_box_.SetCheck(m->use_software_speed);
        } else {
            m->use_software_speed = true;
        }
        EnableSliders(m->use_software_speed);
    }
    if (has(feature_word2, kCuttingMatRow)) {
        cutting_mat_box_.SetCheck(m->use_cutting_mat);
    }
    if (has(feature_word1, kEndActionRow)) {
        select_within(end_action_list_, FindEndActionIndex(m->after_cut_action));
        advance_box_.SetDouble(m->after_cut_advance * unit_factor, 0, 2);
        advance_box_.Show(advance_shown(m->after_cut_action));
    }
    if (has(feature_word2, kPagesRow)) {
        pages_box_.SetInt(m->pages);
    }
    load_port_values(*m);
}

void Controls::load_port_values(CQB_VemoCutterSettings& m) {
    const CQB_DevicePort* tcp = m.GetDevicePort(CQB_PortKind::kTcp);
    if (has(feature_word1, kConnectionRow)) {
        select_within(connection_list_, FindConnectionIndex(m.connection_kind));
        address_box_.SetText(tcp->path.c_str());
        SelectPortList(m.connection_kind);
    } else {
        port_label_.SetTextFromResource(kPortLabelString);
        address_box_.Show(false);
        port_list_.Show(true);
        current_list_ = &PortListOf(CQB_PortKind::kUsb);
    }
    if (has(feature_word1, kPortRow)) {
        ScanPorts(m.connection_kind, true);
        FillPortList();
        address_box_.SetText(tcp->path.c_str());
    }
}

void Controls::LoadCutMode() {
    CQB_VemoCutterSettings* m = model_settings();
    if (m == nullptr) {
        return;
    }
    const std::int32_t stored = m->cut_mode;
    select_within(cut_mode_list_, stored);
    if (has(feature_word1, kCutModeToPreview)) {
        if (CQB_VemoControlCutPreviewData* data = GetPreviewData()) {
            data->SetValue(stored);
        }
    }
    // What the list really shows becomes the stored mode.
    m->cut_mode = CQB_VemoCutterSettings::kCutModeWysiwyg;
    OnCutModeChanged();
}

bool Controls::StoreValues() {
    CQB_VemoCutterSettings* m = model_settings();
    if (has(feature_word1, kMaterialPresets)) {
        if (!CQB_VemoCutSettingsMaterialControls4::StoreValues()) {
            return false;
        }
        if (has(feature_word1, kSoftwareSpeedRow) && m != nullptr) {
            m->use_software_speed = software_speed_box_.GetCheck();
        }
    }
    if (has(feature_word1, kModelRow)) {
        StoreModelChoice();
        m = model_settings();
    }
    if (m == nullptr) {
        return true;
    }
    if (has(feature_word1, kCutModeRow)) {
        const int mode = cut_mode_list_.GetSelection();
        if (mode >= 0) {
            m->cut_mode = static_cast<CQB_VemoCutterSettings::CUTMODE_TYPE>(mode);
        }
    }
    if (has(feature_word1, kCutSelectionRow)) {
        m->cut_selection_only = cut_selection_box_.GetCheck();
    }
    if (has(feature_word1, kMirrorRow)) {
        m->mirror_horizontal = mirror_h_box_.GetCheck();
        m->mirror_vertical = mirror_v_box_.GetCheck();
    }
    if (has(feature_word1, kEndActionRow)) {
        const int index = end_action_list_.GetSelection();
        if (index >= 0 && static_cast<std::size_t>(index) < end_actions_.size()) {
            m->after_cut_action = end_actions_[static_cast<std::size_t>(index)];
        }
        double shown = 0.0;
        if (advance_box_.GetDouble(&shown) && std::isfinite(shown) && unit_factor != 0.0) {
            m->after_cut_advance = shown / unit_factor;
        }
    } else {
        m->after_cut_action = 1;
    }
    if (has(feature_word2, kCuttingMatRow)) {
        m->use_cutting_mat = cutting_mat_box_.GetCheck();
    }
    if (has(feature_word2, kPagesRow)) {
        int pages = 0;
        if (pages_box_.GetInt(&pages)) {
            m->pages = pages;
        }
    }
    if (has(feature_word1, kConnectionRow)) {
        const int index = connection_list_.GetSelection();
        if (index >= 0 && static_cast<std::size_t>(index) < port_types_.size()) {
            m->connection_kind = port_types_[static_cast<std::size_t>(index)];
        }
    }
    if (has(feature_word1, kPortRow)) {
        StorePortChoice();
    }
    return true;
}

void Controls::StoreModelChoice() {
    if (model_list_.GetCount() >= 2) {
        SelectModel(model_list_.GetSelection());
    }
}

// ---- Commands ----------------------------------------------------------------------------------

bool Controls::OnCommand(int command_id, int notification) {
    if (IsBound() && CQB_VemoCutSettingsMaterialControls4::OnCommand(command_id, notification)) {
        return true;
    }
    const bool list_changed = notification == ::win::CBN_SELCHANGE;
    switch (command_id) {
        case kMirrorHBox:
            OnMirrorHToggled();
            return true;
        case kCutSelectionBox:
            OnCutSelectionToggled();
            return true;
        case kRescanButton:
            RescanPorts();
            return true;
        case kModelList:
            if (list_changed) {
                OnModelChanged();
            }
            return list_changed;
        case kSoftwareSpeedBox:
            OnSoftwareSpeedForceToggled();
            return true;
        case kCutModeList:
            if (list_changed) {
                OnCutModeChanged();
            }
            return list_changed;
        case kTestConnectionButton:
            if (ConfirmConnectionTest()) {
                TestConnection();
            }
            return true;
        case kSettingsButton:
            OnCutterSettings();
            return true;
        case kConnectionList:
            if (list_changed) {
                OnConnectionChanged();
            }
            return list_changed;
        case kEndActionList:
            if (list_changed) {
                OnEndActionChanged();
            }
            return list_changed;
        case kPortList:
            if (list_changed) {
                OnPortChanged();
            }
            return list_changed;
        case kTestCutButton:
            OnTestCut();
            return true;
        case kMirrorVBox:
            OnMirrorVToggled();
            return true;
        case kCuttingMatBox:
            OnUseCuttingMatToggled();
            return true;
        default:
            return false;
    }
}

bool Controls::OnStepperNotify(int item_id, void* header) {
    return IsBound() && CQB_VemoCutSettingsMaterialControls4::OnStepperNotify(item_id, header);
}

bool Controls::OnSliderMoved(::win::HWND window) {
    if (!IsBound()) {
        return false;
    }
    const bool handled = CQB_VemoCutSettingsMaterialControls4::OnSliderMoved(window);
    if (window == SpeedSlider().GetHwnd()) {
        UpdateSpeedText();
    }
    return handled;
}

void Controls::on_box_edited(CQB_ControlEditBox* box) {
    if (box != nullptr) {
        OnValueBoxChanged(box->GetHwnd());
    }
}

bool Controls::OnValueBoxChanged(::win::HWND window) {
    if (IsBound() && CQB_VemoCutSettingsMaterialControls4::OnValueBoxChanged(window)) {
        return true;
    }
    if (window == advance_box_.GetHwnd() && window) {
        double value = 0.0;
        if (advance_box_.GetDouble(&value)) {
            advance_box_.SetDouble(value, 0, 3);
        }
        return true;
    }
    if (window == address_box_.GetHwnd() && window) {
        StorePortChoice();
        return true;
    }
    if (window == pages_box_.GetHwnd() && window) {
        int pages = 0;
        CQB_VemoCutterSettings* m = model_settings();
        if (m != nullptr && pages_box_.GetInt(&pages)) {
            m->pages = pages;
        }
        return true;
    }
    return false;
}

// ---- Model, cut mode, end action ---------------------------------------------------------------

void Controls::OnModelChanged() {
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter == nullptr) {
        return;
    }
    const int index = model_list_.GetSelection();
    if (index >= 0) {
        SelectModel(index);
        current_model_index_ = index;
    }
    read_feature_words();
    CQB_VemoCutSettingsMaterialControls4::PrepareControls();
    FillConnectionList();
    OnConnectionChanged();
    if (has(feature_word1, kHolderRows)) {
        DropListChoiceSink sink(HolderList());
        cutter->FillBladePresetList(sink);
    }
    CQB_VemoCutterSettings* m = model_settings();
    const std::uint32_t all = cutter->GetAllFeatureMasks();
    auto fill = [](CQB_ControlDropList& list, CQB_VemoCutterSettings* settings,
                   void (CQB_VemoCutterSettings::*filler)(tarnix::cutting::ChoiceListSink&)) {
        if (settings != nullptr) {
            DropListChoiceSink sink(list);
            (settings->*filler)(sink);
        }
    };
    if (has(all, kQualityRow)) {
        const bool shown = has(feature_word1, kQualityRow);
        quality_label_.Show(shown);
        quality_list_.Show(shown);
        if (shown) {
            fill(quality_list_, m, &CQB_VemoCutterSettings::FillQualityList);
        }
    }
    // A row with a list or a box: the list wins; neither hides the label too.
    auto offset_row = [&](std::uint32_t list_bit, std::uint32_t box_bit, CQB_ControlStaticText& label,
                          CQB_ControlDropList& list, CQB_Control& box,
                          void (CQB_VemoCutterSettings::*filler)(tarnix::cutting::ChoiceListSink&)) {
        if (!has(all, list_bit) && !has(all, box_bit)) {
            return;
        }
        const bool with_list = has(feature_word1, list_bit);
        const bool with_box = !with_list && has(feature_word1, box_bit);
        label.Show(with_list || with_box);
        list.Show(with_list);
        box.Show(with_box);
        if (with_list) {
            fill(list, m, filler);
        }
    };
    offset_row(kBladeOffsetListRow, kBladeOffsetBoxRow, blade_offset_label_, blade_offset_list_,
               blade_offset_box_, &CQB_VemoCutterSettings::FillBladeOffsetList);
    offset_row(kOvercutListRow, kOvercutBoxRow, overcut_label_, overcut_list_, overcut_box_,
               &CQB_VemoCutterSettings::FillOvercutList);
    if (has(feature_word2, kBladeDepthRow)) {
        fill(blade_depth_list_, m, &CQB_VemoCutterSettings::FillBladeDepthList);
    }
    ApplyModelRanges(current_model_index_);
    if (has(feature_word1, kMaterialPresets)) {
        CQB_VemoCutSettingsMaterialControls4::LoadValues();
    }
    OnModelSwitched();
    OnCutModeChanged();
}

void Controls::ApplyModelRanges(std::int32_t) {
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter == nullptr) {
        return;
    }
    cutter->GetSpeedRange(speed_minimum, speed_maximum);
    cutter->GetPressureRange(force_minimum, force_maximum);
    if (!has(feature_word1, kMaterialPresets)) {
        return;
    }
    auto lower = [](CQB_ControlSlider& slider, std::int32_t low, std::int32_t high) {
        const int position = slider.GetPos();
        slider.SetRange(low, high);
        slider.SetPos(position > high ? high : position);
    };
    CQB_WString text;
    lower(speed_.slider, speed_minimum, speed_maximum);
    cutter->FormatSpeed(speed_.slider.GetPos(), text);
    speed_.value.SetText(text.c_str());
    if (has(feature_word2, kUpSpeedRow)) {
        lower(up_speed_.slider, speed_minimum, speed_maximum);
        cutter->FormatSpeed(up_speed_.slider.GetPos(), text);
        up_speed_.value.SetText(text.c_str());
    }
    lower(force_.slider, force_minimum, force_maximum);
    cutter->FormatPressure(force_.slider.GetPos(), text);
    force_.value.SetText(text.c_str());
    UpdateSpeedText();
}

void Controls::UpdateSpeedText() {
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter == nullptr || !has(feature_word1, kMaterialPresets)) {
        return;
    }
    const int position = speed_.slider.GetPos();
    CQB_WString text;
    cutter->FormatSpeed(position, text);
    speed_.value.SetText(text.c_str());
    speed_value_ = cutter->SliderToSpeed(position);
}

void Controls::OnSoftwareSpeedForceToggled() {
    const bool on = software_speed_box_.GetCheck();
    EnableSliders(on);
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->use_software_speed = on;
    }
}

void Controls::OnUseCuttingMatToggled() {
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->use_cutting_mat = cutting_mat_box_.GetCheck();
    }
}

bool Controls::ApplyCutMode(std::int32_t mode) {
    if (device_ != nullptr) {
        device_->SetCutMode(mode);
    }
    return true;
}

// Hands the mode to the device and the preview; modes outside the list's three stop there.
bool Controls::show_cut_mode(std::int32_t mode) {
    if (!ApplyCutMode(mode)) {
        return false;
    }
    if (CQB_VemoControlCutPreviewData* data = GetPreviewData()) {
        data->SetValue(mode);
    }
    if (mode < 0 || mode > 2) {
        return false;
    }
    if (CQB_VemoCutJobList* jobs = GetJobList()) {
        jobs->window_value = mode == 1 ? 1 : 0;
    }
    return true;
}

bool Controls::OnCutModeChanged() {
    if (!show_cut_mode(cut_mode_list_.GetSelection())) {
        return false;
    }
    OnValuesShown();
    return true;
}

bool Controls::SetCutMode(std::int32_t mode) {
    if (!show_cut_mode(mode)) {
        return false;
    }
    if (CQB_VemoCutterSettings* m = model_settings()) {
        m->cut_mode = static_cast<CQB_VemoCutterSettings::CUTMODE_TYPE>(mode);
    }
    OnValuesShown();
    return true;
}

bool Controls::SelectCutMode(int index) {
    if (!select_within(cut_mode_list_, index)) {
        return false;
    }
    return OnCutModeChanged();
}

void Controls::OnEndActionChanged() {
    const int index = end_action_list_.GetSelection();
    if (index < 0 || static_cast<std::size_t>(index) >= end_actions_.size()) {
        return;
    }
    advance_box_.Show(advance_shown(end_actions_[static_cast<std::size_t>(index)]));
}
