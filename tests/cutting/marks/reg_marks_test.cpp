// Plain corner marks: their layout on a page, the correction computed from measured marks, and
// their drawing on small image surfaces.
#include "cutting/marks/reg_marks.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/draw/draw_context.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "operations/cut_transform.h"
#include "tests/cutting/marks/marks_support.h"
#include "tests/cutting/sheet_orientations.h"

namespace {

using Marks = CQB_VemoRegMarks;
using tarnix::test::MarksCutter;

// A document of the given size (inches) and orientation code with one page.
struct Sheet {
    Sheet(double width, double height, std::int32_t orientation) {
        document.mat_width = static_cast<std::int32_t>(width * 1000);
        document.mat_height = static_cast<std::int32_t>(height * 1000);
        document.orientation = orientation;
        document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        page = document.pages.back().get();
        document.current_page = page;
    }
    // A square in internal units on the page.
    CQB_VemoObject* add_square(double x1, double y1, double x2, double y2) {
        auto shape = tarnix::operations::new_shape();
        shape->path_list.AddRectangle(x1, y1, x2, y2);
        shape->UpdateBoundsFromPaths();
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page->GetRoot()->AdoptChild(std::move(shape)));
        return raw;
    }

    CQB_VemoDocument document;
    CQB_VemoPage* page = nullptr;
};

using tarnix::test::kLandscape;
using tarnix::test::kPortrait;

class RegMarksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCutTransform(); }
    void TearDown() override { ResetCutTransform(); }

    MarksCutter cutter_;
    Marks& marks_ = cutter_.model.marks;
};

std::wstring name_of(const Marks& marks, Marks::Corner corner) {
    const CQB_VemoObjectShape* mark = marks.GetMark(corner);
    return mark != nullptr ? std::wstring(mark->name.c_str()) : L"<none>";
}

TEST_F(RegMarksTest, FoisonDefaults) {
    CQB_VemoRegMarksFoison layout(&cutter_);
    layout.SetLayoutKind(13);
    layout.SetSize(50);
    layout.SetThickness(2);
    layout.SetOffset(1);
    layout.SetShown(true);
    layout.SetDefaults(0.7, 30, 0.5);
    layout.ApplyDefaults();
    EXPECT_EQ(layout.GetLayoutKind(), 1);
    EXPECT_DOUBLE_EQ(layout.GetOffset(), 0.25);
    EXPECT_DOUBLE_EQ(layout.GetSize(), 20.0);
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 0.25);
    EXPECT_FALSE(layout.IsShown());
    EXPECT_TRUE(layout.IsMarkLayout());
}

TEST_F(RegMarksTest, KindsRemoveAndNameMarks) {
    struct Case {
        std::int32_t kind;
        std::int32_t orientation;
        const wchar_t* tl;
        const wchar_t* tr;
        const wchar_t* bl;
        const wchar_t* br;
    };
    const Case cases[] = {
        {1, kPortrait, L"2", L"3", L"1", L"<none>"},
        {1, kLandscape, L"1", L"2", L"<none>", L"3"},
        {2, kPortrait, L"<none>", L"", L"", L""},
        {2, kLandscape, L"", L"<none>", L"", L""},
        {13, kLandscape, L"3", L"2", L"<none>", L"1"},
        {13, kPortrait, L"2", L"1", L"3", L"<none>"},
        {3, kPortrait, L"", L"", L"", L""},
        {15, kLandscape, L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        Sheet sheet(8.5, 11, c.orientation);
        sheet.page->regmark_kind = 1;
        marks_.SetOffsetType(2);
        marks_.SetLayoutKind(c.kind);
        ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page)) << c.kind;
        EXPECT_EQ(name_of(marks_, Marks::kTopLeft), c.tl) << c.kind << " " << c.orientation;
        EXPECT_EQ(name_of(marks_, Marks::kTopRight), c.tr) << c.kind << " " << c.orientation;
        EXPECT_EQ(name_of(marks_, Marks::kBottomLeft), c.bl) << c.kind << " " << c.orientation;
        EXPECT_EQ(name_of(marks_, Marks::kBottomRight), c.br) << c.kind << " " << c.orientation;
        EXPECT_TRUE(marks_.IsBuilt());
    }
}

