#include "ui/mainwindow/tab_bars_host.h"

#include "ui/mainwindow/workspace_ui.h"

CQB_VemoDataList* CQB_VemoWorkspaceTabBarsHost::GetTabDocuments() {
    return workspace_.GetDataList();
}

void CQB_VemoWorkspaceTabBarsHost::GoToPage(int index) {
    workspace_.GoToPage(index);
}

void CQB_VemoWorkspaceTabBarsHost::OnAddPage() {
    workspace_.OnAddPage();
}

void CQB_VemoWorkspaceTabBarsHost::OnDeletePage() {
    workspace_.OnDeletePage();
}

void CQB_VemoWorkspaceTabBarsHost::OnPageProperties() {
    workspace_.OnPageProperties();
}

void CQB_VemoWorkspaceTabBarsHost::MovePage(int from, int to) {
    workspace_.MovePage(from, to);
}

void CQB_VemoWorkspaceTabBarsHost::SwitchDocument(int index) {
    workspace_.SwitchDocument(index);
}

void CQB_VemoWorkspaceTabBarsHost::OnFileClose() {
    workspace_.OnFileClose();
}

void CQB_VemoWorkspaceTabBarsHost::OnFileNew() {
    workspace_.OnFileNew();
}
