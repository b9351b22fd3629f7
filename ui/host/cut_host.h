// What the cut windows ask of the window around them, which implements it: the cut's objects
// and its reports, the runs of the session's dialogs, and the menus and redraws that follow a
// change to the cutters, the mat or the cut settings. Also the cut window's share of the
// workspace, which the window owns and calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cutting/drivers/local_network_jobs.h"
#include "platform/win/win_types.h"
#include "ui/host/edit_step.h"

class CQB_Dialog;
using CQB_Rect = ::win::RECT;
class CQB_VemoCutJobList;
class CQB_VemoCutter;

// One part the workspace owns; it is built with the workspace and destroyed with it.
class CQB_VemoWorkspacePart {
public:
    virtual ~CQB_VemoWorkspacePart() = default;
};

// The cut window's share of the workspace: the Cutter menu's cuts and calibrations and the jobs
// the companion app sends.
class CQB_VemoCutWindowPart : public CQB_VemoWorkspacePart {
public:
    virtual bool IsCutRunning() const { return false; }
    // False: no session was started.
    virtual bool StartCut(CQB_VemoCutter*, std::uint32_t) { return false; }
    virtual bool StartLaserCalibration(CQB_VemoCutter*) { return false; }
    virtual bool StartOriginCalibration(CQB_VemoCutter*) { return false; }
    // The cutter the last session started with; null before any.
    virtual CQB_VemoCutter* GetSessionCutter() const { return nullptr; }
    // False: no cut was started and the job is dropped.
    virtual bool StartReceivedJob(CQB_VemoCutter*,
                                  std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>) {
        return false;
    }
};

class CQB_VemoCutHost : public virtual CQB_VemoEditWorkspace {
public:
    // The window the cut windows' boxes and dialogs are owned by.
    virtual ::win::HWND GetHwnd() const = 0;
    virtual CQB_VemoCutWindowPart* GetCutWindow() const = 0;

    // The current document's objects into the job list (cropped to `crop` when given), and the
    // reports of a cut or a device that failed, over `owner`.
    virtual bool PrepareCutObjects(CQB_VemoCutJobList* jobs, const CQB_Rect* crop) = 0;
    virtual void ReportCutError(int maker_code, int error_code, ::win::HWND owner) = 0;
    virtual void ReportDeviceError(int maker_code, int error_code, ::win::HWND owner) = 0;
    virtual void ShowCutterNotFound(int maker_code, ::win::HWND owner) = 0;
    // Why the cutter's port did not open, for the next cutter-not-found window only.
    virtual void SetPortFailureReason(std::wstring reason) = 0;
    virtual void OnCutSessionEnded() = 0;

    // The session's dialogs, run modally from their resource and deleted afterwards: the end
    // code, 0 without a dialog.
    virtual int RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunCutterSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunTestCutDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunPrintAndCutDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunLaserCalibrationDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunCalibrationValuesDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunCalibrationValuesDialog2(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunSetOriginDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;
    virtual int RunReplaceToolDialog(std::unique_ptr<CQB_Dialog> dialog) = 0;

    // What follows a change the cut windows made: the panels, the Cutter menu, the mat sizes.
    virtual void RefreshProperties() = 0;
    virtual void RefreshStyleSection() = 0;
    virtual void RebuildCutterMenu() = 0;
    virtual void RefreshCutWithItem() = 0;
    virtual void RebuildMatSizeMenu() = 0;
    virtual void RefreshMatSizeMenuForCutter() = 0;
    virtual void RedrawCanvasWithMat() = 0;
    // Thousandths of an inch.
    virtual void ApplyMatSize(std::int32_t width, std::int32_t height) = 0;
    virtual void RebuildCustomMatMenu() = 0;

    // The main window's commands a cut window offers: Print of `document` (the current one
    // when null) and the tiling dialog.
    virtual bool OnPrintCommand(CQB_VemoDocument* document = nullptr) = 0;
    virtual void OnEffectTiling() = 0;
};
