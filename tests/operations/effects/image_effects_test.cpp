// Image effects: the four filters through Compute on image objects made in the test, the
// halftone modes, finding images in groups, previews, Apply and the cancel path.
#include "operations/effects/image_effects.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "geometry/kit/matrix.h"
#include "operations/object_services.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/support/picture_assets.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using tarnix::test::AssetsFolder;
using Bytes = std::vector<std::uint8_t>;

// A picture of `bpp` bits (24 or 32) whose pixel bytes are given row by row.
void fill_picture(CQB_Image& image, int w, int h, int bpp, const Bytes& bytes) {
    image.FreePixels();
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    image.bits_per_pixel = static_cast<std::uint16_t>(bpp);
    image.byte_size = static_cast<std::uint32_t>(w * h * bpp / 8);
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    std::copy(bytes.begin(), bytes.end(), image.pixels.get());
}

std::unique_ptr<CQB_VemoObjectImage> image_object(int w, int h, int bpp, const Bytes& bytes) {
    CQB_Image picture;
    fill_picture(picture, w, h, bpp, bytes);
    auto object = std::make_unique<CQB_VemoObjectImage>();
    EXPECT_TRUE(object->SetImage(picture, IMAGE_KEEP_COPIES));
    return object;
}

// A uniform grey picture.
std::unique_ptr<CQB_VemoObjectImage> grey_object(int w, int h, int grey) {
    return image_object(w, h, 24, Bytes(std::size_t(w * h * 3), std::uint8_t(grey)));
}

Bytes bytes_of(const CQB_Image& image) {
    return Bytes(image.pixels.get(), image.pixels.get() + image.byte_size);
}

Bytes stored_bytes(const CQB_VemoObjectImage& object) {
    CQB_Image back;
    EXPECT_TRUE(object.LoadSourceBitmap(back));
    return back.pixels ? bytes_of(back) : Bytes{};
}

// Runs the effect over one image object and returns the filtered bytes (empty when none).
Bytes filtered(CQB_VemoImageFx& fx, CQB_VemoObject* object) {
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {object};
    fx.SetSource(&selection, 1);
    fx.Compute();
    const CQB_VemoImageFxSource* record = fx.FindRecord(object);
    if (record == nullptr || !record->filteredImage) {
        return {};
    }
    return bytes_of(*record->filteredImage);
}

class ImageEffects : public ::testing::Test {
protected:
    AssetsFolder assets;
};

TEST_F(ImageEffects, BrightnessAndContrast) {
    // Seven grey pixels; each case lists what each becomes.
    const Bytes values{0, 10, 100, 127, 128, 200, 255};
    struct Case {
        int brightness, contrast;
        Bytes expected;
    };
    const Case cases[] = {
        {0, 0, {0, 10, 100, 127, 128, 200, 255}},
        {100, 0, {127, 137, 227, 254, 255, 255, 255}},    // B = 127
        {-100, 0, {0, 0, 0, 0, 1, 73, 128}},              // B = -127
        {50, -100, {127, 127, 127, 127, 127, 127, 127}},  // C = 0
        {-80, -100, {127, 127, 127, 127, 127, 127, 127}},
        {0, 100, {0, 0, 73, 127, 129, 255, 255}},    // 2 (v - 127) + 127
        {20, 100, {0, 0, 123, 177, 179, 255, 255}},  // B = 25: 2 v - 77
    };
    Bytes picture;
    for (std::uint8_t v : values) {
        picture.insert(picture.end(), {v, v, v});
    }
    auto object = image_object(7, 1, 24, picture);
    for (const Case& c : cases) {
        CQB_VemoImageFxBrightness fx;
        fx.settings.brightness = c.brightness;
        fx.settings.contrast = c.contrast;
        const Bytes out = filtered(fx, object.get());
        ASSERT_EQ(out.size(), 21u) << c.brightness << " " << c.contrast;
        for (std::size_t i = 0; i < 7; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(out[i * 3 + k], c.expected[i])
                    << c.brightness << " " << c.contrast << " pixel " << i;
            }
        }
    }
}

