// Camera scan analysis in three stages on OpenCV pictures: the sheet's outline, the border marks'
// lines, and the cut area's corners inside the printed frame.
#include "imaging/scan/iscan_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "imaging/scan/image_mat.h"

namespace {

constexpr double kMmPerInch = 25.4;
// The working picture's rows at most, and the outline search picture's rows.
constexpr int kWorkingRows = 1500;
constexpr int kSearchRows = 500;
// Marks lie this close to a border of the straightened sheet.
constexpr float kBorderBand = 100;
// Frame pixels at 72 dots per inch: the corner windows and the middle the corners are measured from.
const cv::Rect kCornerWindows[4] = {
    {14, 144, 73, 73},   // top-left
    {792, 144, 73, 73},  // top-right
    {14, 918, 73, 73},   // bottom-left
    {792, 918, 73, 73},  // bottom-right
};
const cv::Point2f kFrameMiddle{439, 567};
// A vertical column's marks lie within this of its fitted line.
constexpr double kColumnResidual = 3;

int frame_columns(int resolution) {
    return static_cast<int>(std::floor(resolution * CQB_IScanAnalysis::kFrameWidthMm / kMmPerInch));
}

int frame_rows(int resolution) {
    return static_cast<int>(std::floor(resolution * CQB_IScanAnalysis::kFrameHeightMm / kMmPerInch));
}

// The vertices in top-left, top-right, bottom-right, bottom-left order (ties: the first vertex).
std::array<cv::Point2f, 4> order_corners(const std::vector<cv::Point>& polygon, double scale) {
    std::array<cv::Point2f, 4> out;
    std::array<float, 4> key{};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const cv::Point2f p(static_cast<float>(polygon[i].x * scale),
                            static_cast<float>(polygon[i].y * scale));
        const float sum = p.x + p.y;
        const float diff = p.y - p.x;
        if (i == 0) {
            out.fill(p);
            key = {sum, diff, sum, diff};
            continue;
        }
        if (sum < key[0]) {
            out[0] = p, key[0] = sum;
        }
        if (diff < key[1]) {
            out[1] = p, key[1] = diff;
        }
        if (sum > key[2]) {
            out[2] = p, key[2] = sum;
        }
        if (diff > key[3]) {
            out[3] = p, key[3] = diff;
        }
    }
    return out;
}

double distance(cv::Point2f a, cv::Point2f b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

cv::Point nearest_pixel(float x, float y) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Keeps the marks within `tolerance` of the first one across the list's direction, in order.
void keep_aligned(std::vector<cv::Point2f>& marks, bool vertical, float tolerance) {
    std::stable_sort(marks.begin(), marks.end(), [vertical](cv::Point2f a, cv::Point2f b) {
        return vertical ? a.y < b.y : a.x < b.x;
    });
    if (marks.empty()) {
        return;
    }
    const cv::Point2f first = marks.front();
    std::vector<cv::Point2f> kept;
    for (const cv::Point2f& m : marks) {
        if (std::fabs(vertical ? m.x - first.x : m.y - first.y) < tolerance) {
            kept.push_back(m);
        }
    }
    marks = std::move(kept);
}

// A column of marks as x = a·y + b, drawn across the sheet; true when every mark lies on it.
bool fit_column(std::vector<cv::Point2f>& marks, std::size_t fewest, std::size_t most,
                cv::Mat& sheet) {
    keep_aligned(marks, true, 15);
    std::vector<cv::Point2f> turned;
    for (const cv::Point2f& m : marks) {
        turned.emplace_back(m.y, m.x);
    }
    double a = 0, b = 0, r = 0;
    if (!FitLineLeastSquares(turned, a, b, r) || marks.size() < fewest || marks.size() > most) {
        return false;
    }
    for (const cv::Point2f& m : marks) {
        if (std::fabs(m.x - (a * m.y + b)) >= kColumnResidual) {
            return false;
        }
    }
    const auto h = static_cast<float>(sheet.rows);
    cv::line(sheet, nearest_pixel(static_cast<float>(b), 0),
             nearest_pixel(static_cast<float>(a) * h + static_cast<float>(b), h), cv::Scalar(0), 1,
             cv::LINE_8);
    return true;
}

// A row of marks as y = a·x + b with exactly `count` marks, drawn across the sheet.
bool fit_row(std::vector<cv::Point2f>& marks, std::size_t count, cv::Mat& sheet) {
    keep_aligned(marks, false, 10);
    double a = 0, b = 0, r = 0;
    if (!FitLineLeastSquares(marks, a, b, r) || marks.size() != count) {
        return false;
    }
    const auto w = static_cast<float>(sheet.cols);
    cv::line(sheet, nearest_pixel(0, static_cast<float>(b)),
             nearest_pixel(w, static_cast<float>(a) * w + static_cast<float>(b)), cv::Scalar(0), 1,
             cv::LINE_8);
    return true;
}

// Runs one stage; whatever OpenCV throws fails the stage instead of leaving the worker.
template <typename Stage>
bool run_stage(CQB_IScanAnalysis& analysis, int number, const char* name, Stage&& stage) {
    bool ok = false;
    try {
        ok = stage();
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        analysis.failed_stage = number;
        analysis.error = name;
    }
    return ok;
}

}  // namespace

