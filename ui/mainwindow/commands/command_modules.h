// The main window's command rows, registered menu by menu into its command registry.
#pragma once

#include <cstddef>

#include "ui/host/commands.h"
#include "ui/mainwindow/menu_rules.h"

class CQB_VemoWorkspaceUI;
class CQB_VemoWorkspaceDialog;
class CQB_VemoWorkspaceDialog5;

namespace tarnix::ui {

// A module's row: the id, the operation it runs on the window, when its item is enabled and the
// icon its item shows.
template <class Window>
struct CommandRow {
    unsigned id;
    void (*run)(Window&);
    EnableRule rule = {};
    unsigned icon = 0;
};

// The rules read the window's command context, which its enabling pass fills.
template <class Window, std::size_t N>
void AddCommandRows(CommandRegistry& registry, Window& window, const CommandRow<Window> (&rows)[N]) {
    for (const CommandRow<Window>& row : rows) {
        std::function<bool()> enabled;
        if (row.rule.kind != RuleKind::kNone) {
            enabled = [&window, rule = row.rule] { return RuleAllows(rule, window.command_context()); };
        }
        registry.add(row.id, [&window, run = row.run](unsigned) { run(window); }, std::move(enabled),
                     row.icon, row.rule.menu);
    }
}

// Ids taken without any action (items the edition removes, keys that do nothing).
template <std::size_t N>
void AddIgnoredCommands(CommandRegistry& registry, const unsigned (&ids)[N]) {
    registry.add_each(ids, [](unsigned) {});
}

// Each menu's module registers the rows of the commands it owns: the workspace's rows (which a
// workspace without a window answers too) and the window's rows. A friend of the main window, so
// that a row can reach the operation the menu item always reached.
struct CommandModules {
    static void file(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void file(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
    static void edit(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void edit(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
    static void arrange(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void arrange(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
    static void view(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void view(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
    static void view(CommandRegistry& registry, CQB_VemoWorkspaceDialog5& window);
    static void cutter(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void cutter(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
    static void text(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
    static void text(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
};

// Every module's rows of the workspace, then of the window, then of the program's window.
void RegisterWorkspaceCommands(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace);
void RegisterWindowCommands(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window);
void RegisterWindow5Commands(CommandRegistry& registry, CQB_VemoWorkspaceDialog5& window);

}  // namespace tarnix::ui
