// CQB_VemoWorkspaceDialog: the main window on dialog resource 750 with the menu bar 657; the
// canvas, the page bar and the layout anchors. CQB_VemoWorkspaceDialog5 binds the layout and shows
// and hides the toolbar and the status bar.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "platform/net/handover.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/controls/menu_button.h"
#include "ui/dialogs/effects/weed_dialog.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/layers_host.h"
#include "ui/mainwindow/tab_bars_host.h"
#include "ui/mainwindow/print_job.h"
#include "ui/mainwindow/properties_host.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/bars/panel_bars.h"
#include "ui/panels/properties/prop_side_bar.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_MediaImporterRegistry;
class CQB_LogFile;
class CQB_VemoControlLayers;
class CQB_VemoStatusBarUI;
class CQB_VemoObjectWeedBox;
class CQB_VemoWorkspaceLayout;

// A bar the main window makes at start-up (quick bar, tool palette, tool options bar, status
// bar); each makes its own window.
class CQB_VemoWorkspaceBar {
public:
    virtual ~CQB_VemoWorkspaceBar() = default;
    // Makes the bar's window as a child of `parent`; false when it cannot.
    virtual bool CreateBarWindow(::win::HWND parent) = 0;
    virtual ::win::HWND GetBarWindow() const = 0;
    // The tool palette resizes itself for the tool scale; the other bars ignore it.
    virtual void SetToolScale(double scale) {}
    // The tool palette shows the active tool and follows the other panels' enabling.
    virtual void HighlightTool(std::int32_t tool_id) {}
    virtual void EnableButtons(bool enable) {}
    // The tool options bar shows the options of a section kind (0 none) and the selection.
    virtual void ShowToolOptions(int kind) {}
    virtual void ToolSelectionChanged(CQB_VemoSelectionList* selection) {}
    // The quick bar's button of a menu command follows the item's enabling.
    virtual void EnableCommand(unsigned command, bool enable) {}
};

// The menu objects of the main menu (indices of CQB_VemoWorkspaceUI::GetMenuObject): the twelve
// popups of the menu bar by position, then their bound submenus.
enum CQB_VemoMainMenuObject : int {
    kFileMenuObject = 0,
    kEditMenuObject,
    kObjectMenuObject,
    kPathMenuObject,
    kLayerMenuObject,
    kPageMenuObject,
    kEffectsMenuObject,
    kTextMenuObject,
    kViewMenuObject,
    kCutterMenuObject,
    kWindowMenuObject,
    kHelpMenuObject,
    kShareMenuObject,
    kTransformMenuObject,
    kArrangeMenuObject,
    kAlignmentMenuObject,
    kDistributeMenuObject,
    kFontMenuObject,
    kSizeMenuObject,
    kSnapToMenuObject,
    kViewSeparatorMenuObject,
    kRulerUnitsMenuObject,
    kMatSizeMenuObject,
    kMatOrientationMenuObject,
    kMaterialSizeMenuObject,
    kMyCutterMenuObject,
    kUnloadMatMenuObject,
    kWorkspaceMenuObject,
    kSupportMenuObject,
    kLanguageMenuObject,
    kMainMenuObjectCount
};
static_assert(kFontMenuObject == CQB_VemoWorkspaceUI::kFontMenuIndex);

// One entry of the library items dragged onto the canvas: a design (kinds 3 and 5) or a project
// (kind 4) and its file.
struct CQB_VemoLibraryDropEntry {
    static constexpr int kDesign = 3;
    static constexpr int kProject = 4;
    static constexpr int kDesign2 = 5;
    int kind = kDesign;
    CQB_FilePath path;
    // An SVG design's object tree, kept by its library entry: the page takes a copy.
    const CQB_VemoObject* tree = nullptr;
    // A native design: the item of a bundle file (-1: the file's own design) and one part of it
    // (-1: every part).
    int item = -1;
    int part = -1;
};

