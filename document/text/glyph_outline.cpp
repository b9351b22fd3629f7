// Reading one character's outline from a font: the glyph request, the outline signature and
// the two readers (font files in design units; installed fonts the way GDI outlines them).
#include "document/text/glyph_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/installed_fonts.h"
#include "geometry/path/path_list.h"

namespace tarnix::document {
namespace {

constexpr double kGdiEm = 1024.0;

// Builds sub-paths from outline points already mapped to path coordinates.
struct OutlineBuilder {
    CQB_VemoPathList* paths;
    CQB_VemoGlyphSignature* signature;
    int moveOptions;  // how the previous sub-path ends when the next one starts
    OutlinePoint last;

    void move(OutlinePoint p) {
        paths->MoveTo(p.x, p.y, moveOptions);
        signature->moveX += p.x;
        signature->moveY += p.y;
        ++signature->count;
        last = p;
    }
    void line(OutlinePoint p) {
        paths->LineTo(p.x, p.y);
        signature->lineX += p.x;
        signature->lineY += p.y;
        ++signature->count;
        last = p;
    }
    void cubic(OutlinePoint c1, OutlinePoint c2, OutlinePoint p) {
        if (paths->openSubPath) {
            paths->openSubPath->CurveTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        }
        signature->curveX += p.x;
        signature->curveY += p.y;
        ++signature->count;
        last = p;
    }
    void quad(OutlinePoint q, OutlinePoint p) {
        OutlinePoint c1, c2;
        quad_to_cubic(last, q, p, &c1, &c2);
        cubic(c1, c2, p);
    }
};

// Maps FreeType's outline points into path coordinates for the decomposer.
struct DecomposeState {
    OutlineBuilder builder;
    double scale;
    double baseline;  // y of the baseline in design units before flipping
    double flip;      // -1: y grows downwards

    OutlinePoint map(const FT_Vector* v) const {
        return {v->x * scale, (baseline + flip * v->y) * scale};
    }
};

DecomposeState* state_of(void* user) {
    return static_cast<DecomposeState*>(user);
}

int on_move(const FT_Vector* to, void* user) {
    DecomposeState* s = state_of(user);
    s->builder.move(s->map(to));
    return 0;
}

int on_line(const FT_Vector* to, void* user) {
    DecomposeState* s = state_of(user);
    s->builder.line(s->map(to));
    return 0;
}

int on_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
    DecomposeState* s = state_of(user);
    s->builder.quad(s->map(control), s->map(to));
    return 0;
}

int on_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    DecomposeState* s = state_of(user);
    s->builder.cubic(s->map(c1), s->map(c2), s->map(to));
    return 0;
}

constexpr FT_Outline_Funcs kDecomposeFuncs = {on_move, on_line, on_conic, on_cubic, 0, 0};

// Single-line fonts draw strokes: every contour is walked as it is and left open.
bool walk_open_contours(const FT_Outline& outline, DecomposeState* s) {
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points) {
            return false;
        }
        auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
        auto point = [&](int i) { return s->map(&outline.points[i]); };
        if (tag(first) == FT_CURVE_TAG_CUBIC) {
            return false;
        }
        OutlinePoint start;
        int from = first + 1;
        int to = last;
        if (tag(first) == FT_CURVE_TAG_CONIC) {
            if (tag(last) == FT_CURVE_TAG_ON) {
                start = point(last);
                to = last - 1;
            } else {
                const OutlinePoint a = point(first), b = point(last);
                start = {(a.x + b.x) / 2, (a.y + b.y) / 2};
            }
            from = first;
        } else {
            start = point(first);
        }
        s->builder.move(start);
        int i = from;
        while (i <= to) {
            if (tag(i) == FT_CURVE_TAG_ON) {
                s->builder.line(point(i));
                ++i;
            } else if (tag(i) == FT_CURVE_TAG_CUBIC) {
                if (i + 1 > to || tag(i + 1) != FT_CURVE_TAG_CUBIC) {
                    return false;
                }
                const OutlinePoint end = i + 2 <= to ? point(i + 2) : start;
                s->builder.cubic(point(i), point(i + 1), end);
                i += 3;
            } else {
                int j = i;
                while (j <= to && tag(j) == FT_CURVE_TAG_CONIC) {
                    ++j;
                }
                if (j <= to && tag(j) == FT_CURVE_TAG_CUBIC) {
                    return false;
                }
                for (int k = i; k < j - 1; ++k) {
                    const OutlinePoint q = point(k), n = point(k + 1);
                    s->builder.quad(q, {(q.x + n.x) / 2, (q.y + n.y) / 2});
                }
                s->builder.quad(point(j - 1), j <= to ? point(j) : start);
                i = j + 1;
            }
        }
        first = last + 1;
    }
    return true;
}

