// The process-wide data sets a project reader looks things up in: stone shapes and font lists.
#pragma once

class CQB_FilePathList;
class CQB_VemoAppFolders;
class CQB_VemoFontCache;

namespace tarnix::formats {

// Loads the stone set (the program folder's "Rhinestones", or the built-in stones when that
// gives none; a second call keeps the set and its stones, adding only new files) and, once, the
// font lists (font downloads, the user's fonts, the installed fonts and
// the program folder's "Fonts"), and makes them the ones project readers search. Start-up calls
// it before any project can open.
void load_program_data(const CQB_VemoAppFolders& folders);
// Its two halves, for a caller that times them apart.
void load_program_stones(const CQB_VemoAppFolders& folders);
void load_program_fonts(const CQB_VemoAppFolders& folders);
// The font lists load_program_data filled; null before it ran.
CQB_VemoFontCache* program_font_lists();
// Fills `lists` anew in the same objects' place: the font downloads, the user's fonts, the
// installed fonts, the program folder's "Fonts" and then `extra_files` (fonts the user opened
// during the run), sorted without duplicates.
void reload_font_lists(CQB_VemoFontCache& lists, const CQB_VemoAppFolders& folders,
                       const CQB_FilePathList* extra_files = nullptr);
// Forgets both sets again (at exit).
void release_program_data();

}  // namespace tarnix::formats