class CQB_VemoWorkspaceDialog : public CQB_VemoWorkspaceUI, public CQB_VemoPanelResizer {
    friend struct tarnix::ui::CommandModules;

public:
    static constexpr int kDialogId = 750;
    static constexpr int kMenuId = 657;
    // The items of resource 750.
    static constexpr int kQuickBarPlace = 1920;
    static constexpr int kToolOptionsPlace = 1899;
    static constexpr int kToolPalettePlace = 1898;
    static constexpr int kStatusBarPlace = 1939;
    static constexpr int kProjectBarItem = 2244;
    static constexpr int kPageMenuButtonItem = 1131;
    static constexpr int kCanvasItem = 1079;
    static constexpr int kVerticalScrollItem = 1680;
    static constexpr int kHorizontalScrollItem = 1689;
    static constexpr int kPageBarItem = 1106;
    static constexpr int kSplitBarItem = 1901;
    static constexpr int kPropertiesViewItem = 1902;
    static constexpr int kPropertiesSideBarItem = 1900;
    static constexpr int kFileMenuPosition = 0;
    // The View popup of menu 657 and its two bar items.
    static constexpr int kViewMenuPosition = 8;
    static constexpr unsigned kToolbarItem = tarnix::cmd::kViewHideToolbar;
    static constexpr unsigned kStatusBarItem = tarnix::cmd::kViewHideStatusBar;
    static constexpr unsigned kLibraryItem = tarnix::cmd::kWindowShapesLibrary;
    // The View switches.
    static constexpr unsigned kShowRulersItem = tarnix::cmd::kViewShowRulers;
    static constexpr unsigned kShowGridItem = tarnix::cmd::kViewShowGrid;
    static constexpr unsigned kShowOutlinesItem = tarnix::cmd::kViewShowOutlinesOnly;
    static constexpr unsigned kShowMatCirclesItem = tarnix::cmd::kViewShowMatCakeCircles;
    static constexpr unsigned kPrintOutlinesItem = tarnix::cmd::kViewPrintOutlinesOnly;
    // The split bar's right edge stays this far left of the side bar.
    static constexpr int kSplitBarMargin = 8;
    // Help > About.
    static constexpr int kAboutItem = tarnix::cmd::kHelpAboutTarnix;
    // Help > System Information.
    static constexpr int kSystemInfoItem = tarnix::cmd::kHelpSystemInformation;
    // Cutter > Preview.
    static constexpr int kPreviewItem = tarnix::cmd::kCutterPreview;

    explicit CQB_VemoWorkspaceDialog(CQB_VemoDataList* documents,
                                     CQB_VemoWorkspaceParts& parts = DefaultWorkspaceParts());
    ~CQB_VemoWorkspaceDialog() override;

    // Registers the bar classes resource 750 places by name, before the dialog is made.
    static void RegisterBarClasses();
    // Makes the window from resource 750 with no owner and gives it menu 657; not shown.
    bool CreateFromResource();
    // Gives the window its menu bar. The bar takes the top of the client area, so the first time
    // the dialog's items move below it and the window grows by the bar's height.
    void SetMainMenu(::win::HMENU menu);
    // Help > System Information: writes the support report to the desktop and says where.
    bool WriteSystemInformation();

    // The start-up's steps (the run-time class runs them from its creation).
    // The desktop's marker files and the held keys: the start-up log and the default settings.
    virtual bool CheckStartupMarkers(CQB_LogFile** log);
    // String `id` as the splash screen's status line; nothing without a splash.
    void SetSplashStatus(unsigned id);
    void ShowStartupStatus(unsigned string_id) override { SetSplashStatus(string_id); }
    // Binds the menu objects to the menu bar's popups by position.
    virtual void AttachMenus();
    bool UpdateMenus() override;
    bool LoadFontMenu() override;
    void RegisterMediaImporters() override;
    // Full form at start-up (through the menu update); the options dialog's short form.
    void ApplySettings(bool full) override;
    void ApplySettings(CQB_AppSettings& settings) override;
    // Without them the start-up skips the folder, data and finishing steps (a run without its
    // own folders); on by default.
    void SetFolderStepsEnabled(bool enabled) { folder_steps_ = enabled; }
    // With it the start-up places the window as Basic and Advanced do (the stored rectangle, or
    // the first-run placement); without it the window keeps the size it was made with, so a
    // script's points and pictures hold from run to run. Off by default.
    void SetStartupPlacement(bool enabled) { startup_placement_ = enabled; }
    const CQB_FilePath& GetStartupLogPath() const { return startup_log_path_; }
    // The fixed items of the Page menu and the My Cutter submenu, counted at the binding.
    int GetPageMenuFixedCount() const { return page_menu_fixed_; }
    int GetMyCutterFixedCount() const { return my_cutter_fixed_; }
    // What the settings set that has no other home yet.
    double GetSvgUnitsPerInch() const { return svg_units_per_inch_; }
    const CQB_VemoLineFillDefaults& GetLineFillDefaults() const { return line_fill_; }
    CQB_VemoLineFillDefaults* LineFillDefaults() override { return &line_fill_; }
    bool GetOutlinesOnly() const { return outlines_only_; }

