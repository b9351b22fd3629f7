// The base behaviour of the canvas tools.
#include "ui/canvas/tool_ui.h"

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

CQB_VemoPage* current_page(CQB_VemoWorkspaceUI* workspace) {
    CQB_VemoDocument* document = workspace ? workspace->GetCurrentDocument() : nullptr;
    return document ? document->current_page : nullptr;
}

}  // namespace

bool CQB_VemoToolUI::OnDeleteKey() {
    CQB_VemoWorkspaceUI* workspace = canvas->workspace;
    workspace->DeleteSelectedObjects();
    CQB_VemoPage* page = current_page(workspace);
    workspace->OnSelectionChanged(page ? &page->selection : nullptr, 0);
    workspace->RedrawCanvas(0);
    workspace->RefreshLayersPanel(false);
    return true;
}

void CQB_VemoToolUI::SelectAll() {
    CQB_VemoWorkspaceUI* workspace = canvas->workspace;
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    page->ResetSelection(true);
    canvas->Redraw(0);
    workspace->OnSelectionChanged(&page->selection, 0);
}

int CQB_VemoToolUI::Release() {
    if (refCount == 1) {
        refCount = 0;
        return OnLastRelease();
    }
    if (refCount > 0) {
        --refCount;
    }
    return refCount;
}