TEST_F(RegMarksTest, NumberingCanBeSwitchedOff) {
    Sheet sheet(8.5, 11, kPortrait);
    marks_.SetOffsetType(2);
    marks_.SetNumberMarks(false);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_EQ(name_of(marks_, Marks::kBottomLeft), L"");
    EXPECT_EQ(name_of(marks_, Marks::kBottomRight), L"<none>");
}

TEST_F(RegMarksTest, AbsoluteModeKeepsFourMarksAtTheirPoints) {
    for (std::int32_t kind : {1, 2, 13}) {
        Sheet sheet(8.5, 11, kLandscape);
        sheet.page->regmark_kind = 2;
        // Top-left, top-right, bottom-left, bottom-right, as the project files keep them.
        const double points[8] = {1, 2, 6, 2.5, 1.5, 9, 7, 10};
        std::copy(std::begin(points), std::end(points), sheet.page->four_point_marks);
        marks_.SetLayoutKind(kind);
        ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
        const Marks::Corner corners[4] = {Marks::kTopLeft, Marks::kTopRight, Marks::kBottomLeft,
                                          Marks::kBottomRight};
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(marks_.GetMark(corners[i]), nullptr) << kind << " " << i;
            EXPECT_EQ(name_of(marks_, corners[i]), L"") << kind;
            EXPECT_NEAR(marks_.GetPrintedPosition(corners[i]).x, points[2 * i] * 1016, 1e-9);
            EXPECT_NEAR(marks_.GetPrintedPosition(corners[i]).y, points[2 * i + 1] * 1016, 1e-9);
            // The dot sits on the corner point.
            const CQB_VemoSubPath& dot = *marks_.GetMark(corners[i])->path_list.subPaths[2];
            EXPECT_NEAR(dot.nodes[0]->x, points[2 * i] * 96 - 0.5, 1e-9);
            EXPECT_NEAR(dot.nodes[0]->y, points[2 * i + 1] * 96 - 0.5, 1e-9);
        }
        const std::array<double, 4> frame = marks_.GetFrame();
        EXPECT_DOUBLE_EQ(frame[0], 1);
        EXPECT_DOUBLE_EQ(frame[1], 2);
        EXPECT_DOUBLE_EQ(frame[2], 6);
        EXPECT_DOUBLE_EQ(frame[3], 9);
    }
}

TEST_F(RegMarksTest, FramesByOffsetType) {
    struct Case {
        std::int32_t type;
        std::int32_t orientation;
        double left, top, right, bottom;
    };
    // Printer: paper 11 x 8.5 (landscape sheet), margins left 0.1, top 0.2, right 0.3,
    // bottom 0.4; offset 0.25.
    const Case cases[] = {
        {2, kPortrait, 0.25, 0.25, 8.25, 10.75},
        {2, kLandscape, 0.25, 0.25, 10.75, 8.25},
        {1, kLandscape, 0.35, 0.45, 10.45, 7.85},
        // Portrait: left mt, top H - (pw - mr), right ph - mb, bottom H - ml, with H = 11.
        {1, kPortrait, 0.45, 0.55, 7.85, 10.65},
        {5, kPortrait, -0.25, -0.25, 0.25, 0.25},
    };
    for (const Case& c : cases) {
        Sheet sheet(8.5, 11, c.orientation);
        sheet.document.printer_setup = {11, 8.5, 0.1, 0.2, 0.3, 0.4};
        marks_.SetOffsetType(c.type);
        ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page)) << c.type;
        const std::array<double, 4> frame = marks_.GetFrame();
        EXPECT_NEAR(frame[0], c.left, 1e-12) << c.type << " " << c.orientation;
        EXPECT_NEAR(frame[1], c.top, 1e-12) << c.type << " " << c.orientation;
        EXPECT_NEAR(frame[2], c.right, 1e-12) << c.type << " " << c.orientation;
        EXPECT_NEAR(frame[3], c.bottom, 1e-12) << c.type << " " << c.orientation;
    }
}

TEST_F(RegMarksTest, RelativeMarginsReplaceTheOffset) {
    Sheet sheet(8.5, 11, kPortrait);
    sheet.page->regmark_kind = 1;
    // Left, right, top, bottom.
    const double margins[4] = {0.5, 1.0, 1.5, 2.0};
    std::copy(std::begin(margins), std::end(margins), sheet.page->rect_margins);
    marks_.SetOffsetType(2);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    const std::array<double, 4> frame = marks_.GetFrame();
    EXPECT_DOUBLE_EQ(frame[0], 0.5);
    EXPECT_DOUBLE_EQ(frame[1], 1.5);
    EXPECT_DOUBLE_EQ(frame[2], 7.5);
    EXPECT_DOUBLE_EQ(frame[3], 9.0);
}

