// The material controls: binding, preparing, showing one tool's values and storing them.
#include "ui/cutting/settings/material_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/jobs/cut_job.h"
#include "document/instance/app_folders.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/dialog.h"
#include "resources/common_strings.h"
#include "ui/cutting/dialogs/add_preset_dialogs.h"
#include "ui/cutting/settings/choice_list_adapter.h"

namespace {

using Controls = CQB_VemoCutSettingsMaterialControls4;
using Tool = CQB_VemoCutterSettingsToolData;
using MaterialPreset = CQB_VemoCutMaterialPreset;
using BladePreset = CQB_VemoBladePreset;
using tarnix::ui::DropListChoiceSink;
using tarnix::ui::select_within;

constexpr std::int32_t kMillimetres = tarnix::cutting::ToolDataOwner::kUnitMillimetres;
constexpr unsigned kCutText = 419;
constexpr unsigned kDrawText = 695;
// The holder options: blade "Blade/Pen Prompt", "Cut cut lines", "Cut cut+draw lines"; pen
// "Draw draw lines", "Draw draw+cut lines".
constexpr unsigned kBladeOptionTexts[] = {996, 997, 998};
constexpr unsigned kPenOptionTexts[] = {999, 1001};
constexpr unsigned kCuttingDepthText = 1008;
constexpr unsigned kStartDepthText = 1009;
using tarnix::resources::kErrorCaption;
constexpr unsigned kPresetFileNotWritten = 3178;
// "Off", "2 times" .. "5 times", "6" .. "10"; the texts "11" to "20" follow.
constexpr unsigned kPassesTexts[] = {558, 551, 552, 553, 554, 1105, 1106, 1107, 1108, 1109};
constexpr int kSpinEdgeFilter = 6;
constexpr unsigned kReturnNotifies = 0x1000;

bool has(std::uint32_t word, std::uint32_t bit) {
    return (word & bit) != 0;
}

// Model presets and the custom entries cannot be deleted; the user's own presets can.
bool is_locked(const MaterialPreset& preset) {
    return preset.built_in || preset.custom_entry;
}

// The list's entry n stands for n + 1; no selection leaves the value as it was.
void store_from_one(CQB_ControlDropList& list, std::int32_t& value) {
    const int selection = list.GetSelection();
    if (selection >= 0) {
        value = selection + 1;
    }
}

}  // namespace

CQB_VemoCutSettingsMaterialControls4::CQB_VemoCutSettingsMaterialControls4(
    CQB_Dialog* host, CQB_VemoDocument* document, CQB_VemoCutter* cutter)
    : add_preset_dialog(tarnix::ui::add_preset_dialog_factory()),
      add_blade_preset_dialog(tarnix::ui::add_blade_preset_dialog_factory()),
      host_(host),
      document_(document),
      cutter_(cutter) {
    if (cutter_ != nullptr) {
        feature_word1 = cutter_->GetFeatureMask();
        feature_word2 = cutter_->GetFeatureMask2();
    }
}

CQB_VemoCutSettingsMaterialControls4::~CQB_VemoCutSettingsMaterialControls4() = default;

CQB_VemoCutterSettings* Controls::model() const {
    return cutter_ != nullptr ? cutter_->GetModelSettings() : nullptr;
}

bool Controls::bind(CQB_Control& control, int item) {
    if (host_ == nullptr || !control.AttachToDialogItem(item, host_->GetHwnd(),
                                                        host_->DialogNumber())) {
        return false;
    }
    host_->AddControl(&control);
    return true;
}

void Controls::SetPrivateToolData(std::unique_ptr<Tool> first, std::unique_ptr<Tool> second) {
    private_first_ = std::move(first);
    private_second_ = std::move(second);
}

Tool* Controls::GetPrivateToolData(int which) const {
    return which == 1 ? private_first_.get() : which == 2 ? private_second_.get() : nullptr;
}

void Controls::SetOwnedPreset(std::unique_ptr<MaterialPreset> preset) {
    owned_preset_ = std::move(preset);
}

// ---- Binding and preparing ---------------------------------------------------------------------

bool Controls::BindControls() {
    bind(tool_label_, kToolLabel);
    bind(tool_list_, kToolList);
    bind(line_type_label_, kLineTypeLabel);
    bind(line_type_list_, kLineTypeList);
    bind(preset_list_, kPresetList);
    bind(add_preset_, kAddPreset);
    bind(delete_preset_, kDeletePreset);
    struct RowItems {
        SliderRow& row;
        int label, slider, value, spin;
    };
    for (const RowItems& r : {RowItems{speed_, kSpeedLabel, kSpeedSlider, kSpeedValue, kSpeedSpin},
                              RowItems{up_speed_, kUpSpeedLabel, kUpSpeedSlider, kUpSpeedValue,
                                       kUpSpeedSpin},
                              RowItems{force_, kForceLabel, kForceSlider, kForceValue, kForceSpin},
                              RowItems{score_force_, kScoreForceLabel, kScoreForceSlider,
                                       kScoreForceValue, kScoreForceSpin}}) {
        bind(r.row.label, r.label);
        bind(r.row.slider, r.slider);
        bind(r.row.value, r.value);
        bind(r.row.spin, r.spin);
    }
    // The depth machines' rows exist only with their bits; bound, they are shown.
    auto bind_shown = [this](CQB_Control& control, int item) {
        if (bind(control, item)) {
            control.Show(true);
        }
    };
    if (has(feature_word2, kDepthRows)) {
        bind_shown(start_depth_label_, kStartDepthLabel);
        bind_shown(end_depth_label_, kEndDepthLabel);
        bind_shown(start_depth_list_, kStartDepthList);
        bind_shown(end_depth_list_, kEndDepthList);
    }
    if (has(feature_word2, kPlungeLiftRows)) {
        bind_shown(plunge_speed_list_, kPlungeSpeedList);
        bind_shown(lift_speed_list_, kLiftSpeedList);
    }
    if (has(feature_word2, kCutSpeedListRow)) {
        bind_shown(cut_speed_list_, kCutSpeedList);
    }
    if (has(feature_word2, kUpSpeedListRow)) {
        bind_shown(up_speed_list_, kUpSpeedList);
    }
    add_preset_.SetIcon(kAddIcon);
    delete_preset_.SetIcon(kDeleteIcon);
    bound_ = true;
    return true;
}

void Controls::show_row(SliderRow& row, bool show) {
    row.label.Show(show);
    row.slider.Show(show);
    row.value.Show(show);
    if (show) {
        if (read_only) {
            row.slider.Enable(false);
        } else {
            row.spin.Show(true);
        }
    } else if (!read_only) {
        row.spin.Show(false);
    }
}

bool Controls::PrepareControls() {
    speed_.slider.SetRange(speed_minimum, speed_maximum);
    force_.slider.SetRange(force_minimum, force_maximum);
    if (has(feature_word2, kUpSpeedRow)) {
        up_speed_.slider.SetRange(speed_minimum, speed_maximum);
    }
    if (has(feature_word2, kScoreForceRow)) {
        score_force_.slider.SetRange(force_minimum, force_maximum);
    }
    // The rows follow the words the cutter reports now, not the copies a host may have added to.
    const std::uint32_t now1 = cutter_ != nullptr ? cutter_->GetFeatureMask() : 0;
    const std::uint32_t now2 = cutter_ != nullptr ? cutter_->GetFeatureMask2() : 0;
    show_row(speed_, has(now1, kSpeedRow));
    show_row(up_speed_, has(now2, kUpSpeedRow));
    show_row(force_, has(now1, kForceRow));
    show_row(score_force_, has(now2, kScoreForceRow));
    if (CQB_VemoCutterSettings* m = model()) {
        auto fill = [](CQB_ControlDropList& list, auto filler) {
            DropListChoiceSink sink(list);
            filler(sink);
        };
        if (has(feature_word2, kDepthRows)) {
            fill(start_depth_list_, [m](DropListChoiceSink& s) { m->FillStartDepthList(s); });
            fill(end_depth_list_, [m](DropListChoiceSink& s) { m->FillEndDepthList(s); });
        }
        if (has(feature_word2, kPlungeLiftRows)) {
            fill(plunge_speed_list_, [m](DropListChoiceSink& s) { m->FillPlungeSpeedList(s); });
            fill(lift_speed_list_, [m](DropListChoiceSink& s) { m->FillLiftSpeedList(s); });
        }
        if (has(feature_word2, kCutSpeedListRow)) {
            fill(cut_speed_list_, [m](DropListChoiceSink& s) { m->FillCutSpeedList(s); });
        }
        if (has(feature_word2, kUpSpeedListRow)) {
            fill(up_speed_list_, [m](DropListChoiceSink& s) { m->FillUpSpeedList(s); });
        }
    }
    FillToolList();
    FillLineTypeList();
    return true;
}

