// The nest operation: sources and their hull outlines, the object and polygon stages of a pass,
// the run of passes and the application of the result.
#include "operations/nesting/nest.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>

#include "document/objects/child_batch.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "operations/clipper_adapter.h"
#include "operations/groups.h"
#include "operations/hull.h"
#include "operations/object_services.h"

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;
using Clock = std::chrono::steady_clock;
using CopySignature = CQB_VemoObjectUtilsNest::CopySignature;

// Node positions of two copies agree this closely (internal units) after the move.
constexpr double kCopyTolerance = 1e-7;

// Growths of a part's outline past its source tried in turn, in steps of the polygon grid (100
// per unit), and the miter limit of that growth. Most parts need the least: the spacing setting,
// not this growth, keeps parts apart. A sharp tip needs more, since the polygon's cleaning may
// cut up to 14 steps off the corners its growth squares.
constexpr double kOutlineGrowthSteps[] = {10.0, 14.0, 18.0, 24.0, 32.0, 48.0};
constexpr double kOutlineMiterLimit = 4.0;
// The part polygon stands at least this far (grid steps) past its source: the layout check
// rounds each placed polygon onto the nest grid (up to 0.071 off), so sources of polygons it
// finds apart stay apart.
constexpr double kPolygonSlackSteps = 8.0;
// Passes without a better layout before a run's search strays one step further, and how far
// it may stray (times the usual number of swaps).
constexpr std::int32_t kStalePasses = 50;
constexpr std::int32_t kMaxSearchStrength = 4;
// Searching passes whose parts may take other turns: every so many.
constexpr std::int32_t kTurnTrialEvery = 2;
// Progress is reported at most this often within a pass (and once at its end).
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// Draws as a plain line in the preview.
void make_plain_line(CQB_VemoObject* object) {
    object->SetFillType(kFillNone);
    object->SetStrokeColor(CQB_Color::Black());
}

// A copy of the object converted to plain shapes, its transforms folded into its paths.
std::unique_ptr<CQB_VemoObject> converted_copy(CQB_VemoObject& object, bool leave_out_images) {
    auto copy = tarnix::operations::convert_to_shape(object, tarnix::operations::kSelectNormal,
                                                     leave_out_images);
    if (copy) {
        copy->ApplyIdentity(2);
    }
    return copy;
}

std::size_t point_count(const CQB_VemoNestPolygonList& list) {
    std::size_t count = 0;
    for (const auto& polygon : list) {
        if (polygon && polygon->points != nullptr) {
            count += polygon->points->size();
        }
    }
    return count;
}

// Closed outlines of the object and its descendants, each normalised on its own (even-odd), so
// that the non-zero rule unites them.
void collect_outlines(CQB_VemoObject* object, ClipperLib::Clipper* clipper) {
    for (const auto& child : object->children) {
        collect_outlines(child.get(), clipper);
    }
    tarnix::operations::IntPolygons closed, open, simple;
    ClipperConvertObject(object, &closed, &open, CQB_VemoClipperOptions{});
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
    clipper->AddPaths(simple, ClipperLib::ptSubject, true);
}

// True when no area of `paths` lies outside `around` (false too when Clipper fails).
bool leaves_nothing_outside(const tarnix::operations::IntPolygons& paths,
                            const tarnix::operations::IntPolygons& around) {
    tarnix::operations::IntPolygons left;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.AddPaths(around, ClipperLib::ptClip, true);
    if (!clipper.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero,
                         ClipperLib::pftNonZero)) {
        return false;
    }
    return std::all_of(left.begin(), left.end(),
                       [](const auto& path) { return ClipperLib::Area(path) == 0; });
}

// Whether the outline shape, read back as paths, holds `source`, and the part polygon the nest
// builds from it (grown by `growth` inches) holds `slack`, the source grown a little.
bool outline_covers(CQB_VemoObject& outline, const tarnix::operations::IntPolygons& source,
                    const tarnix::operations::IntPolygons& slack, double growth) {
    tarnix::operations::IntPolygons drawn;
    {
        ClipperLib::Clipper clipper;
        collect_outlines(&outline, &clipper);
        if (!clipper.Execute(ClipperLib::ctUnion, drawn, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero) ||
            !leaves_nothing_outside(source, drawn)) {
            return false;
        }
    }
    Polygon polygon;
    if (!polygon.BuildFromShape(&outline, growth) || polygon.points == nullptr) {
        return false;
    }
    ClipperLib::Path covering;
    const double scale = tarnix::operations::kPolygonScale;
    for (const auto& p : *polygon.points) {
        covering.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p->x * scale)),
                              static_cast<ClipperLib::cInt>(std::llround(p->y * scale)));
    }
    return leaves_nothing_outside(slack, {covering});
}

