// Automatic-scan marks: defaults and clamping setters, the corner marks and arrow, numbering,
// the circle kind, segment marks along the edges and the registration at 1016 steps per inch.
#include "cutting/marks/reg_marks_autoscan.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "operations/cut_transform.h"
#include "tests/cutting/marks/marks_support.h"
#include "tests/cutting/sheet_orientations.h"

namespace {

using AutoScan = CQB_VemoRegMarks_AutoScan;
using Vizirer = CQB_VemoRegMarks_AutoScanVizirer;
using Circles = CQB_VemoRegMarks_AutoScanCircleVizirer;
using tarnix::test::MarksCutter;

using tarnix::test::kLandscape;
using tarnix::test::kPortrait;
constexpr double k = 96.0;

double mm(double v) {
    return v / 25.4 * k;
}

struct AutoScanSheet {
    AutoScanSheet(double width, double height, std::int32_t orientation) {
        document.mat_width = static_cast<std::int32_t>(width * 1000);
        document.mat_height = static_cast<std::int32_t>(height * 1000);
        document.orientation = orientation;
        document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        page = document.pages.back().get();
        document.current_page = page;
    }
    CQB_VemoDocument document;
    CQB_VemoPage* page = nullptr;
};

std::wstring autoscan_name_of(const AutoScan& marks, AutoScan::Corner corner) {
    const CQB_VemoObjectShape* mark = marks.GetMark(corner);
    return mark != nullptr ? std::wstring(mark->name.c_str()) : L"<none>";
}

tarnix::geometry::Box sub_path_box(const CQB_VemoObjectShape& shape, std::size_t index) {
    tarnix::geometry::Box box;
    shape.path_list.subPaths.at(index)->ComputeExactBounds(&box);
    return box;
}

std::uint32_t fill_type(const CQB_VemoObjectShape& shape) {
    std::uint32_t t = 99;
    static_cast<const CQB_VemoObject&>(shape).GetFillType(&t);
    return t;
}

std::uint32_t stroke_type(const CQB_VemoObjectShape& shape) {
    std::uint32_t t = 99;
    static_cast<const CQB_VemoObject&>(shape).GetStrokeType(&t);
    return t;
}

// The maker id decides where segment runs start.
class AutoScanCutter : public MarksCutter {
public:
    void set_maker(std::int32_t id) { SetMakerId(id); }
};

// Exposes the printed positions so that the registration can be fed directly.
class OpenAutoScan : public AutoScan {
public:
    using AutoScan::AutoScan;
    void set_printed(Corner corner, double x, double y) { printed_[corner] = {x, y}; }
};

class AutoScanTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCutTransform(); }
    void TearDown() override {
        ResetCutTransform();
        DeleteCutterRegistries();
    }

    AutoScanCutter cutter_;
};

TEST_F(AutoScanTest, AutoScanAndVizirerDefaults) {
    AutoScan autoscan(&cutter_);
    Vizirer vizirer(&cutter_);
    for (AutoScan* layout : {static_cast<AutoScan*>(&autoscan), static_cast<AutoScan*>(&vizirer)}) {
        EXPECT_EQ(layout->GetLayoutKind(), 3);
        EXPECT_DOUBLE_EQ(layout->GetSize(), 20.0);
        EXPECT_DOUBLE_EQ(layout->GetOffset(), 20 / 25.4);
        EXPECT_DOUBLE_EQ(layout->GetThickness(), 0.38);
        EXPECT_FALSE(layout->GetNumberMarks());
        EXPECT_FALSE(layout->GetShowFeedArrow());
        EXPECT_EQ(layout->GetScanOption(), 0);
        EXPECT_EQ(layout->GetOptionFlag(), 1);
        EXPECT_DOUBLE_EQ(layout->GetTuningValue1(), 0.625);
    }
    // The size range 1.0 to 100.0 and the thickness range from 0.38.
    EXPECT_FALSE(autoscan.SetSize(0.5));
    EXPECT_DOUBLE_EQ(autoscan.GetSize(), 1.0);
    EXPECT_TRUE(autoscan.SetSize(100.0));
    EXPECT_FALSE(autoscan.SetThickness(0.1));
    EXPECT_DOUBLE_EQ(autoscan.GetThickness(), 0.38);
}

