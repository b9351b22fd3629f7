// Outlines to integer polygons and back, and the Clipper runs of the object operations.
#include "operations/clipper_adapter.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "geometry/path/segment_walk.h"
#include "operations/object_services.h"
#include "operations/path_smoothing.h"

using tarnix::operations::IntPolygon;
using tarnix::operations::IntPolygons;
using tarnix::operations::kPolygonScale;

namespace tarnix::operations {

namespace {

// Far beyond any mat, well inside what Clipper's full range accepts.
constexpr double kGridLimit = 1e15;
constexpr double kFlattenTolerance = 0.4;
constexpr double kEvenStep = 0.4;
constexpr double kCleanDistance = 1.415;
constexpr double kArcTolerance = 0.25;
constexpr double kSmoothTolerance = 0.1;
constexpr int kMaxSubdivision = 16;

struct Pt {
    double x, y;
};

// Control points within the tolerance of the chord: the cubic counts as flat.
bool flat_enough(Pt a, Pt b, Pt c, Pt d, double tolerance) {
    const double dx = d.x - a.x, dy = d.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double limit = tolerance * tolerance;
    if (length2 < 1e-24) {
        auto far = [&](Pt p) {
            return (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y) > limit;
        };
        return !far(b) && !far(c);
    }
    auto far = [&](Pt p) {
        const double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
        return cross * cross > limit * length2;
    };
    return !far(b) && !far(c);
}

template <class Emit>
void flatten_cubic(Pt a, Pt b, Pt c, Pt d, double tolerance, int depth, Emit& emit) {
    if (depth >= kMaxSubdivision || flat_enough(a, b, c, d, tolerance)) {
        emit(d);
        return;
    }
    auto mid = [](Pt p, Pt q) { return Pt{(p.x + q.x) / 2, (p.y + q.y) / 2}; };
    const Pt ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
    const Pt abc = mid(ab, bc), bcd = mid(bc, cd);
    const Pt m = mid(abc, bcd);
    flatten_cubic(a, ab, abc, m, tolerance, depth + 1, emit);
    flatten_cubic(m, bcd, cd, d, tolerance, depth + 1, emit);
}

void append_rounded(IntPolygon* out, double x, double y) {
    const ClipperLib::IntPoint point(round_to_grid(x), round_to_grid(y));
    if (out->empty() || out->back() != point) {
        out->push_back(point);
    }
}

// A polygon that turns one way only and once around is simple and convex.
bool is_convex_ring(const IntPolygon& polygon) {
    const size_t n = polygon.size();
    if (n < 3) {
        return false;
    }
    int sign = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const ClipperLib::IntPoint& a = polygon[i];
        const ClipperLib::IntPoint& b = polygon[(i + 1) % n];
        const ClipperLib::IntPoint& c = polygon[(i + 2) % n];
        const double ux = double(b.X - a.X), uy = double(b.Y - a.Y);
        const double vx = double(c.X - b.X), vy = double(c.Y - b.Y);
        const double cross = ux * vy - uy * vx;
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s == 0) {
            return false;
        }
        if (sign == 0) {
            sign = s;
        } else if (s != sign) {
            return false;
        }
        turning += std::atan2(cross, ux * vx + uy * vy);
    }
    return std::fabs(std::fabs(turning) - 2 * M_PI) < 1e-6;
}

// An operand's closed polygons united with themselves (even-odd), which resolves overlaps and
// makes inner polygons holes; a lone convex polygon is already so, once turned outer-positive.
IntPolygons normalise(const IntPolygons& closed) {
    IntPolygons out;
    if (closed.size() == 1 && is_convex_ring(closed.front())) {
        out = closed;
        if (!ClipperLib::Orientation(out.front())) {
            ClipperLib::ReversePath(out.front());
        }
        return out;
    }
    if (!closed.empty()) {
        ClipperLib::SimplifyPolygons(closed, out, ClipperLib::pftEvenOdd);
    }
    return out;
}

ClipperLib::JoinType join_of(int join_type) {
    switch (join_type) {
        case 0:
            return ClipperLib::jtSquare;
        case 1:
            return ClipperLib::jtRound;
        default:
            return ClipperLib::jtMiter;
    }
}

