// The workspace's operation table: every empty form, the document list it is handed, and a
// workspace that never had a window.
#include "ui/mainwindow/workspace_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/foreign/object_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "framework/dialogs/file_dialog.h"
#include "library/db/library_db.h"
#include "tests/document/document_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/support/visible_export_services.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/mainwindow/object_dialogs.h"

namespace tarnix::test {
namespace {

// A workspace that fills nothing.
class PlainWorkspaceUi : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
};

class WorkspaceUi : public DocumentTest {
protected:
    void TearDown() override {
        empty_test_document_list();
        DocumentTest::TearDown();
    }
};

TEST_F(WorkspaceUi, EveryOperationAnswersItsEmptyForm) {
    PlainWorkspaceUi w(test_document_list());
    CQB_FilePath path;
    CQB_WString text;
    CQB_Image image;
    CQB_DrawContext context;
    CQB_Rect rect{0, 0, 1, 1};
    std::vector<std::int64_t> ids;
    CQB_FileDialogResult result;
    CQB_VemoGlyphAttributes attributes;
    int h = 7;
    int v = 7;
    w.ShowDesignsNotPurchased();
    w.ForwardToLibraryWindow(0);
    w.SetCurrentLibrary(nullptr);
    w.HideFloatingWindows();
    w.ShowFloatingWindows();
    EXPECT_TRUE(w.ReloadFonts()) << "ReloadFonts";
    EXPECT_EQ(w.BeginUndoAction(text, 0u), nullptr) << "BeginUndoAction";
    w.AddUndoAction(nullptr);
    w.RefreshUndoRedoItems();
    w.RefreshLayersPanel(false);
    w.RedrawCanvas(0u);
    w.InvalidatePageBar();
    w.RefreshProjectBar();
    w.RefreshPositionSection();
    w.RefreshToolOptionsForSelection();
    w.OnSelectionChanged(nullptr, 0);
    w.RefreshProperties();
    EXPECT_FALSE(w.OnDropRequest(nullptr, 0, 0)) << "OnDropRequest";
    EXPECT_FALSE(w.DropLibraryItems(nullptr, 0, 0)) << "DropLibraryItems";
    EXPECT_FALSE(w.DeleteSelectedObjects()) << "DeleteSelectedObjects";
    EXPECT_FALSE(w.DeleteTextGlyph(false)) << "DeleteTextGlyph";
    w.SelectTool(0);
    // Without a document the welcome page would show.
    EXPECT_TRUE(w.ActivateCurrentDocument(0u)) << "ActivateCurrentDocument";
    EXPECT_FALSE(w.ResetCurrentDocument()) << "ResetCurrentDocument";
    EXPECT_FALSE(w.SaveProjectTo(path, 0u)) << "SaveProjectTo";
    w.RefreshWindowTitle(nullptr);
    EXPECT_EQ(w.GetCanvas(), nullptr) << "GetCanvas";
    EXPECT_EQ(w.GetPageBar(), nullptr) << "GetPageBar";
    EXPECT_EQ(w.GetFooter(), nullptr) << "GetFooter";
    EXPECT_EQ(w.GetPropertiesPanel(), nullptr) << "GetPropertiesPanel";
    EXPECT_EQ(w.GetPropSideBar(), nullptr) << "GetPropSideBar";
    EXPECT_EQ(w.GetLayersSection(), nullptr) << "GetLayersSection";
    EXPECT_EQ(w.GetCutMenu(), nullptr) << "GetCutMenu";
    EXPECT_FALSE(w.GetWindowHandle()) << "GetWindowHandle";
    EXPECT_FALSE(w.ReadProjectPreview(path, image)) << "ReadProjectPreview";
    w.EnterPreviewMode(false);
    w.LeavePreviewMode(false);
    w.ShowCutPreview(true);
    w.ClosePreview(0);
    EXPECT_FALSE(w.DrawFileThumbnail(path, context, rect)) << "DrawFileThumbnail";
    EXPECT_FALSE(w.OpenFileByExtension(path, 0u)) << "OpenFileByExtension";
    EXPECT_EQ(w.ImportPdfFile(path), 0) << "ImportPdfFile";
    EXPECT_EQ(w.ImportDxfFile(path), 0) << "ImportDxfFile";
    EXPECT_EQ(w.ImportMtcFile(path), 0) << "ImportMtcFile";
    EXPECT_EQ(w.ImportDesignFile(path), nullptr) << "ImportDesignFile";
    EXPECT_FALSE(w.ImportPlotFile(path)) << "ImportPlotFile";
    EXPECT_FALSE(w.ImportFileOnWorker(path, text, 0u)) << "ImportFileOnWorker";
    EXPECT_EQ(w.PlaceFileOnWorker(path), 0) << "PlaceFileOnWorker";
    EXPECT_FALSE(w.AddObjectToPage(nullptr, 0u, 0.0, 0.0)) << "AddObjectToPage";
    // The library services answer from the process's databases, which an earlier test of the
    // same process may have opened.
    if (FindLibraryDatabases() == nullptr) {
        EXPECT_FALSE(w.RemoveMissingLibraryFiles(0u)) << "RemoveMissingLibraryFiles";
        EXPECT_EQ(w.RemoveMissingIndexFiles(), 0) << "RemoveMissingIndexFiles";
        EXPECT_FALSE(w.SelectLibraryFileIds(ids, 0u)) << "SelectLibraryFileIds";
        EXPECT_FALSE(w.SelectIndexFileIds(ids, 0u)) << "SelectIndexFileIds";
    }
    // Built: it runs Sync Library for the library account and answers true.
    EXPECT_TRUE(w.OnSyncPurchases(0)) << "OnSyncPurchases";
    EXPECT_FALSE(w.StartLibrarySync()) << "StartLibrarySync";
    EXPECT_FALSE(w.SetSelectedTextString(text)) << "SetSelectedTextString";
    EXPECT_FALSE(w.UpdateGlyphs(text)) << "UpdateGlyphs";
    EXPECT_FALSE(w.AddGlyph(0u, 0)) << "AddGlyph";
    EXPECT_TRUE(w.AddGlyphOfObject(nullptr)) << "AddGlyphOfObject";
    EXPECT_EQ(w.CountSelectedObjects(), 0) << "CountSelectedObjects";
    w.TailorMainMenu();
    w.RefreshMatSizeMenuForCutter();
    EXPECT_TRUE(w.AddRecentProject(path)) << "AddRecentProject";
    w.EnableObjectMenus(false, nullptr);
    w.EnablePasteItems(false);
    EXPECT_TRUE(w.ShowWelcomePage(false)) << "ShowWelcomePage: nothing to hide";
    EXPECT_TRUE(w.OnFileExport(0)) << "OnFileExport: the dialog was shown";
    EXPECT_FALSE(w.OnExportFileChosen(result)) << "OnExportFileChosen";
    EXPECT_FALSE(w.ExportByExtension(path)) << "ExportByExtension";
    EXPECT_FALSE(w.ExportSvg(path)) << "ExportSvg";
    EXPECT_FALSE(w.ExportPlt(path)) << "ExportPlt";
    EXPECT_FALSE(w.ExportGCode(path)) << "ExportGCode";
    // Built: the window runs (here without its resource, so it ends at once) and answers true.
    EXPECT_TRUE(w.OnFileBatchFcmConvert()) << "OnFileBatchFcmConvert";
    EXPECT_EQ(w.ShowLoginDialog(), 0) << "ShowLoginDialog";
    w.OnZido2Zed();
    w.OnDavIScan();
    // The recent list works without a window: cleared, then reloaded with no file, it is empty.
    EXPECT_TRUE(w.ClearRecentProjects()) << "ClearRecentProjects";
    w.OnEditCopy();
    w.OnEditCut();
    w.OnEditPaste();
    w.OnEditPasteInPlace();
    w.OnEditUndo();
    w.OnEditRedo();
    w.OnEditSelectAll();
    w.OnEditDeselectAll();
    // Without a canvas the Delete key goes nowhere; the answer is true all the same.
    EXPECT_TRUE(w.DeleteSelection()) << "DeleteSelection";
    w.OnEditPreferences(0);
    w.OnObjectMove();
    w.OnObjectRotate();
    w.OnObjectScale();
    w.OnObjectDuplicate();
    w.OnObjectDuplicateRotated();
    w.OnObjectShadowLayer();
    w.OnEffectLattice();
    w.OnEffectLineFill();
    w.OnEffectPierce();
    w.OnEffectObjectOnPath();
    w.OnEffectKnockout();
    w.OnEffectRhinestones();
    w.OnEffectTiling();
    w.OnObjectGroup();
    w.OnObjectUngroup();
    w.OnObjectSetClipPath(false);
    w.OnObjectSetMask(false);
    w.OnObjectReleaseClip();
    w.OnObjectRemoveEffects();
    w.OnObjectHide();
    w.OnObjectLock();
    w.OnObjectHideAll();
    w.OnObjectShowAll();
    w.OnLockAll();
    w.OnUnlockAll();
    w.OnFlipHorizontal();
    w.OnFlipVertical();
    w.OnAutoFit();
    w.OnPasteAutoFill();
    w.OnBringToFront();
    w.OnBringForward();
    w.OnSendBackward();
    w.OnSendToBack();
    w.OnAlignToPage();
    w.OnAlignToSelection();
    w.OnAlignLeft();
    w.OnAlignRight();
    w.OnAlignTop();
    w.OnAlignBottom();
    w.OnAlignCenters();
    w.OnAlignHorizontalCenter();
    w.OnAlignVerticalCenter();
    w.OnDistributeToPage();
    w.OnDistributeToSelection();
    w.OnDistributeToSelectionBelow();
    w.OnDistributeLeft();
    w.OnDistributeRight();
    w.OnDistributeCenterHorizontally();
    w.OnDistributeSpaceHorizontally();
    w.OnDistributeTop();
    w.OnDistributeBottom();
    w.OnDistributeCenterVertically();
    w.OnDistributeSpaceVertically();
    w.OnObjectToPath();
    w.OnBreakApart();
    w.OnMerge();
    w.OnUnion();
    w.OnIntersection();
    w.OnExclude();
    w.OnFrontMinusBack();
    w.OnBackMinusFront();
    w.OnReversePath();
    w.OnSplitPath();
    w.OnClosePath();
    w.OnStrokeToPath();
    w.OnJoinPaths();
    w.OnSimplify();
    w.OnOffsetPath();
    w.OnConvertNodeCorner();
    w.OnConvertNodeCusp();
    w.OnConvertNodeSmooth();
    w.OnConvertNodeSymmetric();
    w.OnUnjoinPaths();
    w.OnOpenPathAtNode();
    w.OnTextToPath();
    w.On3DRotate();
    w.OnArch();
    w.OnBarrelDistortion();
    w.OnBridgeWarp();
    w.OnBulge();
    w.OnCastShadow();
    w.OnDropShadow();
    w.OnPerspective();
    w.OnTitleCrawl();
    w.OnCanned();
    w.OnWave();
    w.OnWrapper();
    w.OnNest();
    w.OnSymmetricalMirror();
    w.OnPuzzleGenerator();
    w.OnQRCode();
    w.OnBarCode();
    w.OnBlackAndWhite();
    w.OnBrightnessContrast();
    w.OnGrayscale();
    w.OnHalftone();
    w.ShowLayerProperties(nullptr);
    w.OnSendLayerToPage();
    w.OnAddPage();
    w.OnDeletePage();
    w.DeletePageConfirmed(0);
    w.OnPageProperties();
    w.GoToPage(0);
    w.MovePage(0, 0);
    w.DuplicatePage();
    w.PageToNewDocument();
    w.SwitchDocument(0);
    w.MoveDocument(0, 0);
    w.RebuildPagesMenu();
    w.RebuildMatSizeMenu();
    w.SaveViewCenter();
    w.DeleteLayerSelection();
    EXPECT_FALSE(w.SelectNextObject(0)) << "SelectNextObject";
    EXPECT_FALSE(w.OnPreview(false)) << "OnPreview";
    EXPECT_FALSE(w.OnCutWith()) << "OnCutWith";
    EXPECT_FALSE(w.OnPrintToCut()) << "OnPrintToCut";
    EXPECT_FALSE(w.OnLaserCutPreview()) << "OnLaserCutPreview";
    EXPECT_FALSE(w.OnCutterSettings()) << "OnCutterSettings";
    // The manager opens (it has no window yet) and the command is done.
    EXPECT_TRUE(w.OnManageCutters()) << "OnManageCutters";
    EXPECT_FALSE(w.OnLaserCalibration()) << "OnLaserCalibration";
    EXPECT_FALSE(w.OnOriginCalibration()) << "OnOriginCalibration";
    EXPECT_FALSE(w.OnLoadMat(false)) << "OnLoadMat";
    EXPECT_FALSE(w.OnToggleMat()) << "OnToggleMat";
    EXPECT_TRUE(w.CutWithCutter(nullptr)) << "CutWithCutter";
    w.OnCutSessionEnded();
    EXPECT_EQ(w.FindPluginWindows(0u), 0) << "FindPluginWindows";
    EXPECT_FALSE(w.RunMissingDesignsDialog(nullptr)) << "RunMissingDesignsDialog";
    EXPECT_FALSE(w.ShowDownloadManager(0u)) << "ShowDownloadManager";
    EXPECT_FALSE(w.ShowAccountDownloadManager(0u)) << "ShowAccountDownloadManager";
    w.OnLibrary();
    w.OnImport();
    w.OnTraceImage();
    w.OnPlaceImage();
    w.OnShowOutlinesOnly();
    w.OnShowGrid();
    w.OnShowRulers();
    w.OnShowMatCakeCircles();
    w.OnRulerUnits(0);
    w.OnWeeding();
    w.On3DExtrude();
    w.OnSendToOlderEdition();
    w.OnTabletConnection();
    w.OnSnapToGrid();
    w.OnSnapToObjectBounds();
    w.OnSnapToObjectCenter();
    w.OnSnapToSubLayers();
    w.OnSnapToGuidelines();
    w.OnShowGuidelines(false);
    w.OnLockGuidelines(false);
    w.OnClearGuidelines();
    w.OnEditGuidelines();
    w.ToggleRegMarks();
    w.TogglePrintMargins();
    w.RefreshTemplateName();
    w.SetZoom(0.0, 0.0, 0.0);
    w.OnZoomIn();
    w.OnZoomOut();
    w.OnActualSize();
    w.OnFitToWindow(0);
    w.OnZoomSelection();
    w.RedrawCanvasWithMat();
    w.SetCurrentFont(nullptr);
    w.SetCurrentFontSize(0.0);
    EXPECT_EQ(w.AddUserFont(nullptr), -1) << "AddUserFont";
    EXPECT_EQ(w.RemoveUserFont(nullptr), -1) << "RemoveUserFont";
    EXPECT_EQ(w.InsertUserFont(nullptr), -1) << "InsertUserFont";
    EXPECT_EQ(w.AddDocumentFont(nullptr), -1) << "AddDocumentFont";
    EXPECT_EQ(w.RemoveDocumentFont(nullptr), -1) << "RemoveDocumentFont";
    w.RefreshDocumentFontList(false);
    w.SetFontSize(0.0);
    w.SetFont(nullptr, 0, 0u);
    w.SetCurrentGlyphAttributes(attributes);
    w.OnFontPreview();
    w.InstallAutoImportPlugins();
    w.SetMatSizeByCommand(0);
    w.SetMatSize(0, 0);
    w.OnProjectWritten(path, false);
    w.ContinuePendingAction();
    w.OnSaveChangesAnswer(0);
    EXPECT_FALSE(w.AskSaveChanges(0, nullptr, 0u)) << "AskSaveChanges";
    EXPECT_FALSE(w.FinishOpenProject(nullptr, 0u)) << "FinishOpenProject";
    w.OnRequiredFilesAnswer(0, nullptr, 0u);
    w.OnRevertAnswer(0);
    w.OnMissingDocumentAnswer(0);
    w.OpenProjectWork(nullptr);
    w.OpenProjectDone(nullptr);
    w.SaveProjectWork(nullptr);
    w.SaveProjectDone(nullptr);
    w.ImportFileWork(nullptr);
    w.ImportFileDone(nullptr);
    w.PlaceImageWork(nullptr);
    w.PlaceImageDone(nullptr);
    w.OnRecoveryAnswer(0);
    EXPECT_FALSE(w.CheckRecovery()) << "CheckRecovery";
    EXPECT_FALSE(w.CloseCurrentDocument()) << "CloseCurrentDocument";
    EXPECT_EQ(w.GetUserFolder(path), 0) << "GetUserFolder";
    EXPECT_TRUE(w.ReloadRecentProjects()) << "ReloadRecentProjects";
    EXPECT_EQ(w.GetRecentProjectsMenu().GetList().size(), 0u);
    w.RefreshLibraryWindow();
    w.RebuildWindowMenu();
    EXPECT_FALSE(w.OnCutterModelCommand(0u)) << "OnCutterModelCommand";
    EXPECT_FALSE(w.OnPageCommand(0u)) << "OnPageCommand";
    EXPECT_FALSE(w.OnCustomMatSizeCommand(0u)) << "OnCustomMatSizeCommand";
    EXPECT_FALSE(w.OnDocumentCommand(0u)) << "OnDocumentCommand";
    EXPECT_FALSE(w.OnRecentProjectCommand(0u, 0)) << "OnRecentProjectCommand";
    w.RebuildCutterMenu();
    w.RefreshCutWithItem();
    w.CheckAlignModeItems();
    w.CheckDistributeModeItems();
    w.CheckMatSizeItems(nullptr);
    w.CheckMaterialSizeItems(nullptr);
    w.EnableFileMenu(false);
    w.EnableEditMenu(false);
    w.EnableUndoItem(false);
    w.EnableRedoItem(false);
    w.EnableCutItem(false);
    w.EnableCopyItem(false);
    w.EnablePageMenu(false);
    w.EnableTextMenu(false);
    w.EnableViewMenu(false);
    w.EnableCutterMenu(false);
    w.EnableWindowMenu(false);
    w.EnablePathMenuItems(nullptr);
    w.EnablePathMenu(false);
    w.EnableLayerMenu();
    w.ApplySettings(false);
    EXPECT_EQ(w.RunLoginDialog(nullptr), 0) << "RunLoginDialog";
    w.RunBatchFcmDialog(nullptr);
    w.RunScanCutDialog(nullptr);
    w.RunRotatedDuplicateDialog(nullptr);
    w.RunLineFillDialog(nullptr);
    w.RunPierceDialog(nullptr);
    w.RunObjectOnPathDialog(nullptr);
    w.RunKnockoutDialog(nullptr);
    w.RunSimplifyDialog(nullptr);
    w.RunPathOffsetDialog(nullptr);
    w.RunPageDialog(nullptr);
    w.RunFxDialog(nullptr);
    w.RunImageFxDialog(nullptr);
    EXPECT_FALSE(w.PrepareCutObjects(nullptr, nullptr)) << "PrepareCutObjects";
    w.ReportCutError(0, 0, ::win::HWND());
    w.ShowCutterNotFound(0, ::win::HWND());
    w.ShowConnectionFailed(::win::HWND());
    EXPECT_EQ(w.RunCutterManagerDialog(nullptr), 0) << "RunCutterManagerDialog";
    EXPECT_EQ(w.RunCutSettingsDialog(nullptr), 0) << "RunCutSettingsDialog";
    EXPECT_EQ(w.RunCutterSettingsDialog(nullptr), 0) << "RunCutterSettingsDialog";
    EXPECT_EQ(w.RunTestCutDialog(nullptr), 0) << "RunTestCutDialog";
    EXPECT_EQ(w.RunPrintAndCutDialog(nullptr), 0) << "RunPrintAndCutDialog";
    EXPECT_EQ(w.RunLaserCalibrationDialog(nullptr), 0) << "RunLaserCalibrationDialog";
    EXPECT_EQ(w.RunCalibrationValuesDialog(nullptr), 0) << "RunCalibrationValuesDialog";
    EXPECT_EQ(w.RunCalibrateDialog(nullptr), 0) << "RunCalibrateDialog";
    EXPECT_EQ(w.RunCalibrationValuesDialog2(nullptr), 0) << "RunCalibrationValuesDialog2";
    EXPECT_EQ(w.RunSetOriginDialog(nullptr), 0) << "RunSetOriginDialog";
    EXPECT_EQ(w.RunReplaceToolDialog(nullptr), 0) << "RunReplaceToolDialog";
    w.ShowCursorPosition(0.0, 0.0);
    w.SetStatusText(nullptr);
    w.GetScrollPosition(&h, &v);
    w.SetScrollRange(0, 0);
    w.SetScrollPosition(0, 0);
    w.ApplySampledFill(nullptr, 0.0, 0.0, 0, nullptr);
    w.ApplySampledStroke(nullptr, 0, nullptr);
    w.SetTextFont(nullptr);
    w.FillMatSizeMenu(nullptr);
    w.FillMaterialSizeMenu(nullptr);
    w.FillRulerUnitsMenu(nullptr);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(WorkspaceUi, TheLowerLayersSeamsAnswerTheirEmptyForms) {
    PlainWorkspaceUi w(test_document_list());
    EXPECT_EQ(w.DocumentUnit(), 0);
    // New Project is taken even while its operation is empty; an id nothing knows is not.
    EXPECT_TRUE(w.OnCommand(57600, nullptr));
    EXPECT_FALSE(w.OnCommand(57680, nullptr));
    const std::tm now = w.LocalTime();
    EXPECT_GE(now.tm_year, 100);
    w.ReportUndoWriteFailure();
    w.ShowCutterName(CQB_WString(L"Cutter"));
    cutting::CutterWorkspaceView& view = w;
    EXPECT_EQ(view.GetCurrentDocument(), nullptr) << "the list is empty";
}

TEST_F(WorkspaceUi, TheCurrentDocumentIsTheListsCurrent) {
    PlainWorkspaceUi w(test_document_list());
    EXPECT_EQ(w.GetDataList(), test_document_list());
    EXPECT_EQ(w.GetCurrentDocument(), nullptr);
    auto document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* raw = add_current_test_document(std::move(document));
    ASSERT_TRUE(raw);
    EXPECT_EQ(w.GetCurrentDocument(), raw);
    cutting::CutterWorkspaceView& view = w;
    EXPECT_EQ(view.GetCurrentDocument(), raw);
}

// A workspace whose one part is a canvas without a window.
class CanvasOnlyWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    CQB_VemoControlMatUI* GetCanvas() override { return canvas; }
    CQB_VemoControlMatUI* canvas = nullptr;
};

TEST_F(WorkspaceUi, ZoomCommandsStepTheDocumentsZoomAboutTheViewCentre) {
    UiHarness ui;
    CanvasOnlyWorkspace w(test_document_list());
    auto made = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* document = add_current_test_document(std::move(made));
    ASSERT_TRUE(document);
    // Nothing happens without a canvas.
    document->zoom = 1;
    w.OnZoomIn();
    EXPECT_EQ(document->zoom, 1);

    CQB_VemoControlMat canvas(&w);
    w.canvas = &canvas;
    canvas.OnSize(800, 600);
    document->orientation = CQB_VemoDocument::kHorizontal;
    canvas.SetMatSize(12, 12, 1);
    struct Case {
        const char* command;
        double before;
        double after;
    };
    const Case cases[] = {
        {"in", 1, 1.1},      {"in", 0.1, 0.2},     {"out", 1, 0.9},     {"out", 0.15, 0.1},
        {"out", 0.1, 0.1},   {"actual", 3, 1},     {"set 5", 2, 5},     {"set 100", 2, 2},
        {"set 0.01", 2, 2},  {"set 0.02", 2, 0.02},
    };
    for (const Case& c : cases) {
        document->zoom = c.before;
        canvas.zoom = c.before;
        const std::string command = c.command;
        if (command == "in") {
            w.OnZoomIn();
        } else if (command == "out") {
            w.OnZoomOut();
        } else if (command == "actual") {
            w.OnActualSize();
        } else {
            w.SetZoom(std::stod(command.substr(4)), 3, 3);
        }
        EXPECT_NEAR(document->zoom, c.after, 1e-12) << c.command << " from " << c.before;
        EXPECT_NEAR(canvas.zoom, c.after, 1e-12) << c.command << " from " << c.before;
    }
    // Zoom 1 about the middle of the visible part of the mat, which stays in the middle.
    document->zoom = 2;
    canvas.zoom = 2;
    canvas.SetMatSize(12, 12, 1);
    canvas.scrollX = canvas.scrollY = 1000;
    double x = 0;
    double y = 0;
    canvas.GetVisibleCenter(&x, &y);
    w.OnActualSize();
    double px = 0;
    double py = 0;
    canvas.DocumentToClient(x, y, &px, &py);
    EXPECT_NEAR(px, 400, 1);
    EXPECT_NEAR(py, 300, 1);
    // Fit To Window: the fitted zoom about the corner.
    document->mat_width = document->mat_height = 12000;
    w.OnFitToWindow(0);
    EXPECT_DOUBLE_EQ(document->zoom, 570.0 / 1256);
    EXPECT_DOUBLE_EQ(canvas.zoom, 570.0 / 1256);
    EXPECT_EQ(canvas.scrollX, 0);
    EXPECT_EQ(canvas.scrollY, 0);
}

TEST_F(WorkspaceUi, NoWorkspaceGetsAListOfItsOwn) {
    PlainWorkspaceUi none(nullptr);
    EXPECT_EQ(none.GetDataList(), nullptr);
    EXPECT_EQ(none.GetCurrentDocument(), nullptr);
}

TEST_F(WorkspaceUi, AWorkspaceWithoutAWindowLeavesTheListToTheNext) {
    UiHarness ui;
    auto document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* raw = add_current_test_document(std::move(document));
    ASSERT_TRUE(raw);
    {
        PlainWorkspaceUi first(test_document_list());
        EXPECT_FALSE(first.GetHwnd());
    }
    EXPECT_FALSE(ui.actions_pending());
    PlainWorkspaceUi second(test_document_list());
    EXPECT_EQ(second.GetDataList(), test_document_list());
    EXPECT_EQ(second.GetCurrentDocument(), raw) << "the list and its document outlived the first";
    EXPECT_EQ(test_document_list()->documents.size(), 1u);
}

// The plot-file and G-code writers write the current page with the options they start from.
TEST_F(WorkspaceUi, ExportsTheCurrentPageAsPlotFileAndGCode) {
    TempFolder out;
    CQB_WString plt, nc;
    plt.SetUtf8(out.at("page.plt").c_str());
    nc.SetUtf8(out.at("page.nc").c_str());
    FakeWorkspace fake;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(96, 96, 192, 192);
    shape->RefreshGeometry(0);
    fake.layer().AdoptChild(std::move(shape));
    const CQB_VemoObjectExporterOptions record = CQB_VemoExportPltOptionsDialog::DefaultRecord();
    EXPECT_FALSE(tarnix::ui::WritePlt(fake, CQB_FilePath(plt.c_str()), record)) << "no cutting services";
    VisibleObjectsServices services;
    SetExportCutServices(&services);
    EXPECT_TRUE(tarnix::ui::WritePlt(fake, CQB_FilePath(plt.c_str()), record));
    EXPECT_TRUE(fake.ExportGCode(CQB_FilePath(nc.c_str())));
    SetExportCutServices(nullptr);
    EXPECT_EQ(out.read("page.plt").rfind("IN;VS32,1;PW0.350,1;P0;PU1016,", 0), 0u)
        << out.read("page.plt");
    EXPECT_NE(out.read("page.nc").find("G01 Z0.000 F1000\r\n"), std::string::npos);
}

// Exporting by extension writes every design-exporter type from the saved export choices.
TEST_F(WorkspaceUi, ExportsByExtensionThroughTheDesignExporter) {
    const CQB_AppSettingsValues saved = GetAppSettings();
    static_cast<CQB_AppSettingsValues&>(GetAppSettings()).export_dpi = 150;
    static_cast<CQB_AppSettingsValues&>(GetAppSettings()).export_bg_transparent = true;
    TempFolder out;
    FakeWorkspace fake;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(96, 96, 192, 192);
    shape->RefreshGeometry(0);
    fake.layer().AdoptChild(std::move(shape));
    VisibleObjectsServices services;
    SetExportCutServices(&services);
    struct Case {
        const char* name;
        bool written;
        std::string magic;
    };
    const Case cases[] = {
        {"page.png", true, "\x89PNG"},     {"page.jpg", true, "\xFF\xD8\xFF"},
        {"page.bmp", true, "BM"},          {"page.tif", true, "II*"},
        {"page.svg", true, "<?xml"},       {"page.pdf", true, "%PDF"},
        {"page.fcm", true, "#FCM"},        {"page.doc", false, ""},
    };
    auto path_of = [&](const char* name) {
        CQB_WString wide;
        wide.SetUtf8(out.at(name).c_str());
        return CQB_FilePath(wide.c_str());
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fake.ExportByExtension(path_of(c.name)), c.written) << c.name;
        EXPECT_EQ(std::filesystem::exists(out.at(c.name)), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(out.read(c.name).rfind(c.magic, 0), 0u) << c.name;
        }
    }
    // The picture at the saved dpi: the mat's width in inches times 150, from the PNG header.
    const std::string png = out.read("page.png");
    ASSERT_GT(png.size(), 24u);
    const std::uint32_t width = (std::uint32_t(std::uint8_t(png[16])) << 24) |
                                (std::uint32_t(std::uint8_t(png[17])) << 16) |
                                (std::uint32_t(std::uint8_t(png[18])) << 8) | std::uint8_t(png[19]);
    const double mat_inches = (fake.document().orientation == CQB_VemoDocument::kVertical
                                   ? fake.document().mat_width
                                   : fake.document().mat_height) /
                              1000.0;
    EXPECT_NEAR(width, mat_inches * 150, 1.0);
    // The plain SVG export takes the writer's own dpi, not the saved one.
    EXPECT_TRUE(fake.ExportSvg(path_of("plain.svg")));
    EXPECT_EQ(out.read("plain.svg"), [&] {
        CQB_VemoObjectExporterOptions record =
            CQB_VemoObjectExporterOptions::ForSvgDpiSetting(GetAppSettings().svg_dpi);
        CQB_VemoObjectExporterSvg writer;
        EXPECT_TRUE(writer.Export(&fake.document(), &fake.page(), path_of("direct.svg"), &record));
        return out.read("direct.svg");
    }());
    SetExportCutServices(nullptr);
    static_cast<CQB_AppSettingsValues&>(GetAppSettings()) = saved;
}

