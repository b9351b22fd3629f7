// The main window's side of the Position and size section: the align target's check marks and
// list, which follow the "align_obj_page" setting, and the section's refresh during drags.
#include "core/settings/app_settings.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/pos_size_section.h"

using namespace ::win;

namespace {

constexpr unsigned kAlignToPageItem = 33546;
constexpr unsigned kAlignToSelectionItem = 33547;

}  // namespace

void CQB_VemoWorkspaceUI::CheckAlignModeItems() {
    // By command: the items sit in a cascade of the menu bar.
    HMENU bar = GetHwnd() ? GetMenu(GetHwnd()) : HMENU();
    if (!bar) {
        return;
    }
    const bool page = GetAppSettings().align_obj_page;
    CheckMenuItem(bar, kAlignToPageItem, MF_BYCOMMAND | (page ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(bar, kAlignToSelectionItem, MF_BYCOMMAND | (page ? MF_UNCHECKED : MF_CHECKED));
}

void CQB_VemoWorkspaceUI::OnAlignToPage() {
    GetAppSettings().align_obj_page = true;
    CheckAlignModeItems();
    if (auto* section = GetPositionSection()) {
        section->ShowAlignTarget();
    }
}

void CQB_VemoWorkspaceUI::OnAlignToSelection() {
    GetAppSettings().align_obj_page = false;
    CheckAlignModeItems();
    if (auto* section = GetPositionSection()) {
        section->ShowAlignTarget();
    }
}

// Called while the selection is dragged: only the numbers follow.
void CQB_VemoWorkspaceUI::RefreshPositionSection() {
    if (auto* section = GetPositionSection(); section && section->GetHwnd()) {
        section->ShowSelectionGeometry();
    }
}

CQB_VemoPropertiesSectionUI4PosSize* CQB_VemoWorkspaceUI::GetPositionSection() {
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    return panel ? dynamic_cast<CQB_VemoPropertiesSectionUI4PosSize*>(
                       panel->Section(CQB_VemoPropertiesUI4::kPosSize))
                 : nullptr;
}
