// Concave hull: a monotone-chain convex hull, then passes that push each long edge in to the
// inner point that makes the sharpest pair of corners without crossing the ring, found through
// a grid of the inner points.
#include "geometry/kit/concave_hull.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using tarnix::geometry::Box;
using tarnix::geometry::PointList;

namespace {

using Point = CQB_Point<double>;

[[gnu::noinline]] int32_t clamped_to_int32(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(v), lo, hi));
}

// Called for every candidate and cell, so the common case stays inline.
inline int32_t to_int32(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (lo < v && v < hi) [[likely]] {
        return static_cast<int32_t>(v);  // the conversion truncates toward zero
    }
    return clamped_to_int32(v);
}

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// One half of the monotone chain over [first, last); the chain's last point belongs to the other
// half.
template <typename Iterator>
std::vector<Point> half_hull(Iterator first, Iterator last) {
    std::vector<Point> chain;
    for (; first != last; ++first) {
        const Point& p = *first;
        while (chain.size() >= 2 && cross(chain[chain.size() - 2], chain.back(), p) <= 0) {
            chain.pop_back();
        }
        chain.push_back(p);
    }
    if (!chain.empty()) {
        chain.pop_back();
    }
    return chain;
}

// The cell of coordinate v for cells of the given side, as to_int32(v / side). A side that is a
// power of two has an exact inverse, and multiplying by it rounds to the same bits as dividing
// while taking a fraction of the time; the spans ask for two cells per column.
class CellSide {
public:
    explicit CellSide(int32_t side)
        : side_(side),
          inverse_(std::has_single_bit(static_cast<uint32_t>(side)) ? 1.0 / side : 0) {}
    [[gnu::always_inline]] int32_t CellOf(double v) const {
        return to_int32(inverse_ != 0 ? v * inverse_ : v / side_);
    }

private:
    double side_;
    double inverse_;
};

struct IntPoint {
    int64_t x, y;
};

IntPoint truncated(const Point& p) {
    return {to_int32(p.x), to_int32(p.y)};
}

bool side(IntPoint p, IntPoint q, IntPoint r) {
    __int128 v = static_cast<__int128>(r.y - p.y) * (q.x - p.x) -
                 static_cast<__int128>(q.y - p.y) * (r.x - p.x);
    return !(v < 0);
}

// The ring as a linked list of points, so an insertion moves none of them, with the points
// truncated to whole units for the crossing test. Edge i runs from point i to the point after
// it. Runs of consecutive edges keep a box around their points so a search can pass over runs
// far from it: a new point joins the run of the edge it splits, whose box then holds the two
// new edges, and a run grown to twice kRun edges is halved.
struct Ring {
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kRun = 64;
    struct IntBox {
        int64_t x1, y1, x2, y2;
        void widen(const IntPoint& p) {
            x1 = std::min(x1, p.x);
            y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x);
            y2 = std::max(y2, p.y);
        }
    };
    struct Run {
        uint32_t first;
        uint32_t edges;
        IntBox box;
    };

    // By point id, in the order the points joined the ring.
    std::vector<Point> points;
    std::vector<IntPoint> whole;
    std::vector<uint32_t> next;    // kNone after the last point
    std::vector<uint32_t> run_of;  // the run of the edge from the point; kNone for the last
    std::vector<Run> runs;
    uint32_t first = 0;

    // The ring through the points in their order (not empty).
    explicit Ring(std::vector<Point> in_order) : points(std::move(in_order)) {
        const auto count = static_cast<uint32_t>(points.size());
        for (uint32_t i = 0; i < count; ++i) {
            whole.push_back(truncated(points[i]));
            next.push_back(i + 1 < count ? i + 1 : kNone);
            run_of.push_back(i + 1 < count ? i / kRun : kNone);
        }
        for (uint32_t i = 0; i + 1 < count; i += kRun) {
            runs.push_back({i, std::min(kRun, count - 1 - i), {}});
            fit(runs.back());
        }
    }

    // Inserts p after point i, which is not the last.
    void InsertAfter(uint32_t i, const Point& p) {
        const auto id = static_cast<uint32_t>(points.size());
        points.push_back(p);
        whole.push_back(truncated(p));
        next.push_back(next[i]);
        next[i] = id;
        const uint32_t r = run_of[i];
        run_of.push_back(r);
        runs[r].box.widen(whole[id]);
        if (++runs[r].edges >= 2 * kRun) {
            uint32_t half = runs[r].first;
            for (uint32_t k = 0; k < kRun; ++k) {
                half = next[half];
            }
            runs.push_back({half, runs[r].edges - kRun, {}});
            runs[r].edges = kRun;
            for (uint32_t j = half, k = 0; k < runs.back().edges; j = next[j], ++k) {
                run_of[j] = static_cast<uint32_t>(runs.size() - 1);
            }
            fit(runs[r]);
            fit(runs.back());
        }
    }

    // Every point in ring order.
    template <typename Visit>
    void ForEachPoint(Visit&& visit) const {
        for (uint32_t i = first; i != kNone; i = next[i]) {
            visit(points[i]);
        }
    }

private:
    void fit(Run& run) const {
        run.box = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
                   std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
        uint32_t j = run.first;
        for (uint32_t k = 0; k < run.edges; ++k, j = next[j]) {
            run.box.widen(whole[j]);
        }
        run.box.widen(whole[j]);
    }
};

// One segment of the crossing test: from s0 (truncated to a) to b, with its box.
struct CrossingSegment {
    CrossingSegment(const Point& start, IntPoint a_, IntPoint b_)
        : s0(start),
          a(a_),
          b(b_),
          x1(std::min(a.x, b.x)),
          x2(std::max(a.x, b.x)),
          y1(std::min(a.y, b.y)),
          y2(std::max(a.y, b.y)) {}

    // Whether the box of the edge from c to d lies apart from the segment's.
    bool apart(IntPoint c, IntPoint d) const {
        return std::max(c.x, d.x) < x1 || x2 < std::min(c.x, d.x) || std::max(c.y, d.y) < y1 ||
               y2 < std::min(c.y, d.y);
    }

    // Whether the segment crosses ring edge j, which runs from point j to point k.
    bool crosses(const Ring& ring, uint32_t j, uint32_t k, IntPoint c, IntPoint d) const {
        if (!PointsDiffer(ring.points[j], s0) || !PointsDiffer(ring.points[k], s0)) {
            return false;
        }
        return side(a, c, d) != side(b, c, d) && side(a, b, c) != side(a, b, d);
    }

