// CQB_VemoDevice: the base of every cutter driver: the run protocol the cut worker drives, the
// error codes the main window shows, and the job geometry (bounds, origin, copies) of a run.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/drivers/cut_progress.h"
#include "geometry/kit/box.h"

class CQB_FilePath;
class CQB_LogFile;
class CQB_VemoCommandBuilderBase;
class CQB_VemoCutJobList;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutter;
class CQB_VemoCutterSettings;
class CQB_VemoCutterSettingsToolData;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoRegMarksBase;
class CQB_VemoUsb_Base;
struct CQB_VemoCutJob;

namespace tarnix::cutting {

// Results of a run (`errorCode`), as the main window's cut-finished handler reads them.
inline constexpr std::int32_t kCutOk = 0;
inline constexpr std::int32_t kCutFailed = 1;
inline constexpr std::int32_t kCutNoMat = 3;
inline constexpr std::int32_t kCutCancelledByCutter = 6;
inline constexpr std::int32_t kCutCutterNotFound = 19;
inline constexpr std::int32_t kCutMarksFailed = 28;
inline constexpr std::int32_t kCutCannotStart = 30;

// The laser offset in force, program-wide (device units): taken from the model's offset when a
// cut takes the cutter, rewritten by the calibration windows, read by the print-and-cut wizards.
struct LaserOffsetPair {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
LaserOffsetPair& LaserOffset();

// The "none" marker of the last up and down targets.
inline constexpr std::int32_t kNoTarget = -999999;

// Rounds half away from zero, saturating at the 32-bit range.
std::int32_t round_device(double value);
// Drops the fraction, saturating at the 32-bit range; 0 for a value that is not finite.
std::int32_t truncate_device(double value);

}  // namespace tarnix::cutting

class CQB_VemoDevice {
public:
    // The maker's device factory hands itself in; not owned.
    explicit CQB_VemoDevice(CQB_VemoCutter* maker);
    CQB_VemoDevice(const CQB_VemoDevice&) = delete;
    CQB_VemoDevice& operator=(const CQB_VemoDevice&) = delete;
    virtual ~CQB_VemoDevice();

