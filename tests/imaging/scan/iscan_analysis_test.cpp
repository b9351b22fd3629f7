// Camera scan analysis on synthetic photographs of the scanning sheet.
#include "imaging/scan/iscan_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "imaging/scan/image_mat.h"
#include "tests/imaging/scan/iscan_sheet.h"

namespace {

std::unique_ptr<CQB_Image> iscan_image_of(const cv::Mat& bgr) {
    auto image = std::make_unique<CQB_Image>();
    EXPECT_TRUE(CopyMatToImage(bgr, *image));
    return image;
}

// The straightened sheet as stage 1 gives it: gray, the paper filling the picture.
cv::Mat iscan_flat_sheet(const iscan_sheet::Layout& layout, double px_per_mm = 3) {
    cv::Mat gray;
    cv::cvtColor(iscan_sheet::draw_paper(px_per_mm, layout), gray, cv::COLOR_BGR2GRAY);
    return gray;
}

TEST(IScanFit, LeastSquaresTable) {
    struct Case {
        std::vector<cv::Point2f> points;
        bool ok;
        double a, b, r;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 3}, {2, 5}}, true, 2, 1, 1},
        {{{0, 4}, {2, 3}, {4, 2}}, true, -0.5, 4, -1},
        {{{5, 1}, {5, 2}, {5, 9}}, false, 0, 0, 0},
        {{}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double a = 7, b = 7, r = 7;
        EXPECT_EQ(FitLineLeastSquares(c.points, a, b, r), c.ok);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(r, c.r);
    }
}

TEST(IScanSheet, ScalesFollowThePhotographsRows) {
    struct Case {
        int cols, rows;
        double photo_scale, search_scale;
    };
    const Case cases[] = {{3000, 4000, 4000 / 1500.0, 3}, {600, 800, 1, 1.6}, {900, 1500, 1, 3}};
    for (const Case& c : cases) {
        // A blank photograph: stage 1 fails but has taken its scales.
        const cv::Mat photo(c.rows, c.cols, CV_8UC3, cv::Scalar(30, 30, 30));
        CQB_IScanAnalysis analysis;
        cv::Mat sheet;
        EXPECT_FALSE(analysis.FindSheet(photo, sheet));
        EXPECT_DOUBLE_EQ(analysis.photo_scale, c.photo_scale);
        EXPECT_DOUBLE_EQ(analysis.search_scale, c.search_scale);
    }
}

TEST(IScanSheet, WorkingAndSearchPicturesOfATallPhotograph) {
    // 3000 × 4000 gives 1125 × 1500 and 375 × 500: a sheet filling it straightens to about the
    // working picture's size.
    const cv::Mat photo = iscan_sheet::photograph({3000, 4000}, 0, 4, nullptr);
    CQB_IScanAnalysis analysis;
    cv::Mat sheet;
    ASSERT_TRUE(analysis.FindSheet(photo, sheet));
    EXPECT_LE(sheet.cols, 1125);
    EXPECT_LE(sheet.rows, 1500);
    EXPECT_NEAR(sheet.rows, 1500 * 0.8, 12);
}

TEST(IScanSheet, NoFourCorneredOutlineFailsStageOne) {
    cv::Mat photo(800, 600, CV_8UC3, cv::Scalar(30, 30, 30));
    cv::circle(photo, {300, 400}, 200, cv::Scalar(240, 240, 240), cv::FILLED);
    const auto image = iscan_image_of(photo);
    CQB_IScanAnalysis analysis;
    EXPECT_FALSE(ProcessIScanImage(analysis, *image));
    EXPECT_EQ(analysis.failed_stage, 1);
    EXPECT_FALSE(analysis.cut_out);
}

TEST(IScanSheet, OfEqualOutlinesTheFirstStays) {
    const std::vector<std::vector<cv::Point>> contours = {
        {{0, 0}, {3, 0}, {3, 3}},                          // too small
        {{10, 10}, {40, 10}, {40, 40}, {10, 40}},           // 900
        {{100, 100}, {130, 100}, {130, 130}, {100, 130}},   // 900 again
        {{0, 200}, {20, 200}, {20, 220}, {0, 220}},         // smaller
    };
    std::vector<cv::Point> polygon;
    EXPECT_EQ(CQB_IScanAnalysis::ChooseOutline(contours, polygon), 1);
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[0], cv::Point(10, 10));
    EXPECT_EQ(CQB_IScanAnalysis::ChooseOutline({contours[0]}, polygon), -1);
}

