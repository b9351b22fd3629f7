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

    // Hidden or locked objects (and whatever a hidden or locked container holds) are no
    // targets: they stay as they are instead of being clipped or deleted.
    bool skipHiddenAndLocked = false;
};

// Appends, depth first, every text (not descended into) and every childless object under the
// given objects; with skip_hidden_locked, hidden and locked objects are passed over whole.
void CollectChopTargets(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                        CQB_VemoObjectUtilsBase::ObjectList* out, bool skip_hidden_locked = false);
