// The editing commands the canvas carries out for the main window (select same fill or stroke)
// and its two context menus, whose commands go back to the main window.
#include <cstdint>

#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "platform/win/menu.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;

namespace {

// Items of the canvas menu and of the selection menu that the canvas marks or greys.
constexpr UINT kShowRulersItem = 32872;
constexpr UINT kLandscapeItem = 33195;
constexpr UINT kPortraitItem = 33196;
constexpr UINT kGroupItem = 32885;
constexpr UINT kUngroupItem = 32886;

// Fill and stroke types: none, colour, pattern (fill) or pen (stroke), gradient (fill).
constexpr std::uint32_t kTypeNone = 0;
constexpr std::uint32_t kTypeColor = 1;
constexpr std::uint32_t kTypePattern = 2;
constexpr std::uint32_t kTypePen = 2;
constexpr std::uint32_t kTypeGradient = 3;
// The common-value queries' answer for a value all members share.
constexpr int kShared = 0;

void check(HMENU menu, UINT item, bool on) {
    CheckMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void enable(HMENU menu, UINT item, bool on) {
    EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

// With nothing selected the Appearance section's current type and colour stand in; a pattern or
// gradient there names nothing to match. Mixed types match nothing.
void CQB_VemoControlMatUI::SelectSameFill() {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    const CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
    const bool empty = selection.objects.empty();
    std::uint32_t type = static_cast<std::uint32_t>(current.fill_type);
    if (!empty && tarnix::document::GetCommonFillType(selection, &type) != kShared) {
        return;
    }
    if (type == kTypeNone) {
        tarnix::document::SelectSameNoFill(selection, page);
    } else if (type == kTypeColor) {
        CQB_Color color = current.fill_color;
        if (!empty && tarnix::document::GetCommonFillColor(selection, &color) != kShared) {
            return;
        }
        tarnix::document::SelectSameFillColor(selection, color, page);
    } else if (type == kTypePattern && !empty) {
        CQB_VemoPatternFill* pattern = nullptr;
        if (tarnix::document::GetCommonPattern(selection, &pattern) != kShared || !pattern) {
            return;
        }
        tarnix::document::SelectSamePattern(selection, *pattern, page);
    } else if (type == kTypeGradient && !empty) {
        CQB_VemoGradient* gradient = nullptr;
        if (tarnix::document::GetCommonGradient(selection, &gradient) != kShared || !gradient) {
            return;
        }
        tarnix::document::SelectSameGradient(selection, *gradient, page);
    } else {
        return;
    }
    workspace->RedrawCanvas(0);
    workspace->RefreshLayersPanel(false);
}

void CQB_VemoControlMatUI::SelectSameStroke() {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    const CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
    const bool empty = selection.objects.empty();
    std::uint32_t type = static_cast<std::uint32_t>(current.stroke_type);
    if (!empty && tarnix::document::GetCommonStrokeType(selection, &type) != kShared) {
        return;
    }
    if (type == kTypeNone) {
        tarnix::document::SelectSameNoStroke(selection, page);
    } else if (type == kTypeColor) {
        CQB_Color color = current.stroke_color;
        if (!empty && tarnix::document::GetCommonStrokeColor(selection, &color) != kShared) {
            return;
        }
        tarnix::document::SelectSameStrokeColor(selection, color, page);
    } else if (type == kTypePen && !empty) {
        CQB_VemoPen* pen = nullptr;
        if (tarnix::document::GetCommonPen(selection, &pen) != kShared || !pen) {
            return;
        }
        tarnix::document::SelectSamePen(selection, *pen, page);
    } else {
        return;
    }
    workspace->RedrawCanvas(0);
    workspace->RefreshLayersPanel(false);
}

void CQB_VemoControlMatUI::ShowCanvasMenu(int x, int y) {
    const HMENU popup = canvasMenu.GetHandle() ? GetSubMenu(canvasMenu.GetHandle(), 0) : HMENU();
    if (!popup) {
        return;
    }
    check(popup, kShowRulersItem, GetAppSettings().show_rulers);
    const CQB_VemoDocument* document = current_document();
    check(popup, kLandscapeItem, document && document->orientation == CQB_VemoDocument::kHorizontal);
    check(popup, kPortraitItem, document && document->orientation == CQB_VemoDocument::kVertical);
    workspace->FillMatSizeMenu(&matSizeMenu);
    workspace->FillMaterialSizeMenu(&materialSizeMenu);
    workspace->FillRulerUnitsMenu(&rulerUnitsMenu);
    SendCommand(static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD, x, y, 0, hwnd_, nullptr)));
}

void CQB_VemoControlMatUI::ShowSelectionMenu(int x, int y) {
    CQB_VemoPage* page = current_page();
    const HMENU popup =
        selectionMenu.GetHandle() ? GetSubMenu(selectionMenu.GetHandle(), 0) : HMENU();
    if (!page || !popup) {
        return;
    }
    // A group counts its members, so one group of three can be grouped again.
    enable(popup, kGroupItem, selected_object_count() >= 2);
    enable(popup, kUngroupItem, page->selection.CanUngroup());
    workspace->EnablePathMenuItems(&pathMenu);
    SendCommand(static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD, x, y, 0, hwnd_, nullptr)));
}

// A dismissed menu sends 0, which the main window passes over.
bool CQB_VemoControlMatUI::SendCommand(int command_id) {
    return workspace && workspace->OnCommand(command_id, nullptr);
}
