// Fitting object lists into preview rectangles, the tile overlay, and snapping to edges, the grid
// and guides.
#include "document/page/preview_snap.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/draw/draw_context.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"

std::uint8_t g_snap_to_grid = 0;
std::uint8_t g_snap_to_guides = 0;
std::uint8_t g_snap_to_centers = 0;
std::uint8_t g_snap_into_groups = 0;
std::int32_t g_snap_tolerance = 10;
double g_grid_spacing = 1.0;
double g_drag_angle_step = 15.0;

namespace {

constexpr std::uint32_t kFittedDrawFlags = 0x10807;

// Saves the context and installs a fit: scale, translation, hairline width.
struct FittedScope {
    FittedScope(CQB_DrawContext& context, const tarnix::document::PreviewFit& fit)
        : ctx(context), old_zoom(context.zoom) {
        if (ctx.cr == nullptr) {
            return;
        }
        cairo_save(ctx.cr);
        ctx.zoom = fit.scale;
        cairo_scale(ctx.cr, fit.scale, fit.scale);
        cairo_translate(ctx.cr, fit.translate_x, fit.translate_y);
        cairo_set_line_width(ctx.cr, 1 / fit.scale);
    }
    ~FittedScope() {
        if (ctx.cr != nullptr) {
            cairo_restore(ctx.cr);
        }
        ctx.zoom = old_zoom;
    }
    FittedScope(const FittedScope&) = delete;
    FittedScope& operator=(const FittedScope&) = delete;

    CQB_DrawContext& ctx;
    double old_zoom;
};

tarnix::document::PreviewFit fit_objects(const std::vector<CQB_VemoObject*>& objects,
                                         const int rect[4]) {
    double x0 = 0, y0 = 0, w = 1, h = 1;
    tarnix::document::content_box(objects, &x0, &y0, &w, &h);
    return tarnix::document::fit_content(x0, y0, w, h, rect);
}

void draw_black(CQB_DrawContext& ctx, const std::vector<CQB_VemoObject*>& objects,
                std::uint32_t flags = kFittedDrawFlags) {
    CQB_Color black;
    for (CQB_VemoObject* object : objects) {
        object->Draw(ctx, flags, &black, &black);
    }
}

// The union of the tiles; false without tiles.
bool tiles_bounds(const CQB_VemoTilingSettings& tiling, double out[4]) {
    if (tiling.tiles.empty()) {
        return false;
    }
    std::int32_t rect[4];
    tiling.GetTilesBounds(rect);
    for (int i = 0; i < 4; ++i) {
        out[i] = rect[i];
    }
    return true;
}

}  // namespace

