// CQB_VemoPreviewRenderer: the framed thumbnail of a document's first page.
#include <cairo.h>

#include "core/draw/draw_context.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"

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
        ctx.Clear(win::RGB(255, 248, 219));
        ctx.FillRoundRect(win::RECT{0, 0, w, h}, 10, win::RGB(195, 218, 234));
        ctx.FillRoundRect(win::RECT{10, 10, w - 10, h - 10}, 8, win::RGB(255, 255, 255));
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
