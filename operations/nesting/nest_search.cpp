// One nesting pass's search: candidate, pair polygons and greedy placement.
#include "operations/nesting/nest_search.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "operations/nesting/nest.h"
#include "operations/nesting/nest_layout.h"
#include "operations/nesting/nest_reach.h"
#include "operations/nesting/orbit_no_fit_polygon.h"

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

void reverse_positive(CQB_VemoNestPolygonList* list) {
    for (auto& polygon : *list) {
        if (polygon->GetArea() > 0) {
            std::reverse(polygon->points->begin(), polygon->points->end());
        }
    }
}

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;

    void add(double x, double y) {
        if (empty) {
            x1 = x2 = x;
            y1 = y2 = y;
            empty = false;
            return;
        }
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    }
};

// Truncates onto the placement grid; values beyond Clipper's range make the path unusable.
bool to_grid(double value, ClipperLib::cInt* out) {
    const double scaled = value * Polygon::kIntScale;
    constexpr double kLimit = 4.0e18;
    if (!std::isfinite(scaled) || std::fabs(scaled) > kLimit) {
        return false;
    }
    *out = static_cast<ClipperLib::cInt>(std::trunc(scaled));
    return true;
}

constexpr double kCleanDistance = 0.001;
// Shifts tried, best first, before a part is given up.
constexpr std::size_t kMaxShiftTries = 64;
// How much farther than its inner disk's reach a part must stay from a placed part's box for
// the pair to need no no-fit polygon (internal units; beyond the grid's roundings).
constexpr double kNearMargin = 2.0;
// Cells of the open-spot map per inner radius of the middle part.
constexpr double kCellsPerRadius = 8.0;

// The list a job stores, or none when the job stores nothing. Reads only the job's polygons, so
// jobs run side by side.
std::optional<CQB_VemoNestPolygonList> pair_polygons(const CQB_VemoNestPairJob& job,
                                                     std::atomic<bool>* stop) {
    const auto a = job.a->Rotated(job.key->aRotation);
    const auto b = job.b->Rotated(job.key->bRotation);
    if (job.key->inside != 0) {
        CQB_VemoNestPolygonList list = a->IsRectangle() ? RectangleInnerFitPolygon(*a, *b)
                                                        : OrbitNoFitPolygon(*a, *b, true, stop);
        reverse_positive(&list);
        return list;
    }
    CQB_VemoNestPolygonList list = MinkowskiNoFitPolygon(*a, *b);
    if (list.empty()) {
        return std::nullopt;
    }
    const double a_area = std::fabs(a->GetArea());
    const bool too_small = std::any_of(list.begin(), list.end(), [&](const auto& polygon) {
        return std::fabs(polygon->GetArea()) < a_area;
    });
    if (too_small) {
        return std::nullopt;
    }
    reverse_positive(&list);
    return list;
}

}  // namespace

void CQB_VemoObjectUtilsNest::ComputeNoFitPolygons(const std::vector<CQB_VemoNestPairJob>& jobs) {
    // Kept from an earlier pass of the run, or asked twice: the same key gives the same list.
    std::vector<const CQB_VemoNestPairJob*> todo;
    std::vector<std::string> keys;
    std::set<std::string> asked;
    for (const CQB_VemoNestPairJob& job : jobs) {
        if (job.a == nullptr || job.b == nullptr || !job.key) {
            continue;
        }
        std::string key = job.key->Text();
        if (FindPolygons(key) != nullptr || !asked.insert(key).second) {
            continue;
        }
        todo.push_back(&job);
        keys.push_back(std::move(key));
    }
    if (todo.empty()) {
        return;
    }
    std::vector<std::optional<CQB_VemoNestPolygonList>> lists(todo.size());
    std::vector<char> done(todo.size(), 0);
    const std::function<void(std::size_t)> compute = [&](std::size_t k) {
        if (stop.load()) {
            return;
        }
        try {
            lists[k] = pair_polygons(*todo[k], &stop);
        } catch (const std::exception&) {
            lists[k].reset();
        }
        done[k] = 1;
    };
    RunSideBySide(todo.size(), compute);
    // Stored in job order, as one thread would, up to the first job a stop left undone: the
    // cache's bound then keeps the same lists whatever the number of threads.
    for (std::size_t k = 0; k < todo.size() && done[k] != 0; ++k) {
        if (lists[k]) {
            StorePolygons(keys[k], std::move(*lists[k]));
        }
    }
}