void Controls::FillToolList() {
    if (!show_tool_list) {
        tool_label_.Show(false);
        tool_list_.Show(false);
        return;
    }
    CQB_VemoCutterSettings* m = model();
    const std::int32_t tools = m != nullptr ? m->GetToolCount() : 0;
    if (tools >= 2) {
        feature_word1 |= kSeveralTools;
    } else {
        feature_word1 &= ~kSeveralTools;
    }
    if (m != nullptr) {
        DropListChoiceSink sink(tool_list_);
        m->FillToolHeadList(sink);
    }
    tool_label_.Show(tools > 1);
    tool_list_.Show(tools > 1);
    tool_list_.Enable(!tool_list_locked);
}

void Controls::FillLineTypeList() {
    if (!show_line_type) {
        line_type_label_.Show(false);
        line_type_list_.Show(false);
    }
    line_type_list_.ResetContent();
    line_type_list_.AddStringFromResource(kCutText);
    line_type_list_.AddStringFromResource(kDrawText);
    line_type_list_.SetSelection(0);
}

void Controls::FillPresetList() {
    if (CQB_VemoCutterSettings* m = model()) {
        DropListChoiceSink sink(preset_list_);
        m->FillMaterialPresetList(sink);
    }
    if (read_only) {
        preset_list_.Enable(false);
    }
}

bool Controls::BindHolderControls() {
    feature_word1 |= kHolderRows;
    bind(holder_list_, kHolderList);
    bind(holder_option_list_, kHolderOptionList);
    bind(pen_prompt_, kPenPrompt);
    bind(add_blade_preset_, kAddBladePreset);
    bind(delete_blade_preset_, kDeleteBladePreset);
    add_blade_preset_.SetIcon(kAddIcon);
    delete_blade_preset_.SetIcon(kDeleteIcon);
    add_blade_preset_.Show(false);
    delete_blade_preset_.Show(false);
    holder_list_.Show(true);
    holder_option_list_.Show(true);
    if (cutter_ != nullptr) {
        DropListChoiceSink sink(holder_list_);
        cutter_->FillBladePresetList(sink);
    }
    return true;
}

void Controls::bind_feature_rows(std::uint32_t word1, std::uint32_t word2) {
    struct Row {
        bool second_word;
        std::uint32_t bit;
        bool (Controls::*bind)();
    };
    static constexpr Row kRows[] = {
        {false, kQualityRow, &Controls::BindQualityList},
        {false, kPassesRow, &Controls::BindPassesList},
        {false, kHolderRows, &Controls::BindHolderControls},
        {false, kBladeOffsetBoxRow, &Controls::BindBladeOffsetBox},
        {false, kBladeOffsetListRow, &Controls::BindBladeOffsetList},
        {false, kOvercutBoxRow, &Controls::BindOvercutBox},
        {false, kOvercutListRow, &Controls::BindOvercutList},
        {true, kBladeDepthRow, &Controls::BindBladeDepthList},
    };
    for (const Row& row : kRows) {
        if (has(row.second_word ? word2 : word1, row.bit)) {
            (this->*row.bind)();
        }
    }
}

// The two number boxes alike: millimetres with two decimals, arrows from 0 to 5 in 0.05 steps.
static constexpr double kValueBoxMinimum = 0.0;
static constexpr double kValueBoxMaximum = 5.0;

// The box's number held to the arrows' range; a typed value outside it is shown clamped, so what
// is stored is what the box says.
static bool read_value_box(CQB_ControlEditBoxMeasure& box, double* millimetres) {
    double typed = 0.0;
    if (!box.GetDouble(&typed) || !std::isfinite(typed)) {
        return false;
    }
    *millimetres = std::clamp(typed, kValueBoxMinimum, kValueBoxMaximum);
    if (*millimetres != typed) {
        box.SetDouble(*millimetres, 0, 2);
    }
    return true;
}

static bool bind_value_box(Controls& controls, CQB_Dialog* host, CQB_ControlStaticText& label,
                           int label_item, CQB_ControlEditBoxMeasure& box, int box_item, bool shown,
                           const std::function<bool(CQB_Control&, int)>& bind) {
    bind(label, label_item);
    const bool bound = bind(box, box_item);
    if (bound) {
        box.SetInputFilter(kSpinEdgeFilter);
        box.SetNavigation(kReturnNotifies, host, [] {});
        box.AttachSpin(kValueBoxMinimum, kValueBoxMaximum, 0.05);
        box.EditEvent().Subscribe(&controls, &Controls::OnValueBoxEvent);
        box.SetUnit(CQB_ControlEditBoxMeasure::kMillimetre, false);
    }
    label.Show(shown);
    box.Show(shown);
    return bound;
}

bool Controls::BindBladeOffsetBox() {
    return bind_value_box(*this, host_, blade_offset_label_, kBladeOffsetLabel, blade_offset_box_,
                          kBladeOffsetBox, has(feature_word1, kBladeOffsetBoxRow),
                          [this](CQB_Control& c, int item) { return bind(c, item); });
}

bool Controls::BindOvercutBox() {
    return bind_value_box(*this, host_, overcut_label_, kOvercutLabel, overcut_box_, kOvercutBox,
                          has(feature_word1, kOvercutBoxRow),
                          [this](CQB_Control& c, int item) { return bind(c, item); });
}

bool Controls::bind_model_list(CQB_ControlStaticText& label, int label_item,
                               CQB_ControlDropList& list, int list_item, bool shown, bool locked,
                               ModelListFill fill) {
    bind(label, label_item);
    const bool bound = bind(list, list_item);
    if (shown) {
        label.Show(true);
        list.Show(true);
        if (CQB_VemoCutterSettings* m = model()) {
            DropListChoiceSink sink(list);
            (m->*fill)(sink);
        }
    }
    if (locked) {
        list.Enable(false);
    }
    return bound;
}

bool Controls::BindBladeOffsetList() {
    return bind_model_list(blade_offset_label_, kBladeOffsetLabel, blade_offset_list_,
                           kBladeOffsetList, has(feature_word1, kBladeOffsetListRow), false,
                           &CQB_VemoCutterSettings::FillBladeOffsetList);
}

bool Controls::BindOvercutList() {
    return bind_model_list(overcut_label_, kOvercutLabel, overcut_list_, kOvercutList,
                           has(feature_word1, kOvercutListRow), false,
                           &CQB_VemoCutterSettings::FillOvercutList);
}

bool Controls::BindQualityList() {
    return bind_model_list(quality_label_, kQualityLabel, quality_list_, kQualityList, true,
                           read_only, &CQB_VemoCutterSettings::FillQualityList);
}

bool Controls::BindBladeDepthList() {
    return bind_model_list(blade_depth_label_, kBladeDepthLabel, blade_depth_list_, kBladeDepthList,
                           true, read_only, &CQB_VemoCutterSettings::FillBladeDepthList);
}

bool Controls::BindPassesList() {
    feature_word1 |= kPassesRow;
    bind(passes_label_, kPassesLabel);
    const bool bound = bind(passes_list_, kPassesList);
    passes_label_.Show(true);
    passes_list_.Show(true);
    passes_list_.ResetContent();
    for (const unsigned text : kPassesTexts) {
        passes_list_.AddStringFromResource(text);
    }
    for (int n = 11; n <= kPassesCount; ++n) {
        passes_list_.AddString(std::to_wstring(n).c_str());
    }
    if (read_only) {
        passes_list_.Enable(false);
    }
    return bound;
}

// ---- Messages ----------------------------------------------------------------------------------

bool Controls::OnCommand(int command_id, int notification) {
    constexpr int kClicked = ::win::BN_CLICKED;
    const bool changed = notification == ::win::CBN_SELCHANGE;
    switch (command_id) {
        case kDeletePreset:
            return notification == kClicked && (OnDeletePresetButton(), true);
        case kDeleteBladePreset:
            return notification == kClicked && (OnDeleteBladePresetButton(), true);
        case kAddPreset:
            return notification == kClicked && (OnAddPresetButton(), true);
        case kAddBladePreset:
            return notification == kClicked && (OnAddBladePresetButton(), true);
        case kReplaceTool:
            return notification == kClicked && (OnReplaceTool(), true);
        case kPenPrompt:
            return notification == kClicked && (OnPenPromptToggled(), true);
        case kSpeedSlider:
            OnSpeedSliderMoved();
            return true;
        case kForceSlider:
            OnForceSliderMoved();
            return true;
        case kUpSpeedSlider:
            OnUpSpeedSliderMoved();
            return true;
        case kScoreForceSlider:
            OnScoreForceSliderMoved();
            return true;
        case kHolderList:
            return changed && (OnHolderSelected(), true);
        case kPresetList:
            return changed && (OnPresetSelected(), true);
        case kHolderOptionList:
            return changed && (OnHolderOptionSelected(), true);
        case kPassesList:
            return changed && (OnPassesSelected(), true);
        case kBladeOffsetList:
            return changed && (OnBladeOffsetListSelected(), true);
        case kOvercutList:
            return changed && (OnOvercutListSelected(), true);
        case kQualityList:
            return changed && (OnQualitySelected(), true);
        case kToolList:
            return changed && (OnToolSelected(), true);
        case kStartDepthList:
            return changed && (OnStartDepthSelected(), true);
        case kEndDepthList:
            return changed && (OnEndDepthSelected(), true);
        case kCutSpeedList:
            return changed && (OnCutSpeedSelected(), true);
        case kUpSpeedList:
            return changed && (OnUpSpeedSelected(), true);
        case kLiftSpeedList:
            return changed && (OnLiftSpeedSelected(), true);
        case kPlungeSpeedList:
            return changed && (OnPlungeSpeedSelected(), true);
        case kBladeDepthList:
            return changed && (OnBladeDepthSelected(), true);
        case kLineTypeList:
            return changed && (OnLineTypeSelected(), true);
        default:
            return false;
    }
}

