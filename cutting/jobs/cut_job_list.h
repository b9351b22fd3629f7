// CQB_VemoCutJobList: the ordered cut jobs of one cut, which own them, and the tool data each cut
// object receives from its job. A cut fills it in three stages: prepare and group the page's
// objects, build the jobs, then keep the selection, tile and count the runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_grouping.h"
#include "cutting/jobs/cut_object_processor.h"

class CQB_FilePath;
class CQB_LogFile;
class CQB_VemoCutter;
class CQB_VemoCutterSettingsToolData;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoTilingSettings;
namespace tarnix::document {
class CutMaterialPreset;
}

// What the cut settings ask of job building; each integer is 0 or 1.
struct CQB_VemoCutJobOptions {
    std::int32_t color_job_mode = 0;
    std::int32_t material_job_mode = 1;
    std::int32_t material_job_order = 0;
    std::uint8_t material_presets_on = 0;
};

class CQB_VemoCutJobList {
public:
    using JobVector = std::vector<std::unique_ptr<CQB_VemoCutJob>>;

    CQB_VemoCutJobList();
    CQB_VemoCutJobList(const CQB_VemoCutJobList&) = delete;
    CQB_VemoCutJobList& operator=(const CQB_VemoCutJobList&) = delete;
    virtual ~CQB_VemoCutJobList();

    // A copy of the path, or none.
    virtual void SetFilePath(const CQB_FilePath* path);
    virtual const CQB_FilePath* GetFilePath() const;

    // Appends the job and makes this list its owner; answers the job.
    CQB_VemoCutJob* AddJob(std::unique_ptr<CQB_VemoCutJob> job);
    // Null at either end and for a job not in the list.
    CQB_VemoCutJob* GetPreviousJob(const CQB_VemoCutJob* job) const;
    CQB_VemoCutJob* GetNextJob(const CQB_VemoCutJob* job) const;
    void DeleteJobs();
    void Reset();
    void ClearToolData();

    // Stage 1: process the page's objects and group them by colour and by material preset.
    bool PrepareCutObjectsForDocument(CQB_VemoDocument* document, CQB_VemoPage* page,
                                      const CQB_VemoCutObjectProcessorOptions& options);
    // Stage 2: the number of jobs; 0, with the list unchanged, when no colour group is enabled.
    int BuildJobs(const CQB_VemoCutJobOptions& options, CQB_VemoCutter* cutter);
    // Stage 3.
    bool HasCutObjects();
    void KeepSelectedOnly();
    void SplitIntoTiles(const CQB_VemoTilingSettings& tiling);
    int CountJobRuns() const;

    bool GetBounds(tarnix::geometry::Box& box) const;
    void GetPixelBounds(std::int32_t rect[4]) const;
    // Inches, copies and their spacing included.
    void ComputeLayoutSize(double* width, double* height) const;
    // Width and height of the enabled colour groups' objects; false without any.
    bool EnabledSize(double* w, double* h) const;
    void FitCopiesToMaterial();

    // Steps of BuildJobs.
    void BuildStandardJobs();
    void BuildMaterialJobs();
    void BuildColorJobs();
    void BuildColorMaterialJobs();
    void DropMismatchedObjects();
    void GatherCuttingObjects(const CQB_VemoCutJobOptions& options);
    void SplitDrawJobsByPen();
    void SplitDrawJobByPen(std::int32_t tool_number, CQB_VemoCutJob& job, JobVector* out);
    void BuildPenJobs(const std::vector<CQB_VemoObject*>& objects, JobVector& out);
    void MergeHolderJobs(const CQB_VemoCutJobOptions& options);
    void SortJobObjects();
    void OrderByColorGroups(const CQB_VemoCutJobOptions& options);

    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> cut_tool_data;
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> draw_tool_data;
    std::vector<CQB_VemoCutterSettingsToolData*> all_tool_data;
    JobVector holder0_jobs;
    JobVector holder1_jobs;
    JobVector color_material0_jobs;
    JobVector color_material1_jobs;
    JobVector jobs;
    CQB_VemoCutObjectProcessor processor;
    CQB_VemoCutByColor::CUT_COLOR_GROUPS color_groups;
    CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS material_groups;
    // The cutter of the last job building, not owned.
    CQB_VemoCutter* cutter = nullptr;
    std::unique_ptr<CQB_FilePath> file_path;
    std::int32_t window_value = 0;
    double material_width = 1.0;
    double material_height = 1.0;
    std::uint8_t lay_out_copies = 0;
    std::int32_t copies_across = 1;
    std::int32_t copies_down = 1;
    double spacing_across = 0.1;
    double spacing_down = 0.1;
    std::uint8_t fit_copies = 0;
    std::uint8_t rotated = 0;
    std::uint8_t selected_only = 0;
    std::uint8_t sort_paths = 0;
    std::uint8_t sort_paths_second = 0;
    std::uint8_t material_mode = 0;
    std::uint8_t color_mode = 0;
    std::uint8_t tiles_on = 0;
    CQB_LogFile* log = nullptr;

private:
    void clear_processor();
    JobVector& staging_for(std::int32_t holder);
    CQB_VemoCutJob* new_staged_job(std::unique_ptr<CQB_VemoCutJob> job, JobVector& into);
};

// Builds the cut objects of every job; a job that yields none is deleted.
void CollectJobCutPaths(CQB_VemoCutJobList::JobVector& jobs);

// A record for the cut object, owned by whoever receives it: the job's second tool data for tool
// number 1 on a model with two or more holders, else its first; a material job applies the
// cutter's own preset matching `preset`. The owner is the model settings of the list's cutter.
std::unique_ptr<CQB_VemoCutterSettingsToolData> CreateToolDataForObject(
    const CQB_VemoCutJobList* list, const CQB_VemoObject& cut_object,
    const tarnix::document::CutMaterialPreset* preset, const CQB_VemoCutJob& job);
