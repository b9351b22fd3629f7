// The job list: ownership of its jobs, the preparation of a page, tiling, run counting, the
// layout of copies and the tool data of cut objects.
#include "cutting/jobs/cut_job_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "document/doc/document.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "operations/crop.h"

namespace {

using tarnix::document::GetCutObject;

// Index of the job in the list, or -1.
std::ptrdiff_t index_of(const std::vector<std::unique_ptr<CQB_VemoCutJob>>& jobs,
                        const CQB_VemoCutJob* job) {
    auto found = std::find_if(jobs.begin(), jobs.end(),
                              [job](const auto& member) { return member.get() == job; });
    return found == jobs.end() ? -1 : found - jobs.begin();
}

// Same model, the components of that model and the same alpha.
bool same_run_colour(const CQB_Color& a, const CQB_Color& b) {
    if (a.model != b.model || a.alpha != b.alpha) {
        return false;
    }
    if (a.model == CQB_Color::kModelRgb) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    if (a.model == CQB_Color::kModelCmyk) {
        return a.cyan == b.cyan && a.magenta == b.magenta && a.yellow == b.yellow &&
               a.black == b.black;
    }
    return true;
}

}  // namespace

CQB_VemoCutJobList::CQB_VemoCutJobList() = default;

CQB_VemoCutJobList::~CQB_VemoCutJobList() {
    Reset();
}

void CQB_VemoCutJobList::SetFilePath(const CQB_FilePath* path) {
    file_path = path != nullptr ? std::make_unique<CQB_FilePath>(*path) : nullptr;
}

const CQB_FilePath* CQB_VemoCutJobList::GetFilePath() const {
    return file_path.get();
}

CQB_VemoCutJob* CQB_VemoCutJobList::AddJob(std::unique_ptr<CQB_VemoCutJob> job) {
    if (job == nullptr) {
        return nullptr;
    }
    job->list = this;
    jobs.push_back(std::move(job));
    return jobs.back().get();
}

CQB_VemoCutJob* CQB_VemoCutJobList::GetPreviousJob(const CQB_VemoCutJob* job) const {
    const std::ptrdiff_t at = index_of(jobs, job);
    return at > 0 ? jobs[static_cast<std::size_t>(at - 1)].get() : nullptr;
}

CQB_VemoCutJob* CQB_VemoCutJobList::GetNextJob(const CQB_VemoCutJob* job) const {
    const std::ptrdiff_t at = index_of(jobs, job);
    return at >= 0 && static_cast<std::size_t>(at + 1) < jobs.size()
               ? jobs[static_cast<std::size_t>(at + 1)].get()
               : nullptr;
}

void CQB_VemoCutJobList::DeleteJobs() {
    jobs.clear();
    holder0_jobs.clear();
    holder1_jobs.clear();
    color_material0_jobs.clear();
    color_material1_jobs.clear();
}

void CQB_VemoCutJobList::ClearToolData() {
    all_tool_data.clear();
    cut_tool_data.clear();
    draw_tool_data.clear();
}

void CQB_VemoCutJobList::clear_processor() {
    processor.ClearTemporaryObjects();
    processor.ClearCropResults();
    processor.ClearDashObjects();
    processor.ClearProcessedCopies();
    processor.sources.clear();
    processor.outputs.clear();
    processor.print_images.clear();
}

void CQB_VemoCutJobList::Reset() {
    DeleteJobs();
    clear_processor();
    color_groups.ClearGroups();
    color_groups.all_objects.clear();
    color_groups.key_cut_objects.clear();
    material_groups.ClearEntries();
    ClearToolData();
    file_path.reset();
}

