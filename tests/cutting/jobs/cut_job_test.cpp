// Cut jobs: cut objects and their tool data, draw objects taken out, copies, joins, bounds, the
// colour swatch and the preset counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/derived_objects.h"
#include "tests/cutting/jobs/job_fixtures.h"
#include "tests/support/picture_assets.h"

namespace {

using J = CQB_VemoCutJob;
using tarnix::geometry::Box;
using tarnix::test::ActiveCutter;
using tarnix::test::box;
using tarnix::test::cmyk;
using tarnix::test::Objects;
using tarnix::test::rgb;

std::unique_ptr<J> colour_job(const CQB_Color& colour, std::uint32_t flags,
                              std::int32_t kind = J::kToolCut) {
    auto job = std::make_unique<J>(kind);
    job->flags = flags;
    job->color = colour;
    return job;
}

// A blank image of the depth, every byte 7.
std::unique_ptr<CQB_Image> blank(std::uint32_t w, std::uint32_t h, std::uint16_t bits) {
    auto image = std::make_unique<CQB_Image>();
    image->width = w;
    image->height = h;
    image->bits_per_pixel = bits;
    image->byte_size = w * h * (bits / 8);
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    std::memset(image->pixels.get(), 7, image->byte_size);
    return image;
}

std::array<int, 4> pixel(const CQB_Image& image, int x, int y) {
    const int bytes = image.bits_per_pixel / 8;
    const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * bytes;
    return {p[0], p[1], p[2], bytes == 4 ? p[3] : -1};
}

TEST(CutJob, StartsEmptyBlackAndCut) {
    J job(J::kToolDraw);
    EXPECT_EQ(job.tool_kind, J::kToolDraw);
    EXPECT_EQ(job.flags, 0u);
    EXPECT_EQ(job.holder_index, 0);
    EXPECT_EQ(job.tile_rect, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(job.name.IsEmpty());
    EXPECT_EQ(job.pen, nullptr);
    EXPECT_EQ(job.material_preset, nullptr);
    EXPECT_TRUE(job.color.IsEqual(CQB_Color()));
    EXPECT_EQ(job.color.model, CQB_Color::kModelRgb);
    EXPECT_EQ(job.color.alpha, 1.0);
    EXPECT_EQ(job.list, nullptr);
    EXPECT_EQ(job.substitute_job, nullptr);
}

TEST(CutJob, BoundsLeaveOutBarePoints) {
    Objects o;
    J job(J::kToolCut);
    Box out = box(-1, -1, -1, -1);
    EXPECT_FALSE(job.GetBounds(out));
    EXPECT_EQ(out, box(-1, -1, -1, -1)) << "untouched without objects";

    CQB_VemoObject* a = o.add();
    CQB_VemoObject* b = o.add();
    a->bounds = box(5, 5, 5, 5);
    b->bounds = box(9, 3, 9, 3);
    job.objects = {a, b};
    EXPECT_FALSE(job.GetBounds(out));
    EXPECT_EQ(out, box(9, 3, 9, 3)) << "the last object's box";

    // A line has no area but is not a bare point.
    CQB_VemoObject* line = o.add();
    line->bounds = box(0, 10, 20, 10);
    CQB_VemoObject* square = o.add();
    square->bounds = box(30, 30, 40, 50);
    job.objects = {a, line, b, square};
    ASSERT_TRUE(job.GetBounds(out));
    EXPECT_EQ(out, box(0, 10, 40, 50));
}

TEST(CutJob, NeighboursJoinOnlyWhenBothAreMarkedAndAgree) {
    struct Case {
        const char* what;
        CQB_Color first_colour;
        std::uint32_t first_flags;
        std::int32_t first_kind;
        CQB_Color second_colour;
        std::uint32_t second_flags;
        std::int32_t second_kind;
        bool joins;
    };
    const CQB_Color red = rgb(1, 0, 0);
    const CQB_Color cmyk_red = cmyk(0, 1, 1, 0);
    const CQB_Color blue = rgb(0, 0, 1);
    const std::uint32_t c8 = J::kColorJob | J::kJoinedWithNext;
    const Case cases[] = {
        {"same red", red, c8, J::kToolCut, red, c8, J::kToolCut, true},
        {"red in RGB and in CMYK", red, c8, J::kToolCut, cmyk_red, c8, J::kToolCut, false},
        {"different colours", red, c8, J::kToolCut, blue, c8, J::kToolCut, false},
        {"tool kinds differ", red, c8, J::kToolCut, red, c8, J::kToolDraw, false},
        {"next not marked", red, c8, J::kToolCut, red, J::kColorJob, J::kToolCut, false},
        {"this not marked", red, J::kColorJob, J::kToolCut, red, c8, J::kToolCut, false},
        {"material jobs of any colour", red, J::kMaterialJob | J::kJoinedWithNext, J::kToolCut,
         blue, J::kMaterialJob | J::kJoinedWithNext, J::kToolCut, true},
        {"one colour job", red, c8, J::kToolCut, blue, J::kJoinedWithNext, J::kToolCut, true},
    };
    for (const Case& c : cases) {
        CQB_VemoCutJobList list;
        J* first = list.AddJob(colour_job(c.first_colour, c.first_flags, c.first_kind));
        J* second = list.AddJob(colour_job(c.second_colour, c.second_flags, c.second_kind));
        EXPECT_EQ(first->CanJoinNextJob(), c.joins) << c.what;
        EXPECT_FALSE(second->CanJoinNextJob()) << c.what << ": the last job";
    }
    J alone(J::kToolCut);
    alone.flags = J::kJoinedWithNext;
    EXPECT_FALSE(alone.CanJoinNextJob()) << "without a list";
    CQB_VemoCutJobList other;
    other.AddJob(colour_job(red, c8));
    alone.list = &other;
    EXPECT_FALSE(alone.CanJoinNextJob()) << "not in its list";
}

TEST(CutJob, JoinedJobsCountTheUnbrokenChainAfterAJob) {
    const CQB_Color red = rgb(1, 0, 0);
    CQB_VemoCutJobList list;
    const std::uint32_t c8 = J::kColorJob | J::kJoinedWithNext;
    J* a = list.AddJob(colour_job(red, c8));
    J* b = list.AddJob(colour_job(red, c8));
    J* c = list.AddJob(colour_job(red, c8));
    J* d = list.AddJob(colour_job(red, J::kColorJob));
    EXPECT_EQ(a->CountJoinedJobs(), 2);
    EXPECT_EQ(b->CountJoinedJobs(), 1);
    EXPECT_EQ(c->CountJoinedJobs(), 0);
    EXPECT_EQ(d->CountJoinedJobs(), 0);
    d->flags |= J::kJoinedWithNext;
    EXPECT_EQ(a->CountJoinedJobs(), 3);
    EXPECT_EQ(d->CountJoinedJobs(), 0) << "the last job";
}

TEST(CutJob, DrawObjectsAreTakenOutInOrder) {
    Objects o;
    CQB_VemoObject* cut1 = o.of_type(kCut);
    CQB_VemoObject* draw1 = o.of_type(kDraw);
    CQB_VemoObject* cut2 = o.of_type(kCut);
    CQB_VemoObject* draw2 = o.of_type(kDraw);
    draw2->SetTool(1);

    J any(J::kToolCut);
    any.objects = {cut1, draw1, cut2, draw2};
    std::vector<CQB_VemoObject*> taken;
    any.ExtractDrawObjects(-1, &taken);
    EXPECT_EQ(taken, (std::vector<CQB_VemoObject*>{draw1, draw2}));
    EXPECT_EQ(any.objects, (std::vector<CQB_VemoObject*>{cut1, cut2}));

    J one(J::kToolCut);
    one.objects = {cut1, draw1, cut2, draw2};
    one.ExtractDrawObjects(1, nullptr);
    EXPECT_EQ(one.objects, (std::vector<CQB_VemoObject*>{cut1, draw1, cut2}));
}

TEST(CutJob, CopyValuesTakesTheMaskedParts) {
    CQB_VemoPen source_pen;
    source_pen.name.Set(L"source pen");
    CQB_VemoPen target_pen;
    target_pen.name.Set(L"target pen");
    CQB_VemoCutMaterialPreset preset(L"Card", 5, 60, CQB_VemoCutMaterialPreset::kKindCut);

    J from(J::kToolDraw);
    from.flags = J::kMaterialJob | J::kBothHolders;
    from.holder_index = 1;
    from.color = rgb(0, 1, 0);
    from.SetMaterialPreset(&preset);
    from.tool_data.speed = 11;
    from.second_tool_data.speed = 12;
    from.SetPen(&source_pen);
    from.name.Set(L"Green");

    J to(J::kToolCut);
    to.SetPen(&target_pen);
    to.CopyValues(from, 191);
    EXPECT_EQ(to.tool_kind, J::kToolDraw);
    EXPECT_EQ(to.flags, from.flags);
    EXPECT_EQ(to.holder_index, 1);
    EXPECT_TRUE(to.color.IsEqual(from.color));
    ASSERT_NE(to.material_preset, nullptr);
    EXPECT_STREQ(to.material_preset->name.c_str(), L"Card");
    EXPECT_NE(to.material_preset.get(), from.material_preset.get());
    EXPECT_EQ(to.tool_data.speed, 11);
    EXPECT_EQ(to.second_tool_data.speed, 12);
    EXPECT_STREQ(to.name.c_str(), L"Green");
    ASSERT_NE(to.pen, nullptr);
    EXPECT_STREQ(to.pen->name.c_str(), L"target pen");

    to.CopyValues(from, J::kCopyPen);
    EXPECT_STREQ(to.pen->name.c_str(), L"source pen");
    EXPECT_EQ(to.pen->holder, 1) << "the pen goes with the job's holder";

    J bare(J::kToolCut);
    bare.CopyValues(J(J::kToolCut), J::kCopyPen | J::kCopyMaterialPreset);
    EXPECT_EQ(bare.pen, nullptr);
    EXPECT_EQ(bare.material_preset, nullptr);
}

TEST(CutJob, CreateFromSharesTheObjectsButNotTheToolData) {
    Objects o;
    CQB_VemoPen pen;
    pen.name.Set(L"P");
    J job(J::kToolDraw);
    job.objects = {o.add(), o.add()};
    job.holder_index = 1;
    job.tile_rect = {1, 2, 3, 4};
    job.tile = 1;
    job.SetPen(&pen);
    job.name.Set(L"Tile");
    job.color = rgb(0, 0, 1);
    job.flags = J::kColorJob;
    job.tool_data.speed = 40;
    job.color_source = J::kSwatchStroke;
    CQB_VemoCutJobList list;
    job.list = &list;

    std::unique_ptr<J> copy = J::CreateFrom(job);
    EXPECT_EQ(copy->tool_kind, J::kToolDraw);
    EXPECT_EQ(copy->objects, job.objects);
    EXPECT_EQ(copy->holder_index, 1);
    EXPECT_EQ(copy->tile_rect, job.tile_rect);
    EXPECT_EQ(copy->tile, 1);
    ASSERT_NE(copy->pen, nullptr);
    EXPECT_STREQ(copy->pen->name.c_str(), L"P");
    EXPECT_STREQ(copy->name.c_str(), L"Tile");
    EXPECT_TRUE(copy->color.IsEqual(job.color));
    EXPECT_EQ(copy->flags, J::kColorJob);
    EXPECT_EQ(copy->tool_data.speed, 0);
    EXPECT_EQ(copy->color_source, J::kSwatchFill);
    EXPECT_EQ(copy->list, nullptr);
}

TEST(CutJob, CutObjectsFollowTheFilters) {
    Objects o;
    CQB_VemoObject* cut = o.of_type(kCut);
    CQB_VemoObject* printcut_cut = o.of_type(kPrintCutCut);
    CQB_VemoObject* print = o.of_type(kPrintCutPrint);
    CQB_VemoObject* draw = o.of_type(kDraw);
    J job(J::kToolCut);
    job.objects = {cut, printcut_cut, print, draw};
    struct Case {
        std::uint32_t flags;
        std::vector<CQB_VemoObject*> expected;
    };
    const Case cases[] = {
        {0, {cut, printcut_cut, print, draw}},
        {2, {cut, print, draw}},
        {4, {cut, printcut_cut, draw}},
        {64, {cut, printcut_cut, print}},
    };
    for (const Case& c : cases) {
        std::vector<CQB_VemoObject*> out;
        job.BuildCutObjects(out, c.flags);
        EXPECT_EQ(out, c.expected) << "flags " << c.flags;
    }
}

TEST(CutJob, ASubstituteJobLendsItsSubstitutes) {
    Objects o;
    CQB_VemoObject* object = o.add();
    J parent(J::kToolCut);
    J tiled(J::kToolCut);
    tiled.objects = {object};
    tiled.substitute_job = &parent;
    auto substitute = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* expected = substitute.get();
    tarnix::document::SetJobSubstitute(*object, std::move(substitute), &parent);
    std::vector<CQB_VemoObject*> out;
    tiled.BuildCutObjects(out, 0);
    EXPECT_EQ(out, std::vector<CQB_VemoObject*>{expected});
    tarnix::document::SetJobSubstitute(*object, nullptr, nullptr);
}

TEST(CutJob, CutObjectsReceiveTheirJobsToolData) {
    ActiveCutter active;
    CQB_VemoCutMaterialPreset* card = active.add_preset(L"Card", 7, 70);
    active.cutter.GetModelSettings()->tool_count = 2;
    Objects o;
    CQB_VemoObject* first_head = o.of_type(kCut);
    CQB_VemoObject* second_head = o.of_type(kCut);
    second_head->SetTool(1);
    first_head->SetMaterialPreset(card);

    CQB_VemoCutJobList list;
    list.cutter = &active.cutter;
    J* job = list.AddJob(std::make_unique<J>(J::kToolCut));
    job->objects = {first_head, second_head};
    job->tool_data.speed = 3;
    job->second_tool_data.speed = 4;
    auto extra = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* extra_object = extra.get();
    job->extra_cut_objects.push_back(std::move(extra));

    std::vector<CQB_VemoObject*> out;
    job->BuildCutObjects(out, 0);
    EXPECT_EQ(first_head->GetToolData(), nullptr) << "flags 0 build the list only";

    job->BuildCutObjects(out, J::kBuildWithToolData);
    auto speed_of = [](const CQB_VemoObject* object) {
        auto* data = dynamic_cast<CQB_VemoCutterSettingsToolData*>(object->GetToolData());
        return data != nullptr ? data->speed : -1;
    };
    EXPECT_EQ(speed_of(first_head), 3);
    EXPECT_EQ(speed_of(second_head), 4);
    EXPECT_EQ(speed_of(extra_object), 3);
    auto* data = dynamic_cast<CQB_VemoCutterSettingsToolData*>(first_head->GetToolData());
    EXPECT_EQ(data->GetOwner(), active.cutter.GetModelSettings());

    // A material job applies the cutter's own preset of the object.
    job->flags = J::kMaterialJob;
    job->BuildCutObjects(out, J::kBuildWithToolData);
    EXPECT_EQ(speed_of(first_head), 7);
    EXPECT_EQ(speed_of(second_head), 4) << "no preset of its own";

    // A job without a list gives no tool data.
    J lone(J::kToolCut);
    CQB_VemoObject* bare = o.of_type(kCut);
    lone.objects = {bare};
    lone.BuildCutObjects(out, J::kBuildWithToolData);
    EXPECT_EQ(bare->GetToolData(), nullptr);
    EXPECT_EQ(out.size(), 7u);

    job->ClearCutObjects();
    EXPECT_TRUE(job->extra_cut_objects.empty());
}

TEST(CutJob, SwatchShowsTheFirstObjectThatIsNoKeyCut) {
    Objects o;
    CQB_VemoObject* key = o.filled(rgb(0, 1, 0));
    key->SetCutDrawType(kColorLayerKeyCut);
    CQB_VemoObject* blue = o.filled(rgb(0, 0, 1));
    CQB_VemoObject* red = o.filled(rgb(1, 0, 0));
    J job(J::kToolCut);
    job.objects = {key, blue, red};
    auto image = blank(4, 3, 24);
    job.RenderThumbnail(*image);
    EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 4>{0, 0, 255, -1}));
    EXPECT_EQ(pixel(*image, 3, 2), (std::array<int, 4>{0, 0, 255, -1}));
}

