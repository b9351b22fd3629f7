// Straightening a scanned mat: four corners of the sheet mapped onto an upright picture of the
// mat's size.
#pragma once

#include <memory>
#include <string>

#include "core/files/file_path.h"

class CQB_Image;

struct CQB_ScanRectifyParams {
    // Pixels of the scan, in the order top-left, top-right, bottom-left, bottom-right.
    double corners[4][2] = {};
    double mat_width = 0;   // inches
    double mat_height = 0;  // inches
    std::unique_ptr<CQB_FilePath> output_path;  // none: nothing is written
    double resolution = 72;                     // dots per inch of the output
};

// Outputs beyond these are refused before anything is allocated.
constexpr int kMaxRectifiedSide = 32767;
constexpr long long kMaxRectifiedPixels = 1LL << 28;

// Warps the scan so that the corners become those of a (resolution x mat width) by (resolution
// x mat height) picture, bilinear with a black border. False with a reason for a size out of
// range, corners that do not make a convex quadrilateral in their order, or a failed warp.
bool StraightenScannedMat(const CQB_Image& scan, const CQB_ScanRectifyParams& params,
                          CQB_Image& straightened, std::string* error);

// The straightened picture written to the output path (encoded by its extension, then put in
// place whole); false without a path or when anything fails, leaving no partial file. With a
// path the picture also goes to `straightened` when given; callers without a file use
// StraightenScannedMat.
bool RectifyScannedMat(const CQB_Image& scan, const CQB_ScanRectifyParams& params,
                       CQB_Image* straightened = nullptr, std::string* error = nullptr);

// The scan-and-cut dialog's name for the same operation.
inline bool WarpImageToRectangle(const CQB_Image& scan, const CQB_ScanRectifyParams& params,
                                 CQB_Image* straightened = nullptr, std::string* error = nullptr) {
    return RectifyScannedMat(scan, params, straightened, error);
}
