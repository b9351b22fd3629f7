// The base object of the version-1 model: attributes and setters, the placement transform, the
// style rules, and the conversion of its contours into a program path shape.
#include "formats/legacy/v1/cricut_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/legacy/v1/detail/cricut_edits.h"
#include "geometry/kit/convex_hull.h"
#include "geometry/kit/segments.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

std::atomic<std::uint32_t> CricutChangeCounter{0};

using tarnix::formats::detail::below_full_turn;
using tarnix::formats::detail::clamp_shadow_size;
using tarnix::formats::detail::count_cricut_change;

namespace {

constexpr double kDegrees = M_PI / 180.0;

// A placed coordinate as a 32-bit integer, truncated toward zero; far values are clamped first
// so that the conversion is defined.
std::int32_t truncated_int32(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

std::int32_t rect_unit(double v) {
    return truncated_int32(v);
}

}  // namespace

CQB_CricutPoint* CQB_CricutContour::Add(float px, float py, std::int32_t pointKind) {
    auto point = std::make_unique<CQB_CricutPoint>();
    point->x = point->x0 = px;
    point->y = point->y0 = py;
    point->kind = pointKind;
    xmin = std::min(xmin, px);
    xmax = std::max(xmax, px);
    ymin = std::min(ymin, py);
    ymax = std::max(ymax, py);
    points.push_back(std::move(point));
    return points.back().get();
}

CQB_CricutObject::CQB_CricutObject() = default;

CQB_CricutObject::~CQB_CricutObject() = default;

void CQB_CricutObject::Clear() {
    contours.clear();
    building_.reset();
    current_contour = nullptr;
    last_point = nullptr;
    shadow.reset();
}

std::unique_ptr<CQB_CricutObject> CQB_CricutObject::Clone(bool) {
    auto copy = std::make_unique<CQB_CricutObject>();
    copy->kind = kind;
    copy->CopyContours(*this);
    copy->em_width = em_width;
    copy->em_height = em_height;
    copy->aspect_width = aspect_width;
    copy->aspect_height = aspect_height;
    copy->Update();
    return copy;
}

void CQB_CricutObject::CopyFrom(const CQB_CricutObject& other) {
    name = other.name;
    library_name = other.library_name;
    CopyContours(other);
    em_width = other.em_width;
    em_height = other.em_height;
    const double ratio = em_height != 0 ? em_width / em_height : 1.0;
    design_width = width = aspect_width = ratio;
    design_height = 1.0;
    aspect_height = height;
    unit_factor = em_height != 0 ? kCricutUnitsPerInch / em_height : 1.0;
    Update();
}

void CQB_CricutObject::CopyAttributes(CQB_CricutObject& other) {
    SetWidth(other.GetWidth());
    SetHeight(other.GetHeight());
    independent_skew = other.independent_skew;
    SetAngle(other.angle);
    SetSkewAngle(other.skew_angle);
    SetX(other.x);
    SetY(other.y);
    SetStyle(other.style);
    SetShadowSize(other.shadow_size);
    SetWeld(other.weld != 0);
}

void CQB_CricutObject::ConvertInto(CQB_VemoObject* target, std::int32_t index) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoPathList* list = shape->GetPathList();
    conversion_index = index;
    const double ox = kCricutUnitsPerInch * AncestorsX();
    const double oy = kCricutUnitsPerInch * AncestorsY();
    const bool blackout = style == kStyleBlackout || style == kStyleShadowBlackout;
    for (const auto& contour : ActiveContours()) {
        const auto& pts = contour->points;
        if (pts.empty() || (blackout && contour->type == CQB_CricutContour::kInterior)) {
            continue;
        }
        if (list->openSubPath != nullptr) {
            list->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
        }
        auto sub = std::make_unique<CQB_VemoSubPath>();
        auto first = std::make_unique<CQB_VemoPathNode>();
        first->x = first->x0 = std::trunc(pts[0]->x + ox);
        first->y = first->y0 = std::trunc(pts[0]->y + oy);
        first->kind = kNodePoint;
        sub->StartWithNode(std::move(first));
        // A cubic needs three points after its start; one cut short by the file is dropped and
        // the walk ends there.
        const std::size_t last = pts.size() - 1;
        for (std::size_t i = 0; i < last;) {
            if (pts[i]->kind != CQB_CricutPoint::kLine) {
                if (i + 3 > last) {
                    break;
                }
                const CQB_CricutPoint& c1 = *pts[i + 1];
                const CQB_CricutPoint& c2 = *pts[i + 2];
                const CQB_CricutPoint& e = *pts[i + 3];
                sub->CurveTo(c1.x + ox, c1.y + oy, c2.x + ox, c2.y + oy, e.x + ox, e.y + oy);
                i += 3;
            } else {
                sub->LineTo(pts[i + 1]->x + ox, pts[i + 1]->y + oy);
                i += 1;
            }
        }
        sub->Close();
        list->AddSubPath(std::move(sub));
        if (list->referenceOnly == 0) {
            shape->UpdateBoundsFromPaths();
        }
    }
    if (target != nullptr) {
        target->AdoptChild(std::move(shape));
    }
}

