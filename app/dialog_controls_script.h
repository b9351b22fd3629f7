// Script step that renders one of the dialogs' custom-drawn controls to a PNG, driven as its
// dialog drives it, for scripted runs before those dialogs exist.
#pragma once

#include <string>

#include "platform/win/win_defs.h"

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// The kinds `write_dialog_control_png` knows, space separated.
extern const char* const kDialogControlKinds;

// Renders the control of `kind` on a hidden child of `main`, writes its picture to `path` and a
// line of what it shows to `report` (UTF-8). False with `error` set for an unknown kind or an
// unwritable file.
bool write_dialog_control_png(CQB_VemoWorkspaceUI& workspace, ::win::HWND main,
                              const std::string& kind, const CQB_FilePath& path,
                              std::string* report, std::string* error);

}  // namespace tarnix::app
