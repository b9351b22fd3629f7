// Reading one character's outline from a font: the glyph request, the outline signature and
// the two readers (font files in design units; installed fonts the way GDI outlines them).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

struct FT_FaceRec_;
class CQB_VemoFont;
class CQB_VemoFontFace;
class CQB_VemoPathList;

// What a glyph is built from: the character, the font and the character attributes.
struct CQB_VemoGlyphRequest {
    char32_t character = 0;
    CQB_VemoFont* font = nullptr;  // not owned; none means no glyph
    double size = 1.0;
    int32_t layoutKind = 0;  // 0 plain, 1 vertical, 2 on a path, 3 arch
    double widthFactor = 1.0;
    double tracking = 1.0;
    double extraSpacing = 0;
    double baselineOffset = 0;
    double spare = 0;
    double rotation = 0;
    double skew = 0;
    uint32_t rotateType = 0;
    uint32_t sizeMode = 0;
    void* context = nullptr;
    // An installed font's face held open by the caller for many glyphs (the glyph set's
    // measuring context); none opens it through the face cache per glyph.
    std::shared_ptr<CQB_VemoFontFace> deviceFace;
};

// Sums of the emitted move, line and curve-end points and their count: equal signatures mark
// the same shape, such as the placeholder box of characters a font lacks.
struct CQB_VemoGlyphSignature {
    double moveX = 0, moveY = 0;
    double lineX = 0, lineY = 0;
    double curveX = 0, curveY = 0;
    int32_t count = 0;
    bool operator==(const CQB_VemoGlyphSignature&) const = default;
};

namespace tarnix::document {

struct OutlinePoint {
    double x = 0, y = 0;
};

// The cubic that draws the quadratic from s through control q to e.
void quad_to_cubic(OutlinePoint s, OutlinePoint q, OutlinePoint e, OutlinePoint* c1,
                   OutlinePoint* c2);

// What a reader answers beside the outline.
struct OutlineMetrics {
    double advance = 0;
    double leftBearing = 0;
    double rightBearing = 0;
    double gdiLeftBearing = 0;  // GDI form only
    double gdiRightBearing = 0;
    double gdiScale = 1.0;  // size / 1024 for the GDI form
    bool fromFreeType = false;
};

// A font file's outline at `scale` (em / units per em) with y growing downwards and the baseline
// at `designHeight` x scale. Single-line fonts keep their strokes open. False on a load error
// or a malformed single-line contour.
bool read_file_outline(FT_FaceRec_* face, char32_t character,
                       const std::map<uint32_t, char32_t>& glyphMap, double scale,
                       double designHeight, bool singleLine, CQB_VemoPathList* paths,
                       CQB_VemoGlyphSignature* signature, OutlineMetrics* metrics);

// An installed font's outline as GDI gives it: at an em of 1024 scaled to the font's size in
// pixels, baseline at y = 0, integer ABC widths at that em. False when the font cannot be
// resolved or the glyph cannot be read (a space without ink is not a failure).
bool read_installed_outline(const CQB_VemoFont& font, char32_t character,
                            const std::shared_ptr<CQB_VemoFontFace>& openFace,
                            CQB_VemoPathList* paths, CQB_VemoGlyphSignature* signature,
                            OutlineMetrics* metrics);

// The face an installed font draws with, opened through the face cache; none when fontconfig
// knows nothing that can draw it.
std::shared_ptr<CQB_VemoFontFace> open_installed_face(const CQB_VemoFont& font);

}  // namespace tarnix::document
