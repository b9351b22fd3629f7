// The Fill and stroke section's choosers.
#include "ui/dialogs/fills/fill_dialogs.h"

#include "document/fills/line_style.h"
#include "document/instance/app_folders.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/dialogs/fills/gradient_dialog.h"
#include "ui/dialogs/fills/line_style_dialog.h"
#include "ui/dialogs/fills/pen_color_dialog.h"
#include "ui/library/pattern_window.h"

namespace tarnix::ui {

CQB_FilePath gradient_presets_folder() {
    const CQB_VemoAppFolders* folders = CurrentAppFolders();
    return folders ? folders->paths[CQB_VemoAppFolders::kGradients] : CQB_FilePath();
}

void FillDialogs::RunLineStyleDialog(
    const CQB_VemoLineStyle* style,
    std::function<void(int result, const CQB_VemoLineStyle* edited)> done) {
    // The style lives in the program's set, which the dialog may change.
    CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
    CQB_VemoLineStyle* opened = nullptr;
    for (std::size_t i = 0; styles && i < styles->styles.size(); ++i) {
        if (styles->styles[i].get() == style) {
            opened = styles->styles[i].get();
        }
    }
    CQB_VemoEditLineStyleDialog dialog(styles, opened);
    const int result = static_cast<int>(dialog.Run(owner_ ? owner_() : ::win::HWND()));
    if (done) {
        done(result, dialog.Style());
    }
}

void FillDialogs::RunGradientDialog(const CQB_VemoGradient* gradient, FillStrokeEditor& section) {
    CQB_VemoGradientDialog dialog(gradient, &section, gradient_presets_folder());
    dialog.Run(owner_ ? owner_() : ::win::HWND());
}

void FillDialogs::RunPenColorDialog(CQB_VemoPenSetList& pens, const CQB_VemoPen* pen,
                                    FillStrokeEditor& section) {
    CQB_VemoPenColorDialog dialog(&pens, pen, &section);
    dialog.Run(owner_ ? owner_() : ::win::HWND());
}

void FillDialogs::RunPatternDialog(CQB_VemoSelectionList& selection, FillStrokeEditor& section,
                                   std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (patterns_ == nullptr) {
        section.EndPatternChooser(0, nullptr, std::move(action));
        return;
    }
    CQB_VemoMyPatternsDialog window(*patterns_, selection, std::move(action));
    const int result = window.Run();
    // The section's end: one step on OK, every change taken back on Cancel. The action is the
    // section's or the window's own "Fill Pattern".
    section.EndPatternChooser(result == CQB_VemoMyPatternsUI::kOk ? 1 : 0, &window.Record(),
                              window.TakeAction());
}

}  // namespace tarnix::ui
