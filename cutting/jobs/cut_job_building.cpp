// Job building: the enabled groups of a prepared list become jobs by one of four kinds, fitted to
// the model's tool holders and pens, merged across two holders and put in their final order.
#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/detail/cut_type.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"

namespace {

using tarnix::cutting::detail::cut_type_of;

using J = CQB_VemoCutJob;
using ToolData = CQB_VemoCutterSettingsToolData;
using tarnix::document::GetCutObject;

CQB_VemoCutterSettings* model_of(const CQB_VemoCutter* cutter) {
    return cutter != nullptr ? cutter->GetModelSettings() : nullptr;
}

std::int32_t holder_count(const CQB_VemoCutterSettings* model) {
    return model != nullptr ? std::clamp(model->GetToolCount(), 1,
                                         CQB_VemoCutterSettingsToolDataManager::kMaxToolHolders)
                            : 1;
}

std::int32_t tool_number_of(const CQB_VemoObject& object) {
    std::uint32_t tool = 0;
    object.GetTool(&tool);
    return static_cast<std::int32_t>(std::min<std::uint32_t>(tool, 0x7fffffff));
}

bool is_cutting_type(std::uint32_t type) {
    return type == kCut || type == kScore || type == kPrintCutCut || type == kColorLayerKeyCut ||
           type == kFlexCut || type == kFlexCutGcc;
}

void fill_tool_data(J& job, const ToolData* tool) {
    if (tool != nullptr) {
        job.tool_data.CopyFrom(*tool);
        job.second_tool_data.CopyFrom(*tool);
    }
}

CQB_WString colour_name(const CQB_Color& colour) {
    CQB_Color copy = colour;
    const std::uint32_t ref = copy.ToColorRef();
    char text[32];
    std::snprintf(text, sizeof text, " Color #%02X%02X%02X", ref & 0xff, (ref >> 8) & 0xff,
                  (ref >> 16) & 0xff);
    return CQB_WString(text);
}

CQB_WString preset_name(const CQB_VemoCutMaterialPreset& entry) {
    return entry.name.IsEmpty() ? CQB_WString(L"< Default >") : entry.name;
}

// The model's tool data an entry's jobs take, by the entry's kind and tool number.
ToolData* entry_tool(const CQB_VemoCutterSettings* model, const CQB_VemoCutMaterialPresetEntry& e) {
    if (model == nullptr) {
        return nullptr;
    }
    return e.kind == CQB_VemoCutMaterialPreset::kKindDraw ? model->GetDrawToolData(e.tool_key)
                                                          : model->GetCutToolData(e.tool_key);
}

CQB_VemoCutMaterialPreset* own_preset(const CQB_VemoCutter* cutter,
                                      const CQB_VemoCutMaterialPreset& entry) {
    if (cutter == nullptr) {
        return nullptr;
    }
    const std::int32_t index = cutter->MatchMaterialPresetIndex(&entry);
    return index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr;
}

void make_material_job(J& job, const CQB_VemoCutterSettings* model, const CQB_VemoCutter* cutter,
                       const CQB_VemoCutMaterialPresetEntry& entry) {
    const ToolData* tool = entry_tool(model, entry);
    job.tool_kind = entry.kind == CQB_VemoCutMaterialPreset::kKindDraw ? J::kToolDraw : J::kToolCut;
    fill_tool_data(job, tool);
    CQB_VemoCutMaterialPreset* found = own_preset(cutter, entry);
    job.tool_data.SetMaterialPreset(found);
    job.second_tool_data.SetMaterialPreset(found);
}

void append_all(CQB_VemoCutJobList::JobVector& to, CQB_VemoCutJobList::JobVector& from) {
    for (auto& job : from) {
        to.push_back(std::move(job));
    }
    from.clear();
}

}  // namespace

CQB_VemoCutJobList::JobVector& CQB_VemoCutJobList::staging_for(std::int32_t holder) {
    return holder == 1 ? holder1_jobs : holder0_jobs;
}

CQB_VemoCutJob* CQB_VemoCutJobList::new_staged_job(std::unique_ptr<CQB_VemoCutJob> job,
                                                   JobVector& into) {
    job->list = this;
    into.push_back(std::move(job));
    return into.back().get();
}

