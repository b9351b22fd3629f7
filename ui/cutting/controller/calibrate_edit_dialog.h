// The value dialogs of the blade-to-pointer offset: the laser pointer's offset typed in inches,
// millimetres or device units, and its sibling for the optical mark sensor, which also hands the
// offset to the cutter.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "resources/common_strings.h"

class CQB_VemoCutUI;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoCutHost;

namespace tarnix::ui {

enum CalibrateUnit : int { kCalibrateInch = 0, kCalibrateMm = 1, kCalibrateDeviceUnits = 2 };

// Device units shown in the unit: three decimals for inch and mm, a whole number otherwise.
std::wstring ShowCalibrateValue(std::int32_t units, int unit, double units_per_inch);
// The typed value in device units, rounded half away from zero; false for a box without a number.
bool ReadCalibrateValue(const std::wstring& text, int unit, double units_per_inch,
                        std::int32_t* units);

}  // namespace tarnix::ui

// What both value dialogs share: the unit list, the two boxes, the hint page and Save's check.
class CQB_VemoCalibrateValuesDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 461;
    static constexpr int kUnitList = 1473;
    static constexpr int kXBox = 1474;
    static constexpr int kYBox = 1475;
    static constexpr int kSetDefaults = 1477;
    static constexpr int kHint = 1478;
    static constexpr int kUnitsLabel = 2494;
    static constexpr int kSaved = 1;
    static constexpr int kCancelled = 2;
    static constexpr unsigned kInvalidCaption = tarnix::resources::kInvalidInputCaption;
    static constexpr unsigned kInvalidX = 476;
    static constexpr unsigned kInvalidY = 477;

    CQB_VemoCalibrateValuesDialog(CQB_VemoCutHost* workspace, CQB_VemoCutter* cutter,
                                  CQB_VemoDevice* device);

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // Refuses (and says so) a box without a number or out of range; stores nothing then.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    virtual void OnUnitChanged();
    virtual void ShowDefaults();
    // Both values already checked, in device units.
    virtual void StoreOffset(std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t ValueLimit() const = 0;
    virtual int StartUnit() const = 0;
    virtual const wchar_t* HintFolderName() const = 0;
    virtual const wchar_t* HintPageName() const { return L"intro"; }
    // The error box; tests record it.
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);

    int GetUnit() const { return unit_; }
    const CQB_FilePath& GetHintFolder() const { return hintFolder; }
    CQB_VemoCutterSettings* GetSettings() const { return settings_; }

    CQB_VemoCutUI* driver = nullptr;

protected:
    void ShowValues(std::int32_t x, std::int32_t y);
    double UnitsPerInchX() const;
    double UnitsPerInchY() const;

    CQB_ControlDropList units_;
    CQB_ControlEditBox x_;
    CQB_ControlEditBox y_;
    CQB_WebBrowserControl hint_;
    CQB_VemoCutHost* workspace_;
    CQB_VemoCutter* cutter_;
    CQB_VemoCutterSettings* settings_;
    CQB_VemoDevice* device_;
    CQB_FilePath hintFolder;
    int unit_ = tarnix::ui::kCalibrateInch;
};

// The laser pointer's offset; also the current laser offset of the cut job driver.
class CQB_VemoHpglCalibrateEditDialog : public CQB_VemoCalibrateValuesDialog {
public:
    using CQB_VemoCalibrateValuesDialog::CQB_VemoCalibrateValuesDialog;

    void StoreOffset(std::int32_t x, std::int32_t y) override;
    std::int32_t ValueLimit() const override { return 20000; }
    // Millimetres when the current document shows mm or cm.
    int StartUnit() const override;
    const wchar_t* HintFolderName() const override { return L"CalibrateEdit"; }
    const wchar_t* HintPageName() const override;
};

class CQB_VemoAutoMarkCalibrateEditDialog : public CQB_VemoCalibrateValuesDialog {
public:
    using CQB_VemoCalibrateValuesDialog::CQB_VemoCalibrateValuesDialog;

    bool BindControls() override;
    void StoreOffset(std::int32_t x, std::int32_t y) override;
    std::int32_t ValueLimit() const override { return 4000; }
    int StartUnit() const override { return tarnix::ui::kCalibrateInch; }
    const wchar_t* HintFolderName() const override { return L"AutoMarkCalibrateEdit"; }

protected:
    CQB_ControlStaticText units_label_;
    CQB_ControlButton set_defaults_;
};

// The sensor's offset is kept by the model whether or not the cutter answers; a cutter that
// answers gets it at once.
class CQB_VemoHobbyCutAutoMarkCalibrateEditDialog : public CQB_VemoAutoMarkCalibrateEditDialog {
public:
    using CQB_VemoAutoMarkCalibrateEditDialog::CQB_VemoAutoMarkCalibrateEditDialog;

    void StoreOffset(std::int32_t x, std::int32_t y) override;
};
