// The one FreeType library handle of the program, alive while font records or open faces need it.
#include "document/text/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tarnix::document {
namespace {

// User-interface thread only, as every font record and face.
FT_Library g_library = nullptr;
int g_users = 0;

}  // namespace

bool acquire_freetype() {
    if (!g_library) {
        if (FT_Init_FreeType(&g_library) != 0) {
            g_library = nullptr;
            return false;
        }
        g_users = 0;
    }
    ++g_users;
    return true;
}

void release_freetype() {
    if (!g_library) {
        return;
    }
    if (--g_users < 1) {
        FT_Done_FreeType(g_library);
        g_library = nullptr;
        g_users = 0;
    }
}

FT_LibraryRec_* freetype_library() {
    return g_library;
}

int freetype_user_count() {
    return g_users;
}

}  // namespace tarnix::document