TEST_F(RegMarksTest, ObjectFrameIsInInches) {
    Sheet sheet(12, 12, kPortrait);
    sheet.add_square(96, 192, 288, 480);
    sheet.add_square(144, 96, 192, 144);
    marks_.SetOffsetType(0);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    // The union (1, 1)-(3, 5) inches grown by the offset 0.25.
    const std::array<double, 4> frame = marks_.GetFrame();
    EXPECT_NEAR(frame[0], 0.75, 1e-9);
    EXPECT_NEAR(frame[1], 0.75, 1e-9);
    EXPECT_NEAR(frame[2], 3.25, 1e-9);
    EXPECT_NEAR(frame[3], 5.25, 1e-9);
    EXPECT_NEAR(marks_.GetPrintedPosition(Marks::kTopRight).x, 3.25 * 1016, 1e-6);
}

TEST_F(RegMarksTest, ObjectFrameWithNothingCollectedBuildsNothing) {
    Sheet sheet(12, 12, kPortrait);
    CQB_VemoObject* square = sheet.add_square(96, 96, 192, 192);
    marks_.SetOffsetType(0);
    cutter_.model.cut_selection_only = true;
    EXPECT_FALSE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_FALSE(marks_.IsBuilt());
    for (auto corner :
         {Marks::kTopLeft, Marks::kTopRight, Marks::kBottomLeft, Marks::kBottomRight}) {
        EXPECT_EQ(marks_.GetMark(corner), nullptr);
    }
    square->SetSelected(true, false);
    EXPECT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    cutter_.model.cut_selection_only = false;
    Sheet empty(12, 12, kPortrait);
    EXPECT_FALSE(marks_.BuildMarks(empty.document, *empty.page));
}

TEST_F(RegMarksTest, MarkGeometry) {
    Sheet sheet(8.5, 11, kPortrait);
    marks_.SetOffsetType(2);
    marks_.SetThickness(0.5);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    const double s = 20.0 / 25.4 * 96;  // 75.59
    struct Case {
        Marks::Corner corner;
        double x, y;
        int dx, dy;
    };
    const Case cases[] = {
        {Marks::kTopLeft, 24, 24, 1, 1},
        {Marks::kTopRight, 792, 24, -1, 1},
        {Marks::kBottomLeft, 24, 1032, 1, -1},
    };
    for (const Case& c : cases) {
        const CQB_VemoObjectShape* mark = marks_.GetMark(c.corner);
        ASSERT_NE(mark, nullptr);
        ASSERT_EQ(mark->path_list.subPaths.size(), 3u);
        const CQB_VemoSubPath& across = *mark->path_list.subPaths[0];
        const CQB_VemoSubPath& down = *mark->path_list.subPaths[1];
        const CQB_VemoSubPath& dot = *mark->path_list.subPaths[2];
        ASSERT_EQ(across.nodes.size(), 2u);
        ASSERT_EQ(down.nodes.size(), 2u);
        EXPECT_NEAR(across.nodes[0]->x, c.x + 6 * c.dx, 1e-9);
        EXPECT_NEAR(across.nodes[1]->x, c.x + (s - 6) * c.dx, 1e-9);
        EXPECT_NEAR(std::fabs(across.nodes[1]->x - across.nodes[0]->x), 63.59, 0.005);
        EXPECT_NEAR(across.nodes[0]->y, c.y, 1e-9);
        EXPECT_NEAR(down.nodes[0]->y, c.y + 6 * c.dy, 1e-9);
        EXPECT_NEAR(std::fabs(down.nodes[1]->y - down.nodes[0]->y), 63.59, 0.005);
        ASSERT_EQ(dot.nodes.size(), 9u);
        for (std::size_t i = 0; i < 9; ++i) {
            const double ex = c.x + ((i % 4 == 1 || i % 4 == 2) ? 0.5 : -0.5);
            const double ey = c.y + ((i % 4 >= 2) ? 0.5 : -0.5);
            EXPECT_NEAR(dot.nodes[i]->x, ex, 1e-9) << i;
            EXPECT_NEAR(dot.nodes[i]->y, ey, 1e-9) << i;
        }
        double width = 0;
        mark->GetStrokeWidth(&width);
        EXPECT_NEAR(width, 0.5 / 25.4 * 96, 1e-9);
        CQB_Color fill;
        mark->GetFillColor(&fill);
        EXPECT_EQ(fill.ToColorRef(), 0u);
    }
}

