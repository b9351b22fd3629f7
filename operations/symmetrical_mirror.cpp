// The symmetrical mirror: side polygons about the axis, the knife's split of each sub-path, the
// mirrored copy of the kept side joined to it, and the optional centre line.
#include "operations/symmetrical_mirror.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "geometry/kit/display_units.h"
#include "geometry/path/sub_path.h"
#include "operations/convert_to_path.h"
#include "operations/knife.h"
#include "operations/object_services.h"
#include "operations/path_segment_join.h"

namespace {

using Pt = CQB_Point<double>;
using tarnix::geometry::make_node;
using tarnix::operations::children_of;

constexpr std::uint32_t kResultAttributes = kAttrNames | kAttrState | kAttrFill | kAttrStroke;

double cross(const Pt& d, const Pt& origin, const Pt& p) {
    return d.x * (p.y - origin.y) - d.y * (p.x - origin.x);
}

// The part of the rectangle on the side of the line where sign * cross >= 0.
std::unique_ptr<CQB_VemoSubPath> clip_box(const tarnix::geometry::Box& box, const Pt& origin,
                                          const Pt& d, double sign) {
    const Pt corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
    std::vector<Pt> out;
    for (int i = 0; i < 4; ++i) {
        const Pt& s = corners[i];
        const Pt& e = corners[(i + 1) % 4];
        const double fs = sign * cross(d, origin, s), fe = sign * cross(d, origin, e);
        if ((fs < 0) != (fe < 0) && fs != fe) {
            const double t = fs / (fs - fe);
            const Pt cut{s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t};
            if (fs < 0 || std::fabs(fs) > 1e-12) {
                out.push_back(cut);
            }
        }
        if (fe >= 0) {
            out.push_back(e);
        }
    }
    auto polygon = std::make_unique<CQB_VemoSubPath>();
    for (size_t i = 0; i < out.size(); ++i) {
        if (i > 0 && std::fabs(out[i].x - out[i - 1].x) < 1e-9 &&
            std::fabs(out[i].y - out[i - 1].y) < 1e-9) {
            continue;
        }
        if (polygon->nodes.empty()) {
            polygon->MoveTo(out[i].x, out[i].y);
        } else {
            polygon->LineTo(out[i].x, out[i].y);
        }
    }
    polygon->Close();
    polygon->UpdateBounds();
    return polygon;
}

// The sub-path's mirror image about x = axis (or y = axis).
std::unique_ptr<CQB_VemoSubPath> mirrored(const CQB_VemoSubPath& sub_path, bool horizontally,
                                          double axis) {
    auto copy = std::make_unique<CQB_VemoSubPath>();
    for (const auto& node : sub_path.nodes) {
        const double x = horizontally ? 2 * axis - node->x : node->x;
        const double y = horizontally ? node->y : 2 * axis - node->y;
        copy->AppendNode(make_node(x, y, node->kind));
    }
    copy->closed = sub_path.closed;
    copy->UpdateBounds();
    return copy;
}

// A joined outline whose ends met on the axis is closed.
void close_met_ends(CQB_VemoSubPath& sub_path) {
    if (sub_path.closed || sub_path.nodes.size() < 3) {
        return;
    }
    CQB_VemoPathNode* first = sub_path.nodes.front().get();
    CQB_VemoPathNode* last = sub_path.nodes.back().get();
    if (std::hypot(last->x - first->x, last->y - first->y) <
        tarnix::operations::kJoinMeetDistance) {
        last->PlaceAt(first->x, first->y);
        sub_path.closed = 1;
    }
}

}  // namespace

CQB_VemoObjectUtilsSymmetricalMirror::~CQB_VemoObjectUtilsSymmetricalMirror() = default;

