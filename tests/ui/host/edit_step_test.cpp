// The edit step on a host that is not the main window: when a step joins the history, what the
// change counter says afterwards, and the redraws it asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/undo/undo_action_vemo.h"
#include "tests/ui/host/edit_step_host.h"
#include "ui/host/edit_step.h"

namespace tarnix::test {
namespace {

using EditStepHost = EditStepTestHost;

TEST(EditStep, AWholeStepJoinsTheHistoryOnlyWhenItsChangeCountedAndKeepsAnOuterCount) {
    struct Case {
        const char* name;
        std::uint32_t outer;
        int changes;
        bool recorded;
        std::uint32_t counter_after;
    };
    const Case cases[] = {
        {"no change", 0, 0, false, 0},
        {"one change", 0, 1, true, 1},
        {"inside an outer step that counted 3, no change", 3, 0, false, 3},
        {"inside an outer step that counted 3, two changes", 3, 2, true, 5},
    };
    for (const Case& c : cases) {
        EditStepHost host(true);
        g_change_counter = c.outer;
        std::uint32_t counter_inside = 99;
        const bool recorded =
            ui::record_edit_step(host, CQB_WString(L"Nudge"), 0, [&](CQB_UndoAction_Vemo&) {
                counter_inside = g_change_counter;
                g_change_counter += static_cast<std::uint32_t>(c.changes);
            });
        EXPECT_EQ(recorded, c.recorded) << c.name;
        EXPECT_EQ(counter_inside, 0u) << c.name << ": the change starts from 0";
        EXPECT_EQ(g_change_counter, c.counter_after) << c.name;
        EXPECT_EQ(host.history(),
                  c.recorded ? std::vector<std::string>{"Nudge"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(host.redraws, 1) << c.name << ": redrawn either way";
        EXPECT_EQ(host.layer_refreshes, 1) << c.name;
    }
    g_change_counter = 0;
}

TEST(EditStep, WithoutADocumentNothingRunsAndNothingIsRecorded) {
    EditStepHost host(false);
    bool ran = false;
    EXPECT_FALSE(ui::record_edit_step(host, CQB_WString(L"Nudge"), 0,
                                      [&](CQB_UndoAction_Vemo&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(ui::start_edit_step(host, CQB_WString(L"Drag")));
    EXPECT_FALSE(ui::close_edit_step(host, nullptr));
    EXPECT_EQ(host.redraws, 0);
}

TEST(EditStep, AHeldStepIsAddedOnlyAfterAChangeAndOnlyAHeldOneEndsTheCount) {
    struct Case {
        const char* name;
        bool held;
        int changes;
        bool added;
        std::uint32_t counter_after;
    };
    const Case cases[] = {
        {"closed without a change", false, 0, false, 0},
        {"closed after two changes", false, 2, true, 2},
        {"held without a change", true, 0, false, 0},
        {"held after two changes", true, 2, true, 0},
    };
    for (const Case& c : cases) {
        EditStepHost host(true);
        g_change_counter = 7;
        std::unique_ptr<CQB_UndoAction_Vemo> action =
            ui::start_edit_step(host, CQB_WString(L"Drag"));
        ASSERT_TRUE(action) << c.name;
        EXPECT_EQ(g_change_counter, 0u) << c.name << ": opening resets the count";
        g_change_counter += static_cast<std::uint32_t>(c.changes);
        const bool added = c.held ? ui::close_held_edit_step(host, std::move(action))
                                  : ui::close_edit_step(host, std::move(action));
        EXPECT_EQ(added, c.added) << c.name;
        EXPECT_EQ(g_change_counter, c.counter_after) << c.name;
        EXPECT_EQ(host.history().size(), c.added ? 1u : 0u) << c.name;
    }
    g_change_counter = 0;
}

}  // namespace
}  // namespace tarnix::test
