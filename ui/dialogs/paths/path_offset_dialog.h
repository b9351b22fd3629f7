// Path Offset: the selected objects' outlines grown or shrunk by a distance with a choice of
// corner joins. Every change of a setting shows the new outlines on the canvas over the
// unchanged design; OK writes them into the objects as one undo step, Cancel changes nothing.
#pragma once

#include <memory>

#include "document/page/page_link.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "operations/offset.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoPage;

class CQB_VemoPathOffsetDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 870;
    static constexpr int kDialogNumber = 2999;
    static constexpr int kType = 1807;
    static constexpr int kSlider = 1805;
    static constexpr int kDistance = 1599;
    static constexpr int kMiterLabel = 2093;
    static constexpr int kMiter = 2017;
    static constexpr int kInset = 1169;
    // Type list entries.
    enum Type : int { kRegular = 0, kRounded = 1, kBevel = 2 };
    // The slider counts 1/96 inch.
    static constexpr double kSliderSteps = 96.0;

    // Ends the canvas's edit and keeps the page before any change.
    CQB_VemoPathOffsetDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoPathOffsetDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches.
    virtual void SetUnit(int document_unit);
    void OnTypeChanged();
    void OnSliderMoved();
    // `reshow` writes the field again with three decimals (not while it is being typed in).
    void OnDistanceEdited(bool reshow);
    void OnMiterEdited();
    void OnInsetToggled();
    void OnOK();
    void OnCancel();

    double Distance() const { return distance_; }
    double Miter() const { return miter_; }
    int TypeIndex() const { return type_; }
    double Factor() const { return factor_; }
    const CQB_VemoObjectUtilsOffset& Operation() const { return offset_; }

private:
    void compute(bool final_outlines);
    void show_preview();
    void clear_preview();
    void update();
    void show_distance();
    void show_miter_row();
    void end_edit(int result);

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    tarnix::document::PageLink page_link_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    CQB_VemoObjectUtilsOffset offset_;
    double factor_ = 1.0;
    int type_ = kRegular;
    double distance_ = 0;
    double miter_ = 0;
    // Set while the dialog writes a field itself, so its change notice is not taken as typing.
    bool writing_ = false;
    CQB_ControlDropList type_list_;
    CQB_ControlSlider slider_;
    CQB_ControlEditBoxMeasure distance_box_;
    CQB_ControlStaticText miter_label_;
    CQB_ControlEditBox miter_box_;
    CQB_ControlCheckBox inset_;
};
