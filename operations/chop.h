// Chop to a rectangle: what lies outside is removed from the document, what meets the rectangle
// is clipped to it (the tiling dialog and the crop tool).
#pragma once

#include <cstdint>

#include "operations/object_utils_base.h"

class CQB_VemoObjectUtilsChop : public CQB_VemoObjectUtilsBase {
public:
    // rectangle is x1, y1, x2, y2 in display units. Answers the number of targets that kept
    // geometry; a target left empty is deleted. Objects without a parent are never deleted: the
    // caller owns them.
    std::int32_t SplitByRectangle(const double rectangle[4]);
};

// Appends, depth first, every text (not descended into) and every childless object under the
// given objects.
void CollectChopTargets(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                        CQB_VemoObjectUtilsBase::ObjectList* out);
