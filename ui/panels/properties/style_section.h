// The Style section of the properties panel: how the selection looks (normal, shadow, blackout
// and their corner kinds, with the shadow size) and how it goes to the cutter (weld, cut line
// type, tool, clipping and the material preset of the active cutter's model).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "resources/command_ids.h"
#include "ui/panels/properties/properties_panel.h"
#include "ui/panels/properties/style_workspace.h"

class CQB_VemoCutMaterialPreset;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_VemoSelectionList;

namespace tarnix::document {
class UndoAction;
}

class CQB_VemoPropertiesSectionUI4Style : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;

    enum Item : int {
        kStyleList = 1071,
        kSizeLabel = 1983,
        kSizeBox = 1139,
        kMiterLabel = 1984,
        kMiterBox = 1599,
        kWeldBox = 1142,
        kCutLineTypeList = 1190,
        kToolLabel = 2142,
        kToolList = 1807,
        kClippingLabel = 2284,
        kClippingList = 2269,
        kPresetLabel = 2415,
        kPresetList = 2412,
        kEditPresetsButton = 2413,
    };
    // Style list entries; the marker follows the eight.
    static constexpr int kStyleCount = 8;
    static constexpr int kStyleMarker = kStyleCount;
    // The scan command the cut menu carries for one cutter.
    static constexpr unsigned kScanCommand = tarnix::cmd::kFileDavIScan;
    static constexpr std::int32_t kScanMaker = kIScanMakerId;
    static constexpr std::int32_t kScanSecondId = kIScanSecondId;

    explicit CQB_VemoPropertiesSectionUI4Style(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4Style() override;

    // The section contract.
    bool AttachControls() override;
    bool InitControls() override;
    void OnUnitsChanged() override;
    void OnCutterChanged() override;
    bool OnControlNotify(std::uintptr_t focus, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    void SetUnit(int unit_code);
    std::int32_t CutModeAt(int index) const;
    static int ListIndexOfCutMode(std::int32_t mode);
    void CommitShadowSize();
    void CommitMiter();
    void OnWeld();
    void OnCutLineType();
    void OnStyle();
    void ShowCutModeMixed(bool mixed);
    void ShowStyleMixed(bool mixed);
    void ShowToolMixed(bool mixed);
    void ShowPresetMixed(bool mixed);
    void OnTool();
    void OnClipping();
    void OnPreset();
    void OnEditPresets();
    void EnableControls(bool enable);
    void FillPresetList();
    void ShowPreset();

    double UnitFactor() const { return factor_; }
    int ToolCount() const { return tool_count_; }
    int PresetCount() const { return preset_count_; }
    const std::vector<std::int32_t>& CutModes() const { return cut_modes_; }
    CQB_ControlDropList& StyleList() { return style_list_; }
    CQB_ControlDropList& CutLineTypeList() { return cut_line_type_list_; }
    CQB_ControlDropList& ToolList() { return tool_list_; }
    CQB_ControlDropList& ClippingList() { return clipping_list_; }
    CQB_ControlDropList& PresetList() { return preset_list_; }
    CQB_ControlCheckBox& WeldBox() { return weld_; }
    CQB_ControlEditBoxMeasure& SizeBox() { return size_; }
    CQB_ControlEditBox& MiterBox() { return miter_; }
    CQB_ControlButton& EditPresetsButton() { return edit_presets_; }
    // The control bound to an item, or null.
    CQB_Control* Control(int item);

private:
    CQB_VemoStyleWorkspace* workspace() const;
    CQB_VemoDocument* document() const;
    CQB_VemoSelectionList* selection() const;
    // One undoable step named by a string id: `record` puts the objects' state in the action,
    // `change` makes the change. Answers whether anything changed.
    bool record(unsigned name_id,
                const std::function<void(tarnix::document::UndoAction*)>& record_items,
                const std::function<void()>& change);
    // Shows or hides the size and miter rows for a style and shadow type.
    void show_shadow_rows(std::uint32_t style, std::uint32_t shadow_type);
    int tool_entries() const;
    // The marker of a list after `real` entries.
    static void show_marker(CQB_ControlDropList& list, int real, bool mixed);
    // The preset entry to select for the selection's common preset and cut mode.
    void select_common_preset(std::uint32_t cut_mode);
    void select_cut_mode(std::int32_t mode);

    CQB_ControlDropList style_list_;
    CQB_ControlStaticText size_label_;
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlStaticText miter_label_;
    CQB_ControlEditBox miter_;
    CQB_ControlCheckBox weld_;
    CQB_ControlDropList cut_line_type_list_;
    CQB_ControlStaticText tool_label_;
    CQB_ControlDropList tool_list_;
    CQB_ControlStaticText clipping_label_;
    CQB_ControlDropList clipping_list_;
    CQB_ControlStaticText preset_label_;
    CQB_ControlDropList preset_list_;
    CQB_ControlButton edit_presets_;
    std::vector<std::int32_t> cut_modes_;
    double factor_ = 1.0;
    std::int32_t tool_count_ = 1;
    std::int32_t preset_count_ = 1;
    CQB_ToolTip tooltips_;
};
