// The cut job driver: the one object every cutting command of the main window runs through. It
// picks the dialogs of a session by the cutter's maker and moves on by the code each ends with.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/jobs/cut_job_list.h"
#include "ui/cutting/print_and_cut/print2cut_frames.h"
#include "ui/cutting/driver/progress_dialog.h"
#include "ui/host/cut_host.h"

class CQB_Dialog;
class CQB_VemoCutJob;
class CQB_VemoCutSettings2Dialog;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoDocument;
class CQB_VemoPage;
class CQB_VemoProgress;
class CQB_VemoCutHost;
class CQB_VemoCutUI;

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
    // The per-job window of a walk of two or more sends.
    kCutColorJob,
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

// Session flags.
inline constexpr std::uint32_t kCutFlagPrintAndCut = 0x1;
inline constexpr std::uint32_t kCutFlagLaserPreview = 0x2;
inline constexpr std::uint32_t kCutFlagLaserCalibration = 0x100;
inline constexpr std::uint32_t kCutFlagOriginCalibration = 0x200;
inline constexpr std::uint32_t kCutFlagOriginFromLaser = 0x400;
inline constexpr std::uint32_t kCutFlagCutterSettingsOnly = 0x800;
inline constexpr std::uint32_t kCutFlagNetworkJob = 0x1000;

inline constexpr std::int32_t kStopJobWalk = 0xffff;

// End codes of the per-job window.
inline constexpr int kCutJobCut = 1490;
inline constexpr int kCutJobStop = 1491;
inline constexpr int kCutJobSkip = 1493;

// What the device leaves when the cutter wants its mat loaded.
inline constexpr std::int32_t kCutLoadMat = 4;

// After this long (clock time) a worker still running once its progress run ended gets the
// "Cancelling..." window.
inline constexpr std::uint32_t kCancellingNoticeMs = 5000;

// The record of one cut job's worker: filled on the UI thread before the run, read by the
// worker; the result is read only after the worker has ended.
class CQB_VemoCutThreadParams : public CQB_DialogWorkerThreadParams {
public:
    // Waits for a worker still running first (the base's Reset).
    void Reset() override;

    // A copy of the session's: the device lives while the worker runs on it.
    std::shared_ptr<CQB_VemoDevice> device;
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoCutterSettings* settings = nullptr;
    CQB_VemoProgress* progress = nullptr;
    CQB_VemoCutUI* driver = nullptr;
    // The companion app's prepared texts rather than a job.
    bool prepared = false;
    std::atomic<bool> run_result{false};
};

// The values the cut windows edit, taken at the start of a walk and put back at its end, apart
// from any window's own copy.
class CQB_VemoCutSettingsSnapshot {
public:
    void Take(CQB_VemoCutterSettings* settings);
    // Puts the values back into the settings they were taken from; nothing when none were taken.
    void Restore() const;
    void Clear();
    bool IsTaken() const { return settings_ != nullptr; }

private:
    CQB_VemoCutterSettings* settings_ = nullptr;
    std::int32_t current_tool_ = 0;
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> cut_tools_;
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> draw_tools_;
    std::int32_t after_cut_action_ = 1;
    double after_cut_advance_ = 1.0;
    bool use_software_speed_ = false;
    bool cut_selection_only_ = false;
    bool mirror_horizontal_ = false;
    bool mirror_vertical_ = false;
    std::int32_t material_list_type_ = 0;
    std::int32_t material_index_ = -1;
    std::int32_t blade_index_ = -1;
};

class CQB_VemoCutUIBase {
public:
    explicit CQB_VemoCutUIBase(CQB_VemoCutHost* workspace) : workspace_(workspace) {}
    virtual ~CQB_VemoCutUIBase();
    CQB_VemoCutUIBase(const CQB_VemoCutUIBase&) = delete;
    CQB_VemoCutUIBase& operator=(const CQB_VemoCutUIBase&) = delete;

    virtual void* GetOwnerWindow() { return nullptr; }
    virtual bool RunWorker() { return false; }
    virtual bool OnWorkerDone() { return false; }
    virtual bool OnCutFinished() { return false; }
    virtual bool ResumeCut() { return false; }

    CQB_VemoDevice* GetDevice() const { return device_.get(); }
    std::int32_t GetSendCount() const { return send_count_; }
    std::int32_t GetJobsStarted() const { return jobs_started_; }
    std::int32_t GetErrorCount() const { return error_count_; }
    CQB_VemoCutter* GetCutter() const { return cutter_; }
    CQB_VemoDocument* GetDocument() const { return document_; }
    std::uint32_t GetFlags() const { return flags_; }
    CQB_VemoCutJobList& GetJobList() { return job_list_; }
    CQB_LogFile& GetLogFile() { return log_file_; }
    CQB_VemoPrint2CutMarkRecord* GetMarkRecord() const { return mark_record_.get(); }
    bool IsSaveToFile() const { return save_to_file_; }
    // Set by the cut settings window when the model changed: once the window has closed the
    // main window's properties panel and mat-size menu are refreshed.
    void MarkCutSettingsChanged() { cut_settings_changed_ = true; }
    bool IsCutSettingsChanged() const { return cut_settings_changed_; }
    std::int32_t GetNextJobIndex() const { return next_job_index_; }
    // Left, top, right, bottom.
    const std::array<double, 4>& GetCutArea() const { return cut_area_; }

protected:
    CQB_VemoCutHost* workspace_;
    CQB_VemoDocument* document_ = nullptr;
    // Shared with the worker record for a run, so the device outlives the worker.
    std::shared_ptr<CQB_VemoDevice> device_;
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
    bool cut_settings_changed_ = false;
    CQB_LogFile log_file_;
};

