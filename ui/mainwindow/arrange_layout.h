// The rectangles and counts of the arrange commands, apart from any window: the cut area and
// the media as the design lies on the mat, the Auto Fit box and the Paste (Auto Fill) grid.
// Lengths are inches.
#pragma once

#include <cstddef>
#include <vector>

#include "document/page/copy_list.h"
#include "document/page/selection_transforms.h"

class CQB_VemoDocument;
class CQB_VemoObject;

namespace tarnix::ui {

using tarnix::document::DisplayRect;

// Auto Fit keeps this far inside the cut area on each side.
inline constexpr double kAutoFitInset = 0.0625;
// The gaps of the auto-fill grid, and the most copies one fill makes.
inline constexpr double kAutoFillSpacing = 0.1;
inline constexpr double kMaxAutoFillCopies = 10000;

// The document keeps its cut area and media in landscape terms; a portrait design sees them
// with the sides exchanged.
DisplayRect DesignCutArea(const CQB_VemoDocument& document);
// From (0, 0) to the media's width and height.
DisplayRect DesignMediaArea(const CQB_VemoDocument& document);
// The box Auto Fit scales the selection into and places it at.
DisplayRect AutoFitBox(const CQB_VemoDocument& document);

// The size one auto-fill cell holds: one group's own size, else the union of the objects'
// boxes (empty boxes left out). False without a box or when a side is not above 0.
bool AutoFillCopySize(const std::vector<const CQB_VemoObject*>& objects, double* width,
                      double* height);
// How many copies the fill lays down: whole rows times whole columns of the area, for each of
// `objects`. A double, so that a huge grid is counted rather than overflowing.
double AutoFillCopyCount(const CQB_VemoAutoFillRecord& fill, std::size_t objects);

}  // namespace tarnix::ui