bool Controls::OnStepperNotify(int item_id, void* header) {
    for (SliderRow* row : {&speed_, &up_speed_, &force_, &score_force_}) {
        if (row->spin.GetItemId() == item_id && row->spin.GetHwnd()) {
            row->spin.OnNotify(item_id, header);
        }
    }
    return false;
}

bool Controls::OnSliderMoved(::win::HWND window) {
    if (!window) {
        return false;
    }
    if (window == speed_.slider.GetHwnd()) {
        OnSpeedSliderMoved();
    } else if (window == force_.slider.GetHwnd()) {
        OnForceSliderMoved();
    } else if (window == score_force_.slider.GetHwnd()) {
        OnScoreForceSliderMoved();
    } else if (window == up_speed_.slider.GetHwnd()) {
        OnUpSpeedSliderMoved();
    } else {
        return false;
    }
    return true;
}

bool Controls::OnStepperStep(int item_id, int delta) {
    SliderRow* row = nullptr;
    bool speed = true;
    switch (item_id) {
        case kSpeedSpin:
            row = &speed_;
            break;
        case kUpSpeedSpin:
            row = &up_speed_;
            break;
        case kForceSpin:
            row = &force_;
            speed = false;
            break;
        case kScoreForceSpin:
            row = &score_force_;
            speed = false;
            break;
        default:
            return false;
    }
    const int low = speed ? speed_minimum : force_minimum;
    const int high = std::max(low, speed ? speed_maximum : force_maximum);
    const int step = delta >= 1 ? 1 : -1;
    row->slider.SetPos(std::clamp(row->slider.GetPos() + step, low, high));
    if (row == &speed_) {
        OnSpeedSliderMoved();
    } else if (row == &up_speed_) {
        OnUpSpeedSliderMoved();
    } else if (row == &force_) {
        OnForceSliderMoved();
    } else {
        OnScoreForceSliderMoved();
    }
    return false;
}

bool Controls::OnValueBoxChanged(::win::HWND window) {
    if (!window) {
        return false;
    }
    if (window == blade_offset_box_.GetHwnd()) {
        value_box_changed(blade_offset_box_, false);
        return true;
    }
    if (window == overcut_box_.GetHwnd()) {
        value_box_changed(overcut_box_, true);
        return true;
    }
    return false;
}

void Controls::OnValueBoxEvent(CQB_ControlEditBox* box) {
    if (box != nullptr) {
        OnValueBoxChanged(box->GetHwnd());
    }
}

void Controls::OnReplaceTool() {
    (void)tool_list_.GetSelection();
}

// ---- Showing and storing -----------------------------------------------------------------------

void Controls::show_slider_value(SliderRow& row, std::int32_t value, bool speed) {
    if (cutter_ == nullptr) {
        return;
    }
    const std::int32_t position =
        speed ? cutter_->SpeedToSlider(value) : cutter_->PressureToSlider(value);
    show_slider_text(row, position, speed);
    row.slider.SetPos(position);
}

void Controls::show_slider_text(SliderRow& row, std::int32_t position, bool speed) {
    CQB_WString text;
    if (speed) {
        cutter_->FormatSpeed(position, text);
    } else {
        cutter_->FormatPressure(position, text);
    }
    row.value.SetText(text.c_str());
}

void Controls::show_slider_values(const Tool* tool) {
    if (has(feature_word1, kSpeedRow)) {
        show_slider_value(speed_, tool->speed, true);
    }
    if (has(feature_word2, kUpSpeedRow)) {
        show_slider_value(up_speed_, tool->move_speed, true);
    }
    if (has(feature_word1, kForceRow)) {
        show_slider_value(force_, tool->pressure, false);
    }
    if (has(feature_word2, kScoreForceRow)) {
        show_slider_value(score_force_, tool->second_pressure, false);
    }
}

void Controls::show_blade_values(const CQB_VemoCutterSettings& m, const Tool* tool) {
    if (has(feature_word1, kBladeOffsetBoxRow)) {
        blade_offset_box_.SetDouble(m.FromDeviceX(tool->blade_offset, kMillimetres), 0, 2);
    } else if (has(feature_word1, kBladeOffsetListRow)) {
        select_within(blade_offset_list_, tool->blade_offset_index);
    }
    if (has(feature_word1, kOvercutBoxRow)) {
        overcut_box_.SetDouble(m.FromDeviceX(tool->overcut, kMillimetres), 0, 2);
    } else if (has(feature_word1, kOvercutListRow)) {
        select_within(overcut_list_, tool->overcut_index);
    }
}

void Controls::select_list_values(const Tool* tool) {
    if (has(feature_word1, kQualityRow)) {
        select_within(quality_list_, tool->qi);
    }
    if (has(feature_word2, kBladeDepthRow)) {
        select_within(blade_depth_list_, tool->blade_depth);
    }
    if (has(feature_word1, kPassesRow)) {
        select_within(passes_list_, tool->passes - 1);
    }
    if (has(feature_word2, kDepthRows)) {
        select_within(start_depth_list_, tool->start_z_depth - 1);
        select_within(end_depth_list_, tool->end_z_depth - 1);
    }
    if (has(feature_word2, kPlungeLiftRows)) {
        select_within(plunge_speed_list_, tool->plunge_speed - 1);
        select_within(lift_speed_list_, tool->lift_speed - 1);
    }
    if (has(feature_word2, kCutSpeedListRow)) {
        select_within(cut_speed_list_, tool->speed - 1);
    }
    if (has(feature_word2, kUpSpeedListRow)) {
        select_within(up_speed_list_, tool->move_speed - 1);
    }
}

void Controls::LoadValues() {
    if (!bound_) {
        return;
    }
    if (private_first_ != nullptr) {
        ShowToolData(private_first_.get());
        return;
    }
    CQB_VemoCutterSettings* m = model();
    if (m == nullptr || !m->SetCurrentTool(tool_index)) {
        return;
    }
    if (Tool* tool = m->GetToolDataManager().GetToolData(tool_index)) {
        ShowToolData(tool);
    }
}