void CQB_VemoNestCandidates::Initialise(CQB_VemoObjectUtilsNest* operation, int rotation_count) {
    Clear();
    rotationCount = std::clamp(rotation_count, 0, kMaxRotationCount);
    random = &operation->random;
    materialX1 = materialY1 = materialX2 = materialY2 = 0;
    if (operation->materialPolygon) {
        operation->materialPolygon->GetBounds(&materialX1, &materialY1, &materialX2, &materialY2);
    }
    std::vector<std::pair<double, Polygon*>> by_area;
    for (auto& [id, polygon] : operation->partPolygons) {
        if (polygon) {
            by_area.emplace_back(polygon->GetArea(), polygon.get());
        }
    }
    // Ties go by id so equal parts keep one order on every run.
    std::stable_sort(by_area.begin(), by_area.end(), [](const auto& l, const auto& r) {
        if (l.first != r.first) {
            return l.first < r.first;
        }
        return l.second->id < r.second->id;
    });
    candidate = std::make_unique<CQB_VemoNestCandidate>();
    for (const auto& [area, polygon] : by_area) {
        parts.push_back(polygon);
        candidate->partOrder.push_back(polygon);
        candidate->rotations.push_back(ChooseRotation(*polygon));
    }
}

std::vector<int> CQB_VemoNestCandidates::Angles(int count) {
    count = std::clamp(count, 0, kMaxRotationCount);
    std::vector<int> angles;
    for (int k = 0; k < count; ++k) {
        angles.push_back(360 * k / count);
    }
    return angles;
}

double CQB_VemoNestCandidates::ChooseRotation(const Polygon& part) {
    std::vector<int> angles = Angles(rotationCount);
    if (random != nullptr) {
        std::shuffle(angles.begin(), angles.end(), *random);
    }
    for (int angle : angles) {
        if (Fits(part, angle)) {
            return angle;
        }
    }
    return 0;
}

bool CQB_VemoNestCandidates::Fits(const Polygon& part, double angle) const {
    const auto turned = part.Rotated(angle);
    double x1, y1, x2, y2;
    turned->GetBounds(&x1, &y1, &x2, &y2);
    return materialX2 - materialX1 > x2 - x1 && materialY2 - materialY1 > y2 - y1;
}

void CQB_VemoNestCandidates::Perturb(int strength) {
    if (!candidate || random == nullptr || candidate->partOrder.size() < 2) {
        return;
    }
    auto& order = candidate->partOrder;
    auto& turns = candidate->rotations;
    const std::size_t swaps = std::max<std::size_t>(1, order.size() / 8) *
                              static_cast<std::size_t>(std::clamp(strength, 1, 64));
    std::uniform_int_distribution<std::size_t> pick(0, order.size() - 2);
    for (std::size_t k = 0; k < swaps; ++k) {
        const std::size_t at = pick(*random);
        std::swap(order[at], order[at + 1]);
        std::swap(turns[at], turns[at + 1]);
    }
    // With turns to choose from, about one part in sixteen takes another that fits.
    if (rotationCount > 1) {
        std::uniform_int_distribution<std::size_t> any(0, order.size() - 1);
        const std::size_t turned = std::max<std::size_t>(1, order.size() / 16);
        for (std::size_t k = 0; k < turned; ++k) {
            const std::size_t at = any(*random);
            turns[at] = ChooseRotation(*order[at]);
        }
    }
}

void CQB_VemoNestCandidates::StartFrom(const std::vector<std::int32_t>& ids,
                                       const std::vector<double>& rotations) {
    if (!candidate || ids.size() != candidate->partOrder.size() || rotations.size() != ids.size()) {
        return;
    }
    std::map<std::int32_t, CQB_VemoObjectUtilsNest_ObjectClipper*> by_id;
    for (auto* part : candidate->partOrder) {
        by_id[part->id] = part;
    }
    std::vector<CQB_VemoObjectUtilsNest_ObjectClipper*> order;
    for (std::int32_t id : ids) {
        auto found = by_id.find(id);
        if (found == by_id.end()) {
            return;
        }
        order.push_back(found->second);
        by_id.erase(found);
    }
    candidate->partOrder = std::move(order);
    candidate->rotations = rotations;
}

