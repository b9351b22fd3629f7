// Weed boxes: the border, weeding-line segments from outline crossings, and the result shape.
#include "document/objects/weed_box.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/draw/draw_context.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

void add_border(CQB_VemoPathList& list, const double box[4]) {
    list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    CQB_VemoSubPath* sub = list.MoveTo(box[0] * kUnits, box[1] * kUnits, 0);
    sub->LineTo(box[2] * kUnits, box[1] * kUnits);
    sub->LineTo(box[2] * kUnits, box[3] * kUnits);
    sub->LineTo(box[0] * kUnits, box[3] * kUnits);
    sub->Close();
    list.FinishOpenSubPath(0);
}

// Crossings of the segment a-b with one leaf's closed outlines, as coordinates along the line.
void leaf_crossings(const CQB_VemoObject& object, const CQB_Point<double>& a,
                    const CQB_Point<double>& b, bool horizontal, std::vector<double>* out) {
    const CQB_VemoPathList* paths = object.GetEffectivePathList(kEffectiveAll);
    if (paths == nullptr) {
        return;
    }
    for (const auto& sub_path : paths->subPaths) {
        if (!sub_path->closed) {
            continue;
        }
        const auto& nodes = sub_path->nodes;
        for (std::size_t i = 0; i + 1 < nodes.size();) {
            const CQB_VemoPathNode& p = *nodes[i];
            if (!nodes[i + 1]->IsControl()) {
                const CQB_VemoPathNode& q = *nodes[i + 1];
                double x = 0, y = 0;
                if (IntersectSegments(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y, &x, &y) == 1) {
                    out->push_back(horizontal ? x : y);
                }
                ++i;
                continue;
            }
            if (i + 3 >= nodes.size()) {
                break;
            }
            CQB_VemoCubicBezier curve;
            curve.p0 = {p.x, p.y};
            curve.p1 = {nodes[i + 1]->x, nodes[i + 1]->y};
            curve.p2 = {nodes[i + 2]->x, nodes[i + 2]->y};
            curve.p3 = {nodes[i + 3]->x, nodes[i + 3]->y};
            std::vector<CQB_Point<double>> points;
            std::vector<double> parameters;
            curve.IntersectSegmentByChords(a, b, &points, &parameters);
            for (const auto& pt : points) {
                out->push_back(horizontal ? pt.x : pt.y);
            }
            i += 3;
        }
    }
}

void object_crossings(const CQB_VemoObject& object, const CQB_Point<double>& a,
                      const CQB_Point<double>& b, const CQB_VemoWeedLine& line,
                      std::vector<double>* values) {
    if (!object.children.empty()) {
        for (const auto& child : object.children) {
            object_crossings(*child, a, b, line, values);
        }
        return;
    }
    std::vector<double> crossings;
    leaf_crossings(object, a, b, line.horizontal(), &crossings);
    // A single crossing (a touched corner) does not divide the line.
    if (crossings.size() < 2) {
        return;
    }
    std::sort(crossings.begin(), crossings.end());
    if (line.mode() == CQB_VemoWeedLine::kBetweenObjects) {
        values->push_back(crossings.front());
        values->push_back(crossings.back());
    } else {
        values->insert(values->end(), crossings.begin(), crossings.end());
    }
}

}  // namespace

CQB_VemoObjectWeedBox::CQB_VemoObjectWeedBox() {
    kind = kKindShape;
}

CQB_VemoObjectWeedBox::~CQB_VemoObjectWeedBox() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectWeedBox::NewInstance() const {
    return std::make_unique<CQB_VemoObjectWeedBox>();
}

bool CQB_VemoObjectWeedBox::fit_box(double margin_x, double margin_y) {
    double union_box[4] = {};
    if (objects == nullptr || !CQB_VemoObject::UnionObjectBounds(*objects, union_box)) {
        return false;
    }
    box[0] = union_box[0] - margin_x;
    box[1] = union_box[1] - margin_y;
    box[2] = union_box[2] + margin_x;
    box[3] = union_box[3] + margin_y;
    ClearPaths();
    add_border(path_list, box);
    UpdateBoundsFromPaths();
    return true;
}

void CQB_VemoObjectWeedBox::recompute_all() {
    for (auto& line : horizontal_lines) {
        ComputeSegments(*line);
    }
    for (auto& line : vertical_lines) {
        ComputeSegments(*line);
    }
}

bool CQB_VemoObjectWeedBox::BuildAround(const std::vector<CQB_VemoObject*>* design, double margin_x,
                                        double margin_y) {
    objects = design;
    if (!fit_box(margin_x, margin_y)) {
        return false;
    }
    fill_type = kFillNone;
    return true;
}

bool CQB_VemoObjectWeedBox::Refit(double margin_x, double margin_y) {
    if (!fit_box(margin_x, margin_y)) {
        return false;
    }
    recompute_all();
    return true;
}

void CQB_VemoObjectWeedBox::SetShowBorder(bool show) {
    show_border = show ? 1 : 0;
    ClearPaths();
    if (show) {
        add_border(path_list, box);
        UpdateBoundsFromPaths();
        recompute_all();
    }
}

