// The Object menu's Transform, Arrange, Alignment and Distribute commands, the layer-order
// commands, Lock All and Unlock All, and Paste (Auto Fill): each change one undoable step.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/menu.h"
#include "framework/dialogs/message_box.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/arrange_layout.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/properties/pos_size_section.h"

namespace {

using tarnix::document::DisplayRect;
using W = CQB_VemoWorkspaceUI;
using tarnix::ui::current_page;
using tarnix::ui::end_tool_edit;
using SelectionMove = void (*)(CQB_VemoSelectionList&, const DisplayRect&);
using SelectionSpread = void (*)(CQB_VemoSelectionList&, const DisplayRect&, std::uint32_t);

constexpr unsigned kFlipHorizontalString = 581;
constexpr unsigned kFlipVerticalString = 582;
constexpr unsigned kAutoFitString = 583;
constexpr unsigned kSendToFrontString = 586;
constexpr unsigned kSendForwardString = 587;
constexpr unsigned kSendBackwardString = 588;
constexpr unsigned kSendToBackString = 589;
constexpr unsigned kAutoFillString = 751;
constexpr unsigned kMoveObjectString = 771;
constexpr unsigned kAutoFillTooManyString = 9146;

constexpr unsigned kAlignToPageItem = tarnix::cmd::kObjectAlignmentAlignToPage;
constexpr unsigned kAlignToSelectionItem = tarnix::cmd::kObjectAlignmentAlignToSelection;
constexpr unsigned kDistributeItems[3] = {tarnix::cmd::kObjectDistributeDistributeToPage,
                                          tarnix::cmd::kObjectDistributeDistributeToSelection,
                                          tarnix::cmd::kObjectDistributeDistributeToSelectionBelow};

enum DistributeTarget : std::int32_t { kToPage = 0, kToSelection = 1, kToSelectionBelow = 2 };

// The selection's bounds in inches; false when no member has a box.
bool selection_rect(const CQB_VemoSelectionList& selection, bool first_only, DisplayRect* rect) {
    tarnix::geometry::Box box;
    if (!selection.GetBounds(&box, first_only)) {
        return false;
    }
    *rect = {box.x1 / kInternalUnitsPerInch, box.y1 / kInternalUnitsPerInch,
             box.x2 / kInternalUnitsPerInch, box.y2 / kInternalUnitsPerInch};
    return true;
}

// A move of the selection as one step: the transforms saved before it are recorded item by
// item, and only when something moved.
void record_move(W& workspace, CQB_VemoPage& page, unsigned name_id,
                 const std::function<void(CQB_VemoSelectionList&)>& move) {
    end_tool_edit(workspace);
    CQB_VemoSelectionList& selection = page.selection;
    workspace.RecordUndoStep(CQB_WString(name_id), 0, [&](CQB_UndoAction_Vemo& action) {
        tarnix::document::BeginEdit(selection);
        move(selection);
        selection.editBegun = 0;
        if (g_change_counter != 0) {
            tarnix::document::RecordTransforms(selection, &action);
        }
    });
}

void align(W& workspace, std::vector<SelectionMove> moves) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    DisplayRect target;
    if (GetAppSettings().align_obj_page) {
        target = tarnix::ui::DesignCutArea(*document);
    } else if (!selection_rect(page->selection, false, &target)) {
        return;
    }
    record_move(workspace, *page, kMoveObjectString, [&](CQB_VemoSelectionList& selection) {
        for (SelectionMove move : moves) {
            move(selection, target);
        }
    });
}

void distribute(W& workspace, SelectionSpread spread) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    DisplayRect target;
    std::uint32_t flags = 0;
    switch (GetAppSettings().distribute_obj_to) {
        case kToSelection:
            if (!selection_rect(selection, false, &target)) {
                return;
            }
            break;
        case kToSelectionBelow:
            // The backmost selected object stays and spans the others.
            selection.SortByOrder();
            if (!selection_rect(selection, true, &target)) {
                return;
            }
            flags = tarnix::document::kDistributeSkipKey;
            break;
        default:
            target = tarnix::ui::DesignMediaArea(*document);
            break;
    }
    record_move(workspace, *page, kMoveObjectString,
                [&](CQB_VemoSelectionList& moved) { spread(moved, target, flags); });
}

