// The command registry on its own: which rows it takes, the names they carry from the resources,
// the id a handler hears, enable rules, and the main window's registry seen from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "ui/host/commands.h"

namespace tarnix::test {
namespace {

using tarnix::ui::CommandRegistry;

TEST(CommandRegistry, TakesTheFirstRowForAnIdAndRefusesIdZeroOrNoHandler) {
    CommandRegistry registry;
    std::vector<std::string> calls;
    EXPECT_TRUE(registry.add(cmd::kFileImport, [&](unsigned) { calls.push_back("first"); }));
    EXPECT_FALSE(registry.add(cmd::kFileImport, [&](unsigned) { calls.push_back("second"); }));
    EXPECT_FALSE(registry.add(0, [&](unsigned) { calls.push_back("zero"); }));
    EXPECT_FALSE(registry.add(cmd::kFileExport, {}));
    EXPECT_TRUE(registry.run(cmd::kFileImport));
    EXPECT_FALSE(registry.run(cmd::kFileExport));
    EXPECT_FALSE(registry.run(0));
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(CommandRegistry, RowsCarryTheirResourceNamesAndAreFoundByThem) {
    CommandRegistry registry;
    std::vector<unsigned> heard;
    const unsigned ids[] = {cmd::kEditUndo, cmd::kEditRedo};
    EXPECT_TRUE(registry.add_each(ids, [&](unsigned id) { heard.push_back(id); }));
    struct Case {
        const char* name;
        unsigned id;  // 0: no row
    };
    const Case cases[] = {
        {"edit-undo", cmd::kEditUndo},
        {"edit-redo", cmd::kEditRedo},
        {"file-import", 0},  // a resource name without a registered row
        {"no-such-command", 0},
        {"", 0},
        {"EDIT-UNDO", 0},
    };
    for (const Case& c : cases) {
        const tarnix::ui::Command* row = registry.find_command(c.name);
        EXPECT_EQ(row ? row->id : 0u, c.id) << c.name;
        if (row) {
            EXPECT_EQ(row->name, c.name);
            row->run(row->id);
        }
    }
    EXPECT_EQ(heard, (std::vector<unsigned>{cmd::kEditUndo, cmd::kEditRedo}));
    ASSERT_EQ(registry.rows().size(), 2u);
    EXPECT_LT(registry.rows()[0].id, registry.rows()[1].id);
}

TEST(CommandRegistry, AnUnboundRowIsFoundButRunsNothingAndKeepsItsId) {
    CommandRegistry registry;
    const unsigned ids[] = {cmd::kWindowNextPane, cmd::kWindowCtrl2};
    EXPECT_TRUE(registry.add_unbound(ids));
    EXPECT_FALSE(registry.add(cmd::kWindowNextPane, [](unsigned) {}));
    const tarnix::ui::Command* row = registry.find_command("window-next-pane");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, cmd::kWindowNextPane);
    EXPECT_FALSE(registry.run(cmd::kWindowNextPane));
    EXPECT_FALSE(registry.run(cmd::kWindowCtrl2));
}

TEST(CommandRegistry, EnableRulesDecideAndARowWithoutOneIsEnabled) {
    CommandRegistry registry;
    bool allowed = false;
    registry.add(cmd::kEditCut, [](unsigned) {}, [&] { return allowed; });
    registry.add(cmd::kEditCopy, [](unsigned) {});
    EXPECT_FALSE(registry.enabled(cmd::kEditCut));
    allowed = true;
    EXPECT_TRUE(registry.enabled(cmd::kEditCut));
    EXPECT_TRUE(registry.enabled(cmd::kEditCopy));
    EXPECT_FALSE(registry.enabled(cmd::kEditPaste));
}

TEST(CommandRegistry, TheMainWindowsCommandsAreFoundByNameOnlyWhileItIsSet) {
    CommandRegistry registry;
    registry.add(cmd::kFileImport, [](unsigned) {});
    EXPECT_EQ(tarnix::ui::find_command("file-import"), nullptr);
    tarnix::ui::set_main_commands(&registry);
    const tarnix::ui::Command* row = tarnix::ui::find_command("file-import");
    tarnix::ui::set_main_commands(nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, cmd::kFileImport);
    EXPECT_EQ(tarnix::ui::find_command("file-import"), nullptr);
}

}  // namespace
}  // namespace tarnix::test