TEST_F(RegMarksTest, PrintedPositionsInDeviceSteps) {
    Sheet sheet(8.5, 11, kPortrait);
    sheet.page->regmark_kind = 2;
    sheet.page->four_point_marks[0] = 1;  // (96, 192) internal units
    sheet.page->four_point_marks[1] = 2;
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_DOUBLE_EQ(marks_.GetPrintedPosition(Marks::kTopLeft).x, 1016);
    EXPECT_DOUBLE_EQ(marks_.GetPrintedPosition(Marks::kTopLeft).y, 2032);
    cutter_.model.x_resolution = 1000;
    cutter_.model.y_resolution = 404;
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_DOUBLE_EQ(marks_.GetPrintedPosition(Marks::kTopLeft).x, 1000);
    EXPECT_DOUBLE_EQ(marks_.GetPrintedPosition(Marks::kTopLeft).y, 808);
}

TEST_F(RegMarksTest, FitsInside) {
    Sheet sheet(8.5, 11, kPortrait);
    marks_.SetOffsetType(2);
    marks_.SetLayoutKind(3);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_TRUE(marks_.FitsInside(0, 0, 8.5, 11));
    // The top-left mark's dot reaches half a unit left of its corner at 0.25 in.
    const double mark_left = 0.25 - 0.5 / 96;
    EXPECT_FALSE(marks_.FitsInside(mark_left + 0.1, 0, 8.5, 11));
    EXPECT_FALSE(marks_.FitsInside(0, 0.3, 8.5, 11));
    EXPECT_FALSE(marks_.FitsInside(0, 0, 8.2, 11));
    EXPECT_FALSE(marks_.FitsInside(0, 0, 8.5, 10.7));
    // Kind 1 on a portrait sheet has no bottom-right mark: only the bottom-left one counts.
    marks_.SetLayoutKind(1);
    ASSERT_TRUE(marks_.BuildMarks(sheet.document, *sheet.page));
    EXPECT_TRUE(marks_.FitsInside(0, 0, 8.5, 11));
    EXPECT_FALSE(marks_.FitsInside(0, 0, 8.5, 10.7));
}

TEST_F(RegMarksTest, MarkElement) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    marks_.SetShown(true);
    marks_.SetSize(15);
    EXPECT_TRUE(marks_.WriteMarkElement("regmarks_plain", w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.Data()), w.Size()),
              "<regmarks_plain show=\"true\" margin=\"0.25\" size=\"15\" thick=\"0.25\" />\n");
}

// Page type on a portrait 8.5 x 11 sheet: TL (254, 254), TR (8382, 254), BR (8382, 10922),
// BL (254, 10922) device steps at 1016 per inch.
class CorrectionTest : public RegMarksTest {
protected:
    void build(std::int32_t kind) {
        marks_.SetOffsetType(2);
        marks_.SetLayoutKind(kind);
        ASSERT_TRUE(marks_.BuildMarks(sheet_.document, *sheet_.page));
    }
    // Measured = printed scaled by (sx, sy) about the origin and shifted by (dx, dy) steps.
    void measure(double sx, double sy, double dx, double dy) {
        auto at = [&](Marks::Corner c) {
            const tarnix::cutting::MarkPoint p = marks_.GetPrintedPosition(c);
            return tarnix::cutting::MarkPoint{p.x * sx + dx, p.y * sy + dy};
        };
        const auto tl = at(Marks::kTopLeft), tr = at(Marks::kTopRight);
        const auto bl = at(Marks::kBottomLeft), br = at(Marks::kBottomRight);
        marks_.SetMeasuredTopLeft(tl.x, tl.y);
        marks_.SetMeasuredTopRight(tr.x, tr.y);
        marks_.SetMeasuredBottomLeft(bl.x, bl.y);
        marks_.SetMeasuredBottomRight(br.x, br.y);
    }

    Sheet sheet_{8.5, 11, kPortrait};
};