void flip(W& workspace, bool horizontal) {
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    record_move(workspace, *page, horizontal ? kFlipHorizontalString : kFlipVerticalString,
                [&](CQB_VemoSelectionList& selection) {
                    double x = 0;
                    double y = 0;
                    selection.GetCenter(&x, &y);
                    if (horizontal) {
                        tarnix::document::FlipHorizontal(selection, x, y);
                    } else {
                        tarnix::document::FlipVertical(selection, x, y);
                    }
                    for (CQB_VemoObject* member : selection.objects) {
                        tarnix::document::RebuildDerivedObjects(*member);
                    }
                });
}

// Each selected object moves among its siblings, in selection order.
void arrange(W& workspace, unsigned name_id, void (CQB_VemoObject::*reorder)()) {
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    end_tool_edit(workspace);
    workspace.RecordUndoStep(CQB_WString(name_id), CQB_UndoAction_Vemo::kSnapshotMode,
                             [&](CQB_UndoAction_Vemo&) {
                                 const std::vector<CQB_VemoObject*> order = page->selection.objects;
                                 for (CQB_VemoObject* object : order) {
                                     (object->*reorder)();
                                 }
                             });
}

// Outside the history, but a flag that changed still counts as unsaved work.
void lock_all(W& workspace, bool locked) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    CQB_VemoPage* page = current_page(workspace);
    CQB_VemoObject* root = page ? page->GetRoot() : nullptr;
    if (!root) {
        return;
    }
    end_tool_edit(workspace);
    const std::uint32_t outer = g_change_counter;
    g_change_counter = 0;
    root->SetLocked(locked);
    if (g_change_counter != 0) {
        MarkDocumentChanged(document);
    }
    g_change_counter += outer;
    workspace.RedrawCanvas(0);
    workspace.RefreshLayersPanel(false);
}

// The Position and size section's align target list follows the menu's choice.
void show_align_target(CQB_VemoWorkspaceUI& workspace) {
    if (CQB_VemoPropertiesSectionUI4PosSize* section = workspace.GetPositionSection()) {
        section->ShowAlignTarget();
    }
}

}  // namespace

void CQB_VemoWorkspaceUI::CheckAlignModeItems() {
    CQB_Menu* menu = GetMenuObject(kAlignmentMenuObject);
    if (!menu || !menu->GetHandle()) {
        return;
    }
    const bool to_page = GetAppSettings().align_obj_page;
    menu->SetItemState(kAlignToPageItem, false, to_page);
    menu->SetItemState(kAlignToSelectionItem, false, !to_page);
}

void CQB_VemoWorkspaceUI::CheckDistributeModeItems() {
    CQB_Menu* menu = GetMenuObject(kDistributeMenuObject);
    if (!menu || !menu->GetHandle()) {
        return;
    }
    const std::int32_t target = GetAppSettings().distribute_obj_to;
    for (std::int32_t i = 0; i < 3; ++i) {
        menu->SetItemState(kDistributeItems[i], false, i == target);
    }
}

void CQB_VemoWorkspaceUI::OnAlignToPage() {
    GetAppSettings().align_obj_page = true;
    CheckAlignModeItems();
    show_align_target(*this);
}

void CQB_VemoWorkspaceUI::OnAlignToSelection() {
    GetAppSettings().align_obj_page = false;
    CheckAlignModeItems();
    show_align_target(*this);
}

void CQB_VemoWorkspaceUI::OnDistributeToPage() {
    GetAppSettings().distribute_obj_to = kToPage;
    CheckDistributeModeItems();
}

void CQB_VemoWorkspaceUI::OnDistributeToSelection() {
    GetAppSettings().distribute_obj_to = kToSelection;
    CheckDistributeModeItems();
}

void CQB_VemoWorkspaceUI::OnDistributeToSelectionBelow() {
    GetAppSettings().distribute_obj_to = kToSelectionBelow;
    CheckDistributeModeItems();
}

void CQB_VemoWorkspaceUI::OnAlignLeft() {
    align(*this, {tarnix::document::AlignLeft});
}

void CQB_VemoWorkspaceUI::OnAlignRight() {
    align(*this, {tarnix::document::AlignRight});
}

void CQB_VemoWorkspaceUI::OnAlignTop() {
    align(*this, {tarnix::document::AlignTop});
}

void CQB_VemoWorkspaceUI::OnAlignBottom() {
    align(*this, {tarnix::document::AlignBottom});
}

void CQB_VemoWorkspaceUI::OnAlignCenters() {
    align(*this, {tarnix::document::CenterHorizontallyIn, tarnix::document::CenterVerticallyIn});
}

void CQB_VemoWorkspaceUI::OnAlignHorizontalCenter() {
    align(*this, {tarnix::document::CenterHorizontallyIn});
}