    virtual void TakeModelIndex();
    virtual bool SetCutMode(std::int32_t mode);
    virtual bool PrintDocument(CQB_VemoDocument* document) { return true; }
    // Idempotent: a second call finds nothing left to release.
    virtual bool Close();
    virtual bool SetPauseFlag();
    virtual bool ClearPauseFlag();
    virtual bool OpenConnection() { return false; }
    virtual void BeginControl() {}
    virtual void EndControl(std::uint32_t flags) {}
    virtual bool CheckLocalNetwork();
    // Sends what the connection's network transport gathered; false when it has none.
    virtual bool PollLocalNetwork();
    virtual bool IsReady() { return false; }
    virtual bool CloseConnection();
    virtual void SetOwner(void* window) { owner_window = window; }
    virtual void SetProgress(CQB_VemoProgress* sink) { progress = sink; }
    virtual bool Connect(CQB_VemoDocument* document, CQB_VemoProgress* sink) { return false; }
    // The start of a run; the drivers run the job in their own RunCut.
    virtual bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink);
    virtual bool RunStoredCut(std::int32_t a, std::int32_t b, CQB_VemoProgress* sink) {
        return false;
    }
    virtual bool RunPreparedTexts(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink);
    virtual void SetPrintAndCut(bool flag) { printAndCut = flag; }
    virtual bool IsPrintAndCut() const { return printAndCut; }
    virtual void SetJobFlag(bool flag) { jobFlag.store(flag); }
    virtual bool GetJobFlag() const { return jobFlag.load(); }
    // Null forgets the path; a path is copied.
    virtual void SetOutputPath(const CQB_FilePath* path);
    virtual const CQB_FilePath* GetOutputPath() const { return outputPath.get(); }
    virtual bool ScanMarks(CQB_VemoRegMarksBase* marks) { return false; }
    virtual bool UsesMarkScan() { return false; }
    virtual void AfterOpen() {}
    virtual void SetFlushPacing() {}
    // No driver here sends speed or force.
    virtual void SendSpeedAndPressure(std::int32_t move_speed, std::int32_t speed,
                                      std::int32_t pressure, std::uint32_t mask) {}
    virtual void JogUp(std::int32_t step_index) {}
    virtual void JogDown(std::int32_t step_index) {}
    virtual void JogRight(std::int32_t step_index) {}
    virtual void JogLeft(std::int32_t step_index) {}
    virtual void MoveHeadTo(std::int32_t x, std::int32_t y) {}
    virtual void MoveToolTo(std::int32_t x, std::int32_t y) {}
    virtual void ApplyMaterialPreset(const CQB_VemoCutMaterialPreset* preset) {}
    // Inches.
    virtual void GetHeadPositionInches(double* x, double* y);
    virtual bool TestConnection(CQB_VemoDocument* document) { return false; }
    virtual bool AreaTest(CQB_VemoCutterSettings* settings) { return false; }
    virtual void AfterSegment() {}
    virtual bool MarkPosition() { return false; }
    virtual std::int32_t GetCopyCount() { return 1; }
    virtual bool BeginPath(std::int32_t value) { return false; }
    virtual bool EndPath(std::int32_t value) { return false; }
    virtual void SetParentWindow(void* window) { parent_window = window; }
    virtual bool CanStart() { return true; }
    virtual void FlushAll() { Flush(true); }
    virtual void Flush(bool force) {}
    virtual void FlushAdaptive(bool force) {}
    virtual void BeforeOpen() {}
    virtual void PrepareRun() {}
    virtual bool Initialise() { return true; }
    virtual void PenUp(std::int32_t x, std::int32_t y) {}
    virtual void PenDown(std::int32_t x, std::int32_t y) {}
    virtual bool BeginCopies() { return true; }
    virtual void EndJob(std::int32_t copies_done, std::int32_t copies) {}
    virtual void SelectTool(const CQB_VemoCutterSettingsToolData* tool, std::int32_t pass,
                            std::int32_t passes) {}
    virtual void PrepareSegments(CQB_VemoRegMarksBase* marks) {}
    virtual bool EmitCommands(CQB_VemoProgress* sink) { return false; }
    virtual std::unique_ptr<CQB_VemoCommandBuilderBase> CreateCommandBuilder();
    // Device units: x1 left, y1 top, x2 right, y2 bottom. False when nothing gives bounds.
    virtual bool GetJobBounds(tarnix::geometry::Box& out);
    virtual void ComputeOrigin();
    virtual void ComputeMarksOrigin() {}
    virtual void LayoutCopies();
    virtual void ApplyMirror();
    virtual bool BeforeCopy(CQB_VemoProgress* sink) { return true; }
    virtual bool AfterCopy(CQB_VemoProgress* sink) { return true; }
    virtual void OffsetPoint(double* x, double* y);
    virtual void OffsetPointInt(std::int32_t* x, std::int32_t* y);
    // The HP-GL resolution unless a driver says otherwise.
    virtual double GetDeviceUnitsPerInch() const { return 1016.0; }
    // Device units of a jog step mode; 1 where a device has no jog.
    virtual std::int32_t GetJogStep(std::int32_t index) { return 1; }

    // What the controller windows and wizards may ask of a cutter. No device of this program
    // carries these out: they answer false or do nothing, and the windows hide what needs them.
    virtual bool RunTestCut(CQB_VemoDocument* document) { return false; }
    // Side 0 left, 1 right.
    virtual void SelectToolHolder(std::int32_t side) {}
    virtual void PrepareToolChange(std::int32_t delay, std::int32_t option) {}
    virtual void AddTool() {}
    virtual bool CheckFirmwareFile(const CQB_FilePath& path) { return false; }
    virtual bool SendFirmware() { return false; }
    virtual bool ResetOrigin() { return false; }
    virtual bool ApplyMarkOffset(double x, double y) { return false; }
    // A controller's poll timer calls it every 2 s.
    virtual void PollStatus() {}
    virtual void SetMatLoaded(bool loaded) {}
    virtual void LoadMat(bool load) {}
    // The mat commands' jobs; no device of this program handles the mat, so each answers 0.
    virtual std::int32_t RunLoadMat() { return 0; }
    virtual std::int32_t RunUnloadMat() { return 0; }
    virtual std::int32_t RunToggleMat() { return 0; }
    // Whether the scan produced marks: only a connected device whose model reads them with its
    // sensor (read kind 2) can have found them.
    virtual bool ScanSucceeded(CQB_VemoRegMarksBase* marks);
    // Into the current model's settings.
    virtual void SetJobMode(std::int32_t mode);

