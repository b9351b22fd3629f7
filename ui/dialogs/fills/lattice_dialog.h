// The Lattice dialog: bar width, gap, angle, rotation, directions and "Inverse" for the whole
// selection, with a sample of the bars; Preview applies them on the canvas, OK keeps them as one
// step "Lattice" and Cancel gives every object its appearance at opening back.
#pragma once

#include <memory>
#include <vector>

#include "document/objects/derived_settings.h"
#include "document/page/page_link.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/lattice_preview.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// A whole-degree angle brought into 0..359.
int lattice_angle_in_circle(int degrees);

// The boxes' unit: its factor from inches, the box's unit code and its arrows.
struct LatticeUnitRow {
    double factor;
    int unit_code;
    double maximum;
    double step;
};
LatticeUnitRow lattice_unit_row(int document_unit);

}  // namespace tarnix::ui

class CQB_VemoLatticeDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 392;
    static constexpr int kDialogNumber = 2139;
    static constexpr int kWidth = 1352;
    static constexpr int kGap = 1353;
    static constexpr int kAngle = 1354;
    static constexpr int kRotate = 1355;
    static constexpr int kPreviewArea = 1357;
    static constexpr int kWidthUnit = 1358;
    static constexpr int kGapUnit = 1359;
    static constexpr int kPreviewButton = 1356;
    static constexpr int kWidthSlider = 1407;
    static constexpr int kGapSlider = 1408;
    static constexpr int kAngleSlider = 1409;
    static constexpr int kRotateSlider = 1410;
    static constexpr int kLines = 1742;
    static constexpr int kInverse = 1169;
    static constexpr unsigned kNormalString = 1042;
    static constexpr unsigned kHorizontalString = 1043;
    static constexpr unsigned kVerticalString = 1044;
    static constexpr unsigned kTooManyBarsString = 1046;

    // Opens the step "Lattice" with every selected object's appearance recorded.
    CQB_VemoLatticeDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoLatticeDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;

    // 1 keeps the step; anything else gives back every appearance.
    void EndWithResult(int result);
    CQB_VemoControlLatticePreview& GetPreview() { return preview_; }
    void RebuildPreview(bool recreate_square);
    void ClearSampleBars();
    void OnWidthBox();
    void OnGapBox();
    void OnAngleBox();
    void OnRotateBox();
    void OnWidthSlider();
    void OnGapSlider();
    void OnAngleSlider();
    void OnRotateSlider();
    // A width of zero or less, or one whose pitch is not positive, is refused (false).
    bool SetWidth(double inches);
    bool SetGap(double inches);
    void SetAngle(double degrees);
    void SetRotate(double degrees);
    // Both read the boxes and apply the settings to the selection; false (nothing applied, an
    // error box shown) when the lattice over some object would need too many bars.
    bool OnOK();
    bool OnPreview();
    void OnInverse();
    void OnLines();

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    const CQB_VemoLatticeSettings& Settings() const { return settings_; }
    const std::vector<std::unique_ptr<CQB_VemoObject>>& SampleBars() const { return bars_; }
    double UnitFactor() const { return factor_; }

private:
    void on_length_box(CQB_ControlEditBoxMeasure& box, CQB_ControlSlider& slider, bool width);
    void on_length_slider(CQB_ControlSlider& slider, CQB_ControlEditBoxMeasure& box, bool width);
    void on_angle_box(CQB_ControlEditBox& box, CQB_ControlSlider& slider, bool angle);
    void show_length(CQB_ControlEditBoxMeasure& box, CQB_ControlSlider& slider, double inches);
    void show_angle(CQB_ControlEditBox& box, CQB_ControlSlider& slider, double degrees);
    // The settings over every selected object stay under the bar cap; else the error box.
    bool check_cap();
    bool apply();

    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure gap_;
    CQB_ControlEditBox angle_;
    CQB_ControlEditBox rotate_;
    CQB_ControlSlider width_slider_;
    CQB_ControlSlider gap_slider_;
    CQB_ControlSlider angle_slider_;
    CQB_ControlSlider rotate_slider_;
    CQB_ControlDropList lines_;
    CQB_ControlCheckBox inverse_;
    CQB_ControlStaticText width_unit_;
    CQB_ControlStaticText gap_unit_;
    CQB_VemoControlLatticePreview preview_;
    CQB_VemoSelectionList* selection_;
    // The selection's page, which the program's close may delete under the dialog.
    tarnix::document::PageLink page_link_;
    CQB_VemoDialogHost* workspace_;
    CQB_VemoLatticeSettings settings_;
    std::unique_ptr<CQB_VemoObject> square_;
    std::vector<std::unique_ptr<CQB_VemoObject>> bars_;
    CQB_VemoControlLatticePreview::Shapes shown_;
    double factor_ = 1.0;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    bool ended_ = false;
};
