// The document orientation codes the cutting tests lay their sheets out with.
#pragma once

#include <cstdint>

namespace tarnix::test {

inline constexpr std::int32_t kPortrait = 0;
inline constexpr std::int32_t kLandscape = 1;

}  // namespace tarnix::test
