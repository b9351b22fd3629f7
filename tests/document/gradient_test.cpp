// Tests of gradient fills: stops, placement, transforms, previews, ".grad" files and presets.
#include "document/fills/gradient.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "tests/document/document_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using document_test::rgb8;

using tarnix::document::UserPresetResult;
using tarnix::test::TempFolder;
using Point = CQB_VemoGradient::Point;

struct StopSpec {
    float offset;
    CQB_Color color;
    float opacity;
};

void set_stops(CQB_VemoGradient& g, const std::vector<StopSpec>& stops) {
    g.ClearStops();
    for (const StopSpec& s : stops) {
        g.SetStop(s.offset, s.color, s.opacity);
    }
}

std::vector<float> offsets(const CQB_VemoGradient& g) {
    std::vector<float> out;
    for (const auto& s : g.stops) {
        out.push_back(s->offset);
    }
    return out;
}

void expect_point(const Point& p, double x, double y, const char* what) {
    EXPECT_DOUBLE_EQ(p.x, x) << what;
    EXPECT_DOUBLE_EQ(p.y, y) << what;
}

// Each test starts and ends without preset sets.
class GradientPresets : public testing::Test {
protected:
    void SetUp() override { g_gradient_preset_sets.clear(); }
    void TearDown() override { g_gradient_preset_sets.clear(); }
};

TEST(Gradient, Defaults) {
    const std::uint32_t before = g_next_gradient_id;
    CQB_VemoGradient g(true);
    EXPECT_EQ(g.id, before + 1);
    EXPECT_EQ(g_next_gradient_id, before + 1);
    EXPECT_EQ(g.built_in, 1);
    EXPECT_EQ(g.type, CQB_VemoGradient::kLinear);
    EXPECT_TRUE(g.name.IsEmpty());
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[0]->offset, 0.0f);
    EXPECT_TRUE(g.stops[0]->color.IsEqual(rgb8(0, 0, 0)));
    EXPECT_EQ(g.stops[0]->opacity, 1.0f);
    EXPECT_EQ(g.stops[1]->offset, 1.0f);
    EXPECT_EQ(g.stops[1]->color.ToColorRef(), 0xFFFFFFu);
    EXPECT_EQ(g.stops[1]->opacity, 1.0f);
    EXPECT_EQ(CQB_VemoGradient(false).built_in, 0);
}

