// The Object, Path and Effects menus' commands.
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {
namespace {

// The icons of the Path menu's five combining items, in their order.
constexpr unsigned kPathIcons = 325;

}  // namespace

void CommandModules::arrange(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kObjectGroup, [](W& w) { w.OnObjectGroup(); }},
        {cmd::kObjectUngroup, [](W& w) { w.OnObjectUngroup(); }},
        {cmd::kObjectHide, [](W& w) { w.OnObjectHide(); }},
        {cmd::kObjectLock, [](W& w) { w.OnObjectLock(); }},
        {cmd::kObjectShowAll, [](W& w) { w.OnObjectShowAll(); }},
        {cmd::kObjectUnlockAll, [](W& w) { w.OnUnlockAll(); }},
        {cmd::kObjectTransformMove, [](W& w) { w.OnObjectMove(); }},
        {cmd::kObjectTransformRotate, [](W& w) { w.OnObjectRotate(); }},
        {cmd::kObjectTransformScale, [](W& w) { w.OnObjectScale(); }},
        {cmd::kObjectBreakApart, [](W& w) { w.OnBreakApart(); }},
        {cmd::kObjectArrangeBringToFront, [](W& w) { w.OnBringToFront(); }},
        {cmd::kObjectArrangeSendBackward, [](W& w) { w.OnSendBackward(); }},
        {cmd::kObjectArrangeSendToBack, [](W& w) { w.OnSendToBack(); }},
        {cmd::kObjectArrangeBringForward, [](W& w) { w.OnBringForward(); }},
        {cmd::kObjectMerge, [](W& w) { w.OnMerge(); }},
        {cmd::kObjectDuplicate, [](W& w) { w.OnObjectDuplicate(); }},
        {cmd::kObjectTransformFlipHorizontalMirror, [](W& w) { w.OnFlipHorizontal(); }},
        {cmd::kObjectTransformFlipVertical, [](W& w) { w.OnFlipVertical(); }},
        {cmd::kObjectTransformAutoFit, [](W& w) { w.OnAutoFit(); }},
        {cmd::kObjectDuplicateRotated, [](W& w) { w.OnObjectDuplicateRotated(); }},
        {cmd::kObjectAlignmentAlignLeft, [](W& w) { w.OnAlignLeft(); }},
        {cmd::kObjectAlignmentAlignRight, [](W& w) { w.OnAlignRight(); }},
        {cmd::kObjectAlignmentAlignTop, [](W& w) { w.OnAlignTop(); }},
        {cmd::kObjectAlignmentAlignBottom, [](W& w) { w.OnAlignBottom(); }},
        {cmd::kObjectAlignmentAlignCenters, [](W& w) { w.OnAlignCenters(); }},
        {cmd::kObjectAlignmentAlignHorizontalCenter, [](W& w) { w.OnAlignHorizontalCenter(); }},
        {cmd::kObjectAlignmentAlignVerticalCenter, [](W& w) { w.OnAlignVerticalCenter(); }},
        {cmd::kObjectDistributeDistributeToPage, [](W& w) { w.OnDistributeToPage(); }},
        {cmd::kObjectDistributeDistributeToSelection, [](W& w) { w.OnDistributeToSelection(); }},
        {cmd::kObjectDistributeDistributeLeft, [](W& w) { w.OnDistributeLeft(); }},
        {cmd::kObjectDistributeDistributeRight, [](W& w) { w.OnDistributeRight(); }},
        {cmd::kObjectDistributeDistributeCenterHorizontally, [](W& w) { w.OnDistributeCenterHorizontally(); }},
        {cmd::kObjectDistributeDistributeSpaceHorizontally, [](W& w) { w.OnDistributeSpaceHorizontally(); }},
        {cmd::kObjectDistributeDistributeTop, [](W& w) { w.OnDistributeTop(); }},
        {cmd::kObjectDistributeDistributeCenterVertically, [](W& w) { w.OnDistributeCenterVertically(); }},
        {cmd::kObjectDistributeDistributeBottom, [](W& w) { w.OnDistributeBottom(); }},
        {cmd::kObjectDistributeDistributeSpaceVertically, [](W& w) { w.OnDistributeSpaceVertically(); }},
        {cmd::kObjectDistributeDistributeToSelectionBelow, [](W& w) { w.OnDistributeToSelectionBelow(); }},
        {cmd::kObjectAlignmentAlignToPage, [](W& w) { w.OnAlignToPage(); }},
        {cmd::kObjectAlignmentAlignToSelection, [](W& w) { w.OnAlignToSelection(); }},
        {cmd::kObjectRemoveEffects, [](W& w) { w.OnObjectRemoveEffects(); }},
        {cmd::kObjectReleaseClipPath, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {cmd::kObjectSetMask, [](W& w) { w.OnObjectSetMask(true); w.RefreshStyleSection(); }},
        {cmd::kObjectReleaseMask, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {cmd::kObjectSetClipPath, [](W& w) { w.OnObjectSetClipPath(true); w.RefreshStyleSection(); }},
        {cmd::kObjectHideAll, [](W& w) { w.OnObjectHideAll(); }},
        {cmd::kObjectLockAll, [](W& w) { w.OnLockAll(); }},
        // Path.
        {cmd::kPathUnion, [](W& w) { w.OnUnion(); }, kPathIcons + 0},
        {cmd::kPathIntersection, [](W& w) { w.OnIntersection(); }, kPathIcons + 1},
        {cmd::kPathSimplify, [](W& w) { w.OnSimplify(); }},
        {cmd::kPathFrontMinusBack, [](W& w) { w.OnFrontMinusBack(); }, kPathIcons + 2},
        {cmd::kPathBackMinusFront, [](W& w) { w.OnBackMinusFront(); }, kPathIcons + 3},
        {cmd::kPathExclude, [](W& w) { w.OnExclude(); }, kPathIcons + 4},
        {cmd::kPathObjectToPath, [](W& w) { w.OnObjectToPath(); }},
        {cmd::kPathReversePath, [](W& w) { w.OnReversePath(); }},
        {cmd::kPathSplitPath, [](W& w) { w.OnSplitPath(); }},
        {cmd::kPathClosePath, [](W& w) { w.OnClosePath(); }},
        {cmd::kPathJoinPaths, [](W& w) { w.OnJoinPaths(); }},
        {cmd::kPathOffsetPath, [](W& w) { w.OnOffsetPath(); }},
        {cmd::kPathStrokeToPath, [](W& w) { w.OnStrokeToPath(); }},
        {cmd::kPathObjectToPathContext, [](W& w) { w.OnObjectToPath(); }},
        // Effects.
        {cmd::kEffectsRhinestones, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectRhinestones(); }},
        {cmd::kEffectsLattice, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectLattice(); }},
        {cmd::kEffectsShadowLayerContourCut, [](W& w) { w.OnObjectShadowLayer(); }},
        {cmd::kEffectsWeeding, [](W& w) { w.OnWeeding(); }},
        {cmd::kEffects3dExtrude, [](W& w) { w.On3DExtrude(); }},
        {cmd::kEffectsTiling, [](W& w) { w.OnEffectTiling(); }},
        {cmd::kEffectsBridge, [](W&) {}},
        {cmd::kEffectsPuzzleGenerator, [](W& w) { w.OnPuzzleGenerator(); }},
        {cmd::kEffectsPerspective, [](W& w) { w.OnPerspective(); }},
        {cmd::kEffectsWave, [](W& w) { w.OnWave(); }},
        {cmd::kEffectsSphericalMap, [](W&) {}},
        {cmd::kEffectsCanned, [](W& w) { w.OnCanned(); }},
        {cmd::kEffectsTitleCrawl, [](W& w) { w.OnTitleCrawl(); }},
        {cmd::kEffectsWrapper, [](W& w) { w.OnWrapper(); }},
        {cmd::kEffectsRandomEdge, [](W&) {}},
        {cmd::kEffects3dRotate, [](W& w) { w.On3DRotate(); }},
        {cmd::kEffectsBulge, [](W& w) { w.OnBulge(); }},
        {cmd::kEffectsArch, [](W& w) { w.OnArch(); }},
        {cmd::kEffectsBarrelDistortion, [](W& w) { w.OnBarrelDistortion(); }},
        {cmd::kEffectsLineFill, [](W& w) { w.OnEffectLineFill(); }},
        {cmd::kEffectsPierce, [](W& w) { w.OnEffectPierce(); }},
        {cmd::kEffectsKnockout, [](W& w) { w.OnEffectKnockout(); }},
        {cmd::kEffectsObjectOnPath, [](W& w) { w.OnEffectObjectOnPath(); }},
        {cmd::kEffectsImageFiltersBlackWhite, [](W& w) { w.OnBlackAndWhite(); }},
        {cmd::kEffectsImageFiltersBrightnessContrast, [](W& w) { w.OnBrightnessContrast(); }},
        {cmd::kEffectsImageFiltersGrayscale, [](W& w) { w.OnGrayscale(); }},
        {cmd::kEffectsImageFiltersSepia, [](W&) {}},
        {cmd::kEffectsImageFiltersHalftone, [](W& w) { w.OnHalftone(); }},
        {cmd::kEffectsBridgeWarp, [](W& w) { w.OnBridgeWarp(); }},
        {cmd::kEffectsDropShadow, [](W& w) { w.OnDropShadow(); }},
        {cmd::kEffectsCastShadow, [](W& w) { w.OnCastShadow(); }},
        {cmd::kEffectsNest, [](W& w) { w.OnNest(); }},
        {cmd::kEffectsBorderWizard, [](W&) {}},
        {cmd::kEffectsQrCode, [](W& w) { w.OnQRCode(); }},
        {cmd::kEffectsBarcode, [](W& w) { w.OnBarCode(); }},
        {cmd::kEffectsSymmetricalMirror, [](W& w) { w.OnSymmetricalMirror(); }},
    };
    AddCommandRows(registry, workspace, kRows);
    // An item the start-up removes; it never had an operation.
    static constexpr unsigned kUnbound[] = {cmd::kEffectsRemoved1};
    registry.add_unbound(kUnbound);
}

void CommandModules::arrange(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    using D = CQB_VemoWorkspaceDialog;
    static const CommandRow<D> kRows[] = {
        {cmd::kPathPathDetails, [](D& w) { w.OnPathDetailsCommand(); }},
        {cmd::kPathConvertNodeToCorner, [](D& w) { w.OnConvertNodeCorner(); }},
        {cmd::kPathConvertNodeToCusp, [](D& w) { w.OnConvertNodeCusp(); }},
        {cmd::kPathConvertNodeToSmooth, [](D& w) { w.OnConvertNodeSmooth(); }},
        {cmd::kPathConvertNodeToSymmetric, [](D& w) { w.OnConvertNodeSymmetric(); }},
    };
    AddCommandRows(registry, window, kRows);
}

}  // namespace tarnix::ui