TEST(CutJob, SwatchBytesAreRedGreenBlueThenOpaque) {
    Objects o;
    J job(J::kToolCut);
    job.objects = {o.filled(rgb(1, 0, 0))};
    auto image = blank(5, 5, 32);
    job.RenderThumbnail(*image);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(pixel(*image, x, y), (std::array<int, 4>{255, 0, 0, 255})) << x << "," << y;
        }
    }
    auto grey = blank(5, 5, 8);
    job.RenderThumbnail(*grey);
    EXPECT_EQ(grey->pixels[12], 7) << "other depths stay as they were";
}

TEST(CutJob, PatternSwatchIsThePictureAtTheSwatchSize) {
    tarnix::test::AssetsFolder assets;
    CQB_Image tile;
    tarnix::test::make_picture(tile, 40, 20, 96, [](int, int) {
        return tarnix::test::Rgba{0, 128, 255, 255};
    });
    CQB_VemoPatternFill fill;
    ASSERT_TRUE(fill.SetSourceFile(tarnix::test::write_png(assets.outside("tile.png"), tile)));
    Objects o;
    CQB_VemoObject* patterned = o.filled(rgb(1, 0, 0));
    patterned->SetFillType(kFillPattern);
    ASSERT_TRUE(patterned->SetPatternObject(&fill));
    J job(J::kToolCut);
    job.objects = {patterned};
    auto image = blank(6, 4, 32);
    job.RenderThumbnail(*image);
    ASSERT_EQ(image->width, 6u);
    ASSERT_EQ(image->height, 4u);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{2, 1}}) {
        EXPECT_EQ(pixel(*image, x, y), (std::array<int, 4>{0, 128, 255, 255})) << x << "," << y;
    }

    // A pattern whose picture is gone leaves the swatch as it was.
    std::remove(fill.stored_path.GetPathUtf8().c_str());
    CQB_VemoObject* lost = o.filled(rgb(1, 0, 0));
    lost->SetFillType(kFillPattern);
    ASSERT_TRUE(lost->SetPatternObject(&fill));
    job.objects = {lost};
    auto untouched = blank(6, 4, 32);
    job.RenderThumbnail(*untouched);
    EXPECT_EQ(pixel(*untouched, 2, 2), (std::array<int, 4>{7, 7, 7, 7}));
}

