// What a new text takes from the text sections of the properties panel, which set these values.
#pragma once

#include <cstdint>

// The side of the circle a new arched text takes (0 over the top, 1 along the bottom).
extern std::int32_t g_arch_default_kind;
// Radius, in inches, of a new arched text at start.
inline constexpr double kNewArchRadius = 3.0;
// Radius, in inches, a new arched text takes; the tool options follow the last radius set.
extern double g_arch_default_radius;
// Set by a font chosen for a selected text while the straight text tool is active: caret moves
// then keep the chosen attributes. The text tool's button release clears it.
extern bool g_pending_font_choice;
