// Colour tracing: layers per palette colour, accumulation, dropped empty layers, the layer
// group's order and names, the merge's conditions and the SVG of the layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/color.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "imaging/filters/quantize.h"
#include "imaging/trace/trace_color.h"
#include "imaging/trace/trace_params.h"
#include "tests/imaging/trace/trace_text.h"
#include "tests/support/temp_folder.h"

namespace {

struct TraceRgb {
    std::uint8_t r, g, b;
};

// An 8-bit palette image made of vertical bands 20 pixels wide, one palette index each.
std::unique_ptr<CQB_Image> band_image(const std::vector<TraceRgb>& palette,
                                      const std::vector<std::uint8_t>& bands, int height = 20) {
    auto image = std::make_unique<CQB_Image>();
    const int width = 20 * static_cast<int>(bands.size());
    image->width = width;
    image->height = height;
    image->bits_per_pixel = 8;
    image->byte_size = static_cast<std::uint32_t>(width * height);
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->pixels[std::size_t(y) * width + x] = bands[x / 20];
        }
    }
    auto pal = std::make_unique<CQB_Palette>();
    for (const TraceRgb& c : palette) {
        AddPaletteColor(*pal, c.r, c.g, c.b);
    }
    image->SetPalette(std::move(pal));
    return image;
}

struct Extent {
    double minX = 1e300, maxX = -1e300;
    std::size_t subPaths = 0;
};

Extent extent_of(const CQB_VemoPathList& paths) {
    Extent e;
    for (const auto& sub : paths.subPaths) {
        if (!sub || sub->nodes.empty()) {
            continue;
        }
        ++e.subPaths;
        for (const auto& n : sub->nodes) {
            e.minX = std::min(e.minX, n->x);
            e.maxX = std::max(e.maxX, n->x);
        }
    }
    return e;
}

struct LayerWant {
    std::uint32_t colour;
    double minX, maxX;
    std::size_t subPaths;
};

const std::vector<TraceRgb> kBlackRedWhite = {{0, 0, 0}, {255, 0, 0}, {255, 255, 255}};

TEST(ColourTrace, LayersPerPaletteColour) {
    struct Case {
        const char* name;
        bool accumulate;
        std::array<std::uint8_t, 3> enabled;
        std::vector<LayerWant> layers;
    };
    const Case cases[] = {
        {"accumulated",
         true,
         {1, 1, 1},
         {{0x000000, 0, 20, 1}, {0x0000ff, 0, 40, 1}, {0xffffff, 0, 60, 1}}},
        {"disjoint",
         false,
         {1, 1, 1},
         {{0x000000, 0, 20, 1}, {0x0000ff, 20, 40, 1}, {0xffffff, 40, 60, 1}}},
        {"red disabled", true, {1, 0, 1}, {{0x000000, 0, 20, 1}, {0xffffff, 0, 60, 2}}},
    };
    const auto image = band_image(kBlackRedWhite, {0, 1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_TraceParams p;
        SetTraceParamDefaults(p);
        p.accumulateLayers = c.accumulate;
        p.mergeLayers = 0;
        std::copy(c.enabled.begin(), c.enabled.end(), p.colourEnabled.begin());
        CQB_TraceBitmap4Color tracer;
        ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
        ASSERT_EQ(tracer.Layers().size(), c.layers.size());
        EXPECT_EQ(tracer.LayerCount(), static_cast<int>(c.layers.size()));
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            const TraceColorLayer& layer = tracer.Layers()[i];
            EXPECT_EQ(layer.colour, c.layers[i].colour) << i;
            ASSERT_NE(layer.paths, nullptr);
            const Extent e = extent_of(*layer.paths);
            EXPECT_NEAR(e.minX, c.layers[i].minX, 1e-6) << i;
            EXPECT_NEAR(e.maxX, c.layers[i].maxX, 1e-6) << i;
            EXPECT_EQ(e.subPaths, c.layers[i].subPaths) << i;
        }
    }
}

