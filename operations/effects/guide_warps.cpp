// Arch, bridge warp, bulge and cone wrapper: effects that fit the design to guide curves.
#include "operations/effects/guide_warps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/kit/angles.h"
#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"

using tarnix::geometry::kRadiansPerDegree;

namespace {

using Point = CQB_Point<double>;
using tarnix::geometry::Box;
using Cubic = CQB_VemoCubicBezier;

constexpr double kCircle = 0.5522847498;
constexpr double kDegrees = 57.29577951308232;
constexpr double kThreeHalfPi = 4.71238898038469;

bool positive_finite(double v) {
    return std::isfinite(v) && v > 0;
}

void add_open_cubic(CQB_VemoPathList* list, const CQB_VemoCubicBezier& c) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(c.p0.x, c.p0.y);
    sub->CurveTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
    list->AddSubPath(std::move(sub));
}

std::unique_ptr<CQB_VemoObjectShape> unfilled_copy(const CQB_VemoPathList& list) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->SetPathsFrom(list, 0);
    shape->SetFillType(kFillNone);
    return shape;
}

// Moves the object so that the point (cx, cy), inches, lands on the centre of the box.
void move_centre_to(CQB_VemoObject* object, double cx, double cy, const Box& reference) {
    double rx = (reference.x1 + reference.x2) / 2;
    double ry = (reference.y1 + reference.y2) / 2;
    object->TranslateBy(rx - cx, ry - cy, kTransformKeep);
}

void centre_by_bounds(CQB_VemoObject* object, const Box& reference) {
    object->UpdateBoundsDeep(true);
    const Box& b = object->GetBounds();
    move_centre_to(object, (b.x1 + b.x2) / 2 / kInternalUnitsPerInch,
                   (b.y1 + b.y2) / 2 / kInternalUnitsPerInch, reference);
}

// Each record's result becomes a shape of `group` in its source's stead; the source is detached
// and deleted with the containers it leaves empty.
void move_results_into(CQB_VemoFx& fx, CQB_VemoObject* group) {
    for (auto& entry : fx.sources) {
        CQB_VemoObject* source = entry.first;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        if (entry.second->result) {
            shape->SetPathsFrom(*entry.second->result, 0);
        }
        shape->MergeZList(*source);
        shape->MergeZ2List(*source);
        source->CopyAttributesTo(shape.get(), kAttrPlainShape);
        fx.createdObjects.push_back(shape.get());
        group->AdoptChild(std::move(shape));
        CQB_VemoObject* parent = source->parent;
        if (parent != nullptr && source->RemoveFromParent()) {
            fx.RemoveEmptyContainers(parent);
            delete source;
        }
    }
}

// The page the first source lives on: the applied group goes there. Null when there is nowhere
// to put it, or nothing to put there because the last Compute refused its settings: the sources
// must then stay.
CQB_VemoPage* target_page(const CQB_VemoFx& fx) {
    bool mapped = false;
    for (const auto& entry : fx.sources) {
        mapped = mapped || entry.second->result != nullptr;
    }
    return mapped ? fx.sources.front().first->page : nullptr;
}

void add_to_page(CQB_VemoFx& fx, CQB_VemoPage* page, std::unique_ptr<CQB_VemoObject> group) {
    if (page->AddObject(group.get(), 0, nullptr)) {
        fx.createdObjects.push_back(group.release());
    } else {
        fx.createdObjects.clear();
    }
}

