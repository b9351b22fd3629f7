// Knockout: the frontmost source cut out of the sources behind it (the back material gets a
// hole), and the front piece trimmed to the back objects, for designs cut in several materials.
#pragma once

#include <memory>

#include "operations/object_utils_base.h"

class CQB_VemoObjectUtilsKnockout : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsKnockout() override;

    // A layer "<Knockout>" holding a group "Back" per back object, then a group "Front"; null
    // below two sources. `offset` is in display units: positive grows the holes, negative
    // shrinks the front piece. The sources are not changed; the caller owns the layer.
    std::unique_ptr<CQB_VemoObject> Knockout(double offset);
};
