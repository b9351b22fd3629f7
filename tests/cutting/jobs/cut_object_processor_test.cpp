// The cut object processor: weld clusters, crops to the cutting area, dashes and the outputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/jobs/cut_object_processor.h"
#include "document/fills/line_style.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/path/sub_path.h"
#include "tests/support/cut_rig.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::kInch;
// Flattening and the integer grid of the union move corners by less than this.
constexpr double kTolerance = 0.05;

// A closed square from (x1, y1) to (x2, y2), inches.
std::unique_ptr<CQB_VemoObjectShape> processor_square(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(x1 * kInch, y1 * kInch);
    sub->LineTo(x2 * kInch, y1 * kInch);
    sub->LineTo(x2 * kInch, y2 * kInch);
    sub->LineTo(x1 * kInch, y2 * kInch);
    sub->LineTo(x1 * kInch, y1 * kInch);
    sub->closed = 1;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

// An open line from (x1, y) to (x2, y), inches.
std::unique_ptr<CQB_VemoObjectShape> line(double x1, double x2, double y) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(x1 * kInch, y * kInch);
    sub->LineTo(x2 * kInch, y * kInch);
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

CQB_VemoLineStyle dashes() {
    CQB_VemoLineStyle style;
    style.lengths[0] = 10;
    style.lengths[1] = 5;
    style.count = 2;
    return style;
}

// The bounds of an object in inches: x1, y1, x2, y2.
std::vector<double> inches(const CQB_VemoObject& object) {
    tarnix::geometry::Box box;
    bool first = true;
    for (const auto& sub : object.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            if (first) {
                box.set_point(node->x, node->y);
                first = false;
            } else {
                box.widen(node->x, node->y);
            }
        }
    }
    return {box.x1 / kInch, box.y1 / kInch, box.x2 / kInch, box.y2 / kInch};
}

void expect_bounds(const CQB_VemoObject& object, std::vector<double> expected) {
    const std::vector<double> got = inches(object);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i], expected[i], kTolerance) << "side " << i;
    }
}

CQB_VemoObject* cut_object_of(CQB_VemoObject& object) {
    return tarnix::document::GetCutObject(object, 0, nullptr, nullptr);
}

bool holds(const std::vector<CQB_VemoObject*>& list, const CQB_VemoObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

TEST(CutObjectProcessor, DefaultOptionsAndEmptyLists) {
    CQB_VemoCutObjectProcessorOptions options;
    EXPECT_EQ(options.left, 0.0);
    EXPECT_EQ(options.right, 12.0);
    EXPECT_EQ(options.top, 0.0);
    EXPECT_EQ(options.bottom, 12.0);
    EXPECT_EQ(options.simplify_threshold, 0.2);
    EXPECT_EQ(options.simplify, 0);
    EXPECT_EQ(options.weld, 1);
    EXPECT_EQ(options.crop, 1);
    EXPECT_EQ(options.dash, 1);
    EXPECT_EQ(options.include_images, 0);

    CQB_VemoCutObjectProcessor processor;
    EXPECT_TRUE(processor.sources.empty() && processor.outputs.empty() &&
                processor.print_images.empty() && processor.temporary_objects.empty() &&
                processor.crop_results.empty() && processor.dash_objects.empty() &&
                processor.dash_outputs.empty() && processor.processed_copies.empty() &&
                processor.parked_objects.empty());
    EXPECT_EQ(processor.log, nullptr);
    processor.Process(options);
    EXPECT_TRUE(processor.outputs.empty());
}

TEST(CutObjectProcessor, SourcesGoInFrontAndNeighbouringRepeatsAreDropped) {
    auto a = processor_square(0, 0, 1, 1), b = processor_square(2, 0, 3, 1),
         c = processor_square(4, 0, 5, 1);
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), a.get()});
    EXPECT_EQ(processor.sources.size(), 2u) << "an empty list keeps what it is given";
    processor.SetSourceObjects({b.get(), a.get()});
    EXPECT_EQ(processor.sources, (std::vector<CQB_VemoObject*>{b.get(), a.get()}));
    processor.SetSourceObjects({c.get()});
    EXPECT_EQ(processor.sources, (std::vector<CQB_VemoObject*>{c.get(), b.get(), a.get()}));
}

