// The key of a VIP file's colour section: byte k of the section is XORed with key byte k (and the
// section byte before it), for the first 108 colours.
#pragma once

#include <array>
#include <cstdint>

namespace tarnix::formats::embroidery {

inline constexpr std::size_t kVipKeyBytes = 432;
inline constexpr std::size_t kVipKeyColours = kVipKeyBytes / 4;

// Not yet filled from the format's published description: until it is, colours decode with a
// zero key (stitches do not depend on it).
inline constexpr std::array<std::uint8_t, kVipKeyBytes> kVipColourKey = {};

}  // namespace tarnix::formats::embroidery