// The results as one new group on the first source's page, centred on the reference box; `finish`
// adds to the group after the results. The guide goes either way. False, with the sources kept,
// when there is nothing to apply.
template <class Finish>
bool apply_as_group(CQB_VemoFx& fx, std::unique_ptr<CQB_VemoPathList>& guide, Finish finish) {
    fx.createdObjects.clear();
    CQB_VemoPage* page = target_page(fx);
    if (page == nullptr) {
        guide.reset();
        return false;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    move_results_into(fx, group.get());
    finish(*group);
    guide.reset();
    centre_by_bounds(group.get(), fx.referenceBox);
    add_to_page(fx, page, std::move(group));
    return true;
}

// The circle through the corners (x1, y) and (x2, y) and the middle (xm, my); false when the
// three points lie on one line (or the box has no width).
bool circle_through(double x1, double x2, double y, double my, Point* centre, double* radius) {
    double xm = (x1 + x2) / 2;
    if (!(x2 - x1 > 0)) {
        return false;
    }
    double s1 = (my - y) / (xm - x1);
    double s2 = (y - my) / (x2 - xm);
    if (s1 == s2) {
        return false;
    }
    double cx = ((xm + x2) * s1 - (xm + x1) * s2) / (2 * (s1 - s2));
    double cy = (my + y) / 2 - (cx - (xm + x1) / 2) / s1;
    double r = std::hypot(xm - cx, my - cy);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) {
        return false;
    }
    *centre = Point{cx, cy};
    *radius = r;
    return true;
}

// The offset (inches) of the edge at y `to` on the circle shared with the edge at y `from`,
// whose middle is raised by `offset` inches; 0 where that edge is on no circle.
double concentric_offset(double x1, double x2, double from, double offset, double to) {
    Point c;
    double r = 0;
    if (!circle_through(x1, x2, from, from - kInternalUnitsPerInch * offset, &c, &r)) {
        return 0;
    }
    double reach = std::hypot(x1 - c.x, to - c.y);
    double middle = offset < 0 ? c.y + reach : c.y - reach;
    return (to - middle) / kInternalUnitsPerInch;
}

// M + length × the unit vector towards `to` (M itself when there is no direction).
Point arm(const Point& m, const Point& to, double length) {
    Point d = to - m;
    double len = std::sqrt(d.SquaredLength());
    if (!(len > 0)) {
        return m;
    }
    return m + d * (length / len);
}

}  // namespace

// ---- arch ----

void CQB_VemoTranslateCurve_Arch::ComputeCenter() {
    centerX = ((boxX2 - boxX1) / 2 + boxX1) * kInternalUnitsPerInch;
    centerY = boxY2 * kInternalUnitsPerInch;
}

bool CQB_VemoTranslateCurve_Arch::MapPoint(double x, double y, double* outX, double* outY) {
    double ex = 0, ey = 0;
    fx->MapToEllipse(x - centerX, y - centerY, &ex, &ey);
    *outX = centerX + ex;
    *outY = centerY + ey;
    return true;
}

bool CQB_VemoFxArch::Compute() {
    ClearResults();
    guide.reset();
    perimeter = 0;
    if (!positive_finite(settings.diameterX) || !positive_finite(settings.diameterY)) {
        return false;
    }
    const double rx = kInternalUnitsPerInch * settings.diameterX / 2;
    const double ry = kInternalUnitsPerInch * settings.diameterY / 2;
    const double kx = kCircle * rx, ky = kCircle * ry;
    quarters[kUpperLeft] = Cubic{{-rx, 0}, {-rx, -ky}, {-kx, -ry}, {0, -ry}};
    quarters[kUpperRight] = Cubic{{0, -ry}, {kx, -ry}, {rx, -ky}, {rx, 0}};
    quarters[kLowerRight] = Cubic{{rx, 0}, {rx, ky}, {kx, ry}, {0, ry}};
    quarters[kLowerLeft] = Cubic{{0, ry}, {-kx, ry}, {-rx, ky}, {-rx, 0}};
    // A walk past a quarter's end measures it the way MapToEllipse does.
    for (CQB_VemoCubicBezier& quarter : quarters) {
        double t = 0;
        quarter.GetParamAtLength(std::numeric_limits<double>::max(), &t, false);
        perimeter += quarter.length;
    }
    if (!positive_finite(perimeter)) {
        perimeter = 0;
        return false;
    }
    TranslateAll(mapper);
    BuildGuide();
    return true;
}