// Also the workspace's cut window: it runs the companion app's jobs.
class CQB_VemoCutUI : public CQB_VemoCutUIBase,
                      public CQB_VemoCutWindowPart,
                      public CQB_VemoProgressJobOwner {
public:
    explicit CQB_VemoCutUI(CQB_VemoCutHost* workspace);
    ~CQB_VemoCutUI() override;

    bool ResumeCut() override;

    // Entry points.
    bool StartCut(CQB_VemoCutter* cutter, std::uint32_t flags) override;
    bool StartLaserCalibration(CQB_VemoCutter* cutter) override;
    bool StartOriginCalibration(CQB_VemoCutter* cutter) override;
    virtual bool StartNetworkJob(CQB_VemoCutter* cutter,
                                 std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job);

    bool IsCutRunning() const override { return session_open_; }
    CQB_VemoCutter* GetSessionCutter() const override { return cutter_; }
    bool StartReceivedJob(CQB_VemoCutter* maker,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) override;

    virtual bool StartSession(CQB_VemoCutter* cutter, std::uint32_t flags);
    // The session set up as StartSession does, without its first window.
    bool OpenSession(CQB_VemoCutter* cutter, std::uint32_t flags);
    // A plain cut's session whose cut settings window the caller shows (a scripted run): the
    // window's end code goes on with the session as the session's own window's does. Null
    // while a cut runs or when the session cannot be set up.
    std::unique_ptr<CQB_VemoCutSettings2Dialog> OpenCutSettingsSession(CQB_VemoCutter* cutter);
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
    virtual void RunCurrentJob();
    // Hands the base output path chosen for the session to the device; the device names each
    // job's file itself.
    void SetJobFileName();
    virtual void OnCutJobDialogClosed(int code);

    // The worker and its result.
    CQB_DialogWorkerThreadParams* GetWorkerRecord() override { return &record_; }
    void RunWorker(CQB_DialogWorkerThreadParams* record) override;
    // Shows the progress dialog for the current job, waits for the worker's end (never leaving
    // while it runs) and hands the end code to OnCutFinished.
    virtual void ShowProgressAndWait();
    virtual bool OnCutFinished(int code);
    virtual void OnLoadMatAnswer(int answer);
    virtual void OnRepeatCutAnswer(int answer);

    // String ids of the result boxes.
    static constexpr unsigned kCutSessionCaption = 161;
    static constexpr unsigned kCutCancelledText = 162;
    static constexpr unsigned kCutSentText = 400;
    static constexpr unsigned kLoadMatButton = 610;
    static constexpr unsigned kContinueButton = 611;
    static constexpr unsigned kLoadMatCaption = 612;
    static constexpr unsigned kLoadMatText = 613;
    static constexpr unsigned kRepeatCutButton = 680;
    static constexpr unsigned kFileSavedText = 817;

    CQB_VemoProgressDialog* GetProgressDialog() const { return progress_dialog_.get(); }
    const CQB_VemoCutThreadParams& GetRecord() const { return record_; }
    const CQB_FilePath* GetBaseOutputPath() const { return base_output_path_.get(); }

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
    // The session's device; tests hand in one on their own port.
    virtual std::shared_ptr<CQB_VemoDevice> CreateDevice();
    void CommonTail();
    // The per-job window's end code; without a window the job is cut.
    virtual int ShowCutJobDialog();
    // An information box with caption and text from the string table, and its answer; buttons
    // other than OK carry the captions given (0: the box's own).
    virtual int ShowInfoBox(unsigned caption_id, unsigned text_id, unsigned type = 0,
                            unsigned yes_id = 0, unsigned no_id = 0, unsigned cancel_id = 0);
    // The window a worker still running after its progress run gets; closed by the caller.
    virtual std::unique_ptr<CQB_Dialog> ShowCancellingWindow();
    // Fills the worker record for the session's device and runs it behind the progress dialog.
    void RunWorkerFor(CQB_VemoCutterSettings* settings, bool prepared);
    void CreateProgressDialog();
    void ReleaseProgressDialog();
    void SwitchMaterialList(std::int32_t type);
    // The next job index back to the current job, so the next-job step sends it again.
    void RewindToCurrentJob();
    bool ShowSentBoxes() const;
    CQB_VemoCutterSettings* ModelSettings() const;
    // The box with caption and text from the string table; tests record it.
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);
    // The dialog class of a kind; none until the class lands.
    virtual std::unique_ptr<CQB_Dialog> MakeDialog(CQB_VemoCutDialogKind kind);
    std::unique_ptr<CQB_Dialog> Create(CQB_VemoCutFactory factory);
    // The companion app's job, once the device and session are set up.
    virtual void RunReceivedJob(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job);

    bool ShowDialog(std::unique_ptr<CQB_Dialog> dialog, int (CQB_VemoCutHost::*host)(
                                                           std::unique_ptr<CQB_Dialog>),
                    void (CQB_VemoCutUI::*reply)(int));

    CQB_VemoCutThreadParams record_;
    std::unique_ptr<CQB_VemoProgressDialog> progress_dialog_;
    bool progress_shown_ = false;
    CQB_VemoCutSettingsSnapshot session_snapshot_;
    // The output path chosen for the session, handed to the device before every job.
    std::unique_ptr<CQB_FilePath> base_output_path_;
    std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> network_job_;
    CQB_WStringVector network_texts_;

private:
    CQB_VemoCutStepTable steps_;
    std::vector<CQB_VemoCutStep> steps_run_;
    bool session_open_ = false;
};
