// Camera scan analysis: a photographed scanning sheet found, straightened and its cut area taken
// out at its true size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

class CQB_Image;
class CQB_VemoObjectGroup;

// Fits y = a·x + b through the points by least squares with Pearson's r of x and y. When
// n·Σx² − (Σx)² is 0 it gives a = b = r = 0 and false; r is 0 when all y are equal.
bool FitLineLeastSquares(const std::vector<cv::Point2f>& points, double& a, double& b, double& r);

// One photograph's analysis; used once, by one thread.
struct CQB_IScanAnalysis {
    // The printed frame the four corner marks span, and the mat's cut area placed on the page.
    static constexpr double kFrameWidthMm = 307;
    static constexpr double kFrameHeightMm = 372;
    static constexpr double kCutSideMm = 263;
    static constexpr double kCutLeftMm = 20;
    static constexpr double kCutTopMm = 20;
    // Photographs beyond these are refused before anything is allocated.
    static constexpr int kMaxPhotoSide = 16384;
    static constexpr std::int64_t kMaxPhotoPixels = std::int64_t(1) << 28;

    std::int32_t output_resolution = 0;
    cv::Mat sheet_matrix;  // photograph → straightened sheet at photograph scale
    cv::Mat frame_matrix;  // straightened sheet → frame at the output resolution
    std::vector<cv::Point2f> left_marks, right_marks, top_marks, bottom_marks;
    cv::Point2f corner_top_left, corner_top_right, corner_bottom_left, corner_bottom_right;
    cv::Rect crop;
    cv::Rect cut;
    double search_scale = 0;
    double photo_scale = 0;

    // 0 after success; otherwise the stage that failed (1 to 3; 0 with an error before them)
    // and why.
    int failed_stage = 0;
    std::string error;
    // The straightened cut area (24 bits per pixel) once every stage succeeded.
    std::unique_ptr<CQB_Image> cut_out;

    // Stage 1: the largest four-cornered outline straightened into `sheet` (gray).
    bool FindSheet(const cv::Mat& photograph, cv::Mat& sheet);
    // Stage 2: the border marks sorted into their lists, one line drawn through each list.
    bool FindMarkLines(cv::Mat& sheet);
    // Stage 3: the frame matrix and the cut area's corners in the four corner windows.
    bool FindCutArea(const cv::Mat& sheet);

    // Parts of the stages, open to tests.
    // The index of the largest four-cornered outline of at least 10 square pixels (of equal
    // areas the first), its polygon in `polygon`; -1 without one.
    static int ChooseOutline(const std::vector<std::vector<cv::Point>>& contours,
                             std::vector<cv::Point>& polygon);
    // Puts a mark centre into the vertical and horizontal list it is near, if any.
    void SortMark(cv::Point2f centre, int width, int height);
    // Keeps, in each corner window, the detected corner farthest from the frame's middle; false
    // when a window has none.
    bool ChooseWindowCorners(const std::vector<cv::Point2f>& corners);
    // The crop and cut rectangles from the four corners; false when either leaves the frame.
    bool SetCutRectangles();
};

// Runs the three stages on the photograph and warps its cut area out into the record's cut-out.
bool ProcessIScanImage(CQB_IScanAnalysis& analysis, const CQB_Image& photograph);

// The scan's objects: a new group holding one image object of the cut-out, 263 mm square at
// 20 mm, 20 mm. Null without a cut-out. Builds objects: call it on the UI thread.
std::unique_ptr<CQB_VemoObjectGroup> MakeIScanGroup(const CQB_IScanAnalysis& analysis);
