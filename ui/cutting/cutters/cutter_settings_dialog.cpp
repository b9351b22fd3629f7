// The cutter settings window: the boxes show CutterSettingsValues, which checks and stores them.
#include "ui/cutting/cutters/cutter_settings_dialog.h"

#include <string>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "ui/cutting/controller/firmware_update_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/host/cut_host.h"

namespace {

using tarnix::ui::CutterSettingsRefusal;
namespace ui = tarnix::ui;

int units_of(CQB_VemoCutHost* workspace) {
    const CQB_VemoDocument* document =
        workspace != nullptr ? workspace->GetCurrentDocument() : nullptr;
    const bool metric = document != nullptr && (document->units == CQB_VemoDocument::kMillimetres ||
                                                 document->units == CQB_VemoDocument::kCentimetres);
    return metric ? ui::kResolutionMm : ui::kResolutionInch;
}

// The range asked with the simplified values off: the window shows the model's full range.
template <typename Ask>
void ask_full_range(CQB_VemoCutterSettings* settings, Ask ask) {
    const bool simple = settings != nullptr && settings->use_simple_speed;
    if (settings != nullptr) {
        settings->use_simple_speed = false;
    }
    ask();
    if (settings != nullptr) {
        settings->use_simple_speed = simple;
    }
}

}  // namespace

CQB_VemoCutterSettingsDialog::CQB_VemoCutterSettingsDialog(CQB_VemoCutHost* workspace,
                                                           CQB_VemoCutter* cutter,
                                                           std::uint32_t features,
                                                           std::uint32_t features2)
    : workspace_(workspace),
      cutter_(cutter),
      settings_(cutter != nullptr ? cutter->GetModelSettings() : nullptr),
      features_(features),
      features2_(features2),
      marks_(settings_, features, features2) {
    values_.units = units_of(workspace);
    if (settings_ != nullptr) {
        settings_->BeginEdit();
    }
}

CQB_VemoCutterSettingsDialog::~CQB_VemoCutterSettingsDialog() {
    // A window closed any other way than Save keeps the model as it was when it opened.
    if (settings_ != nullptr && !saved_) {
        settings_->RestoreEdit();
    }
    if (settings_ != nullptr) {
        settings_->DiscardEdit();
    }
}

bool CQB_VemoCutterSettingsDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

void CQB_VemoCutterSettingsDialog::bind(CQB_Control& control, int item, std::uint32_t bit) {
    if (bit != 0 && !shows(bit)) {
        return;
    }
    if (control.AttachToDialogItem(item, GetHwnd(), kLogNumber)) {
        AddControl(&control);
    }
}

void CQB_VemoCutterSettingsDialog::show_bound(std::initializer_list<CQB_Control*> controls) {
    for (CQB_Control* control : controls) {
        if (control->GetHwnd() != nullptr) {
            control->Show(true);
        }
    }
}