void CQB_VemoWorkspaceUI::OnAlignVerticalCenter() {
    align(*this, {tarnix::document::CenterVerticallyIn});
}

void CQB_VemoWorkspaceUI::OnDistributeLeft() {
    distribute(*this, tarnix::document::DistributeLeftEdges);
}

void CQB_VemoWorkspaceUI::OnDistributeRight() {
    distribute(*this, tarnix::document::DistributeRightEdges);
}

void CQB_VemoWorkspaceUI::OnDistributeCenterHorizontally() {
    distribute(*this, tarnix::document::DistributeCentersHorizontally);
}

void CQB_VemoWorkspaceUI::OnDistributeSpaceHorizontally() {
    distribute(*this, tarnix::document::DistributeGapsHorizontally);
}

void CQB_VemoWorkspaceUI::OnDistributeTop() {
    distribute(*this, tarnix::document::DistributeTopEdges);
}

void CQB_VemoWorkspaceUI::OnDistributeBottom() {
    distribute(*this, tarnix::document::DistributeBottomEdges);
}

void CQB_VemoWorkspaceUI::OnDistributeCenterVertically() {
    distribute(*this, tarnix::document::DistributeCentersVertically);
}

void CQB_VemoWorkspaceUI::OnDistributeSpaceVertically() {
    distribute(*this, tarnix::document::DistributeGapsVertically);
}

void CQB_VemoWorkspaceUI::OnFlipHorizontal() {
    flip(*this, true);
}

void CQB_VemoWorkspaceUI::OnFlipVertical() {
    flip(*this, false);
}

void CQB_VemoWorkspaceUI::OnBringToFront() {
    arrange(*this, kSendToFrontString, &CQB_VemoObject::BringToFront);
}

void CQB_VemoWorkspaceUI::OnBringForward() {
    arrange(*this, kSendForwardString, &CQB_VemoObject::BringForward);
}

void CQB_VemoWorkspaceUI::OnSendBackward() {
    arrange(*this, kSendBackwardString, &CQB_VemoObject::SendBackward);
}

void CQB_VemoWorkspaceUI::OnSendToBack() {
    arrange(*this, kSendToBackString, &CQB_VemoObject::SendToBack);
}

void CQB_VemoWorkspaceUI::OnLockAll() {
    lock_all(*this, true);
}

void CQB_VemoWorkspaceUI::OnUnlockAll() {
    lock_all(*this, false);
}

void CQB_VemoWorkspaceUI::OnAutoFit() {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    const DisplayRect box = tarnix::ui::AutoFitBox(*document);
    const bool scale_stroke = GetAppSettings().scale_stroke;
    record_move(*this, *page, kAutoFitString, [&](CQB_VemoSelectionList& selection) {
        tarnix::document::ScaleTo(selection, box.x2 - box.x1, box.y2 - box.y1, false, scale_stroke);
        tarnix::document::MoveTo(selection, box.x1, box.y1);
        for (CQB_VemoObject* member : selection.objects) {
            tarnix::document::RebuildDerivedObjects(*member);
        }
    });
}

void CQB_VemoWorkspaceUI::OnPasteAutoFill() {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    end_tool_edit(*this);
    std::vector<const CQB_VemoObject*> objects;
    for (const auto& copy : clipboard_list_->copies) {
        objects.push_back(copy.get());
    }
    CQB_VemoAutoFillRecord fill;
    if (!tarnix::ui::AutoFillCopySize(objects, &fill.copy_width, &fill.copy_height)) {
        return;
    }
    const DisplayRect area = tarnix::ui::DesignCutArea(*document);
    fill.left = area.x1;
    fill.top = area.y1;
    fill.right = area.x2;
    fill.bottom = area.y2;
    fill.spacing_x = tarnix::ui::kAutoFillSpacing;
    fill.spacing_y = tarnix::ui::kAutoFillSpacing;
    const double copies = tarnix::ui::AutoFillCopyCount(fill, objects.size());
    if (copies > tarnix::ui::kMaxAutoFillCopies) {
        ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kAutoFillTooManyString);
        return;
    }
    // An empty "<Fill>" layer would be all the step left behind.
    if (copies < 1) {
        return;
    }
    RecordUndoStep(CQB_WString(kAutoFillString), CQB_UndoAction_Vemo::kSnapshotMode,
                   [&](CQB_UndoAction_Vemo&) { clipboard_list_->PasteAutoFill(page, fill); });
}
