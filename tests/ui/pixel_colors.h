// Painted pixels as the canvas and control tests read them (0xRRGGBB).
#pragma once

#include <cstdint>

namespace tarnix::test {

inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace tarnix::test
