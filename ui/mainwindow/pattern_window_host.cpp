// The main window as the "Pattern Fill" window's host; the Fill and stroke section's choosers
// run the window with it.
#include "ui/mainwindow/pattern_window_host.h"

#include "core/text/wstring.h"
#include "document/undo/undo_action_vemo.h"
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

}  // namespace

std::unique_ptr<CQB_VemoMyPatternsHost> make_pattern_window_host(CQB_VemoWorkspaceUI& workspace) {
    return std::make_unique<WorkspacePatternHost>(workspace);
}

}  // namespace tarnix::ui
