// The command registry's rows, kept sorted by id, and the main window's registry.
#include "ui/host/commands.h"

#include <algorithm>
#include <utility>

#include "resources/command_names.h"

namespace tarnix::ui {
namespace {

const CommandRegistry* g_main_commands = nullptr;

}  // namespace

bool CommandRegistry::add(unsigned id, std::function<void(unsigned)> run,
                          std::function<bool()> enabled, unsigned icon, int menu) {
    return run && insert(id, std::move(run), std::move(enabled), icon, menu);
}

bool CommandRegistry::add_unbound(std::span<const unsigned> ids) {
    bool all = true;
    for (unsigned id : ids) {
        all = insert(id, {}, {}, 0, -1) && all;
    }
    return all;
}

bool CommandRegistry::insert(unsigned id, std::function<void(unsigned)> run,
                             std::function<bool()> enabled, unsigned icon, int menu) {
    if (id == 0) {
        return false;
    }
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), id,
                                     [](const Command& row, unsigned wanted) { return row.id < wanted; });
    if (at != rows_.end() && at->id == id) {
        return false;
    }
    Command row;
    row.id = id;
    row.name = resources::command_name_of(id);
    row.run = std::move(run);
    row.enabled = std::move(enabled);
    row.icon = icon;
    row.menu = menu;
    rows_.insert(at, std::move(row));
    return true;
}

bool CommandRegistry::add_each(std::span<const unsigned> ids,
                               const std::function<void(unsigned)>& run) {
    bool all = true;
    for (unsigned id : ids) {
        all = add(id, run) && all;
    }
    return all;
}

const Command* CommandRegistry::find(unsigned id) const {
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), id,
                                     [](const Command& row, unsigned wanted) { return row.id < wanted; });
    return at != rows_.end() && at->id == id ? &*at : nullptr;
}

const Command* CommandRegistry::find_command(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    return find(resources::command_id_by_name(name));
}

bool CommandRegistry::run(unsigned id) const {
    const Command* row = find(id);
    if (row == nullptr || !row->run) {
        return false;
    }
    row->run(id);
    return true;
}

bool CommandRegistry::enabled(unsigned id) const {
    const Command* row = find(id);
    return row != nullptr && (!row->enabled || row->enabled());
}

const CommandRegistry* main_commands() {
    return g_main_commands;
}

void set_main_commands(const CommandRegistry* registry) {
    g_main_commands = registry;
}

const Command* find_command(std::string_view name) {
    return g_main_commands ? g_main_commands->find_command(name) : nullptr;
}

}  // namespace tarnix::ui
