// Fill patterns: the tile grid, the record's shared files, the pattern object's paints and the
// pattern rows of objects, groups, the selection and the appearance record.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "core/draw/draw_context.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/appearance_style.h"
#include "document/objects/containers.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/objects/output_transform.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "tests/support/picture_assets.h"

namespace {

namespace doc = tarnix::document;
using tarnix::test::AssetsFolder;
using tarnix::test::make_picture;
using tarnix::test::pixel_at;
using tarnix::test::Rgba;
using Objects = std::vector<CQB_VemoObject*>;

constexpr Rgba kPatternFillRed{255, 0, 0, 255}, kPatternFillBlue{0, 0, 255, 255};

bool is(const Rgba& c, const Rgba& expected) {
    for (int k = 0; k < 4; ++k) {
        if (std::abs(int(c[k]) - int(expected[k])) > 8) {
            return false;
        }
    }
    return true;
}

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A one-inch tile at 96 dpi: the left half red, the right half blue.
        CQB_Image tile;
        make_picture(tile, 96, 96, 96,
                     [](int x, int) { return x < 48 ? kPatternFillRed : kPatternFillBlue; });
        source = tarnix::test::write_png(assets.outside("tile.png"), tile);
        ASSERT_TRUE(fill.SetSourceFile(source));
        owner.path_list.AddRectangle(0, 0, 288, 192);  // 3 x 2 inches
        owner.RefreshGeometry(0);
    }

    // Renders the grid for the owner on screen and answers the surface's size.
    std::pair<int, int> render(CQB_DrawContext& ctx, std::uint32_t flags = 0) {
        fill.RenderTiles(ctx, &owner, flags);
        return {ctx.Width(), ctx.Height()};
    }

    AssetsFolder assets;
    CQB_FilePath source;
    CQB_VemoPatternFill fill;
    CQB_VemoObjectShape owner;
};

TEST_F(PatternTest, ASourceIsStoredAsAPngCopyWithAThumbnail) {
    EXPECT_EQ(fill.stored_kind, 2u);
    EXPECT_EQ(fill.source_format, 2u);
    EXPECT_EQ(fill.stored_path.GetFileName(),
              L"pat_" + std::to_wstring(fill.serial) + L"_" + std::to_wstring(fill.image_id) +
                  L".png");
    EXPECT_TRUE(fill.thumbnail_path.Exists());
    EXPECT_EQ(fill.thumb_width, 96);
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 1);
    CQB_Image decoded;
    ASSERT_TRUE(fill.LoadImage(decoded));
    EXPECT_EQ(decoded.width, 96u);
    std::uint32_t count = 0;
    EXPECT_EQ(fill.ReadStoredBytes(count), nullptr);  // not a JPEG copy

    const int serial = fill.serial, id = fill.image_id;
    EXPECT_TRUE(fill.SetSourceFile(source));
    EXPECT_EQ(fill.serial, serial);
    EXPECT_EQ(fill.image_id, id);

    CQB_VemoPatternFill missing;
    EXPECT_FALSE(missing.SetSourceFile(assets.outside("none.png")));
    EXPECT_TRUE(missing.stored_path.IsEmpty());
    EXPECT_TRUE(missing.thumbnail_path.IsEmpty());
}

TEST_F(PatternTest, TheGridOnScreen) {
    CQB_DrawContext ctx;
    EXPECT_EQ(render(ctx), std::make_pair(288, 192));
    struct Spot {
        int x, y;
        Rgba expected;
    };
    // Three columns and two rows of 96 x 96 tiles.
    for (const Spot& s : {Spot{10, 10, kPatternFillRed}, Spot{60, 10, kPatternFillBlue},
                          Spot{106, 10, kPatternFillRed}, Spot{202, 10, kPatternFillRed},
                          Spot{250, 150, kPatternFillBlue}, Spot{10, 106, kPatternFillRed}}) {
        EXPECT_TRUE(is(pixel_at(ctx, s.x, s.y), s.expected)) << s.x << "," << s.y;
    }
}

