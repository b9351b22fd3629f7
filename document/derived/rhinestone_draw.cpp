// Drawing a rhinestone layout: its stone outlines, then the stone graphic at every stone.
#include <cairo.h>

#include <cmath>

#include "core/draw/draw_context.h"
#include "document/derived/rhinestone.h"
#include "document/objects/object_render.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

void trace(cairo_t* cr, const CQB_VemoSubPath& sub) {
    const auto& nodes = sub.nodes;
    if (nodes.empty()) {
        return;
    }
    cairo_move_to(cr, nodes[0]->x, nodes[0]->y);
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (!nodes[i]->IsControl()) {
            cairo_line_to(cr, nodes[i]->x, nodes[i]->y);
        } else if (i + 2 < nodes.size()) {
            cairo_curve_to(cr, nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y,
                           nodes[i + 2]->x, nodes[i + 2]->y);
            i += 2;
        }
    }
    if (sub.closed) {
        cairo_close_path(cr);
    }
}

void source(cairo_t* cr, const CQB_Color& c, double alpha) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

int channel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

bool CQB_VemoObjectRhinestone::Draw(CQB_DrawContext& ctx, std::uint32_t flags,
                                    const CQB_Color* given_fill, const CQB_Color* given_stroke) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr || (!stone_graphic && !fill_stone_graphic) ||
        !(flags & (DRAW_STROKE | DRAW_FILL | DRAW_CUT_COLORS))) {
        return true;
    }
    const double s = ctx.zoom > 0 ? ctx.zoom : 1.0;
    CQB_Color fill = (flags & DRAW_GIVEN_FILL) && given_fill ? *given_fill : fill_color;
    CQB_Color stroke = (flags & DRAW_GIVEN_STROKE) && given_stroke ? *given_stroke : stroke_color;
    double fill_alpha = 1.0;
    double width = 1 / s;
    if (flags & DRAW_DIM_FILL) {
        fill_alpha = g_fill_opacity;
        width = 0.5 / s;
    } else if ((flags & DRAW_GREY_IF_NO_STROKE) && channel(fill.red) > 204 &&
               channel(fill.green) > 204 && channel(fill.blue) > 204) {
        stroke = CQB_Color{};
    }
    cairo_save(cr);
    ++ctx.save_depth;
    cairo_new_path(cr);
    for (const auto& sub : path_list.subPaths) {
        if (!(sub->nestingState == kNestingInner && IsBlackoutStyle(style))) {
            trace(cr, *sub);
        }
    }
    if (flags & DRAW_CUT_COLORS) {
        cairo_set_line_width(cr, 1 / s);
        if (cutdraw_type == kCut) {
            cairo_set_source_rgb(cr, 1, 0, 0);
        } else if (cutdraw_type == kDraw) {
            if (!(flags & DRAW_NO_PEN_BAND)) {
                cairo_set_miter_limit(cr, 5);
                cairo_set_line_width(cr, 5 / s);
                source(cr, stroke, 0.6);
                cairo_stroke_preserve(cr);
                cairo_set_miter_limit(cr, 10);
                cairo_set_line_width(cr, 1 / s);
            }
            cairo_set_source_rgb(cr, 0, 0, 1);
        } else {
            cairo_set_source_rgb(cr, 0, 1, 0);
        }
        cairo_stroke(cr);
    } else {
        if (flags & 0x800) {
            source(cr, fill, fill_alpha);
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, width);
        source(cr, stroke, 1.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    --ctx.save_depth;
    if (flags & (DRAW_NO_RHINESTONE | 0x800 | DRAW_GREY_IF_NO_STROKE)) {
        return true;
    }
    for (const auto& sub : path_list.subPaths) {
        if ((sub->nestingState == kNestingInner && IsBlackoutStyle(style)) || sub->nodes.empty()) {
            continue;
        }
        const CQB_VemoPathNode* first = sub->FirstAnchor();
        if (first == nullptr) {
            continue;
        }
        const bool fill_stone = (sub->attribute & 2) != 0;
        CQB_VemoObject* graphic = fill_stone ? fill_stone_graphic.get() : stone_graphic.get();
        if (graphic == nullptr) {
            continue;
        }
        const double dx = fill_stone ? 0 : graphic_offset_x;
        const double dy = fill_stone ? 0 : graphic_offset_y;
        graphic->SetPosition(first->x / 96 + dx, first->y / 96 + dy);
        graphic->Draw(ctx, DRAW_FILL | DRAW_CHILDREN, nullptr, nullptr);
    }
    return true;
}
