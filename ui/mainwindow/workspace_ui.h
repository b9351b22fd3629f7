// CQB_VemoWorkspaceUI: the main window's own object and the service interface that the panels
// and the dialogs call; the canvas with its tools and the cut windows reach it only through the
// canvas host and the cut host it implements. Every operation here is empty until the main
// window fills it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/clipboard.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "cutting/drivers/local_network_jobs.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_manager.h"
#include "framework/controls/menu.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "imaging/trace/trace_params.h"
#include "resources/command_ids.h"
#include "resources/common_strings.h"
#include "ui/dialogs/options/tablet_server_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/host/canvas_host.h"
#include "ui/host/commands.h"
#include "ui/host/cut_host.h"
#include "ui/host/dialog_host.h"
#include "ui/mainwindow/command_map.h"
#include "ui/mainwindow/menu_rules.h"
#include "ui/mainwindow/cut_messages.h"
#include "ui/mainwindow/recent_projects.h"
#include "ui/mainwindow/startup_steps.h"
#include "ui/mainwindow/workspace_parts.h"
#include "ui/panels/properties/appearance_workspace.h"
#include "ui/panels/properties/document_workspace.h"
#include "ui/panels/properties/pos_size_workspace.h"
#include "ui/panels/properties/style_workspace.h"
#include "ui/panels/properties/text_workspace.h"

class CQB_DrawContext;
class CQB_FilePath;
class CQB_Image;
class CQB_LocalNetworkServer;
namespace tarnix::platform {
class EventLoop;
}
class CQB_LogFile;
class CQB_MediaImporterRegistry;
class CQB_Menu;
class CQB_Printer;
struct CQB_VemoPrintRequest;
class CQB_UndoAction_Vemo;
class CQB_VemoControlMatUI;
class CQB_VemoControlPageBar;
class CQB_VemoCutJobList;
class CQB_VemoCutter;
class CQB_VemoDataList;
class CQB_VemoDocument;
class CQB_VemoFileEntry;
class CQB_VemoMyPatternsWindowHost;
class CQB_VemoFont;
class CQB_VemoFontCache;
class CQB_VemoFontMenu;
class CQB_VemoFooterUI;
class CQB_VemoGlyphAttributes;
class CQB_VemoMyLibraryManager;
class CQB_VemoObject;
class CQB_VemoObjectImporter;
class CQB_VemoObjectCopyList;
class CQB_VemoPage;
class CQB_VemoPlyx;
class CQB_VemoPropertiesSectionUI4;
class CQB_VemoPropertiesSectionUI4PosSize;
class CQB_VemoPropertiesSectionUI4Document;
class CQB_VemoPropertiesSectionUI4Appearance;
class CQB_VemoPropertiesSectionUI4Style;
class CQB_VemoPropertiesSectionUI4Text;
class CQB_VemoPropertiesUI4;
class CQB_VemoPropSideBarUI;
class CQB_VemoSelectionList;
class CQB_WString;
struct CQB_FileDialogOptions;
struct CQB_FileDialogResult;

// What the dialog factories build; each is defined by the issue of its dialog.
class CQB_VemoChooseFileUI;
class CQB_VemoChooseFolderUI;
class CQB_VemoCutterManagerDialog;
class CQB_VemoDuplicateDialog;
class CQB_VemoFxDialog;
class CQB_VemoImageFxDialog;
class CQB_VemoLatticeDialog;
class CQB_VemoObjectMoveDialog;
class CQB_VemoObjectRotateDialog;
class CQB_VemoObjectScaleDialog;
class CQB_VemoPageDialog;
class CQB_VemoPenColorDialog;
class CQB_VemoRhinestoneDialog;
class CQB_VemoSaveFileUI;
class CQB_VemoLayersUI;
class CQB_VemoShadowLayerDialog;
class CQB_VemoSimplifyDialog;
class CQB_VemoStoreDialog;

namespace tarnix::ui {
class FillStrokeDialogs;
class StoreAccountLink;
struct StoreSessionRecord;
// Set when the main window closed with the quit flag: the program is ending.
bool IsAppQuitting();
void ResetAppQuitting();
}  // namespace tarnix::ui

class CQB_VemoTransparentBgUI;
class CQB_VemoWelcomeUI;

namespace tarnix::ui {
struct CommandModules;
}

