// The main window as the workspace of the sections that edit the selection's appearance.
#pragma once

#include "document/undo/undo_action_vemo.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/appearance_workspace.h"

class CQB_VemoAppearanceHost : public CQB_VemoAppearanceWorkspace {
public:
    explicit CQB_VemoAppearanceHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}
    CQB_VemoDocument* GetCurrentDocument() override { return workspace_.GetCurrentDocument(); }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return workspace_.BeginUndoAction(name, flags);
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        workspace_.AddUndoAction(std::move(action));
    }
    void RedrawCanvas(std::uint32_t flags) override { workspace_.RedrawCanvas(flags); }
    void RefreshLayersPanel(bool scroll_to_top) override {
        workspace_.RefreshLayersPanel(scroll_to_top);
    }

private:
    CQB_VemoWorkspaceUI& workspace_;
};
