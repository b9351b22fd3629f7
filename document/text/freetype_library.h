// The one FreeType library handle of the program, alive while font records or open faces need it.
#pragma once

struct FT_LibraryRec_;

namespace tarnix::document {

// Creates the library when there is none and counts one more user; false when FreeType
// cannot start (nothing is counted then).
bool acquire_freetype();
// Counts one user less; the library is destroyed when nobody is left.
void release_freetype();
// The library handle, or null while nobody holds it.
FT_LibraryRec_* freetype_library();
int freetype_user_count();

}  // namespace tarnix::document