    const Point& s0;
    IntPoint a, b;
    int64_t x1, x2, y1, y2;
};

// Whether either segment crosses one of the ring edges listed (by the id of their first
// point); edges that start or end at a segment's start are left out for it, since the segment
// leaves the ring there. The test runs on coordinates truncated to whole units. Segments that
// cross, or touch as the side test counts it, share a point, so edges whose boxes lie apart
// from a segment's are passed over. Both segments share one walk over the edges.
bool crosses_ring(const CrossingSegment& first, const CrossingSegment& second, const Ring& ring,
                  const std::vector<uint32_t>& edges) {
    const std::vector<IntPoint>& w = ring.whole;
    for (const uint32_t j : edges) {
        const uint32_t k = ring.next[j];
        const IntPoint c = w[j], d = w[k];
        if ((!first.apart(c, d) && first.crosses(ring, j, k, c, d)) ||
            (!second.apart(c, d) && second.crosses(ring, j, k, c, d))) {
            return true;
        }
    }
    return false;
}

// Sutherland-Hodgman stage: the part of the convex polygon where normal . p >= offset. The
// output holds at most one vertex more than the input.
int clip_half_plane(const Point* in, int count, const Point& normal, double offset, Point* out) {
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % count];
        const double dp = normal.Dot(p) - offset, dq = normal.Dot(q) - offset;
        if (dp >= 0) {
            out[m++] = p;
        }
        if ((dp < 0) != (dq < 0)) {
            const double t = dp / (dp - dq);
            out[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    return m;
}

// A convex polygon of at most 6 vertices, kept with each side's slope so the y extent of its
// part within a strip of x is read without clipping it. Between two neighbouring vertices' x
// the same two sides bound it, so a strip that holds no vertex reads only those two.
class ConvexOutline {
public:
    void Assign(const Point* vertices, int count) {
        assign_sides(vertices, count);
        double xs[6];
        int distinct = 0;
        for (int i = 0; i < count; ++i) {
            int k = distinct++;
            for (; k > 0 && xs[k - 1] > vertices[i].x; --k) {
                xs[k] = xs[k - 1];
            }
            xs[k] = vertices[i].x;
        }
        distinct = static_cast<int>(std::unique(xs, xs + distinct) - xs);
        intervals_ = 0;
        for (int k = 0; k + 1 < distinct; ++k) {
            Interval& in = between_[intervals_++];
            in = {xs[k], xs[k + 1], -1, -1};
            int spanning = 0;
            for (int i = 0; i < count; ++i) {
                if (left_x_[i] <= in.from && in.to <= right_x_[i]) {
                    (spanning++ == 0 ? in.first : in.second) = i;
                }
            }
            if (spanning != 2) {
                in.first = -1;  // read by clipping
            }
        }
    }

    // The y extent of the part within x0 <= x <= x1: the vertices there and the points where
    // sides cross either line. False when there is no such part.
    bool YExtentInStrip(double x0, double x1, double* lo, double* hi) const {
        for (int k = 0; k < intervals_; ++k) {
            const Interval& in = between_[k];
            if (in.from < x0 && x1 < in.to) {
                if (in.first < 0) {
                    break;
                }
                // Each side's ends within the strip are where it crosses the strip's lines,
                // as the clipping reads them.
                const double a0 = at(in.first, x0), a1 = at(in.first, x1);
                const double b0 = at(in.second, x0), b1 = at(in.second, x1);
                *lo = std::min(std::min(a0, a1), std::min(b0, b1));
                *hi = std::max(std::max(a0, a1), std::max(b0, b1));
                return *lo <= *hi;
            }
        }
        return clipped_extent(x0, x1, lo, hi);
    }

private:
    double at(int side, double x) const {
        return start_y_[side] + (x - start_x_[side]) * slope_[side];
    }

    void assign_sides(const Point* vertices, int count) {
        count_ = count + count % 2;
        for (int i = 0; i < count; ++i) {
            const Point& p = vertices[i];
            const Point& q = vertices[i + 1 == count ? 0 : i + 1];
            const bool rightwards = p.x <= q.x;
            start_x_[i] = p.x;
            start_y_[i] = p.y;
            left_x_[i] = rightwards ? p.x : q.x;
            left_y_[i] = rightwards ? p.y : q.y;
            right_x_[i] = rightwards ? q.x : p.x;
            right_y_[i] = rightwards ? q.y : p.y;
            // Only sides that cross a vertical line are read, and those are not vertical.
            slope_[i] = p.x == q.x ? 0 : (q.y - p.y) / (q.x - p.x);
        }
        if (count % 2 != 0) {
            // A side that meets no strip makes the count even for the pairs below.
            start_x_[count] = start_y_[count] = slope_[count] = 0;
            left_y_[count] = right_y_[count] = 0;
            left_x_[count] = std::numeric_limits<double>::infinity();
            right_x_[count] = -std::numeric_limits<double>::infinity();
        }
    }

    // The extent by clipping: each side gives the ends of its part within the strip, an end on
    // a vertex being the vertex, without a branch; two sides are weighed at once.
    bool clipped_extent(double x0, double x1, double* lo, double* hi) const {
#if defined(__SSE2__)
        const auto select = [](__m128d mask, __m128d yes, __m128d no) {
            return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
        };
        const __m128d v0 = _mm_set1_pd(x0), v1 = _mm_set1_pd(x1);
        __m128d low = _mm_set1_pd(std::numeric_limits<double>::infinity());
        __m128d high = _mm_set1_pd(-std::numeric_limits<double>::infinity());
        for (int i = 0; i < count_; i += 2) {
            const __m128d left_x = _mm_load_pd(left_x_ + i), right_x = _mm_load_pd(right_x_ + i);
            const __m128d start_x = _mm_load_pd(start_x_ + i), start_y = _mm_load_pd(start_y_ + i);
            const __m128d slope = _mm_load_pd(slope_ + i);
            const __m128d xs = _mm_max_pd(left_x, v0), xe = _mm_min_pd(right_x, v1);
            const __m128d at_xs = _mm_add_pd(start_y, _mm_mul_pd(_mm_sub_pd(xs, start_x), slope));
            const __m128d at_xe = _mm_add_pd(start_y, _mm_mul_pd(_mm_sub_pd(xe, start_x), slope));
            const __m128d ys = select(_mm_cmple_pd(v0, left_x), _mm_load_pd(left_y_ + i), at_xs);
            const __m128d ye = select(_mm_cmple_pd(right_x, v1), _mm_load_pd(right_y_ + i), at_xe);
            const __m128d meets = _mm_cmple_pd(xs, xe);
            low = select(meets, _mm_min_pd(low, _mm_min_pd(ys, ye)), low);
            high = select(meets, _mm_max_pd(high, _mm_max_pd(ys, ye)), high);
        }
        const double lows[2] = {_mm_cvtsd_f64(low), _mm_cvtsd_f64(_mm_unpackhi_pd(low, low))};
        const double highs[2] = {_mm_cvtsd_f64(high), _mm_cvtsd_f64(_mm_unpackhi_pd(high, high))};
        *lo = std::min(lows[0], lows[1]);
        *hi = std::max(highs[0], highs[1]);
#else
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < count_; ++i) {
            const double xs = std::max(left_x_[i], x0), xe = std::min(right_x_[i], x1);
            const double at_xs = start_y_[i] + (xs - start_x_[i]) * slope_[i];
            const double at_xe = start_y_[i] + (xe - start_x_[i]) * slope_[i];
            const double ys = x0 <= left_x_[i] ? left_y_[i] : at_xs;
            const double ye = right_x_[i] <= x1 ? right_y_[i] : at_xe;
            const bool meets = xs <= xe;
            low = meets ? std::min(low, std::min(ys, ye)) : low;
            high = meets ? std::max(high, std::max(ys, ye)) : high;
        }
        *lo = low;
        *hi = high;
#endif
        return *lo <= *hi;
    }

    // Side i, by coordinate: where it starts, its left and right ends, and its slope.
    alignas(16) double start_x_[6] = {}, start_y_[6] = {}, left_x_[6] = {}, left_y_[6] = {},
                       right_x_[6] = {}, right_y_[6] = {}, slope_[6] = {};
    int count_ = 0;
    // The open x ranges between neighbouring vertices, with the two sides over each; first is
    // -1 where other than two sides span one, as in a polygon without area.
    struct Interval {
        double from, to;
        int first, second;
    };
    Interval between_[5] = {};
    int intervals_ = 0;
};