void CQB_VemoFxArch::MapToEllipse(double a, double b, double* outX, double* outY) {
    if (!std::isfinite(a) || !std::isfinite(b) || !(perimeter > 0)) {
        // Not a point the walk can place; the mapper refuses non-finite results.
        *outX = std::numeric_limits<double>::quiet_NaN();
        *outY = *outX;
        return;
    }
    if (a == 0) {
        *outX = 0;
        *outY = b + quarters[kUpperRight].p0.y;  // straight up from the top of the ellipse
        return;
    }
    // A design wider than the ellipse wraps round it: whole turns change nothing.
    double d = std::fmod(std::fabs(a), perimeter);
    static constexpr int kClockwise[4] = {kUpperRight, kLowerRight, kLowerLeft, kUpperLeft};
    static constexpr int kAnticlockwise[4] = {kUpperLeft, kLowerLeft, kLowerRight, kUpperRight};
    const bool fromEnd = a < 0;
    const int* order = fromEnd ? kAnticlockwise : kClockwise;
    // Rounding can leave a sliver past the last quarter: that is the top again.
    int quarter = order[3];
    double t = 1;
    for (int i = 0; i < 4; ++i) {
        CQB_VemoCubicBezier& q = quarters[order[i]];
        double found = 0;
        if (q.GetParamAtLength(d, &found, fromEnd)) {
            quarter = order[i];
            t = found;
            break;
        }
        d -= q.length;
    }
    Point p, tangent;
    EvaluateCubicWithTangent(quarters[quarter], t, &p, &tangent, fromEnd);
    // Outward normal: the signs are the quarter's, the sizes those of the tangent.
    static constexpr double kSignX[4] = {-1, 1, 1, -1};
    static constexpr double kSignY[4] = {-1, -1, 1, 1};
    double nx = kSignX[quarter] * std::fabs(tangent.y);
    double ny = kSignY[quarter] * std::fabs(tangent.x);
    double len = std::hypot(nx, ny);
    if (len == 0) {
        *outX = p.x;
        *outY = p.y;
        return;
    }
    *outX = p.x - b * nx / len;
    *outY = p.y - b * ny / len;
}

void CQB_VemoFxArch::BuildGuide() {
    guide.reset();
    double cx = (referenceBox.x1 + referenceBox.x2) / 2 * kInternalUnitsPerInch;
    double cy = (referenceBox.y1 + referenceBox.y2) / 2 * kInternalUnitsPerInch;
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(quarters[kUpperLeft].p0.x + cx, quarters[kUpperLeft].p0.y + cy);
    for (int q : {kUpperLeft, kUpperRight, kLowerRight, kLowerLeft}) {
        const CQB_VemoCubicBezier& c = quarters[q];
        sub->CurveTo(c.p1.x + cx, c.p1.y + cy, c.p2.x + cx, c.p2.y + cy, c.p3.x + cx, c.p3.y + cy);
    }
    auto list = std::make_unique<CQB_VemoPathList>();
    list->AddSubPath(std::move(sub));
    guide = std::move(list);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxArch::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (guide) {
        group->AdoptChild(unfilled_copy(*guide));
        guide.reset();
    }
    group->SetFillType(kFillNone);
    return group;
}

bool CQB_VemoFxArch::Apply(void*) {
    return apply_as_group(*this, guide, [](CQB_VemoObject&) {});
}

void CQB_VemoFxArch::OnApplied(CQB_VemoPage*) {
    guide.reset();
}

void tarnix::operations::BoxGuidedFx::measure_box() {
    boxX1 = referenceBox.x1 * kInternalUnitsPerInch;
    boxY1 = referenceBox.y1 * kInternalUnitsPerInch;
    boxX2 = referenceBox.x2 * kInternalUnitsPerInch;
    boxY2 = referenceBox.y2 * kInternalUnitsPerInch;
    halfHeight = (boxY2 - boxY1) / 2;
    halfWidth = (boxX2 - boxX1) / 2;
    centerX = boxX1 + halfWidth;
    centerY = boxY1 + halfHeight;
}

// ---- bridge warp ----

double CQB_VemoFxBridgeWarp::half_extra_height() const {
    return (settings.scaleHeight - (referenceBox.y2 - referenceBox.y1)) * kInternalUnitsPerInch / 2;
}

double CQB_VemoFxBridgeWarp::edge_y(bool top) const {
    double e = half_extra_height();
    return top ? kInternalUnitsPerInch * referenceBox.y1 - e
               : kInternalUnitsPerInch * referenceBox.y2 + e;
}

