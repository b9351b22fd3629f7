// CQB_VemoCutSettingsMaterialControls4: the block of controls that sets one tool's cut values
// (preset, line type, tool, holder, speeds, forces, offsets, passes, depths). Host dialogs embed
// it, bind it to their own items and forward their messages to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "platform/win/win_defs.h"

class CQB_Dialog;
class CQB_FilePath;
class CQB_WString;
class CQB_VemoBladePreset;
class CQB_VemoBladePresetManager;
struct CQB_VemoCutJob;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutMaterialPresetManager;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoCutterSettingsToolData;
class CQB_VemoDocument;
class CQB_VemoSelectionList;

namespace tarnix::cutting {
class ChoiceListSink;
}

// Makes the "Add Preset" dialog for a new preset record, which it owns from then on, with the
// values the controls offered; ended with OK, the dialog has added the preset to the manager and
// made it current.
using CQB_VemoAddPresetDialogFactory = std::function<std::unique_ptr<CQB_Dialog>(
    CQB_VemoDocument* document, CQB_VemoCutter* cutter, CQB_VemoCutMaterialPresetManager* manager,
    std::unique_ptr<CQB_VemoCutMaterialPreset> preset, std::uint32_t offered)>;
// The "Add Blade Preset" dialog alike.
using CQB_VemoAddBladePresetDialogFactory = std::function<std::unique_ptr<CQB_Dialog>(
    CQB_VemoDocument* document, CQB_VemoCutter* cutter, CQB_VemoBladePresetManager* manager,
    std::unique_ptr<CQB_VemoBladePreset> preset)>;

class CQB_VemoCutSettingsMaterialControls4 {
public:
    // The dialog items the block binds to.
    enum Item : int {
        kToolLabel = 2143,
        kToolList = 1807,
        kLineTypeLabel = 2453,
        kLineTypeList = 2454,
        kPresetList = 1361,
        kAddPreset = 1370,
        kDeletePreset = 1138,
        kSpeedLabel = 1376,
        kSpeedSlider = 1364,
        kSpeedValue = 1437,
        kSpeedSpin = 2428,
        kUpSpeedLabel = 2265,
        kUpSpeedSlider = 1805,
        kUpSpeedValue = 2266,
        kUpSpeedSpin = 2429,
        kForceLabel = 1377,
        kForceSlider = 1365,
        kForceValue = 1438,
        kForceSpin = 2427,
        kScoreForceLabel = 2474,
        kScoreForceSlider = 2472,
        kScoreForceValue = 2475,
        kScoreForceSpin = 2473,
        kStartDepthLabel = 2199,
        kEndDepthLabel = 2200,
        kStartDepthList = 2193,
        kEndDepthList = 2194,
        kPlungeSpeedList = 2198,
        kLiftSpeedList = 2197,
        kCutSpeedList = 2195,
        kUpSpeedList = 2196,
        kHolderList = 1360,
        kHolderOptionList = 1362,
        kPenPrompt = 2221,
        kAddBladePreset = 1372,
        kDeleteBladePreset = 1139,
        kBladeOffsetLabel = 1381,
        kBladeOffsetBox = 1843,
        kBladeOffsetList = 1366,
        kOvercutLabel = 2008,
        kOvercutBox = 1380,
        kOvercutList = 1367,
        kQualityLabel = 2009,
        kQualityList = 1368,
        kBladeDepthLabel = 2448,
        kBladeDepthList = 2449,
        kPassesLabel = 1417,
        kPassesList = 1363,
        kReplaceTool = 2201,
    };