TEST_F(AutoScanTest, CircleVizirerDefaults) {
    Circles layout(&cutter_);
    EXPECT_EQ(layout.GetLayoutKind(), 3);
    EXPECT_DOUBLE_EQ(layout.GetSize(), 5.0);
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 0.5);
    EXPECT_DOUBLE_EQ(layout.GetOffset(), 0.25);
    EXPECT_EQ(layout.GetScanOption(), 2);
    EXPECT_EQ(layout.GetOptionFlag(), 0);
    EXPECT_FALSE(layout.GetNumberMarks());
    EXPECT_FALSE(layout.GetShowFeedArrow());
    EXPECT_TRUE(layout.SetThickness(0.2));
    EXPECT_TRUE(layout.SetThickness(4.0));
    EXPECT_FALSE(layout.SetThickness(4.5));
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 4.0);
}

TEST_F(AutoScanTest, SettersClamp) {
    struct Case {
        const char* what;
        double value;
        double stored;
        bool answer;
    };
    AutoScan layout(&cutter_);
    const Case sizes[] = {
        {"size", 200, 100.0, false}, {"size", 0.2, 1.0, false}, {"size", 42, 42, true}};
    for (const Case& c : sizes) {
        EXPECT_EQ(layout.SetSize(c.value), c.answer) << c.value;
        EXPECT_DOUBLE_EQ(layout.GetSize(), c.stored) << c.value;
    }
    const Case offsets[] = {
        {"offset", 0, 0.01, false}, {"offset", 11, 10.0, false}, {"offset", 0.5, 0.5, true}};
    for (const Case& c : offsets) {
        EXPECT_EQ(layout.SetOffset(c.value), c.answer) << c.value;
        EXPECT_DOUBLE_EQ(layout.GetOffset(), c.stored) << c.value;
    }
    const Case thicknesses[] = {{"thickness", 6, 5.0, false}, {"thickness", 1.2, 1.2, true}};
    for (const Case& c : thicknesses) {
        EXPECT_EQ(layout.SetThickness(c.value), c.answer) << c.value;
        EXPECT_DOUBLE_EQ(layout.GetThickness(), c.stored) << c.value;
    }
}

TEST_F(AutoScanTest, VizirerThicknessIsFixed) {
    Vizirer layout(&cutter_);
    EXPECT_FALSE(layout.SetThickness(1.5));
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 0.38);
    layout.SetDefaults(1.0, 20.0, 20 / 25.4);
    EXPECT_TRUE(layout.SetThickness(1.0));
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 1.0);

    // Reading the settings puts the default thickness back whatever was stored.
    tarnix::test::MemoryStore store;
    ASSERT_TRUE(layout.WriteSettings(L"v", store));
    for (auto& [name, value] : store.values) {
        if (name.find(L"thick") != std::wstring::npos) {
            value = 3.0;
        }
    }
    layout.ReadSettings(L"v", store);
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 1.0);
}

TEST_F(AutoScanTest, ApplyDefaultsOffsetFollowsKind) {
    AutoScan layout(&cutter_);
    layout.SetSize(50);
    layout.SetOffset(3);
    layout.ApplyDefaults();
    EXPECT_DOUBLE_EQ(layout.GetSize(), 20.0);
    EXPECT_DOUBLE_EQ(layout.GetOffset(), 20 / 25.4);
    layout.SetLayoutKind(10);
    layout.ApplyDefaults();
    EXPECT_DOUBLE_EQ(layout.GetOffset(), 1 / 2.54);
}

