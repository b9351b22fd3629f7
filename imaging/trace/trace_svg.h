// SVG files of a traced outline tree, upright or flipped for a bitmap read bottom row first.
#pragma once

#include <string>

class CQB_FilePath;
struct potrace_path_s;

// The SVG text of the tree: width and height are the bitmap's pixel size (0 becomes 1), and
// coordinates are multiplied by resolution / 72. Lines end in "\n"; numbers use the C locale.
std::string BuildTraceSvgText(const potrace_path_s* tree, int width, int height,
                              double resolution, bool flipped);

// Writes the upright SVG through a temporary file renamed over `path`, retrying once; 0 when
// written, 4 when not.
int WriteTraceSvg(const CQB_FilePath& path, const potrace_path_s* tree, int width, int height,
                  double resolution);
// Writes the SVG flipped upside down (bitmap row 0 at the bottom); 0 when written, 1 when not.
int WriteTraceSvgFlipped(const CQB_FilePath& path, const potrace_path_s* tree, int width,
                         int height, double resolution);