// Picks the last candidate, in the order offered, that sharpens both corners of the edge (a, b)
// further than the one before it without crossing the ring. A candidate whose corner cosine
// squared falls clearly short of the best one's (by far more than rounding moves either) is
// passed over before the roots and divisions; with a negative limit every candidate is weighed.
//
// The crossing test waits: candidates that each sharpen both corners further than the one
// before are held, and only the latest is tested, when a candidate is turned down that would
// have beaten the last point known to be clear, when spans are asked for and at the end. The
// latest held candidate clear of the ring is the point each test in offer order would have
// left, since each beats all before it; a column of points climbing towards the edge, each
// sharper than the last, costs one test instead of one each.
//
// Candidates come from the cells around `reach`. With a limit of 0 or more only a point whose
// projection falls inside the edge can be taken, and once one is taken only points inside the
// kite it and its mirror image make with the edge, so RowSpan tells the grid which rows of a
// column can hold a taker (with a margin far wider than rounding); the others would be passed
// over anyway. Only ring edges whose boxes meet `reach` can cross a segment from the edge to a
// candidate.
class MidPointChoice {
public:
    // Lists the choice reuses from one edge to the next, so a search allocates nothing.
    struct Scratch {
        std::vector<uint32_t> near;
        std::vector<std::pair<Point, std::array<double, 2>>> held;
    };

    MidPointChoice(const Point& a, const Point& b, const Ring& ring, double limit, const Box& reach,
                   Scratch& scratch)
        : a_(a),
          b_(b),
          ab_(b - a),
          ba_(a - b),
          ab_sq_(ab_.SquaredLength()),
          best_{limit, limit},
          taken_{limit, limit},
          screen_(limit >= 0),
          ring_(ring),
          reach_lo_(truncated({reach.x1, reach.y1})),
          reach_hi_(truncated({reach.x2, reach.y2})),
          whole_a_(truncated(a)),
          whole_b_(truncated(b)),
          near_(scratch.near),
          held_(scratch.held) {
        near_.clear();
        held_.clear();
        const double extent = std::max({std::fabs(reach.x1), std::fabs(reach.x2),
                                        std::fabs(reach.y1), std::fabs(reach.y2)});
        // Far out, the products of the clipping could overflow: every row is weighed there.
        narrow_ = screen_ && extent < 1e150;
        if (!narrow_) {
            return;
        }
        margin_ = 1e-5 * (std::hypot(reach.x2 - reach.x1, reach.y2 - reach.y1) + extent + 1);
        const double m = margin_;
        const Point box[4] = {{reach.x1 - m, reach.y1 - m},
                              {reach.x2 + m, reach.y1 - m},
                              {reach.x2 + m, reach.y2 + m},
                              {reach.x1 - m, reach.y2 + m}};
        Point past_a[5];
        Point slab[6];
        const int n = clip_half_plane(box, 4, ab_, ab_.Dot(a_), past_a);
        open_.Assign(slab, clip_half_plane(past_a, n, ba_, ba_.Dot(b_), slab));
    }

    // Whether the rows RowSpan leaves open are worth asking for again: a candidate was held
    // since they were last asked for, which narrows them, and several offers since were turned
    // down. A run of candidates, as up a column towards the edge, asks nothing.
    bool Offer(const Point& c) {
        // Each corner's cosine is u . v / sqrt(|u|^2 |v|^2), u along the edge and v towards c;
        // the screen reads the same dot product and lengths.
        const Point ac = c - a_, bc = c - b_;
        const double dot_a = ab_.Dot(ac), dot_b = ba_.Dot(bc);
        const double ac_sq = ac.SquaredLength(), bc_sq = bc.SquaredLength();
        std::array<double, 2> cosines{};
        if (sharper_corners(dot_a, ac_sq, dot_b, bc_sq, best_, &cosines)) {
            hold(c, cosines);
            return false;
        }
        // Turned down by the latest held candidate but beating the last point known clear: the
        // held candidates' tests decide which of them c is measured against.
        if (!held_.empty() && sharper_corners(dot_a, ac_sq, dot_b, bc_sq, taken_, &cosines)) {
            settle();
            if (cosines[0] > best_[0] && cosines[1] > best_[1]) {
                hold(c, cosines);
                return false;
            }
        }
        return narrowed_ && ++turned_down_ == kTurnedDownBeforeAsking;
    }

    // The point taken, or null when none was.
    const Point* Taken() {
        settle();
        return found_ ? &mid_ : nullptr;
    }