namespace tarnix::document {

PreviewFit fit_content(double x0, double y0, double w, double h, const int rect[4]) {
    if (!(w > 0)) {
        w = 1;
    }
    if (!(h > 0)) {
        h = 1;
    }
    const double W = (rect[2] - rect[0]) / kInternalUnitsPerInch;
    const double H = (rect[3] - rect[1]) / kInternalUnitsPerInch;
    const double fitted_w = h / w * W <= H ? W : w / h * H;
    PreviewFit fit;
    fit.scale = fitted_w / w;
    const double fitted_h = h * fit.scale;
    if (!(fit.scale > 0) || !std::isfinite(fit.scale)) {
        fit.scale = 1;
    }
    fit.margin_x = (W - fitted_w) / 2 * kInternalUnitsPerInch;
    fit.margin_y = (H - fitted_h) / 2 * kInternalUnitsPerInch;
    fit.translate_x = rect[0] / fit.scale - (kInternalUnitsPerInch * x0 - fit.margin_x / fit.scale);
    fit.translate_y = rect[1] / fit.scale - (kInternalUnitsPerInch * y0 - fit.margin_y / fit.scale);
    return fit;
}

void content_box(const std::vector<CQB_VemoObject*>& objects, double* x0, double* y0, double* w,
                 double* h) {
    *x0 = *y0 = 0;
    *w = *h = 1;
    if (objects.empty()) {
        return;
    }
    if (objects.size() == 1) {
        objects[0]->GetSize(w, h);
    } else {
        double box[4] = {};
        CQB_VemoObject::UnionObjectBounds(objects, box);
        *w = box[2] - box[0];
        *h = box[3] - box[1];
    }
    bool first = true;
    for (CQB_VemoObject* object : objects) {
        double x = 0, y = 0;
        object->GetPosition(&x, &y);
        *x0 = first ? x : std::min(*x0, x);
        *y0 = first ? y : std::min(*y0, y);
        first = false;
    }
    if (*w == 0) {
        *w = 1;
    }
    if (*h == 0) {
        *h = 1;
    }
}

void DrawObjectsFitted(const std::vector<CQB_VemoObject*>& objects, CQB_DrawContext& ctx,
                       const int rect[4]) {
    FittedScope scope(ctx, fit_objects(objects, rect));
    // Strokes at the objects' own width all but vanish at thumbnail scale.
    draw_black(ctx, objects, kFittedDrawFlags | DRAW_HAIRLINE);
}

void DrawTileObjects(const std::vector<CQB_VemoObject*>& objects,
                     const CQB_VemoTilingSettings& tiling, const CQB_VemoTilingData_Tile& tile,
                     CQB_DrawContext& ctx, const int rect[4]) {
    double widened[4];
    tiling.GetTileRectWithOverlaps(tile, widened);
    const double x1 = widened[0], y1 = widened[1], x2 = widened[2], y2 = widened[3];
    const double w = (x2 - x1) / kInternalUnitsPerInch, h = (y2 - y1) / kInternalUnitsPerInch;
    PreviewFit fit =
        fit_content(x1 / kInternalUnitsPerInch, y1 / kInternalUnitsPerInch, w, h, rect);
    if (ctx.cr == nullptr) {
        return;
    }
    const double width = (w > 0 ? w : 1) * fit.scale * kInternalUnitsPerInch;
    const double height = (h > 0 ? h : 1) * fit.scale * kInternalUnitsPerInch;
    cairo_save(ctx.cr);
    cairo_rectangle(ctx.cr, rect[0] + std::floor((rect[2] - rect[0] - width) / 2),
                    rect[1] + std::floor((rect[3] - rect[1] - height) / 2), width, height);
    cairo_clip(ctx.cr);
    cairo_scale(ctx.cr, fit.scale, fit.scale);
    cairo_translate(ctx.cr, fit.translate_x, fit.translate_y);
    cairo_set_line_width(ctx.cr, 1 / fit.scale);
    draw_black(ctx, objects);
    cairo_restore(ctx.cr);
}

void DrawFittedWithRenderer(const std::vector<CQB_VemoObject*>& objects,
                            CQB_VemoPreviewRenderer& renderer, CQB_DrawContext& ctx,
                            const int rect[4]) {
    FittedScope scope(ctx, fit_objects(objects, rect));
    if (ctx.cr != nullptr) {
        cairo_set_source_rgb(ctx.cr, 1, 0, 0);
    }
    renderer.Render(ctx);
}

void DrawFittedSubPath(const std::vector<CQB_VemoObject*>& objects, const CQB_VemoSubPath& subpath,
                       std::uint32_t color, CQB_DrawContext& ctx, const int rect[4]) {
    FittedScope scope(ctx, fit_objects(objects, rect));
    if (ctx.cr == nullptr) {
        return;
    }
    cairo_set_source_rgb(ctx.cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
    const auto& nodes = subpath.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i == 0) {
            cairo_move_to(ctx.cr, nodes[0]->x, nodes[0]->y);
        } else if (nodes[i]->IsControl() && i + 2 < nodes.size()) {
            cairo_curve_to(ctx.cr, nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y,
                           nodes[i + 2]->x, nodes[i + 2]->y);
            i += 2;
        } else if (!nodes[i]->IsControl()) {
            cairo_line_to(ctx.cr, nodes[i]->x, nodes[i]->y);
        }
    }
    cairo_stroke(ctx.cr);
}

}  // namespace tarnix::document

using namespace tarnix::document;

