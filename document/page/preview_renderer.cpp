// CQB_VemoPreviewRenderer: the framed thumbnail of a document's first page.
#include <cairo.h>

#include "core/draw/draw_context.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"

namespace {

// A rectangle with circular corners of `radius`, filled in an RGB colour.
void fill_round_rect(cairo_t* cr, double l, double t, double r, double b, double radius, double red,
                     double green, double blue) {
    constexpr double kQuarter = 1.5707963267948966;
    cairo_new_path(cr);
    cairo_arc(cr, r - radius, t + radius, radius, -kQuarter, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, kQuarter);
    cairo_arc(cr, l + radius, b - radius, radius, kQuarter, 2 * kQuarter);
    cairo_arc(cr, l + radius, t + radius, radius, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_fill(cr);
}

}  // namespace

void CQB_VemoPreviewRenderer::Render(CQB_DrawContext&) {}

bool CQB_VemoPreviewRenderer::RenderDocument(const CQB_VemoDocument& document, std::int32_t,
                                             CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return true;
    }
    cairo_save(ctx.cr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(ctx.cr, &x1, &y1, &x2, &y2);
    const int w = static_cast<int>(x2 - x1);
    const int h = static_cast<int>(y2 - y1);
    int area[4] = {4, 4, w - 4, h - 4};
    if (framed) {
        // Circular corners: the frame's outer corner pixels keep the background colour.
        ctx.Clear(win::RGB(255, 248, 219));
        fill_round_rect(ctx.cr, 0, 0, w, h, 10, 195 / 255.0, 218 / 255.0, 234 / 255.0);
        fill_round_rect(ctx.cr, 10, 10, w - 10, h - 10, 8, 1, 1, 1);
        area[0] = area[1] = 10;
        area[2] = w - 10;
        area[3] = h - 10;
    } else {
        cairo_set_source_rgb(ctx.cr, background[0], background[1], background[2]);
        cairo_paint(ctx.cr);
    }
    const CQB_VemoPage* page = document.pages.empty() ? nullptr : document.pages.front().get();
    if (page != nullptr && page->GetRoot() != nullptr) {
        CQB_VemoPreviewList list;
        list.CollectOne(page->GetRoot(), false);
        if (!list.objects.empty()) {
            list.Draw(ctx, area, drawing_flags);
        }
    }
    cairo_restore(ctx.cr);
    return true;
}