    // The y range within x0 <= x <= x1 outside which no point can be taken now; false when no
    // point there can be.
    bool RowSpan(double x0, double x1, double* lo, double* hi) {
        if (!narrow_) {
            *lo = -std::numeric_limits<double>::infinity();
            *hi = std::numeric_limits<double>::infinity();
            return true;
        }
        if (!held_.empty()) {
            settle();
        }
        narrowed_ = false;
        if (kite_due_) {
            // Both corner angles measure from the edge on either side of it: the kite of the
            // taken point and its mirror image across the edge.
            const Point foot = a_ + ab_ * ((mid_ - a_).Dot(ab_) / ab_sq_);
            const Point kite[4] = {a_, mid_, b_, foot * 2 - mid_};
            open_.Assign(kite, 4);
            kite_due_ = false;
        }
        const bool meets = open_.YExtentInStrip(x0 - margin_, x1 + margin_, lo, hi);
        *lo -= margin_;
        *hi += margin_;
        return meets;
    }

private:
    void hold(const Point& c, const std::array<double, 2>& cosines) {
        held_.push_back({c, cosines});
        best_ = cosines;
        narrowed_ = narrow_;
        turned_down_ = 0;
    }

    // Tests the held candidates against the ring, latest first; the first clear one is taken.
    void settle() {
        while (!held_.empty()) {
            const auto [c, cosines] = held_.back();
            held_.pop_back();
            if (!crosses(c)) {
                taken_ = cosines;
                mid_ = c;
                found_ = true;
                kite_due_ = narrow_;
                held_.clear();
            }
        }
        best_ = taken_;
    }

    bool crosses(const Point& c) {
        if (!near_gathered_) {
            gather_near_edges();
        }
        const IntPoint whole_c = truncated(c);
        return crosses_ring(CrossingSegment(a_, whole_a_, whole_c),
                            CrossingSegment(b_, whole_b_, whole_c), ring_, near_);
    }

    // The ring edges whose boxes meet the reach: only they can cross a segment from the edge to
    // a candidate. Gathered when a candidate first needs them.
    void gather_near_edges() {
        near_gathered_ = true;
        const IntPoint lo = reach_lo_, hi = reach_hi_;
        const std::vector<IntPoint>& w = ring_.whole;
        for (const Ring::Run& run : ring_.runs) {
            const Ring::IntBox& box = run.box;
            if (box.x2 < lo.x || hi.x < box.x1 || box.y2 < lo.y || hi.y < box.y1) {
                continue;
            }
            for (uint32_t j = run.first, k = 0; k < run.edges; j = ring_.next[j], ++k) {
                const IntPoint c = w[j], d = w[ring_.next[j]];
                if (!(std::max(c.x, d.x) < lo.x || hi.x < std::min(c.x, d.x) ||
                      std::max(c.y, d.y) < lo.y || hi.y < std::min(c.y, d.y))) {
                    near_.push_back(j);
                }
            }
        }
    }

    // Whether both corner cosines dot / sqrt(|u|^2 |v|^2), u along the edge, exceed the given
    // ones (a's first), and the cosines. A candidate whose cosine squared falls clearly short of
    // the given one's (by far more than rounding moves either) is turned down before the roots.
    // Both corners are weighed side by side: about half the candidates that reach the roots lie
    // on the ray from b through the point taken, a tie only the rounded cosines settle, so a's
    // root waiting for b's verdict saves little.
    bool sharper_corners(double dot_a, double ac_sq, double dot_b, double bc_sq,
                         const std::array<double, 2>& than, std::array<double, 2>* cosines) const {
        constexpr double kNarrow = 1 - 1e-6;
#if defined(__SSE2__)
        const __m128d dot = _mm_set_pd(dot_a, dot_b);
        const __m128d length_sq = _mm_mul_pd(_mm_set1_pd(ab_sq_), _mm_set_pd(ac_sq, bc_sq));
        const __m128d best = _mm_set_pd(than[0], than[1]);
        if (screen_) {
            const __m128d bound =
                _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(best, best), length_sq), _mm_set1_pd(kNarrow));
            const __m128d short_of = _mm_or_pd(_mm_cmple_pd(dot, _mm_setzero_pd()),
                                               _mm_cmplt_pd(_mm_mul_pd(dot, dot), bound));
            if (_mm_movemask_pd(short_of) != 0) {
                return false;
            }
        }
        const __m128d cosine = _mm_div_pd(dot, _mm_sqrt_pd(length_sq));
        _mm_storeh_pd(&(*cosines)[0], cosine);
        _mm_storel_pd(&(*cosines)[1], cosine);
        return _mm_movemask_pd(_mm_cmpgt_pd(cosine, best)) == 3;
#else
        const auto short_of = [&](double dot, double v_sq, double best) {
            return dot <= 0 || dot * dot < best * best * (ab_sq_ * v_sq) * kNarrow;
        };
        if (screen_ && (short_of(dot_a, ac_sq, than[0]) || short_of(dot_b, bc_sq, than[1]))) {
            return false;
        }
        (*cosines)[0] = dot_a / std::sqrt(ab_sq_ * ac_sq);
        (*cosines)[1] = dot_b / std::sqrt(ab_sq_ * bc_sq);
        return (*cosines)[0] > than[0] && (*cosines)[1] > than[1];
#endif
    }

    const Point& a_;
    const Point& b_;
    const Point ab_, ba_;
    const double ab_sq_;
    // The cosines to beat, those of the latest held candidate or else of the point taken.
    std::array<double, 2> best_;
    // The corner cosines of the point taken, or the limit while none is.
    std::array<double, 2> taken_;
    const bool screen_;
    const Ring& ring_;
    const IntPoint reach_lo_, reach_hi_;
    const IntPoint whole_a_, whole_b_;
    std::vector<uint32_t>& near_;
    bool near_gathered_ = false;
    // Candidates not yet tested against the ring, each sharper at both corners than the one
    // before and than the point taken.
    std::vector<std::pair<Point, std::array<double, 2>>>& held_;
    bool narrow_ = false;
    double margin_ = 0;
    // Where a point can still be taken: the slab across the edge, then the kite of the point
    // taken, made when a span is next asked for.
    ConvexOutline open_;
    bool kite_due_ = false;
    // Whether a candidate was held since the spans were last asked for, and the offers turned
    // down since the last one.
    bool narrowed_ = false;
    int turned_down_ = 0;
    static constexpr int kTurnedDownBeforeAsking = 8;
    Point mid_;
    bool found_ = false;
};