bool CQB_VemoFxBridgeWarp::Compute() {
    ClearResults();
    measure_box();
    BuildGuides();
    TranslateAll(mapper);
    return true;
}

void CQB_VemoFxBridgeWarp::BuildGuides() {
    guide.reset();
    auto list = std::make_unique<CQB_VemoPathList>();
    double width = referenceBox.x2 - referenceBox.x1;
    widthRatio = width > 0 ? settings.scaleWidth / width : 1;
    if (!std::isfinite(widthRatio)) {
        widthRatio = 1;
    }
    const double x1 = kInternalUnitsPerInch * referenceBox.x1;
    const double x2 = kInternalUnitsPerInch * referenceBox.x2;
    const double xm = (x1 + x2) / 2;
    for (bool top : {true, false}) {
        const double y = edge_y(top);
        const double middle =
            y - kInternalUnitsPerInch * (top ? settings.topOffset : settings.bottomOffset);
        Point& centre = top ? topCenter : bottomCenter;
        double& radius = top ? topRadius : bottomRadius;
        Point* polyline = top ? topPolyline : bottomPolyline;
        Point c;
        double r = 0;
        if (!circle_through(x1, x2, y, middle, &c, &r)) {
            centre = Point{xm, 0};
            radius = 0;
            polyline[0] = Point{-kFlatHalfLength, y};
            polyline[1] = Point{0, y};
            polyline[2] = Point{kFlatHalfLength, y};
            list->MoveTo(-kFlatHalfLength, y, 0);
            list->LineTo(kFlatHalfLength, y);
            list->FinishOpenSubPath(0);
            continue;
        }
        centre = c;
        radius = r;
        const Point m{xm, middle};
        polyline[0] = arm(m, Point{x1, y}, kArmLength);
        polyline[1] = m;
        polyline[2] = arm(m, Point{x2, y}, kArmLength);
        if (settings.straight == 0) {
            list->AddEllipse(Box{c.x - r, c.y - r, c.x + r, c.y + r});
        } else {
            list->MoveTo(polyline[0].x, polyline[0].y, 0);
            list->LineTo(polyline[1].x, polyline[1].y);
            list->LineTo(polyline[2].x, polyline[2].y);
            list->FinishOpenSubPath(0);
        }
    }
    guide = std::move(list);
}

bool CQB_VemoFxBridgeWarp::MapPointBetweenGuides(double x, double y, double* outX, double* outY) {
    if (widthRatio != 1) {
        x = (x - centerX) * widthRatio + centerX;
    }
    const double e = half_extra_height();
    const Point from{x, boxY1 - 2 * kInternalUnitsPerInch * topRadius};
    const Point to{x, boxY2 + 2 * kInternalUnitsPerInch * bottomRadius};
    double guideY[2] = {boxY1 - e, boxY2 + e};  // without a crossing
    std::vector<Point>& crossings = crossings_;
    for (int side = 0; side < 2; ++side) {
        const bool top = side == 0;
        crossings.clear();
        if (settings.straight == 0) {
            IntersectLineCircle(top ? topCenter : bottomCenter, top ? topRadius : bottomRadius,
                                from, to, &crossings);
        } else {
            const Point* polyline = top ? topPolyline : bottomPolyline;
            for (int i = 0; i < 2; ++i) {
                double cx = 0, cy = 0;
                if (IntersectSegments(polyline[i].x, polyline[i].y, polyline[i + 1].x,
                                      polyline[i + 1].y, from.x, from.y, to.x, to.y, &cx,
                                      &cy) == 1) {
                    crossings.push_back(Point{cx, cy});
                }
            }
        }
        if (crossings.empty()) {
            continue;
        }
        const bool raised = (top ? settings.topOffset : settings.bottomOffset) > 0;
        double chosen = crossings[0].y;
        for (const Point& p : crossings) {
            chosen = raised ? std::min(chosen, p.y) : std::max(chosen, p.y);
        }
        guideY[side] = chosen;
    }
    const double ym = (guideY[0] + guideY[1]) / 2;
    const double half = (boxY2 - boxY1) / 2;
    double mapped = ym;
    if (half > 0) {
        double f = (y - centerY) / half;
        mapped = y < centerY ? ym - f * (guideY[0] - ym) : f * (guideY[1] - ym) + ym;
    }
    *outX = x;
    *outY = mapped;
    return true;
}