bool CQB_VemoCutJobList::PrepareCutObjectsForDocument(
    CQB_VemoDocument* document, CQB_VemoPage* page,
    const CQB_VemoCutObjectProcessorOptions& options) {
    if (page != nullptr) {
        page->RenumberObjects();
    }
    if (document != nullptr) {
        // The material runs along the mat's long side.
        material_width = document->mat_height / 1000.0;
        material_height = document->mat_width / 1000.0;
        rotated = document->orientation == CQB_VemoDocument::kHorizontal ? 1 : 0;
    }
    clear_processor();
    if (options.include_images != 0) {
        processor.TakeObjectsFrom(page);
    } else if (page != nullptr) {
        processor.TakeRootObjects(page);
    }
    processor.Process(options);
    std::vector<CQB_VemoObject*> output;
    if (options.include_images != 0) {
        processor.AppendOutputTo(output);
    } else {
        processor.CollectOutputObjects(output, CQB_VemoCutObjectProcessor::kSkipImages |
                                                   CQB_VemoCutObjectProcessor::kSkipPrintCutPrint);
    }
    // A second preparation must not list the objects twice.
    color_groups.ClearGroups();
    color_groups.key_cut_objects.clear();
    material_groups.ClearEntries();
    color_groups.all_objects = output;
    const bool stroke = color_groups.stroke_mode != 0;
    for (CQB_VemoObject* object : output) {
        color_groups.AddObject(object, stroke);
    }
    color_groups.AppendKeyCutObjects();
    for (CQB_VemoObject* object : output) {
        material_groups.AddObject(object, document);
    }
    material_groups.MoveDrawPresetsFirst();
    material_groups.AppendKeyCutObjects();
    return true;
}

void CollectJobCutPaths(CQB_VemoCutJobList::JobVector& jobs) {
    std::vector<CQB_VemoObject*> out;
    for (auto& job : jobs) {
        if (job == nullptr) {
            continue;
        }
        out.clear();
        job->BuildCutObjects(out, 0);
        if (out.empty()) {
            job.reset();
        }
    }
    std::erase(jobs, nullptr);
}

bool CQB_VemoCutJobList::HasCutObjects() {
    std::vector<CQB_VemoObject*> out;
    for (auto& job : jobs) {
        out.clear();
        job->BuildCutObjects(out, 0);
        for (const CQB_VemoObject* object : out) {
            if (object != nullptr && (selected_only == 0 || object->IsSelected())) {
                return true;
            }
        }
    }
    return false;
}

void CQB_VemoCutJobList::KeepSelectedOnly() {
    auto sweep = [](CQB_VemoCutJob& job) {
        std::erase_if(job.objects, [&job](CQB_VemoObject* object) {
            CQB_VemoObject* cut =
                object != nullptr ? GetCutObject(*object, 0, &job, nullptr) : nullptr;
            return cut != nullptr && !cut->IsSelected();
        });
    };
    for (JobVector* vector : {&jobs, &holder0_jobs, &holder1_jobs}) {
        for (auto& job : *vector) {
            sweep(*job);
        }
    }
}

