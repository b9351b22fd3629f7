// The document units in one inch, which the ui tests' geometry is written in.
#pragma once

namespace tarnix::test {

inline constexpr double kInchUnits = 96.0;

}  // namespace tarnix::test
