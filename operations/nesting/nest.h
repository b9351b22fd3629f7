// The nest operation: arranges design objects on a material area without overlaps. Object steps
// (outline shapes, preview copies, applying the result) run on the thread that owns the design
// objects; the polygon passes run on a worker and read only polygons.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "operations/nesting/nest_layout.h"
#include "operations/nesting/nest_search.h"
#include "operations/nesting/nest_workers.h"
#include "operations/nesting/no_fit_polygon.h"
#include "operations/object_utils_base.h"

class CQB_VemoDocument;
class CQB_VemoObject;

struct CQB_VemoNestSettings {
    std::int32_t reserved = 50;
    std::int32_t fitThreshold = 10;  // below 20 convex outlines, else concave
    double spacing = 0.1;            // inches
    std::int32_t rotationCount = 4;
    std::int32_t candidateCount = 10;
    std::int32_t variationPercent = 10;
    double curveTolerance = 0.3;
    std::uint8_t ungroup = 0;
    std::uint8_t useHoles = 0;
    std::uint8_t useConcave = 0;
    std::uint8_t newPage = 0;
    std::uint8_t perColourPages = 0;
    std::uint8_t selectionOnly = 0;
    double materialWidth = 1.0;  // inches
    double materialHeight = 1.0;
    CQB_VemoObject* materialShape = nullptr;  // not owned
    std::uint8_t changed = 0;
};

struct CQB_VemoNestPartRecord {
    CQB_VemoObject* source = nullptr;  // not owned; reached only through `sourceId`
    std::uint32_t sourceId = 0;
    CQB_VemoObject* outline = nullptr;  // the part's outline shape (the part list owns it)
    std::unique_ptr<CQB_VemoObject> previewCopy;
    double offsetX = 0;  // internal units
    double offsetY = 0;
    std::int32_t rotation = 0;  // whole degrees
};

// What a run tells the progress window.
struct CQB_VemoNestProgressReport {
    std::int32_t pass = 0;
    std::int32_t passLimit = 0;  // 0: no pass limit, the budget ends the run
    std::int32_t placed = 0;  // placements made so far in this pass
    std::int32_t partCount = 0;
    std::int32_t bestPlaced = 0;
    double bestDensity = 0;
    double elapsedSeconds = 0;
};

// Implemented by the nest dialog. Called on the worker; an implementation must not block.
class CQB_VemoNestProgress {
public:
    virtual ~CQB_VemoNestProgress() = default;
    virtual void Report(const CQB_VemoNestProgressReport& report) = 0;
};

class CQB_VemoObjectUtilsNest : public CQB_VemoObjectUtilsBase {
public:
    static constexpr std::int32_t kMaxRotationCount = 360;
    static constexpr double kMaxMaterialInches = 1000.0;
    // Points the no-fit cache may hold; beyond it polygons are computed, used and dropped.
    static constexpr std::size_t kCachePointLimit = 4'000'000;

    // Why a pass placed nothing although it had parts.
    enum Refusal : std::int32_t { kRefusalNone = 0, kRefusalSpacing = 1, kRefusalMaterial = 2 };

    CQB_VemoObjectUtilsNest();
    ~CQB_VemoObjectUtilsNest() override;

    void Reset() override;
    void ResetRun();
    // The settings with the counts clamped; `refusal` tells whether a pass may run with them.
    static CQB_VemoNestSettings CheckSettings(const CQB_VemoNestSettings& settings,
                                              Refusal* refusal);

    // Chooses the sources and builds their outlines (the object thread).
    void PrepareSources(const CQB_VemoNestSettings& settings);
    // One pass: BeginPass, RunPass and EndPass on the calling thread.
    bool Nest(const CQB_VemoNestSettings& settings);

    // The object steps before the passes (the object thread): part outlines, preview copies,
    // the material and the paths the polygons are built from. False when nothing can be placed.
    bool BeginPass(const CQB_VemoNestSettings& settings);
    // One polygon pass (any thread; reads no design object). The layout is verified.
    CQB_VemoNestLayout RunPass(std::int32_t passNumber = 1,
                               CQB_VemoNestProgress* progress = nullptr,
                               std::int32_t passLimit = 1);
    // Later passes of the run search around the last pass's part order and rotations.
    void SearchFromLastPass();
    // The layout EndPass applies to the preview objects.
    void SetLayout(const CQB_VemoNestLayout& layout);
    const CQB_VemoNestLayout& GetLayout() const { return layout_; }
    // Turns and moves the preview objects as the layout says and fills the unplaced list (the
    // object thread).
    void EndPass();

    bool HasUnplacedParts() const;
    bool WasStopped() const;
    // Applies the last layout to the source objects; the document is not read.
    bool ApplyPlacements(CQB_VemoDocument* document);
    CQB_VemoNestPartRecord* FindPartRecord(const CQB_VemoObject* outline);
    void Destroy();