void CQB_VemoPreviewList::begin_fit(CQB_DrawContext&, const int rect[4]) {
    PreviewFit fit;
    double box[4] = {};
    if (tiling != nullptr && tiles_bounds(*tiling, box)) {
        fit = fit_content(box[0] / kInternalUnitsPerInch, box[1] / kInternalUnitsPerInch,
                          (box[2] - box[0]) / kInternalUnitsPerInch,
                          (box[3] - box[1]) / kInternalUnitsPerInch, rect);
    } else {
        fit = fit_objects(objects, rect);
    }
    scale = scale_x = scale_y = fit.scale;
    offset_x = fit.translate_x;
    offset_y = fit.translate_y;
    margin_x = static_cast<std::int32_t>(fit.margin_x);
    margin_y = static_cast<std::int32_t>(fit.margin_y);
}

void CQB_VemoPreviewList::Draw(CQB_DrawContext& ctx, const int rect[4], std::uint32_t flags) {
    begin_fit(ctx, rect);
    FittedScope scope(ctx, PreviewFit{scale, offset_x, offset_y, 0, 0});
    if (ctx.cr == nullptr) {
        return;
    }
    for (CQB_VemoObject* object : objects) {
        CQB_VemoObject::DrawObjectWithClipping(ctx, *object, flags);
    }
}

void CQB_VemoPreviewList::DrawCutObjects(const CQB_VemoCutJob* job, CQB_DrawContext& ctx,
                                         const int rect[4], std::uint32_t flags,
                                         const CQB_Color& stroke) {
    begin_fit(ctx, rect);
    FittedScope scope(ctx, PreviewFit{scale, offset_x, offset_y, 0, 0});
    if (ctx.cr == nullptr) {
        return;
    }
    for (CQB_VemoObject* object : objects) {
        CQB_VemoObject* cut = GetCutObject(*object, 0, job, nullptr);
        if (cut != nullptr) {
            cut->Draw(ctx, flags, nullptr, &stroke);
        }
    }
}

void CQB_VemoPreviewList::DrawTileGrid(CQB_DrawContext& ctx) {
    if (tiling == nullptr || ctx.cr == nullptr) {
        return;
    }
    cairo_t* cr = ctx.cr;
    FittedScope scope(ctx, PreviewFit{scale, offset_x, offset_y, 0, 0});
    for (const auto& tile : tiling->tiles) {
        cairo_rectangle(cr, tile->l, tile->t, tile->r - tile->l, tile->b - tile->t);
        if (!tile->active) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
            cairo_fill_preserve(cr);
        }
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_stroke(cr);
    }
    if (has_media) {
        cairo_rectangle(cr, media[0], media[1], media[2] - media[0], media[3] - media[1]);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_stroke(cr);
    }
    const bool h_on = tiling->col_overlap && tiling->col_overlap_inch > 0;
    const bool v_on = tiling->row_overlap && tiling->row_overlap_inch > 0;
    double all[4] = {};
    if ((!h_on && !v_on) || tiling->tiles.size() < 2 || !tiles_bounds(*tiling, all)) {
        return;
    }
    const double ox = std::trunc(tiling->col_overlap_inch * kInternalUnitsPerInch);
    const double oy = std::trunc(tiling->row_overlap_inch * kInternalUnitsPerInch);
    cairo_set_source_rgb(cr, 0, 0, 1);
    const double dash[1] = {2};
    cairo_set_dash(cr, dash, 1, 0);
    bool left = false, right = false, top = false, bottom = false;
    for (const auto& tile : tiling->tiles) {
        double x1 = tile->l, y1 = tile->t, x2 = tile->r, y2 = tile->b;
        left = left || x1 > all[0];
        right = right || x2 < all[2];
        top = top || y1 > all[1];
        bottom = bottom || y2 < all[3];
        if (left) {
            x1 -= ox;
        }
        if (right) {
            x2 += ox;
        }
        if (top) {
            y1 -= oy;
        }
        if (bottom) {
            y2 += oy;
        }
        auto line = [cr](double a, double b, double c, double d) {
            cairo_move_to(cr, a, b);
            cairo_line_to(cr, c, d);
        };
        if (top && v_on) {
            line(x1, y1, x2, y1);
        }
        if (bottom && v_on) {
            line(x1, y2, x2, y2);
        }
        if (left && h_on) {
            line(x1, y1, x1, y2);
        }
        if (right && h_on) {
            line(x2, y1, x2, y2);
        }
    }
    cairo_stroke(cr);
}

