// The band drag's feedback, shared by the selection and node tools, and the hover outline.
#include "ui/canvas/tools/band_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/text/color.h"
#include "document/objects/object.h"
#include "ui/canvas/client_rect.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/canvas_host.h"

namespace tarnix::ui {

namespace {
constexpr int kBandMargin = 2;

// Past this many objects inside it a hovered container shows as its frame: its whole outline
// costs as much as a render of the document, at every hover, press and drop.
constexpr std::size_t kHoverOutlineObjectLimit = 100;

// Whether `object` holds more than `limit` objects at any depth; stops counting once it does.
bool holds_more_than(const CQB_VemoObject& object, std::size_t& limit) {
    for (const auto& child : object.children) {
        if (limit == 0) {
            return true;
        }
        --limit;
        if (child && holds_more_than(*child, limit)) {
            return true;
        }
    }
    return false;
}

// In the outline's own colour, one pixel wide.
void stroke_hover_frame(CQB_DrawContext& screen, const CQB_VemoObject& object) {
    const tarnix::geometry::Box& box = object.bounds;
    cairo_rectangle(screen.cr, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    cairo_identity_matrix(screen.cr);
    cairo_set_line_width(screen.cr, 1);
    screen.SetColorValue(object.layer_color);
    cairo_stroke(screen.cr);
}
}  // namespace

::win::RECT client_box(const CQB_VemoControlMatUI& canvas, double x0, double y0, double x1,
                       double y1) {
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    canvas.DocumentToClient(x0, y0, &cx0, &cy0);
    canvas.DocumentToClient(x1, y1, &cx1, &cy1);
    return ::win::RECT{static_cast<int>(std::floor(std::min(cx0, cx1))),
                       static_cast<int>(std::floor(std::min(cy0, cy1))),
                       static_cast<int>(std::ceil(std::max(cx0, cx1))),
                       static_cast<int>(std::ceil(std::max(cy0, cy1)))};
}

::win::RECT drag_client_box(const CQB_VemoControlMatUI& canvas) {
    const CQB_VemoDragState& drag = canvas.drag;
    return client_box(canvas, drag.startX, drag.startY, drag.currentX, drag.currentY);
}

::win::RECT band_client_rect(const CQB_VemoControlMatUI& canvas) {
    return grown(drag_client_box(canvas), kBandMargin);
}

void step_band(CQB_VemoControlMatUI& canvas, CQB_DrawContext& source, double x, double y,
               bool space_moves) {
    CQB_VemoDragState& drag = canvas.drag;
    const ::win::RECT before = band_client_rect(canvas);
    if (space_moves && canvas.IsSpaceDown()) {
        drag.startX += x - drag.currentX;
        drag.startY += y - drag.currentY;
    }
    drag.currentX = x;
    drag.currentY = y;
    const double factor = canvas.GetUnitFactor();
    canvas.workspace->ShowCursorPosition(x * factor, y * factor);
    const ::win::RECT after = band_client_rect(canvas);
    const ::win::RECT both = united(before, after);
    CQB_DrawContext& screen = canvas.screenBuffer;
    if (!screen.cr) {
        return;
    }
    source.DrawSurfaceRect(both.left, both.top, both.left, both.top, both.right - both.left,
                           both.bottom - both.top, screen);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    canvas.DocumentToClient(drag.startX, drag.startY, &x0, &y0);
    canvas.DocumentToClient(x, y, &x1, &y1);
    stroke_dashed_band(screen.cr, x0, y0, x1, y1);
    canvas.PresentRect(&both);
}

void begin_dashed_feedback(cairo_t* cr, double width, double r, double g, double b) {
    static constexpr double kDash[2] = {2, 2};
    cairo_save(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, width);
    cairo_set_dash(cr, kDash, 2, 0);
}

void stroke_dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1, double r, double g,
                        double b) {
    begin_dashed_feedback(cr, 1, r, g, b);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void stroke_dashed_band(cairo_t* cr, double x0, double y0, double x1, double y1) {
    begin_dashed_feedback(cr, 1);
    cairo_rectangle(cr, std::floor(std::min(x0, x1)) + 0.5, std::floor(std::min(y0, y1)) + 0.5,
                    std::floor(std::fabs(x1 - x0)), std::floor(std::fabs(y1 - y0)));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_hover_outline(CQB_VemoControlMatUI& canvas, CQB_VemoObject* object, std::uint32_t mode) {
    canvas.hoverObject = object;
    CQB_DrawContext& screen = canvas.screenBuffer;
    canvas.documentLayer.DrawOnto(nullptr, screen, nullptr);
    if (object && screen.cr) {
        CQB_Color highlight;
        highlight.blue = 1;
        cairo_save(screen.cr);
        canvas.ApplyViewTransform(screen);
        std::size_t limit = kHoverOutlineObjectLimit;
        if (holds_more_than(*object, limit)) {
            stroke_hover_frame(screen, *object);
        } else {
            object->Draw(screen, mode, &highlight, &object->layer_color);
        }
        cairo_restore(screen.cr);
    }
}

}  // namespace tarnix::ui
