// The job list's ownership of its jobs, their neighbours and the tool data of cut objects.
#include "cutting/jobs/cut_job_list.h"

#include <algorithm>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "document/objects/object.h"

namespace {

// Index of the job in the list, or -1.
std::ptrdiff_t index_of(const std::vector<std::unique_ptr<CQB_VemoCutJob>>& jobs,
                        const CQB_VemoCutJob* job) {
    auto found = std::find_if(jobs.begin(), jobs.end(),
                              [job](const auto& member) { return member.get() == job; });
    return found == jobs.end() ? -1 : found - jobs.begin();
}

}  // namespace

CQB_VemoCutJobList::~CQB_VemoCutJobList() {
    DeleteJobs();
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
