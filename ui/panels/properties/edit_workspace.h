// What every section that edits the selection asks of the main window, which implements it: the
// document, its undo steps and the redraws after a change.
#pragma once

#include <cstdint>
#include <memory>

class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_WString;

// The sections' own workspaces derive from it virtually, so the main window that implements
// them all holds it once.
class CQB_VemoEditWorkspace {
public:
    virtual ~CQB_VemoEditWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
};

namespace tarnix::ui {

// How every undo step of a section opens: the page taken before (when the workspace gave an
// action) and the change counter reset.
void open_edit_step(CQB_UndoAction_Vemo* action);
// How it closes when something changed: finished, the page taken after, handed to the workspace.
void add_edit_step(CQB_VemoEditWorkspace& workspace, std::unique_ptr<CQB_UndoAction_Vemo> action);

}  // namespace tarnix::ui