bool CQB_VemoCutterSettingsDialog::BindControls() {
    const struct {
        CQB_Control* control;
        int item;
        std::uint32_t bit;
    } bindings[] = {
        {&set_defaults_, kSetDefaults, 0},
        {&units_, kUnits, ui::kShowResolution},
        {&x_resolution_, kXResolution, ui::kShowResolution},
        {&y_resolution_, kYResolution, ui::kShowResolution},
        {&baud_label_, kBaudLabel, ui::kShowBaud},
        {&baud_, kBaud, ui::kShowBaud},
        {&language_label_, kLanguageLabel, kShowLanguage},
        {&language_, kLanguage, kShowLanguage},
        {&step_size_label_, kStepSizeLabel, kShowStepSize},
        {&step_size_, kStepSize, kShowStepSize},
        {&blade_offset_label_, kBladeOffsetLabel, kShowBladeOffset},
        {&blade_offset_, kBladeOffset, kShowBladeOffset},
        {&blade_offset_unit_, kBladeOffsetUnit, kShowBladeOffset},
        {&overcut_check_, kOvercutCheck, kShowOvercut},
        {&overcut_label_, kOvercutLabel, kShowOvercut},
        {&overcut_, kOvercut, kShowOvercut},
        {&overcut_unit_, kOvercutUnit, kShowOvercut},
        {&origin_x_, kOriginX, ui::kShowBladeOrigin},
        {&origin_y_, kOriginY, ui::kShowBladeOrigin},
        {&curve_resolution_label_, kCurveResolutionLabel, ui::kShowCurveResolution},
        {&curve_resolution_, kCurveResolution, ui::kShowCurveResolution},
        {&communication_speed_, kCommunicationSpeed, ui::kShowCommunicationSpeed},
        {&scoring_slider_, kScoringSlider, ui::kShowScoringPressure},
        {&scoring_text_, kScoringText, ui::kShowScoringPressure},
        {&preview_slider_, kPreviewSlider, ui::kShowPreviewSpeed},
        {&preview_text_, kPreviewText, ui::kShowPreviewSpeed},
        {&simple_speed_, kSimpleSpeed, ui::kShowSimpleSpeed},
        {&jog_group_, kJogGroup, ui::kShowJog},
        {&jog_normal_label_, kJogNormalLabel, ui::kShowJog},
        {&jog_fast_label_, kJogFastLabel, ui::kShowJog},
        {&jog_normal_, kJogNormal, ui::kShowJog},
        {&jog_fast_, kJogFast, ui::kShowJog},
        {&jog_normal_hint_, kJogNormalHint, ui::kShowJog},
        {&jog_fast_hint_, kJogFastHint, ui::kShowJog},
        {&move_speed_, kMoveSpeed, ui::kShowMoveSpeed},
        {&move_slider_, kMoveSlider, ui::kShowMoveSpeed},
        {&move_text_, kMoveText, ui::kShowMoveSpeed},
        {&tool_offset_x_label_, kToolOffsetXLabel, ui::kShowToolOffsets},
        {&tool_offset_x_, kToolOffsetX, ui::kShowToolOffsets},
        {&tool_offset_y_label_, kToolOffsetYLabel, ui::kShowToolOffsets},
        {&tool_offset_y_, kToolOffsetY, ui::kShowToolOffsets},
        {&update_firmware_, kUpdateFirmware, kShowUpdateFirmware},
        {&surface_height_label_, kSurfaceHeightLabel, ui::kShowSurfaceHeight},
        {&surface_height_, kSurfaceHeight, ui::kShowSurfaceHeight},
    };
    for (const auto& binding : bindings) {
        bind(*binding.control, binding.item, binding.bit);
    }
    for (int item : {kScoringSlider, kPreviewSlider, kMoveSlider}) {
        slider_of(item)->PositionEvent().Subscribe([this, item](int) { UpdateSliderText(item); });
    }
    show_bound({&baud_label_, &baud_, &language_label_, &language_, &step_size_label_,
                &step_size_, &jog_group_, &jog_normal_label_, &jog_fast_label_, &jog_normal_,
                &jog_fast_, &jog_normal_hint_, &jog_fast_hint_});
    marks_.Bind(*this, kLogNumber);
    return true;
}

bool CQB_VemoCutterSettingsDialog::InitControls() {
    using Box = CQB_ControlEditBox;
    if (shows(ui::kShowResolution)) {
        units_.ResetContent();
        for (const wchar_t* name : {L"inch", L"mm", L"HP-GL"}) {
            units_.AddString(name);
        }
        units_.SetSelection(values_.units);
        x_resolution_.SetInputFilter(Box::kFilterUnsignedDecimal);
        y_resolution_.SetInputFilter(Box::kFilterUnsignedDecimal);
    }
    if (shows(ui::kShowBaud)) {
        baud_.ResetContent();
        for (std::uint32_t rate : ui::kBaudRates) {
            baud_.AddString(std::to_wstring(rate).c_str());
        }
    }
    if (settings_ != nullptr && shows(kShowLanguage)) {
        ui::DropListChoiceSink sink(language_);
        settings_->FillLanguageList(sink);
    }
    if (settings_ != nullptr && shows(kShowStepSize)) {
        ui::DropListChoiceSink sink(step_size_);
        settings_->FillStepSizeList(sink);
    }
    blade_offset_.SetInputFilter(Box::kFilterUnsignedDecimal);
    overcut_.SetInputFilter(Box::kFilterUnsignedDecimal);
    origin_x_.SetInputFilter(Box::kFilterSignedDecimal);
    origin_y_.SetInputFilter(Box::kFilterSignedDecimal);
    jog_normal_.SetInputFilter(Box::kFilterUnsignedDecimal);
    jog_fast_.SetInputFilter(Box::kFilterUnsignedDecimal);
    if (shows(ui::kShowCurveResolution)) {
        curve_resolution_.ResetContent();
        for (unsigned text : {kLowText, kNormalText, kHighText}) {
            curve_resolution_.AddStringFromResource(text);
        }
    }
    if (shows(ui::kShowCommunicationSpeed)) {
        communication_speed_.ResetContent();
        for (unsigned text : {kSlowText, kNormalText, kFastText}) {
            communication_speed_.AddStringFromResource(text);
        }
    }
    if (cutter_ != nullptr) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        if (shows(ui::kShowScoringPressure)) {
            ask_full_range(settings_, [&] { cutter_->GetForceRange(low, high); });
            scoring_slider_.SetRange(low, high);
        }
        if (shows(ui::kShowPreviewSpeed) || shows(ui::kShowMoveSpeed)) {
            ask_full_range(settings_, [&] { cutter_->GetSpeedRange(low, high); });
            preview_slider_.SetRange(low, high);
            move_slider_.SetRange(low, high);
        }
    }
    tool_offset_x_.SetInputFilter(Box::kFilterSignedDecimal);
    tool_offset_y_.SetInputFilter(Box::kFilterSignedDecimal);
    surface_height_.SetInputFilter(Box::kFilterUnsignedInt);
    show_bound({&blade_offset_label_, &blade_offset_, &blade_offset_unit_, &overcut_check_,
                &overcut_label_, &overcut_, &overcut_unit_, &tool_offset_x_label_,
                &tool_offset_x_, &tool_offset_y_label_, &tool_offset_y_, &update_firmware_,
                &surface_height_label_, &surface_height_});
    marks_.Init(workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr);
    return true;
}

