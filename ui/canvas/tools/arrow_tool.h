// CQB_VemoToolUI_Arrow: the selection tool, the canvas's default tool. A click picks an object, a
// rubber band picks what it covers, a drag moves the selection and the eight handles move, scale,
// rotate or skew it; arrow keys nudge and Tab steps through the page. Each change is one undo
// step.
#pragma once

#include <cstdint>

#include "ui/canvas/tool_ui.h"

class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;
class CQB_VemoCanvasHost;

namespace tarnix::ui {

// Moves the selection one arrow-key step by "arrow_key_increment" (0 left, 1 right, 2 up,
// 3 down) as one undo step named by string `name_id`; nothing is recorded when nothing moved.
void NudgeSelectionStep(CQB_VemoCanvasHost& workspace, CQB_VemoSelectionList& selection,
                        int direction, unsigned name_id);

}  // namespace tarnix::ui

class CQB_VemoToolUI_Arrow : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnDoubleClick(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    bool OnTabKey() override;
    bool OnLeftKey() override { return NudgeSelection(0); }
    bool OnRightKey() override { return NudgeSelection(1); }
    bool OnUpKey() override { return NudgeSelection(2); }
    bool OnDownKey() override { return NudgeSelection(3); }

    // A press (inches) on a handle or rotate zone starts that handle's drag; true when taken.
    bool HitTestHandles(double x, double y);
    // Hover over a handle or rotate zone in Advanced mode sets its cursor; true when over one.
    bool UpdateHandleCursor(double x, double y);
    // The selection centre becomes the pivot; the pointer's angle about it is the start angle.
    void PrepareRotation();
    void BeginTopLeftDrag(double x, double y, bool bodyMove);
    void BeginTopDrag(double x, double y);
    void BeginTopRightDrag(double x, double y);
    void BeginRightDrag(double x, double y);
    void BeginBottomRightDrag(double x, double y);
    void BeginBottomDrag(double x, double y);
    void BeginBottomLeftDrag(double x, double y);
    void BeginLeftDrag(double x, double y);
    // One pointer position (client pixels) of the band or of a handle drag.
    void UpdateMarquee(int px, int py);
    void FinishMarquee();
    void FinishTransformDrag();
    // 0 left, 1 right, 2 up, 3 down, by "arrow_key_increment".
    bool NudgeSelection(int direction);

    // The drag began on an object's body rather than on a handle.
    std::uint8_t bodyMove = 0;

private:
    // The handle drags share their start; `mode` is the drag mode 2 to 9.
    void begin_handle_drag(int mode, double x, double y);
    void drag_handle(int px, int py);
    void hover(int px, int py);
    // Repaints the screen from the document layer, the hovered object over it in its highlight.
    void draw_hover(CQB_VemoObject* object);
};
