// The quick bar's buttons send named commands that the menus or keys also carry.
#include <gtest/gtest.h>

#include <string>

#include "resources/command_ids.h"
#include "resources/command_names.h"
#include "ui/mainwindow/bars/quick_bar.h"

namespace {

using tarnix::ui::kQuickBarEntries;

TEST(QuickBarCommands, EveryButtonSendsANamedCommand) {
    for (const auto& entry : kQuickBarEntries) {
        const unsigned id = static_cast<unsigned>(entry.command);
        EXPECT_FALSE(tarnix::resources::command_name_of(id).empty()) << id;
    }
    EXPECT_EQ(kQuickBarEntries.front().command, tarnix::cmd::kFileNewProject);
    EXPECT_EQ(kQuickBarEntries.back().command, tarnix::cmd::kCutterCutWith);
    EXPECT_EQ(tarnix::resources::command_name_of(tarnix::cmd::kCutterCutWith),
              std::string("cutter-cut-with"));
}

}  // namespace