    // Feature word 1.
    static constexpr std::uint32_t kHolderRows = 0x10;
    static constexpr std::uint32_t kPassesRow = 0x20;
    static constexpr std::uint32_t kMaterialPresets = 0x40;
    static constexpr std::uint32_t kBladeOffsetBoxRow = 0x400;
    static constexpr std::uint32_t kOvercutBoxRow = 0x800;
    static constexpr std::uint32_t kQualityRow = 0x400000;
    static constexpr std::uint32_t kBladeOffsetListRow = 0x800000;
    static constexpr std::uint32_t kOvercutListRow = 0x1000000;
    static constexpr std::uint32_t kSpeedRow = 0x2000000;
    static constexpr std::uint32_t kForceRow = 0x4000000;
    static constexpr std::uint32_t kSeveralTools = 0x40000000;
    // Feature word 2.
    static constexpr std::uint32_t kDepthRows = 0x1;
    static constexpr std::uint32_t kPlungeLiftRows = 0x2;
    static constexpr std::uint32_t kUpSpeedListRow = 0x4;
    static constexpr std::uint32_t kCutSpeedListRow = 0x8;
    static constexpr std::uint32_t kUpSpeedRow = 0x20;
    static constexpr std::uint32_t kBladeDepthRow = 0x100;
    static constexpr std::uint32_t kScoreForceRow = 0x200;

    static constexpr int kPassesCount = 20;
    static constexpr unsigned kAddIcon = 393;
    static constexpr unsigned kDeleteIcon = 394;
    // The add dialogs' resources and help contexts.
    static constexpr int kAddPresetResource = 843;
    static constexpr int kAddPresetHelp = 2148;
    static constexpr int kAddBladePresetResource = 844;
    static constexpr int kAddBladePresetHelp = 2986;

    CQB_VemoCutSettingsMaterialControls4(CQB_Dialog* host, CQB_VemoDocument* document,
                                         CQB_VemoCutter* cutter);
    // Not virtual: a host destroys the block as part of itself.
    ~CQB_VemoCutSettingsMaterialControls4();
    CQB_VemoCutSettingsMaterialControls4(const CQB_VemoCutSettingsMaterialControls4&) = delete;
    CQB_VemoCutSettingsMaterialControls4& operator=(const CQB_VemoCutSettingsMaterialControls4&) =
        delete;

    virtual bool BindControls();
    virtual bool PrepareControls();
    virtual bool OnCommand(int command_id, int notification);
    virtual bool OnStepperNotify(int item_id, void* header);
    virtual bool OnValueBoxChanged(::win::HWND window);
    virtual bool OnSliderMoved(::win::HWND window);
    virtual bool OnStepperStep(int item_id, int delta);
    virtual void OnValueBoxEvent(CQB_ControlEditBox* box);
    virtual void SyncLineTypeToPreset();
    virtual bool OnAddPresetButton();
    virtual std::int32_t AddMaterialPreset(const wchar_t* name, std::int32_t speed,
                                           std::int32_t pressure, bool overwrite);
    virtual bool OnDeletePresetButton();
    // Refills and selects after an OK; the caller deletes the dialog.
    virtual void OnAddPresetClosed(CQB_Dialog* dialog);
    virtual bool OnAddBladePresetButton();
    virtual bool OnDeleteBladePresetButton();
    virtual void OnAddBladePresetClosed(CQB_Dialog* dialog);
    virtual void ReservedHookA() {}
    virtual void EnableControls(bool enable);
    virtual void OnValuesShown() {}
    virtual CQB_VemoCutterSettingsToolData* SwitchToolHolder(std::int32_t index, bool pen);
    virtual void ShowToolDataWithPresets(CQB_VemoCutterSettingsToolData* tool);
    virtual void LoadValues();
    virtual bool StoreValues();
    virtual void ShowToolData(CQB_VemoCutterSettingsToolData* tool);
    virtual bool OnPresetSelected();
    virtual bool OnSpeedSliderMoved();
    virtual bool OnUpSpeedSliderMoved();
    virtual bool OnForceSliderMoved();
    virtual bool OnScoreForceSliderMoved();
    virtual void ApplyPresetValues(CQB_VemoCutMaterialPreset* preset);
    virtual void ApplyPresetSpeed(CQB_VemoCutMaterialPreset* preset);
    virtual void ApplyPresetUpSpeed(CQB_VemoCutMaterialPreset* preset);
    virtual void ApplyPresetForce(CQB_VemoCutMaterialPreset* preset);
    virtual void ApplyPresetScoreForce(CQB_VemoCutMaterialPreset* preset);
    // The custom entry of the tool's holder kind, holding the tool's values that it carries.
    virtual CQB_VemoCutMaterialPreset* RefreshCustomPreset();
    virtual void FillPresetList();
    virtual void EnableSliders(bool enable);
    virtual void FillToolList();
    virtual bool OnToolSelected();
    virtual void FillLineTypeList();
    virtual bool BindHolderControls();
    virtual void ShowHolderOptions(CQB_VemoCutterSettingsToolData* tool);
    virtual void ReservedHookB() {}
    virtual bool OnHolderSelected();
    virtual void OnHolderOptionSelected() {}
    virtual bool OnPenPromptToggled();
    virtual void FillBladeValues(CQB_VemoBladePreset* preset);
    virtual bool BindBladeOffsetBox();
    virtual void ShowBladeOffset(bool show);
    virtual bool OnBladeOffsetListSelected();
    virtual bool BindBladeOffsetList();
    virtual bool BindOvercutList();
    virtual bool BindOvercutBox();
    virtual void ShowOvercutBox(bool show);
    virtual bool OnOvercutListSelected();
    virtual bool BindQualityList();
    virtual bool OnQualitySelected();
    virtual bool BindBladeDepthList();
    virtual bool OnBladeDepthSelected();
    virtual bool BindPassesList();
    virtual bool OnPassesSelected();
    virtual std::int32_t SetUnits(std::int32_t unit);
    virtual void OnReplaceTool();
    virtual bool OnStartDepthSelected();
    virtual bool OnEndDepthSelected();
    virtual bool OnCutSpeedSelected();
    virtual bool OnUpSpeedSelected();
    virtual bool OnPlungeSpeedSelected();
    virtual bool OnLiftSpeedSelected();
    virtual bool OnLineTypeSelected();

