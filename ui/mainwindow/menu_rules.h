// Which main-menu items a selection allows: the facts read from it once, and the item tables of
// the Object, Effects, Text, Path and Layer menus, without a window.
#pragma once

#include <cstdint>
#include <span>

#include "resources/command_ids.h"

class CQB_VemoObject;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// What the item rules need of one selection; all zero for none.
struct SelectionFacts {
    // Selected objects, a selected layer counting its members (through nested layers).
    int objects = 0;
    // Entries of the selection list itself.
    int entries = 0;
    bool can_ungroup = false;
    bool several_paths = false;
    bool all_texts = false;
    bool can_combine = false;
    // Some selected object, or one of its children, has a derived outline, dash, path or stones.
    bool effects = false;
    // The first entry is a group: its clip type (0 none, 1 clip path, 2 mask) and whether it
    // holds two or more children.
    bool first_is_group = false;
    std::uint32_t first_clip = 0;
    bool first_group_of_two = false;
};

SelectionFacts ReadSelectionFacts(const CQB_VemoSelectionList* selection);
// The object or one of its descendants carries a derived (effect) object.
bool CarriesEffects(const CQB_VemoObject& object);

// What an item needs beyond a document with a current page.
enum class ItemNeed : std::uint8_t {
    kNothing,
    kOne,           // one object or more
    kTwo,           // two or more
    kExactlyTwo,
    kUngroup,
    kSeveralPaths,
    kAllTexts,
    kCombine,
    kEffects,
    kClipSource,    // two entries, or one group of two children
    kClippedFirst,  // the first entry is a group with a clip path
    kMaskedFirst,   // the first entry is a group with a mask
};
bool Allows(ItemNeed need, const SelectionFacts& facts);

struct ItemRule {
    unsigned command;
    ItemNeed need;
};

// The Object menu's own items (its cascades go by position), the Effects items and the Text
// items that follow the selection; the Path menu's items.
std::span<const ItemRule> ObjectItemRules();
std::span<const ItemRule> EffectsItemRules();
std::span<const ItemRule> TextItemRules();
std::span<const ItemRule> PathItemRules();

// The Layer items: enabled with a current page, or with a page and a selection, or with a
// page, a selection and more than one page in the document.
enum class LayerNeed : std::uint8_t { kPage, kSelection, kSelectionAndPages };
struct LayerItemRule {
    unsigned command;
    LayerNeed need;
};
std::span<const LayerItemRule> LayerItemRules();
bool AllowsLayerItem(LayerNeed need, bool page, int objects, int pages);

// What the rows' enable rules read; the enabling pass fills it before it walks the rows.
struct CommandContext {
    // The Object, Effects and Text items: whether they may be enabled at all (a current page and
    // the caller's go-ahead) and the selection they were given.
    bool selection_on = false;
    SelectionFacts selection;
    // The Path and Layer items: whether there is a current page, its selection and the number of
    // pages of the document.
    bool page = false;
    SelectionFacts current;
    int pages = 0;
};

// A command row's enable rule: which facts it reads and the menu whose pass applies it.
enum class RuleKind : std::uint8_t { kNone, kSelection, kPath, kLayer };
struct EnableRule {
    RuleKind kind = RuleKind::kNone;
    int menu = -1;
    ItemNeed need = ItemNeed::kNothing;
    LayerNeed layer = LayerNeed::kPage;
};
constexpr EnableRule SelectionRule(int menu, ItemNeed need) {
    return {RuleKind::kSelection, menu, need, LayerNeed::kPage};
}
constexpr EnableRule PathRule(int menu, ItemNeed need) {
    return {RuleKind::kPath, menu, need, LayerNeed::kPage};
}
constexpr EnableRule LayerRule(int menu, LayerNeed need) {
    return {RuleKind::kLayer, menu, ItemNeed::kNothing, need};
}
// True for a rule of kind kNone.
bool RuleAllows(const EnableRule& rule, const CommandContext& context);

// The cascades of the Object menu enabled as a whole: Transform and Arrange need only the
// page, Alignment one object and Distribute two.
inline constexpr ItemNeed kTransformNeed = ItemNeed::kNothing;
inline constexpr ItemNeed kAlignmentNeed = ItemNeed::kOne;
inline constexpr ItemNeed kDistributeNeed = ItemNeed::kTwo;

// The File items greyed without a document.
std::span<const unsigned> FileItemsNeedingDocument();

// Edit and quick bar commands.
inline constexpr unsigned kUndoCommand = tarnix::cmd::kEditUndo;
inline constexpr unsigned kRedoCommand = tarnix::cmd::kEditRedo;
inline constexpr unsigned kCutCommand = tarnix::cmd::kEditCut;
inline constexpr unsigned kCopyCommand = tarnix::cmd::kEditCopy;
inline constexpr unsigned kSaveCommand = tarnix::cmd::kFileSaveProject;
inline constexpr unsigned kPasteCommands[] = {
    tarnix::cmd::kEditPaste, tarnix::cmd::kEditPasteInPlace, tarnix::cmd::kEditPasteAutoFill};
inline constexpr unsigned kSelectAllCommand = tarnix::cmd::kEditSelectAll;
inline constexpr unsigned kDeselectAllCommand = tarnix::cmd::kEditDeselectAll;
inline constexpr unsigned kSelectSameFillCommand = tarnix::cmd::kEditSelectSameFill;
inline constexpr unsigned kSelectSameStrokeCommand = tarnix::cmd::kEditSelectSameStroke;
// Undo and Redo texts with the action's name are cut to this many characters.
inline constexpr int kUndoTextLimit = 128;

}  // namespace tarnix::ui