TEST(Gradient, SetStopReplacesAtTheSameOffset) {
    CQB_VemoGradient g;
    const CQB_Color red = rgb8(255, 0, 0);
    CQB_VemoGradientStop* first = g.SetStop(0.5f, red, 1);
    CQB_VemoGradientStop* second = g.SetStop(0.5f, red, 0.25f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(offsets(g), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(second->opacity, 0.25f);
    // A stop that is not a number could not be ordered.
    EXPECT_EQ(g.SetStop(std::nanf(""), red, 1), nullptr);
    EXPECT_EQ(g.stops.size(), 3u);
}

TEST(Gradient, InsertStopAtInterpolatesPackedChannels) {
    struct Case {
        const char* what;
        std::vector<StopSpec> stops;
        float position;
        std::uint32_t packed;
    };
    const Case cases[] = {
        // trunc(255 x 0.5) = 127 on every channel.
        {"black to white", {{0, rgb8(0, 0, 0), 1}, {1, rgb8(255, 255, 255), 1}}, 0.5f, 0x7F7F7F},
        // Falling channels: 255 + trunc(-127.5) = 128.
        {"white to black", {{0, rgb8(255, 255, 255), 1}, {1, rgb8(0, 0, 0), 1}}, 0.5f, 0x808080},
        // s = 200, t = 100: red 100, green trunc(0.5 x 100) = 50.
        {"unequal channels", {{0, rgb8(0, 0, 0), 1}, {1, rgb8(200, 100, 0), 1}}, 0.5f, 0x003264},
        {"quarter of red", {{0, rgb8(0, 0, 0), 1}, {1, rgb8(255, 0, 0), 1}}, 0.25f, 0x00003F},
        {"between the middle stops",
         {{0, rgb8(0, 0, 0), 1}, {0.5f, rgb8(100, 0, 0), 1}, {1, rgb8(200, 0, 0), 1}},
         0.75f,
         0x000096},
        {"equal neighbours", {{0, rgb8(9, 8, 7), 1}, {1, rgb8(9, 8, 7), 1}}, 0.3f, 0x070809},
        {"below the first copies it",
         {{0.2f, rgb8(10, 20, 30), 1}, {1, rgb8(0, 0, 0), 1}},
         0.0f,
         0x1E140A},
        {"above the last copies it",
         {{0, rgb8(0, 0, 0), 1}, {0.8f, rgb8(1, 2, 3), 1}},
         0.9f,
         0x030201},
    };
    for (const Case& c : cases) {
        CQB_VemoGradient g;
        set_stops(g, c.stops);
        CQB_VemoGradientStop* stop = g.InsertStopAt(c.position);
        ASSERT_NE(stop, nullptr) << c.what;
        EXPECT_EQ(stop->offset, c.position) << c.what;
        EXPECT_EQ(stop->opacity, 1.0f) << c.what;
        CQB_Color color = stop->color;
        EXPECT_EQ(color.ToColorRef(), c.packed) << c.what;
        EXPECT_EQ(color.model, CQB_Color::kModelRgb) << c.what;
        EXPECT_EQ(g.stops.size(), c.stops.size() + 1) << c.what;
    }
    CQB_VemoGradient g;
    const CQB_VemoGradientStop* grey = g.InsertStopAt(0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(grey->color.red), 127.0f / 255.0f);
    EXPECT_EQ(grey->color.cyan, 0.0);
    EXPECT_EQ(grey->color.alpha, 1.0);
    EXPECT_EQ(g.stops[1].get(), grey);
    EXPECT_EQ(g.InsertStopAt(std::nanf("")), nullptr);
}

TEST(Gradient, RemoveStopKeepsTwo) {
    CQB_VemoGradient g;
    EXPECT_EQ(g.RemoveStop(g.stops[1].get()), g.stops[0].get());
    EXPECT_EQ(g.stops.size(), 2u);

    set_stops(g, {{0, rgb8(0, 0, 0), 1}, {0.5f, rgb8(1, 1, 1), 1}, {1, rgb8(2, 2, 2), 1}});
    CQB_VemoGradientStop stranger;
    EXPECT_EQ(g.RemoveStop(&stranger), g.stops[0].get());
    EXPECT_EQ(g.stops.size(), 3u);
    CQB_VemoGradientStop* first = g.stops[0].get();
    EXPECT_EQ(g.RemoveStop(g.stops[1].get()), first);
    EXPECT_EQ(offsets(g), (std::vector<float>{0, 1}));

    set_stops(g, {{0, rgb8(0, 0, 0), 1}, {0.5f, rgb8(1, 1, 1), 1}, {1, rgb8(2, 2, 2), 1}});
    CQB_VemoGradientStop* middle = g.stops[1].get();
    EXPECT_EQ(g.RemoveStop(g.stops[0].get()), middle);
    EXPECT_EQ(offsets(g), (std::vector<float>{0.5f, 1}));
}

TEST(Gradient, Reverse) {
    CQB_VemoGradient g;
    set_stops(g, {{0, rgb8(0, 0, 0), 1}, {0.25f, rgb8(255, 0, 0), 0.5f}});
    g.Reverse();
    ASSERT_EQ(offsets(g), (std::vector<float>{0.75f, 1.0f}));
    EXPECT_EQ(g.stops[0]->color.ToColorRef(), 0x0000FFu);
    EXPECT_EQ(g.stops[0]->opacity, 0.5f);
    EXPECT_EQ(g.stops[1]->color.ToColorRef(), 0u);
}

TEST(Gradient, FitToBoundsAndIntRect) {
    for (const bool integer : {false, true}) {
        CQB_VemoGradient linear;
        linear.matrix.m[6] = 5;
        if (integer) {
            linear.FitToIntRect(0, 0, 9, 9);
        } else {
            linear.FitToBounds(0, 0, 9, 9);
        }
        expect_point(linear.base_start, 0, 4, "linear base start");
        expect_point(linear.base_end, 9, 4, "linear base end");
        expect_point(linear.start_drawn, 0, 4, "linear drawn start");
        expect_point(linear.end, 9, 4, "linear end");
        EXPECT_EQ(linear.matrix.m, CQB_Matrix3x3{}.m);

        CQB_VemoGradient radial;
        radial.type = CQB_VemoGradient::kRadial;
        if (integer) {
            radial.FitToIntRect(0, 0, 9, 9);
        } else {
            radial.FitToBounds(0, 0, 9, 9);
        }
        expect_point(radial.base_start, 4, 4, "radial centre");
        expect_point(radial.end_drawn, 4, 4, "radial end centre");
        expect_point(radial.end_radius_drawn, 9, 4, "radial edge");
        expect_point(radial.start_radius, 4, 4, "radial inner circle");
    }
    // A box of -1 .. 2: trunc(3) >> 1 = 1. Huge boxes saturate instead of overflowing.
    CQB_VemoGradient g;
    g.FitToBounds(-1, -1, 2, 2);
    expect_point(g.base_start, -1, 0, "small box");
    g.FitToBounds(0, 0, 1e300, 1e300);
    expect_point(g.base_start, 0, 1073741823, "huge box");
    g.FitToIntRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    expect_point(g.base_start, INT32_MIN, -1, "whole integer range");
}

TEST(Gradient, AxesAndEndpoints) {
    CQB_VemoGradient g;
    g.SetAxis(1, 2, 3, 4);
    expect_point(g.start_drawn, 96, 192, "linear start");
    expect_point(g.base_end, 288, 384, "linear end");

    g.type = CQB_VemoGradient::kRadial;
    g.SetAxis(1, 1, 2, 1);
    expect_point(g.start_radius_drawn, 96, 96, "radial centre");
    expect_point(g.end, 96, 96, "radial end at the centre");
    expect_point(g.end_radius_drawn, 192, 96, "radial outer point");
    expect_point(g.base_end_radius, 192, 96, "radial base outer point");

    g.matrix.m[0] = 3;
    g.SetEndpointsAndRadii(1, 2, 3, 4, 5, 6);
    expect_point(g.start, 1, 2, "start");
    expect_point(g.base_start_radius, 4, 2, "start radius");
    expect_point(g.end_drawn, 4, 5, "end");
    expect_point(g.end_radius_drawn, 10, 5, "end radius");
    EXPECT_EQ(g.matrix.m[0], 3);
}

TEST(Gradient, TransformSaveAndRestore) {
    CQB_VemoGradient g;
    g.FitToBounds(0, 0, 10, 10);
    g.SavePlacement();
    const CQB_Matrix3x3 move{{1, 0, 0, 0, 1, 0, 3, 4, 1}};

    // A drag: only the drawing follows.
    g.Transform(move, 0);
    expect_point(g.start_drawn, 3, 9, "dragged drawn start");
    expect_point(g.end_drawn, 13, 9, "dragged drawn end");
    expect_point(g.start, 0, 5, "dragged placed start");
    EXPECT_EQ(g.matrix.m, CQB_Matrix3x3{}.m);

    // Committed: the matrix accumulates and the placed points follow.
    g.Transform(move, CQB_VemoGradient::kTransformCommit);
    g.Transform(move, CQB_VemoGradient::kTransformCommit);
    expect_point(g.start, 6, 13, "committed start");
    EXPECT_EQ(g.matrix.m[6], 6);
    EXPECT_EQ(g.matrix.m[7], 8);
    expect_point(g.base_start, 0, 5, "base untouched");

    g.RestoreSavedPlacement();
    expect_point(g.start, 0, 5, "restored start");
    expect_point(g.end_drawn, 10, 5, "restored drawn end");
    EXPECT_EQ(g.matrix.m, CQB_Matrix3x3{}.m);

    // The restored points are the base points mapped by the saved matrix.
    g.matrix = CQB_Matrix3x3{{2, 0, 0, 0, 2, 0, 1, 0, 1}};
    g.SavePlacement();
    g.FitToBounds(50, 50, 60, 60);
    g.RestoreSavedPlacement();
    expect_point(g.start_drawn, 1, 10, "mapped start");
    expect_point(g.end, 21, 10, "mapped end");

    g.Transform(move, 0);
    g.SyncControlPoints();
    expect_point(g.base_start, 4, 14, "synced base");
    expect_point(g.start, 4, 14, "synced start");
    EXPECT_EQ(g.matrix.m, CQB_Matrix3x3{}.m);
}

TEST(Gradient, EqualsAndAssign) {
    CQB_VemoGradient a;
    a.FitToBounds(0, 0, 10, 10);
    CQB_VemoGradient b;
    b.Assign(a);
    EXPECT_EQ(b.id, a.id);
    EXPECT_TRUE(a.Equals(b));

    b.start_drawn = Point{7, 7};
    b.matrix.m[6] = 4;
    EXPECT_TRUE(a.Equals(b)) << "drawn points and matrix are not compared";
    b.base_end_radius = Point{1, 1};
    EXPECT_TRUE(a.Equals(b)) << "a linear gradient ignores its circle points";
    a.type = b.type = CQB_VemoGradient::kRadial;
    EXPECT_FALSE(a.Equals(b));
    b.base_end_radius = a.base_end_radius;
    EXPECT_TRUE(a.Equals(b));
    b.stops[1]->opacity = 0.5f;
    EXPECT_FALSE(a.Equals(b));
    b.stops[1]->opacity = 1;
    b.stops[1]->color.model = CQB_Color::kModelCmyk;
    EXPECT_FALSE(a.Equals(b));
}

TEST(Gradient, DrawPaintsAPreviewAndKeepsThePlacement) {
    CQB_DrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(100, 10, 1));
    CQB_VemoGradient g;
    g.FitToBounds(500, 500, 600, 600);
    g.matrix.m[6] = 9;
    g.Draw(dc, win::RECT{0, 0, 100, 10});
    cairo_surface_flush(dc.surface);
    const unsigned char* row =
        cairo_image_surface_get_data(dc.surface) + 5 * cairo_image_surface_get_stride(dc.surface);
    EXPECT_LT(row[4 * 2], 20);
    EXPECT_GT(row[4 * 97], 235);
    EXPECT_EQ(dc.save_depth, 0);
    expect_point(g.start_drawn, 500, 550, "placement kept");
    EXPECT_EQ(g.matrix.m[6], 9);
}

TEST(Gradient, DrawRecordHoldsTheDrawnPoints) {
    CQB_VemoGradient g;
    g.type = CQB_VemoGradient::kRadial;
    g.SetEndpointsAndRadii(1, 2, 3, 4, 5, 6);
    g.SetStop(0.5f, rgb8(255, 0, 0), 0.25f);
    tarnix::core::DrawGradient record;
    g.to_draw_gradient(record);
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(record.start_x, 1);
    EXPECT_EQ(record.start_handle_x, 4);
    EXPECT_EQ(record.end_y, 5);
    EXPECT_EQ(record.end_handle_x, 10);
    ASSERT_EQ(record.stops.size(), 3u);
    EXPECT_EQ(record.stops[1].offset, 0.5);
    EXPECT_EQ(record.stops[1].opacity, 0.25);
}

TEST(Gradient, PresetFileText) {
    TempFolder dir;
    CQB_VemoGradient g;
    g.type = CQB_VemoGradient::kRadial;
    g.name.Set(L"A&B \"q\" <\u00e9>");
    g.SetStop(0.5f, rgb8(255, 0, 0), 0.5f);
    const CQB_FilePath path(dir.wat("p.grad"));
    ASSERT_TRUE(g.SaveToFile(&path));
    EXPECT_TRUE(g.file_path.IsSamePath(path));
    EXPECT_EQ(dir.read("p.grad"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
              "<gradient name=\"A&amp;B &quot;q&quot; &lt;\xc3\xa9&gt;\" type=\"radial\" >\n"
              "<stop offset=\"0\" color=\"0\" opacity=\"1\" />\n"
              "<stop offset=\"0.5\" color=\"255\" opacity=\"0.5\" />\n"
              "<stop offset=\"1\" color=\"16777215\" opacity=\"1\" />\n"
              "</gradient>\n"
              "\n</xml>\n");

    CQB_VemoGradient read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_TRUE(read.name.Equals(g.name.c_str(), true));
    EXPECT_TRUE(read.Equals(g));
    EXPECT_TRUE(read.file_path.IsSamePath(path));

    // An unknown type writes nothing between the quotes.
    g.type = 7;
    ASSERT_TRUE(g.SaveToFile(nullptr));
    EXPECT_NE(dir.read("p.grad").find("type=\"\" >"), std::string::npos);
    CQB_FilePath nowhere(dir.wat("missing/p.grad"));
    EXPECT_FALSE(g.SaveToFile(&nowhere));
}

TEST(Gradient, ReadingPresetDocuments) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        std::int32_t type;
        std::vector<float> offsets;
        std::vector<std::uint32_t> colors;
        std::vector<float> opacities;
    };
    const Case cases[] = {
        {"unknown type keeps linear",
         "<x><gradient type=\"conic\"><stop offset=\"0.5\"/></gradient></x>",
         true,
         0,
         {0.5f},
         {0},
         {1}},
        {"type in any case", "<x><gradient type=\"RaDiAl\"/></x>", true, 1, {}, {}, {}},
        {"missing offset and colour",
         "<x><gradient><stop opacity=\"0.5\"/></gradient></x>",
         true,
         0,
         {0},
         {0},
         {0.5f}},
        {"opacity not a number",
         "<x><gradient><stop offset=\"1\" opacity=\"x\"/></gradient></x>",
         true,
         0,
         {1},
         {0},
         {0}},
        {"packed colour",
         "<x><gradient><stop color=\"16711935\"/></gradient></x>",
         true,
         0,
         {0},
         {0xFF00FF},
         {1}},
        {"same offset replaces",
         "<x><gradient><stop offset=\"0.2\" color=\"1\"/><stop offset=\"0.2\" color=\"2\"/>"
         "</gradient></x>",
         true,
         0,
         {0.2f},
         {2},
         {1}},
        {"gradients accumulate",
         "<x><gradient><stop offset=\"1\"/></gradient><other/><gradient type=\"radial\">"
         "<stop offset=\"0\"/></gradient></x>",
         true,
         1,
         {0, 1},
         {0, 0},
         {1, 1}},
        {"stops that are not numbers are left out",
         "<x><gradient><stop offset=\"nan\"/><stop offset=\"1e300\"/><stop offset=\"0.5\" "
         "opacity=\"inf\"/><stop offset=\"0.1\"/></gradient></x>",
         true,
         0,
         {0.1f},
         {0},
         {1}},
        {"not XML", "<x><gradient>", false, 0, {0, 1}, {0, 0xFFFFFF}, {1, 1}},
    };
    for (const Case& c : cases) {
        CQB_VemoGradient g;
        const std::string text = c.text;
        EXPECT_EQ(tarnix::document::read_gradient_preset(text.data(), text.size(), g), c.ok)
            << c.what;
        EXPECT_EQ(g.type, c.type) << c.what;
        EXPECT_EQ(offsets(g), c.offsets) << c.what;
        std::vector<std::uint32_t> colors;
        std::vector<float> opacities;
        for (const auto& s : g.stops) {
            colors.push_back(s->color.ToColorRef());
            opacities.push_back(s->opacity);
        }
        EXPECT_EQ(colors, c.colors) << c.what;
        EXPECT_EQ(opacities, c.opacities) << c.what;
    }

    // Too many stops: refused, and the gradient is left as it was.
    std::string many = "<x><gradient name=\"big\">";
    for (std::size_t i = 0; i <= CQB_VemoGradient::kMaxFileStops; ++i) {
        many += "<stop offset=\"" + std::to_string(i) + "\"/>";
    }
    many += "</gradient></x>";
    CQB_VemoGradient g;
    EXPECT_FALSE(tarnix::document::read_gradient_preset(many.data(), many.size(), g));
    EXPECT_EQ(g.stops.size(), 2u);
    EXPECT_TRUE(g.name.IsEmpty());
}