void CQB_VemoNestCandidates::Clear() {
    parts.clear();
    candidate.reset();
}

std::vector<CQB_VemoNestPairJob> MakeNestPairJobs(const Polygon& material,
                                                  const CQB_VemoNestCandidate& candidate) {
    std::vector<CQB_VemoNestPairJob> jobs;
    const auto& order = candidate.partOrder;
    for (std::size_t i = 0; i < order.size(); ++i) {
        CQB_VemoNestPairJob fit;
        fit.a = &material;
        fit.b = order[i];
        fit.key = std::make_unique<CQB_VemoNestPairKey>(
            CQB_VemoNestPairKey{-1, order[i]->id, 1, 0, candidate.rotations[i]});
        jobs.push_back(std::move(fit));
        for (std::size_t j = 0; j < i; ++j) {
            CQB_VemoNestPairJob pair;
            pair.a = order[j];
            pair.b = order[i];
            pair.key = std::make_unique<CQB_VemoNestPairKey>(CQB_VemoNestPairKey{
                order[j]->id, order[i]->id, 0, candidate.rotations[j], candidate.rotations[i]});
            jobs.push_back(std::move(pair));
        }
    }
    return jobs;
}

std::vector<CQB_VemoNestPlacement> CQB_VemoNestPlacer::Place(const std::vector<Polygon*>& parts) {
    std::vector<CQB_VemoNestPlacement> placements;
    if (operation == nullptr || parts.size() != ids.size() || parts.size() != rotations.size()) {
        return placements;
    }
    const std::vector<std::uint32_t>& keys = shapeIds.size() == ids.size() ? shapeIds : ids;
    const auto shift_of = [&](std::size_t i) {
        return shapeShifts.size() == ids.size() ? shapeShifts[i] : Shift{};
    };
    // The turns part i may take, its own first.
    const auto turns_of = [&](std::size_t i) {
        std::vector<Turn> turns{{rotations[i], shift_of(i)}};
        if (otherTurns.size() == ids.size()) {
            turns.insert(turns.end(), otherTurns[i].begin(), otherTurns[i].end());
        }
        return turns;
    };
    // Unturned copies for the other turns; the part itself is turned in place by its own.
    std::vector<std::unique_ptr<Polygon>> unturned(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == nullptr) {
            continue;
        }
        if (otherTurns.size() == ids.size() && !otherTurns[i].empty()) {
            unturned[i] = parts[i]->Rotated(0);
        }
        parts[i]->Rotate(rotations[i]);
    }

    // Parts recorded as placed, with a position or (first part without inner-fit point) none.
    struct Placed {
        std::size_t index;
        bool hasPosition;
        double x, y;
        Turn turn;
        ClipperLib::Paths region;  // the part as placed
        Box box;
    };
    // The placed part's outline on the verification grid.
    const auto region_at = [](const Polygon& part, double x, double y) {
        return NestPathRegion(PlacedNestPath(part, {0, x, y, 0}));
    };
    std::vector<Placed> placed;
    Box placed_box;
    // The largest inner disk of the parts after each: how far the clearances must be known.
    std::vector<CQB_VemoNestDisk> own_disks(parts.size());
    std::vector<double> largest_after(parts.size(), 0);
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (parts[i] != nullptr && HasFinitePoints(*parts[i])) {
            own_disks[i] = NestInnerDisk(*parts[i]);
        }
        if (i + 1 < parts.size()) {
            largest_after[i] = std::max(largest_after[i + 1], own_disks[i + 1].radius);
        }
    }
    ClipperLib::Paths material_paths;
    // The cells placed parts cover: a part needs no-fit polygons only with the placed parts
    // that an open spot of its inner disk comes near.
    CQB_VemoNestReach reach;
    if (material != nullptr && material->points != nullptr && material->points->size() >= 3) {
        material_paths.resize(1);
        material->ToIntPath(&material_paths[0]);
        double x1, y1, x2, y2;
        material->GetBounds(&x1, &y1, &x2, &y2);
        // Cells an eighth of the middle part's inner radius: finer ones would cost more than
        // the pairs they save.
        std::vector<double> radii;
        for (const CQB_VemoNestDisk& disk : own_disks) {
            radii.push_back(disk.radius);
        }
        double cell = 0;
        if (!radii.empty()) {
            std::nth_element(radii.begin(), radii.begin() + radii.size() / 2, radii.end());
            cell = radii[radii.size() / 2] / kCellsPerRadius;
        }
        reach.Reset(x1, y1, x2, y2, cell);
    }

    // Where part i stands best turned as `turn` (polygon `p`): the score of that position and
    // the shift, or nothing when it finds no room.
    struct Spot {
        double score, x, y;
    };
    // The placed parts (indices into `placed`) the part being placed may touch, and where it
    // may stand when they are not all of them (none: anywhere).
    std::vector<std::size_t> near;
    const CQB_VemoNestReach* open_spots = nullptr;
    // The inner-fit list and the no-fit list against each part in `near`, in that order;
    // nothing when one is missing. Looked up on the calling thread: a key's text goes to the
    // debug trace.
    struct Lists {
        const CQB_VemoNestPolygonList* fit = nullptr;
        std::vector<const CQB_VemoNestPolygonList*> noFits;
    };
    const auto lists_for = [&](std::size_t i, const Turn& turn) -> std::optional<Lists> {
        const auto key = static_cast<std::int32_t>(keys[i]);
        Lists lists;
        lists.fit = operation->FindPolygons(CQB_VemoNestPairKey{-1, key, 1, 0, turn.angle}.Text());
        if (lists.fit == nullptr) {
            return std::nullopt;
        }
        for (std::size_t k : near) {
            const Placed& q = placed[k];
            const CQB_VemoNestPairKey pair{static_cast<std::int32_t>(keys[q.index]), key, 0,
                                           q.turn.angle, turn.angle};
            const CQB_VemoNestPolygonList* entry = operation->FindPolygons(pair.Text());
            if (entry == nullptr) {
                return std::nullopt;
            }
            lists.noFits.push_back(entry);
        }
        return lists;
    };
    // Reads only polygons, lists and the parts placed so far, so turns are tried side by side.
    // Shifts whose inner disk `disk` of `p` stands on no open cell are left out: only the
    // parts in `near` were subtracted there, and the others would rule such shifts out.
    const auto best_spot = [&](const Polygon& p, const CQB_VemoNestDisk& disk,
                               const Lists& lists) -> std::optional<Spot> {
        const CQB_VemoNestPolygonList* fit_list = lists.fit;
        const std::vector<const CQB_VemoNestPolygonList*>& no_fits = lists.noFits;
        const double p0x = p.points->front()->x;
        const double p0y = p.points->front()->y;
        double px1, py1, px2, py2;
        p.GetBounds(&px1, &py1, &px2, &py2);
        if (placed.empty()) {
            bool found = false;
            double best_x = 0, best_y = 0;
            for (const auto& fit : *fit_list) {
                for (const auto& v : *fit->points) {
                    if (!found || v->x < best_x) {
                        best_x = v->x;
                        best_y = v->y;
                        found = true;
                    }
                }
            }
            if (!found || !std::isfinite(best_x) || !std::isfinite(best_y)) {
                return std::nullopt;
            }
            return Spot{2 * (px2 - px1) + (py2 - py1), best_x - p0x, best_y - p0y};
        }
        ClipperLib::Paths united;
        ClipperLib::Paths free_paths;
        try {
            ClipperLib::Clipper clipper;
            bool any_subject = false;
            for (std::size_t k = 0; k < near.size(); ++k) {
                const Placed& q = placed[near[k]];
                // The list was made against the placed part's shape, not the part itself.
                const Shift moved = q.turn.shift;
                for (const auto& nfp : *no_fits[k]) {
                    ClipperLib::Path path;
                    bool usable = true;
                    for (const auto& v : *nfp->points) {
                        ClipperLib::IntPoint ip;
                        if (!to_grid(v->x + moved.x + q.x, &ip.X) ||
                            !to_grid(v->y + moved.y + q.y, &ip.Y)) {
                            usable = false;
                            break;
                        }
                        path.push_back(ip);
                    }
                    if (!usable) {
                        continue;
                    }
                    ClipperLib::CleanPolygon(path, kCleanDistance);
                    if (path.size() > 2 && std::fabs(ClipperLib::Area(path)) > 1) {
                        clipper.AddPath(path, ClipperLib::ptSubject, true);
                        any_subject = true;
                    }
                }
            }
            // Clipper reports a run without edges as a failure; nothing to unite is no failure.
            if (any_subject && !clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                                                ClipperLib::pftNonZero)) {
                return std::nullopt;
            }
            clipper.Clear();
            clipper.AddPaths(united, ClipperLib::ptClip, true);
            for (const auto& fit : *fit_list) {
                ClipperLib::Path path;
                fit->ToIntPath(&path);
                clipper.AddPath(path, ClipperLib::ptSubject, true);
            }
            if (!clipper.Execute(ClipperLib::ctDifference, free_paths, ClipperLib::pftNonZero,
                                 ClipperLib::pftNonZero)) {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
        std::vector<Spot> shifts;
        for (ClipperLib::Path& path : free_paths) {
            ClipperLib::CleanPolygon(path, kCleanDistance);
            if (path.size() < 3 || std::fabs(ClipperLib::Area(path)) < 1) {
                continue;
            }
            for (const ClipperLib::IntPoint& v : path) {
                const double sx = static_cast<double>(v.X) / Polygon::kIntScale - p0x;
                const double sy = static_cast<double>(v.Y) / Polygon::kIntScale - p0y;
                if (open_spots != nullptr && !open_spots->OpenAt(disk.x + sx, disk.y + sy)) {
                    continue;
                }
                Box box = placed_box;
                box.add(px1 + sx, py1 + sy);
                box.add(px2 + sx, py2 + sy);
                shifts.push_back({2 * (box.x2 - box.x1) + (box.y2 - box.y1), sx, sy});
            }
        }
        // Best first: the lowest score, ties within 1e-9 to the smaller x, then Clipper's order.
        std::stable_sort(shifts.begin(), shifts.end(), [](const Spot& l, const Spot& r) {
            if (std::fabs(l.score - r.score) >= 1e-9) {
                return l.score < r.score;
            }
            return l.x < r.x;
        });
        // Corners of the free region where no-fit polygons cross are rounded onto the grid, which
        // may put the part a fraction of a step into a neighbour: such a corner is stepped outward
        // to the nearest grid point where the part shares no area with any other and stays on
        // the material; a shift with none gives way to the next best.
        const auto clear_at = [&](double x, double y) {
            const ClipperLib::Paths mine = region_at(p, x, y);
            if (!material_paths.empty() && !NestPathsInside(mine, material_paths)) {
                return false;
            }
            for (const Placed& q : placed) {
                if (q.hasPosition && NestPathsMeet(mine, q.region)) {
                    return false;
                }
            }
            return true;
        };
        constexpr int kSteps[][2] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                     {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const double step = 1.0 / Polygon::kIntScale;
        const std::size_t tries = std::min<std::size_t>(shifts.size(), kMaxShiftTries);
        for (std::size_t t = 0; t < tries; ++t) {
            for (const auto& d : kSteps) {
                const double x = shifts[t].x + d[0] * step;
                const double y = shifts[t].y + d[1] * step;
                if (clear_at(x, y)) {
                    return Spot{shifts[t].score, x, y};
                }
            }
        }
        return std::nullopt;
    };

    // Whether the inner fit of part i at each of its first `tried` turns and its no-fit lists
    // with every placed part are kept already.
    const auto all_kept = [&](std::size_t i, const std::vector<Turn>& turns, std::size_t tried) {
        const auto key = static_cast<std::int32_t>(keys[i]);
        for (std::size_t t = 0; t < tried; ++t) {
            if (operation->FindPolygons(
                    CQB_VemoNestPairKey{-1, key, 1, 0, turns[t].angle}.Text()) == nullptr) {
                return false;
            }
            for (const Placed& q : placed) {
                const CQB_VemoNestPairKey pair{static_cast<std::int32_t>(keys[q.index]), key, 0,
                                               q.turn.angle, turns[t].angle};
                if (q.hasPosition && operation->FindPolygons(pair.Text()) == nullptr) {
                    return false;
                }
            }
        }
        return true;
    };
    // Placed parts up to this one are on the map (covered when a part first needs the map).
    std::size_t covered = 0;
    std::vector<std::pair<std::size_t, double>> placed_turns;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (operation->stop.load()) {
            break;
        }
        const std::vector<Turn> turns = turns_of(i);
        Polygon* own = parts[i];
        const bool usable = own != nullptr && HasFinitePoints(*own);
        std::vector<std::unique_ptr<Polygon>> turned(turns.size());
        std::size_t tried = 1;
        for (; usable && tried < turns.size() && unturned[i]; ++tried) {
            turned[tried] = unturned[i]->Rotated(turns[tried].angle);
        }
        // The placed parts an open spot of the part's smallest inner disk (over its turns) comes
        // within reach of; all of them when the cells tell nothing.
        std::vector<CQB_VemoNestDisk> disks(tried);
        double radius = std::numeric_limits<double>::infinity();
        double disk_reach = 0;
        for (std::size_t t = 0; usable && t < tried; ++t) {
            disks[t] = t == 0 ? own_disks[i] : NestInnerDisk(*turned[t]);
            radius = std::min(radius, disks[t].radius);
            disk_reach = std::max(disk_reach, disks[t].reach);
        }
        const double margin = disk_reach + kNearMargin;
        // With every list already kept (a later pass of the run) the map would save nothing.
        bool bounded = usable && operation->boundNoFitPairs && !placed_box.empty &&
                       !all_kept(i, turns, tried);
        if (bounded) {
            for (; covered < placed.size(); ++covered) {
                const Placed& q = placed[covered];
                if (q.hasPosition) {
                    reach.Cover(*parts[q.index], q.x, q.y, largest_after[q.index]);
                }
            }
            bounded = reach.Open(radius, placed_box.x1, placed_box.y1, placed_box.x2,
                                 placed_box.y2, margin);
        }
        open_spots = bounded ? &reach : nullptr;
        near.clear();
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const Box& b = placed[k].box;
            if (placed[k].hasPosition &&
                (!bounded || reach.AnyOpen(b.x1 - margin, b.y1 - margin, b.x2 + margin,
                                           b.y2 + margin))) {
                near.push_back(k);
            }
        }
        if (beforePart) {
            placed_turns.clear();
            for (std::size_t k : near) {
                placed_turns.emplace_back(placed[k].index, placed[k].turn.angle);
            }
            std::vector<double> angles;
            for (const Turn& turn : turns) {
                angles.push_back(turn.angle);
            }
            beforePart(i, placed_turns, angles);
            if (operation->stop.load()) {
                break;
            }
        }
        if (!usable) {
            continue;
        }
        // The turns are tried side by side; the first with the lowest score wins, so a part
        // keeps its own unless another does better, whatever the number of threads.
        std::vector<std::optional<Lists>> lists(turns.size());
        for (std::size_t t = 0; t < tried; ++t) {
            lists[t] = lists_for(i, turns[t]);
        }
        std::vector<std::optional<Spot>> spots(tried);
        operation->RunSideBySide(tried, [&](std::size_t t) {
            if (!lists[t]) {
                return;
            }
            try {
                spots[t] = best_spot(t == 0 ? *own : *turned[t], disks[t], *lists[t]);
            } catch (const std::exception&) {
                spots[t].reset();
            }
        });
        std::optional<Spot> best;
        std::size_t best_turn = 0;
        for (std::size_t t = 0; t < tried; ++t) {
            if (spots[t] && (!best || spots[t]->score < best->score - 1e-9)) {
                best = spots[t];
                best_turn = t;
            }
        }
        std::unique_ptr<Polygon> best_polygon = std::move(turned[best_turn]);
        if (!best) {
            if (placed.empty() && lists[0]) {
                // A first part without inner-fit point: the next part is no longer the first.
                placed.push_back({i, false, 0, 0, turns[0], {}, {}});
            }
            continue;
        }
        if (best_polygon) {
            // The part takes the turn it is placed with.
            own->SetMovedPoints(*best_polygon, 0, 0);
            own->rotation = turns[best_turn].angle;
        }
        const Turn& turn = turns[best_turn];
        rotations[i] = turn.angle;
        Box box;
        for (const auto& v : *own->points) {
            box.add(v->x + best->x, v->y + best->y);
            placed_box.add(v->x + best->x, v->y + best->y);
        }
        placed.push_back(
            {i, true, best->x, best->y, turn, region_at(*own, best->x, best->y), box});
        placements.push_back({best->x, best->y, static_cast<std::int32_t>(std::trunc(turn.angle)),
                              static_cast<std::int32_t>(ids[i]), own});
        if (afterPlaced) {
            afterPlaced(placements.size());
        }
    }
    return placements;
}
