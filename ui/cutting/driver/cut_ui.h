// The cut job driver: the one object every cutting command of the main window runs through. It
// picks the dialogs of a session by the cutter's maker and moves on by the code each ends with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/jobs/cut_job_list.h"
#include "ui/mainwindow/workspace_parts.h"

class CQB_Dialog;
class CQB_VemoCutJob;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoDocument;
class CQB_VemoWorkspaceUI;

// What a dialog factory makes for a maker.
enum class CQB_VemoCutDialogKind : int {
    kNone,
    kCutSettings,
    kGenericPrintAndCut,
    kEditionPrintAndCut,
    kEditionAutoPrintAndCut,
    kHpglAutoPrintAndCut,
    kCalibrateAbsolute,
    kCalibrateEdition,
    kCalibrateGeneric,
    kCalibrationValues,
    kMarkSensorValues,
    kCutterSettings,
    kCutterSettingsMaker36,
    kTestCut,
    // Made by the driver itself, not through a factory.
    kSetOrigin,
    kReplaceTool,
};

enum class CQB_VemoCutFactory : int {
    kCutSettings,
    kCutterSettings,
    kTestCut,
    kPrintAndCut,
    kEditionAutoPrintAndCut,
    kAutoPrintAndCut,
    kCalibrate,
    kCalibrateEdit,
    kAutoMarkCalibrateEdit,
};

// The maker rules of every factory in one place.
CQB_VemoCutDialogKind CutDialogKindFor(CQB_VemoCutFactory factory, std::int32_t maker);

// The generic print-and-cut wizard's material controls get these feature flags added.
inline constexpr std::uint32_t kGenericPrintAndCutFeatures = 0x8001040;

enum class CQB_VemoCutStep : int {
    kStart,
    kCutSettings,
    kCutterSettings,
    kTestCut,
    kPrintAndCut,
    kAutoPrintAndCut,
    kCalibrate,
    kCalibrateEdit,
    kAutoMarkCalibrate,
    kOriginCalibration,
    kSetOrigin,
    kReplaceTool,
    kBuildJobs,
    kNextJob,
    kCount,
};

// The operation a step is bound to; kNone does nothing.
enum class CQB_VemoCutStepOp : int {
    kNone,
    kStartSession,
    kShowCutSettings,
    kShowCutterSettings,
    kShowTestCut,
    kShowPrintAndCut,
    kShowPrintAndCutAlt,
    kShowPrintAndCutAlt2,
    kShowAutoPrintAndCut,
    kShowAutoPrintAndCutAlt,
    kShowAutoPrintAndCutAlt2,
    kShowCalibrate,
    kShowCalibrateEdit,
    kShowCalibrateEditAlt,
    kShowCalibrateEditAlt2,
    kShowAutoMarkCalibrate,
    kShowSetOrigin,
    kShowReplaceTool,
    kAnswerFalse,
    kBuildAndStartJobs,
    kNextJob,
};

struct CQB_VemoCutStepTable {
    std::array<CQB_VemoCutStepOp, static_cast<int>(CQB_VemoCutStep::kCount)> ops{};
    // Whether the maker gets a print-and-cut mark record.
    bool mark_record = false;

    CQB_VemoCutStepOp operator[](CQB_VemoCutStep step) const {
        return ops[static_cast<std::size_t>(step)];
    }
    CQB_VemoCutStepOp& operator[](CQB_VemoCutStep step) { return ops[static_cast<std::size_t>(step)]; }
};

CQB_VemoCutStepTable CutStepsForMaker(std::int32_t maker);

// Handed to the print-and-cut wizards; `reuse` marks a job that ended with the device's
// return-after-job flag.
struct CQB_VemoPrint2CutMarkRecord {
    std::int32_t reuse = 0;
};

// Session flags.
inline constexpr std::uint32_t kCutFlagPrintAndCut = 0x1;
inline constexpr std::uint32_t kCutFlagLaserPreview = 0x2;
inline constexpr std::uint32_t kCutFlagLaserCalibration = 0x100;
inline constexpr std::uint32_t kCutFlagOriginCalibration = 0x200;
inline constexpr std::uint32_t kCutFlagOriginFromLaser = 0x400;
inline constexpr std::uint32_t kCutFlagCutterSettingsOnly = 0x800;
inline constexpr std::uint32_t kCutFlagNetworkJob = 0x1000;

inline constexpr std::int32_t kStopJobWalk = 0xffff;

class CQB_VemoCutUIBase {
public:
    explicit CQB_VemoCutUIBase(CQB_VemoWorkspaceUI* workspace) : workspace_(workspace) {}
    virtual ~CQB_VemoCutUIBase();
    CQB_VemoCutUIBase(const CQB_VemoCutUIBase&) = delete;
    CQB_VemoCutUIBase& operator=(const CQB_VemoCutUIBase&) = delete;

    virtual void* GetOwnerWindow() { return nullptr; }
    virtual bool RunWorker() { return false; }
    virtual bool OnWorkerDone() { return false; }
    virtual bool OnCutFinished() { return false; }
    virtual bool ResumeCut() { return false; }

