// The main window's command dispatch: the run-time id ranges in their fixed order, then the
// base's dispatch, which reaches the registered rows.
#include <algorithm>
#include <iterator>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/text/font_cache.h"
#include "framework/controls/address_opener.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_map.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

constexpr unsigned kFirstFontId = 7000;
constexpr unsigned kFirstLayoutId = 6000;
constexpr unsigned kFirstCutterId = 6600;

constexpr unsigned kFirstFontSizeItem = tarnix::cmd::kTextSize1;
constexpr unsigned kLastFontSizeItem = tarnix::cmd::kTextSize10;

// The id's index in the range starting at `first` with `count` entries, or -1.
int index_in_range(unsigned id, unsigned first, std::size_t count) {
    if (id < first || id - first >= count) {
        return -1;
    }
    return static_cast<int>(id - first);
}

std::size_t program_font_count() {
    return g_font_lists ? g_font_lists->availableFonts.size() : 0;
}

}  // namespace

bool CQB_VemoWorkspaceUI::SelectCutterById(unsigned command_id) {
    CQB_Menu* menu = GetMenuObject(kMyCutterMenuObject);
    const int items = menu && menu->GetHandle() ? GetMenuItemCount(menu->GetHandle()) : 0;
    const int n = index_in_range(command_id, kFirstCutterId, static_cast<std::size_t>(std::max(items, 0)));
    if (n < 0) {
        return false;
    }
    if (CQB_VemoCutterRegistryUI* user = FindCutterRegistry(tarnix::cutting::kUserCutterRegistryId)) {
        CQB_VemoCutter* cutter = static_cast<std::size_t>(n) < user->GetCutterCount()
                                     ? user->GetCutterAt(static_cast<std::size_t>(n))
                                     : nullptr;
        if (!cutter || !user->SetCurrentCutter(cutter)) {
            user->SetCurrentCutter(nullptr);
        }
    }
    menu->ClearChecks();
    CheckMenuItem(menu->GetHandle(), command_id, MF_BYCOMMAND | MF_CHECKED);
    RefreshCutWithItem();
    return true;
}

void CQB_VemoWorkspaceDialog::OpenForumPage() {
    OpenAddressOutside(kForumAddress);
}

void CQB_VemoWorkspaceDialog::OpenTutorialsPage() {
    OpenAddressOutside(kTutorialsAddress);
}

void CQB_VemoWorkspaceDialog::OpenSupportPage() {
    OpenAddressOutside(kSupportAddress);
}

void CQB_VemoWorkspaceDialog::EndToolOperation() {
    canvas_.FinishTool();
}

bool CQB_VemoWorkspaceDialog::RequestExit() {
    return OnClose();
}

// Each open document is closed in turn, asking to save it first; a Cancel keeps the rest open.
bool CQB_VemoWorkspaceDialog::OnClose() {
    // A mat command still on the stack serves messages while it waits, and a running cut reads
    // the documents closing would free: the window stays.
    if (IsMatJobRunning() || IsCutRunning()) {
        return true;
    }
    // A dialog still running modally may have objects previewed on the page or a step open: it
    // ends as Cancel, and the close comes again once its runner has let go of it, before any
    // document goes.
    const HWND window = GetHwnd();
    if (CQB_Dialog::CancelModalRuns([window] { PostMessageW(window, WM_CLOSE, 0, 0); })) {
        return true;
    }
    // A printed document still being handed to the spooler is finished (or given up) first.
    print_job_.Join();
    AskSaveChanges(kPendingExit, nullptr, 0);
    return true;
}

void CQB_VemoWorkspaceDialog::SelectLayoutById(unsigned command_id) {
    CQB_AppSettings& settings = GetAppSettings();
    const int n = static_cast<int>(command_id - kFirstLayoutId);
    settings.current_workspace = 100 + n;
    EndToolOperation();
    ApplyWindowLayout(100 + n);
    if (settings.auto_scale_mat_to_fit_window) {
        OnFitToWindow(0);
    }
}

void CQB_VemoWorkspaceDialog::OnFontSizeCommand(unsigned command_id) {
    if (command_id >= kFirstFontSizeItem && command_id <= kLastFontSizeItem) {
        SetFontSize(static_cast<double>(command_id - kFirstFontSizeItem + 1));
        return;
    }
    if (std::unique_ptr<CQB_Dialog> dialog = CreateFontSizeDialog()) {
        dialog->DoModal(nullptr, MAKEINTRESOURCEW(kFontSizeTemplate), GetHwnd(),
                        kFontSizeDialogNumber);
    }
}

bool CQB_VemoWorkspaceDialog::OnCommand(int command_id, MSG* msg) {
    if (command_id == 0) {
        return false;
    }
    // With no window focused, as during a drag on the canvas (a press takes the focus away),
    // Esc reaches the main window as its Cancel command; the canvas's tool is the one to hear it.
    if (command_id == IDCANCEL) {
        if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
            canvas->KeyDown(VK_ESCAPE);
        }
        return true;
    }
    const unsigned id = static_cast<unsigned>(command_id);
    if (const int n = index_in_range(id, kFirstFontId, program_font_count()); n >= 0) {
        // Apply to the selected text as one "Select font" step and update the font views.
        SetFont(g_font_lists->availableFonts[static_cast<std::size_t>(n)].get(), n, 9);
        RedrawCanvas(0);
        EndToolOperation();
        return true;
    }
    if (index_in_range(id, kFirstLayoutId, GetAppSettings().window_layouts.size()) >= 0) {
        SelectLayoutById(id);
        EndToolOperation();
        return true;
    }
    if (SelectCutterById(id)) {
        return true;
    }
    return CQB_VemoWorkspaceUI::OnCommand(command_id, msg);
}

void CQB_VemoWorkspaceDialog::DeleteSelectedNodes() {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->ForwardDeleteKey();
    }
}
