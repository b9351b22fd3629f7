// The workspace's own operations: the zoom commands, the plot-file and G-code exports and the
// plot-file import, and the empty forms that the issue of each other command group fills.
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_ui.h"

#include <algorithm>
#include <ctime>

#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/line_style.h"
#include "document/instance/app_folders.h"
#include "document/mat/custom_mats.h"
#include "document/objects/object.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "imaging/import/media_importer_registry.h"
#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "cutting/catalogue/mat_sizes.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "ui/canvas/control_mat.h"
#include "ui/account/store_dialog.h"
#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/node_tool.h"
#include "ui/canvas/tools/pen_tool.h"
#include "ui/dialogs/fills/fill_dialogs.h"
#include "ui/mainwindow/pattern_window_host.h"
#include "ui/dialogs/fonts/font_menu.h"
#include "ui/canvas/drag_math.h"
#include "ui/dialogs/layers/layers_ui.h"
#include "ui/panels/tooloptions/option_rules.h"
#include "ui/mainwindow/command_steps.h"
#include "library/entries/file_entry.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/welcome_page.h"

using Kind = CQB_VemoWorkspacePartKind;

// Every member is built in declaration order; should one throw, those built before it are
// destroyed last first by the language's own rule.
CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI(CQB_VemoDataList* documents,
                                         CQB_VemoWorkspaceParts& parts)
    : parts_(parts),
      network_jobs_(*this, *this),
      download_managers_{build(Kind::kDownloadManager), build(Kind::kAccountDownloadManager)},
      library_loaders_{build(Kind::kMyLibraryLoader), build(Kind::kFontsLoader),
                       build(Kind::kProjectsLoader), build(Kind::kPatternsLoader),
                       build(Kind::kMatTemplatesLoader)},
      download_windows_{build(Kind::kDownloadWindow), build(Kind::kAccountDownloadWindow)},
      prop_side_bar_(build(Kind::kPropSideBar)),
      split_bar_(build(Kind::kSplitBar)),
      properties_parent_view_(build(Kind::kPropertiesParentView)),
      properties_panel_(build(Kind::kPropertiesPanel)),
      tool_options_bar_(build(Kind::kToolOptionsBar)),
      export_options_(build(Kind::kExportOptions)),
      online_accounts_{build(Kind::kOnlineAccount0), build(Kind::kOnlineAccount1)},
      clipboard_(std::make_unique<CQB_Clipboard>()),
      clipboard_list_(std::make_unique<CQB_VemoObjectCopyList>()),
      loaded_images_(std::make_unique<CQB_VemoFileEntryFolder>()) {
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        menus_[i] = i == kFontMenuIndex ? std::make_unique<CQB_VemoFontMenu>()
                                        : std::make_unique<CQB_Menu>();
    }
    for (CQB_TraceParams& params : trace_params_) {
        SetTraceParamDefaults(params);
    }
    cut_window_ = parts_.BuildCutWindow(*this);
    pattern_host_ = tarnix::ui::make_pattern_window_host(*this);
    fill_dialogs_ = std::make_unique<tarnix::ui::FillDialogs>([this] { return GetHwnd(); },
                                                              pattern_host_.get());
    tarnix::ui::SetFillStrokeDialogs(fill_dialogs_.get());
    tarnix::ui::RegisterWorkspaceCommands(commands_, *this);
    tarnix::ui::set_main_commands(&commands_);
    // Last: the list belongs to the run, not to the workspace.
    documents_ = documents;
}

CQB_VemoWorkspaceUI::Part CQB_VemoWorkspaceUI::build(CQB_VemoWorkspacePartKind kind) {
    return parts_.BuildPart(kind, *this);
}