TEST_F(AutoScanTest, SegmentCounting) {
    struct Case {
        double length;
        std::int32_t maker;
        std::vector<double> positions;  // from the frame's start
        double used_step;               // internal units
    };
    const Case cases[] = {
        {300, 7, {100, 200}, 100}, {301, 7, {75.25, 150.5, 225.75}, 75.25},
        {150, 7, {75}, 75},        {100, 7, {}, 100},
        {300, 3, {200, 100}, 100}, {301, 3, {225.75, 150.5, 75.25}, 75.25},
    };
    for (std::int32_t orientation : {kPortrait, kLandscape}) {
        for (const Case& c : cases) {
            cutter_.set_maker(c.maker);
            AutoScan layout(&cutter_);
            layout.SetUseSegmentsY(true);
            ASSERT_TRUE(layout.SetSegmentStepY(100 / k * 25.4));
            AutoScanSheet sheet(8.5, 11, orientation);
            const double start = 10;
            const std::array<double, 4> box =
                orientation == kLandscape ? std::array<double, 4>{20, start, 500, start + c.length}
                                          : std::array<double, 4>{start, 20, start + c.length, 500};
            layout.LayOutSegmentMarks(box, sheet.document, *sheet.page);
            EXPECT_NEAR(layout.GetUsedSegmentStep(), c.used_step / k * 25.4, 1e-9) << c.length;
            const auto first = orientation == kLandscape ? AutoScan::kEdgeLeft : AutoScan::kEdgeTop;
            const auto second =
                orientation == kLandscape ? AutoScan::kEdgeRight : AutoScan::kEdgeBottom;
            ASSERT_EQ(layout.GetSegmentMarks(first).size(), c.positions.size()) << c.length;
            ASSERT_EQ(layout.GetSegmentMarks(second).size(), c.positions.size()) << c.length;
            const std::vector<AutoScan::MarkPoint>& at = layout.GetSegmentPositions(first);
            const std::vector<AutoScan::MarkPoint>& at2 = layout.GetSegmentPositions(second);
            ASSERT_EQ(at.size(), c.positions.size());
            for (std::size_t i = 0; i < c.positions.size(); ++i) {
                const double along = orientation == kLandscape ? at[i].y : at[i].x;
                const double across = orientation == kLandscape ? at[i].x : at[i].y;
                EXPECT_NEAR(along, start + c.positions[i], 1e-9) << c.length << " " << i;
                EXPECT_NEAR(across, 20, 1e-9);
                EXPECT_NEAR(orientation == kLandscape ? at2[i].x : at2[i].y, 500, 1e-9);
            }
            // Nothing along X, whatever is asked.
            layout.SetUseSegmentsX(true);
            EXPECT_TRUE(layout
                            .GetSegmentPositions(orientation == kLandscape ? AutoScan::kEdgeTop
                                                                           : AutoScan::kEdgeLeft)
                            .empty());
        }
    }
}

TEST_F(AutoScanTest, SegmentMarkShapePortrait) {
    AutoScan layout(&cutter_);
    layout.SetUseSegmentsY(true);
    layout.SetSegmentStepY(100 / k * 25.4);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    layout.LayOutSegmentMarks({0, 0, 300, 400}, sheet.document, *sheet.page);
    const double d = mm(20);
    const CQB_VemoObjectShape& top = *layout.GetSegmentMarks(AutoScan::kEdgeTop).at(0);
    ASSERT_EQ(top.path_list.subPaths.size(), 2u);
    const auto& bar = *top.path_list.subPaths[0];
    const auto& stem = *top.path_list.subPaths[1];
    EXPECT_NEAR(bar.nodes[0]->x, 100 - d, 1e-9);
    EXPECT_NEAR(bar.nodes[1]->x, 100 + d, 1e-9);
    EXPECT_NEAR(stem.nodes[1]->y, d, 1e-9);
    const CQB_VemoObjectShape& bottom = *layout.GetSegmentMarks(AutoScan::kEdgeBottom).at(0);
    EXPECT_NEAR(bottom.path_list.subPaths[1]->nodes[1]->y, 400 - d, 1e-9);
    double width = 0;
    bottom.GetStrokeWidth(&width);
    EXPECT_NEAR(width, mm(0.38), 1e-9);
}

