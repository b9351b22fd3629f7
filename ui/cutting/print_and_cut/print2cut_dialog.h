// The manual print-and-cut wizard: the user drives the laser pointer onto each printed mark with
// the jog pad, the wizard records the marks, completes a missing corner and hands them to the
// cutter's mark layout, whose alignment the cut then applies.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/controls.h"
#include "ui/cutting/controller/controller_dialog.h"
#include "ui/cutting/print_and_cut/print2cut_camera.h"
#include "ui/cutting/print_and_cut/print2cut_frames.h"
#include "ui/cutting/settings/material_controls_host.h"

class CQB_VemoCutJobList;
class CQB_VemoCutUI;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_VemoRegMarksBase;

class CQB_VemoHpglPrint2CutDialog
    : public tarnix::ui::MaterialControlsHost<CQB_VemoHpglControllerDialogBase> {
public:
    static constexpr int kDialogId = 864;
    static constexpr int kHelp = 2152;
    // Items.
    static constexpr int kMark1Label = 1456;
    static constexpr int kMark2Label = 1455;
    static constexpr int kMark3Label = 1454;
    static constexpr int kSoftwareSpeedForce = 1169;
    static constexpr int kCalibrateLaser = 1449;
    static constexpr int kPrev = 1450;
    static constexpr int kNext = 1451;
    static constexpr int kPrint = 1452;
    static constexpr int kCamera = 2439;
    // In the library data folder, this file keeps the camera control from being made.
    static constexpr const wchar_t* kCameraDisableFile = L"camera_disable.txt";
    // End codes.
    static constexpr int kEndCut = 1;
    static constexpr int kEndCancelled = 2;
    static constexpr int kEndCalibrate = 1449;
    // Strings.
    static constexpr unsigned kNextString = 407;
    static constexpr unsigned kCutString = 419;
    static constexpr unsigned kNoShapesText = 415;
    static constexpr unsigned kMarksFailedText = 3310;
    // Material-controls feature bit of the software speed and force box (the cut job driver adds
    // it for the generic wizard, with the general controls' meaning of the same bit).
    static constexpr std::uint32_t kSoftwareSpeedFeature = 0x1000;

    CQB_VemoHpglPrint2CutDialog(CQB_VemoCutHost* workspace, CQB_VemoDocument* document,
                                CQB_VemoCutJobList* jobs, CQB_VemoDevice* device,
                                CQB_VemoPrint2CutMarkRecord* record);
    ~CQB_VemoHpglPrint2CutDialog() override;

    using Controls::OnCommand;

    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    void OnHeadMoved(int& x, int& y, int code) override;
    bool SetUpControls() override;
    // Enter confirms the step, as Next does.
    bool OnOk() override;
    void OnCancel() override;

    // The frame transform between the head (laser frame) and the printed sheet.
    virtual void MapPosition(double x, double y, double& outX, double& outY, bool fromHead);
    virtual void SetHintFolder();
    virtual double DeviceUnitsX(double length);
    virtual double DeviceUnitsY(double length);
    virtual bool ConnectCutter();
    virtual void MoveHeadTo(double x, double y);
    virtual void OnCalibrate();
    virtual void Finish(int code);
    // False when the marks were refused: the wizard stays on the step.
    virtual bool RecordMarkTL(int x, int y);
    virtual void RecordMarkTR(int x, int y);
    virtual bool RecordMarkBL(int x, int y);
    virtual bool RecordMarkBR(int x, int y);
    virtual void DeriveFourthMark();
    // False, with the error box, for marks too close together or in a line.
    virtual bool ApplyMarks();
    virtual void LaserPosition(double x, double y, double& outX, double& outY);
    virtual void ShowStep(int step);
    virtual void OnNext();
    virtual void OnPrev();
    virtual void OnPrint();
    virtual void StepBy(int delta);
    virtual void ResetSliderRanges();
    virtual void UpdateSpeedLabel();
    virtual void OnSoftwareSpeedForce();
    // A material preset's speed and force go straight to the sliders, shown through the cutter's
    // formatters.
    void ApplyPresetValues(CQB_VemoCutMaterialPreset* preset) override;
    // The OK validation: material values, the job list and its rebuild.
    virtual bool Validate();
    // The error box; tests record it.
    virtual void ShowErrorBox(unsigned caption_id, unsigned text_id);

    int GetStep() const { return step_; }
    bool IsCutterOpen() const { return cutterOpen; }
    CQB_ControlStaticText& MarkLabel(int which) { return labels_[which]; }
    CQB_ControlCheckBox& SoftwareSpeedBox() { return software_speed_; }
    CQB_ControlStaticText& SpeedValue() { return speed_.value; }
    CQB_ControlStaticText& ForceValue() { return force_.value; }
    // Null when none was made or the model has no camera.
    CQB_VemoControlHpglPrint2CutCamera* GetCamera() const { return camera_.get(); }
    CQB_ControlButton& PrevButton() { return prev_; }
    CQB_ControlButton& NextButton() { return next_; }
    CQB_VemoRegMarksBase* GetRegMarks() const { return marks_; }
    // The frame of the document now being cut.
    tarnix::ui::Print2CutFrame Frame() const;

    CQB_VemoCutUI* driver = nullptr;

protected:
    virtual std::int32_t mark_type() const;
    bool four_corners() const;
    bool has_software_speed() const { return (feature_word1 & kSoftwareSpeedFeature) != 0; }
    std::int32_t orientation() const;
    // The device's connection for the document; the workspace reports a failure.
    bool open_device();
    void label_point(int which, tarnix::ui::MarkPoint sheet);
    using Slot = tarnix::ui::MarkPoint CQB_VemoPrint2CutMarkRecord::*;
    // The confirmed mark into the record's slot for the orientation (`first` in orientation 1),
    // shown on label `label` unless it is negative; false without a record.
    bool store_mark(int x, int y, Slot first, Slot other, int label);
    // The confirmed head position into the sheet frame.
    tarnix::ui::MarkPoint to_sheet(int x, int y);
    void move_to_sheet(tarnix::ui::MarkPoint sheet);
    void set_next_text(unsigned id);
    void enable_buttons(bool enable);
    // Attached, named and started when the model has a camera; otherwise deleted.
    void set_up_camera();
    // What both wizards set up first: the material controls, the camera, the layout's corners,
    // the hint browser and the buttons.
    void set_up_common();
    // Ends the modal run with the code (a modeless window closes).
    void end_window(int code);
    // Hands every corner to the layout and computes the alignment.
    bool apply_corners(bool top_right, bool bottom_left);

    CQB_VemoDocument* document_;
    CQB_VemoCutJobList* jobs_;
    CQB_VemoPrint2CutMarkRecord* record_;
    CQB_VemoRegMarksBase* marks_ = nullptr;
    int step_ = tarnix::ui::kStepIntro;
    bool cutterOpen = false;
    CQB_ControlStaticText labels_[3];
    CQB_ControlCheckBox software_speed_;
    CQB_ControlButton prev_;
    CQB_ControlButton next_;
    CQB_ControlButton print_;
    CQB_ControlButton calibrate_;
    std::unique_ptr<CQB_VemoControlHpglPrint2CutCamera> camera_;
};