void CQB_VemoPreviewList::Collect(const std::vector<CQB_VemoObject*>& list, bool include_hidden) {
    for (CQB_VemoObject* object : list) {
        CollectOne(object, include_hidden);
    }
}

void CQB_VemoPreviewList::CollectOne(CQB_VemoObject* object, bool include_hidden) {
    if (object == nullptr || (!include_hidden && !object->IsVisible())) {
        return;
    }
    if (CQB_VemoObject::IsContainerKind(object->kind) || object->kind == kKindRoot) {
        std::uint32_t clip = 0;
        object->GetClipMode(&clip);
        if (clip == 1 || clip == 2) {
            objects.push_back(object);
            return;
        }
        for (auto& child : object->children) {
            CollectOne(child.get(), include_hidden);
        }
        return;
    }
    objects.push_back(object);
}

void CQB_VemoSnapIndex::Clear() {
    x_edges.clear();
    y_edges.clear();
}

void CQB_VemoSnapIndex::Build(CQB_VemoPage* page, bool exclude_selected) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    for (auto& child : page->GetRoot()->children) {
        AddObject(child.get(), exclude_selected);
    }
}

void CQB_VemoSnapIndex::AddObject(CQB_VemoObject* object, bool exclude_selected) {
    if (object == nullptr) {
        return;
    }
    if (CQB_VemoObject::IsContainerKind(object->kind) && object->kind != kKindRoot &&
        g_snap_into_groups) {
        for (auto& child : object->children) {
            AddObject(child.get(), exclude_selected);
        }
        return;
    }
    if (exclude_selected && object->IsSelected()) {
        return;
    }
    const auto& b = object->GetBounds();
    const auto x1 = static_cast<std::int32_t>(b.x1), y1 = static_cast<std::int32_t>(b.y1);
    const auto x2 = static_cast<std::int32_t>(b.x2), y2 = static_cast<std::int32_t>(b.y2);
    auto insert = [object](std::vector<std::unique_ptr<CQB_VemoSnapEdge>>& list, std::int32_t pos,
                           std::int32_t from, std::int32_t to) {
        auto at = std::lower_bound(list.begin(), list.end(), pos,
                                   [](const auto& edge, std::int32_t p) { return edge->pos < p; });
        auto edge = std::make_unique<CQB_VemoSnapEdge>();
        edge->pos = pos;
        edge->from = from;
        edge->to = to;
        edge->object = object;
        list.insert(at, std::move(edge));
    };
    insert(x_edges, x1, y1, y2);
    insert(x_edges, x2, y1, y2);
    insert(y_edges, y1, x1, x2);
    insert(y_edges, y2, x1, x2);
    if (g_snap_to_centers) {
        const std::int32_t cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        insert(x_edges, cx, cy, cy);
        insert(y_edges, cy, cx, cx);
    }
}

CQB_VemoSnapEdge* CQB_VemoSnapIndex::FindNearest(
    std::vector<std::unique_ptr<CQB_VemoSnapEdge>>& list, double value) const {
    if (list.empty()) {
        return nullptr;
    }
    const auto v = static_cast<std::int64_t>(value);
    CQB_VemoSnapEdge* best = list.front().get();
    std::size_t lo = 0, hi = list.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        CQB_VemoSnapEdge* edge = list[mid].get();
        if (edge->pos == v) {
            return edge;
        }
        if (std::llabs(edge->pos - v) < std::llabs(best->pos - v)) {
            best = edge;
        }
        if (edge->pos < v) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return std::llabs(best->pos - v) <= g_snap_tolerance ? best : nullptr;
}

