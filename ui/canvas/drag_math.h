// The window-free arithmetic of the canvas's drag steps: the Shift constraints of moves and
// rotations, the rotation readout, the bounds readout and the snap switches from the settings.
#pragma once

#include <string>

#include "geometry/kit/box.h"

class CQB_AppSettings;

namespace tarnix::ui {

// A constraint step below one degree has no whole part to divide by; it counts as the settings
// record's default.
inline constexpr double kDefaultAngleStep = 15.0;
double usable_angle_step(double step);
// The angle truncated towards zero to a whole multiple of the step.
double constrain_angle(double angle, double step);
// A degree angle rounded to the nearest multiple of 45 (a remainder of 23 or more rounds up,
// one below -22 down).
int round_to_45(double degrees);
// Puts (*x, *y) at its distance from (cx, cy) in the direction rounded to 45 degrees.
void constrain_to_45(double cx, double cy, double* x, double* y);
// 360 minus the angle, brought into [0, 360).
double rotation_readout(double angle);
// "left,top (width x height)" of bounds in 1/96 inch, in a unit of `factor` per inch.
std::wstring bounds_readout(const geometry::Box& units, double factor);
std::wstring rotation_text(double angle);
// The process-wide snap switches from the settings.
void apply_snap_settings(CQB_AppSettings& settings);

}  // namespace tarnix::ui