int CQB_VemoCutJobList::BuildJobs(const CQB_VemoCutJobOptions& options, CQB_VemoCutter* given) {
    int enabled = 0;
    for (const auto& group : color_groups.groups) {
        enabled += group != nullptr && group->enabled != 0 ? 1 : 0;
    }
    if (log != nullptr) {
        LogMessage(log, "BuildJobs: %d", enabled);
    }
    cutter = given;
    if (enabled == 0) {
        return 0;
    }
    DeleteJobs();
    ClearToolData();
    CQB_VemoCutterSettings* model = model_of(cutter);
    const std::int32_t holders = holder_count(model);
    for (std::int32_t i = 0; model != nullptr && i < holders; ++i) {
        for (auto* source : {model->GetCutToolData(i), model->GetDrawToolData(i)}) {
            if (source == nullptr) {
                continue;
            }
            auto copy = std::make_unique<ToolData>(source->kind, i, model);
            copy->CopyFrom(*source);
            if (options.material_presets_on == 0) {
                copy->SetMaterialPreset(nullptr);
            }
            all_tool_data.push_back(copy.get());
            (source->kind == ToolData::kKindDraw ? draw_tool_data : cut_tool_data)
                .push_back(std::move(copy));
        }
    }
    material_mode = options.material_presets_on;
    color_mode = options.color_job_mode == 1 ? 1 : 0;
    const char* kind = nullptr;
    if (options.color_job_mode == 0) {
        kind = options.material_presets_on != 0 ? "materials" : "Standard";
        options.material_presets_on != 0 ? BuildMaterialJobs() : BuildStandardJobs();
    } else if (options.color_job_mode == 1) {
        kind = options.material_presets_on != 0 ? "color and material" : "colors";
        options.material_presets_on != 0 ? BuildColorMaterialJobs() : BuildColorJobs();
    }
    if (log != nullptr && kind != nullptr) {
        LogMessage(log, "%s", kind);
    }
    if (model != nullptr && model->cut_selection_only) {
        KeepSelectedOnly();
    }
    DropMismatchedObjects();
    GatherCuttingObjects(options);
    SplitDrawJobsByPen();
    MergeHolderJobs(options);
    append_all(jobs, holder0_jobs);
    append_all(jobs, holder1_jobs);
    CollectJobCutPaths(jobs);
    SortJobObjects();
    OrderByColorGroups(options);
    return static_cast<int>(jobs.size());
}

void CQB_VemoCutJobList::BuildStandardJobs() {
    CQB_VemoCutterSettings* model = model_of(cutter);
    const std::int32_t holders = holder_count(model);
    for (std::int32_t i = 0; i < holders; ++i) {
        ToolData* tool = model != nullptr ? model->GetToolDataManager().GetToolData(i) : nullptr;
        const std::int32_t kind =
            tool != nullptr && tool->GetKind() == ToolData::kKindDraw ? J::kToolDraw : J::kToolCut;
        if (log != nullptr) {
            LogMessage(log, "job type: %d, %d", i, kind);
        }
        auto job = std::make_unique<J>(kind);
        fill_tool_data(*job, tool);
        new_staged_job(std::move(job), staging_for(i));
    }
    std::vector<CQB_VemoObject*> objects;
    color_groups.CollectEnabledObjects(objects);
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        const bool second = holders >= 2 && tool_number_of(*object) == 1 && !holder1_jobs.empty();
        (second ? holder1_jobs : holder0_jobs).front()->objects.push_back(object);
    }
}

void CQB_VemoCutJobList::BuildMaterialJobs() {
    CQB_VemoCutterSettings* model = model_of(cutter);
    for (const auto& entry : material_groups.entries) {
        if (entry == nullptr || entry->enabled == 0) {
            continue;
        }
        auto job = std::make_unique<J>(J::kToolCut);
        job->flags = J::kMaterialJob;
        make_material_job(*job, model, cutter, *entry);
        job->name = preset_name(*entry);
        for (const auto& child : entry->children) {
            if (child != nullptr && child->enabled != 0 && child->object != nullptr) {
                job->objects.push_back(child->object);
            }
        }
        if (job->objects.empty()) {
            continue;
        }
        const ToolData* tool = entry_tool(model, *entry);
        new_staged_job(std::move(job), staging_for(tool != nullptr ? tool->tool_index : 0));
    }
}

