// The main window as the "Mat Template" window's owner: the window runs on the current page.
#include <memory>

#include "library/managers/library_manager.h"
#include "ui/library/mat_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

class WorkspaceMatTemplateOwner : public CQB_VemoMyCanvasOwner {
public:
    explicit WorkspaceMatTemplateOwner(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() override {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(
            workspace_.GetPart(CQB_VemoWorkspacePartKind::kMatTemplatesLoader));
        return loader != nullptr
                   ? dynamic_cast<CQB_VemoMyLibraryManager_Canvas*>(&loader->GetManager())
                   : nullptr;
    }
    ::win::HWND MainWindow() const override { return workspace_.GetHwnd(); }
    CQB_VemoDocument* CurrentDocument() override { return workspace_.GetCurrentDocument(); }
    void TemplateChanged() override { workspace_.RefreshTemplateName(); }

private:
    CQB_VemoWorkspaceUI& workspace_;
};

}  // namespace

void CQB_VemoWorkspaceUI::RunMatTemplateDialog() {
    WorkspaceMatTemplateOwner owner(*this);
    CQB_VemoMyCanvasDialog window(owner);
    window.Run();
}
