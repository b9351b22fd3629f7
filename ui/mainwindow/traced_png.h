// Tracing a picture along its opaque pixels: the mask the tracer reads and the outline it gives,
// in drawing units.
#pragma once

#include <memory>

class CQB_Image;
class CQB_VemoObjectShape;

namespace tarnix::ui {

// A mask byte above this (alpha under 135) counts as transparent.
inline constexpr int kTracedPngMaskLimit = 120;

// An 8-bit mask of the picture: 255 - alpha where that is at most the limit (dark, traced),
// else 255; a picture without alpha is opaque everywhere (all 0). False when the picture has
// no usable pixels.
bool MakeTracedPngMask(const CQB_Image& picture, CQB_Image& mask);

// The outline of the mask's dark pixels with the mask's top-left pixel at the origin, scaled
// from pixels to drawing units by 96 / resolution. Traced in memory, so traces running at once
// share no file. Null when nothing could be traced.
std::unique_ptr<CQB_VemoObjectShape> TraceMaskOutline(const CQB_Image& mask, double resolution_x,
                                                      double resolution_y);

}  // namespace tarnix::ui
