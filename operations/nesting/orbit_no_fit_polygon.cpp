// Orbiting no-fit polygon and its geometric predicates.
#include "operations/nesting/orbit_no_fit_polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;
using Vec = CQB_VemoNestVector;

bool almost(double a, double b) {
    return std::fabs(a - b) < kNestTolerance;
}

bool almost_point(Vec a, Vec b) {
    return almost(a.x, b.x) && almost(a.y, b.y);
}

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

std::size_t size_of(const Polygon& p) {
    return p.points == nullptr ? 0 : p.points->size();
}

Vec at(const Polygon& p, std::size_t i) {
    const auto& point = (*p.points)[i];
    return {point->x + p.offsetX, point->y + p.offsetY};
}

// A clone whose last point is the first point record, so the closing edge is explicit.
std::unique_ptr<Polygon> closed_clone(const Polygon& p) {
    auto clone = p.Clone();
    clone->offsetX = p.offsetX;
    clone->offsetY = p.offsetY;
    if (clone->points != nullptr && !clone->points->empty() &&
        clone->points->back() != clone->points->front()) {
        clone->points->push_back(clone->points->front());
    }
    return clone;
}

// Steps from index i in direction step (wrapping) past neighbours that repeat the vertex.
std::size_t neighbour(const Polygon& p, std::size_t i, int step) {
    const std::size_t n = size_of(p);
    const auto wrap = [n](std::size_t k, int s) {
        return s < 0 ? (k == 0 ? n - 1 : k - 1) : (k + 1 == n ? 0 : k + 1);
    };
    std::size_t k = wrap(i, step);
    for (std::size_t guard = 0; guard < n; ++guard) {
        if ((*p.points)[k] != (*p.points)[i] && !almost_point(at(p, k), at(p, i))) {
            break;
        }
        k = wrap(k, step);
    }
    return k;
}

// Exactly one of the two points inside the polygon, the other outside.
bool one_inside(Vec l, Vec r, const Polygon& p) {
    const int a = PointInPolygon(l.x, l.y, &p);
    const int b = PointInPolygon(r.x, r.y, &p);
    return (a == 1 && b == 0) || (a == 0 && b == 1);
}

// The first decided answer of B's vertices against A; nullopt when all are undecided.
std::optional<bool> inside_flag(const Polygon& a, const Polygon& b) {
    for (std::size_t j = 0; j < size_of(b); ++j) {
        const Vec v = at(b, j);
        const int in = PointInPolygon(v.x, v.y, &a);
        if (in != -1) {
            return in == 1;
        }
    }
    return std::nullopt;
}