bool FitLineLeastSquares(const std::vector<cv::Point2f>& points, double& a, double& b, double& r) {
    const double n = static_cast<double>(points.size());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (const cv::Point2f& p : points) {
        sx += p.x;
        sy += p.y;
        sxx += double(p.x) * p.x;
        syy += double(p.y) * p.y;
        sxy += double(p.x) * p.y;
    }
    const double dx = n * sxx - sx * sx;
    if (points.empty() || dx == 0) {
        a = b = r = 0;
        return false;
    }
    a = (n * sxy - sx * sy) / dx;
    b = (sy - a * sx) / n;
    const double dy = n * syy - sy * sy;
    r = dy > 0 ? (n * sxy - sx * sy) / std::sqrt(dx * dy) : 0;
    return true;
}

int CQB_IScanAnalysis::ChooseOutline(const std::vector<std::vector<cv::Point>>& contours,
                                     std::vector<cv::Point>& polygon) {
    int chosen = -1;
    double best_area = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        std::vector<cv::Point> approximated;
        cv::approxPolyDP(contours[i], approximated, 0.02 * cv::arcLength(contours[i], true), true);
        const double area = std::fabs(cv::contourArea(contours[i]));
        if (area >= 10 && approximated.size() == 4 && area > best_area) {
            best_area = area;
            chosen = static_cast<int>(i);
            polygon = std::move(approximated);
        }
    }
    return chosen;
}

bool CQB_IScanAnalysis::FindSheet(const cv::Mat& photograph, cv::Mat& sheet) {
    cv::Mat gray;
    cv::cvtColor(photograph, gray, cv::COLOR_BGR2GRAY);
    photo_scale = 1;
    cv::Mat working = gray;
    if (gray.rows > kWorkingRows) {
        photo_scale = gray.rows / double(kWorkingRows);
        cv::resize(gray, working,
                   cv::Size(static_cast<int>(std::floor(gray.cols / photo_scale + 0.5)), kWorkingRows),
                   0, 0, cv::INTER_LINEAR);
    }
    search_scale = working.rows / double(kSearchRows);
    cv::Mat search;
    cv::resize(working, search,
               cv::Size(static_cast<int>(std::floor(working.cols / search_scale + 0.5)),
                        static_cast<int>(std::floor(working.rows / search_scale + 0.5))),
               0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(search, search, cv::Size(5, 5), 0, 0, cv::BORDER_REFLECT_101);
    cv::Mat edges;
    cv::Canny(search, edges, 30, 50, 3, false);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<cv::Point> candidate;
    if (ChooseOutline(contours, candidate) < 0) {
        return false;
    }
    const std::array<cv::Point2f, 4> c = order_corners(candidate, search_scale);
    const double width = std::max(distance(c[2], c[3]), distance(c[1], c[0]));
    const double height = std::max(distance(c[1], c[2]), distance(c[0], c[3]));
    if (width < 1 || height < 1) {
        return false;
    }
    const auto rectangle = [](double w, double h) {
        return std::array<cv::Point2f, 4>{cv::Point2f(0, 0), cv::Point2f(float(w), 0),
                                          cv::Point2f(float(w), float(h)), cv::Point2f(0, float(h))};
    };
    const std::array<cv::Point2f, 4> target = rectangle(width, height);
    const cv::Mat straighten = cv::getPerspectiveTransform(c.data(), target.data());
    cv::warpPerspective(working, sheet, straighten,
                        cv::Size(static_cast<int>(width), static_cast<int>(height)), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(0));

    std::array<cv::Point2f, 4> full = c;
    for (cv::Point2f& p : full) {
        p *= static_cast<float>(photo_scale);
    }
    const std::array<cv::Point2f, 4> full_target =
        rectangle(width * photo_scale, height * photo_scale);
    sheet_matrix = cv::getPerspectiveTransform(full.data(), full_target.data());
    return true;
}

void CQB_IScanAnalysis::SortMark(cv::Point2f centre, int width, int height) {
    if (centre.x < kBorderBand) {
        left_marks.push_back(centre);
    } else if (centre.x > width - kBorderBand) {
        right_marks.push_back(centre);
    }
    if (centre.y < kBorderBand) {
        top_marks.push_back(centre);
    } else if (centre.y > height - kBorderBand) {
        bottom_marks.push_back(centre);
    }
}

bool CQB_IScanAnalysis::FindMarkLines(cv::Mat& sheet) {
    if (sheet.empty()) {
        return false;
    }
    cv::Mat marks;
    cv::threshold(sheet, marks, 128, 255, cv::THRESH_BINARY);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 1));
    cv::morphologyEx(marks, marks, cv::MORPH_OPEN, element, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT);
    cv::morphologyEx(marks, marks, cv::MORPH_CLOSE, element, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT);
    cv::threshold(marks, marks, 128, 255, cv::THRESH_BINARY_INV);

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(marks, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    for (const auto& contour : contours) {
        if (std::fabs(cv::contourArea(contour)) < 20) {
            continue;
        }
        std::vector<cv::Point> polygon;
        cv::approxPolyDP(contour, polygon, 0.1 * cv::arcLength(contour, true), true);
        if (polygon.size() != 4 || !cv::isContourConvex(polygon)) {
            continue;
        }
        const cv::Moments m = cv::moments(contour);
        if (m.m00 == 0) {
            continue;
        }
        SortMark(cv::Point2f(static_cast<float>(m.m10 / m.m00), static_cast<float>(m.m01 / m.m00)),
                 sheet.cols, sheet.rows);
    }
    return fit_column(left_marks, 3, 4, sheet) && fit_column(right_marks, 3, 3, sheet) &&
           fit_row(top_marks, 4, sheet) && fit_row(bottom_marks, 3, sheet);
}