TEST_F(AutoScanTest, BadSegmentStepsBuildNothing) {
    AutoScan layout(&cutter_);
    layout.SetUseSegmentsY(true);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    for (double step_units : {0.0, 0.5}) {
        layout.SetSegmentStepY(step_units / k * 25.4);
        layout.LayOutSegmentMarks({0, 0, 1e9, 10}, sheet.document, *sheet.page);
        EXPECT_TRUE(layout.GetSegmentMarks(AutoScan::kEdgeTop).empty()) << step_units;
    }
    // Too many marks for the run is refused rather than flooding the page.
    layout.SetSegmentStepY(1 / k * 25.4);
    layout.LayOutSegmentMarks({0, 0, 1e9, 10}, sheet.document, *sheet.page);
    EXPECT_TRUE(layout.GetSegmentMarks(AutoScan::kEdgeTop).empty());
    // Flag clear: nothing.
    layout.SetSegmentStepY(100 / k * 25.4);
    layout.SetUseSegmentsY(false);
    layout.LayOutSegmentMarks({0, 0, 300, 10}, sheet.document, *sheet.page);
    EXPECT_TRUE(layout.GetSegmentMarks(AutoScan::kEdgeTop).empty());
}

TEST_F(AutoScanTest, CornerMarksAreSolidLs) {
    AutoScan layout(&cutter_);
    layout.SetOffsetType(2);
    layout.SetOffset(0.25);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    const double s = mm(20);
    struct Case {
        AutoScan::Corner corner;
        double x, y;
        double p0x, p0y, p2x, p2y;
    };
    const Case cases[] = {
        {AutoScan::kTopLeft, 24, 24, 24, 24 + s, 24 + s, 24},
        {AutoScan::kTopRight, 792, 24, 792 - s, 24, 792, 24 + s},
        {AutoScan::kBottomRight, 792, 1032, 792 - s, 1032, 792, 1032 - s},
        {AutoScan::kBottomLeft, 24, 1032, 24, 1032 - s, 24 + s, 1032},
    };
    for (const Case& c : cases) {
        const CQB_VemoObjectShape* mark = layout.GetMark(c.corner);
        ASSERT_NE(mark, nullptr);
        ASSERT_EQ(mark->path_list.subPaths.size(), 1u);
        const auto& nodes = mark->path_list.subPaths[0]->nodes;
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_NEAR(nodes[0]->x, c.p0x, 1e-9);
        EXPECT_NEAR(nodes[0]->y, c.p0y, 1e-9);
        EXPECT_NEAR(nodes[1]->x, c.x, 1e-9);
        EXPECT_NEAR(nodes[1]->y, c.y, 1e-9);
        EXPECT_NEAR(nodes[2]->x, c.p2x, 1e-9);
        EXPECT_NEAR(nodes[2]->y, c.p2y, 1e-9);
        EXPECT_EQ(fill_type(*mark), static_cast<std::uint32_t>(kFillNone));
        double width = 0;
        mark->GetStrokeWidth(&width);
        EXPECT_NEAR(width, mm(0.38), 1e-9);
        EXPECT_EQ(autoscan_name_of(layout, c.corner), L"");
    }
    EXPECT_EQ(layout.GetAttached(8), nullptr);
    EXPECT_TRUE(layout.IsBuilt());
}

TEST_F(AutoScanTest, NumberingByOrientationAndKind) {
    struct Case {
        std::int32_t orientation;
        std::int32_t kind;
        const wchar_t* tl;
        const wchar_t* tr;
        const wchar_t* br;
        const wchar_t* bl;
    };
    const Case cases[] = {
        {kPortrait, 3, L"2", L"1", L"4", L"3"},
        {kLandscape, 3, L"3", L"2", L"1", L"4"},
        {kPortrait, 10, L"<none>", L"1", L"2", L"<none>"},
        {kLandscape, 10, L"<none>", L"<none>", L"1", L"2"},
    };
    for (const Case& c : cases) {
        AutoScan layout(&cutter_);
        layout.SetOffsetType(2);
        layout.SetNumberMarks(true);
        layout.SetShowFeedArrow(true);
        layout.SetLayoutKind(c.kind);
        AutoScanSheet sheet(8.5, 11, c.orientation);
        ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
        EXPECT_EQ(autoscan_name_of(layout, AutoScan::kTopLeft), c.tl)
            << c.kind << " " << c.orientation;
        EXPECT_EQ(autoscan_name_of(layout, AutoScan::kTopRight), c.tr)
            << c.kind << " " << c.orientation;
        EXPECT_EQ(autoscan_name_of(layout, AutoScan::kBottomRight), c.br)
            << c.kind << " " << c.orientation;
        EXPECT_EQ(autoscan_name_of(layout, AutoScan::kBottomLeft), c.bl)
            << c.kind << " " << c.orientation;
        EXPECT_EQ(layout.GetAttached(8) != nullptr, c.kind != 10);
    }
}

