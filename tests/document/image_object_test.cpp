// Image objects: stored files and their registry, thumbnails, loading, copies, drawing and
// printing, with pictures made by the tests in a temporary assets folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <csignal>
#include <cmath>

#include "core/draw/draw_context.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object_render.h"
#include "document/objects/output_transform.h"
#include "tests/support/picture_assets.h"
#include "tests/support/limited_child.h"

namespace {

using tarnix::test::AssetsFolder;
using tarnix::test::make_picture;
using tarnix::test::pixel_at;
using tarnix::test::Rgba;

constexpr Rgba kImageObjectRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kImageObjectBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// The colour as Draw paints it: at the process-wide fill opacity.
Rgba drawn(Rgba c) {
    c[3] = static_cast<std::uint8_t>(std::lround(255 * g_fill_opacity));
    return c;
}

// Quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
Rgba quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    return bottom ? (right ? kYellow : kImageObjectBlue) : (right ? kGreen : kImageObjectRed);
}

void quadrant_picture(CQB_Image& image, int w, int h, double dpi) {
    make_picture(image, w, h, dpi, [w, h](int x, int y) { return quadrant(x, y, w, h); });
}

::testing::AssertionResult near(const Rgba& a, const Rgba& b, int tolerance = 8) {
    for (int k = 0; k < 4; ++k) {
        if (std::abs(int(a[k]) - int(b[k])) > tolerance) {
            return ::testing::AssertionFailure() << "pixel " << int(a[0]) << " " << int(a[1])
                                                 << " " << int(a[2]) << " " << int(a[3]);
        }
    }
    return ::testing::AssertionSuccess();
}

class ImageObjectTest : public ::testing::Test {
protected:
    AssetsFolder assets;
};

TEST_F(ImageObjectTest, TheRegistryCountsUsersAndDeletesTheLastOnesFiles) {
    const CQB_FilePath stored = assets.asset("img_1_2.png"), thumb = assets.asset("img_1_2_th.png");
    tarnix::test::write_bytes(stored, reinterpret_cast<const std::uint8_t*>("x"), 1);
    tarnix::test::write_bytes(thumb, reinterpret_cast<const std::uint8_t*>("y"), 1);
    CQB_VemoImageCache cache;
    cache.AddRef(CQB_FilePath(), thumb);
    cache.AddRef(assets.asset("missing.png"), thumb);
    EXPECT_EQ(cache.Size(), 0u);
    cache.AddRef(stored, thumb);
    cache.AddRef(stored, thumb);
    EXPECT_EQ(cache.GetCount(stored), 2);
    cache.Release(stored);
    EXPECT_TRUE(stored.Exists());
    cache.Release(stored);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(stored.Exists());
    EXPECT_FALSE(thumb.Exists());
    cache.Release(stored);  // absent: nothing happens
}

TEST_F(ImageObjectTest, AnEntryNamingAFileOutsideTheAssetsFolderIsOnlyForgotten) {
    const CQB_FilePath stored = assets.outside("project_picture.png");
    const CQB_FilePath thumb = assets.outside("project_thumb.png");
    tarnix::test::write_bytes(stored, reinterpret_cast<const std::uint8_t*>("x"), 1);
    tarnix::test::write_bytes(thumb, reinterpret_cast<const std::uint8_t*>("y"), 1);
    // The same file reached through the assets folder with "..": still outside once canonical.
    const CQB_FilePath sneaky(assets.temp().wat("assets/../project_picture.png"));
    for (const CQB_FilePath& named : {stored, sneaky}) {
        CQB_VemoImageCache cache;
        cache.AddRef(named, thumb);
        cache.Release(named);
        EXPECT_EQ(cache.Size(), 0u);
        EXPECT_TRUE(stored.Exists());
        EXPECT_TRUE(thumb.Exists());
    }
}