TEST_F(PatternTest, TurnedGridsAreRenderedOnAPaddedSurface) {
    struct Case {
        double rotate, skew;
        int w, h;
    };
    const Case cases[] = {
        {30, 0, 480, 576},   // D 346, padX 192, padY 384
        {720, 0, 288, 192},  // whole turns count as none
        {370, 0, 480, 576},  // turned by 370 degrees
        {0, 15, 480, 576},
    };
    for (const Case& c : cases) {
        fill.rotate = c.rotate;
        fill.skew = c.skew;
        CQB_DrawContext ctx;
        EXPECT_EQ(render(ctx), std::make_pair(c.w, c.h)) << c.rotate << " " << c.skew;
    }
}

TEST_F(PatternTest, OriginOffsetAndMirror) {
    struct Case {
        const char* what;
        double origin_x;
        std::uint32_t offset_type;
        double offset;
        std::uint8_t mirror_h;
        int x, y;
        Rgba expected;
    };
    const Case cases[] = {
        // origin_x 0.25: ox 24, startX -72: x 0 is column 72 of the tile.
        {"origin at 0", 0.25, 0, 0, 0, 10, 10, kPatternFillBlue},
        {"origin at 30", 0.25, 0, 0, 0, 30, 10, kPatternFillRed},
        // Row offset 0.5: odd rows start 48 px left (at -48).
        {"even row", 0, 1, 0.5, 0, 10, 10, kPatternFillRed},
        {"odd row at 10", 0, 1, 0.5, 0, 10, 106, kPatternFillBlue},
        {"odd row at 50", 0, 1, 0.5, 0, 50, 106, kPatternFillRed},
        // Odd columns flipped left to right.
        {"column 0", 0, 0, 0, 1, 10, 10, kPatternFillRed},
        {"column 1 flipped", 0, 0, 0, 1, 106, 10, kPatternFillBlue},
        {"column 2", 0, 0, 0, 1, 202, 10, kPatternFillRed},
    };
    for (const Case& c : cases) {
        fill.origin_x = c.origin_x;
        fill.offset_type = c.offset_type;
        fill.offset = c.offset;
        fill.mirror_h = c.mirror_h;
        CQB_DrawContext ctx;
        render(ctx);
        EXPECT_TRUE(is(pixel_at(ctx, c.x, c.y), c.expected)) << c.what;
    }
}

TEST_F(PatternTest, ValuesFromFilesNeverHangOrOverflow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double tile_width, pan_x, rotate;
        bool tiles;
    };
    const Case cases[] = {
        {"zero tile", 0, 0, 0, false},
        {"negative tile", -1, 0, 0, false},
        {"NaN tile", nan, 0, 0, false},
        {"huge tile", 1e12, 0, 0, false},
        {"NaN pan", 1, nan, 0, false},
        {"infinite turn", 1, 0, std::numeric_limits<double>::infinity(), false},
        {"far pan", 1, 1e12, 0, true},
        {"far pan back", 1, -1e12, 0, true},
        {"farthest pan", 1, 1e300, 0, true},
    };
    for (const Case& c : cases) {
        fill.tile_width = c.tile_width;
        fill.pan_x = c.pan_x;
        fill.rotate = c.rotate;
        CQB_DrawContext ctx;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(fill.RenderTiles(ctx, &owner, TILES_FORCE)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
        EXPECT_EQ(ctx.surface != nullptr, c.tiles) << c.what;
        if (c.tiles) {
            // Whole tiles of pan leave the grid where it was.
            EXPECT_TRUE(is(pixel_at(ctx, 10, 10), kPatternFillRed)) << c.what;
        }
    }
}