TEST(ColourTrace, GroupListsLastLayerFirstWithNamesAndColours) {
    const auto image = band_image(kBlackRedWhite, {0, 1, 2});
    CQB_TraceParams p;
    p.mergeLayers = 0;
    CQB_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
    std::unique_ptr<CQB_VemoObjectGroup> group = tracer.TakeGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tracer.TakeGroup(), nullptr);
    struct Want {
        const wchar_t* name;
        double maxX;
        double r, g, b;
    };
    const Want wants[] = {{L"1", 60, 1, 1, 1}, {L"2", 40, 1, 0, 0}, {L"3", 20, 0, 0, 0}};
    ASSERT_NE(group->GetChild(2), nullptr);
    EXPECT_EQ(group->GetChild(3), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* shape = dynamic_cast<CQB_VemoObjectShape*>(group->GetChild(i));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->name.ToStdWString(), wants[i].name);
        EXPECT_NEAR(extent_of(*shape->GetPathList()).maxX, wants[i].maxX, 1e-6);
        std::uint32_t fillType = 0, strokeType = 0;
        shape->GetFillType(&fillType);
        shape->GetStrokeType(&strokeType);
        EXPECT_EQ(fillType, 1u);
        EXPECT_EQ(strokeType, 1u);
        CQB_Color fill, stroke;
        shape->GetFillColor(&fill);
        shape->GetStrokeColor(&stroke);
        EXPECT_NEAR(fill.red, wants[i].r, 1e-9);
        EXPECT_NEAR(fill.green, wants[i].g, 1e-9);
        EXPECT_NEAR(fill.blue, wants[i].b, 1e-9);
        EXPECT_TRUE(stroke.IsEqual(fill));
    }
}

TEST(ColourTrace, ImageWithoutPaletteGivesThreeAndNoGroup) {
    CQB_Image image;
    image.width = 4;
    image.height = 4;
    image.bits_per_pixel = 24;
    image.byte_size = 48;
    image.pixels.reset(new std::uint8_t[48]());
    CQB_TraceParams p;
    CQB_TraceBitmap4Color tracer;
    EXPECT_EQ(tracer.TraceColors(image, CQB_FilePath(), p), 3);
    EXPECT_TRUE(tracer.Layers().empty());
    EXPECT_EQ(tracer.TakeGroup(), nullptr);
}

TEST(ColourTrace, UnusedMiddleColourDropsOnlyItsLayer) {
    const auto image = band_image({{0, 0, 0}, {0, 255, 0}, {255, 255, 255}}, {0, 2});
    CQB_TraceParams p;
    p.accumulateLayers = 0;
    p.mergeLayers = 0;
    CQB_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
    ASSERT_EQ(tracer.Layers().size(), 2u);
    EXPECT_EQ(tracer.Layers()[0].colour, 0x000000u);
    EXPECT_EQ(tracer.Layers()[1].colour, 0xffffffu);
    const auto group = tracer.TakeGroup();
    ASSERT_NE(group, nullptr);
    auto* first = dynamic_cast<CQB_VemoObjectShape*>(group->GetChild(0));
    auto* second = dynamic_cast<CQB_VemoObjectShape*>(group->GetChild(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name.ToStdWString(), L"1");
    CQB_Color colour;
    first->GetFillColor(&colour);
    EXPECT_NEAR(colour.red, 1.0, 1e-9);
    EXPECT_EQ(second->name.ToStdWString(), L"2");
    second->GetFillColor(&colour);
    EXPECT_NEAR(colour.blue, 0.0, 1e-9);
}

// Records the calls and answers the lower layers' outline, and the first outline as the
// intersection.
class RecordingMerger : public TraceLayerMerger {
public:
    std::unique_ptr<CQB_VemoPathList> BuildOffsetOutlines(
        const std::vector<const CQB_VemoPathList*>& layers,
        const TraceMergeOutlineSettings& settings) override {
        ++offsets;
        lowerLayers = layers.size();
        join = settings.join;
        auto out = std::make_unique<CQB_VemoPathList>();
        out->AddCloneOf(layers.front(), 0, 0);
        return out;
    }
    std::unique_ptr<CQB_VemoPathList> Intersect(const CQB_VemoPathList& a,
                                                const CQB_VemoPathList& b,
                                                std::uint32_t flags) override {
        ++intersections;
        mode = flags;
        (void)a;
        auto out = std::make_unique<CQB_VemoPathList>();
        out->AddCloneOf(&b, 0, 0);
        return out;
    }
    int offsets = 0;
    int intersections = 0;
    std::size_t lowerLayers = 0;
    std::int32_t join = 0;
    std::uint32_t mode = 0;
};

TEST(ColourTrace, MergeRunsOnlyOnOpaqueImages) {
    struct Case {
        const char* name;
        bool transparent;
        bool installed;
        int calls;
        double lastMaxX;
        bool skipped;
    };
    const Case cases[] = {
        {"opaque", false, true, 1, 20, false},
        {"transparent", true, true, 0, 60, false},
        {"no merger", false, false, 0, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = band_image(kBlackRedWhite, {0, 1, 2});
        image->SetTransparent(c.transparent ? 1 : 0);
        RecordingMerger merger;
        SetTraceLayerMerger(c.installed ? &merger : nullptr);
        CQB_TraceParams p;
        p.mergeLayers = 1;
        CQB_TraceBitmap4Color tracer;
        ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(), p), 0);
        SetTraceLayerMerger(nullptr);
        EXPECT_EQ(merger.offsets, c.calls);
        EXPECT_EQ(merger.intersections, c.calls);
        EXPECT_EQ(tracer.MergeSkipped(), c.skipped);
        ASSERT_EQ(tracer.Layers().size(), 3u);
        EXPECT_NEAR(extent_of(*tracer.Layers()[2].paths).maxX, c.lastMaxX, 1e-6);
        if (c.calls) {
            EXPECT_EQ(merger.lowerLayers, 2u);
            EXPECT_EQ(merger.join, 2);
            EXPECT_EQ(merger.mode, 514u);
        }
    }
}