void CQB_VemoObjectUtilsSymmetricalMirror::BuildSidePolygons(const Pt& p1, const Pt& p2,
                                                             const tarnix::geometry::Box& bounds) {
    using tarnix::operations::kKnifeMargin;
    const tarnix::geometry::Box box{bounds.x1 - kKnifeMargin, bounds.y1 - kKnifeMargin,
                                    bounds.x2 + kKnifeMargin, bounds.y2 + kKnifeMargin};
    // Directed downward (leftward when level): the first side is then on its positive side.
    Pt d{-1, 0};
    if (p1.y != p2.y) {
        const Pt& a = p1.y < p2.y ? p1 : p2;
        const Pt& b = p1.y < p2.y ? p2 : p1;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        d = {(b.x - a.x) / length, (b.y - a.y) / length};
    }
    firstSide = clip_box(box, p1, d, 1.0);
    secondSide = clip_box(box, p1, d, -1.0);
    // The cut reaches past the widened bounds at both ends.
    const double reach = std::hypot(box.x2 - box.x1, box.y2 - box.y1) +
                         std::hypot(p1.x - (box.x1 + box.x2) / 2, p1.y - (box.y1 + box.y2) / 2);
    cutStart = {p1.x - d.x * reach, p1.y - d.y * reach};
    cutEnd = {p1.x + d.x * reach, p1.y + d.y * reach};
}

bool CQB_VemoObjectUtilsSymmetricalMirror::IsOnSecondSide(const Pt& point) const {
    return secondSide != nullptr && secondSide->ContainsPoint(point.x, point.y);
}

int CQB_VemoObjectUtilsSymmetricalMirror::Build(const Pt& start, const Pt& end,
                                                const Settings& settings) {
    total = 0;
    mode = std::clamp<std::int32_t>(settings.mode, kLeftToRight, kBottomToTop);
    centerLine = settings.centerLine ? 1 : 0;
    page = settings.page;
    const double scale = tarnix::geometry::display_unit_scale();
    axisStart = {start.x * scale, start.y * scale};
    axisEnd = {end.x * scale, end.y * scale};
    if (axisStart.x == axisEnd.x && axisStart.y == axisEnd.y) {
        return 0;
    }
    // Computed outlines become plain shapes first; each takes its source's place.
    const ObjectList given = sources;
    sources.clear();
    for (CQB_VemoObject* source : given) {
        // What the mirror leaves alone is not converted either.
        if (!source->IsVisible() || source->locked != 0) {
            sources.push_back(source);
            continue;
        }
        CQB_VemoObject* parent = source->parent;
        const int index = parent != nullptr ? parent->IndexOfChild(source) : -1;
        CQB_VemoObjectUtilsPath converter;
        converter.sources = {source};
        converter.ConvertSources();
        if (parent != nullptr && index >= 0 &&
            static_cast<size_t>(index) < parent->children.size()) {
            sources.push_back(parent->children[index].get());
        } else {
            sources.push_back(source);
        }
    }
    tarnix::geometry::Box bounds;
    if (!GetObjectsBounds(sources, &bounds)) {
        return 0;
    }
    BuildSidePolygons(axisStart, axisEnd, bounds);
    const ObjectList objects = sources;
    for (CQB_VemoObject* object : objects) {
        MirrorObject(object);
    }
    const ObjectList results = sources;
    for (CQB_VemoObject* object : results) {
        object->TransformPaths(CQB_Matrix3x3{}, 0);
    }
    for (CQB_VemoObject* object : results) {
        if (RemoveEmptyObjects(object)) {
            std::erase(sources, object);
            std::unique_ptr<CQB_VemoObject> gone(object);
        }
    }
    return total;
}

int CQB_VemoObjectUtilsSymmetricalMirror::MirrorObject(CQB_VemoObject* object) {
    if (object == nullptr || !object->IsVisible() || object->locked != 0) {
        return 0;
    }
    count = 0;
    if (CQB_VemoObject::IsContainerKind(object->kind)) {
        int sum = 0;
        for (CQB_VemoObject* child : children_of(*object)) {
            sum += MirrorObject(child);
        }
        if (object->kind == kKindGroup && sum > 0 && object->parent != nullptr) {
            replace_group_with_layer(object);
        }
        count = sum;
        return sum;
    }
    if (object->kind == kKindText) {
        if (object->parent == nullptr) {
            return 0;
        }
        CQB_VemoObjectUtilsPath converter;
        std::unique_ptr<CQB_VemoObject> folder =
            converter.ConvertText(object, CQB_VemoObjectUtilsPath::kTextsAsFolders);
        if (!folder) {
            return 0;
        }
        CQB_VemoObject* placed = folder.get();
        replace_source(object, std::move(folder));
        int sum = 0;
        for (CQB_VemoObject* glyph : children_of(*placed)) {
            sum += MirrorObject(glyph);
        }
        count = sum;
        return sum;
    }
    const int mirrored_pieces = mirror_shape(object);
    count = mirrored_pieces;
    total += mirrored_pieces;
    return mirrored_pieces;
}

