// Move, Rotate and Scale: the selection of the current page transformed by typed values. Apply
// changes it at once, OK applies and closes as one undo step, Cancel and the close box give
// back every object's transform at opening.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "geometry/kit/box.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// A document unit's factor from inches and the arrow step of the length fields; any other
// unit shows inches and keeps the step it was given.
struct TransformUnitRow {
    double factor;
    int unit_code;
    double step;
};
TransformUnitRow transform_unit_row(int document_unit, double current_step);

}  // namespace tarnix::ui

// What the three share: the selection marked in edit and its transforms saved at opening, the
// step opened then and decided by EndEdit.
class CQB_VemoObjectEditDialog : public CQB_Dialog {
public:
    CQB_VemoObjectEditDialog(CQB_VemoDialogHost* workspace, unsigned undo_name);
    ~CQB_VemoObjectEditDialog() override;

    bool OnInitDialog() override;
    bool OnClose() override;
    // OK records the step when a transform changed; anything else restores the transforms.
    virtual void EndEdit(int result);

protected:
    // The edit begun again on the page's selection (the transforms of opening saved).
    void begin_edit();
    // What scale adds to the step on OK: the other pages.
    virtual void record_more() {}
    virtual bool refreshes_layers() const { return true; }
    virtual std::uint32_t rebuild_flags() const { return 0; }
    CQB_VemoSelectionList* selection() const;
    int document_unit() const;

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_ = nullptr;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    bool ended_ = false;
};

class CQB_VemoObjectMoveDialog : public CQB_VemoObjectEditDialog {
public:
    static constexpr int kResource = 851;
    static constexpr int kDialogNumber = 2117;
    static constexpr int kMode = 1174;
    static constexpr int kX = 1172;
    static constexpr int kY = 1173;
    static constexpr int kApply = 1171;

    explicit CQB_VemoObjectMoveDialog(CQB_VemoDialogHost* workspace);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    void SetUnit(int document_unit);
    void Apply(bool refresh);
    double UnitFactor() const { return factor_; }

protected:
    bool refreshes_layers() const override { return false; }
    std::uint32_t rebuild_flags() const override { return 1; }

private:
    void reshow(CQB_ControlEditBoxMeasure& box);

    CQB_ControlDropList mode_;
    CQB_ControlEditBoxMeasure x_;
    CQB_ControlEditBoxMeasure y_;
    double factor_ = 1.0;
    double step_ = 0.25;
    double corner_x_ = 0, corner_y_ = 0;
};

class CQB_VemoObjectRotateDialog : public CQB_VemoObjectEditDialog {
public:
    static constexpr int kResource = 852;
    static constexpr int kDialogNumber = 2118;
    static constexpr int kMode = 1175;
    static constexpr int kFirst = 1176;
    static constexpr int kSecond = 1177;
    static constexpr int kApply = 1178;

    explicit CQB_VemoObjectRotateDialog(CQB_VemoDialogHost* workspace);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    void Apply(bool refresh);

private:
    void show_second();

    CQB_ControlDropList mode_;
    CQB_ControlEditBox first_;
    CQB_ControlEditBox second_;
    // The middle of the selection at opening, inches.
    double pivot_x_ = 0, pivot_y_ = 0;
};

class CQB_VemoObjectScaleDialog : public CQB_VemoObjectEditDialog {
public:
    static constexpr int kResource = 853;
    static constexpr int kDialogNumber = 2119;
    static constexpr int kMode = 1179;
    static constexpr int kW = 1180;
    static constexpr int kH = 1181;
    static constexpr int kKeepProportions = 1169;
    static constexpr int kAllPages = 1170;
    static constexpr int kIndividually = 2107;
    static constexpr int kApply = 1182;

    explicit CQB_VemoObjectScaleDialog(CQB_VemoDialogHost* workspace);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    void SetUnit(int document_unit);
    void OnModeChanged();
    void Apply(bool refresh);
    void ApplyIndividually(CQB_VemoSelectionList& selection);
    void RecordObjectBounds(const CQB_VemoSelectionList& selection);

protected:
    void record_more() override;

private:
    // W (or H) reported a change: shown again and, with Keep Proportions, the other follows.
    void on_field(bool width);
    void show_percentages(double w_percent, double h_percent, int decimals);
    double read_or_zero(const CQB_ControlEditBoxMeasure& box) const;

    CQB_ControlDropList mode_;
    CQB_ControlEditBoxMeasure w_;
    CQB_ControlEditBoxMeasure h_;
    CQB_ControlCheckBox keep_;
    CQB_ControlCheckBox all_pages_;
    CQB_ControlCheckBox individually_;
    double factor_ = 1.0;
    double step_ = 0.25;
    int shown_mode_ = 0;
    double w0_ = 0, h0_ = 0;
    double corner_x_ = 0, corner_y_ = 0;
    double last_w_ = 0, last_h_ = 0;
    double w_percent_ = 100, h_percent_ = 100;
    std::map<CQB_VemoObject*, tarnix::geometry::Box> object_bounds_;
};
