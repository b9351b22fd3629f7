#include "ui/mainwindow/properties_host.h"

#include <algorithm>

#include "document/doc/document.h"
#include "platform/win/backend.h"
#include "platform/win/window.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/properties/properties_panel.h"

void CQB_VemoWorkspaceDialog::ArrangePanels(int layout) {
    prop_side_bar_.DockedList().DockAll();
    if (layout == 0) {
        prop_side_bar_.ResetToSingleGroup();
    } else {
        prop_side_bar_.ResetToTwoGroups();
    }
}

void CQB_VemoWorkspacePanelHost::InvalidatePanelView() {
    if (::win::HWND view = workspace_.GetPropertiesView()->GetHwnd()) {
        ::win::InvalidateRect(view, nullptr, ::win::FALSE);
    }
}

void CQB_VemoWorkspacePanelHost::RefreshLayersPanel(bool force) {
    workspace_.RefreshLayersPanel(force);
}

bool CQB_VemoWorkspacePanelHost::CurrentDocumentHasProjectText() const {
    const CQB_VemoDocument* document = workspace_.GetCurrentDocument();
    return document && document->project_info.HasNotes();
}

CQB_VemoPropertiesSectionWindow4* CQB_VemoWorkspacePanelHost::section_window(int kind) const {
    CQB_VemoPropertiesUI4* panel = workspace_.GetPropertiesPanel();
    for (int slot = 0; panel && slot < CQB_VemoPropertiesUI4::kCount; ++slot) {
        CQB_VemoPropertiesSectionUI4* section =
            panel->Section(static_cast<CQB_VemoPropertiesUI4::Slot>(slot));
        if (section && section->GetTraits().kind == kind) {
            CQB_VemoPropertiesSectionWindow4* window = section->GetSectionWindow();
            return window && window->GetHwnd() ? window : nullptr;
        }
    }
    return nullptr;
}

bool CQB_VemoWorkspacePanelHost::GetSectionWindowRect(int kind,
                                                      CQB_VemoWorkspaceLayout::PanelRect& rect) {
    CQB_VemoPropertiesSectionWindow4* window = section_window(kind);
    if (!window) {
        return false;
    }
    ::win::RECT r{};
    window->GetPlacement(&r);
    rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return true;
}

void CQB_VemoWorkspacePanelHost::SetSectionWindowRect(
    int kind, const CQB_VemoWorkspaceLayout::PanelRect& rect) {
    if (CQB_VemoPropertiesSectionWindow4* window = section_window(kind)) {
        ::win::RECT r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        window->SetPlacement(&r, 0);
    }
}

std::vector<CQB_VemoPropRect> CQB_VemoWorkspacePanelHost::MonitorWorkAreas() const {
    std::vector<tarnix::platform::Monitor> monitors = tarnix::platform::backend().monitors();
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const tarnix::platform::Monitor& m) { return m.primary; });
    std::vector<CQB_VemoPropRect> areas;
    for (const tarnix::platform::Monitor& m : monitors) {
        areas.push_back({m.work.left, m.work.top, m.work.right, m.work.bottom});
    }
    return areas;
}