TEST(CutObjectProcessor, OverlappingWeldedSquaresBecomeTheirUnion) {
    auto a = processor_square(1, 1, 3, 3), b = processor_square(2, 2, 4, 4);
    a->weld = b->weld = 1;
    a->cutdraw_type = kDraw;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), b.get()});
    processor.Process({});

    ASSERT_EQ(processor.outputs.size(), 1u);
    CQB_VemoObject* shape = processor.outputs[0];
    ASSERT_EQ(processor.temporary_objects.size(), 1u);
    EXPECT_EQ(shape, processor.temporary_objects[0].get());
    EXPECT_EQ(cut_object_of(*a), shape) << "reached through the first square";
    EXPECT_EQ(cut_object_of(*b), nullptr) << "the second yields none";
    expect_bounds(*shape, {1, 1, 4, 4});
    EXPECT_EQ(shape->weld, 0);
    EXPECT_EQ(shape->cutdraw_type, static_cast<std::uint32_t>(kDraw))
        << "the welded shape is cut as its first object";
    EXPECT_EQ(a->weld, 1);
    EXPECT_EQ(b->weld, 1);
}

TEST(CutObjectProcessor, AWeldedSquareOverlappingNothingIsItself) {
    auto a = processor_square(1, 1, 2, 2), far = processor_square(5, 5, 6, 6),
         other = processor_square(5.5, 5.5, 7, 7);
    a->weld = far->weld = other->weld = 1;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), far.get(), other.get()});
    processor.Process({});
    ASSERT_EQ(processor.outputs.size(), 2u);
    EXPECT_EQ(processor.outputs[0], a.get());
    EXPECT_EQ(a->weld, 1) << "the weld flag is set again after Process";
    EXPECT_TRUE(processor.parked_objects.empty());
    EXPECT_EQ(cut_object_of(*a), a.get());
}

TEST(CutObjectProcessor, ASquareReachingOffTheMatIsCroppedOnlyWithCropOn) {
    auto a = processor_square(11, 1, 13, 2);
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get()});

    processor.Process({});
    ASSERT_EQ(processor.outputs.size(), 1u);
    CQB_VemoObject* cropped = processor.outputs[0];
    EXPECT_NE(cropped, a.get());
    ASSERT_EQ(processor.crop_results.size(), 1u);
    EXPECT_EQ(cropped, processor.crop_results[0].get());
    expect_bounds(*cropped, {11, 1, 12, 2});
    EXPECT_EQ(a->outside_area, 1);

    // The same processor again, crop off: the earlier run's cropped flag must not hide it.
    CQB_VemoCutObjectProcessorOptions no_crop;
    no_crop.crop = 0;
    processor.Process(no_crop);
    ASSERT_EQ(processor.outputs.size(), 1u);
    EXPECT_EQ(processor.outputs[0], a.get());
    expect_bounds(*processor.outputs[0], {11, 1, 13, 2});
}

TEST(CutObjectProcessor, TheCuttingAreaComesFromTheOptions) {
    auto a = processor_square(1, 1, 5, 2);
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get()});
    CQB_VemoCutObjectProcessorOptions options;
    options.left = 2;
    options.right = 4;
    processor.Process(options);
    ASSERT_EQ(processor.outputs.size(), 1u);
    expect_bounds(*processor.outputs[0], {2, 1, 4, 2});
}

TEST(CutObjectProcessor, WeldedShapesAreCroppedToo) {
    auto a = processor_square(10, 1, 11.5, 2), b = processor_square(11, 1.5, 13, 3);
    a->weld = b->weld = 1;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), b.get()});
    processor.Process({});
    ASSERT_EQ(processor.outputs.size(), 1u);
    ASSERT_EQ(processor.crop_results.size(), 1u);
    EXPECT_EQ(processor.outputs[0], processor.crop_results[0].get());
    expect_bounds(*processor.outputs[0], {10, 1, 12, 3});
}

TEST(CutObjectProcessor, WhatYieldsNothingDropsOut) {
    // Wholly off the mat: the crop leaves nothing.
    auto off = processor_square(20, 1, 21, 2);
    // A weld cluster whose union is empty: two closed outlines without area.
    auto a = processor_square(1, 1, 3, 1), b = processor_square(2, 1, 4, 1);
    a->weld = b->weld = 1;
    // A welded pair wholly off the mat.
    auto c = processor_square(20, 5, 22, 7), d = processor_square(21, 6, 23, 8);
    c->weld = d->weld = 1;
    auto kept = processor_square(5, 5, 6, 6);
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({off.get(), a.get(), b.get(), c.get(), d.get(), kept.get()});
    processor.Process({});
    EXPECT_EQ(processor.outputs, (std::vector<CQB_VemoObject*>{kept.get()}));
    EXPECT_EQ(cut_object_of(*a), nullptr);
    EXPECT_EQ(cut_object_of(*b), nullptr);
    EXPECT_EQ(cut_object_of(*off), nullptr);
    EXPECT_EQ(cut_object_of(*c), nullptr);
}