// Finite values whose pixel positions overflow: once made a NaN grid start cast to int.
TEST_F(PatternTest, PlacementsPastTheRangeOfPixelsDrawNoTiles) {
    struct Case {
        const char* what;
        double origin_x, origin_y, pan_y, offset;
        bool tiles;
    };
    const Case cases[] = {
        {"fuzzed origin", -4.4946781159513635e+306, -1.88e-183, 4.67e-62, 0, false},
        {"far origin", 1e300, 0, 0, 0, true},
        {"origin past the range", 0, 1.7e308, 0, 0, false},
        {"pan past the range", 0, 0, -1.7e308, 0, false},
        {"offset past the range", 0, 0, 0, 1.7e308, false},
    };
    for (const Case& c : cases) {
        fill.origin_x = c.origin_x;
        fill.origin_y = c.origin_y;
        fill.pan_y = c.pan_y;
        fill.offset = c.offset;
        fill.offset_type = 1;
        CQB_DrawContext ctx;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(fill.RenderTiles(ctx, &owner, TILES_FORCE)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
        EXPECT_EQ(ctx.surface != nullptr, c.tiles) << c.what;
    }
}

TEST_F(PatternTest, TilesAreRenderedAgainOnlyWhenSomethingChanged) {
    CQB_DrawContext ctx;
    render(ctx);
    // A mark that a new rendering would paint over.
    cairo_set_source_rgba(ctx.cr, 0, 1, 0, 1);
    cairo_rectangle(ctx.cr, 0, 0, 4, 4);
    cairo_fill(ctx.cr);
    render(ctx);
    EXPECT_TRUE(is(pixel_at(ctx, 1, 1), Rgba{0, 255, 0, 255}));
    owner.StretchBy(2, 1, kTransformKeep);
    EXPECT_EQ(render(ctx), std::make_pair(576, 192));
    EXPECT_TRUE(is(pixel_at(ctx, 1, 1), kPatternFillRed));
    cairo_set_source_rgba(ctx.cr, 0, 1, 0, 1);
    cairo_rectangle(ctx.cr, 0, 0, 4, 4);
    cairo_fill(ctx.cr);
    render(ctx, TILES_FORCE);
    EXPECT_TRUE(is(pixel_at(ctx, 1, 1), kPatternFillRed));
}

TEST_F(PatternTest, EqualityComparesThePlacementOnly) {
    CQB_VemoPatternFill other;
    EXPECT_TRUE(fill.Equals(other));  // different pictures, equal placement
    other.mirror_h = 1;
    EXPECT_TRUE(fill.Differs(other));
}

TEST_F(PatternTest, CopiesShareTheFilesUntilTheLastGoes) {
    const CQB_FilePath stored = fill.stored_path, thumb = fill.thumbnail_path;
    auto copy = std::make_unique<CQB_VemoPatternFill>();
    copy->Assign(fill);
    EXPECT_TRUE(copy->stored_path.IsSamePath(stored));
    EXPECT_EQ(GetPatternCache().GetCount(stored), 2);
    {
        CQB_VemoPatternFill gone;
        gone.Assign(fill);
        fill.ReleaseStoreRef();
        fill.stored_path = CQB_FilePath();  // the original goes
    }
    EXPECT_EQ(GetPatternCache().GetCount(stored), 1);
    EXPECT_TRUE(stored.Exists());
    copy.reset();
    EXPECT_FALSE(stored.Exists());
    EXPECT_FALSE(thumb.Exists());
}

TEST_F(PatternTest, TwoRecordsSavedUnderTheSameNumbersKeepTheirOwnPictures) {
    CQB_VemoPatternFill a, b;
    b.serial = a.serial;
    b.image_id = a.image_id;
    const std::uint8_t first[] = {1, 1}, second[] = {2, 2};
    ASSERT_TRUE(a.SavePng(first, 2, false));
    ASSERT_TRUE(b.SavePng(second, 2, false));
    EXPECT_FALSE(a.stored_path.IsSamePath(b.stored_path));
    EXPECT_EQ(tarnix::test::read_all(a.stored_path), std::string("\1\1", 2));
    EXPECT_EQ(tarnix::test::read_all(b.stored_path), std::string("\2\2", 2));
}

TEST_F(PatternTest, HalfAlphaShowsTheSameOnScreenAndInOutput) {
    owner.fill_alpha = 0.5;
    CQB_VemoObjectPattern pattern;
    pattern.SetPattern(fill, &owner);
    CQB_DrawContext screen, output;
    ASSERT_TRUE(screen.CreateSurface(100, 100, 1));
    ASSERT_TRUE(output.CreateSurface(100, 100, 1));
    pattern.DrawPattern(screen);
    pattern.DrawPatternOutput(output);
    const Rgba on_screen = pixel_at(screen, 10, 10), printed = pixel_at(output, 10, 10);
    EXPECT_NEAR(on_screen[3], 128, 2);
    EXPECT_NEAR(printed[3], 128, 2);
    EXPECT_EQ(on_screen[0], printed[0]);
}

TEST_F(PatternTest, AFilledCircleShowsTilesInsideOnly) {
    CQB_VemoObjectShape circle;
    circle.path_list.AddEllipse(tarnix::geometry::Box{0, 0, 100, 100});
    circle.RefreshGeometry(0);
    circle.fill_type = kFillPattern;
    circle.stroke_type = kStrokeNone;
    EXPECT_TRUE(circle.SetPatternObject(&fill));
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(100, 100, 1));
    circle.Draw(ctx, DRAW_FILL, nullptr, nullptr);
    EXPECT_TRUE(is(pixel_at(ctx, 30, 50), kPatternFillRed));
    EXPECT_TRUE(is(pixel_at(ctx, 70, 50), kPatternFillBlue));
    EXPECT_EQ(pixel_at(ctx, 3, 3)[3], 0);
    EXPECT_EQ(pixel_at(ctx, 97, 97)[3], 0);
}