void Controls::ShowToolData(Tool* tool) {
    CQB_VemoCutterSettings* m = model();
    if (tool == nullptr || m == nullptr) {
        return;
    }
    current_ = tool;
    FillPresetList();
    CQB_VemoCutMaterialPresetManager* presets = m->GetMaterialPresetManager();
    MaterialPreset* found = nullptr;
    std::int32_t index = -1;
    if (presets != nullptr && tool->GetMaterialPreset() != nullptr) {
        index = cutter_->FindMaterialPresetIndex(tool->GetMaterialPreset());
        found = index >= 0 ? presets->GetAt(index) : nullptr;
    }
    if (found == nullptr) {
        index = 0;
    }
    select_within(tool_list_, tool->tool_index);
    const bool pen = tool->GetKind() == Tool::kKindDraw;
    select_within(line_type_list_, pen ? 1 : 0);
    const std::int32_t wanted = pen ? MaterialPreset::kKindDraw : MaterialPreset::kKindCut;
    if ((found == nullptr || found->kind != wanted) && presets != nullptr) {
        found = nullptr;
        tool->SetMaterialPreset(pen ? presets->GetFirstDrawPreset(&index)
                                    : presets->GetCutCustomEntry(&index));
    }
    if (has(feature_word1, kMaterialPresets)) {
        delete_preset_.Show(found != nullptr && !is_locked(*found));
    }
    select_within(preset_list_, index);

    show_slider_values(tool);
    if (has(feature_word2, kScoreForceRow)) {
        score_force_.label.Show(!pen);
        score_force_.slider.Show(!pen);
        // Read only leaves the spin button hidden, as the resource has it.
        score_force_.spin.Show(!pen && !read_only);
        score_force_.value.Show(!pen);
    }

    show_blade_values(*m, tool);

    if (has(feature_word1, kHolderRows)) {
        CQB_VemoBladePresetManager* blades = m->GetBladePresetManager();
        BladePreset* blade = tool->GetBladePreset();
        // The preset itself, else one of its name: model presets first, then the user's.
        std::int32_t blade_index = blades != nullptr ? blades->IndexOf(blade) : -1;
        for (const bool model_presets : {true, false}) {
            if (blade_index < 0 && blade != nullptr) {
                blade_index = cutter_->FindBladePresetIndex(blade->name.c_str(), model_presets);
            }
        }
        BladePreset* listed = blade_index >= 0 && blades != nullptr ? blades->GetAt(blade_index)
                                                                    : nullptr;
        // The manager's own custom entry of the holder's kind holds values set by hand (the
        // custom draw entry has no list index of its own); the tool keeps it.
        BladePreset* own_custom = blades == nullptr ? nullptr
                                  : pen             ? blades->GetCustomDrawEntry()
                                                    : blades->GetCustomCutEntry();
        if (listed == nullptr && blade != nullptr && blade == own_custom) {
            listed = blade;
            blade_index = pen ? blades->GetDrawCustomIndex() : blades->GetCutCustomIndex();
        }
        if (has(feature_word1, kBladeOffsetBoxRow)) {
            delete_blade_preset_.Show(listed != nullptr && !listed->locked);
        }
        const std::int32_t blade_kind = pen ? BladePreset::kKindDraw : BladePreset::kKindCut;
        if ((listed == nullptr || listed->kind != blade_kind) && blades != nullptr) {
            BladePreset* given = pen ? blades->GetDefaultDrawPreset() : blades->GetDefaultCutPreset();
            if (given == nullptr) {
                given = pen ? blades->GetCustomDrawEntry() : blades->GetCustomCutEntry();
            }
            tool->SetBladePreset(given);
            blade_index = blades->IndexOf(given);
        }
        select_within(holder_list_, blade_index);
        ShowHolderOptions(tool);
    }

    select_list_values(tool);
    OnValuesShown();
}

void Controls::ShowToolDataWithPresets(Tool* tool) {
    CQB_VemoCutterSettings* m = model();
    if (tool == nullptr || m == nullptr) {
        return;
    }
    current_ = tool;
    const bool pen = tool->GetKind() == Tool::kKindDraw;
    CQB_VemoCutMaterialPresetManager* presets = m->GetOwnMaterialPresetManager(0);
    CQB_VemoBladePresetManager* blades = m->GetOwnBladePresetManager(0);
    FillPresetList();
    if (presets != nullptr) {
        std::int32_t index = presets->IndexOf(tool->GetMaterialPreset());
        if (index < 0) {
            MaterialPreset* custom =
                pen ? presets->GetDrawCustomEntry(&index) : presets->GetCutCustomEntry(&index);
            presets->SelectAt(index);
            tool->SetMaterialPreset(custom);
        }
        select_within(preset_list_, index);
    }
    show_slider_values(tool);
    show_blade_values(*m, tool);
    if (has(feature_word1, kHolderRows) && blades != nullptr) {
        BladePreset* blade = tool->GetBladePreset();
        std::int32_t index = blades->IndexOf(blade);
        const bool allowed = m->custom_blade_presets_allowed;
        if (index < 0 || (blade == blades->GetCustomCutEntry() && !allowed)) {
            index = allowed ? blades->GetCutCustomIndex()
                    : line_type_list_.GetSelection() == 1 ? blades->IndexOfDefaultDrawPreset()
                                                          : 0;
            if (BladePreset* chosen = blades->SelectPresetAt(index)) {
                tool->SetBladePreset(chosen);
            }
        }
        select_within(holder_list_, index);
        OnHolderSelected();
    }
    select_list_values(tool);
    OnValuesShown();
}

bool Controls::StoreValues() {
    Tool* tool = current_;
    CQB_VemoCutterSettings* m = model();
    if (!bound_ || tool == nullptr) {
        return true;
    }
    double millimetres = 0.0;
    if (has(feature_word1, kBladeOffsetBoxRow)) {
        if (read_value_box(blade_offset_box_, &millimetres)) {
            if (m != nullptr) {
                m->SetBladeOffsetMm(millimetres, tool);
            } else {
                tool->SetBladeOffsetMm(millimetres);
            }
        }
    } else if (has(feature_word1, kBladeOffsetListRow) && blade_offset_list_.GetSelection() >= 0) {
        tool->blade_offset_index = blade_offset_list_.GetSelection();
    }
    if (has(feature_word1, kOvercutBoxRow)) {
        if (read_value_box(overcut_box_, &millimetres)) {
            if (m != nullptr) {
                m->SetOvercutMm(millimetres, tool);
            } else {
                tool->SetOvercutMm(millimetres);
            }
        }
    } else if (has(feature_word1, kOvercutListRow) && overcut_list_.GetSelection() >= 0) {
        tool->overcut_index = overcut_list_.GetSelection();
    }

    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    const int holder = holder_list_.GetSelection();
    if (has(feature_word1, kHolderRows) && blades != nullptr && holder >= 0) {
        if (const BladePreset* blade = blades->GetAt(holder)) {
            const int option = holder_option_list_.GetSelection();
            if (blade->kind == BladePreset::kKindDraw) {
                if (option == 0 || option == 1) {
                    tool->force_cut_and_draw = option == 1;
                }
            } else if (option >= 0 && option <= 2) {
                tool->blade_pen_prompt = option == 0;
                tool->force_cut_and_draw = option == 2;
            }
            tool->blade_preset_variant = has(blade->mask, BladePreset::kVariant1)   ? 1
                                         : has(blade->mask, BladePreset::kVariant2) ? 2
                                         : has(blade->mask, BladePreset::kVariant3) ? 3
                                                                                    : 0;
        }
    }

    if (has(feature_word1, kPassesRow)) {
        const int passes = passes_list_.GetSelection();
        tool->passes = passes >= 0 ? passes + 1 : 1;
    }
    if (has(feature_word1, kQualityRow) && quality_list_.GetSelection() >= 0) {
        tool->qi = quality_list_.GetSelection();
    }
    if (has(feature_word2, kBladeDepthRow) && blade_depth_list_.GetSelection() >= 0) {
        tool->blade_depth = blade_depth_list_.GetSelection();
    }
    if (has(feature_word2, kDepthRows)) {
        store_from_one(start_depth_list_, tool->start_z_depth);
        store_from_one(end_depth_list_, tool->end_z_depth);
    }
    if (has(feature_word2, kPlungeLiftRows)) {
        store_from_one(plunge_speed_list_, tool->plunge_speed);
        store_from_one(lift_speed_list_, tool->lift_speed);
    }
    if (has(feature_word2, kCutSpeedListRow)) {
        store_from_one(cut_speed_list_, tool->speed);
    }
    if (has(feature_word2, kUpSpeedListRow)) {
        store_from_one(up_speed_list_, tool->move_speed);
    }
    return true;
}

// ---- Tools and line types ----------------------------------------------------------------------

bool Controls::OnToolSelected() {
    CQB_VemoCutterSettings* m = model();
    if (!bound_ || m == nullptr) {
        return false;
    }
    const int selection = std::max(tool_list_.GetSelection(), 0);
    if (!m->SetCurrentTool(selection)) {
        return false;
    }
    Tool* tool = selection == 0 && private_first_ != nullptr    ? private_first_.get()
                 : selection == 1 && private_second_ != nullptr ? private_second_.get()
                                                                : nullptr;
    if (tool == nullptr) {
        tool = m->GetToolDataManager().GetToolData(selection);
    }
    ShowToolData(tool);
    return tool != nullptr;
}

bool Controls::OnLineTypeSelected() {
    CQB_VemoCutterSettings* m = model();
    if (!show_line_type || m == nullptr) {
        return false;
    }
    const int index = std::max(tool_list_.GetSelection(), 0);
    const int line_type = line_type_list_.GetSelection();
    if ((line_type != 0 && line_type != 1) || index >= m->GetToolCount() ||
        !m->SetCurrentTool(index)) {
        return false;
    }
    m->GetToolDataManager().SetHolderKind(index, line_type);
    ShowToolData(line_type == 1 ? m->GetDrawToolData(index) : m->GetCutToolData(index));
    return true;
}

Tool* Controls::SwitchToolHolder(std::int32_t index, bool pen) {
    modified = true;
    if (private_first_ != nullptr) {
        private_first_->SetKind(pen ? Tool::kKindDraw : Tool::kKindCut);
        return private_first_.get();
    }
    CQB_VemoCutterSettings* m = model();
    if (index < 0 || m == nullptr) {
        return nullptr;
    }
    m->SetCurrentTool(index);
    m->GetToolDataManager().SetHolderKind(index, pen ? 1 : 0);
    return pen ? m->GetDrawToolData(index) : m->GetCutToolData(index);
}

