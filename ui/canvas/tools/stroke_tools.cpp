// The stroke tools: the press that starts a stroke, the steps that draw only what each move
// added, the outline that follows the pointer between strokes, and the release that turns the
// stroke into a placed path or an erase of the page.
#include "ui/canvas/tools/stroke_tools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/freehand.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/client_rect.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/tool_drags.h"
#include "ui/host/canvas_host.h"

using tarnix::ui::client_box;
using tarnix::ui::grown;
using ::win::RECT;

namespace {

// "Add shape", "Erase" and the refusal of a stroke too large to trace.
constexpr unsigned kAddShapeString = 598;
constexpr unsigned kEraseString = 928;
constexpr unsigned kStrokeTooLargeString = 9133;
constexpr int kUpdateMargin = 8;
constexpr double kPencilSmoothing = 20.0;
constexpr int kSquareDab = 1;

bool is_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT united(const RECT& a, const RECT& b) {
    return tarnix::ui::united_unless(a, b, is_empty);
}

// The press of every stroke tool: the pointer in inches and the stroke's drag begun.
void begin_stroke_drag(CQB_VemoControlMatUI& canvas, double* x, double* y) {
    int px = 0;
    int py = 0;
    canvas.GetCursorPoint(&px, &py);
    canvas.ClientToDocument(px, py, x, y);
    canvas.BeginDrag(*x, *y, kDragBrush, nullptr);
    canvas.drag.active = 1;
}

// A move of a stroke: the pointer in inches. The first point only starts the track (false, as
// without a stroke); after it the caller adds the point and draws the piece it makes.
bool continues_stroke(CQB_VemoControlMatUI& canvas, CQB_VemoObjectShapeFreehand* stroke, int px,
                      int py, double* x, double* y) {
    if (!stroke) {
        return false;
    }
    canvas.ClientToDocument(px, py, x, y);
    if (stroke->track.empty()) {
        stroke->AddPoint(*x, *y);
        return false;
    }
    return true;
}

void show_pointer(CQB_VemoControlMatUI& canvas) {
    int px = 0;
    int py = 0;
    canvas.GetCursorPoint(&px, &py);
    double x = 0;
    double y = 0;
    canvas.ClientToDocument(px, py, &x, &y);
    const double factor = canvas.GetUnitFactor();
    canvas.workspace->ShowCursorPosition(x * factor, y * factor);
}

// Places a finished path as the one "Add shape" step; the page takes it.
void place(CQB_VemoControlMatUI& canvas, std::unique_ptr<CQB_VemoObjectShape> shape) {
    if (shape && canvas.workspace->AddObjectToPage(shape.get(), 0, 0, 0)) {
        (void)shape.release();
    }
}

// The client pixels of the dabs not drawn yet.
RECT pending_box(const CQB_VemoControlMatUI& canvas,
                 const CQB_VemoObjectShapeFreehandBrush& stroke) {
    RECT box{0, 0, 0, 0};
    for (const auto& dab : stroke.pending_dabs) {
        box =
            united(box, client_box(canvas, dab->x1 / kInternalUnitsPerInch,
                                   dab->y1 / kInternalUnitsPerInch, dab->x2 / kInternalUnitsPerInch,
                                   dab->y2 / kInternalUnitsPerInch));
    }
    return is_empty(box) ? box : grown(box, 1);
}

// Moves the pending dabs to the drawn ones without drawing them.
void mark_drawn(CQB_VemoObjectShapeFreehandBrush& stroke) {
    CQB_DrawContext none;
    stroke.DrawStroke(none);
}

}  // namespace

namespace tarnix::ui {

double capped_stroke_thickness(double inches, double mat_width, double mat_height) {
    const double largest = std::max(mat_width, mat_height);
    if (std::isfinite(largest) && largest > 0 && inches > largest) {
        return largest;
    }
    return inches;
}

}  // namespace tarnix::ui

// ---- pencil -------------------------------------------------------------------------------------

