// The tool options bar as one of the main window's start-up bars: it places the bar under the
// top band and answers the bar's questions from the main window.
#pragma once

#include <functional>

#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/tooloptions/footer.h"

class CQB_VemoToolOptionsBar : public CQB_VemoWorkspaceBar, public CQB_VemoFooterHost {
public:
    // The workspace is not owned and outlives the bar.
    explicit CQB_VemoToolOptionsBar(CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoToolOptionsBar() override;

    // CQB_VemoWorkspaceBar
    bool CreateBarWindow(::win::HWND parent) override;
    ::win::HWND GetBarWindow() const override { return footer_.GetHwnd(); }
    void ShowToolOptions(int kind) override { footer_.ShowSection(kind); }
    void ToolSelectionChanged(CQB_VemoSelectionList* selection) override {
        footer_.SelectionChanged(selection);
    }

    // CQB_VemoFooterHost
    CQB_Dialog* GetFooterParent() override { return workspace_; }
    CQB_VemoDocument* GetCurrentDocument() override;
    void NotifyToolOptionsChanged() override;
    bool RecordUndoStep(const CQB_WString& name,
                        const std::function<bool(CQB_UndoAction_Vemo& action)>& change) override;
    bool ForwardCommand(int command_id, ::win::MSG* msg) override;
    void SetHandlesStyle(int style) override;
    int ToolStackDepth() override;
    void RedrawCanvas() override;
    void ZoomAboutCentre(double zoom) override;

    CQB_VemoFooterUI4& GetFooter() { return footer_; }

private:
    CQB_VemoWorkspaceUI* workspace_;
    CQB_VemoFooterUI4 footer_{this};
};