void CQB_CricutObject::GetPosition(double* px, double* py) const {
    *px = x;
    *py = y;
}

void CQB_CricutObject::SetPosition(double px, double py) {
    if (parent != nullptr) {
        const double pw = parent->GetWidth();
        const double ph = parent->GetHeight();
        px = std::clamp(px, -width / 2, std::max(-width / 2, pw - width / 2));
        py = std::clamp(py, -(ph - height / 2), std::max(-(ph - height / 2), ph - height / 2));
    }
    x = px;
    y = py;
    UpdateAfterMove();
}

void CQB_CricutObject::DecreaseX(double d) {
    x -= d;
    UpdateAfterMove();
}

void CQB_CricutObject::IncreaseX(double d) {
    x += d;
    UpdateAfterMove();
}

void CQB_CricutObject::DecreaseY(double d) {
    SetY(y - d);
}

void CQB_CricutObject::IncreaseY(double d) {
    SetY(y + d);
}

bool CQB_CricutObject::SetWidth(double w) {
    if (!(w > 0)) {
        return false;
    }
    if (w != width) {
        count_cricut_change();
    }
    width = w;
    if (kind != kKindSelectionBox && keep_aspect_ratio != 0 && aspect_width != 0) {
        height = aspect_height / aspect_width * w;
    }
    Update();
    return true;
}

bool CQB_CricutObject::SetHeight(double h) {
    if (!(h > 0)) {
        return false;
    }
    if (h != height) {
        count_cricut_change();
    }
    height = h;
    if (kind != kKindSelectionBox && keep_aspect_ratio != 0 && aspect_height != 0) {
        width = aspect_width / aspect_height * h;
    }
    Update();
    return true;
}

void CQB_CricutObject::GetSize(double* w, double* h) const {
    *w = GetWidth();
    *h = GetHeight();
}

void CQB_CricutObject::SetSize(double w, double h) {
    width = w;
    height = h;
    UpdateAfterResize();
}

bool CQB_CricutObject::grow_size(double& size, double d) {
    if (d != 0) {
        count_cricut_change();
    }
    if (size + d <= 0) {
        return false;
    }
    size += d;
    return true;
}

void CQB_CricutObject::GrowWidth(double d) {
    if (grow_size(width, d)) {
        UpdateAfterResize();
    }
}

void CQB_CricutObject::GrowHeight(double d) {
    if (grow_size(height, d)) {
        UpdateAfterResize();
    }
}

CQB_CricutObject::Rect CQB_CricutObject::GetRect() const {
    const double px = parent != nullptr ? parent->x : 0;
    const double py = parent != nullptr ? parent->y : 0;
    Rect r;
    r.left = rect_unit(kCricutUnitsPerInch * (x + px));
    r.right = rect_unit(r.left + kCricutUnitsPerInch * width);
    r.top = rect_unit(kCricutUnitsPerInch * (y + py));
    r.bottom = rect_unit(r.top + kCricutUnitsPerInch * height);
    return r;
}

CQB_CricutObject::Rect CQB_CricutObject::GetAbsoluteRect() const {
    Rect r;
    r.left = rect_unit(kCricutUnitsPerInch * (x + AncestorsX()));
    r.right = rect_unit(r.left + kCricutUnitsPerInch * width);
    r.top = rect_unit(kCricutUnitsPerInch * (y + AncestorsY()));
    r.bottom = rect_unit(r.top + kCricutUnitsPerInch * height);
    return r;
}

void CQB_CricutObject::GetBounds(float* x1, float* y1, float* x2, float* y2) const {
    *x1 = bounds_xmin;
    *y1 = bounds_ymin;
    *x2 = bounds_xmax;
    *y2 = bounds_ymax;
}

void CQB_CricutObject::ExtendBounds(float* x1, float* y1, float* x2, float* y2) const {
    const double ox = kCricutUnitsPerInch * AncestorsX();
    const double oy = kCricutUnitsPerInch * AncestorsY();
    for (const auto& contour : contours) {
        for (const auto& p : contour->points) {
            *x1 = std::min(*x1, static_cast<float>(p->x + ox));
            *y1 = std::min(*y1, static_cast<float>(p->y + oy));
            *x2 = std::max(*x2, static_cast<float>(p->x + ox));
            *y2 = std::max(*y2, static_cast<float>(p->y + oy));
        }
    }
}

