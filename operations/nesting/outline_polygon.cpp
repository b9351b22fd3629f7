// Nesting outline polygon: shape to integer paths, Clipper simplification, growth and cleaning,
// and the polygon's rotation, bounds and area.
#include "operations/nesting/outline_polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

// Flattened coordinates are stored in 32-bit integers before they reach Clipper; anything
// larger is refused, so that growth and Clipper's own sums stay far from overflow.
constexpr double kGridLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
// Clipper's full integer range.
constexpr double kClipperLimit = 4.6e18;

constexpr double kCurveTolerance = 0.4;
constexpr double kMiterLimit = 10.0;
constexpr double kArcTolerance = 0.25;
constexpr double kCleanDistance = 1.415;

bool in_grid(double v) {
    return std::isfinite(v) && std::fabs(v) <= kGridLimit;
}

// Whether every point of `inner` lies inside or on the closed polygon `outer`.
bool contains_path(const ClipperLib::Path& outer, const ClipperLib::Path& inner) {
    if (outer.size() < 3 || inner.empty()) {
        return false;
    }
    for (const ClipperLib::IntPoint& p : inner) {
        if (ClipperLib::PointInPolygon(p, outer) == 0) {
            return false;
        }
    }
    return true;
}

void turn_points(const CQB_VemoNestPointList& from, double angle, CQB_VemoNestPointList* to) {
    const double a = angle * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    to->clear();
    to->reserve(from.size());
    for (const auto& p : from) {
        auto q = std::make_shared<CQB_VemoNestPoint>();
        q->x = p->x * c - p->y * s;
        q->y = p->x * s + p->y * c;
        to->push_back(std::move(q));
    }
}

}  // namespace

CQB_VemoObjectUtilsNest_ObjectClipper::CQB_VemoObjectUtilsNest_ObjectClipper() = default;

CQB_VemoObjectUtilsNest_ObjectClipper::~CQB_VemoObjectUtilsNest_ObjectClipper() = default;

std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>
CQB_VemoObjectUtilsNest_ObjectClipper::NewInstance() const {
    return std::make_unique<CQB_VemoObjectUtilsNest_ObjectClipper>();
}

void CQB_VemoObjectUtilsNest_ObjectClipper::AddPointList() {
    pointLists.push_back(std::make_unique<CQB_VemoNestPointList>());
    points = pointLists.front().get();
}

void CQB_VemoObjectUtilsNest_ObjectClipper::ToIntPath(ClipperLib::Path* path) const {
    path->clear();
    if (points == nullptr) {
        return;
    }
    auto to_int = [](double v) -> ClipperLib::cInt {
        const double scaled = v * kIntScale + 0.5;
        if (std::isnan(scaled)) {
            return 0;
        }
        return static_cast<ClipperLib::cInt>(
            std::floor(std::clamp(scaled, -kClipperLimit, kClipperLimit)));
    };
    path->reserve(points->size());
    for (const auto& p : *points) {
        path->emplace_back(to_int(p->x), to_int(p->y));
    }
}

void CQB_VemoObjectUtilsNest_ObjectClipper::SetFromIntPath(const ClipperLib::Path& path) {
    if (points == nullptr) {
        AddPointList();
    }
    points->clear();
    points->reserve(path.size());
    for (const ClipperLib::IntPoint& ip : path) {
        auto p = std::make_shared<CQB_VemoNestPoint>();
        p->x = static_cast<double>(ip.X) / kIntScale;
        p->y = static_cast<double>(ip.Y) / kIntScale;
        points->push_back(std::move(p));
    }
}

