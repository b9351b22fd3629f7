// The crop frame, the knife line and the stencil bridge.
#include "ui/canvas/tools/knife_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/kit/box.h"
#include "operations/chop.h"
#include "operations/knife.h"
#include "operations/stencil_bridge.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/tool_drags.h"
#include "ui/canvas/tools/view_tools.h"
#include "ui/host/canvas_host.h"

namespace {

constexpr unsigned kKnifeString = 916;
constexpr unsigned kStencilBridgeString = 919;
constexpr std::uint32_t kPageMode = CQB_UndoAction_Vemo::kSnapshotMode;

// Which frame coordinates a handle sets, and the frame point its grab offset is taken from
// (index into x1, y1, x2, y2), in handle order 1 top-left clockwise to 8 left-middle.
enum : unsigned { kSetX1 = 1, kSetY1 = 2, kSetX2 = 4, kSetY2 = 8 };
struct HandleRule {
    unsigned sets;
    int grab_x;
    int grab_y;
};
constexpr HandleRule kHandles[8] = {
    {kSetX1 | kSetY1, 0, 1}, {kSetY1, 2, 1}, {kSetX2 | kSetY1, 2, 1}, {kSetX2, 2, 1},
    {kSetX2 | kSetY2, 2, 3}, {kSetY2, 2, 3}, {kSetX1 | kSetY2, 0, 3}, {kSetX1, 0, 3}};

void pointer_in_inches(const CQB_VemoControlMatUI& canvas, int* px, int* py, double* x,
                       double* y) {
    canvas.GetCursorPoint(px, py);
    canvas.ClientToDocument(*px, *py, x, y);
}

void order_rect(double r[4]) {
    if (r[0] > r[2]) {
        std::swap(r[0], r[2]);
    }
    if (r[1] > r[3]) {
        std::swap(r[1], r[3]);
    }
}

// The handle's point on the frame, in inches.
void handle_point(const double r[4], int handle, double* x, double* y) {
    const double mx = (r[0] + r[2]) / 2;
    const double my = (r[1] + r[3]) / 2;
    const double points[8][2] = {{r[0], r[1]}, {mx, r[1]},   {r[2], r[1]}, {r[2], my},
                                 {r[2], r[3]}, {mx, r[3]},   {r[0], r[3]}, {r[0], my}};
    *x = points[handle - 1][0];
    *y = points[handle - 1][1];
}

// The first handle (1 to 8) whose square holds the client point, 0 for none.
int handle_at(const CQB_VemoControlMatUI& canvas, const double r[4], int side, int px, int py) {
    const double half = side / 2.0;
    for (int handle = 1; handle <= 8; ++handle) {
        double x = 0, y = 0, cx = 0, cy = 0;
        handle_point(r, handle, &x, &y);
        canvas.DocumentToClient(x, y, &cx, &cy);
        if (std::abs(px - cx) <= half && std::abs(py - cy) <= half) {
            return handle;
        }
    }
    return 0;
}

// One whole-page undo step through the main window; `change` answers whether it changed the
// page, and only then is the step kept.
bool page_step(CQB_VemoControlMatUI& canvas, unsigned name,
               const std::function<bool(CQB_UndoAction_Vemo&)>& change) {
    return canvas.workspace->RecordUndoStep(CQB_WString(name), kPageMode,
                                            [&](CQB_UndoAction_Vemo& action) {
                                                g_change_counter = change(action) ? 1 : 0;
                                            });
}

// Empties the selection and selects what the segment (inches) crosses or lies in.
CQB_VemoSelectionList* select_along(CQB_VemoPage& page, double x1, double y1, double x2,
                                    double y2) {
    page.selection.Clear();
    page.SelectObjectsCrossingLine(x1, y1, x2, y2, nullptr);
    return page.selection.objects.empty() ? nullptr : &page.selection;
}

// The dashed line from the drag's start to (x, y), inches, over the document layer.
void draw_line_feedback(CQB_VemoControlMatUI& canvas, double x, double y, double r, double g,
                        double b) {
    canvas.documentLayer.DrawOnto(nullptr, canvas.screenBuffer, nullptr);
    cairo_t* cr = canvas.screenBuffer.cr;
    if (!cr) {
        return;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    canvas.DocumentToClient(canvas.drag.startX, canvas.drag.startY, &x0, &y0);
    canvas.DocumentToClient(x, y, &x1, &y1);
    tarnix::ui::stroke_dashed_line(cr, x0, y0, x1, y1, r, g, b);
}

// The pointer in inches, turned to 45-degree steps about the drag's start with Shift.
void line_end(const CQB_VemoControlMatUI& canvas, int px, int py, double* x, double* y) {
    canvas.ClientToDocument(px, py, x, y);
    if (canvas.IsShiftKeyDown()) {
        tarnix::ui::snap_to_45(canvas.drag.startX, canvas.drag.startY, x, y);
    }
}

void start_line(CQB_VemoControlMatUI& canvas, std::int32_t mode) {
    int px = 0, py = 0;
    double x = 0, y = 0;
    pointer_in_inches(canvas, &px, &py, &x, &y);
    canvas.BeginDrag(x, y, mode, nullptr);
    canvas.drag.active = 1;
    // The selection frame goes: these tools choose their own objects.
    canvas.documentLayer.DrawOnto(nullptr, canvas.screenBuffer, nullptr);
    canvas.PresentScreen();
}

}  // namespace

namespace tarnix::ui {

bool crop_page(CQB_VemoControlMatUI& canvas, const double rect[4], bool selection_only) {
    CQB_VemoPage* page = canvas.current_page();
    if (!page || !page->GetRoot()) {
        return false;
    }
    CQB_VemoObjectUtilsChop chop;
    // Hidden and locked objects are left alone, as the other cutting tools leave them.
    chop.skipHiddenAndLocked = true;
    if (selection_only) {
        chop.sources = page->selection.objects;
    } else {
        for (const auto& child : page->GetRoot()->children) {
            chop.sources.push_back(child.get());
        }
    }
    CQB_VemoObjectUtilsBase::ObjectList targets;
    CollectChopTargets(chop.sources, &targets, true);
    if (targets.empty()) {
        return false;
    }
    return page_step(canvas, kKnifeString, [&](CQB_UndoAction_Vemo&) {
        page->selection.Clear();
        chop.SplitByRectangle(rect);
        return true;
    });
}

int knife_page(CQB_VemoControlMatUI& canvas, double x1, double y1, double x2, double y2) {
    CQB_VemoPage* page = canvas.current_page();
    CQB_VemoSelectionList* selection = page ? select_along(*page, x1, y1, x2, y2) : nullptr;
    if (!selection) {
        return 0;
    }
    int cut = 0;
    page_step(canvas, kKnifeString, [&](CQB_UndoAction_Vemo&) {
        tarnix::document::PushDownRootTransforms(*selection);
        CQB_VemoObjectUtilsKnife knife;
        knife.sources = selection->objects;
        selection->Clear();
        cut = knife.Cut({x1, y1}, {x2, y2});
        return cut > 0;
    });
    return cut;
}

int bridge_page(CQB_VemoControlMatUI& canvas, double x1, double y1, double x2, double y2,
                double width, bool negative) {
    CQB_VemoPage* page = canvas.current_page();
    CQB_VemoSelectionList* selection = page ? select_along(*page, x1, y1, x2, y2) : nullptr;
    if (!selection) {
        return 0;
    }
    int changed = 0;
    page_step(canvas, kStencilBridgeString, [&](CQB_UndoAction_Vemo& action) {
        tarnix::document::PushDownRootTransforms(*selection);
        CQB_VemoObjectUtilsStencilBridge bridge;
        for (CQB_VemoObject* object : selection->objects) {
            bridge.AddLeafObjects(object, 0);
        }
        selection->Clear();
        changed = bridge.Bridge(page, {x1, y1}, {x2, y2}, width, negative, &action);
        return changed > 0;
    });
    return changed;
}

}  // namespace tarnix::ui

// ---- crop ---------------------------------------------------------------------------------------

void CQB_VemoToolUI_Crop::Finish() {
    canvas->drag.cropFrameShown = 0;
    hoverHandle = 0;
}

void CQB_VemoToolUI_Crop::start_drag(double x, double y, std::int32_t mode) {
    canvas->BeginDrag(x, y, mode, nullptr);
    canvas->drag.active = 1;
}

void CQB_VemoToolUI_Crop::show_frame() {
    const double* r = canvas->drag.cropRect;
    canvas->DrawCropFrame(canvas->screenBuffer, tarnix::geometry::Box{r[0], r[1], r[2], r[3]});
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
}

bool CQB_VemoToolUI_Crop::OnButtonDown(int, int, std::uint32_t) {
    int px = 0, py = 0;
    double x = 0, y = 0;
    pointer_in_inches(*canvas, &px, &py, &x, &y);
    CQB_VemoDragState& drag = canvas->drag;
    if (!drag.cropFrameShown) {
        start_drag(x, y, kDragNewCropFrame);
        return true;
    }
    if (HitTestHandles(px, py)) {
        return true;
    }
    const double* r = drag.cropRect;
    if (x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) {
        drag.grabOffsetX = x - r[0];
        drag.grabOffsetY = y - r[1];
        start_drag(x, y, kDragMoveCropFrame);
    }
    return true;
}

bool CQB_VemoToolUI_Crop::HitTestHandles(int x, int y) {
    CQB_VemoDragState& drag = canvas->drag;
    const int handle = handle_at(*canvas, drag.cropRect, handleSize, x, y);
    if (handle == 0) {
        return false;
    }
    double dx = 0, dy = 0;
    canvas->ClientToDocument(x, y, &dx, &dy);
    const HandleRule& rule = kHandles[handle - 1];
    drag.grabOffsetX = dx - drag.cropRect[rule.grab_x];
    drag.grabOffsetY = dy - drag.cropRect[rule.grab_y];
    start_drag(dx, dy, kDragHandleTopLeft + handle - 1);
    return true;
}

void CQB_VemoToolUI_Crop::DragHandle(int handle, double x, double y) {
    double* r = canvas->drag.cropRect;
    const unsigned sets = kHandles[handle - 1].sets;
    if (sets & kSetX1) r[0] = x;
    if (sets & kSetY1) r[1] = y;
    if (sets & kSetX2) r[2] = x;
    if (sets & kSetY2) r[3] = y;
    // Past the opposite side the sides trade names, and the drag goes on as the mirrored
    // handle: the side under the pointer keeps following it instead of the frame collapsing
    // onto the pointer at the next step.
    int mirrored = handle;
    if (r[0] > r[2]) {
        static constexpr int kAcross[9] = {0, 3, 2, 1, 8, 7, 6, 5, 4};
        mirrored = kAcross[mirrored];
    }
    if (r[1] > r[3]) {
        static constexpr int kUpDown[9] = {0, 7, 6, 5, 4, 3, 2, 1, 8};
        mirrored = kUpDown[mirrored];
    }
    order_rect(r);
    if (mirrored != handle && canvas->captureMode == kDragHandleTopLeft + handle - 1) {
        canvas->captureMode = canvas->drag.dragMode = kDragHandleTopLeft + mirrored - 1;
    }
}

bool CQB_VemoToolUI_Crop::OnMouseMove(int, int, std::uint32_t) {
    int px = 0, py = 0;
    double x = 0, y = 0;
    pointer_in_inches(*canvas, &px, &py, &x, &y);
    CQB_VemoDragState& drag = canvas->drag;
    const std::int32_t mode = canvas->captureMode;
    if (mode >= kDragHandleTopLeft && mode <= kDragHandleLeft) {
        DragHandle(mode - kDragHandleTopLeft + 1, x - drag.grabOffsetX, y - drag.grabOffsetY);
        show_frame();
    } else if (mode == kDragMoveCropFrame) {
        MoveFrame(x, y);
    } else if (mode == kDragNewCropFrame) {
        DragNewFrame(x, y);
    } else if (drag.cropFrameShown && UpdateHoverHandle(px, py)) {
        const double* r = drag.cropRect;
        canvas->DrawCropFrame(canvas->screenBuffer,
                              tarnix::geometry::Box{r[0], r[1], r[2], r[3]});
        canvas->PresentScreen();
    }
    return true;
}

bool CQB_VemoToolUI_Crop::OnButtonUp(int, int, std::uint32_t) {
    hoverHandle = 0;
    canvas->EndDrag(false);
    return true;
}

void CQB_VemoToolUI_Crop::MoveFrame(double px, double py) {
    double* r = canvas->drag.cropRect;
    const double width = r[2] - r[0];
    const double height = r[3] - r[1];
    r[0] = px - canvas->drag.grabOffsetX;
    r[1] = py - canvas->drag.grabOffsetY;
    r[2] = r[0] + width;
    r[3] = r[1] + height;
    order_rect(r);
    show_frame();
}

void CQB_VemoToolUI_Crop::DragNewFrame(double px, double py) {
    CQB_VemoDragState& drag = canvas->drag;
    if (!drag.cropFrameShown) {
        double sx = 0, sy = 0, cx = 0, cy = 0;
        canvas->DocumentToClient(drag.startX, drag.startY, &sx, &sy);
        canvas->DocumentToClient(px, py, &cx, &cy);
        if (std::abs(cx - sx) <= kNewFrameSlop && std::abs(cy - sy) <= kNewFrameSlop) {
            return;
        }
    }
    drag.cropFrameShown = 1;
    double* r = drag.cropRect;
    r[0] = drag.startX;
    r[1] = drag.startY;
    r[2] = px;
    r[3] = py;
    order_rect(r);
    drag.currentX = px;
    drag.currentY = py;
    show_frame();
}

bool CQB_VemoToolUI_Crop::UpdateHoverHandle(int px, int py) {
    const int before = hoverHandle;
    hoverHandle = handle_at(*canvas, canvas->drag.cropRect, handleSize, px, py);
    return hoverHandle != 0 || before != 0;
}

bool CQB_VemoToolUI_Crop::OnEscapeKey() {
    if (canvas->captureMode != 0) {
        canvas->EndDrag(false);
    }
    Finish();
    canvas->Redraw(0);
    return true;
}

bool CQB_VemoToolUI_Crop::ApplyCrop() {
    CQB_VemoDragState& drag = canvas->drag;
    if (!drag.cropFrameShown) {
        return false;
    }
    drag.cropFrameShown = 0;
    hoverHandle = 0;
    if (!tarnix::ui::crop_page(*canvas, drag.cropRect, GetAppSettings().crop_selection)) {
        canvas->workspace->RefreshLayersPanel(false);
        canvas->Redraw(0);
    }
    return true;
}

// ---- knife --------------------------------------------------------------------------------------

bool CQB_VemoToolUI_Cut::OnButtonDown(int, int, std::uint32_t) {
    start_line(*canvas, kDragKnife);
    return true;
}

bool CQB_VemoToolUI_Cut::OnMouseMove(int, int, std::uint32_t) {
    return tarnix::ui::drag_move(*canvas, kDragKnife,
                                 [this](int px, int py) { UpdateLine(px, py); });
}

bool CQB_VemoToolUI_Cut::OnButtonUp(int, int, std::uint32_t) {
    return tarnix::ui::release_drag(*canvas, kDragKnife, [this] { FinishLine(); });
}

void CQB_VemoToolUI_Cut::UpdateLine(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    line_end(*canvas, px, py, &drag.currentX, &drag.currentY);
    draw_line_feedback(*canvas, drag.currentX, drag.currentY, 1, 0, 0);
    canvas->PresentScreen();
}

int CQB_VemoToolUI_Cut::FinishLine() {
    const CQB_VemoDragState& drag = canvas->drag;
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    const int cut =
        tarnix::ui::knife_page(*canvas, drag.startX, drag.startY, drag.currentX, drag.currentY);
    canvas->PresentScreen();
    return cut;
}

// ---- stencil bridge -----------------------------------------------------------------------------

bool CQB_VemoToolUI_StencilBridge::OnButtonDown(int, int, std::uint32_t) {
    start_line(*canvas, kDragStencilBridge);
    return true;
}

bool CQB_VemoToolUI_StencilBridge::OnMouseMove(int, int, std::uint32_t) {
    return tarnix::ui::drag_move(*canvas, kDragStencilBridge,
                                 [this](int px, int py) { UpdateBridge(px, py); });
}

bool CQB_VemoToolUI_StencilBridge::OnButtonUp(int, int, std::uint32_t) {
    return tarnix::ui::release_drag(*canvas, kDragStencilBridge, [this] { ApplyBridge(); });
}

bool CQB_VemoToolUI_StencilBridge::OnEscapeKey() {
    if (canvas->captureMode == kDragStencilBridge) {
        canvas->EndDrag(false);
        canvas->Redraw(0);
    }
    return true;
}

void CQB_VemoToolUI_StencilBridge::UpdateBridge(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    line_end(*canvas, px, py, &drag.currentX, &drag.currentY);
    draw_line_feedback(*canvas, drag.currentX, drag.currentY, 0, 0, 1);
    // The band's outline, solid dark blue, half the width to each side of the line.
    cairo_t* cr = canvas->screenBuffer.cr;
    const double dx = drag.currentX - drag.startX;
    const double dy = drag.currentY - drag.startY;
    const double length = std::hypot(dx, dy);
    if (cr && length > 0) {
        const double h = GetAppSettings().stencil_width / 2;
        const double nx = dy / length * h;
        const double ny = -dx / length * h;
        const double corners[4][2] = {{drag.startX + nx, drag.startY + ny},
                                      {drag.currentX + nx, drag.currentY + ny},
                                      {drag.currentX - nx, drag.currentY - ny},
                                      {drag.startX - nx, drag.startY - ny}};
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 136 / 255.0);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < 4; ++i) {
            double cx = 0, cy = 0;
            canvas->DocumentToClient(corners[i][0], corners[i][1], &cx, &cy);
            i == 0 ? cairo_move_to(cr, cx, cy) : cairo_line_to(cr, cx, cy);
        }
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    canvas->PresentScreen();
}

int CQB_VemoToolUI_StencilBridge::ApplyBridge() {
    const CQB_VemoDragState& drag = canvas->drag;
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    const CQB_AppSettings& settings = GetAppSettings();
    const int changed =
        tarnix::ui::bridge_page(*canvas, drag.startX, drag.startY, drag.currentX, drag.currentY,
                                settings.stencil_width, settings.stencil_neg);
    if (changed == 0) {
        canvas->DrawSelectionFrame(canvas->screenBuffer);
        canvas->PresentScreen();
    }
    return changed;
}
