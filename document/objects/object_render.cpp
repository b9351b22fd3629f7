// How a design object paints itself through the drawing context: fill, stroke, cut colours,
// luminance masks, node and end markers, fitted pictures and clipped trees.
#include "document/objects/object_render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/draw/draw_context.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/object.h"
#include "geometry/path/sub_path.h"

double g_fill_opacity = 0.8;
double g_export_scale_x = 96.0;
double g_export_scale_y = 96.0;
std::uint8_t g_fill_skips_open_subpaths = 1;
double g_page_origin_x = 0;
double g_page_origin_y = 0;

namespace {

double luminance(const CQB_Color& c) {
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
}

// One device unit in the user space of the context's current matrix.
double device_unit(cairo_t* cr) {
    double dx = 1.0, dy = 0.0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    const double length = std::hypot(dx, dy);
    return length > 0 ? length : 1.0;
}

void set_rgba(cairo_t* cr, const CQB_Color& c, double alpha) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

void set_rgb255(cairo_t* cr, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

// The number of nodes drawn: the last three are left out when bit 0 of the flags says so.
std::size_t drawn_count(const CQB_VemoSubPath& sub) {
    std::size_t n = sub.nodes.size();
    if (sub.attribute & 1) {
        n = n >= 3 ? n - 3 : 0;
    }
    return n;
}

// Adds the sub-path to the current cairo path; an incomplete cubic ends the outline.
void append_sub_path(cairo_t* cr, const CQB_VemoSubPath& sub, bool close) {
    const std::size_t n = drawn_count(sub);
    std::size_t i = 0;
    while (i < n && sub.nodes[i]->IsControl()) {
        ++i;
    }
    if (i >= n) {
        return;
    }
    cairo_move_to(cr, sub.nodes[i]->x, sub.nodes[i]->y);
    ++i;
    while (i < n) {
        const CQB_VemoPathNode& node = *sub.nodes[i];
        if (!node.IsControl()) {
            cairo_line_to(cr, node.x, node.y);
            ++i;
            continue;
        }
        if (n - i < 3) {
            break;
        }
        const CQB_VemoPathNode& c2 = *sub.nodes[i + 1];
        const CQB_VemoPathNode& end = *sub.nodes[i + 2];
        cairo_curve_to(cr, node.x, node.y, c2.x, c2.y, end.x, end.y);
        i += 3;
    }
    if (close && sub.closed) {
        cairo_close_path(cr);
    }
}

tarnix::core::DrawGradient draw_gradient_of(const CQB_VemoGradient& g) {
    tarnix::core::DrawGradient out;
    out.type = g.type;
    out.start_x = g.start_drawn.x;
    out.start_y = g.start_drawn.y;
    out.end_x = g.end_drawn.x;
    out.end_y = g.end_drawn.y;
    out.start_handle_x = g.start_radius_drawn.x;
    out.start_handle_y = g.start_radius_drawn.y;
    out.end_handle_x = g.end_radius_drawn.x;
    out.end_handle_y = g.end_radius_drawn.y;
    for (const auto& stop : g.stops) {
        out.stops.push_back({stop->offset, stop->color, stop->opacity});
    }
    return out;
}

// Stroke colour of each cut/draw type, and whether it sets the width too (where not, the width
// stays as the context has it); another type strokes green and keeps the width.
struct CutTypeColor {
    std::uint32_t type;
    int rgb[3];
    bool sets_width;
};

constexpr CutTypeColor kCutTypeColors[] = {
    {kCut, {255, 0, 0}, true},
    {kPrintCutCut, {255, 0, 0}, true},
    {kDraw, {0, 0, 255}, true},
    {kScore, {0, 255, 0}, true},
    {kCreasing, {0, 255, 0}, true},
    {kPrintCutPrint, {0, 0, 0}, true},
    {kColorLayerKeyCut, {99, 0, 210}, false},
    {kFlexCut, {160, 0, 0}, true},
    {kFlexCutGcc, {160, 0, 0}, true},
};

constexpr CutTypeColor kOtherCutTypeColor = {0, {0, 255, 0}, false};

bool cut_type_color(std::uint32_t type, int rgb[3]) {
    const CutTypeColor* entry = &kOtherCutTypeColor;
    for (const CutTypeColor& known : kCutTypeColors) {
        if (known.type == type) {
            entry = &known;
            break;
        }
    }
    std::copy(std::begin(entry->rgb), std::end(entry->rgb), rgb);
    return entry->sets_width;
}

bool is_selected_node(const CQB_VemoPathNode* node) {
    return node != nullptr && node->flags[kNodeSelectedFlag] != 0;
}

// A node touches a cubic when two control nodes lie on one of its sides or one on each.
bool touches_cubic(const CQB_VemoPathNode* node) {
    if (node == nullptr) {
        return false;
    }
    const CQB_VemoPathNode* p = node->prev;
    const CQB_VemoPathNode* n = node->next;
    const bool p_ctl = p != nullptr && p->IsControl();
    const bool n_ctl = n != nullptr && n->IsControl();
    if (p_ctl && p->prev != nullptr && p->prev->IsControl()) {
        return true;
    }
    if (n_ctl && n->next != nullptr && n->next->IsControl()) {
        return true;
    }
    return p_ctl && n_ctl;
}

void square_mark(cairo_t* cr, double x, double y, double h, double q, int r, int g, int b) {
    cairo_rectangle(cr, x - h, y - h, q, q);
    set_rgb255(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
}

}  // namespace

bool CQB_VemoObject::ShowsNodes(const CQB_VemoPathNode* /*node*/) const {
    return HasEditableNodes();
}

void CQB_VemoObject::ClearShownHandleFlags() {
    for (const auto& sub : GetEffectivePathList(4)->subPaths) {
        for (const auto& node : sub->nodes) {
            node->flags[CQB_VemoPathNode::kFlagHandleShown] = 0;
        }
    }
}

bool CQB_VemoObject::Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                          const CQB_Color* given2) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return true;
    }
    if (((flags & DRAW_ONLY_SELECTED) && !IsSelected()) ||
        ((flags & DRAW_ONLY_UNSELECTED) && IsSelected()) ||
        ((flags & DRAW_OUTPUT) && cutdraw_type == kScore)) {
        return true;
    }
    if (!visible && !(flags & DRAW_HIDDEN)) {
        return true;
    }
    if (dash_style != nullptr) {
        flags = (flags & ~DRAW_FILL) | DRAW_STROKE;
    }
    if (!(flags & DRAW_NO_DERIVED)) {
        if (rhinestone_object) {
            if (flags & DRAW_HIDDEN) {
                flags = (flags & ~DRAW_FILL) | DRAW_STROKE;
            } else if (!(flags & DRAW_NO_RHINESTONE)) {
                return rhinestone_object->Draw(ctx, flags, &fill_color, &fill_color);
            }
        }
        if (!(flags & DRAW_LAYER_COLOR)) {
            for (CQB_VemoObject* derived :
                 {lattice_object.get(), line_fill_object.get(), pierce_object.get()}) {
                if (derived != nullptr) {
                    return derived->Draw(ctx, flags, given, given2);
                }
            }
        }
    }

    cairo_save(cr);
    ++ctx.save_depth;
    if (composite_mode != 1) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    if (fill_type == kFillNone) {
        flags &= ~DRAW_FILL;
    }
    const bool cut_colors = (flags & DRAW_CUT_COLORS) != 0;
    const bool layer_colors = (flags & DRAW_LAYER_COLOR) != 0;
    double width = stroke_width;
    double alpha_stroke = cut_colors ? 1.0 : stroke_alpha;
    double alpha_fill = cut_colors ? 1.0 : fill_alpha;
    if (cut_colors) {
        width = 1.0;
    }

    CQB_Color stroke_record;
    GetStrokeColor(&stroke_record);
    if (stroke_type == kStrokeNone && !cut_colors) {
        if ((flags & DRAW_GREY_IF_NO_STROKE) && !layer_colors) {
            stroke_record = CQB_Color();
            stroke_record.red = stroke_record.green = stroke_record.blue = 136.0 / 255.0;
        }
        if (layer_colors) {
            stroke_record = layer_color;
        }
    } else if (layer_colors) {
        stroke_record = layer_color;
    }
    if (path_object) {
        flags = (flags & ~DRAW_FILL) | DRAW_STROKE;
    }

    const CQB_Color zero;
    if (!(flags & DRAW_DIM_FILL)) {
        const CQB_Color& source = (flags & DRAW_GIVEN_FILL) ? (given ? *given : zero) : fill_color;
        set_rgba(cr, source, alpha_fill);
    } else if (flags & DRAW_GIVEN_FILL) {
        set_rgba(cr, given ? *given : zero, g_fill_opacity * alpha_fill);
    } else if ((flags & DRAW_LUMINANCE) && !layer_colors) {
        cairo_set_source_rgba(cr, 0, 0, 0, g_fill_opacity * luminance(fill_color));
    } else {
        set_rgba(cr, fill_color, g_fill_opacity * alpha_fill);
    }

    const bool want_stroke =
        ((flags & DRAW_STROKE) && stroke_type != kStrokeNone) ||
        (flags & (DRAW_GREY_IF_NO_STROKE | DRAW_LAYER_COLOR | DRAW_CUT_COLORS));
    const bool path_only = (flags & DRAW_PATH_ONLY) && !layer_colors;
    const bool luminance_mode = (flags & DRAW_LUMINANCE) && !layer_colors;
    std::vector<const CQB_VemoSubPath*> open_paths;
    if ((flags & DRAW_FILL) || want_stroke || path_only || luminance_mode) {
        for (const auto& sub : GetEffectivePathList(4)->subPaths) {
            if (sub->nestingState == kNestingInner && IsBlackoutStyle(style)) {
                continue;
            }
            if ((flags & DRAW_FILL) && g_fill_skips_open_subpaths && !sub->closed) {
                open_paths.push_back(sub.get());
                continue;
            }
            append_sub_path(cr, *sub, true);
        }
    }
    if (path_only) {
        cairo_restore(cr);
        --ctx.save_depth;
        return true;
    }

    if (flags & DRAW_FILL) {
        if (fill_rule == 0) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        } else if (fill_rule == 1) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (fill_type == kFillPattern && pattern_object) {
            // Placing the tiles is part of the paint, not an edit of the design.
            const std::uint32_t changes = g_change_counter;
            double x = 0, y = 0;
            GetPosition(&x, &y);
            pattern_object->SetPosition(x, y);
            g_change_counter = changes;
            ctx.Clip(want_stroke);
            if (flags & DRAW_OUTPUT) {
                pattern_object->DrawPatternOutput(ctx);
            } else {
                pattern_object->DrawPattern(ctx);
            }
            cairo_restore(cr);
            --ctx.save_depth;
        } else if (fill_type == kFillGradient && gradient) {
            unsigned gradient_flags = want_stroke ? 1u : 0u;
            if (flags & DRAW_LUMINANCE) {
                gradient_flags |= 2u;
            }
            ctx.FillGradient(draw_gradient_of(*gradient), g_fill_opacity * alpha_fill,
                             gradient_flags);
        } else if (want_stroke) {
            cairo_fill_preserve(cr);
        } else {
            cairo_fill(cr);
        }
    }

    if (want_stroke) {
        const double unit = device_unit(cr);
        cairo_set_miter_limit(cr, 1.0);
        if (!cut_colors && layer_colors) {
            if (!(flags & DRAW_HIDDEN)) {
                cairo_set_line_width(cr, unit);
            }
            ctx.SetColorValue((flags & DRAW_GIVEN_STROKE) && given2 ? *given2 : stroke_record);
        } else if (!cut_colors) {
            cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(std::min(stroke_cap, 2u)));
            cairo_set_line_join(cr, static_cast<cairo_line_join_t>(std::min(stroke_join, 2u)));
            cairo_set_miter_limit(cr, stroke_miter);
            cairo_set_line_width(cr, width);
            if (flags & DRAW_GIVEN_STROKE) {
                set_rgba(cr, given2 ? *given2 : stroke_record, alpha_stroke);
            } else if (flags & DRAW_LUMINANCE) {
                cairo_set_source_rgba(cr, 0, 0, 0, luminance(stroke_record));
            } else {
                set_rgba(cr, stroke_record, alpha_stroke);
            }
        } else if (flags & DRAW_GIVEN_STROKE) {
            set_rgba(cr, given2 ? *given2 : stroke_record, 1.0);
            cairo_set_line_width(cr, unit);
        } else {
            int rgb[3];
            const bool sets_width = cut_type_color(cutdraw_type, rgb);
            if (cutdraw_type == kDraw && !(flags & DRAW_NO_PEN_BAND)) {
                cairo_set_miter_limit(cr, 5.0);
                cairo_set_line_width(cr, 10 * unit);
                set_rgba(cr, pen ? pen->color : stroke_color, 0.6);
                cairo_stroke_preserve(cr);
                cairo_set_miter_limit(cr, 10.0);
            }
            if (sets_width) {
                cairo_set_line_width(cr, unit);
            }
            set_rgb255(cr, rgb[0], rgb[1], rgb[2]);
        }
        const bool dashed = dash_style != nullptr && dash_style->count > 0;
        if (dashed) {
            cairo_set_dash(cr, dash_style->lengths,
                           std::min(dash_style->count, CQB_VemoLineStyle::kMaxCount), 0);
        }
        if (flags & DRAW_HAIRLINE) {
            cairo_set_line_width(cr, unit);
        }
        cairo_stroke(cr);
        if (dashed) {
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        for (const CQB_VemoSubPath* sub : open_paths) {
            StrokeSubPath(ctx, *sub);
        }
    }
    cairo_new_path(cr);

    const bool small = (flags & DRAW_SMALL_MARKS) != 0;
    const double unit = device_unit(cr);
    const double q = (small ? 4 : 6) * unit;
    const double h = (small ? 2 : 3) * unit;
    if (flags & DRAW_END_MARKS) {
        ClearShownHandleFlags();
        cairo_save(cr);
        cairo_set_line_width(cr, unit);
        for (const auto& sub : GetEffectivePathList(4)->subPaths) {
            if ((sub->nestingState == kNestingInner && IsBlackoutStyle(style)) ||
                sub->nodes.empty()) {
                continue;
            }
            CQB_VemoPathNode& last = *sub->nodes.back();
            square_mark(cr, last.x, last.y, h, q, 255, 255, 255);
            if (last.prev != nullptr && last.prev->IsControl()) {
                DrawNodeHandles(ctx, *last.prev);
            }
        }
        cairo_restore(cr);
    }
    if ((flags & DRAW_NODE_MARKS) && ShowsNodes(nullptr)) {
        ClearShownHandleFlags();
        cairo_save(cr);
        cairo_set_line_width(cr, unit);
        for (const auto& sub : GetEffectivePathList(4)->subPaths) {
            if (sub->nestingState == kNestingInner && IsBlackoutStyle(style)) {
                continue;
            }
            const std::size_t n = drawn_count(*sub);
            if (n == 0) {
                continue;
            }
            std::size_t first = 0;
            bool last_as_selected = false;
            CQB_VemoPathNode* head = sub->nodes.front().get();
            CQB_VemoPathNode* tail = sub->nodes[n - 1].get();
            if (sub->closed) {
                first = 1;
                if ((is_selected_node(head) || is_selected_node(tail)) && touches_cubic(head)) {
                    DrawNodeHandles(ctx, *head);
                }
                last_as_selected = is_selected_node(head) && !is_selected_node(tail);
            }
            for (std::size_t i = first; i < n; ++i) {
                CQB_VemoPathNode& node = *sub->nodes[i];
                const bool chosen = is_selected_node(&node);
                if (!node.IsControl()) {
                    if (chosen) {
                        square_mark(cr, node.x, node.y, h, q, 85, 85, 255);
                    } else {
                        square_mark(cr, node.x, node.y, h, q, 255, 255, 255);
                    }
                }
                if (!chosen) {
                    continue;
                }
                if (!node.IsControl()) {
                    if (touches_cubic(&node)) {
                        DrawNodeHandles(ctx, node);
                    }
                } else if (touches_cubic(node.next)) {
                    DrawNodeHandles(ctx, *node.next);
                } else if (touches_cubic(node.prev)) {
                    DrawNodeHandles(ctx, *node.prev);
                }
            }
            if (last_as_selected && !tail->IsControl()) {
                square_mark(cr, tail->x, tail->y, h, q, 85, 85, 255);
            }
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    --ctx.save_depth;
    return true;
}

void CQB_VemoObject::DrawNodeMark(const CQB_VemoPathNode& node, CQB_DrawContext& ctx,
                                  std::uint32_t color, std::uint32_t flags) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr || !ShowsNodes(&node)) {
        return;
    }
    const double s = ctx.zoom > 0 ? ctx.zoom : 1.0;
    const bool small = (flags & DRAW_SMALL_MARKS) != 0;
    const double e = static_cast<int>((small ? 2.0 : 5.0) / s);
    const double f = static_cast<int>((small ? 4.0 : 8.0) / s);
    cairo_save(cr);
    ++ctx.save_depth;
    ctx.SetColor(color);
    if (node.IsControl()) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, node.x, node.y, e, 0, 2 * M_PI);
    } else {
        cairo_rectangle(cr, node.x - e, node.y - e, f, f);
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, device_unit(cr));
    cairo_stroke(cr);
    cairo_restore(cr);
    --ctx.save_depth;
}