TEST(CutObjectProcessor, ADashedLineGivesItsDashObject) {
    tarnix::test::TempFolder folder;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(folder.wat("cut.log").c_str())));
    const CQB_VemoLineStyle style = dashes();
    auto dashed = line(1, 3, 1);
    dashed->dash_style = &style;
    CQB_VemoCutObjectProcessor processor;
    processor.log = &log;
    processor.SetSourceObjects({dashed.get()});
    processor.Process({});

    ASSERT_EQ(processor.outputs.size(), 1u);
    CQB_VemoObject* dash = processor.outputs[0];
    EXPECT_EQ(dash->GetKind(), static_cast<std::uint32_t>(kKindDash));
    ASSERT_EQ(processor.dash_outputs.size(), 1u);
    EXPECT_EQ(processor.dash_outputs[0].get(), dash) << "owned by the dash outputs";
    EXPECT_EQ(dashed->dash_object, nullptr) << "taken over from the line";
    EXPECT_EQ(processor.dash_objects.size(), 1u) << "the second dash object of the step";
    EXPECT_GT(dash->path_list.subPaths.size(), 1u);

    const std::string text = folder.read("cut.log");
    EXPECT_NE(text.find("process: 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("final 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\ndash\r\n"), std::string::npos) << text;

    processor.ClearDashObjects();
    EXPECT_TRUE(processor.dash_outputs.empty() && processor.dash_objects.empty());
}

TEST(CutObjectProcessor, DashesOffKeepsTheLine) {
    const CQB_VemoLineStyle style = dashes();
    auto dashed = line(1, 3, 1);
    dashed->dash_style = &style;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({dashed.get()});
    CQB_VemoCutObjectProcessorOptions options;
    options.dash = 0;
    processor.Process(options);
    EXPECT_EQ(processor.outputs, (std::vector<CQB_VemoObject*>{dashed.get()}));
}

TEST(CutObjectProcessor, CollectOutputObjectsLeavesOutImagesAndPrintParts) {
    auto plain = processor_square(1, 1, 2, 2);
    auto image = processor_square(3, 1, 4, 2);
    image->kind = kKindImage;
    auto clipped_image = processor_square(5, 1, 6, 2);
    clipped_image->kind = kKindImage;
    clipped_image->clip = 1;
    auto print_part = processor_square(7, 1, 8, 2);
    print_part->cutdraw_type = kPrintCutPrint;
    auto print_cut = processor_square(9, 1, 10, 2);
    print_cut->cutdraw_type = kPrintCutCut;
    auto selected = processor_square(1, 3, 2, 4);
    selected->selected = 1;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({plain.get(), image.get(), clipped_image.get(), print_part.get(),
                                print_cut.get(), selected.get()});
    processor.Process({});
    ASSERT_EQ(processor.outputs.size(), 6u);

    struct Case {
        std::uint32_t flags;
        std::vector<CQB_VemoObject*> expected;
    };
    const Case cases[] = {
        {0, {plain.get(), image.get(), clipped_image.get(), print_part.get(), print_cut.get(),
             selected.get()}},
        {5, {plain.get(), clipped_image.get(), print_cut.get(), selected.get()}},
        {2, {plain.get(), image.get(), clipped_image.get(), print_part.get(), selected.get()}},
        {8, {selected.get()}},
    };
    for (const Case& c : cases) {
        std::vector<CQB_VemoObject*> out;
        processor.CollectOutputObjects(out, c.flags);
        EXPECT_EQ(out, c.expected) << "flags " << c.flags;
    }
}

TEST(CutObjectProcessor, HiddenObjectsReachNeitherCollection) {
    const CQB_VemoLineStyle style = dashes();
    auto shown = processor_square(1, 1, 2, 2);
    auto hidden = processor_square(3, 1, 4, 2);
    hidden->visible = 0;
    auto hidden_dashed = line(1, 3, 5);
    hidden_dashed->dash_style = &style;
    hidden_dashed->visible = 0;
    auto hidden_cropped = processor_square(11, 3, 13, 4);
    hidden_cropped->visible = 0;
    auto image = processor_square(5, 5, 6, 6);
    image->kind = kKindImage;
    auto hidden_image = processor_square(7, 5, 8, 6);
    hidden_image->kind = kKindImage;
    hidden_image->visible = 0;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects(
        {shown.get(), hidden.get(), hidden_dashed.get(), hidden_cropped.get()});
    processor.print_images = {image.get(), hidden_image.get()};
    processor.Process({});
    EXPECT_EQ(processor.outputs.size(), 4u);

    std::vector<CQB_VemoObject*> collected, appended;
    processor.CollectOutputObjects(collected, 0);
    processor.AppendOutputTo(appended);
    EXPECT_EQ(collected, (std::vector<CQB_VemoObject*>{shown.get()}));
    EXPECT_EQ(appended, (std::vector<CQB_VemoObject*>{shown.get(), image.get()}));
}

TEST(CutObjectProcessor, AppendOutputToLeavesOutPrintPartsAndAddsPrintImages) {
    auto plain = processor_square(1, 1, 2, 2);
    auto print_part = processor_square(3, 1, 4, 2);
    print_part->cutdraw_type = kPrintCutPrint;
    auto image = processor_square(5, 5, 6, 6);
    image->kind = kKindImage;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({plain.get(), print_part.get()});
    processor.print_images = {image.get()};
    processor.Process({});
    std::vector<CQB_VemoObject*> out;
    processor.AppendOutputTo(out);
    EXPECT_EQ(out, (std::vector<CQB_VemoObject*>{plain.get(), image.get()}));
}

TEST(CutObjectProcessor, ASecondRunForgetsTheFirstRunsLinksAndSubstitutes) {
    auto a = processor_square(1, 1, 3, 3), b = processor_square(2, 2, 4, 4);
    a->weld = b->weld = 1;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), b.get()});
    processor.Process({});
    ASSERT_NE(a->cut_substitutes[0], nullptr);
    struct Job {} job;
    tarnix::document::SetJobSubstitute(*a, processor_square(0, 0, 1, 1),
                                       reinterpret_cast<const CQB_VemoCutJob*>(&job));
    ASSERT_EQ(a->job_map.size(), 1u);

    CQB_VemoCutObjectProcessorOptions no_weld;
    no_weld.weld = 0;
    processor.Process(no_weld);
    EXPECT_TRUE(a->job_map.empty());
    EXPECT_EQ(a->cut_substitutes[0], nullptr);
    EXPECT_EQ(a->cut_substitutes[1], nullptr);
    EXPECT_EQ(a->cut_substitutes[2], nullptr);
    EXPECT_TRUE(processor.outputs.empty()) << "weld-flagged objects without a weld step";
}

