// The cut object processor: weld clusters, crop to the cutting area, dash, and the outputs.
#include "cutting/jobs/cut_object_processor.h"

#include <algorithm>

#include "core/system/debug_log.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/split_clusters.h"
#include "document/page/page.h"
#include "operations/clipper_adapter.h"
#include "operations/crop.h"
#include "operations/object_services.h"

namespace {

// Inserts `objects` in front of `list`; repeats side by side are dropped when `list` was not
// empty.
void insert_in_front(std::vector<CQB_VemoObject*>& list, const std::vector<CQB_VemoObject*>& objects) {
    const bool had_objects = !list.empty();
    list.insert(list.begin(), objects.begin(), objects.end());
    if (had_objects) {
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

void clear_owned(std::vector<std::unique_ptr<CQB_VemoObject>>& list) {
    // Deleted back to front: a later result may point at an earlier one.
    while (!list.empty()) {
        list.pop_back();
    }
}

// A union or crop that left no line to cut yields nothing.
bool has_geometry(const std::unique_ptr<CQB_VemoObject>& object) {
    return object != nullptr && object->path_list.HasMultiNodeSubPath();
}

std::uint32_t cut_type_of(const CQB_VemoObject& object) {
    std::uint32_t type = kCut;
    if (object.GetCutDrawType(&type) != 0) {
        return kCut;
    }
    return type;
}

}  // namespace

CQB_VemoCutObjectProcessor::~CQB_VemoCutObjectProcessor() {
    ClearTemporaryObjects();
    ClearCropResults();
    ClearDashObjects();
    ClearProcessedCopies();
}

void CQB_VemoCutObjectProcessor::SetSourceObjects(const ObjectList& objects) {
    insert_in_front(sources, objects);
}

void CQB_VemoCutObjectProcessor::TakeRootObjects(CQB_VemoPage* page) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    ObjectList cuttable;
    page->GetRoot()->CollectCuttable(cuttable);
    SetSourceObjects(cuttable);
}

void CQB_VemoCutObjectProcessor::TakeObjectsFrom(CQB_VemoPage* page) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    TakeRootObjects(page);
    ObjectList images;
    page->GetRoot()->CollectVisibleImages(images);
    insert_in_front(print_images, images);
}

void CQB_VemoCutObjectProcessor::Process(const CQB_VemoCutObjectProcessorOptions& given) {
    LogMessage(log, "process: %d", static_cast<int>(sources.size()));
    for (CQB_VemoObject* source : sources) {
        tarnix::document::SetJobSubstitute(*source, nullptr, nullptr);
        source->cut_substitutes = {};
        // The crop step sets the flag anew for what it tests; without it an earlier run's flag
        // would hide the object.
        source->outside_area = 0;
    }
    outputs.clear();
    options = given;
    parked_objects.clear();

    if (options.weld != 0) {
        WeldOverlapping(options.simplify != 0);
    }
    if (options.crop != 0) {
        CropToArea(options.left, options.right, options.top, options.bottom);
    }
    if (options.dash != 0) {
        BuildDashes();
    }

    LogMessage(log, "final %d", static_cast<int>(sources.size()));
    for (CQB_VemoObject* source : sources) {
        std::unique_ptr<CQB_VemoObject> taken;
        CQB_VemoObject* cut = tarnix::document::GetCutObject(
            *source, tarnix::document::kCutObjectDetach, nullptr, &taken);
        LogMessage(log, "final %x -> %x", source->GetId(), cut != nullptr ? cut->GetId() : 0u);
        if (cut == nullptr) {
            continue;
        }
        // What stands for a hidden object stays hidden.
        if (cut != source && !source->IsVisible()) {
            cut->visible = 0;
        }
        if (cut->GetKind() == kKindDash) {
            LogMessage(log, "dash");
            if (taken != nullptr) {
                dash_outputs.push_back(std::move(taken));
            }
        }
        outputs.push_back(cut);
    }

    for (CQB_VemoObject* parked : parked_objects) {
        parked->SetWeld(true);
    }
    parked_objects.clear();
}

void CQB_VemoCutObjectProcessor::CollectWeldObjects(ObjectList& out) const {
    for (CQB_VemoObject* source : sources) {
        bool welded = false;
        if (source->GetWeld(&welded) == 0 && welded) {
            out.push_back(source);
        }
    }
}

void CQB_VemoCutObjectProcessor::WeldOverlapping(bool simplify) {
    ClearTemporaryObjects();
    ObjectList welded;
    CollectWeldObjects(welded);
    // The cluster builder takes objects from the back of its list; reversed, each cluster
    // starts with its first object in source order and pairs it with the next one it meets.
    std::reverse(welded.begin(), welded.end());
    CQB_VemoOverlapClusterList clusters;
    tarnix::document::BuildOverlapClusters(clusters, welded);
    for (const auto& cluster : clusters) {
        if (cluster->objects.empty()) {
            continue;
        }
        CQB_VemoObject* first = cluster->objects.front();
        if (cluster->objects.size() == 1) {
            first->cut_substitutes[1] = first;
            first->cut_substitutes[0] = nullptr;
            first->SetWeld(false);
            parked_objects.push_back(first);
            continue;
        }
        std::unique_ptr<CQB_VemoObject> shape = MergeObjectsWithClipper(cluster->objects, simplify);
        if (!has_geometry(shape)) {
            continue;
        }
        // The welded shape is cut as its first object would be.
        tarnix::operations::copy_fill_and_stroke(*first, shape.get());
        tarnix::operations::copy_tool_data(*first, shape.get());
        tarnix::operations::copy_cut_parameters(*first, shape.get());
        shape->SetWeld(false);
        first->cut_substitutes[0] = shape.get();
        first->cut_substitutes[1] = nullptr;
        temporary_objects.push_back(std::move(shape));
    }
    tarnix::document::FreeClusterList(clusters);
}