TEST_F(ImageEffects, BrightnessCopiesTheAlphaOf32BitPixels) {
    auto object = image_object(3, 1, 32, {10, 20, 30, 255, 100, 100, 100, 128, 0, 0, 0, 7});
    CQB_VemoImageFxBrightness fx;
    fx.settings.brightness = 100;
    const Bytes out = filtered(fx, object.get());
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{137, 147, 157, 255}));
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 8), (Bytes{227, 227, 227, 128}));
    EXPECT_EQ(out[11], 7);
}

TEST_F(ImageEffects, BlackAndWhiteByThreshold) {
    struct Case {
        int bpp;
        Bytes in;
        Bytes expected;
    };
    const Case cases[] = {
        // (129, 129, 129) white, (128, 128, 128) black, pure red (mean 85) black.
        {24, {129, 129, 129, 128, 128, 128, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 0, 0, 0}},
        // A 32-bit target is opaque whatever the source's alpha.
        {32,
         {129, 129, 129, 60, 128, 128, 128, 255, 255, 0, 0, 200},
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        auto object = image_object(3, 1, c.bpp, c.in);
        CQB_VemoImageFxBlackWhite fx;
        EXPECT_EQ(fx.settings.threshold, 128);
        EXPECT_EQ(filtered(fx, object.get()), c.expected) << c.bpp;
    }
}

TEST_F(ImageEffects, GrayscaleLevels) {
    const Bytes values{0, 50, 127, 128, 200, 255};
    struct Case {
        int levels;
        Bytes expected;
    };
    const Case cases[] = {
        {2, {0, 0, 0, 255, 255, 255}},
        {255, {0, 50, 127, 128, 200, 255}},
        {1, {0, 0, 0, 255, 255, 255}},  // clamped to 2
    };
    Bytes picture;
    for (std::uint8_t v : values) {
        picture.insert(picture.end(), {v, v, v});
    }
    auto object = image_object(6, 1, 24, picture);
    for (const Case& c : cases) {
        CQB_VemoImageFxGrayscale fx;
        fx.settings.levels = c.levels;
        const Bytes out = filtered(fx, object.get());
        ASSERT_EQ(out.size(), 18u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i * 3], c.expected[i]) << c.levels << " pixel " << i;
        }
    }
}

TEST_F(ImageEffects, HalftoneDitheringLaysTheOrderedPatternInBlackAndWhite) {
    // Mid grey 128 reaches level round(128 / 255 x (n x n)) of the n x n pattern: half of the
    // cells of every n x n block are white, and the layout repeats every n pixels.
    struct Case {
        int size, pattern, whites;
    };
    const Case cases[] = {{2, 1, 2}, {4, 1, 8}, {8, 1, 32}, {4, 0, 8}, {8, 0, 32}};
    const int side = 16;
    auto object = grey_object(side, side, 128);
    for (const Case& c : cases) {
        CQB_VemoImageFxHalftone fx;
        EXPECT_EQ(fx.settings.mode, 0);
        fx.settings.size = c.size;
        fx.settings.pattern = c.pattern;
        const Bytes out = filtered(fx, object.get());
        ASSERT_EQ(out.size(), std::size_t(side * side * 3)) << c.size;
        auto at = [&](int x, int y) { return out[std::size_t(y * side + x) * 3]; };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::uint8_t v = at(x, y);
                ASSERT_TRUE(v == 0 || v == 255) << c.size << " at " << x << "," << y;
                EXPECT_EQ(out[std::size_t(y * side + x) * 3 + 1], v);
                EXPECT_EQ(v, at(x % c.size, y % c.size)) << c.size << " at " << x << "," << y;
            }
        }
        int whites = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                whites += at(x, y) == 255;
            }
        }
        EXPECT_EQ(whites, c.whites) << c.size << " pattern " << c.pattern;
    }
}