TEST(CutJob, SwatchWithoutColourIsWhiteWithARedDiagonal) {
    Objects o;
    CQB_VemoObject* hollow = o.add();
    hollow->SetFillType(kFillNone);
    J job(J::kToolCut);
    job.objects = {hollow};
    for (std::uint16_t bits : {24, 32}) {
        auto image = blank(16, 16, bits);
        job.RenderThumbnail(*image);
        for (int i : {0, 5, 15}) {
            const auto p = pixel(*image, i, i);
            EXPECT_GE(p[0], 240) << bits << " diagonal " << i;
            EXPECT_LT(p[1], 64) << bits << " diagonal " << i;
            EXPECT_LT(p[2], 64) << bits << " diagonal " << i;
        }
        for (auto [x, y] : {std::pair{15, 0}, std::pair{0, 15}, std::pair{12, 3}}) {
            const auto p = pixel(*image, x, y);
            EXPECT_EQ(p[0], 255) << bits << " white at " << x << "," << y;
            EXPECT_EQ(p[1], 255);
            EXPECT_EQ(p[2], 255);
            if (bits == 32) {
                EXPECT_EQ(p[3], 255);
            }
        }
    }
}

TEST(CutJob, StrokeSwatchesUseTheStrokeOrPenColour) {
    Objects o;
    CQB_VemoObject* penned = o.filled(rgb(1, 0, 0));
    CQB_VemoPen pen;
    pen.color = rgb(0, 1, 0);
    penned->SetPen(&pen);
    penned->SetStrokeType(kStrokePen);
    J job(J::kToolCut);
    job.objects = {penned};
    job.color_source = J::kSwatchStroke;
    auto image = blank(2, 2, 24);
    job.RenderThumbnail(*image);
    EXPECT_EQ(pixel(*image, 1, 1), (std::array<int, 4>{0, 255, 0, -1}));

    // A gradient fill and an unknown source draw nothing.
    CQB_VemoObject* graded = o.add();
    graded->fill_type = kFillGradient;
    job.objects = {graded};
    job.color_source = J::kSwatchFill;
    auto untouched = blank(2, 2, 24);
    job.RenderThumbnail(*untouched);
    EXPECT_EQ(pixel(*untouched, 0, 0), (std::array<int, 4>{7, 7, 7, -1}));
    job.objects = {penned};
    job.color_source = 2;
    job.RenderThumbnail(*untouched);
    EXPECT_EQ(pixel(*untouched, 0, 0), (std::array<int, 4>{7, 7, 7, -1}));
}

