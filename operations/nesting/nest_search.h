// One nesting pass's search: part order and rotations, the no-fit polygons of every pair and
// the greedy placement of the parts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "operations/nesting/no_fit_polygon.h"

// The nesting operation (nest.h); the search reads its polygons, cache, engine and stop flag.
class CQB_VemoObjectUtilsNest;

struct CQB_VemoNestCandidate {
    std::vector<CQB_VemoObjectUtilsNest_ObjectClipper*> partOrder;  // not owned
    std::vector<double> rotations;                                  // degrees, one per part
};

class CQB_VemoNestCandidates {
public:
    static constexpr int kMaxRotationCount = 360;

    // Sorts the operation's parts by signed area (largest part first, ties by id) and gives
    // each its rotation.
    void Initialise(CQB_VemoObjectUtilsNest* operation, int rotation_count);
    // 360 * k / count in integer division for k below count (capped); none for 0.
    static std::vector<int> Angles(int count);
    // The first shuffled angle at which the turned part fits strictly inside the material
    // bounds; 0 when none does.
    double ChooseRotation(const CQB_VemoObjectUtilsNest_ObjectClipper& part);
    // Whether the part turned by `angle` fits strictly inside the material bounds.
    bool Fits(const CQB_VemoObjectUtilsNest_ObjectClipper& part, double angle) const;
    // Swaps randomly chosen neighbours of the part order (with their rotations), about one
    // part in eight and at least one swap, times `strength`, drawing from the operation's
    // engine.
    void Perturb(int strength = 1);
    // Puts the parts in the order of `ids` with the given rotations (a pass's candidate); left
    // as it is when the ids are not the candidate's parts.
    void StartFrom(const std::vector<std::int32_t>& ids, const std::vector<double>& rotations);
    void Clear();

    std::vector<CQB_VemoObjectUtilsNest_ObjectClipper*> parts;  // not owned
    std::unique_ptr<CQB_VemoNestCandidate> candidate;
    int rotationCount = 0;
    double materialX1 = 0;
    double materialY1 = 0;
    double materialX2 = 0;
    double materialY2 = 0;
    std::mt19937* random = nullptr;  // the operation's engine, not owned
};

// The inner-fit job of every part, then its no-fit jobs against every earlier part.
std::vector<CQB_VemoNestPairJob> MakeNestPairJobs(
    const CQB_VemoObjectUtilsNest_ObjectClipper& material, const CQB_VemoNestCandidate& candidate);

struct CQB_VemoNestPlacement {
    double offsetX = 0;
    double offsetY = 0;
    std::int32_t rotation = 0;
    std::int32_t id = 0;
    CQB_VemoObjectUtilsNest_ObjectClipper* part = nullptr;  // not owned
};

class CQB_VemoNestPlacer {
public:
    // Places the parts in order (each turned in place by its rotation); a part that cannot
    // stand is skipped, and a stop keeps the placements already made.
    std::vector<CQB_VemoNestPlacement> Place(
        const std::vector<CQB_VemoObjectUtilsNest_ObjectClipper*>& parts);

    // Called before each part's placement with its index in `parts`, the parts recorded as
    // placed so far (index and turn) and the turns the part may take, its own first (the pass
    // computes the part's polygons here).
    std::function<void(std::size_t, const std::vector<std::pair<std::size_t, double>>&,
                       const std::vector<double>&)>
        beforePart;
    // Called after each placement with the number of placements made so far.
    std::function<void(std::size_t)> afterPlaced;

    const CQB_VemoObjectUtilsNest_ObjectClipper* material = nullptr;  // not owned
    std::vector<std::uint32_t> ids;                                   // one per part
    // The ids the polygon lists are stored under, one per part (none: `ids`), and where each
    // part stands, turned, from the polygon its lists were made with (none: no shift).
    std::vector<std::uint32_t> shapeIds;
    struct Shift {
        double x = 0;
        double y = 0;
    };
    std::vector<Shift> shapeShifts;
    // One per part; after Place, the turn each placed part was placed at.
    std::vector<double> rotations;
    // Other turns a part may take, with where it then stands from its shape's polygon: it is
    // placed at the turn whose best position scores lowest, its own on a tie (none: one per
    // part, or empty, and the part keeps its rotation).
    struct Turn {
        double angle = 0;
        Shift shift;
    };
    std::vector<std::vector<Turn>> otherTurns;
    CQB_VemoObjectUtilsNest* operation = nullptr;                     // not owned
};