// The hull joins points sampled along the source, so it may cut across a corner between two
// samples or the bulge of a curve: united with the source's own outline, holes left out, it
// contains the source. The part polygon rounds that onto the nest's ten times coarser grid and
// drops corners within 1.415 of its steps of the line through their neighbours, so the union is
// grown a little: the least of the tried growths whose outline holds the source and whose
// polygon (grown by `growth` inches, half the spacing) holds it with some slack. The hull stays
// when the union fails.
std::unique_ptr<CQB_VemoObject> containing_outline(std::unique_ptr<CQB_VemoObject> hull,
                                                   CQB_VemoObject* source, double growth) {
    if (!hull || source == nullptr) {
        return hull;
    }
    tarnix::operations::IntPolygons united;
    tarnix::operations::IntPolygons own;
    try {
        ClipperLib::Clipper clipper;
        collect_outlines(source, &clipper);
        if (clipper.Execute(ClipperLib::ctUnion, own, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero)) {
            std::erase_if(own, [](const auto& polygon) { return !ClipperLib::Orientation(polygon); });
        }
        collect_outlines(hull.get(), &clipper);
        if (!clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero)) {
            return hull;
        }
        std::erase_if(united,
                      [](const auto& polygon) { return !ClipperLib::Orientation(polygon); });
    } catch (const std::exception&) {
        return hull;
    }
    tarnix::operations::IntPolygons slack;
    try {
        ClipperLib::ClipperOffset grow;
        grow.AddPaths(own, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        grow.Execute(slack, kPolygonSlackSteps);
    } catch (const std::exception&) {
        return hull;
    }
    std::unique_ptr<CQB_VemoObject> outline;
    for (const double steps : kOutlineGrowthSteps) {
        tarnix::operations::IntPolygons grown;
        try {
            ClipperLib::ClipperOffset grow(kOutlineMiterLimit);
            grow.AddPaths(united, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            grow.Execute(grown, steps);
        } catch (const std::exception&) {
            return hull;
        }
        outline = ClipperPolygonsToShape(grown, CQB_VemoClipperOptions{});
        if (!outline) {
            return hull;
        }
        outline->UpdateBoundsFromPaths();
        bool covers = false;
        try {
            covers = outline_covers(*outline, own, slack, growth);
        } catch (const std::exception&) {
            covers = false;
        }
        if (covers) {
            break;
        }
    }
    return outline;
}

// The nodes of an object and its descendants, in order, as steps from the first node.
bool collect_signature(CQB_VemoObject& object, CopySignature* out) {
    if (CQB_VemoPathList* list = object.GetEffectivePathList(kEffectiveAll)) {
        for (const auto& sub_path : list->subPaths) {
            if (!sub_path) {
                continue;
            }
            out->kinds.push_back(sub_path->closed ? -1 : -2);
            for (const auto& node : sub_path->nodes) {
                if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
                    return false;
                }
                if (out->steps.empty()) {
                    out->firstX = node->x;
                    out->firstY = node->y;
                }
                out->kinds.push_back(node->kind);
                out->steps.push_back(node->x - out->firstX);
                out->steps.push_back(node->y - out->firstY);
            }
        }
    }
    out->kinds.push_back(-3);
    for (const auto& child : object.children) {
        if (!collect_signature(*child, out)) {
            return false;
        }
    }
    out->kinds.push_back(-4);
    return true;
}

bool copy_signature(CQB_VemoObject* object, CopySignature* out) {
    *out = {};
    return object != nullptr && collect_signature(*object, out) && !out->steps.empty();
}

bool has_sub_paths(CQB_VemoObject& object) {
    const CQB_VemoPathList* list = object.GetEffectivePathList(kEffectiveAll);
    return list != nullptr && !list->subPaths.empty();
}

// The turn of the polygons: (x cos a - y sin a, x sin a + y cos a).
void turn_point(double angle, double* x, double* y) {
    const double a = angle * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double tx = *x * c - *y * s;
    *y = *x * s + *y * c;
    *x = tx;
}

bool reachable(CQB_VemoObject* root, const CQB_VemoObject* object, std::uint32_t id) {
    if (root == nullptr) {
        return false;
    }
    if (root == object && root->GetId() == id) {
        return true;
    }
    return CQB_VemoObject::FindObjectById(root, id) == object;
}

}  // namespace

CQB_VemoObjectUtilsNest::CQB_VemoObjectUtilsNest() {
    changed = 1;
}

CQB_VemoObjectUtilsNest::~CQB_VemoObjectUtilsNest() {
    Destroy();
}

void CQB_VemoObjectUtilsNest::Destroy() {
    Reset();
    preparedOutlines.clear();
    prepared = 0;
}

