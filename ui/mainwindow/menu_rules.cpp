// The item tables of the selection-dependent menus and the facts they are read against.
#include "ui/mainwindow/menu_rules.h"

#include "document/objects/object.h"
#include "document/page/selection_list.h"

namespace tarnix::ui {
namespace {

using N = ItemNeed;

constexpr ItemRule kObjectItems[] = {
    {32893, N::kNothing},      {32894, N::kNothing},    {32885, N::kTwo},
    {32886, N::kUngroup},      {32888, N::kOne},        {32891, N::kOne},
    {33130, N::kOne},          {33458, N::kOne},        {32967, N::kOne},
    {33548, N::kEffects},      {33055, N::kSeveralPaths}, {33567, N::kClipSource},
    {33565, N::kClipSource},   {33564, N::kClippedFirst}, {33566, N::kMaskedFirst},
};

constexpr ItemRule kEffectsItems[] = {
    {33131, N::kOne},     {33152, N::kOne},     {33209, N::kOne},     {33328, N::kOne},
    {33343, N::kOne},     {33446, N::kOne},     {33448, N::kOne},     {33477, N::kOne},
    {33447, N::kOne},     {33431, N::kOne},     {33439, N::kOne},     {33438, N::kOne},
    {33437, N::kOne},     {33482, N::kOne},     {33483, N::kOne},     {33602, N::kOne},
    {33574, N::kOne},     {33575, N::kOne},     {33513, N::kTwo},     {33515, N::kTwo},
    {33429, N::kNothing}, {33419, N::kNothing}, {33582, N::kNothing}, {33579, N::kNothing},
};

constexpr ItemRule kTextItems[] = {
    {32996, N::kAllTexts},
    {33488, N::kAllTexts},
};

constexpr ItemRule kPathItems[] = {
    {32985, N::kCombine},    {32986, N::kExactlyTwo}, {32994, N::kExactlyTwo},
    {32992, N::kExactlyTwo}, {32993, N::kExactlyTwo}, {32990, N::kOne},
    {33322, N::kOne},        {33014, N::kOne},        {33365, N::kOne},
    {33475, N::kOne},        {33519, N::kOne},        {33568, N::kOne},
    {32996, N::kOne},
};

constexpr LayerItemRule kLayerItems[] = {
    {32861, LayerNeed::kPage},      {32860, LayerNeed::kSelection},
    {33059, LayerNeed::kSelection}, {33106, LayerNeed::kSelection},
    {33107, LayerNeed::kSelection}, {33108, LayerNeed::kSelection},
    {33109, LayerNeed::kSelection}, {32940, LayerNeed::kSelection},
    {33110, LayerNeed::kPage},      {33111, LayerNeed::kPage},
    {33112, LayerNeed::kPage},      {33115, LayerNeed::kPage},
    {33113, LayerNeed::kPage},      {33114, LayerNeed::kPage},
    {32949, LayerNeed::kSelectionAndPages},
};

constexpr unsigned kFileItems[] = {57602, 33617, 57603, 32784, 33618, 32831,
                                   33148, 33126, 32884, 33517, 33337, 57607};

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

std::span<const unsigned> FileItemsNeedingDocument() {
    return kFileItems;
}

}  // namespace tarnix::ui