TEST(CutJob, PresetsAreCountedAsTheCutterKnowsThem) {
    ActiveCutter active;
    CQB_VemoCutMaterialPreset* a = active.add_preset(L"A", 10, 20);
    Objects o;
    CQB_VemoObject* first = o.add();
    CQB_VemoObject* second = o.add();
    CQB_VemoObject* none = o.add();
    CQB_VemoCutMaterialPreset probe(L"A", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    first->SetMaterialPreset(&probe);
    second->SetMaterialPreset(&probe);
    J job(J::kToolCut);
    job.objects = {first, second, none};

    J::PresetCounts counts;
    counts[a] = 99;
    job.CountMaterialPresets(counts, &active.cutter);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[a], 2);
    EXPECT_EQ(counts[nullptr], 1);

    // A preset the cutter does not have is not counted; without objects only the empty entry.
    CQB_VemoCutMaterialPreset stranger(L"Stranger", 1, 1, CQB_VemoCutMaterialPreset::kKindCut);
    none->SetMaterialPreset(&stranger);
    job.CountMaterialPresets(counts, &active.cutter);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[nullptr], 0);
    job.objects.clear();
    job.CountMaterialPresets(counts, nullptr);
    EXPECT_EQ(counts, (J::PresetCounts{{nullptr, 0}}));
}

TEST(CutJobList, NeighboursOfAJob) {
    CQB_VemoCutJobList list;
    J* a = list.AddJob(std::make_unique<J>(J::kToolCut));
    J* b = list.AddJob(std::make_unique<J>(J::kToolCut));
    EXPECT_EQ(a->list, &list);
    EXPECT_EQ(list.GetNextJob(a), b);
    EXPECT_EQ(list.GetNextJob(b), nullptr);
    EXPECT_EQ(list.GetPreviousJob(b), a);
    EXPECT_EQ(list.GetPreviousJob(a), nullptr);
    J stranger(J::kToolCut);
    EXPECT_EQ(list.GetNextJob(&stranger), nullptr);
    EXPECT_EQ(list.GetPreviousJob(&stranger), nullptr);
    EXPECT_EQ(list.AddJob(nullptr), nullptr);
}

}  // namespace
