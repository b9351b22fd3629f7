// CQB_CricutFont: the font record a version-1 glyph carries: face name and style.
#pragma once

#include "core/text/wstring.h"

struct CQB_CricutFont {
    CQB_WString face_name;
    bool bold = false;
    bool italic = false;

    void Init() {
        face_name = CQB_WString();
        bold = italic = false;
    }
    void CopyFrom(const CQB_CricutFont& other) {
        face_name = other.face_name;
        bold = other.bold;
        italic = other.italic;
    }
};
