// The laser calibration wizard: the blade cuts a small cross, the user jogs the laser pointer onto
// it, and the head positions give the blade-to-pointer offset.
#pragma once

#include <cstdint>

#include "framework/controls/controls.h"
#include "ui/cutting/controller/controller_dialog.h"

class CQB_VemoCutUI;
class CQB_VemoCutterSettings;

class CQB_VemoHpglCalibrateDialog : public CQB_VemoHpglControllerDialogBase {
public:
    static constexpr int kResource = 455;
    static constexpr int kNext = 1458;
    static constexpr int kPrevious = 1459;
    static constexpr int kEditValues = 1462;
    static constexpr int kStepIntro = 0;
    static constexpr int kStepMoveBlade = 1;
    static constexpr int kStepMoveLaser = 2;
    static constexpr unsigned kNextText = 407;
    static constexpr unsigned kFinishedText = 409;
    static constexpr unsigned kNoMatCaption = 410;
    static constexpr unsigned kNoMatText = 411;
    static constexpr unsigned kNoAnswerCaption = 412;
    static constexpr unsigned kNoAnswerText = 413;

    using CQB_VemoHpglControllerDialogBase::CQB_VemoHpglControllerDialogBase;

    bool SetUpControls() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnOk() override;
    void OnCancel() override;
    void OnHeadMoved(int& x, int& y, int code) override;
    void PollDevice() override;

    // Opens the device once on the device worker and starts the poll timer.
    virtual void EnsureDeviceOpen();
    virtual void GoToStep(int step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnEditValues();
    // From the intro the cutter must answer first; false when it did not.
    virtual bool StepBy(int delta);
    // Records the blade position and cuts the cross there; false (and the error box) when the
    // cross could not be cut.
    virtual bool RecordBladePosition();
    virtual void StoreLaserOffset();
    virtual void FinishCalibration(int code);
    // The error box; tests record it.
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);
    // The pointer's offset is stored as a distance rather than signed.
    virtual bool StoresAbsoluteOffset() const { return false; }

    int GetStep() const { return step_; }
    int GetBladeX() const { return blade_x_; }
    int GetBladeY() const { return blade_y_; }

    CQB_VemoCutUI* driver = nullptr;

protected:
    CQB_VemoCutterSettings* ModelSettings() const;
    // The worker's part of the open.
    void OpenOnWorker();

    CQB_ControlButton next_;
    CQB_ControlButton previous_;
    CQB_ControlButton edit_values_;
    int step_ = kStepIntro;
    int blade_x_ = 0;
    int blade_y_ = 0;
    int reference_x_ = 0;
    int reference_y_ = 0;
    bool finished_ = false;
};

class CQB_VemoZorvelCalibrateDialog : public CQB_VemoHpglCalibrateDialog {
public:
    using CQB_VemoHpglCalibrateDialog::CQB_VemoHpglCalibrateDialog;
};

class CQB_VemoPlotterGenericCalibrateDialog : public CQB_VemoHpglCalibrateDialog {
public:
    using CQB_VemoHpglCalibrateDialog::CQB_VemoHpglCalibrateDialog;
};

class CQB_VemoFoisonCalibrateDialog : public CQB_VemoHpglCalibrateDialog {
public:
    using CQB_VemoHpglCalibrateDialog::CQB_VemoHpglCalibrateDialog;
    bool StoresAbsoluteOffset() const override { return true; }
};
