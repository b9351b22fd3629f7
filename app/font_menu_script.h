// Script steps of the main window's font menu: its rows as text and its painted rows as a PNG.
#pragma once

#include "platform/win/win_defs.h"

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "ID<TAB>NAME" per item (UTF-8); false when there is no font menu or no file.
bool write_font_menu(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// The first `rows` rows painted as the open menu paints them (300 x 20 each, the stock GUI font,
// row `hot` selected) through the main window's owner-draw message; false when nothing could be
// written.
bool write_font_menu_png(CQB_VemoWorkspaceUI& workspace, ::win::HWND main, int rows, int hot,
                         const CQB_FilePath& path);

}  // namespace tarnix::app