void CQB_VemoFxBridgeWarp::ComputeCurve() {
    if (settings.straight == 1) {
        settings.bottomOffset = settings.topOffset;
        return;
    }
    const double x1 = kInternalUnitsPerInch * referenceBox.x1,
                 x2 = kInternalUnitsPerInch * referenceBox.x2;
    settings.bottomOffset =
        concentric_offset(x1, x2, edge_y(true), settings.topOffset, edge_y(false));
}

void CQB_VemoFxBridgeWarp::ComputeTopFromBottom() {
    if (settings.straight == 1) {
        settings.topOffset = settings.bottomOffset;
        return;
    }
    const double x1 = kInternalUnitsPerInch * referenceBox.x1,
                 x2 = kInternalUnitsPerInch * referenceBox.x2;
    settings.topOffset =
        concentric_offset(x1, x2, edge_y(false), settings.bottomOffset, edge_y(true));
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxBridgeWarp::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (guide) {
        auto shape = unfilled_copy(*guide);
        const CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
        if (styles != nullptr && styles->styles.size() > 1) {
            shape->SetDash(styles->styles[1].get());
        }
        group->AdoptChild(std::move(shape));
    }
    return group;
}

bool CQB_VemoTranslateCurve_BridgeWarp::MapPoint(double x, double y, double* outX, double* outY) {
    return fx->MapPointBetweenGuides(x, y, outX, outY);
}

// ---- bulge ----

bool CQB_VemoFxBulge::Compute() {
    ClearResults();
    measure_box();
    leftExtreme = boxX1 - kInternalUnitsPerInch * settings.leftOffset;
    topExtreme = boxY1 - kInternalUnitsPerInch * settings.topOffset;
    rightExtreme = boxX2 + kInternalUnitsPerInch * settings.rightOffset;
    bottomExtreme = boxY2 + kInternalUnitsPerInch * settings.bottomOffset;
    BuildGuides();
    TranslateAll(mapper);
    return true;
}

void CQB_VemoFxBulge::BuildGuides() {
    guide.reset();
    // The control distance that puts the middle of the cubic exactly at the offset: 4/3.
    const double bow = (1 - 0.5 * 1 * 1 * 1) / 0.375 * kInternalUnitsPerInch;
    const double x1 = boxX1, y1 = boxY1, x2 = boxX2, y2 = boxY2;
    const double ct = settings.topCurve / 100 * (x2 - x1);
    const double cr = settings.rightCurve / 100 * (y2 - y1);
    const double cb = settings.bottomCurve / 100 * (x2 - x1);
    const double cl = settings.leftCurve / 100 * (y2 - y1);
    const double top = y1 - bow * settings.topOffset;
    const double right = x2 + bow * settings.rightOffset;
    const double bottom = y2 + bow * settings.bottomOffset;
    const double left = x1 - bow * settings.leftOffset;
    topGuide = Cubic{{x1, y1}, {x1 + ct, top}, {x2 - ct, top}, {x2, y1}};
    rightGuide = Cubic{{x2, y1}, {right, y1 + cr}, {right, y2 - cr}, {x2, y2}};
    bottomGuide = Cubic{{x1, y2}, {x1 + cb, bottom}, {x2 - cb, bottom}, {x2, y2}};
    leftGuide = Cubic{{x1, y1}, {left, y1 + cl}, {left, y2 - cl}, {x1, y2}};
    auto list = std::make_unique<CQB_VemoPathList>();
    for (const CQB_VemoCubicBezier* c : {&topGuide, &rightGuide, &bottomGuide, &leftGuide}) {
        add_open_cubic(list.get(), *c);
    }
    guide = std::move(list);
}

