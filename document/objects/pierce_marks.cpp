// Pierce rows: flattened outlines walked at an even spacing, drawn as small crosses.
#include "document/objects/pierce_marks.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/draw/draw_context.h"
#include "document/fills/pen.h"
#include "document/objects/object_render.h"
#include "geometry/path/sub_path.h"

namespace tarnix::document {

double pierce_spacing_for(double length, double spacing) {
    double count = std::ceil(length / spacing - 0.5);
    count = std::clamp(count, 1.0, static_cast<double>(CQB_VemoObjectPierce::kMaxPointsPerOutline));
    return length > 0 ? length / count : spacing;
}

}  // namespace tarnix::document

CQB_VemoObjectPierce::CQB_VemoObjectPierce() {
    kind = kKindPierce;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectPierce::NewInstance() const {
    return std::make_unique<CQB_VemoObjectPierce>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectPierce::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    auto copy = std::make_unique<CQB_VemoObjectPierce>();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    if (copy_flags & kCopyGeometry) {
        copy->SetTransform(transform, 4);
    } else {
        copy->path_list.AppendCopiesFrom(&path_list, 0);
        copy->RefreshGeometry(0);
    }
    copy->mark_spacing = mark_spacing;
    copy->fill_color = fill_color;
    if (attribute_flags & kAttrNames) {
        copy->name = name;
        copy->library = library;
    }
    return copy;
}

void CQB_VemoObjectPierce::ResizeUniformly(double sx, double sy) {
    double factor = std::fabs(sx - 1) >= std::fabs(sy - 1) ? sx : sy;
    StretchBy(factor, factor, 0);
}

bool CQB_VemoObjectPierce::Build(CQB_VemoObject* outline, double spacing) {
    pierced_outline = outline;
    if (outline == nullptr || !(spacing > 0) || !std::isfinite(spacing)) {
        return false;
    }
    ClearPaths();
    CQB_VemoPathList flat;
    const CQB_VemoPathList* source = std::as_const(*outline).GetEffectivePathList(kEffectiveAll);
    if (source != nullptr) {
        flat.AppendCopiesFrom(source, CQB_VemoSubPath::kCloneResetBase);
    }
    flat.FlattenAll(5, 1, false);
    const double wanted = spacing * kInternalUnitsPerInch;
    // A point within this of the spacing counts as reached: the last one falls on the end.
    const double slack = 1e-6;
    for (const auto& sub_path : flat.subPaths) {
        const auto& nodes = sub_path->nodes;
        if (nodes.empty()) {
            continue;
        }
        double s = tarnix::document::pierce_spacing_for(sub_path->GetLength(), wanted);
        CQB_VemoSubPath* row =
            path_list.MoveTo(nodes[0]->x, nodes[0]->y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
        row->pierceMark = 1;
        double g = 0;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const CQB_VemoPathNode& p = *nodes[i - 1];
            const CQB_VemoPathNode& n = *nodes[i];
            double l = std::hypot(n.x - p.x, n.y - p.y);
            if (g + l + slack < s) {
                g += l;
                continue;
            }
            double at = s - g;
            while (at <= l + slack) {
                double t = l > 0 ? std::min(at / l, 1.0) : 1.0;
                row->LineTo(p.x + (n.x - p.x) * t, p.y + (n.y - p.y) * t);
                at += s;
            }
            g = std::max(0.0, l - (at - s));
        }
        path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    UpdateBoundsFromPaths();
    return true;
}

bool CQB_VemoObjectPierce::Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                                const CQB_Color*) {
    using namespace tarnix::document;
    if ((flags & (DRAW_STROKE | DRAW_FILL | DRAW_CUT_COLORS)) == 0 || ctx.cr == nullptr) {
        return true;
    }
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    double red = 0, green = 0, blue = 0;
    if (given != nullptr) {
        red = given->red;
        green = given->green;
        blue = given->blue;
    }
    const double alpha = (flags & DRAW_DIM_FILL) ? g_fill_opacity : 1.0;
    const double scale = ctx.zoom > 0 ? ctx.zoom : 1;
    // The pen band under a draw-type row shows the pen colour.
    bool band = false;
    double band_red = 0, band_green = 0, band_blue = 0;
    if (flags & DRAW_CUT_COLORS) {
        red = cutdraw_type == kCut ? 1 : 0;
        blue = cutdraw_type == kDraw ? 1 : 0;
        green = (cutdraw_type != kCut && cutdraw_type != kDraw) ? 1 : 0;
        if (cutdraw_type == kDraw && (flags & DRAW_NO_PEN_BAND) == 0) {
            band = true;
            const CQB_Color colour = pen != nullptr ? pen->color : stroke_color;
            band_red = colour.red;
            band_green = colour.green;
            band_blue = colour.blue;
        }
    }
    auto crosses = [cr](const CQB_VemoSubPath& sub_path) {
        for (const auto& node : sub_path.nodes) {
            if (node->IsControl()) {
                continue;
            }
            cairo_move_to(cr, node->x - 4, node->y - 4);
            cairo_line_to(cr, node->x + 4, node->y + 4);
            cairo_move_to(cr, node->x + 4, node->y - 4);
            cairo_line_to(cr, node->x - 4, node->y + 4);
        }
    };
    for (const auto& sub_path : path_list.subPaths) {
        if (sub_path->nestingState == kNestingInner && IsBlackoutStyle(style)) {
            continue;
        }
        if (band) {
            cairo_set_source_rgba(cr, band_red, band_green, band_blue, 0.6);
            cairo_set_line_width(cr, 10 / scale);
            cairo_set_miter_limit(cr, 5);
            crosses(*sub_path);
            cairo_stroke(cr);
            cairo_set_miter_limit(cr, 10);
        }
        cairo_set_source_rgba(cr, red, green, blue, alpha);
        cairo_set_line_width(cr, 1 / scale);
        crosses(*sub_path);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return true;
}
