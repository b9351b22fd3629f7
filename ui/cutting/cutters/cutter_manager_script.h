// What a scripted run asks of the cutter manager and the user's cutter list: an entry of a drop
// list or a row of a list view of the active window chosen as a click chooses it, and the list
// written out as text.
#pragma once

#include <string>

#include "platform/win/win_types.h"

namespace tarnix::ui {

// Selects entry `index` of the drop list and tells its dialog, as a choice in the list does; a
// list of a pane the dialog embeds is found there.
bool choose_dialog_entry(::win::HWND dialog, int item, int index);
// Selects row `index` of the list view and tells its dialog, as a click on the row does.
bool click_dialog_row(::win::HWND dialog, int item, int index);
// One line per cutter of the user's list, "NAME model N" with " current" for the current one;
// "none" without cutters.
std::string user_cutters_report();
// The machine settings of the current cutter's model, one "name value" a line, as the cutter
// settings window stores them, and "marks TYPE OFFSET SIZE THICKNESS PLACEMENT BARCODE" of its
// mark layout; "none" without a current cutter.
std::string current_model_settings_report();

}  // namespace tarnix::ui
