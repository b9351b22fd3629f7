// Rhinestone layouts along outlines and in fills, their settings and stone graphics, and the
// stone set.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/object_render.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using document_test::kD;

// Default stones: D = 3.2 mm (kD), S = 2.0 mm.
constexpr double kS = 2.0 * 96 / 25.4;
constexpr double kP = kD + kS;

std::unique_ptr<CQB_VemoObject> rhinestone_polyline(
    std::initializer_list<std::pair<double, double>> points, bool close) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            sub->MoveTo(x, y);
            first = false;
        } else {
            sub->LineTo(x, y);
        }
    }
    if (close) {
        sub->Close();
    }
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::unique_ptr<CQB_VemoObject> circle(double cx, double cy, double r) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddCircle({cx - r, cy - r, cx + r, cy + r});
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::pair<double, double> centre(const tarnix::geometry::Box& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

double min_distance(const std::vector<tarnix::geometry::Box>& stones) {
    double least = 1e300;
    for (size_t i = 0; i < stones.size(); ++i) {
        for (size_t j = i + 1; j < stones.size(); ++j) {
            auto [ax, ay] = centre(stones[i]);
            auto [bx, by] = centre(stones[j]);
            least = std::min(least, std::hypot(ax - bx, ay - by));
        }
    }
    return least;
}

class RhinestoneTest : public ::testing::Test {
protected:
    void SetUp() override { tarnix::document::add_builtin_stones(&set); }

    CQB_VemoStoneSet set;
};

TEST_F(RhinestoneTest, OutlineStonesKeepThePitch) {
    // A zigzag whose corners bring later stretches close to earlier stones.
    auto source = rhinestone_polyline({{0, 0}, {300, 0}, {0, 20}, {300, 40}, {0, 60}}, false);
    CQB_VemoObjectRhinestone layout;
    CQB_VemoRhinestoneSettings s;
    s.stone = set.default_stone;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    EXPECT_NEAR(layout.diameter, 12.0945, 1e-3);
    EXPECT_NEAR(layout.pitch, 19.6535, 1e-3);
    ASSERT_GT(layout.stones.size(), 10u);
    EXPECT_GE(min_distance(layout.stones), kP - 1.5);
    // Along the first, clear stretch the stones are exactly one pitch apart.
    auto [x0, y0] = centre(layout.stones[0]);
    auto [x1, y1] = centre(layout.stones[1]);
    EXPECT_NEAR(x1 - x0, kP, 1e-9);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(layout.CountStones(), layout.CountOutlineStones());
    EXPECT_EQ(layout.CountFillStones(), 0);
    EXPECT_EQ(static_cast<int>(layout.path_list.subPaths.size()), layout.CountStones())
        << "one cut circle per stone";
}

TEST_F(RhinestoneTest, AnOutlineShorterThanThePitchGetsOneStone) {
    auto source = rhinestone_polyline({{10, 10}, {10 + kP - 1, 10}}, false);
    CQB_VemoObjectRhinestone layout;
    CQB_VemoRhinestoneSettings s;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    ASSERT_EQ(layout.stones.size(), 1u);
    EXPECT_EQ(centre(layout.stones[0]), std::make_pair(10.0, 10.0));
}

TEST_F(RhinestoneTest, AutoAdjustClosesACircle) {
    auto source = circle(200, 200, 96);
    CQB_VemoRhinestoneSettings s;
    s.aa = 1;
    CQB_VemoObjectRhinestone layout;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    const auto placed = layout.stones;
    layout.stones.clear();
    const double o = layout.FindSpacingAdjustment(*layout.work_outline->path_list.subPaths[0]);
    layout.stones = placed;
    ASSERT_GE(layout.stones.size(), 20u);
    // The gap from the last stone round to the first is one target distance, within a unit
    // (plus the little a chord is shorter than its arc).
    auto [fx, fy] = centre(layout.stones.front());
    auto [lx, ly] = centre(layout.stones.back());
    EXPECT_NEAR(std::hypot(fx - lx, fy - ly), kP + o, 1.2);
}

TEST_F(RhinestoneTest, AdjustmentDirectionsLimitTheCandidates) {
    auto source = circle(200, 200, 96);
    struct Case {
        int aast;
        bool negative_allowed, positive_allowed;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        CQB_VemoRhinestoneSettings s;
        s.aa = 1;
        s.aast = c.aast;
        CQB_VemoObjectRhinestone layout;
        ASSERT_TRUE(layout.Build(source.get(), &s));
        const double o = layout.FindSpacingAdjustment(*layout.work_outline->path_list.subPaths[0]);
        if (!c.negative_allowed) {
            EXPECT_GE(o, 0) << c.aast;
        }
        if (!c.positive_allowed) {
            EXPECT_LE(o, 0) << c.aast;
        }
    }
}

TEST_F(RhinestoneTest, FillRowsSpanTheHeight) {
    struct Case {
        double height;
        size_t rows;
    };
    const Case cases[] = {{4.5 * kP, 5}, {0.8 * kP, 1}};
    for (const Case& c : cases) {
        auto source =
            rhinestone_polyline({{0, 0}, {10 * kP, 0}, {10 * kP, c.height}, {0, c.height}}, true);
        CQB_VemoRhinestoneSettings s;
        s.fill = 1;
        CQB_VemoObjectRhinestone layout;
        ASSERT_TRUE(layout.Build(source.get(), &s));
        std::set<double> rows;
        for (const auto& stone : layout.stones) {
            rows.insert(centre(stone).second);
        }
        ASSERT_EQ(rows.size(), c.rows) << c.height;
        EXPECT_NEAR(*rows.begin(), 2, 1e-9) << "first row 2 units below the top";
        if (c.rows > 1) {
            EXPECT_NEAR(*rows.rbegin(), c.height - 2, 1e-9) << "last row 2 units above the bottom";
        }
        EXPECT_GE(min_distance(layout.stones), kP - 1.5);
    }
}

TEST_F(RhinestoneTest, InvalidSizesAreRefused) {
    CQB_VemoRhinestoneSettings s;
    EXPECT_FALSE(s.SetSize(0));
    EXPECT_FALSE(s.SetSize(-3));
    EXPECT_FALSE(s.SetSize(NAN));
    EXPECT_FALSE(s.SetSpacing(-1));
    EXPECT_TRUE(s.SetSpacing(0));
    EXPECT_EQ(s.sizemm, 3.2);

    auto source = rhinestone_polyline({{0, 0}, {100, 0}}, false);
    struct Case {
        double size, spacing;
    };
    // Read from a file, past the setters.
    const Case cases[] = {{0, 2}, {-1, 2}, {3.2, -4}, {INFINITY, 2}};
    for (const Case& c : cases) {
        CQB_VemoRhinestoneSettings read;
        read.sizemm = c.size;
        read.spacingmm = c.spacing;
        CQB_VemoObjectRhinestone layout;
        EXPECT_FALSE(layout.Build(source.get(), &read)) << c.size << " " << c.spacing;
        EXPECT_EQ(layout.CountStones(), 0);
    }
}

TEST_F(RhinestoneTest, SquareStoneGraphicSpansTheStoneByItsDiagonal) {
    auto source = rhinestone_polyline({{0, 0}, {100, 0}}, false);
    CQB_VemoRhinestoneSettings s;
    s.stone = set.Find(kSquareStoneName);
    CQB_VemoObjectRhinestone layout;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    ASSERT_TRUE(layout.stone_graphic);
    double w = 0, h = 0;
    layout.stone_graphic->GetSize(&w, &h);
    EXPECT_NEAR(std::hypot(w, h), kD / 96, 1e-6);
}

TEST_F(RhinestoneTest, ChangingTheFillColourTintsFromTheUntouchedStone) {
    // A stone of a grey part and a white highlight.
    auto graphic = std::make_unique<CQB_VemoObjectGroup>();
    auto grey = circle(48, 48, 48);
    grey->fill_color.SetRgb(100 / 255.0, 100 / 255.0, 100 / 255.0);
    auto white = circle(30, 30, 10);
    white->fill_color.SetRgb(1, 1, 1);
    graphic->AdoptChild(std::move(grey));
    graphic->AdoptChild(std::move(white));
    graphic->UpdateBounds();
    CQB_VemoStoneSet own;
    auto holder = std::make_unique<CQB_VemoStoneHolder>();
    holder->shape = std::move(graphic);
    own.Add(std::move(holder));

    auto source = rhinestone_polyline({{0, 0}, {100, 0}}, false);
    CQB_VemoRhinestoneSettings s;
    s.stone = own.default_stone;
    CQB_VemoObjectRhinestone layout;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    const size_t outlines = layout.path_list.subPaths.size();
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        layout.SetFillColor(red);
        const CQB_Color& tinted = layout.stone_graphic->children[0]->fill_color;
        // (100 + 255) / 2 = 177, (100 + 0) / 2 = 50, every time.
        EXPECT_NEAR(tinted.red * 255, 177, 1e-6) << i;
        EXPECT_NEAR(tinted.green * 255, 50, 1e-6) << i;
        const CQB_Color& highlight = layout.stone_graphic->children[1]->fill_color;
        EXPECT_EQ(highlight.red, 1);
        EXPECT_EQ(highlight.green, 1);
    }
    EXPECT_EQ(layout.path_list.subPaths.size(), outlines) << "the stone outlines are kept";
}