void CQB_VemoCutJobList::BuildColorJobs() {
    CQB_VemoCutterSettings* model = model_of(cutter);
    const std::int32_t holders = holder_count(model);
    for (const auto& group : color_groups.groups) {
        if (group == nullptr || group->enabled == 0) {
            continue;
        }
        JobVector made;
        for (std::int32_t i = 0; i < holders; ++i) {
            ToolData* tool =
                model != nullptr ? model->GetToolDataManager().GetToolData(i) : nullptr;
            auto job = std::make_unique<J>(
                tool != nullptr && tool->GetKind() == ToolData::kKindDraw ? J::kToolDraw
                                                                          : J::kToolCut);
            job->flags = J::kColorJob;
            fill_tool_data(*job, tool);
            job->color_source = color_groups.stroke_mode != 0 ? J::kSwatchStroke : J::kSwatchFill;
            job->name = colour_name(group->color);
            job->color = group->color;
            made.push_back(std::move(job));
        }
        for (CQB_VemoObject* object : group->objects) {
            if (object == nullptr) {
                continue;
            }
            // A tool number beyond the holders goes with holder 0, as in the standard kind.
            std::int32_t tool = holders >= 2 ? tool_number_of(*object) : 0;
            made[static_cast<std::size_t>(tool < holders ? tool : 0)]->objects.push_back(object);
        }
        for (std::int32_t i = 0; i < holders; ++i) {
            if (!made[static_cast<std::size_t>(i)]->objects.empty()) {
                new_staged_job(std::move(made[static_cast<std::size_t>(i)]), staging_for(i));
            }
        }
    }
}

void CQB_VemoCutJobList::BuildColorMaterialJobs() {
    CQB_VemoCutterSettings* model = model_of(cutter);
    const std::int32_t holders = holder_count(model);
    for (const auto& group : color_groups.groups) {
        if (group == nullptr || group->enabled == 0) {
            continue;
        }
        color_material0_jobs.clear();
        color_material1_jobs.clear();
        for (const auto& entry : material_groups.entries) {
            if (entry == nullptr || entry->enabled == 0) {
                continue;
            }
            std::unordered_set<const CQB_VemoObject*> members;
            for (const auto& child : entry->children) {
                if (child != nullptr && child->enabled != 0 && child->object != nullptr) {
                    members.insert(child->object);
                }
            }
            const ToolData* chosen = entry_tool(model, *entry);
            for (std::int32_t i = 0; i < holders; ++i) {
                auto job = std::make_unique<J>(J::kToolCut);
                job->flags = J::kColorJob | J::kMaterialJob;
                job->color_source =
                    color_groups.stroke_mode != 0 ? J::kSwatchStroke : J::kSwatchFill;
                job->name = colour_name(group->color);
                job->name.Append(L"_");
                job->name.AppendString(preset_name(*entry));
                job->color = group->color;
                make_material_job(*job, model, cutter, *entry);
                for (CQB_VemoObject* object : group->objects) {
                    if (object == nullptr || members.count(object) == 0) {
                        continue;
                    }
                    bool joins = false;
                    if (holders >= 2) {
                        std::int32_t tool = tool_number_of(*object);
                        // A tool number beyond the holders goes with holder 0.
                        joins = (tool < holders ? tool : 0) == i;
                    } else {
                        joins = chosen == nullptr || chosen->tool_index == 0;
                    }
                    if (joins) {
                        job->objects.push_back(object);
                    }
                }
                if (!job->objects.empty()) {
                    new_staged_job(std::move(job),
                                   i == 1 ? color_material1_jobs : color_material0_jobs);
                }
            }
        }
        append_all(holder0_jobs, color_material0_jobs);
        append_all(holder1_jobs, color_material1_jobs);
    }
}

void CQB_VemoCutJobList::DropMismatchedObjects() {
    CQB_VemoCutterSettings* model = model_of(cutter);
    const std::int32_t holders = holder_count(model);
    for (JobVector* vector : {&holder0_jobs, &holder1_jobs}) {
        for (auto& job : *vector) {
            if ((job->flags & J::kMaterialJob) != 0) {
                continue;
            }
            for (std::int32_t i = 0; model != nullptr && i < holders; ++i) {
                const ToolData* tool = model->GetToolDataManager().GetToolData(i);
                if (tool == nullptr || tool->force_cut_and_draw) {
                    continue;
                }
                const bool cutter_tool = tool->GetKind() == ToolData::kKindCut;
                J* self = job.get();
                std::erase_if(job->objects, [&](CQB_VemoObject* object) {
                    CQB_VemoObject* cut =
                        object != nullptr ? GetCutObject(*object, 0, self, nullptr) : nullptr;
                    if (cut == nullptr || tool_number_of(*cut) != i) {
                        return false;
                    }
                    const std::uint32_t type = cut_type_of(*cut);
                    return cutter_tool ? type == kDraw : is_cutting_type(type);
                });
            }
        }
    }
    CollectJobCutPaths(holder0_jobs);
    CollectJobCutPaths(holder1_jobs);
}

