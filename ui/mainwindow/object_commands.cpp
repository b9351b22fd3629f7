// The Object menu's dialogs, grouping, clip paths and masks, Remove Effects, hiding and locking,
// and the Effects menu's dialogs that work on the selection. The dialogs are built on the current
// page and run modally; the other commands are one undoable step each, except hiding and
// locking, which stay outside the history.
#include <functional>
#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_order.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/control_class.h"
#include "framework/controls/menu.h"
#include "operations/groups.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/effects/tiling_dialog.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace {

using W = CQB_VemoWorkspaceUI;
using tarnix::ui::current_page;
using tarnix::ui::end_tool_edit;
using Objects = std::vector<CQB_VemoObject*>;

constexpr unsigned kGroupString = 579;
constexpr unsigned kUngroupString = 580;
constexpr unsigned kUngroupCommand = tarnix::cmd::kObjectUngroup;
constexpr std::uint32_t kWholePage = CQB_UndoAction_Vemo::kSnapshotMode;

void enable_ungroup(W& workspace, bool on) {
    CQB_Menu* menu = workspace.GetMenuObject(kObjectMenuObject);
    if (menu) {
        tarnix::framework::enable_menu_command(menu->GetHandle(), kUngroupCommand, on);
    }
    workspace.EnableQuickBarCommand(kUngroupCommand, on);
}

// The selection in stacking order, back to front, after the page's objects were renumbered.
Objects selection_in_order(CQB_VemoPage& page) {
    page.RenumberObjects();
    Objects listed = page.selection.objects;
    SortObjectsByOrder(listed);
    return listed;
}

// Set Clip Path and Set Mask: one step when a clip group results, which is then selected.
void make_clip_group(W& workspace, CQB_VemoObject* (*make)(const Objects&)) {
    CQB_VemoPage* page = current_page(workspace);
    if (!page) {
        return;
    }
    end_tool_edit(workspace);
    workspace.RecordUndoStep(CQB_WString(kGroupString), kWholePage, [&](CQB_UndoAction_Vemo&) {
        const Objects listed = selection_in_order(*page);
        page->selection.Clear();
        // Renumbering and deselecting alone make no step.
        g_change_counter = 0;
        if (CQB_VemoObject* group = make(listed)) {
            page->selection.Add(group, false, false);
            ++g_change_counter;
        } else {
            g_change_counter = 0;
        }
    });
    workspace.OnSelectionChanged(&page->selection, 0);
}

// Drops the object's outline, dash, path and derived objects, its children's too.
void drop_effect_links(CQB_VemoObject& object) {
    for (const auto& child : object.children) {
        if (child) {
            drop_effect_links(*child);
        }
    }
    for (std::unique_ptr<CQB_VemoObject>* link : {&object.style_outline, &object.path_object}) {
        if (*link) {
            link->reset();
            object.MarkModified();
        }
    }
    if (object.dash_object || tarnix::document::HasDash(object)) {
        tarnix::document::SetDash(object, nullptr, false);
        object.MarkModified();
    }
}

// A change without an undo step: the design still counts as changed when the change counted,
// so that closing it asks to save.
void change_outside_history(CQB_VemoDocument* document, const std::function<void()>& change) {
    const std::uint32_t outer = g_change_counter;
    g_change_counter = 0;
    change();
    if (g_change_counter > 0) {
        MarkDocumentChanged(document);
    }
    g_change_counter += outer;
}

// Hide and Lock: each selected object with its children, outside the history.
void set_selection_flag(W& workspace, void (CQB_VemoObject::*set)(bool), bool value) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (!page) {
        return;
    }
    end_tool_edit(workspace);
    change_outside_history(document, [&] {
        for (CQB_VemoObject* object : page->selection.objects) {
            (object->*set)(value);
        }
    });
    page->selection.Clear();
    workspace.refresh_command_states();
    workspace.RedrawCanvas(0);
    workspace.RefreshProperties();
    workspace.RefreshLayersPanel(false);
}

// Hide All and Show All: the page root with everything under it; the selection stays.
void set_all_visible(W& workspace, bool visible) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (!page || !page->GetRoot()) {
        return;
    }
    end_tool_edit(workspace);
    change_outside_history(document, [&] { page->GetRoot()->SetVisible(visible); });
    workspace.RedrawCanvas(0);
    workspace.RefreshProperties();
    workspace.RefreshLayersPanel(false);
}

}  // namespace

