// Crop to a rectangle by four half-plane passes or by a boolean intersection.
#include "operations/crop.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/segments.h"
#include "operations/boolean_operations.h"
#include "operations/object_services.h"

namespace {

using Pt = CQB_Point<double>;

// A split at a curve's end leaves a piece of no extent; it draws nothing and moves no pen.
bool is_point(const CQB_VemoCubicBezier& c) {
    auto same = [](const Pt& a, const Pt& b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
    };
    return same(c.p0, c.p1) && same(c.p0, c.p2) && same(c.p0, c.p3);
}

// Far enough past any outline for the side's segment to act as its whole line.
constexpr double kLineReach = 1e7;

bool on_kept_side(const Pt& p, double x, double y, int side) {
    switch (side) {
        case CQB_VemoObjectUtilsCrop::SideLeft:
            return p.x >= x;
        case CQB_VemoObjectUtilsCrop::SideTop:
            return p.y >= y;
        case CQB_VemoObjectUtilsCrop::SideRight:
            return p.x <= x;
        case CQB_VemoObjectUtilsCrop::SideBottom:
            return p.y <= y;
        default:
            return true;
    }
}

std::vector<double> sorted_crossings(const CQB_VemoCubicBezier& curve, const Pt& p, const Pt& q) {
    std::vector<Pt> points;
    std::vector<double> parameters;
    curve.IntersectSegment(p, q, &points, &parameters);
    std::sort(parameters.begin(), parameters.end());
    return parameters;
}

// The run being built in the result's path list.
class RunBuilder {
public:
    explicit RunBuilder(CQB_VemoPathList* list) : list_(list) {}