TEST_F(ImageObjectTest, ThumbnailsFollowTheTwentyInchLimit) {
    struct Case {
        int w, h;
        double dpi;
        int thumb_w, thumb_h;
    };
    const Case cases[] = {
        {3000, 2000, 72, 1440, 960},   // 41.7 inches: reduced into 1,440 x 1,440
        {3000, 2000, 300, 3000, 2000},  // 10 inches: full size
        {1440, 1440, 60, 1440, 1440},   // 24 inches, already the box size: its own size
        {300, 200, 0, 300, 200},        // resolution 0 taken as 72
    };
    for (const Case& c : cases) {
        CQB_Image picture;
        quadrant_picture(picture, c.w, c.h, c.dpi);
        CQB_VemoObjectImage image;
        EXPECT_TRUE(image.SetBitmap(picture));
        EXPECT_EQ(image.thumb_width, c.thumb_w) << c.w << " at " << c.dpi;
        EXPECT_EQ(image.thumb_height, c.thumb_h) << c.w << " at " << c.dpi;
        EXPECT_TRUE(image.thumbnail_path.Exists());
        EXPECT_EQ(image.thumbnail_path.GetFileName(),
                  L"img_" + std::to_wstring(image.serial) + L"_" +
                      std::to_wstring(image.image_id) + L"_th.png");
    }
}

TEST_F(ImageObjectTest, DrawScalesAReducedThumbnailBackToThePicture) {
    CQB_Image picture;
    quadrant_picture(picture, 3000, 2000, 72);
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    EXPECT_EQ(image.thumb_width, 1440);
    // 3,000 px at 72 dpi is 4,000 units wide; drawn at 1/20 into 200 x 134.
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(200, 134, 1));
    cairo_scale(ctx.cr, 0.05, 0.05);
    EXPECT_TRUE(image.Draw(ctx, DRAW_FILL, nullptr, nullptr));
    struct Spot {
        int x, y;
        Rgba expected;
    };
    for (const Spot& s :
         {Spot{50, 30, kImageObjectRed}, Spot{150, 30, kGreen}, Spot{50, 100, kImageObjectBlue},
          Spot{150, 100, kYellow}, Spot{198, 132, kYellow}}) {
        EXPECT_TRUE(near(pixel_at(ctx, s.x, s.y), drawn(s.expected))) << s.x << "," << s.y;
    }
}

TEST_F(ImageObjectTest, LoadFromFileGivesThePhysicalSizeAndTheFileName) {
    CQB_Image picture;
    quadrant_picture(picture, 600, 300, 300);
    const CQB_FilePath file = tarnix::test::write_png(assets.outside("a.png"), picture);
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.LoadFromFile(file, nullptr));
    EXPECT_NEAR(image.GetBounds().x2 - image.GetBounds().x1, 192, 1e-6);
    EXPECT_NEAR(image.GetBounds().y2 - image.GetBounds().y1, 96, 1e-6);
    EXPECT_EQ(image.name.ToStdWString(), L"a.png");
    EXPECT_EQ(image.library.ToStdWString(), L"a.png");
    EXPECT_EQ(image.stored_kind, 2);
    EXPECT_EQ(image.dpi_x, 300);
    EXPECT_TRUE(image.source_path.IsSamePath(file));
    EXPECT_EQ(GetImageCache().GetCount(image.stored_path), 1);
    CQB_Image back;
    ASSERT_TRUE(image.LoadSourceBitmap(back));
    EXPECT_EQ(back.width, 600u);
}

TEST_F(ImageObjectTest, AMissingOrUndecodableFileLoadsNothing) {
    const CQB_FilePath bad = assets.outside("bad.png");
    tarnix::test::write_bytes(bad, reinterpret_cast<const std::uint8_t*>("not a picture"), 13);
    for (const CQB_FilePath& path : {assets.outside("missing.png"), bad}) {
        const std::size_t before = GetImageCache().Size();
        CQB_VemoObjectImage image;
        EXPECT_FALSE(image.LoadFromFile(path, nullptr));
        EXPECT_TRUE(image.source_path.IsEmpty());
        EXPECT_TRUE(image.import_path.IsEmpty());
        EXPECT_TRUE(image.thumbnail_path.IsEmpty());
        EXPECT_TRUE(image.stored_path.IsEmpty());
        EXPECT_EQ(GetImageCache().Size(), before);
    }
}

TEST_F(ImageObjectTest, CopiesShareTheFilesUntilTheLastGoes) {
    CQB_Image picture;
    quadrant_picture(picture, 40, 20, 72);
    auto original = std::make_unique<CQB_VemoObjectImage>();
    ASSERT_TRUE(original->SetImage(picture, IMAGE_KEEP_COPIES));
    const CQB_FilePath stored = original->stored_path, thumb = original->thumbnail_path;
    std::unique_ptr<CQB_VemoObject> copy = original->Duplicate(kCopyGeometry, 0xFFFFFFFF);
    auto* image_copy = dynamic_cast<CQB_VemoObjectImage*>(copy.get());
    ASSERT_NE(image_copy, nullptr);
    EXPECT_TRUE(image_copy->stored_path.IsSamePath(stored));
    EXPECT_EQ(GetImageCache().GetCount(stored), 2);
    original.reset();
    EXPECT_EQ(GetImageCache().GetCount(stored), 1);
    EXPECT_TRUE(stored.Exists());
    copy.reset();
    EXPECT_FALSE(stored.Exists());
    EXPECT_FALSE(thumb.Exists());
}