TEST_F(GradientPresets, DefaultSetAndBuiltIns) {
    EXPECT_EQ(CQB_VemoGradientPresetSet::GetDefault(), nullptr);
    CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::CreateDefault();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->gradients.empty());
    EXPECT_EQ(CQB_VemoGradientPresetSet::CreateDefault(), nullptr);
    EXPECT_EQ(CQB_VemoGradientPresetSet::GetDefault(), set);
    set->flag = 1;
    EXPECT_EQ(CQB_VemoGradientPresetSet::GetDefault(), nullptr);
    EXPECT_NE(CQB_VemoGradientPresetSet::CreateDefault(), nullptr);
    set->flag = 0;

    set->AddBuiltIns();
    ASSERT_EQ(set->gradients.size(), 2u);
    EXPECT_TRUE(set->gradients[0]->name.Equals(L"BW Linear", true));
    EXPECT_EQ(set->gradients[0]->type, CQB_VemoGradient::kLinear);
    EXPECT_TRUE(set->gradients[1]->name.Equals(L"BW Radial", true));
    EXPECT_EQ(set->gradients[1]->type, CQB_VemoGradient::kRadial);
    EXPECT_EQ(set->gradients[1]->built_in, 1);
    EXPECT_EQ(set->current, set->gradients[0].get());
}

