// Pierce: a perforation line along each selected object, its points spaced by a distance. Preview
// and OK give the spacing to the objects; OK keeps it as one step, Cancel and the close box give
// the objects back what they had.
#pragma once

#include <memory>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoSelectionList;

class CQB_VemoPierceDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 863;
    static constexpr int kDialogNumber = 2993;
    static constexpr int kSpacing = 2037;
    static constexpr int kPreview = 2038;
    // The spacing of an object without a pierce, inches.
    static constexpr double kDefaultSpacing = 0.05;
    // The largest spacing taken, inches: the arrows' end.
    static constexpr double kMaxSpacing = 99.0;

    // Ends the canvas's edit and opens the "Pierce" step with the selection's appearances, so
    // that Cancel can give them back. Nothing is opened without a host or selection.
    CQB_VemoPierceDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoPierceDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // True with unreadable text (the spacing stays); false for a spacing refused.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel.
    bool OnClose() override;

    // Gives the spacing to every selected object; false when it was refused.
    bool Apply();
    void Preview() { Apply(); }
    void EndWithResult(int result);

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    double Spacing() const { return spacing_; }
    double Factor() const { return factor_; }

private:
    void show_spacing(double inches);

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    double spacing_ = kDefaultSpacing;
    double factor_ = 1.0;
    bool ended_ = false;
    bool writing_ = false;
    CQB_ControlEditBoxMeasure spacing_box_;
};