void CQB_VemoObjectUtilsNest::Reset() {
    CQB_VemoObjectUtilsBase::Reset();
    ResetRun();
    partList.clear();
    previewList.clear();
    layout_ = {};
}

void CQB_VemoObjectUtilsNest::ResetRun() {
    stop = false;
    materialShape.reset();
    materialPolygon.reset();
    baseMaterial_.reset();
    unplacedList.clear();
    partIndexMap.clear();
    partPolygons.clear();
    basePolygons_.clear();
    copyOf_.clear();
    copyShifts_.clear();
    lastOrder_.clear();
    lastRotations_.clear();
    searchStartOrder_.clear();
    searchStartRotations_.clear();
    polygonsBuilt_ = false;
    ClearPolygonCache();
    partRecords.clear();
    candidates.Clear();
}

void CQB_VemoObjectUtilsNest::ClearPolygonCache() {
    cache.clear();
    transientCache.clear();
    cachePoints = 0;
}

const CQB_VemoNestPolygonList* CQB_VemoObjectUtilsNest::FindPolygons(const std::string& key) const {
    auto entry = cache.find(key);
    if (entry != cache.end()) {
        return &entry->second;
    }
    entry = transientCache.find(key);
    return entry != transientCache.end() ? &entry->second : nullptr;
}

void CQB_VemoObjectUtilsNest::StorePolygons(const std::string& key, CQB_VemoNestPolygonList list) {
    const std::size_t count = point_count(list);
    if (auto old = cache.find(key); old != cache.end()) {
        cachePoints -= std::min(cachePoints, point_count(old->second));
        cache.erase(old);
    }
    if (cachePoints + count <= cachePointLimit) {
        cachePoints += count;
        cache[key] = std::move(list);
    } else {
        transientCache[key] = std::move(list);
    }
}

