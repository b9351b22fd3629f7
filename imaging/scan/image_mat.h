// Copies between the program's raster images and OpenCV's blue-green-red matrices.
#pragma once

#include <opencv2/core.hpp>

class CQB_Image;

// Recreates `out` with the image's rows and columns and three 8-bit channels, each pixel's first
// three bytes reversed (the alpha byte of a 32-bit image is dropped). False for an image that is
// empty, not 24 or 32 bits per pixel, or whose buffer is shorter than its pixels.
bool CopyImageToMat(const CQB_Image& image, cv::Mat& out);
// The inverse: a 24-bit image of a three-channel 8-bit matrix; false when it is empty or not so.
bool CopyMatToImage(const cv::Mat& mat, CQB_Image& out);
