// The knife: side polygon, splitting at the drawn segment, distribution of the pieces and the
// replacement of each cut object by a folder of its two sides.
#include "operations/knife.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/objects/object.h"
#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/display_units.h"
#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"
#include "operations/convert_to_path.h"
#include "operations/crop.h"
#include "operations/object_services.h"

namespace {

using Pt = CQB_Point<double>;
using tarnix::geometry::make_node;

constexpr std::uint32_t kSideAttributes = kAttrNames | kAttrState | kAttrFill | kAttrStroke;

bool same_point(const Pt& a, const Pt& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

// Crossings found by the curve solver land this close to a node they pass through.
bool near(const Pt& a, const Pt& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

Pt at(const CQB_VemoPathNode& node) {
    return {node.x, node.y};
}

// A split at a curve's end leaves a piece of no extent: a crossing at that end node.
bool is_point(const CQB_VemoCubicBezier& c) {
    return near(c.p0, c.p1) && near(c.p0, c.p2) && near(c.p0, c.p3);
}

// The pieces being laid out: one open piece at a time, in one side's shape.
class PieceWriter {
public:
    explicit PieceWriter(CQB_VemoObjectUtilsKnife& knife) : knife_(knife) {}
    ~PieceWriter() { finish(); }

    void start(const Pt& p, bool side_b) {
        finish();
        piece_ = std::make_unique<CQB_VemoSubPath>();
        piece_->AppendNode(make_node(p.x, p.y));
        side_b_ = side_b;
    }
    void append(const CQB_VemoPathNode& node) {
        const int32_t kind = node.kind == kNodeControl ? kNodeControl : kNodePoint;
        piece_->AppendNode(make_node(node.x, node.y, kind));
    }
    // Ends the piece; it is closed when its ends meet.
    void finish() {
        if (!piece_) {
            return;
        }
        std::unique_ptr<CQB_VemoSubPath> piece = std::move(piece_);
        if (piece->nodes.size() < 2) {
            return;
        }
        CQB_VemoPathNode* first = piece->nodes.front().get();
        CQB_VemoPathNode* last = piece->nodes.back().get();
        if (std::hypot(last->x - first->x, last->y - first->y) <=
            tarnix::operations::kKnifeCloseDistance) {
            last->PlaceAt(first->x, first->y);
            piece->closed = 1;
        }
        piece->UpdateBounds();
        shape(side_b_)->path_list.AddSubPath(std::move(piece));
    }

    CQB_VemoObject* shape(bool side_b) {
        auto& slot = side_b ? knife_.sideShapeB : knife_.sideShapeA;
        if (!slot) {
            slot = tarnix::operations::new_shape();
        }
        return slot.get();
    }

private:
    CQB_VemoObjectUtilsKnife& knife_;
    std::unique_ptr<CQB_VemoSubPath> piece_;
    bool side_b_ = false;
};

}  // namespace

CQB_VemoObjectUtilsKnife::~CQB_VemoObjectUtilsKnife() = default;

void CQB_VemoObjectUtilsKnife::BuildSidePolygons(const Pt& p1, const Pt& p2,
                                                 const tarnix::geometry::Box& u) {
    using tarnix::operations::kKnifeMargin;
    const double top = u.y1 - kKnifeMargin, bottom = u.y2 + kKnifeMargin;
    const double left = u.x1 - kKnifeMargin, right = u.x2 + kKnifeMargin;
    auto polygon = std::make_unique<CQB_VemoSubPath>();
    auto to = [&polygon](double x, double y) { polygon->LineTo(x, y); };
    if (p1.y == p2.y) {
        // The band below the segment.
        polygon->MoveTo(p1.x, p1.y);
        to(p1.x, bottom);
        to(p2.x, bottom);
        to(p2.x, p2.y);
    } else {
        const Pt a = p1.y < p2.y ? p1 : p2;  // the upper end
        const Pt b = p1.y < p2.y ? p2 : p1;
        const double floor = b.y >= bottom ? b.y : bottom;
        Pt cur = a;
        polygon->MoveTo(cur.x, cur.y);
        if (b.x <= a.x) {
            if (cur.y > top) {
                cur.y = top;
                to(cur.x, cur.y);
            }
            if (cur.x < right) {
                cur.x = right;
                to(cur.x, cur.y);
            }
        } else {
            if (cur.x > left) {
                cur.x = left;
                to(cur.x, cur.y);
            }
            if (cur.y > top) {
                cur.y = top;
                to(cur.x, cur.y);
            }
            cur.x = std::max(right, b.x);
            to(cur.x, cur.y);
        }
        to(cur.x, floor);
        to(b.x, floor);
        if (b.y < bottom) {
            to(b.x, b.y);
        }
    }
    polygon->Close();
    polygon->UpdateBounds();
    sidePolygonB = std::move(polygon);
}

bool CQB_VemoObjectUtilsKnife::IsOnSideB(const Pt& point) const {
    return sidePolygonB != nullptr && sidePolygonB->ContainsPoint(point.x, point.y);
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoObjectUtilsKnife::SplitSubPathAtCut(
    const CQB_VemoSubPath& subPath, const Pt& P1, const Pt& P2) {
    auto copy = std::make_unique<CQB_VemoSubPath>();
    const auto& nodes = subPath.nodes;
    size_t i = 0;
    while (i < nodes.size() && nodes[i]->IsControl()) {
        ++i;
    }
    if (i >= nodes.size()) {
        copy->closed = subPath.closed;
        return copy;
    }
    Pt from = at(*nodes[i]);
    copy->AppendNode(make_node(from.x, from.y));
    auto append = [&copy](const Pt& p, int32_t kind) {
        copy->AppendNode(make_node(p.x, p.y, kind));
    };
    // A crossing at a node is one crossing, marked on that node. The ends of an open sub-path
    // only touch the cut; a closed one's start is marked by its closing segment.
    auto mark = [&](size_t index, bool last_segment) {
        if (index == 0 || (last_segment && !subPath.closed)) {
            return;
        }
        copy->nodes[index]->kind = kCrossingNode;
    };
    for (++i; i < nodes.size();) {
        const CQB_VemoPathNode& node = *nodes[i];
        const size_t start_index = copy->nodes.size() - 1;
        bool at_start = false, at_end = false;
        size_t next = i + 1;
        if (node.IsControl()) {
            if (i + 2 >= nodes.size()) {
                break;
            }
            const CQB_VemoCubicBezier curve{from, at(node), at(*nodes[i + 1]), at(*nodes[i + 2])};
            std::vector<CQB_VemoCubicBezier> pieces;
            SplitCubicAtLine(curve, P1, P2, &pieces);
            // Pieces of no extent stand for crossings at the curve's ends.
            std::vector<CQB_VemoCubicBezier> kept;
            for (size_t k = 0; k < pieces.size(); ++k) {
                if (!is_point(pieces[k])) {
                    kept.push_back(pieces[k]);
                } else if (near(pieces[k].p0, curve.p0)) {
                    at_start = true;
                } else if (near(pieces[k].p3, curve.p3)) {
                    at_end = true;
                }
            }
            if (kept.empty()) {
                kept.assign(1, curve);
            }
            for (size_t k = 0; k < kept.size(); ++k) {
                append(kept[k].p1, kNodeControl);
                append(kept[k].p2, kNodeControl);
                const bool last = k + 1 == kept.size();
                append(last ? curve.p3 : kept[k].p3, last ? kNodePoint : kCrossingNode);
            }
            from = curve.p3;
            next = i + 3;
        } else {
            const Pt end = at(node);
            double x = 0, y = 0;
            if (IntersectSegments(from.x, from.y, end.x, end.y, P1.x, P1.y, P2.x, P2.y, &x, &y) ==
                1) {
                const Pt cross{x, y};
                at_start = near(cross, from);
                at_end = !at_start && near(cross, end);
                if (!at_start && !at_end) {
                    append(cross, kCrossingNode);
                }
            }
            append(end, kNodePoint);
            from = end;
        }
        const bool last_segment = next >= nodes.size();
        if (at_start) {
            mark(start_index, false);
        }
        if (at_end) {
            mark(copy->nodes.size() - 1, last_segment);
        }
        i = next;
    }
    copy->closed = subPath.closed;
    copy->UpdateBounds();
    return copy;
}

bool CQB_VemoObjectUtilsKnife::DistributeSubPath(const CQB_VemoSubPath& subPath) {
    const auto& nodes = subPath.nodes;
    const size_t n = nodes.size();
    if (n == 0) {
        return false;
    }
    size_t x = 0;
    while (x < n && nodes[x]->kind != kCrossingNode) {
        ++x;
    }
    PieceWriter writer(*this);
    if (x == n) {
        // No crossing: the whole sub-path goes to one side, as it is.
        auto whole = std::make_unique<CQB_VemoSubPath>();
        for (const auto& node : nodes) {
            whole->AppendNode(make_node(node->x, node->y, node->IsControl() ? kNodeControl
                                                                             : kNodePoint));
        }
        whole->closed = subPath.closed;
        whole->UpdateBounds();
        writer.shape(IsOnSideB(at(*nodes.front())))->path_list.AddSubPath(std::move(whole));
        return false;
    }
    const bool closed = subPath.closed != 0;
    const bool start_repeated = n > 1 && same_point(at(*nodes.back()), at(*nodes.front()));
    // A piece's side is that of the middle of its first segment, so that a cut touching the
    // outline at a node does not swap the sides of what follows.
    auto side_after = [&](size_t i) {
        size_t j = i + 1;
        if (j >= n) {
            if (!closed || n < 2) {
                return IsOnSideB(at(*nodes[i]));
            }
            if (!start_repeated) {
                return IsOnSideB(Pt::Interpolate(at(*nodes[i]), at(*nodes[0]), 0.5));
            }
            i = 0;
            j = 1;
        }
        if (nodes[j]->IsControl() && j + 2 < n) {
            const CQB_VemoCubicBezier curve{at(*nodes[i]), at(*nodes[j]), at(*nodes[j + 1]),
                                            at(*nodes[j + 2])};
            return IsOnSideB(curve.PointAt(0.5));
        }
        return IsOnSideB(Pt::Interpolate(at(*nodes[i]), at(*nodes[j]), 0.5));
    };
    // Walks nodes [from, to) after a crossing; every further crossing starts a new piece.
    auto walk = [&](size_t from, size_t to) {
        for (size_t i = from; i < to;) {
            const CQB_VemoPathNode& node = *nodes[i];
            size_t end = i;
            if (node.IsControl() && i + 2 < n) {
                writer.append(node);
                writer.append(*nodes[i + 1]);
                end = i + 2;
            }
            writer.append(*nodes[end]);
            if (nodes[end]->kind == kCrossingNode) {
                writer.start(at(*nodes[end]), side_after(end));
            }
            i = end + 1;
        }
    };
    // Copies nodes [from, x], the first crossing, into the open piece.
    auto copy_to_first_crossing = [&](size_t from) {
        for (size_t i = from; i <= x;) {
            const CQB_VemoPathNode& node = *nodes[i];
            size_t end = i;
            if (node.IsControl() && i + 2 <= x) {
                writer.append(node);
                writer.append(*nodes[i + 1]);
                end = i + 2;
            }
            writer.append(*nodes[end]);
            i = end + 1;
        }
    };
    writer.start(at(*nodes[x]), side_after(x));
    walk(x + 1, n);
    if (closed) {
        // The last piece runs on through the start to the first crossing: one piece.
        copy_to_first_crossing(start_repeated ? 1 : 0);
        writer.finish();
    } else {
        writer.finish();
        writer.start(at(*nodes.front()), side_after(0));
        copy_to_first_crossing(1);
        writer.finish();
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsKnife::TakeSideShape(bool sideB) {
    return std::move(sideB ? sideShapeB : sideShapeA);
}

void CQB_VemoObjectUtilsKnife::DropSideShapes() {
    sideShapeA.reset();
    sideShapeB.reset();
}

int CQB_VemoObjectUtilsKnife::Cut(const Pt& p1, const Pt& p2) {
    totalCount = 0;
    tarnix::geometry::Box bounds;
    if (!GetObjectsBounds(sources, &bounds)) {
        return 0;
    }
    const double scale = tarnix::geometry::display_unit_scale();
    const Pt P1{p1.x * scale, p1.y * scale}, P2{p2.x * scale, p2.y * scale};
    BuildSidePolygons(P1, P2, bounds);
    const ObjectList objects = sources;
    for (CQB_VemoObject* object : objects) {
        CutObject(object, P1, P2, false);
    }
    return totalCount;
}

int CQB_VemoObjectUtilsKnife::CutObject(CQB_VemoObject* object, const Pt& P1, const Pt& P2,
                                        bool probe) {
    if (object == nullptr || !object->IsVisible() || object->locked != 0) {
        return 0;
    }
    if (sidePolygonB == nullptr) {
        BuildSidePolygons(P1, P2, object->GetBounds());
    }
    if (CQB_VemoObject::IsContainerKind(object->kind)) {
        const std::vector<CQB_VemoObject*> children = object->ChildPointers();
        int sum = 0;
        for (CQB_VemoObject* child : children) {
            // A probe changes nothing, not even inside a container.
            sum += CutObject(child, P1, P2, probe);
            if (probe && sum > 0) {
                return 1;
            }
        }
        if (object->kind == kKindGroup && sum > 0 && object->parent != nullptr) {
            replace_group_with_layer(object);
        }
        return sum;
    }
    if (object->kind == kKindText && object->parent != nullptr) {
        bool any = false;
        for (const auto& glyph : object->children) {
            if (CutObject(glyph.get(), P1, P2, true) > 0) {
                any = true;
                break;
            }
        }
        if (any) {
            if (probe) {
                return 1;
            }
            CQB_VemoObjectUtilsPath converter;
            std::unique_ptr<CQB_VemoObject> folder =
                converter.ConvertText(object, CQB_VemoObjectUtilsPath::kTextsAsFolders);
            if (folder) {
                CQB_VemoObject* placed = folder.get();
                replace_source(object, std::move(folder));
                const std::vector<CQB_VemoObject*> shapes = placed->ChildPointers();
                int sum = 0;
                for (CQB_VemoObject* shape : shapes) {
                    sum += CutObject(shape, P1, P2, false);
                }
                return sum;
            }
        }
    }
    // Without a parent a cut object would have no place for its pieces.
    if (!probe && object->parent == nullptr) {
        return 0;
    }
    CQB_VemoPathList* list = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (list == nullptr) {
        return 0;
    }
    DropSideShapes();
    pieceCount = 0;
    for (const auto& subPath : list->subPaths) {
        std::unique_ptr<CQB_VemoSubPath> copy = SplitSubPathAtCut(*subPath, P1, P2);
        if (DistributeSubPath(*copy)) {
            if (probe) {
                DropSideShapes();
                return 1;
            }
            ++pieceCount;
        }
    }
    const int count = pieceCount;
    totalCount += count;
    if (count == 0) {
        DropSideShapes();
        return 0;
    }
    std::unique_ptr<CQB_VemoObject> folder = tarnix::operations::new_layer();
    object->CopyAttributesTo(folder.get(), kAttrNames);
    for (bool side_b : {false, true}) {
        std::unique_ptr<CQB_VemoObject> side = TakeSideShape(side_b);
        if (!side || side->path_list.subPaths.empty()) {
            continue;
        }
        object->CopyAttributesTo(side.get(), kSideAttributes);
        side->name = object->name;
        side->z_list = object->z_list;
        side->z2_list = object->z2_list;
        side->UpdateBoundsFromPaths();
        folder->AdoptChild(std::move(side));
    }
    replace_source(object, std::move(folder));
    return count;
}