    CQB_VemoControlMatUI* GetCanvas() override { return &canvas_; }
    ::win::HWND GetWindowHandle() override { return GetHwnd(); }
    CQB_Control* GetPageBarControl() { return &page_bar_; }
    CQB_VemoControlPageBar* GetPageBar() override { return &page_bar_; }
    CQB_Control* GetProjectBar() const { return project_bar_.get(); }
    CQB_VemoWorkspaceBar* GetQuickBar() const { return quick_bar_.get(); }
    void EnableQuickBarCommand(unsigned command, bool enable) override;
    CQB_VemoWorkspaceBar* GetToolsPanel() const { return tool_palette_.get(); }
    CQB_VemoWorkspaceBar* GetToolOptionsBar() const { return tool_options_bar_.get(); }
    // The tool options bar when it is the program's own; null otherwise.
    CQB_VemoFooterUI* GetFooter() override;
    CQB_VemoWorkspaceBar* GetStatusBar() const { return status_bar_.get(); }
    CQB_Control* GetPropertiesSideBar() { return &prop_side_bar_; }
    CQB_Control* GetPropertiesView() { return &prop_view_; }
    CQB_VemoPropertiesUI4* GetPropertiesPanel() override { return &properties_panel_; }
    CQB_Menu* GetCutMenu() override { return GetMenuObject(kCutterMenuObject); }
    CQB_VemoPropertiesSectionUI4* GetLayersSection() override;
    void RefreshLayersPanel(bool scroll_to_top) override;
    // The Layers list, once its section's window is made; null before.
    CQB_VemoControlLayers* GetLayersList();
    CQB_VemoWorkspaceLayersHost& GetLayersHost() { return layers_host_; }
    CQB_VemoPropSideBarUI* GetPropSideBar() override { return &prop_side_bar_; }
    ::win::HWND GetSplitBarWindow() override { return split_bar_.GetHwnd(); }
    void RefreshProperties() override;
    // The panel's part of Basic (0) and Advanced (1): every section docked, the groups reset to
    // one or two; a named layout's arrangement comes with `ApplyLayout`.
    void ArrangePanels(int layout);
    CQB_VemoControlPropertiesSplitBar* GetSplitBar() { return &split_bar_; }
    CQB_VemoMenuButton* GetPageMenuButton() { return &page_menu_button_; }
    // A press on the page menu button shows the page bar's menu.
    void OnPageMenuButton(CQB_VemoMenuButton* button);
    const CQB_DialogAnchorList& GetAnchors() const { return anchors_; }
    // The View popup of the menu bar; null without a window or menu.
    ::win::HMENU GetViewMenuHandle() const;

    // The bars of the start-up; each may be null. Before the layout is bound.
    void SetStartupBars(std::unique_ptr<CQB_VemoWorkspaceBar> quick_bar,
                        std::unique_ptr<CQB_VemoWorkspaceBar> tool_palette,
                        std::unique_ptr<CQB_VemoWorkspaceBar> tool_options_bar,
                        std::unique_ptr<CQB_VemoWorkspaceBar> status_bar);
    void SetProjectBar(std::unique_ptr<CQB_Control> project_bar);

    bool SetWindowTitle(const wchar_t* text);
    // A Language menu item: the chosen language's pack is loaded and its code kept for the next
    // start, which a message asks for; a pack that cannot be read changes nothing. False for a
    // command that is not a Language item.
    virtual bool SetLanguage(unsigned command_id);
    void RedrawCanvas(std::uint32_t flags) override;
    void SetCanvasViewFlags(std::uint32_t flags) override;
    // After a scroll bar moved: the canvas follows.
    virtual void RefreshCanvas();
    void ShowLibraryWindow(bool show);

    // The canvas's scroll bars.
    void GetScrollPosition(int* horizontal, int* vertical) override;
    void SetScrollRange(int horizontal, int vertical) override;
    void SetScrollPosition(int horizontal, int vertical) override;
    // The ranges from the canvas's scroll limits.
    void UpdateScrollBars();

    // A zero width or height (minimised) changes nothing.
    bool OnSize(unsigned width, unsigned height) override;
    // The canvas, its scroll bars, the page and project bars and the properties disabled, and
    // every bar and panel that shows hidden; and back.
    void ShowWorkspaceBars(bool show) override;
    // The split bar moved `d` pixels left (negative: right): the canvas column narrows by d.
    bool OnSplitBarMoved(int d);
    void ResizePropertiesPanel(int delta) override { OnSplitBarMoved(delta); }

    // The View switches: each flips its setting, its check mark and what shows it.
    void ToggleRulers();
    void ToggleGrid();
    void ToggleOutlinesOnly();
    void ToggleMatCircles();
    void OnShowRulers() override { ToggleRulers(); }
    void OnShowGrid() override { ToggleGrid(); }
    void OnShowOutlinesOnly() override { ToggleOutlinesOnly(); }
    void OnShowMatCakeCircles() override { ToggleMatCircles(); }
    void OnSnapToGrid() override;
    void OnSnapToObjectBounds() override;
    void OnSnapToObjectCenter() override;
    void OnSnapToSubLayers() override;
    void OnSnapToGuidelines() override;
    // The Snap To check marks from the settings; centres and sub-layers only with objects on.
    void UpdateSnapChecks();
    // The zoom about a document point; the status bar shows it.
    void SetZoom(double zoom, double x, double y) override;
    // A size above 0 becomes the size of the text to come; the panel is refreshed in any case.
    void SetTextSize(double size);
    virtual void RefreshPropertiesPanel();
    // The properties panel's Document section reloads from the document and the settings.
    virtual void RefreshDocumentSection();
    // The Document section shows what the dialog changed (grid spacing and subdivisions).
    void ShowPreferences(int page) override;
    int GetPanelRefreshCount() const { return panel_refreshes_; }