bool is_point_of(Vec v, const CQB_VemoNestPolygonList* polygons) {
    if (polygons == nullptr) {
        return false;
    }
    for (const auto& polygon : *polygons) {
        for (std::size_t i = 0; i < size_of(*polygon); ++i) {
            if (almost_point(v, at(*polygon, i))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool IsOnSegment(Vec a, Vec b, Vec p) {
    if (almost(a.x, b.x) && almost(p.x, a.x)) {
        return !almost(p.y, b.y) && !almost(p.y, a.y) && p.y < std::max(b.y, a.y) &&
               p.y > std::min(b.y, a.y);
    }
    if (almost(a.y, b.y) && almost(p.y, a.y)) {
        return !almost(p.x, b.x) && !almost(p.x, a.x) && p.x < std::max(b.x, a.x) &&
               p.x > std::min(b.x, a.x);
    }
    if ((p.x < a.x && p.x < b.x) || (p.x > a.x && p.x > b.x) || (p.y < a.y && p.y < b.y) ||
        (p.y > a.y && p.y > b.y)) {
        return false;
    }
    if (almost_point(p, a) || almost_point(p, b)) {
        return false;
    }
    const double cross = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
    if (std::fabs(cross) > kNestTolerance) {
        return false;
    }
    const double along = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
    if (along < 0 || almost(along, 0)) {
        return false;
    }
    const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    return !(along > length2 || almost(along, length2));
}

int PointInPolygon(double x, double y, const Polygon* polygon) {
    if (polygon == nullptr || size_of(*polygon) < 3) {
        return -1;
    }
    const std::size_t n = size_of(*polygon);
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec pi = at(*polygon, i);
        const Vec pj = at(*polygon, j);
        if (almost_point(pi, {x, y})) {
            return -1;
        }
        if (IsOnSegment(pi, pj, {x, y})) {
            return -1;
        }
        if (almost_point(pi, pj)) {
            continue;
        }
        if ((pi.y > y) != (pj.y > y) && x < (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x) {
            inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

std::optional<Vec> LineIntersection(Vec a, Vec b, Vec e, Vec f) {
    const double a1 = b.y - a.y;
    const double b1 = a.x - b.x;
    const double c1 = b.x * a.y - a.x * b.y;
    const double a2 = f.y - e.y;
    const double b2 = e.x - f.x;
    const double c2 = f.x * e.y - e.x * f.y;
    const double d = a1 * b2 - a2 * b1;
    const double x = (b1 * c2 - b2 * c1) / d;
    const double y = (a2 * c1 - a1 * c2) / d;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    const auto outside = [](double v, double s, double t) {
        return std::fabs(s - t) > kNestTolerance && (v < std::min(s, t) || v > std::max(s, t));
    };
    if (outside(x, a.x, b.x) || outside(y, a.y, b.y) || outside(x, e.x, f.x) ||
        outside(y, e.y, f.y)) {
        return std::nullopt;
    }
    return Vec{x, y};
}

bool Intersects(const Polygon& a, const Polygon& b) {
    const std::size_t na = size_of(a);
    const std::size_t nb = size_of(b);
    if (na < 2 || nb < 2) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < na; ++i) {
        for (std::size_t j = 0; j + 1 < nb; ++j) {
            const Vec a1 = at(a, i);
            const Vec a2 = at(a, i + 1);
            const Vec b1 = at(b, j);
            const Vec b2 = at(b, j + 1);
            const Vec b0 = at(b, neighbour(b, j, -1));
            const Vec a0 = at(a, neighbour(a, i, -1));
            const Vec b3 = at(b, neighbour(b, j + 1, 1));
            const Vec a3 = at(a, neighbour(a, i + 1, 1));
            if (IsOnSegment(a1, a2, b1) || almost_point(b1, a1)) {
                if (one_inside(b0, b2, a)) {
                    return true;
                }
                continue;
            }
            if (IsOnSegment(a1, a2, b2) || almost_point(a2, b2)) {
                if (one_inside(b1, b3, a)) {
                    return true;
                }
                continue;
            }
            if (IsOnSegment(b1, b2, a1) || almost_point(a1, b2)) {
                if (one_inside(a0, a2, b)) {
                    return true;
                }
                continue;
            }
            if (IsOnSegment(b1, b2, a2) || almost_point(a2, b1)) {
                if (one_inside(a1, a3, b)) {
                    return true;
                }
                continue;
            }
            if (LineIntersection(b1, b2, a1, a2)) {
                return true;
            }
        }
    }
    return false;
}

Vec NormalizeVector(Vec v) {
    const double length2 = v.x * v.x + v.y * v.y;
    if (almost(length2, 1) || length2 == 0) {
        return v;
    }
    const double length = std::sqrt(length2);
    return {v.x / length, v.y / length};
}

std::optional<double> PointDistanceAlong(Vec p, Vec s1, Vec s2, Vec normal, bool infinite) {
    const Vec n = NormalizeVector(normal);
    const Vec dir{n.y, -n.x};
    const double pdot = dot(p, dir);
    const double s1dot = dot(s1, dir);
    const double s2dot = dot(s2, dir);
    const double pn = dot(p, n);
    const double s1n = dot(s1, n);
    const double s2n = dot(s2, n);
    if (!infinite) {
        if ((pdot < s1dot || almost(pdot, s1dot)) && (pdot < s2dot || almost(pdot, s2dot))) {
            return std::nullopt;
        }
        if ((pdot > s1dot || almost(pdot, s1dot)) && (pdot > s2dot || almost(pdot, s2dot))) {
            return std::nullopt;
        }
    }
    const double distance = -(pn - s1n + (s1n - s2n) * (s1dot - pdot) / (s1dot - s2dot));
    if (!std::isfinite(distance)) {
        return std::nullopt;
    }
    return distance;
}

std::optional<double> PointDistance(Vec p, Vec s1, Vec s2, Vec normal) {
    return PointDistanceAlong(p, s1, s2, normal, false);
}

std::optional<double> ProjectionDistance(const Polygon& a, const Polygon& b, Vec direction) {
    const auto ca = closed_clone(a);
    const auto cb = closed_clone(b);
    std::optional<double> result;
    for (std::size_t k = 0; k < size_of(*cb); ++k) {
        const Vec p = at(*cb, k);
        std::optional<double> nearest;
        for (std::size_t i = 0; i + 1 < size_of(*ca); ++i) {
            const Vec s1 = at(*ca, i);
            const Vec s2 = at(*ca, i + 1);
            if (std::fabs((s2.y - s1.y) * direction.x - (s2.x - s1.x) * direction.y) <
                kNestTolerance) {
                continue;
            }
            const auto d = PointDistance(p, s1, s2, direction);
            if (d && (!nearest || *d < *nearest)) {
                nearest = d;
            }
        }
        if (nearest && (!result || *nearest > *result)) {
            result = nearest;
        }
    }
    return result;
}

std::optional<double> SegmentDistance(Vec a1, Vec a2, Vec e1, Vec e2, Vec direction) {
    const Vec d = direction;
    const Vec normal{d.y, -d.x};
    const Vec reverse{-d.x, -d.y};
    const double dot_a1 = dot(a1, normal);
    const double dot_a2 = dot(a2, normal);
    const double dot_e1 = dot(e1, normal);
    const double dot_e2 = dot(e2, normal);
    const double cross_a1 = dot(a1, d);
    const double cross_a2 = dot(a2, d);
    const double cross_e1 = dot(e1, d);
    const double cross_e2 = dot(e2, d);
    const double ab_min = std::min(dot_a1, dot_a2);
    const double ab_max = std::max(dot_a1, dot_a2);
    const double ef_min = std::min(dot_e1, dot_e2);
    const double ef_max = std::max(dot_e1, dot_e2);
    if (almost(ab_max, ef_min) || almost(ab_min, ef_max)) {
        return std::nullopt;
    }
    if (ab_max < ef_min || ab_min > ef_max) {
        return std::nullopt;
    }
    double overlap = 1;
    if (!((ab_max > ef_max && ab_min < ef_min) || (ef_max > ab_max && ef_min < ab_min))) {
        overlap = (std::min(ab_max, ef_max) - std::max(ab_min, ef_min)) /
                  (std::max(ab_max, ef_max) - std::min(ab_min, ef_min));
    }
    const double cross_e = (e1.y - a1.y) * (a2.x - a1.x) - (e1.x - a1.x) * (a2.y - a1.y);
    const double cross_f = (e2.y - a1.y) * (a2.x - a1.x) - (e2.x - a1.x) * (a2.y - a1.y);
    if (almost(cross_e, 0) && almost(cross_f, 0)) {
        const Vec ab_norm = NormalizeVector({a2.y - a1.y, a1.x - a2.x});
        const Vec ef_norm = NormalizeVector({e2.y - e1.y, e1.x - e2.x});
        if (almost(ab_norm.y * ef_norm.x - ab_norm.x * ef_norm.y, 0) && dot(ab_norm, ef_norm) < 0) {
            const double norm_dot = dot(ab_norm, d);
            if (almost(norm_dot, 0)) {
                return std::nullopt;
            }
            if (norm_dot < 0) {
                return 0.0;
            }
        }
        return std::nullopt;
    }
    std::vector<double> distances;
    // A fixed end against the moving segment, discarded when the two are moving apart.
    const auto fixed_end = [&](Vec end, double dot_end, double cross_end, Vec other) {
        if (almost(dot_end, dot_e1)) {
            distances.push_back(cross_end - cross_e1);
        } else if (almost(dot_end, dot_e2)) {
            distances.push_back(cross_end - cross_e2);
        } else if (dot_end > ef_min && dot_end < ef_max) {
            auto distance = PointDistanceAlong(end, e1, e2, reverse, false);
            if (distance && almost(*distance, 0)) {
                const auto other_distance = PointDistanceAlong(other, e1, e2, reverse, true);
                if (other_distance &&
                    (*other_distance < 0 || almost(*other_distance * overlap, 0))) {
                    distance.reset();
                }
            }
            if (distance) {
                distances.push_back(*distance);
            }
        }
    };
    const auto moving_end = [&](Vec end, double dot_end, Vec other) {
        if (dot_end > ab_min && dot_end < ab_max) {
            auto distance = PointDistanceAlong(end, a1, a2, d, false);
            if (distance && almost(*distance, 0)) {
                const auto other_distance = PointDistanceAlong(other, a1, a2, d, true);
                if (other_distance &&
                    (*other_distance < 0 || almost(*other_distance * overlap, 0))) {
                    distance.reset();
                }
            }
            if (distance) {
                distances.push_back(*distance);
            }
        }
    };
    fixed_end(a1, dot_a1, cross_a1, a2);
    fixed_end(a2, dot_a2, cross_a2, a1);
    moving_end(e1, dot_e1, e2);
    moving_end(e2, dot_e2, e1);
    if (distances.empty()) {
        return std::nullopt;
    }
    return *std::min_element(distances.begin(), distances.end());
}

std::optional<double> SlideDistance(const Polygon& a, const Polygon& b, Vec direction) {
    const auto ca = closed_clone(a);
    const auto cb = closed_clone(b);
    const Vec dir = NormalizeVector(direction);
    std::optional<double> result;
    for (std::size_t j = 0; j + 1 < size_of(*cb); ++j) {
        const Vec b1 = at(*cb, j);
        const Vec b2 = at(*cb, j + 1);
        if (almost_point(b1, b2)) {
            continue;
        }
        for (std::size_t i = 0; i + 1 < size_of(*ca); ++i) {
            const Vec a1 = at(*ca, i);
            const Vec a2 = at(*ca, i + 1);
            if (almost_point(a1, a2)) {
                continue;
            }
            const auto d = SegmentDistance(a1, a2, b1, b2, dir);
            if (d && (*d > 0 || almost(*d, 0)) && (!result || *d < *result)) {
                result = d;
            }
        }
    }
    return result;
}

bool FindStartPosition(const Polygon& a, const Polygon& b, bool inside,
                       const CQB_VemoNestPolygonList* polygons, Vec* out) {
    const auto ca = closed_clone(a);
    auto cb = closed_clone(b);
    const std::size_t na = size_of(*ca);
    if (na < 2) {
        return false;
    }
    const auto accept = [&]() { return !Intersects(*ca, *cb) && !is_point_of(*out, polygons); };
    for (std::size_t i = 0; i + 1 < na; ++i) {
        auto& record = (*ca->points)[i];
        if (record->marked != 0) {
            continue;
        }
        record->marked = 1;
        for (std::size_t j = 0; j < size_of(*cb); ++j) {
            const Vec ai = at(*ca, i);
            const auto& bj = (*cb->points)[j];
            cb->offsetX = ai.x - bj->x;
            cb->offsetY = ai.y - bj->y;
            auto flag = inside_flag(*ca, *cb);
            if (!flag) {
                return false;
            }
            *out = {cb->offsetX, cb->offsetY};
            if (*flag == inside && accept()) {
                return true;
            }
            const Vec a_next = at(*ca, i + 1);
            Vec v{a_next.x - ai.x, a_next.y - ai.y};
            const auto d1 = ProjectionDistance(*ca, *cb, v);
            const auto d2 = ProjectionDistance(*cb, *ca, {-v.x, -v.y});
            std::optional<double> d;
            if (d1 && d2) {
                d = std::min(*d1, *d2);
            } else {
                d = d1 ? d1 : d2;
            }
            if (!d || almost(*d, 0) || *d < 0) {
                continue;
            }
            const double length2 = v.x * v.x + v.y * v.y;
            if (length2 > *d * *d && !almost(length2, *d * *d)) {
                const double scale = *d / std::sqrt(length2);
                v = {v.x * scale, v.y * scale};
            }
            cb->offsetX += v.x;
            cb->offsetY += v.y;
            if (const auto moved = inside_flag(*ca, *cb)) {
                flag = moved;
            }
            *out = {cb->offsetX, cb->offsetY};
            if (*flag == inside && accept()) {
                return true;
            }
        }
    }
    return false;
}

namespace {

struct Touching {
    int kind;
    std::size_t a;
    std::size_t b;
};

}  // namespace

CQB_VemoNestPolygonList OrbitNoFitPolygon(const Polygon& a_in, const Polygon& b_in, bool inside,
                                          const std::atomic<bool>* stop) {
    CQB_VemoNestPolygonList out;
    if (size_of(a_in) < 3 || size_of(b_in) < 3 || !HasFinitePoints(a_in) ||
        !HasFinitePoints(b_in)) {
        return out;
    }
    // Clones share the point records, so marks reach the callers' polygons as described.
    auto a = a_in.Clone();
    auto b = b_in.Clone();
    a->offsetX = 0;
    a->offsetY = 0;
    b->offsetX = b_in.offsetX;
    b->offsetY = b_in.offsetY;
    const std::size_t na = size_of(*a);
    const std::size_t nb = size_of(*b);
    std::size_t low = 0;
    for (std::size_t i = 1; i < na; ++i) {
        if ((*a->points)[i]->y < (*a->points)[low]->y) {
            low = i;
        }
    }
    std::size_t high = 0;
    for (std::size_t j = 1; j < nb; ++j) {
        if ((*b->points)[j]->y > (*b->points)[high]->y) {
            high = j;
        }
    }
    for (std::size_t i = 1; i < na; ++i) {
        (*a->points)[i]->marked = 0;
    }
    for (std::size_t j = 1; j < nb; ++j) {
        (*b->points)[j]->marked = 0;
    }
    if (!inside) {
        b->offsetX = (*a->points)[low]->x - (*b->points)[high]->x;
        b->offsetY = (*a->points)[low]->y - (*b->points)[high]->y;
    } else {
        Vec start;
        if (!FindStartPosition(*a, *b, inside, nullptr, &start)) {
            return out;
        }
        b->offsetX = start.x;
        b->offsetY = start.y;
    }
    const Vec start = at(*b, 0);
    Vec reference = start;
    std::vector<Vec> traced{start};
    std::optional<Vec> previous;
    const std::size_t limit = 10 * (na + nb);
    std::vector<Touching> touchings;
    std::vector<Vec> vectors;
    for (std::size_t steps = 0; steps < limit;) {
        if (stop != nullptr && stop->load()) {
            return out;
        }
        touchings.clear();
        for (std::size_t i = 0; i < na; ++i) {
            const std::size_t ni = i + 1 == na ? 0 : i + 1;
            for (std::size_t j = 0; j < nb; ++j) {
                const std::size_t nj = j + 1 == nb ? 0 : j + 1;
                if (almost_point(at(*a, i), at(*b, j))) {
                    touchings.push_back({0, i, j});
                } else if (IsOnSegment(at(*a, i), at(*a, ni), at(*b, j))) {
                    touchings.push_back({1, ni, j});
                } else if (IsOnSegment(at(*b, j), at(*b, nj), at(*a, i))) {
                    touchings.push_back({2, i, nj});
                }
            }
        }
        vectors.clear();
        for (const Touching& t : touchings) {
            const Vec va = at(*a, t.a);
            const Vec vb = at(*b, t.b);
            const Vec prev_a = at(*a, t.a == 0 ? na - 1 : t.a - 1);
            const Vec next_a = at(*a, t.a + 1 == na ? 0 : t.a + 1);
            const Vec prev_b = at(*b, t.b == 0 ? nb - 1 : t.b - 1);
            const Vec next_b = at(*b, t.b + 1 == nb ? 0 : t.b + 1);
            if (t.kind == 0) {
                vectors.push_back({prev_a.x - va.x, prev_a.y - va.y});
                vectors.push_back({next_a.x - va.x, next_a.y - va.y});
                vectors.push_back({vb.x - prev_b.x, vb.y - prev_b.y});
                vectors.push_back({vb.x - next_b.x, vb.y - next_b.y});
            } else if (t.kind == 1) {
                vectors.push_back({va.x - vb.x, va.y - vb.y});
                vectors.push_back({prev_a.x - vb.x, prev_a.y - vb.y});
            } else {
                vectors.push_back({va.x - vb.x, va.y - vb.y});
                vectors.push_back({va.x - prev_b.x, va.y - prev_b.y});
            }
        }
        std::optional<Vec> winner;
        double best = 0;
        for (const Vec& v : vectors) {
            if (v.x == 0 && v.y == 0) {
                continue;
            }
            if (previous && dot(v, *previous) < 0) {
                const Vec u = NormalizeVector(v);
                const Vec p = NormalizeVector(*previous);
                if (std::fabs(u.y * p.x - u.x * p.y) < 0.0001) {
                    continue;
                }
            }
            const double length2 = dot(v, v);
            auto d = SlideDistance(*a, *b, v);
            double distance = 0;
            if (!d || *d * *d > length2) {
                distance = std::sqrt(length2);
            } else {
                distance = *d;
            }
            if (!winner || distance > best) {
                winner = v;
                best = distance;
            }
        }
        if (!winner || almost(best, 0)) {
            return out;
        }
        Vec t = *winner;
        previous = t;
        const double length2 = dot(t, t);
        if (length2 > best * best && !almost(length2, best * best)) {
            const double scale = best / std::sqrt(length2);
            t = {t.x * scale, t.y * scale};
        }
        reference = {reference.x + t.x, reference.y + t.y};
        if (almost_point(reference, start)) {
            break;
        }
        const bool looped = std::any_of(traced.begin(), traced.end() - 1,
                                        [&](const Vec& v) { return almost_point(v, reference); });
        if (looped) {
            break;
        }
        traced.push_back(reference);
        b->offsetX += t.x;
        b->offsetY += t.y;
        ++steps;
    }
    auto polygon = std::make_unique<Polygon>();
    polygon->AddPointList();
    for (const Vec& v : traced) {
        auto point = std::make_shared<CQB_VemoNestPoint>();
        point->x = v.x;
        point->y = v.y;
        polygon->points->push_back(std::move(point));
    }
    out.push_back(std::move(polygon));
    return out;
}