// The inner points by cell, as ConcaveHullGrid keeps them, in one sorted array: cells in column
// and then row order, each cell's points in insertion order; a removed point is only marked.
class CellIndex {
public:
    // The points in the order given are the cells' insertion order.
    CellIndex(int32_t cellSize, std::vector<Point> points)
        : cellSize_(std::max<int32_t>(cellSize, 1)), side_(cellSize_), points_(std::move(points)) {
        // Points given in descending order with one per cell (whole coordinates, cells of one
        // unit) are the cell order reversed; anything else is sorted, keeping insertion order.
        bool reversed = true;
        for (size_t i = 1; i < points_.size() && reversed; ++i) {
            reversed = key_of(points_[i]) < key_of(points_[i - 1]);
        }
        if (reversed) {
            std::reverse(points_.begin(), points_.end());
        } else {
            std::stable_sort(points_.begin(), points_.end(), [&](const Point& l, const Point& r) {
                return key_of(l) < key_of(r);
            });
        }
        removed_.assign(points_.size(), 0);
        for (size_t i = 0; i < points_.size(); ++i) {
            const int32_t column = cell_of(points_[i].x);
            if (columns_.empty() || columns_.back().column != column) {
                columns_.push_back({column, i, i});
            }
            columns_.back().end = i + 1;
        }
    }

    // Every point left in the cells the box touches, in ConcaveHullGrid::RangePoints order,
    // except those outside the y range span(x0, x1, &lo, &hi) gives a column's x range; a
    // column it answers false for is passed over. A visit that answers true has narrowed the
    // spans, and the column's range is asked for again.
    template <typename Span, typename Visit>
    void ForEachInBox(const Box& box, Span&& span, Visit&& visit) const {
        const int32_t c1 = cell_of(box.x1), c2 = cell_of(box.x2);
        const int32_t r1 = cell_of(box.y1), r2 = cell_of(box.y2);
        auto column = std::lower_bound(columns_.begin(), columns_.end(), c1,
                                       [](const Column& c, int32_t v) { return c.column < v; });
        for (; column != columns_.end() && column->column <= c2; ++column) {
            // A column's points lie within a cell of its edge either side of zero.
            double lo = 0, hi = 0;
            if (!span((static_cast<double>(column->column) - 1) * cellSize_,
                      (static_cast<double>(column->column) + 1) * cellSize_, &lo, &hi)) {
                continue;
            }
            int32_t last = std::min(r2, cell_of(hi));
            for (size_t i = lower_bound(column->begin, column->end,
                                        {column->column, std::max(r1, cell_of(lo))});
                 i < column->end && cell_of(points_[i].y) <= last; ++i) {
                if (removed_[i] || !visit(points_[i])) {
                    continue;
                }
                if (!span((static_cast<double>(column->column) - 1) * cellSize_,
                          (static_cast<double>(column->column) + 1) * cellSize_, &lo, &hi)) {
                    break;
                }
                last = std::min(last, cell_of(hi));
                // Rows now shut are passed over, the rest of the point's cell too if its own is.
                i = std::max(i, lower_bound(i + 1, column->end,
                                            {column->column, std::max(r1, cell_of(lo))}) - 1);
            }
        }
    }

    // Marks the first point left in p's cell at exactly p's coordinates.
    void Remove(const Point& p) {
        const Key key = key_of(p);
        for (size_t i = lower_bound(0, points_.size(), key);
             i < points_.size() && !(key < key_of(points_[i])); ++i) {
            if (!removed_[i] && !PointsDiffer(points_[i], p)) {
                removed_[i] = 1;
                return;
            }
        }
    }

    int32_t CellSize() const { return cellSize_; }

private:
    struct Key {
        int32_t column, row;
        bool operator<(const Key& o) const {
            return column < o.column || (column == o.column && row < o.row);
        }
    };
    int32_t cell_of(double v) const { return side_.CellOf(v); }
    Key key_of(const Point& p) const { return {cell_of(p.x), cell_of(p.y)}; }
    // The first index in [begin, end) whose cell is not before `key`.
    size_t lower_bound(size_t begin, size_t end, const Key& key) const {
        auto at = std::lower_bound(points_.begin() + static_cast<std::ptrdiff_t>(begin),
                                   points_.begin() + static_cast<std::ptrdiff_t>(end), key,
                                   [&](const Point& p, const Key& k) { return key_of(p) < k; });
        return static_cast<size_t>(at - points_.begin());
    }

    // One column's cells: points_[begin .. end).
    struct Column {
        int32_t column;
        size_t begin, end;
    };

    int32_t cellSize_;
    CellSide side_;
    std::vector<Column> columns_;
    std::vector<Point> points_;
    std::vector<uint8_t> removed_;
};

}  // namespace

int32_t ConcaveHullGrid::cell_of(double v) const {
    return to_int32(v / cellSize_);
}

void ConcaveHullGrid::Build(int32_t cellSize, const PointList& points) {
    cellSize_ = std::max<int32_t>(cellSize, 1);
    cells_.clear();
    for (const auto& p : points) {
        cells_[cell_of(p->x)][cell_of(p->y)].push_back(std::make_unique<Point>(*p));
    }
}

const PointList* ConcaveHullGrid::CellPoints(int32_t column, int32_t row) const {
    auto col = cells_.find(column);
    if (col == cells_.end()) {
        return nullptr;
    }
    auto cell = col->second.find(row);
    return cell == col->second.end() || cell->second.empty() ? nullptr : &cell->second;
}

PointList ConcaveHullGrid::RangePoints(const Box& box) const {
    PointList out;
    int32_t c1 = cell_of(box.x1), c2 = cell_of(box.x2);
    int32_t r1 = cell_of(box.y1), r2 = cell_of(box.y2);
    for (auto col = cells_.lower_bound(c1); col != cells_.end() && col->first <= c2; ++col) {
        for (auto cell = col->second.lower_bound(r1);
             cell != col->second.end() && cell->first <= r2; ++cell) {
            for (const auto& p : cell->second) {
                out.push_back(std::make_unique<Point>(*p));
            }
        }
    }
    return out;
}

void ConcaveHullGrid::RemovePoint(const Point& p) {
    auto col = cells_.find(cell_of(p.x));
    if (col == cells_.end()) {
        return;
    }
    auto cell = col->second.find(cell_of(p.y));
    if (cell == col->second.end()) {
        return;
    }
    PointList& list = cell->second;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& q) { return !PointsDiffer(*q, p); });
    if (it != list.end()) {
        list.erase(it);
    }
}