TEST_F(AutoScanTest, FeedArrowBesideTheLeadingCorner) {
    for (std::int32_t orientation : {kPortrait, kLandscape}) {
        AutoScan layout(&cutter_);
        layout.SetOffsetType(2);
        layout.SetShowFeedArrow(true);
        layout.SetOffset(0.25);
        AutoScanSheet sheet(8.5, 11, orientation);
        ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
        auto* arrow = dynamic_cast<CQB_VemoObjectShape*>(layout.GetAttached(8));
        ASSERT_NE(arrow, nullptr);
        const auto& sub = *arrow->path_list.subPaths.at(0);
        EXPECT_TRUE(sub.closed != 0);
        // Portrait: beside the top-right corner (792, 24); landscape: below the bottom-right
        // corner (1032, 792).
        if (orientation == kPortrait) {
            EXPECT_NEAR(sub.nodes[0]->x, 822, 1e-9);
            EXPECT_NEAR(sub.nodes[0]->y, 54, 1e-9);
        } else {
            EXPECT_NEAR(sub.nodes[0]->x, 1002, 1e-9);
            EXPECT_NEAR(sub.nodes[0]->y, 822, 1e-9);
        }
        CQB_Color fill;
        arrow->GetFillColor(&fill);
        EXPECT_EQ(fill_type(*arrow), static_cast<std::uint32_t>(kFillColor));
        EXPECT_EQ(stroke_type(*arrow), static_cast<std::uint32_t>(kStrokeNone));
    }
}

TEST_F(AutoScanTest, KindFifteenBuildsFilledCircles) {
    AutoScan layout(&cutter_);
    layout.SetOffsetType(2);
    layout.SetLayoutKind(15);
    layout.SetOffset(0.25);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    const double s = mm(20);
    const CQB_VemoObjectShape* mark = layout.GetMark(AutoScan::kTopRight);
    ASSERT_NE(mark, nullptr);
    const tarnix::geometry::Box box = sub_path_box(*mark, 0);
    EXPECT_NEAR(box.x1, 792 - s / 2, 1e-6);
    EXPECT_NEAR(box.x2, 792 + s / 2, 1e-6);
    EXPECT_NEAR(box.y1, 24 - s / 2, 1e-6);
    EXPECT_EQ(fill_type(*mark), static_cast<std::uint32_t>(kFillColor));
    EXPECT_EQ(stroke_type(*mark), static_cast<std::uint32_t>(kStrokeNone));
}

TEST_F(AutoScanTest, PageSegmentFlagsInRelativeMode) {
    AutoScan layout(&cutter_);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    sheet.page->regmark_kind = 1;
    const double margins[4] = {0.25, 0.25, 0.25, 0.25};
    std::copy(std::begin(margins), std::end(margins), sheet.page->rect_margins);
    sheet.page->use_segments[1] = 1;
    sheet.page->segment_sizes[1] = 50.8;  // two inches
    layout.SetOffsetType(2);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    EXPECT_TRUE(layout.GetUseSegmentsY());
    EXPECT_DOUBLE_EQ(layout.GetSegmentStepY(), 50.8);
    // Width 8 in = 768 units at a 192-unit step: four intervals, three marks per edge.
    EXPECT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeTop).size(), 3u);
    EXPECT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeBottom).size(), 3u);
}