TEST_F(CorrectionTest, MeasuredEqualToPrintedIsNoCorrection) {
    build(3);
    measure(1, 1, 0, 0);
    PrintCutCorrection().scale_x = 3;
    marks_.ComputeRegistration(sheet_.document);
    const auto& c = PrintCutCorrection();
    EXPECT_NEAR(c.offset_x, 0, 1e-12);
    EXPECT_NEAR(c.offset_y, 0, 1e-12);
    EXPECT_NEAR(c.rotation, 0, 1e-12);
    EXPECT_NEAR(c.scale_x, 1, 1e-12);
    EXPECT_NEAR(c.scale_y, 1, 1e-12);
    EXPECT_NEAR(c.centre_x, 4.25, 1e-12);
    EXPECT_NEAR(c.centre_y, 5.5, 1e-12);
}

TEST_F(CorrectionTest, DistanceMethodWorkedExample) {
    build(3);
    // x stretched by 1 %: |tl - tr| = 8128 * 1.01; the centre moves by 43.18 steps.
    measure(1.01, 1, 0, 0);
    marks_.ComputeRegistration(sheet_.document);
    const auto& c = PrintCutCorrection();
    EXPECT_NEAR(c.scale_x, 1.01, 1e-12);
    EXPECT_NEAR(c.scale_y, 1, 1e-12);
    EXPECT_NEAR(c.offset_x, 43.18 / 1016, 1e-12);
    EXPECT_NEAR(c.offset_y, 0, 1e-12);
    EXPECT_NEAR(c.rotation, 0, 1e-12);
    // Measured marks turned by a quarter degree about the top-left printed mark.
    const double a = 0.25 * std::numbers::pi / 180;
    const auto tl = marks_.GetPrintedPosition(Marks::kTopLeft);
    auto turn = [&](Marks::Corner corner, void (Marks::*set)(double, double)) {
        const auto p = marks_.GetPrintedPosition(corner);
        const double x = p.x - tl.x, y = p.y - tl.y;
        (marks_.*set)(tl.x + x * std::cos(a) - y * std::sin(a),
                      tl.y + x * std::sin(a) + y * std::cos(a));
    };
    turn(Marks::kTopLeft, &Marks::SetMeasuredTopLeft);
    turn(Marks::kTopRight, &Marks::SetMeasuredTopRight);
    turn(Marks::kBottomRight, &Marks::SetMeasuredBottomRight);
    marks_.ComputeRegistration(sheet_.document);
    // The difference of the two edge angles: -0.25 degrees, written as 359.75 because the
    // printed top edge points at 180 degrees and the measured one at -179.75.
    EXPECT_NEAR(std::remainder(c.rotation + 0.25, 360.0), 0, 1e-9);
    EXPECT_NEAR(c.scale_x, 1, 1e-12);
    EXPECT_NEAR(c.scale_y, 1, 1e-12);
}

TEST_F(CorrectionTest, KindTwoAndCoincidingMarksKeepTheCorrection) {
    auto seed = [] {
        ResetCutTransform();
        PrintCutCorrection().offset_x = 0.3;
        PrintCutCorrection().scale_y = 1.2;
        PrintCutCorrection().rotation = 4;
    };
    auto expect_seed = [](const char* what) {
        const auto& c = PrintCutCorrection();
        EXPECT_DOUBLE_EQ(c.offset_x, 0.3) << what;
        EXPECT_DOUBLE_EQ(c.scale_y, 1.2) << what;
        EXPECT_DOUBLE_EQ(c.scale_x, 1.0) << what;
        EXPECT_DOUBLE_EQ(c.rotation, 4) << what;
    };
    build(2);
    measure(1.01, 1, 5, 5);
    seed();
    marks_.ComputeRegistration(sheet_.document);
    expect_seed("kind 2");

    // An offset type without a frame puts every mark at the origin.
    marks_.SetOffsetType(9);
    marks_.SetLayoutKind(3);
    sheet_.page->regmark_kind = 1;
    ASSERT_TRUE(marks_.BuildMarks(sheet_.document, *sheet_.page));
    measure(1, 1, 10, 10);
    seed();
    marks_.ComputeRegistration(sheet_.document);
    expect_seed("coinciding, distance");

    sheet_.page->regmark_kind = 2;
    ASSERT_TRUE(marks_.BuildMarks(sheet_.document, *sheet_.page));
    measure(1, 1, 10, 10);
    seed();
    marks_.ComputeRegistration(sheet_.document);
    expect_seed("coinciding, extent");
}

