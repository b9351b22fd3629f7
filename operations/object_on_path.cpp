// Object on path: the walk along a polyline and the layout of the copies laid along it.
#include "operations/object_on_path.h"

#include <cmath>

namespace {

using Point = CQB_VemoObjectOnPath::Point;

double distance_between(const Point& a, const Point& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The point `along` units from a on the segment a-b, and its normal point at `side` units.
void point_on_segment(const Point& a, const Point& b, double along, double side, Point* point,
                      Point* normal) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0.0) {
        *point = a;
        *normal = a;
        return;
    }
    point->x = a.x + dx / len * along;
    point->y = a.y + dy / len * along;
    normal->x = point->x + side * dy / len;
    normal->y = point->y - side * dx / len;
}

}  // namespace

double CQB_VemoObjectOnPath::Length(const Polyline& polyline, bool closed) {
    double total = 0.0;
    for (std::size_t i = 1; i < polyline.size(); ++i)
        total += distance_between(polyline[i - 1], polyline[i]);
    if (closed && polyline.size() >= 2)
        total += distance_between(polyline.back(), polyline[0]);
    return total;
}

CQB_VemoObjectOnPath::Polyline CQB_VemoObjectOnPath::Walked(
    const Polyline& polyline, const CQB_VemoObjectOnPathSettings& settings) {
    if (!settings.reverse)
        return polyline;
    return Polyline(polyline.rbegin(), polyline.rend());
}

bool CQB_VemoObjectOnPath::PointAtLength(const Polyline& polyline, bool closed, double distance,
                                         Point* point, Point* normal) {
    if (polyline.size() < 2 || !std::isfinite(distance))
        return false;
    const std::size_t segments = closed ? polyline.size() : polyline.size() - 1;
    const double total = Length(polyline, closed);
    if (!std::isfinite(total))
        return false;
    if (closed) {
        // Walking backwards from the last point lands where walking forwards does.
        if (total <= 0.0)
            return false;
        distance = std::fmod(distance, total);
        if (distance < 0.0)
            distance += total;
    } else if (distance < 0.0) {
        point_on_segment(polyline[0], polyline[1], distance, kNormalLength, point, normal);
        return true;
    } else if (distance > total) {
        return false;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point& a = polyline[i];
        const Point& b = polyline[(i + 1) % polyline.size()];
        const double len = distance_between(a, b);
        if (sum + len >= distance || i + 1 == segments) {
            point_on_segment(a, b, distance - sum, kNormalLength, point, normal);
            return true;
        }
        sum += len;
    }
    return false;
}

CQB_VemoObjectOnPathLayout CQB_VemoObjectOnPath::Layout(
    const CQB_VemoObjectOnPathSettings& settings, double pathLength, double width,
    double unitScale) {
    CQB_VemoObjectOnPathLayout layout;
    layout.width = width;
    const double gap = settings.spacing * unitScale;
    if (!std::isfinite(pathLength) || !std::isfinite(gap) || !std::isfinite(width))
        return layout;
    std::int64_t n = 0;
    if (settings.repeat == CQB_VemoObjectOnPathSettings::kFillPathLength) {
        const double divisor = gap + width;
        if (!(divisor > 0.0))
            return layout;
        const double fit = std::trunc(pathLength / divisor);
        if (!(fit >= 1.0))
            return layout;
        n = fit > kMaxCopies ? kMaxCopies : static_cast<std::int64_t>(fit);
    } else {
        n = static_cast<std::int64_t>(settings.count) + 1;
        if (n < 1)
            return layout;
        if (n > kMaxCopies)
            n = kMaxCopies;
    }
    if (settings.stretch) {
        const double stretched =
            (pathLength - gap * static_cast<double>(n)) / static_cast<double>(n);
        if (!(stretched > 0.0) || !std::isfinite(stretched))
            return layout;
        layout.width = stretched;
    }
    layout.copies = static_cast<std::int32_t>(n);
    layout.step = settings.repeat == CQB_VemoObjectOnPathSettings::kFillPathLength
                      ? pathLength / static_cast<double>(n)
                      : gap + layout.width;
    return layout;
}

double CQB_VemoObjectOnPath::CopyStart(const CQB_VemoObjectOnPathSettings& settings,
                                       const CQB_VemoObjectOnPathLayout& layout, std::int32_t k,
                                       double unitScale) {
    return settings.startOffset * unitScale + static_cast<double>(k) * layout.step;
}

double CQB_VemoObjectOnPath::PlaceBaseOffset(const CQB_VemoObjectOnPathSettings& settings,
                                             double height, double unitScale) {
    double base = 0.0;
    if (settings.alignment == CQB_VemoObjectOnPathSettings::kTop)
        base = -height / 2.0;
    if (settings.alignment == CQB_VemoObjectOnPathSettings::kBottom)
        base = height / 2.0;
    return base + settings.offset * unitScale;
}

double CQB_VemoObjectOnPath::WarpBaseOffset(const CQB_VemoObjectOnPathSettings& settings,
                                            double height, double unitScale) {
    double base = 0.0;
    if (settings.alignment == CQB_VemoObjectOnPathSettings::kTop)
        base = -height;
    if (settings.alignment == CQB_VemoObjectOnPathSettings::kMiddle)
        base = -height / 2.0;
    return base + settings.offset * unitScale;
}

double CQB_VemoObjectOnPath::FollowAngle(const Point& point, const Point& normal) {
    const double dx = normal.x - point.x;
    const double dy = normal.y - point.y;
    // A point with no normal has no direction to follow.
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return -(std::atan(dy / dx) * 57.29577951308232 + 90.0 + (normal.x < point.x ? 180.0 : 0.0));
}

bool CQB_VemoObjectOnPath::PlaceChild(const Polyline& polyline, bool closed, double start,
                                      double groupX1, double groupY1, double groupHeight,
                                      double childX1, double childX2, double childY1,
                                      double baseOffset, bool follow, Placement* out) {
    const double childWidth = childX2 - childX1;
    const double along = childX1 - groupX1 + start + childWidth / 2.0;
    Point q, n;
    if (!PointAtLength(polyline, closed, along, &q, &n))
        return false;
    out->topLeft = {q.x - childWidth / 2.0, q.y + (childY1 - groupY1) - groupHeight / 2.0};
    out->centre = q;
    out->angle = follow ? FollowAngle(q, n) : 0.0;
    if (baseOffset != 0.0) {
        const double len = distance_between(q, n);
        if (len > 0.0) {
            const double mx = (n.x - q.x) / len * baseOffset;
            const double my = (n.y - q.y) / len * baseOffset;
            out->topLeft.x += mx;
            out->topLeft.y += my;
            out->centre.x += mx;
            out->centre.y += my;
        }
    }
    return true;
}

bool CQB_VemoObjectOnPath::WarpNode(const Polyline& polyline, bool closed, double start,
                                    double groupX1, double groupY2, double baseOffset,
                                    const Point& node, Point* out) {
    Point q, n;
    if (!PointAtLength(polyline, closed, node.x - groupX1 + start, &q, &n))
        return false;
    const double len = distance_between(q, n);
    *out = q;
    if (len > 0.0) {
        const double away = baseOffset - (node.y - groupY2);
        out->x += (n.x - q.x) / len * away;
        out->y += (n.y - q.y) / len * away;
    }
    return true;
}