    // The job's record for the index with a job, else the model's record of the line type shown.
    CQB_VemoCutterSettingsToolData* GetToolDataForEditing(std::int32_t index);

    // Write the model's material (blade) preset file into the presets folder; a failure is
    // reported and the manager stays modified, so that the next save tries again.
    bool SaveMaterialPresetFile();
    bool SaveBladePresetFile();
    // The error box naming the preset file that could not be written.
    virtual void ReportPresetFileError(const CQB_WString& file, const CQB_FilePath& folder);

    // Hands in the private records (owned from now on) for tool 1 and tool 2.
    void SetPrivateToolData(std::unique_ptr<CQB_VemoCutterSettingsToolData> first,
                            std::unique_ptr<CQB_VemoCutterSettingsToolData> second);
    CQB_VemoCutterSettingsToolData* GetPrivateToolData(int which) const;
    void SetOwnedPreset(std::unique_ptr<CQB_VemoCutMaterialPreset> preset);

    CQB_Dialog* GetHost() const { return host_; }
    CQB_VemoDocument* GetDocument() const { return document_; }
    CQB_VemoCutter* GetCutter() const { return cutter_; }
    CQB_VemoCutterSettingsToolData* GetCurrentToolData() const { return current_; }
    bool IsBound() const { return bound_; }

