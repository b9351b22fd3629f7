// The Object, Path and Effects menus' commands.
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {
namespace {

// The icons of the Path menu's five combining items, in their order.
constexpr unsigned kPathIcons = 325;

using N = ItemNeed;
constexpr EnableRule object(N need) {
    return SelectionRule(kObjectMenuObject, need);
}
constexpr EnableRule effects(N need) {
    return SelectionRule(kEffectsMenuObject, need);
}
constexpr EnableRule path(N need) {
    return PathRule(kPathMenuObject, need);
}

}  // namespace

void CommandModules::arrange(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kObjectGroup, [](W& w) { w.OnObjectGroup(); }, object(N::kTwo)},
        {cmd::kObjectUngroup, [](W& w) { w.OnObjectUngroup(); }, object(N::kUngroup)},
        {cmd::kObjectHide, [](W& w) { w.OnObjectHide(); }, object(N::kOne)},
        {cmd::kObjectLock, [](W& w) { w.OnObjectLock(); }, object(N::kOne)},
        {cmd::kObjectShowAll, [](W& w) { w.OnObjectShowAll(); }, object(N::kNothing)},
        {cmd::kObjectUnlockAll, [](W& w) { w.OnUnlockAll(); }, object(N::kNothing)},
        {cmd::kObjectTransformMove, [](W& w) { w.OnObjectMove(); }},
        {cmd::kObjectTransformRotate, [](W& w) { w.OnObjectRotate(); }},
        {cmd::kObjectTransformScale, [](W& w) { w.OnObjectScale(); }},
        {cmd::kObjectBreakApart, [](W& w) { w.OnBreakApart(); }, object(N::kOne)},
        {cmd::kObjectArrangeBringToFront, [](W& w) { w.OnBringToFront(); }},
        {cmd::kObjectArrangeSendBackward, [](W& w) { w.OnSendBackward(); }},
        {cmd::kObjectArrangeSendToBack, [](W& w) { w.OnSendToBack(); }},
        {cmd::kObjectArrangeBringForward, [](W& w) { w.OnBringForward(); }},
        {cmd::kObjectMerge, [](W& w) { w.OnMerge(); }, object(N::kSeveralPaths)},
        {cmd::kObjectDuplicate, [](W& w) { w.OnObjectDuplicate(); }, object(N::kOne)},
        {cmd::kObjectTransformFlipHorizontalMirror, [](W& w) { w.OnFlipHorizontal(); }},
        {cmd::kObjectTransformFlipVertical, [](W& w) { w.OnFlipVertical(); }},
        {cmd::kObjectTransformAutoFit, [](W& w) { w.OnAutoFit(); }},
        {cmd::kObjectDuplicateRotated, [](W& w) { w.OnObjectDuplicateRotated(); }, object(N::kOne)},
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
        {cmd::kObjectRemoveEffects, [](W& w) { w.OnObjectRemoveEffects(); }, object(N::kEffects)},
        {cmd::kObjectReleaseClipPath, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }, object(N::kClippedFirst)},
        {cmd::kObjectSetMask, [](W& w) { w.OnObjectSetMask(true); w.RefreshStyleSection(); }, object(N::kClipSource)},
        {cmd::kObjectReleaseMask, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }, object(N::kMaskedFirst)},
        {cmd::kObjectSetClipPath, [](W& w) { w.OnObjectSetClipPath(true); w.RefreshStyleSection(); }, object(N::kClipSource)},
        {cmd::kObjectHideAll, [](W& w) { w.OnObjectHideAll(); }},
        {cmd::kObjectLockAll, [](W& w) { w.OnLockAll(); }},
        // Path.
        {cmd::kPathUnion, [](W& w) { w.OnUnion(); }, path(N::kCombine), kPathIcons + 0},
        {cmd::kPathIntersection, [](W& w) { w.OnIntersection(); }, path(N::kExactlyTwo), kPathIcons + 1},
        {cmd::kPathSimplify, [](W& w) { w.OnSimplify(); }, path(N::kOne)},
        {cmd::kPathFrontMinusBack, [](W& w) { w.OnFrontMinusBack(); }, path(N::kExactlyTwo), kPathIcons + 2},
        {cmd::kPathBackMinusFront, [](W& w) { w.OnBackMinusFront(); }, path(N::kExactlyTwo), kPathIcons + 3},
        {cmd::kPathExclude, [](W& w) { w.OnExclude(); }, path(N::kExactlyTwo), kPathIcons + 4},
        {cmd::kPathObjectToPath, [](W& w) { w.OnObjectToPath(); }, path(N::kOne)},
        {cmd::kPathReversePath, [](W& w) { w.OnReversePath(); }, path(N::kOne)},
        {cmd::kPathSplitPath, [](W& w) { w.OnSplitPath(); }, path(N::kOne)},
        {cmd::kPathClosePath, [](W& w) { w.OnClosePath(); }, path(N::kOne)},
        {cmd::kPathJoinPaths, [](W& w) { w.OnJoinPaths(); }, path(N::kOne)},
        {cmd::kPathOffsetPath, [](W& w) { w.OnOffsetPath(); }, path(N::kOne)},
        {cmd::kPathStrokeToPath, [](W& w) { w.OnStrokeToPath(); }, path(N::kOne)},
        {cmd::kPathObjectToPathContext, [](W& w) { w.OnObjectToPath(); }},
        // Effects.
        {cmd::kEffectsRhinestones, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectRhinestones(); }, effects(N::kOne)},
        {cmd::kEffectsLattice, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectLattice(); }, effects(N::kOne)},
        {cmd::kEffectsShadowLayerContourCut, [](W& w) { w.OnObjectShadowLayer(); }, effects(N::kOne)},
        {cmd::kEffectsWeeding, [](W& w) { w.OnWeeding(); }, effects(N::kOne)},
        {cmd::kEffects3dExtrude, [](W& w) { w.On3DExtrude(); }, effects(N::kOne)},
        {cmd::kEffectsTiling, [](W& w) { w.OnEffectTiling(); }, effects(N::kNothing)},
        {cmd::kEffectsBridge, [](W&) {}},
        {cmd::kEffectsPuzzleGenerator, [](W& w) { w.OnPuzzleGenerator(); }, effects(N::kNothing)},
        {cmd::kEffectsPerspective, [](W& w) { w.OnPerspective(); }},
        {cmd::kEffectsWave, [](W& w) { w.OnWave(); }, effects(N::kOne)},
        {cmd::kEffectsSphericalMap, [](W&) {}},
        {cmd::kEffectsCanned, [](W& w) { w.OnCanned(); }, effects(N::kOne)},
        {cmd::kEffectsTitleCrawl, [](W& w) { w.OnTitleCrawl(); }, effects(N::kOne)},
        {cmd::kEffectsWrapper, [](W& w) { w.OnWrapper(); }, effects(N::kOne)},
        {cmd::kEffectsRandomEdge, [](W&) {}},
        {cmd::kEffects3dRotate, [](W& w) { w.On3DRotate(); }, effects(N::kOne)},
        {cmd::kEffectsBulge, [](W& w) { w.OnBulge(); }, effects(N::kOne)},
        {cmd::kEffectsArch, [](W& w) { w.OnArch(); }, effects(N::kOne)},
        {cmd::kEffectsBarrelDistortion, [](W& w) { w.OnBarrelDistortion(); }, effects(N::kOne)},
        {cmd::kEffectsLineFill, [](W& w) { w.OnEffectLineFill(); }, effects(N::kOne)},
        {cmd::kEffectsPierce, [](W& w) { w.OnEffectPierce(); }, effects(N::kOne)},
        {cmd::kEffectsKnockout, [](W& w) { w.OnEffectKnockout(); }, effects(N::kTwo)},
        {cmd::kEffectsObjectOnPath, [](W& w) { w.OnEffectObjectOnPath(); }, effects(N::kTwo)},
        {cmd::kEffectsImageFiltersBlackWhite, [](W& w) { w.OnBlackAndWhite(); }},
        {cmd::kEffectsImageFiltersBrightnessContrast, [](W& w) { w.OnBrightnessContrast(); }},
        {cmd::kEffectsImageFiltersGrayscale, [](W& w) { w.OnGrayscale(); }},
        {cmd::kEffectsImageFiltersSepia, [](W&) {}},
        {cmd::kEffectsImageFiltersHalftone, [](W& w) { w.OnHalftone(); }},
        {cmd::kEffectsBridgeWarp, [](W& w) { w.OnBridgeWarp(); }, effects(N::kOne)},
        {cmd::kEffectsDropShadow, [](W& w) { w.OnDropShadow(); }, effects(N::kOne)},
        {cmd::kEffectsCastShadow, [](W& w) { w.OnCastShadow(); }},
        {cmd::kEffectsNest, [](W& w) { w.OnNest(); }, effects(N::kNothing)},
        {cmd::kEffectsBorderWizard, [](W&) {}},
        {cmd::kEffectsQrCode, [](W& w) { w.OnQRCode(); }, effects(N::kNothing)},
        {cmd::kEffectsBarcode, [](W& w) { w.OnBarCode(); }, effects(N::kNothing)},
        {cmd::kEffectsSymmetricalMirror, [](W& w) { w.OnSymmetricalMirror(); }, effects(N::kOne)},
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