void CQB_VemoObject::StrokeSubPath(CQB_DrawContext& ctx, const CQB_VemoSubPath& subpath) {
    if (ctx.cr == nullptr) {
        return;
    }
    cairo_new_path(ctx.cr);
    append_sub_path(ctx.cr, subpath, false);
    cairo_stroke(ctx.cr);
}

void CQB_VemoObject::DrawNodeHandles(CQB_DrawContext& ctx, CQB_VemoPathNode& anchor) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return;
    }
    const double r = 3 * device_unit(cr);
    auto handle = [cr, r](CQB_VemoPathNode& control, const CQB_VemoPathNode& to) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, control.x, control.y, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, control.x, control.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_stroke(cr);
        control.flags[CQB_VemoPathNode::kFlagHandleShown] = 1;
    };
    // Each side of the anchor: the control beside it (a closed sub-path's ends wrap round) and,
    // when the node past that is a control too followed by a node on a cubic, that second control.
    const CQB_VemoSubPath* sub = anchor.owner;
    const bool wraps = sub != nullptr && sub->closed && !sub->nodes.empty();
    auto side = [&](CQB_VemoPathNode* CQB_VemoPathNode::*toward, CQB_VemoPathNode* wrapped) {
        CQB_VemoPathNode* first = anchor.*toward;
        if (first == nullptr && wraps) {
            first = wrapped;
        }
        if (first == nullptr || !first->IsControl()) {
            return;
        }
        handle(*first, anchor);
        CQB_VemoPathNode* second = first->*toward;
        CQB_VemoPathNode* beyond = second != nullptr ? second->*toward : nullptr;
        if (second != nullptr && second->IsControl() && beyond != nullptr && !beyond->IsControl() &&
            touches_cubic(beyond)) {
            handle(*second, *beyond);
        }
    };
    side(&CQB_VemoPathNode::prev, wraps ? sub->nodes.back()->prev : nullptr);
    side(&CQB_VemoPathNode::next, wraps ? sub->nodes.front()->next : nullptr);
}

