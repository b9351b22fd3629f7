// The canvas's view and measuring tools: the hand pans, the zoom tools zoom about a click or to a
// dragged rectangle, the ruler measures a dragged line and the lasso selects what a freehand loop
// holds or crosses. None of them edits geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/objects/freehand.h"
#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/mode_drag_tool.h"
#include "ui/panels/tooloptions/option_rules.h"

class CQB_VemoPage;
class CQB_VemoSubPath;

class CQB_VemoToolUI_Hand : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnModifierKeys(std::uint32_t flags) override;
    // Scrolls so the point grabbed at the press follows the pointer (client pixels).
    void PanTo(int x, int y);
};

class CQB_VemoToolUI_Zoom : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    // The rectangle must grow past this many pixels one way before a drag is not a click.
    static constexpr int kClickSlop = 10;
    static constexpr double kClickIn = 1.2;
    static constexpr double kClickOut = 0.8;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    bool OnModifierKeys(std::uint32_t flags) override;
    virtual void UpdateZoomRect(int x, int y);
    virtual void FinishZoom(bool apply);

private:
    ::win::RECT shown_{0, 0, 0, 0};
};

class CQB_VemoToolUI_ZoomOut : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    static constexpr double kStep = 0.8;
    static constexpr double kSmallest = 0.2;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
};

class CQB_VemoToolUI_Ruler : public tarnix::ui::ModeDragTool {
public:
    explicit CQB_VemoToolUI_Ruler(CQB_VemoControlMatUI* canvas);
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    virtual void UpdateMeasure(int x, int y);
    virtual void EraseMeasure();

private:
    void drag_step(int px, int py) override { UpdateMeasure(px, py); }
    void drag_end() override { EraseMeasure(); }
};

// Escape completes the loop as a release does.
class CQB_VemoToolUI_SelectLasso : public tarnix::ui::ModeDragTool {
public:
    explicit CQB_VemoToolUI_SelectLasso(CQB_VemoControlMatUI* canvas);
    ~CQB_VemoToolUI_SelectLasso() override;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    virtual void ExtendLasso(int x, int y);
    virtual void FinishLasso();

private:
    void drag_step(int px, int py) override { ExtendLasso(px, py); }
    void drag_end() override { FinishLasso(); }
    void drop_stroke();
    // The loop in progress; the canvas's strokeObject links to it from the press to the end.
    std::unique_ptr<CQB_VemoObjectShapeFreehandLasso> stroke_;
};

namespace tarnix::ui {

// The end of a ruler line with Shift: turned to the nearest multiple of 45 degrees about the
// start, keeping its length.
void snap_to_45(double x0, double y0, double* x, double* y);

// Replaces the page's selection by what the closed outline (internal units) holds, or with
// `crossing` what it crosses; visible, unlocked top-level objects (groups whole, layers searched
// through). Answers how many were taken.
int select_in_outline(CQB_VemoPage& page, const CQB_VemoSubPath& outline, bool crossing);

}  // namespace tarnix::ui