    void start(const Pt& at) {
        list_->MoveTo(at.x, at.y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    void line(const Pt& to) { list_->LineTo(to.x, to.y); }
    void cubic(const CQB_VemoCubicBezier& c) {
        if (list_->openSubPath == nullptr) {
            start(c.p0);
        }
        list_->openSubPath->CurveTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
    }
    void finish() { list_->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet); }

    size_t finished_runs() const { return list_->subPaths.size(); }

    // A closed outline cut open by the side: the run still open ends at the outline's start,
    // where the first run began; the two become one run.
    void join_with_first(size_t first_run) {
        if (list_->openSubPath == nullptr || first_run >= list_->subPaths.size()) {
            return;
        }
        std::unique_ptr<CQB_VemoSubPath> last = list_->DetachOpenSubPath();
        CQB_VemoSubPath* first = list_->subPaths[first_run].get();
        auto joined = std::make_unique<CQB_VemoSubPath>();
        for (const auto& node : last->nodes) {
            joined->AppendNode(CopyNode(*node, false));
        }
        for (size_t i = 1; i < first->nodes.size(); ++i) {
            joined->AppendNode(CopyNode(*first->nodes[i], false));
        }
        joined->UpdateBounds();
        joined->owningList = list_;
        list_->subPaths[first_run].reset(joined.release());
        list_->RefreshBoundsAndNotify();
    }

private:
    CQB_VemoPathList* list_;
};

}  // namespace

void SplitCubicAtLine(const CQB_VemoCubicBezier& curve, const Pt& p, const Pt& q,
                      std::vector<CQB_VemoCubicBezier>* pieces) {
    const std::vector<double> t = sorted_crossings(curve, p, q);
    if (t.empty()) {
        return;
    }
    CQB_VemoCubicBezier a, b, c;
    if (t.size() == 1) {
        curve.Split(t[0], &a, &b);
        pieces->push_back(a);
        pieces->push_back(b);
        return;
    }
    if (t.size() == 2) {
        curve.Split(t[1], &a, &c);
        CQB_VemoCubicBezier a1, a2;
        a.Split(t[0] / t[1], &a1, &a2);
        pieces->insert(pieces->end(), {a1, a2, c});
        return;
    }
    curve.Split(t[0], &a, &b);
    pieces->push_back(a);
    std::vector<double> s = sorted_crossings(b, p, q);
    if (s.size() == 3) {
        s.erase(s.begin());
    }
    if (s.size() < 2) {
        // A degenerate remainder stays whole.
        pieces->push_back(b);
        return;
    }
    CQB_VemoCubicBezier b1, b3, b11, b12;
    b.Split(s[1], &b1, &b3);
    b1.Split(s[0] / s[1], &b11, &b12);
    pieces->insert(pieces->end(), {b11, b12, b3});
}

bool CQB_VemoObjectUtilsCrop::IsPieceOutside(const CQB_VemoCubicBezier& piece, double x, double y,
                                             int side) {
    const Pt mid = piece.PointAt(0.5);
    switch (side) {
        case SideLeft:
            return x > mid.x;
        case SideTop:
            return y > mid.y;
        case SideRight:
            return x < mid.x;
        case SideBottom:
            return y < mid.y;
        default:
            return false;
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsCrop::ClipToHalfPlane(CQB_VemoObject* object,
                                                                         double x1, double y1,
                                                                         double x2, double y2,
                                                                         int side) {
    std::unique_ptr<CQB_VemoObject> result = tarnix::operations::new_shape();
    if (object == nullptr) {
        return result;
    }
    CQB_VemoPathList* list = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (list == nullptr) {
        return result;
    }
    // The whole line of the side, so that nothing crossing it beyond the rectangle's corner is
    // lost; the other passes trim those parts.
    Pt a{x1, y1}, b{x2, y2};
    if (x1 == x2) {
        a.y = -kLineReach, b.y = kLineReach;
    } else {
        a.x = -kLineReach, b.x = kLineReach;
    }
    const double line_x = x1, line_y = y1;
    RunBuilder run(&result->path_list);
    for (const auto& sub_path : list->subPaths) {
        const auto& nodes = sub_path->nodes;
        size_t i = 0;
        while (i < nodes.size() && nodes[i]->IsControl()) {
            ++i;
        }
        if (i >= nodes.size()) {
            continue;
        }
        bool pen_down = false;
        const size_t first_run = run.finished_runs();
        bool first_from_start = false;
        bool drawn = false;
        const Pt start{nodes[i]->x, nodes[i]->y};
        Pt from = start;
        // Whether the outline's first drawing begins a run at its start point.
        auto note_start = [&](const Pt& run_start) {
            if (!drawn) {
                drawn = true;
                first_from_start = run_start.x == start.x && run_start.y == start.y;
            }
        };
        for (++i; i < nodes.size();) {
            const CQB_VemoPathNode* node = nodes[i].get();
            if (!node->IsControl()) {
                const Pt end{node->x, node->y};
                Pt cross;
                const bool crosses = IntersectSegments(from.x, from.y, end.x, end.y, a.x, a.y, b.x,
                                                       b.y, &cross.x, &cross.y) == 1;
                const bool from_inside = on_kept_side(from, line_x, line_y, side);
                if (crosses && !from_inside) {
                    if (!pen_down) {
                        note_start(cross);
                        run.start(cross);
                    }
                    run.line(end);
                    pen_down = true;
                } else if (crosses) {
                    if (!pen_down) {
                        note_start(from);
                        run.start(from);
                    }
                    run.line(cross);
                    pen_down = false;
                } else if (from_inside && on_kept_side(end, line_x, line_y, side)) {
                    if (!pen_down) {
                        note_start(from);
                        run.start(from);
                    }
                    run.line(end);
                    pen_down = true;
                } else {
                    pen_down = false;
                }
                from = end;
                ++i;
                continue;
            }
            if (i + 2 >= nodes.size()) {
                break;
            }
            const CQB_VemoPathNode* c2 = nodes[i + 1].get();
            const CQB_VemoPathNode* e = nodes[i + 2].get();
            const CQB_VemoCubicBezier curve{from, {node->x, node->y}, {c2->x, c2->y}, {e->x, e->y}};
            std::vector<CQB_VemoCubicBezier> pieces;
            SplitCubicAtLine(curve, a, b, &pieces);
            if (pieces.empty()) {
                if (on_kept_side(curve.PointAt(0.5), line_x, line_y, side)) {
                    if (!pen_down) {
                        note_start(from);
                        run.start(from);
                    }
                    run.cubic(curve);
                    pen_down = true;
                } else {
                    pen_down = false;
                }
            } else {
                for (const CQB_VemoCubicBezier& piece : pieces) {
                    if (is_point(piece)) {
                        continue;
                    }
                    if (IsPieceOutside(piece, line_x, line_y, side)) {
                        pen_down = false;
                        continue;
                    }
                    if (!pen_down) {
                        note_start(piece.p0);
                        run.start(piece.p0);
                    }
                    run.cubic(piece);
                    pen_down = true;
                }
            }
            from = curve.p3;
            i += 3;
        }
        if (sub_path->closed && pen_down && first_from_start && from.x == start.x &&
            from.y == start.y) {
            run.join_with_first(first_run);
        }
        run.finish();
    }
    return result;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsCrop::CropToRectangle(CQB_VemoObject* object,
                                                                         const double rect[4],
                                                                         std::uint32_t flags) {
    std::copy(rect, rect + 4, cropRect);
    intersectMode = flags & 1;
    if (object == nullptr) {
        return nullptr;
    }
    const double x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    std::unique_ptr<CQB_VemoObject> result;
    if (!intersectMode) {
        result = ClipToHalfPlane(object, x1, y1, x1, y2, SideLeft);
        result = ClipToHalfPlane(result.get(), x2, y1, x2, y2, SideRight);
        result = ClipToHalfPlane(result.get(), x1, y1, x2, y1, SideTop);
        result = ClipToHalfPlane(result.get(), x1, y2, x2, y2, SideBottom);
    } else {
        const tarnix::geometry::Box& bounds = object->GetBounds();
        const bool outside = x1 > bounds.x1 || bounds.x2 > x2 || y1 > bounds.y1 || bounds.y2 > y2;
        if (!outside) {
            result = tarnix::operations::convert_to_shape(*object,
                                                          tarnix::operations::kSelectNormal, false);
        } else {
            std::unique_ptr<CQB_VemoObject> rectangle = tarnix::operations::new_shape();
            rectangle->path_list.AddRectangle(x1, y1, x2, y2);
            CQB_VemoObjectUtilsBoolOp intersect;
            intersect.AddObject(object, 0);
            intersect.AddObject(rectangle.get(), 0);
            result = intersect.Intersect(CQB_VemoObjectUtilsBoolOp::kSmooth).take();
        }
    }
    if (result) {
        tarnix::operations::copy_fill_and_stroke(*object, result.get());
        tarnix::operations::copy_tool_data(*object, result.get());
        tarnix::operations::copy_cut_parameters(*object, result.get());
        result->copy_tag = object->copy_tag;
    }
    return result;
}