bool CQB_VemoObjectWeedBox::AddHorizontalLine(double x, double y, std::int32_t mode) {
    if (y < box[1] || y > box[3]) {
        return false;
    }
    auto line = std::make_unique<CQB_VemoWeedLine>();
    line->x = x;
    line->y = y;
    line->flags = (mode & 0xFF) | CQB_VemoWeedLine::kHorizontal;
    if (objects != nullptr) {
        ComputeSegments(*line);
    }
    horizontal_lines.push_back(std::move(line));
    return true;
}

bool CQB_VemoObjectWeedBox::AddVerticalLine(double x, double y, std::int32_t mode) {
    if (x < box[0] || x > box[2]) {
        return false;
    }
    auto line = std::make_unique<CQB_VemoWeedLine>();
    line->x = x;
    line->y = y;
    line->flags = (mode & 0xFF) | CQB_VemoWeedLine::kVertical;
    if (objects != nullptr) {
        ComputeSegments(*line);
    }
    vertical_lines.push_back(std::move(line));
    return true;
}

CQB_VemoWeedLine* CQB_VemoObjectWeedBox::FindLineNear(double x, double y, double tolerance) {
    for (auto& line : horizontal_lines) {
        if (std::fabs(y - line->y) * kUnits < tolerance) {
            return line.get();
        }
    }
    for (auto& line : vertical_lines) {
        if (std::fabs(x - line->x) * kUnits < tolerance) {
            return line.get();
        }
    }
    return nullptr;
}

bool CQB_VemoObjectWeedBox::RemoveLine(LineList& list, const CQB_VemoWeedLine* line) {
    auto found = std::find_if(list.begin(), list.end(),
                              [line](const auto& entry) { return entry.get() == line; });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

void CQB_VemoObjectWeedBox::ClearLines(LineList& list) {
    list.clear();
}

void CQB_VemoObjectWeedBox::ComputeSegments(CQB_VemoWeedLine& line) const {
    line.segments.clear();
    const bool horizontal = line.horizontal();
    CQB_Point<double> a, b;
    if (horizontal) {
        a = {box[0] * kUnits, line.y * kUnits};
        b = {box[2] * kUnits, line.y * kUnits};
    } else {
        a = {line.x * kUnits, box[1] * kUnits};
        b = {line.x * kUnits, box[3] * kUnits};
    }
    std::vector<double> values;
    if (line.mode() != CQB_VemoWeedLine::kInsideObjects) {
        values.push_back(horizontal ? a.x : a.y);
        values.push_back(horizontal ? b.x : b.y);
    }
    if (objects != nullptr) {
        for (const CQB_VemoObject* object : *objects) {
            if (object != nullptr) {
                object_crossings(*object, a, b, line, &values);
            }
        }
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (line.mode() == CQB_VemoWeedLine::kGapAtPoint && !values.empty()) {
        const double v = (horizontal ? line.x : line.y) * kUnits;
        auto above = std::upper_bound(values.begin(), values.end(), v);
        if (v > values.front() && above != values.end()) {
            values = {*(above - 1), *above};
        }
    }
    line.segments = std::move(values);
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoObjectWeedBox::BuildLinesShape() const {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->name = name;
    CQB_VemoPathList& list = shape->path_list;
    if (show_border) {
        add_border(list, box);
    }
    shape->fill_type = kFillNone;
    shape->stroke_type = kStrokeColor;
    CQB_Color red;
    red.red = 1;
    shape->stroke_color = red;
    shape->stroke_width = 2.0;
    for (const LineList* lines : {&vertical_lines, &horizontal_lines}) {
        for (const auto& line : *lines) {
            for (std::size_t i = 0; i + 1 < line->segments.size(); i += 2) {
                const double s = line->segments[i], e = line->segments[i + 1];
                list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
                if (line->horizontal()) {
                    list.MoveTo(s, line->y * kUnits, 0)->LineTo(e, line->y * kUnits);
                } else {
                    list.MoveTo(line->x * kUnits, s, 0)->LineTo(line->x * kUnits, e);
                }
            }
        }
    }
    list.FinishOpenSubPath(0);
    if (list.subPaths.empty()) {
        return nullptr;
    }
    shape->UpdateBoundsFromPaths();
    return shape;
}

bool CQB_VemoObjectWeedBox::Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                                 const CQB_Color* given2) {
    CQB_VemoObject::Draw(ctx, (flags & ~DRAW_FILL) | DRAW_STROKE | DRAW_GIVEN_STROKE, given,
                         given2);
    if (ctx.cr == nullptr) {
        return true;
    }
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_set_line_width(cr, 8);
    for (const LineList* lines : {&vertical_lines, &horizontal_lines}) {
        for (const auto& line : *lines) {
            for (std::size_t i = 0; i + 1 < line->segments.size(); i += 2) {
                const double s = line->segments[i], e = line->segments[i + 1];
                if (line->horizontal()) {
                    cairo_move_to(cr, s, line->y * kUnits);
                    cairo_line_to(cr, e, line->y * kUnits);
                } else {
                    cairo_move_to(cr, line->x * kUnits, s);
                    cairo_line_to(cr, line->x * kUnits, e);
                }
            }
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    return true;
}
