// The outline and metrics part of a glyph: what loading a character from its font fills in,
// normalised to fractions of the em.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/wstring.h"
#include "document/text/font.h"
#include "document/text/glyph_outline.h"
#include "geometry/kit/box.h"

class CQB_VemoPathList;

namespace tarnix::document {

class GlyphShape {
public:
    GlyphShape();
    ~GlyphShape();
    GlyphShape(const GlyphShape&) = delete;
    GlyphShape& operator=(const GlyphShape&) = delete;

    // Builds the outline and metrics from a request; false leaves the shape unusable.
    bool LoadOutline(const CQB_VemoGlyphRequest& request);
    // True when the other shape exists and its outline signature equals this one's exactly.
    bool OutlineEquals(const GlyphShape* other) const;

    const CQB_VemoPathList& paths() const { return *paths_; }
    CQB_VemoPathList& paths() { return *paths_; }

    CQB_VemoFont font;
    double ascent = 0, descent = 0, leading = 0;
    double leftBearing = 0, rightBearing = 0, advance = 0;
    geometry::Box loadBox;
    double fontSize = 1.0, tracking = 1.0, spacingFactor = 1.0, baselineOffset = 0;
    double rotation = 0, skew = 0, widthFactor = 1.0;
    char32_t character = 0;
    int32_t designUnitsPerEm = 0;
    double outlineScale = 0;
    double designHeight = 0;
    int32_t layoutKind = 0;
    uint32_t rotateType = 0;
    CQB_VemoGlyphSignature signature;
    double em = 96.0;
    geometry::Box emBox;  // em_xmin, em_ymin, em_xmax, em_ymax
    double gdiOutlineScale = 1.0;
    double gdiLeftBearing = 0, gdiRightBearing = 0;
    uint8_t singleLine = 0;
    uint8_t fillType = 1;  // single-line glyphs are never filled
    double depth = 0;
    double requestedSize = 0;
    double firstLayoutValue = 0;  // advance / em
    double highlightWidth = 0, highlightHeight = 0;
    CQB_WString libraryText;  // the font's face name
    CQB_WString name;         // the character as text

private:
    std::unique_ptr<CQB_VemoPathList> paths_;
};

}  // namespace tarnix::document