TEST(IScanMarks, BorderCountsTable) {
    struct Case {
        const char* name;
        std::vector<double> left, right;
        bool ok;
    };
    const Case cases[] = {
        {"left 4, right 3", {0, 124, 248, 372}, {0, 186, 372}, true},
        {"left 3", {0, 186, 372}, {0, 186, 372}, true},
        {"right 4", {0, 124, 248, 372}, {0, 124, 248, 372}, false},
        {"left 5", {0, 93, 186, 279, 372}, {0, 186, 372}, false},
    };
    for (const Case& c : cases) {
        iscan_sheet::Layout layout;
        layout.left = c.left;
        layout.right = c.right;
        // Exactly vertical columns: the straightened sheet's x does not change down a column.
        cv::Mat sheet = iscan_flat_sheet(layout);
        CQB_IScanAnalysis analysis;
        EXPECT_EQ(analysis.FindMarkLines(sheet), c.ok) << c.name;
    }
}

TEST(IScanMarks, FoundMarksAndTheirLines) {
    cv::Mat sheet = iscan_flat_sheet(iscan_sheet::Layout());
    CQB_IScanAnalysis analysis;
    ASSERT_TRUE(analysis.FindMarkLines(sheet));
    ASSERT_EQ(analysis.left_marks.size(), 4u);
    ASSERT_EQ(analysis.right_marks.size(), 3u);
    ASSERT_EQ(analysis.top_marks.size(), 4u);
    ASSERT_EQ(analysis.bottom_marks.size(), 3u);
    // The frame's corners at 3 pixels a millimetre, 10 mm in from the paper's edges.
    EXPECT_NEAR(analysis.left_marks[0].x, 29.5, 1);
    EXPECT_NEAR(analysis.left_marks[0].y, 29.5, 1);
    EXPECT_NEAR(analysis.right_marks[2].x, 317 * 3 - 0.5, 1);
    EXPECT_NEAR(analysis.bottom_marks[0].y, 382 * 3 - 0.5, 1);
    // The left line runs down through the marks: black on the paper between two of them.
    const int x = static_cast<int>(std::lround(analysis.left_marks[0].x));
    EXPECT_EQ(sheet.at<std::uint8_t>(60 * 3, x), 0);
}