// The list outlives the workspace; it belongs to the run. Window handles are touched only when
// the window set them.
CQB_VemoWorkspaceUI::~CQB_VemoWorkspaceUI() {
    if (tarnix::ui::main_commands() == &commands_) {
        tarnix::ui::set_main_commands(nullptr);
    }
    // The section's stand-ins come back before the choosers go.
    if (&tarnix::ui::GetFillStrokeDialogs() == fill_dialogs_.get()) {
        tarnix::ui::SetFillStrokeDialogs(nullptr);
    }
    // The program's font lists may be this window's own; nothing may reach them after it.
    if (documents_ != nullptr && g_font_lists == &documents_->font_cache) {
        g_font_lists = nullptr;
    }
    parts_.DestructionStep(1);
    network_jobs_.Detach();
    if (app_server_ != nullptr && app_server_started_) {
        app_server_->Stop();
    }
    app_server_.reset();
    ClearLineStyleSets();
    ClearCustomMatLists();
    ClearCanvasMatLists();

    parts_.DestructionStep(2);
    tarnix::ui::StopOnlineAccounts(*this);
    store_account_ = nullptr;
    cut_window_.reset();
    publish_help_.reset();
    store_window_.reset();

    parts_.DestructionStep(3);
    loaded_font_files_.Clear();
    for (CQB_WString& text : menu_texts_) {
        text = CQB_WString();
    }

    parts_.DestructionStep(4);
    recent_projects_.Release();

    parts_.DestructionStep(5);
    for (auto menu = menus_.rbegin(); menu != menus_.rend(); ++menu) {
        menu->reset();
    }

    parts_.DestructionStep(6);
    for (CQB_DialogAnchorList& anchors : anchor_lists_) {
        anchors.Clear();
    }

    parts_.DestructionStep(7);
    clipboard_list_.reset();
    clipboard_.reset();
    online_accounts_[1].reset();
    online_accounts_[0].reset();
    export_options_.reset();

    parts_.DestructionStep(8);
    tool_options_bar_.reset();
    properties_panel_.reset();
    properties_parent_view_.reset();
    split_bar_.reset();
    prop_side_bar_.reset();
    // The scroll bars are members; their windows, when bound, belong to the main window.
    download_windows_[1].reset();
    download_windows_[0].reset();
    tarnix::ui::ReleaseLibraryRoot(*this);
    for (auto loader = library_loaders_.rbegin(); loader != library_loaders_.rend(); ++loader) {
        loader->reset();
    }
    download_managers_[1].reset();
    download_managers_[0].reset();

    parts_.DestructionStep(9);
    // The worker records, the pending path and the receive state go with the members.
}

CQB_VemoDocument* CQB_VemoWorkspaceUI::GetCurrentDocument() {
    return documents_ ? documents_->GetCurrentDocument() : nullptr;
}

CQB_VemoOnlineAccount* CQB_VemoWorkspaceUI::GetOnlineAccount(std::int32_t kind) const {
    auto* part = dynamic_cast<CQB_VemoOnlineAccountPart*>(
        GetPart(kind == CQB_VemoOnlineAccount::kStore ? CQB_VemoWorkspacePartKind::kOnlineAccount0
                                                      : CQB_VemoWorkspacePartKind::kOnlineAccount1));
    return part != nullptr ? &part->GetAccount() : nullptr;
}

CQB_VemoWorkspacePart* CQB_VemoWorkspaceUI::GetPart(CQB_VemoWorkspacePartKind kind) const {
    switch (kind) {
    case Kind::kDownloadManager: return download_managers_[0].get();
    case Kind::kAccountDownloadManager: return download_managers_[1].get();
    case Kind::kMyLibraryLoader: return library_loaders_[0].get();
    case Kind::kFontsLoader: return library_loaders_[1].get();
    case Kind::kProjectsLoader: return library_loaders_[2].get();
    case Kind::kPatternsLoader: return library_loaders_[3].get();
    case Kind::kMatTemplatesLoader: return library_loaders_[4].get();
    case Kind::kDownloadWindow: return download_windows_[0].get();
    case Kind::kAccountDownloadWindow: return download_windows_[1].get();
    case Kind::kPropSideBar: return prop_side_bar_.get();
    case Kind::kSplitBar: return split_bar_.get();
    case Kind::kPropertiesParentView: return properties_parent_view_.get();
    case Kind::kPropertiesPanel: return properties_panel_.get();
    case Kind::kToolOptionsBar: return tool_options_bar_.get();
    case Kind::kExportOptions: return export_options_.get();
    case Kind::kOnlineAccount0: return online_accounts_[0].get();
    case Kind::kOnlineAccount1: return online_accounts_[1].get();
    }
    return nullptr;
}