TEST_F(ImageEffects, HalftoneErrorDiffusionFollowsTheKernel) {
    // A row of grey 90 against threshold 100. Floyd-Steinberg gives all of the error to the
    // next pixel on the row: 90 -> 0 (e 90), 129 -> 255 (e -126), 34 -> 0, 104 -> 255,
    // 23 -> 0, 100 -> 0. Stucki gives it 8/42 and the one after 4/42: 90 -> 0, 107 -> 255
    // (e -148), 70 -> 0, 89 -> 0, 113 -> 255, 71 -> 0.
    struct Case {
        int kernel;
        Bytes expected;
    };
    const Case cases[] = {
        {0, {0, 255, 0, 255, 0, 0}},
        {1, {0, 255, 0, 0, 255, 0}},
    };
    auto object = grey_object(6, 1, 90);
    for (const Case& c : cases) {
        CQB_VemoImageFxHalftone fx;
        fx.settings.mode = CQB_VemoImageFxHalftoneSettings::kErrorDiffusion;
        fx.settings.kernel = c.kernel;
        const Bytes out = filtered(fx, object.get());
        ASSERT_EQ(out.size(), 18u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i * 3], c.expected[i]) << "kernel " << c.kernel << " pixel " << i;
        }
    }
}

TEST_F(ImageEffects, HalftoneModeOrKernelOutOfRangeGivesNoResult) {
    auto object = grey_object(4, 4, 128);
    struct Case {
        int mode, kernel;
    };
    for (const Case& c : {Case{2, 0}, Case{-1, 0}, Case{1, 3}}) {
        CQB_VemoImageFxHalftone fx;
        fx.settings.mode = c.mode;
        fx.settings.kernel = c.kernel;
        EXPECT_TRUE(filtered(fx, object.get()).empty()) << c.mode << " " << c.kernel;
        EXPECT_EQ(fx.FindRecord(object.get())->previewObject, nullptr);
    }
}

TEST_F(ImageEffects, ImagesAreFoundInGroupsOnceInTheOrderFound) {
    auto layer = new_layer();
    auto group = new_group();
    auto inner = new_group();
    CQB_VemoObject* first =
        inner->AdoptChild(grey_object(2, 2, 10)) ? inner->children[0].get() : nullptr;
    inner->AdoptChild(square_shape(0, 0, 10, 10));
    group->AdoptChild(std::move(inner));
    auto second_owned = grey_object(2, 2, 200);
    second_owned->TransformPaths(tarnix::geometry::translation(96, 0), kTransformKeep);
    CQB_VemoObject* second = second_owned.get();
    group->AdoptChild(std::move(second_owned));
    CQB_VemoObject* shape = square_shape(0, 0, 5, 5).release();
    std::unique_ptr<CQB_VemoObject> shape_owned(shape);
    CQB_VemoObject* group_raw = group.get();
    layer->AdoptChild(std::move(group));
    group_raw->UpdateBoundsDeep(true);
    const auto group_bounds = group_raw->GetBounds();

    CQB_VemoSelectionList selection(nullptr);
    // The second image directly, then the group holding both, then a plain shape.
    selection.objects = {second, group_raw, shape};
    CQB_VemoImageFxBrightness fx;
    fx.settings.brightness = 100;
    EXPECT_TRUE(fx.SetSource(&selection, 1));
    ASSERT_EQ(fx.sources.size(), 2u);
    EXPECT_EQ(fx.sources[0].first, second);
    EXPECT_EQ(fx.sources[1].first, first);
    // Inches: first at (0, 0)..(2, 2) units, second at (96, 0)..(98, 2).
    EXPECT_NEAR(fx.sourceBox.x1, 0, 1e-9);
    EXPECT_NEAR(fx.sourceBox.x2, 98 / 96.0, 1e-9);
    EXPECT_NEAR(fx.sourceBox.y2, 2 / 96.0, 1e-9);
    EXPECT_TRUE(fx.Compute());
    for (const auto& entry : fx.sources) {
        ASSERT_TRUE(entry.second->filteredImage);
        EXPECT_TRUE(entry.second->previewObject);
    }
    EXPECT_EQ(fx.sources[1].second->filteredImage->pixels[0], 137);
    EXPECT_EQ(fx.sources[0].second->filteredImage->pixels[0], 255);
    EXPECT_TRUE(fx.Apply(nullptr));
    // The group keeps its children and place.
    EXPECT_EQ(group_raw->children.size(), 2u);
    EXPECT_EQ(group_raw->children[1].get(), second);
    group_raw->UpdateBoundsDeep(true);
    EXPECT_NEAR(group_raw->GetBounds().x1, group_bounds.x1, 1e-9);
    EXPECT_NEAR(group_raw->GetBounds().x2, group_bounds.x2, 1e-9);
    EXPECT_EQ(stored_bytes(*static_cast<CQB_VemoObjectImage*>(first))[0], 137);
}

