// The golden-image comparison: equal surfaces, a channel just past the tolerance, missing
// goldens and their update.
#include "tests/support/golden_image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

// The picture of quadrants_64.png.
cairo_surface_t* quadrants() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(s);
    struct Quadrant {
        int x, y, r, g, b;
    };
    for (const Quadrant& q : {Quadrant{0, 0, 200, 30, 30}, Quadrant{32, 0, 30, 200, 30},
                              Quadrant{0, 32, 30, 30, 200}, Quadrant{32, 32, 255, 255, 255}}) {
        cairo_set_source_rgb(cr, q.r / 255.0, q.g / 255.0, q.b / 255.0);
        cairo_rectangle(cr, q.x, q.y, 32, 32);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Adds `delta` to the green channel of one pixel.
void nudge_green(cairo_surface_t* s, int x, int y, int delta) {
    unsigned char* p =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x;
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    const int green = static_cast<int>((value >> 8) & 0xFF) + delta;
    value = (value & ~0xFF00u) | (static_cast<std::uint32_t>(green) << 8);
    std::memcpy(p, &value, 4);
    cairo_surface_mark_dirty(s);
}

class UpdateGolden {
public:
    explicit UpdateGolden(bool on) {
        if (on) {
            ::setenv("TARNIX_UPDATE_GOLDEN", "1", 1);
        } else {
            ::unsetenv("TARNIX_UPDATE_GOLDEN");
        }
    }
    ~UpdateGolden() { ::unsetenv("TARNIX_UPDATE_GOLDEN"); }
};

TEST(GoldenImage, ASurfaceEqualToItsGoldenPasses) {
    UpdateGolden off(false);
    cairo_surface_t* s = quadrants();
    EXPECT_TRUE(MatchesGolden(s, golden_path("quadrants_64.png")));
    cairo_surface_destroy(s);
}

TEST(GoldenImage, OnePixelOffByNineInOneChannel) {
    UpdateGolden off(false);
    struct Case {
        int channel;
        double pixel_fraction;
        bool passes;
    };
    for (const Case& c : {Case{8, 0, false}, Case{9, 0, true}, Case{8, 0.001, true}}) {
        cairo_surface_t* s = quadrants();
        nudge_green(s, 5, 40, 9);
        EXPECT_EQ(static_cast<bool>(MatchesGolden(s, golden_path("quadrants_64.png"),
                                                  {c.channel, c.pixel_fraction})),
                  c.passes)
            << c.channel << ", " << c.pixel_fraction;
        cairo_surface_destroy(s);
    }
}

TEST(GoldenImage, AMismatchNamesTheActualAndTheDifferenceImages) {
    UpdateGolden off(false);
    cairo_surface_t* s = quadrants();
    nudge_green(s, 5, 40, 100);
    const ::testing::AssertionResult result =
        MatchesGolden(s, golden_path("quadrants_64.png"), {8, 0});
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("quadrants_64.actual.png"), std::string::npos) << message;
    EXPECT_NE(message.find("quadrants_64.diff.png"), std::string::npos) << message;
    cairo_surface_destroy(s);
}

TEST(GoldenImage, AMissingGoldenFailsUnlessUpdatesAreAsked) {
    TempFolder temp;
    const std::string path = temp.at("new_golden.png");
    cairo_surface_t* s = quadrants();
    {
        UpdateGolden off(false);
        EXPECT_FALSE(MatchesGolden(s, path));
        EXPECT_FALSE(temp.exists("new_golden.png"));
    }
    {
        UpdateGolden on(true);
        EXPECT_TRUE(MatchesGolden(s, path));
        EXPECT_TRUE(temp.exists("new_golden.png"));
    }
    UpdateGolden off(false);
    EXPECT_TRUE(MatchesGolden(s, path)) << "the written golden matches";
    nudge_green(s, 0, 0, 50);
    EXPECT_FALSE(MatchesGolden(s, path, {8, 0}));
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace tarnix::test