TEST_F(AutoScanTest, NoObjectsNoMarks) {
    AutoScan layout(&cutter_);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    EXPECT_FALSE(layout.BuildMarks(sheet.document, *sheet.page));
    EXPECT_EQ(layout.GetMark(AutoScan::kTopLeft), nullptr);
    EXPECT_FALSE(layout.IsBuilt());
}

TEST_F(AutoScanTest, RegistrationAt1016StepsWhateverTheModel) {
    cutter_.model.x_resolution = 2000;
    cutter_.model.y_resolution = 500;
    OpenAutoScan layout(&cutter_);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    // Absolute mode and kind 2 would turn the plain layout away from the distance method.
    sheet.page->regmark_kind = 2;
    layout.SetLayoutKind(2);
    layout.set_printed(AutoScan::kTopLeft, 1016, 1016);
    layout.set_printed(AutoScan::kTopRight, 3048, 1016);
    layout.set_printed(AutoScan::kBottomRight, 3048, 4064);
    layout.set_printed(AutoScan::kBottomLeft, 1016, 4064);
    layout.SetMeasuredTopLeft(1016 + 508, 1016);
    layout.SetMeasuredTopRight(3048 * 2 - 1016 + 508, 1016);
    layout.SetMeasuredBottomRight(3048 * 2 - 1016 + 508, 4064);
    layout.SetMeasuredBottomLeft(1016 + 508, 4064);
    layout.ComputeRegistration(sheet.document);
    const auto& c = PrintCutCorrection();
    EXPECT_NEAR(c.centre_x, 2.0, 1e-12);
    EXPECT_NEAR(c.centre_y, 2.5, 1e-12);
    EXPECT_NEAR(c.scale_x, 2.0, 1e-12);
    EXPECT_NEAR(c.scale_y, 1.0, 1e-12);
    EXPECT_NEAR(c.rotation, 0.0, 1e-12);
    EXPECT_NEAR(c.offset_x, (1.5 + 5.5) / 2 - 2.0, 1e-12);
}

class CircleTest : public AutoScanTest {
protected:
    void make_current() {
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
        ASSERT_NE(user, nullptr);
        user->InsertCutter(&cutter_);
        ASSERT_TRUE(user->SetCurrentCutter(&cutter_));
    }
};

TEST_F(CircleTest, NoCurrentCutterBuildsNothing) {
    Circles layout(&cutter_);
    layout.SetOffsetType(2);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    EXPECT_FALSE(layout.BuildMarks(sheet.document, *sheet.page));
    CreateCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    EXPECT_FALSE(layout.BuildMarks(sheet.document, *sheet.page));
    for (auto corner :
         {AutoScan::kTopLeft, AutoScan::kTopRight, AutoScan::kBottomLeft, AutoScan::kBottomRight}) {
        EXPECT_EQ(layout.GetMark(corner), nullptr);
    }
    EXPECT_FALSE(layout.IsBuilt());
}

TEST_F(CircleTest, AlwaysFiveMillimetres) {
    make_current();
    Circles layout(&cutter_);
    layout.SetOffsetType(2);
    layout.SetSize(8.0);
    AutoScanSheet sheet(8.5, 11, kLandscape);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    EXPECT_DOUBLE_EQ(layout.GetSize(), 5.0);
    const tarnix::geometry::Box box = sub_path_box(*layout.GetMark(AutoScan::kTopLeft), 0);
    EXPECT_NEAR(box.x2 - box.x1, mm(5), 1e-6);
    EXPECT_NEAR((box.x1 + box.x2) / 2, 24, 1e-6);
}