CQB_CricutObject* CQB_CricutObject::HitTest(double px, double py) {
    return ContainsPoint(px, py) ? this : nullptr;
}

bool CQB_CricutObject::Contains(double px, double py) {
    return ContainsPoint(px, py);
}

void CQB_CricutObject::SetAngle(double a) {
    a = below_full_turn(a);
    if (independent_skew == 0 && skew_angle != a) {
        skew_angle = a;
        count_cricut_change();
    }
    if (angle != a || CricutChangeCounter.load(std::memory_order_relaxed) != 0) {
        count_cricut_change();
        angle = a;
        UpdateAfterRotate();
    }
}

void CQB_CricutObject::SetSkewAngle(double a) {
    skew_angle = below_full_turn(a);
    UpdateAfterRotate();
}

void CQB_CricutObject::SetFlip(bool b) {
    // Mirroring is its own inverse: only a change of the flag may turn the outline.
    if ((flip != 0) == b) {
        return;
    }
    flip = b ? 1 : 0;
    Mirror();
}

void CQB_CricutObject::SetWeld(bool b) {
    weld = b ? 1 : 0;
}

std::int32_t CQB_CricutObject::GetStyle() {
    return style;
}

void CQB_CricutObject::SetStyle(std::int32_t s) {
    if (style == kStyleMixed) {
        return;
    }
    if (s != style) {
        style = s;
        count_cricut_change();
    }
    if (style == kStyleShadow) {
        MakeShadow();
    } else if (style == kStyleBlackout) {
        ClassifyContours(false);
    } else if (style == kStyleShadowBlackout) {
        MakeShadow();
        ClassifyContours(true);
    }
    Update();
}

void CQB_CricutObject::SetShadowSize(double v) {
    if (!clamp_shadow_size(v)) {
        return;
    }
    if (v != shadow_size) {
        shadow_size = v;
        count_cricut_change();
        shadow.reset();
        if (style == kStyleShadow) {
            MakeShadow();
        } else if (style == kStyleShadowBlackout) {
            MakeShadow();
            ClassifyContours(true);
        }
    }
    SetStyle(style);
}

bool CQB_CricutObject::ReadXml(_xmlNode*) {
    return true;
}

bool CQB_CricutObject::WriteXml(CQB_XmlWriter&) {
    return true;
}

std::vector<std::unique_ptr<CQB_CricutContour>>& CQB_CricutObject::ActiveContours() {
    const bool shadowed = style == kStyleShadow || style == kStyleShadowBlackout;
    return shadowed && shadow ? shadow->contours : contours;
}

void CQB_CricutObject::ApplyTransform(double cx, double cy) {
    bounds_xmin = bounds_ymin = 9999;
    bounds_xmax = bounds_ymax = 0;
    const double sx = width / design_width * unit_factor;
    const double sy = height / design_height * unit_factor;
    const double cos_a = std::cos(angle * kDegrees), sin_a = std::sin(angle * kDegrees);
    const double cos_b = std::cos(skew_angle * kDegrees), sin_b = std::sin(skew_angle * kDegrees);
    const double tx = sx * cx + kCricutUnitsPerInch * x;
    const double ty = sy * cy + kCricutUnitsPerInch * y;
    for (const auto& contour : ActiveContours()) {
        for (const auto& p : contour->points) {
            const double dx = sx * (p->x0 - cx);
            const double dy = sy * (p->y0 - cy);
            p->x = cricut_placed(dx * cos_a - dy * sin_a + tx);
            p->y = cricut_placed(dx * sin_b + dy * cos_b + ty);
            GrowBounds(p->x, p->y);
        }
    }
    RotateAboutParent();
}

void CQB_CricutObject::RotateAboutParent() {
    if (parent == nullptr) {
        return;
    }
    const double cx = kCricutUnitsPerInch * parent->GetWidth() / 2;
    const double cy = kCricutUnitsPerInch * parent->GetHeight() / 2;
    const double cos_a = std::cos(parent->angle * kDegrees);
    const double sin_a = std::sin(parent->angle * kDegrees);
    const double cos_b = std::cos(parent->skew_angle * kDegrees);
    const double sin_b = std::sin(parent->skew_angle * kDegrees);
    for (const auto& contour : ActiveContours()) {
        for (const auto& p : contour->points) {
            const double dx = p->x - cx;
            const double dy = p->y - cy;
            p->x = cricut_placed(cx + dx * cos_a - dy * sin_a);
            p->y = cricut_placed(cy + dx * sin_b + dy * cos_b);
        }
    }
}

