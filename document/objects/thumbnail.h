// The layers panel's icon of an object, and the painter that draws objects into it.
#pragma once

#include <functional>
#include <vector>

class CQB_DrawContext;
class CQB_VemoObject;

namespace tarnix::document {

inline constexpr int kThumbnailSize = 26;

// Draws a list of objects fitted into the rectangle (left, top, right, bottom) with the
// thumbnail drawing options. Without one installed the icon is drawn through a preview list.
using ThumbnailPainter =
    std::function<void(CQB_DrawContext& context, const std::vector<CQB_VemoObject*>& objects,
                       int left, int top, int right, int bottom)>;
void set_thumbnail_painter(ThumbnailPainter painter);

}  // namespace tarnix::document