CQB_VemoToolUI_DrawFreehand::~CQB_VemoToolUI_DrawFreehand() {
    if (stroke_ && canvas->strokeObject == stroke_.get()) {
        canvas->strokeObject = nullptr;
    }
}

bool CQB_VemoToolUI_DrawFreehand::OnButtonDown(int, int, std::uint32_t) {
    double x = 0;
    double y = 0;
    begin_stroke_drag(*canvas, &x, &y);
    stroke_ = std::make_unique<CQB_VemoObjectShapeFreehand>();
    stroke_->fit_tolerance = kPencilSmoothing;
    stroke_->AddPoint(x, y);
    canvas->strokeObject = stroke_.get();
    return true;
}

bool CQB_VemoToolUI_DrawFreehand::OnButtonUp(int, int, std::uint32_t) {
    return tarnix::ui::release_drag(*canvas, kDragBrush, [this] { FinishStroke(); });
}

bool CQB_VemoToolUI_DrawFreehand::OnMouseMove(int, int, std::uint32_t) {
    return tarnix::ui::drag_move(*canvas, kDragBrush,
                                 [this](int px, int py) { UpdateStroke(px, py); });
}

// Esc keeps the stroke, as a release does.
bool CQB_VemoToolUI_DrawFreehand::OnEscapeKey() {
    if (canvas->captureMode != kDragBrush) {
        return false;
    }
    return OnButtonUp(0, 0, 0);
}

void CQB_VemoToolUI_DrawFreehand::UpdateStroke(int px, int py) {
    double x = 0;
    double y = 0;
    if (!continues_stroke(*canvas, stroke_.get(), px, py, &x, &y)) {
        return;
    }
    const double lastX = stroke_->track.back()->x / kInternalUnitsPerInch;
    const double lastY = stroke_->track.back()->y / kInternalUnitsPerInch;
    stroke_->AddPoint(x, y);
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr == nullptr) {
        return;
    }
    cairo_save(screen.cr);
    canvas->ApplyViewTransform(screen);
    cairo_set_source_rgb(screen.cr, 0, 0, 0);
    cairo_set_line_width(screen.cr, 1);
    cairo_move_to(screen.cr, lastX * kInternalUnitsPerInch, lastY * kInternalUnitsPerInch);
    cairo_line_to(screen.cr, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
    cairo_stroke(screen.cr);
    cairo_restore(screen.cr);
    const RECT segment = grown(client_box(*canvas, std::min(lastX, x), std::min(lastY, y),
                                          std::max(lastX, x), std::max(lastY, y)),
                               2);
    canvas->PresentRect(&segment);
}

void CQB_VemoToolUI_DrawFreehand::FinishStroke() {
    if (stroke_ && canvas->current_page()) {
        const double smoothing = GetAppSettings().freehand_smooth;
        stroke_->fit_tolerance = smoothing > 0 ? smoothing : 0;
        if (std::unique_ptr<CQB_VemoObjectShape> shape = stroke_->BuildShape()) {
            GetGlobalAppearanceStyle().ApplyStrokeTo(*shape);
            shape->SetFillType(0);
            place(*canvas, std::move(shape));
        }
    }
    if (canvas->strokeObject == stroke_.get()) {
        canvas->strokeObject = nullptr;
    }
    stroke_.reset();
    canvas->Redraw(0);
    show_pointer(*canvas);
}

// ---- brush --------------------------------------------------------------------------------------

CQB_VemoToolUI_DrawBrush::~CQB_VemoToolUI_DrawBrush() {
    if (stroke_ && canvas->strokeObject == stroke_.get()) {
        canvas->strokeObject = nullptr;
    }
}

int CQB_VemoToolUI_DrawBrush::DabShape() const {
    return GetAppSettings().brush_shape == kSquareDab ? kSquareDab : 0;
}

double CQB_VemoToolUI_DrawBrush::Thickness() const {
    return tarnix::ui::capped_stroke_thickness(GetAppSettings().brush_thick, canvas->matWidth,
                                               canvas->matHeight);
}