TEST(CutObjectProcessor, ClearsDropTheSourcesLinks) {
    auto a = processor_square(1, 1, 3, 3), b = processor_square(2, 2, 4, 4),
         c = processor_square(11, 5, 13, 6);
    a->weld = b->weld = 1;
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects({a.get(), b.get(), c.get()});
    processor.Process({});
    ASSERT_NE(a->cut_substitutes[0], nullptr);
    ASSERT_NE(c->cut_substitutes[2], nullptr);
    processor.ClearTemporaryObjects();
    processor.ClearCropResults();
    EXPECT_EQ(a->cut_substitutes[0], nullptr);
    EXPECT_EQ(c->cut_substitutes[2], nullptr);
    EXPECT_EQ(cut_object_of(*a), nullptr);
}

TEST(CutObjectProcessor, TakeObjectsFromAPage) {
    CQB_VemoPage page(nullptr);
    auto a = processor_square(1, 1, 2, 2);
    auto hidden = processor_square(3, 1, 4, 2);
    hidden->visible = 0;
    auto image = processor_square(5, 5, 6, 6);
    image->kind = kKindImage;
    CQB_VemoObject* a_raw = a.get();
    CQB_VemoObject* image_raw = image.get();
    ASSERT_TRUE(page.AddObject(a.release(), 0, nullptr));
    ASSERT_TRUE(page.AddObject(hidden.release(), 0, nullptr));
    ASSERT_TRUE(page.AddObject(image.release(), 0, nullptr));
    CQB_VemoCutObjectProcessor processor;
    processor.TakeObjectsFrom(nullptr);
    EXPECT_TRUE(processor.sources.empty());
    processor.TakeObjectsFrom(&page);
    EXPECT_TRUE(holds(processor.sources, a_raw));
    EXPECT_EQ(processor.sources.size(), 2u) << "the hidden square is not cuttable";
    EXPECT_EQ(processor.print_images, (std::vector<CQB_VemoObject*>{image_raw}));
}