TEST_F(PatternTest, SettingAndRemovingAPatternObject) {
    CQB_VemoObjectShape shape;
    EXPECT_TRUE(shape.SetPatternObject(&fill));
    CQB_VemoPatternFill* got = nullptr;
    EXPECT_EQ(shape.GetPatternFill(&got), 0);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->Equals(fill));
    EXPECT_EQ(shape.GetPatternObject()->owner, &shape);
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 2);
    // Its own record given back is copied before the old object goes.
    EXPECT_TRUE(shape.SetPatternObject(got));
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 2);
    EXPECT_TRUE(shape.SetPatternObject(nullptr));
    EXPECT_EQ(shape.GetPatternFill(&got), 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 1);

    CQB_VemoObjectShape latticed;
    latticed.lattice_object = std::make_unique<CQB_VemoObjectShape>();
    latticed.SetPatternObject(&fill);
    EXPECT_NE(latticed.lattice_object->pattern_object, nullptr);
    EXPECT_NE(latticed.pattern_object, nullptr);

    CQB_VemoObjectImage image;
    CQB_VemoObjectPath path;
    EXPECT_TRUE(image.SetPatternObject(&fill));
    EXPECT_TRUE(path.SetPatternObject(&fill));
    EXPECT_EQ(image.pattern_object, nullptr);
    EXPECT_EQ(path.pattern_object, nullptr);
}

TEST_F(PatternTest, AGroupsPatternQuery) {
    CQB_VemoPatternFill other;
    other.Assign(fill);
    struct Case {
        const char* what;
        const CQB_VemoPatternFill* first;
        const CQB_VemoPatternFill* second;
        int expected;
    };
    const Case cases[] = {{"none and none", nullptr, nullptr, 0},
                          {"a fill and none", &fill, nullptr, 2},
                          {"none and a fill", nullptr, &fill, 2},
                          {"two equal fills", &fill, &other, 0}};
    for (const Case& c : cases) {
        CQB_VemoObjectGroup group;
        for (const CQB_VemoPatternFill* p : {c.first, c.second}) {
            auto child = std::make_unique<CQB_VemoObjectShape>();
            child->SetPatternObject(p);
            group.AdoptChild(std::move(child));
        }
        CQB_VemoPatternFill* got = nullptr;
        EXPECT_EQ(group.GetPatternFill(&got), c.expected) << c.what;
    }
    CQB_VemoObjectGroup empty;
    CQB_VemoPatternFill* got = nullptr;
    EXPECT_EQ(empty.GetPatternFill(&got), 1);
}

TEST_F(PatternTest, CopiesOfTheStyleShareThePatternFiles) {
    CQB_VemoObjectShape source;
    source.fill_type = kFillPattern;
    source.SetPatternObject(&fill);
    CQB_VemoObjectShape target;
    source.CopyStyleTo(&target);
    CQB_VemoPatternFill* got = nullptr;
    ASSERT_EQ(target.GetPatternFill(&got), 0);
    EXPECT_TRUE(got->Equals(fill));
    EXPECT_TRUE(got->stored_path.IsSamePath(fill.stored_path));
    std::unique_ptr<CQB_VemoObject> copy = source.Duplicate(kCopyGeometry, kAttrFill);
    ASSERT_EQ(copy->GetPatternFill(&got), 0);
    EXPECT_TRUE(got->stored_path.IsSamePath(fill.stored_path));
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 4);
}