unsigned glyph_index_of(FT_Face face, char32_t character,
                        const std::map<uint32_t, char32_t>& glyphMap) {
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index >= static_cast<FT_UInt>(face->num_glyphs)) {
        index = 0;
    }
    if (index == 0) {
        for (const auto& [glyph, mapped] : glyphMap) {
            if (mapped == character) {
                return glyph < static_cast<uint32_t>(face->num_glyphs) ? glyph : 0;
            }
        }
    }
    return index;
}

}  // namespace

void quad_to_cubic(OutlinePoint s, OutlinePoint q, OutlinePoint e, OutlinePoint* c1,
                   OutlinePoint* c2) {
    *c1 = {s.x + 2.0 / 3.0 * (q.x - s.x), s.y + 2.0 / 3.0 * (q.y - s.y)};
    *c2 = {e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)};
}

bool read_file_outline(FT_FaceRec_* face, char32_t character,
                       const std::map<uint32_t, char32_t>& glyphMap, double scale,
                       double designHeight, bool singleLine, CQB_VemoPathList* paths,
                       CQB_VemoGlyphSignature* signature, OutlineMetrics* metrics) {
    if (!face || !paths || !signature || !metrics) {
        return false;
    }
    metrics->fromFreeType = true;
    if (character == U'\n') {
        // A line break has no ink; the layouts take its line metrics, not its width.
        metrics->advance = 0;
        metrics->leftBearing = 0;
        metrics->rightBearing = 0;
        return true;
    }
    const unsigned index = glyph_index_of(face, character, glyphMap);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0) {
        DecomposeState state{{paths, signature, CQB_VemoPathList::kFinishCloseIfEndsMeet, {}},
                             scale,
                             designHeight,
                             -1.0};
        if (singleLine) {
            state.builder.moveOptions = 0;
            if (!walk_open_contours(slot->outline, &state)) {
                paths->FinishOpenSubPath(0);
                return false;
            }
        } else if (FT_Outline_Decompose(&slot->outline, &kDecomposeFuncs, &state) != 0) {
            paths->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
            return false;
        }
        paths->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    } else if (slot->format != FT_GLYPH_FORMAT_OUTLINE && slot->format != 0) {
        return false;
    }
    metrics->advance = slot->metrics.horiAdvance * scale;
    metrics->leftBearing = slot->metrics.horiBearingX * scale;
    // What the advance leaves right of the ink, so that the bearings place the ink centre; a
    // glyph without ink keeps 0 and centres on its advance.
    metrics->rightBearing =
        slot->metrics.width > 0
            ? (slot->metrics.horiAdvance - slot->metrics.horiBearingX - slot->metrics.width) * scale
            : 0;
    return true;
}

std::shared_ptr<CQB_VemoFontFace> open_installed_face(const CQB_VemoFont& font) {
    InstalledFace located;
    if (!locate_installed_face(font.logFont.lfFaceName, font.logFont.lfWeight >= win::FW_SEMIBOLD,
                               font.logFont.lfItalic != 0, &located)) {
        return nullptr;
    }
    CQB_FilePath path(CQB_WString::FromUtf8(located.file.c_str()).c_str());
    return GetFontFaceOfFile(path, located.index, CQB_VemoFont::kKindInstalled,
                             kFontFaceMoveToFront | kFontFaceCreate);
}

bool read_installed_outline(const CQB_VemoFont& font, char32_t character,
                            const std::shared_ptr<CQB_VemoFontFace>& openFace,
                            CQB_VemoPathList* paths, CQB_VemoGlyphSignature* signature,
                            OutlineMetrics* metrics) {
    if (!paths || !signature || !metrics) {
        return false;
    }
    std::shared_ptr<CQB_VemoFontFace> entry = openFace ? openFace : open_installed_face(font);
    if (!entry || !entry->face) {
        return false;
    }
    FT_Face face = entry->face;
    const double scale = font.GetSizePx() / kGdiEm;
    const double units = kGdiEm / face->units_per_EM;
    metrics->fromFreeType = false;
    metrics->gdiScale = scale;

    // GDI answers whole ABC widths at the em it outlines with.
    const unsigned index = glyph_index_of(face, character, font.glyphMap);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    const double a = std::round(slot->metrics.horiBearingX * units);
    const double b = std::round(slot->metrics.width * units);
    const double c = std::round(slot->metrics.horiAdvance * units) - a - b;
    metrics->gdiLeftBearing = a * scale;
    metrics->gdiRightBearing = c * scale;
    metrics->leftBearing = a * scale;
    metrics->rightBearing = c * scale;
    metrics->advance = (a + b + c) * scale;
    if (character == U'\n' || character == U'\r') {
        return true;
    }
    const bool has_ink = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0;
    if (!has_ink) {
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE && slot->format != 0) {
            return false;
        }
        return true;
    }
    // Each polygon is closed: a line back to its start, or its last node moved onto it.
    DecomposeState state{
        {paths, signature, CQB_VemoPathList::kFinishClose, {}}, units * scale, 0.0, -1.0};
    if (FT_Outline_Decompose(&slot->outline, &kDecomposeFuncs, &state) != 0) {
        paths->FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        return false;
    }
    paths->FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return true;
}

}  // namespace tarnix::document