TEST_F(ImageEffects, AnImageThatCannotBeLoadedIsLeftOut) {
    auto good = grey_object(2, 2, 100);
    auto broken = std::make_unique<CQB_VemoObjectImage>();  // no picture files at all
    auto lost = grey_object(2, 2, 100);
    ASSERT_EQ(std::remove(lost->stored_path.GetPathUtf8().c_str()), 0);
    for (CQB_FilePath* path : {&lost->import_path, &lost->source_path}) {
        *path = CQB_FilePath();
    }
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {broken.get(), good.get(), lost.get()};
    CQB_VemoImageFxGrayscale fx;
    fx.SetSource(&selection, 1);
    ASSERT_EQ(fx.sources.size(), 3u);
    fx.Compute();
    for (CQB_VemoObject* object :
         {static_cast<CQB_VemoObject*>(broken.get()), static_cast<CQB_VemoObject*>(lost.get())}) {
        EXPECT_EQ(fx.FindRecord(object)->filteredImage, nullptr);
        EXPECT_EQ(fx.FindRecord(object)->previewObject, nullptr);
    }
    EXPECT_TRUE(fx.FindRecord(good.get())->filteredImage);
    EXPECT_TRUE(fx.FindRecord(good.get())->previewObject);
    const CQB_FilePath before = broken->stored_path;
    EXPECT_TRUE(fx.Apply(nullptr));
    EXPECT_TRUE(broken->stored_path.IsSamePath(before));
}

TEST_F(ImageEffects, ThePreviewStandsWhereTheSourceStandsOutsideTheDocument) {
    auto layer = new_layer();
    auto owned = grey_object(4, 2, 60);
    CQB_Matrix3x3 placed = tarnix::geometry::product(tarnix::geometry::scaling(3, 2),
                                                     tarnix::geometry::translation(50, 70));
    owned->TransformPaths(placed, kTransformKeep);
    CQB_VemoObjectImage* source = owned.get();
    layer->AdoptChild(std::move(owned));
    CQB_VemoImageFxBlackWhite fx;
    EXPECT_EQ(filtered(fx, source).size(), 24u);
    const CQB_VemoObjectImage* preview = fx.FindRecord(source)->previewObject.get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->image_matrix.m, source->image_matrix.m);
    for (double CQB_VemoObject::Box::*side : {&CQB_VemoObject::Box::x1, &CQB_VemoObject::Box::y1,
                                              &CQB_VemoObject::Box::x2, &CQB_VemoObject::Box::y2}) {
        EXPECT_NEAR(preview->GetBounds().*side, source->GetBounds().*side, 1e-9);
    }
    EXPECT_NEAR(source->GetBounds().x1, 50, 1e-9);
    EXPECT_NEAR(source->GetBounds().x2, 62, 1e-9);
    EXPECT_EQ(preview->parent, nullptr);
    EXPECT_EQ(layer->children.size(), 1u);
    // The preview only shows its pixels: no stored copy was written for it.
    EXPECT_TRUE(preview->stored_path.IsEmpty());
}

TEST_F(ImageEffects, ApplyGivesTheSourceTheFilteredPixelsAndKeepsItsPlace) {
    auto layer = new_layer();
    auto owned = image_object(2, 1, 24, {129, 129, 129, 10, 20, 30});
    owned->TransformPaths(tarnix::geometry::translation(30, 40), kTransformKeep);
    owned->name = CQB_WString(L"photo");
    owned->locked = true;
    CQB_VemoObjectImage* source = owned.get();
    layer->AdoptChild(std::move(owned));
    const auto transform = source->transform.m;
    const auto bounds = source->GetBounds();
    const CQB_FilePath old_file = source->stored_path;

    CQB_VemoImageFxBlackWhite fx;
    filtered(fx, source);
    EXPECT_TRUE(fx.Apply(nullptr));
    EXPECT_FALSE(source->stored_path.IsSamePath(old_file));
    EXPECT_EQ(stored_bytes(*source), (Bytes{255, 255, 255, 0, 0, 0}));
    EXPECT_EQ(source->transform.m, transform);
    EXPECT_NEAR(source->GetBounds().x1, bounds.x1, 1e-9);
    EXPECT_NEAR(source->GetBounds().y2, bounds.y2, 1e-9);
    EXPECT_EQ(source->name.ToStdWString(), L"photo");
    EXPECT_TRUE(source->locked);
    EXPECT_EQ(source->parent, layer.get());
    // The record keeps its filtered image.
    EXPECT_TRUE(fx.FindRecord(source)->filteredImage);
}