bool CQB_VemoFxBulge::MapPointBetweenGuides(double x, double y, double* outX, double* outY) {
    std::vector<Point>& points = crossings_;
    std::vector<double>& params = params_;
    double mappedY = y;
    if (y != centerY && halfHeight > 0) {
        const bool up = y < centerY;
        const Point from{x, centerY};
        const Point to{x, up ? topExtreme - kReach : bottomExtreme + kReach};
        (up ? topGuide : bottomGuide).IntersectSegment(from, to, &points, &params);
        if (!points.empty()) {
            mappedY = centerY + std::fabs(y - centerY) / halfHeight * (points[0].y - centerY);
        }
    }
    double mappedX = x;
    if (x != centerX && halfWidth > 0) {
        const bool leftSide = x < centerX;
        const Point from{centerX, y};
        const Point to{leftSide ? leftExtreme - kReach : rightExtreme + kReach, y};
        (leftSide ? leftGuide : rightGuide).IntersectSegment(from, to, &points, &params);
        if (!points.empty()) {
            mappedX = centerX + std::fabs(x - centerX) / halfWidth * (points[0].x - centerX);
        }
    }
    *outX = mappedX;
    *outY = mappedY;
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxBulge::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (guide) {
        group->AdoptChild(unfilled_copy(*guide));
    }
    return group;
}

bool CQB_VemoTranslateCurve_Bulge::MapPoint(double x, double y, double* outX, double* outY) {
    return fx->MapPointBetweenGuides(x, y, outX, outY);
}

// ---- cone wrapper ----

