// The program's command registry: one row per command id that a menu item, an accelerator key, a
// quick-bar button or a script's "command NAME" reaches, with its handler, enable rule and icon.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tarnix::ui {

struct Command {
    unsigned id = 0;
    // The resources' name of the id ("file-import"); empty for an id the resources do not name.
    std::string_view name;
    // Runs the command; it is given the id, so one handler can serve a family of items. Empty for
    // an id the resources carry on purpose without an operation: it travels on unanswered.
    std::function<void(unsigned id)> run;
    // Whether the command may run now, read from the document and selection; empty for a
    // command that is always enabled or whose menu is enabled as a whole.
    std::function<bool()> enabled;
    // The icon resource shown for it (quick bar, messages); 0 for none.
    unsigned icon = 0;
    // The menu whose enabling pass sets the item from `enabled`; -1 for none.
    int menu = -1;
};

class CommandRegistry {
public:
    // Adds a row named from the resources; false (and nothing added) for id 0, a taken id or a
    // row without a handler, so the first module to claim an id keeps it.
    bool add(unsigned id, std::function<void(unsigned)> run,
             std::function<bool()> enabled = {}, unsigned icon = 0, int menu = -1);
    // The same handler for each of `ids`; false when any was refused.
    bool add_each(std::span<const unsigned> ids, const std::function<void(unsigned)>& run);
    // Rows for ids that a key or an item carries but that run nothing (the window answers that it
    // did not handle them); false when any was refused.
    bool add_unbound(std::span<const unsigned> ids);

    const Command* find(unsigned id) const;
    // The row of a command by its resources name; null for a name no registered row has.
    const Command* find_command(std::string_view name) const;
    // Runs the row of `id`; false when there is none or it runs nothing.
    bool run(unsigned id) const;
    // Whether `id` may run: true for a row without a rule, false for no row.
    bool enabled(unsigned id) const;

    std::span<const Command> rows() const { return rows_; }

private:
    bool insert(unsigned id, std::function<void(unsigned)> run, std::function<bool()> enabled,
                unsigned icon, int menu);

    // Kept sorted by id.
    std::vector<Command> rows_;
};

// The main window's registry, for callers that have no window at hand (the script runner); null
// while no main window exists. The main window sets it when it is made and clears it when it goes.
const CommandRegistry* main_commands();
void set_main_commands(const CommandRegistry* registry);

// The main window's command by name; null with no main window or no such row.
const Command* find_command(std::string_view name);

}  // namespace tarnix::ui