    // Not owned; null logs nothing.
    void SetLog(CQB_LogFile* newLog) { log = newLog; }
    // Not owned; null is the real sleeper.
    void SetSleeper(tarnix::cutting::DriverSleeper* sleeper);
    // Handed on to a driver this one runs in its place.
    tarnix::cutting::DriverSleeper* GetSleeper() const { return sleeper_; }
    CQB_VemoCutterSettings* GetModelSettings() const;

    CQB_VemoCutter* cutter = nullptr;
    // The HPGL family embeds its own; not owned here.
    CQB_VemoUsb_Base* connection = nullptr;
    CQB_VemoProgress* progress = nullptr;
    CQB_VemoDocument* document = nullptr;
    CQB_VemoCutJob* job = nullptr;
    CQB_VemoCutJobList* jobList = nullptr;
    // The model settings' ready-made texts while a run of them lasts; not owned.
    const CQB_WStringVector* preparedTexts = nullptr;
    std::unique_ptr<CQB_VemoCommandBuilderBase> builder;
    std::unique_ptr<CQB_FilePath> outputPath;
    std::FILE* outputFile = nullptr;
    CQB_LogFile* log = nullptr;
    std::int32_t modelIndex = 0;
    std::int32_t copyCounter = 0;
    std::int32_t originX = 0, originY = 0;
    std::int32_t headX = 0, headY = 0;
    std::int32_t copyOffsetX = 0, copyOffsetY = 0;
    std::int32_t copyStepX = 0, copyStepY = 0;
    std::int32_t copiesAcross = 1, copiesDown = 1;
    // The offsets a controller session left (set origin).
    std::int32_t controlOffsetX = 0, controlOffsetY = 0;
    std::int32_t errorCode = tarnix::cutting::kCutOk;
    // errno of the port that did not open for the last run; 0 when it opened.
    int portOpenErrno = 0;
    std::atomic<bool> running{false};
    bool connectionOpen = false;
    bool printAndCut = false;
    // Set and read by the cut window on the UI thread, read by the worker.
    std::atomic<bool> jobFlag{false};
    std::atomic<bool> pauseFlag{false};
    bool allowNegative = false;
    bool controlSession = false;
    bool isLocalNetwork = false;
    bool segmented = false;
    std::int32_t blockSize = 32;
    std::int32_t blockSleep = 10;
    std::int32_t endSleep = 2000;
    bool adaptiveFlush = false;
    std::int32_t adaptiveBaseSleep = 20;
    std::int32_t adaptiveSleep = 20;
    std::int32_t adaptiveBlock = 20;
    double adaptiveGrowth = 1.0;
    double adaptiveExponent = 0.0;
    std::int64_t bytesSent = 0;
    std::int32_t passCountX = 1, passCountY = 1;
    std::string statusText;
    // The tool selected last; -1 for none.
    std::int32_t lastTool = -1;
    void* owner_window = nullptr;
    void* parent_window = nullptr;

protected:
    // Clears what the driver keeps of a run (pen state, action, panels); step 1 of a run.
    virtual void ResetRunState() {}
    void Pause(std::uint32_t milliseconds);
    bool Cancelled() const { return progress != nullptr && progress->IsCancelled(); }
    // While the user holds the job no byte goes out; false when the job was cancelled.
    bool HoldWhilePaused();
    void Message(std::int32_t string_id);
    // The current cutter of the user's registry, made this driver's cutter; null when none.
    CQB_VemoCutter* TakeCurrentCutter();
    // The corner of the bounds by the cutter's origin corner and the orientation, mirrored.
    void MirroredCorner(const tarnix::geometry::Box& bounds, double* x, double* y) const;
    // The run's job and the jobs joined to it, in list order, each with its cut objects (tool
    // data included); the chain is bounded by the list's length.
    void for_each_joined_job(
        const std::function<void(CQB_VemoCutJob&, std::vector<CQB_VemoObject*>&)>& each);
    // Once the commands are built: mirrored, placed at the origin, and the sink's range set to
    // every command once per copy.
    void place_built_commands(CQB_VemoProgress* sink);

private:
    tarnix::cutting::DriverSleeper* sleeper_ = nullptr;
};