    // Search side (nest_search.cpp).
    void ComputeNoFitPolygons(const std::vector<CQB_VemoNestPairJob>& jobs);
    // Calls task(i) for every i below count on the operation's workers and the calling thread
    // (count 1: on the calling thread alone).
    void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& task);
    // The cached or transient list under the key; null when none was stored.
    const CQB_VemoNestPolygonList* FindPolygons(const std::string& key) const;
    void StorePolygons(const std::string& key, CQB_VemoNestPolygonList list);
    void ClearPolygonCache();

    std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> materialPolygon;
    // Part id to part polygon (turned by the placement of the current pass).
    std::map<std::int32_t, std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>> partPolygons;
    CQB_VemoNestPolygonCache cache;
    // Lists that did not fit under the cache's bound; dropped before the next part is placed.
    CQB_VemoNestPolygonCache transientCache;
    std::size_t cachePoints = 0;
    std::size_t cachePointLimit = kCachePointLimit;
    // Seeded with `seed` at the start of a run; later passes continue its draws.
    std::mt19937 random{1};
    std::uint32_t seed = 1;
    std::atomic<bool> stop{false};
    // Keeps the no-fit polygons from pass to pass within a run.
    bool keepNoFitCache = true;
    // How far a later pass's order strays from the best so far (the run raises it while passes
    // find nothing better).
    std::int32_t searchStrength = 1;
    // Threads that compute a part's missing no-fit polygons, the calling one included; 0 takes
    // one per hardware thread. The layout does not depend on it.
    unsigned workerCount = 0;
    // A part's no-fit polygons are computed only with the placed parts that a spot with room for
    // it comes near; off, with every placed part. The layout is the same wherever the others
    // could not have changed a placement.
    bool boundNoFitPairs = true;

    // Part index to outline shape; after a pass it holds the unplaced parts.
    std::map<std::int32_t, CQB_VemoObject*> partIndexMap;
    std::unique_ptr<CQB_VemoObject> materialShape;
    CQB_VemoNestCandidates candidates;
    ObjectList sourceList;
    ObjectList unplacedList;
    // Outline shapes of the current pass in source order, with their records.
    std::vector<std::unique_ptr<CQB_VemoObject>> partList;
    std::vector<CQB_VemoNestPartRecord> partRecords;
    ObjectList previewList;

    struct PreparedOutline {
        CQB_VemoObject* source = nullptr;  // not owned
        std::uint32_t sourceId = 0;
        std::unique_ptr<CQB_VemoObject> outline;
        // The spacing the outline was built for: its growth covers the source at that spacing.
        double spacing = 0;
    };
    // In source order; kept from pass to pass.
    std::vector<PreparedOutline> preparedOutlines;
    std::uint8_t prepared = 0;
    std::uint8_t ungroupCopy = 0;
    std::uint8_t selectionOnlyCopy = 0;
    CQB_VemoNestSettings settings;
    Refusal refusal = kRefusalNone;

    // The unturned part polygons by part index and the material polygon of the current run
    // (built by the first pass).
    std::vector<const CQB_VemoObjectUtilsNest_ObjectClipper*> BasePolygons() const;
    const CQB_VemoObjectUtilsNest_ObjectClipper* BaseMaterial() const { return baseMaterial_.get(); }
    // The first part this part is a moved copy of (the part itself when none is); a copy's
    // polygon is that part's moved, and it shares that part's no-fit polygons.
    std::int32_t ShapeOf(std::int32_t part) const;

    // The drawn nodes of a part: kinds (with sub-path and object marks) and the x, y steps from
    // the first node.
    struct CopySignature {
        std::vector<std::int32_t> kinds;
        std::vector<double> steps;
        double firstX = 0;
        double firstY = 0;
    };

    // The outline shape of an object: its hull, or none (null).
    std::unique_ptr<CQB_VemoObject> BuildPartOutline(CQB_VemoObject* object, bool strict) const;

private:
    // Unturned part polygons by part index, built once per run from the collected paths.
    std::vector<std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>> basePolygons_;
    std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> baseMaterial_;
    bool polygonsBuilt_ = false;
    // Part index to the part it copies (itself when none) and the move from that part.
    std::vector<std::int32_t> copyOf_;
    struct CopyShift {
        double x = 0;
        double y = 0;
    };
    std::vector<CopyShift> copyShifts_;
    std::unique_ptr<tarnix::operations::WorkerPool> workers_;
    // The candidate of the last pass, and the one later passes start from (the best so far).
    std::vector<std::int32_t> lastOrder_;
    std::vector<double> lastRotations_;
    std::vector<std::int32_t> searchStartOrder_;
    std::vector<double> searchStartRotations_;
    CQB_VemoNestLayout layout_;
    std::chrono::steady_clock::time_point runStart_{};

    void build_polygons();
    void find_copies();
    CQB_VemoObject* find_live_source(const CQB_VemoNestPartRecord& record) const;
};

// Passes of one nest run on the calling thread (the dialog's worker): a pass, then more until
// the time budget, the user's Stop or (when one is set) the pass limit ends the run; each pass
// after the first tries an order near the best layout's. The best layout wins: most parts,
// then the shortest used length, then the lowest score, then the earlier pass. The stop flag
// ends the run early; a pass cut short keeps the placements it made.
class CQB_VemoNestRun {
public:
    static constexpr std::int32_t kMaxPassLimit = 1000;

    // Runs after the operation's BeginPass; hands the best layout to the operation (for its
    // EndPass) and returns it.
    CQB_VemoNestLayout Run(CQB_VemoObjectUtilsNest& operation);

    std::chrono::milliseconds budget{5000};
    std::int32_t passLimit = 0;  // 0: passes until the budget or Stop
    // Ends the run with the first pass that places every part instead of searching on for a
    // denser layout.
    bool endWhenAllPlaced = false;
    CQB_VemoNestProgress* progress = nullptr;  // not owned

    // Figures of the last run.
    std::int32_t passesCompleted = 0;
    double secondsToBest = 0;
    double seconds = 0;
    std::int32_t verificationFailures = 0;
};
