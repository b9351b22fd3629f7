// The stroke tools: the freehand pencil, the brush and the eraser. A press starts a stroke the
// canvas links to, each move adds the pointer and shows the stroke so far, and the release (or
// Esc) turns it into geometry: a fitted open path, a filled path, or an erase of the page.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/win_defs.h"
#include "ui/canvas/tool_ui.h"

class CQB_VemoObjectShapeFreehand;
class CQB_VemoObjectShapeFreehandBrush;

class CQB_VemoToolUI_DrawFreehand : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    ~CQB_VemoToolUI_DrawFreehand() override;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;

    // One pointer position (client pixels) of the stroke.
    virtual void UpdateStroke(int x, int y);
    virtual void FinishStroke();

    // The stroke being drawn, null between strokes.
    CQB_VemoObjectShapeFreehand* Stroke() const { return stroke_.get(); }

protected:
    std::unique_ptr<CQB_VemoObjectShapeFreehand> stroke_;
};

class CQB_VemoToolUI_DrawBrush : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    ~CQB_VemoToolUI_DrawBrush() override;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    // Another tool takes over: a stroke in progress is kept and the outline preview taken away.
    void Finish() override;

    virtual void UpdateStroke(int x, int y);
    virtual void FinishStroke();

    // The outline preview: the screen area under it kept in the node layer and put back.
    virtual void RestoreOutlineArea();
    virtual void SaveOutlineArea(double x, double y);
    virtual void DrawOutline(double x, double y);

    CQB_VemoObjectShapeFreehandBrush* Stroke() const { return stroke_.get(); }

    // The screen area saved under the outline, inches; all 0 when nothing is saved.
    double outlineArea[4] = {};
    // The client pixels the next present covers; empty when none.
    ::win::RECT updateRect{0, 0, 0, 0};

protected:
    // The tool's dab shape code and thickness in inches, the thickness capped at the mat.
    virtual int DabShape() const;
    virtual double Thickness() const;
    // Paints the dabs laid since the last step onto the screen buffer.
    virtual void DrawNewDabs();
    // The canvas's update rectangle from the screen buffer to the window, then emptied.
    void present_update();
    // The stroke's end: the link dropped, the canvas redrawn and the pointer shown.
    void end_stroke();
    // The client pixel rectangle of an area in inches.
    ::win::RECT client_rect(const double area[4]) const;

    std::unique_ptr<CQB_VemoObjectShapeFreehandBrush> stroke_;
};

class CQB_VemoToolUI_Erase : public CQB_VemoToolUI_DrawBrush {
public:
    using CQB_VemoToolUI_DrawBrush::CQB_VemoToolUI_DrawBrush;
    ~CQB_VemoToolUI_Erase() override;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;

    void UpdateStroke(int x, int y) override;
    void FinishStroke() override;
    void RestoreOutlineArea() override;
    void DrawOutline(double x, double y) override;

protected:
    int DabShape() const override;
    double Thickness() const override;
    void DrawNewDabs() override;
};

namespace tarnix::ui {
// A brush or eraser thickness (inches) as the tools use it: at most the mat's larger side.
double capped_stroke_thickness(double inches, double mat_width, double mat_height);
}  // namespace tarnix::ui
