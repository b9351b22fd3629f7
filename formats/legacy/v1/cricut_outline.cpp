// The outline object of the version-1 model: an object's contours merged and offset through the
// scan-line engine, and the engine's contours read back, for the shadow styles.
#include <memory>

#include "formats/legacy/v1/cricut_kinds.h"
#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

using tarnix::geometry::EnginePoint;
using tarnix::geometry::Path;
using tarnix::geometry::Shape;

CQB_CricutObjectLivarot::CQB_CricutObjectLivarot() {
    kind = kKindOutline;
}

CQB_CricutObjectLivarot::~CQB_CricutObjectLivarot() = default;

bool CQB_CricutObjectLivarot::BuildFromObject(CQB_CricutObject& object) {
    base_coordinates = 1;
    merged_shape = ShapeFromObject(object);
    if (!merged_shape) {
        return false;
    }
    Path from;
    merged_shape->ConvertToPath(from);
    from.Simplify(1.0);
    SetContoursFromPath(from);
    return true;
}

bool CQB_CricutObjectLivarot::BuildFromShape(Shape* shape) {
    if (shape == nullptr) {
        return false;
    }
    Path from;
    shape->ConvertToPath(from);
    from.Simplify(1.0);
    SetContoursFromPath(from);
    return true;
}

std::unique_ptr<Shape> CQB_CricutObjectLivarot::ShapeFromObject(CQB_CricutObject& object) {
    offset_x = kCricutUnitsPerInch * object.AncestorsX();
    offset_y = kCricutUnitsPerInch * object.AncestorsY();
    Shape raw;
    const bool blackout = object.style == kStyleBlackout || object.style == kStyleShadowBlackout;
    const auto& source = object.ActiveContours();
    if (!source.empty()) {
        path = std::make_unique<Path>();
        path->Reset();
        for (const auto& contour : source) {
            if (blackout && contour->type == CQB_CricutContour::kInterior) {
                continue;
            }
            if (base_coordinates != 0) {
                AddContourBase(*contour);
            } else {
                AddContourAt(*contour);
            }
        }
        path->Close();
        path->ConvertWithBackData(1.0);
        path->FillShape(&raw);
    }
    auto clean = std::make_unique<Shape>();
    if (clean->ConvertToShape(&raw, tarnix::geometry::kFillEvenOdd) != tarnix::geometry::kShapeOk) {
        clean = std::make_unique<Shape>();
    }
    return clean;
}

void CQB_CricutObjectLivarot::AddContourAt(const CQB_CricutContour& contour) {
    add_contour(contour, false);
}

void CQB_CricutObjectLivarot::AddContourBase(const CQB_CricutContour& contour) {
    add_contour(contour, true);
}

void CQB_CricutObjectLivarot::add_contour(const CQB_CricutContour& contour, bool base) {
    const auto& pts = contour.points;
    if (pts.empty() || !path) {
        return;
    }
    const auto at = [&](std::size_t i) {
        const CQB_CricutPoint& p = *pts[i];
        return base ? EnginePoint{p.x0, p.y0} : EnginePoint{p.x + offset_x, p.y + offset_y};
    };
    path->MoveTo(at(0));
    // A cubic cut short by the file ends the walk at the contour's last point.
    const std::size_t last = pts.size() - 1;
    for (std::size_t i = 0; i < last;) {
        const std::int32_t k = pts[i]->kind;
        if (k == CQB_CricutPoint::kCurve) {
            if (i + 3 > last) {
                break;
            }
            path->CubicTo(at(i + 3), (at(i + 1) - at(i)) * 3, (at(i + 3) - at(i + 2)) * 3);
            i += 3;
        } else if (k == CQB_CricutPoint::kLine) {
            path->LineTo(at(i + 1));
            i += 1;
        } else {
            i += 1;
        }
    }
}

std::unique_ptr<Shape> CQB_CricutObjectLivarot::MakeOffsetShape(double d) {
    const float distance = static_cast<float>(d);
    auto result = std::make_unique<Shape>();
    if (!path) {
        return result;
    }
    double tolerance = 0.5;
    for (int tries = 0; tries < kOffsetTries; ++tries) {
        path->ConvertToPolyline(tolerance);
        tolerance += 0.1;
        Shape filled, clean, grown;
        path->FillShape(&filled);
        result = std::make_unique<Shape>();
        const bool ok =
            clean.ConvertToShape(&filled, tarnix::geometry::kFillEvenOdd) ==
                tarnix::geometry::kShapeOk &&
            grown.MakeOffset(&clean, distance, tarnix::geometry::kJoinBevel, 160) ==
                tarnix::geometry::kShapeOk &&
            result->ConvertToShape(&grown, tarnix::geometry::kFillPositive) ==
                tarnix::geometry::kShapeOk;
        if (ok && !result->edges.empty()) {
            break;
        }
    }
    return result;
}

void CQB_CricutObjectLivarot::SetContoursFromPath(const Path& from) {
    const auto close_contour = [this]() {
        if (!building_) {
            return;
        }
        if (pen_x != start_x || pen_y != start_y) {
            LineTo(start_x, start_y);
        }
        finish_building();
    };
    for (const auto& command : from.commands()) {
        switch (command->kind()) {
            case tarnix::geometry::kPathMoveTo: {
                close_contour();
                const EnginePoint p =
                    static_cast<const tarnix::geometry::PathDescrMoveTo&>(*command).p;
                building_ = std::make_unique<CQB_CricutContour>();
                current_contour = building_.get();
                last_point = nullptr;
                move_pending = 1;
                pen_x = start_x = static_cast<float>(p.x);
                pen_y = start_y = static_cast<float>(p.y);
                break;
            }
            case tarnix::geometry::kPathLineTo: {
                const EnginePoint p =
                    static_cast<const tarnix::geometry::PathDescrLineTo&>(*command).p;
                LineTo(static_cast<float>(p.x), static_cast<float>(p.y));
                break;
            }
            case tarnix::geometry::kPathCubicTo: {
                const auto& c = static_cast<const tarnix::geometry::PathDescrCubicTo&>(*command);
                const EnginePoint pen{pen_x, pen_y};
                const EnginePoint c1 = pen + c.start / 3;
                const EnginePoint c2 = c.p - c.end / 3;
                CubicTo(static_cast<float>(c1.x), static_cast<float>(c1.y),
                        static_cast<float>(c2.x), static_cast<float>(c2.y),
                        static_cast<float>(c.p.x), static_cast<float>(c.p.y));
                break;
            }
            case tarnix::geometry::kPathClose:
                close_contour();
                break;
            default:
                break;
        }
    }
    close_contour();
}