    CQB_ControlDropList& ToolList() { return tool_list_; }
    CQB_ControlDropList& LineTypeList() { return line_type_list_; }
    CQB_ControlDropList& PresetList() { return preset_list_; }
    CQB_ControlDropList& HolderList() { return holder_list_; }
    CQB_ControlDropList& HolderOptionList() { return holder_option_list_; }
    CQB_ControlDropList& PassesList() { return passes_list_; }
    CQB_ControlDropList& QualityList() { return quality_list_; }
    CQB_ControlDropList& BladeDepthList() { return blade_depth_list_; }
    CQB_ControlDropList& BladeOffsetList() { return blade_offset_list_; }
    CQB_ControlDropList& OvercutList() { return overcut_list_; }
    CQB_ControlDropList& StartDepthList() { return start_depth_list_; }
    CQB_ControlDropList& EndDepthList() { return end_depth_list_; }
    CQB_ControlDropList& PlungeSpeedList() { return plunge_speed_list_; }
    CQB_ControlDropList& LiftSpeedList() { return lift_speed_list_; }
    CQB_ControlDropList& CutSpeedList() { return cut_speed_list_; }
    CQB_ControlDropList& UpSpeedList() { return up_speed_list_; }
    CQB_ControlEditBoxMeasure& BladeOffsetBox() { return blade_offset_box_; }
    CQB_ControlEditBoxMeasure& OvercutBox() { return overcut_box_; }
    CQB_ControlSlider& SpeedSlider() { return speed_.slider; }
    CQB_ControlSlider& ForceSlider() { return force_.slider; }
    CQB_ControlButton& DeletePresetButton() { return delete_preset_; }
    CQB_ControlButton& DeleteBladePresetButton() { return delete_blade_preset_; }
    CQB_ControlButton& AddPresetButton() { return add_preset_; }
    CQB_ControlButton& AddBladePresetButton() { return add_blade_preset_; }
    CQB_ControlSlider& UpSpeedSlider() { return up_speed_.slider; }
    CQB_ControlSlider& ScoreForceSlider() { return score_force_.slider; }
    CQB_ControlCheckBox& PenPrompt() { return pen_prompt_; }

    // Host context, set before BindControls.
    CQB_VemoCutJob* job = nullptr;
    CQB_VemoSelectionList* selection = nullptr;
    CQB_VemoCutMaterialPreset* preset_entry = nullptr;
    std::int32_t speed_minimum = 1;
    std::int32_t speed_maximum = 1;
    std::int32_t force_minimum = 1;
    std::int32_t force_maximum = 1;
    std::uint32_t feature_word1 = 0;
    std::uint32_t feature_word2 = 0;
    double unit_factor = 1.0;
    std::int32_t tool_index = 0;
    std::vector<std::intptr_t> host_data;
    bool suppress_writes = false;
    // The "Add Preset" and "Add Blade Preset" dialogs unless a host or a test sets others;
    // emptied, the add buttons do nothing.
    CQB_VemoAddPresetDialogFactory add_preset_dialog;
    CQB_VemoAddBladePresetDialogFactory add_blade_preset_dialog;
    bool show_tool_list = true;
    bool show_line_type = true;
    bool tool_list_locked = false;
    bool read_only = false;
    bool modified = false;

protected:
    // One slider row: label, slider, value text and spin button.
    struct SliderRow {
        CQB_ControlStaticText label;
        CQB_ControlSlider slider;
        CQB_ControlStaticText value;
        CQB_ControlStepper spin;
    };