void CQB_VemoCutJobList::GatherCuttingObjects(const CQB_VemoCutJobOptions& options) {
    const CQB_VemoCutterSettings* model = model_of(cutter);
    if (options.color_job_mode == 1 || options.material_job_mode == 1 || model == nullptr ||
        !model->model_flag_b) {
        return;
    }
    for (JobVector* vector : {&holder0_jobs, &holder1_jobs}) {
        J* first = nullptr;
        std::vector<CQB_VemoObject*> taken;
        for (auto& job : *vector) {
            J* self = job.get();
            const std::size_t before = taken.size();
            std::erase_if(job->objects, [&](CQB_VemoObject* object) {
                CQB_VemoObject* cut =
                    object != nullptr ? GetCutObject(*object, 0, self, nullptr) : nullptr;
                if (cut == nullptr || !is_cutting_type(cut_type_of(*cut))) {
                    return false;
                }
                taken.push_back(object);
                return true;
            });
            if (first == nullptr && taken.size() > before) {
                first = self;
            }
        }
        if (first != nullptr) {
            first->objects.insert(first->objects.end(), taken.begin(), taken.end());
        }
    }
    CollectJobCutPaths(holder0_jobs);
    CollectJobCutPaths(holder1_jobs);
}

void CQB_VemoCutJobList::SplitDrawJobsByPen() {
    const CQB_VemoCutterSettings* model = model_of(cutter);
    if (model == nullptr || !model->prompt_pen_change) {
        return;
    }
    if (cutter->GetMakerId() == 36 && cutter->GetCurrentModel() == 26) {
        JobVector made;
        for (auto& job : holder0_jobs) {
            SplitDrawJobByPen(0, *job, &made);
        }
        holder0_jobs.insert(holder0_jobs.begin(), std::make_move_iterator(made.begin()),
                            std::make_move_iterator(made.end()));
        return;
    }
    for (JobVector* vector : {&holder0_jobs, &holder1_jobs}) {
        JobVector made;
        for (auto& job : *vector) {
            SplitDrawJobByPen(-1, *job, &made);
        }
        vector->insert(vector->begin(), std::make_move_iterator(made.begin()),
                       std::make_move_iterator(made.end()));
        CollectJobCutPaths(*vector);
    }
}

void CQB_VemoCutJobList::SplitDrawJobByPen(std::int32_t tool_number, CQB_VemoCutJob& job,
                                           JobVector* out) {
    std::vector<CQB_VemoObject*> taken;
    job.ExtractDrawObjects(tool_number, &taken);
    if (taken.empty()) {
        return;
    }
    JobVector pen_jobs;
    BuildPenJobs(taken, pen_jobs);
    // What has no pen stays where it was rather than being lost.
    for (CQB_VemoObject* object : taken) {
        CQB_VemoPen* pen = nullptr;
        object->GetPen(&pen);
        if (pen == nullptr) {
            job.objects.push_back(object);
        }
    }
    constexpr std::uint32_t kAllButPen = J::kCopyToolKind | J::kCopyFlags | J::kCopyHolder |
                                         J::kCopyColor | J::kCopyMaterialPreset |
                                         J::kCopyToolData | J::kCopyName;
    for (auto& pen_job : pen_jobs) {
        pen_job->CopyValues(job, kAllButPen);
        pen_job->list = this;
    }
    JobVector& into = out != nullptr ? *out : jobs;
    into.insert(out != nullptr ? into.end() : into.begin(),
                std::make_move_iterator(pen_jobs.begin()), std::make_move_iterator(pen_jobs.end()));
}

