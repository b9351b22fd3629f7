// The main window as the "Pattern Fill" window's host; the Fill and stroke section's choosers
// run the window with it.
#include "ui/mainwindow/pattern_window_host.h"

#include "core/text/wstring.h"
#include "document/undo/undo_action_vemo.h"
#include "library/managers/library_manager.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {
namespace {

class WorkspacePatternHost : public CQB_VemoMyPatternsWindowHost {
public:
    explicit WorkspacePatternHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoDocument* CurrentDocument() override { return workspace_.GetCurrentDocument(); }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return workspace_.BeginUndoAction(name, flags);
    }
    void RedrawCanvas(std::uint32_t flags) override { workspace_.RedrawCanvas(flags); }
    ::win::HWND MainWindow() const override { return workspace_.GetHwnd(); }
    CQB_VemoMyLibraryManager_Patterns* GetPatternsManager() override {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(
            workspace_.GetPart(CQB_VemoWorkspacePartKind::kPatternsLoader));
        return loader != nullptr
                   ? dynamic_cast<CQB_VemoMyLibraryManager_Patterns*>(&loader->GetManager())
                   : nullptr;
    }
    CQB_VemoFileEntry* GetLoadedImagesFolder() override {
        return workspace_.GetLoadedImagesFolder();
    }
    const CQB_MediaImporterRegistry* MediaImporters() const override {
        return workspace_.GetMediaImporters();
    }

private:
    CQB_VemoWorkspaceUI& workspace_;
};

}  // namespace

std::unique_ptr<CQB_VemoMyPatternsWindowHost> make_pattern_window_host(
    CQB_VemoWorkspaceUI& workspace) {
    return std::make_unique<WorkspacePatternHost>(workspace);
}

}  // namespace tarnix::ui