namespace {

bool less_xy(const Point& a, const Point& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// 3. The convex ring of a cloud given ascending by x, then y (not empty): the backward chain,
// the forward chain, and the greatest point to close. Only the hull's corners count, so any
// part of the cloud that holds them all gives the same ring.
Ring convex_ring(const std::vector<Point>& ascending) {
    std::vector<Point> forward = half_hull(ascending.begin(), ascending.end());
    std::vector<Point> points = half_hull(ascending.rbegin(), ascending.rend());
    points.insert(points.end(), forward.begin(), forward.end());
    points.push_back(ascending.back());
    return Ring(std::move(points));
}

// 5. Cells whose side is the box area per point, at least 1 (a zero side would never let a
// search box grow).
int32_t cell_size_for(size_t n, const Box& cloud) {
    const double width = cloud.x2 - cloud.x1, height = cloud.y2 - cloud.y1;
    const double side_length = 1 / (static_cast<double>(n) / (width * height)) + 0.5;
    return side_length >= 1 ? to_int32(side_length) : 1;
}

// 6, 7. Passes over the ring until none refines an edge; the inner points come from `grid`,
// which loses each point the ring takes.
template <typename Index>
void refine(const ConcaveHullParams& params, const Box& cloud, int concavity, Index& grid,
            Ring& ring) {
    const double limit_x = (cloud.x2 - cloud.x1) * params.searchFraction;
    const double limit_y = (cloud.y2 - cloud.y1) * params.searchFraction;
    const double limit_sq = static_cast<double>(concavity) * concavity;
    if (!std::isfinite(limit_x) || !std::isfinite(limit_y)) {
        return;
    }
    MidPointChoice::Scratch scratch;
    // Whether edge i took a point, which is then inserted after ring point i.
    const auto split = [&](uint32_t i) {
        const Point a = ring.points[i], b = ring.points[ring.next[i]];
        if ((b - a).SquaredLength() < limit_sq) {
            return false;
        }
        Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        for (int k = 0;; ++k) {
            double grow = static_cast<double>(grid.CellSize()) * k;
            box = {box.x1 - grow, box.y1 - grow, box.x2 + grow, box.y2 + grow};
            // Points of the cells the box touches lie within two cells of it.
            const double reach = 2.0 * grid.CellSize();
            MidPointChoice choice(a, b, ring, params.angleLimit,
                                  {box.x1 - reach, box.y1 - reach, box.x2 + reach, box.y2 + reach},
                                  scratch);
            grid.ForEachInBox(
                box,
                [&](double x0, double x1, double* lo, double* hi) {
                    return choice.RowSpan(x0, x1, lo, hi);
                },
                [&](const Point& c) { return choice.Offer(c); });
            if (const Point* mid = choice.Taken()) {
                ring.InsertAfter(i, *mid);
                grid.Remove(*mid);
                return true;
            }
            if (!(limit_x > box.x2 - box.x1 || limit_y > box.y2 - box.y1)) {
                return false;
            }
        }
    };
    // A pass visits the ring's edges in order until one pass changes nothing. An edge searched
    // in vain has grown its box to the limit and is never searched again, and neither is a short
    // one; so a pass only searches the edges the pass before split off in front of the points
    // it took (the edge behind a new point is visited next, in the same pass). `due` lists
    // those, in ring order.
    std::vector<uint32_t> due;
    for (uint32_t i = ring.first; ring.next[i] != Ring::kNone; i = ring.next[i]) {
        due.push_back(i);
    }
    std::vector<uint32_t> later;
    while (!due.empty()) {
        later.clear();
        for (const uint32_t first : due) {
            for (uint32_t i = first; split(i); i = ring.next[i]) {
                later.push_back(i);
            }
        }
        due.swap(later);
    }
}

// 10. The ring, closed, as new points.
void emit(const Ring& ring, PointList* output) {
    output->reserve(ring.points.size());
    ring.ForEachPoint([&](const Point& p) { output->push_back(std::make_unique<Point>(p)); });
}

// Steps 2 to 10 on the cloud sorted ascending by x, then y, without repeats (not empty).
void hull_of_sorted(const ConcaveHullParams& params, std::vector<Point> sorted, int concavity,
                    PointList* output) {
    const size_t n = sorted.size();
    Box cloud;
    cloud.set_point(sorted[0].x, sorted[0].y);
    for (const Point& p : sorted) {
        cloud.widen(p.x, p.y);
    }
    Ring ring = convex_ring(sorted);
    // 4. The inner points, in descending order; both lists run so, and one walk drops the
    // ring's points.
    std::reverse(sorted.begin(), sorted.end());
    std::vector<Point> on_ring = ring.points;
    std::sort(on_ring.begin(), on_ring.end(),
              [](const Point& a, const Point& b) { return less_xy(b, a); });
    size_t kept = 0;
    for (size_t i = 0, r = 0; i < sorted.size(); ++i) {
        while (r < on_ring.size() && less_xy(sorted[i], on_ring[r])) {
            ++r;
        }
        if (r == on_ring.size() || PointsDiffer(on_ring[r], sorted[i])) {
            sorted[kept++] = sorted[i];
        }
    }
    sorted.resize(kept);
    CellIndex grid(cell_size_for(n, cloud), std::move(sorted));
    refine(params, cloud, concavity, grid, ring);
    emit(ring, output);
}

// The inner points of a raster cloud, offered as CellIndex offers them: cells by column and
// then by row, each cell's points by descending x and then y (the order the inner points are
// inserted in). A point the ring takes is cleared from the raster.
class RasterIndex {
public:
    // `rows` holds each column's lowest and highest point, empty (lo above hi) for a column
    // without one.
    struct Rows {
        int lo, hi;
    };
    RasterIndex(int32_t cellSize, tarnix::geometry::PointRaster cloud,
                const std::vector<Rows>& rows)
        : cellSize_(std::max<int32_t>(cellSize, 1)), side_(cellSize_), cloud_(std::move(cloud)) {
        const size_t columns = (static_cast<size_t>(cloud_.Width()) + cellSize_ - 1) / cellSize_;
        held_.assign(columns, {std::numeric_limits<int>::max(), -1});
        for (size_t x = 0; x < rows.size(); ++x) {
            Rows& held = held_[x / cellSize_];
            held.lo = std::min(held.lo, rows[x].lo);
            held.hi = std::max(held.hi, rows[x].hi);
        }
        // Which blocks hold points: the words of a block's columns are merged, and each quarter
        // of the merged word is one block.
        blocks_ = tarnix::geometry::PointRaster((cloud_.Width() + kBlock - 1) / kBlock,
                                                (cloud_.Height() + kBlock - 1) / kBlock);
        std::vector<uint64_t> merged(cloud_.WordsPerColumn());
        for (int x0 = 0; x0 < cloud_.Width(); x0 += kBlock) {
            std::fill(merged.begin(), merged.end(), 0);
            for (int x = x0; x < std::min(x0 + kBlock, cloud_.Width()); ++x) {
                const uint64_t* column = cloud_.Column(x);
                for (size_t w = 0; w < merged.size(); ++w) {
                    merged[w] |= column[w];
                }
            }
            for (size_t w = 0; w < merged.size(); ++w) {
                for (int q = 0; q < 64 / kBlock; ++q) {
                    if ((merged[w] >> (q * kBlock)) & ((uint64_t{1} << kBlock) - 1)) {
                        blocks_.Set(x0 / kBlock, static_cast<int>(w) * (64 / kBlock) + q);
                    }
                }
            }
        }
        group_ = std::max<int32_t>(1, kBlock / cellSize_);
    }

    // Every point left in the cells the box touches, as CellIndex::ForEachInBox offers them,
    // span asked once per column of cells and again after each visit that answers true.
    template <typename Span, typename Visit>
    void ForEachInBox(const Box& box, Span&& span, Visit&& visit) const {
        const int64_t s = cellSize_;
        const int64_t c1 = cell_of(box.x1), c2 = cell_of(box.x2);
        const int64_t r1 = cell_of(box.y1), r2 = cell_of(box.y2);
        const int64_t c_end = std::min<int64_t>(c2, static_cast<int64_t>(held_.size()) - 1);
        // Rows the current run's span leaves open.
        int64_t run_lo = std::numeric_limits<int64_t>::min(),
                run_hi = std::numeric_limits<int64_t>::max();
        // Whether the run of `width` columns from c holds no point under its span; sets the
        // run's end and the rows its span leaves open.
        int64_t run_end = std::max<int64_t>(c1, 0) - 1;
        const auto empty_run = [&](int64_t c, int64_t width) {
            run_end = std::min(c_end, c + width - 1);
            const int64_t run_x1 = std::min<int64_t>(run_end * s + s, cloud_.Width()) - 1;
            double lo = 0, hi = 0;
            if (!span(static_cast<double>(c * s), static_cast<double>(run_x1), &lo, &hi)) {
                return true;
            }
            run_lo = std::max<int64_t>(r1, cell_of(lo)) * s;
            run_hi = std::min<int64_t>(r2, cell_of(hi)) * s + s - 1;
            return !any_in_blocks(c * s, run_x1, run_lo, run_hi);
        };
        // Runs found empty one after another are mostly the gap a long edge spans, so each
        // next run is tried twice as wide; a wide one that is not empty is tried again at the
        // narrow width.
        int64_t width = group_;
        for (int64_t c = std::max<int64_t>(c1, 0); c <= c_end; ++c) {
            // A run of columns about a block wide is passed over at once when the blocks under
            // its span hold no point, and so is each column without a point under it: a
            // column's span lies within its run's, and taking a point only narrows spans.
            if (c > run_end && group_ > 1) {
                bool empty = empty_run(c, width);
                if (!empty && width > group_) {
                    width = group_;
                    empty = empty_run(c, width);
                }
                if (empty) {
                    width = std::min<int64_t>(width * 2, group_ * kWidestRun);
                    c = run_end;
                    continue;
                }
            }
            const Rows held = held_[static_cast<size_t>(c)];
            const int x0 = static_cast<int>(c * s);
            const int x1 = static_cast<int>(std::min<int64_t>(c * s + s, cloud_.Width()) - 1);
            // Where the run's span leaves only a few rows open, its columns take those rows
            // without asking for their own.
            int64_t y = std::max<int64_t>(run_lo, held.lo);
            int64_t y_end = std::min<int64_t>(run_hi, held.hi);
            // A column of single units is not searched for a point first: its rows between its
            // lowest and highest point mostly hold one, as in a filled shape, and its own span
            // costs about what the search would.
            if (y > y_end || (s > 1 && next_row(cloud_, x0, x1, y, y_end) < 0)) {
                continue;
            }
            double lo = 0, hi = 0;
            if (group_ == 1 || run_hi - run_lo >= kFewRows) {
                if (!span(x0, x1, &lo, &hi)) {
                    continue;
                }
                y = std::max<int64_t>(std::max<int64_t>(r1, cell_of(lo)) * s, held.lo);
                y_end = std::min<int64_t>(std::min<int64_t>(r2, cell_of(hi)) * s + s - 1, held.hi);
            }
            // A visit that answers true has the column's rows asked for again, from row `from`
            // on: the open region has narrowed, and points outside it would only be turned down.
            const auto narrow = [&](int64_t from) {
                if (!span(x0, x1, &lo, &hi)) {
                    y_end = -1;
                    return;
                }
                y = std::max<int64_t>(from, std::max<int64_t>(r1, cell_of(lo)) * s);
                y_end = std::min<int64_t>(y_end, std::min<int64_t>(r2, cell_of(hi)) * s + s - 1);
            };
            if (s == 1) {
                const uint64_t* column = cloud_.Column(x0);
                while (y <= y_end) {
                    const int64_t w = y / 64;
                    uint64_t bits = column[w] & rows_mask(w, y, y_end);
                    y = w * 64 + 64;
                    for (; bits != 0; bits &= bits - 1) {
                        const int64_t row = w * 64 + std::countr_zero(bits);
                        if (visit(Point{static_cast<double>(x0), static_cast<double>(row)})) {
                            narrow(row + 1);
                            break;
                        }
                    }
                }
                continue;
            }
            // Whole cells from the first row holding a point on.
            while ((y = next_row(cloud_, x0, x1, y, y_end)) >= 0) {
                y -= y % s;
                const int64_t top = std::min<int64_t>(y + s, cloud_.Height()) - 1;
                bool took = false;
                for (int x = x1; x >= x0; --x) {
                    took |= for_each_in_column_downwards(x, y, top, visit);
                }
                if (took) {
                    narrow(y + s);
                } else {
                    y += s;
                }
            }
        }
    }

    void Remove(const Point& p) { cloud_.Clear(static_cast<int>(p.x), static_cast<int>(p.y)); }

    int32_t CellSize() const { return cellSize_; }

private:
    int32_t cell_of(double v) const { return side_.CellOf(v); }

    // The bits of word w that stand for rows y to y_end.
    static uint64_t rows_mask(int64_t w, int64_t y, int64_t y_end) {
        uint64_t mask = ~uint64_t{0};
        if (w == y / 64) {
            mask &= ~uint64_t{0} << (y % 64);
        }
        if (w == y_end / 64) {
            mask &= ~uint64_t{0} >> (63 - y_end % 64);
        }
        return mask;
    }

    // Column x's points from row y to y_end, descending; whether a visit answered true.
    template <typename Visit>
    bool for_each_in_column_downwards(int x, int64_t y, int64_t y_end, Visit& visit) const {
        const uint64_t* column = cloud_.Column(x);
        bool any = false;
        for (int64_t w = y_end / 64; w >= y / 64; --w) {
            for (uint64_t bits = column[w] & rows_mask(w, y, y_end); bits != 0;) {
                const int top = 63 - std::countl_zero(bits);
                any |= visit(Point{static_cast<double>(x), static_cast<double>(w * 64 + top)});
                bits ^= uint64_t{1} << top;
            }
        }
        return any;
    }

    // The first row from y to y_end with a point of the raster in columns x0 to x1; -1 when
    // there is none.
    static int64_t next_row(const tarnix::geometry::PointRaster& raster, int x0, int x1, int64_t y,
                            int64_t y_end) {
        for (int64_t w = y / 64; y <= y_end && w <= y_end / 64; ++w) {
            uint64_t bits = 0;
            for (int x = x0; x <= x1; ++x) {
                bits |= raster.Column(x)[w];
            }
            bits &= rows_mask(w, y, y_end);
            if (bits != 0) {
                return w * 64 + std::countr_zero(bits);
            }
        }
        return -1;
    }

    // Whether a block under columns x0 to x1 and rows y to y_end (clipped to the raster)
    // holds a point.
    bool any_in_blocks(int64_t x0, int64_t x1, int64_t y, int64_t y_end) const {
        y = std::max<int64_t>(y, 0);
        y_end = std::min<int64_t>(y_end, cloud_.Height() - 1);
        return x0 <= x1 && y <= y_end &&
               next_row(blocks_, static_cast<int>(x0 / kBlock), static_cast<int>(x1 / kBlock),
                        y / kBlock, y_end / kBlock) >= 0;
    }

    static constexpr int kBlock = 16;
    static constexpr int64_t kFewRows = 4;
    static constexpr int64_t kWidestRun = 8;
    int32_t cellSize_;
    CellSide side_;
    int32_t group_ = 1;
    tarnix::geometry::PointRaster cloud_;
    tarnix::geometry::PointRaster blocks_;
    std::vector<Rows> held_;
};

}  // namespace

bool ComputeConcaveHull(const ConcaveHullParams& params, PointList* input, int concavity,
                        PointList* output) {
    // 1. Sorted ascending by x, then y, without repeats; points that cannot be ordered go. The
    // sort runs on a packed copy and then reorders the list.
    std::erase_if(*input,
                  [](const auto& p) { return !p || !std::isfinite(p->x) || !std::isfinite(p->y); });
    struct Entry {
        Point p;
        std::size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(input->size());
    for (std::size_t i = 0; i < input->size(); ++i) {
        entries.push_back({*(*input)[i], i});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return less_xy(a.p, b.p); });
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const Entry& a, const Entry& b) { return !PointsDiffer(a.p, b.p); }),
        entries.end());
    {
        PointList kept;
        kept.reserve(entries.size());
        for (const Entry& e : entries) {
            kept.push_back(std::move((*input)[e.index]));
        }
        input->swap(kept);
    }
    output->clear();
    const size_t n = input->size();
    if (n == 0) {
        return false;
    }
    std::vector<Point> sorted;
    sorted.reserve(n);
    for (const Entry& e : entries) {
        sorted.push_back(e.p);
    }
    entries = {};
    std::reverse(input->begin(), input->end());
    hull_of_sorted(params, std::move(sorted), concavity, output);
    return true;
}