int CQB_VemoWorkspaceUI::CountSelectedObjects() {
    const CQB_VemoPage* page = current_page(*this);
    return page ? static_cast<int>(page->selection.objects.size()) : 0;
}

// The dialogs the main window runs.

void CQB_VemoWorkspaceUI::OnObjectMove() {
    if (current_page(*this)) {
        end_tool_edit(*this);
        RunLauncher(Launcher::kMove, std::unique_ptr<CQB_Dialog>(CreateMoveDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnObjectRotate() {
    if (current_page(*this)) {
        end_tool_edit(*this);
        RunLauncher(Launcher::kRotate, std::unique_ptr<CQB_Dialog>(CreateRotateDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnObjectScale() {
    if (current_page(*this)) {
        end_tool_edit(*this);
        RunLauncher(Launcher::kResize, std::unique_ptr<CQB_Dialog>(CreateResizeDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnObjectDuplicate() {
    if (current_page(*this)) {
        end_tool_edit(*this);
        RunLauncher(Launcher::kDuplicate, std::unique_ptr<CQB_Dialog>(CreateDuplicateDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnObjectShadowLayer() {
    if (current_page(*this)) {
        RunLauncher(Launcher::kShadowLayer, std::unique_ptr<CQB_Dialog>(CreateShadowLayerDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnEffectLattice() {
    // Nothing selected, nothing to fill: the dialog is not opened.
    if (CQB_VemoLatticeDialog* dialog = CreateLatticeDialog()) {
        RunLauncher(Launcher::kLattice, std::unique_ptr<CQB_Dialog>(dialog));
    }
}

void CQB_VemoWorkspaceUI::OnEffectRhinestones() {
    if (current_page(*this)) {
        RunLauncher(Launcher::kRhinestone, std::unique_ptr<CQB_Dialog>(CreateRhinestoneDialog()));
    }
}

void CQB_VemoWorkspaceUI::OnEffectTiling() {
    if (CQB_VemoPage* page = current_page(*this)) {
        RunLauncher(Launcher::kTiling, std::make_unique<CQB_VemoTilingDialog>(this, &page->tiling));
    }
}

// The dialogs the workspace runs.

void CQB_VemoWorkspaceUI::OnObjectDuplicateRotated() {
    if (CQB_VemoPage* page = current_page(*this)) {
        end_tool_edit(*this);
        RunRotatedDuplicateDialog(std::make_unique<CQB_VemoRotatedDuplicateDialog>(
            static_cast<CQB_VemoDialogHost*>(this), page));
    }
}

void CQB_VemoWorkspaceUI::OnEffectLineFill() {
    if (CQB_VemoPage* page = current_page(*this)) {
        RunLineFillDialog(std::make_unique<CQB_VemoLineFillDialog>(
            static_cast<CQB_VemoDialogHost*>(this), &page->selection));
    }
}

void CQB_VemoWorkspaceUI::OnEffectPierce() {
    if (CQB_VemoPage* page = current_page(*this)) {
        RunPierceDialog(std::make_unique<CQB_VemoPierceDialog>(static_cast<CQB_VemoDialogHost*>(this),
                                                              &page->selection));
    }
}

// The two dialogs below order the selection by the page's running numbers.
void CQB_VemoWorkspaceUI::OnEffectObjectOnPath() {
    if (CQB_VemoPage* page = current_page(*this)) {
        page->RenumberObjects();
        RunObjectOnPathDialog(std::make_unique<CQB_VemoObjectOnPathDialog>(
            static_cast<CQB_VemoDialogHost*>(this), &page->selection));
    }
}

void CQB_VemoWorkspaceUI::OnEffectKnockout() {
    if (CQB_VemoPage* page = current_page(*this)) {
        page->RenumberObjects();
        RunKnockoutDialog(std::make_unique<CQB_VemoKnockoutDialog>(
            static_cast<CQB_VemoDialogHost*>(this), &page->selection));
    }
}

void CQB_VemoWorkspaceUI::RunRotatedDuplicateDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kRotatedDuplicateDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::RunLineFillDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kLineFillDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::RunPierceDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kPierceDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::RunObjectOnPathDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kObjectOnPathDialog, GetHwnd());
}

void CQB_VemoWorkspaceUI::RunKnockoutDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunCutDialog(std::move(dialog), tarnix::ui::kKnockoutDialog, GetHwnd());
}

::win::INT_PTR CQB_VemoWorkspaceUI::RunLauncher(Launcher, std::unique_ptr<CQB_Dialog>) {
    return 0;
}

// Grouping and clipping.

void CQB_VemoWorkspaceUI::OnObjectGroup() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    end_tool_edit(*this);
    bool grouped = false;
    RecordUndoStep(CQB_WString(kGroupString), kWholePage, [&](CQB_UndoAction_Vemo&) {
        // A group of one object would only wrap it.
        if (page->selection.objects.size() >= 2) {
            grouped = page->GroupSelection();
        }
        g_change_counter = grouped ? g_change_counter + 1 : 0;
    });
    if (grouped) {
        OnSelectionChanged(&page->selection, 0);
    }
    enable_ungroup(*this, grouped);
}

void CQB_VemoWorkspaceUI::OnObjectUngroup() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    end_tool_edit(*this);
    RecordUndoStep(CQB_WString(kUngroupString), kWholePage, [&](CQB_UndoAction_Vemo&) {
        const Objects listed = page->selection.objects;
        page->selection.Clear();
        UngroupObjects(listed);
    });
    OnSelectionChanged(&page->selection, 0);
    enable_ungroup(*this, false);
}

void CQB_VemoWorkspaceUI::OnObjectSetClipPath(bool) {
    make_clip_group(*this, &MakeClipPath);
}

void CQB_VemoWorkspaceUI::OnObjectSetMask(bool) {
    make_clip_group(*this, &MakeClipMask);
}

// Serves Release Clip Path and Release Mask alike; the canvas's edit goes on.
void CQB_VemoWorkspaceUI::OnObjectReleaseClip() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    RecordUndoStep(CQB_WString(kGroupString), kWholePage, [&](CQB_UndoAction_Vemo&) {
        const Objects listed = selection_in_order(*page);
        g_change_counter = 0;
        if (ReleaseClip(listed)) {
            ++g_change_counter;
        } else {
            g_change_counter = 0;
        }
    });
    OnSelectionChanged(&page->selection, 0);
}

void CQB_VemoWorkspaceUI::OnObjectRemoveEffects() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    // A fixed name, not a string of the table.
    RecordUndoStep(CQB_WString(L"FX"), 0, [&](CQB_UndoAction_Vemo& action) {
        tarnix::document::RecordAppearances(page->selection, &action);
        for (CQB_VemoObject* object : page->selection.objects) {
            drop_effect_links(*object);
            tarnix::document::RemoveDerivedObjects(*object, tarnix::document::kDerivedAll);
        }
    });
    OnSelectionChanged(&page->selection, 0);
}

// Visibility and locking.

void CQB_VemoWorkspaceUI::OnObjectHide() {
    set_selection_flag(*this, &CQB_VemoObject::SetVisible, false);
}

void CQB_VemoWorkspaceUI::OnObjectLock() {
    set_selection_flag(*this, &CQB_VemoObject::SetLocked, true);
}

void CQB_VemoWorkspaceUI::OnObjectHideAll() {
    set_all_visible(*this, false);
}

void CQB_VemoWorkspaceUI::OnObjectShowAll() {
    set_all_visible(*this, true);
}

namespace {

// A control's window rectangle in its parent's client coordinates; all 0 without a window.
::win::RECT rect_in_parent(::win::HWND window) {
    ::win::RECT rect{};
    tarnix::framework::rect_in_parent(window, &rect);
    return rect;
}

}  // namespace

::win::RECT CQB_VemoWorkspaceUI::GetPropertiesArea() {
    const ::win::RECT split = rect_in_parent(GetSplitBarWindow());
    const CQB_VemoPropSideBarUI* side_bar = GetPropSideBar();
    const ::win::RECT side = rect_in_parent(side_bar ? side_bar->GetHwnd() : ::win::HWND());
    return {split.right, side.top, side.left, side.bottom};
}