CQB_VemoObject* pattern_fill_add_shape(CQB_VemoObject& holder, const CQB_VemoPatternFill* pattern) {
    auto s = std::make_unique<CQB_VemoObjectShape>();
    s->path_list.AddRectangle(0, 0, 10, 10);
    s->RefreshGeometry(0);
    if (pattern != nullptr) {
        s->fill_type = kFillPattern;
        s->SetPatternObject(pattern);
    }
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

TEST_F(PatternTest, TheSelectionsPatternRows) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* with = pattern_fill_add_shape(*page.GetRoot(), &fill);
    CQB_VemoObject* without = pattern_fill_add_shape(*page.GetRoot(), nullptr);
    auto& list = page.selection;
    CQB_VemoPatternFill* got = nullptr;
    list.objects = {with, without};
    EXPECT_EQ(doc::GetCommonPattern(list, &got), 0);
    EXPECT_NE(got, nullptr);
    list.objects = {without, with};
    EXPECT_EQ(doc::GetCommonPattern(list, &got), 2);
    list.objects = {};
    EXPECT_EQ(doc::GetCommonPattern(list, &got), 1);

    auto group_owned = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group = group_owned.get();
    page.GetRoot()->AdoptChild(std::move(group_owned));
    CQB_VemoObject* g1 = pattern_fill_add_shape(*group, &fill);
    CQB_VemoObject* g2 = pattern_fill_add_shape(*group, &fill);
    group->fill_type = kFillPattern;
    doc::SelectSamePattern(list, fill, &page);
    EXPECT_EQ(list.objects, (Objects{with, g1, g2}));

    doc::ApplyPattern(list, nullptr);
    for (CQB_VemoObject* o : {with, g1, g2}) {
        EXPECT_EQ(o->GetPatternFill(&got), 1);
    }
}

TEST_F(PatternTest, TheAppearanceRecordsPattern) {
    CQB_VemoAppearanceStyle style;
    CQB_VemoObjectShape first;
    first.fill_type = kFillPattern;
    first.SetPatternObject(&fill);
    style.StoreFillFrom(first);
    ASSERT_NE(style.pattern, nullptr);
    CQB_VemoObjectShape second;
    style.ApplyFillTo(second);
    CQB_VemoPatternFill* got = nullptr;
    ASSERT_EQ(second.GetPatternFill(&got), 0);
    EXPECT_TRUE(got->Equals(fill));
    // The test's record, the first shape, the style record and the second shape.
    EXPECT_EQ(GetPatternCache().GetCount(fill.stored_path), 4);

    // A pattern whose stored file is gone is not taken; fill type 2 then attaches nothing.
    CQB_VemoPatternFill orphan;
    orphan.stored_path = assets.asset("deleted.png");
    style.SetPattern(&orphan);
    EXPECT_EQ(style.pattern, nullptr);
    CQB_VemoObjectShape third;
    style.ApplyFillTo(third);
    std::uint32_t type = 0;
    third.GetFillType(&type);
    EXPECT_EQ(type, kFillPattern);
    EXPECT_EQ(third.pattern_object, nullptr);
}

TEST_F(PatternTest, ThePatternObjectPrintsItsTilesAndRendersToAnImage) {
    CQB_VemoObjectPattern pattern;
    pattern.SetPattern(fill, &owner);
    CQB_DrawContext screen;
    ASSERT_TRUE(screen.CreateSurface(10, 10, 1));
    pattern.DrawPattern(screen);  // renders the cached tiles
    CQB_DrawContext page;
    ASSERT_TRUE(page.CreateSurface(300, 200, 1));
    const CQB_VemoOutputTransform upright;
    EXPECT_FALSE(pattern.PrintRaster(&page, 0x4, upright));
    EXPECT_TRUE(pattern.PrintRaster(&page, 0, upright));
    EXPECT_TRUE(is(pixel_at(page, 10, 10), kPatternFillRed));
    EXPECT_TRUE(is(pixel_at(page, 60, 110), kPatternFillBlue));

    CQB_Image image;
    pattern.RenderToImage(image);
    EXPECT_EQ(image.width, 288u);
    EXPECT_EQ(image.height, 192u);
    EXPECT_FALSE(pattern.IsCuttable());
}

}  // namespace