bool ComputeConcaveHull(const ConcaveHullParams& params, std::vector<CQB_Point<double>> points,
                        int concavity, PointList* output) {
    std::erase_if(points, [](const Point& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    // A cloud already in order (as a raster scanned by columns is) skips the sort.
    if (!std::is_sorted(points.begin(), points.end(), less_xy)) {
        std::sort(points.begin(), points.end(), less_xy);
    }
    points.erase(std::unique(points.begin(), points.end(),
                             [](const Point& a, const Point& b) { return !PointsDiffer(a, b); }),
                 points.end());
    output->clear();
    if (points.empty()) {
        return false;
    }
    hull_of_sorted(params, std::move(points), concavity, output);
    return true;
}

bool ComputeConcaveHull(const ConcaveHullParams& params, tarnix::geometry::PointRaster cloud,
                        int concavity, PointList* output) {
    output->clear();
    // Each column's lowest and highest point, ascending: the convex hull's corners are among
    // them, and so are the box's sides.
    std::vector<RasterIndex::Rows> rows(static_cast<size_t>(cloud.Width()));
    std::vector<Point> ends;
    Box box;
    const int64_t words = static_cast<int64_t>(cloud.WordsPerColumn());
    for (int x = 0; x < cloud.Width(); ++x) {
        const uint64_t* column = cloud.Column(x);
        int64_t w = 0, v = words - 1;
        while (w < words && column[w] == 0) {
            ++w;
        }
        if (w == words) {
            rows[static_cast<size_t>(x)] = {std::numeric_limits<int>::max(), -1};
            continue;
        }
        while (column[v] == 0) {
            --v;
        }
        const int lo = static_cast<int>(w * 64 + std::countr_zero(column[w]));
        const int hi = static_cast<int>(v * 64 + 63 - std::countl_zero(column[v]));
        rows[static_cast<size_t>(x)] = {lo, hi};
        if (ends.empty()) {
            box.set_point(x, lo);
        }
        box.widen(x, lo);
        box.widen(x, hi);
        ends.push_back({static_cast<double>(x), static_cast<double>(lo)});
        if (hi != lo) {
            ends.push_back({static_cast<double>(x), static_cast<double>(hi)});
        }
    }
    if (ends.empty()) {
        return false;
    }
    const size_t n = cloud.Count();
    Ring ring = convex_ring(ends);
    for (const Point& p : ring.points) {
        cloud.Clear(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    RasterIndex grid(cell_size_for(n, box), std::move(cloud), rows);
    refine(params, box, concavity, grid, ring);
    emit(ring, output);
    return true;
}
