// The tools that change geometry by a frame or a line the user draws: the crop frame clips the
// design to a rectangle and the knife cuts outlines along a line. Each change is one undo step
// over a whole-page snapshot. The stencil bridge cuts a band along a line through the shapes it
// touches, so that a stencil's islands stay attached.
#pragma once

#include <cstdint>

#include "ui/canvas/tool_ui.h"

class CQB_VemoPage;

// The crop frame itself is the canvas's drag state (cropFrameShown, cropRect in inches, kept
// ordered); the tool keeps the handle under the pointer (1 top-left clockwise to 8 left-middle,
// 0 none) and the handles' side in pixels.
class CQB_VemoToolUI_Crop : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    // A new frame appears only once the pointer is this many pixels away in x or in y.
    static constexpr int kNewFrameSlop = 5;

    void Finish() override;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnExecuteKey() override { return ApplyCrop(); }
    bool OnEnterKey() override { return ApplyCrop(); }
    bool OnEscapeKey() override;
    // Clips the sources to the frame as one undo step; false without a frame.
    virtual bool ApplyCrop();
    // Pointer in inches.
    virtual void MoveFrame(double px, double py);
    virtual void DragNewFrame(double px, double py);

    // Starts the drag of the handle under the client point; false when none is there.
    bool HitTestHandles(int x, int y);
    // Sets the handle's coordinates from a point in inches (the grab offset taken off already).
    void DragHandle(int handle, double x, double y);
    // True when the frame must be drawn again (a handle is hovered now or was before).
    bool UpdateHoverHandle(int px, int py);

    std::int32_t hoverHandle = 0;
    std::int32_t handleSize = 8;

private:
    void start_drag(double x, double y, std::int32_t mode);
    void show_frame();
};

// The knife: a straight line dragged over the design; its release (or Esc) cuts every object
// whose box the line crosses or holds.
class CQB_VemoToolUI_Cut : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override { return OnButtonUp(0, 0, 0); }
    // Client pixels.
    virtual void UpdateLine(int x, int y);
    // Cuts along the line; the number of sub-paths cut.
    virtual int FinishLine();
};

// The stencil bridge: a line dragged over the design; its release cuts a band of the
// "stencil_width" setting, centred on the line, through every shape the line touches. Esc drops
// the line.
class CQB_VemoToolUI_StencilBridge : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    // Client pixels.
    virtual void UpdateBridge(int x, int y);
    // The number of objects changed.
    virtual int ApplyBridge();
};

namespace tarnix::ui {

// Crops the page to the rectangle (inches, any corner order) as one undo step "Knife"; with
// selection_only the page's selection is the source, else every visible, unlocked object.
// Answers whether a step was recorded.
bool crop_page(CQB_VemoControlMatUI& canvas, const double rect[4], bool selection_only);

// Cuts what the segment (inches) crosses as one undo step "Knife"; the number of sub-paths cut.
int knife_page(CQB_VemoControlMatUI& canvas, double x1, double y1, double x2, double y2);

// Cuts a band of `width` inches along the segment (inches) through what the segment's line
// touches as one undo step "Stencil bridge"; the number of objects changed. The selection is
// left empty.
int bridge_page(CQB_VemoControlMatUI& canvas, double x1, double y1, double x2, double y2,
                double width, bool negative);

}  // namespace tarnix::ui
