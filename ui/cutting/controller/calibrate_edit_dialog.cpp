// The offset value dialogs: the boxes hold the offset in the unit shown; Save converts back to
// device units and checks the range before anything is stored.
#include "ui/cutting/controller/calibrate_edit_dialog.h"

#include <cmath>

#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/c_format.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "document/doc/document.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/cutting/controller/controller_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/host/cut_host.h"

namespace tarnix::ui {

std::wstring ShowCalibrateValue(std::int32_t units, int unit, double units_per_inch) {
    if (unit == kCalibrateDeviceUnits) {
        return std::to_wstring(units);
    }
    double value = units / units_per_inch;
    if (unit == kCalibrateMm) {
        value *= 25.4;
    }
    return CQB_WString::FromUtf8(tarnix::core::format_c("%.3f", value).c_str()).c_str();
}

bool ReadCalibrateValue(const std::wstring& text, int unit, double units_per_inch,
                        std::int32_t* units) {
    double value = 0;
    if (!tarnix::core::parse_c_double(CQB_WString(text.c_str()).ToUtf8StdString(), value) ||
        !std::isfinite(value)) {
        return false;
    }
    if (unit == kCalibrateInch) {
        value *= units_per_inch;
    } else if (unit == kCalibrateMm) {
        value = units_per_inch * (value / 25.4);
    }
    *units = tarnix::cutting::round_device(value);
    return true;
}

}  // namespace tarnix::ui

namespace {

using namespace tarnix::ui;

constexpr const wchar_t* kUnitNames[] = {L"inch", L"mm", L"HP-GL"};

}  // namespace

CQB_VemoCalibrateValuesDialog::CQB_VemoCalibrateValuesDialog(CQB_VemoCutHost* workspace,
                                                             CQB_VemoCutter* cutter,
                                                             CQB_VemoDevice* device)
    : workspace_(workspace),
      cutter_(cutter),
      settings_(cutter != nullptr ? cutter->GetModelSettings() : nullptr),
      device_(device) {}

bool CQB_VemoCalibrateValuesDialog::OnInitDialog() {
    BindControls();
    InitControls();
    unit_ = StartUnit();
    LoadValues();
    MakeHintFolder(hintFolder, L"hpgl", HintFolderName());
    CQB_FilePath page;
    if (FindLocalizedHintPage(GetAppSettings(), HintPageName(), hintFolder, page)) {
        hint_.NavigateToFile(page.GetPath().c_str());
    }
    return true;
}

bool CQB_VemoCalibrateValuesDialog::BindControls() {
    const ::win::HWND hwnd = GetHwnd();
    units_.AttachToDialogItem(kUnitList, hwnd, 0);
    x_.AttachToDialogItem(kXBox, hwnd, 0);
    y_.AttachToDialogItem(kYBox, hwnd, 0);
    hint_.AttachToDialogItem(kHint, hwnd, 0);
    x_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    y_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    return true;
}

bool CQB_VemoCalibrateValuesDialog::InitControls() {
    units_.ResetContent();
    for (const wchar_t* name : kUnitNames) {
        units_.AddString(name);
    }
    return true;
}

void CQB_VemoCalibrateValuesDialog::LoadValues() {
    units_.SetSelection(unit_);
    if (settings_ != nullptr) {
        ShowValues(settings_->laser_offset_x, settings_->laser_offset_y);
    }
}

double CQB_VemoCalibrateValuesDialog::UnitsPerInchX() const {
    return settings_ != nullptr && settings_->x_resolution > 0 ? settings_->x_resolution : 1016.0;
}

double CQB_VemoCalibrateValuesDialog::UnitsPerInchY() const {
    return settings_ != nullptr && settings_->y_resolution > 0 ? settings_->y_resolution : 1016.0;
}

void CQB_VemoCalibrateValuesDialog::ShowValues(std::int32_t x, std::int32_t y) {
    x_.SetText(ShowCalibrateValue(x, unit_, UnitsPerInchX()).c_str());
    y_.SetText(ShowCalibrateValue(y, unit_, UnitsPerInchY()).c_str());
}

