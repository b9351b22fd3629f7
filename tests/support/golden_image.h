// Compares small rendered surfaces with reviewed PNG images under tests/data/golden/.
#pragma once

#include <gtest/gtest.h>

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::test {

struct GoldenTolerance {
    // Largest difference of one channel (0..255) that still counts as equal.
    int channel = 8;
    // Share of the pixels allowed to differ beyond `channel`.
    double pixel_fraction = 0.001;
};

// tests/data/golden/<name>.
std::string golden_path(const std::string& name);

// Passes when the surface matches the PNG at `path` within the tolerance. On a mismatch the
// actual image and a difference image (differing pixels red) are written to the test's output
// folder and named in the failure. With TARNIX_UPDATE_GOLDEN=1 a missing or changed golden is
// written instead, for a person to review.
::testing::AssertionResult MatchesGolden(cairo_surface_t* actual, const std::string& path,
                                         GoldenTolerance tolerance = {});

}  // namespace tarnix::test
