// What the page bar and the project bar ask of the main window: its documents and its page and
// document operations.
#pragma once

#include "ui/panels/bars/tab_bars.h"

class CQB_VemoWorkspaceUI;

class CQB_VemoWorkspaceTabBarsHost : public CQB_VemoTabBarHost {
public:
    explicit CQB_VemoWorkspaceTabBarsHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoDataList* GetTabDocuments() override;
    void GoToPage(int index) override;
    void OnAddPage() override;
    void OnDeletePage() override;
    void OnPageProperties() override;
    void MovePage(int from, int to) override;
    void SwitchDocument(int index) override;
    void OnFileClose() override;
    void OnFileNew() override;

private:
    CQB_VemoWorkspaceUI& workspace_;
};