void smooth_if_asked(CQB_VemoObject* shape, const CQB_VemoClipperOptions& options) {
    if (shape != nullptr && options.smoothResult) {
        smooth_in_place(shape, kSmoothTolerance);
    }
}

// A Clipper run into a tree; false (and empty lists) when Clipper refuses the input.
bool run_into_tree(ClipperLib::Clipper& clipper, ClipperLib::ClipType type, IntPolygons* closed,
                   IntPolygons* open) {
    ClipperLib::PolyTree tree;
    bool done = false;
    try {
        done = clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    } catch (const ClipperLib::clipperException&) {
        done = false;
    }
    closed->clear();
    open->clear();
    if (!done) {
        return false;
    }
    ClipperLib::ClosedPathsFromPolyTree(tree, *closed);
    ClipperLib::OpenPathsFromPolyTree(tree, *open);
    return true;
}

void add_paths(ClipperLib::Clipper& clipper, const IntPolygons& paths, ClipperLib::PolyType type,
               bool closed) {
    try {
        clipper.AddPaths(paths, type, closed);
    } catch (const ClipperLib::clipperException&) {
        // Out-of-range coordinates: the paths take no part.
    }
}

void prepare_offset(ClipperLib::ClipperOffset& offset, const IntPolygons& closed,
                    const IntPolygons& open, const CQB_VemoClipperOptions& options) {
    offset.MiterLimit = options.miterLimit;
    offset.ArcTolerance = kArcTolerance;
    const ClipperLib::JoinType join = join_of(options.joinType);
    offset.AddPaths(closed, join, ClipperLib::etClosedPolygon);
    offset.AddPaths(open, join, ClipperLib::etOpenButt);
}

// The offset of every input path, or of the last one alone when only its own polygon is asked.
bool execute_offset(const IntPolygons& closed, const IntPolygons& open,
                    const CQB_VemoClipperOptions& options, double delta, IntPolygons* out) {
    out->clear();
    ClipperLib::ClipperOffset offset;
    try {
        if (options.rawLastPolygon) {
            IntPolygons last_closed, last_open;
            if (!open.empty()) {
                last_open.push_back(open.back());
            } else if (!closed.empty()) {
                last_closed.push_back(closed.back());
            }
            prepare_offset(offset, last_closed, last_open, options);
        } else {
            prepare_offset(offset, closed, open, options);
        }
        offset.Execute(*out, delta);
    } catch (const ClipperLib::clipperException&) {
        out->clear();
        return false;
    }
    return true;
}

std::unique_ptr<CQB_VemoSubPath> polygon_to_sub_path(const IntPolygon& polygon, bool closed) {
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    sub_path->nodes.reserve(polygon.size() + 1);
    sub_path->MoveTo(polygon.front().X / kPolygonScale, polygon.front().Y / kPolygonScale);
    for (size_t i = 1; i < polygon.size(); ++i) {
        sub_path->LineTo(polygon[i].X / kPolygonScale, polygon[i].Y / kPolygonScale);
    }
    if (closed) {
        sub_path->Close();
    }
    return sub_path;
}

// Every polygon appended as by ClipperAppendPolygon, with the bounds refreshed once at the end.
std::unique_ptr<CQB_VemoObject> paths_to_shape(const IntPolygons& closed, const IntPolygons& open,
                                               const CQB_VemoClipperOptions& options) {
    auto shape = new_shape();
    shape->path_list.subPaths.reserve(closed.size() + open.size());
    for (const IntPolygon& polygon : closed) {
        if (!polygon.empty()) {
            shape->path_list.AddSubPath(polygon_to_sub_path(polygon, true));
        }
    }
    for (const IntPolygon& polyline : open) {
        if (!polyline.empty()) {
            shape->path_list.AddSubPath(polygon_to_sub_path(polyline, false));
        }
    }
    smooth_if_asked(shape.get(), options);
    shape->transform = CQB_Matrix3x3{};
    shape->path_list.RefreshBoundsAndNotify();
    return shape;
}

}  // namespace

ClipperLib::cInt round_to_grid(double internal) {
    double scaled = internal * kPolygonScale;
    if (!(scaled == scaled)) {
        return 0;
    }
    scaled = std::clamp(scaled, -kGridLimit, kGridLimit);
    return static_cast<ClipperLib::cInt>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

}  // namespace tarnix::operations

