// A glyph object: one character of lettering, its outline from its font, the metrics the
// text layouts need and the character's own attributes.
#include "document/text/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

tarnix::geometry::Box exact_bounds(const CQB_VemoPathList& paths) {
    tarnix::geometry::Box box;
    paths.ComputeExactBounds(&box);
    return box;
}

}  // namespace

CQB_VemoObjectGlyph::CQB_VemoObjectGlyph() {
    kind = kKindGlyph;
    glyph_size_factor = 96.0 / em;
    glyph_layout_extra = 0;
    glyph_layout = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    highlight_box = std::make_unique<CQB_VemoObject>();
    highlight_box->kind = kKindHiliteBox;
}

CQB_VemoObjectGlyph::~CQB_VemoObjectGlyph() {
    ClearContents();
    highlight_box.reset();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGlyph::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGlyph>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGlyph::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    auto copy = std::make_unique<CQB_VemoObjectGlyph>();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    copy->glyph_type = glyph_type;
    copy->font.Assign(font);
    if (copy_flags & kCopyGeometry) {
        copy->path_list.AppendCopiesFrom(&path_list, 0);
    }
    copy->glyph_id = glyph_id;
    copy->ascent = ascent;
    copy->descent = descent;
    copy->leading = leading;
    copy->line = line;
    copy->depth = depth;
    copy->spare_c = spare_c;
    copy->font_size = font_size;
    copy->font_tracking = font_tracking;
    copy->spacing_factor = spacing_factor;
    copy->font_voffset = font_voffset;
    copy->spare_a = spare_a;
    copy->font_rotate = font_rotate;
    copy->font_skew = font_skew;
    copy->font_width = font_width;
    copy->left_bearing = left_bearing;
    copy->right_bearing = right_bearing;
    copy->advance = advance;
    copy->gdi_left_bearing = gdi_left_bearing;
    copy->gdi_right_bearing = gdi_right_bearing;
    copy->rotation_center = rotation_center;
    copy->em = em;
    copy->em_xmin = em_xmin;
    copy->em_xmax = em_xmax;
    copy->em_ymin = em_ymin;
    copy->em_ymax = em_ymax;
    copy->fixsm = fixsm;
    copy->previous_fixsm = previous_fixsm;
    copy->fixsx = fixsx;
    copy->fixsy = fixsy;
    copy->fix_shift_x = fix_shift_x;
    copy->fixty = fixty;
    copy->glyph_factors[0] = glyph_factors[0];
    copy->glyph_factors[1] = glyph_factors[1];
    copy->glyph_size_factor = glyph_size_factor;
    copy->library.Assign(library);
    copy->name.Assign(name);
    copy->single_line = single_line;
    copy->signature = signature;
    copy->highlight_box = highlight_box->Duplicate(copy_flags, attribute_flags);
    copy->bounds = bounds;
    copy->node_bounds = node_bounds;
    copy->load_box = load_box;
    copy->requested_size = requested_size;
    if (copy_flags & kCopyGeometry) {
        copy->transform = transform;
        copy->transform_c = transform_c;
        copy->transform_d = transform_d;
        copy->transform_e = transform_e;
        copy->highlight_box->transform_c = transform_c;
        copy->highlight_box->transform_d = transform_d;
        copy->highlight_box->transform_e = transform_e;
        copy->transform_glypho = transform_glypho;
    }
    CopyAttributesTo(copy.get(), attribute_flags);
    return copy;
}

void CQB_VemoObjectGlyph::SetFillType(std::uint32_t type) {
    // Single-line glyphs are strokes: they have no area to fill.
    CQB_VemoObject::SetFillType(single_line ? kFillNone : type);
}

void CQB_VemoObjectGlyph::ResetGlyphSizeFactor() {
    glyph_size_factor = 96.0 / em;
}

void CQB_VemoObjectGlyph::move_outlines(double dx, double dy) {
    path_list.Translate(dx, dy);
    highlight_box->path_list.Translate(dx, dy);
}

void CQB_VemoObjectGlyph::scale_outlines(double sx, double sy) {
    CQB_Matrix3x3 scale;
    scale.Scale(sx, sy);
    path_list.TransformBase(scale);
    highlight_box->path_list.TransformBase(scale);
}

void CQB_VemoObjectGlyph::set_highlight_rect(double width, double height) {
    highlight_box->path_list.Clear();
    highlight_box->path_list.AddRectangle(0, 0, width, height);
}