Tool* Controls::GetToolDataForEditing(std::int32_t index) {
    if (job != nullptr) {
        return index == 1 ? &job->second_tool_data : &job->tool_data;
    }
    CQB_VemoCutterSettings* m = model();
    if (m == nullptr) {
        return nullptr;
    }
    return line_type_list_.GetSelection() == 1 ? m->GetDrawToolData(index)
                                               : m->GetCutToolData(index);
}

Tool* GetToolDataForIndex(Controls& controls, std::int32_t index) {
    if (index == 0 && controls.GetPrivateToolData(1) != nullptr) {
        return controls.GetPrivateToolData(1);
    }
    if (index == 1 && controls.GetPrivateToolData(2) != nullptr) {
        return controls.GetPrivateToolData(2);
    }
    CQB_VemoCutter* cutter = controls.GetCutter();
    CQB_VemoCutterSettings* m = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    return m != nullptr ? m->GetToolDataManager().GetToolData(index) : nullptr;
}

// ---- State of the controls ---------------------------------------------------------------------

void Controls::EnableSliders(bool enable) {
    for (SliderRow* row : {&speed_, &force_}) {
        row->slider.Enable(enable);
        row->spin.Enable(enable);
    }
    if (has(feature_word2, kScoreForceRow)) {
        score_force_.slider.Enable(enable);
        score_force_.spin.Enable(enable);
    }
    if (has(feature_word2, kUpSpeedRow)) {
        up_speed_.slider.Enable(enable);
        up_speed_.spin.Enable(enable);
    }
}

void Controls::EnableControls(bool enable) {
    tool_list_.Enable(enable);
    preset_list_.Enable(enable);
    for (CQB_ControlButton* button :
         {&add_preset_, &delete_preset_, &add_blade_preset_, &delete_blade_preset_}) {
        button->Enable(enable);
    }
    if (has(feature_word1, kBladeOffsetBoxRow)) {
        blade_offset_box_.Enable(enable);
    } else if (has(feature_word1, kBladeOffsetListRow)) {
        blade_offset_list_.Enable(enable);
    }
    if (has(feature_word1, kOvercutBoxRow)) {
        overcut_box_.Enable(enable);
    } else if (has(feature_word1, kOvercutListRow)) {
        overcut_list_.Enable(enable);
    }
    if (has(feature_word1, kHolderRows)) {
        holder_list_.Enable(enable);
    }
    if (has(feature_word1, kPassesRow)) {
        passes_list_.Enable(enable);
    }
    if (has(feature_word1, kQualityRow)) {
        quality_list_.Enable(enable);
    }
    if (has(feature_word2, kBladeDepthRow)) {
        blade_depth_list_.Enable(enable);
    }
    if (has(feature_word1, kSpeedRow)) {
        speed_.slider.Enable(enable);
        speed_.spin.Enable(enable);
    }
    if (has(feature_word1, kForceRow)) {
        force_.slider.Enable(enable);
        force_.spin.Enable(enable);
    }
    EnableSliders(enable);
    if (has(feature_word2, kDepthRows)) {
        start_depth_list_.Enable(enable);
        end_depth_list_.Enable(enable);
    }
    if (has(feature_word2, kPlungeLiftRows)) {
        plunge_speed_list_.Enable(enable);
        lift_speed_list_.Enable(enable);
    }
    if (has(feature_word2, kCutSpeedListRow)) {
        cut_speed_list_.Enable(enable);
    }
    if (has(feature_word2, kUpSpeedListRow)) {
        up_speed_list_.Enable(enable);
    }
}

void Controls::ShowBladeOffset(bool show) {
    blade_offset_label_.Show(show);
    if (has(feature_word1, kBladeOffsetBoxRow)) {
        blade_offset_box_.Show(show);
    } else if (has(feature_word1, kBladeOffsetListRow)) {
        blade_offset_list_.Show(show);
    }
}

void Controls::ShowOvercutBox(bool show) {
    overcut_box_.Show(show);
}

std::int32_t Controls::SetUnits(std::int32_t unit) {
    switch (unit) {
        case 0:
            unit_factor = 1.0;
            return 1;
        case 1:
            unit_factor = 25.4;
            return 2;
        case 2:
            unit_factor = 2.54;
            return 3;
        default:
            return 1;
    }
}

// ---- Editing one value -------------------------------------------------------------------------

MaterialPreset* Controls::RefreshCustomPreset() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoCutMaterialPresetManager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    if (current_ == nullptr || presets == nullptr) {
        return nullptr;
    }
    MaterialPreset* entry = current_->GetKind() == Tool::kKindDraw
                                ? presets->GetDrawCustomEntry(nullptr)
                                : presets->GetCutCustomEntry(nullptr);
    current_->StoreIntoMaterialPreset(entry, false);
    return entry;
}

void Controls::move_into_custom(const std::function<void(MaterialPreset&)>& write) {
    MaterialPreset* entry = RefreshCustomPreset();
    if (entry == nullptr) {
        return;
    }
    write(*entry);
    current_->SetMaterialPreset(entry);
    ShowToolData(current_);
}

bool Controls::slider_moved(SliderRow& row, bool speed, std::int32_t Tool::*field,
                            std::int32_t MaterialPreset::*entry_field, bool up_speed_follows) {
    if (cutter_ == nullptr) {
        return false;
    }
    const std::int32_t position = row.slider.GetPos();
    const std::int32_t value =
        speed ? cutter_->SliderToSpeed(position) : cutter_->SliderToPressure(position);
    show_slider_text(row, position, speed);
    if (suppress_writes || current_ == nullptr || current_->*field == value) {
        return true;
    }
    modified = true;
    current_->*field = value;
    move_into_custom([&](MaterialPreset& entry) {
        entry.*entry_field = value;
        if (up_speed_follows) {
            entry.move_speed = value;
        }
    });
    return true;
}

bool Controls::OnSpeedSliderMoved() {
    return slider_moved(speed_, true, &Tool::speed, &MaterialPreset::speed,
                        !has(feature_word2, kUpSpeedRow));
}

bool Controls::OnUpSpeedSliderMoved() {
    return slider_moved(up_speed_, true, &Tool::move_speed, &MaterialPreset::move_speed, false);
}

bool Controls::OnForceSliderMoved() {
    return slider_moved(force_, false, &Tool::pressure, &MaterialPreset::pressure, false);
}

bool Controls::OnScoreForceSliderMoved() {
    return slider_moved(score_force_, false, &Tool::second_pressure,
                        &MaterialPreset::second_pressure, false);
}

bool Controls::list_selected(CQB_ControlDropList& list, std::int32_t from,
                             std::int32_t Tool::*field, std::int32_t MaterialPreset::*preset_field,
                             std::uint32_t flag) {
    const int selection = list.GetSelection();
    if (current_ == nullptr || selection < 0) {
        return false;
    }
    const std::int32_t value = selection + from;
    if (current_->*field == value) {
        return false;
    }
    current_->*field = value;
    // A preset that does not carry the value, or carries this number, still describes the tool.
    const MaterialPreset* preset = current_->GetMaterialPreset();
    if (preset == nullptr || (has(preset->mask, flag) && preset->*preset_field != value)) {
        modified = true;
        move_into_custom([&](MaterialPreset& entry) { entry.*preset_field = value; });
    }
    return true;
}

bool Controls::OnQualitySelected() {
    return list_selected(quality_list_, 0, &Tool::qi, &MaterialPreset::qi, MaterialPreset::kQi);
}

bool Controls::OnBladeDepthSelected() {
    return list_selected(blade_depth_list_, 0, &Tool::blade_depth, &MaterialPreset::bd,
                         MaterialPreset::kBd);
}

bool Controls::OnPassesSelected() {
    const bool changed = list_selected(passes_list_, 1, &Tool::passes, &MaterialPreset::passes,
                                       MaterialPreset::kPasses);
    if (has(feature_word2, kDepthRows) && current_ != nullptr) {
        // One pass cuts at one depth; more passes go from a start depth to an end depth.
        const bool one = current_->passes == 1;
        start_depth_label_.SetTextFromResource(one ? kCuttingDepthText : kStartDepthText);
        end_depth_label_.Show(!one);
        end_depth_list_.Show(!one);
    }
    return changed;
}

bool Controls::OnStartDepthSelected() {
    return list_selected(start_depth_list_, 1, &Tool::start_z_depth, &MaterialPreset::start_z_depth,
                         MaterialPreset::kStartZDepth);
}

bool Controls::OnEndDepthSelected() {
    return list_selected(end_depth_list_, 1, &Tool::end_z_depth, &MaterialPreset::end_z_depth,
                         MaterialPreset::kEndZDepth);
}

bool Controls::OnCutSpeedSelected() {
    return list_selected(cut_speed_list_, 1, &Tool::speed, &MaterialPreset::speed,
                         MaterialPreset::kSpeed);
}