class CQB_VemoWorkspaceUI : public CQB_Dialog,
                            public tarnix::cutting::CutterWorkspaceView,
                            public tarnix::cutting::PairingCodeDisplay,
                            public tarnix::cutting::ReceivedJobRunner,
                            public CQB_VemoOptionsOwner,
                            public tarnix::document::UndoFailureReporter,
                            public tarnix::document::AutosaveFailureReporter,
                            public tarnix::document::RecoveryHost,
                            public CQB_VemoPosSizeWorkspace,
                            public CQB_VemoTextWorkspace,
                            public CQB_VemoStyleWorkspace,
                            public CQB_VemoAppearanceWorkspace,
                            public CQB_VemoDocumentWorkspace,
                            public CQB_VemoCanvasHost,
                            public CQB_VemoCutHost,
                            public CQB_VemoDialogHost,
                            public CQB_VemoTabletServerHost {
    // The menus' modules register the rows that reach the window's operations.
    friend struct tarnix::ui::CommandModules;

public:
    static constexpr int kMenuCount = 39;
    // The "Font" sub-menu of the "Text" menu among the menu objects.
    static constexpr int kFontMenuIndex = 17;
    // The undo step of a font chosen for the selected texts.
    static constexpr unsigned kSelectFontString = 758;
    // The error box after a recovery with projects that could not be rebuilt.
    static constexpr unsigned kRecoveryFailedString = 2902;

    // The run's one document list (the program's GetDocumentList, a test's own); never deleted
    // here. The parts not built yet come from `parts`, which outlives the workspace.
    explicit CQB_VemoWorkspaceUI(CQB_VemoDataList* documents,
                                 CQB_VemoWorkspaceParts& parts = DefaultWorkspaceParts());
    ~CQB_VemoWorkspaceUI() override;

    // The document list's current document, or null.
    CQB_VemoDocument* GetCurrentDocument() final;
    // The window's own handle, for the cut windows too.
    ::win::HWND GetHwnd() const override { return CQB_Dialog::GetHwnd(); }
    CQB_VemoDataList* GetDataList() const { return documents_; }
    // The printer page of the document list; null without a list.
    virtual CQB_Printer* GetPrinter();
    // The print dialog's boxes as print flags: 1 outlines only or 2 full, +16 selection only,
    // +8 registration marks when the active cutter model has a mark layout.
    virtual std::uint32_t GetPrintFlags(CQB_VemoDocument* document,
                                        const CQB_VemoPrintRequest& request);

    // The receive state of the companion app's connections; the start-up binds it to the server.
    tarnix::cutting::LocalNetworkJobs& GetNetworkJobs() { return network_jobs_; }
    CQB_VemoCutWindowPart* GetCutWindow() const override { return cut_window_.get(); }
    CQB_VemoWorkspacePart* GetPart(CQB_VemoWorkspacePartKind kind) const;
    // The store account (CQB_VemoOnlineAccount::kStore) or the library account; null when the
    // parts in use hold none.
    CQB_VemoOnlineAccount* GetOnlineAccount(std::int32_t kind) const;
    // One of the kMenuCount menu objects, built empty; null outside the range.
    CQB_Menu* GetMenuObject(int index) const;
    const CQB_VemoRecentProjectsMenu& GetRecentProjectsMenu() const { return recent_projects_; }
    CQB_VemoRecentProjectsMenu& GetRecentProjectsMenu() { return recent_projects_; }
    // The menu's list into the settings record's list (which then holds the newest last).
    void StoreRecentProjects();

    // Ends the main window's run: what the next start restores goes into the settings, which
    // are saved; shared registries are released and the window destroyed. With `quit` the
    // message loop ends too. The two values are the clipboard service's. Always true.
    virtual bool CloseMainWindow(bool quit, int clipboard_a = 0, int clipboard_b = 0);
    // The trace mode the close stores for the next start; the stored one without a main window.
    virtual std::int32_t GetTraceMode() const;
    // Shown once when the settings or the custom colours could not be written at the close.
    static constexpr unsigned kSettingsNotSavedString = 9123;
    // The trace commands' parameters: 0 for the first record, 1 for the second.
    const CQB_TraceParams& GetTraceParams(int index) const override {
        return trace_params_[index & 1];
    }
    CQB_TraceParams& TraceParams(int index) override { return trace_params_[index & 1]; }
    // The canvas's scroll bars: 0 horizontal (item 1689), 1 vertical (item 1680).
    CQB_ControlScrollBar2& GetCanvasScrollBar(int index) { return scroll_bars_[index & 1]; }
    // The last pairing code shown; 0 before any.
    std::int32_t GetShownPairingCode() const { return shown_pairing_code_; }

    // After the current cutter changed: the document and the cutter menu follow it.
    CQB_VemoCutter* OnCurrentCutterChanged();
    // At the main window's close: the user's cutter presets, to the presets folder.
    bool SaveUserCutterPresets();

    // The companion app's seams: the code goes to the tablet window, the job to the cut window.
    void ShowPairingCode(std::int32_t code) override;
    // The app server as the Tablet Server dialog drives it.
    CQB_LocalNetworkServer* GetLocalServer() override { return app_server_.get(); }
    bool CreateLocalServer() override { return BindLocalNetworkServer(false); }
    bool StartLocalServer() override;
    void StopLocalServer() override;
    // The password the job intake checks: the stored one while "server_pass" is on.
    void ApplyServerSettings() override;
    void SetPairingCodeDisplay(tarnix::cutting::PairingCodeDisplay* display) override {
        pairing_display_ = display;
    }
    std::int32_t GetCurrentPairingCode() const override { return shown_pairing_code_; }
    // The DNS-SD library the app server is made with (null: the system's); before it is made.
    void SetAppServerDnsSd(const tarnix::platform::DnsSd* dns_sd) { app_server_dns_sd_ = dns_sd; }
    bool IsCutRunning() const override;
    bool StartReceivedJob(CQB_VemoCutter* maker,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) override;

    // CQB_Dialog
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;

    // The seams of the lower layers.
    void ShowCutterName(const CQB_WString& name) override;
    int DocumentUnit() const override;
    void ApplySettings(CQB_AppSettings& settings) override;
    void ReportUndoWriteFailure() override;
    void ReportAutosaveFailure(const CQB_VemoDocument& document) override;
    Answer AskRecover(const std::wstring& caption, const std::wstring& text) override;
    void ReportRecoveryFailure(const CQB_FilePath& index_path) override;
    std::tm LocalTime() override;

    // Start-up and re-initialisation. The steps answer true.
    // The designs the loaded project uses without owning them, when there are any; the list is
    // emptied as it is shown.
    virtual void ShowDesignsNotPurchased();
    virtual bool Reinitialize();
    virtual bool RestoreLayout();
    virtual bool SetUpUserFolders(CQB_LogFile* log);
    virtual bool LoadStartupData(CQB_LogFile* log);
    virtual bool InitMenuTexts();
    virtual bool ReloadMenus();
    virtual bool BindLocalNetworkServer(bool start);
    virtual bool RunStartupSteps();
    // The last steps' menu update, font menu and the window's own finishing step; the base
    // tailors the main menu and does nothing else.
    virtual bool UpdateMenus();
    virtual bool LoadFontMenu();
    virtual bool FinishStartup();
    // Rebuilds the font menu from the installed-font list, one owner-drawn row per font.
    virtual void RefreshFontMenu();
    CQB_VemoFontMenu* GetFontMenu() const;
    // Draws a row of the font menu; false for any other owner-drawn item.
    bool DrawFontMenuItem(::win::DRAWITEMSTRUCT* item);
    // The loop that receives the app server's socket messages; null until the window has one.
    virtual tarnix::platform::EventLoop* GetServerEventLoop();
    CQB_LocalNetworkServer* GetAppServer() const { return app_server_.get(); }
    // The splash screen's status line while the steps run.
    virtual void ShowStartupStatus(unsigned string_id);
    // Applies a window layout without animation: 0 basic, 1 advanced, 100 + n the settings'
    // named layout n (which exists).
    virtual void ApplyWindowLayout(int layout);
    // The run's media importer registry, taken over instead of made again; not owned.
    void AdoptMediaImporters(CQB_MediaImporterRegistry* registry) { media_importers_ = registry; }
    CQB_MediaImporterRegistry* GetMediaImporters() const override { return media_importers_; }
    // The undo and redo commands' base labels.
    const CQB_WString& GetMenuText(int index) const { return menu_texts_[index & 1]; }
    CQB_Clipboard* GetClipboard() const { return clipboard_.get(); }

    // Library window.
    virtual void ForwardToLibraryWindow(std::intptr_t value);
    virtual void SetCurrentLibrary(CQB_VemoMyLibraryManager* library);
    // The library, store and download windows and the floating section windows, hidden while
    // a page covers the main window; showing again shows exactly those that were visible.
    virtual void HideFloatingWindows();
    virtual void ShowFloatingWindows();
    // Which of them the last hide recorded: the library, the online store and the two download
    // managers, then the Document, Position and size, Fill and stroke, Style, Text, Layers and
    // Hints sections.
    static constexpr std::size_t kFloatingWindowCount = 11;
    const std::array<bool, kFloatingWindowCount>& GetHiddenFloatingWindows() const {
        return hidden_floating_;
    }

    // Font files.
    virtual void ChooseFontFile();
    void ShowJustificationOptions() override;
    virtual bool LoadFontFile(const CQB_FilePath& path);
    virtual bool ReloadFonts();
    // A finished font download, already filed into "Font Downloads": the library window hears of
    // it and the font lists are read again, so its face can be chosen at once.
    virtual void OnDownloadedFont(const CQB_FilePath& path);
    // A finished pattern download: the filing into "Pattern Downloads" was all it needed.
    virtual void OnDownloadedPattern(const CQB_FilePath&) {}

    // Undo actions: a new action of the current document (null without one), and the history
    // taking a finished action.
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags);
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action);
    virtual void RefreshUndoRedoItems();
    // One editing command's undoable step: the change runs with the global change counter at 0
    // between the page snapshots of `snapshot_mode` (0 or kSnapshotMode) and the action joins the
    // history only when the change counted; otherwise it goes with its files. The canvas is
    // redrawn and the panels refreshed either way. True when a step was added; nothing runs
    // without a current page.
    bool RecordUndoStep(const CQB_WString& name, std::uint32_t snapshot_mode,
                        const std::function<void(CQB_UndoAction_Vemo& action)>& change,
                        std::uint32_t flags = 0);
    // Copies of what Copy and Cut took last, for the paste commands.
    CQB_VemoObjectCopyList& GetClipboardList() { return *clipboard_list_; }
    // The pictures loaded into the pattern window in this run: a plain folder entry without
    // name or path, made at start-up and kept to the end.
    CQB_VemoFileEntry* GetLoadedImagesFolder() { return loaded_images_.get(); }
    // True while Undo or Redo runs.
    bool IsUndoBusy() const { return undo_busy_; }

    // Refresh notifications.
    virtual void RefreshLayersPanel(bool scroll_to_top);
    // Flag 1 rebuilds the mat picture first.
    virtual void RedrawCanvas(std::uint32_t flags);
    // The preview's view bits the canvas draws with (see ComputeCanvasViewFlags).
    virtual void SetCanvasViewFlags(std::uint32_t) {}
    virtual void InvalidatePageBar();
    virtual void RefreshProjectBar();
    virtual void RefreshPositionSection();
    virtual void RefreshToolOptionsForSelection();
    // Flag 1: the user made the selection in the layers list.
    virtual void OnSelectionChanged(CQB_VemoSelectionList* selection, int flag);
    virtual void RefreshProperties();
    // The canvas's edit in progress ended before a dialog changes the design.
    void EndToolEdit() override;

    // Drop, deletion and tools.
    virtual bool OnDropRequest(void* request, std::intptr_t first, std::intptr_t second);
    virtual bool DropLibraryItems(void* items, std::intptr_t unused, std::intptr_t point);
    // The current page's selection as one undo step "Delete shape".
    virtual bool DeleteSelectedObjects();
    virtual bool DeleteTextGlyph(bool before_cursor);
    virtual void SelectTool(int tool_id);

    // Documents.
    // Flags: 1 empties the document first, 2 restores its view.
    virtual bool ActivateCurrentDocument(std::uint32_t flags);
    virtual bool ResetCurrentDocument();
    virtual bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags);
    virtual bool SaveProjectTo(const CQB_FilePath& path, std::uint32_t flags);
    virtual void RefreshWindowTitle(const CQB_WString* unused);

    // The main window's parts (canvas, bars, panels, menus), null in the base.
    virtual CQB_VemoControlMatUI* GetCanvas();
    virtual CQB_VemoControlPageBar* GetPageBar();
    virtual CQB_VemoFooterUI* GetFooter();
    virtual CQB_VemoPropertiesUI4* GetPropertiesPanel();
    virtual CQB_VemoPropSideBarUI* GetPropSideBar();
    virtual CQB_VemoPropertiesSectionUI4* GetLayersSection();
    // The properties panel's Position and size section, or null.
    CQB_VemoPropertiesSectionUI4PosSize* GetPositionSection();
    // The properties panel's area, between the split bar and the side bar, in the main window's
    // client coordinates; a part without a window counts as an empty rectangle at 0.
    ::win::RECT GetPropertiesArea();
    virtual ::win::HWND GetSplitBarWindow() { return {}; }
    CQB_VemoPropertiesSectionUI4Text* GetTextSection();
    CQB_VemoPropertiesSectionUI4Style* GetStyleSection();
    CQB_VemoPropertiesSectionUI4Document* GetDocumentSection();
    CQB_VemoPropertiesSectionUI4Appearance* GetFillStrokeSection();
    // The edit presets dialog over the selection for the active cutter; true when it ended
    // with OK.
    bool RunEditPresetDialog(CQB_VemoSelectionList* selection) override;
    CQB_VemoFontCache* GetFontLists() override { return font_lists(); }
    void* GetFontPreviewContext() override;
    virtual CQB_Menu* GetCutMenu();
    virtual ::win::HWND GetWindowHandle();

    // Dialog factories: a new dialog for the caller to own, or null.
    virtual CQB_VemoStoreDialog* CreateStoreDialog();
    virtual CQB_VemoPageDialog* CreatePageDialog(CQB_VemoPage* page);
    virtual CQB_VemoObjectMoveDialog* CreateMoveDialog();
    virtual CQB_VemoObjectScaleDialog* CreateResizeDialog();
    virtual CQB_VemoObjectRotateDialog* CreateRotateDialog();
    virtual CQB_VemoLatticeDialog* CreateLatticeDialog();
    virtual CQB_VemoRhinestoneDialog* CreateRhinestoneDialog();
    virtual CQB_VemoShadowLayerDialog* CreateShadowLayerDialog();
    virtual CQB_VemoSimplifyDialog* CreateSimplifyDialog();
    virtual CQB_VemoDuplicateDialog* CreateDuplicateDialog();
    virtual CQB_VemoPenColorDialog* CreatePenColorDialog();
    virtual CQB_VemoChooseFileUI* CreateChooseFileUI(CQB_FileDialogOptions* options);
    virtual std::unique_ptr<CQB_VemoSaveFileUI> CreateSaveFileUI();
    virtual CQB_VemoChooseFolderUI* CreateChooseFolderUI(CQB_FileDialogOptions* options);
    virtual CQB_VemoCutterManagerDialog* CreateCutterManagerDialog();
    virtual bool ReadProjectPreview(const CQB_FilePath& path, CQB_Image& image);

    // Preview mode: the preview options window, the panels and bars disabled and the floating
    // windows hidden meanwhile.
    virtual void EnterPreviewMode(bool destroy_window);
    virtual void LeavePreviewMode(bool destroy_window);
    CQB_Dialog* GetPreviewOptionsDialog() const { return preview_options_.get(); }
    // The windows entering the preview hid, by bit: 1 design library, 2 online store, 4 and 8
    // the two download managers.
    std::uint32_t GetPreviewHiddenWindows() const { return preview_hidden_windows_; }
    // The canvas shows what will be cut from the current page (filled first with `fill`), and
    // goes back to the design.
    virtual void ShowCutPreview(bool fill);
    virtual void ClosePreview(int flag);

    // Open, import and place by extension.
    virtual bool DrawFileThumbnail(const CQB_FilePath& path, CQB_DrawContext& context,
                                   const CQB_Rect& rect);
    virtual bool OpenFileByExtension(const CQB_FilePath& path, std::uint32_t flags);
    virtual int ImportSvgFile(const CQB_FilePath& path, std::uint32_t import_flags);
    virtual int ImportPdfFile(const CQB_FilePath& path);
    virtual int ImportDxfFile(const CQB_FilePath& path);
    virtual int ImportMtcFile(const CQB_FilePath& path);
    // A design file of the design library placed in the visible area: the placed group, or
    // null (nothing placed) when the file cannot be read or the page refuses it.
    virtual CQB_VemoObject* ImportDesignFile(const CQB_FilePath& path);
    // Reads a plot file and places what it holds on the current page as one undoable step; false,
    // with the page as it was, when nothing could be read or placed.
    virtual bool ImportPlotFile(const CQB_FilePath& path);
    // The Import command's completion: the chosen file's extension (any case) picks the reader
    // or opener; an extension no row of the table names is refused with RefuseFileType.
    virtual void OnImportFileChosen(const CQB_FilePath& path);
    // The error box for a file chosen or dropped whose extension no reader takes.
    static constexpr unsigned kFileTypeRefusedString = 9125;
    virtual void RefuseFileType(const CQB_FilePath& path);
    // A project by path; as new it opens with flags 10, else 0. Always true.
    virtual bool OpenProjectByPath(const CQB_FilePath& path, bool as_new);
    // A PNG traced along its opaque pixels: with print-and-cut the picture ("Print") and its
    // outline ("Cut") as one group, else only the outline filled black. False, after the error
    // box, when the picture cannot be read or traced.
    virtual bool OpenTracedPng(const CQB_FilePath& path, bool print_and_cut);
    virtual void ImportImageFile(const CQB_FilePath& path);
    // ImportDesignFile for the Import command and drops; a failure ends in the error box.
    virtual void PlaceDesignFile(const CQB_FilePath& path);
    // A design site's ZIP archive extracted into that site's download folder and shown in the
    // library; false, with nothing written, for an empty or refused archive or no site word.
    virtual bool ImportDesignArchive(const CQB_FilePath& path);
    // The design library loads a folder extracted from site 0 or 1's archive and turns to that
    // site's page; the library is not built yet.
    virtual void ShowDesignFolderInLibrary(const CQB_FilePath& folder, int site) {}
    virtual bool ImportFileOnWorker(const CQB_FilePath& path, const CQB_WString& filter,
                                    std::uint32_t import_flags);
    virtual int PlaceFileOnWorker(const CQB_FilePath& path);
    // Places an object on the current page with its own undo step; the page takes the object
    // when the answer is true (with 0x1 it takes a copy and the caller keeps the object). On
    // false the caller still owns the object and deletes it. Placement flags: 0x1 a copy, 0x20
    // at the origin, 0x40 in the visible area, 0x100 at (x, y) starting a row, 0x200 right of
    // the row, 0x80 without undo, 0x400 without a redraw, 0x800 as a print-and-cut line, 0x1000
    // into the layer of the last selected object; only the first position flag applies and
    // without one the object stays where it is.
    virtual bool AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement, double x,
                                 double y);
    // Places a design of parts as AddObjectToPage with 0x40 places a group, then gives the page
    // each part as an object of its own, all in one step and selected; the group is left empty.
    bool AddPartsToPage(CQB_VemoObject& parts);

    // Design library queries and sync, on the program's library databases ("Projects" is the
    // index database); false without them. The Select calls empty `ids` first.
    virtual bool RemoveMissingLibraryFiles(std::uint32_t kinds);
    // 1 when the project rows of vanished files were removed, else 0.
    virtual int RemoveMissingIndexFiles();
    virtual bool SelectLibraryFileIds(std::vector<std::int64_t>& ids, std::uint32_t kinds);
    virtual bool SelectIndexFileIds(std::vector<std::int64_t>& ids, std::uint32_t kinds);
    virtual bool OnSyncPurchases(std::int32_t value);
    // The store account's synchronisation check with the ids of kLibrarySyncKinds from both
    // databases; true when the request was sent. Its reply is read into a download manager of
    // its own, freed with the request when the request ends.
    virtual bool StartLibrarySync();
    // Designs of both formats, fonts, patterns and projects; the sync check flags send the ids.
    static constexpr std::uint32_t kLibrarySyncKinds = 0x37;
    static constexpr std::uint32_t kLibrarySyncFlags = 15;

    // The store window: made on first use (950 by 600 pixels, on the store's start page, signed
    // in when the store account holds a sign-in), shown again afterwards on the page it shows.
    // A web store's page waits for the store account's connection check, or for the sign-in
    // dialog when the account holds no sign-in. False when it cannot be made.
    virtual bool ShowStoreWindow();
    // The connection check answered: a failure shows "Connection failed: %d" over the main
    // window, 0 opens the store.
    void OnStoreSessionResult(const tarnix::ui::StoreSessionRecord& record);
    // Makes the store window on the start page. The signed-in session reaches the page as a
    // cookie, never in its address; an address the store may not be loaded from shows the
    // refusal page and nothing is fetched.
    bool OpenStore();
    CQB_VemoStoreDialog* GetStoreWindow() const { return store_window_.get(); }
    // The store account's side of the store window; not owned, null until the account is wired.
    void SetStoreAccountLink(tarnix::ui::StoreAccountLink* link) { store_account_ = link; }

    // Text and glyphs.
    virtual bool SetSelectedTextString(const CQB_WString& text);
    virtual bool UpdateGlyphs(const CQB_WString& text);
    virtual bool AddGlyph(std::uint32_t character, int tool_id);
    virtual bool AddGlyphOfObject(CQB_VemoObject* glyph);

    // Selection count, menu tailoring, recent projects, enabling.
    virtual int CountSelectedObjects();
    virtual void TailorMainMenu();
    virtual void RefreshMatSizeMenuForCutter();
    virtual bool AddRecentProject(const CQB_FilePath& path);
    virtual void EnableObjectMenus(bool enable, CQB_VemoSelectionList* selection);
    virtual void EnablePasteItems(bool enable);

    // Welcome page: shown, it lays a dimmed still of the window over the client area, hides the
    // bars and panels and puts the page in the middle; hidden, it undoes all of that. True.
    virtual bool ShowWelcomePage(bool show);
    CQB_VemoWelcomeUI* GetWelcomePage() const { return welcome_page_.get(); }
    CQB_VemoTransparentBgUI* GetWelcomeOverlay() const { return welcome_overlay_.get(); }
    // Keeps the overlay over the client area and the page centred on it.
    void LayoutWelcomePage();
    // Once the main window shows: a page laid before lays itself again over a still of the shown
    // window, and projects restored at start-up are offered over it.
    void ShowWelcomePageAgain();

    // File, export and login commands.
    virtual bool OnFileNew();
    virtual bool OnFileOpen();
    virtual bool OnFileClose();
    virtual bool OnFileCloseAll();
    virtual bool OnFileSave();
    virtual bool OnFileSaveAs();
    virtual bool OnFileRevert();
    // The export dialog starting at filter `filter_index` (0: the first); false when it could
    // not be shown.
    virtual bool OnFileExport(int filter_index);
    bool RunExportDialog(int purpose, int filter_index = 0) override;
    virtual bool OnExportFileChosen(const CQB_FileDialogResult& result);
    virtual bool ExportByExtension(const CQB_FilePath& path);
    virtual bool ExportSvg(const CQB_FilePath& path);
    virtual bool ExportPlt(const CQB_FilePath& path);
    virtual bool ExportGCode(const CQB_FilePath& path);
    virtual bool OnFileBatchFcmConvert();
    // Login...: the library account's sign-in dialog, without owner.
    virtual int ShowLoginDialog();

    // Scanning.
    virtual void OnZido2Zed();
    virtual void OnDavIScan();

    // Recent list.
    virtual bool ClearRecentProjects();

    // Edit commands.
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    virtual void OnEditPasteInPlace();
    virtual void OnEditUndo();
    virtual void OnEditRedo();
    virtual void OnEditSelectAll();
    virtual void OnEditDeselectAll();
    // The layers interface's delete: the Delete key to the canvas.
    virtual bool DeleteSelection();
    virtual void OnEditPreferences(int unused);
    // The Preferences dialog, modal, opened on a page of CQB_VemoOptionsDialog::Tab; the dialog
    // applies the settings itself on OK.
    virtual void ShowPreferences(int page);
    // Preferences on its Grid page; a shown grid is drawn again with the mat.
    virtual void ShowGridOptions();

    // Object dialogs, grouping, clipping, visibility, locking.
    virtual void OnObjectMove();
    virtual void OnObjectRotate();
    virtual void OnObjectScale();
    virtual void OnObjectDuplicate();
    virtual void OnObjectDuplicateRotated();
    virtual void OnObjectShadowLayer();
    virtual void OnEffectLattice();
    virtual void OnEffectLineFill();
    virtual void OnEffectPierce();
    virtual void OnEffectObjectOnPath();
    virtual void OnEffectKnockout();
    virtual void OnEffectRhinestones();
    virtual void OnEffectTiling();
    virtual void OnObjectGroup();
    virtual void OnObjectUngroup();
    virtual void OnObjectSetClipPath(bool set);
    virtual void OnObjectSetMask(bool set);
    virtual void OnObjectReleaseClip();
    virtual void OnObjectRemoveEffects();
    virtual void OnObjectHide();
    virtual void OnObjectLock();
    virtual void OnObjectHideAll();
    virtual void OnObjectShowAll();

    // Flip, arrange, align, distribute.
    virtual void OnLockAll();
    virtual void OnUnlockAll();
    virtual void OnFlipHorizontal();
    virtual void OnFlipVertical();
    virtual void OnAutoFit();
    virtual void OnPasteAutoFill();
    virtual void OnBringToFront();
    virtual void OnBringForward();
    virtual void OnSendBackward();
    virtual void OnSendToBack();
    virtual void OnAlignToPage();
    virtual void OnAlignToSelection();
    virtual void OnAlignLeft();
    virtual void OnAlignRight();
    virtual void OnAlignTop();
    virtual void OnAlignBottom();
    virtual void OnAlignCenters();
    virtual void OnAlignHorizontalCenter();
    virtual void OnAlignVerticalCenter();
    virtual void OnDistributeToPage();
    virtual void OnDistributeToSelection();
    virtual void OnDistributeToSelectionBelow();
    virtual void OnDistributeLeft();
    virtual void OnDistributeRight();
    virtual void OnDistributeCenterHorizontally();
    virtual void OnDistributeSpaceHorizontally();
    virtual void OnDistributeTop();
    virtual void OnDistributeBottom();
    virtual void OnDistributeCenterVertically();
    virtual void OnDistributeSpaceVertically();

    // Path and node commands.
    virtual void OnObjectToPath();
    virtual void OnBreakApart();
    virtual void OnMerge();
    virtual void OnUnion();
    virtual void OnIntersection();
    virtual void OnExclude();
    virtual void OnFrontMinusBack();
    virtual void OnBackMinusFront();
    virtual void OnReversePath();
    virtual void OnSplitPath();
    virtual void OnClosePath();
    virtual void OnStrokeToPath();
    virtual void OnJoinPaths();
    virtual void OnSimplify();
    virtual void OnOffsetPath();
    virtual void OnConvertNodeCorner();
    virtual void OnConvertNodeCusp();
    virtual void OnConvertNodeSmooth();
    virtual void OnConvertNodeSymmetric();
    virtual void OnUnjoinPaths();
    virtual void OnOpenPathAtNode();
    virtual void OnTextToPath();

    // Image filters and effects.
    virtual void On3DRotate();
    virtual void OnArch();
    virtual void OnBarrelDistortion();
    virtual void OnBridgeWarp();
    virtual void OnBulge();
    virtual void OnCastShadow();
    virtual void OnDropShadow();
    virtual void OnPerspective();
    virtual void OnTitleCrawl();
    virtual void OnCanned();
    virtual void OnWave();
    virtual void OnWrapper();
    virtual void OnNest();
    virtual void OnSymmetricalMirror();
    virtual void OnPuzzleGenerator();
    virtual void OnQRCode();
    virtual void OnBarCode();
    virtual void OnBlackAndWhite();
    virtual void OnBrightnessContrast();
    virtual void OnGrayscale();
    virtual void OnHalftone();

    // Layers, pages and documents.
    virtual void ShowLayerProperties(CQB_VemoObject* layer);
    virtual void OnSendLayerToPage();
    virtual void OnAddPage();
    virtual void OnDeletePage();
    virtual void DeletePageConfirmed(int button);
    virtual void OnPageProperties();
    virtual void GoToPage(int index);
    virtual void MovePage(int from, int to);
    virtual void DuplicatePage();
    virtual void PageToNewDocument();
    virtual void SwitchDocument(int index);
    virtual void MoveDocument(int from, int to);
    virtual void RebuildPagesMenu();
    virtual void RebuildMatSizeMenu();
    virtual void SaveViewCenter();
    virtual void DeleteLayerSelection();
    virtual bool SelectNextObject(int direction);

    // Cut commands. The cuts answer true when a cut was started.
    virtual bool OnPreview(bool show_nodes);
    virtual bool OnCutWith();
    virtual bool OnPrintToCut();
    virtual bool OnLaserCutPreview();
    virtual bool OnCutterSettings();
    virtual bool OnManageCutters();
    virtual bool OnLaserCalibration();
    virtual bool OnOriginCalibration();
    virtual bool OnLoadMat(bool load);
    virtual bool OnToggleMat();
    // From the mat command until its worker has ended.
    bool IsMatJobRunning() const { return mat_job_running_; }
    virtual bool CutWithCutter(CQB_VemoCutter* cutter);
    virtual void OnCutSessionEnded();

    // Window enumeration: how many plug-in windows were found.
    virtual std::int32_t FindPluginWindows(std::uint32_t flags);

    // Download windows, missing designs. Download flags: 1 starts the queue, 2 refreshes it.
    // Runs the dialog modally from "Sync Library" over the main window and deletes it; true when
    // it ran.
    virtual bool RunMissingDesignsDialog(std::unique_ptr<CQB_Dialog> dialog);
    // "Sync Library" for the kinds of the mask (the library databases' kind flags, further bits
    // go to the store as they are), over the library account; true when the dialog ran.
    virtual bool OpenMissingDesigns(std::uint32_t kinds);
    bool RunSyncLibraryDialog(std::unique_ptr<CQB_Dialog> dialog) {
        return RunMissingDesignsDialog(std::move(dialog));
    }
    static constexpr int kMissingDesignsResource = 550;
    static constexpr int kMissingDesignsNumber = 2934;
    virtual bool ShowDownloadManager(std::uint32_t flags);
    // An order file opened, imported, dropped or named on the command line, for download
    // manager 0 (".vemoorder") or 1 (".vemoorder2"); only the main window has the managers.
    virtual void OpenOrderFile(int, const CQB_FilePath&) {}
    virtual bool ShowAccountDownloadManager(std::uint32_t flags);

    // View toggles.
    virtual void OnLibrary();
    // File > Import: the importable files, then the import table for the chosen one.
    virtual void OnImport();
    // A hint in the properties panel's hint section; the panel-less workspace has none.
    virtual void ShowHint(int hint_id) {}
    // File > Trace Image: the trace dialog, modal; when it cannot be built a chosen picture is
    // traced as an outline filled black.
    virtual void OnTraceImage();
    virtual std::unique_ptr<CQB_Dialog> CreateTraceDialog();
    static constexpr int kTraceDialogResource = 748;
    static constexpr int kTraceDialogNumber = 2964;
    // File > Place Image: a picture placed whole, through the worker.
    virtual void OnPlaceImage();
    virtual void OnShowOutlinesOnly();
    virtual void OnShowGrid();
    virtual void OnShowRulers();
    virtual void OnShowMatCakeCircles();
    virtual void OnRulerUnits(int command_id);
    virtual void OnWeeding();
    virtual void On3DExtrude();
    virtual void OnSendToOlderEdition();
    virtual void OnTabletConnection();

    // Snapping, guidelines, zoom, canvas redraw.
    virtual void OnSnapToGrid();
    virtual void OnSnapToObjectBounds();
    virtual void OnSnapToObjectCenter();
    virtual void OnSnapToSubLayers();
    virtual void OnSnapToGuidelines();
    virtual void OnShowGuidelines(bool show);
    virtual void OnLockGuidelines(bool lock);
    virtual void OnClearGuidelines();
    virtual void OnEditGuidelines();
    virtual void ToggleRegMarks();
    virtual void TogglePrintMargins();
    virtual void RefreshTemplateName();
    // The document's zoom about a document point in inches; a factor taken is also the one
    // new designs start from.
    virtual void SetZoom(double zoom, double x, double y);
    // A new design with one page at the zoom set last; not yet in the document list.
    static std::unique_ptr<CQB_VemoDocument> MakeNewDocument();
    static double LastZoom() { return last_zoom_; }
    virtual void OnZoomIn();
    virtual void OnZoomOut();
    virtual void OnActualSize();
    virtual void OnFitToWindow(int unused);
    virtual void OnZoomSelection();
    virtual void RedrawCanvasWithMat();

    // Fonts.
    virtual void SetCurrentFont(CQB_VemoFont* font);
    virtual void SetCurrentFontSize(double size);
    virtual int AddUserFont(CQB_VemoFont* font);
    virtual int RemoveUserFont(CQB_VemoFont* font);
    virtual int InsertUserFont(CQB_VemoFont* font);
    virtual int AddDocumentFont(CQB_VemoFont* font);
    virtual int RemoveDocumentFont(CQB_VemoFont* font);
    virtual void RefreshDocumentFontList(bool force);
    virtual void SetFontSize(double size);
    virtual void SetFont(CQB_VemoFont* font, int index, std::uint32_t flags);
    virtual void SetCurrentGlyphAttributes(const CQB_VemoGlyphAttributes& attributes);
    virtual void OnFontPreview();
    // A font entered (`added`) or left list `list_number` (a CQB_VemoFontCache::ListNumber) at
    // `index`; index -1 asks the lists to refresh from their first entry. The panels' font
    // lists follow; the base refreshes the properties panel.
    virtual void OnFontListChanged(int list_number, int index, bool added);
    // The font-file information and error boxes over the main window; `face` fills the text's
    // "%s" when given.
    virtual void ShowFontFileMessage(unsigned caption_id, unsigned text_id, unsigned type,
                                     const wchar_t* face);
    // The font files the user loaded this run (opf files only; others join the process's
    // fonts).
    const CQB_FilePathList& GetLoadedFontFiles() const { return loaded_font_files_; }

    // Auto-import plug-ins.
    virtual void InstallAutoImportPlugins();

    // Mat size: by a mat-size command, or from two sides in thousandths of an inch.
    virtual void SetMatSizeByCommand(int command_id);
    virtual void SetMatSize(std::int32_t first, std::int32_t second);
    // The custom mat size dialog's OK: the current document's mat from width and height.
    virtual void ApplyMatSize(std::int32_t width, std::int32_t height);
    // The Mat Size menu's entries of the user's custom sizes (6900 + n), after the list changed.
    virtual void RebuildCustomMatMenu();

    // Project work and the answers to questions.
    // How the last save question ended: unsettled (or a failed save), go on, cancelled.
    static constexpr int kSaveUnsettled = 7;
    static constexpr int kSaveGoOn = 1;
    static constexpr int kSaveCancelled = 2;
    // The pending actions the question runs once settled.
    enum PendingActionCode : int {
        kPendingNone = 0,
        kPendingOpenDialog = 1,
        kPendingOpenPath = 2,
        kPendingExit = 3,
        kPendingReset = 4,
        kPendingNothing = 5,
        kPendingClose = 6,
        kPendingCloseAll = 7,
    };
    // The open request that asks first; the worker kind of a save; the save that only answers.
    static constexpr std::uint32_t kOpenAskFirst = 4;
    static constexpr std::uint32_t kOpenForRevert = 16;
    static constexpr std::uint64_t kWorkerSaveProject = 8;
    static constexpr std::uint32_t kSaveSkipWrite = 0x4000;
    static constexpr unsigned kSaveChangesType = 65587;
    static constexpr unsigned kSaveChangesCaption = 143;
    static constexpr unsigned kSaveChangesText = 144;
    static constexpr unsigned kProjectNotWrittenString = 142;
    static constexpr unsigned kAlreadyOpenType = 65588;
    // The already-open question of Open and Revert: "Project already open" above the question.
    static constexpr unsigned kAlreadyOpenCaption = 1134;
    static constexpr unsigned kAlreadyOpenText = 1135;
    static constexpr int kNewProjectDialog = 947;
    static constexpr int kNewProjectContext = 2234;
    // Names this long or longer are not proposed by Save As.
    static constexpr std::size_t kLongestProposedName = 61;
    int GetPendingAction() const { return pending_.action; }
    int GetSaveOutcome() const { return pending_.outcome; }
    std::uint32_t GetSaveMode() const { return pending_.save_mode; }
    // The file dialogs of the project commands: the open dialog's choice goes to
    // OpenProjectRequest, the save dialog's to OnSaveProjectDialogDone (null: cancelled).
    virtual void ShowOpenProjectDialog();
    virtual void ShowSaveProjectDialog(std::unique_ptr<CQB_FileDialogOptions> options);
    virtual void OnSaveProjectDialogDone(const CQB_FilePath* chosen);
    virtual void BringMainWindowToFront();
    // The New Project dialog (resource 947); null while there is none.
    virtual std::unique_ptr<CQB_Dialog> CreateNewProjectDialog();
    virtual void OnProjectWritten(const CQB_FilePath& path, bool failed);
    virtual void ContinuePendingAction();
    virtual void OnSaveChangesAnswer(int answer);
    virtual bool AskSaveChanges(int action, const CQB_FilePath* path, std::uint32_t flags);
    virtual bool OpenProject(const CQB_FilePath& path, std::uint32_t flags);
    virtual bool FinishOpenProject(CQB_VemoPlyx* reader, std::uint32_t flags);
    virtual void OnRequiredFilesAnswer(int answer, CQB_VemoPlyx* reader, std::uint32_t flags);
    virtual void OnRevertAnswer(int answer);
    // Open flags beside kOpenAskFirst and kOpenForRevert.
    static constexpr std::uint32_t kOpenCopy = 1;
    static constexpr std::uint32_t kOpenIntoCurrent = 2;
    static constexpr std::uint32_t kOpenIntoCurrentAlone = 8;
    static constexpr unsigned kInvalidProjectString = 138;
    static constexpr unsigned kUnreadableProjectString = 140;
    static constexpr unsigned kRequiredFilesString = 482;
    static constexpr unsigned kRequiredFilesType = 564;
    static constexpr unsigned kWindowTitleString = 1045;
    static constexpr int kAnswerRelocate = 1;
    static constexpr int kAnswerIgnoreAll = 7;
    // A project reader for the file (a test's stand-in reads what it likes).
    virtual std::unique_ptr<CQB_VemoPlyx> MakeProjectReader(const CQB_FilePath& path);
    // The picture and font questions of an open: 1 with the located file or the replacement
    // font's face name, 7 to ask no more, anything else to go on. Without their dialogs every
    // question is passed over.
    virtual int AskMissingImage(const CQB_WString& shown, CQB_FilePath& located);
    virtual int AskMissingFont(const CQB_WString& name, CQB_WString& replacement);
    // Where the required-designs page would be shown; this class shows nothing.
    virtual void ShowWebPage(const CQB_WString& address);
    // The canvas takes the current document's mat and material (`zoom_to_fit`, else the stored
    // view); nothing in this class.
    virtual void ShowDocumentOnCanvas(bool zoom_to_fit);
    const CQB_WString& GetWindowTitleText() const { return window_title_; }
    // The copy a flag-1 open read, deleted once its document is closed or saved elsewhere.
    const CQB_FilePath* GetReadCopy(std::int32_t document_id) const;
    void ForgetReadCopy(std::int32_t document_id);
    virtual void OnMissingDocumentAnswer(int answer);
    virtual void OnCloudProjectDownloaded(const CQB_FilePath& path, bool failed);
    virtual void OpenProjectWork(CQB_DialogWorkerThreadParams* params);
    virtual void OpenProjectDone(CQB_DialogWorkerThreadParams* params);
    virtual void SaveProjectWork(CQB_DialogWorkerThreadParams* params);
    virtual void SaveProjectDone(CQB_DialogWorkerThreadParams* params);
    virtual void ImportFileWork(CQB_DialogWorkerThreadParams* params);
    virtual void ImportFileDone(CQB_DialogWorkerThreadParams* params);
    virtual void PlaceImageWork(CQB_DialogWorkerThreadParams* params);
    virtual void PlaceImageDone(CQB_DialogWorkerThreadParams* params);
    // A new reader of that kind, null for the kinds no reader exists for yet. Runs on the worker.
    std::unique_ptr<CQB_VemoObjectImporter> MakeImporter(ImportReader reader,
                                                         const CQB_WString& filter) override;
    // The PostScript reader's failure that sends an EPS file on to the PDF reader.
    static constexpr int kPostScriptTryPdf = 12;
    static constexpr std::uint64_t kWorkerImport = 1;
    static constexpr std::uint64_t kWorkerPlaceImage = 2;
    // The page count of a PDF file; 0 when it cannot be read.
    virtual int CountPdfPages(const CQB_FilePath& path);
    // A file of several pages: the page to import is asked for, then imported on the worker.
    virtual void ChooseImportPage(const CQB_FilePath& path, int pages, const CQB_WString& filter);

    // Crash recovery: true when records were found and the question was shown. Projects that
    // could not be rebuilt are told in one error box; their records stay for the next start.
    virtual void OnRecoveryAnswer(int answer);
    virtual bool CheckRecovery();
    // The projects the last check rebuilt; the welcome page offers them.
    int GetRecoveredDocumentCount() const { return recovered_documents_; }

    // Closing, user folder, media importers.
    virtual bool CloseCurrentDocument();
    // Nonzero when the user folder exists or was made.
    virtual int GetUserFolder(CQB_FilePath& path);
    virtual void RegisterMediaImporters();

    // List menus.
    virtual bool ReloadRecentProjects();
    virtual void RefreshLibraryWindow();
    virtual void RebuildWindowMenu();

    // Command ranges: true when the id lies in the range, whether or not an entry is there.
    static constexpr unsigned kFirstDocumentCommand = 4000;
    static constexpr unsigned kFirstPageCommand = 6500;
    static constexpr unsigned kFirstCustomMatCommand = 6900;
    // The page items the Page menu's builder appended, which the page range follows.
    void SetPageMenuItemCount(int count) { page_menu_items_ = count < 0 ? 0 : count; }
    int GetPageMenuItemCount() const { return page_menu_items_; }
    // The layers interface: the layer commands of the menus and of the Layers section.
    virtual CQB_VemoLayersUI* GetLayersUI();
    // After a clip or mask command: the Style section shows the selection again.
    virtual void RefreshStyleSection();
    virtual void OpenMakerWebShop();
    virtual bool OnCutterModelCommand(unsigned command_id);
    virtual bool OnPageCommand(unsigned command_id);
    virtual bool OnCustomMatSizeCommand(unsigned command_id);
    // The "Mat Template" window on the current page, run modally.
    void RunMatTemplateDialog() override;
    virtual bool OnDocumentCommand(unsigned command_id);
    virtual bool OnRecentProjectCommand(unsigned command_id, ::win::LPARAM lparam);
    // A recent cloud item's fetch ends in OnCloudProjectDownloaded: the copy opens or the
    // failure is shown.
    static constexpr unsigned kErrorCaptionString = tarnix::resources::kErrorCaption;
    static constexpr unsigned kDownloadFailedString = 9124;
    virtual void ShowDownloadFailed();
    // The cloud item chosen while its drive was not connected; fetched when chosen again.
    const CQB_FilePath& GetPendingCloudProject() const { return pending_cloud_project_; }
    // 6600 + n: cutter n of the user's list becomes current (none when it is not there), its
    // item alone is checked; true for every id of the My Cutter submenu.
    virtual bool SelectCutterById(unsigned command_id);

    // Menu rebuilding, check marks, enabling. A null menu means the workspace's own.
    virtual void RebuildCutterMenu();
    virtual void RefreshCutWithItem();
    virtual void CheckAlignModeItems();
    virtual void CheckDistributeModeItems();
    virtual void CheckMatSizeItems(CQB_Menu* menu);
    virtual void CheckMaterialSizeItems(CQB_Menu* menu);
    virtual void EnableFileMenu(bool enable);
    virtual void EnableEditMenu(bool enable);
    virtual void EnableUndoItem(bool enable);
    virtual void EnableRedoItem(bool enable);
    virtual void EnableCutItem(bool enable);
    virtual void EnableCopyItem(bool enable);
    virtual void EnablePageMenu(bool enable);
    virtual void EnableTextMenu(bool enable);
    virtual void EnableViewMenu(bool enable);
    virtual void EnableCutterMenu(bool enable);
    virtual void EnableWindowMenu(bool enable);
    virtual void EnablePathMenuItems(CQB_Menu* menu);
    virtual void EnablePathMenu(bool unused);
    virtual void EnableLayerMenu();
    // The quick bar's button of a command follows its menu item; nothing without a quick bar.
    virtual void EnableQuickBarCommand(unsigned command, bool enable);
    // Every menu's enabling, the undo texts and the size check marks again, for the current
    // document and its selection: after a switch of documents and after an edit.
    virtual void RefreshMenuStates();
    // The items that follow the selection (the Object, Effects, Text, Path and Layer items and
    // Cut and Copy), enabled from the current page's selection: the one call after each edit
    // step, each change of selection and when a menu opens.
    void refresh_command_states();
    // What the command rows' enable rules read; the enabling passes fill it.
    tarnix::ui::CommandContext& command_context() { return command_context_; }
    const tarnix::ui::CommandContext& command_context() const { return command_context_; }
    // Whether `row`'s item in the menu object `menu` is enabled for the current context: the
    // menu's own rule for an item it decides differently, else the row's rule.
    bool item_enabled(int menu, const tarnix::ui::Command& row) const;

    // Settings applied, at start-up or after a change.
    virtual void ApplySettings(bool at_startup);

    // Dialogs run on a command: each runs the dialog modally and deletes it. The answers are
    // the dialogs' end codes.
    // "Sign In Online" without owner, with its dialog number.
    virtual int RunLoginDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunBatchFcmDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunScanCutDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunRotatedDuplicateDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunLineFillDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunPierceDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunObjectOnPathDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunKnockoutDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunSimplifyDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunPathOffsetDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual void RunPageDialog(std::unique_ptr<CQB_Dialog> dialog);
    // An effect or image filter runs from the template of its kind; a kind without one is not
    // run, and its dialog is deleted all the same.
    virtual void RunFxDialog(std::unique_ptr<CQB_VemoFxDialog> dialog);
    virtual void RunImageFxDialog(std::unique_ptr<CQB_VemoImageFxDialog> dialog);
    // The dialogs the main window runs from its own launchers (resource and dialog number each);
    // the workspace has no window to run them over and only deletes them. The answer is the
    // dialog's end code, 0 for none.
    enum class Launcher {
        kSignIn, kMove, kRotate, kResize, kDuplicate, kShadowLayer, kRhinestone, kLattice,
        kTiling, kBridge, kSimplify, kPageProperties, kNotPurchased, kCount
    };
    virtual ::win::INT_PTR RunLauncher(Launcher launcher, std::unique_ptr<CQB_Dialog> dialog);

    // Cut preparation and cut errors; the runners of the cut window's dialogs.
    virtual bool PrepareCutObjects(CQB_VemoCutJobList* jobs, const CQB_Rect* crop);
    virtual void ReportCutError(int maker_code, int error_code, ::win::HWND owner);
    // The same report for the controller dialogs and wizards.
    virtual void ReportDeviceError(int maker_code, int error_code, ::win::HWND owner);
    // Print (file-print) of `document`, the current one when null; the main window prints.
    virtual bool OnPrintCommand(CQB_VemoDocument* document = nullptr) { return false; }
    virtual void ShowCutterNotFound(int maker_code, ::win::HWND owner);
    // Why the cutter's port did not open, for the next cutter-not-found window only.
    void SetPortFailureReason(std::wstring reason) override {
        port_failure_reason_ = std::move(reason);
    }
    virtual void ShowConnectionFailed(::win::HWND owner);
    virtual int RunCutterManagerDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunCutterSettingsDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunTestCutDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunPrintAndCutDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunLaserCalibrationDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunCalibrationValuesDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunCalibrateDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunCalibrationValuesDialog2(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunSetOriginDialog(std::unique_ptr<CQB_Dialog> dialog);
    virtual int RunReplaceToolDialog(std::unique_ptr<CQB_Dialog> dialog);
    // The "Cutting Machine Not Found" window for a maker.
    virtual std::unique_ptr<CQB_Dialog> CreateCutterNotFoundDialog(std::int32_t maker);

    // What the canvas and its tools ask of the main window beyond the groups above.
    // The pointer in display units on the status bar.
    virtual void ShowCursorPosition(double x, double y);
    virtual void SetStatusText(const wchar_t* text);
    // The status bar's first field.
    virtual void SetStatusMessage(const wchar_t* text);
    // The scroll bars: thumb positions (0 when a bar cannot answer), ranges, positions (a
    // negative one as 0; the canvas is repainted).
    virtual void GetScrollPosition(int* horizontal, int* vertical);
    virtual void SetScrollRange(int horizontal, int vertical);
    virtual void SetScrollPosition(int horizontal, int vertical);
    // Mode 1 applies the sample to the selection into the action, 2 only shows it; no object:
    // no sample.
    virtual void ApplySampledFill(CQB_VemoObject* source, double x, double y, int mode,
                                  CQB_UndoAction_Vemo* action);
    virtual void ApplySampledStroke(CQB_VemoObject* source, int mode, CQB_UndoAction_Vemo* action);
    virtual void SetTextFont(CQB_VemoFont* font);
    virtual void FillMatSizeMenu(CQB_Menu* menu);
    virtual void FillMaterialSizeMenu(CQB_Menu* menu);
    virtual void FillRulerUnitsMenu(CQB_Menu* menu);
    // The ruler tool's readout for a line between two points in inches; the base shows it as
    // the status bar's message.
    virtual void ShowMeasure(double x1, double y1, double x2, double y2);

protected:
    // The preview options window for the preview mode (made modeless by EnterPreviewMode).
    virtual std::unique_ptr<CQB_Dialog> NewPreviewOptionsDialog();
    // A window the preview mode hides while it runs (bits as GetPreviewHiddenWindows); none for
    // a window that does not exist. `modal` tells it is running modally.
    struct HideableWindow {
        ::win::HWND window;
        bool modal = false;
    };
    virtual HideableWindow GetPreviewHideableWindow(std::uint32_t bit);
    // Disables the tool options bar, the properties panel's sections, the side bar, the tools
    // panel and the quick bar for the preview, and enables them again.
    virtual void EnablePreviewBars(bool enable);
    // The primary monitor's work area.
    virtual ::win::RECT GetPrimaryWorkArea();
    // The mat job's please-wait window, run modally until the worker closes it; false when it
    // could not be shown.
    virtual bool ShowMatJobProgress(CQB_ProgressHUD& progress);
    // The bounds of the mat job's waits for its window and for its worker.
    void SetMatJobBounds(std::uint32_t window_wait_ms, std::uint32_t worker_wait_ms) {
        mat_window_wait_ms_ = window_wait_ms;
        mat_worker_wait_ms_ = worker_wait_ms;
    }
    // The cutter manager as a dialog to run; none until its class lands.
    virtual std::unique_ptr<CQB_Dialog> NewCutterManagerDialog() { return nullptr; }
    // Runs a cut window's dialog modally from its template over `owner` (the main window when
    // none) and deletes it: its end code, or 0 without a dialog.
    int RunCutDialog(std::unique_ptr<CQB_Dialog> dialog,
                     const tarnix::ui::CutDialogResource& resource, ::win::HWND owner);
    virtual int RunCutDialogModal(CQB_Dialog& dialog, const tarnix::ui::CutDialogResource& resource,
                                  ::win::HWND owner);
    // The boxes of the cut reports, captions and texts from the string table.
    virtual void ShowCutMessageBox(::win::HWND owner, unsigned caption_id, unsigned text_id,
                                   unsigned type);

    // One step line of the start-up log, with a time line before it when `timed`; nothing
    // without a start-up log.
    void LogStartupStep(const char* name, bool timed);
    // While the welcome page shows: hides the bars and disables the panels (false), then shows
    // and enables again what it changed (true). Nothing in the base.
    virtual void ShowWorkspaceBars(bool show) {}

public:
    // Every fixed command id's row: what menus, keys, the quick bar and scripts reach.
    const tarnix::ui::CommandRegistry& Commands() const { return commands_; }

protected:
    tarnix::ui::CommandRegistry commands_;
    tarnix::ui::CommandContext command_context_;
    // Sets the items of `handle` whose rows belong to the menu object `menu`, and the items that
    // menu decides by its own rule.
    void apply_command_rules(int menu, ::win::HMENU handle);
    void read_current_selection();

private:
    static inline double last_zoom_ = 1.0;
    using Part = std::unique_ptr<CQB_VemoWorkspacePart>;
    // The showing half of `ShowWelcomePage`, once the menus are grey.
    void show_welcome_windows(::win::HWND main);
    std::unique_ptr<CQB_VemoTransparentBgUI> welcome_overlay_;
    std::unique_ptr<CQB_VemoWelcomeUI> welcome_page_;
    std::unique_ptr<CQB_VemoLayersUI> layers_ui_;
    // The Fill and stroke section's choosers, installed while this window lives.
    // The pattern window's side of the main window, which the pattern chooser runs it with.
    std::unique_ptr<CQB_VemoMyPatternsWindowHost> pattern_host_;
    std::unique_ptr<tarnix::ui::FillStrokeDialogs> fill_dialogs_;
    void open_cloud_project(const CQB_FilePath& project);
    // The file commands' action waiting for the save question to be settled.
    struct PendingAction {
        std::int32_t action = 0;
        CQB_FilePath path;
        std::uint32_t flags = 0;
        int outcome = kSaveUnsettled;
        // The save mode of the save on the worker.
        std::uint32_t save_mode = 0;
        // A close that arrives while the question is up is not asked twice.
        bool asking = false;
    };

    Part build(CQB_VemoWorkspacePartKind kind);

    // Declared in construction order; the destructor releases them in its own steps.
    CQB_VemoWorkspaceParts& parts_;
    tarnix::cutting::LocalNetworkJobs network_jobs_;
    PendingAction pending_;
    // Where the user last chose a project to open or save; the save dialog starts there.
    CQB_FilePath last_project_folder_;
    // Opening and saving, and importing (which also carries the import flags).
    CQB_DialogWorkerThreadParams work_params_[2];
    // Left, top, right, bottom of the row that placement flags 0x100 and 0x200 lay out.
    std::array<double, 4> row_box_{};
    std::array<Part, 2> download_managers_;
    std::array<Part, 5> library_loaders_;
    std::array<Part, 2> download_windows_;
    std::array<CQB_ControlScrollBar2, 2> scroll_bars_;
    Part prop_side_bar_;
    Part split_bar_;
    Part properties_parent_view_;
    Part properties_panel_;
    Part tool_options_bar_;
    std::unique_ptr<CQB_VemoCutWindowPart> cut_window_;
    std::wstring port_failure_reason_;
    Part publish_help_;
    std::unique_ptr<CQB_VemoStoreDialog> store_window_;
    tarnix::ui::StoreAccountLink* store_account_ = nullptr;
    Part export_options_;
    std::array<Part, 2> online_accounts_;
    std::unique_ptr<CQB_Clipboard> clipboard_;
    std::unique_ptr<CQB_VemoObjectCopyList> clipboard_list_;
    std::unique_ptr<CQB_VemoFileEntry> loaded_images_;
    bool undo_busy_ = false;
    std::array<CQB_DialogAnchorList, 2> anchor_lists_;
    std::array<std::unique_ptr<CQB_Menu>, kMenuCount> menus_;
    CQB_VemoRecentProjectsMenu recent_projects_;
    CQB_FilePath pending_cloud_project_;
    CQB_WString window_title_;
    std::map<std::int32_t, CQB_FilePath> read_copies_;
    int page_menu_items_ = 0;
    std::array<CQB_WString, 2> menu_texts_;
    std::array<CQB_TraceParams, 2> trace_params_;
    ::win::HWND main_window_ = ::win::HWND();
    CQB_FilePathList loaded_font_files_;
    int recovered_documents_ = 0;
    // Records of the running check that could not be rebuilt.
    int failed_recoveries_ = 0;
    std::int32_t shown_pairing_code_ = 0;
    bool ready_ = true;
    CQB_VemoDataList* documents_ = nullptr;
    std::unique_ptr<CQB_MediaImporterRegistry> own_media_importers_;
    CQB_MediaImporterRegistry* media_importers_ = nullptr;
    bool recovery_found_ = false;
    // The start-up log's start tick lives from the data step to the last steps.
    tarnix::ui::StartupLogMarks startup_marks_;
    // The companion app's server; the receive state above is detached before it goes.
    std::unique_ptr<CQB_LocalNetworkServer> app_server_;
    bool app_server_started_ = false;
    const tarnix::platform::DnsSd* app_server_dns_sd_ = nullptr;
    // The Tablet Server dialog while it is open; it shows new pairing codes.
    tarnix::cutting::PairingCodeDisplay* pairing_display_ = nullptr;
    // The window layout applied at start; the remembered mat follows the basic and advanced ones.
    bool restore_remembered_mat(bool log_steps);
    int apply_saved_layout(bool log_steps);
    // Edit commands: the marker on the system clipboard, the paste of the copies and one step
    // of the history.
    void put_clipboard_marker();
    // Typing: the insertion point of a new text made ready, and one typed glyph added within
    // `action` (false when the font gives no glyph or the page refuses it).
    void place_text_insertion_point();
    // The published font lists, the document list's own until another is published.
    CQB_VemoFontCache* font_lists();
    bool insert_typed_glyph(std::uint32_t character, int tool_id, CQB_UndoAction_Vemo& action);
    // A run of characters typed or pasted at once: one layout for the whole run.
    bool insert_typed_run(std::wstring_view characters, int tool_id, CQB_UndoAction_Vemo& action);
    void paste_copies(unsigned name_id, bool offset);
    void step_history(bool redo);
    bool run_mat_job(CQB_VemoCutter& cutter, std::int32_t operation);
    // Menu enabling: a current document with a current page; one Edit command and its button.
    bool has_current_page();
    void enable_edit_command(unsigned command, bool on);

    // Shows or hides one of the preview's windows (bits as GetPreviewHiddenWindows); a window
    // running modally stays as it is, except the library window.
    void show_hideable_window(std::uint32_t bit, bool show);

    std::uint32_t preview_hidden_windows_ = 0;
    std::array<bool, kFloatingWindowCount> hidden_floating_{};
    std::unique_ptr<CQB_Dialog> preview_options_;
    // A window ended from its own command is deleted only once that command has returned.
    std::unique_ptr<CQB_Dialog> retired_preview_options_;
    bool mat_job_running_ = false;
    std::uint32_t mat_window_wait_ms_ = kProgressWindowWaitMs;
    std::uint32_t mat_worker_wait_ms_ = 30000;
};

namespace tarnix::ui {
// The main window around a canvas; null for a canvas in another host (a test's own).
CQB_VemoWorkspaceUI* main_window_of(const CQB_VemoControlMatUI& canvas);
}  // namespace tarnix::ui