TEST(StoneSet, DefaultAndLookupByName) {
    CQB_VemoStoneSet set;
    tarnix::document::add_builtin_stones(&set);
    ASSERT_EQ(set.stones.size(), 2u);
    EXPECT_EQ(set.default_stone, set.Find(L"Stone Round.svg"));
    EXPECT_EQ(set.Find(L"Stone Sq.svg"), set.stones[1].get());
    EXPECT_EQ(set.Find(L"stone sq.svg"), set.stones[0].get()) << "names match exactly";
    CQB_VemoStoneSet empty;
    EXPECT_EQ(empty.Find(L"Stone Round.svg"), nullptr);
    EXPECT_FALSE(empty.Add(nullptr));
    EXPECT_NE(AddStoneSet(), nullptr);
    EXPECT_EQ(AddStoneSet(), nullptr) << "one set at most";
    ClearStoneSets();
    EXPECT_EQ(CurrentStoneSet(), nullptr);
}

TEST(StoneSet, LoadFolderTakesSvgFilesAndPrefersTheRoundStone) {
    tarnix::test::TempFolder folder;
    for (const char* name :
         {"Stone Heart.svg", "Stone Round.svg", "Other.SVG", "Packed.svgz", "notes.txt"}) {
        folder.write(name, "<svg/>");
    }
    // Stands in for the SVG importer: a group named after the file, holding one square, or two
    // for "Other.SVG".
    std::vector<std::wstring> imported;
    auto importer = [&](const CQB_FilePath& file) -> std::unique_ptr<CQB_VemoObject> {
        const std::wstring name = file.GetFileName();
        imported.push_back(name);
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        group->name = CQB_WString(name.c_str());
        group->library = CQB_WString(name.c_str());
        const int parts = name == L"Other.SVG" ? 2 : 1;
        for (int i = 0; i < parts; ++i) {
            auto part = std::make_unique<CQB_VemoObjectShape>();
            part->path_list.AddRectangle(0, 0, 10, 10);
            group->AdoptChild(std::move(part));
        }
        return group;
    };
    CQB_VemoStoneSet set;
    ASSERT_TRUE(set.LoadFolder(CQB_FilePath(folder.wpath()), importer));
    EXPECT_EQ(imported.size(), 3u) << "svg in any case, not svgz or other files";
    ASSERT_EQ(set.stones.size(), 3u);
    ASSERT_NE(set.default_stone, nullptr);
    EXPECT_EQ(std::wstring(set.default_stone->shape->name.c_str()), L"Stone Round.svg");
    const CQB_VemoStoneHolder* other = set.Find(L"Other.SVG");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->shape->children.size(), 2u) << "two parts keep their group";
    EXPECT_TRUE(set.Find(L"Stone Heart.svg")->shape->children.empty()) << "one part is the shape";
}