bool CQB_IScanAnalysis::ChooseWindowCorners(const std::vector<cv::Point2f>& corners) {
    cv::Point2f* chosen[4] = {&corner_top_left, &corner_top_right, &corner_bottom_left,
                              &corner_bottom_right};
    double best[4] = {-1, -1, -1, -1};
    for (const cv::Point2f& p : corners) {
        for (int w = 0; w < 4; ++w) {
            const cv::Rect& window = kCornerWindows[w];
            if (p.x < window.x || p.x > window.x + window.width - 1 || p.y < window.y ||
                p.y > window.y + window.height - 1) {
                continue;
            }
            const double d = distance(p, kFrameMiddle);
            if (d > best[w]) {
                best[w] = d;
                *chosen[w] = p;
            }
        }
    }
    return std::all_of(std::begin(best), std::end(best), [](double d) { return d >= 0; });
}

bool CQB_IScanAnalysis::SetCutRectangles() {
    const float width = corner_bottom_right.x - corner_bottom_left.x;
    const float height = corner_bottom_right.y - corner_top_right.y;
    crop = cv::Rect(static_cast<int>(corner_bottom_left.x), static_cast<int>(corner_top_right.y),
                    static_cast<int>(width), static_cast<int>(height));
    const double m = 10 * 72 / kMmPerInch;
    cut = cv::Rect(static_cast<int>(crop.x + m), static_cast<int>(crop.y + m),
                   static_cast<int>(crop.width - m - m), static_cast<int>(crop.height - m - m));
    const cv::Rect frame(0, 0, frame_columns(72), frame_rows(72));
    const auto inside = [&frame](const cv::Rect& r) {
        return r.width > 0 && r.height > 0 && (r & frame) == r;
    };
    return inside(crop) && inside(cut);
}