CQB_Menu* CQB_VemoWorkspaceUI::GetMenuObject(int index) const {
    if (index < 0 || index >= kMenuCount) {
        return nullptr;
    }
    return menus_[static_cast<std::size_t>(index)].get();
}

CQB_VemoCutter* CQB_VemoWorkspaceUI::OnCurrentCutterChanged() {
    return tarnix::cutting::apply_current_cutter(*this);
}

bool CQB_VemoWorkspaceUI::SaveUserCutterPresets() {
    const CQB_VemoAppFolders* folders = GetAppFolders();
    return folders &&
           tarnix::cutting::save_user_cutter_presets(folders->paths[CQB_VemoAppFolders::kPresets]);
}

// Kept for the Tablet Server dialog, which shows it while it is open.
void CQB_VemoWorkspaceUI::ShowPairingCode(std::int32_t code) {
    shown_pairing_code_ = code;
    if (pairing_display_ != nullptr) {
        pairing_display_->ShowPairingCode(code);
    }
}

bool CQB_VemoWorkspaceUI::IsCutRunning() const {
    return cut_window_ && cut_window_->IsCutRunning();
}

bool CQB_VemoWorkspaceUI::StartReceivedJob(
    CQB_VemoCutter* maker, std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) {
    return cut_window_ && cut_window_->StartReceivedJob(maker, std::move(job));
}

CQB_Printer* CQB_VemoWorkspaceUI::GetPrinter() {
    return documents_ ? documents_->GetPrinter() : nullptr;
}

void CQB_VemoWorkspaceUI::ShowCutterName(const CQB_WString& name) {
    // The roll of the plug-in makers is labelled with the cutter's name.
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->cutterName = name.c_str() ? name.c_str() : L"";
    }
}

int CQB_VemoWorkspaceUI::DocumentUnit() const {
    const CQB_VemoDocument* document = documents_ ? documents_->GetCurrentDocument() : nullptr;
    return document != nullptr ? document->units : 0;
}

void CQB_VemoWorkspaceUI::ApplySettings(CQB_AppSettings& settings) {
    tarnix::ui::apply_snap_settings(settings);
}

void CQB_VemoWorkspaceUI::ReportUndoWriteFailure() {}

void CQB_VemoWorkspaceUI::ReportAutosaveFailure(const CQB_VemoDocument&) {}

// The question is modal: the answer is back before the recovery goes on.
tarnix::document::RecoveryHost::Answer CQB_VemoWorkspaceUI::AskRecover(const std::wstring& caption,
                                                                       const std::wstring& text) {
    struct {
        std::int32_t answer = ::win::IDNO;
    } record;
    CQB_MessageBox::Show(
        new CQB_MessageBox(GetWindowHandle(), tarnix::document::kRecoverQuestionType, {}, &record),
        caption.c_str(), L"%s", text.c_str());
    return record.answer == ::win::IDYES ? Answer::kYes : Answer::kNo;
}

void CQB_VemoWorkspaceUI::ReportRecoveryFailure(const CQB_FilePath&) {
    ++failed_recoveries_;
}

std::tm CQB_VemoWorkspaceUI::LocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

void CQB_VemoWorkspaceUI::ForwardToLibraryWindow(std::intptr_t) {}

void CQB_VemoWorkspaceUI::SetCurrentLibrary(CQB_VemoMyLibraryManager*) {}

