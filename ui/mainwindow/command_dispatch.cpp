// The main window's command dispatch: the run-time id ranges in their fixed order, the base's
// dispatch, then the window's own ids.
#include <algorithm>
#include <iterator>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/text/font_cache.h"
#include "framework/controls/address_opener.h"
#include "platform/win/menu.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_map.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

constexpr unsigned kFirstFontId = 7000;
constexpr unsigned kFirstLayoutId = 6000;
constexpr unsigned kFirstCutterId = 6600;

constexpr unsigned kExitItem = tarnix::cmd::kFileExit;
constexpr unsigned kHelpItem = tarnix::cmd::kHelpHelp;
constexpr unsigned kMatSizeItems[] = {
    tarnix::cmd::kCutterMatSize12x6,         tarnix::cmd::kCutterMatSize12x12,
    tarnix::cmd::kCutterMatSize12x24,        tarnix::cmd::kCutterMatSize24x24,
    tarnix::cmd::kCutterMatSize8_5x11,       tarnix::cmd::kCutterMatSizeA3_29_7x42Cm,
    tarnix::cmd::kCutterMatSizeA4_21x29_7Cm, tarnix::cmd::kCutterMatSize10x8,
    tarnix::cmd::kCutterMatSize10_5x7_5,     tarnix::cmd::kCutterMatSizeCustom};
constexpr unsigned kFirstMaterialSizeItem = tarnix::cmd::kCutterMaterialSize12x12;
constexpr unsigned kLastMaterialSizeItem = tarnix::cmd::kCutterMaterialSizeCustom;
constexpr unsigned kFontSizeOtherItem = tarnix::cmd::kTextSizeOther;
constexpr unsigned kFirstFontSizeItem = tarnix::cmd::kTextSize1;
constexpr unsigned kLastFontSizeItem = tarnix::cmd::kTextSize10;
constexpr unsigned kFullRedrawItems[] = {
    tarnix::cmd::kRedraw1,  tarnix::cmd::kRedraw2,  tarnix::cmd::kRedraw3,  tarnix::cmd::kRedraw4,
    tarnix::cmd::kRedraw5,  tarnix::cmd::kRedraw6,  tarnix::cmd::kRedraw7,  tarnix::cmd::kRedraw8,
    tarnix::cmd::kRedraw9,  tarnix::cmd::kRedraw10, tarnix::cmd::kRedraw11, tarnix::cmd::kRedraw12,
    tarnix::cmd::kRedraw13, tarnix::cmd::kRedraw14, tarnix::cmd::kRedraw15, tarnix::cmd::kRedraw16};
// Carried by the accelerator table or by nothing; taken so that they reach no later handler.
constexpr unsigned kIgnoredItems[] = {tarnix::cmd::kCutterPreviewAll,
                                      tarnix::cmd::kIgnored1,
                                      tarnix::cmd::kWindowCtrl4,
                                      tarnix::cmd::kIgnored2,
                                      tarnix::cmd::kFileShareAndGetShapesShareProject,
                                      tarnix::cmd::kIgnored3,
                                      tarnix::cmd::kIgnored4};

template <std::size_t N>
bool one_of(const unsigned (&ids)[N], unsigned id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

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
    if (CQB_VemoWorkspaceUI::OnCommand(command_id, msg)) {
        return true;
    }
    return OnWindowCommand(id);
}

void CQB_VemoWorkspaceDialog::DeleteSelectedNodes() {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->ForwardDeleteKey();
    }
}

bool CQB_VemoWorkspaceDialog::OnWindowCommand(unsigned id) {
    if (one_of(kMatSizeItems, id)) {
        OnMatSizeCommand(id);
    } else if (id >= kFirstMaterialSizeItem && id <= kLastMaterialSizeItem) {
        OnMaterialSizeCommand(id);
    } else if (id == kFontSizeOtherItem || (id >= kFirstFontSizeItem && id <= kLastFontSizeItem)) {
        OnFontSizeCommand(id);
    } else if (one_of(kFullRedrawItems, id)) {
        RedrawCanvas(1);
    } else if (SetLanguage(id)) {
        // A Language item.
    } else if (one_of(kIgnoredItems, id)) {
        // Taken without action.
    } else {
        switch (id) {
            case kExitItem: RequestExit(); break;
            case kHelpItem: ShowHelp(); break;
            case kAboutItem: ShowAbout(); break;
            case tarnix::cmd::kCutterMatOrientationHorizontalLandscape:
            case tarnix::cmd::kCutterMatOrientationVerticalPortrait:
                OnMatOrientationCommand(id);
                break;
            case tarnix::cmd::kWindowLibrary:
                ToggleLibraryWindow();
                break;
            case tarnix::cmd::kWindowWorkspaceBasic:
            case tarnix::cmd::kWindowWorkspaceAdvanced:
                OnWorkspacePreset(id);
                break;
            case tarnix::cmd::kWindowSaveWorkspace:
                OnSaveWorkspace();
                break;
            case tarnix::cmd::kWindowWorkspaceManageWorkspaces:
                OnManageWorkspaces();
                break;
            case tarnix::cmd::kEditPasteInPlace:
                OnEditPasteInPlace();
                break;
            case tarnix::cmd::kEditPasteAutoFill:
                OnPasteAutoFill();
                break;
            case tarnix::cmd::kHelpOnlineForums:
                OpenForumPage();
                break;
            case tarnix::cmd::kTextFontLoadFontFile:
                OnLoadFontFileCommand();
                break;
            case tarnix::cmd::kViewPrintOutlinesOnly:
                TogglePrintOutlinesOnly();
                break;
            case tarnix::cmd::kFileProjectInfo:
                OnProjectInfoCommand();
                break;
            case tarnix::cmd::kHelpSystemInformation:
                WriteSystemInformation();
                break;
            case tarnix::cmd::kHelpOnlineVideoTutorials:
                OpenTutorialsPage();
                break;
            case tarnix::cmd::kHelpCheckForUpdates:
                ShowSideBarEntry();
                break;
            case tarnix::cmd::kHelpSupportTechnicalSupport:
                OpenSupportPage();
                break;
            case tarnix::cmd::kHelpInstallDriver:
                InstallDriver();
                break;
            case tarnix::cmd::kFilePrintSetup:
                OnPrintSetupCommand();
                break;
            case tarnix::cmd::kPathPathDetails:
                OnPathDetailsCommand();
                break;
            case tarnix::cmd::kEditDelete:
                DeleteSelectedNodes();
                break;
            case tarnix::cmd::kPathConvertNodeToCorner:
                OnConvertNodeCorner();
                break;
            case tarnix::cmd::kPathConvertNodeToCusp:
                OnConvertNodeCusp();
                break;
            case tarnix::cmd::kPathConvertNodeToSmooth:
                OnConvertNodeSmooth();
                break;
            case tarnix::cmd::kPathConvertNodeToSymmetric:
                OnConvertNodeSymmetric();
                break;
            case tarnix::cmd::kFilePrint:
                OnPrintCommand();
                break;
            default: return false;
        }
    }
    return true;
}
