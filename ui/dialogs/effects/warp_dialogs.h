// The seven warp dialogs of the Effects menu: 3D Rotate, Arch, Barrel Distortion, Perspective,
// Title Crawl, Canned and Wave. Each makes its effect, shows its parameters and writes the typed
// values back; preview, units, OK and Cancel are the base's.
#pragma once

#include <array>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/dialogs/effects/fx_dialog.h"

class CQB_VemoFx3dRotate;
class CQB_VemoFxArch;
class CQB_VemoFxBarrelDistortion;
class CQB_VemoFxPerspective;
class CQB_VemoFxTitleCrawl;
class CQB_VemoFxTunaCan;
class CQB_VemoFxWave;

namespace tarnix::ui {

// A tilt angle as the title crawl keeps it: whole turns taken off towards 0, so 360 and -360
// are 0 and 359.5 stays.
double reduce_tilt_angle(double angle);

}  // namespace tarnix::ui

class CQB_VemoFxDialog_3dRotate : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 817;
    // The X, Y, Z and perspective rows: each box and the slider beside it.
    static constexpr std::array<int, 4> kBoxes{1972, 1973, 1974, 1975};
    static constexpr std::array<int, 4> kSliders{1805, 1969, 1970, 1971};

    CQB_VemoFxDialog_3dRotate(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    CQB_VemoFx3dRotate* Effect() const;

private:
    // Row 0..2 an angle (reduced), row 3 the perspective (refused outside 0..100).
    bool store_row(int row, double value);
    double row_value(int row) const;
    void on_slider(int row, int position);

    std::array<CQB_ControlEditBox, 4> boxes_;
    std::array<CQB_ControlSlider, 4> sliders_;
};

class CQB_VemoFxDialog_Arch : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 819;
    static constexpr int kXDiameter = 1988;
    static constexpr int kYDiameter = 1989;
    static constexpr int kTextPosition = 1807;
    static constexpr int kStartOffset = 1990;
    static constexpr int kAlign = 1991;

    CQB_VemoFxDialog_Arch(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnUnitsChanged(int unit_code) override;

    CQB_VemoFxArch* Effect() const;

private:
    // The box's length in inches into the effect; false when refused. `skipped` when the box
    // holds no number and nothing changed.
    bool store_box(CQB_ControlEditBoxMeasure& box, bool* skipped);
    void show_lengths();

    CQB_ControlEditBoxMeasure x_diameter_;
    CQB_ControlEditBoxMeasure y_diameter_;
    CQB_ControlDropList text_position_;
    CQB_ControlEditBoxMeasure start_offset_;
    CQB_ControlDropList align_;
};

class CQB_VemoFxDialog_BarrelDistortion : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 861;
    static constexpr int kThreshold = 2034;

    CQB_VemoFxDialog_BarrelDistortion(CQB_VemoDialogHost* workspace,
                                      CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    CQB_VemoFxBarrelDistortion* Effect() const;

private:
    CQB_ControlEditBox threshold_;
};

class CQB_VemoFxDialog_Perspective : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 805;
    static constexpr std::array<int, 3> kBoxes{1599, 1945, 1946};

    CQB_VemoFxDialog_Perspective(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    CQB_VemoFxPerspective* Effect() const;

private:
    double& angle(int row) const;

    std::array<CQB_ControlEditBox, 3> boxes_;
};

// Title Crawl and Canned: a tilt angle and one length, read and shown alike.
class CQB_VemoFxTiltDialog : public CQB_VemoFxDialog {
public:
    static constexpr int kAngle = 1599;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnUnitsChanged(int unit_code) override;

protected:
    CQB_VemoFxTiltDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection,
                         int length_item);
    virtual std::unique_ptr<CQB_VemoFx> MakeEffect() const = 0;
    // The effect's two parameters: the angle in degrees, the length in inches.
    virtual double& TiltAngle() = 0;
    virtual double& TiltLength() = 0;

private:
    void show_length();

    int length_item_;
    CQB_ControlEditBox angle_;
    CQB_ControlEditBoxMeasure length_;
};

class CQB_VemoFxDialog_TitleCrawl : public CQB_VemoFxTiltDialog {
public:
    static constexpr int kResource = 807;
    static constexpr int kHeight = 1949;

    CQB_VemoFxDialog_TitleCrawl(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    CQB_VemoFxTitleCrawl* Effect() const;

protected:
    std::unique_ptr<CQB_VemoFx> MakeEffect() const override;
    double& TiltAngle() override;
    double& TiltLength() override;
};

class CQB_VemoFxDialog_TunaCan : public CQB_VemoFxTiltDialog {
public:
    static constexpr int kResource = 808;
    static constexpr int kDiameter = 1950;
    // The can starts a tenth wider than the selection.
    static constexpr double kDiameterOverWidth = 1.1;

    CQB_VemoFxDialog_TunaCan(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    void LoadValues() override;
    CQB_VemoFxTunaCan* Effect() const;

protected:
    std::unique_ptr<CQB_VemoFx> MakeEffect() const override;
    double& TiltAngle() override;
    double& TiltLength() override;
};

class CQB_VemoFxDialog_Wave : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 809;
    static constexpr int kCycles = 1599;
    static constexpr int kAmplitude = 1951;

    CQB_VemoFxDialog_Wave(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    CQB_VemoFxWave* Effect() const;

private:
    void show_values();

    CQB_ControlEditBox cycles_;
    CQB_ControlEditBox amplitude_;
};