void CQB_VemoWorkspaceUI::RefreshLayersPanel(bool) {}

void CQB_VemoWorkspaceUI::RedrawCanvas(std::uint32_t) {}

void CQB_VemoWorkspaceUI::InvalidatePageBar() {}

void CQB_VemoWorkspaceUI::RefreshProjectBar() {}

void CQB_VemoWorkspaceUI::RefreshToolOptionsForSelection() {}

void CQB_VemoWorkspaceUI::RefreshProperties() {}

bool CQB_VemoWorkspaceUI::OnDropRequest(void*, std::intptr_t, std::intptr_t) {
    return false;
}

bool CQB_VemoWorkspaceUI::DropLibraryItems(void*, std::intptr_t, std::intptr_t) {
    return false;
}

void CQB_VemoWorkspaceUI::SelectTool(int) {}

CQB_VemoControlMatUI* CQB_VemoWorkspaceUI::GetCanvas() {
    return nullptr;
}

CQB_VemoControlPageBar* CQB_VemoWorkspaceUI::GetPageBar() {
    return nullptr;
}

CQB_VemoFooterUI* CQB_VemoWorkspaceUI::GetFooter() {
    return nullptr;
}

CQB_VemoPropertiesUI4* CQB_VemoWorkspaceUI::GetPropertiesPanel() {
    return nullptr;
}

CQB_VemoPropSideBarUI* CQB_VemoWorkspaceUI::GetPropSideBar() {
    return nullptr;
}

CQB_VemoPropertiesSectionUI4* CQB_VemoWorkspaceUI::GetLayersSection() {
    return nullptr;
}

CQB_Menu* CQB_VemoWorkspaceUI::GetCutMenu() {
    return nullptr;
}

::win::HWND CQB_VemoWorkspaceUI::GetWindowHandle() {
    return {};
}

void CQB_VemoWorkspaceUI::ShowCutPreview(bool) {}

void CQB_VemoWorkspaceUI::ClosePreview(int) {}

bool CQB_VemoWorkspaceUI::DrawFileThumbnail(const CQB_FilePath&, CQB_DrawContext&,
                                            const CQB_Rect&) {
    return false;
}

bool CQB_VemoWorkspaceUI::OpenFileByExtension(const CQB_FilePath&, std::uint32_t) {
    return false;
}

// Without a dialog: the exporter's own travel height, depth and feed.
bool CQB_VemoWorkspaceUI::ExportGCode(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions options = CQB_VemoObjectExporterGCode::DefaultOptions();
    CQB_VemoObjectExporterGCode exporter;
    return exporter.Export(document, document->current_page, path, &options);
}

bool CQB_VemoWorkspaceUI::ClearRecentProjects() {
    CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings());
    if (stored == nullptr) {
        return false;
    }
    stored->Clear();
    recent_projects_.GetList().Assign(*stored);
    recent_projects_.Rebuild();
    return true;
}

void CQB_VemoWorkspaceUI::StoreRecentProjects() {
    if (CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings())) {
        stored->Assign(recent_projects_.GetList());
    }
}

void CQB_VemoWorkspaceUI::OnEditPreferences(int) {
    ShowPreferences(CQB_VemoOptionsDialog::kGeneralTab);
}

// The node and pen tools convert their own nodes (the pen its active node); under any other
// tool the page's selected nodes are converted here.
static void convert_node(CQB_VemoWorkspaceUI& workspace, int mode) {
    CQB_VemoControlMatUI* canvas = workspace.GetCanvas();
    CQB_VemoToolUI* tool = canvas ? canvas->activeTool : nullptr;
    if (dynamic_cast<CQB_VemoToolUI_ArrowNode*>(tool) || dynamic_cast<CQB_VemoToolUI_Draw*>(tool)) {
        tool->OnConvertNode(mode);
        return;
    }
    CQB_VemoPage* page = tarnix::ui::current_page(workspace);
    if (!page) {
        return;
    }
    tarnix::ui::end_tool_edit(workspace);
    tarnix::ui::convert_selected_nodes(workspace, *page, mode);
}