TEST_F(ImageObjectTest, SetImageSmallPreviews) {
    CQB_Image picture;
    quadrant_picture(picture, 400, 200, 72);
    {
        CQB_VemoObjectImage image;
        ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_SMALL_PREVIEW));
        EXPECT_EQ(image.pixel_width, 100);
        EXPECT_EQ(image.pixel_height, 50);
        EXPECT_EQ(image.thumb_width, 100);
        EXPECT_EQ(image.thumb_height, 50);
        EXPECT_TRUE(image.stored_path.IsSamePath(image.thumbnail_path));
        CQB_Image copy;
        ASSERT_TRUE(tarnix::document::decode_png_file(image.import_path, copy));
        EXPECT_EQ(copy.width, 100u);
        EXPECT_EQ(copy.height, 50u);
    }
    {
        CQB_VemoObjectImage image;
        ASSERT_TRUE(image.SetImage(picture, IMAGE_SMALL_PREVIEW));
        EXPECT_EQ(image.thumb_width, 144);
        EXPECT_EQ(image.thumb_height, 72);
        EXPECT_TRUE(image.stored_path.IsSamePath(image.thumbnail_path));
        EXPECT_TRUE(image.stored_path.Exists());
    }
}

TEST_F(ImageObjectTest, AnImageIsAlwaysPrinted) {
    CQB_VemoObjectImage image;
    image.SetCutDrawType(kCut);
    std::uint32_t type = 0;
    EXPECT_EQ(image.GetCutDrawType(&type), 0);
    EXPECT_EQ(type, kPrintCutPrint);
    image.weld = 1;
    image.SetWeld(true);
    EXPECT_EQ(image.weld, 0);
    EXPECT_TRUE(image.SetPatternObject(nullptr));
    EXPECT_FALSE(image.IsCuttable());
    EXPECT_TRUE(image.IsPrintable());
}

TEST_F(ImageObjectTest, OutlineModesDrawTheFrameOrNothing) {
    CQB_Image picture;
    make_picture(picture, 96, 96, 96, [](int, int) { return kImageObjectRed; });
    struct Case {
        bool in_print_cut_group;
        bool expect_frame;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        auto image = std::make_unique<CQB_VemoObjectImage>();
        ASSERT_TRUE(image->SetImage(picture, IMAGE_KEEP_COPIES));
        image->TranslateBy(0.1, 0.1, kTransformKeep);
        CQB_VemoObjectImage* shown = image.get();
        CQB_VemoObjectGroup group;
        if (c.in_print_cut_group) {
            group.SetPrintCutGroup(true);
            group.AdoptChild(std::move(image));
        }
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(120, 120, 1));
        EXPECT_TRUE(shown->Draw(ctx, DRAW_LAYER_COLOR | DRAW_FILL | DRAW_STROKE, nullptr, nullptr));
        // Never the picture's red fill inside; the frame's line only outside the print-cut group.
        EXPECT_EQ(pixel_at(ctx, 50, 50)[3], 0) << c.in_print_cut_group;
        EXPECT_EQ(pixel_at(ctx, 10, 50)[3] > 0, c.expect_frame) << c.in_print_cut_group;
    }
}

TEST_F(ImageObjectTest, DrawIntoRectCentresTheScaledPicture) {
    CQB_Image picture;
    make_picture(picture, 192, 96, 96, [](int, int) { return kImageObjectBlue; });
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    image.TranslateBy(3, 1, kTransformKeep);
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(200, 200, 1));
    const int rect[4] = {0, 0, 200, 200};
    image.DrawIntoRect(ctx, rect);
    // 2 x 1 inches into 200 x 200: 200 x 100, rows 50 to 150.
    EXPECT_EQ(pixel_at(ctx, 100, 45)[3], 0);
    EXPECT_TRUE(near(pixel_at(ctx, 100, 55), drawn(kImageObjectBlue)));
    EXPECT_TRUE(near(pixel_at(ctx, 2, 100), drawn(kImageObjectBlue)));
    EXPECT_TRUE(near(pixel_at(ctx, 100, 145), drawn(kImageObjectBlue)));
    EXPECT_EQ(pixel_at(ctx, 100, 155)[3], 0);
}

