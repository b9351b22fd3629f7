// Stroke to outline: the band a shape's stroke covers becomes a filled shape in its place, so
// that a stroke can be cut.
#pragma once

#include "operations/object_utils_base.h"

class CQB_VemoObjectUtilsStrokePath : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsStrokePath() override;

    // False for a null object and for a text; containers are processed child by child. An
    // object without a parent is left as it is (the caller owns it).
    bool StrokeToOutline(CQB_VemoObject* object);
};
