// CQB_CricutFont: the font record of the version-1 model that a page and every glyph carry: face
// name, em size and style. It makes no fonts: nothing of the conversion draws text with it.
#pragma once

#include <cstdint>

#include "core/text/wstring.h"

class CQB_XmlWriter;

struct CQB_CricutFont {
    static constexpr std::int32_t kEmSize = 1024;

    std::int32_t em_size = kEmSize;
    CQB_WString face_name;
    bool bold = false;
    bool italic = false;

    void Init() {
        em_size = kEmSize;
        face_name = CQB_WString();
        bold = italic = false;
    }
    void Free() { face_name = CQB_WString(); }
    void CopyFrom(const CQB_CricutFont& other) {
        em_size = other.em_size;
        face_name = other.face_name;
        bold = other.bold;
        italic = other.italic;
    }
    // The face the model starts from.
    void Reset() { SetFace(L"Arial"); }
    bool SetFace(const wchar_t* name) {
        face_name.Set(name);
        return true;
    }
    // The "font" element: name, bold and italic, and its end tag on a line of its own.
    void WriteXml(CQB_XmlWriter& stream) const;
};
