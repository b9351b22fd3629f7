// The item tables of the selection-dependent menus and the facts they are read against.
#include "ui/mainwindow/menu_rules.h"

#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "resources/command_ids.h"

namespace tarnix::ui {
namespace {

using N = ItemNeed;

constexpr ItemRule kObjectItems[] = {
    {cmd::kObjectShowAll, N::kNothing},
    {cmd::kObjectUnlockAll, N::kNothing},
    {cmd::kObjectGroup, N::kTwo},
    {cmd::kObjectUngroup, N::kUngroup},
    {cmd::kObjectHide, N::kOne},
    {cmd::kObjectLock, N::kOne},
    {cmd::kObjectDuplicate, N::kOne},
    {cmd::kObjectDuplicateRotated, N::kOne},
    {cmd::kObjectBreakApart, N::kOne},
    {cmd::kObjectRemoveEffects, N::kEffects},
    {cmd::kObjectMerge, N::kSeveralPaths},
    {cmd::kObjectSetClipPath, N::kClipSource},
    {cmd::kObjectSetMask, N::kClipSource},
    {cmd::kObjectReleaseClipPath, N::kClippedFirst},
    {cmd::kObjectReleaseMask, N::kMaskedFirst},
};

constexpr ItemRule kEffectsItems[] = {
    {cmd::kEffectsRhinestones, N::kOne},
    {cmd::kEffectsLattice, N::kOne},
    {cmd::kEffectsShadowLayerContourCut, N::kOne},
    {cmd::kEffectsWeeding, N::kOne},
    {cmd::kEffects3dExtrude, N::kOne},
    {cmd::kEffects3dRotate, N::kOne},
    {cmd::kEffectsArch, N::kOne},
    {cmd::kEffectsBarrelDistortion, N::kOne},
    {cmd::kEffectsBulge, N::kOne},
    {cmd::kEffectsWave, N::kOne},
    {cmd::kEffectsWrapper, N::kOne},
    {cmd::kEffectsTitleCrawl, N::kOne},
    {cmd::kEffectsCanned, N::kOne},
    {cmd::kEffectsLineFill, N::kOne},
    {cmd::kEffectsPierce, N::kOne},
    {cmd::kEffectsSymmetricalMirror, N::kOne},
    {cmd::kEffectsBridgeWarp, N::kOne},
    {cmd::kEffectsDropShadow, N::kOne},
    {cmd::kEffectsKnockout, N::kTwo},
    {cmd::kEffectsObjectOnPath, N::kTwo},
    {cmd::kEffectsPuzzleGenerator, N::kNothing},
    {cmd::kEffectsTiling, N::kNothing},
    {cmd::kEffectsQrCode, N::kNothing},
    {cmd::kEffectsBarcode, N::kNothing},
    {cmd::kEffectsNest, N::kNothing},
};

constexpr ItemRule kTextItems[] = {
    {cmd::kPathObjectToPath, N::kAllTexts},
    {cmd::kTextFontPreview, N::kAllTexts},
};

constexpr ItemRule kPathItems[] = {
    {cmd::kPathUnion, N::kCombine},
    {cmd::kPathIntersection, N::kExactlyTwo},
    {cmd::kPathExclude, N::kExactlyTwo},
    {cmd::kPathFrontMinusBack, N::kExactlyTwo},
    {cmd::kPathBackMinusFront, N::kExactlyTwo},
    {cmd::kPathSimplify, N::kOne},
    {cmd::kPathSplitPath, N::kOne},
    {cmd::kPathReversePath, N::kOne},
    {cmd::kPathClosePath, N::kOne},
    {cmd::kPathJoinPaths, N::kOne},
    {cmd::kPathOffsetPath, N::kOne},
    {cmd::kPathStrokeToPath, N::kOne},
    {cmd::kPathObjectToPath, N::kOne},
};

constexpr LayerItemRule kLayerItems[] = {
    {cmd::kLayerAddLayerFolder, LayerNeed::kPage},
    {cmd::kLayerDeleteCurrentLayer, LayerNeed::kSelection},
    {cmd::kLayerDuplicateCurrentLayer, LayerNeed::kSelection},
    {cmd::kLayerRaiseLayer, LayerNeed::kSelection},
    {cmd::kLayerLowerLayer, LayerNeed::kSelection},
    {cmd::kLayerLayerToTop, LayerNeed::kSelection},
    {cmd::kLayerLayerToBottom, LayerNeed::kSelection},
    {cmd::kLayerLayerProperties, LayerNeed::kSelection},
    {cmd::kLayerShowAllLayers, LayerNeed::kPage},
    {cmd::kLayerHideAllLayers, LayerNeed::kPage},
    {cmd::kLayerToggleAllLayers, LayerNeed::kPage},
    {cmd::kLayerToggleAllLayersLocked, LayerNeed::kPage},
    {cmd::kLayerLockAllLayers, LayerNeed::kPage},
    {cmd::kLayerUnlockAllLayers, LayerNeed::kPage},
    {cmd::kLayerSendLayerToPage, LayerNeed::kSelectionAndPages},
};

constexpr unsigned kFileItems[] = {
    cmd::kFileCloseProject,  cmd::kFileCloseAllProjects, cmd::kFileSaveProject,
    cmd::kFileSaveProjectAs, cmd::kFileRevert,           cmd::kFileImport,
    cmd::kFilePlaceImage,    cmd::kFileExport,           cmd::kFileTraceImage,
    cmd::kFileZido2zed,      cmd::kFilePrintSetup,       cmd::kFilePrint};

}  // namespace

bool CarriesEffects(const CQB_VemoObject& object) {
    if (object.style_outline || object.dash_object || object.path_object ||
        object.rhinestone_object) {
        return true;
    }
    for (const auto& child : object.children) {
        if (child && CarriesEffects(*child)) {
            return true;
        }
    }
    return false;
}

SelectionFacts ReadSelectionFacts(const CQB_VemoSelectionList* selection) {
    SelectionFacts facts;
    if (selection == nullptr || selection->objects.empty()) {
        return facts;
    }
    facts.objects = selection->CountLeafObjects(nullptr);
    facts.entries = static_cast<int>(selection->objects.size());
    facts.can_ungroup = selection->CanUngroup();
    facts.several_paths = selection->HasSeveralSubPaths();
    facts.all_texts = selection->AllTextual();
    facts.can_combine = selection->IsMultiple();
    for (const CQB_VemoObject* member : selection->objects) {
        if (CarriesEffects(*member)) {
            facts.effects = true;
            break;
        }
    }
    const CQB_VemoObject* first = selection->objects.front();
    facts.first_is_group = first->kind == kKindGroup;
    if (facts.first_is_group) {
        first->GetClipMode(&facts.first_clip);
        facts.first_group_of_two = first->children.size() >= 2;
    }
    return facts;
}

bool Allows(ItemNeed need, const SelectionFacts& facts) {
    switch (need) {
        case N::kNothing:
            return true;
        case N::kOne:
            return facts.objects >= 1;
        case N::kTwo:
            return facts.objects >= 2;
        case N::kExactlyTwo:
            return facts.objects == 2;
        case N::kUngroup:
            return facts.can_ungroup;
        case N::kSeveralPaths:
            return facts.several_paths;
        case N::kAllTexts:
            return facts.all_texts;
        case N::kCombine:
            return facts.can_combine;
        case N::kEffects:
            return facts.effects;
        case N::kClipSource:
            return facts.entries >= 2 || (facts.entries == 1 && facts.first_group_of_two);
        case N::kClippedFirst:
            return facts.first_is_group && facts.first_clip == 1;
        case N::kMaskedFirst:
            return facts.first_is_group && facts.first_clip == 2;
    }
    return false;
}

std::span<const ItemRule> ObjectItemRules() {
    return kObjectItems;
}

std::span<const ItemRule> EffectsItemRules() {
    return kEffectsItems;
}

std::span<const ItemRule> TextItemRules() {
    return kTextItems;
}

std::span<const ItemRule> PathItemRules() {
    return kPathItems;
}

std::span<const LayerItemRule> LayerItemRules() {
    return kLayerItems;
}

bool AllowsLayerItem(LayerNeed need, bool page, int objects, int pages) {
    switch (need) {
        case LayerNeed::kPage:
            return page;
        case LayerNeed::kSelection:
            return page && objects >= 1;
        case LayerNeed::kSelectionAndPages:
            return page && objects >= 1 && pages > 1;
    }
    return false;
}

bool RuleAllows(const EnableRule& rule, const CommandContext& context) {
    switch (rule.kind) {
        case RuleKind::kNone:
            return true;
        case RuleKind::kSelection:
            return context.selection_on && Allows(rule.need, context.selection);
        case RuleKind::kPath:
            return context.page && Allows(rule.need, context.current);
        case RuleKind::kLayer:
            return AllowsLayerItem(rule.layer, context.page, context.current.objects, context.pages);
    }
    return false;
}

std::span<const unsigned> FileItemsNeedingDocument() {
    return kFileItems;
}

}  // namespace tarnix::ui
