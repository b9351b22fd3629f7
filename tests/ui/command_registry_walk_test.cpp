// Every command the main window offers has a row in its registry: each item of its menus (the
// menu bar, the canvas's context menus and the page tabs' menu), each accelerator key and each
// quick-bar button, read from the compiled resources, and every command the resources name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/res/dialog_template.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "resources/command_names.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "ui/host/commands.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/menu_rules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The command ids of a menu and of its cascades, without separators.
void collect_items(HMENU menu, std::vector<unsigned>& ids) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (const HMENU sub = GetSubMenu(menu, i)) {
            collect_items(sub, ids);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != static_cast<UINT>(-1)) {
            ids.push_back(id);
        }
    }
}

std::string describe(unsigned id) {
    const std::string_view name = resources::command_name_of(id);
    return std::to_string(id) + " " + (name.empty() ? std::string("(unnamed)") : std::string(name));
}

class CommandRegistryWalk : public ::testing::Test {
protected:
    void SetUp() override {
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        window_ = std::make_unique<CQB_VemoWorkspaceDialog5>(test_document_list());
    }
    void TearDown() override {
        window_.reset();
        empty_test_document_list();
        resources_.reset();
    }

    // The ids among `ids` that have no row, described.
    std::vector<std::string> without_rows(std::span<const unsigned> ids) const {
        std::vector<std::string> missing;
        for (unsigned id : ids) {
            if (window_->Commands().find(id) == nullptr) {
                missing.push_back(describe(id));
            }
        }
        return missing;
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<CQB_VemoWorkspaceDialog5> window_;
};

TEST_F(CommandRegistryWalk, EveryItemOfTheMainWindowsMenusHasARow) {
    struct Case {
        int menu;
        const char* what;
    };
    const Case cases[] = {
        {CQB_VemoWorkspaceDialog::kMenuId, "menu bar"},
        {297, "canvas object menu"},
        {289, "canvas document menu"},
        {260, "page tabs menu"},
        {259, "layers menu"},
    };
    for (const Case& c : cases) {
        const HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(c.menu));
        ASSERT_TRUE(menu) << c.what;
        std::vector<unsigned> ids;
        collect_items(menu, ids);
        DestroyMenu(menu);
        EXPECT_FALSE(ids.empty()) << c.what;
        EXPECT_EQ(without_rows(ids), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(CommandRegistryWalk, EveryAcceleratorKeyHasARow) {
    std::span<const std::uint8_t> data;
    ASSERT_TRUE(platform::find_module_resource(HINSTANCE(), MAKEINTRESOURCEW(128), RT_ACCELERATOR,
                                               data));
    std::vector<res::Accelerator> keys;
    std::string error;
    ASSERT_TRUE(res::decode_accelerators(data, &keys, &error)) << error;
    std::vector<unsigned> ids;
    for (const res::Accelerator& key : keys) {
        ids.push_back(key.command);
    }
    EXPECT_FALSE(ids.empty());
    EXPECT_EQ(without_rows(ids), std::vector<std::string>{});
}

TEST_F(CommandRegistryWalk, EveryQuickBarButtonHasARowAndItsNameFindsIt) {
    std::vector<unsigned> ids;
    for (const ui::QuickBarEntry& entry : ui::kQuickBarEntries) {
        ids.push_back(static_cast<unsigned>(entry.command));
    }
    EXPECT_EQ(without_rows(ids), std::vector<std::string>{});
    // A script's "command NAME" finds the very row a button reaches.
    for (unsigned id : ids) {
        const ui::Command* row = ui::find_command(resources::command_name_of(id));
        ASSERT_NE(row, nullptr) << describe(id);
        EXPECT_EQ(row, window_->Commands().find(id)) << describe(id);
        EXPECT_NE(row->icon, 0u) << describe(id) << ": the button shows its row's icon";
    }
}

// So a script's "command NAME" reaches every command the resources name, but for the items of
// the menus the library windows, the pattern browser and the pen dialog show and answer themselves.
TEST_F(CommandRegistryWalk, EveryNamedCommandHasARowFoundByItsName) {
    std::vector<unsigned> others;
    for (int menu_id : {356, 358, 420, 421, 464, 465, 516, 520}) {
        const HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(menu_id));
        ASSERT_TRUE(menu) << menu_id;
        collect_items(menu, others);
        DestroyMenu(menu);
    }
    std::vector<std::string> missing;
    for (const resources::CommandNameEntry& entry : resources::builtin_command_names()) {
        if (std::find(others.begin(), others.end(), entry.id) != others.end()) {
            continue;
        }
        const ui::Command* row = window_->Commands().find_command(entry.name);
        if (row == nullptr || row->id != entry.id) {
            missing.push_back(describe(entry.id));
        }
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// The rows' enable rules, with the menus' own exceptions, give each item of the Object, Effects,
// Text, Path and Layer menus the state the item tables give it, for every mix of selection facts,
// page and page count, and no row enables an item that the tables leave alone.
TEST_F(CommandRegistryWalk, TheRowsRulesGiveTheItemTablesStates) {
    using ui::ItemNeed;
    ui::SelectionFacts one;
    one.objects = one.entries = 1;
    ui::SelectionFacts two = one;
    two.objects = two.entries = 2;
    two.can_combine = true;
    ui::SelectionFacts layer_of_three;
    layer_of_three.objects = 3;
    layer_of_three.entries = 1;
    layer_of_three.can_combine = layer_of_three.several_paths = true;
    ui::SelectionFacts texts = one;
    texts.all_texts = texts.can_ungroup = true;
    ui::SelectionFacts clipped = two;
    clipped.entries = 1;
    clipped.first_is_group = clipped.first_group_of_two = clipped.can_ungroup = true;
    clipped.first_clip = 1;
    clipped.effects = true;
    ui::SelectionFacts masked = clipped;
    masked.first_clip = 2;
    masked.objects = 4;
    const ui::SelectionFacts facts[] = {{}, one, two, layer_of_three, texts, clipped, masked};

    struct Table {
        int menu;
        std::span<const ui::ItemRule> rules;
    };
    const Table selection_tables[] = {{kObjectMenuObject, ui::ObjectItemRules()},
                                      {kEffectsMenuObject, ui::EffectsItemRules()},
                                      {kTextMenuObject, ui::TextItemRules()}};
    std::set<std::pair<int, unsigned>> table_items;
    for (const Table& t : selection_tables) {
        for (const ui::ItemRule& rule : t.rules) {
            table_items.insert({t.menu, rule.command});
        }
    }
    for (const ui::ItemRule& rule : ui::PathItemRules()) {
        table_items.insert({kPathMenuObject, rule.command});
    }
    for (const ui::LayerItemRule& rule : ui::LayerItemRules()) {
        table_items.insert({kLayerMenuObject, rule.command});
    }
    std::set<std::pair<int, unsigned>> row_items;
    for (const ui::Command& row : window_->Commands().rows()) {
        if (row.menu >= 0) {
            row_items.insert({row.menu, row.id});
        }
    }
    // The Text menu's Object to Path is its own rule over the Path menu's row.
    row_items.insert({kTextMenuObject, cmd::kPathObjectToPath});
    EXPECT_EQ(row_items, table_items);

    ui::CommandContext& context = window_->command_context();
    const auto state = [&](int menu, unsigned id) {
        const ui::Command* row = window_->Commands().find(id);
        EXPECT_NE(row, nullptr) << describe(id);
        return row != nullptr && window_->item_enabled(menu, *row);
    };
    for (const ui::SelectionFacts& f : facts) {
        for (const bool on : {false, true}) {
            for (const int pages : {1, 2}) {
                context.selection_on = on;
                context.page = on || pages == 2;
                context.selection = context.current = f;
                context.pages = pages;
                const std::string where = "objects " + std::to_string(f.objects) + " entries " +
                                          std::to_string(f.entries) + " on " +
                                          std::to_string(on) + " pages " + std::to_string(pages);
                for (const Table& t : selection_tables) {
                    for (const ui::ItemRule& rule : t.rules) {
                        EXPECT_EQ(state(t.menu, rule.command), on && ui::Allows(rule.need, f))
                            << describe(rule.command) << " menu " << t.menu << ", " << where;
                    }
                }
                for (const ui::ItemRule& rule : ui::PathItemRules()) {
                    EXPECT_EQ(state(kPathMenuObject, rule.command),
                              context.page && ui::Allows(rule.need, f))
                        << describe(rule.command) << ", " << where;
                }
                for (const ui::LayerItemRule& rule : ui::LayerItemRules()) {
                    EXPECT_EQ(state(kLayerMenuObject, rule.command),
                              ui::AllowsLayerItem(rule.need, context.page, f.objects, pages))
                        << describe(rule.command) << ", " << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarnix::test