TEST_F(ImageEffects, WithoutApplyTheImagesStayAsTheyWere) {
    const Bytes picture{129, 129, 129, 10, 20, 30};
    auto source = image_object(2, 1, 24, picture);
    const CQB_FilePath file = source->stored_path;
    {
        CQB_VemoImageFxBrightness fx;
        fx.settings.brightness = 50;
        for (int preview = 0; preview < 3; ++preview) {
            EXPECT_FALSE(filtered(fx, source.get()).empty());
        }
    }
    EXPECT_TRUE(source->stored_path.IsSamePath(file));
    EXPECT_EQ(stored_bytes(*source), picture);
}

TEST_F(ImageEffects, DrawPreviewShowsTheSourceUntilComputeThenTheFilteredPixels) {
    auto source = grey_object(4, 4, 60);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {source.get()};
    CQB_VemoImageFxBrightness fx;
    fx.settings.brightness = 100;  // 60 + 127
    fx.SetSource(&selection, 1);
    struct Step {
        bool compute;
        int expected;
    };
    for (const Step& step : {Step{false, 60}, Step{true, 187}}) {
        if (step.compute) {
            fx.Compute();
        }
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(40, 40, 1));
        cairo_scale(ctx.cr, 10, 10);
        fx.DrawPreview(ctx);
        const tarnix::test::Rgba shown = tarnix::test::pixel_at(ctx, 20, 20);
        EXPECT_NEAR(shown[0], step.expected, 2) << step.compute;
        EXPECT_GT(shown[3], 0);
    }
}

TEST_F(ImageEffects, ASelectionWithoutImagesDoesNothing) {
    auto shape = square_shape(10, 10, 50, 50);
    shape->UpdateBoundsDeep(true);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {shape.get()};
    CQB_VemoImageFxHalftone fx;
    EXPECT_TRUE(fx.SetSource(&selection, 1));
    EXPECT_TRUE(fx.sources.empty());
    EXPECT_EQ(fx.sourceBox.x1, 0);
    EXPECT_EQ(fx.sourceBox.y1, 0);
    EXPECT_EQ(fx.sourceBox.x2, 0);
    EXPECT_EQ(fx.sourceBox.y2, 0);
    EXPECT_TRUE(fx.Compute());
    EXPECT_TRUE(fx.Apply(nullptr));
    EXPECT_NEAR(shape->GetBounds().x2, 50, 1e-9);
    EXPECT_EQ(fx.GetSettings(), &fx.settings);
}