TEST(IScanMarks, BorderBandIsStrict) {
    struct Case {
        cv::Point2f centre;
        std::size_t left, right, top, bottom;
    };
    const Case cases[] = {
        {{100.0f, 500}, 0, 0, 0, 0},
        {{99.9f, 500}, 1, 0, 0, 0},
        {{770.0f, 500}, 0, 0, 0, 0},
        {{770.1f, 500}, 0, 1, 0, 0},
        {{50, 50}, 1, 0, 1, 0},
        {{820, 960}, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        CQB_IScanAnalysis analysis;
        analysis.SortMark(c.centre, 870, 1054);
        EXPECT_EQ(analysis.left_marks.size(), c.left) << c.centre;
        EXPECT_EQ(analysis.right_marks.size(), c.right) << c.centre;
        EXPECT_EQ(analysis.top_marks.size(), c.top) << c.centre;
        EXPECT_EQ(analysis.bottom_marks.size(), c.bottom) << c.centre;
    }
}

TEST(IScanCutArea, WindowCornersAndRectanglesTable) {
    struct Case {
        const char* name;
        std::vector<cv::Point2f> corners;
        bool ok;
        cv::Rect crop, cut;
    };
    const Case cases[] = {
        {"outer window corners", {{14, 144}, {864, 144}, {14, 990}, {864, 990}}, true,
         {14, 144, 850, 846}, {42, 172, 793, 789}},
        {"several in a window, the farthest wins",
         {{80, 210}, {14, 144}, {60, 200}, {864, 144}, {800, 150}, {14, 990}, {864, 990},
          {500, 500}},
         true, {14, 144, 850, 846}, {42, 172, 793, 789}},
        {"a window without a corner", {{14, 144}, {864, 144}, {14, 990}}, false, {}, {}},
        {"nothing found", {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        CQB_IScanAnalysis analysis;
        const bool ok = analysis.ChooseWindowCorners(c.corners) && analysis.SetCutRectangles();
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(analysis.crop, c.crop) << c.name;
            EXPECT_EQ(analysis.cut, c.cut) << c.name;
        }
    }
}

TEST(IScanCutArea, RectanglesLeavingTheFrameFail) {
    CQB_IScanAnalysis analysis;
    analysis.corner_top_right = {0, -40};
    analysis.corner_bottom_left = {-20, 990};
    analysis.corner_bottom_right = {864, 990};
    EXPECT_FALSE(analysis.SetCutRectangles());
}

TEST(IScanCutArea, SheetWithoutCornerMarksFailsStageThreeQuietly) {
    iscan_sheet::Layout layout;
    layout.corner_marks = false;
    cv::Mat matrix;
    const cv::Mat photo = iscan_sheet::photograph({900, 1200}, 2, 4, &matrix, layout);
    const auto image = iscan_image_of(photo);
    CQB_IScanAnalysis analysis;
    EXPECT_FALSE(ProcessIScanImage(analysis, *image));
    EXPECT_EQ(analysis.failed_stage, 3);
    EXPECT_FALSE(analysis.cut_out);
}

TEST(IScanProcess, RefusedPhotographs) {
    struct Case {
        std::uint32_t width, height;
        std::uint16_t bits;
        const char* error;
    };
    const Case cases[] = {
        {16385, 10, 24, "photograph too large"},
        {16384, 16385, 24, "photograph too large"},
        {16000, 16800, 24, "photograph too large"},
        {16384, 16384, 24, "no photograph"},
        {0, 0, 24, "no photograph"},
        {10, 10, 8, "no photograph"},
    };
    for (const Case& c : cases) {
        CQB_Image image;  // no buffer is allocated: the size alone decides
        image.width = c.width;
        image.height = c.height;
        image.bits_per_pixel = c.bits;
        if (c.width * c.height <= 100) {
            image.byte_size = c.width * c.height;
            image.pixels = std::make_unique<std::uint8_t[]>(std::max<std::uint32_t>(1, image.byte_size));
        }
        CQB_IScanAnalysis analysis;
        EXPECT_FALSE(ProcessIScanImage(analysis, image));
        EXPECT_EQ(analysis.error, c.error) << c.width << " x " << c.height;
        EXPECT_EQ(analysis.failed_stage, 0);
    }
}

TEST(IScanProcess, WarpedSheetsAreRecovered) {
    struct Case {
        cv::Size photo;
        double degrees;
    };
    const Case cases[] = {{{900, 1200}, 0.5}, {{900, 1200}, 2.5}, {{1500, 2000}, -3}, {{750, 1000}, 1}};
    for (const Case& c : cases) {
        cv::Mat paper_to_photo;
        const cv::Mat photo = iscan_sheet::photograph(c.photo, c.degrees, 5, &paper_to_photo);
        const auto image = iscan_image_of(photo);
        CQB_IScanAnalysis analysis;
        ASSERT_TRUE(ProcessIScanImage(analysis, *image))
            << c.photo << " " << c.degrees << ": " << analysis.error;
        ASSERT_TRUE(analysis.cut_out);

        // The frame's corners, drawn at 5 pixels a millimetre, land on the frame's corners.
        const cv::Mat to_frame = analysis.frame_matrix * analysis.sheet_matrix * paper_to_photo;
        const double px = 5, margin = iscan_sheet::kMarginMm;
        // Mark centres on the paper: pixel centres of a square of whole pixels.
        const std::vector<cv::Point2f> on_paper = {
            {float(margin * px - 0.5), float(margin * px - 0.5)},
            {float((307 + margin) * px - 0.5), float(margin * px - 0.5)},
            {float((307 + margin) * px - 0.5), float((372 + margin) * px - 0.5)},
            {float(margin * px - 0.5), float((372 + margin) * px - 0.5)}};
        std::vector<cv::Point2f> in_frame;
        cv::perspectiveTransform(on_paper, in_frame, to_frame);
        const cv::Point2f expected[4] = {
            {0, 0}, {870.2362f, 0}, {870.2362f, 1054.4882f}, {0, 1054.4882f}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(in_frame[i].x, expected[i].x, 1) << c.photo << " corner " << i;
            EXPECT_NEAR(in_frame[i].y, expected[i].y, 1) << c.photo << " corner " << i;
        }

        // The cut-out shows the sheet's cut area, sampled away from the colour edges.
        const CQB_Image& out = *analysis.cut_out;
        EXPECT_EQ(out.width, std::uint32_t(analysis.cut.width));
        EXPECT_EQ(out.height, std::uint32_t(analysis.cut.height));
        EXPECT_EQ(out.bits_per_pixel, 24);
        const double mm_per_px = 25.4 / 72;
        const double mid_x = (iscan_sheet::kCutLeftMm + iscan_sheet::kCutRightMm) / 2;
        const double mid_y = (iscan_sheet::kCutTopMm + iscan_sheet::kCutBottomMm) / 2;
        int sampled = 0;
        for (std::uint32_t v = 4; v + 4 < out.height; v += 23) {
            for (std::uint32_t u = 4; u + 4 < out.width; u += 19) {
                const double x_mm = (analysis.cut.x + u) * mm_per_px;
                const double y_mm = (analysis.cut.y + v) * mm_per_px;
                if (std::fabs(x_mm - mid_x) < 2 || std::fabs(y_mm - mid_y) < 2) {
                    continue;
                }
                const cv::Vec3b want = iscan_sheet::cut_area_colour(x_mm, y_mm);
                const std::uint8_t* got = out.pixels.get() + (std::size_t(v) * out.width + u) * 3;
                for (int ch = 0; ch < 3; ++ch) {
                    ASSERT_NEAR(got[ch], want[2 - ch], 8) << u << "," << v << " channel " << ch;
                }
                ++sampled;
            }
        }
        EXPECT_GT(sampled, 300);
    }
}

TEST(IScanProcess, GroupHoldsTheCutOutAtItsPlace) {
    const cv::Mat photo = iscan_sheet::photograph({900, 1200}, 1.5, 4, nullptr);
    const auto image = iscan_image_of(photo);
    CQB_IScanAnalysis analysis;
    ASSERT_TRUE(ProcessIScanImage(analysis, *image)) << analysis.error;
    // New objects keeping their proportions, as the program's setting may make them: the cut
    // area is still square.
    const std::uint8_t saved_keep = g_default_keep_aspect_ratio;
    g_default_keep_aspect_ratio = 1;
    const std::unique_ptr<CQB_VemoObjectGroup> group = MakeIScanGroup(analysis);
    g_default_keep_aspect_ratio = saved_keep;
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChild(1), nullptr);
    auto* picture = dynamic_cast<CQB_VemoObjectImage*>(group->GetChild(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->keep_aspect_ratio, 1);
    const double mm = kInternalUnitsPerInch / 25.4;
    const auto& box = picture->GetBounds();
    EXPECT_NEAR(box.x1, 20 * mm, 0.01);
    EXPECT_NEAR(box.y1, 20 * mm, 0.01);
    EXPECT_NEAR(box.x2 - box.x1, 263 * mm, 0.01);
    EXPECT_NEAR(box.y2 - box.y1, 263 * mm, 0.01);

    CQB_IScanAnalysis empty;
    EXPECT_FALSE(MakeIScanGroup(empty));
}

TEST(IScanImageMat, CopiesReverseTheColourBytes) {
    struct Case {
        std::uint16_t bits;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{24, {10, 20, 30, 40, 50, 60}}, {32, {10, 20, 30, 255, 40, 50, 60, 0}}};
    for (const Case& c : cases) {
        CQB_Image image;
        image.width = 2;
        image.height = 1;
        image.bits_per_pixel = c.bits;
        image.byte_size = static_cast<std::uint32_t>(c.bytes.size());
        image.pixels = std::make_unique<std::uint8_t[]>(c.bytes.size());
        std::memcpy(image.pixels.get(), c.bytes.data(), c.bytes.size());
        cv::Mat mat;
        ASSERT_TRUE(CopyImageToMat(image, mat));
        ASSERT_EQ(mat.type(), CV_8UC3);
        EXPECT_EQ(mat.at<cv::Vec3b>(0, 0), cv::Vec3b(30, 20, 10));
        EXPECT_EQ(mat.at<cv::Vec3b>(0, 1), cv::Vec3b(60, 50, 40));
        CQB_Image back;
        ASSERT_TRUE(CopyMatToImage(mat, back));
        EXPECT_EQ(back.bits_per_pixel, 24);
        const std::uint8_t want[6] = {10, 20, 30, 40, 50, 60};
        EXPECT_EQ(std::memcmp(back.pixels.get(), want, 6), 0);
    }
    CQB_Image short_buffer;
    short_buffer.width = 4;
    short_buffer.height = 4;
    short_buffer.bits_per_pixel = 24;
    short_buffer.byte_size = 3;
    short_buffer.pixels = std::make_unique<std::uint8_t[]>(3);
    cv::Mat mat;
    EXPECT_FALSE(CopyImageToMat(short_buffer, mat));
}

}  // namespace