void CQB_VemoWorkspaceUI::OnConvertNodeCorner() {
    convert_node(*this, 1);
}

void CQB_VemoWorkspaceUI::OnConvertNodeCusp() {
    convert_node(*this, 0);
}

void CQB_VemoWorkspaceUI::OnConvertNodeSmooth() {
    convert_node(*this, 2);
}

void CQB_VemoWorkspaceUI::OnConvertNodeSymmetric() {
    convert_node(*this, 3);
}


bool CQB_VemoWorkspaceUI::SelectNextObject(int direction) {
    CQB_VemoPage* page = CurrentPageOf(GetCurrentDocument());
    if (!page) {
        return false;
    }
    const bool was_empty = page->selection.objects.empty();
    CQB_VemoObject* found = page->SelectNextObject(direction);
    if (!found) {
        return true;
    }
    if (was_empty) {
        // With nothing selected the page only names its front-most top-level object; a layer
        // gives its front object.
        CQB_VemoObject* pick = found->kind == kKindLayer && !found->children.empty()
                                   ? found->children.back().get()
                                   : found;
        page->selection.Add(pick, false, false);
    }
    OnSelectionChanged(&page->selection, 0);
    RedrawCanvas(0);
    RefreshLayersPanel(false);
    return true;
}

bool CQB_VemoWorkspaceUI::OnPreview(bool) {
    return false;
}

std::int32_t CQB_VemoWorkspaceUI::FindPluginWindows(std::uint32_t) {
    return 0;
}

void CQB_VemoWorkspaceUI::OnLibrary() {
    tarnix::ui::ToggleLibraryWindow(*this);
}

void CQB_VemoWorkspaceUI::OnShowOutlinesOnly() {}

void CQB_VemoWorkspaceUI::OnShowGrid() {}

void CQB_VemoWorkspaceUI::OnShowRulers() {}

void CQB_VemoWorkspaceUI::OnShowMatCakeCircles() {}

void CQB_VemoWorkspaceUI::OnRulerUnits(int) {}

void CQB_VemoWorkspaceUI::OnWeeding() {}

void CQB_VemoWorkspaceUI::On3DExtrude() {}

void CQB_VemoWorkspaceUI::OnSendToOlderEdition() {}

void CQB_VemoWorkspaceUI::OnTabletConnection() {
    CQB_VemoWifiManagerDialog dialog(this);
    dialog.DoModal(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoWifiManagerDialog::kResource),
                   GetWindowHandle(), CQB_VemoWifiManagerDialog::kDialogNumber);
}

namespace {

// A View menu snap switch: the setting flips and the snap routines follow it.
void toggle_snap(bool CQB_AppSettingsValues::*field) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.*field = !(settings.*field);
    tarnix::ui::apply_snap_settings(settings);
}

}  // namespace

void CQB_VemoWorkspaceUI::OnSnapToGrid() {
    toggle_snap(&CQB_AppSettingsValues::snap_grid);
}

void CQB_VemoWorkspaceUI::OnSnapToObjectBounds() {
    toggle_snap(&CQB_AppSettingsValues::snap_obj);
}

void CQB_VemoWorkspaceUI::OnSnapToObjectCenter() {
    toggle_snap(&CQB_AppSettingsValues::snap_objc);
}

void CQB_VemoWorkspaceUI::OnSnapToSubLayers() {
    toggle_snap(&CQB_AppSettingsValues::snap_objl);
}

void CQB_VemoWorkspaceUI::OnSnapToGuidelines() {
    toggle_snap(&CQB_AppSettingsValues::snap_guide);
}

namespace {

constexpr double kZoomStep = 0.1;
constexpr double kSmallestStepZoom = 0.1;

// The zoom commands step about the middle of the visible part of the mat; false without a canvas.
bool view_centre(CQB_VemoControlMatUI* canvas, double* x, double* y) {
    if (!canvas) {
        return false;
    }
    canvas->GetVisibleCenter(x, y);
    return true;
}

}  // namespace

