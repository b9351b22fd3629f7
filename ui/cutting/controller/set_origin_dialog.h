// Two controller dialogs that act on the connected cutter directly: Set Origin (the head jogged to
// where the next cut starts and left there) and Replace Tool (the holder presented, the tool
// changed).
#pragma once

#include <cstdint>

#include "framework/controls/controls.h"
#include "ui/cutting/controller/controller_dialog.h"

class CQB_VemoCutUI;
class CQB_VemoCutterSettings;

// The shared part: one connection for the dialog's life, the not-found window when the cutter does
// not answer, and the head sent home on the ways out that ask for it.
class CQB_VemoHpglDirectControlDialog : public CQB_VemoHpglControllerDialogBase {
public:
    // The not-found window's value that gives it the "could not be found" line.
    static constexpr std::int32_t kNotFoundValue = 102;

    using CQB_VemoHpglControllerDialogBase::CQB_VemoHpglControllerDialogBase;

    // Opens the device once; runs on the device worker, so it touches no window.
    virtual void EnsureDeviceOpen();
    bool IsDeviceOpenedHere() const { return deviceOpen; }
    CQB_ControlButton& GetOkButton() { return ok_; }

    CQB_VemoCutUI* driver = nullptr;

protected:
    // Connects and opens the device, the pad live in target mode; or the not-found window, with
    // the pad and OK disabled.
    bool ConnectOrReport();
    CQB_VemoCutterSettings* ModelSettings() const;

    CQB_ControlButton ok_;
};

class CQB_VemoHpglSetOriginDialog : public CQB_VemoHpglDirectControlDialog {
public:
    static constexpr int kResource = 886;
    static constexpr int kYReadout = 2108;
    static constexpr int kXReadout = 2109;
    static constexpr int kReset = 2267;
    static constexpr std::uint32_t kModelFlagOriginReset = 0x800000;
    // The end flags of a kept origin: the head stays where it is.
    static constexpr std::uint32_t kKeepHead = 512;
    static constexpr ::win::UINT_PTR kFinishTimerId = 19116;
    static constexpr ::win::UINT kFinishWaitMs = 1000;

    using CQB_VemoHpglDirectControlDialog::CQB_VemoHpglDirectControlDialog;
    ~CQB_VemoHpglSetOriginDialog() override;

    bool SetUpControls() override;
    void EnsureDeviceOpen() override;
    void OnHeadMoved(int& x, int& y, int code) override;
    bool OnOk() override;
    void OnCancel() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    virtual void ResetOrigin();
    // Ends the device's job, then after a second's wait on the framework clock closes the device
    // and ends the dialog with the code; the device calls run on the device worker.
    virtual void FinishSetOrigin(int code);

    CQB_ControlStaticText& GetXReadout() { return x_readout_; }
    CQB_ControlStaticText& GetYReadout() { return y_readout_; }
    CQB_ControlButton& GetResetButton() { return reset_; }
    bool IsFinishing() const { return finishing_; }

private:
    static void finish_wait(::win::HWND hwnd, ::win::UINT message, ::win::UINT_PTR id,
                            ::win::DWORD time);
    void end_now();

    CQB_ControlStaticText y_readout_;
    CQB_ControlStaticText x_readout_;
    CQB_ControlButton reset_;
    bool finishing_ = false;
    int end_code_ = 2;
};

class CQB_VemoHpglReplaceToolDialog : public CQB_VemoHpglDirectControlDialog {
public:
    static constexpr int kResource = 911;
    static constexpr unsigned kNextText = 407;
    static constexpr unsigned kOkText = 172;
    static constexpr int kStepIntro = 0;
    static constexpr int kStepAddTool = 1;
    // What the holder's presentation asks of the cutter.
    static constexpr std::int32_t kPresentDelay = 2000;
    static constexpr std::int32_t kPresentOption = 0;

    using CQB_VemoHpglDirectControlDialog::CQB_VemoHpglDirectControlDialog;

    bool SetUpControls() override;
    void OnHeadMoved(int& x, int& y, int code) override;
    bool OnOk() override;
    void OnCancel() override;

    virtual void GoToStep(int step);
    virtual void StepBy(int delta);
    virtual void FinishReplaceTool(int code);

    int GetStep() const { return step_; }
    int GetSide() const { return side_; }

private:
    int step_ = kStepIntro;
    int side_ = 0;
};