void CQB_VemoCutterSettingsDialog::LoadValues() {
    if (settings_ == nullptr) {
        return;
    }
    const int units = values_.units;
    values_ = ui::LoadCutterSettingsValues(*settings_, units);
    values_.features = features_;
    if (shows(kShowStepSize)) {
        ui::DropListChoiceSink sink(step_size_);
        settings_->SelectStepSize(sink);
    }
    if (shows(kShowLanguage)) {
        ui::DropListChoiceSink sink(language_);
        settings_->SelectLanguage(sink);
    }
    show_values();
    marks_.Load();
}

// The values into their boxes, lists, sliders and checks.
void CQB_VemoCutterSettingsDialog::show_values() {
    units_.SetSelection(values_.units);
    x_resolution_.SetText(values_.x_resolution.c_str());
    y_resolution_.SetText(values_.y_resolution.c_str());
    tool_offset_x_.SetText(values_.tool_offset_x.c_str());
    tool_offset_y_.SetText(values_.tool_offset_y.c_str());
    surface_height_.SetText(values_.surface_height.c_str());
    baud_.SetSelection(values_.baud_index);
    jog_normal_.SetText(values_.jog_normal.c_str());
    jog_fast_.SetText(values_.jog_fast.c_str());
    origin_x_.SetText(values_.origin_x.c_str());
    origin_y_.SetText(values_.origin_y.c_str());
    curve_resolution_.SetSelection(values_.curve_resolution);
    communication_speed_.SetSelection(values_.communication_speed);
    scoring_slider_.SetPos(values_.scoring_pressure);
    preview_slider_.SetPos(values_.preview_speed);
    move_speed_.SetCheck(values_.use_move_speed);
    move_slider_.SetPos(values_.move_speed);
    move_slider_.Enable(values_.use_move_speed);
    simple_speed_.SetCheck(values_.use_simple_speed);
    for (int slider : {kScoringSlider, kPreviewSlider, kMoveSlider}) {
        UpdateSliderText(slider);
    }
}

// What the boxes hold now, into the values.
void CQB_VemoCutterSettingsDialog::read_boxes() {
    values_.x_resolution = x_resolution_.GetText();
    values_.y_resolution = y_resolution_.GetText();
    values_.tool_offset_x = tool_offset_x_.GetText();
    values_.tool_offset_y = tool_offset_y_.GetText();
    values_.surface_height = surface_height_.GetText();
    values_.baud_index = baud_.GetSelection();
    values_.jog_normal = jog_normal_.GetText();
    values_.jog_fast = jog_fast_.GetText();
    values_.origin_x = origin_x_.GetText();
    values_.origin_y = origin_y_.GetText();
    values_.curve_resolution = curve_resolution_.GetSelection();
    values_.communication_speed = communication_speed_.GetSelection();
    values_.scoring_pressure = scoring_slider_.GetPos();
    values_.preview_speed = preview_slider_.GetPos();
    values_.move_speed = move_slider_.GetPos();
    values_.use_move_speed = move_speed_.GetCheck();
    values_.use_simple_speed = simple_speed_.GetCheck();
}

