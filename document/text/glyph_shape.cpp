// The outline and metrics part of a glyph: what loading a character from its font fills in,
// normalised to fractions of the em.
#include "document/text/glyph_shape.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "document/text/font_face_cache.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"

namespace tarnix::document {

GlyphShape::GlyphShape() : paths_(std::make_unique<CQB_VemoPathList>()) {}

GlyphShape::~GlyphShape() = default;

bool GlyphShape::LoadOutline(const CQB_VemoGlyphRequest& request) {
    singleLine = request.font ? request.font->singleLine : 0;
    paths_->Clear();
    layoutKind = request.layoutKind;
    signature = {};
    if (!request.font) {
        return false;
    }
    font.AssignWithSize(*request.font, static_cast<int>(em));

    OutlineMetrics metrics;
    FT_Face face = font.kind == CQB_VemoFont::kKindFile ? font.GetFace() : nullptr;
    bool read = false;
    if (face) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, request.font->GetSizePx())));
        designUnitsPerEm = face->units_per_EM;
        designHeight = face->units_per_EM;
        outlineScale = em / face->units_per_EM;
        read = read_file_outline(face, request.character, font.glyphMap, outlineScale, designHeight,
                                 singleLine != 0, paths_.get(), &signature, &metrics);
    } else {
        read = read_installed_outline(font, request.character, request.deviceFace, paths_.get(),
                                      &signature, &metrics);
        gdiOutlineScale = metrics.gdiScale;
    }
    if (!read) {
        paths_->Clear();
        return false;
    }
    if (singleLine) {
        fillType = 0;
    }
    advance = metrics.advance;
    leftBearing = metrics.leftBearing;
    rightBearing = metrics.rightBearing;

    character = request.character;
    font.GetLineMetrics(&ascent, &descent, &leading);
    libraryText.Assign(font.faceName);
    const wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
    name.Set(text);

    descent = std::fabs(descent);
    if (metrics.fromFreeType) {
        paths_->Translate(0, -descent);
    } else {
        paths_->Translate(0, ascent);
    }

    paths_->UpdateBounds();
    if (paths_->subPaths.empty()) {
        emBox = {0, 0, advance, ascent};
    } else {
        paths_->ComputeExactBounds(&emBox);
    }
    gdiLeftBearing = 0;
    gdiRightBearing = 0;
    firstLayoutValue = advance / em;
    highlightWidth = advance;
    highlightHeight = ascent + descent;

    const double layout_scale = 96.0 / em;
    if (layout_scale != 1.0) {
        CQB_Matrix3x3 scale;
        scale.Scale(layout_scale, layout_scale);
        paths_->TransformBase(scale);
    }
    if (paths_->subPaths.empty()) {
        loadBox = {};
    } else {
        paths_->ComputeExactBounds(&loadBox);
    }

    leftBearing /= em;
    ascent /= em;
    descent /= em;
    leading /= em;
    rightBearing /= em;
    advance /= em;
    depth = loadBox.y2 / em - ascent;
    if (layoutKind == 1) {
        advance = 1.0;
    }
    advance += gdiOutlineScale * request.extraSpacing / em;

    fontSize = tracking = spacingFactor = widthFactor = 1.0;
    baselineOffset = rotation = skew = 0;
    rotateType = request.rotateType;
    requestedSize = request.size;
    return true;
}

bool GlyphShape::OutlineEquals(const GlyphShape* other) const {
    return other && other->signature == signature;
}

}  // namespace tarnix::document
