// The base behaviour of the canvas tools.
#include "ui/canvas/tool_ui.h"

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/canvas_host.h"

bool CQB_VemoToolUI::OnDeleteKey() {
    CQB_VemoCanvasHost* workspace = canvas->workspace;
    workspace->DeleteSelectedObjects();
    CQB_VemoPage* current = page();
    workspace->OnSelectionChanged(current ? &current->selection : nullptr, 0);
    workspace->RedrawCanvas(0);
    workspace->RefreshLayersPanel(false);
    return true;
}

void CQB_VemoToolUI::SelectAll() {
    CQB_VemoPage* current = page();
    if (!current) {
        return;
    }
    current->ResetSelection(true);
    canvas->Redraw(0);
    canvas->workspace->OnSelectionChanged(&current->selection, 0);
}

CQB_VemoPage* CQB_VemoToolUI::page() const {
    return canvas->current_page();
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
