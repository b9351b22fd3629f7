// The workspace's command map: the ranges of items made at run time, then the fixed ids.
#include "resources/command_ids.h"
#include "ui/mainwindow/workspace_ui.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/files/cloud_services.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/page/selection_list.h"
#include "formats/project/plyx.h"
#include "framework/controls/address_opener.h"
#include "framework/dialogs/message_box.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/dialogs/layers/layers_ui.h"

CQB_WString& CustomMatSizeName() {
    static CQB_WString name;
    return name;
}

namespace {

// The index of `id` in the range of `count` ids from `first`; -1 outside it.
long index_in(unsigned id, unsigned first, std::size_t count) {
    if (id < first || id - first >= count) {
        return -1;
    }
    return static_cast<long>(id - first);
}

// A recent entry is dropped only when there is nothing left to open: a refused or cancelled open
// of a readable project keeps it.
bool project_is_gone(const CQB_FilePath& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path.GetPathUtf8(), error)) {
        return true;
    }
    CQB_VemoPlyxReader reader;
    return !reader.ProbeFile(path);
}

CQB_VemoLayersUI& layers(CQB_VemoWorkspaceUI& workspace) {
    return *workspace.GetLayersUI();
}

// The canvas picks the objects of the same fill or stroke; the window then hears of the new
// selection.
void select_same(CQB_VemoWorkspaceUI& workspace, bool fill) {
    CQB_VemoControlMatUI* canvas = workspace.GetCanvas();
    CQB_VemoSelectionList* selection = CurrentSelectionOf(workspace.GetCurrentDocument());
    if (!canvas || !selection) {
        return;
    }
    fill ? canvas->SelectSameFill() : canvas->SelectSameStroke();
    workspace.OnSelectionChanged(selection, 0);
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnCommand(int command_id, ::win::MSG* msg) {
    // A dismissed context menu sends 0.
    if (command_id == 0) {
        return false;
    }
    const unsigned id = static_cast<unsigned>(command_id);
    const ::win::LPARAM lparam = msg != nullptr ? msg->lParam : 0;
    if (OnCutterModelCommand(id) || OnPageCommand(id) || OnCustomMatSizeCommand(id) ||
        OnDocumentCommand(id) || OnRecentProjectCommand(id, lparam)) {
        return true;
    }
    using W = CQB_VemoWorkspaceUI;
    struct Entry {
        unsigned id;
        void (*run)(W&);
    };
    static const Entry kTable[] = {
        // File.
        {tarnix::cmd::kFileSaveProjectAs, [](W& w) { w.OnFileSaveAs(); }},
        {tarnix::cmd::kFileImport, [](W& w) { w.OnImport(); }},
        {tarnix::cmd::kFileTraceImage, [](W& w) { w.OnTraceImage(); }},
        {tarnix::cmd::kFileExport, [](W& w) { w.OnFileExport(0); }},
        {tarnix::cmd::kFilePlaceImage, [](W& w) { w.OnPlaceImage(); }},
        {tarnix::cmd::kFileShareAndGetShapesGetShapes, [](W& w) { w.ShowStoreWindow(); }},
        {tarnix::cmd::kFileSendToOlderEdition, [](W& w) { w.OnSendToOlderEdition(); }},
        {tarnix::cmd::kFileShareAndGetShapesSyncPurchases, [](W& w) { w.OnSyncPurchases(240); }},
        {tarnix::cmd::kFileFcmBatchConvert, [](W& w) { w.OnFileBatchFcmConvert(); }},
        {tarnix::cmd::kFileZido2zed, [](W& w) { w.OnZido2Zed(); }},
        {tarnix::cmd::kFileShareAndGetShapesLogin, [](W& w) { w.ShowLoginDialog(); }},
        {tarnix::cmd::kFileCloseAllProjects, [](W& w) { w.OnFileCloseAll(); }},
        {tarnix::cmd::kFileRevert, [](W& w) { w.OnFileRevert(); }},
        {tarnix::cmd::kFileQuickExportSvg, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportSvg); }},
        {tarnix::cmd::kFileQuickExportPdf, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportPdf); }},
        {tarnix::cmd::kFileQuickExportPicture, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportPicture); }},
        {tarnix::cmd::kFileQuickExportFcm, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportFcm); }},
        {tarnix::cmd::kFileNewProject, [](W& w) { w.OnFileNew(); }},
        {tarnix::cmd::kFileOpenProject, [](W& w) { w.OnFileOpen(); }},
        {tarnix::cmd::kFileCloseProject, [](W& w) { w.OnFileClose(); }},
        {tarnix::cmd::kFileSaveProject, [](W& w) { w.OnFileSave(); }},
        // Edit.
        {tarnix::cmd::kEditPreferences, [](W& w) { w.OnEditPreferences(0); }},
        {tarnix::cmd::kEditSelectAll, [](W& w) { w.OnEditSelectAll(); }},
        {tarnix::cmd::kEditDeselectAll, [](W& w) { w.OnEditDeselectAll(); }},
        {tarnix::cmd::kEditSelectSameFill, [](W& w) { select_same(w, true); }},
        {tarnix::cmd::kEditSelectSameStroke, [](W& w) { select_same(w, false); }},
        {tarnix::cmd::kEditCopy, [](W& w) { w.OnEditCopy(); }},
        {tarnix::cmd::kEditCut, [](W& w) { w.OnEditCut(); }},
        {tarnix::cmd::kEditPaste, [](W& w) { w.OnEditPaste(); }},
        {tarnix::cmd::kEditUndo, [](W& w) { w.OnEditUndo(); }},
        {tarnix::cmd::kEditRedo, [](W& w) { w.OnEditRedo(); }},
        // Object.
        {tarnix::cmd::kObjectGroup, [](W& w) { w.OnObjectGroup(); }},
        {tarnix::cmd::kObjectUngroup, [](W& w) { w.OnObjectUngroup(); }},
        {tarnix::cmd::kObjectHide, [](W& w) { w.OnObjectHide(); }},
        {tarnix::cmd::kObjectLock, [](W& w) { w.OnObjectLock(); }},
        {tarnix::cmd::kObjectShowAll, [](W& w) { w.OnObjectShowAll(); }},
        {tarnix::cmd::kObjectUnlockAll, [](W& w) { w.OnUnlockAll(); }},
        {tarnix::cmd::kObjectTransformMove, [](W& w) { w.OnObjectMove(); }},
        {tarnix::cmd::kObjectTransformRotate, [](W& w) { w.OnObjectRotate(); }},
        {tarnix::cmd::kObjectTransformScale, [](W& w) { w.OnObjectScale(); }},
        {tarnix::cmd::kObjectBreakApart, [](W& w) { w.OnBreakApart(); }},
        {tarnix::cmd::kObjectArrangeBringToFront, [](W& w) { w.OnBringToFront(); }},
        {tarnix::cmd::kObjectArrangeSendBackward, [](W& w) { w.OnSendBackward(); }},
        {tarnix::cmd::kObjectArrangeSendToBack, [](W& w) { w.OnSendToBack(); }},
        {tarnix::cmd::kObjectArrangeBringForward, [](W& w) { w.OnBringForward(); }},
        {tarnix::cmd::kObjectMerge, [](W& w) { w.OnMerge(); }},
        {tarnix::cmd::kObjectDuplicate, [](W& w) { w.OnObjectDuplicate(); }},
        {tarnix::cmd::kObjectTransformFlipHorizontalMirror, [](W& w) { w.OnFlipHorizontal(); }},
        {tarnix::cmd::kObjectTransformFlipVertical, [](W& w) { w.OnFlipVertical(); }},
        {tarnix::cmd::kObjectTransformAutoFit, [](W& w) { w.OnAutoFit(); }},
        {tarnix::cmd::kObjectDuplicateRotated, [](W& w) { w.OnObjectDuplicateRotated(); }},
        {tarnix::cmd::kObjectAlignmentAlignLeft, [](W& w) { w.OnAlignLeft(); }},
        {tarnix::cmd::kObjectAlignmentAlignRight, [](W& w) { w.OnAlignRight(); }},
        {tarnix::cmd::kObjectAlignmentAlignTop, [](W& w) { w.OnAlignTop(); }},
        {tarnix::cmd::kObjectAlignmentAlignBottom, [](W& w) { w.OnAlignBottom(); }},
        {tarnix::cmd::kObjectAlignmentAlignCenters, [](W& w) { w.OnAlignCenters(); }},
        {tarnix::cmd::kObjectAlignmentAlignHorizontalCenter, [](W& w) { w.OnAlignHorizontalCenter(); }},
        {tarnix::cmd::kObjectAlignmentAlignVerticalCenter, [](W& w) { w.OnAlignVerticalCenter(); }},
        {tarnix::cmd::kObjectDistributeDistributeToPage, [](W& w) { w.OnDistributeToPage(); }},
        {tarnix::cmd::kObjectDistributeDistributeToSelection, [](W& w) { w.OnDistributeToSelection(); }},
        {tarnix::cmd::kObjectDistributeDistributeLeft, [](W& w) { w.OnDistributeLeft(); }},
        {tarnix::cmd::kObjectDistributeDistributeRight, [](W& w) { w.OnDistributeRight(); }},
        {tarnix::cmd::kObjectDistributeDistributeCenterHorizontally, [](W& w) { w.OnDistributeCenterHorizontally(); }},
        {tarnix::cmd::kObjectDistributeDistributeSpaceHorizontally, [](W& w) { w.OnDistributeSpaceHorizontally(); }},
        {tarnix::cmd::kObjectDistributeDistributeTop, [](W& w) { w.OnDistributeTop(); }},
        {tarnix::cmd::kObjectDistributeDistributeCenterVertically, [](W& w) { w.OnDistributeCenterVertically(); }},
        {tarnix::cmd::kObjectDistributeDistributeBottom, [](W& w) { w.OnDistributeBottom(); }},
        {tarnix::cmd::kObjectDistributeDistributeSpaceVertically, [](W& w) { w.OnDistributeSpaceVertically(); }},
        {tarnix::cmd::kObjectDistributeDistributeToSelectionBelow, [](W& w) { w.OnDistributeToSelectionBelow(); }},
        {tarnix::cmd::kObjectAlignmentAlignToPage, [](W& w) { w.OnAlignToPage(); }},
        {tarnix::cmd::kObjectAlignmentAlignToSelection, [](W& w) { w.OnAlignToSelection(); }},
        {tarnix::cmd::kObjectRemoveEffects, [](W& w) { w.OnObjectRemoveEffects(); }},
        {tarnix::cmd::kObjectReleaseClipPath, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {tarnix::cmd::kObjectSetMask, [](W& w) { w.OnObjectSetMask(true); w.RefreshStyleSection(); }},
        {tarnix::cmd::kObjectReleaseMask, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {tarnix::cmd::kObjectSetClipPath, [](W& w) { w.OnObjectSetClipPath(true); w.RefreshStyleSection(); }},
        // Path.
        {tarnix::cmd::kPathUnion, [](W& w) { w.OnUnion(); }},
        {tarnix::cmd::kPathIntersection, [](W& w) { w.OnIntersection(); }},
        {tarnix::cmd::kPathSimplify, [](W& w) { w.OnSimplify(); }},
        {tarnix::cmd::kPathFrontMinusBack, [](W& w) { w.OnFrontMinusBack(); }},
        {tarnix::cmd::kPathBackMinusFront, [](W& w) { w.OnBackMinusFront(); }},
        {tarnix::cmd::kPathExclude, [](W& w) { w.OnExclude(); }},
        {tarnix::cmd::kPathObjectToPath, [](W& w) { w.OnObjectToPath(); }},
        {tarnix::cmd::kPathReversePath, [](W& w) { w.OnReversePath(); }},
        {tarnix::cmd::kPathSplitPath, [](W& w) { w.OnSplitPath(); }},
        {tarnix::cmd::kPathClosePath, [](W& w) { w.OnClosePath(); }},
        {tarnix::cmd::kPathJoinPaths, [](W& w) { w.OnJoinPaths(); }},
        {tarnix::cmd::kPathOffsetPath, [](W& w) { w.OnOffsetPath(); }},
        {tarnix::cmd::kPathStrokeToPath, [](W& w) { w.OnStrokeToPath(); }},
        // Layer.
        {tarnix::cmd::kLayerDeleteCurrentLayer, [](W& w) { layers(w).DeleteCurrentLayer(); }},
        {tarnix::cmd::kLayerAddLayerFolder, [](W& w) { layers(w).AddLayerFolder(); }},
        {tarnix::cmd::kLayerLayerProperties, [](W& w) { layers(w).LayerProperties(nullptr); }},
        {tarnix::cmd::kLayerDuplicateCurrentLayer, [](W& w) { layers(w).DuplicateLayers(); }},
        {tarnix::cmd::kLayerRaiseLayer, [](W& w) { w.OnBringForward(); }},
        {tarnix::cmd::kLayerLowerLayer, [](W& w) { w.OnSendBackward(); }},
        {tarnix::cmd::kLayerLayerToTop, [](W& w) { w.OnBringToFront(); }},
        {tarnix::cmd::kLayerLayerToBottom, [](W& w) { w.OnSendToBack(); }},
        {tarnix::cmd::kLayerShowAllLayers, [](W& w) { layers(w).ShowAll(true); }},
        {tarnix::cmd::kLayerHideAllLayers, [](W& w) { layers(w).ShowAll(false); }},
        {tarnix::cmd::kLayerToggleAllLayers, [](W& w) { layers(w).ToggleAllVisible(); }},
        {tarnix::cmd::kLayerLockAllLayers, [](W& w) { layers(w).LockAll(true); }},
        {tarnix::cmd::kLayerUnlockAllLayers, [](W& w) { layers(w).LockAll(false); }},
        {tarnix::cmd::kLayerToggleAllLayersLocked, [](W& w) { layers(w).ToggleAllLocked(); }},
        {tarnix::cmd::kLayerRemoveEmptyLayers, [](W& w) { layers(w).RemoveEmptyLayers(); }},
        // Page.
        {tarnix::cmd::kPageAddPage, [](W& w) { w.OnAddPage(); }},
        {tarnix::cmd::kPageDeletePage, [](W& w) { w.OnDeletePage(); }},
        {tarnix::cmd::kPagePageProperties, [](W& w) { w.OnPageProperties(); }},
        // Effects.
        {tarnix::cmd::kEffectsRhinestones, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectRhinestones(); }},
        {tarnix::cmd::kEffectsLattice, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectLattice(); }},
        {tarnix::cmd::kEffectsShadowLayerContourCut, [](W& w) { w.OnObjectShadowLayer(); }},
        {tarnix::cmd::kEffectsWeeding, [](W& w) { w.OnWeeding(); }},
        {tarnix::cmd::kEffects3dExtrude, [](W& w) { w.On3DExtrude(); }},
        {tarnix::cmd::kEffectsTiling, [](W& w) { w.OnEffectTiling(); }},
        {tarnix::cmd::kEffectsBridge, [](W&) {}},
        {tarnix::cmd::kEffectsPuzzleGenerator, [](W& w) { w.OnPuzzleGenerator(); }},
        {tarnix::cmd::kEffectsPerspective, [](W& w) { w.OnPerspective(); }},
        {tarnix::cmd::kEffectsWave, [](W& w) { w.OnWave(); }},
        {tarnix::cmd::kEffectsSphericalMap, [](W&) {}},
        {tarnix::cmd::kEffectsCanned, [](W& w) { w.OnCanned(); }},
        {tarnix::cmd::kEffectsTitleCrawl, [](W& w) { w.OnTitleCrawl(); }},
        {tarnix::cmd::kEffectsWrapper, [](W& w) { w.OnWrapper(); }},
        {tarnix::cmd::kEffectsRandomEdge, [](W&) {}},
        {tarnix::cmd::kEffects3dRotate, [](W& w) { w.On3DRotate(); }},
        {tarnix::cmd::kEffectsBulge, [](W& w) { w.OnBulge(); }},
        {tarnix::cmd::kEffectsArch, [](W& w) { w.OnArch(); }},
        {tarnix::cmd::kEffectsBarrelDistortion, [](W& w) { w.OnBarrelDistortion(); }},
        {tarnix::cmd::kEffectsLineFill, [](W& w) { w.OnEffectLineFill(); }},
        {tarnix::cmd::kEffectsPierce, [](W& w) { w.OnEffectPierce(); }},
        {tarnix::cmd::kEffectsKnockout, [](W& w) { w.OnEffectKnockout(); }},
        {tarnix::cmd::kEffectsObjectOnPath, [](W& w) { w.OnEffectObjectOnPath(); }},
        {tarnix::cmd::kEffectsImageFiltersBlackWhite, [](W& w) { w.OnBlackAndWhite(); }},
        {tarnix::cmd::kEffectsImageFiltersBrightnessContrast, [](W& w) { w.OnBrightnessContrast(); }},
        {tarnix::cmd::kEffectsImageFiltersGrayscale, [](W& w) { w.OnGrayscale(); }},
        {tarnix::cmd::kEffectsImageFiltersSepia, [](W&) {}},
        {tarnix::cmd::kEffectsImageFiltersHalftone, [](W& w) { w.OnHalftone(); }},
        {tarnix::cmd::kEffectsBridgeWarp, [](W& w) { w.OnBridgeWarp(); }},
        {tarnix::cmd::kEffectsDropShadow, [](W& w) { w.OnDropShadow(); }},
        {tarnix::cmd::kEffectsCastShadow, [](W& w) { w.OnCastShadow(); }},
        {tarnix::cmd::kEffectsNest, [](W& w) { w.OnNest(); }},
        {tarnix::cmd::kEffectsBorderWizard, [](W&) {}},
        {tarnix::cmd::kEffectsQrCode, [](W& w) { w.OnQRCode(); }},
        {tarnix::cmd::kEffectsBarcode, [](W& w) { w.OnBarCode(); }},
        {tarnix::cmd::kEffectsSymmetricalMirror, [](W& w) { w.OnSymmetricalMirror(); }},
        // Text.
        {tarnix::cmd::kTextFontPreview, [](W& w) { w.OnFontPreview(); }},
        // View.
        {tarnix::cmd::kViewZoomIn, [](W& w) { w.OnZoomIn(); }},
        {tarnix::cmd::kViewZoomOut, [](W& w) { w.OnZoomOut(); }},
        {tarnix::cmd::kViewFitToWindow, [](W& w) { w.OnFitToWindow(0); }},
        {tarnix::cmd::kViewActualSize, [](W& w) { w.OnActualSize(); }},
        {tarnix::cmd::kViewShowOutlinesOnly, [](W& w) { w.OnShowOutlinesOnly(); }},
        {tarnix::cmd::kViewShowGrid, [](W& w) { w.OnShowGrid(); }},
        {tarnix::cmd::kViewGridOptions, [](W& w) { w.ShowGridOptions(); }},
        {tarnix::cmd::kViewShowMatCakeCircles, [](W& w) { w.OnShowMatCakeCircles(); }},
        {tarnix::cmd::kViewRulerUnitsInchesInch, [](W& w) { w.OnRulerUnits(tarnix::cmd::kViewRulerUnitsInchesInch); }},
        {tarnix::cmd::kViewRulerUnitsCentimetersCm, [](W& w) { w.OnRulerUnits(tarnix::cmd::kViewRulerUnitsCentimetersCm); }},
        {tarnix::cmd::kViewRulerUnitsMillimetersMm, [](W& w) { w.OnRulerUnits(tarnix::cmd::kViewRulerUnitsMillimetersMm); }},
        {tarnix::cmd::kViewZoomSelection, [](W& w) { w.OnZoomSelection(); }},
        {tarnix::cmd::kViewSnapToObjectsBounds, [](W& w) { w.OnSnapToObjectBounds(); }},
        {tarnix::cmd::kViewSnapToObjectsCenter, [](W& w) { w.OnSnapToObjectCenter(); }},
        {tarnix::cmd::kViewSnapToObjectsSubLayers, [](W& w) { w.OnSnapToSubLayers(); }},
        {tarnix::cmd::kViewSnapToGrid, [](W& w) { w.OnSnapToGrid(); }},
        {tarnix::cmd::kViewGuidelinesShowGuidelines, [](W& w) { w.OnShowGuidelines(true); }},
        {tarnix::cmd::kViewGuidelinesHideGuidelines, [](W& w) { w.OnShowGuidelines(false); }},
        {tarnix::cmd::kViewGuidelinesLockGuidelines, [](W& w) { w.OnLockGuidelines(true); }},
        {tarnix::cmd::kViewGuidelinesUnlockGuidelines, [](W& w) { w.OnLockGuidelines(false); }},
        {tarnix::cmd::kViewGuidelinesClearGuidelines, [](W& w) { w.OnClearGuidelines(); }},
        {tarnix::cmd::kViewGuidelinesEditGuidelines, [](W& w) { w.OnEditGuidelines(); }},
        {tarnix::cmd::kViewSnapToGuidelines, [](W& w) { w.OnSnapToGuidelines(); }},
        // Cutter.
        {tarnix::cmd::kCutterCutWith, [](W& w) { w.OnCutWith(); }},
        {tarnix::cmd::kCutterPreview, [](W& w) { w.OnPreview(GetAppSettings().show_preview_nodes); }},
        {tarnix::cmd::kCutterLaserCalibrationSetup, [](W& w) { w.OnLaserCalibration(); }},
        {tarnix::cmd::kCutterPrint2Cut, [](W& w) { w.OnPrintToCut(); }},
        {tarnix::cmd::kCutterLaserCutPreview, [](W& w) { w.OnLaserCutPreview(); }},
        {tarnix::cmd::kCutterManageCutters, [](W& w) { w.OnManageCutters(); }},
        {tarnix::cmd::kCutterTabletConnection, [](W& w) { w.OnTabletConnection(); }},
        {tarnix::cmd::kCutterOriginCalibrationSetup, [](W& w) { w.OnOriginCalibration(); }},
        {tarnix::cmd::kCutterLoadMat, [](W& w) { w.OnLoadMat(true); }},
        {tarnix::cmd::kCutterUnloadMat, [](W& w) { w.OnLoadMat(false); }},
        {tarnix::cmd::kCutterMyCutterCutterSettings, [](W& w) { w.OnCutterSettings(); }},
        // Help.
        {tarnix::cmd::kHelpInstallAutoImportPlugins, [](W& w) { w.InstallAutoImportPlugins(); }},
        // Context menus, utility menus and keys.
        {tarnix::cmd::kWindowShapesLibrary, [](W& w) { w.OnLibrary(); }},
        {tarnix::cmd::kViewShowRulers, [](W& w) { w.OnShowRulers(); }},
        {tarnix::cmd::kLayerSendLayerToPage, [](W& w) { w.OnSendLayerToPage(); }},
        {tarnix::cmd::kLayerUnused1, [](W&) {}},
        {tarnix::cmd::kLayerUnused2, [](W&) {}},
        {tarnix::cmd::kLayerUnused3, [](W&) {}},
        {tarnix::cmd::kLayerUnused4, [](W&) {}},
        {tarnix::cmd::kPathObjectToPathContext, [](W& w) { w.OnObjectToPath(); }},
        {tarnix::cmd::kCutterLoadUnloadMat, [](W& w) { w.OnToggleMat(); }},
        {tarnix::cmd::kObjectHideAll, [](W& w) { w.OnObjectHideAll(); }},
        {tarnix::cmd::kObjectLockAll, [](W& w) { w.OnLockAll(); }},
        {tarnix::cmd::kFileDavIScan, [](W& w) { w.OnDavIScan(); }},
        {tarnix::cmd::kFileDavWebshop, [](W& w) { w.OpenMakerWebShop(); }},
    };
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [id](const Entry& e) { return e.id == id; });
    if (found == std::end(kTable)) {
        return false;
    }
    found->run(*this);
    return true;
}

