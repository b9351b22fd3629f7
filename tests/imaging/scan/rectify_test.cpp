// Straightening a scanned mat: output sizes, where a drawn quadrilateral lands, and refusals.
#include "imaging/scan/rectify.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "core/text/wstring.h"
#include "imaging/scan/image_mat.h"

namespace {

class RectifyFolder {
public:
    RectifyFolder() {
        char pattern[] = "/tmp/tarnix_rectify_XXXXXX";
        if (mkdtemp(pattern)) {
            dir = pattern;
        }
    }
    ~RectifyFolder() {
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

std::unique_ptr<CQB_FilePath> rectify_path(const std::filesystem::path& path) {
    return std::make_unique<CQB_FilePath>(CQB_WString::FromUtf8(path.string().c_str()).c_str());
}

// A grey scan with a white quadrilateral on black.
struct RectifyScan {
    cv::Point2f tl, tr, bl, br;
    CQB_Image image;
};

void draw_rectify_scan(RectifyScan& scan, int width, int height) {
    cv::Mat mat(height, width, CV_8UC3, cv::Scalar::all(0));
    const cv::Point outline[4] = {scan.tl, scan.tr, scan.br, scan.bl};
    cv::fillConvexPoly(mat, outline, 4, cv::Scalar::all(255), cv::LINE_8);
    ASSERT_TRUE(CopyMatToImage(mat, scan.image));
}

void set_rectify_corners(CQB_ScanRectifyParams& params, const RectifyScan& scan) {
    const cv::Point2f corners[4] = {scan.tl, scan.tr, scan.bl, scan.br};
    for (int i = 0; i < 4; ++i) {
        params.corners[i][0] = corners[i].x;
        params.corners[i][1] = corners[i].y;
    }
}

TEST(RectifyScannedMat, OutputSizeFollowsTheMatAndResolution) {
    struct Case {
        double width, height, dpi;
        int columns, rows;
    };
    const Case cases[] = {
        {12, 12, 72, 864, 864},
        {8.5, 11, 72, 612, 792},
        {4, 4, 72, 288, 288},
        {1.99, 1, 100, 199, 100},  // truncated toward zero
    };
    RectifyFolder folder;
    RectifyScan scan{{10, 10}, {90, 10}, {10, 90}, {90, 90}, {}};
    draw_rectify_scan(scan, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CQB_ScanRectifyParams params;
        set_rectify_corners(params, scan);
        params.mat_width = c.width;
        params.mat_height = c.height;
        params.resolution = c.dpi;
        const std::filesystem::path out = folder.dir / "mat.png";
        params.output_path = rectify_path(out);
        CQB_Image straightened;
        std::string error;
        ASSERT_TRUE(RectifyScannedMat(scan.image, params, &straightened, &error)) << error;
        EXPECT_EQ(straightened.width, static_cast<std::uint32_t>(c.columns));
        EXPECT_EQ(straightened.height, static_cast<std::uint32_t>(c.rows));
        const cv::Mat written = cv::imread(out.string());
        EXPECT_EQ(written.cols, c.columns);
        EXPECT_EQ(written.rows, c.rows);
    }
}

TEST(RectifyScannedMat, TheQuadrilateralFillsTheOutput) {
    // A tilted, perspective quadrilateral; its diagonals cross at its perspective centre.
    RectifyScan scan{{30, 20}, {170, 40}, {20, 150}, {180, 170}, {}};
    draw_rectify_scan(scan, 200, 200);
    // Mark the diagonals' crossing with a dark dot.
    cv::Mat mat;
    ASSERT_TRUE(CopyImageToMat(scan.image, mat));
    const cv::Point2f d1 = scan.br - scan.tl;
    const cv::Point2f d2 = scan.bl - scan.tr;
    const cv::Point2f w = scan.tr - scan.tl;
    const float t = (w.x * d2.y - w.y * d2.x) / (d1.x * d2.y - d1.y * d2.x);
    const cv::Point2f centre = scan.tl + t * d1;
    cv::circle(mat, cv::Point(cvRound(centre.x), cvRound(centre.y)), 2, cv::Scalar(0, 0, 255),
               cv::FILLED);
    ASSERT_TRUE(CopyMatToImage(mat, scan.image));

    CQB_ScanRectifyParams params;
    set_rectify_corners(params, scan);
    params.mat_width = 2;
    params.mat_height = 1;
    params.resolution = 50;  // 100 x 50
    CQB_Image straightened;
    std::string error;
    ASSERT_TRUE(StraightenScannedMat(scan.image, params, straightened, &error)) << error;
    ASSERT_EQ(straightened.width, 100u);
    ASSERT_EQ(straightened.height, 50u);
    cv::Mat result;
    ASSERT_TRUE(CopyImageToMat(straightened, result));
    // The inside is white right up to the edges (a pixel in from them).
    const cv::Point inside[] = {{2, 2}, {97, 2}, {2, 47}, {97, 47}, {50, 2}, {2, 25}, {25, 40}};
    for (const cv::Point& p : inside) {
        EXPECT_GT(result.at<cv::Vec3b>(p)[1], 200) << p;
    }
    // The red dot lands at the centre within a pixel: its red pixels' mean.
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < result.rows; ++y) {
        for (int x = 0; x < result.cols; ++x) {
            const cv::Vec3b& px = result.at<cv::Vec3b>(y, x);
            if (px[2] > 150 && px[1] < 100) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sx / n, 50, 1);
    EXPECT_NEAR(sy / n, 25, 1);
}

TEST(RectifyScannedMat, RefusalsLeaveNoFile) {
    RectifyFolder folder;
    RectifyScan scan{{10, 10}, {90, 10}, {10, 90}, {90, 90}, {}};
    draw_rectify_scan(scan, 100, 100);
    const std::filesystem::path locked = folder.dir / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    const bool root = geteuid() == 0;
    struct Case {
        const char* what;
        std::filesystem::path out;  // empty: no path
        double corners[4][2];
        double width, height, dpi;
        const char* reason;
    };
    const double good[4][2] = {{10, 10}, {90, 10}, {10, 90}, {90, 90}};
    const Case cases[] = {
        {"no output path", {}, {}, 4, 4, 72, "no output path"},
        {"missing folder", folder.dir / "none" / "mat.png", {}, 4, 4, 72, "cannot write"},
        {"unwritable folder", locked / "mat.png", {}, 4, 4, 72, "cannot write"},
        {"unknown extension", folder.dir / "mat.xyz", {}, 4, 4, 72, "encoded"},
        {"three collinear", folder.dir / "mat.png", {{10, 10}, {50, 10}, {10, 90}, {90, 10}},
         4, 4, 72, "quadrilateral"},
        {"crossed order", folder.dir / "mat.png", {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 4,
         4, 72, "quadrilateral"},
        {"all at one point", folder.dir / "mat.png", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 4, 4, 72,
         "quadrilateral"},
        {"too large", folder.dir / "mat.png", {}, 100, 100, 600, "too large"},
        {"zero width", folder.dir / "mat.png", {}, 0, 4, 72, "positive"},
        {"not finite", folder.dir / "mat.png", {}, 4, 4, std::nan(""), "positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (root && std::string(c.what) == "unwritable folder") {
            continue;  // root writes anywhere
        }
        CQB_ScanRectifyParams params;
        const bool has_corners = c.corners[0][0] != 0 || c.corners[0][1] != 0;
        for (int i = 0; i < 4; ++i) {
            params.corners[i][0] = has_corners ? c.corners[i][0] : good[i][0];
            params.corners[i][1] = has_corners ? c.corners[i][1] : good[i][1];
        }
        params.mat_width = c.width;
        params.mat_height = c.height;
        params.resolution = c.dpi;
        if (!c.out.empty()) {
            params.output_path = rectify_path(c.out);
        }
        std::string error;
        EXPECT_FALSE(WarpImageToRectangle(scan.image, params, nullptr, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Nothing was left behind anywhere: no output and no temporary file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.dir)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 0u);
}

TEST(RectifyScannedMat, GreyScansAreStraightenedToo) {
    CQB_Image grey;
    const std::uint32_t side = 40;
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[side * side]);
    for (std::uint32_t i = 0; i < side * side; ++i) {
        pixels[i] = 128;
    }
    tarnix::core::replace_pixels(grey, side, side, 8, side * side, std::move(pixels));
    CQB_ScanRectifyParams params;
    const double corners[4][2] = {{0, 0}, {40, 0}, {0, 40}, {40, 40}};
    std::memcpy(params.corners, corners, sizeof corners);
    params.mat_width = 1;
    params.mat_height = 1;
    params.resolution = 20;
    CQB_Image out;
    ASSERT_TRUE(StraightenScannedMat(grey, params, out, nullptr));
    ASSERT_EQ(out.width, 20u);
    std::uint32_t colour = 0;
    ASSERT_TRUE(out.GetPixel(10, 10, colour));
    EXPECT_EQ(colour, 128u + 128u * 256 + 128u * 65536);
}

}  // namespace