void CQB_VemoWorkspaceUI::SetZoom(double zoom, double x, double y) {
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoControlMatUI* canvas = GetCanvas();
    if (!document || !canvas) {
        return;
    }
    // A factor outside the range keeps the document's, which is applied again all the same.
    if (tarnix::ui::ZoomAccepted(zoom)) {
        document->zoom = zoom;
        last_zoom_ = zoom;
    }
    canvas->ZoomAt(document->zoom, x, y);
}

std::unique_ptr<CQB_VemoDocument> CQB_VemoWorkspaceUI::MakeNewDocument() {
    auto document = std::make_unique<CQB_VemoDocument>();
    document->AppendCurrentPage(std::make_unique<CQB_VemoPage>(document.get()));
    document->zoom = last_zoom_;
    return document;
}

void CQB_VemoWorkspaceUI::OnZoomIn() {
    const CQB_VemoDocument* document = GetCurrentDocument();
    double x = 0;
    double y = 0;
    if (document && view_centre(GetCanvas(), &x, &y)) {
        SetZoom(document->zoom + kZoomStep, x, y);
    }
}

void CQB_VemoWorkspaceUI::OnZoomOut() {
    const CQB_VemoDocument* document = GetCurrentDocument();
    double x = 0;
    double y = 0;
    if (document && view_centre(GetCanvas(), &x, &y)) {
        SetZoom(std::max(kSmallestStepZoom, document->zoom - kZoomStep), x, y);
    }
}

void CQB_VemoWorkspaceUI::OnActualSize() {
    double x = 0;
    double y = 0;
    if (view_centre(GetCanvas(), &x, &y)) {
        SetZoom(1.0, x, y);
    }
}

void CQB_VemoWorkspaceUI::OnFitToWindow(int) {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        SetZoom(canvas->GetFitZoom(1), 0, 0);
    }
}

void CQB_VemoWorkspaceUI::OnZoomSelection() {
    constexpr double kSelectionMargin = 48;
    CQB_VemoDocument* document = GetCurrentDocument();
    CQB_VemoControlMatUI* canvas = GetCanvas();
    CQB_VemoPage* page = CurrentPageOf(document);
    if (!canvas || !page) {
        return;
    }
    tarnix::geometry::Box box;
    // A line without height or width has no area to fit: the whole mat is shown instead.
    if (!page->selection.GetBounds(&box, false) || box.x2 - box.x1 == 0 || box.y2 - box.y1 == 0) {
        OnFitToWindow(0);
        return;
    }
    box.x1 -= kSelectionMargin;
    box.y1 -= kSelectionMargin;
    box.x2 += kSelectionMargin;
    box.y2 += kSelectionMargin;
    SetZoom(canvas->ZoomToRect(box), (box.x1 + box.x2) / 2 / CQB_VemoControlMatUI::kPixelsPerInch,
            (box.y1 + box.y2) / 2 / CQB_VemoControlMatUI::kPixelsPerInch);
}

void CQB_VemoWorkspaceUI::SetCurrentFont(CQB_VemoFont* font) {
    if (font) {
        CurrentGlyphAttributes().font.Assign(*font);
        CurrentGlyphAttributes().mixed[CQB_VemoGlyphAttributes::kMixedFont] = 0;
    }
}

void CQB_VemoWorkspaceUI::SetCurrentFontSize(double size) {
    if (size > 0) {
        CurrentGlyphAttributes().size = size;
        CurrentGlyphAttributes().mixed[CQB_VemoGlyphAttributes::kMixedSize] = 0;
    }
}

