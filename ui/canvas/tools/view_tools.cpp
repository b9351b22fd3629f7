// The hand, zoom, zoom-out, ruler and lasso tools.
#include "ui/canvas/tools/view_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include <cairo.h>

#include "document/doc/document.h"
#include "document/objects/freehand.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/selection_list_sink.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/path/path_list.h"
#include "ui/canvas/client_rect.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/tool_drags.h"
#include "ui/host/canvas_host.h"

using tarnix::ui::drag_client_box;
using tarnix::ui::grown;
using tarnix::ui::united;
using ::win::RECT;

namespace {

// The search flag that takes what crosses the outline instead of what lies inside it.
constexpr std::uint32_t kCrossing = 0x100;
// The ruler's line shares its drag mode with the gradient tool's.
constexpr std::int32_t kDragRuler = kDragGradient;
// The hand's own cursor, and the grabbing hand shown while it drags.
constexpr int kOpenHandCursor = 12;
constexpr int kGrabbingCursor = 13;

// Copies a client rectangle of the document layer into the screen buffer.
void restore_from_document(CQB_VemoControlMatUI& canvas, const RECT& r) {
    if (!canvas.screenBuffer.cr || r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    canvas.documentLayer.DrawSurfaceRect(r.left, r.top, r.left, r.top, r.right - r.left,
                                         r.bottom - r.top, canvas.screenBuffer);
}

void show_pointer(CQB_VemoControlMatUI& canvas, double x, double y) {
    const double factor = canvas.GetUnitFactor();
    canvas.workspace->ShowCursorPosition(x * factor, y * factor);
}

// Ctrl over the hand or zoom chosen by itself (not lent by another tool) lends the arrow.
bool lends_arrow(CQB_VemoControlMatUI& canvas, std::uint32_t flags) {
    if (!(flags & CQB_VemoControlMatUI::kControlFlag) || canvas.toolStack.size() > 1) {
        return false;
    }
    canvas.BeginTemporaryArrow();
    return true;
}

bool starts_drag(CQB_VemoControlMatUI& canvas, int mode) {
    double x = 0;
    double y = 0;
    canvas.GetCursorDocumentPoint(&x, &y);
    canvas.drag.movedSincePress = 0;
    canvas.BeginDrag(x, y, mode, nullptr);
    canvas.drag.active = 1;
    return true;
}

}  // namespace

// ---- hand ---------------------------------------------------------------------------------------

bool CQB_VemoToolUI_Hand::OnButtonDown(int, int, std::uint32_t) {
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    starts_drag(*canvas, kDragHand);
    canvas->drag.originX = px;
    canvas->drag.originY = py;
    canvas->SetCursorKind(kGrabbingCursor, false);
    return true;
}

bool CQB_VemoToolUI_Hand::OnMouseMove(int, int, std::uint32_t) {
    if (canvas->captureMode == kDragHand) {
        int px = 0;
        int py = 0;
        canvas->GetCursorPoint(&px, &py);
        PanTo(px, py);
    }
    return false;
}

bool CQB_VemoToolUI_Hand::OnButtonUp(int, int, std::uint32_t) {
    canvas->EndDrag(false);
    // The open hand again; a release that ends a loan gives the lender's cursor after this.
    canvas->SetCursorKind(kOpenHandCursor, false);
    return true;
}

bool CQB_VemoToolUI_Hand::OnModifierKeys(std::uint32_t flags) {
    if (lends_arrow(*canvas, flags)) {
        return true;
    }
    if (!(flags & CQB_VemoControlMatUI::kControlFlag)) {
        return false;
    }
    // Lent over the arrow or node tool, the hand gives way to the zoom on Ctrl.
    const int base = canvas->toolStack.front();
    if (base == 0 || base == 1) {
        canvas->BeginTemporaryZoom();
        return true;
    }
    return false;
}

void CQB_VemoToolUI_Hand::PanTo(int x, int y) {
    CQB_VemoDragState& drag = canvas->drag;
    int sx = 0;
    int sy = 0;
    canvas->workspace->GetScrollPosition(&sx, &sy);
    canvas->workspace->SetScrollPosition(sx - static_cast<int>(x - drag.originX),
                                         sy - static_cast<int>(y - drag.originY));
    drag.originX = x;
    drag.originY = y;
}

// ---- zoom ---------------------------------------------------------------------------------------

bool CQB_VemoToolUI_Zoom::OnButtonDown(int, int, std::uint32_t) {
    shown_ = RECT{0, 0, 0, 0};
    return starts_drag(*canvas, kDragZoomRect);
}

bool CQB_VemoToolUI_Zoom::OnMouseMove(int, int, std::uint32_t) {
    return tarnix::ui::drag_move(*canvas, kDragZoomRect,
                                 [this](int px, int py) { UpdateZoomRect(px, py); });
}

bool CQB_VemoToolUI_Zoom::OnButtonUp(int, int, std::uint32_t) {
    return tarnix::ui::end_drag(*canvas, kDragZoomRect, [this] { FinishZoom(true); });
}

bool CQB_VemoToolUI_Zoom::OnEscapeKey() {
    return tarnix::ui::end_drag(*canvas, kDragZoomRect, [this] { FinishZoom(false); });
}

bool CQB_VemoToolUI_Zoom::OnModifierKeys(std::uint32_t flags) {
    if (lends_arrow(*canvas, flags)) {
        return true;
    }
    // Alt carries the Shift bit too.
    if (flags & CQB_VemoControlMatUI::kShiftFlag) {
        canvas->BeginTemporaryZoomOut();
        return true;
    }
    return false;
}

void CQB_VemoToolUI_Zoom::UpdateZoomRect(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    // Space moves the rectangle instead of growing it, unless Space has lent the hand.
    if (canvas->IsSpaceDown() && canvas->toolStack.size() <= 1) {
        drag.startX += x - drag.currentX;
        drag.startY += y - drag.currentY;
    }
    drag.currentX = x;
    drag.currentY = y;
    const RECT box = drag_client_box(*canvas);
    if (!drag.movedSincePress && box.right - box.left <= kClickSlop &&
        box.bottom - box.top <= kClickSlop) {
        return;
    }
    drag.movedSincePress = 1;
    show_pointer(*canvas, x, y);
    const RECT before = grown(shown_, 2);
    restore_from_document(*canvas, before);
    if (cairo_t* cr = canvas->screenBuffer.cr) {
        canvas->DrawSelectionFrame(canvas->screenBuffer);
        tarnix::ui::begin_dashed_feedback(cr, cairo_get_line_width(cr));
        cairo_rectangle(cr, box.left + 0.5, box.top + 0.5, box.right - box.left,
                        box.bottom - box.top);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    shown_ = box;
    const RECT both = united(before, grown(box, 2));
    canvas->PresentRect(&both);
}

void CQB_VemoToolUI_Zoom::FinishZoom(bool apply) {
    CQB_VemoDragState& drag = canvas->drag;
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    if (!apply) {
        canvas->Redraw(0);
    } else if (drag.movedSincePress) {
        const tarnix::geometry::Box rect{
            std::min(drag.startX, drag.currentX) * kInternalUnitsPerInch,
            std::min(drag.startY, drag.currentY) * kInternalUnitsPerInch,
            std::max(drag.startX, drag.currentX) * kInternalUnitsPerInch,
            std::max(drag.startY, drag.currentY) * kInternalUnitsPerInch};
        const double before = canvas->zoom;
        const double fitted = canvas->ZoomToRect(rect);
        // The fitted factor is kept only inside the range the main window accepts; outside it
        // the view goes back to the document's own.
        if (fitted > 0.01 && fitted < 100) {
            canvas->workspace->SetZoom(fitted, (rect.x1 + rect.x2) / 2 / kInternalUnitsPerInch,
                                       (rect.y1 + rect.y2) / 2 / kInternalUnitsPerInch);
        } else {
            canvas->ZoomAt(document ? document->zoom : before,
                           (rect.x1 + rect.x2) / 2 / kInternalUnitsPerInch,
                           (rect.y1 + rect.y2) / 2 / kInternalUnitsPerInch);
        }
    } else if (document) {
        const double factor = canvas->IsAltDown() ? kClickOut : kClickIn;
        canvas->workspace->SetZoom(document->zoom * factor, std::min(drag.startX, drag.currentX),
                                   std::min(drag.startY, drag.currentY));
    }
    shown_ = RECT{0, 0, 0, 0};
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    show_pointer(*canvas, x, y);
}

// ---- zoom-out -----------------------------------------------------------------------------------

bool CQB_VemoToolUI_ZoomOut::OnButtonDown(int, int, std::uint32_t) {
    const CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    if (document) {
        canvas->workspace->SetZoom(std::max(kSmallest, document->zoom * kStep), x, y);
    }
    show_pointer(*canvas, x, y);
    return true;
}

// ---- ruler --------------------------------------------------------------------------------------

CQB_VemoToolUI_Ruler::CQB_VemoToolUI_Ruler(CQB_VemoControlMatUI* canvas)
    : ModeDragTool(canvas, kDragRuler) {}

bool CQB_VemoToolUI_Ruler::OnButtonDown(int, int, std::uint32_t) {
    starts_drag(*canvas, kDragRuler);
    CQB_Rect selection{};
    if (!canvas->current_page() || !canvas->GetSelectionRectInClient(&selection)) {
        selection = CQB_Rect{};
    }
    const RECT area =
        grown(RECT{selection.left, selection.top, selection.right, selection.bottom}, 8);
    restore_from_document(*canvas, area);
    canvas->PresentRect(&area);
    return true;
}

void CQB_VemoToolUI_Ruler::UpdateMeasure(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    if (canvas->IsShiftKeyDown()) {
        tarnix::ui::snap_to_45(drag.startX, drag.startY, &x, &y);
    }
    const RECT before = grown(drag_client_box(*canvas), 10);
    restore_from_document(*canvas, before);
    drag.currentX = x;
    drag.currentY = y;
    if (cairo_t* cr = canvas->screenBuffer.cr) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        canvas->DocumentToClient(drag.startX, drag.startY, &x0, &y0);
        canvas->DocumentToClient(x, y, &x1, &y1);
        tarnix::ui::stroke_dashed_line(cr, x0, y0, x1, y1);
    }
    canvas->workspace->ShowMeasure(drag.startX, drag.startY, x, y);
    const RECT both = united(before, grown(drag_client_box(*canvas), 1));
    canvas->PresentRect(&both);
}

void CQB_VemoToolUI_Ruler::EraseMeasure() {
    restore_from_document(*canvas, grown(drag_client_box(*canvas), 10));
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    canvas->PresentScreen();
}

// ---- lasso --------------------------------------------------------------------------------------

CQB_VemoToolUI_SelectLasso::CQB_VemoToolUI_SelectLasso(CQB_VemoControlMatUI* canvas)
    : ModeDragTool(canvas, kDragLasso) {}

CQB_VemoToolUI_SelectLasso::~CQB_VemoToolUI_SelectLasso() {
    drop_stroke();
}

void CQB_VemoToolUI_SelectLasso::drop_stroke() {
    if (stroke_ && canvas->strokeObject == stroke_.get()) {
        canvas->strokeObject = nullptr;
    }
    stroke_.reset();
}

bool CQB_VemoToolUI_SelectLasso::OnButtonDown(int, int, std::uint32_t) {
    starts_drag(*canvas, kDragLasso);
    drop_stroke();
    stroke_ = std::make_unique<CQB_VemoObjectShapeFreehandLasso>();
    stroke_->AddPoint(canvas->drag.startX, canvas->drag.startY);
    canvas->strokeObject = stroke_.get();
    return true;
}

void CQB_VemoToolUI_SelectLasso::ExtendLasso(int px, int py) {
    CQB_VemoObjectShapeFreehandLasso* stroke = stroke_.get();
    if (!stroke) {
        return;
    }
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    CQB_VemoDragState& drag = canvas->drag;
    const double lastX = drag.currentX;
    const double lastY = drag.currentY;
    stroke->AddPoint(x, y);
    drag.currentX = x;
    drag.currentY = y;
    if (cairo_t* cr = canvas->screenBuffer.cr) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        canvas->DocumentToClient(lastX, lastY, &x0, &y0);
        canvas->DocumentToClient(x, y, &x1, &y1);
        tarnix::ui::stroke_dashed_line(cr, x0, y0, x1, y1);
        const RECT r{static_cast<int>(std::min(x0, x1)) - 2, static_cast<int>(std::min(y0, y1)) - 2,
                     static_cast<int>(std::max(x0, x1)) + 3, static_cast<int>(std::max(y0, y1)) + 3};
        canvas->PresentRect(&r);
    }
}

