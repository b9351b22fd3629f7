// The tool options sections of the selection, node-edit, pen, zoom, ruler, eyedropper and crop
// tools.
#pragma once

#include <array>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "resources/command_ids.h"
#include "ui/panels/tooloptions/footer.h"

class CQB_VemoFooterSectionUI_ToolArrow : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kHandlesItem = 1807;
    static constexpr unsigned kBasicString = 897;
    static constexpr unsigned kAdvancedString = 898;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The chosen handle style becomes the grip mode and the canvas shows it at once.
    void SetHandlesMode();
    CQB_ControlDropList& Handles() { return handles_; }

private:
    CQB_ControlDropList handles_;
};

class CQB_VemoFooterSectionUI4_ToolArrow : public CQB_VemoFooterSectionUI_ToolArrow {
public:
    static constexpr int kDialogId = 775;
    using CQB_VemoFooterSectionUI_ToolArrow::CQB_VemoFooterSectionUI_ToolArrow;
};

// Four join buttons, in the order corner, cusp, smooth, symmetric.
class CQB_VemoFooterSectionUI_NodeJoins : public CQB_VemoFooterSectionUI {
public:
    static constexpr std::array<int, 4> kModes = {1, 0, 2, 3};
    static constexpr std::array<unsigned, 4> kIcons = {786, 787, 788, 789};
    CQB_VemoFooterSectionUI_NodeJoins(CQB_VemoFooterUI* bar, const std::array<int, 4>& items);
    bool AttachControls() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    CQB_ControlButton& Button(int position) { return buttons_[position]; }

protected:
    // A click on the button of `mode`.
    virtual void OnJoin(int mode) = 0;

private:
    std::array<int, 4> items_;
    std::array<CQB_ControlButton, 4> buttons_;
};

// The buttons run the main window's node commands.
class CQB_VemoFooterSectionUI_ToolArrowNode : public CQB_VemoFooterSectionUI_NodeJoins {
public:
    static constexpr int kDialogId = 776;
    static constexpr std::array<int, 4> kItems = {1802, 1805, 1806, 1807};
    // The main menu's node commands, in the buttons' order.
    static constexpr std::array<int, 4> kCommands = {
        tarnix::cmd::kPathConvertNodeToCorner, tarnix::cmd::kPathConvertNodeToCusp,
        tarnix::cmd::kPathConvertNodeToSmooth, tarnix::cmd::kPathConvertNodeToSymmetric};
    explicit CQB_VemoFooterSectionUI_ToolArrowNode(CQB_VemoFooterUI* bar)
        : CQB_VemoFooterSectionUI_NodeJoins(bar, kItems) {}

protected:
    void OnJoin(int mode) override;
};

class CQB_VemoFooterSectionUI_ToolDraw : public CQB_VemoFooterSectionUI_NodeJoins {
public:
    static constexpr int kDialogId = 782;
    static constexpr std::array<int, 4> kItems = {1927, 1928, 1929, 1930};
    static constexpr unsigned kDrawPathString = 760;
    explicit CQB_VemoFooterSectionUI_ToolDraw(CQB_VemoFooterUI* bar)
        : CQB_VemoFooterSectionUI_NodeJoins(bar, kItems) {}
    // The node just placed takes the join, without a step; with the node-edit tool lent over
    // the pen, every selected node of its path does, as one "Draw path" step.
    void ConvertNodes(int mode);

protected:
    void OnJoin(int mode) override { ConvertNodes(mode); }
};

class CQB_VemoFooterSectionUI_ToolZoom : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 777;
    static constexpr int kZoomInItem = 1806;
    static constexpr int kZoomOutItem = 1409;
    static constexpr int kZoomSelectionItem = 1410;
    static constexpr int kFitItem = 1411;
    static constexpr int kSliderItem = 1805;
    static constexpr int kPercentItem = 1935;
    static constexpr int kLowest = 10;
    static constexpr int kHighest = 1000;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    ~CQB_VemoFooterSectionUI_ToolZoom() override;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override { RefreshZoom(); }
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The slider and the percentage from the current document's zoom.
    void RefreshZoom();
    void OnSliderMoved();
    // The document's zoom to percentage / 100 about the canvas's zoom centre.
    void ApplyZoom(int percentage);
    CQB_ControlSlider& Slider() { return slider_; }
    CQB_ControlEditBox& Percent() { return percent_; }
    CQB_ControlButton& Button(int position) { return buttons_[position]; }

private:
    void on_position(int) { OnSliderMoved(); }
    void show_percent(int percentage);

    std::array<CQB_ControlButton, 4> buttons_;
    CQB_ControlSlider slider_;
    CQB_ControlEditBox percent_;
};

class CQB_VemoFooterSectionUI_ToolRuler : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 804;
    static constexpr std::array<int, 4> kReadoutItems = {1941, 1942, 1943, 1944};
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    void Refresh() override;
    // A measured line between two points in inches, in the document's unit.
    void ShowMeasurement(double x1, double y1, double x2, double y2);
    CQB_ControlStaticText& Readout(int index) { return readouts_[index]; }

private:
    std::array<CQB_ControlStaticText, 4> readouts_;
};

class CQB_VemoFooterSectionUI_ToolEyeDropper : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 816;
    static constexpr int kSampleItem = 1807;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    CQB_ControlDropList& Sample() { return sample_; }

private:
    CQB_ControlDropList sample_;
};

class CQB_VemoFooterSectionUI_ToolCrop : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 815;
    static constexpr int kSelectionOnlyItem = 1169;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    CQB_ControlCheckBox& SelectionOnly() { return selection_only_; }

private:
    CQB_ControlCheckBox selection_only_;
};