// A preview scale below one screen pixel per picture pixel filters a copy of the shown size
// placed over the source; OK's run at scale 0 (or a view at 100 % or more) filters every pixel.
TEST_F(ImageEffects, APreviewScaleFiltersAReducedCopyThatApplyNeverStores) {
    auto layer = new_layer();
    auto owned = grey_object(40, 20, 200);
    owned->TransformPaths(tarnix::geometry::translation(10, 20), kTransformKeep);
    CQB_VemoObjectImage* source = owned.get();
    layer->AdoptChild(std::move(owned));
    const CQB_FilePath file = source->stored_path;
    struct Case {
        double scale;
        std::uint32_t width, height;
        bool reduced;
    };
    const Case cases[] = {
        {0.25, 10, 5, true}, {0.1, 4, 2, true}, {1.0, 40, 20, false}, {2.0, 40, 20, false},
        {0, 40, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        CQB_VemoImageFxBrightness fx;
        fx.settings.brightness = 20;
        fx.previewScale = c.scale;
        CQB_VemoSelectionList selection(nullptr);
        selection.objects = {source};
        fx.SetSource(&selection, 1);
        fx.Compute();
        const CQB_VemoImageFxSource* record = fx.FindRecord(source);
        ASSERT_TRUE(record->filteredImage);
        EXPECT_EQ(record->filteredImage->width, c.width);
        EXPECT_EQ(record->filteredImage->height, c.height);
        EXPECT_EQ(record->reduced, c.reduced);
        ASSERT_NE(record->previewObject, nullptr);
        for (double CQB_VemoObject::Box::*side :
             {&CQB_VemoObject::Box::x1, &CQB_VemoObject::Box::y1, &CQB_VemoObject::Box::x2,
              &CQB_VemoObject::Box::y2}) {
            EXPECT_NEAR(record->previewObject->GetBounds().*side, source->GetBounds().*side, 1e-9);
        }
        if (c.reduced) {
            EXPECT_TRUE(fx.Apply(nullptr));
            EXPECT_TRUE(source->stored_path.IsSamePath(file)) << "a preview copy is not stored";
        }
    }
}

// A picture moved without keeping the move in its transform (as a placed import is) is drawn
// where its geometry went; its preview stands there too, and so does the picture after Apply.
TEST_F(ImageEffects, ThePreviewOfAMovedPictureStandsWhereThePictureIsDrawn) {
    for (const double scale : {0.0, 0.25}) {
        SCOPED_TRACE(scale);
        auto source = grey_object(40, 20, 90);
        source->StretchBy(2, 2, kTransformKeep);
        source->TranslateBy(1, 2, 0);
        CQB_VemoImageFxBlackWhite fx;
        fx.previewScale = scale;
        ASSERT_FALSE(filtered(fx, source.get()).empty());
        const CQB_VemoObjectImage* preview = fx.FindRecord(source.get())->previewObject.get();
        ASSERT_NE(preview, nullptr);
        for (double CQB_VemoObject::Box::*side :
             {&CQB_VemoObject::Box::x1, &CQB_VemoObject::Box::y1, &CQB_VemoObject::Box::x2,
              &CQB_VemoObject::Box::y2}) {
            EXPECT_NEAR(preview->GetBounds().*side, source->GetBounds().*side, 1e-9);
        }
        EXPECT_NEAR(source->GetBounds().x1, kInternalUnitsPerInch, 1e-9);
        // OK's new pixels keep the picture where it was drawn.
        if (scale == 0) {
            const auto bounds = source->GetBounds();
            const auto drawn = source->image_matrix.m;
            EXPECT_TRUE(fx.Apply(nullptr));
            EXPECT_EQ(source->image_matrix.m, drawn);
            EXPECT_NEAR(source->GetBounds().x1, bounds.x1, 1e-9);
            EXPECT_NEAR(source->GetBounds().y1, bounds.y1, 1e-9);
            EXPECT_NEAR(source->GetBounds().x2, bounds.x2, 1e-9);
            EXPECT_NEAR(source->GetBounds().y2, bounds.y2, 1e-9);
        }
    }
}

// Each settings change at the same preview scale filters the reduced copy kept from the first
// load; a new scale, or OK's full run, reads the picture again (here gone, so no result).
TEST_F(ImageEffects, TheReducedCopyIsKeptForItsScaleAndNeverForTheFullRun) {
    auto source = grey_object(40, 20, 100);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {source.get()};
    CQB_VemoImageFxBrightness fx;
    fx.SetSource(&selection, 1);
    fx.previewScale = 0.25;
    fx.Compute();
    ASSERT_TRUE(fx.FindRecord(source.get())->filteredImage);
    ASSERT_EQ(std::remove(source->stored_path.GetPathUtf8().c_str()), 0);
    source->import_path = CQB_FilePath();
    source->source_path = CQB_FilePath();
    struct Step {
        double scale;
        int brightness;
        bool result;
    };
    for (const Step& step : {Step{0.25, 50, true}, Step{0.25, -20, true}, Step{0.5, 50, false},
                             Step{0, 50, false}}) {
        SCOPED_TRACE(step.scale);
        fx.previewScale = step.scale;
        fx.settings.brightness = step.brightness;
        fx.Compute();
        const CQB_VemoImageFxSource* record = fx.FindRecord(source.get());
        EXPECT_EQ(record->filteredImage != nullptr, step.result);
        if (step.result) {
            EXPECT_EQ(record->filteredImage->width, 10u);
            // 100 + B with B = brightness * 127 / 100.
            EXPECT_NEAR(record->filteredImage->pixels[0], 100 + step.brightness * 127 / 100, 1);
        }
    }
}

}  // namespace