void CQB_VemoObjectUtilsNest_ObjectClipper::clear_build() {
    closedPaths.clear();
    openPaths.clear();
    if (points != nullptr) {
        points->clear();
    }
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::convert_shape(const CQB_VemoObject& shape) {
    const CQB_VemoPathList* list = shape.GetEffectivePathList(kEffectiveAll);
    if (list == nullptr) {
        return true;
    }
    std::uint32_t style = 0;
    shape.GetStyle(&style);
    const bool blackout = style == 2 || style == 3;

    ClipperLib::Paths paths;
    std::vector<bool> closed;
    paths.reserve(list->subPaths.size());
    tarnix::geometry::NodeVector flat;
    // Flattening passes over points it cannot compare, so a non-finite or far node is refused
    // here rather than silently lost.
    for (const auto& sub_path : list->subPaths) {
        if (!sub_path) {
            continue;
        }
        for (const auto& node : sub_path->nodes) {
            if (!in_grid(node->x * kIntScale) || !in_grid(node->y * kIntScale)) {
                return false;
            }
        }
    }
    for (const auto& sub_path : list->subPaths) {
        if (!sub_path) {
            continue;
        }
        flat.clear();
        sub_path->FlattenToPoints(&flat, kCurveTolerance, kIntScale, false);
        ClipperLib::Path path;
        path.reserve(flat.size());
        for (const auto& node : flat) {
            if (!in_grid(node->x) || !in_grid(node->y)) {
                return false;
            }
            const ClipperLib::IntPoint p(static_cast<std::int32_t>(std::floor(node->x + 0.5)),
                                         static_cast<std::int32_t>(std::floor(node->y + 0.5)));
            if (path.empty() || path.back() != p) {
                path.push_back(p);
            }
        }
        if (sub_path->closed) {
            while (path.size() > 1 && path.back() == path.front()) {
                path.pop_back();
            }
        }
        paths.push_back(std::move(path));
        closed.push_back(sub_path->closed != 0);
    }

    // The blackout styles fill every outline, so outlines inside another one are not parts of
    // the outer boundary.
    std::vector<bool> inner(paths.size(), false);
    if (blackout) {
        for (size_t i = 0; i < paths.size(); ++i) {
            if (!closed[i] || inner[i]) {
                continue;
            }
            for (size_t j = 0; j < paths.size(); ++j) {
                if (j != i && !inner[j] && contains_path(paths[i], paths[j])) {
                    inner[j] = true;
                }
            }
        }
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (inner[i]) {
            continue;
        }
        (closed[i] ? closedPaths : openPaths).push_back(std::move(paths[i]));
    }
    return true;
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::BuildFromShape(
    const CQB_VemoObjectUtilsNest_ObjectClipper& polygon, double growth) {
    const CQB_VemoObject* shape = polygon.source;
    if (&polygon == this) {
        clear_build();
    }
    if (shape == nullptr) {
        AddPointList();
        clear_build();
        source = nullptr;
        return false;
    }
    return BuildFromShape(shape, growth);
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::BuildFromShape(const CQB_VemoObject* shape,
                                                           double growth) {
    if (!in_grid(kInternalUnitsPerInch * growth * kIntScale)) {
        CollectPaths(nullptr);
        source = shape;
        return false;
    }
    if (!CollectPaths(shape)) {
        return false;
    }
    return BuildFromPaths(growth);
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::CollectPaths(const CQB_VemoObject* shape) {
    AddPointList();
    source = shape;
    clear_build();
    if (shape == nullptr) {
        return false;
    }
    if (!convert_shape(*shape)) {
        clear_build();
        return false;
    }
    return true;
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::BuildFromPaths(double growth) {
    if (points == nullptr) {
        AddPointList();
    }
    points->clear();
    const double distance = kInternalUnitsPerInch * growth * kIntScale;
    if (!in_grid(distance)) {
        return false;
    }

    ClipperLib::Paths polygons;
    try {
        ClipperLib::SimplifyPolygons(closedPaths, polygons, ClipperLib::pftNonZero);
        if (polygons.empty()) {
            return false;
        }
        if (growth != 0) {
            ClipperLib::ClipperOffset offsetter(kMiterLimit, kArcTolerance);
            offsetter.AddPaths(polygons, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            offsetter.AddPaths(openPaths, ClipperLib::jtMiter, ClipperLib::etOpenButt);
            ClipperLib::PolyTree tree;
            offsetter.Execute(tree, distance);
            ClipperLib::ClosedPathsFromPolyTree(tree, polygons);
        }
    } catch (...) {
        // Clipper throws on coordinates outside its range; the checks above should make this
        // unreachable, but nothing of Clipper's may escape.
        clear_build();
        return false;
    }

    const ClipperLib::Path* largest = nullptr;
    double largest_area = -1;
    for (const ClipperLib::Path& polygon : polygons) {
        const double area = std::fabs(ClipperLib::Area(polygon));
        if (area > largest_area) {
            largest_area = area;
            largest = &polygon;
        }
    }
    if (largest == nullptr) {
        return false;
    }
    ClipperLib::Path cleaned;
    ClipperLib::CleanPolygon(*largest, cleaned, kCleanDistance);
    if (cleaned.empty()) {
        return false;
    }
    SetFromIntPath(cleaned);
    return true;
}

void CQB_VemoObjectUtilsNest_ObjectClipper::update_bounds() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetBounds(&x1, &y1, &x2, &y2);
    minX = x1;
    minY = y1;
    width = x2 - x1;
    height = y2 - y1;
}

void CQB_VemoObjectUtilsNest_ObjectClipper::SetMovedPoints(
    const CQB_VemoObjectUtilsNest_ObjectClipper& other, double dx, double dy) {
    if (points == nullptr) {
        AddPointList();
    }
    points->clear();
    if (other.points != nullptr) {
        points->reserve(other.points->size());
        for (const auto& p : *other.points) {
            auto q = std::make_shared<CQB_VemoNestPoint>();
            q->x = p->x + dx;
            q->y = p->y + dy;
            points->push_back(std::move(q));
        }
    }
    update_bounds();
}

std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> CQB_VemoObjectUtilsNest_ObjectClipper::
    Rotated(double angle) const {
    auto turned = NewInstance();
    turned->AddPointList();
    if (points != nullptr) {
        turn_points(*points, angle, turned->points);
    }
    turned->update_bounds();
    turned->offsetX = offsetX;
    turned->offsetY = offsetY;
    turned->source = source;
    turned->id = id;
    turned->rotation = angle;
    return turned;
}

void CQB_VemoObjectUtilsNest_ObjectClipper::Rotate(double angle) {
    if (points != nullptr) {
        const double a = angle * std::numbers::pi / 180.0;
        const double c = std::cos(a);
        const double s = std::sin(a);
        for (const auto& p : *points) {
            const double x = p->x * c - p->y * s;
            p->y = p->x * s + p->y * c;
            p->x = x;
        }
    }
    update_bounds();
}

void CQB_VemoObjectUtilsNest_ObjectClipper::GetBounds(double* x1, double* y1, double* x2,
                                                      double* y2) const {
    *x1 = *y1 = *x2 = *y2 = 0;
    if (points == nullptr || points->size() < 3) {
        return;
    }
    *x1 = *x2 = points->front()->x;
    *y1 = *y2 = points->front()->y;
    for (const auto& p : *points) {
        *x1 = std::min(*x1, p->x);
        *y1 = std::min(*y1, p->y);
        *x2 = std::max(*x2, p->x);
        *y2 = std::max(*y2, p->y);
    }
}

double CQB_VemoObjectUtilsNest_ObjectClipper::GetArea() const {
    if (points == nullptr || points->empty()) {
        return 0;
    }
    double sum = 0;
    const CQB_VemoNestPoint* previous = points->back().get();
    for (const auto& p : *points) {
        sum += (previous->x + p->x) * (previous->y - p->y);
        previous = p.get();
    }
    return sum / 2;
}

bool CQB_VemoObjectUtilsNest_ObjectClipper::IsRectangle() const {
    if (points == nullptr) {
        return true;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetBounds(&x1, &y1, &x2, &y2);
    for (const auto& p : *points) {
        const bool on_x = std::fabs(p->x - x1) <= tolerance || std::fabs(p->x - x2) <= tolerance;
        const bool on_y = std::fabs(p->y - y1) <= tolerance || std::fabs(p->y - y2) <= tolerance;
        if (!on_x || !on_y) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> CQB_VemoObjectUtilsNest_ObjectClipper::
    Clone() const {
    auto copy = NewInstance();
    copy->minX = minX;
    copy->minY = minY;
    copy->width = width;
    copy->height = height;
    copy->offsetX = offsetX;
    copy->offsetY = offsetY;
    copy->id = id;
    for (const auto& list : pointLists) {
        copy->pointLists.push_back(std::make_unique<CQB_VemoNestPointList>(*list));
    }
    if (!copy->pointLists.empty()) {
        copy->points = copy->pointLists.front().get();
    }
    return copy;
}