void CQB_VemoCalibrateValuesDialog::OnUnitChanged() {
    const int unit = units_.GetSelection();
    if (unit < 0 || unit == unit_) {
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    const bool has_x = ReadCalibrateValue(x_.GetText(), unit_, UnitsPerInchX(), &x);
    const bool has_y = ReadCalibrateValue(y_.GetText(), unit_, UnitsPerInchY(), &y);
    unit_ = unit;
    // A box without a number is left as typed, so Save can refuse it.
    if (has_x) {
        x_.SetText(ShowCalibrateValue(x, unit_, UnitsPerInchX()).c_str());
    }
    if (has_y) {
        y_.SetText(ShowCalibrateValue(y, unit_, UnitsPerInchY()).c_str());
    }
}

void CQB_VemoCalibrateValuesDialog::ShowDefaults() {
    if (settings_ == nullptr) {
        return;
    }
    // The model's reset of this one group gives its defaults; the values stay until Save.
    const std::int32_t x = settings_->laser_offset_x;
    const std::int32_t y = settings_->laser_offset_y;
    settings_->ResetDefaults(CQB_VemoCutterSettings::kResetLaserOffset);
    const std::int32_t default_x = settings_->laser_offset_x;
    const std::int32_t default_y = settings_->laser_offset_y;
    settings_->laser_offset_x = x;
    settings_->laser_offset_y = y;
    ShowValues(default_x, default_y);
}

bool CQB_VemoCalibrateValuesDialog::StoreValues() {
    const std::int32_t limit = ValueLimit();
    const auto in_range = [limit](const std::wstring& text, double per_inch, int unit,
                                  std::int32_t* value) {
        return ReadCalibrateValue(text, unit, per_inch, value) && *value >= -limit &&
               *value <= limit;
    };
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!in_range(x_.GetText(), UnitsPerInchX(), unit_, &x)) {
        ShowErrorBox(kInvalidCaption, kInvalidX);
        return false;
    }
    if (!in_range(y_.GetText(), UnitsPerInchY(), unit_, &y)) {
        ShowErrorBox(kInvalidCaption, kInvalidY);
        return false;
    }
    StoreOffset(x, y);
    return true;
}

bool CQB_VemoCalibrateValuesDialog::OnCommand(int command_id, ::win::MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kUnitList:
            if (code == ::win::CBN_SELCHANGE) {
                OnUnitChanged();
            }
            return true;
        case kSetDefaults:
            ShowDefaults();
            return true;
        case ::win::IDOK:
            if (StoreValues()) {
                EndDialog(kSaved);
            }
            return true;
        case ::win::IDCANCEL:
            EndDialog(kCancelled);
            return true;
        default:
            return false;
    }
}

void CQB_VemoCalibrateValuesDialog::ShowErrorBox(unsigned caption_id, unsigned text_id) {
    ::win::MessageBoxW(GetHwnd(), CQB_WString(text_id).c_str(), CQB_WString(caption_id).c_str(),
                       ::win::MB_OK | ::win::MB_ICONERROR);
}

void CQB_VemoHpglCalibrateEditDialog::StoreOffset(std::int32_t x, std::int32_t y) {
    if (settings_ != nullptr) {
        settings_->laser_offset_x = x;
        settings_->laser_offset_y = y;
    }
    tarnix::cutting::LaserOffset() = {x, y};
}

int CQB_VemoHpglCalibrateEditDialog::StartUnit() const {
    const CQB_VemoDocument* document =
        workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    if (document != nullptr && (document->units == CQB_VemoDocument::kMillimetres ||
                                document->units == CQB_VemoDocument::kCentimetres)) {
        return kCalibrateMm;
    }
    return kCalibrateInch;
}

const wchar_t* CQB_VemoHpglCalibrateEditDialog::HintPageName() const {
    switch (MakerIdOf(cutter_)) {
        case 35:
            return L"intro_gazelle";
        case 61:
            return L"intro_knkforce";
        default:
            return L"intro";
    }
}

bool CQB_VemoAutoMarkCalibrateEditDialog::BindControls() {
    CQB_VemoCalibrateValuesDialog::BindControls();
    units_label_.AttachToDialogItem(kUnitsLabel, GetHwnd(), 0);
    set_defaults_.AttachToDialogItem(kSetDefaults, GetHwnd(), 0);
    return true;
}

void CQB_VemoAutoMarkCalibrateEditDialog::StoreOffset(std::int32_t x, std::int32_t y) {
    if (settings_ != nullptr) {
        settings_->laser_offset_x = x;
        settings_->laser_offset_y = y;
    }
}

void CQB_VemoHobbyCutAutoMarkCalibrateEditDialog::StoreOffset(std::int32_t x, std::int32_t y) {
    CQB_VemoAutoMarkCalibrateEditDialog::StoreOffset(x, y);
    if (device_ == nullptr) {
        return;
    }
    CQB_VemoDocument* document = driver != nullptr ? driver->GetDocument() : nullptr;
    if (document == nullptr && workspace_ != nullptr) {
        document = workspace_->GetCurrentDocument();
    }
    device_->errorCode = tarnix::cutting::kCutOk;
    const bool handed = RunBehindProgress(GetHwnd(), [this, document, x, y] {
        if (!device_->Connect(document, nullptr)) {
            return false;
        }
        device_->ApplyMarkOffset(x, y);
        device_->Close();
        return true;
    });
    if (!handed) {
        // Kept for the next connection; the user learns why it did not reach the cutter now.
        if (workspace_ != nullptr) {
            const std::int32_t status = device_->errorCode != tarnix::cutting::kCutOk
                                            ? device_->errorCode
                                            : tarnix::cutting::kCutCutterNotFound;
            workspace_->ReportDeviceError(MakerIdOf(cutter_), status, GetHwnd());
        }
    }
}
