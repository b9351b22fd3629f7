// Object on path: the walk along a polyline and the layout of the copies laid along it.
#include "operations/object_on_path.h"

#include <cmath>

#include "document/objects/object.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/boolean_operations.h"
#include "operations/curve_fitter.h"
#include "operations/object_services.h"
#include "operations/shape_copy.h"

namespace {

using Point = CQB_VemoObjectOnPath::Point;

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
        total += PointDistance(polyline[i - 1], polyline[i]);
    if (closed && polyline.size() >= 2)
        total += PointDistance(polyline.back(), polyline[0]);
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
        const double len = PointDistance(a, b);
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
        const double len = PointDistance(q, n);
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
    const double len = PointDistance(q, n);
    *out = q;
    if (len > 0.0) {
        const double away = baseOffset - (node.y - groupY2);
        out->x += (n.x - q.x) / len * away;
        out->y += (n.y - q.y) / len * away;
    }
    return true;
}

// The operation: shape copies of the motif, placed or bent along the path's one sub-path,
// then cropped by the path shape or welded.

namespace {

constexpr double kUnitScale = 96.0;
constexpr double kPlaceTolerance = 5.0;
constexpr double kWarpTolerance = 1.0;
constexpr double kWarpCopyTolerance = 0.03;
constexpr double kRefitTolerance = 0.2;
// Length of the lines a bent copy is cut into before its nodes follow the path.
constexpr double kWarpStep = 1.0;
// The front order the path copy takes in a crop, in front of every copy.
constexpr std::int32_t kCropFrontOrder = 999999;
// Boolean flags of the crop and weld: grouped pieces, smoothed.
constexpr std::uint32_t kBooleanMode = 22;

CQB_VemoObjectOnPath::Polyline flatten(const CQB_VemoSubPath& sub_path, double tolerance,
                                       bool closing) {
    tarnix::geometry::NodeVector nodes;
    const_cast<CQB_VemoSubPath&>(sub_path).FlattenToPoints(&nodes, tolerance, 1.0, closing);
    CQB_VemoObjectOnPath::Polyline polyline;
    polyline.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (std::isfinite(node->x) && std::isfinite(node->y)) {
            polyline.push_back({node->x, node->y});
        }
    }
    return polyline;
}

int count_sub_paths_deep(CQB_VemoObject& object) {
    int count = 0;
    for (const auto& child : object.children) {
        count += count_sub_paths_deep(*child);
    }
    const CQB_VemoPathList* list = object.GetEffectivePathList(4);
    if (object.children.empty() && list != nullptr) {
        count += static_cast<int>(list->subPaths.size());
    }
    return count;
}

// A shape copy of the objects inside one kept group.
std::unique_ptr<CQB_VemoObject> shape_copy(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                                           double tolerance, bool flatten_copies) {
    CQB_VemoObjectUtilsShapeCopy copy;
    for (CQB_VemoObject* object : objects) {
        copy.AddObject(object, 0);
    }
    CQB_VemoShapeCopySettings settings;
    settings.tolerance = tolerance;
    settings.scale = 1.0;
    settings.close = 1;
    settings.keepGroup = 1;
    settings.flatten = flatten_copies ? 1 : 0;
    std::unique_ptr<CQB_VemoObject> result = copy.Run(settings);
    if (result && result->kind != kKindGroup) {
        auto group = tarnix::operations::new_group();
        group->AdoptChild(std::move(result));
        result = std::move(group);
    }
    return result;
}

}  // namespace

CQB_VemoObjectUtilsObjectOnPath::~CQB_VemoObjectUtilsObjectOnPath() = default;

using Point = CQB_VemoObjectOnPath::Point;
using Polyline = CQB_VemoObjectOnPath::Polyline;
using Placement = CQB_VemoObjectOnPath::Placement;

void CQB_VemoObjectUtilsObjectOnPath::take_bounds() {
    copyGroup->UpdateBoundsDeep(true);
    const auto& box = copyGroup->GetBounds();
    x1 = box.x1;
    y1 = box.y1;
    x2 = box.x2;
    y2 = box.y2;
}