void CQB_CricutObject::Update() {
    ApplyTransform(0, 0);
    if (selection_box) {
        selection_box->Update();
    }
}

void CQB_CricutObject::SetParent(CQB_CricutObject* p) {
    parent = p;
    if (selection_box) {
        selection_box->SetParent(p);
    }
}

void CQB_CricutObject::ResetUnitAndUpdate() {
    ResetUnit();
    if (selection_box) {
        selection_box->ResetUnit();
    }
    Update();
}

void CQB_CricutObject::Dump(std::FILE*) {}

void CQB_CricutObject::CollectOutside(double x1, double x2, double y1, double y2,
                                      std::vector<CQB_CricutObject*>* list) {
    if (weld != 0) {
        return;
    }
    tarnix::geometry::PointList input;
    for (const auto& contour : contours) {
        for (const auto& p : contour->points) {
            PushBackNewPoint(&input, truncated_int32(p->x), truncated_int32(p->y));
        }
    }
    if (input.size() < 3) {
        outside_area = 0;
        return;
    }
    tarnix::geometry::PointList hull;
    ComputeConvexHull(input, &hull);
    hull_xmin = hull_ymin = 999999;
    hull_xmax = hull_ymax = 0;
    for (const auto& p : hull) {
        hull_xmin = std::min(hull_xmin, p->x);
        hull_xmax = std::max(hull_xmax, p->x);
        hull_ymin = std::min(hull_ymin, p->y);
        hull_ymax = std::max(hull_ymax, p->y);
    }
    const double u = kCricutUnitsPerInch;
    const bool outside =
        u * y1 > hull_ymin || hull_ymax > u * y2 || u * x1 > hull_xmin || hull_xmax > u * x2;
    outside_area = outside ? 1 : 0;
    if (outside && list != nullptr) {
        list->push_back(this);
    }
}

void CQB_CricutObject::ClassifyContours(bool useShadow) {
    std::vector<std::unique_ptr<CQB_CricutContour>>* set = &contours;
    if (useShadow) {
        if (!shadow) {
            MakeShadow();
        }
        if (!shadow) {
            return;
        }
        set = &shadow->contours;
    }
    auto& list = *set;
    if (list.size() == 1) {
        list[0]->type = CQB_CricutContour::kExterior;
        return;
    }
    for (auto& a : list) {
        if (a->type != CQB_CricutContour::kUndetermined) {
            continue;
        }
        for (auto& b : list) {
            if (b.get() == a.get() || b->type != CQB_CricutContour::kUndetermined) {
                continue;
            }
            if (a->xmin <= b->xmin && b->xmax <= a->xmax && a->ymin <= b->ymin &&
                b->ymax <= a->ymax) {
                b->type = CQB_CricutContour::kInterior;
            }
        }
    }
}

void CQB_CricutObject::VisitContours() {
    for (auto& contour : contours) {
        VisitContour(contour.get());
    }
}

void CQB_CricutObject::VisitContour(CQB_CricutContour*) {}

bool CQB_CricutObject::ContainsPoint(double px, double py) const {
    const double dx = parent != nullptr ? kCricutUnitsPerInch * parent->x : 0;
    const double dy = parent != nullptr ? kCricutUnitsPerInch * parent->y : 0;
    return bounds_xmin <= px - dx && px - dx <= bounds_xmax && bounds_ymin <= py - dy &&
           py - dy <= bounds_ymax;
}

void CQB_CricutObject::GrowBounds(float px, float py) {
    bounds_xmin = std::min(bounds_xmin, px);
    bounds_xmax = std::max(bounds_xmax, px);
    bounds_ymin = std::min(bounds_ymin, py);
    bounds_ymax = std::max(bounds_ymax, py);
    if (parent != nullptr) {
        parent->bounds_xmin = std::min(parent->bounds_xmin, px);
        parent->bounds_xmax = std::max(parent->bounds_xmax, px);
        parent->bounds_ymin = std::min(parent->bounds_ymin, py);
        parent->bounds_ymax = std::max(parent->bounds_ymax, py);
    }
}

void CQB_CricutObject::SetX(double value) {
    x = value;
    UpdateAfterMove();
}

double CQB_CricutObject::ClampedToParentHeight(double value) const {
    if (parent == nullptr) {
        return value;
    }
    const double ph = std::abs(parent->GetHeight());
    return std::clamp(value, -ph, ph);
}

