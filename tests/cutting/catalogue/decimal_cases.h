// Number texts as a hand edit may leave them in a settings file, with their decimal reading.
#pragma once

#include <cstdint>

namespace tarnix::test {

struct DecimalCase {
    const char* text;
    std::int32_t value;
};

inline constexpr DecimalCase kDecimalCases[] = {
    {"010", 10}, {"09", 9}, {"0x10", 0}, {"-7", -7}, {"12abc", 12}, {" 42", 42}, {"x7", 0},
};

}  // namespace tarnix::test
