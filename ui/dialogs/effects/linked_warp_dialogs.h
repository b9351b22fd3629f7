// Bridge Warp, Bulge and Cone Wrapper: warp dialogs whose values follow one another (a bridge's
// two offsets, a bulge's opposite sides, a cone's measures shown as the quantity picked).
#pragma once

#include <array>

#include "framework/controls/controls.h"
#include "ui/dialogs/effects/fx_dialog.h"

class CQB_VemoFxBridgeWarp;
class CQB_VemoFxBulge;
class CQB_VemoFxWrapper;
class CQB_VemoFxWrapperSettings;
class CQB_AppSettings;

namespace tarnix::ui {

// A cone's top or bottom diameter as the box shows it: 0 diameter, 1 radius, 2 circumference.
double wrapper_shown_diameter(double diameter, int quantity, double factor);
// The diameter a shown value stands for; false for a value that is not above 0.
bool wrapper_read_diameter(double shown, int quantity, double factor, double* diameter);
// The slant height as the box shows it: 0 slant, 1 vertical. A slant shorter than the radii's
// difference has no vertical height: it shows as 0, which no read accepts.
double wrapper_shown_height(const CQB_VemoFxWrapperSettings& cone, int quantity, double factor);
bool wrapper_read_height(const CQB_VemoFxWrapperSettings& cone, double shown, int quantity,
                         double factor, double* slant);
// The remembered values into the cone, each only when it is a usable one.
void apply_remembered_wrapper(const CQB_AppSettings& remembered, CQB_VemoFxWrapperSettings& cone);
void remember_wrapper(const CQB_VemoFxWrapperSettings& cone, CQB_AppSettings& remembered);

}  // namespace tarnix::ui

class CQB_VemoFxDialog_BridgeWarp : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 943;
    static constexpr int kStraight = 2314;
    static constexpr int kSync = 2315;
    // Top offset, bottom offset, scale width, scale height.
    static constexpr std::array<int, 4> kBoxes{2316, 2317, 2318, 2319};

    CQB_VemoFxDialog_BridgeWarp(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // Its own factor: the base's stays 1.
    void SetUnits(int unit_index) override;

    CQB_VemoFxBridgeWarp* Effect() const;
    double BridgeUnitFactor() const { return factor_; }

private:
    double& length(std::size_t row) const;
    void show_row(std::size_t row);

    double factor_ = 1.0;
    CQB_ControlCheckBox straight_;
    CQB_ControlCheckBox sync_;
    std::array<CQB_ControlEditBoxMeasure, 4> boxes_;
};

class CQB_VemoFxDialog_Bulge : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 820;
    static constexpr int kTopBottomMode = 1807;
    static constexpr int kLeftRightMode = 1808;
    // Per pair (top-bottom, left-right): first offset, first curve, second offset, second curve.
    static constexpr std::array<std::array<int, 4>, 2> kBoxes{
        {{1986, 1987, 1988, 1989}, {1990, 1991, 1992, 1993}}};
    static constexpr double kMaxCurve = 100;

    CQB_VemoFxDialog_Bulge(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void SetUnits(int unit_index) override;

    CQB_VemoFxBulge* Effect() const;

private:
    struct Side {
        CQB_ControlDropList mode;
        CQB_ControlEditBoxMeasure first_offset;
        CQB_ControlEditBox first_curve;
        CQB_ControlEditBoxMeasure second_offset;
        CQB_ControlEditBox second_curve;
    };
    void derive(std::size_t pair);
    // The stored mode on the second boxes: derived and disabled, or enabled.
    void apply_mode(std::size_t pair);
    void show_pair(std::size_t pair);
    bool on_box(std::size_t pair, ::win::HWND control);

    double factor_ = 1.0;
    std::array<Side, 2> sides_;
};

class CQB_VemoFxDialog_Wrapper : public CQB_VemoFxDialog {
public:
    static constexpr int kResource = 810;
    static constexpr int kTopQuantity = 1807;
    static constexpr int kTopDiameter = 1599;
    static constexpr int kBottomQuantity = 1978;
    static constexpr int kBottomDiameter = 1952;
    static constexpr int kHeightQuantity = 1979;
    static constexpr int kSlantHeight = 1946;
    static constexpr int kAddTemplate = 2416;
    static constexpr int kOffsetX = 1977;
    static constexpr int kOffsetY = 1976;
    static constexpr int kScaleX = 1980;
    static constexpr int kScaleY = 1981;
    static constexpr int kKeepProportions = 1982;

    CQB_VemoFxDialog_Wrapper(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // Also remembers the nine values in the settings once all are read.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnUnitsChanged(int unit_code) override;

    CQB_VemoFxWrapper* Effect() const;
    int Quantity(std::size_t measure) const { return quantities_[measure]; }

private:
    // Measure 0 top, 1 bottom, 2 height: its box read with its quantity into the cone.
    bool read_measure(std::size_t measure);
    void show_measure(std::size_t measure);
    void show_offsets();
    void show_scales();
    // A scale box's percentage as a factor; false at 0 % or less.
    bool read_scale(const CQB_ControlEditBoxMeasure& box, double* factor) const;

    std::array<int, 3> quantities_{0, 0, 0};
    std::array<CQB_ControlDropList, 3> lists_;
    std::array<CQB_ControlEditBoxMeasure, 3> measures_;
    CQB_ControlCheckBox add_template_;
    CQB_ControlEditBoxMeasure offset_x_;
    CQB_ControlEditBoxMeasure offset_y_;
    CQB_ControlEditBoxMeasure scale_x_;
    CQB_ControlEditBoxMeasure scale_y_;
    CQB_ControlCheckBox keep_proportions_;
};