    CQB_VemoCutterSettings* model() const;
    bool bind(CQB_Control& control, int item);
    // Binds the optional rows whose bits the words carry, in the order the edit-preset window
    // binds them: quality, passes, holders, blade offset and overcut (box or list) from word 1,
    // blade depth from word 2.
    void bind_feature_rows(std::uint32_t word1, std::uint32_t word2);
    // A label and a drop list that the model fills: bound; when shown, shown and filled; when
    // locked, disabled.
    using ModelListFill = void (CQB_VemoCutterSettings::*)(tarnix::cutting::ChoiceListSink&);
    bool bind_model_list(CQB_ControlStaticText& label, int label_item, CQB_ControlDropList& list,
                         int list_item, bool shown, bool locked, ModelListFill fill);
    // The custom entry rule: the entry takes the tool's values and `write`, becomes the tool's
    // preset, and the tool is shown again.
    void move_into_custom(const std::function<void(CQB_VemoCutMaterialPreset&)>& write);
    bool slider_moved(SliderRow& row, bool speed, std::int32_t CQB_VemoCutterSettingsToolData::*field,
                      std::int32_t CQB_VemoCutMaterialPreset::*entry_field, bool up_speed_follows);
    // The tool's holder with the blade offset index: a blade preset with the same values, else
    // the blade manager's custom entry of the tool's holder kind, which takes the index.
    CQB_VemoBladePreset* take_blade_offset_index(std::int32_t index);
    void value_box_changed(CQB_ControlEditBoxMeasure& box, bool overcut);
    bool list_selected(CQB_ControlDropList& list, std::int32_t from,
                       std::int32_t CQB_VemoCutterSettingsToolData::*field,
                       std::int32_t CQB_VemoCutMaterialPreset::*preset_field, std::uint32_t flag);
    // Shows the value (a speed or a force) in the row's text and slider.
    void show_slider_value(SliderRow& row, std::int32_t value, bool speed);
    // The row's text for a slider position, in the cutter's speed or force units.
    void show_slider_text(SliderRow& row, std::int32_t position, bool speed);
    void show_row(SliderRow& row, bool show);
    // The parts of showing a tool that every display of values shares: the four sliders, the
    // blade offset and overcut (box or list), and the selections of the lists.
    void show_slider_values(const CQB_VemoCutterSettingsToolData* tool);
    void show_blade_values(const CQB_VemoCutterSettings& model,
                           const CQB_VemoCutterSettingsToolData* tool);
    void select_list_values(const CQB_VemoCutterSettingsToolData* tool);
    // The preset file written, or the failure reported with the manager left modified.
    bool save_preset_file(bool blade);
    // The box's millimetres in whole device units (rounded), when its row is shown and it holds
    // a number.
    bool box_device_value(CQB_ControlEditBoxMeasure& box, std::uint32_t row_bit,
                          std::int32_t& value);

    CQB_ControlStaticText tool_label_;
    CQB_ControlDropList tool_list_;
    CQB_ControlStaticText line_type_label_;
    CQB_ControlDropList line_type_list_;
    CQB_ControlDropList preset_list_;
    CQB_ControlButton add_preset_;
    CQB_ControlButton delete_preset_;
    SliderRow speed_;
    SliderRow up_speed_;
    SliderRow force_;
    SliderRow score_force_;
    CQB_ControlStaticText start_depth_label_;
    CQB_ControlStaticText end_depth_label_;
    CQB_ControlDropList start_depth_list_;
    CQB_ControlDropList end_depth_list_;
    CQB_ControlDropList plunge_speed_list_;
    CQB_ControlDropList lift_speed_list_;
    CQB_ControlDropList cut_speed_list_;
    CQB_ControlDropList up_speed_list_;
    CQB_ControlDropList holder_list_;
    CQB_ControlDropList holder_option_list_;
    CQB_ControlCheckBox pen_prompt_;
    CQB_ControlButton add_blade_preset_;
    CQB_ControlButton delete_blade_preset_;
    CQB_ControlStaticText blade_offset_label_;
    CQB_ControlEditBoxMeasure blade_offset_box_;
    CQB_ControlDropList blade_offset_list_;
    CQB_ControlStaticText overcut_label_;
    CQB_ControlEditBoxMeasure overcut_box_;
    CQB_ControlDropList overcut_list_;
    CQB_ControlStaticText quality_label_;
    CQB_ControlDropList quality_list_;
    CQB_ControlStaticText blade_depth_label_;
    CQB_ControlDropList blade_depth_list_;
    CQB_ControlStaticText passes_label_;
    CQB_ControlDropList passes_list_;

private:
    CQB_Dialog* host_;
    CQB_VemoDocument* document_;
    CQB_VemoCutter* cutter_;
    CQB_VemoCutterSettingsToolData* current_ = nullptr;
    std::unique_ptr<CQB_VemoCutterSettingsToolData> private_first_;
    std::unique_ptr<CQB_VemoCutterSettingsToolData> private_second_;
    std::unique_ptr<CQB_VemoCutMaterialPreset> owned_preset_;
    bool bound_ = false;
};

// Private record 1 for index 0 and 2 for index 1 when handed in, else the model's record.
CQB_VemoCutterSettingsToolData* GetToolDataForIndex(CQB_VemoCutSettingsMaterialControls4& controls,
                                                    std::int32_t index);
