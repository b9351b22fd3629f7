// The choosers the Fill and stroke section opens, as the main window installs them: the Line
// Style, Gradient and Choose Pen Color dialogs and, given the main window's side of it, the
// Pattern Fill window.
#pragma once

#include <functional>
#include <memory>

#include "core/files/file_path.h"
#include "platform/win/win_types.h"
#include "ui/panels/properties/fill_stroke_apply.h"

class CQB_VemoMyPatternsWindowHost;

namespace tarnix::ui {

class FillDialogs : public FillStrokeDialogs {
public:
    // `owner` answers the window the dialogs run over. Without `patterns` the pattern chooser
    // ends at once with Cancel.
    explicit FillDialogs(std::function<::win::HWND()> owner,
                         CQB_VemoMyPatternsWindowHost* patterns = nullptr)
        : owner_(std::move(owner)), patterns_(patterns) {}

    void RunLineStyleDialog(
        const CQB_VemoLineStyle* style,
        std::function<void(int result, const CQB_VemoLineStyle* edited)> done) override;
    void RunGradientDialog(const CQB_VemoGradient* gradient, FillStrokeEditor& section) override;
    void RunPenColorDialog(CQB_VemoPenSetList& pens, const CQB_VemoPen* pen,
                           FillStrokeEditor& section) override;
    void RunPatternDialog(CQB_VemoSelectionList& selection, FillStrokeEditor& section,
                          std::unique_ptr<CQB_UndoAction_Vemo> action) override;

private:
    std::function<::win::HWND()> owner_;
    CQB_VemoMyPatternsWindowHost* patterns_ = nullptr;
};

// Where user gradient presets are written: the "Gradients" folder of the program's folders.
CQB_FilePath gradient_presets_folder();

}  // namespace tarnix::ui