void CQB_VemoCutJobList::SplitIntoTiles(const CQB_VemoTilingSettings& tiling) {
    JobVector made;
    CQB_VemoObjectUtilsCrop crop;
    for (std::size_t t = 0; t < tiling.tiles.size(); ++t) {
        const CQB_VemoTilingData_Tile* tile = tiling.tiles[t].get();
        if (tile == nullptr || !tile->active) {
            continue;
        }
        const CQB_VemoTilingSettings* settings = tile->owner != nullptr ? tile->owner : &tiling;
        double widened[4];
        settings->GetTileRectWithOverlaps(*tile, widened);
        std::int32_t rect[4];
        for (int k = 0; k < 4; ++k) {
            rect[k] = static_cast<std::int32_t>(widened[k]);
        }
        for (const auto& job : jobs) {
            tarnix::geometry::Box bounds;
            if (!job->GetBounds(bounds)) {
                continue;
            }
            const auto left = static_cast<std::int32_t>(bounds.x1);
            const auto top = static_cast<std::int32_t>(bounds.y1);
            const auto right = static_cast<std::int32_t>(bounds.x2);
            const auto bottom = static_cast<std::int32_t>(bounds.y2);
            if (rect[2] < left || rect[0] > right || rect[3] < top || rect[1] > bottom) {
                continue;
            }
            std::unique_ptr<CQB_VemoCutJob> tiled = CQB_VemoCutJob::CreateFrom(*job);
            tiled->tool_data.CopyFrom(job->tool_data);
            tiled->second_tool_data.CopyFrom(job->second_tool_data);
            tiled->list = this;
            const double area[4] = {double(rect[0]), double(rect[1]), double(rect[2]),
                                    double(rect[3])};
            // An object without a piece in the tile would otherwise be cut whole in this tile's
            // job; it stays only when it lies wholly inside the tile.
            std::erase_if(tiled->objects, [&](CQB_VemoObject* object) {
                if (object == nullptr) {
                    return true;
                }
                const tarnix::geometry::Box& own = object->GetBounds();
                if (own.x2 < area[0] || own.x1 > area[2] || own.y2 < area[1] ||
                    own.y1 > area[3]) {
                    return true;
                }
                std::unique_ptr<CQB_VemoObject> piece = crop.CropToRectangle(object, area, 1);
                if (piece == nullptr) {
                    return !(own.x1 >= area[0] && own.x2 <= area[2] && own.y1 >= area[1] &&
                             own.y2 <= area[3]);
                }
                std::uint32_t tool = 0;
                object->GetTool(&tool);
                piece->SetTool(static_cast<std::int32_t>(tool));
                piece->SetMaterialPreset(object->GetMaterialPreset());
                tarnix::document::SetJobSubstitute(*object, std::move(piece), tiled.get());
                return false;
            });
            std::copy(rect, rect + 4, tiled->tile_rect.begin());
            tiled->tile = 1;
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, " Tile %d", static_cast<int>(t + 1));
            tiled->name.Append(CQB_WString(suffix).c_str());
            made.push_back(std::move(tiled));
        }
    }
    if (made.empty()) {
        return;
    }
    jobs = std::move(made);
}

int CQB_VemoCutJobList::CountJobRuns() const {
    int runs = 0;
    const CQB_VemoCutJob* last_colour = nullptr;
    const CQB_VemoCutJob* previous = nullptr;
    for (const auto& job : jobs) {
        const bool colour = (job->flags & CQB_VemoCutJob::kColorJob) != 0;
        const bool joined = (job->flags & CQB_VemoCutJob::kJoinedWithNext) != 0;
        if (colour) {
            const bool same = last_colour != nullptr && job->tile == 0 &&
                              same_run_colour(last_colour->color, job->color);
            if (!same) {
                ++runs;
            }
            last_colour = job.get();
        } else if (!joined) {
            ++runs;
        } else {
            const bool previous_joined =
                previous != nullptr && (previous->flags & CQB_VemoCutJob::kJoinedWithNext) != 0 &&
                (previous->flags & CQB_VemoCutJob::kColorJob) == 0;
            if (!previous_joined) {
                ++runs;
            }
        }
        previous = job.get();
    }
    return runs;
}

bool CQB_VemoCutJobList::GetBounds(tarnix::geometry::Box& box) const {
    box = tarnix::geometry::Box{};
    bool any = false;
    for (const auto& job : jobs) {
        tarnix::geometry::Box own;
        if (!job->GetBounds(own)) {
            continue;
        }
        if (any) {
            box.widen(own);
        } else {
            box = own;
            any = true;
        }
    }
    return any;
}

void CQB_VemoCutJobList::GetPixelBounds(std::int32_t rect[4]) const {
    bool any = false;
    std::fill(rect, rect + 4, 0);
    for (const auto& job : jobs) {
        const auto& r = job->tile_rect;
        if (r[0] == r[2] && r[1] == r[3]) {
            continue;
        }
        if (!any) {
            std::copy(r.begin(), r.end(), rect);
            any = true;
            continue;
        }
        rect[0] = std::min(rect[0], r[0]);
        rect[1] = std::min(rect[1], r[1]);
        rect[2] = std::max(rect[2], r[2]);
        rect[3] = std::max(rect[3], r[3]);
    }
}