TEST_F(ImageObjectTest, TheOutputSilhouetteIsWhiteWithThePicturesAlpha) {
    CQB_Image picture;
    make_picture(picture, 10, 10, 96, [](int, int) { return Rgba{255, 0, 0, 128}; });
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES));
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(10, 10, 1));
    image.DrawSilhouette(ctx, DRAW_OUTPUT);
    const Rgba c = pixel_at(ctx, 5, 5);
    EXPECT_NEAR(c[3], 128, 2);
    EXPECT_GE(c[0], 250);
    EXPECT_GE(c[1], 250);
    EXPECT_GE(c[2], 250);
}

TEST_F(ImageObjectTest, AFailedReplacementKeepsThePicture) {
    CQB_Image picture;
    quadrant_picture(picture, 60, 30, 72);
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    image.TranslateBy(1, 2, kTransformKeep);
    const CQB_FilePath stored = image.stored_path, thumb = image.thumbnail_path;
    const auto transform = image.transform.m;
    const auto bounds = image.GetBounds();
    const CQB_FilePath unreadable = assets.outside("broken.png");
    tarnix::test::write_bytes(unreadable, reinterpret_cast<const std::uint8_t*>("\x89PNG"), 4);
    for (const CQB_FilePath& path : {unreadable, assets.outside("gone.png")}) {
        EXPECT_FALSE(image.ReplaceFromFile(path));
        EXPECT_TRUE(image.stored_path.IsSamePath(stored));
        EXPECT_TRUE(image.thumbnail_path.IsSamePath(thumb));
        EXPECT_TRUE(stored.Exists());
        EXPECT_EQ(GetImageCache().GetCount(stored), 1);
        EXPECT_EQ(image.transform.m, transform);
        EXPECT_EQ(image.GetBounds(), bounds);
    }
    // A readable replacement takes the old picture's place and releases it.
    CQB_Image other;
    quadrant_picture(other, 60, 30, 72);
    const CQB_FilePath good = tarnix::test::write_png(assets.outside("good.png"), other);
    EXPECT_TRUE(image.ReplaceFromFile(good));
    EXPECT_FALSE(stored.Exists());
    EXPECT_EQ(GetImageCache().GetCount(image.stored_path), 1);
    EXPECT_EQ(image.GetBounds(), bounds);
}

TEST_F(ImageObjectTest, PrintingOnATurnedPageLeavesTheObjectAlone) {
    CQB_Image picture;
    quadrant_picture(picture, 96, 48, 96);  // 1 x 0.5 inch
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    image.TranslateBy(1, 2, kTransformKeep);
    const auto transform = image.transform.m;
    const auto matrix = image.image_matrix.m;
    const std::uint32_t changes = g_change_counter;
    // A 4 x 4 inch page turned a quarter: the object at (1, 2) of 1 x 0.5 goes to
    // (4 - 2 - 0.5, 1) = (1.5, 1) as a 0.5 x 1 inch box.
    const auto page = CQB_VemoOutputTransform::ForPrintPage(4000, 4000, true);
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(400, 400, 1));
    EXPECT_TRUE(image.PrintRaster(&ctx, 0, page));
    // The quarter turn of Rotate(-90) on a page whose y runs down: the top-left red corner
    // comes to the top-right, the top-right green to the bottom-right, the bottom-left blue to
    // the top-left.
    EXPECT_TRUE(near(pixel_at(ctx, 190, 100), kImageObjectRed));
    EXPECT_TRUE(near(pixel_at(ctx, 190, 190), kGreen));
    EXPECT_TRUE(near(pixel_at(ctx, 148, 100), kImageObjectBlue));
    EXPECT_TRUE(near(pixel_at(ctx, 148, 190), kYellow));
    EXPECT_EQ(pixel_at(ctx, 140, 150)[3], 0);
    EXPECT_EQ(image.transform.m, transform);
    EXPECT_EQ(image.image_matrix.m, matrix);
    EXPECT_EQ(g_change_counter, changes);
}