namespace tarnix::document {

void fit_size(double w, double h, double big_w, double big_h, double* fitted_w, double* fitted_h) {
    *fitted_w = big_w;
    *fitted_h = h / w * big_w;
    if (*fitted_h > big_h) {
        *fitted_w = w / h * big_h;
        *fitted_h = big_h;
    }
}

RectFit fit_into_rect(double w, double h, const int rect[4]) {
    RectFit fit;
    fit.w = w == 0 ? 1 : w;
    fit.h = h == 0 ? 1 : h;
    fit.big_w = (rect[2] - rect[0]) / kInternalUnitsPerInch;
    fit.big_h = (rect[3] - rect[1]) / kInternalUnitsPerInch;
    fit_size(fit.w, fit.h, fit.big_w, fit.big_h, &fit.fitted_w, &fit.fitted_h);
    return fit;
}

}  // namespace tarnix::document

namespace {

// The uniform fit of a box (internal units) into a device rectangle; false for an empty rect.
struct Fit {
    double k = 1;
    double tx = 0, ty = 0;
};

Fit fit_box(const tarnix::geometry::Box& box, const int rect[4]) {
    const tarnix::document::RectFit size = tarnix::document::fit_into_rect(
        (box.x2 - box.x1) / kInternalUnitsPerInch, (box.y2 - box.y1) / kInternalUnitsPerInch, rect);
    const double x = box.x1 / kInternalUnitsPerInch;
    const double y = box.y1 / kInternalUnitsPerInch;
    Fit fit;
    fit.k = size.fitted_w / size.w;
    const double scale = kInternalUnitsPerInch / fit.k;
    fit.tx =
        -(kInternalUnitsPerInch * x - (size.big_w - size.fitted_w) / 2 * scale) + rect[0] / fit.k;
    fit.ty =
        -(kInternalUnitsPerInch * y - (size.big_h - size.fitted_h) / 2 * scale) + rect[1] / fit.k;
    return fit;
}

// Runs `draw` with the context scaled and moved so that the object's box fits rect, its zoom
// the fit's scale; the context is restored after.
template <typename Draw>
void draw_fitted(CQB_DrawContext& ctx, const CQB_VemoObject& object, const int rect[4], Draw draw) {
    if (ctx.cr == nullptr) {
        return;
    }
    const Fit fit = fit_box(object.GetBounds(), rect);
    cairo_save(ctx.cr);
    ++ctx.save_depth;
    cairo_scale(ctx.cr, fit.k, fit.k);
    cairo_translate(ctx.cr, fit.tx, fit.ty);
    ctx.zoom = fit.k;
    draw(fit.k);
    cairo_restore(ctx.cr);
    --ctx.save_depth;
}

}  // namespace

