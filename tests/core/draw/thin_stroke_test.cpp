// Thin polylines against cairo's own stroke of the same line.
#include "core/draw/thin_stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using tarnix::core::StrokePoint;
using tarnix::core::stroke_thin_polyline;

constexpr int kSide = 120;

struct Surface {
    cairo_surface_t* surface;
    cairo_t* cr;
    explicit Surface(cairo_format_t format = CAIRO_FORMAT_ARGB32)
        : surface(cairo_image_surface_create(format, kSide, kSide)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Darkness of the green channel, 0 to 255.
    int ink(int x, int y) const {
        cairo_surface_flush(surface);
        const auto* row = cairo_image_surface_get_data(surface) +
                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
        return 255 - static_cast<int>((reinterpret_cast<const std::uint32_t*>(row)[x] >> 8) & 0xFF);
    }
    long total_ink() const {
        long sum = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                sum += ink(x, y);
            }
        }
        return sum;
    }
};

std::vector<StrokePoint> circle(double cx, double cy, double r, int count, double turns = 1) {
    std::vector<StrokePoint> points;
    for (int i = 0; i <= count; ++i) {
        const double a = turns * 2 * std::numbers::pi * i / count;
        const double radius = turns == 1 ? r : r * i / count;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return points;
}

void cairo_line(cairo_t* cr, const std::vector<StrokePoint>& points, double width, double alpha) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (const StrokePoint& p : points) {
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_stroke(cr);
}

TEST(ThinStroke, DrawsTheInkCairoDraws) {
    struct Case {
        const char* name;
        std::vector<StrokePoint> points;
        double width;
        double alpha;
        double zoom;
    };
    const Case cases[] = {
        {"row", {{10, 20.5}, {100, 20.5}}, 1, 1, 1},
        {"diagonal", {{10, 10}, {100, 70}}, 1, 1, 1},
        {"steep", {{30, 5}, {45, 110}}, 1, 1, 1},
        {"half width", {{10, 10}, {100, 100}}, 0.5, 1, 1},
        {"wide", {{10, 60}, {110, 40}}, 4, 1, 1},
        {"half alpha", {{10, 10}, {100, 70}}, 1, 0.5, 1},
        {"circle", circle(60, 60, 45, 360), 1, 1, 1},
        {"zoomed circle", circle(30, 30, 20, 90), 0.5, 1, 2},
        {"spiral", circle(60, 60, 55, 3600, 12), 1, 1, 1},
    };
    for (const Case& c : cases) {
        Surface ours;
        Surface theirs;
        cairo_scale(ours.cr, c.zoom, c.zoom);
        cairo_scale(theirs.cr, c.zoom, c.zoom);
        ASSERT_TRUE(stroke_thin_polyline(ours.cr, c.points, false, c.width, 0, 0, 0, c.alpha))
            << c.name;
        cairo_line(theirs.cr, c.points, c.width, c.alpha);
        const double expected = static_cast<double>(theirs.total_ink());
        EXPECT_NEAR(static_cast<double>(ours.total_ink()), expected, expected * 0.06) << c.name;
        // Nothing drawn far from the line, and of what cairo draws firmly only a few pixels
        // of its joins (tight near a spiral's centre) are missing.
        int firm = 0;
        int missing = 0;
        int stray = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                firm += theirs.ink(x, y) > 160;
                missing += theirs.ink(x, y) > 160 && ours.ink(x, y) == 0;
                stray += ours.ink(x, y) > 96 && theirs.ink(x, y) == 0;
            }
        }
        EXPECT_LE(missing, firm / 200) << c.name;
        EXPECT_EQ(stray, 0) << c.name;
    }
}

TEST(ThinStroke, AnExactRowIsCoveredWholeAndOnce) {
    Surface s;
    const std::vector<StrokePoint> points{{10, 20.5}, {40, 20.5}, {70, 20.5}, {70.2, 20.5}};
    ASSERT_TRUE(stroke_thin_polyline(s.cr, points, false, 1, 0, 0, 0, 0.5));
    for (int x = 10; x < 70; ++x) {
        EXPECT_NEAR(s.ink(x, 20), 128, 1) << x;
        EXPECT_EQ(s.ink(x, 19) + s.ink(x, 21), 0) << x;
    }
    EXPECT_EQ(s.ink(9, 20) + s.ink(71, 20), 0);
}

TEST(ThinStroke, KeepsWithinTheClipAndTheSurface) {
    Surface s;
    cairo_rectangle(s.cr, 0, 0, 60, kSide);
    cairo_clip(s.cr);
    const std::vector<StrokePoint> points{{-1e6, 30.5}, {1e6, 30.5}, {50, -1e6}, {50, 1e6}};
    ASSERT_TRUE(stroke_thin_polyline(s.cr, points, true, 2, 0, 0, 0, 1));
    EXPECT_GT(s.ink(10, 30), 200);
    for (int x = 60; x < kSide; ++x) {
        EXPECT_EQ(s.ink(x, 30), 0) << x;
    }
}

TEST(ThinStroke, LeavesToCairoWhatItCannotDraw) {
    const std::vector<StrokePoint> line{{10, 10}, {100, 100}};
    Surface a8(CAIRO_FORMAT_A8);
    EXPECT_FALSE(stroke_thin_polyline(a8.cr, line, false, 1, 0, 0, 0, 1));
    Surface wide;
    EXPECT_FALSE(stroke_thin_polyline(wide.cr, line, false, 17, 0, 0, 0, 1));
    cairo_scale(wide.cr, 20, 20);
    EXPECT_FALSE(stroke_thin_polyline(wide.cr, line, false, 1, 0, 0, 0, 1));
    EXPECT_EQ(wide.total_ink(), 0);
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    EXPECT_FALSE(stroke_thin_polyline(cr, line, false, 1, 0, 0, 0, 1));
    cairo_destroy(cr);
    cairo_surface_destroy(recording);
    Surface nan;
    const std::vector<StrokePoint> broken{{10, 10}, {NAN, 5}, {INFINITY, 1}, {50, 50.5}, {90, 50.5}};
    EXPECT_TRUE(stroke_thin_polyline(nan.cr, broken, false, 1, 0, 0, 0, 1));
    EXPECT_GT(nan.ink(70, 50), 200) << "the finite part is drawn";
    EXPECT_EQ(nan.ink(20, 20), 0);
}

}  // namespace