bool CQB_VemoObjectGlyph::LoadOutline(const CQB_VemoGlyphRequest& request) {
    single_line = request.font ? request.font->singleLine : 0;
    ClearPaths();
    glyph_type = request.layoutKind;
    signature = {};
    if (!request.font) {
        return false;
    }
    font.AssignWithSize(*request.font, static_cast<int>(em));

    tarnix::document::OutlineMetrics metrics;
    FT_Face face = font.kind == CQB_VemoFont::kKindFile ? font.GetFace() : nullptr;
    bool read = false;
    if (face) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, request.font->GetSizePx())));
        design_units_per_em = face->units_per_EM;
        design_height = face->units_per_EM;
        outline_scale = em / face->units_per_EM;
        read = tarnix::document::read_file_outline(face, request.character, font.glyphMap,
                                                   outline_scale, design_height, single_line != 0,
                                                   &path_list, &signature, &metrics);
    } else {
        read = tarnix::document::read_installed_outline(font, request.character, request.deviceFace,
                                                        &path_list, &signature, &metrics);
        gdi_outline_scale = metrics.gdiScale;
    }
    if (!read) {
        ClearPaths();
        return false;
    }
    if (single_line) {
        fill_type = kFillNone;
    }
    advance = metrics.advance;
    left_bearing = metrics.leftBearing;
    right_bearing = metrics.rightBearing;

    glyph_id = request.character;
    font.GetLineMetrics(&ascent, &descent, &leading);
    library.Assign(font.faceName);
    const wchar_t text[2] = {static_cast<wchar_t>(glyph_id), L'\0'};
    name.Set(text);

    descent = std::fabs(descent);
    path_list.Translate(0, metrics.fromFreeType ? -descent : ascent);

    if (path_list.subPaths.empty()) {
        em_xmin = 0;
        em_xmax = advance;
        em_ymin = 0;
        em_ymax = ascent;
    } else {
        const Box box = exact_bounds(path_list);
        em_xmin = box.x1;
        em_xmax = box.x2;
        em_ymin = box.y1;
        em_ymax = box.y2;
    }
    gdi_left_bearing = 0;
    gdi_right_bearing = 0;
    glyph_factors[0] = advance / em;
    set_highlight_rect(advance, ascent + descent);

    if (glyph_size_factor != 1.0) {
        scale_outlines(glyph_size_factor, glyph_size_factor);
    }
    UpdateBoundsFromPaths();
    load_box = path_list.subPaths.empty() ? Box{} : exact_bounds(path_list);

    left_bearing /= em;
    ascent /= em;
    descent /= em;
    leading /= em;
    right_bearing /= em;
    advance /= em;
    depth = load_box.y2 / em - ascent;
    if (glyph_type == kLayoutVertical) {
        advance = 1.0;
    }
    advance += gdi_outline_scale * request.extraSpacing / em;
    transform_glypho = transform;

    font_size = font_tracking = spacing_factor = font_width = 1.0;
    font_voffset = spare_a = font_rotate = font_skew = 0;
    rotate_type = request.rotateType;
    if (static_cast<std::int32_t>(request.sizeMode) != fixsm) {
        previous_fixsm = fixsm;
        fixsm = static_cast<std::int32_t>(request.sizeMode);
        ApplySizeMode(true);
        previous_fixsm = fixsm;
    }
    SetTracking(request.tracking);
    requested_size = request.size;
    return true;
}

bool CQB_VemoObjectGlyph::OutlineEquals(const CQB_VemoObjectGlyph* other) const {
    return other && other->signature == signature;
}

void CQB_VemoObjectGlyph::ApplySizeMode(bool force) {
    const Box now = exact_bounds(path_list);
    if (path_list.subPaths.empty() || now.x2 - now.x1 == 0 || now.y2 - now.y1 == 0) {
        return;
    }
    if (fixsx != 1.0 || fixsy != 1.0) {
        move_outlines(-fix_shift_x, -fixty);
        scale_outlines(1.0 / fixsx, 1.0 / fixsy);
        if (glyph_type != kLayoutVertical) {
            advance /= fixsx;
        }
    }
    fixsx = fixsy = 1.0;
    fix_shift_x = 0;
    if (!force && fixsm == previous_fixsm) {
        return;
    }
    const double h = (load_box.y2 - load_box.y1) / em;
    double sx = 1.0, sy = 1.0;
    if (fixsm == kSizeStretch && h > 0) {
        sy = 1.0 / h;
    } else if (fixsm == kSizeProportional && h > 0) {
        sx = sy = 1.0 / h;
    }
    // The scaled outline keeps its left and bottom edges.
    const Box before = exact_bounds(path_list);
    scale_outlines(sx, sy);
    const Box after = exact_bounds(path_list);
    fix_shift_x = before.x1 - after.x1;
    fixty = before.y2 - after.y2;
    move_outlines(fix_shift_x, fixty);
    fixsx = sx;
    fixsy = sy;
    if (glyph_type != kLayoutVertical) {
        advance *= sx;
    }
}

bool CQB_VemoObjectGlyph::SetTracking(double value) {
    if (value != font_tracking) {
        MarkModified();
        if (font_tracking != 0) {
            advance = advance * value / font_tracking;
        }
        font_tracking = value;
    }
    return true;
}

void CQB_VemoObjectGlyph::SetJustOffset(double x, double y) {
    const double jx = 96.0 * x / font_size;
    const double jy = 96.0 * y;
    move_outlines(jx - justx - distribution_x, jy - justy - distribution_y);
    justx = jx;
    justy = jy;
    distribution_x = 0;
    distribution_y = 0;
}

void CQB_VemoObjectGlyph::SetDistributionOffset(double x, double y) {
    const double dx = 96.0 * x / font_size;
    const double dy = 96.0 * y;
    move_outlines(dx - distribution_x, dy - distribution_y);
    distribution_x = dx;
    distribution_y = dy;
}

void CQB_VemoObjectGlyph::RotateGlyph(double a, double b) {
    double px = (em_xmin + em_xmax) / 2, py = (em_ymin + em_ymax) / 2;
    if (glyph_type == kLayoutPath || glyph_type == kLayoutArch) {
        px = em_xmin;
        py = font_size != 0 ? em * ascent / font_size : 0;
    }
    const double alpha = -a * kRadiansPerDegree;
    const double beta = -b * kRadiansPerDegree;
    CQB_Matrix3x3 turn;
    turn.Translate(-px, -py);
    turn.Multiply(CQB_Matrix3x3{
        {std::cos(alpha), -std::sin(beta), 0, std::sin(alpha), std::cos(beta), 0, 0, 0, 1}});
    turn.Translate(px, py);
    transform_d = turn;
    highlight_box->transform_d = turn;
}