TEST_F(WorkspaceUi, ImportsAPlotFileOntoTheCurrentPageOrLeavesItAlone) {
    TempFolder in;
    in.write("good.plt", "IN;PU0,0;PD1016,0,1016,1016;");
    in.write("empty.plt", "IN;SP1;");
    CQB_WString good, empty;
    good.SetUtf8(in.at("good.plt").c_str());
    empty.SetUtf8(in.at("empty.plt").c_str());
    FakeWorkspace fake;
    const auto& top = fake.page().GetRoot()->children;
    const std::size_t before = top.size();
    EXPECT_FALSE(fake.ImportPlotFile(CQB_FilePath(empty.c_str())));
    EXPECT_FALSE(fake.called("AddObjectToPage 0x10 0 0"));
    EXPECT_EQ(top.size(), before);
    EXPECT_TRUE(fake.history().empty());
    ASSERT_TRUE(fake.ImportPlotFile(CQB_FilePath(good.c_str())));
    // Placed where the file puts it.
    EXPECT_EQ(fake.count("AddObjectToPage 0x10 0 0"), 1);
    ASSERT_EQ(top.size(), before + 1);
    ASSERT_EQ(fake.history().size(), 1u);
    EXPECT_EQ(top.back()->name.ToStdWString(), L"good.plt");
}

TEST_F(WorkspaceUi, TheFakeMakesItsDocumentCurrentAndTakesItAway) {
    {
        FakeWorkspace fake;
        ASSERT_EQ(test_document_list()->documents.size(), 1u);
        EXPECT_EQ(fake.GetCurrentDocument(), &fake.document());
        EXPECT_EQ(fake.document().pages.size(), 1u);
        EXPECT_EQ(fake.layer().parent, static_cast<CQB_VemoObject*>(fake.page().GetRoot()));
    }
    EXPECT_TRUE(test_document_list()->documents.empty());
    EXPECT_EQ(test_document_list()->GetCurrentDocument(), nullptr);
}

}  // namespace
}  // namespace tarnix::test