int CQB_VemoObjectUtilsSymmetricalMirror::mirror_shape(CQB_VemoObject* object) {
    CQB_VemoPathList* list = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (list == nullptr || secondSide == nullptr) {
        return 0;
    }
    const bool keep_second = mode == kRightToLeft || mode == kBottomToTop;
    const bool horizontally = mode == kLeftToRight || mode == kRightToLeft;
    const double axis = horizontally ? axisStart.x : axisStart.y;
    CQB_VemoObjectUtilsKnife knife;
    knife.sidePolygonB = secondSide->Clone();
    std::unique_ptr<CQB_VemoObject> result = tarnix::operations::new_shape();
    int pieces = 0;
    for (const auto& sub_path : list->subPaths) {
        std::unique_ptr<CQB_VemoSubPath> split =
            CQB_VemoObjectUtilsKnife::SplitSubPathAtCut(*sub_path, cutStart, cutEnd);
        knife.DropSideShapes();
        knife.DistributeSubPath(*split);
        std::unique_ptr<CQB_VemoObject> kept = knife.TakeSideShape(keep_second);
        knife.DropSideShapes();
        if (!kept || kept->path_list.subPaths.empty()) {
            continue;
        }
        ++pieces;
        std::unique_ptr<CQB_VemoObject> mirror = tarnix::operations::new_shape();
        for (const auto& piece : kept->path_list.subPaths) {
            mirror->path_list.AddSubPath(mirrored(*piece, horizontally, axis));
        }
        // Open ends meeting on the axis become one outline.
        CQB_VemoObjectUtilsPathSegmentJoin join;
        ObjectList pair{kept.get(), mirror.get()};
        while (join.JoinPass(pair) > 0) {
        }
        for (CQB_VemoObject* half : {kept.get(), mirror.get()}) {
            for (const auto& joined : half->path_list.subPaths) {
                std::unique_ptr<CQB_VemoSubPath> copy = joined->Clone();
                close_met_ends(*copy);
                copy->UpdateBounds();
                result->path_list.AddSubPath(std::move(copy));
            }
        }
    }
    if (pieces == 0) {
        // Nothing on the kept side: the object is left empty and removed later.
        if (list->subPaths.empty()) {
            return 0;
        }
        object->ClearPaths();
        object->UpdateBoundsFromPaths();
        return 0;
    }
    result->UpdateBoundsFromPaths();
    std::unique_ptr<CQB_VemoObjectShape> line = centerLine ? MakeCenterLine(result.get()) : nullptr;
    if (line && object->parent != nullptr) {
        std::unique_ptr<CQB_VemoObject> group = tarnix::operations::new_group();
        group->name = object->name;
        object->CopyAttributesTo(result.get(), kResultAttributes);
        group->AdoptChild(std::move(result));
        line->name.Set(L"center");
        CQB_Color black = CQB_Color::Black();
        line->SetStrokeType(kStrokeColor);
        line->SetStrokeColor(black);
        group->AdoptChild(std::move(line));
        group->UpdateBoundsFromChildren();
        replace_source(object, std::move(group));
        return pieces;
    }
    // Without a centre line (or when none can be made) the object takes the mirrored outline.
    object->ClearPaths();
    for (const auto& sub_path : result->path_list.subPaths) {
        object->path_list.AddSubPath(sub_path->Clone());
    }
    object->UpdateBoundsFromPaths();
    return pieces;
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoObjectUtilsSymmetricalMirror::MakeCenterLine(
    CQB_VemoObject* shape) {
    if (shape == nullptr) {
        return nullptr;
    }
    const std::vector<CQB_VemoObject*> design{shape};
    CQB_VemoObjectWeedBox box;
    if (!box.BuildAround(&design, 0, 0)) {
        return nullptr;
    }
    box.SetShowBorder(false);
    const double x = axisStart.x / kInternalUnitsPerInch, y = axisStart.y / kInternalUnitsPerInch;
    const bool vertical = mode == kLeftToRight || mode == kRightToLeft;
    const bool added = vertical ? box.AddVerticalLine(x, y, CQB_VemoWeedLine::kInsideObjects)
                                : box.AddHorizontalLine(x, y, CQB_VemoWeedLine::kInsideObjects);
    if (!added) {
        return nullptr;
    }
    return box.BuildLinesShape();
}
