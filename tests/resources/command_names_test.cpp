// The command names: every menu item and accelerator of the built-in resources has one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/res/dialog_template.h"
#include "platform/res/menu_template.h"
#include "platform/res/resource_pack.h"
#include "resources/command_ids.h"
#include "resources/command_names.h"
#include "resources/resource_pack_data.h"

namespace {

using tarnix::res::MenuItemTemplate;
using tarnix::resources::command_id_by_name;
using tarnix::resources::command_name_of;

void command_names_walk(const std::vector<MenuItemTemplate>& items, unsigned menu,
                        std::vector<unsigned>& missing, int& seen) {
    for (const auto& item : items) {
        if (!item.children.empty()) {
            command_names_walk(item.children, menu, missing, seen);
        } else if (!item.separator && item.id != 0) {
            ++seen;
            const std::string_view name = command_name_of(item.id);
            if (name.empty() || command_id_by_name(name) != item.id) {
                missing.push_back(item.id);
            }
        }
    }
}

TEST(CommandNames, EveryMenuItemAndKeyOfThePackHasAName) {
    std::string error;
    const auto pack =
        tarnix::res::ResourcePack::read(tarnix::resources::embedded_resource_pack(), &error);
    ASSERT_TRUE(pack) << error;
    std::vector<unsigned> missing;
    int items = 0;
    int menus = 0;
    int keys = 0;
    for (const auto& entry : pack->entries()) {
        if (entry.type.number == 4) {
            std::vector<MenuItemTemplate> menu;
            ASSERT_TRUE(tarnix::res::decode_menu(entry.data, &menu, &error)) << error;
            command_names_walk(menu, entry.id, missing, items);
            ++menus;
        } else if (entry.type.number == 9) {
            std::vector<tarnix::res::Accelerator> table;
            ASSERT_TRUE(tarnix::res::decode_accelerators(entry.data, &table, &error)) << error;
            for (const auto& key : table) {
                ++keys;
                if (command_name_of(key.command).empty()) {
                    missing.push_back(key.command);
                }
            }
        }
    }
    EXPECT_EQ(menus, 13);
    EXPECT_GT(items, 300);
    EXPECT_GT(keys, 50);
    EXPECT_TRUE(missing.empty()) << "first unnamed id " << missing.front();
}

TEST(CommandNames, NamesAndConstantsGiveTheMenuNumbers) {
    struct Case {
        const char* name;
        int constant;
        unsigned id;
    };
    const Case cases[] = {
        {"file-import", tarnix::cmd::kFileImport, 32831},
        {"file-new-project", tarnix::cmd::kFileNewProject, 57600},
        {"edit-copy", tarnix::cmd::kEditCopy, 57634},
        {"cutter-cut-with", tarnix::cmd::kCutterCutWith, 32780},
        {"cutter-mat-size-8-5x11", tarnix::cmd::kCutterMatSize8_5x11, 33199},
        {"window-next-pane", tarnix::cmd::kWindowNextPane, 57680},
        {"view-print-outlines-only", tarnix::cmd::kViewPrintOutlinesOnly, 33141},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(c.constant), c.id) << c.name;
        EXPECT_EQ(command_id_by_name(c.name), c.id) << c.name;
        EXPECT_EQ(command_name_of(c.id), c.name) << c.name;
    }
    EXPECT_EQ(command_id_by_name("file-nothing"), 0u);
    EXPECT_EQ(command_id_by_name(""), 0u);
    EXPECT_TRUE(command_name_of(1).empty());
}

}  // namespace
