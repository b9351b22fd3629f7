// The order the menus' modules register in; an id claimed twice keeps its first row.
#include "ui/mainwindow/commands/command_modules.h"

#include "ui/host/commands.h"

namespace tarnix::ui {

void RegisterWorkspaceCommands(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    CommandModules::file(registry, workspace);
    CommandModules::edit(registry, workspace);
    CommandModules::arrange(registry, workspace);
    CommandModules::text(registry, workspace);
    CommandModules::view(registry, workspace);
    CommandModules::cutter(registry, workspace);
}

void RegisterWindowCommands(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    CommandModules::file(registry, window);
    CommandModules::edit(registry, window);
    CommandModules::arrange(registry, window);
    CommandModules::text(registry, window);
    CommandModules::view(registry, window);
    CommandModules::cutter(registry, window);
}

void RegisterWindow5Commands(CommandRegistry& registry, CQB_VemoWorkspaceDialog5& window) {
    CommandModules::view(registry, window);
}

}  // namespace tarnix::ui
