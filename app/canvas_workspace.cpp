// The program's main window: the design the canvas shows, the about box and the close.
#include "app/canvas_workspace.h"

#include <algorithm>
#include <memory>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "framework/app/application.h"
#include "framework/dialogs/app_about.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/svg/svg_importer.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/held_repaints.h"
#include "ui/cutting/cutters/cutter_manager_dialog.h"
#include "core/text/wstring.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/bars/status_bar.h"
#include "ui/mainwindow/bars/tool_options_bar.h"
#include "ui/mainwindow/bars/tools_panel.h"
#include "ui/mainwindow/workspace_menu.h"

namespace tarnix::app {

using namespace ::win;

CanvasWorkspace::CanvasWorkspace(CQB_VemoDataList* documents)
    : CQB_VemoWorkspaceDialog5(documents) {}

CanvasWorkspace::~CanvasWorkspace() {
    CQB_VemoDataList* documents = GetDataList();
    if (!documents) {
        return;
    }
    // Those the file commands closed are gone already.
    for (const std::int32_t id : opened_) {
        documents->RemoveDocument(id);
    }
}

bool CanvasWorkspace::Open() {
    // The start-up steps run while the window is made, the layout binding among them.
    if (!CreateFromResource()) {
        return false;
    }
    tarnix::ui::RebuildWorkspaceMenu(GetMenuObject(kWorkspaceMenuObject),
                                     GetAppSettings().window_layouts);
    RefreshWindowTitle(nullptr);
    ShowCurrentDocument();
    // Another process or a second start hands files over through it.
    OpenHandoverSocket();
    ShowWindow(GetHwnd(), SW_SHOW);
    SetForegroundWindow(GetHwnd());
    ShowWelcomePageAgain();
    return true;
}

bool CanvasWorkspace::OnInitDialog() {
    SetMainWindow(GetHwnd());
    return CQB_VemoWorkspaceDialog5::OnInitDialog();
}

void CanvasWorkspace::ShowAbout() {
    CQB_XAppAboutInfo info;
    info.picture = kAboutPicture;
    info.major = 5;
    info.minor = 30;
    info.version_x = 10;
    info.version_y = 20;
    info.title.Set(CQB_WString(1053u).c_str());
    CQB_XAppAboutBox about(info);
    about.DoModal(nullptr, MAKEINTRESOURCEW(kAboutTemplate), GetHwnd(), 50);
}

void CanvasWorkspace::ShowCurrentDocument() {
    RefreshMenuStates();
    // The tabs follow the open documents and the current one's pages.
    RefreshProjectBar();
    InvalidatePageBar();
    const CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoControlMatUI* canvas = GetCanvas();
    if (!canvas->GetWindowHandle() || !document) {
        return;
    }
    // The mat, the fit, the tool and the redraw each ask for a repaint: the design is drawn once.
    const tarnix::ui::HeldRepaints drawn_once(canvas);
    canvas->SetMatSize(CQB_VemoDocument::ThousandthsToUnits(document->mat_width),
                        CQB_VemoDocument::ThousandthsToUnits(document->mat_height),
                        document->orientation == CQB_VemoDocument::kVertical ? 2 : 1);
    OnFitToWindow(0);
    RefreshMatMenus(*document);
    // The design's own tool, as a switch of documents restores it.
    SelectTool(document->tool_data.tool_kind);
    canvas->Redraw(1);
}

bool CanvasWorkspace::OpenProject(const CQB_FilePath& path, std::uint32_t flags) {
    // The opening and the showing of its design draw once, at the end.
    const tarnix::ui::HeldRepaints drawn_once(GetCanvas());
    const bool opened = CQB_VemoWorkspaceDialog5::OpenProject(path, flags);
    const CQB_VemoDocument* current = GetCurrentDocument();
    if (current != nullptr &&
        std::find(opened_.begin(), opened_.end(), current->id) == opened_.end()) {
        opened_.push_back(current->id);
    }
    if (opened) {
        ShowCurrentDocument();
    }
    return opened;
}

int CanvasWorkspace::ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags) {
    const CQB_VemoDocument* before = GetCurrentDocument();
    CQB_VemoWorkspaceDialog5::ImportSvgFile(path, import_flags);
    CQB_VemoDocument* after = GetCurrentDocument();
    if (after != nullptr && before == nullptr) {
        // The import opened a design of its own.
        opened_.push_back(after->id);
        ShowCurrentDocument();
        RefreshWindowTitle(nullptr);
    }
    return 0;
}

std::unique_ptr<CQB_VemoWorkspaceBar> CanvasWorkspace::MakeStartupBar(StartupBar kind) {
    switch (kind) {
        case StartupBar::kQuickBar:
            return std::make_unique<CQB_VemoQuickbarUI>(this);
        case StartupBar::kToolsPanel:
            return std::make_unique<CQB_VemoToolsPanel>(this);
        case StartupBar::kStatusBar:
            return std::make_unique<CQB_VemoStatusBarUI>(this);
        case StartupBar::kToolOptionsBar:
            return std::make_unique<CQB_VemoToolOptionsBar>(this);
        default:
            return CQB_VemoWorkspaceDialog5::MakeStartupBar(kind);
    }
}

bool CanvasWorkspace::FinishStartup() {
    const bool done = CQB_VemoWorkspaceDialog5::FinishStartup();
    SetStatusText(CQB_WString(tarnix::ui::kReadyString).c_str());
    return done;
}

bool CanvasWorkspace::StartEmptyProject() {
    CQB_VemoDataList* documents = GetDataList();
    if (!documents) {
        return false;
    }
    std::unique_ptr<CQB_VemoDocument> document = MakeNewDocument();
    documents->NextUntitledName(document->title);
    CQB_VemoDocument* raw = document.get();
    if (!documents->AddDocument(std::move(document), 0)) {
        return false;
    }
    opened_.push_back(raw->id);
    // The changeover an opened project gets: title, Window menu, bars, panels, the selection
    // tool, so nothing of the previous design's state carries over.
    ActivateCurrentDocument(0);
    ShowCurrentDocument();
    return true;
}

bool CanvasWorkspace::OnFileNew() {
    const CQB_VemoDocument* before = GetCurrentDocument();
    CQB_VemoWorkspaceDialog5::OnFileNew();
    const CQB_VemoDocument* after = GetCurrentDocument();
    if (after != nullptr && after != before) {
        opened_.push_back(after->id);
        ShowCurrentDocument();
    }
    return true;
}

bool CanvasWorkspace::CloseCurrentDocument() {
    const tarnix::ui::HeldRepaints drawn_once(GetCanvas());
    if (!CQB_VemoWorkspaceDialog5::CloseCurrentDocument()) {
        return false;
    }
    ShowCurrentDocument();
    return true;
}

std::unique_ptr<CQB_Dialog> CanvasWorkspace::NewCutterManagerDialog() {
    return std::make_unique<CQB_VemoCutterManagerDialog>(*this);
}

}  // namespace tarnix::app