using namespace tarnix::operations;

CQB_VemoClipperOptions ClipperPresetOptions(bool smooth) {
    CQB_VemoClipperOptions options;
    options.smoothResult = smooth ? 1 : 0;
    return options;
}

void DestroyClipperPolygonLists(CQB_VemoClipperOptions* options) {
    if (options != nullptr) {
        options->firstPolygons.reset();
        options->secondPolygons.reset();
    }
}

bool ClipperFlattenSubPath(const CQB_VemoSubPath& subPath, IntPolygon* out,
                           const CQB_VemoClipperOptions& options) {
    out->clear();
    if (options.evenFlattening) {
        tarnix::geometry::NodeVector points;
        subPath.FlattenToPoints(&points, kEvenStep, 1.0, false);
        out->reserve(points.size());
        for (const auto& point : points) {
            append_rounded(out, point->x, point->y);
        }
    } else {
        const auto& nodes = subPath.nodes;
        const size_t start = tarnix::geometry::first_point_index(nodes);
        if (start < nodes.size()) {
            out->reserve(nodes.size() * 2);
            append_rounded(out, nodes[start]->x, nodes[start]->y);
            auto emit = [out](Pt p) { append_rounded(out, p.x, p.y); };
            tarnix::geometry::walk_segments(
                nodes, start,
                [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) {
                    emit({end->x, end->y});
                },
                [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
                    CQB_VemoPathNode* end) {
                    flatten_cubic({from->x, from->y}, {c1->x, c1->y}, {c2->x, c2->y},
                                  {end->x, end->y}, kFlattenTolerance, 0, emit);
                });
        }
    }
    if (options.closedAsPolygons) {
        while (!out->empty() && out->back() == out->front()) {
            out->pop_back();
        }
    }
    return true;
}

bool ClipperConvertObject(CQB_VemoObject* object, IntPolygons* closedOut, IntPolygons* openOut,
                          const CQB_VemoClipperOptions& options) {
    if (object == nullptr) {
        return true;
    }
    CQB_VemoPathList* list = object->GetEffectivePathList(options.pathListSelector);
    if (list == nullptr) {
        return true;
    }
    const bool drop = options.dropContained || closes_for_style(*object);
    if (drop) {
        list->ClassifyNesting();
    }
    closedOut->reserve(closedOut->size() + list->subPaths.size());
    for (const auto& sub_path : list->subPaths) {
        if (drop && sub_path->nestingState == kNestingInner) {
            continue;
        }
        if (sub_path->nodes.size() < 2) {
            continue;
        }
        const bool as_polygon = sub_path->closed && options.closedAsPolygons;
        IntPolygons* target = as_polygon ? closedOut : openOut;
        target->emplace_back();
        CQB_VemoClipperOptions flatten = CQB_VemoClipperOptions{};
        flatten.evenFlattening = options.evenFlattening;
        flatten.closedAsPolygons = as_polygon ? 1 : 0;
        ClipperFlattenSubPath(*sub_path, &target->back(), flatten);
    }
    return true;
}

void ClipperAppendPolygon(const IntPolygon& polygon, CQB_VemoObject* shape,
                          const CQB_VemoClipperOptions& options, bool closed) {
    if (polygon.empty() || shape == nullptr) {
        return;
    }
    shape->path_list.AddSubPath(polygon_to_sub_path(polygon, closed));
    smooth_if_asked(shape, options);
    shape->transform = CQB_Matrix3x3{};
    shape->path_list.RefreshBoundsAndNotify();
}

std::unique_ptr<CQB_VemoObject> ClipperPolygonsToShape(const IntPolygons& polygons,
                                                       const CQB_VemoClipperOptions& options) {
    if (polygons.empty()) {
        return nullptr;
    }
    return paths_to_shape(polygons, {}, options);
}

std::unique_ptr<CQB_VemoObject> ClipperPathsToShape(const IntPolygons& closedPolygons,
                                                    const IntPolygons& openPolylines,
                                                    const CQB_VemoClipperOptions& options) {
    return paths_to_shape(closedPolygons, openPolylines, options);
}

