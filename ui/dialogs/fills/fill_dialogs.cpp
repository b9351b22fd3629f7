// The Fill and stroke section's choosers.
#include "ui/dialogs/fills/fill_dialogs.h"

#include "document/instance/app_folders.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/dialogs/fills/gradient_dialog.h"

namespace tarnix::ui {

CQB_FilePath gradient_presets_folder() {
    const CQB_VemoAppFolders* folders = CurrentAppFolders();
    return folders ? folders->paths[CQB_VemoAppFolders::kGradients] : CQB_FilePath();
}

void FillDialogs::RunLineStyleDialog(
    const CQB_VemoLineStyle* style,
    std::function<void(int result, const CQB_VemoLineStyle* edited)> done) {
    done(1, style);
}

void FillDialogs::RunGradientDialog(const CQB_VemoGradient* gradient,
                                    FillStrokeEditor& section) {
    CQB_VemoGradientDialog dialog(gradient, &section, gradient_presets_folder());
    dialog.Run(owner_ ? owner_() : ::win::HWND());
}

void FillDialogs::RunPenColorDialog(CQB_VemoPenSetList&, const CQB_VemoPen* pen,
                                    FillStrokeEditor& section) {
    if (pen) {
        section.ApplyChosenPen(*pen);
    }
}

void FillDialogs::RunPatternDialog(CQB_VemoSelectionList&, FillStrokeEditor& section,
                                   std::unique_ptr<CQB_UndoAction_Vemo> action) {
    section.EndPatternChooser(0, nullptr, std::move(action));
}

}  // namespace tarnix::ui