bool Controls::OnUpSpeedSelected() {
    return list_selected(up_speed_list_, 1, &Tool::move_speed, &MaterialPreset::move_speed,
                         MaterialPreset::kMoveSpeed);
}

bool Controls::OnPlungeSpeedSelected() {
    return list_selected(plunge_speed_list_, 1, &Tool::plunge_speed, &MaterialPreset::plunge_speed,
                         MaterialPreset::kPlungeSpeed);
}

bool Controls::OnLiftSpeedSelected() {
    return list_selected(lift_speed_list_, 1, &Tool::lift_speed, &MaterialPreset::lift_speed,
                         MaterialPreset::kLiftSpeed);
}

bool Controls::OnPenPromptToggled() {
    CQB_VemoCutterSettings* m = model();
    if (m == nullptr) {
        return false;
    }
    m->prompt_pen_change = pen_prompt_.GetCheck();
    return true;
}

void Controls::ApplyPresetSpeed(MaterialPreset* preset) {
    if (preset != nullptr) {
        show_slider_value(speed_, preset->speed, true);
    }
}

void Controls::ApplyPresetUpSpeed(MaterialPreset* preset) {
    if (preset != nullptr) {
        show_slider_value(up_speed_, preset->move_speed, true);
    }
}

void Controls::ApplyPresetForce(MaterialPreset* preset) {
    if (preset != nullptr) {
        show_slider_value(force_, preset->pressure, false);
    }
}

void Controls::ApplyPresetScoreForce(MaterialPreset* preset) {
    if (preset != nullptr) {
        show_slider_value(score_force_, preset->second_pressure, false);
    }
}

void Controls::ApplyPresetValues(MaterialPreset* preset) {
    if (preset == nullptr) {
        return;
    }
    if (has(feature_word1, kSpeedRow)) {
        ApplyPresetSpeed(preset);
    }
    if (has(feature_word2, kUpSpeedRow)) {
        ApplyPresetUpSpeed(preset);
    }
    if (has(feature_word1, kForceRow)) {
        ApplyPresetForce(preset);
    }
    if (has(feature_word2, kScoreForceRow)) {
        ApplyPresetScoreForce(preset);
    }
}

void Controls::ShowHolderOptions(Tool* tool) {
    CQB_VemoCutterSettings* m = model();
    if (tool == nullptr || m == nullptr) {
        return;
    }
    holder_option_list_.ResetContent();
    if (tool->GetKind() == Tool::kKindDraw) {
        for (const unsigned text : kPenOptionTexts) {
            holder_option_list_.AddStringFromResource(text);
        }
        pen_prompt_.SetCheck(m->prompt_pen_change);
        pen_prompt_.Show(true);
        holder_option_list_.SetSelection(tool->force_cut_and_draw ? 1 : 0);
        ShowBladeOffset(false);
        overcut_list_.Show(false);
        add_blade_preset_.Show(false);
        overcut_label_.Show(false);
        overcut_box_.Show(false);
        return;
    }
    for (const unsigned text : kBladeOptionTexts) {
        holder_option_list_.AddStringFromResource(text);
    }
    pen_prompt_.Show(false);
    if (tool->blade_pen_prompt) {
        tool->force_cut_and_draw = false;
        holder_option_list_.SetSelection(0);
    } else {
        holder_option_list_.SetSelection(tool->force_cut_and_draw ? 2 : 1);
    }
    add_blade_preset_.Show(m->custom_blade_presets_allowed);
    const bool box = has(feature_word1, kBladeOffsetBoxRow);
    const bool list = !box && has(feature_word1, kBladeOffsetListRow);
    if (box) {
        blade_offset_box_.SetDouble(m->FromDeviceX(tool->blade_offset, kMillimetres), 0, 2);
    } else if (list) {
        select_within(blade_offset_list_, tool->blade_offset_index);
    }
    blade_offset_label_.Show(box || list);
    blade_offset_box_.Show(box);
    blade_offset_list_.Show(list);
    const bool overcut_box = has(feature_word1, kOvercutBoxRow);
    const bool overcut_list = !overcut_box && has(feature_word1, kOvercutListRow);
    if (overcut_box) {
        overcut_box_.SetDouble(m->FromDeviceX(tool->overcut, kMillimetres), 0, 2);
    } else if (overcut_list) {
        select_within(overcut_list_, tool->overcut_index);
    }
    overcut_label_.Show(overcut_box || overcut_list);
    overcut_box_.Show(overcut_box);
    overcut_list_.Show(overcut_list);
}

// ---- Presets and blade values chosen -----------------------------------------------------------

namespace {

// The whole device units of a stored double; values beyond 32 bits count as 0.
std::int32_t whole(double value) {
    return value > -2147483648.0 && value < 2147483648.0 ? static_cast<std::int32_t>(value) : 0;
}

// A copy of the tool's blade preset (an empty one of the tool's holder kind when it has none),
// to be given one new value and matched against the manager's presets.
BladePreset blade_probe(const Tool& tool) {
    BladePreset probe;
    probe.kind = tool.GetKind() == Tool::kKindDraw ? BladePreset::kKindDraw : BladePreset::kKindCut;
    if (const BladePreset* held = tool.GetBladePreset()) {
        probe.AssignMasked(*held);
    }
    return probe;
}

}  // namespace

bool Controls::OnPresetSelected() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoCutMaterialPresetManager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    const int selection = preset_list_.GetSelection();
    MaterialPreset* preset =
        presets != nullptr && selection >= 0 ? presets->GetAt(selection) : nullptr;
    if (preset == nullptr || current_ == nullptr) {
        return false;
    }
    const bool pen_preset = preset->kind == MaterialPreset::kKindDraw;
    if (pen_preset != (current_->GetKind() == Tool::kKindDraw)) {
        if (Tool* switched = SwitchToolHolder(m->GetCurrentTool(), pen_preset)) {
            current_ = switched;
        }
    }
    if (preset != current_->GetMaterialPreset()) {
        modified = true;
        current_->SetMaterialPreset(preset);
    }
    if (has(preset->mask, MaterialPreset::kBladeOffsetSecond)) {
        take_blade_offset_index(preset->blade_offset_second);
    }
    ShowToolData(current_);
    return true;
}

void Controls::SyncLineTypeToPreset() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoCutMaterialPresetManager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    const int selection = preset_list_.GetSelection();
    const MaterialPreset* preset =
        presets != nullptr && selection >= 0 ? presets->GetAt(selection) : nullptr;
    if (preset != nullptr) {
        select_within(line_type_list_, preset->kind == MaterialPreset::kKindDraw ? 1 : 0);
    }
}

BladePreset* Controls::take_blade_offset_index(std::int32_t index) {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    if (blades == nullptr || current_ == nullptr) {
        return nullptr;
    }
    const bool pen = current_->GetKind() == Tool::kKindDraw;
    BladePreset probe = blade_probe(*current_);
    probe.mask |= BladePreset::kBladeOffsetIndex;
    probe.blade_offset_index = index;
    BladePreset* found = blades->FindMatch(&probe, nullptr);
    if (found == nullptr) {
        // The custom entry of the holder's kind, never a locked model preset, takes the index.
        found = pen ? blades->GetCustomDrawEntry() : blades->GetCustomCutEntry();
        // The entry holds the offset as a list position now; a direct offset would win over it.
        found->mask = (found->mask & ~BladePreset::kBladeOffset) | BladePreset::kBladeOffsetIndex;
        found->blade_offset_index = index;
    }
    current_->SetBladePreset(found);
    return found;
}

bool Controls::OnBladeOffsetListSelected() {
    const int selection = blade_offset_list_.GetSelection();
    if (current_ == nullptr || selection < 0 || selection == current_->blade_offset_index) {
        return false;
    }
    BladePreset* blade = take_blade_offset_index(selection);
    const MaterialPreset* preset = current_->GetMaterialPreset();
    if (preset != nullptr && has(preset->mask, MaterialPreset::kBladeOffsetSecond) &&
        preset->blade_offset_second != selection) {
        if (MaterialPreset* entry = RefreshCustomPreset()) {
            entry->blade_offset_second = selection;
            if (blade != nullptr) {
                entry->SetHolderFrom(*blade);
            }
            current_->SetMaterialPreset(entry);
        }
    }
    current_->blade_offset_index = selection;
    ShowToolData(current_);
    return true;
}

bool Controls::OnOvercutListSelected() {
    CQB_VemoCutterSettings* m = model();
    const int selection = overcut_list_.GetSelection();
    if (current_ == nullptr || m == nullptr || selection < 0 ||
        selection == current_->overcut_index) {
        return false;
    }
    current_->overcut_index = selection;
    if (CQB_VemoBladePresetManager* blades = m->GetBladePresetManager()) {
        BladePreset probe = blade_probe(*current_);
        probe.mask |= BladePreset::kOvercutIndex;
        probe.overcut_index = selection;
        if (BladePreset* found = blades->FindMatch(&probe, nullptr)) {
            current_->SetBladePreset(found);
            select_within(holder_list_, blades->IndexOf(found));
        }
    }
    const MaterialPreset* preset = current_->GetMaterialPreset();
    if (preset != nullptr && has(preset->mask, MaterialPreset::kOvercutSecond) &&
        preset->overcut_second != selection) {
        modified = true;
        move_into_custom([&](MaterialPreset& entry) { entry.overcut_second = selection; });
    }
    return true;
}