namespace {

// Steps 2 to 5 of the union in one Clipper run: each operand's closed polygons normalised on
// their own (even-odd inside the operand), then all operands united. Normalised polygons wind
// once around what they cover, so the non-zero rule unites them exactly as operand-by-operand
// runs would, without rerunning the growing result once per object.
void union_all(const std::vector<CQB_VemoObject*>& objects, CQB_VemoClipperOptions& options,
               IntPolygons* result_closed, IntPolygons* result_open) {
    IntPolygons closed_all, open_all;
    for (CQB_VemoObject* object : objects) {
        IntPolygons closed, open;
        ClipperConvertObject(object, &closed, &open, options);
        IntPolygons normal = normalise(closed);
        for (IntPolygon& polygon : normal) {
            closed_all.push_back(std::move(polygon));
        }
        for (IntPolygon& polyline : open) {
            open_all.push_back(std::move(polyline));
        }
    }
    ClipperLib::Clipper clipper;
    add_paths(clipper, open_all, ClipperLib::ptSubject, false);
    add_paths(clipper, closed_all, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    bool done = false;
    try {
        done = clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero,
                               ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException&) {
        done = false;
    }
    result_closed->clear();
    result_open->clear();
    if (done) {
        ClipperLib::ClosedPathsFromPolyTree(tree, *result_closed);
        ClipperLib::OpenPathsFromPolyTree(tree, *result_open);
    }
}

}  // namespace

std::unique_ptr<CQB_VemoObject> ClipperMergeObjects(const std::vector<CQB_VemoObject*>& objects,
                                                    CQB_VemoClipperOptions& options) {
    if (objects.size() < 2) {
        return nullptr;
    }
    IntPolygons closed, open;
    union_all(objects, options, &closed, &open);
    std::unique_ptr<CQB_VemoObject> shape = ClipperPathsToShape(closed, open, options);
    copy_fill_and_stroke(*objects[0], shape.get());
    return shape;
}

std::unique_ptr<CQB_VemoObject> ClipperBooleanTwo(CQB_VemoObject* first, CQB_VemoObject* second,
                                                  int mode, CQB_VemoClipperOptions& options) {
    if (second == nullptr) {
        return nullptr;
    }
    IntPolygons c1, o1, c2, o2;
    options.closedAsPolygons = 1;
    ClipperConvertObject(first, &c1, &o1, options);
    IntPolygons n1 = normalise(c1);
    options.closedAsPolygons = mode == 5 ? 0 : 1;
    ClipperConvertObject(second, &c2, &o2, options);
    IntPolygons n2 = normalise(c2);
    if (n1.empty() && n2.empty() && o1.empty() && o2.empty()) {
        return nullptr;
    }

    const bool first_has_closed = !c1.empty();
    ClipperLib::Clipper clipper;
    ClipperLib::ClipType type = ClipperLib::ctUnion;
    auto subject = [&](const IntPolygons& p) {
        add_paths(clipper, p, ClipperLib::ptSubject, true);
    };
    auto open = [&](const IntPolygons& p) { add_paths(clipper, p, ClipperLib::ptSubject, false); };
    auto clip = [&](const IntPolygons& p) { add_paths(clipper, p, ClipperLib::ptClip, true); };
    switch (mode) {
        case 0:
            type = ClipperLib::ctUnion;
            subject(n1), open(o1), open(o2), clip(n2);
            break;
        case 1:
        case 4:
            type = mode == 1 ? ClipperLib::ctIntersection : ClipperLib::ctXor;
            subject(first_has_closed ? n2 : n1);
            open(o1), open(o2);
            clip(first_has_closed ? n1 : n2);
            break;
        case 2:
        case 5:
            type = ClipperLib::ctDifference;
            subject(n2), open(o2), clip(n1);
            break;
        case 3:
        case 6:
            type = ClipperLib::ctDifference;
            subject(n1), open(o1), clip(n2);
            break;
        default:
            break;
    }
    IntPolygons closed_result, open_result;
    run_into_tree(clipper, type, &closed_result, &open_result);

    if (options.keepFirstPolygons) {
        options.firstPolygons = std::make_unique<IntPolygons>(std::move(n1));
    }
    if (options.keepSecondPolygons) {
        options.secondPolygons = std::make_unique<IntPolygons>(std::move(n2));
    }
    std::unique_ptr<CQB_VemoObject> shape =
        ClipperPathsToShape(closed_result, open_result, options);
    if (first != nullptr) {
        copy_fill_and_stroke(*first, shape.get());
    }
    return shape;
}

std::unique_ptr<CQB_VemoObject> ClipperOffsetObject(CQB_VemoObject* object,
                                                    CQB_VemoClipperOptions& options) {
    IntPolygons closed, open;
    ClipperConvertObject(object, &closed, &open, options);
    IntPolygons normal = normalise(closed);
    ClipperLib::CleanPolygons(normal, kCleanDistance);

    IntPolygons result;
    const double delta = options.offsetDistance * kPolygonScale;
    execute_offset(normal, open, options, delta, &result);
    if (!options.rawLastPolygon) {
        ClipperLib::CleanPolygons(result, kCleanDistance);
    }
    std::erase_if(result, [](const IntPolygon& p) { return p.empty(); });
    std::unique_ptr<CQB_VemoObject> shape = ClipperPolygonsToShape(result, options);
    if (!shape) {
        return nullptr;
    }
    if (options.offsetMode == 2) {
        IntPolygons opposite;
        execute_offset(normal, open, options, -delta, &opposite);
        for (const IntPolygon& polygon : opposite) {
            ClipperAppendPolygon(polygon, shape.get(), CQB_VemoClipperOptions{}, true);
        }
    } else if (options.offsetMode == 1 && object != nullptr) {
        CQB_VemoPathList* list = object->GetEffectivePathList(options.pathListSelector);
        const bool drop = options.dropContained || closes_for_style(*object);
        for (const auto& sub_path : list->subPaths) {
            if (drop && sub_path->nestingState == kNestingInner) {
                continue;
            }
            shape->path_list.AddSubPath(sub_path->CloneFromBaseCoordinates());
        }
        shape->path_list.RefreshBoundsAndNotify();
    }
    return shape;
}

void ClipperMergeObjectsToPolygons(const std::vector<CQB_VemoObject*>& objects,
                                   CQB_VemoClipperOptions& options, IntPolygons* closedOut,
                                   IntPolygons* openOut) {
    if (objects.empty()) {
        return;
    }
    if (objects.size() == 1) {
        IntPolygons closed;
        ClipperConvertObject(objects[0], &closed, openOut, options);
        if (!closed.empty()) {
            *closedOut = normalise(closed);
        }
    } else {
        IntPolygons closed, open;
        union_all(objects, options, &closed, &open);
        *closedOut = normalise(closed);
        *openOut = std::move(open);
    }
    ClipperLib::CleanPolygons(*closedOut, kCleanDistance);
}

std::unique_ptr<CQB_VemoObject> ClipperOffsetPolygonsToShape(
    const IntPolygons& closedPolygons, const IntPolygons& openPolylines,
    const CQB_VemoClipperOptions& options) {
    IntPolygons result;
    execute_offset(closedPolygons, openPolylines, options, options.offsetDistance * kPolygonScale,
                   &result);
    std::erase_if(result, [](const IntPolygon& p) { return p.empty(); });
    return ClipperPolygonsToShape(result, options);
}

std::unique_ptr<CQB_VemoObject> MergeObjectsWithClipper(const std::vector<CQB_VemoObject*>& objects,
                                                        bool smooth) {
    CQB_VemoClipperOptions options = ClipperPresetOptions(smooth);
    options.skipHidden = 1;
    options.skipLocked = 1;
    std::unique_ptr<CQB_VemoObject> shape = ClipperMergeObjects(objects, options);
    DestroyClipperPolygonLists(&options);
    return shape;
}

std::unique_ptr<CQB_VemoObject> BooleanTwoObjectsWithClipper(CQB_VemoObject* first,
                                                             CQB_VemoObject* second, int mode,
                                                             bool smooth) {
    CQB_VemoClipperOptions options = ClipperPresetOptions(smooth);
    std::unique_ptr<CQB_VemoObject> shape = ClipperBooleanTwo(first, second, mode, options);
    DestroyClipperPolygonLists(&options);
    return shape;
}