bool CQB_VemoCutterSettingsDialog::StoreValues() {
    if (settings_ == nullptr) {
        return true;
    }
    // A refused mark leaves the machine values as they were.
    if (!marks_.Store(workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr)) {
        return false;
    }
    read_boxes();
    CutterSettingsRefusal refusal;
    if (!ui::StoreCutterSettingsValues(values_, *settings_, &refusal)) {
        // A refused blade origin shows the stored value again.
        origin_x_.SetText(values_.origin_x.c_str());
        origin_y_.SetText(values_.origin_y.c_str());
        ShowRefusal(refusal);
        return false;
    }
    // The model's own lists go last, so a refused box leaves them as they were.
    if (shows(kShowStepSize)) {
        ui::DropListChoiceSink sink(step_size_);
        settings_->StoreStepSize(sink);
    }
    if (shows(kShowLanguage)) {
        ui::DropListChoiceSink sink(language_);
        settings_->StoreLanguage(sink);
    }
    return true;
}

void CQB_VemoCutterSettingsDialog::ShowRefusal(const CutterSettingsRefusal& refusal) {
    CQB_WString text;
    text.Format(CQB_WString(refusal.text).c_str(), refusal.low, refusal.high);
    ::win::MessageBoxW(nullptr, text.c_str(), CQB_WString(refusal.caption).c_str(),
                       ::win::MB_OK | ::win::MB_ICONERROR);
}

void CQB_VemoCutterSettingsDialog::EndWithResult(int code) {
    if (code == kSaved && cutter_ != nullptr) {
        saved_ = true;
        cutter_->SavePrefs();
    }
    EndDialog(code);
}

void CQB_VemoCutterSettingsDialog::OnUnitsChanged() {
    values_.x_resolution = x_resolution_.GetText();
    values_.y_resolution = y_resolution_.GetText();
    ui::ChangeResolutionUnits(values_, units_.GetSelection());
    x_resolution_.SetText(values_.x_resolution.c_str());
    y_resolution_.SetText(values_.y_resolution.c_str());
}

void CQB_VemoCutterSettingsDialog::OnConstantMoveSpeedClicked() {
    move_slider_.Enable(move_speed_.GetCheck());
}

void CQB_VemoCutterSettingsDialog::OnSetDefaults() {
    if (settings_ == nullptr) {
        return;
    }
    settings_->ResetDefaults(kDefaultGroups);
    if (CQB_VemoRegMarksBase* marks = settings_->GetRegMarks()) {
        marks->ApplyDefaults();
    }
    values_.units = ui::kResolutionInch;
    LoadValues();
}

CQB_ControlSlider* CQB_VemoCutterSettingsDialog::slider_of(int item) {
    switch (item) {
        case kScoringSlider:
            return &scoring_slider_;
        case kPreviewSlider:
            return &preview_slider_;
        case kMoveSlider:
            return &move_slider_;
        default:
            return nullptr;
    }
}

void CQB_VemoCutterSettingsDialog::UpdateSliderText(int slider) {
    CQB_ControlSlider* control = slider_of(slider);
    if (control == nullptr || control->GetHwnd() == nullptr || cutter_ == nullptr) {
        return;
    }
    CQB_WString text;
    if (slider == kScoringSlider) {
        cutter_->FormatForce(control->GetPos(), text);
        scoring_text_.SetText(text.c_str());
    } else {
        cutter_->FormatSpeed(control->GetPos(), text);
        (slider == kPreviewSlider ? preview_text_ : move_text_).SetText(text.c_str());
    }
}

bool CQB_VemoCutterSettingsDialog::OnCommand(int command_id, ::win::MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kSave:
            if (StoreValues()) {
                EndWithResult(kSaved);
            }
            return true;
        case kCancel:
            EndWithResult(kCancelled);
            return true;
        case kUnits:
            if (code == ::win::CBN_SELCHANGE) {
                OnUnitsChanged();
            }
            return true;
        case kSetDefaults:
            OnSetDefaults();
            return true;
        case kScoringSlider:
        case kPreviewSlider:
        case kMoveSlider:
            UpdateSliderText(command_id);
            return true;
        case kMoveSpeed:
            OnConstantMoveSpeedClicked();
            return true;
        case kUpdateFirmware:
            OnUpdateFirmware();
            return true;
        case kOvercutCheck:
        case kSimpleSpeed:
            return true;
        default:
            return marks_.OnCommand(command_id, code);
    }
}

bool CQB_VemoCutterSettingsDialog::OnControlNotify(std::uintptr_t, ::win::HWND control) {
    return marks_.OnControlNotify(control);
}

void CQB_VemoCutterSettingsDialog::OnUpdateFirmware() {
    using Firmware = CQB_VemoHpglFirmwareUpdateDialog;
    Firmware dialog(workspace_, cutter_, cutUi != nullptr ? cutUi->GetDevice() : nullptr,
                    workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr);
    dialog.DoModal(nullptr, ::win::MAKEINTRESOURCEW(Firmware::kResource), GetHwnd(),
                   Firmware::kResource);
}