CQB_VemoNestSettings CQB_VemoObjectUtilsNest::CheckSettings(const CQB_VemoNestSettings& given,
                                                            Refusal* refusal) {
    CQB_VemoNestSettings checked = given;
    checked.rotationCount = std::clamp(given.rotationCount, 0, kMaxRotationCount);
    checked.fitThreshold = std::clamp(given.fitThreshold, 0, 100);
    Refusal why = kRefusalNone;
    if (!std::isfinite(given.spacing) || given.spacing < 0) {
        why = kRefusalSpacing;
    }
    const auto size_ok = [](double v) {
        return std::isfinite(v) && v > 0 && v <= kMaxMaterialInches;
    };
    if (given.materialShape == nullptr &&
        (!size_ok(given.materialWidth) || !size_ok(given.materialHeight))) {
        why = kRefusalMaterial;
    }
    if (refusal != nullptr) {
        *refusal = why;
    }
    return checked;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsNest::BuildPartOutline(CQB_VemoObject* object,
                                                                          bool strict) const {
    if (object == nullptr) {
        return nullptr;
    }
    if (object->children.empty() && !has_sub_paths(*object)) {
        if (strict) {
            return nullptr;
        }
        return converted_copy(*object, false);
    }
    auto copy = converted_copy(*object, object->ExcludesImages());
    if (!copy) {
        return nullptr;
    }
    CQB_VemoObjectUtilsHull hull;
    std::unique_ptr<CQB_VemoObject> outline;
    hull.AddObject(copy.get(), 0);
    if (settings.fitThreshold < 20) {
        outline = hull.ConvexHull();
    } else {
        hull.concavity = std::min(120 - settings.fitThreshold, 90);
        outline = hull.ConcaveHull();
    }
    return containing_outline(std::move(outline), copy.get(), settings.spacing * 0.5);
}

void CQB_VemoObjectUtilsNest::PrepareSources(const CQB_VemoNestSettings& given) {
    settings = CheckSettings(given, &refusal);
    if (settings.ungroup != ungroupCopy) {
        preparedOutlines.clear();
        ungroupCopy = settings.ungroup;
    }
    partList.clear();
    partRecords.clear();
    previewList.clear();

    ObjectList chosen;
    if (settings.ungroup) {
        CollectLeafDescendants(&chosen, 0);
    } else {
        chosen = leafObjects;
    }
    sourceList.clear();
    for (CQB_VemoObject* object : chosen) {
        if (object == nullptr || !object->IsVisible()) {
            continue;
        }
        if (settings.selectionOnly && !object->IsSelected()) {
            continue;
        }
        sourceList.push_back(object);
    }
    // Outlines of sources no longer chosen go; the rest follow the source order.
    std::vector<PreparedOutline> outlines;
    for (CQB_VemoObject* source : sourceList) {
        auto outline = BuildPartOutline(source, true);
        if (!outline) {
            continue;
        }
        make_plain_line(outline.get());
        outlines.push_back({source, source->GetId(), std::move(outline), settings.spacing});
    }
    preparedOutlines = std::move(outlines);
    prepared = 1;
    selectionOnlyCopy = settings.selectionOnly;
}

bool CQB_VemoObjectUtilsNest::BeginPass(const CQB_VemoNestSettings& given) {
    settings = CheckSettings(given, &refusal);
    ResetRun();
    previewList.clear();
    partList.clear();
    layout_ = {};
    random.seed(seed);
    runStart_ = Clock::now();

    // Step 2: one outline shape per source, in source order.
    for (CQB_VemoObject* source : sourceList) {
        PreparedOutline* prepared_outline = nullptr;
        for (PreparedOutline& entry : preparedOutlines) {
            if (entry.source == source && entry.sourceId == source->GetId()) {
                prepared_outline = &entry;
                break;
            }
        }
        // The outline's growth was chosen for the spacing it was prepared with.
        if (prepared_outline != nullptr && prepared_outline->spacing != settings.spacing) {
            prepared_outline->outline = BuildPartOutline(source, true);
            prepared_outline->spacing = settings.spacing;
            if (prepared_outline->outline) {
                make_plain_line(prepared_outline->outline.get());
            }
        }
        if (prepared_outline != nullptr && !prepared_outline->outline) {
            prepared_outline = nullptr;
        }
        std::unique_ptr<CQB_VemoObject> outline;
        std::unique_ptr<CQB_VemoObject> preview;
        if (prepared_outline != nullptr) {
            outline = converted_copy(*prepared_outline->outline, false);
            preview = converted_copy(*source, source->ExcludesImages());
            if (preview) {
                make_plain_line(preview.get());
            }
        } else {
            outline = BuildPartOutline(source, false);
        }
        if (!outline) {
            continue;
        }
        make_plain_line(outline.get());
        CQB_VemoNestPartRecord record;
        record.source = source;
        record.sourceId = source->GetId();
        record.outline = outline.get();
        record.previewCopy = std::move(preview);
        previewList.push_back(record.previewCopy ? record.previewCopy.get() : outline.get());
        partRecords.push_back(std::move(record));
        partList.push_back(std::move(outline));
    }

    // Step 3: the material shape, and the paths of every polygon, read here so that the
    // passes never touch a design object.
    if (settings.materialShape != nullptr) {
        materialShape = converted_copy(*settings.materialShape, false);
    } else {
        materialShape = tarnix::operations::new_shape();
        if (refusal == kRefusalNone) {
            materialShape->path_list.AddRectangle(0, 0,
                                                  kInternalUnitsPerInch * settings.materialWidth,
                                                  kInternalUnitsPerInch * settings.materialHeight);
        }
    }
    baseMaterial_ = std::make_unique<Polygon>();
    baseMaterial_->CollectPaths(materialShape.get());
    baseMaterial_->id = -1;
    for (std::size_t i = 0; i < partList.size(); ++i) {
        auto polygon = std::make_unique<Polygon>();
        polygon->CollectPaths(partList[i].get());
        polygon->id = static_cast<std::int32_t>(i);
        basePolygons_.push_back(std::move(polygon));
    }
    find_copies();
    return !partList.empty() && refusal == kRefusalNone;
}

// A copy is a part whose drawn source has the nodes of an earlier part's, moved: same kinds,
// same steps from the first node to every other within kCopyTolerance. Its outline, built from
// the moved source, would only differ by the roundings of the hull and the grids.
void CQB_VemoObjectUtilsNest::find_copies() {
    std::vector<CopySignature> signatures(partRecords.size());
    copyOf_.assign(partRecords.size(), 0);
    copyShifts_.assign(partRecords.size(), {});
    std::map<std::size_t, std::vector<std::int32_t>> originals_by_size;
    for (std::size_t i = 0; i < partRecords.size(); ++i) {
        copyOf_[i] = static_cast<std::int32_t>(i);
        const CQB_VemoNestPartRecord& record = partRecords[i];
        CQB_VemoObject* drawn = record.previewCopy ? record.previewCopy.get() : record.outline;
        CopySignature& mine = signatures[i];
        if (!copy_signature(drawn, &mine)) {
            continue;
        }
        std::vector<std::int32_t>& same_size = originals_by_size[mine.steps.size()];
        for (std::int32_t original : same_size) {
            const CopySignature& theirs = signatures[original];
            if (theirs.kinds == mine.kinds &&
                std::equal(theirs.steps.begin(), theirs.steps.end(), mine.steps.begin(),
                           [](double a, double b) { return std::fabs(a - b) <= kCopyTolerance; })) {
                copyOf_[i] = original;
                copyShifts_[i] = {mine.firstX - theirs.firstX, mine.firstY - theirs.firstY};
                break;
            }
        }
        if (copyOf_[i] == static_cast<std::int32_t>(i)) {
            same_size.push_back(static_cast<std::int32_t>(i));
        }
    }
}

void CQB_VemoObjectUtilsNest::build_polygons() {
    // Step 4 and 5: grown part polygons and the material polygon, all at non-positive area.
    const auto orient = [](Polygon* polygon) {
        if (polygon->points != nullptr && polygon->GetArea() > 0) {
            std::reverse(polygon->points->begin(), polygon->points->end());
        }
    };
    baseMaterial_->BuildFromPaths(0);
    double x1, y1, x2, y2;
    baseMaterial_->GetBounds(&x1, &y1, &x2, &y2);
    baseMaterial_->minX = x1;
    baseMaterial_->minY = y1;
    baseMaterial_->width = x2 - x1;
    baseMaterial_->height = y2 - y1;
    orient(baseMaterial_.get());
    // A copy's polygon is its original's moved: the two cover their sources alike, and the
    // copy shares the original's no-fit polygons.
    for (std::size_t i = 0; i < basePolygons_.size(); ++i) {
        if (copyOf_[i] == static_cast<std::int32_t>(i)) {
            basePolygons_[i]->BuildFromPaths(settings.spacing * 0.5);
            orient(basePolygons_[i].get());
        }
    }
    for (std::size_t i = 0; i < basePolygons_.size(); ++i) {
        const std::int32_t original = copyOf_[i];
        if (original == static_cast<std::int32_t>(i)) {
            continue;
        }
        const Polygon& from = *basePolygons_[original];
        if (from.points == nullptr || from.points->size() < 3 || !HasFinitePoints(from)) {
            copyOf_[i] = static_cast<std::int32_t>(i);
            basePolygons_[i]->BuildFromPaths(settings.spacing * 0.5);
            orient(basePolygons_[i].get());
            continue;
        }
        basePolygons_[i]->SetMovedPoints(from, copyShifts_[i].x, copyShifts_[i].y);
    }
    polygonsBuilt_ = true;
}

void CQB_VemoObjectUtilsNest::RunSideBySide(std::size_t count,
                                            const std::function<void(std::size_t)>& task) {
    if (count == 1) {
        task(0);
        return;
    }
    if (!workers_ || (workerCount != 0 && workers_->size() != workerCount)) {
        workers_ = std::make_unique<tarnix::operations::WorkerPool>(workerCount);
    }
    workers_->Run(count, task);
}

void CQB_VemoObjectUtilsNest::SearchFromLastPass() {
    searchStartOrder_ = lastOrder_;
    searchStartRotations_ = lastRotations_;
}

std::int32_t CQB_VemoObjectUtilsNest::ShapeOf(std::int32_t part) const {
    if (part < 0 || part >= static_cast<std::int32_t>(copyOf_.size())) {
        return part;
    }
    return copyOf_[part];
}

CQB_VemoNestLayout CQB_VemoObjectUtilsNest::RunPass(std::int32_t passNumber,
                                                    CQB_VemoNestProgress* progress,
                                                    std::int32_t passLimit) {
    CQB_VemoNestLayout layout;
    layout.pass = passNumber;
    layout.partCount = static_cast<std::int32_t>(basePolygons_.size());
    const auto all_unplaced = [&] {
        layout.unplaced.clear();
        for (std::int32_t i = 0; i < layout.partCount; ++i) {
            layout.unplaced.push_back(i);
        }
    };
    if (refusal != kRefusalNone || !baseMaterial_) {
        layout.refused = refusal != kRefusalNone;
        all_unplaced();
        return layout;
    }
    if (!polygonsBuilt_) {
        build_polygons();
    }

    // A pass starts from fresh copies: the placement turns its part polygons in place.
    partPolygons.clear();
    transientCache.clear();
    candidates.Clear();
    if (!keepNoFitCache) {
        ClearPolygonCache();
    }
    materialPolygon = baseMaterial_->Rotated(0);
    materialPolygon->id = -1;
    materialPolygon->rotation = 0;
    for (const auto& polygon : basePolygons_) {
        auto copy = polygon->Rotated(0);
        copy->rotation = 0;
        partPolygons[polygon->id] = std::move(copy);
    }

    // Steps 6 and 7: the candidate, then each part's polygons just before its placement.
    candidates.Initialise(this, settings.rotationCount);
    // The first pass places largest first; each later one tries an order near the best so far.
    if (passNumber > 1) {
        candidates.StartFrom(searchStartOrder_, searchStartRotations_);
        candidates.Perturb(searchStrength);
    }
    const CQB_VemoNestCandidate& candidate = *candidates.candidate;
    lastOrder_.clear();
    for (const Polygon* part : candidate.partOrder) {
        lastOrder_.push_back(part->id);
    }
    for (std::size_t i = 0; i < candidate.partOrder.size(); ++i) {
        candidate.partOrder[i]->rotation = candidate.rotations[i];
    }
    CQB_VemoNestPlacer placer;
    placer.material = materialPolygon.get();
    placer.operation = this;
    for (std::size_t i = 0; i < candidate.partOrder.size(); ++i) {
        placer.ids.push_back(static_cast<std::uint32_t>(candidate.partOrder[i]->id));
        placer.rotations.push_back(candidate.rotations[i]);
    }
    // The jobs work on the unturned polygon of each part's original, so copies at one rotation
    // share their lists; the placer moves a shared list to the copy's place.
    std::vector<std::int32_t> shapes;
    for (Polygon* part : candidate.partOrder) {
        shapes.push_back(ShapeOf(part->id));
        placer.shapeIds.push_back(static_cast<std::uint32_t>(shapes.back()));
    }
    // Where a copy stands, turned, from its shape's polygon turned alike.
    const auto shift_at = [&](std::size_t i, double angle) {
        const Polygon& part = *basePolygons_[candidate.partOrder[i]->id];
        const Polygon& shape = *basePolygons_[shapes[i]];
        CQB_VemoNestPlacer::Shift shift;
        if (&part != &shape) {
            const auto turned_part = part.Rotated(angle);
            const auto turned_shape = shape.Rotated(angle);
            shift.x = turned_part->points->front()->x - turned_shape->points->front()->x;
            shift.y = turned_part->points->front()->y - turned_shape->points->front()->y;
        }
        return shift;
    };
    // The first pass places each part at its candidate's turn. Every other searching pass lets a
    // part take whichever allowed turn places it best (tried side by side): such passes cost more,
    // and the plain ones keep the search moving through orders.
    const bool try_turns = passNumber > 1 && passNumber % kTurnTrialEvery == 0;
    const std::vector<int> angles =
        try_turns ? CQB_VemoNestCandidates::Angles(settings.rotationCount) : std::vector<int>();
    for (std::size_t i = 0; i < candidate.partOrder.size(); ++i) {
        placer.shapeShifts.push_back(shift_at(i, candidate.rotations[i]));
        std::vector<CQB_VemoNestPlacer::Turn> others;
        for (int angle : angles) {
            if (angle != candidate.rotations[i] &&
                candidates.Fits(*candidate.partOrder[i], angle)) {
                others.push_back({static_cast<double>(angle), shift_at(i, angle)});
            }
        }
        placer.otherTurns.push_back(std::move(others));
    }
    placer.beforePart = [&](std::size_t i,
                            const std::vector<std::pair<std::size_t, double>>& placed,
                            const std::vector<double>& turns) {
        transientCache.clear();
        std::vector<CQB_VemoNestPairJob> jobs;
        for (double turn : turns) {
            CQB_VemoNestPairJob fit;
            fit.a = materialPolygon.get();
            fit.b = basePolygons_[shapes[i]].get();
            fit.key = std::make_unique<CQB_VemoNestPairKey>(
                CQB_VemoNestPairKey{-1, shapes[i], 1, 0, turn});
            jobs.push_back(std::move(fit));
            for (const auto& [j, placed_turn] : placed) {
                CQB_VemoNestPairJob pair;
                pair.a = basePolygons_[shapes[j]].get();
                pair.b = basePolygons_[shapes[i]].get();
                pair.key = std::make_unique<CQB_VemoNestPairKey>(
                    CQB_VemoNestPairKey{shapes[j], shapes[i], 0, placed_turn, turn});
                jobs.push_back(std::move(pair));
            }
        }
        ComputeNoFitPolygons(jobs);
    };
    auto last_report = Clock::now();
    const auto report = [&](std::size_t placed_count, bool final_report) {
        if (progress == nullptr) {
            return;
        }
        const auto now = Clock::now();
        if (!final_report && now - last_report < kProgressInterval) {
            return;
        }
        last_report = now;
        CQB_VemoNestProgressReport r;
        r.pass = passNumber;
        r.passLimit = passLimit;
        r.placed = static_cast<std::int32_t>(placed_count);
        r.partCount = layout.partCount;
        r.elapsedSeconds = std::chrono::duration<double>(now - runStart_).count();
        progress->Report(r);
    };
    placer.afterPlaced = [&](std::size_t count) { report(count, false); };
    const std::vector<CQB_VemoNestPlacement> placements = placer.Place(candidate.partOrder);
    layout.stopped = stop.load();
    // The search goes on from the turns the parts were placed with.
    lastRotations_ = placer.rotations;
    transientCache.clear();

    std::vector<bool> is_placed(basePolygons_.size(), false);
    for (const CQB_VemoNestPlacement& placement : placements) {
        if (placement.id < 0 || placement.id >= layout.partCount || is_placed[placement.id]) {
            continue;
        }
        is_placed[placement.id] = true;
        layout.placed.push_back(
            {placement.id, placement.offsetX, placement.offsetY, placement.rotation});
    }
    for (std::int32_t i = 0; i < layout.partCount; ++i) {
        if (!is_placed[i]) {
            layout.unplaced.push_back(i);
        }
    }
    VerifyNestLayout(*baseMaterial_, BasePolygons(), &layout);
    report(placements.size(), true);
    return layout;
}

std::vector<const Polygon*> CQB_VemoObjectUtilsNest::BasePolygons() const {
    std::vector<const Polygon*> parts;
    for (const auto& polygon : basePolygons_) {
        parts.push_back(polygon.get());
    }
    return parts;
}

void CQB_VemoObjectUtilsNest::SetLayout(const CQB_VemoNestLayout& layout) {
    layout_ = layout;
}

void CQB_VemoObjectUtilsNest::EndPass() {
    unplacedList.clear();
    partIndexMap.clear();
    for (std::size_t i = 0; i < partList.size(); ++i) {
        partIndexMap[static_cast<std::int32_t>(i)] = partList[i].get();
    }
    // Step 8: turn and move the preview objects (new shapes turn about the origin).
    tarnix::document::BoundsBatch bounds_once;
    for (const CQB_VemoNestPlacedPart& placed : layout_.placed) {
        if (placed.index < 0 || placed.index >= static_cast<std::int32_t>(partRecords.size())) {
            continue;
        }
        partIndexMap.erase(placed.index);
        CQB_VemoNestPartRecord& record = partRecords[placed.index];
        record.offsetX = placed.offsetX;
        record.offsetY = placed.offsetY;
        record.rotation = placed.rotation;
        CQB_VemoObject* object = record.previewCopy ? record.previewCopy.get() : record.outline;
        if (placed.rotation != 0) {
            object->RotateSkew(-placed.rotation, -placed.rotation, 0, 0, kTransformKeep);
        }
        object->TranslateBy(placed.offsetX / kInternalUnitsPerInch,
                            placed.offsetY / kInternalUnitsPerInch, kTransformKeep);
    }
    // Step 9.
    for (const auto& [index, outline] : partIndexMap) {
        unplacedList.push_back(outline);
    }
}

bool CQB_VemoObjectUtilsNest::Nest(const CQB_VemoNestSettings& given) {
    BeginPass(given);
    SetLayout(RunPass(1, nullptr, 1));
    EndPass();
    return !layout_.placed.empty();
}

bool CQB_VemoObjectUtilsNest::HasUnplacedParts() const {
    return !unplacedList.empty();
}

bool CQB_VemoObjectUtilsNest::WasStopped() const {
    return stop.load();
}

CQB_VemoNestPartRecord* CQB_VemoObjectUtilsNest::FindPartRecord(const CQB_VemoObject* outline) {
    for (CQB_VemoNestPartRecord& record : partRecords) {
        if (record.outline == outline) {
            return &record;
        }
    }
    return nullptr;
}

CQB_VemoObject* CQB_VemoObjectUtilsNest::find_live_source(
    const CQB_VemoNestPartRecord& record) const {
    if (record.source == nullptr) {
        return nullptr;
    }
    for (CQB_VemoObject* top : leafObjects) {
        if (reachable(top, record.source, record.sourceId)) {
            return record.source;
        }
    }
    return nullptr;
}

bool CQB_VemoObjectUtilsNest::ApplyPlacements(CQB_VemoDocument* /*document*/) {
    // Every placement goes to its source before the ungroup, which deletes the glyphs of
    // arched texts and texts on a path; a source no longer in the tree is skipped.
    std::optional<tarnix::document::BoundsBatch> bounds_once(std::in_place);
    for (const CQB_VemoNestPartRecord& record : partRecords) {
        if (record.rotation == 0 && record.offsetX == 0 && record.offsetY == 0) {
            continue;
        }
        CQB_VemoObject* source = find_live_source(record);
        if (source == nullptr) {
            continue;
        }
        // One transform: the turn the outline was given about the page origin, then the move.
        // Composing them leaves the object's own rotation centre (and a glyph's character
        // turn, which replaces rather than composes) out of it.
        const double a = -record.rotation * std::numbers::pi / 180.0;
        CQB_Matrix3x3 m{{std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}};
        m.Multiply(tarnix::geometry::translation(record.offsetX, record.offsetY));
        // The object's matrix comes before its layout matrix (a glyph's place on an arch or a
        // path), so a move in page space is taken through that layout: d m d^-1.
        CQB_Matrix3x3 layout = source->transform_d;
        CQB_Matrix3x3 undo_layout = layout;
        if (InvertAffineMatrix(&undo_layout)) {
            CQB_Matrix3x3 conjugated = layout;
            conjugated.Multiply(m);
            conjugated.Multiply(undo_layout);
            m = conjugated;
        }
        source->MarkModified();
        source->TransformPaths(m, kTransformKeep);
        double cx = source->rotation_center.x;
        double cy = source->rotation_center.y;
        turn_point(record.rotation, &cx, &cy);
        source->rotation_center = {cx + record.offsetX / kInternalUnitsPerInch,
                                   cy + record.offsetY / kInternalUnitsPerInch};
    }
    bounds_once.reset();
    if (ungroupCopy) {
        ObjectList tops;
        for (CQB_VemoObject* object : leafObjects) {
            if (object != nullptr) {
                tops.push_back(object);
            }
        }
        UngroupObjects(tops);
    }
    return true;
}

namespace {

// Fills the best result's figures into the pass's reports.
class BestProgress : public CQB_VemoNestProgress {
public:
    void Report(const CQB_VemoNestProgressReport& report) override {
        if (target == nullptr) {
            return;
        }
        CQB_VemoNestProgressReport filled = report;
        filled.bestPlaced = bestPlaced;
        filled.bestDensity = bestDensity;
        target->Report(filled);
    }

    CQB_VemoNestProgress* target = nullptr;
    std::int32_t bestPlaced = 0;
    double bestDensity = 0;
};

// Sets the operation's stop flag when the budget runs out, unless the run ends first.
class BudgetTimer {
public:
    BudgetTimer(std::atomic<bool>* stop, Clock::time_point deadline)
        : thread_([this, stop, deadline] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!cv_.wait_until(lock, deadline, [this] { return done_; })) {
                  stop->store(true);
              }
          }) {}
    ~BudgetTimer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

CQB_VemoNestLayout CQB_VemoNestRun::Run(CQB_VemoObjectUtilsNest& operation) {
    const auto start = Clock::now();
    // No pass count: the budget and the user's Stop end the run.
    const std::int32_t limit = passLimit <= 0 ? std::numeric_limits<std::int32_t>::max()
                                              : std::min(passLimit, kMaxPassLimit);
    const auto budget_ms = std::max<std::chrono::milliseconds>(budget, std::chrono::milliseconds(0));
    passesCompleted = 0;
    secondsToBest = 0;
    verificationFailures = 0;
    BestProgress reporter;
    reporter.target = progress;
    const double material_height = operation.materialPolygon
                                       ? operation.materialPolygon->height
                                       : operation.settings.materialHeight * kInternalUnitsPerInch;

    CQB_VemoNestLayout best;
    bool have_best = false;
    std::int32_t stale = 0;
    operation.searchStrength = 1;
    {
        BudgetTimer timer(&operation.stop, start + budget_ms);
        for (std::int32_t pass = 1; pass <= limit; ++pass) {
            if (pass > 1 && (operation.stop.load() || Clock::now() - start >= budget_ms)) {
                break;
            }
            CQB_VemoNestLayout layout =
                operation.RunPass(pass, progress != nullptr ? &reporter : nullptr,
                                  passLimit <= 0 ? 0 : limit);
            ++passesCompleted;
            verificationFailures += layout.verificationFailures;
            const bool better = !have_best || IsBetterNestLayout(layout, best);
            // A search stuck near one order strays further the longer it finds nothing better.
            stale = better ? 0 : stale + 1;
            operation.searchStrength = 1 + std::min(stale / kStalePasses, kMaxSearchStrength - 1);
            if (better) {
                best = std::move(layout);
                have_best = true;
                operation.SearchFromLastPass();
                secondsToBest = std::chrono::duration<double>(Clock::now() - start).count();
                reporter.bestPlaced = static_cast<std::int32_t>(best.placed.size());
                const double height = operation.materialPolygon
                                          ? operation.materialPolygon->height
                                          : material_height;
                reporter.bestDensity = best.Density(height);
            }
            // Unless asked, a complete layout is no reason to stop: later passes try other orders
            // and turns and the best is kept; the budget, the pass limit and Stop end the run.
            const bool complete = !best.placed.empty() && best.unplaced.empty();
            if (best.refused || (endWhenAllPlaced && complete)) {
                break;
            }
        }
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    operation.SetLayout(best);
    return best;
}