    // The status bar: the pointer position in field 0, messages in field 1.
    void ShowCursorPosition(double x, double y) override;
    void SetStatusMessage(const wchar_t* text) override;
    void SaveStatusText();
    void RestoreStatusText();
    // The status bar's class when it is the program's own; null otherwise.
    CQB_VemoStatusBarUI* GetStatusBarUI() const;

    // The hand-over from other processes (WM_COPYDATA and the hand-over socket): 1000 a file
    // name in the "Import" folder, imported as SVG; 1002 a project to open; 1011 nothing; 1012 a
    // project to open or a file to import. Only names and regular files that pass the checks act;
    // a refusal is logged (GetLastRefusal) and changes nothing. True when something was done.
    bool OnCopyData(std::uint32_t kind, const std::wstring& text);
    // One connection of the hand-over socket: the peer's user is checked, then one message read
    // and handed to OnCopyData.
    bool OnHandoverConnection(int fd, tarnix::platform::HandoverReader& reader);
    const std::string& GetLastRefusal() const { return last_refusal_; }
    // Opens the hand-over socket "handover" in $XDG_RUNTIME_DIR/tarnix (private, this user's),
    // else in the program's temporary folder; each connection reaches the window as
    // kHandoverMessage with the descriptor. False when it cannot be opened.
    bool OpenHandoverSocket();
    const std::string& GetHandoverSocketPath() const { return handover_path_; }
    static constexpr ::win::UINT kHandoverMessage = 0x8118;
    // The folder whose Import subfolder kind 1000 names a file in; the program's temporary
    // folder unless set.
    void SetHandoverImportFolder(const CQB_FilePath& folder) { import_folder_ = folder; }
    // The immediate exit (0x8037, from this program or the hand-over socket): every document
    // with changes in its history writes its autosave files first and "recover_crash" stays as
    // it is, so the next start offers them; then the window closes without prompts.
    static constexpr ::win::UINT kImmediateExitMessage = 0x8037;
    void ImmediateExit();
    // First look at every message; never claims one.
    bool OnMessage(::win::MSG* msg) override;
    // Runs the app server's ready socket events on this thread (the window's timer does, every
    // kServerPumpMs); the number of handler calls.
    int PumpServerSockets();
    static constexpr ::win::UINT_PTR kServerSocketTimer = 0x5E7;
    static constexpr ::win::UINT kServerPumpMs = 50;
    // A message for the plug-in bridge windows of other programs, posted to each one found.
    struct RelayRecord {
        ::win::UINT message = 0;
        ::win::WPARAM wparam = 0;
        ::win::LPARAM lparam = 0;
        std::uint32_t search_flags = 0;
    };
    bool RelayMessage(const RelayRecord& record);
    // Tooltip texts of the bar buttons; never claims the notification.
    bool OnNotify(int control_id, void* header) override;
    // The string id of a command's tooltip; 0 for none.
    static unsigned TooltipStringId(unsigned command_id);
    static constexpr int kOwnerDrawnItemWidth = 300;
    static constexpr int kOwnerDrawnItemHeight = 20;

    // A dropped file by its extension (case ignored); a kind no reader takes is refused.
    void OnDropFile(const CQB_FilePath& path, int x, int y) override;
    // Library items dropped at a canvas point: designs placed (the first at the point), projects
    // opened. False for no set.
    bool PlaceLibraryItems(const std::vector<CQB_VemoLibraryDropEntry>* items, int x, int y);
    // The design object of a library entry, new, for the page to take; null when it gives none.
    virtual CQB_VemoObject* BuildLibraryDesign(const CQB_VemoLibraryDropEntry& entry);
    // The order file for download manager 0 or 1: that window shown on top and given the file.
    void OpenOrderFile(int manager, const CQB_FilePath& path) override;
    // A finished download joins the library of its kind (designs, projects, patterns).
    virtual void ForwardDownloadFinished(const CQB_FilePath& path, std::intptr_t value);