TEST_F(ImageObjectTest, SavingNeverReplacesATakenName) {
    CQB_VemoObjectImage image;
    const CQB_FilePath taken = tarnix::document::asset_path(L"img_%d_%d.png", image.serial,
                                                            image.image_id);
    tarnix::test::write_bytes(taken, reinterpret_cast<const std::uint8_t*>("old"), 3);
    const int serial = image.serial, id = image.image_id;
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    ASSERT_TRUE(image.SavePng(bytes, sizeof bytes, false));
    EXPECT_FALSE(image.serial == serial && image.image_id == id);
    EXPECT_FALSE(image.stored_path.IsSamePath(taken));
    EXPECT_EQ(tarnix::test::read_all(taken), "old");
    EXPECT_EQ(tarnix::test::read_all(image.stored_path), std::string("\1\2\3\4", 4));
    EXPECT_FALSE(image.SavePng(nullptr, 4, false));
}

TEST_F(ImageObjectTest, AFullDiskIsAFailedSaveWithoutAPartialFile) {
    // A child process whose files may not grow past 100 bytes stands for a full disk.
    CQB_VemoObjectImage image;
    const CQB_FilePath target =
        tarnix::document::asset_path(L"img_%d_%d.png", image.serial, image.image_id);
    const int code = tarnix::test::run_with_file_size_limit(100, [&] {
        std::uint8_t bytes[4096] = {};
        const bool saved = image.SavePng(bytes, sizeof bytes, false);
        return !saved && image.stored_path.IsEmpty() && !target.Exists() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(target.Exists());
}

TEST_F(ImageObjectTest, ResolutionZeroIsTakenAs72) {
    CQB_Image picture;
    quadrant_picture(picture, 72, 36, 0);
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    EXPECT_EQ(image.dpi_x, 72);
    EXPECT_EQ(image.dpi_y, 72);
    EXPECT_NEAR(image.GetBounds().x2 - image.GetBounds().x1, 96, 1e-6);
}

TEST_F(ImageObjectTest, ADirectSurfaceNeedsNoThumbnailFile) {
    CQB_Image picture;
    make_picture(picture, 20, 20, 96, [](int, int) { return kGreen; });
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_DIRECT_SURFACE));
    EXPECT_TRUE(image.thumbnail_path.IsEmpty());
    EXPECT_TRUE(image.stored_path.IsEmpty());
    EXPECT_EQ(image.thumb_width, 20);
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(30, 30, 1));
    image.DrawRaster(ctx, 0);
    EXPECT_TRUE(near(pixel_at(ctx, 10, 10), kGreen));
    EXPECT_EQ(pixel_at(ctx, 25, 25)[3], 0);
    CQB_DrawContext skipped;
    ASSERT_TRUE(skipped.CreateSurface(30, 30, 1));
    image.DrawRaster(skipped, 0x200);
    EXPECT_EQ(pixel_at(skipped, 10, 10)[3], 0);
}

TEST_F(ImageObjectTest, PlacementMovesOutlineAndMatrixTogether) {
    CQB_Image picture;
    quadrant_picture(picture, 96, 192, 96);  // 1 x 2 inches
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    image.TranslateBy(1, 1, kTransformKeep);
    image.SaveTransformState();
    image.StretchBy(2, 1, kTransformKeep);
    EXPECT_EQ(image.image_matrix.m, image.transform.m);
    EXPECT_NEAR(image.GetWidth(), 2, 1e-9);
    image.RestoreTransformState();
    EXPECT_NEAR(image.GetWidth(), 1, 1e-9);
    EXPECT_EQ(image.image_matrix.m, image.transform.m);

    struct Case {
        double dx, dy, height;
        bool flip;
        double x, y;  // inches
    };
    // Moved as a whole, never mirrored: a flip puts it at y + (height - dy) / 96 - h.
    for (const Case c : {Case{96, 48, 0, false, 0, 0.5}, Case{0, 96, 960, true, 1, 8}}) {
        CQB_VemoObjectImage copy;
        ASSERT_TRUE(copy.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
        copy.TranslateBy(1, 1, kTransformKeep);
        copy.ShiftAndFlipY(c.dx, 0, c.dy, c.height, c.flip);
        double x = 0, y = 0;
        copy.GetPosition(&x, &y);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(copy.GetHeight(), 2, 1e-9);
    }

    std::unique_ptr<CQB_VemoObject> same_id = image.Duplicate(kCopyGeometry | kCopyId, 0);
    EXPECT_EQ(same_id->GetId(), image.GetId());
    EXPECT_EQ(same_id->GetBounds(), image.GetBounds());
}

}  // namespace