void CQB_VemoToolUI_SelectLasso::FinishLasso() {
    CQB_VemoObjectShapeFreehandLasso* stroke = stroke_.get();
    CQB_VemoPage* page = canvas->current_page();
    if (stroke && page) {
        std::unique_ptr<CQB_VemoObjectShape> shape = stroke->BuildShape();
        if (shape && !shape->path_list.subPaths.empty()) {
            tarnix::ui::select_in_outline(*page, *shape->path_list.subPaths.front(),
                                          canvas->IsShiftKeyDown());
            canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
            canvas->DrawSelectionFrame(canvas->screenBuffer);
            canvas->PresentScreen();
            canvas->workspace->OnSelectionChanged(&page->selection, 0);
        }
    }
    drop_stroke();
}

namespace tarnix::ui {

void snap_to_45(double x0, double y0, double* x, double* y) {
    const double dx = *x - x0;
    const double dy = *y - y0;
    const double length = std::hypot(dx, dy);
    const double a = std::atan2(dy, dx) * 180 / std::numbers::pi;
    const int q = static_cast<int>(a / 45);
    const int o = static_cast<int>(a) % 45;
    const int turns = o >= 23 ? q + 1 : (o <= -23 ? q - 1 : q);
    const double snapped = turns * 45 * std::numbers::pi / 180;
    *x = x0 + length * std::cos(snapped);
    *y = y0 + length * std::sin(snapped);
}

int select_in_outline(CQB_VemoPage& page, const CQB_VemoSubPath& outline, bool crossing) {
    page.selection.Clear();
    CQB_VemoObject* root = page.GetRoot();
    if (!root) {
        return 0;
    }
    document::SelectionListSink sink(page.selection);
    return root->CollectInSubPath(outline, &sink, crossing ? kCrossing : 0);
}

}  // namespace tarnix::ui
