// The colour tracer's merge through Clipper: the lightest layer clipped to the darker layers'
// area, compared with Clipper's own intersection of the same rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <polyclipping/clipper.hpp>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "geometry/path/path_list.h"
#include "imaging/trace/trace_color.h"
#include "imaging/trace/trace_params.h"
#include "operations/trace_layer_merger.h"

namespace {

double area_of(const CQB_VemoPathList& paths) {
    ClipperLib::Paths polygons;
    for (const auto& sub : paths.subPaths) {
        ClipperLib::Path polygon;
        for (const auto& n : sub->nodes) {
            polygon.push_back({static_cast<ClipperLib::cInt>(std::lround(n->x * 100)),
                               static_cast<ClipperLib::cInt>(std::lround(n->y * 100))});
        }
        polygons.push_back(polygon);
    }
    ClipperLib::Clipper c;
    c.AddPaths(polygons, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const auto& p : out) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area) / 10000.0;
}

// Rectangle (l, t, r, b) in units.
ClipperLib::Path rect(double l, double t, double r, double b) {
    auto g = [](double v) { return static_cast<ClipperLib::cInt>(std::lround(v * 100)); };
    return {{g(l), g(t)}, {g(r), g(t)}, {g(r), g(b)}, {g(l), g(b)}};
}

// A palette image of black, red and white (indices 0, 1, 2) whose index(x, y) gives each pixel.
template <class Index>
std::unique_ptr<CQB_Image> palette_image(int width, int height, Index index) {
    auto image = std::make_unique<CQB_Image>();
    image->width = width;
    image->height = height;
    image->bits_per_pixel = 8;
    image->byte_size = width * height;
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->pixels[y * width + x] = static_cast<std::uint8_t>(index(x, y));
        }
    }
    auto palette = std::make_unique<CQB_Palette>();
    AddPaletteColor(*palette, 0, 0, 0);
    AddPaletteColor(*palette, 255, 0, 0);
    AddPaletteColor(*palette, 255, 255, 255);
    image->SetPalette(std::move(palette));
    return image;
}

// 60 x 20: columns [0, 20) black, [20, 40) red, [40, 60) white.
std::unique_ptr<CQB_Image> three_bands() {
    return palette_image(60, 20, [](int x, int) { return x / 20; });
}

TEST(TraceLayerMerge, LastLayerClippedToTheOthersArea) {
    struct Case {
        const char* name;
        bool accumulate;
        double lowerRight;  // right edge of the darker layers' area
        std::size_t layers;
    };
    // Accumulated: the white layer covers everything and keeps the darker area. Disjoint: the
    // white band only touches the red one, so nothing is left and the layer goes.
    const Case cases[] = {{"accumulated", true, 40, 3}, {"disjoint", false, 40, 2}};
    InstallTraceLayerMerger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = three_bands();
        CQB_TraceParams p;
        p.accumulateLayers = c.accumulate;
        p.mergeLayers = 1;
        CQB_TraceBitmap4Color tracer;
        ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
        EXPECT_FALSE(tracer.MergeSkipped());
        ASSERT_EQ(tracer.Layers().size(), c.layers);
        if (c.layers == 3) {
            ClipperLib::Clipper direct;
            direct.AddPath(rect(0, 0, 60, 20), ClipperLib::ptSubject, true);
            direct.AddPath(rect(0, 0, c.lowerRight, 20), ClipperLib::ptClip, true);
            ClipperLib::Paths expected;
            direct.Execute(ClipperLib::ctIntersection, expected);
            const double want = std::fabs(ClipperLib::Area(expected[0])) / 10000.0;
            const double got = area_of(*tracer.Layers()[2].paths);
            EXPECT_NEAR(got, want, want * 0.01);
        }
    }
    SetTraceLayerMerger(nullptr);
}

// 80 x 80: a black disc of radius 15 inside a red disc of radius 30, both centred, on white.
std::unique_ptr<CQB_Image> two_discs() {
    return palette_image(80, 80, [](int x, int y) {
        const double r = std::hypot(x + 0.5 - 40, y + 0.5 - 40);
        return r < 15 ? 0 : r < 30 ? 1 : 2;
    });
}

int curve_nodes(const CQB_VemoPathList& paths) {
    int n = 0;
    for (const auto& sub : paths.subPaths) {
        for (const auto& node : sub->nodes) {
            n += node->IsControl() ? 1 : 0;
        }
    }
    return n;
}

// The area of the outlines flattened finely (curves included).
double flat_area_of(const CQB_VemoPathList& paths) {
    CQB_VemoPathList flat;
    for (const auto& sub : paths.subPaths) {
        flat.AddSubPath(sub->FlattenToLines(0.05, 1.0, false));
    }
    return area_of(flat);
}

TEST(TraceLayerMerge, TheMergedLayerIsCurvesOverTheLowerLayersArea) {
    // Accumulated: the white layer (everything) is clipped to the red disc, the union of the
    // lower two layers, and comes back as curves like them.
    InstallTraceLayerMerger();
    const auto image = two_discs();
    CQB_TraceParams p;
    p.accumulateLayers = 1;
    p.mergeLayers = 1;
    CQB_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
    SetTraceLayerMerger(nullptr);
    ASSERT_EQ(tracer.Layers().size(), 3u);
    const CQB_VemoPathList& lower = *tracer.Layers()[1].paths;
    const CQB_VemoPathList& merged = *tracer.Layers()[2].paths;
    EXPECT_GT(curve_nodes(lower), 0);
    EXPECT_GT(curve_nodes(merged), 0);
    const double want = flat_area_of(lower);
    EXPECT_NEAR(want, M_PI * 30 * 30, M_PI * 30 * 30 * 0.02);
    EXPECT_NEAR(flat_area_of(merged), want, want * 0.01);
}

TEST(TraceLayerMerge, NothingToJoinGivesNoOutline) {
    CQB_TraceLayerMergerClipper merger;
    CQB_VemoPathList empty;
    EXPECT_EQ(merger.BuildOffsetOutlines({&empty}, TraceMergeOutlineSettings{}), nullptr);
    EXPECT_EQ(merger.BuildOffsetOutlines({}, TraceMergeOutlineSettings{}), nullptr);
}

}  // namespace
