// The tool options sections of the drawing, erasing, shape, stencil bridge and text tools.
#pragma once

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/panels/tooloptions/footer.h"

class CQB_VemoFooterSectionUI_ToolFreehand : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 781;
    static constexpr int kSmoothingItem = 1599;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBox& Smoothing() { return smoothing_; }

private:
    CQB_ControlEditBox smoothing_;
};

// The brush and the eraser share the size field's rules.
class CQB_VemoFooterSectionUI_ToolBrush : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 783;
    static constexpr int kSizeItem = 1926;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBoxMeasure& Size() { return size_; }

private:
    CQB_ControlEditBoxMeasure size_;
};

class CQB_VemoFooterSectionUI_ToolErase : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 784;
    static constexpr int kSizeItem = 1936;
    static constexpr int kShapeItem = 1807;
    static constexpr int kKeepClosedItem = 2052;
    static constexpr int kInverseItem = 1169;
    static constexpr unsigned kCircleString = 899;
    static constexpr unsigned kSquareString = 900;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBoxMeasure& Size() { return size_; }
    CQB_ControlDropList& Shape() { return shape_; }
    CQB_ControlCheckBox& KeepClosed() { return keep_closed_; }
    CQB_ControlCheckBox& Inverse() { return inverse_; }

private:
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlDropList shape_;
    CQB_ControlCheckBox keep_closed_;
    CQB_ControlCheckBox inverse_;
};

class CQB_VemoFooterSectionUI_ToolShapeRoundRect : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 785;
    static constexpr int kRadiusItem = 1932;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBoxMeasure& Radius() { return radius_; }

private:
    CQB_ControlEditBoxMeasure radius_;
};

class CQB_VemoFooterSectionUI_ToolShapePolygon : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 786;
    static constexpr int kCornersItem = 1931;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBox& Corners() { return corners_; }

private:
    CQB_ControlEditBox corners_;
};

class CQB_VemoFooterSectionUI_ToolShapeStar : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 787;
    static constexpr int kPointsItem = 1933;
    static constexpr int kSliderItem = 1805;
    static constexpr int kRadiusItem = 1934;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    ~CQB_VemoFooterSectionUI_ToolShapeStar() override;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The slider's position as the inner radius in percent.
    void OnSliderMoved();
    CQB_ControlEditBox& Points() { return points_; }
    CQB_ControlSlider& Slider() { return slider_; }
    CQB_ControlEditBoxMeasure& Radius() { return radius_; }

private:
    void on_position(int position) { OnSliderMoved(); }

    CQB_ControlEditBox points_;
    CQB_ControlSlider slider_;
    CQB_ControlEditBoxMeasure radius_;
};

class CQB_VemoFooterSectionUI_ToolShapeSpiral : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 885;
    static constexpr int kTurnsItem = 1599;
    static constexpr int kDivergenceItem = 2017;
    static constexpr int kInnerRadiusItem = 2104;
    static constexpr int kClockwiseItem = 1169;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The inner radius box's unit and the factor from the document's unit.
    void SetUnit();
    CQB_ControlEditBox& Turns() { return turns_; }
    CQB_ControlEditBox& Divergence() { return divergence_; }
    CQB_ControlEditBoxMeasure& InnerRadius() { return inner_radius_; }
    CQB_ControlCheckBox& Clockwise() { return clockwise_; }

private:
    CQB_ControlEditBox turns_;
    CQB_ControlEditBox divergence_;
    CQB_ControlEditBoxMeasure inner_radius_;
    CQB_ControlCheckBox clockwise_;
};

class CQB_VemoFooterSectionUI_ToolStencilBridge : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 854;
    static constexpr int kSizeItem = 2075;
    static constexpr int kNegativeItem = 1169;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBoxMeasure& Size() { return size_; }
    CQB_ControlCheckBox& Negative() { return negative_; }

private:
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlCheckBox negative_;
};

class CQB_VemoFooterSectionUI_ToolTextArch : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 855;
    static constexpr int kRadiusItem = 2018;
    static constexpr int kAngleItem = 2019;
    static constexpr int kSideItem = 1807;
    static constexpr unsigned kOutsideString = 875;
    static constexpr unsigned kInsideString = 876;
    static constexpr unsigned kRadiusStepString = 877;
    static constexpr unsigned kAngleStepString = 878;
    static constexpr unsigned kSideStepString = 879;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    void SelectionChanged(CQB_VemoSelectionList* selection) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The chosen side becomes the default side and the selected arched texts' side.
    void SetArchSide();
    CQB_ControlEditBoxMeasure& Radius() { return radius_; }
    CQB_ControlEditBox& Angle() { return angle_; }
    CQB_ControlDropList& Side() { return side_; }

private:
    CQB_ControlEditBoxMeasure radius_;
    CQB_ControlEditBox angle_;
    CQB_ControlDropList side_;
};

class CQB_VemoFooterSectionUI_ToolTextPath : public CQB_VemoFooterSectionUI {
public:
    static constexpr int kDialogId = 856;
    static constexpr int kOffsetItem = 2019;
    static constexpr unsigned kOffsetStepString = 787;
    static constexpr unsigned kPositiveOffsetString = 315;
    using CQB_VemoFooterSectionUI::CQB_VemoFooterSectionUI;
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh() override;
    void SelectionChanged(CQB_VemoSelectionList* selection) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    CQB_ControlEditBoxMeasure& Offset() { return offset_; }

private:
    CQB_ControlEditBoxMeasure offset_;
    bool refusing_ = false;
};
