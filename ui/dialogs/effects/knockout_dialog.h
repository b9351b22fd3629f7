// Knockout: the front object cut out of the selected objects behind it with a gap around it.
// Preview shows the "<Knockout>" result on the canvas; OK puts it in place of the selection as
// one "FX" step, and refuses (keeping the selection) when no result can be made.
#pragma once

#include <memory>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

class CQB_VemoKnockoutDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 867;
    static constexpr int kDialogNumber = 2996;
    static constexpr int kGap = 1599;
    static constexpr int kPreview = 2055;
    // The result shows in the page's third preview list.
    static constexpr int kPreviewList = 2;
    // The flag a result was computed with.
    static constexpr int kForPreview = 1;
    static constexpr int kForPlacing = 0;

    // Ends the canvas's edit and opens the "FX" step on the current page.
    CQB_VemoKnockoutDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoKnockoutDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel.
    bool OnClose() override;

    // Places the result in place of the selection; false (an error box shown, nothing
    // changed) when the knockout gives none.
    bool OnOK();
    void OnPreview();
    void EndWithResult(int result);

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    double Gap() const { return gap_; }
    double UnitFactor() const { return factor_; }
    const CQB_VemoObject* Result() const { return result_.get(); }
    // The flag of the last knockout run; -1 before any.
    int ResultFlag() const { return result_flag_; }

private:
    // Reads the box into the gap; true when it changed.
    bool read_gap();
    void run_knockout(int flag);
    void clear_preview();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    CQB_VemoPage* page_ = nullptr;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    std::unique_ptr<CQB_VemoObject> result_;
    int result_flag_ = -1;
    double gap_ = 0.0;
    double factor_ = 1.0;
    double min_gap_ = -10.0;
    double max_gap_ = 99.0;
    bool ended_ = false;
    // Set while the dialog writes its own box or an error box is up.
    bool busy_ = false;
    CQB_ControlEditBoxMeasure gap_box_;
};