    // The launchers of the dialogs the commands build: each runs its dialog modally from its
    // resource with its dialog number and deletes it; a null dialog does nothing. The answer is
    // the dialog's end code (0 for none).
    struct LauncherResource {
        int resource;
        int dialog_number;
    };
    static LauncherResource LauncherResourceOf(Launcher launcher);
    ::win::INT_PTR RunLauncher(Launcher launcher, std::unique_ptr<CQB_Dialog> dialog) override;
    ::win::INT_PTR RunSignInDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunMoveDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunRotateDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunResizeDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunDuplicateDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunShadowLayerDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunRhinestoneDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunLatticeDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunTilingDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunBridgeDialog(std::unique_ptr<CQB_Dialog> dialog);
    void RunSimplifyDialog(std::unique_ptr<CQB_Dialog> dialog) override;
    ::win::INT_PTR RunPagePropertiesDialog(std::unique_ptr<CQB_Dialog> dialog);
    ::win::INT_PTR RunNotPurchasedDialog(std::unique_ptr<CQB_Dialog> dialog);
    // Shows a window unless it is absent or embedded in another window.
    static void ShowModelessWindow(::win::HWND window);

    // The command dispatch, first step that takes the id wins: fonts 7000 + n, layouts
    // 6000 + n, cutters 6600 + n (each bounded by its list), the base's dispatch, then the
    // window's own ids. False when no step takes it.
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // 6000 + n: named layout n becomes "current_workspace" 100 + n and is applied.
    void SelectLayoutById(unsigned command_id);
    // text-size-1..text-size-10 set the size 1..10; text-size-other runs the Font Size dialog.
    void OnFontSizeCommand(unsigned command_id);
    // Ends the canvas's current tool operation.
    virtual void EndToolOperation();
    // Starts closing the documents for exit, as closing the window does.
    virtual bool RequestExit();
    bool OnClose() override;
    // The Font Size dialog.
    virtual std::unique_ptr<CQB_Dialog> CreateFontSizeDialog();
    // The dialogs the Edit and Effects commands build; a null one makes the command do nothing.
    virtual std::unique_ptr<CQB_Dialog> CreatePathDetailDialog(CQB_VemoSelectionList& selection);
    virtual std::unique_ptr<CQB_Dialog> CreateProjectInfoDialog(CQB_VemoDocument& document);
    virtual std::unique_ptr<CQB_Dialog> CreateExtrudeDialog(CQB_VemoPage& page);
    std::unique_ptr<CQB_Dialog> CreateNewProjectDialog() override;
    // Null without a selection: there is nothing to weed around.
    virtual std::unique_ptr<CQB_VemoWeedDialogBase> CreateWeedDialog(
        CQB_VemoSelectionList& selection);
    // The Missing Font dialog, once for each font a project names and this machine lacks.
    int AskMissingFont(const CQB_WString& name, CQB_WString& replacement) override;
    // The Image Missing dialog, once for each image a project links that is not where it was.
    int AskMissingImage(const CQB_WString& shown, CQB_FilePath& located) override;
    // Text > Font Preview: the selected text in every installed font.
    void OnFontPreview() override;
    static constexpr int kFontSizeTemplate = 343;
    static constexpr int kFontSizeDialogNumber = 2122;
    // The window's own commands, reached through the dispatch; each is empty until the issue of
    // its subject fills it.
    // Help (F1): the help pages in the language chosen, else English, in the browser; a notice
    // when none is installed.
    virtual void ShowHelp();
    virtual void ShowAbout() {}
    virtual void ToggleLibraryWindow();
    // Save Workspace (window-save-workspace) keeps the current arrangement under a name; Manage
    // Workspaces (window-workspace-manage-workspaces) renames and deletes them. Both rebuild the
    // Workspace submenu.
    virtual void OnSaveWorkspace();
    virtual void OnManageWorkspaces();
    void RebuildWorkspaceMenu();
    // The Help menu's web pages, in the user's browser.
    virtual void OpenForumPage();
    virtual void OnLoadFontFileCommand() { ChooseFontFile(); }
    virtual void TogglePrintOutlinesOnly();
    // Project Info (file-project-info): the dialog for the current document.
    virtual void OnProjectInfoCommand();
    virtual void OpenTutorialsPage();
    virtual void ShowSideBarEntry() {}
    virtual void OpenSupportPage();
    // Cutters need no driver here: the notice tells what access to their ports an account needs.
    virtual void InstallDriver();
    // An information box owned by the window; the caption is a string id.
    virtual void ShowNotice(unsigned caption_id, const std::wstring& text);
    // Print Setup (file-print-setup): the printer object's dialog, then the canvas redrawn with
    // flags 1.
    virtual void OnPrintSetupCommand();
    // Path Details (path-path-details): the dialog for the current page's selection.
    virtual void OnPathDetailsCommand();
    // Weeding (effects-weeding): one "Weeding" step holding the page before the dialog and after
    // the box's lines were placed; a cancelled dialog leaves no step.
    void OnWeeding() override;
    // 3D Extrude (effects-3d-extrude): nothing without a current page.
    void On3DExtrude() override;
    // The Delete command: the Delete key to the canvas's active tool (nodes, characters or
    // objects, as the tool deletes).
    virtual void DeleteSelectedNodes();
    // Print (file-print): `document` (the current one when null) through PrintDocument with flags
    // 0.
    bool OnPrintCommand(CQB_VemoDocument* document = nullptr) override;
    // The print dialog and the marks check; false while a print is still being finished.
    virtual bool PrintDocument(CQB_VemoDocument* document, std::uint32_t flags);
    // Draws the page on the request's DC and hands the request to the finishing thread; false
    // only without a request.
    virtual bool RunPrintJob(std::unique_ptr<CQB_VemoPrintRequest> request, std::uint32_t flags);
    tarnix::ui::PrintJobHolder& GetPrintJobHolder() { return print_job_; }
    // The flags the last print job drew its page with.
    std::uint32_t GetLastPrintFlags() const { return last_print_flags_; }
    bool GetLastPrintWasRaster() const { return last_print_raster_; }
    const std::wstring& GetLastPrintTitle() const { return last_print_title_; }

