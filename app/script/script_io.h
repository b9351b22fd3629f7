// What the script verbs share: windows' pictures and texts written to files, the script's paths,
// points and keys, and the main window's parts.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class CQB_FilePath;
class CQB_VemoControlMatUI;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_VemoPage;
class CQB_VemoWorkspaceDialog;
class CQB_VemoWorkspaceUI;

namespace tarnix::app::script {

// A top-level window's picture, or a child's client area cut from its top-level's: what the
// screen shows of it on a display, its backing surface headless.
bool save_png(::win::HWND hwnd, const std::string& path);
// Control `id` of the active window, or else the shown one of that id on a page (a child dialog,
// perhaps inside a tab control) of it.
::win::HWND active_item(::win::HWND active, int id);
// The texts of a window as UTF-8 lines: its caption, then each child's text in order.
bool write_texts(::win::HWND window, const std::string& path);
// A list view's rows, cells tab-separated, one a line; another control's text on one line.
bool write_rows(::win::HWND control, const std::string& path);

// A script's path (UTF-8) as the program's.
CQB_FilePath script_path(const std::string& path);
// "tarnix: cannot write PATH" on the error output.
void cannot_write(const std::string& path);
// A script's pixel value, held within 32 bits.
int script_pixels(double value);
// A document point (inches) as the "X Y" client pixels of a pointer step.
std::string client_step_point(const CQB_VemoControlMatUI& canvas, double x, double y);
// The virtual key a script names; 0 for a name it does not know.
int script_key(const std::string& name);
// A "file:" URI of a path as a file manager writes it: bytes other than unreserved ones and
// '/' percent-escaped.
std::string file_uri_of(const std::string& path);

// The main window as its workspace, or null.
CQB_VemoWorkspaceUI* main_workspace(::win::HWND main);
// The main window as the dialog that holds its bars and menus, or null.
CQB_VemoWorkspaceDialog* main_dialog(::win::HWND main);
// The page the scripted imports land on and the exports write: the main window's current one.
CQB_VemoPage* script_page(::win::HWND main, CQB_VemoDocument** document = nullptr);
// The catalogue's maker of a company key (e.g. "zorvel"), or null.
CQB_VemoCutter* catalogue_maker(const std::string& company);

}  // namespace tarnix::app::script