// The nearest grid line, below or above.
bool CQB_VemoSnapIndex::snap_grid(double v, CQB_VemoSnapEdge* edge) const {
    const double g = kInternalUnitsPerInch * g_grid_spacing;
    if (!(g > 0) || !std::isfinite(v)) {
        return false;
    }
    const double line = std::trunc(std::round(v / g) * g);
    if (std::fabs(v - line) > g_snap_tolerance) {
        return false;
    }
    edge->pos = static_cast<std::int32_t>(std::clamp(line, -2.0e9, 2.0e9));
    edge->object = nullptr;
    return true;
}

CQB_VemoSnapEdge* CQB_VemoSnapIndex::snap_vertical_guide(double x) {
    for (const CQB_VemoGuideline* guide : vertical_guides) {
        if (std::fabs(guide->x * kInternalUnitsPerInch - x) <= g_snap_tolerance) {
            grid_x.pos = static_cast<std::int32_t>(guide->x * kInternalUnitsPerInch);
            return &grid_x;
        }
    }
    return nullptr;
}

CQB_VemoSnapEdge* CQB_VemoSnapIndex::snap_horizontal_guide(double y) {
    for (const CQB_VemoGuideline* guide : horizontal_guides) {
        if (std::fabs(guide->y * kInternalUnitsPerInch - y) <= g_snap_tolerance) {
            grid_y.pos = static_cast<std::int32_t>(guide->y * kInternalUnitsPerInch);
            return &grid_y;
        }
    }
    return nullptr;
}

namespace {

int count_results(const CQB_VemoSnapResult& r) {
    int n = 0;
    for (const CQB_VemoSnapEdge* e : {r.x1, r.x_center, r.x2, r.y1, r.y_center, r.y2}) {
        n += e != nullptr ? 1 : 0;
    }
    return n;
}

}  // namespace

int CQB_VemoSnapIndex::FindSnapForPoint(const double p[2], CQB_VemoSnapResult* result) {
    *result = CQB_VemoSnapResult{};
    if (g_snap_to_grid) {
        if (snap_grid(p[0], &grid_x)) {
            result->x1 = &grid_x;
        }
        if (snap_grid(p[1], &grid_y)) {
            result->y1 = &grid_y;
        }
        if (count_results(*result) > 0) {
            return count_results(*result);
        }
    }
    if (g_snap_to_guides) {
        result->x1 = snap_vertical_guide(p[0]);
        result->y1 = snap_horizontal_guide(p[1]);
        if (count_results(*result) > 0) {
            return count_results(*result);
        }
    }
    result->x1 = FindNearest(x_edges, p[0]);
    result->y1 = FindNearest(y_edges, p[1]);
    if (g_snap_to_centers) {
        result->x_center = result->x1;
        result->y_center = result->y1;
    }
    return count_results(*result);
}

int CQB_VemoSnapIndex::FindSnapForRect(const double box[4], std::uint32_t flags,
                                       CQB_VemoSnapResult* result) {
    *result = CQB_VemoSnapResult{};
    const std::int32_t saved_tolerance = g_snap_tolerance;
    if (flags & kSnapExact) {
        g_snap_tolerance = 0;
    }
    int answer = -1;
    if (g_snap_to_grid) {
        if ((flags & kSnapLeft) && snap_grid(box[0], &grid_x)) {
            result->x1 = &grid_x;
        } else if ((flags & kSnapRight) && snap_grid(box[2], &grid_x)) {
            result->x2 = &grid_x;
        }
        if ((flags & kSnapTop) && snap_grid(box[1], &grid_y)) {
            result->y1 = &grid_y;
        } else if ((flags & kSnapBottom) && snap_grid(box[3], &grid_y)) {
            result->y2 = &grid_y;
        }
        if (count_results(*result) > 0) {
            answer = count_results(*result);
        }
    }
    if (answer < 0 && g_snap_to_guides) {
        if (flags & kSnapLeft) {
            result->x1 = snap_vertical_guide(box[0]);
        }
        if (result->x1 == nullptr && (flags & kSnapRight)) {
            result->x2 = snap_vertical_guide(box[2]);
        }
        if (flags & kSnapTop) {
            result->y1 = snap_horizontal_guide(box[1]);
        }
        if (result->y1 == nullptr && (flags & kSnapBottom)) {
            result->y2 = snap_horizontal_guide(box[3]);
        }
        if (count_results(*result) > 0) {
            answer = count_results(*result);
        }
    }
    if (answer < 0) {
        if (flags & kSnapLeft) {
            result->x1 = FindNearest(x_edges, box[0]);
        }
        if (flags & kSnapRight) {
            result->x2 = FindNearest(x_edges, box[2]);
        }
        if (flags & kSnapTop) {
            result->y1 = FindNearest(y_edges, box[1]);
        }
        if (flags & kSnapBottom) {
            result->y2 = FindNearest(y_edges, box[3]);
        }
        if (g_snap_to_centers) {
            result->x_center = FindNearest(x_edges, (box[0] + box[2]) / 2);
            result->y_center = FindNearest(y_edges, (box[1] + box[3]) / 2);
        }
        answer = count_results(*result);
    }
    g_snap_tolerance = saved_tolerance;
    return answer;
}