    // The mat, orientation, material and ruler-unit commands of the Cutter and View menus (and
    // the canvas's context menu). Without a current document each does nothing.
    // A listed mat size, or "Custom..." (its dialog applies what it chooses).
    virtual void OnMatSizeCommand(unsigned command_id);
    // cutter-mat-orientation-horizontal-landscape landscape,
    // cutter-mat-orientation-vertical-portrait portrait. With objects on the current page the user
    // is asked whether they turn with the mat; the same orientation only refreshes the check marks.
    virtual void OnMatOrientationCommand(unsigned command_id);
    // The Document section's choices, through the menus' own commands.
    void SetMatSizeByCommand(int command_id) override;
    void SetMatOrientation(std::int32_t orientation) override;
    void SetDocumentUnits(int units) override;
    std::int32_t GetTraceMode() const override { return trace_mode_; }
    // The answer to "Rotate Objects?": Yes turns every object of every page as one undo step
    // that also restores the orientation; No turns the mat only; Cancel changes nothing.
    void OnRotateObjectsAnswer(int answer, std::int32_t orientation);
    // A listed material size or the custom one, limited to the mat; under an inch is ignored.
    virtual void OnMaterialSizeCommand(unsigned command_id);
    // Short and long side in thousandths: the document's mat (and material), then the canvas.
    void SetMatSize(std::int32_t short_side, std::int32_t long_side) override;
    // Sides in inches; flags bit 0 redraws, bit 1 zooms to fit the mat.
    void ApplyMatSize(double long_side, double short_side, std::uint32_t flags);
    using CQB_VemoWorkspaceUI::ApplyMatSize;
    void SetMaterialSize(std::int32_t width, std::int32_t height, bool redraw);
    void ShowDocumentOnCanvas(bool zoom_to_fit) override;
    void RefreshProjectBar() override;
    void InvalidatePageBar() override;
    void UpdateOrientationChecks(std::int32_t orientation);
    // The mat, material and ruler unit menus and the orientation checks, for `document`.
    void RefreshMatMenus(const CQB_VemoDocument& document);
    void OnRulerUnits(int command_id) override;
    void ApplyRulerUnits();
    // A null menu is the window's own.
    void FillMatSizeMenu(CQB_Menu* menu) override;
    void FillMaterialSizeMenu(CQB_Menu* menu) override;
    void FillRulerUnitsMenu(CQB_Menu* menu) override;
    // An undone or redone turn of the document brings the mat's orientation back with it.
    void OnEditUndo() override;
    void OnEditRedo() override;
    void CheckMatSizeItems(CQB_Menu* menu) override { FillMatSizeMenu(menu); }
    void CheckMaterialSizeItems(CQB_Menu* menu) override { FillMaterialSizeMenu(menu); }
    // The custom size dialogs. The mat dialog applies what it chooses; the material dialog
    // edits the two sizes in thousandths and answers true for OK.
    virtual void RunCustomMatSizeDialog();
    virtual bool RunCustomMaterialSizeDialog(std::int32_t* width, std::int32_t* height);

    // Window layouts: Basic (window-workspace-basic) and Advanced (window-workspace-advanced) put
    // the windows back at their first placement; named layouts apply their own rectangles.
    virtual void OnWorkspacePreset(unsigned command_id);
    void ApplyWindowLayout(int layout) override;
    void ApplyBasicLayout(bool reset);
    void ApplyAdvancedLayout(bool reset);
    void ApplyLayout(const CQB_VemoWorkspaceLayout* layout);
    // Places the main (and library) window from the stored rectangles, or at the first-run
    // placement when none are stored; the document is left as it is.
    void InitWindowBounds();
    // Where the last placement put the windows (the library window's rectangle waits here for
    // the window).
    const tarnix::ui::WorkspaceBounds& GetPlacedBounds() const { return placed_; }