bool CQB_VemoWorkspaceUI::OnCutterModelCommand(unsigned command_id) {
    return SelectCutterById(command_id);
}

bool CQB_VemoWorkspaceUI::OnPageCommand(unsigned command_id) {
    const long n = index_in(command_id, kFirstPageCommand,
                            static_cast<std::size_t>(page_menu_items_));
    if (n < 0) {
        return false;
    }
    GoToPage(static_cast<int>(n));
    return true;
}

bool CQB_VemoWorkspaceUI::OnCustomMatSizeCommand(unsigned command_id) {
    CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    const long n = index_in(command_id, kFirstCustomMatCommand, list ? list->entries.size() : 0);
    if (n < 0) {
        return false;
    }
    if (const CQB_VemoCustomMatSize* entry = list->entries[static_cast<std::size_t>(n)].get()) {
        CustomMatSizeName() = entry->name;
        GetAppSettings().last_mat_custom = entry->name;
        SetMatSize(entry->width, entry->height);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnDocumentCommand(unsigned command_id) {
    CQB_VemoDataList* documents = GetDataList();
    const long n =
        index_in(command_id, kFirstDocumentCommand, documents ? documents->documents.size() : 0);
    if (n < 0) {
        return false;
    }
    if (CQB_VemoDocument* document = documents->documents[static_cast<std::size_t>(n)].get()) {
        SaveViewCenter();
        documents->SetCurrentDocument(document);
        ActivateCurrentDocument(2);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnRecentProjectCommand(unsigned command_id, ::win::LPARAM) {
    const int command = static_cast<int>(command_id);
    const CQB_FilePath* entry = recent_projects_.GetByCommand(command);
    if (entry == nullptr) {
        return false;
    }
    // Opening adds the project to the list again, which moves the entries: work on a copy.
    const CQB_FilePath project(*entry);
    if (project.GetKind() != CQB_FilePath::kLocal) {
        open_cloud_project(project);
        return true;
    }
    if (!OpenProjectRequest(project, 0) && project_is_gone(project)) {
        recent_projects_.RemoveByCommand(command);
    }
    return true;
}

void CQB_VemoWorkspaceUI::open_cloud_project(const CQB_FilePath& project) {
    CQB_CloudServiceSet& services = CloudServices();
    services.ClearAllHandlers();
    CQB_CloudService* service = services.GetServiceFor(project);
    if (service == nullptr) {
        return;
    }
    if (service->IsConnected()) {
        service->FetchFile(project, [this](const CQB_FilePath& fetched, bool failed) {
            OnCloudProjectDownloaded(fetched, failed);
        });
        return;
    }
    // The user chooses the item again once the drive is connected.
    pending_cloud_project_.Assign(project);
    service->SetMode(3);
    service->Connect([] {});
}

void CQB_VemoWorkspaceUI::OnCloudProjectDownloaded(const CQB_FilePath& fetched, bool failed) {
    if (failed) {
        ShowDownloadFailed();
        return;
    }
    OpenProjectRequest(fetched, 0);
}

void CQB_VemoWorkspaceUI::ShowDownloadFailed() {
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kDownloadFailedString);
}

CQB_VemoLayersUI* CQB_VemoWorkspaceUI::GetLayersUI() {
    if (!layers_ui_) {
        layers_ui_ = std::make_unique<CQB_VemoLayersUI>(*this);
    }
    return layers_ui_.get();
}

void CQB_VemoWorkspaceUI::OpenMakerWebShop() {
    OpenAddressOutside(kMakerWebShopAddress);
}
