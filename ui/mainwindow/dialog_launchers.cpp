// The launchers that run the dialogs commands build: resource and dialog number per launcher.
#include <array>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/window.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

using tarnix::ui::current_page;

// The commands' own dialogs: resource and dialog number.
constexpr int kPathDetailResource = 557;
constexpr int kPathDetailNumber = 2935;
constexpr int kProjectInfoResource = 878;
constexpr int kProjectInfoNumber = 2200;
constexpr int kExtrudeResource = 497;
constexpr int kExtrudeNumber = 2920;
constexpr int kWeedResource = 475;
constexpr int kWeedNumber = 2913;
constexpr unsigned kWeedingString = 766;
// The box's lines join the command's step instead of making one of their own.
constexpr std::uint32_t kPlaceInStep = 0x80;

// A command's own dialog, run from its resource and deleted; nothing without one.
void run_command_dialog(std::unique_ptr<CQB_Dialog> dialog, int resource, int number, HWND owner) {
    if (dialog) {
        dialog->DoModal(nullptr, MAKEINTRESOURCEW(resource), owner, number);
    }
}

using Launcher = CQB_VemoWorkspaceDialog::Launcher;

constexpr std::array<CQB_VemoWorkspaceDialog::LauncherResource,
                     static_cast<std::size_t>(Launcher::kCount)>
    kLaunchers = {{
        {465, 2174},  // Sign In Online
        {851, 2117},  // Move
        {852, 2118},  // Rotate
        {853, 2119},  // Scale
        {381, 2130},  // Duplicate
        {818, 2154},  // Shadow Layer
        {388, 2137},  // Rhinestone
        {392, 2139},  // Lattice
        {648, 2960},  // Tiling
        {747, 2963},  // Bridge
        {375, 2131},  // Simplify
        {263, 2106},  // Page Properties
        {608, 2954},  // Not Purchased
    }};

}  // namespace

CQB_VemoWorkspaceDialog::LauncherResource CQB_VemoWorkspaceDialog::LauncherResourceOf(
    Launcher launcher) {
    return kLaunchers[static_cast<std::size_t>(launcher)];
}

INT_PTR CQB_VemoWorkspaceDialog::RunLauncher(Launcher launcher,
                                             std::unique_ptr<CQB_Dialog> dialog) {
    if (!dialog || launcher == Launcher::kCount) {
        return 0;
    }
    const LauncherResource resource = LauncherResourceOf(launcher);
    // The list of designs not owned stands on its own, without an owner.
    const HWND owner = launcher == Launcher::kNotPurchased ? HWND() : GetHwnd();
    const INT_PTR answer = dialog->DoModal(nullptr, MAKEINTRESOURCEW(resource.resource), owner,
                                           resource.dialog_number);
    dialog.reset();
    if (launcher == Launcher::kSignIn) {
        SetForegroundWindow(GetHwnd());
    }
    return answer;
}

INT_PTR CQB_VemoWorkspaceDialog::RunSignInDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kSignIn, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunMoveDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kMove, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunRotateDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kRotate, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunResizeDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kResize, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunDuplicateDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kDuplicate, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunShadowLayerDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kShadowLayer, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunRhinestoneDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kRhinestone, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunLatticeDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kLattice, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunTilingDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kTiling, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunBridgeDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kBridge, std::move(dialog));
}
void CQB_VemoWorkspaceDialog::RunSimplifyDialog(std::unique_ptr<CQB_Dialog> dialog) {
    RunLauncher(Launcher::kSimplify, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunPagePropertiesDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kPageProperties, std::move(dialog));
}
INT_PTR CQB_VemoWorkspaceDialog::RunNotPurchasedDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunLauncher(Launcher::kNotPurchased, std::move(dialog));
}

void CQB_VemoWorkspaceDialog::ShowModelessWindow(HWND window) {
    // An embedded window is shown by the window it sits in.
    if (!window || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
        return;
    }
    ShowWindow(window, SW_SHOW);
}

void CQB_VemoWorkspaceDialog::OnPathDetailsCommand() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    run_command_dialog(CreatePathDetailDialog(page->selection), kPathDetailResource,
                       kPathDetailNumber, GetHwnd());
}

void CQB_VemoWorkspaceDialog::OnProjectInfoCommand() {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document) {
        return;
    }
    run_command_dialog(CreateProjectInfoDialog(*document), kProjectInfoResource,
                       kProjectInfoNumber, GetHwnd());
}

void CQB_VemoWorkspaceDialog::On3DExtrude() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    run_command_dialog(CreateExtrudeDialog(*page), kExtrudeResource, kExtrudeNumber, GetHwnd());
}

// The box's lines are placed inside the step, so the step holds the page after them: undo and
// redo both have their state.
void CQB_VemoWorkspaceDialog::OnWeeding() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    std::unique_ptr<CQB_VemoWeedDialogBase> dialog = CreateWeedDialog(page->selection);
    if (!dialog) {
        return;
    }
    EndToolOperation();
    RecordUndoStep(CQB_WString(kWeedingString), CQB_UndoAction_Vemo::kSnapshotMode,
                   [&](CQB_UndoAction_Vemo&) {
                       if (dialog->DoModal(nullptr, MAKEINTRESOURCEW(kWeedResource), GetHwnd(),
                                           kWeedNumber) != IDOK) {
                           return;
                       }
                       const std::unique_ptr<CQB_VemoObjectWeedBox> box = dialog->TakeWeedBox();
                       std::unique_ptr<CQB_VemoObjectShape> lines =
                           box ? box->BuildLinesShape() : nullptr;
                       if (lines && AddObjectToPage(lines.get(), kPlaceInStep, 0, 0)) {
                           lines.release();
                           ++g_change_counter;
                       }
                   });
}