RECT CQB_VemoToolUI_DrawBrush::client_rect(const double area[4]) const {
    return client_box(*canvas, area[0], area[1], area[2], area[3]);
}

bool CQB_VemoToolUI_DrawBrush::OnButtonDown(int, int, std::uint32_t) {
    double x = 0;
    double y = 0;
    begin_stroke_drag(*canvas, &x, &y);
    stroke_ = std::make_unique<CQB_VemoObjectShapeFreehandBrush>();
    stroke_->SetBrush(DabShape(), Thickness());
    stroke_->AddPoint(x, y);
    canvas->strokeObject = stroke_.get();
    RestoreOutlineArea();
    DrawNewDabs();
    SaveOutlineArea(x, y);
    DrawOutline(x, y);
    present_update();
    return true;
}

bool CQB_VemoToolUI_DrawBrush::OnButtonUp(int, int, std::uint32_t) {
    if (canvas->captureMode == kDragBrush) {
        std::fill(std::begin(outlineArea), std::end(outlineArea), 0.0);
        FinishStroke();
    }
    canvas->EndDrag(false);
    if (canvas->screenBuffer.cr) {
        cairo_set_fill_rule(canvas->screenBuffer.cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    return true;
}

bool CQB_VemoToolUI_DrawBrush::OnMouseMove(int, int, std::uint32_t) {
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    if (canvas->captureMode == kDragBrush) {
        UpdateStroke(px, py);
        return false;
    }
    // No button held: the outline follows the pointer.
    RestoreOutlineArea();
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    SaveOutlineArea(x, y);
    DrawOutline(x, y);
    present_update();
    return true;
}

bool CQB_VemoToolUI_DrawBrush::OnEscapeKey() {
    if (canvas->captureMode != kDragBrush) {
        return false;
    }
    return OnButtonUp(0, 0, 0);
}

void CQB_VemoToolUI_DrawBrush::Finish() {
    if (canvas->captureMode == kDragBrush) {
        OnButtonUp(0, 0, 0);
    }
    // The area under the outline goes back on screen, and the next hover of this tool starts
    // from the screen as it will be then, not from the node layer as it is now.
    if (std::any_of(std::begin(outlineArea), std::end(outlineArea),
                    [](double v) { return v != 0; })) {
        RestoreOutlineArea();
        present_update();
        std::fill(std::begin(outlineArea), std::end(outlineArea), 0.0);
    }
}

void CQB_VemoToolUI_DrawBrush::UpdateStroke(int px, int py) {
    double x = 0;
    double y = 0;
    if (!continues_stroke(*canvas, stroke_.get(), px, py, &x, &y)) {
        return;
    }
    RestoreOutlineArea();
    stroke_->AddPoint(x, y);
    DrawNewDabs();
    SaveOutlineArea(x, y);
    DrawOutline(x, y);
    present_update();
}

void CQB_VemoToolUI_DrawBrush::DrawNewDabs() {
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (!stroke_) {
        return;
    }
    if (screen.cr == nullptr) {
        mark_drawn(*stroke_);
        return;
    }
    updateRect = united(updateRect, pending_box(*canvas, *stroke_));
    cairo_save(screen.cr);
    canvas->ApplyViewTransform(screen);
    cairo_set_fill_rule(screen.cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgb(screen.cr, 0, 0, 0);
    stroke_->DrawStroke(screen);
    cairo_restore(screen.cr);
}

void CQB_VemoToolUI_DrawBrush::RestoreOutlineArea() {
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr == nullptr || canvas->nodeLayer.cr == nullptr) {
        return;
    }
    const bool saved = std::any_of(std::begin(outlineArea), std::end(outlineArea),
                                   [](double v) { return v != 0; });
    if (!saved) {
        // Nothing under an outline yet: the node layer starts as the whole screen.
        screen.DrawSurfaceRect(0, 0, 0, 0, screen.Width(), screen.Height(), canvas->nodeLayer);
        updateRect = RECT{0, 0, 0, 0};
        return;
    }
    const RECT r = client_rect(outlineArea);
    canvas->nodeLayer.DrawSurfaceRect(r.left, r.top, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, screen);
    updateRect = grown(r, kUpdateMargin);
}

void CQB_VemoToolUI_DrawBrush::SaveOutlineArea(double x, double y) {
    const double half = 0.75 * Thickness() + 0.1;
    outlineArea[0] = x - half;
    outlineArea[1] = y - half;
    outlineArea[2] = x + half;
    outlineArea[3] = y + half;
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr == nullptr || canvas->nodeLayer.cr == nullptr) {
        return;
    }
    const RECT r = client_rect(outlineArea);
    screen.DrawSurfaceRect(r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           canvas->nodeLayer);
}

void CQB_VemoToolUI_DrawBrush::DrawOutline(double x, double y) {
    const double t = Thickness();
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr != nullptr) {
        cairo_t* cr = screen.cr;
        cairo_save(cr);
        canvas->ApplyViewTransform(screen);
        cairo_new_path(cr);
        if (DabShape() == kSquareDab) {
            cairo_rectangle(cr, (x - t / 2) * kInternalUnitsPerInch,
                            (y - t / 2) * kInternalUnitsPerInch, t * kInternalUnitsPerInch,
                            t * kInternalUnitsPerInch);
        } else {
            cairo_arc(cr, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                      t / 2 * kInternalUnitsPerInch, 0, 2 * std::numbers::pi);
        }
        double pixel = 1;
        double unused = 0;
        cairo_device_to_user_distance(cr, &pixel, &unused);
        cairo_set_line_width(cr, std::fabs(pixel));
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    const RECT box = client_box(*canvas, x - t / 2, y - t / 2, x + t / 2, y + t / 2);
    updateRect = united(updateRect, grown(box, kUpdateMargin));
}

void CQB_VemoToolUI_DrawBrush::present_update() {
    if (!is_empty(updateRect)) {
        canvas->PresentRect(&updateRect);
    }
    updateRect = RECT{0, 0, 0, 0};
}

void CQB_VemoToolUI_DrawBrush::end_stroke() {
    if (canvas->strokeObject == stroke_.get()) {
        canvas->strokeObject = nullptr;
    }
    stroke_.reset();
    canvas->Redraw(0);
    show_pointer(*canvas);
}

void CQB_VemoToolUI_DrawBrush::FinishStroke() {
    if (stroke_ && canvas->current_page()) {
        if (std::unique_ptr<CQB_VemoObjectShape> shape = stroke_->BuildShape()) {
            const CQB_VemoAppearanceStyle& global = GetGlobalAppearanceStyle();
            global.ApplyStrokeTo(*shape);
            global.ApplyFillTo(*shape);
            place(*canvas, std::move(shape));
        } else if (stroke_->raster_refused) {
            canvas->workspace->SetStatusMessage(CQB_WString(kStrokeTooLargeString).c_str());
        }
    }
    end_stroke();
}

// ---- eraser -------------------------------------------------------------------------------------

CQB_VemoToolUI_Erase::~CQB_VemoToolUI_Erase() = default;

int CQB_VemoToolUI_Erase::DabShape() const {
    return GetAppSettings().erase_shape == kSquareDab ? kSquareDab : 0;
}

double CQB_VemoToolUI_Erase::Thickness() const {
    return tarnix::ui::capped_stroke_thickness(GetAppSettings().erase_thick, canvas->matWidth,
                                               canvas->matHeight);
}

bool CQB_VemoToolUI_Erase::OnButtonDown(int, int, std::uint32_t) {
    double x = 0;
    double y = 0;
    begin_stroke_drag(*canvas, &x, &y);
    const bool inverse = GetAppSettings().erase_tool_flag;
    auto stroke = std::make_unique<CQB_VemoObjectShapeFreehandErase>();
    stroke->SetEraser(DabShape(), Thickness(), inverse);
    stroke_ = std::move(stroke);
    stroke_->AddPoint(x, y);
    canvas->strokeObject = stroke_.get();
    // The hover outline goes first, so that the node layer starts from a clean screen.
    RestoreOutlineArea();
    std::fill(std::begin(outlineArea), std::end(outlineArea), 0.0);
    RestoreOutlineArea();
    DrawNewDabs();
    SaveOutlineArea(x, y);
    if (inverse) {
        DrawOutline(x, y);
    }
    present_update();
    return true;
}

void CQB_VemoToolUI_Erase::UpdateStroke(int px, int py) {
    CQB_VemoToolUI_DrawBrush::UpdateStroke(px, py);
}

void CQB_VemoToolUI_Erase::RestoreOutlineArea() {
    const bool saved = std::any_of(std::begin(outlineArea), std::end(outlineArea),
                                   [](double v) { return v != 0; });
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (!saved || screen.cr == nullptr || canvas->nodeLayer.cr == nullptr) {
        CQB_VemoToolUI_DrawBrush::RestoreOutlineArea();
        return;
    }
    RECT r = client_rect(outlineArea);
    r.left = std::clamp(r.left, 0, screen.Width());
    r.right = std::clamp(r.right, 0, screen.Width());
    r.top = std::clamp(r.top, 0, screen.Height());
    r.bottom = std::clamp(r.bottom, 0, screen.Height());
    if (!is_empty(r)) {
        canvas->nodeLayer.DrawSurfaceRect(r.left, r.top, r.left, r.top, r.right - r.left,
                                          r.bottom - r.top, screen);
    }
    updateRect = grown(r, kUpdateMargin);
}

void CQB_VemoToolUI_Erase::DrawOutline(double x, double y) {
    CQB_VemoToolUI_DrawBrush::DrawOutline(x, y);
}

// Inverse shows the kept area filled; otherwise the swept area shows the empty mat.
void CQB_VemoToolUI_Erase::DrawNewDabs() {
    auto* stroke = static_cast<CQB_VemoObjectShapeFreehandErase*>(stroke_.get());
    if (!stroke || stroke->fill_dabs != 0) {
        CQB_VemoToolUI_DrawBrush::DrawNewDabs();
        return;
    }
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr != nullptr && canvas->matLayer.surface != nullptr &&
        !stroke->pending_dabs.empty()) {
        updateRect = united(updateRect, pending_box(*canvas, *stroke));
        cairo_t* cr = screen.cr;
        cairo_save(cr);
        canvas->ApplyViewTransform(screen);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        for (const auto& dab : stroke->pending_dabs) {
            tarnix::document::add_dab_path(cr, *dab, stroke->dab_shape, stroke->dab_size);
        }
        cairo_clip(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, canvas->matLayer.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    mark_drawn(*stroke);
}

void CQB_VemoToolUI_Erase::FinishStroke() {
    CQB_VemoPage* page = canvas->current_page();
    auto* stroke = static_cast<CQB_VemoObjectShapeFreehandErase*>(stroke_.get());
    if (stroke && page) {
        if (std::unique_ptr<CQB_VemoObjectShape> outline = stroke->BuildShape()) {
            page->selection.Clear();
            std::unique_ptr<CQB_UndoAction_Vemo> action = tarnix::ui::start_edit_step(
                *canvas->workspace, CQB_WString(kEraseString), CQB_UndoAction_Vemo::kSnapshotMode);
            const int changed =
                stroke->fill_dabs != 0
                    ? page->KeepInsideShape(outline.get())
                    : page->EraseWithObject(outline.get(), GetAppSettings().erase_keep_closed,
                                            action.get());
            if (changed != 0) {
                tarnix::ui::add_edit_step(*canvas->workspace, std::move(action),
                                          CQB_UndoAction_Vemo::kSnapshotMode);
            }
        } else if (stroke->raster_refused) {
            canvas->workspace->SetStatusMessage(CQB_WString(kStrokeTooLargeString).c_str());
        }
    }
    end_stroke();
    canvas->workspace->RefreshLayersPanel(false);
}