void CQB_CricutObject::SetY(double value) {
    y = ClampedToParentHeight(value);
    UpdateAfterMove();
}

void CQB_CricutObject::StoreX(double value) {
    if (value != x) {
        count_cricut_change();
        x = value;
        UpdateAfterMove();
    }
}

void CQB_CricutObject::StoreClampedY(double value) {
    value = ClampedToParentHeight(value);
    if (value != y) {
        count_cricut_change();
        y = value;
        UpdateAfterMove();
    }
}

double CQB_CricutObject::AncestorsX() const {
    double sum = 0;
    for (const CQB_CricutObject* p = parent; p != nullptr; p = p->parent) {
        sum += p->x;
    }
    return sum;
}

double CQB_CricutObject::AncestorsY() const {
    double sum = 0;
    for (const CQB_CricutObject* p = parent; p != nullptr; p = p->parent) {
        sum += p->y;
    }
    return sum;
}

std::size_t CQB_CricutObject::CountPoints() const {
    std::size_t n = 0;
    for (const auto& contour : contours) {
        n += contour->points.size();
    }
    return n;
}

void CQB_CricutObject::CopyContours(const CQB_CricutObject& other) {
    Clear();
    for (const auto& source : other.contours) {
        auto copy = std::make_unique<CQB_CricutContour>();
        copy->type = source->type;
        for (const auto& p : source->points) {
            auto point = std::make_unique<CQB_CricutPoint>();
            point->x = point->x0 = p->x0;
            point->y = point->y0 = p->y0;
            point->kind = p->kind;
            copy->points.push_back(std::move(point));
        }
        contours.push_back(std::move(copy));
    }
}

void CQB_CricutObject::MakeShadow() {
    if (shadow || CountPoints() == 0) {
        return;
    }
    CQB_CricutObjectLivarot outline;
    outline.BuildFromObject(*this);
    const double distance = (shadow_size / 100 + 0.001) * em_height;
    std::unique_ptr<tarnix::geometry::Shape> grown = outline.MakeOffsetShape(distance);
    shadow = std::make_unique<CQB_CricutObjectLivarot>();
    shadow->BuildFromShape(grown.get());
}

void CQB_CricutObject::AddPoint(float px, float py, std::int32_t pointKind) {
    if (current_contour == nullptr) {
        return;
    }
    last_point = current_contour->Add(px, py, pointKind);
}

void CQB_CricutObject::LineTo(float px, float py) {
    pen_x = px;
    pen_y = py;
    if (move_pending != 0) {
        AddPoint(start_x, start_y, CQB_CricutPoint::kLine);
        move_pending = 0;
    } else if (last_point != nullptr) {
        last_point->kind = CQB_CricutPoint::kLine;
    }
    AddPoint(px, py, CQB_CricutPoint::kLine);
    GrowBounds(px, py);
}

void CQB_CricutObject::CubicTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey) {
    GrowBounds(c1x, c1y);
    GrowBounds(c2x, c2y);
    GrowBounds(ex, ey);
    pen_x = ex;
    pen_y = ey;
    if (move_pending != 0) {
        AddPoint(start_x, start_y, CQB_CricutPoint::kCurve);
        move_pending = 0;
    } else if (last_point != nullptr) {
        last_point->kind = CQB_CricutPoint::kCurve;
    }
    AddPoint(c1x, c1y, CQB_CricutPoint::kControl);
    AddPoint(c2x, c2y, CQB_CricutPoint::kControl);
    AddPoint(ex, ey, CQB_CricutPoint::kCurve);
}

void CQB_CricutObject::finish_building() {
    if (building_) {
        contours.push_back(std::move(building_));
    }
    current_contour = nullptr;
    last_point = nullptr;
}

bool CQB_CricutObject::PointInOutline(double px, double py) const {
    if (contours.empty()) {
        return false;
    }
    const double ox = kCricutUnitsPerInch * AncestorsX();
    const double oy = kCricutUnitsPerInch * AncestorsY();
    const auto& pts = contours.front()->points;
    bool inside = false;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const CQB_CricutPoint& a = *pts[i == 0 ? n - 1 : i - 1];
        const CQB_CricutPoint& b = *pts[i];
        const double ay = a.y + oy, by = b.y + oy;
        const double lo = std::min(ay, by), hi = std::max(ay, by);
        if (py < lo || py >= hi) {
            continue;
        }
        const double ax = a.x + ox, bx = b.x + ox;
        const double cross = ax + (py - ay) / (by - ay) * (bx - ax);
        if (px < cross) {
            inside = !inside;
        }
    }
    return inside;
}