bool CQB_IScanAnalysis::FindCutArea(const cv::Mat& sheet) {
    if (left_marks.empty() || right_marks.size() < 3 || bottom_marks.empty()) {
        return false;
    }
    const std::array<cv::Point2f, 4> source = {left_marks[0], right_marks[0], right_marks[2],
                                               bottom_marks[0]};
    const auto frame_corners = [](float w, float h) {
        return std::array<cv::Point2f, 4>{cv::Point2f(0, 0), cv::Point2f(w, 0), cv::Point2f(w, h),
                                          cv::Point2f(0, h)};
    };
    const std::array<cv::Point2f, 4> target = frame_corners(870.2362f, 1054.4882f);
    frame_matrix = cv::getPerspectiveTransform(source.data(), target.data());
    cv::Mat frame;
    cv::warpPerspective(sheet, frame, frame_matrix, cv::Size(870, 1054), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(0));

    cv::Mat mask = cv::Mat::zeros(frame.size(), CV_8UC1);
    for (const cv::Rect& window : kCornerWindows) {
        cv::rectangle(mask, window, cv::Scalar(255), cv::FILLED);
    }
    std::vector<cv::Point2f> corners;
    cv::goodFeaturesToTrack(frame, corners, 40, 0.1, 5 * 72 / kMmPerInch, mask, 3, false);
    if (!ChooseWindowCorners(corners) || !SetCutRectangles()) {
        return false;
    }

    std::array<cv::Point2f, 4> full = source;
    for (cv::Point2f& p : full) {
        p *= static_cast<float>(photo_scale);
    }
    const auto w = static_cast<float>(output_resolution * kFrameWidthMm / kMmPerInch);
    const auto h = static_cast<float>(output_resolution * kFrameHeightMm / kMmPerInch);
    const std::array<cv::Point2f, 4> full_target = frame_corners(w, h);
    frame_matrix = cv::getPerspectiveTransform(full.data(), full_target.data());
    const double k = output_resolution / 72.0;
    const auto scaled = [k](const cv::Rect& r) {
        return cv::Rect(static_cast<int>(r.x * k), static_cast<int>(r.y * k),
                        static_cast<int>(r.width * k), static_cast<int>(r.height * k));
    };
    crop = scaled(crop);
    cut = scaled(cut);
    return true;
}

bool ProcessIScanImage(CQB_IScanAnalysis& analysis, const CQB_Image& photograph) {
    if (photograph.width > CQB_IScanAnalysis::kMaxPhotoSide ||
        photograph.height > CQB_IScanAnalysis::kMaxPhotoSide ||
        std::int64_t(photograph.width) * photograph.height > CQB_IScanAnalysis::kMaxPhotoPixels) {
        analysis.error = "photograph too large";
        return false;
    }
    cv::Mat photo;
    bool copied = false;
    try {
        copied = CopyImageToMat(photograph, photo);
    } catch (const std::exception&) {
        copied = false;
    }
    if (!copied) {
        analysis.error = "no photograph";
        return false;
    }
    analysis.output_resolution = 72;
    cv::Mat sheet;
    if (!run_stage(analysis, 1, "sheet outline", [&] { return analysis.FindSheet(photo, sheet); }) ||
        !run_stage(analysis, 2, "mark lines", [&] { return analysis.FindMarkLines(sheet); }) ||
        !run_stage(analysis, 3, "cut area", [&] { return analysis.FindCutArea(sheet); })) {
        return false;
    }
    return run_stage(analysis, 4, "cut-out", [&] {
        // The straightened photograph keeps the whole sheet even when it is wider than the photo.
        const cv::Size straight_size(
            std::max(photo.cols, static_cast<int>(std::ceil(sheet.cols * analysis.photo_scale))),
            std::max(photo.rows, static_cast<int>(std::ceil(sheet.rows * analysis.photo_scale))));
        cv::Mat straight;
        cv::warpPerspective(photo, straight, analysis.sheet_matrix, straight_size, cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0));
        cv::Mat frame;
        const int resolution = analysis.output_resolution;
        cv::warpPerspective(straight, frame, analysis.frame_matrix,
                            cv::Size(frame_columns(resolution), frame_rows(resolution)),
                            cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0));
        if ((analysis.cut & cv::Rect(0, 0, frame.cols, frame.rows)) != analysis.cut) {
            return false;
        }
        auto image = std::make_unique<CQB_Image>();
        if (!CopyMatToImage(frame(analysis.cut), *image)) {
            return false;
        }
        image->resolution_x = image->resolution_y = resolution;
        analysis.cut_out = std::move(image);
        return true;
    });
}

std::unique_ptr<CQB_VemoObjectGroup> MakeIScanGroup(const CQB_IScanAnalysis& analysis) {
    if (!analysis.cut_out) {
        return nullptr;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(*analysis.cut_out, IMAGE_KEEP_COPIES);
    const double side = CQB_IScanAnalysis::kCutSideMm / kMmPerInch;
    // Square whatever the crop's proportions: the cut area on the mat is square.
    const bool keep_aspect = image->keep_aspect_ratio;
    image->keep_aspect_ratio = false;
    image->SetSize(side, side);
    image->keep_aspect_ratio = keep_aspect;
    CQB_VemoObjectImage* placed = image.get();
    if (!group->AdoptChild(std::move(image))) {
        return nullptr;
    }
    group->SetPosition(0, 0);
    placed->SetPosition(CQB_IScanAnalysis::kCutLeftMm / kMmPerInch,
                        CQB_IScanAnalysis::kCutTopMm / kMmPerInch);
    group->UpdateBounds();
    return group;
}