void Controls::value_box_changed(CQB_ControlEditBoxMeasure& box, bool overcut) {
    CQB_VemoCutterSettings* m = model();
    double millimetres = 0.0;
    if (current_ == nullptr || m == nullptr || !read_value_box(box, &millimetres)) {
        return;
    }
    Tool* tool = current_;
    double& field = overcut ? tool->overcut : tool->blade_offset;
    const std::int32_t before = whole(field);
    if (overcut) {
        m->SetOvercutMm(millimetres, tool);
    } else {
        m->SetBladeOffsetMm(millimetres, tool);
    }
    const std::int32_t after = whole(field);
    if (before == after) {
        return;
    }
    const std::uint32_t blade_bit = overcut ? BladePreset::kOvercut : BladePreset::kBladeOffset;
    auto set_blade_value = [overcut, after](BladePreset& preset) {
        (overcut ? preset.overcut : preset.blade_offset) = after;
    };
    CQB_VemoBladePresetManager* blades = m->GetBladePresetManager();
    BladePreset* found = nullptr;
    if (blades != nullptr) {
        BladePreset probe = blade_probe(*tool);
        probe.mask |= blade_bit;
        set_blade_value(probe);
        found = blades->FindMatch(&probe, nullptr);
        if (found != nullptr) {
            tool->SetBladePreset(found);
        }
    }
    const MaterialPreset* preset = tool->GetMaterialPreset();
    const std::uint32_t flag = overcut ? MaterialPreset::kOvercut : MaterialPreset::kBladeOffset;
    if (preset == nullptr || !has(preset->mask, flag) ||
        (overcut ? preset->overcut : preset->blade_offset) == after) {
        return;
    }
    modified = true;
    MaterialPreset* entry = RefreshCustomPreset();
    if (entry == nullptr) {
        return;
    }
    (overcut ? entry->overcut : entry->blade_offset) = after;
    BladePreset* chosen = found;
    if (chosen == nullptr && blades != nullptr) {
        if (entry->kind == MaterialPreset::kKindDraw) {
            chosen = blades->GetDefaultDrawPreset() != nullptr ? blades->GetDefaultDrawPreset()
                                                               : blades->GetCustomDrawEntry();
        } else {
            chosen = blades->GetCustomCutEntry();
            chosen->mask |= blade_bit;
            tool->StoreIntoBladePreset(chosen);
            set_blade_value(*chosen);
        }
    }
    if (chosen != nullptr) {
        entry->SetHolderFrom(*chosen);
    }
    tool->SetMaterialPreset(entry);
    ShowToolData(tool);
}

// ---- Adding and deleting material presets ------------------------------------------------------

bool Controls::save_preset_file(bool blade) {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoAppFolders* folders = GetAppFolders();
    if (m == nullptr || folders == nullptr) {
        return false;
    }
    const CQB_FilePath& folder = folders->paths[CQB_VemoAppFolders::kPresets];
    const std::wstring path = folder.GetPath();
    if (blade ? m->SaveBladePresets(path.c_str()) : m->SaveMaterialPresets(path.c_str())) {
        return true;
    }
    if (blade) {
        if (CQB_VemoBladePresetManager* blades = m->GetOwnBladePresetManager(0)) {
            blades->SetModified(1);
        }
    } else if (CQB_VemoCutMaterialPresetManager* presets = m->GetOwnMaterialPresetManager(0)) {
        presets->SetModified(1);
    }
    ReportPresetFileError(blade ? m->GetBladePresetFileName() : m->GetMaterialPresetFileName(),
                          folder);
    return false;
}

bool Controls::SaveMaterialPresetFile() {
    return save_preset_file(false);
}

bool Controls::SaveBladePresetFile() {
    return save_preset_file(true);
}

void Controls::ReportPresetFileError(const CQB_WString& file, const CQB_FilePath& folder) {
    ShowErrorBoxRes(host_ != nullptr ? host_->GetHwnd() : ::win::HWND(), kErrorCaption,
                    kPresetFileNotWritten, file.c_str(), folder.GetPath().c_str());
}

std::int32_t Controls::AddMaterialPreset(const wchar_t* name, std::int32_t speed,
                                         std::int32_t pressure, bool overwrite) {
    using Manager = CQB_VemoCutMaterialPresetManager;
    CQB_VemoCutterSettings* m = model();
    Manager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    if (presets == nullptr || name == nullptr || name[0] == L'\0') {
        return -1;
    }
    if (!overwrite && presets->FindUserByName(name, nullptr) != nullptr) {
        return -1;
    }
    if (!presets->AddUserPreset(
            std::make_unique<MaterialPreset>(name, speed, pressure, MaterialPreset::kKindCut),
            Manager::kSetModified | Manager::kPassToChildren)) {
        return -1;
    }
    // The new preset becomes the manager's current one, which the list then selects.
    MaterialPreset* added = presets->GetLastAddedUserPreset();
    presets->Select(added);
    FillPresetList();
    const std::int32_t index = presets->IndexOf(added);
    select_within(preset_list_, index);
    delete_preset_.Show(index >= presets->GetFirstUserIndex());
    presets->SetModified(1);
    SaveMaterialPresetFile();
    return 1;
}

bool Controls::OnDeletePresetButton() {
    using Manager = CQB_VemoCutMaterialPresetManager;
    CQB_VemoCutterSettings* m = model();
    Manager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    const int selection = preset_list_.GetSelection();
    if (presets == nullptr || current_ == nullptr || selection < presets->GetFirstUserIndex() ||
        !presets->RemoveUserPresetAt(selection - presets->GetFirstUserIndex(),
                                     Manager::kSetModified | Manager::kPassToChildren)) {
        return false;
    }
    presets->SetModified(1);
    SaveMaterialPresetFile();
    FillPresetList();
    // The tool keeps its values, now held by the custom entry of its kind.
    if (MaterialPreset* entry = RefreshCustomPreset()) {
        current_->SetMaterialPreset(entry);
    }
    modified = true;
    ShowToolData(current_);
    delete_preset_.Show(false);
    return true;
}

bool Controls::box_device_value(CQB_ControlEditBoxMeasure& box, std::uint32_t row_bit,
                                std::int32_t& value) {
    CQB_VemoCutterSettings* m = model();
    double millimetres = 0.0;
    if (m == nullptr || !has(feature_word1, row_bit) || !box.GetDouble(&millimetres)) {
        return false;
    }
    value = whole(m->ToDeviceX(millimetres, kMillimetres) + 0.5);
    return true;
}

