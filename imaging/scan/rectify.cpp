// Straightening a scanned mat with OpenCV's perspective warp.
#include "imaging/scan/rectify.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <vector>

#include "core/draw/image.h"
#include "imaging/scan/image_mat.h"
#include "platform/sys/atomic_file.h"

namespace {

void set_rectify_error(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

// Grey scans come as 8 bits; the warp takes three channels like every other scan.
bool scan_to_bgr(const CQB_Image& scan, cv::Mat& out) {
    if (scan.bits_per_pixel != 8) {
        return CopyImageToMat(scan, out);
    }
    if (scan.width == 0 || scan.height == 0 || !scan.pixels || scan.width > kMaxRectifiedSide ||
        scan.height > kMaxRectifiedSide ||
        static_cast<std::uint64_t>(scan.byte_size) <
            static_cast<std::uint64_t>(scan.width) * scan.height) {
        return false;
    }
    out.create(static_cast<int>(scan.height), static_cast<int>(scan.width), CV_8UC3);
    for (int y = 0; y < out.rows; ++y) {
        auto* dst = out.ptr<std::uint8_t>(y);
        for (int x = 0; x < out.cols; ++x, dst += 3) {
            std::uint32_t colour = 0;
            scan.GetPixel(x, y, colour);  // red + green·256 + blue·65536, palette or grey
            dst[0] = static_cast<std::uint8_t>(colour >> 16);
            dst[1] = static_cast<std::uint8_t>(colour >> 8);
            dst[2] = static_cast<std::uint8_t>(colour);
        }
    }
    return true;
}

// True when the points, taken in turn, turn the same way at every corner by more than a
// sliver: no three collinear and no crossed order.
bool is_convex_quadrilateral(const std::vector<cv::Point2d>& quad) {
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        area += quad[i].cross(quad[(i + 1) % 4]);
    }
    area = std::fabs(area) / 2;
    if (!(area > 1e-9)) {
        return false;
    }
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a = quad[(i + 1) % 4] - quad[i];
        const cv::Point2d b = quad[(i + 2) % 4] - quad[(i + 1) % 4];
        const double turn = a.cross(b);
        // A corner's triangle must hold a fair share of the area, or its three points are
        // collinear for any practical purpose.
        if (std::fabs(turn) / 2 < area * 1e-6) {
            return false;
        }
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

}  // namespace

bool StraightenScannedMat(const CQB_Image& scan, const CQB_ScanRectifyParams& params,
                          CQB_Image& straightened, std::string* error) {
    const double dpi = params.resolution;
    if (!std::isfinite(dpi) || !std::isfinite(params.mat_width) ||
        !std::isfinite(params.mat_height) || dpi <= 0 || params.mat_width <= 0 ||
        params.mat_height <= 0) {
        set_rectify_error(error, "the mat size and resolution must be positive");
        return false;
    }
    const double cols = std::floor(dpi * params.mat_width);
    const double rows = std::floor(dpi * params.mat_height);
    if (cols < 1 || rows < 1) {
        set_rectify_error(error, "the straightened picture would be empty");
        return false;
    }
    if (cols > kMaxRectifiedSide || rows > kMaxRectifiedSide ||
        cols * rows > static_cast<double>(kMaxRectifiedPixels)) {
        set_rectify_error(error, "the straightened picture of " + std::to_string(long(cols)) +
                                     " x " + std::to_string(long(rows)) +
                                     " pixels is too large");
        return false;
    }
    for (const auto& corner : params.corners) {
        if (!std::isfinite(corner[0]) || !std::isfinite(corner[1]) ||
            std::fabs(corner[0]) > 1e7 || std::fabs(corner[1]) > 1e7) {
            set_rectify_error(error, "a corner is out of range");
            return false;
        }
    }
    // Around the outline: top-left, top-right, bottom-right, bottom-left.
    const std::vector<cv::Point2d> quad = {
        {params.corners[0][0], params.corners[0][1]},
        {params.corners[1][0], params.corners[1][1]},
        {params.corners[3][0], params.corners[3][1]},
        {params.corners[2][0], params.corners[2][1]}};
    if (!is_convex_quadrilateral(quad)) {
        set_rectify_error(error, "the corners do not make a quadrilateral in the order "
                                 "top-left, top-right, bottom-left, bottom-right");
        return false;
    }
    try {
        cv::Mat source;
        if (!scan_to_bgr(scan, source)) {
            set_rectify_error(error, "the scan has no pixels that can be read");
            return false;
        }
        const float w = static_cast<float>(cols);
        const float h = static_cast<float>(rows);
        const cv::Point2f from[4] = {quad[0], quad[1], quad[2], quad[3]};
        const cv::Point2f to[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const cv::Mat transform = cv::getPerspectiveTransform(from, to);
        if (transform.empty() || !cv::checkRange(transform) ||
            std::fabs(cv::determinant(transform)) < 1e-12) {
            set_rectify_error(error, "the corners give no usable perspective");
            return false;
        }
        cv::Mat warped(static_cast<int>(rows), static_cast<int>(cols), CV_8UC3, cv::Scalar::all(0));
        cv::warpPerspective(source, warped, transform, warped.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar::all(0));
        if (!CopyMatToImage(warped, straightened)) {
            set_rectify_error(error, "no memory for the straightened picture");
            return false;
        }
    } catch (const cv::Exception& e) {
        set_rectify_error(error, std::string("the warp failed: ") + e.what());
        return false;
    } catch (const std::exception&) {
        set_rectify_error(error, "no memory for the straightened picture");
        return false;
    }
    straightened.resolution_x = dpi;
    straightened.resolution_y = dpi;
    return true;
}

bool RectifyScannedMat(const CQB_Image& scan, const CQB_ScanRectifyParams& params,
                       CQB_Image* straightened, std::string* error) {
    const std::string path = params.output_path ? params.output_path->GetPathUtf8() : "";
    if (path.empty()) {
        set_rectify_error(error, "no output path");
        return false;
    }
    CQB_Image local;
    CQB_Image& out = straightened ? *straightened : local;
    if (!StraightenScannedMat(scan, params, out, error)) {
        return false;
    }
    try {
        cv::Mat mat;
        std::vector<std::uint8_t> bytes;
        const std::string extension = std::filesystem::path(path).extension().string();
        if (!CopyImageToMat(out, mat) || extension.empty() || !cv::imencode(extension, mat, bytes)) {
            set_rectify_error(error, "the picture could not be encoded as " +
                                         (extension.empty() ? std::string("(no extension)")
                                                            : extension));
            return false;
        }
        if (!tarnix::platform::replace_file_atomically(path, bytes.data(), bytes.size())) {
            set_rectify_error(error, "cannot write " + path);
            return false;
        }
    } catch (const cv::Exception&) {
        set_rectify_error(error, "the picture could not be encoded for " + path);
        return false;
    } catch (const std::exception&) {
        set_rectify_error(error, "cannot write " + path);
        return false;
    }
    return true;
}
