// The main window joins the "Pattern Fill" window and the Fill and stroke section: the window
// runs on the page's selection and the section's end takes its result and the action in use.
#include "ui/mainwindow/pattern_window_host.h"

#include "core/text/wstring.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/library/pattern_window.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {
namespace {

class WorkspacePatternHost : public CQB_VemoMyPatternsHost {
public:
    explicit WorkspacePatternHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoDocument* CurrentDocument() override { return workspace_.GetCurrentDocument(); }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return workspace_.BeginUndoAction(name, flags);
    }
    void RedrawCanvas(std::uint32_t flags) override { workspace_.RedrawCanvas(flags); }
    ::win::HWND MainWindow() const override { return workspace_.GetHwnd(); }

private:
    CQB_VemoWorkspaceUI& workspace_;
};

class WorkspaceFillDialogs : public FillDialogs {
public:
    explicit WorkspaceFillDialogs(CQB_VemoWorkspaceUI& workspace)
        : FillDialogs([&workspace] { return workspace.GetHwnd(); }), workspace_(workspace) {}

    void RunPatternDialog(CQB_VemoSelectionList& selection, FillStrokeEditor& section,
                          std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        WorkspacePatternHost host(workspace_);
        CQB_VemoMyPatternsDialog window(host, selection, std::move(action));
        const int result = window.Run();
        // The section's end: one step on OK, every change taken back on Cancel.
        section.EndPatternChooser(result == CQB_VemoMyPatternsUI::kOk ? 1 : 0, &window.Record(),
                                  window.TakeAction());
    }

private:
    CQB_VemoWorkspaceUI& workspace_;
};

}  // namespace

std::unique_ptr<FillStrokeDialogs> make_workspace_fill_dialogs(CQB_VemoWorkspaceUI& workspace) {
    return std::make_unique<WorkspaceFillDialogs>(workspace);
}

}  // namespace tarnix::ui
