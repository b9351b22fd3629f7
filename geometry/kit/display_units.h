// The display-unit scale: internal units are display units times this factor.
#pragma once

namespace tarnix::geometry {

// Starts at 96 (internal units per inch); the application changes it with the display units.
double display_unit_scale();
void set_display_unit_scale(double scale);

}  // namespace tarnix::geometry
