// CQB_VemoCutJobList: the ordered cut jobs of one cut, which own them, and the tool data each cut
// object receives from its job.
#pragma once

#include <memory>
#include <vector>

#include "cutting/jobs/cut_job.h"

class CQB_VemoCutter;
class CQB_VemoCutterSettingsToolData;
class CQB_VemoObject;
namespace tarnix::document {
class CutMaterialPreset;
}

class CQB_VemoCutJobList {
public:
    CQB_VemoCutJobList() = default;
    CQB_VemoCutJobList(const CQB_VemoCutJobList&) = delete;
    CQB_VemoCutJobList& operator=(const CQB_VemoCutJobList&) = delete;
    ~CQB_VemoCutJobList();

    // Appends the job and makes this list its owner; answers the job.
    CQB_VemoCutJob* AddJob(std::unique_ptr<CQB_VemoCutJob> job);
    // Null at either end and for a job not in the list.
    CQB_VemoCutJob* GetPreviousJob(const CQB_VemoCutJob* job) const;
    CQB_VemoCutJob* GetNextJob(const CQB_VemoCutJob* job) const;
    void DeleteJobs();

    std::vector<std::unique_ptr<CQB_VemoCutJob>> jobs;
    // The cutter of the last job building, not owned.
    CQB_VemoCutter* cutter = nullptr;
};

// A record for the cut object, owned by whoever receives it: the job's second tool data for tool
// number 1 on a model with two or more holders, else its first; a material job applies the
// cutter's own preset matching `preset`. The owner is the model settings of the list's cutter.
std::unique_ptr<CQB_VemoCutterSettingsToolData> CreateToolDataForObject(
    const CQB_VemoCutJobList* list, const CQB_VemoObject& cut_object,
    const tarnix::document::CutMaterialPreset* preset, const CQB_VemoCutJob& job);