    CQB_VemoDevice* GetDevice() const { return device_.get(); }
    CQB_VemoCutter* GetCutter() const { return cutter_; }
    CQB_VemoDocument* GetDocument() const { return document_; }
    std::uint32_t GetFlags() const { return flags_; }
    CQB_VemoCutJobList& GetJobList() { return job_list_; }
    CQB_LogFile& GetLogFile() { return log_file_; }
    CQB_VemoPrint2CutMarkRecord* GetMarkRecord() const { return mark_record_.get(); }
    bool IsSaveToFile() const { return save_to_file_; }
    std::int32_t GetNextJobIndex() const { return next_job_index_; }
    // Left, top, right, bottom.
    const std::array<double, 4>& GetCutArea() const { return cut_area_; }

protected:
    CQB_VemoWorkspaceUI* workspace_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CQB_VemoDevice> device_;
    CQB_VemoCutter* cutter_ = nullptr;
    std::uint32_t flags_ = 0;
    std::unique_ptr<CQB_VemoPrint2CutMarkRecord> mark_record_;
    CQB_VemoCutJobList job_list_;
    CQB_VemoCutJob* current_job_ = nullptr;
    std::array<double, 4> cut_area_{};
    std::int32_t send_count_ = 0;
    std::int32_t next_job_index_ = 0;
    std::int32_t jobs_started_ = 0;
    void* last_material_group_ = nullptr;
    std::int32_t error_count_ = 0;
    bool save_to_file_ = false;
    CQB_LogFile log_file_;
};

// Also the workspace's cut window: it runs the companion app's jobs.
class CQB_VemoCutUI : public CQB_VemoCutUIBase, public CQB_VemoCutWindowPart {
public:
    explicit CQB_VemoCutUI(CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoCutUI() override;

    bool ResumeCut() override;

    // Entry points.
    virtual bool StartCut(CQB_VemoCutter* cutter, std::uint32_t flags);
    virtual bool StartLaserCalibration(CQB_VemoCutter* cutter);
    virtual bool StartOriginCalibration(CQB_VemoCutter* cutter);
    virtual bool StartNetworkJob(CQB_VemoCutter* cutter,
                                 std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job);

    bool IsCutRunning() const override { return session_open_; }
    bool StartReceivedJob(CQB_VemoCutter* maker,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) override;

    virtual bool StartSession(CQB_VemoCutter* cutter, std::uint32_t flags);
    void SetUpForMaker(std::int32_t maker);
    virtual void SetUpCutArea();
    virtual bool Proceed(std::uint32_t flags);

    // Dialog factories: the dialog of the kind CutDialogKindFor answers, or none while its class
    // has not landed.
    virtual std::unique_ptr<CQB_Dialog> CreateCutSettingsDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateCutterSettingsDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateTestCutDialog();
    virtual std::unique_ptr<CQB_Dialog> CreatePrintAndCutDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateZorvelAutoPrintAndCutDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateAutoPrintAndCutDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateCalibrateDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateCalibrateEditDialog();
    virtual std::unique_ptr<CQB_Dialog> CreateAutoMarkCalibrateEditDialog();

    // End-code handlers.
    virtual void OnCutSettingsClosed(int code);
    virtual void OnCutterSettingsClosed(int code);
    void OnTestCutClosed(int code) { OnCutterSettingsClosed(code); }
    void OnSetOriginClosed(int code) { OnCutterSettingsClosed(code); }
    void OnReplaceToolClosed(int code) { OnCutterSettingsClosed(code); }
    virtual void OnPrintAndCutClosed(int code);
    virtual void OnCalibrateClosed(int code);
    virtual void OnCalibrateEditClosed(int code);
    virtual void OnAutoMarkCalibrateClosed(int code);
    virtual void OnLaserCalibrationCommand(int code);
    virtual void OnOriginCalibrationCommand(int code);

    // The direct worker start: no command reaches it.
    virtual bool RunWorkerWhenVisible() { return false; }
    virtual bool OnDirectWorkerDone() { return false; }
    virtual bool StartWorkerThread() { return false; }

    // The job walk; the next-job step with the walk stopped ends the session.
    virtual bool BuildAndStartJobs();
    virtual bool NextJob();

    const CQB_VemoCutStepTable& GetSteps() const { return steps_; }
    // Every step run, in order, including those bound to nothing.
    const std::vector<CQB_VemoCutStep>& GetStepsRun() const { return steps_run_; }

protected:
    bool RunStep(CQB_VemoCutStep step);
    bool RunOp(CQB_VemoCutStepOp op);
    // Ends the session on every terminal path: the device closed and freed, the job list reset,
    // the workspace told.
    void EndSession();
    bool NewDevice();
    void CommonTail();
    CQB_VemoCutterSettings* ModelSettings() const;
    // The box with caption and text from the string table; tests record it.
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);
    // The dialog class of a kind; none until the class lands.
    virtual std::unique_ptr<CQB_Dialog> MakeDialog(CQB_VemoCutDialogKind kind);
    std::unique_ptr<CQB_Dialog> Create(CQB_VemoCutFactory factory);
    // The companion app's job, once the device and session are set up.
    virtual void RunReceivedJob(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job);

    bool ShowDialog(std::unique_ptr<CQB_Dialog> dialog, int (CQB_VemoWorkspaceUI::*host)(
                                                           std::unique_ptr<CQB_Dialog>),
                    void (CQB_VemoCutUI::*reply)(int));

private:
    CQB_VemoCutStepTable steps_;
    std::vector<CQB_VemoCutStep> steps_run_;
    bool session_open_ = false;
};
