// The canvas's colour tools: the eyedropper carries the fill and stroke of the object under the
// pointer to the selection, the gradient tool lays a dragged line onto the selection's gradient
// fills. Each change is one undo step.
#pragma once

#include <cstdint>

#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/mode_drag_tool.h"

class CQB_VemoToolUI_EyeDropper : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    // The undo step's label, "Fill/Stroke".
    static constexpr unsigned kFillStrokeString = 918;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    // A client point with the cursor offset added.
    virtual bool SampleAtCursor(int x, int y);
    // Shows (apply false) or applies the fill and stroke of the topmost object at a point in
    // inches, as the "dropper_sample" setting says; false without a page.
    virtual bool Sample(double x, double y, bool apply);
};

// Escape lays the line as a release does.
class CQB_VemoToolUI_Gradient : public tarnix::ui::ModeDragTool {
public:
    explicit CQB_VemoToolUI_Gradient(CQB_VemoControlMatUI* canvas);
    // The undo step's label, "Gradient".
    static constexpr unsigned kGradientString = 843;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    virtual void UpdateGradientLine(int x, int y);
    virtual void FinishGradientLine();

private:
    void drag_step(int px, int py) override { UpdateGradientLine(px, py); }
    void drag_end() override { FinishGradientLine(); }
};