TEST_F(CorrectionTest, ExtentMethodInAbsoluteModePrintsBothScales) {
    sheet_.page->regmark_kind = 2;
    const double points[8] = {1, 1, 5, 1, 1, 4, 5, 4};
    std::copy(std::begin(points), std::end(points), sheet_.page->four_point_marks);
    // Kind 2 does not stop the extent method.
    marks_.SetLayoutKind(2);
    ASSERT_TRUE(marks_.BuildMarks(sheet_.document, *sheet_.page));
    measure(1, 1.02, 0, 0);
    testing::internal::CaptureStdout();
    marks_.ComputeRegistration(sheet_.document);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "SCALE old 1.000000, 1.020000\nSCALE new 1.000000, 1.020000\n");
    const auto& c = PrintCutCorrection();
    EXPECT_NEAR(c.scale_x, 1, 1e-12);
    EXPECT_NEAR(c.scale_y, 1.02, 1e-12);
    EXPECT_NEAR(c.offset_y, 0.05, 1e-12);
    EXPECT_NEAR(c.centre_x, 3, 1e-12);
    EXPECT_NEAR(c.centre_y, 2.5, 1e-12);
}

TEST_F(CorrectionTest, MapToDeviceFollowsTheCorrection) {
    build(3);
    // Every measured mark 0.1 in to the right at 1016 steps per inch.
    measure(1, 1, 101.6, 0);
    marks_.ComputeRegistration(sheet_.document);
    EXPECT_NEAR(PrintCutCorrection().offset_x, 0.1, 1e-12);
    const double points[][2] = {{96, 192}, {0, 0}, {500, 20}};
    for (const auto& p : points) {
        double x = 0, y = 0;
        cutter_.MapToDevice(p[0], p[1], &x, &y);
        EXPECT_NEAR(x, p[0] / 96 * 1016 + 101.6, 1e-9);
        EXPECT_NEAR(y, p[1] / 96 * 1016, 1e-9);
    }
}

// Drawing on a small white image surface.
class DrawingTest : public RegMarksTest {
protected:
    static constexpr int kSide = 400;

    void SetUp() override {
        RegMarksTest::SetUp();
        ASSERT_TRUE(ctx_.CreateSurface(kSide, kSide, 1));
        ctx_.Clear(0xFFFFFF);
    }
    // R, G, B of one pixel.
    std::array<int, 3> pixel(int x, int y) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) {
            ADD_FAILURE() << "outside the surface: " << x << ", " << y;
            return {-1, -1, -1};
        }
        cairo_surface_flush(ctx_.surface);
        const unsigned char* data = cairo_image_surface_get_data(ctx_.surface);
        const int stride = cairo_image_surface_get_stride(ctx_.surface);
        const unsigned char* p = data + y * stride + x * 4;
        return {p[2], p[1], p[0]};
    }
    int darkest(int x1, int y1, int x2, int y2) {
        int least = 255;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                for (int v : pixel(x, y)) {
                    least = std::min(least, v);
                }
            }
        }
        return least;
    }
    // A 2 x 2 inch portrait page, page frame with offset 0.25: corners at 24 and 168 units.
    void build() {
        marks_.SetOffsetType(2);
        marks_.SetLayoutKind(1);
        ASSERT_TRUE(marks_.BuildMarks(sheet_.document, *sheet_.page));
    }

    CQB_DrawContext ctx_;
    Sheet sheet_{2, 2, kPortrait};
};

TEST_F(DrawingTest, CanvasLabelsAreBlack) {
    build();
    marks_.DrawOnCanvas(ctx_);
    // The top-left mark is "2": its label starts 0.15 in left of the mark, baseline 0.1 in down.
    const int lx = static_cast<int>((24 - 0.5) - 14.4);
    EXPECT_LT(darkest(lx, 20, lx + 8, 34), 80);
    // Nothing beside the label.
    EXPECT_EQ(darkest(lx - 8, 60, lx + 8, 90), 255);
    EXPECT_EQ(ctx_.save_depth, 0);
}