void CQB_VemoObject::DrawStretchedToRect(CQB_DrawContext& ctx, const int rect[4],
                                         std::uint32_t flags, const CQB_Color* given,
                                         const CQB_Color* given2) {
    draw_fitted(ctx, *this, rect, [&](double k) {
        cairo_set_line_width(ctx.cr, 1 / k);
        Draw(ctx, flags, given, given2);
    });
}

void CQB_VemoObject::DrawThumbnail(CQB_DrawContext& ctx, const int rect[4], const CQB_Color* given,
                                   const CQB_Color* given2, std::uint32_t flags) {
    draw_fitted(ctx, *this, rect, [&](double) {
        Draw(ctx, flags | DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN | DRAW_HAIRLINE | DRAW_NO_DERIVED,
             given, given2);
    });
}

void CQB_VemoObject::DrawObjectWithClipping(CQB_DrawContext& ctx, CQB_VemoObject& object,
                                            std::uint32_t flags) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return;
    }
    if (object.children.empty()) {
        const CQB_Color zero;
        object.Draw(ctx, flags, &zero, &zero);
        return;
    }
    std::uint32_t mode = 0;
    object.GetClipMode(&mode);
    const std::size_t count = object.children.size();
    CQB_VemoObject& last = *object.children.back();
    if (mode == 1) {
        last.Draw(ctx, flags | DRAW_PATH_ONLY, nullptr, nullptr);
        cairo_save(cr);
        ++ctx.save_depth;
        cairo_clip(cr);
        cairo_new_path(cr);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            DrawObjectWithClipping(ctx, *object.children[i], flags);
        }
        cairo_restore(cr);
        --ctx.save_depth;
    } else if (mode == 2) {
        cairo_push_group(cr);
        last.Draw(ctx, flags | DRAW_LUMINANCE, nullptr, nullptr);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_push_group(cr);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            DrawObjectWithClipping(ctx, *object.children[i], flags);
        }
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    } else {
        for (const auto& child : object.children) {
            DrawObjectWithClipping(ctx, *child, flags);
        }
    }
}

void CQB_VemoObject::FoldTransformIntoChildren() {}

int CQB_VemoObject::CountLeafObjects(CQB_VemoObject** last_out) const {
    int count = 0;
    for (const auto& child : children) {
        if (child->kind == kKindLayer) {
            count += child->CountLeafObjects(nullptr);
        } else {
            ++count;
            if (last_out != nullptr) {
                *last_out = child.get();
            }
        }
    }
    return count;
}