TEST_F(RhinestoneTest, DuplicatesKeepStonesAndGraphicsButNoSource) {
    auto source = rhinestone_polyline({{0, 0}, {200, 0}}, false);
    CQB_VemoRhinestoneSettings s;
    s.stone = set.default_stone;
    CQB_VemoObjectRhinestone layout;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    auto copy = layout.Duplicate(kCopyGeometry, 0xffff);
    auto* twin = dynamic_cast<CQB_VemoObjectRhinestone*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->kind, kKindRhinestone);
    EXPECT_EQ(twin->CountStones(), layout.CountStones());
    EXPECT_EQ(twin->path_list.subPaths.size(), layout.path_list.subPaths.size());
    EXPECT_TRUE(twin->stone_graphic);
    EXPECT_NE(twin->stone_graphic.get(), layout.stone_graphic.get());
    EXPECT_EQ(twin->stone_source, nullptr);
    EXPECT_FALSE(twin->work_outline);
    EXPECT_TRUE(twin->settings.Equals(layout.settings));
    EXPECT_TRUE(twin->IsCuttable());
}

TEST_F(RhinestoneTest, DrawingShowsTheStoneGraphicAtEveryStone) {
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(80, 40, 1));
    ctx.ClearTransparent();
    auto source = rhinestone_polyline({{10, 20}, {70, 20}}, false);
    CQB_VemoRhinestoneSettings s;
    s.stone = set.default_stone;
    CQB_VemoObjectRhinestone layout;
    layout.fill_color.SetRgb(0, 0, 1);
    source->fill_color.SetRgb(0, 0, 1);
    ASSERT_TRUE(layout.Build(source.get(), &s));
    ASSERT_GE(layout.stones.size(), 3u);
    layout.Draw(ctx, DRAW_FILL | DRAW_STROKE, nullptr, nullptr);
    cairo_surface_flush(ctx.surface);
    const unsigned char* data = cairo_image_surface_get_data(ctx.surface);
    const int stride = cairo_image_surface_get_stride(ctx.surface);
    for (const auto& stone : layout.stones) {
        auto [cx, cy] = centre(stone);
        const auto v = *reinterpret_cast<const std::uint32_t*>(
            data + static_cast<int>(cy) * stride + static_cast<int>(cx) * 4);
        EXPECT_EQ(v >> 24, 255u) << "the stone's centre is covered at " << cx;
    }
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(data + 5 * stride + 40 * 4) >> 24, 0u)
        << "nothing between the rows";
    EXPECT_EQ(ctx.save_depth, 0);
}

