// Synthetic photographs of the printed scanning sheet for the camera scan tests and benchmark.
#pragma once

#include <cmath>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace iscan_sheet {

// The paper reaches this far past the printed frame on every side.
inline constexpr double kMarginMm = 10;
inline constexpr double kPaperWidthMm = 307 + 2 * kMarginMm;
inline constexpr double kPaperHeightMm = 372 + 2 * kMarginMm;
inline constexpr double kMarkMm = 6;
inline constexpr double kCornerMarkMm = 8;
// The cut area's corners in frame millimetres: left, top, right, bottom.
inline constexpr double kCutLeftMm = 10, kCutTopMm = 60, kCutRightMm = 297, kCutBottomMm = 340;

struct Layout {
    // Mark centres along each border, in frame millimetres along it.
    std::vector<double> left{0, 124, 248, 372};
    std::vector<double> right{0, 186, 372};
    std::vector<double> top{0, 102, 204, 307};
    std::vector<double> bottom{0, 153, 307};
    bool corner_marks = true;
};

// The colour (blue, green, red) printed at a frame position inside the cut area: four light
// quarters, all lighter than the marks' threshold.
inline cv::Vec3b cut_area_colour(double x_mm, double y_mm) {
    const bool right = x_mm >= (kCutLeftMm + kCutRightMm) / 2;
    const bool lower = y_mm >= (kCutTopMm + kCutBottomMm) / 2;
    static const cv::Vec3b quarters[4] = {
        {160, 200, 250}, {250, 210, 170}, {180, 245, 190}, {235, 235, 235}};
    return quarters[(lower ? 2 : 0) + (right ? 1 : 0)];
}

// The flat sheet, paper white, at `px_per_mm`, three channels.
inline cv::Mat draw_paper(double px_per_mm, const Layout& layout = Layout()) {
    const auto px = [px_per_mm](double mm) { return mm * px_per_mm; };
    cv::Mat paper(static_cast<int>(std::lround(px(kPaperHeightMm))),
                  static_cast<int>(std::lround(px(kPaperWidthMm))), CV_8UC3,
                  cv::Scalar(245, 245, 245));
    const auto fill_mm = [&](double x0, double y0, double x1, double y1, cv::Vec3b colour) {
        const cv::Point a(static_cast<int>(std::lround(px(x0 + kMarginMm))),
                          static_cast<int>(std::lround(px(y0 + kMarginMm))));
        const cv::Point b(static_cast<int>(std::lround(px(x1 + kMarginMm))) - 1,
                          static_cast<int>(std::lround(px(y1 + kMarginMm))) - 1);
        cv::rectangle(paper, a, b, cv::Scalar(colour[0], colour[1], colour[2]), cv::FILLED);
    };
    const double mid_x = (kCutLeftMm + kCutRightMm) / 2;
    const double mid_y = (kCutTopMm + kCutBottomMm) / 2;
    fill_mm(kCutLeftMm, kCutTopMm, mid_x, mid_y, cut_area_colour(kCutLeftMm, kCutTopMm));
    fill_mm(mid_x, kCutTopMm, kCutRightMm, mid_y, cut_area_colour(kCutRightMm, kCutTopMm));
    fill_mm(kCutLeftMm, mid_y, mid_x, kCutBottomMm, cut_area_colour(kCutLeftMm, kCutBottomMm));
    fill_mm(mid_x, mid_y, kCutRightMm, kCutBottomMm, cut_area_colour(kCutRightMm, kCutBottomMm));
    const cv::Vec3b ink(20, 20, 20);
    const double h = kMarkMm / 2;
    for (double y : layout.left) {
        fill_mm(-h, y - h, h, y + h, ink);
    }
    for (double y : layout.right) {
        fill_mm(307 - h, y - h, 307 + h, y + h, ink);
    }
    for (double x : layout.top) {
        fill_mm(x - h, -h, x + h, h, ink);
    }
    for (double x : layout.bottom) {
        fill_mm(x - h, 372 - h, x + h, 372 + h, ink);
    }
    if (layout.corner_marks) {
        const double c = kCornerMarkMm;
        fill_mm(kCutLeftMm, kCutTopMm, kCutLeftMm + c, kCutTopMm + c, ink);
        fill_mm(kCutRightMm - c, kCutTopMm, kCutRightMm, kCutTopMm + c, ink);
        fill_mm(kCutLeftMm, kCutBottomMm - c, kCutLeftMm + c, kCutBottomMm, ink);
        fill_mm(kCutRightMm - c, kCutBottomMm - c, kCutRightMm, kCutBottomMm, ink);
    }
    return paper;
}

// Where the paper's corners land in the photograph: a perspective view, turned by `degrees`,
// filling about `fill` of the photograph's height.
inline cv::Mat paper_to_photo(const cv::Size& paper, const cv::Size& photo, double degrees,
                              double fill = 0.8) {
    const double scale = fill * photo.height / paper.height;
    const double w = paper.width * scale, hgt = paper.height * scale;
    const double cx = photo.width / 2.0, cy = photo.height / 2.0;
    const double t = degrees * CV_PI / 180;
    // The top edge seen a little narrower than the bottom one.
    const double pinch = 0.04 * w;
    const cv::Point2f corners[4] = {{float(-w / 2 + pinch), float(-hgt / 2)},
                                    {float(w / 2 - pinch), float(-hgt / 2)},
                                    {float(w / 2), float(hgt / 2)},
                                    {float(-w / 2), float(hgt / 2)}};
    cv::Point2f target[4];
    for (int i = 0; i < 4; ++i) {
        target[i] = cv::Point2f(float(cx + corners[i].x * std::cos(t) - corners[i].y * std::sin(t)),
                                float(cy + corners[i].x * std::sin(t) + corners[i].y * std::cos(t)));
    }
    const cv::Point2f source[4] = {{0, 0},
                                   {float(paper.width), 0},
                                   {float(paper.width), float(paper.height)},
                                   {0, float(paper.height)}};
    return cv::getPerspectiveTransform(source, target);
}

// A photograph of the sheet on a dark mat; `matrix` gets the paper-to-photo map.
inline cv::Mat photograph(const cv::Size& size, double degrees, double px_per_mm, cv::Mat* matrix,
                          const Layout& layout = Layout()) {
    const cv::Mat paper = draw_paper(px_per_mm, layout);
    const cv::Mat m = paper_to_photo(paper.size(), size, degrees);
    cv::Mat photo;
    cv::warpPerspective(paper, photo, m, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(40, 45, 35));
    if (matrix != nullptr) {
        *matrix = m;
    }
    return photo;
}

}  // namespace iscan_sheet