bool CQB_VemoCutJobList::EnabledSize(double* w, double* h) const {
    tarnix::geometry::Box box;
    bool any = false;
    for (const auto& group : color_groups.groups) {
        if (group == nullptr || group->enabled == 0) {
            continue;
        }
        for (const CQB_VemoObject* object : group->objects) {
            if (object == nullptr) {
                continue;
            }
            if (any) {
                box.widen(object->GetBounds());
            } else {
                box = object->GetBounds();
                any = true;
            }
        }
    }
    *w = box.x2 - box.x1;
    *h = box.y2 - box.y1;
    return any;
}

void CQB_VemoCutJobList::ComputeLayoutSize(double* width, double* height) const {
    double w = 0;
    double h = 0;
    EnabledSize(&w, &h);
    // The bounds are internal units; the spacing, like the cutter's maximum width, inches.
    w /= CQB_VemoCutter::kInternalUnitsPerInch;
    h /= CQB_VemoCutter::kInternalUnitsPerInch;
    *width = ((rotated != 0 ? h : w) + spacing_across) * copies_across;
    *height = ((rotated != 0 ? w : h) + spacing_down) * copies_down;
}

void CQB_VemoCutJobList::FitCopiesToMaterial() {
    double w = 0;
    double h = 0;
    EnabledSize(&w, &h);
    // The bounds are internal units; the material is in inches.
    w /= CQB_VemoCutter::kInternalUnitsPerInch;
    h /= CQB_VemoCutter::kInternalUnitsPerInch;
    const double across = (rotated != 0 ? h : w) + spacing_across;
    const double down = (rotated != 0 ? w : h) + spacing_down;
    // A zero step would fit without end: one copy then. The device lays out at most 1000 a
    // side, so a fitted count never goes past that either.
    static constexpr double kMaxCopiesPerSide = 1000;
    auto fit = [](double length, double step) {
        if (!(step > 0)) {
            return std::int32_t{1};
        }
        return static_cast<std::int32_t>(
            std::clamp(std::floor(length / step), 1.0, kMaxCopiesPerSide));
    };
    copies_across = fit(material_width, across);
    copies_down = fit(material_height, down);
}

std::unique_ptr<CQB_VemoCutterSettingsToolData> CreateToolDataForObject(
    const CQB_VemoCutJobList* list, const CQB_VemoObject& cut_object,
    const tarnix::document::CutMaterialPreset* preset, const CQB_VemoCutJob& job) {
    CQB_VemoCutter* cutter = list != nullptr ? list->cutter : nullptr;
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    auto record = std::make_unique<CQB_VemoCutterSettingsToolData>(
        CQB_VemoCutterSettingsToolData::kKindCut, 0, model);
    std::uint32_t tool_number = 0;
    cut_object.GetTool(&tool_number);
    const bool second = model != nullptr && model->GetToolCount() >= 2 && tool_number == 1;
    record->CopyFrom(second ? job.second_tool_data : job.tool_data);
    // The copy brings the job's owner along; the record belongs to the model in use.
    record->owner = model;
    if ((job.flags & CQB_VemoCutJob::kMaterialJob) != 0 && cutter != nullptr) {
        const auto* own = dynamic_cast<const CQB_VemoCutMaterialPreset*>(preset);
        CQB_VemoCutMaterialPreset converted;
        if (own == nullptr && preset != nullptr) {
            converted.CopyFrom(*preset);
            own = &converted;
        }
        if (own != nullptr) {
            const std::int32_t index = cutter->MatchMaterialPresetIndex(own);
            if (CQB_VemoCutMaterialPreset* found =
                    index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr) {
                record->ApplyMaterialPreset(found);
            }
        }
    }
    return record;
}
