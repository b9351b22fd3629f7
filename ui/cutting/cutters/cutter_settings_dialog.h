// CQB_VemoCutterSettingsDialog: "Cutter Settings" of the current model. The model's feature words
// choose the rows; Save checks every box before storing any and writes the maker's preference
// file; Cancel puts back everything changed while the window was open, "Set Defaults" included.
#pragma once

#include <cstdint>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/cutters/cutter_marks_pane.h"
#include "ui/cutting/cutters/cutter_settings_values.h"

class CQB_VemoCutUI;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoCutHost;

class CQB_VemoCutterSettingsDialog : public CQB_Dialog {
public:
    static constexpr int kLogNumber = 2948;
    enum Item : int {
        kSave = 1,
        kCancel = 2,
        kOvercutCheck = 1169,
        kUnits = 1765,
        kXResolution = 1766,
        kYResolution = 1767,
        kSetDefaults = 1768,
        kBaudLabel = 1783,
        kBaud = 1784,
        kLanguage = 1786,
        kLanguageLabel = 1787,
        kScoringSlider = 1805,
        kStepSize = 1807,
        kOvercut = 1818,
        kBladeOffsetLabel = 1819,
        kBladeOffsetUnit = 1820,
        kOvercutUnit = 1821,
        kCurveResolution = 1823,
        kCommunicationSpeed = 1824,
        kOriginY = 1826,
        kBladeOffset = 1844,
        kPreviewSlider = 1847,
        kScoringText = 1848,
        kPreviewText = 1849,
        kSimpleSpeed = 1850,
        kJogNormal = 1880,
        kJogFast = 1881,
        kMoveSlider = 1887,
        kMoveSpeed = 1888,
        kMoveText = 1889,
        kToolOffsetX = 1599,
        kToolOffsetY = 2017,
        kStepSizeLabel = 2028,
        kJogNormalLabel = 2029,
        kJogFastLabel = 2030,
        kJogGroup = 2031,
        kOvercutLabel = 2032,
        kJogNormalHint = 2033,
        kJogFastHint = 2034,
        kSurfaceHeight = 2104,
        kToolOffsetXLabel = 2203,
        kToolOffsetYLabel = 2204,
        kSurfaceHeightLabel = 2213,
        kUpdateFirmware = 2282,
        kCurveResolutionLabel = 2287,
    };
    // The blade origin X box shares its item with the tool offset X box.
    static constexpr int kOriginX = kToolOffsetX;

    // Feature bits of the window that only show rows.
    static constexpr std::uint32_t kShowLanguage = 0x10;
    static constexpr std::uint32_t kShowBladeOffset = 0x40;
    static constexpr std::uint32_t kShowOvercut = 0x80;
    static constexpr std::uint32_t kShowStepSize = 0x200000;
    static constexpr std::uint32_t kShowUpdateFirmware = 0x1000000;
    // The groups "Set Defaults" restores: all but the ports.
    static constexpr std::uint32_t kDefaultGroups = 0xB48EF;

    static constexpr unsigned kLowText = 210;
    static constexpr unsigned kNormalText = 203;
    static constexpr unsigned kHighText = 208;
    static constexpr unsigned kSlowText = 679;
    static constexpr unsigned kFastText = 678;

    static constexpr int kSaved = 1;
    static constexpr int kCancelled = 2;

    // Takes the model's edit snapshot that Cancel returns to.
    CQB_VemoCutterSettingsDialog(CQB_VemoCutHost* workspace, CQB_VemoCutter* cutter,
                                 std::uint32_t features, std::uint32_t features2);
    ~CQB_VemoCutterSettingsDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    virtual void EndWithResult(int code);

    void OnUnitsChanged();
    void OnConstantMoveSpeedClicked();
    void OnSetDefaults();
    void UpdateSliderText(int slider);

    int GetResolutionUnits() const { return values_.units; }
    CQB_VemoCutterSettings* GetSettings() const { return settings_; }
    CQB_VemoCutterMarksPane& Marks() { return marks_; }
    std::uint32_t GetFeatures() const { return features_; }

    CQB_VemoCutUI* cutUi = nullptr;

protected:
    // The error box of a refused value; shown without an owner window.
    virtual void ShowRefusal(const tarnix::ui::CutterSettingsRefusal& refusal);
    // The firmware window is another window's; nothing here.
    // The firmware window for the session's device, over this one.
    virtual void OnUpdateFirmware();

private:
    bool shows(std::uint32_t bit) const { return (features_ & bit) != 0; }
    void bind(CQB_Control& control, int item, std::uint32_t bit);
    void show_bound(std::initializer_list<CQB_Control*> controls);
    void read_boxes();
    void show_values();
    CQB_ControlSlider* slider_of(int item);

    CQB_VemoCutHost* workspace_;
    CQB_VemoCutter* cutter_;
    CQB_VemoCutterSettings* settings_;
    std::uint32_t features_;
    std::uint32_t features2_;
    tarnix::ui::CutterSettingsValues values_;
    bool saved_ = false;
    CQB_VemoCutterMarksPane marks_;

    CQB_ControlDropList units_;
    CQB_ControlEditBox x_resolution_;
    CQB_ControlEditBox y_resolution_;
    CQB_ControlButton set_defaults_;
    CQB_ControlStaticText baud_label_;
    CQB_ControlDropList baud_;
    CQB_ControlStaticText language_label_;
    CQB_ControlDropList language_;
    CQB_ControlStaticText step_size_label_;
    CQB_ControlDropList step_size_;
    CQB_ControlStaticText blade_offset_label_;
    CQB_ControlEditBox blade_offset_;
    CQB_ControlStaticText blade_offset_unit_;
    CQB_ControlCheckBox overcut_check_;
    CQB_ControlStaticText overcut_label_;
    CQB_ControlEditBox overcut_;
    CQB_ControlStaticText overcut_unit_;
    CQB_ControlEditBox origin_x_;
    CQB_ControlEditBox origin_y_;
    CQB_ControlStaticText curve_resolution_label_;
    CQB_ControlDropList curve_resolution_;
    CQB_ControlDropList communication_speed_;
    CQB_ControlSlider scoring_slider_;
    CQB_ControlStaticText scoring_text_;
    CQB_ControlSlider preview_slider_;
    CQB_ControlStaticText preview_text_;
    CQB_ControlCheckBox simple_speed_;
    CQB_ControlStaticText jog_group_;
    CQB_ControlStaticText jog_normal_label_;
    CQB_ControlStaticText jog_fast_label_;
    CQB_ControlEditBox jog_normal_;
    CQB_ControlEditBox jog_fast_;
    CQB_ControlStaticText jog_normal_hint_;
    CQB_ControlStaticText jog_fast_hint_;
    CQB_ControlCheckBox move_speed_;
    CQB_ControlSlider move_slider_;
    CQB_ControlStaticText move_text_;
    CQB_ControlStaticText tool_offset_x_label_;
    CQB_ControlEditBox tool_offset_x_;
    CQB_ControlStaticText tool_offset_y_label_;
    CQB_ControlEditBox tool_offset_y_;
    CQB_ControlButton update_firmware_;
    CQB_ControlStaticText surface_height_label_;
    CQB_ControlEditBox surface_height_;
};
