// The cut settings window driven from a script: opened for the current document and a catalogue
// model, its buttons pressed as a person would, and a report of what it shows.
#pragma once

#include <string>

#include "platform/win/win_defs.h"

class CQB_VemoCutSettings2Dialog;
class CQB_VemoCutter;
class CQB_VemoDocument;

namespace tarnix::ui {

// "name value" lines: the buttons shown, the tabs, the cut modes and end actions offered, the
// connection types, the port label, list size, chosen port and address, the zoom, whether the arrow keys jog, and the code the window ended with (0 while open).
std::string cut_settings_report(CQB_VemoCutSettings2Dialog& window);

// Opens the window over `owner` for the document's current page with model `model` of the maker
// made current; PORT, when given, becomes the model's serial port. The window stays until it ends
// or the next one opens. False, with the reason, when nothing could be shown.
bool open_cut_settings(::win::HWND owner, CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                       int model, const std::string& port, std::string* error);
// Chooses connection type TYPE (a port kind the model offers) in the open window, then for
// TCP/IP types CHOICE as the address, else entry CHOICE of the port list (0 "<Auto Detect>").
// False when no window is open, the type is not offered or the choice was refused.
bool choose_cut_settings_port(int type, const std::string& choice);
// The report of the window the script opened last; false when none is open or the file cannot be
// written.
bool write_cut_settings_report(const std::string& path);
void close_cut_settings();
// Shows tab INDEX of the window the script opened; false when it has none such.
bool select_cut_settings_tab(int index);
// The colour list under the mouse: a press on row ROW at x, moved to y (list client
// coordinates) and released there; a press that does not move is a click.
bool press_cut_color_row(int row, int x, int to_y);
// The same on the Tiles tab's tile list.
bool press_cut_tile_row(int row, int x, int to_y);
// The Extras tab: NAME "on", "match" or "autofit" checks its box (VALUE 0 clears it); "width",
// "length", "columns", "rows", "column-spacing" or "row-spacing" takes VALUE as typed and left.
// False when no window is open or the name is unknown.
bool set_cut_copies(const std::string& name, const std::string& value);

}  // namespace tarnix::ui