int CQB_VemoSnapIndex::DrawSnapLines(const CQB_VemoSelectionList& selection,
                                     const CQB_VemoSnapResult& result, CQB_DrawContext& ctx,
                                     int dirty[4]) {
    // A line reaches from its edge's own extent to the selection; with nothing selected it keeps
    // its own extent instead of reaching the page origin.
    tarnix::geometry::Box b;
    const bool selected = selection.GetBounds(&b, false);
    auto span = [selected](double from, double to, double low, double high) {
        return selected ? std::array<double, 2>{std::min(from, low), std::max(to, high)}
                        : std::array<double, 2>{from, to};
    };
    std::vector<std::array<double, 4>> lines;
    auto vertical = [&](const CQB_VemoSnapEdge& e, double low, double high) {
        const auto [top, bottom] = span(e.from, e.to, low, high);
        lines.push_back({double(e.pos), top, double(e.pos), bottom});
    };
    auto horizontal = [&](const CQB_VemoSnapEdge& e, double low, double high) {
        const auto [left, right] = span(e.from, e.to, low, high);
        lines.push_back({left, double(e.pos), right, double(e.pos)});
    };
    for (const CQB_VemoSnapEdge* e : {result.x1, result.x2}) {
        if (e != nullptr) {
            vertical(*e, b.y1, b.y2);
        }
    }
    for (const CQB_VemoSnapEdge* e : {result.y1, result.y2}) {
        if (e != nullptr) {
            horizontal(*e, b.x1, b.x2);
        }
    }
    if (g_snap_to_centers) {
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        if (result.x_center != nullptr) {
            vertical(*result.x_center, cy, cy);
        }
        if (result.y_center != nullptr) {
            horizontal(*result.y_center, cx, cx);
        }
    }
    if (lines.empty()) {
        return 0;
    }
    double box[4] = {lines[0][0], lines[0][1], lines[0][2], lines[0][3]};
    for (const auto& l : lines) {
        box[0] = std::min({box[0], l[0], l[2]});
        box[1] = std::min({box[1], l[1], l[3]});
        box[2] = std::max({box[2], l[0], l[2]});
        box[3] = std::max({box[3], l[1], l[3]});
        if (ctx.cr != nullptr) {
            cairo_move_to(ctx.cr, l[0], l[1]);
            cairo_line_to(ctx.cr, l[2], l[3]);
        }
    }
    if (ctx.cr != nullptr) {
        cairo_set_source_rgb(ctx.cr, 0, 0, 1);
        cairo_set_line_width(ctx.cr, 1.0);
        cairo_stroke(ctx.cr);
    }
    if (dirty != nullptr) {
        for (int i = 0; i < 4; ++i) {
            dirty[i] = static_cast<int>(std::clamp(box[i], -2.0e9, 2.0e9));
        }
    }
    return static_cast<int>(lines.size());
}