void CQB_VemoCutObjectProcessor::MarkCropCandidates(double left, double right, double top,
                                                    double bottom, ObjectList& candidates) {
    for (CQB_VemoObject* source : sources) {
        source->cut_substitutes[2] = nullptr;
    }
    for (CQB_VemoObject* source : sources) {
        tarnix::document::CheckOutsideArea(*source, left, right, top, bottom, &candidates);
    }
    for (const auto& shape : temporary_objects) {
        tarnix::document::CheckOutsideArea(*shape, left, right, top, bottom, &candidates);
    }
}

void CQB_VemoCutObjectProcessor::CropToArea(double left, double right, double top, double bottom) {
    ClearCropResults();
    ObjectList candidates;
    MarkCropCandidates(left, right, top, bottom, candidates);
    const double area[4] = {left * kInternalUnitsPerInch, top * kInternalUnitsPerInch,
                            right * kInternalUnitsPerInch, bottom * kInternalUnitsPerInch};
    for (CQB_VemoObject* candidate : candidates) {
        CQB_VemoObjectUtilsCrop crop;
        std::unique_ptr<CQB_VemoObject> result = crop.CropToRectangle(candidate, area, 0);
        if (!has_geometry(result)) {
            continue;
        }
        candidate->cut_substitutes[2] = result.get();
        crop_results.push_back(std::move(result));
    }
    // A welded shape that lies wholly outside leaves its cluster without a cut object.
    for (CQB_VemoObject* source : sources) {
        CQB_VemoObject* shape = source->cut_substitutes[0];
        if (shape != nullptr && shape->outside_area != 0 && shape->cut_substitutes[2] == nullptr) {
            source->cut_substitutes[0] = nullptr;
        }
    }
}

void CQB_VemoCutObjectProcessor::BuildDashes() {
    ClearDashObjects();
    for (const auto& shape : temporary_objects) {
        if (shape->cut_substitutes[2] == nullptr) {
            tarnix::document::RebuildDashObject(*shape, &dash_objects);
        }
    }
    for (const auto& cropped : crop_results) {
        tarnix::document::RebuildDashObject(*cropped, &dash_objects);
    }
    for (CQB_VemoObject* source : sources) {
        tarnix::document::RebuildDashObject(*source, &dash_objects);
    }
}

void CQB_VemoCutObjectProcessor::CollectOutputObjects(ObjectList& out, std::uint32_t flags) const {
    for (CQB_VemoObject* output : outputs) {
        if (!output->IsVisible() || ((flags & kSelectedOnly) != 0 && !output->IsSelected())) {
            continue;
        }
        std::uint32_t clip_mode = 0;
        output->GetClipMode(&clip_mode);
        if (clip_mode != 1 && clip_mode != 2) {
            const std::uint32_t type = cut_type_of(*output);
            if (((flags & kSkipImages) != 0 && output->GetKind() == kKindImage) ||
                ((flags & kSkipPrintCutPrint) != 0 && type == kPrintCutPrint) ||
                ((flags & kSkipPrintCutCut) != 0 && type == kPrintCutCut)) {
                continue;
            }
        }
        out.push_back(output);
    }
}

void CQB_VemoCutObjectProcessor::AppendOutputTo(ObjectList& out) const {
    for (CQB_VemoObject* output : outputs) {
        if (output->IsVisible() && cut_type_of(*output) != kPrintCutPrint) {
            out.push_back(output);
        }
    }
    for (CQB_VemoObject* image : print_images) {
        if (image->IsVisible()) {
            out.push_back(image);
        }
    }
}

// The clears also drop the sources' links to what they delete, so that no source is left
// pointing at a deleted result.
void CQB_VemoCutObjectProcessor::ClearTemporaryObjects() {
    for (CQB_VemoObject* source : sources) {
        source->cut_substitutes[0] = nullptr;
    }
    clear_owned(temporary_objects);
}

void CQB_VemoCutObjectProcessor::ClearCropResults() {
    for (CQB_VemoObject* source : sources) {
        source->cut_substitutes[2] = nullptr;
    }
    for (const auto& shape : temporary_objects) {
        shape->cut_substitutes[2] = nullptr;
    }
    clear_owned(crop_results);
}

void CQB_VemoCutObjectProcessor::ClearDashObjects() {
    clear_owned(dash_objects);
    clear_owned(dash_outputs);
}

void CQB_VemoCutObjectProcessor::ClearProcessedCopies() {
    clear_owned(processed_copies);
}