    // Makes a tool current: the document keeps it, the canvas switches to it, and the status,
    // the hint, the tool options page and the side bar's text entry follow. Nothing without a
    // document; the fit flag fits the mat to the window for the hand tool.
    virtual void SelectTool(int tool_id, bool fit);
    void SelectTool(int tool_id) override { SelectTool(tool_id, false); }
    void SetStatusText(const wchar_t* text) override;
    // The cut preview on the canvas: the current page processed against the document's cut
    // area; closing it forgets the processed objects.
    void ShowCutPreview(bool fill) override;
    void ClosePreview(int flag) override;
    // The Preview command: the cut preview, with the nodes marked when asked.
    bool OnPreview(bool show_nodes) override;
    // A tool chosen during the preview ends it: the processed objects are forgotten.
    void LeavePreviewMode(bool destroy_window) override;
    void EnablePreviewBars(bool enable) override;
    void ShowHint(int hint_id) override;
    // After every change of the page's selection: the empty texts of an all-text selection go
    // as one "Delete text" step, the selected texts' attributes become the current ones, and the
    // panels and menus follow.
    void OnSelectionChanged(CQB_VemoSelectionList* selection, int flag) override;
    // The tool options bar's page (section kind); the bar shows it.
    virtual void ShowToolOptionsPage(int page);
    // The tool options bar follows the current page's selection.
    void RefreshToolOptionsForSelection() override;
    // What the panels show until they are built: the status text, the hint, the options page
    // (0 none) and the side bar's entry (0 none).
    const std::wstring& GetStatusText() const { return status_text_; }
    int GetShownHint() const { return shown_hint_; }
    int GetToolOptionsPage() const { return options_page_; }
    int GetSideBarEntry() const { return side_bar_entry_; }
    static constexpr int kTextEntry = 7;

protected:
    // The loop is the window's once it has a window: its timer runs it.
    tarnix::platform::EventLoop* GetServerEventLoop() override;
    // The server the socket messages go to: the app server.
    virtual CQB_LocalNetworkServer* GetSocketServer() { return GetAppServer(); }

    // The bars of the start-up, each null when it cannot be made; the program's window makes
    // the real ones, the base none.
    enum class StartupBar { kQuickBar, kToolsPanel, kToolOptionsBar, kStatusBar };
    virtual std::unique_ptr<CQB_VemoWorkspaceBar> MakeStartupBar(StartupBar kind) { return {}; }
    virtual std::unique_ptr<CQB_Control> MakeProjectBar() {
        return std::make_unique<CQB_VemoControlProjectBar>(tab_bars_host_);
    }

    CQB_VemoControlMat canvas_;
    CQB_VemoWorkspaceTabBarsHost tab_bars_host_{*this};
    CQB_VemoControlPageBar page_bar_{tab_bars_host_};
    // Hidden in this layout; a press shows the page bar's "Pages" menu.
    CQB_VemoMenuButton page_menu_button_;
    CQB_DialogAnchorList anchors_;
    // The properties panel: the side bar owns the entries and group lists, the view shows the
    // docked groups; the side bar comes first.
    CQB_VemoWorkspacePanelHost panel_host_{*this};
    CQB_VemoPropSideBarUI prop_side_bar_{&prop_view_, &panel_host_};
    CQB_VemoPropertiesParentView prop_view_{this, &prop_side_bar_.DockedList()};
    CQB_VemoWorkspaceLayersHost layers_host_{*this};
    CQB_VemoPropertiesUI4 properties_panel_{this, &prop_side_bar_, layers_section_factory()};
    CQB_VemoControlPropertiesSplitBar split_bar_{this};
    std::unique_ptr<CQB_Control> project_bar_;
    std::unique_ptr<CQB_VemoWorkspaceBar> quick_bar_;
    std::unique_ptr<CQB_VemoWorkspaceBar> tool_palette_;
    std::unique_ptr<CQB_VemoWorkspaceBar> tool_options_bar_;
    std::unique_ptr<CQB_VemoWorkspaceBar> status_bar_;
    // The bars and panels the welcome page hid, shown again when it goes.
    std::vector<::win::HWND> welcome_hidden_bars_;
    std::wstring status_text_;
    int shown_hint_ = 0;
    int options_page_ = 0;
    int side_bar_entry_ = 0;