void CQB_VemoWorkspaceUI::SetCurrentGlyphAttributes(const CQB_VemoGlyphAttributes& attributes) {
    // Texts of mixed fonts or sizes answer none; new text keeps the current ones then.
    CQB_VemoGlyphAttributes& current = CurrentGlyphAttributes();
    CQB_VemoFont font;
    font.Assign(current.font);
    const double size = current.size;
    current.Assign(attributes);
    if (attributes.font.kind == CQB_VemoFont::kKindNone) {
        current.font.Assign(font);
    }
    if (!(attributes.size > 0)) {
        current.size = size;
    }
}

void CQB_VemoWorkspaceUI::InstallAutoImportPlugins() {}

void CQB_VemoWorkspaceUI::SetMatSizeByCommand(int) {}

void CQB_VemoWorkspaceUI::SetMatSize(std::int32_t, std::int32_t) {}

void CQB_VemoWorkspaceUI::ApplyMatSize(std::int32_t width, std::int32_t height) {
    SetMatSize(height, width);
}

void CQB_VemoWorkspaceUI::RebuildCustomMatMenu() {
    FillMatSizeMenu(nullptr);
}

void CQB_VemoWorkspaceUI::OnProjectWritten(const CQB_FilePath&, bool) {}

void CQB_VemoWorkspaceUI::OpenProjectWork(CQB_DialogWorkerThreadParams*) {}

void CQB_VemoWorkspaceUI::OpenProjectDone(CQB_DialogWorkerThreadParams*) {}

void CQB_VemoWorkspaceUI::OnRecoveryAnswer(int) {}

bool CQB_VemoWorkspaceUI::CheckRecovery() {
    recovered_documents_ = 0;
    failed_recoveries_ = 0;
    const tarnix::document::RecoveryResult result = tarnix::document::RunStartupRecovery(*this);
    recovered_documents_ = result.recovered;
    if (failed_recoveries_ > 0) {
        ShowErrorBoxRes(GetWindowHandle(), tarnix::document::kRecoverCaptionString,
                        kRecoveryFailedString, failed_recoveries_);
    }
    if (result.asked) {
        ActivateCurrentDocument(2);
    }
    return result.found;
}

bool CQB_VemoWorkspaceUI::ReloadRecentProjects() {
    CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings());
    if (stored == nullptr) {
        return false;
    }
    stored->LoadXml();
    recent_projects_.GetList().Assign(*stored);
    recent_projects_.Rebuild();
    return true;
}

void CQB_VemoWorkspaceUI::RefreshLibraryWindow() {}

void CQB_VemoWorkspaceUI::ApplySettings(bool) {
    tarnix::ui::apply_snap_settings(GetAppSettings());
}

void CQB_VemoWorkspaceUI::RunSimplifyDialog(std::unique_ptr<CQB_Dialog>) {}


void CQB_VemoWorkspaceUI::ShowCursorPosition(double, double) {}

void CQB_VemoWorkspaceUI::SetStatusText(const wchar_t*) {}

void CQB_VemoWorkspaceUI::SetStatusMessage(const wchar_t*) {}

// Without scroll bars both positions are 0.
void CQB_VemoWorkspaceUI::GetScrollPosition(int* horizontal, int* vertical) {
    *horizontal = 0;
    *vertical = 0;
}

void CQB_VemoWorkspaceUI::SetScrollRange(int, int) {}

void CQB_VemoWorkspaceUI::SetScrollPosition(int, int) {}

// The font for the text to come; the panel shows it.
void CQB_VemoWorkspaceUI::SetTextFont(CQB_VemoFont* font) {
    SetCurrentFont(font);
    RefreshProperties();
}

void CQB_VemoWorkspaceUI::FillMatSizeMenu(CQB_Menu*) {}

void CQB_VemoWorkspaceUI::FillMaterialSizeMenu(CQB_Menu*) {}

CQB_VemoWorkspaceUI* tarnix::ui::main_window_of(const CQB_VemoControlMatUI& canvas) {
    return dynamic_cast<CQB_VemoWorkspaceUI*>(canvas.workspace);
}