TEST_F(RhinestoneTest, TinyStonesAreRefusedBeforeAnyLayout) {
    CQB_VemoRhinestoneSettings s;
    EXPECT_FALSE(s.SetSize(0.001));
    EXPECT_FALSE(s.SetSize(0.49));
    EXPECT_TRUE(s.SetSize(0.5));
    EXPECT_FALSE(s.SetSize(1001));
    EXPECT_FALSE(s.SetSpacing(1e300));

    // A one-inch square, filled and outlined, with stones of 0.001 mm read from a file.
    auto source = rhinestone_polyline({{0, 0}, {96, 0}, {96, 96}, {0, 96}}, true);
    for (const std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{1}}) {
        CQB_VemoRhinestoneSettings read;
        read.sizemm = 0.001;
        read.spacingmm = 0;
        read.fill = fill;
        EXPECT_FALSE(read.IsUsable());
        CQB_VemoObjectRhinestone layout;
        EXPECT_FALSE(layout.Build(source.get(), &read)) << int(fill);
        EXPECT_EQ(layout.CountStones(), 0);
    }
}

TEST_F(RhinestoneTest, LayoutsBeyondTheStoneCapAreRefused) {
    // Smallest stones, no spacing: a 1 m square would take millions of fill stones and its
    // outline about 8,000; a 20 cm square's outline about 1,600.
    struct Case {
        double side_mm;
        std::uint8_t fill;
        bool built;
    };
    const Case cases[] = {{1000, 1, false}, {1000, 0, true}, {20000, 0, false}, {20, 1, true}};
    for (const Case& c : cases) {
        const double side = c.side_mm * 96 / 25.4;
        auto source = rhinestone_polyline({{0, 0}, {side, 0}, {side, side}, {0, side}}, true);
        CQB_VemoRhinestoneSettings s;
        ASSERT_TRUE(s.SetSize(0.5));
        ASSERT_TRUE(s.SetSpacing(0));
        s.fill = c.fill;
        s.aa = 0;
        CQB_VemoObjectRhinestone layout;
        EXPECT_EQ(layout.Build(source.get(), &s), c.built) << c.side_mm << " " << int(c.fill);
        EXPECT_EQ(layout.CountStones() > 0, c.built) << c.side_mm << " " << int(c.fill);
    }
}

TEST_F(RhinestoneTest, BuildStartsFromTheIdentity) {
    auto source = rhinestone_polyline({{0, 0}, {100, 0}}, false);
    CQB_VemoRhinestoneSettings s;
    s.aa = 0;
    CQB_VemoObjectRhinestone layout;
    ASSERT_TRUE(layout.Build(source.get(), &s));
    const auto first = layout.stones;
    layout.StretchBy(2, 2, kTransformKeep);
    EXPECT_NE(layout.transform.m[0], 1);
    ASSERT_TRUE(layout.Build(source.get(), &s));
    const CQB_Matrix3x3 identity;
    EXPECT_EQ(layout.transform.m, identity.m);
    ASSERT_EQ(layout.stones.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(layout.stones[i].x1, first[i].x1, 1e-9);
        EXPECT_NEAR(layout.stones[i].y1, first[i].y1, 1e-9);
    }
}

}  // namespace