TEST_F(CircleTest, PortraitPairAtTopRightInTopLeftPlace) {
    make_current();
    Circles layout(&cutter_);
    layout.SetOffsetType(2);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    const CQB_VemoObjectShape* first = layout.GetMark(AutoScan::kTopLeft);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->path_list.subPaths.size(), 2u);
    const tarnix::geometry::Box a = sub_path_box(*first, 0);
    const tarnix::geometry::Box b = sub_path_box(*first, 1);
    EXPECT_NEAR((a.x1 + a.x2) / 2, 792, 1e-6);
    EXPECT_NEAR((b.x1 + b.x2) / 2, 792 - mm(20), 1e-6);
    EXPECT_NEAR((b.y1 + b.y2) / 2, 24, 1e-6);
    // Printed positions through the cutter's resolution: top-right corner in the first place.
    EXPECT_NEAR(layout.GetPrintedPosition(AutoScan::kTopLeft).x, cutter_.InternalToDeviceX(792),
                1e-6);
    EXPECT_NEAR(layout.GetPrintedPosition(AutoScan::kTopRight).x, cutter_.InternalToDeviceX(24),
                1e-6);
    for (auto corner : {AutoScan::kTopRight, AutoScan::kBottomLeft, AutoScan::kBottomRight}) {
        ASSERT_NE(layout.GetMark(corner), nullptr);
        EXPECT_EQ(layout.GetMark(corner)->path_list.subPaths.size(), 1u);
        EXPECT_EQ(fill_type(*layout.GetMark(corner)), static_cast<std::uint32_t>(kFillColor));
    }
}

TEST_F(CircleTest, LandscapePairAtBottomRightAndSegments) {
    make_current();
    Circles layout(&cutter_);
    layout.SetOffsetType(2);
    layout.SetUseSegmentsY(true);
    layout.SetSegmentStepY(100 / k * 25.4);
    AutoScanSheet sheet(8.5, 11, kLandscape);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    const CQB_VemoObjectShape* pair = layout.GetMark(AutoScan::kBottomRight);
    ASSERT_EQ(pair->path_list.subPaths.size(), 2u);
    const tarnix::geometry::Box b = sub_path_box(*pair, 1);
    EXPECT_NEAR((b.y1 + b.y2) / 2, 792 - mm(20), 1e-6);
    // Height 768 units at a 100-unit step: eight intervals of 96, seven marks per edge.
    ASSERT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeLeft).size(), 7u);
    ASSERT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeRight).size(), 7u);
    EXPECT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeLeft)[0]->path_list.subPaths.size(), 1u);
    EXPECT_EQ(layout.GetSegmentMarks(AutoScan::kEdgeRight)[0]->path_list.subPaths.size(), 2u);
    EXPECT_TRUE(layout.GetSegmentPositions(AutoScan::kEdgeLeft).empty());
    EXPECT_NEAR(layout.GetUsedSegmentStep(), 96 / k * 25.4, 1e-9);
}

TEST_F(CircleTest, DrawnFilledOnTheCanvas) {
    make_current();
    Circles layout(&cutter_);
    layout.SetOffsetType(2);
    AutoScanSheet sheet(8.5, 11, kPortrait);
    ASSERT_TRUE(layout.BuildMarks(sheet.document, *sheet.page));
    {
        // Only images print through the image operation; it sets the line width at the
        // context's resolution.
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(10, 10, 1));
        ctx.resolution[0] = ctx.resolution[1] = 300;
        layout.DrawImagesForPrint(ctx);
        EXPECT_NEAR(cairo_get_line_width(ctx.cr), 0.5 / 25.4 * 300, 1e-9);
    }
    {
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(900, 1100, 1));
        cairo_set_source_rgb(ctx.cr, 1, 1, 1);
        cairo_paint(ctx.cr);
        layout.DrawOnCanvas(ctx);
        cairo_surface_flush(ctx.surface);
        const unsigned char* data = cairo_image_surface_get_data(ctx.surface);
        const int stride = cairo_image_surface_get_stride(ctx.surface);
        auto dark = [&](int x, int y) {
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            return (pixel & 0xFF) < 128;
        };
        // Centres of the pair at the top-right and of the bottom-left circle; gaps stay white.
        EXPECT_TRUE(dark(792, 24));
        EXPECT_TRUE(dark(792 - static_cast<int>(mm(20)), 24));
        EXPECT_TRUE(dark(24, 1032));
        EXPECT_FALSE(dark(792 - static_cast<int>(mm(10)), 24));
        EXPECT_FALSE(dark(400, 500));
    }
}

}  // namespace
