// What a new text takes from the text sections of the properties panel.
#include "document/text/text_defaults.h"

#include "document/text/text_object.h"

std::int32_t g_arch_default_kind = 0;
double g_arch_default_radius = kNewArchRadius;
bool g_pending_font_choice = false;

CQB_VemoGlyphAttributes& CurrentGlyphAttributes() {
    // Never destroyed: its font may hold a face that must not close after the font library.
    static CQB_VemoGlyphAttributes& current = *new CQB_VemoGlyphAttributes();
    return current;
}