TEST_F(GradientPresets, FolderTakesGradFilesInAnyCase) {
    TempFolder dir;
    dir.write("a.GRAD", "<xml><gradient name=\"upper\"/></xml>");
    dir.write("b.grad", "<xml><gradient name=\"lower\"/></xml>");
    dir.write("c.grd", "<xml><gradient name=\"other\"/></xml>");
    dir.write("d.grad", "not xml");
    dir.write("grad", "<xml><gradient name=\"no extension\"/></xml>");
    CQB_VemoGradientPresetSet set;
    EXPECT_TRUE(set.LoadFromFolder(CQB_FilePath(dir.wpath())));
    std::vector<std::wstring> names;
    for (const auto& g : set.gradients) {
        names.push_back(g->name.ToStdWString());
        EXPECT_EQ(g->built_in, 0);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"lower", L"upper"}));
}

TEST_F(GradientPresets, UserPresetsAreNamedSafely) {
    TempFolder dir;
    dir.mkdir("Gradients");
    const CQB_FilePath folder(dir.wat("Gradients"));
    CQB_VemoGradientPresetSet& set = *CQB_VemoGradientPresetSet::CreateDefault();
    set.AddBuiltIns();
    CQB_VemoGradient edited(true);
    edited.SetStop(0.25f, rgb8(0, 128, 255), 0.5f);

    EXPECT_EQ(tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(L""), folder),
              UserPresetResult::kEmptyName);
    // A built-in name is free for the user once; then any spelling of it is taken.
    EXPECT_EQ(
        tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(L"BW Linear"), folder),
        UserPresetResult::kAdded);
    EXPECT_EQ(
        tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(L"bw LINEAR"), folder),
        UserPresetResult::kNameTaken);
    EXPECT_TRUE(dir.exists("Gradients/BW Linear.grad"));
    EXPECT_EQ(set.gradients.back()->built_in, 0);

    struct Case {
        const wchar_t* name;
        const char* file;
    };
    const Case cases[] = {
        {L"../escape", "%2E.%2Fescape.grad"}, {L"..", "%2E%2E.grad"},
        {L"a/b\\c", "a%2Fb%5Cc.grad"},        {L"CON", "%43ON.grad"},
        {L"100% red", "100%25 red.grad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(c.name), folder),
            UserPresetResult::kAdded);
        EXPECT_TRUE(dir.exists(std::string("Gradients/") + c.file)) << c.file;
    }
    EXPECT_FALSE(dir.exists("escape.grad"));

    // Read back from the folder, with an upper-case extension: the same names and stops.
    std::rename(dir.at("Gradients/%2E.%2Fescape.grad").c_str(),
                dir.at("Gradients/%2E.%2Fescape.GRAD").c_str());
    CQB_VemoGradientPresetSet read;
    read.LoadFromFolder(folder);
    ASSERT_EQ(read.gradients.size(), 6u);
    bool found = false;
    for (const auto& g : read.gradients) {
        if (g->name.Equals(L"../escape", true)) {
            found = true;
            EXPECT_TRUE(g->Equals(edited));
            EXPECT_EQ(g->file_path.GetExtension(), L"GRAD");
        }
    }
    EXPECT_TRUE(found);

    // A name too long for a file name is reported unsaved and not kept.
    const std::size_t kept = set.gradients.size();
    EXPECT_EQ(tarnix::document::add_user_gradient_preset(
                  set, edited, CQB_WString(std::wstring(300, L'x').c_str()), folder),
              UserPresetResult::kNotSaved);
    EXPECT_EQ(set.gradients.size(), kept);
}

}  // namespace