    CQB_FilePath startup_log_path_;
    bool folder_steps_ = true;
    bool startup_placement_ = false;

private:
    // The Layers slot gets the section with the list; the others the panel's own.
    CQB_VemoPropertiesUI4::SectionFactory layers_section_factory();
    // With "auto_prop_tabs" on, the side bar shows its text entry, or leaves it.
    void show_text_entry();
    void hide_text_entry();
    void update_selection_menus();
    // Empties both preview processors while their sources still exist.
    void forget_preview_objects();
    // The cut preview of the current page on the canvas with the given mode flags.
    void render_cut_preview(std::uint32_t flags);
    void apply_settings(const CQB_AppSettings& settings, bool full);
    // The Snap To items.
    static constexpr unsigned kSnapGridItem = tarnix::cmd::kViewSnapToGrid;
    static constexpr unsigned kSnapBoundsItem = tarnix::cmd::kViewSnapToObjectsBounds;
    static constexpr unsigned kSnapCentersItem = tarnix::cmd::kViewSnapToObjectsCenter;
    static constexpr unsigned kSnapSubLayersItem = tarnix::cmd::kViewSnapToObjectsSubLayers;
    static constexpr unsigned kSnapGuidesItem = tarnix::cmd::kViewSnapToGuidelines;
    void update_snap_menu(const CQB_AppSettings& settings);
    // Checks a View item by a setting.
    void check_view_item(unsigned item, bool checked);

    int panel_refreshes_ = 0;
    bool library_shown_ = false;
    tarnix::ui::WorkspaceBounds placed_;
    tarnix::ui::WindowBox library_box_;
    void apply_preset_layout(std::int32_t number, bool reset);
    // Runs a history step; a changed orientation then reaches the canvas and the menu.
    void follow_orientation(const std::function<void()>& step);
    void place_windows(const tarnix::ui::WorkspaceBounds& bounds, bool library_shown);
    // The status bar names the chosen tool (its status text, else its palette name).
    void show_tool_name(int tool_id, unsigned status);

    // A refused hand-over is logged here.
    void refuse(const std::string& why);
    // The bridge windows RelayMessage posts to: none on this system.
    virtual std::vector<::win::HWND> CollectBridgeWindows(std::uint32_t search_flags) { return {}; }
    // Draws an owner-drawn item of a menu the window made; false for none of them.
    bool draw_menu_item(::win::DRAWITEMSTRUCT* item);

    std::unique_ptr<CQB_MediaImporterRegistry> own_importers_;
    std::string last_refusal_;
    std::string handover_path_;
    std::unique_ptr<tarnix::platform::HandoverListener> handover_;
    // The loop the app server watches its sockets with; the server stops before it goes.
    std::unique_ptr<tarnix::platform::EventLoop> server_loop_;
    bool server_timer_ = false;
    CQB_FilePath import_folder_;
    int page_menu_fixed_ = 0;
    int my_cutter_fixed_ = 0;
    double svg_units_per_inch_ = 72.0;
    CQB_VemoLineFillDefaults line_fill_;
    bool outlines_only_ = false;
    bool old_font_scan_ = false;
    CQB_VemoDocument* print_document_ = nullptr;
    std::uint32_t last_print_flags_ = 0;
    bool last_print_raster_ = false;
    std::wstring last_print_title_;
    tarnix::ui::PrintJobHolder print_job_;
    std::int32_t trace_mode_ = 0;
};

class CQB_VemoWorkspaceDialog5 : public CQB_VemoWorkspaceDialog {
    friend struct tarnix::ui::CommandModules;

public:
    explicit CQB_VemoWorkspaceDialog5(CQB_VemoDataList* documents,
                                      CQB_VemoWorkspaceParts& parts = DefaultWorkspaceParts());

    // The start-up inside the window's creation; always true.
    bool OnInitDialog() override;
    // The last of the finishing steps: the configured tool scale.
    bool FinishStartup() override;
    // Binds the version-5 layout; false, with no window anchors, without a quick bar.
    bool BindControls() override;
    // Items in the order they bound.
    const std::vector<int>& BoundItems() const { return bound_items_; }

    void ShowToolbar(bool show);
    void ToggleToolbar();
    void ShowStatusBar(bool show);
    void ToggleStatusBar();
    // The tool palette takes the configured scale; the panels on its right follow its width.
    void ApplyToolSizeFactor(double scale);
    void SetCanvasScrollPosition(int x, int y);

private:
    // Moves a panel's edges by the given amounts in the window's client coordinates.
    void shift(CQB_Control* control, int left, int top, int right, int bottom);
    void shift(CQB_VemoWorkspaceBar* bar, int left, int top, int right, int bottom);
    void relayout();
    // The panels whose top and bottom follow the bars: side bar, host view, split bar, canvas
    // and the vertical scroll bar.
    std::array<CQB_Control*, 5> full_height_panels();
    void on_scrolled(long position);
    // The canvas recomputes its view: the document's zoom, with a 1.01 step first when asked.
    void rezoom(bool step);

    std::vector<int> bound_items_;
};