void CQB_VemoCutJobList::BuildPenJobs(const std::vector<CQB_VemoObject*>& objects,
                                      JobVector& out) {
    struct PenGroup {
        CQB_VemoPen pen;
        std::vector<CQB_VemoObject*> objects;
    };
    CQB_VemoPenSetList* pens = GetFreePenSetList();
    std::map<std::int32_t, PenGroup> groups;
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        CQB_VemoPen* pen = nullptr;
        object->GetPen(&pen);
        if (pen == nullptr && pens != nullptr) {
            CQB_Color stroke;
            object->GetStrokeColor(&stroke);
            if (const CQB_VemoPen* nearest = pens->FindClosestPen(stroke)) {
                object->SetPen(nearest);
                object->GetPen(&pen);
            }
        }
        if (pen == nullptr) {
            continue;
        }
        auto [at, made] = groups.try_emplace(pen->pen_id);
        if (made) {
            at->second.pen = *pen;
        }
        at->second.objects.push_back(object);
    }
    for (auto& [number, group] : groups) {
        auto job = std::make_unique<J>(J::kToolDraw);
        job->objects = group.objects;
        job->SetPen(&group.pen);
        if (job->pen != nullptr) {
            job->pen->holder = job->holder_index;
        }
        job->list = this;
        out.push_back(std::move(job));
    }
}

void CQB_VemoCutJobList::MergeHolderJobs(const CQB_VemoCutJobOptions& options) {
    if (holder_count(model_of(cutter)) < 2 || holder0_jobs.empty() || holder1_jobs.empty()) {
        return;
    }
    const std::size_t n = std::min(holder0_jobs.size(), holder1_jobs.size());
    auto merge = [](J& into, J& from) {
        into.objects.insert(into.objects.end(), from.objects.begin(), from.objects.end());
        for (auto& extra : from.extra_cut_objects) {
            into.extra_cut_objects.push_back(std::move(extra));
        }
        from.extra_cut_objects.clear();
        into.second_tool_data.CopyFrom(from.second_tool_data);
    };
    for (std::size_t i = 0; i < n; ++i) {
        J& into = *holder0_jobs[i];
        if (options.color_job_mode == 1) {
            for (std::size_t k = 0; k < n; ++k) {
                auto& other = holder1_jobs[k];
                if (other != nullptr && other->color.IsEqual(into.color)) {
                    merge(into, *other);
                    into.flags = J::kBothHolders;
                    other.reset();
                    break;
                }
            }
        } else if (auto& other = holder1_jobs[i]; other != nullptr) {
            merge(into, *other);
            into.flags |= other->flags | J::kBothHolders;
            if (other->pen != nullptr) {
                into.SetPen(other->pen.get());
            }
            other.reset();
        }
    }
    std::erase(holder1_jobs, nullptr);
    CollectJobCutPaths(holder0_jobs);
    CollectJobCutPaths(holder1_jobs);
}

void CQB_VemoCutJobList::SortJobObjects() {
    // By order number, which is stable from run to run; storage addresses are not.
    for (auto& job : jobs) {
        std::unordered_set<const CQB_VemoObject*> seen;
        std::erase_if(job->objects, [&seen](CQB_VemoObject* object) {
            return !seen.insert(object).second;
        });
        std::stable_sort(job->objects.begin(), job->objects.end(),
                         [](const CQB_VemoObject* a, const CQB_VemoObject* b) {
                             const std::int32_t oa = a != nullptr ? a->order : -1;
                             const std::int32_t ob = b != nullptr ? b->order : -1;
                             return oa < ob;
                         });
    }
}

void CQB_VemoCutJobList::OrderByColorGroups(const CQB_VemoCutJobOptions& options) {
    if (options.color_job_mode != 1) {
        return;
    }
    auto same = [](const CQB_Color& a, const CQB_Color& b) {
        if (a.model != b.model) {
            return false;
        }
        if (a.model == CQB_Color::kModelRgb &&
            (a.red != b.red || a.green != b.green || a.blue != b.blue)) {
            return false;
        }
        if (a.model == CQB_Color::kModelCmyk &&
            (a.cyan != b.cyan || a.magenta != b.magenta || a.yellow != b.yellow ||
             a.black != b.black)) {
            return false;
        }
        return a.alpha == b.alpha;
    };
    JobVector remaining = std::move(jobs);
    jobs.clear();
    for (const auto& group : color_groups.groups) {
        if (group == nullptr) {
            continue;
        }
        for (auto& job : remaining) {
            if (job != nullptr && same(job->color, group->color)) {
                jobs.push_back(std::move(job));
            }
        }
    }
}