namespace {

// A user preset never takes over another's file: names with points keep their whole name in
// the file name, and a file already there makes the next name take a number.
TEST_F(GradientPresets, UserPresetFilesNeverShareOrOverwrite) {
    TempFolder dir;
    dir.mkdir("Gradients");
    const CQB_FilePath folder(dir.wat("Gradients"));
    // Holds a preset whose inner name differs from its file name.
    dir.write("Gradients/Ocean.grad", "<xml><gradient name=\"Sea\" type=\"linear\" /></xml>");
    CQB_VemoGradientPresetSet& set = *CQB_VemoGradientPresetSet::CreateDefault();
    CQB_VemoGradient edited(true);
    struct Case {
        const wchar_t* name;
        const char* file;
    };
    const Case cases[] = {
        {L"Ocean.dark", "Ocean.dark.grad"},
        {L"Ocean.light", "Ocean.light.grad"},
        {L"Ocean", "Ocean-2.grad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(c.name), folder),
            UserPresetResult::kAdded)
            << c.file;
        EXPECT_TRUE(dir.exists(std::string("Gradients/") + c.file)) << c.file;
    }
    CQB_VemoGradient sea;
    ASSERT_TRUE(sea.LoadFromFile(CQB_FilePath(dir.wat("Gradients/Ocean.grad"))));
    EXPECT_TRUE(sea.name.Equals(L"Sea", true));

    CQB_VemoGradientPresetSet read;
    read.LoadFromFolder(folder);
    std::vector<std::wstring> names;
    for (const auto& g : read.gradients) {
        names.push_back(g->name.ToStdWString());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ocean", L"Ocean.dark", L"Ocean.light", L"Sea"}));
}

// A "Gradients" that cannot be written to (here a plain file, which even the superuser cannot
// write into) keeps the set as it was.
TEST_F(GradientPresets, UnwritableFolderKeepsNoPreset) {
    TempFolder dir;
    dir.write("Gradients", "not a folder");
    CQB_VemoGradientPresetSet& set = *CQB_VemoGradientPresetSet::CreateDefault();
    set.AddBuiltIns();
    CQB_VemoGradient edited(true);
    EXPECT_EQ(tarnix::document::add_user_gradient_preset(set, edited, CQB_WString(L"Ocean"),
                                                         CQB_FilePath(dir.wat("Gradients"))),
              UserPresetResult::kNotSaved);
    EXPECT_EQ(set.gradients.size(), 2u);
}

}  // namespace