bool CQB_VemoFxWrapperSettings::ComputeConeGeometry() {
    if (!positive_finite(topDiameter) || !positive_finite(bottomDiameter) ||
        !positive_finite(slantHeight)) {
        return false;
    }
    const double big = std::max(topDiameter, bottomDiameter) / 2;
    const double small = std::min(topDiameter, bottomDiameter) / 2;
    const double spread = big - small;
    const double s = slantHeight;
    // No cone has a side shorter than the difference of its radii.
    if (s < spread) {
        return false;
    }
    const double h = std::sqrt((s - spread) * (s + spread));
    const double half = std::atan(spread / h);
    double apex = 0, outer = 0, inner = 0;
    if (half == 0) {
        outer = inner = M_PI * topDiameter;
    } else {
        outer = big / std::sin(half);
        inner = outer - s;
        apex = h * small / spread;
    }
    const double angle = std::sin(half) * 2 * M_PI * kDegrees;
    for (double v : {h, apex, outer, inner, angle}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    verticalHeight = h;
    apexDistance = apex;
    sectorAngle = angle;
    outerRadius = outer;
    innerRadius = inner;
    return true;
}

bool CQB_VemoTranslateCurve_Wrapper::MapPoint(double x, double y, double* outX, double* outY) {
    const CQB_VemoFxWrapperSettings& st = fx->settings;
    if (st.sectorAngle == 0) {
        *outX = (x - centerX) * st.scaleX + kInternalUnitsPerInch * st.offsetX;
        *outY = (y - centerY) * st.scaleY + kInternalUnitsPerInch * st.offsetY;
        return true;
    }
    const double s = st.slantHeight;
    const double e = (s - (boxY2 - boxY1)) * 0.5 * kInternalUnitsPerInch;
    const bool flip = st.bottomDiameter > st.topDiameter;
    const double base =
        flip ? kInternalUnitsPerInch * boxY1 - kInternalUnitsPerInch * st.innerRadius - e
             : e + kInternalUnitsPerInch * boxY2 + kInternalUnitsPerInch * st.innerRadius;
    double u = (x - centerX) * st.scaleX + kInternalUnitsPerInch * st.offsetX;
    double v = kInternalUnitsPerInch * st.offsetY + (y - centerY) * st.scaleY + centerY - base;
    if (flip) {
        u = -u;
        v = -v;
    }
    // Arc length is kept on the middle circle of the band.
    double angle = u / ((s * 0.5 + st.innerRadius) * kInternalUnitsPerInch);
    angle += flip ? kThreeHalfPi : -kThreeHalfPi;
    *outX = std::cos(angle) * v;
    *outY = std::sin(angle) * v;
    return true;
}

bool CQB_VemoFxWrapper::Compute() {
    ClearResults();
    templateOutline.reset();
    if (!settings.ComputeConeGeometry()) {
        return false;
    }
    TranslateAll(mapper);
    BuildTemplate();
    return true;
}

void CQB_VemoFxWrapper::BuildTemplate() {
    templateOutline.reset();
    auto list = std::make_unique<CQB_VemoPathList>();
    const double half = settings.sectorAngle / 2;
    if (half == 0) {
        const double w = settings.topDiameter * M_PI * kInternalUnitsPerInch;
        const double l = kInternalUnitsPerInch * settings.slantHeight;
        list->AddRectangle(-w / 2, -l / 2, w / 2, l / 2);
        templateOutline = std::move(list);
        return;
    }
    const double ro = kInternalUnitsPerInch * settings.outerRadius;
    const double ri = kInternalUnitsPerInch * settings.innerRadius;
    // Quarter circles clockwise from the top: (0, -r) to (r, 0), then (r, 0) to (0, r).
    auto quarter = [](double r, int i) {
        const double k = kCircle * r;
        return i == 0 ? Cubic{{0, -r}, {k, -r}, {r, -k}, {r, 0}}
                      : Cubic{{r, 0}, {r, k}, {k, r}, {0, r}};
    };
    const double rayAngle = (half - 90) * kRadiansPerDegree;
    const Point origin{0, 0};
    const Point rayEnd{2 * ro * std::cos(rayAngle), 2 * ro * std::sin(rayAngle)};
    std::vector<CQB_VemoCubicBezier> outer, inner;
    std::vector<Point> points;
    std::vector<double> params;
    for (int i = 0; i < 2; ++i) {
        CQB_VemoCubicBezier qo = quarter(ro, i), qi = quarter(ri, i);
        if (qo.IntersectSegment(origin, rayEnd, &points, &params) > 0) {
            CQB_VemoCubicBezier first, rest;
            qo.Split(params[0], &first, &rest);
            outer.push_back(first);
            qi.Split(params[0], &first, &rest);
            inner.push_back(first);
            break;
        }
        outer.push_back(qo);
        inner.push_back(qi);
    }
    const double f = settings.bottomDiameter > settings.topDiameter ? -1 : 1;
    auto sub = std::make_unique<CQB_VemoSubPath>();
    auto curve = [&sub, f](const Point& c1, const Point& c2, const Point& end, double mirror) {
        sub->CurveTo(c1.x * mirror, c1.y * f, c2.x * mirror, c2.y * f, end.x * mirror, end.y * f);
    };
    sub->MoveTo(outer.front().p0.x, outer.front().p0.y * f);
    for (const CQB_VemoCubicBezier& c : outer) {
        curve(c.p1, c.p2, c.p3, 1);
    }
    sub->LineTo(inner.back().p3.x, inner.back().p3.y * f);
    for (auto c = inner.rbegin(); c != inner.rend(); ++c) {
        curve(c->p2, c->p1, c->p0, 1);
    }
    for (const CQB_VemoCubicBezier& c : inner) {
        curve(c.p1, c.p2, c.p3, -1);
    }
    sub->LineTo(-outer.back().p3.x, outer.back().p3.y * f);
    for (auto c = outer.rbegin(); c != outer.rend(); ++c) {
        curve(c->p2, c->p1, c->p0, -1);
    }
    list->AddSubPath(std::move(sub));
    templateOutline = std::move(list);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxWrapper::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (templateOutline) {
        Box b;
        templateOutline->ComputeExactBounds(&b);
        double cx = (b.x1 + b.x2) / 2 / kInternalUnitsPerInch;
        double cy = (b.y1 + b.y2) / 2 / kInternalUnitsPerInch;
        group->AdoptChild(unfilled_copy(*templateOutline));
        templateOutline.reset();
        move_centre_to(group.get(), cx, cy, referenceBox);
    } else {
        centre_by_bounds(group.get(), referenceBox);
    }
    return group;
}

bool CQB_VemoFxWrapper::Apply(void*) {
    return apply_as_group(*this, templateOutline, [this](CQB_VemoObject& group) {
        group.name.Set(L"<wrapper>");
        if (templateOutline && settings.addTemplate == 1) {
            auto shape = unfilled_copy(*templateOutline);
            createdObjects.push_back(shape.get());
            group.AdoptChild(std::move(shape));
        }
    });
}