TEST_F(DrawingTest, TopRightLabelOffsetOnlyOnTheCanvas) {
    build();
    marks_.SetTopRightLabelOffset(0.5, 0);
    marks_.DrawOnCanvas(ctx_);
    // The top-right mark "3" ends at 168.5; its label stands 0.1 in further right, then 0.5 in.
    EXPECT_LT(darkest(226, 20, 234, 34), 80);
    EXPECT_EQ(darkest(178, 20, 186, 34), 255);
    ctx_.Clear(0xFFFFFF);
    marks_.DrawForPrint(ctx_);
    EXPECT_GE(darkest(178, 20, 186, 34), 150);
    EXPECT_LT(darkest(178, 20, 186, 34), 230);
    EXPECT_EQ(darkest(226, 20, 234, 34), 255);
}

TEST_F(DrawingTest, PrintLabelsAreGreyAndStrokesAsWideAsTheThickness) {
    marks_.SetThickness(2.54);  // 9.6 units
    build();
    marks_.DrawForPrint(ctx_);
    const int lx = static_cast<int>((24 - 0.5) - 14.4);
    const int label = darkest(lx, 20, lx + 8, 34);
    EXPECT_GE(label, 150);
    EXPECT_LT(label, 230);
    const auto grey = pixel(lx, 20);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    // The top-left mark's horizontal arm at y = 24, from x = 30 to 93.6.
    for (int y : {20, 24, 27}) {
        EXPECT_EQ(pixel(60, y), (std::array<int, 3>{0, 0, 0})) << y;
    }
    for (int y : {18, 30}) {
        EXPECT_EQ(pixel(60, y), (std::array<int, 3>{255, 255, 255})) << y;
    }
}

TEST_F(DrawingTest, CanvasStrokesKeepTheMarkWidth) {
    marks_.SetThickness(2.54);
    build();
    marks_.DrawOnCanvas(ctx_);
    // The marks keep the width they were built with until printed.
    EXPECT_EQ(pixel(60, 24), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(60, 20), (std::array<int, 3>{0, 0, 0}));
    marks_.DrawForPrint(ctx_);
    marks_.SetThickness(0.1);
    ctx_.Clear(0xFFFFFF);
    marks_.DrawForPrint(ctx_);
    EXPECT_EQ(pixel(60, 20), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(DrawingTest, TargetHasABlackCentreSquare) {
    cairo_set_source_rgb(ctx_.cr, 0, 0, 0);
    marks_.DrawTarget(ctx_, 1.0, 1.0);
    // The square runs from trunc(94.08) to trunc(97.92).
    EXPECT_EQ(pixel(94, 94), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(96, 96), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(99, 99), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(pixel(92, 92), (std::array<int, 3>{255, 255, 255}));
    // The arms start 0.07 in away and run half the mark size (37.8 units).
    EXPECT_LT(darkest(110, 95, 130, 96), 100);
    EXPECT_LT(darkest(95, 60, 96, 80), 100);
    EXPECT_EQ(darkest(145, 90, 150, 100), 255);
}

TEST_F(DrawingTest, GuideStrokesLieTwoInchesOutsideTheFrame) {
    build();
    cairo_translate(ctx_.cr, 200, 200);
    marks_.DrawGuideStrokes(ctx_, sheet_.document);
    // Portrait: from (left - 2 in, bottom) one inch up: x = 24 - 192, y 168 .. 72.
    EXPECT_LT(darkest(200 - 168 - 1, 200 + 100, 200 - 168, 200 + 140), 200);
    EXPECT_EQ(darkest(200 - 168 - 1, 200 + 40, 200 - 168, 200 + 60), 255);
    // ...and from (right + 2 in, top) one inch down: x = 168 + 192 = 360 is off this surface.
    ctx_.Clear(0xFFFFFF);
    cairo_identity_matrix(ctx_.cr);
    cairo_translate(ctx_.cr, -100, 100);
    marks_.DrawGuideStrokes(ctx_, sheet_.document);
    EXPECT_LT(darkest(259, 100 + 40, 260, 100 + 100), 200);

    sheet_.document.orientation = kLandscape;
    ctx_.Clear(0xFFFFFF);
    cairo_identity_matrix(ctx_.cr);
    cairo_translate(ctx_.cr, 100, 200);
    marks_.DrawGuideStrokes(ctx_, sheet_.document);
    // Landscape: from (left, top - 2 in) one inch to the right: y = 24 - 192.
    EXPECT_LT(darkest(100 + 40, 200 - 168 - 1, 100 + 100, 200 - 168), 200);
}

}  // namespace
