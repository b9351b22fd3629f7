// Guidelines: lists the current page's horizontal and vertical guide lines and adds, changes and
// removes them. Every change is made to the page at once and is not recorded for undo; OK and
// the close box both keep it.
#pragma once

#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoDialogHost;
class CQB_VemoGuideline;
class CQB_VemoPage;

class CQB_VemoGuidelinesDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 950;
    static constexpr int kDialogNumber = 2232;
    static constexpr int kX = 2333;
    static constexpr int kY = 2017;
    static constexpr int kType = 2336;
    static constexpr int kLock = 1169;
    static constexpr int kVisible = 2335;
    static constexpr int kRemove = 2337;
    static constexpr int kModify = 1897;
    static constexpr int kAdd = 2330;
    static constexpr int kRemoveAllHorizontal = 2331;
    static constexpr int kRemoveAllVertical = 2332;
    static constexpr int kColor = 2338;
    static constexpr int kHorizontalList = 2334;
    static constexpr int kVerticalList = 1601;

    // Null `page`: nothing to edit (no document is open).
    CQB_VemoGuidelinesDialog(CQB_VemoDialogHost& workspace, CQB_VemoPage* page);

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;

    // The document's display unit (0 inch, 1 mm, 2 cm) sets the factor and the boxes' unit.
    virtual void SetUnits(int display_unit);

    // The row picked last, the way a click in `list_id`'s list picks it.
    void Pick(int list_id);
    const CQB_VemoGuideline* Picked() const { return picked_; }
    double Factor() const { return factor_; }

private:
    void fill(int orientation);
    void add();
    void modify();
    void remove();
    void remove_all(int orientation);
    void enable_edits();
    void show_three_decimals(CQB_ControlEditBox* box);
    void redraw();

    CQB_VemoDialogHost& workspace_;
    CQB_VemoPage* page_;
    CQB_ControlEditBoxMeasure x_;
    CQB_ControlEditBoxMeasure y_;
    CQB_ControlDropList type_;
    CQB_ControlCheckBox lock_;
    CQB_ControlCheckBox visible_;
    CQB_ControlButton remove_;
    CQB_ControlButton modify_;
    CQB_ControlColorButton color_{this};
    CQB_ControlListView horizontal_;
    CQB_ControlListView vertical_;
    // One of the page's lines, not owned.
    CQB_VemoGuideline* picked_ = nullptr;
    double factor_ = 1.0;
};
