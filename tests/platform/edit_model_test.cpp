// The edit box's window-free model and the drop-down list and progress bar models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/control_models.h"
#include "platform/win/edit_model.h"

namespace tarnix::test {
namespace {

using platform::DropListModel;
using platform::EditModel;
using Move = EditModel::Move;

TEST(EditModel, MovesAndSelections) {
    struct Case {
        const char* name;
        std::size_t caret;  // placed before the move
        Move move;
        bool extend;
        std::size_t anchor, caret_after;
    };
    // Text: "cut two.shapes" (offsets: "two" 4..7, "." 7, "shapes" 8..14)
    const Case cases[] = {
        {"left", 5, Move::Left, false, 4, 4},
        {"right at the end stays", 14, Move::Right, false, 14, 14},
        {"word left from inside a word", 6, Move::WordLeft, false, 4, 4},
        {"word left skips the separator", 8, Move::WordLeft, false, 4, 4},
        {"word right stops at the next word", 4, Move::WordRight, false, 8, 8},
        {"word right to the end", 9, Move::WordRight, false, 14, 14},
        {"shift+home selects back", 6, Move::Home, true, 6, 0},
        {"shift+end selects forward", 6, Move::End, true, 6, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel m;
        m.set_text(L"cut two.shapes");
        m.place_caret(c.caret, false);
        m.move(c.move, c.extend);
        EXPECT_EQ(m.anchor(), c.anchor);
        EXPECT_EQ(m.caret(), c.caret_after);
    }
}

TEST(EditModel, EditingUndoAndLimits) {
    EditModel m;
    m.set_text(L"blade");
    m.set_selection(1, 4);
    EXPECT_EQ(m.selected_text(), L"lad");
    // An unextended Left collapses the selection to its start.
    m.move(Move::Left, false);
    EXPECT_EQ(m.caret(), 1u);
    EXPECT_FALSE(m.has_selection());

    m.set_selection(0, -1);
    EXPECT_EQ(m.selected_text(), L"blade") << "a negative end means the end";
    EXPECT_TRUE(m.replace_selection(L"pen"));
    EXPECT_EQ(m.text(), L"pen");
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(m.text(), L"blade");
    EXPECT_EQ(m.selected_text(), L"blade") << "undo restores the selection";
    EXPECT_TRUE(m.undo()) << "undo again redoes";
    EXPECT_EQ(m.text(), L"pen");

    m.set_selection(-1, 0);
    EXPECT_FALSE(m.has_selection());
    m.place_caret(0, false);
    EXPECT_FALSE(m.backspace()) << "nothing before the caret";
    m.place_caret(3, false);
    EXPECT_FALSE(m.delete_forward()) << "nothing after the caret";
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), L"pe");

    m.set_text(L"cut the vinyl");
    EXPECT_FALSE(m.can_undo()) << "setting the text forgets undo";
    EXPECT_TRUE(m.delete_word_back());
    EXPECT_EQ(m.text(), L"cut the ");

    m.set_limit(10);
    m.place_caret(8, false);
    EXPECT_TRUE(m.replace_selection(L"mat board"));
    EXPECT_EQ(m.text(), L"cut the ma") << "only what the limit lets in";
    EXPECT_FALSE(m.replace_selection(L"x")) << "full";
    m.set_limit(0);
    EXPECT_EQ(m.limit(), EditModel::kDefaultLimit);
    m.set_selection(100, 200);
    EXPECT_EQ(m.anchor(), 10u) << "offsets past the end are clamped";
}

TEST(DropListModel, ItemsSelectionAndSearches) {
    DropListModel m;
    EXPECT_EQ(m.insert(-1, L"Vinyl"), 0);
    EXPECT_EQ(m.insert(-1, L"Card"), 1);
    EXPECT_EQ(m.insert(0, L"Paper"), 0);
    EXPECT_EQ(m.insert(9, L"Out"), -1);
    EXPECT_EQ(m.count(), 3);
    EXPECT_TRUE(m.select(1));
    EXPECT_EQ(m.insert(0, L"Felt"), 0);
    EXPECT_EQ(m.selection(), 2) << "the choice moves with its item";
    EXPECT_EQ(m.find_exact(-1, L"CARD"), 3);
    EXPECT_EQ(m.find_exact(3, L"card"), 3) << "the search wraps round";
    EXPECT_EQ(m.find_exact(-1, L"Car"), -1);
    EXPECT_EQ(m.find_by_initial(L'c'), 3);
    EXPECT_TRUE(m.step(5));
    EXPECT_EQ(m.selection(), 3) << "stepping stops at the end";
    EXPECT_FALSE(m.step(1));
    EXPECT_TRUE(m.erase(3));
    EXPECT_EQ(m.selection(), -1) << "erasing the chosen item clears the choice";
    EXPECT_TRUE(m.step(-1));
    EXPECT_EQ(m.selection(), 2) << "up from no choice takes the last";
    EXPECT_FALSE(m.select(7));
    EXPECT_EQ(m.selection(), -1);
}

TEST(ProgressModel, PositionsWithinTheRange) {
    platform::ProgressModel m;
    EXPECT_EQ(m.set_position(40), 0);
    EXPECT_EQ(m.filled_width(200), 80);
    m.set_range(50, 150);
    EXPECT_EQ(m.position(), 50) << "pulled into the new range";
    EXPECT_EQ(m.set_position(500), 50);
    EXPECT_EQ(m.position(), 150);
    EXPECT_EQ(m.filled_width(200), 200);
    m.set_range(10, 10);
    EXPECT_EQ(m.filled_width(200), 0) << "an empty range shows nothing";
}

}  // namespace
}  // namespace tarnix::test
