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
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/canvas_host.h"

using namespace ::win;
using tarnix::framework::check_menu_command;
using tarnix::framework::enable_menu_command;

namespace {

// Items of the canvas menu and of the selection menu that the canvas marks or greys.
constexpr UINT kShowRulersItem = tarnix::cmd::kViewShowRulers;
constexpr UINT kLandscapeItem = tarnix::cmd::kCutterMatOrientationHorizontalLandscape;
constexpr UINT kPortraitItem = tarnix::cmd::kCutterMatOrientationVerticalPortrait;
constexpr UINT kGroupItem = tarnix::cmd::kObjectGroup;
constexpr UINT kUngroupItem = tarnix::cmd::kObjectUngroup;

// Fill and stroke types: none, colour, pattern (fill) or pen (stroke), gradient (fill).
constexpr std::uint32_t kTypeNone = 0;
constexpr std::uint32_t kTypeColor = 1;
constexpr std::uint32_t kTypePattern = 2;
constexpr std::uint32_t kTypePen = 2;
constexpr std::uint32_t kTypeGradient = 3;
// The common-value queries' answer for a value all members share.
constexpr int kShared = 0;

// One side of the appearance for "select same": its shared-value queries and selectors.
struct SameSide {
    int (*common_type)(CQB_VemoSelectionList&, std::uint32_t*);
    int (*common_color)(CQB_VemoSelectionList&, CQB_Color*);
    void (*select_none)(CQB_VemoSelectionList&, CQB_VemoPage*);
    void (*select_color)(CQB_VemoSelectionList&, const CQB_Color&, CQB_VemoPage*);
};

constexpr SameSide kFillSide{
    &tarnix::document::GetCommonFillType, &tarnix::document::GetCommonFillColor,
    &tarnix::document::SelectSameNoFill, &tarnix::document::SelectSameFillColor};
constexpr SameSide kStrokeSide{
    &tarnix::document::GetCommonStrokeType, &tarnix::document::GetCommonStrokeColor,
    &tarnix::document::SelectSameNoStroke, &tarnix::document::SelectSameStrokeColor};

// Selects by the pattern, gradient or pen all members share; false where they differ.
template <class T>
bool select_same_shared(CQB_VemoSelectionList& selection, CQB_VemoPage* page,
                        int (*common)(CQB_VemoSelectionList&, T**),
                        void (*select)(CQB_VemoSelectionList&, const T&, CQB_VemoPage*)) {
    T* shared = nullptr;
    if (common(selection, &shared) != kShared || !shared) {
        return false;
    }
    select(selection, *shared, page);
    return true;
}

// With nothing selected the Appearance section's current type and colour stand in; a pattern,
// gradient or pen there names nothing to match. Mixed types match nothing. `by_object` takes
// the types past colour on a selection. Answers whether the page's selection was rebuilt.
template <class ByObject>
bool select_same(CQB_VemoPage* page, const SameSide& side, std::uint32_t type, CQB_Color color,
                 ByObject by_object) {
    if (!page) {
        return false;
    }
    CQB_VemoSelectionList& selection = page->selection;
    const bool empty = selection.objects.empty();
    if (!empty && side.common_type(selection, &type) != kShared) {
        return false;
    }
    if (type == kTypeNone) {
        side.select_none(selection, page);
        return true;
    }
    if (type == kTypeColor) {
        if (!empty && side.common_color(selection, &color) != kShared) {
            return false;
        }
        side.select_color(selection, color, page);
        return true;
    }
    return !empty && by_object(type, selection, page);
}

}  // namespace

void CQB_VemoControlMatUI::SelectSameFill() {
    const CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
    const auto by_object = [](std::uint32_t type, CQB_VemoSelectionList& selection,
                              CQB_VemoPage* page) {
        if (type == kTypePattern) {
            return select_same_shared(selection, page, &tarnix::document::GetCommonPattern,
                                      &tarnix::document::SelectSamePattern);
        }
        return type == kTypeGradient &&
               select_same_shared(selection, page, &tarnix::document::GetCommonGradient,
                                  &tarnix::document::SelectSameGradient);
    };
    if (select_same(current_page(), kFillSide, static_cast<std::uint32_t>(current.fill_type),
                    current.fill_color, by_object)) {
        workspace->RedrawCanvas(0);
        workspace->RefreshLayersPanel(false);
    }
}

void CQB_VemoControlMatUI::SelectSameStroke() {
    const CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
    const auto by_object = [](std::uint32_t type, CQB_VemoSelectionList& selection,
                              CQB_VemoPage* page) {
        return type == kTypePen &&
               select_same_shared(selection, page, &tarnix::document::GetCommonPen,
                                  &tarnix::document::SelectSamePen);
    };
    if (select_same(current_page(), kStrokeSide, static_cast<std::uint32_t>(current.stroke_type),
                    current.stroke_color, by_object)) {
        workspace->RedrawCanvas(0);
        workspace->RefreshLayersPanel(false);
    }
}

void CQB_VemoControlMatUI::ShowCanvasMenu(int x, int y) {
    const HMENU popup = canvasMenu.GetHandle() ? GetSubMenu(canvasMenu.GetHandle(), 0) : HMENU();
    if (!popup) {
        return;
    }
    check_menu_command(popup, kShowRulersItem, GetAppSettings().show_rulers);
    const CQB_VemoDocument* document = current_document();
    check_menu_command(popup, kLandscapeItem,
                       document && document->orientation == CQB_VemoDocument::kHorizontal);
    check_menu_command(popup, kPortraitItem,
                       document && document->orientation == CQB_VemoDocument::kVertical);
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
    enable_menu_command(popup, kGroupItem, selected_object_count() >= 2);
    enable_menu_command(popup, kUngroupItem, page->selection.CanUngroup());
    workspace->EnablePathMenuItems(&pathMenu);
    SendCommand(static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD, x, y, 0, hwnd_, nullptr)));
}

// A dismissed menu sends 0, which the main window passes over.
bool CQB_VemoControlMatUI::SendCommand(int command_id) {
    return workspace && workspace->OnCommand(command_id, nullptr);
}