std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using tarnix::test::count_of;

TEST(ColourTrace, SvgHoldsOnePathPerLayer) {
    tarnix::test::TempFolder temp;
    const std::string file = temp.at("layers.svg");
    const auto image = band_image(kBlackRedWhite, {0, 1, 2});
    CQB_TraceParams p;
    p.mergeLayers = 0;
    p.writeSvg = 1;
    CQB_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceColors(*image, CQB_FilePath(temp.wat("layers.svg")), p), 0);
    const std::string text = read_all(file);
    EXPECT_EQ(count_of(text, "<path"), 3u);
    EXPECT_EQ(count_of(text, "<g"), 1u);
    EXPECT_NE(text.find("viewBox=\"0 0 60 20\""), std::string::npos) << text;
    EXPECT_NE(text.find("fill:#FF0000;stroke:#FF0000"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "\n</svg>");
    const std::string command = "xmllint --noout '" + file + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ColourTrace, SvgFailureIsReported) {
    const auto image = band_image(kBlackRedWhite, {0, 1, 2});
    CQB_TraceParams p;
    p.writeSvg = 1;
    p.mergeLayers = 0;
    CQB_TraceBitmap4Color tracer;
    EXPECT_EQ(tracer.TraceColors(*image, CQB_FilePath(L"/nonexistent-folder/x/layers.svg"), p), 4);
    EXPECT_EQ(tracer.Layers().size(), 3u);
}

}  // namespace

namespace {

// The quantisation's output (24-bit pixels with the palette attached) traces as a palette
// image: every pixel belongs to one layer, so the last accumulated layer covers the picture.
TEST(ColourTrace, QuantisedPictureTracesEveryColour) {
    CQB_Image source;
    source.width = 40;
    source.height = 20;
    source.bits_per_pixel = 24;
    source.byte_size = 40 * 20 * 3;
    source.pixels.reset(new std::uint8_t[source.byte_size]);
    for (int i = 0; i < 800; ++i) {
        const int band = (i % 40) / 10;
        source.pixels[i * 3] = static_cast<std::uint8_t>(band * 80);
        source.pixels[i * 3 + 1] = static_cast<std::uint8_t>(band & 1 ? 200 : 20);
        source.pixels[i * 3 + 2] = static_cast<std::uint8_t>(band * 60);
    }
    CQB_Image quantised;
    CQB_ImageFilterQuantize2 filter;
    filter.SetColorCount(4);
    ASSERT_TRUE(filter.ApplyTo(source, quantised));
    ASSERT_NE(quantised.palette, nullptr);
    CQB_TraceParams p;
    p.mergeLayers = 0;
    CQB_TraceBitmap4Color tracer;
    ASSERT_EQ(tracer.TraceColors(quantised, CQB_FilePath(), p), 0);
    ASSERT_EQ(tracer.LayerCount(), static_cast<int>(quantised.palette->size()));
    const Extent last = extent_of(*tracer.Layers().back().paths);
    EXPECT_NEAR(last.minX, 0, 1e-6);
    EXPECT_NEAR(last.maxX, 40, 1e-6);
}

}  // namespace