// Every maker that offers manual print and cut, other than the edition's own family.
class CQB_VemoPlotterGenericPrint2CutDialog : public CQB_VemoHpglPrint2CutDialog {
public:
    using CQB_VemoHpglPrint2CutDialog::CQB_VemoHpglPrint2CutDialog;
};

// The edition's own family: its own first move (plain, then a wait before the pad takes over),
// targets that keep one coordinate of the reference mark, and no reversed mark order.
class CQB_VemoZorvelPrint2CutDialog : public CQB_VemoHpglPrint2CutDialog {
public:
    static constexpr ::win::UINT_PTR kSettleTimerId = 19116;
    static constexpr ::win::UINT kSettleMs = 2000;

    using CQB_VemoHpglPrint2CutDialog::CQB_VemoHpglPrint2CutDialog;

    void SetHintFolder() override;
    void ShowStep(int step) override;
    // The wait of the first step is over: the pad and the buttons take over.
    void OnSettled();
    bool IsSettling() const { return settling_; }

protected:
    // The family knows no reversed mark order: type 13 runs as type 1.
    std::int32_t mark_type() const override;

private:
    static void settled(::win::HWND hwnd, ::win::UINT message, ::win::UINT_PTR id,
                        ::win::DWORD time);
    bool settling_ = false;
};