bool Controls::OnAddPresetButton() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoCutMaterialPresetManager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    const int selection = preset_list_.GetSelection();
    const MaterialPreset* chosen =
        presets != nullptr && selection >= 0 ? presets->GetAt(selection) : nullptr;
    if (chosen == nullptr || !add_preset_dialog) {
        return false;
    }
    auto record = std::make_unique<MaterialPreset>(chosen->name.c_str(), 0, 0, chosen->kind);
    MaterialPreset& p = *record;
    std::uint32_t offered = 0;
    auto offer = [&](std::uint32_t bit) { offered |= bit; };
    auto from_slider = [&](SliderRow& row, bool speed) {
        const std::int32_t position = row.slider.GetPos();
        return speed ? cutter_->SliderToSpeed(position) : cutter_->SliderToPressure(position);
    };
    if (has(feature_word1, kSpeedRow)) {
        p.speed = from_slider(speed_, true);
        offer(MaterialPreset::kSpeed);
    }
    if (has(feature_word2, kUpSpeedRow)) {
        p.move_speed = from_slider(up_speed_, true);
        offer(MaterialPreset::kMoveSpeed);
    }
    if (has(feature_word1, kForceRow)) {
        p.pressure = from_slider(force_, false);
        offer(MaterialPreset::kPressure);
    }
    if (has(feature_word2, kScoreForceRow)) {
        p.second_pressure = from_slider(score_force_, false);
        offer(MaterialPreset::kSecondPressure);
    }
    CQB_VemoBladePresetManager* blades = m->GetBladePresetManager();
    const int holder = holder_list_.GetSelection();
    const bool custom_holder =
        m->custom_blade_presets_allowed && blades != nullptr && holder == blades->GetCutCustomIndex();
    if (has(feature_word1, kHolderRows) && blades != nullptr && !custom_holder) {
        if (const BladePreset* blade = blades->GetAt(holder)) {
            p.SetHolderFrom(*blade);
            offer(MaterialPreset::kHolder);
        }
    }
    auto from_list = [&](CQB_ControlDropList& list, std::int32_t first, std::int32_t& value,
                         std::uint32_t bit) {
        if (list.GetSelection() >= 0) {
            value = list.GetSelection() + first;
            offer(bit);
        }
    };
    if (box_device_value(blade_offset_box_, kBladeOffsetBoxRow, p.blade_offset)) {
        offer(MaterialPreset::kBladeOffset);
    } else if (has(feature_word1, kBladeOffsetListRow)) {
        from_list(blade_offset_list_, 0, p.blade_offset_second, MaterialPreset::kBladeOffsetSecond);
    }
    if (box_device_value(overcut_box_, kOvercutBoxRow, p.overcut)) {
        offer(MaterialPreset::kOvercut);
    } else if (has(feature_word1, kOvercutListRow)) {
        from_list(overcut_list_, 0, p.overcut_second, MaterialPreset::kOvercutSecond);
    }
    if (has(feature_word1, kQualityRow)) {
        from_list(quality_list_, 0, p.qi, MaterialPreset::kQi);
    }
    if (has(feature_word2, kBladeDepthRow)) {
        from_list(blade_depth_list_, 0, p.bd, MaterialPreset::kBd);
    }
    if (has(feature_word1, kPassesRow)) {
        from_list(passes_list_, 1, p.passes, MaterialPreset::kPasses);
    }
    if (has(feature_word2, kDepthRows)) {
        from_list(start_depth_list_, 1, p.start_z_depth, MaterialPreset::kStartZDepth);
        from_list(end_depth_list_, 1, p.end_z_depth, MaterialPreset::kEndZDepth);
    }
    if (has(feature_word2, kPlungeLiftRows)) {
        from_list(plunge_speed_list_, 1, p.plunge_speed, MaterialPreset::kPlungeSpeed);
        from_list(lift_speed_list_, 1, p.lift_speed, MaterialPreset::kLiftSpeed);
    }
    if (has(feature_word2, kCutSpeedListRow)) {
        from_list(cut_speed_list_, 1, p.speed, MaterialPreset::kSpeed);
    }
    if (has(feature_word2, kUpSpeedListRow)) {
        from_list(up_speed_list_, 1, p.move_speed, MaterialPreset::kMoveSpeed);
    }
    p.mask |= offered;
    std::unique_ptr<CQB_Dialog> dialog =
        add_preset_dialog(document_, cutter_, presets, std::move(record), offered);
    if (dialog == nullptr) {
        return false;
    }
    dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(kAddPresetResource),
                    host_ != nullptr ? host_->GetHwnd() : ::win::HWND(), kAddPresetHelp);
    OnAddPresetClosed(dialog.get());
    return true;
}

void Controls::OnAddPresetClosed(CQB_Dialog* dialog) {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoCutMaterialPresetManager* presets = m != nullptr ? m->GetMaterialPresetManager() : nullptr;
    if (dialog == nullptr || dialog->EndResult() != ::win::IDOK || presets == nullptr) {
        return;
    }
    FillPresetList();
    std::int32_t index = -1;
    presets->GetCurrent(&index);
    select_within(preset_list_, index);
    if (index >= presets->GetFirstUserIndex()) {
        delete_preset_.Show(true);
    }
    modified = true;
    // Every add ends with the file written, whichever dialog added the preset.
    presets->SetModified(1);
    SaveMaterialPresetFile();
    OnPresetSelected();
}

bool Controls::OnHolderSelected() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    if (blades == nullptr || current_ == nullptr) {
        return false;
    }
    modified = true;
    const int selection = holder_list_.GetSelection();
    BladePreset* blade = selection >= 0 ? blades->GetAt(selection) : nullptr;
    if (blade == nullptr) {
        return false;
    }
    const bool pen_holder = blade->kind == BladePreset::kKindDraw;
    if (pen_holder != (current_->GetKind() == Tool::kKindDraw)) {
        if (Tool* switched = SwitchToolHolder(std::max(tool_list_.GetSelection(), 0), pen_holder)) {
            current_ = switched;
        }
    }
    if (blade != current_->GetBladePreset()) {
        current_->SetBladePreset(blade);
    }
    // A material preset naming another holder, or another blade offset, no longer describes the
    // tool: the custom entry takes over.
    const MaterialPreset* preset = current_->GetMaterialPreset();
    const bool other_name = preset != nullptr && has(preset->mask, MaterialPreset::kHolder) &&
                            !preset->holder.Equals(blade->name.c_str(), true);
    const bool other_offset = has(blade->mask, BladePreset::kBladeOffset) && preset != nullptr &&
                              has(preset->mask, MaterialPreset::kBladeOffset) &&
                              preset->blade_offset != blade->blade_offset;
    if (other_name || other_offset) {
        if (MaterialPreset* entry = RefreshCustomPreset()) {
            if (has(blade->mask, BladePreset::kBladeOffset)) {
                entry->blade_offset = blade->blade_offset;
            }
            entry->SetHolderFrom(*blade);
            current_->SetMaterialPreset(entry);
        }
    }
    ShowToolData(current_);
    return true;
}

void Controls::FillBladeValues(BladePreset* preset) {
    CQB_VemoCutterSettings* m = model();
    const Tool* tool = m != nullptr ? GetToolDataForEditing(m->GetCurrentTool()) : nullptr;
    if (preset == nullptr || tool == nullptr) {
        return;
    }
    if (has(feature_word1, kBladeOffsetBoxRow)) {
        preset->blade_offset = whole(tool->blade_offset);
        preset->mask |= BladePreset::kBladeOffset;
    } else if (has(feature_word1, kBladeOffsetListRow)) {
        preset->blade_offset_index = tool->blade_offset_index;
        preset->mask |= BladePreset::kBladeOffsetIndex;
    }
    if (has(feature_word1, kOvercutBoxRow)) {
        preset->overcut = whole(tool->overcut);
        preset->mask |= BladePreset::kOvercut;
    } else if (has(feature_word1, kOvercutListRow)) {
        preset->overcut_index = tool->overcut_index;
        preset->mask |= BladePreset::kOvercutIndex;
    }
}

bool Controls::OnAddBladePresetButton() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    const int selection = holder_list_.GetSelection();
    const BladePreset* chosen = blades != nullptr && selection >= 0 ? blades->GetAt(selection)
                                                                    : nullptr;
    if (chosen == nullptr || !add_blade_preset_dialog) {
        return false;
    }
    auto record = std::make_unique<BladePreset>();
    record->name = chosen->name;
    record->kind = chosen->kind;
    if (box_device_value(blade_offset_box_, kBladeOffsetBoxRow, record->blade_offset)) {
        record->mask |= BladePreset::kBladeOffset;
    } else if (has(feature_word1, kBladeOffsetListRow) && blade_offset_list_.GetSelection() >= 0) {
        record->blade_offset_index = blade_offset_list_.GetSelection();
        record->mask |= BladePreset::kBladeOffsetIndex;
    }
    if (box_device_value(overcut_box_, kOvercutBoxRow, record->overcut)) {
        record->mask |= BladePreset::kOvercut;
    }
    std::unique_ptr<CQB_Dialog> dialog =
        add_blade_preset_dialog(document_, cutter_, blades, std::move(record));
    if (dialog == nullptr) {
        return false;
    }
    dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(kAddBladePresetResource),
                    host_ != nullptr ? host_->GetHwnd() : ::win::HWND(), kAddBladePresetHelp);
    OnAddBladePresetClosed(dialog.get());
    return true;
}

void Controls::OnAddBladePresetClosed(CQB_Dialog* dialog) {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    if (dialog == nullptr || dialog->EndResult() != ::win::IDOK || blades == nullptr) {
        return;
    }
    {
        DropListChoiceSink sink(holder_list_);
        cutter_->FillBladePresetList(sink);
    }
    std::int32_t index = -1;
    blades->GetCurrentPreset(&index);
    select_within(holder_list_, index);
    blades->SetModified(1);
    modified = true;
    SaveBladePresetFile();
    OnHolderSelected();
}

bool Controls::OnDeleteBladePresetButton() {
    CQB_VemoCutterSettings* m = model();
    CQB_VemoBladePresetManager* blades = m != nullptr ? m->GetBladePresetManager() : nullptr;
    const int selection = holder_list_.GetSelection();
    if (blades == nullptr || selection < 0) {
        return false;
    }
    const std::int32_t custom = blades->GetCutCustomIndex();
    if (!blades->RemoveUserPresetAt(selection - custom - 1)) {
        return false;
    }
    blades->SetModified(1);
    SaveBladePresetFile();
    {
        DropListChoiceSink sink(holder_list_);
        cutter_->FillBladePresetList(sink);
    }
    select_within(holder_list_, custom);
    delete_blade_preset_.Show(false);
    modified = true;
    OnHolderSelected();
    return true;
}