CQB_VemoObjectOnPathLayout CQB_VemoObjectUtilsObjectOnPath::layout_for(
    const CQB_VemoObjectOnPathSettings& settings, double length) {
    const double width = x2 - x1;
    CQB_VemoObjectOnPathLayout layout =
        CQB_VemoObjectOnPath::Layout(settings, length, width, kUnitScale);
    if (layout.copies > 0 && settings.stretch && settings.repeat == settings.kCount &&
        width > 0 && layout.width != width) {
        copyGroup->StretchBy(layout.width / width, 1.0, kTransformKeep);
        copyGroup->ApplyIdentity(2);
        take_bounds();
    }
    return layout;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsObjectOnPath::PlaceCopies(
    const CQB_VemoSubPath& subPath, const CQB_VemoObjectOnPathSettings& settings) {
    const Polyline polyline = flatten(subPath, kPlaceTolerance, false);
    if (polyline.size() < 2 || !copyGroup) {
        return nullptr;
    }
    const bool closed = subPath.closed != 0;
    const CQB_VemoObjectOnPathLayout layout =
        layout_for(settings, CQB_VemoObjectOnPath::Length(polyline, closed));
    const double h = y2 - y1;
    const double base = CQB_VemoObjectOnPath::PlaceBaseOffset(settings, h, kUnitScale);
    auto copies = tarnix::operations::new_group();
    for (std::int32_t k = 0; k < layout.copies; ++k) {
        const double start = CQB_VemoObjectOnPath::CopyStart(settings, layout, k, kUnitScale);
        for (const auto& child : copyGroup->children) {
            const auto& box = child->GetBounds();
            Placement placement;
            if (!CQB_VemoObjectOnPath::PlaceChild(polyline, closed, start, x1, y1, h, box.x1,
                                                  box.x2, box.y1, base,
                                                  settings.followOrientation != 0, &placement)) {
                continue;
            }
            std::unique_ptr<CQB_VemoObject> copy = child->Duplicate(kCopyGeometry, 0xFFFF);
            if (!copy) {
                continue;
            }
            copy->TranslateBy((placement.topLeft.x - box.x1) / kUnitScale,
                              (placement.topLeft.y - box.y1) / kUnitScale, kTransformKeep);
            if (placement.angle != 0) {
                copy->SetRotationCenter(placement.centre.x / kUnitScale,
                                        placement.centre.y / kUnitScale);
                copy->RotateSkew(placement.angle, placement.angle, 0, 0, kTransformKeep);
            }
            copies->AdoptChild(std::move(copy));
        }
    }
    return copies;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsObjectOnPath::WarpCopies(
    const CQB_VemoSubPath& subPath, const CQB_VemoObjectOnPathSettings& settings) {
    const Polyline polyline = flatten(subPath, kWarpTolerance, true);
    if (polyline.size() < 2 || !copyGroup) {
        return nullptr;
    }
    const bool closed = subPath.closed != 0;
    const CQB_VemoObjectOnPathLayout layout =
        layout_for(settings, CQB_VemoObjectOnPath::Length(polyline, closed));
    const double base = CQB_VemoObjectOnPath::WarpBaseOffset(settings, y2 - y1, kUnitScale);
    CQB_VemoCurveFitter fitter;
    auto copies = tarnix::operations::new_group();
    for (std::int32_t k = 0; k < layout.copies; ++k) {
        const double start = CQB_VemoObjectOnPath::CopyStart(settings, layout, k, kUnitScale);
        for (const auto& child : copyGroup->children) {
            std::unique_ptr<CQB_VemoObject> copy = child->Duplicate(kCopyGeometry, 0xFFFF);
            if (!copy) {
                continue;
            }
            bool inside = true;
            for (auto& sub_path : copy->path_list.subPaths) {
                // Straight edges are cut into short lines first, so that they bend too.
                std::unique_ptr<CQB_VemoSubPath> dense =
                    sub_path->FlattenToLines(kWarpStep, 1.0, true);
                if (dense) {
                    const bool was_closed = sub_path->closed != 0;
                    dense->MoveNodesTo(sub_path.get());
                    sub_path->closed = was_closed ? 1 : 0;
                }
                for (auto& node : sub_path->nodes) {
                    Point moved;
                    if (!CQB_VemoObjectOnPath::WarpNode(polyline, closed, start, x1, y2, base,
                                                        {node->x, node->y}, &moved)) {
                        inside = false;
                        break;
                    }
                    node->PlaceAt(moved.x, moved.y);
                }
                if (!inside) {
                    break;
                }
                std::unique_ptr<CQB_VemoSubPath> fitted =
                    fitter.FitPolyline(sub_path->nodes, kRefitTolerance);
                if (fitted) {
                    const bool was_closed = sub_path->closed != 0;
                    fitted->MoveNodesTo(sub_path.get());
                    sub_path->closed = was_closed ? 1 : 0;
                }
            }
            // A copy reaching past the end of an open path has nowhere to bend to.
            if (!inside) {
                continue;
            }
            copy->transform = CQB_Matrix3x3{};
            copy->TransformPaths(CQB_Matrix3x3{}, 0);
            copies->AdoptChild(std::move(copy));
        }
    }
    return copies;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsObjectOnPath::PlaceOnPath(
    const CQB_VemoObjectOnPathSettings& settings) {
    if (sources.size() < 2) {
        status = kStatusWrongCount;
        return nullptr;
    }
    CQB_VemoObject* path_object = sources.front();
    if (count_sub_paths_deep(*path_object) != 1) {
        status = kStatusWrongCount;
        return nullptr;
    }
    const ObjectList motif(sources.begin() + 1, sources.end());
    copyGroup = settings.warp ? shape_copy(motif, kWarpCopyTolerance, true)
                              : shape_copy(motif, kPlaceTolerance, false);
    if (!copyGroup || copyGroup->children.empty()) {
        status = kStatusNoSource;
        copyGroup.reset();
        return nullptr;
    }
    take_bounds();

    auto result = tarnix::operations::new_group();
    ObjectList holders;
    holders.push_back(path_object);
    CQB_VemoObjectUtilsBase::CollectPathObjectsOf(path_object, &holders, 4);
    for (CQB_VemoObject* holder : holders) {
        const CQB_VemoPathList* list = holder->GetEffectivePathList(4);
        if (list == nullptr) {
            continue;
        }
        for (const auto& sub_path : list->subPaths) {
            std::unique_ptr<CQB_VemoSubPath> walked = sub_path->Clone(2);
            if (!walked) {
                continue;
            }
            if (settings.reverse) {
                walked->Reverse();
            }
            std::unique_ptr<CQB_VemoObject> copies =
                settings.warp ? WarpCopies(*walked, settings) : PlaceCopies(*walked, settings);
            if (copies) {
                result->AdoptChild(std::move(copies));
            }
        }
        if (!list->subPaths.empty()) {
            break;
        }
    }
    copyGroup.reset();

    if (settings.crop == settings.kCropOutside || settings.crop == settings.kCropInside) {
        std::unique_ptr<CQB_VemoObject> shape = shape_copy({path_object}, kPlaceTolerance, false);
        if (!shape) {
            return nullptr;
        }
        shape->order = kCropFrontOrder;
        result->order = 0;
        CQB_VemoObjectUtilsBoolOp combine;
        combine.AddObject(shape.get(), 0);
        combine.AddObject(result.get(), 0);
        std::unique_ptr<CQB_VemoObject> cropped =
            settings.crop == settings.kCropOutside ? combine.Intersect(kBooleanMode).take()
                                                   : combine.BackMinusFront(kBooleanMode).take();
        result = std::move(cropped);
        if (!result) {
            return nullptr;
        }
    }
    if (settings.weld) {
        CQB_VemoObjectUtilsBoolOp weld;
        weld.AddObject(result.get(), 0);
        std::unique_ptr<CQB_VemoObject> united = weld.Union(kBooleanMode).take();
        result = std::move(united);
    }
    return result;
}
