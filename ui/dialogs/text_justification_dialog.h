// The Justification dialog: how justified text is spread to its width (the adjust mode, the
// custom or longest-line width and the last line), previewed on the selected texts, OK keeping
// it as one step "Text justification" and Cancel or the close box giving every text back.
#pragma once

#include <memory>
#include <vector>

#include "document/text/text_object.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// The width box's unit: its factor from inches, the box's unit code and its arrows.
struct JustifyWidthUnit {
    double factor;
    int unit_code;
    double maximum;
    double step;
};
// Inches, millimetres and centimetres; any other unit shows inches.
JustifyWidthUnit justify_width_unit(int document_unit);

}  // namespace tarnix::ui

class CQB_VemoTextJustificationDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 952;
    static constexpr int kDialogNumber = 2966;
    static constexpr int kAdjust = 1807;
    static constexpr int kWidthMode = 2341;
    static constexpr int kWidth = 2343;
    static constexpr int kLastLine = 2342;
    static constexpr int kAutoPreview = 1169;
    static constexpr int kPreviewButton = 2350;
    static constexpr unsigned kStepString = 9854;
    static constexpr double kMinimumWidth = 0.001;

    // Ends the canvas's edit and opens the step with every affected text recorded as it is.
    CQB_VemoTextJustificationDialog(CQB_VemoDialogHost* workspace,
                                    CQB_VemoSelectionList* selection);
    ~CQB_VemoTextJustificationDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // Reads the lists and, for a custom width, the box; false when that width is no number or
    // not above zero.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;

    // 0 inches, 1 millimetres, 2 centimetres.
    void SetDisplayUnit(int document_unit);
    // Applies the settings now; false when they cannot be read.
    bool Preview();
    void ApplyAndClose();
    void CancelAndClose();

    const CQB_VemoTextJustifyOptions& Options() const { return options_; }
    double UnitFactor() const { return factor_; }

private:
    // The plain straight texts of the selection, inside its groups too.
    std::vector<CQB_VemoObjectGroupText*> texts() const;
    void apply_to_selection();
    void enable_width_box();
    // Every text given back as it was at opening.
    void restore_texts();
    void redraw();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    CQB_VemoTextJustifyOptions options_;
    double factor_ = 1.0;
    bool ended_ = false;
    bool applied_ = false;
    CQB_ControlDropList adjust_;
    CQB_ControlDropList width_mode_;
    CQB_ControlDropList last_line_;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlCheckBox auto_preview_;
};
