// What a new text takes from the text sections of the properties panel.
#include "document/text/text_defaults.h"

std::int32_t g_text_default_justification = 0;
std::int32_t g_arch_default_kind = 0;
double g_arch_default_radius = kNewArchRadius;
