// The process-wide data sets a project reader looks things up in: stone shapes and font lists.
#pragma once

class CQB_VemoAppFolders;
class CQB_VemoFontCache;

namespace tarnix::formats {

// Loads, once, the stone set (the program folder's "Rhinestones", or the built-in stones when
// that gives none) and the font lists (font downloads, the user's fonts, the installed fonts and
// the program folder's "Fonts"), and makes them the ones project readers search. Start-up calls
// it before any project can open.
void load_program_data(const CQB_VemoAppFolders& folders);
// The font lists load_program_data filled; null before it ran.
CQB_VemoFontCache* program_font_lists();
// Forgets both sets again (at exit).
void release_program_data();

}  // namespace tarnix::formats
