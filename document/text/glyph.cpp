// A glyph object: one character of lettering, its outline from its font, the metrics the
// text layouts need and the character's own attributes.
#include "document/text/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "document/fills/gradient.h"
#include "document/objects/box_object.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/length_units.h"
#include "document/text/font_cache.h"
#include "geometry/kit/angles.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"

using tarnix::geometry::kRadiansPerDegree;

namespace {

using tarnix::geometry::product;
using tarnix::geometry::scaling;
using tarnix::geometry::translation;

tarnix::geometry::Box exact_bounds(const CQB_VemoPathList& paths) {
    tarnix::geometry::Box box;
    paths.ComputeExactBounds(&box);
    return box;
}

// The em box in font units: the outline's exact bounds, or for an empty outline (a space) the
// advance across and the ascent up from 0.
void set_em_box(CQB_VemoObjectGlyph& glyph, double advance, double ascent) {
    if (glyph.path_list.subPaths.empty()) {
        glyph.em_xmin = 0;
        glyph.em_xmax = advance;
        glyph.em_ymin = 0;
        glyph.em_ymax = ascent;
        return;
    }
    const tarnix::geometry::Box box = exact_bounds(glyph.path_list);
    glyph.em_xmin = box.x1;
    glyph.em_xmax = box.x2;
    glyph.em_ymin = box.y1;
    glyph.em_ymax = box.y2;
}

// A new rotation or skew: nothing when both already equal `angle`; else, the glyph marked
// modified, `take` stores it and the glyph turns by the two.
template <typename Take>
bool turn_glyph(CQB_VemoObjectGlyph& glyph, double angle, Take take) {
    if (angle == glyph.font_rotate && angle == glyph.font_skew) {
        return true;
    }
    glyph.MarkModified();
    take();
    glyph.RotateSkew(glyph.font_rotate, glyph.font_skew, 0, 0, 5);
    return true;
}

}  // namespace

CQB_VemoObjectGlyph::CQB_VemoObjectGlyph() {
    kind = kKindGlyph;
    glyph_size_factor = 96.0 / em;
    glyph_layout_extra = 0;
    glyph_layout = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    highlight_box = std::make_unique<CQB_VemoObjectHiliteBox>();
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
    if (dx == 0 && dy == 0) {
        return;
    }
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
    static_cast<CQB_VemoObjectHiliteBox&>(*highlight_box).SetBox(width, height);
}

bool CQB_VemoObjectGlyph::LoadOutline(const CQB_VemoGlyphRequest& request) {
    single_line = request.font ? request.font->singleLine : 0;
    ClearPaths();
    glyph_type = request.layoutKind;
    signature = {};
    if (!request.font) {
        return false;
    }
    // Opening the source's face first lets the copy take what it read instead of going back to
    // the file for every glyph.
    request.font->GetFace();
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

    set_em_box(*this, advance, ascent);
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
    SetVOffset(request.baselineOffset);
    SetTracking(request.tracking);
    SetFontWidth(request.widthFactor, true);
    SetRotate(request.rotation);
    SetSkew(request.skew);
    // The offset, rotation and skew steps defer showing the outline.
    show_through(ComputeParentTransform());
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

// Placement.

void CQB_VemoObjectGlyph::UpdateBoundsFromPaths() {
    node_bounds = path_list.nodeBoxUnion;
    bounds = path_list.exactBoxUnion;
}

void CQB_VemoObjectGlyph::CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to) {
    to = product(from, transform_d);
}

CQB_Matrix3x3 CQB_VemoObjectGlyph::shown_matrix(const CQB_VemoObject& object,
                                                const CQB_Matrix3x3& outer) const {
    CQB_Matrix3x3 shown = object.transform_b;
    shown.Multiply(object.transform_c);
    shown.Multiply(object.transform);
    shown.Multiply(transform_d);
    shown.Multiply(outer);
    shown.Multiply(object.transform_e);
    return shown;
}

void CQB_VemoObjectGlyph::show_through(const CQB_Matrix3x3& outer) {
    for (CQB_VemoObject* object : {static_cast<CQB_VemoObject*>(this), highlight_box.get()}) {
        object->path_list.Transform(shown_matrix(*object, outer));
        object->node_bounds = object->path_list.nodeBoxUnion;
        object->bounds = object->path_list.exactBoxUnion;
    }
    if (style_outline) {
        style_outline->path_list.Transform(shown_matrix(*this, outer));
        style_outline->node_bounds = style_outline->path_list.nodeBoxUnion;
        style_outline->bounds = style_outline->path_list.exactBoxUnion;
    }
}

void CQB_VemoObjectGlyph::BuildStyleOutline() {
    if (style_outline) {
        return;
    }
    // The offset is taken of the outline shown at the origin, so that the grid it rounds to does
    // not depend on where the glyph stands (a font change keeps the baseline and must give a
    // fresh glyph's shadow); its nodes are kept in the glyph's frame and shown as the glyph is.
    const CQB_Matrix3x3 shown = shown_matrix(*this, ComputeParentTransform());
    CQB_Matrix3x3 linear = shown;
    linear.m[6] = linear.m[7] = 0;
    path_list.Transform(linear);
    CQB_VemoObject::BuildStyleOutline();
    path_list.Transform(shown);
    if (!style_outline) {
        return;
    }
    if (!InvertAffineMatrix(&linear)) {
        style_outline.reset();
        return;
    }
    style_outline->path_list.TransformBase(linear);
    style_outline->path_list.Transform(shown);
}

void CQB_VemoObjectGlyph::SetStyle(std::uint32_t value, bool rebuild) {
    CQB_VemoObject::SetStyle(value, rebuild);
    // The base shows the outlines through `transform` alone, without the layout matrices.
    show_through(ComputeParentTransform());
    SetBoundsFromPathList(*GetEffectivePathList(4));
}

void CQB_VemoObjectGlyph::finish_step(std::uint32_t flags) {
    if (!(flags & 1)) {
        show_through(ComputeParentTransform());
        if (!(flags & kTransformNoParentBounds)) {
            UpdateParentBounds();
        }
    }
    rotation_center = {0, 0};
}

void CQB_VemoObjectGlyph::TranslateBy(double dx, double dy, std::uint32_t flags) {
    if (dx != 0 || dy != 0) {
        MarkModified();
    }
    if (flags & kTransformKeep) {
        const CQB_Matrix3x3 step =
            translation(dx * kInternalUnitsPerInch, dy * kInternalUnitsPerInch);
        transform.Multiply(step);
        highlight_box->transform.Multiply(step);
    }
    finish_step(flags);
}

void CQB_VemoObjectGlyph::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!tarnix::geometry::is_identity(m)) {
        MarkModified();
    }
    if (flags & kTransformKeep) {
        transform.Multiply(m);
        highlight_box->transform.Multiply(m);
        show_through(CQB_Matrix3x3{});
    } else {
        show_through(m);
    }
    if (gradient) {
        gradient->Transform(m, flags);
    }
    if (!(flags & kTransformNoParentBounds)) {
        UpdateParentBounds();
    }
}

void CQB_VemoObjectGlyph::SetRotationCenter(double x, double y) {
    rotation_center = {x, y};
    highlight_box->rotation_center = {x, y};
}

void CQB_VemoObjectGlyph::RotateSkew(double angle_a, double angle_b, double, double,
                                     std::uint32_t) {
    // Text on a path turns about the baseline origin, everything else about the em box centre.
    double px = (em_xmin + em_xmax) / 2 + justx;
    double py = (em_ymin + em_ymax) / 2;
    if (glyph_type == kLayoutPath) {
        px = em_xmin + justx;
        py = font_size != 0 ? em * ascent / font_size : 0;
    }
    const double alpha = -angle_a * kRadiansPerDegree;
    const double beta = -angle_b * kRadiansPerDegree;
    CQB_Matrix3x3 turn = translation(-px, -py);
    turn.Multiply(CQB_Matrix3x3{
        {std::cos(alpha), -std::sin(beta), 0, std::sin(alpha), std::cos(beta), 0, 0, 0, 1}});
    turn.Multiply(translation(px, py));
    transform_c = turn;
    highlight_box->transform_c = turn;
}

// Character attributes.

bool CQB_VemoObjectGlyph::SetFontSize(double size, bool force, std::uint32_t flags) {
    if (!force && size == font_size) {
        return true;
    }
    MarkModified();
    if (flags & 2) {
        font_size = 1.0;
    }
    if (font_size == 0 || !std::isfinite(size) || size <= 0) {
        return true;
    }
    const double r = size / font_size;
    ApplySizeMode(size != font_size);
    const double old_ascent = ascent;
    font_size = size;
    descent *= r;
    leading *= r;
    depth *= r;
    ascent *= r;
    advance *= r;
    // The bearings follow too, or the resized glyph sits off its ink.
    left_bearing *= r;
    right_bearing *= r;
    const CQB_Matrix3x3 s = scaling(r, r);
    const CQB_Matrix3x3 t = translation(0, -(ascent - old_ascent) * kInternalUnitsPerInch);
    transform = product(product(s, transform), t);
    transform_glypho = product(s, transform_glypho);
    highlight_box->transform = product(product(s, highlight_box->transform), t);
    show_through(ComputeParentTransform());
    return true;
}

bool CQB_VemoObjectGlyph::SetFontWidth(double factor, bool reposition) {
    if (factor == font_width) {
        return true;
    }
    MarkModified();
    const double old = font_width;
    font_width = factor;
    if (!reposition || old == 0 || glyph_type < kLayoutPlain || glyph_type > kLayoutArch) {
        return true;
    }
    // Stretch about the glyph's left edge.
    const double px = transform.m[6];
    CQB_Matrix3x3 step = translation(-px, 0);
    step.Multiply(scaling(factor / old, 1));
    step.Multiply(translation(px, 0));
    transform.Multiply(step);
    highlight_box->transform.Multiply(step);
    show_through(ComputeParentTransform());
    return true;
}

bool CQB_VemoObjectGlyph::SetVOffset(double offset) {
    if (offset == font_voffset) {
        return true;
    }
    MarkModified();
    const double d = offset - font_voffset;
    font_voffset = offset;
    if (glyph_type == kLayoutVertical) {
        TranslateBy(d, 0, kTransformKeep | 1);
    } else if (glyph_type >= kLayoutPlain && glyph_type <= kLayoutArch) {
        TranslateBy(0, -d, kTransformKeep | 1);
    }
    return true;
}

bool CQB_VemoObjectGlyph::SetRotate(double angle) {
    return turn_glyph(*this, angle, [this, angle] {
        font_rotate = angle;
        if (rotate_type != kRotateSkew) {
            font_skew = angle;
        }
        SetRotationCenter(rotation_center.x - justx / kInternalUnitsPerInch, rotation_center.y);
    });
}

bool CQB_VemoObjectGlyph::SetSkew(double angle) {
    return turn_glyph(*this, angle, [this, angle] {
        font_skew = angle;
        highlight_box->rotation_center = rotation_center;
    });
}

bool CQB_VemoObjectGlyph::SetAngle(double angle) {
    if (angle != glyph_layout_extra) {
        MarkModified();
    }
    glyph_layout_extra = angle;
    rotation_center = {0, ascent * kInternalUnitsPerInch};
    highlight_box->rotation_center = {PlacedX(), ascent + PlacedY()};
    RotateGlyph(angle, angle);
    return true;
}

void CQB_VemoObjectGlyph::ResetLayoutTransform() {
    transform = transform_glypho;
    transform_d = CQB_Matrix3x3{};
    transform_e = CQB_Matrix3x3{};
    const double shift = font_size != 0 ? -em * font_voffset / font_size : 0;
    transform_b = product(scaling(font_width, 1), translation(0, shift));
    highlight_box->transform = transform;
    highlight_box->transform_b = transform_b;
    highlight_box->transform_c = transform_c;
    highlight_box->transform_d = transform_d;
    highlight_box->transform_e = transform_e;
    glyph_layout_extra = 0;
}

bool CQB_VemoObjectGlyph::BoxContains(double x, double y) const {
    // The box may be turned: a point-in-quadrilateral test on its four shown corners.
    const CQB_VemoPathList& box = highlight_box->path_list;
    if (box.subPaths.empty() || box.subPaths.front()->nodes.size() < 4) {
        return false;
    }
    const auto& nodes = box.subPaths.front()->nodes;
    bool inside = false;
    for (std::size_t i = 0, j = 3; i < 4; j = i++) {
        const double xi = nodes[i]->x, yi = nodes[i]->y, xj = nodes[j]->x, yj = nodes[j]->y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    if (inside) {
        return true;
    }
    // Edges count as inside.
    const Box& b = highlight_box->bounds;
    const bool axis_aligned = nodes[0]->y == nodes[1]->y && nodes[1]->x == nodes[2]->x;
    return axis_aligned && x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

int CQB_VemoObjectGlyph::HitSide(double x, double y) const {
    if (!BoxContains(x, y)) {
        return 0;
    }
    const Box& b = highlight_box->bounds;
    if (glyph_type == kLayoutPlain) {
        return x < b.x1 + (b.x2 - b.x1) * 0.5 ? -1 : 1;
    }
    if (glyph_type == kLayoutVertical) {
        return y < b.y1 + (b.y2 - b.y1) * 0.5 ? -1 : 1;
    }
    const double turn = std::fmod(std::fmod(glyph_layout_extra, 360.0) + 360.0, 360.0);
    const bool upside_down = turn >= 90 && turn <= 270;
    const bool left_half = x < b.x1 + (b.x2 - b.x1) * 0.5;
    if (left_half) {
        return upside_down ? 1 : -1;
    }
    return upside_down ? -1 : 1;
}

bool CQB_VemoObjectGlyph::SetFont(const CQB_VemoFont& new_font, void*) {
    if (font.Differs(new_font) || font.bold != new_font.bold || font.italic != new_font.italic) {
        MarkModified();
    }
    single_line = new_font.singleLine;
    if (single_line) {
        fill_type = kFillNone;
    }
    ClearPaths();
    const double old_ascent = ascent;
    font.AssignWithSize(new_font, static_cast<int>(em));
    tarnix::document::OutlineMetrics metrics;
    FT_Face face = font.kind == CQB_VemoFont::kKindFile ? font.GetFace() : nullptr;
    bool read = false;
    if (face) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, new_font.GetSizePx())));
        design_units_per_em = face->units_per_EM;
        design_height = face->units_per_EM;
        outline_scale = em / face->units_per_EM;
        read = tarnix::document::read_file_outline(face, glyph_id, font.glyphMap, outline_scale,
                                                   design_height, single_line != 0, &path_list,
                                                   &signature, &metrics);
    } else {
        read = tarnix::document::read_installed_outline(font, glyph_id, nullptr, &path_list,
                                                        &signature, &metrics);
        gdi_outline_scale = metrics.gdiScale;
    }
    if (!read) {
        ClearPaths();
        return false;
    }
    double new_ascent = 0, new_descent = 0, new_leading = 0;
    font.GetLineMetrics(&new_ascent, &new_descent, &new_leading);
    library.Assign(font.faceName);
    new_descent = std::fabs(new_descent);
    path_list.Translate(0, metrics.fromFreeType ? -new_descent : new_ascent);
    set_em_box(*this, metrics.advance, new_ascent);
    glyph_factors[0] = metrics.advance / em;
    set_highlight_rect(metrics.advance, new_ascent + new_descent);
    // A fresh outline carries no size-mode fit and no justification shift.
    fixsx = fixsy = 1.0;
    fix_shift_x = fixty = 0;
    justx = justy = distribution_x = distribution_y = 0;
    if (glyph_size_factor != 1.0) {
        scale_outlines(glyph_size_factor, glyph_size_factor);
    }
    load_box = path_list.subPaths.empty() ? Box{} : exact_bounds(path_list);
    descent = new_descent / em * font_size;
    leading = new_leading / em * font_size;
    right_bearing = metrics.rightBearing / em * font_size;
    advance = metrics.advance / em * font_size;
    ascent = new_ascent / em * font_size;
    left_bearing = metrics.leftBearing / em * font_size;
    TranslateBy(0, old_ascent - ascent, kTransformKeep | 1);
    show_through(ComputeParentTransform());
    if (glyph_type == kLayoutVertical) {
        advance = font_size;
    }
    advance *= spacing_factor * font_tracking;
    SetStyle(style, true);
    return true;
}

bool CQB_VemoObjectGlyph::DrawHighlight(CQB_DrawContext& ctx) {
    const std::uint32_t packed = CQB_Color(fill_color).ToColorRef();
    const bool dark =
        (packed & 0xFF) < 171 || ((packed >> 8) & 0xFF) < 171 || ((packed >> 16) & 0xFF) < 171;
    highlight_box->fill_color =
        dark ? CQB_Color::FromColorRef(0x00FFD5B5) : CQB_Color::FromColorRef(0x00FF8932);
    highlight_box->fill_type = kFillColor;
    return highlight_box->Draw(ctx, 42, nullptr, nullptr);
}

void CQB_VemoObjectGlyph::SaveTransformState() {
    GetPosition(&saved_position_x, &saved_position_y);
    CQB_VemoObject::SaveTransformState();
    highlight_box->SaveTransformState();
}

void CQB_VemoObjectGlyph::RestoreTransformState() {
    RestoreStrokeWidth();
    rotation_center = saved_rotation_center;
    transform = saved_transform;
    highlight_box->rotation_center = highlight_box->saved_rotation_center;
    highlight_box->transform = highlight_box->saved_transform;
    // The base would show the outline through `transform` alone, without the layout matrices.
    show_through(ComputeParentTransform());
    if (gradient) {
        gradient->RestoreSavedPlacement();
    }
    if (rhinestone_object) {
        rhinestone_object->RestoreTransformState();
    }
}

void CQB_VemoObjectGlyph::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t) {
    if (!tarnix::geometry::is_identity(m)) {
        MarkModified();
    }
    transform.Multiply(m);
}

void CQB_VemoObjectGlyph::StretchBy(double sx, double sy, std::uint32_t flags) {
    if (sx != 1 || sy != 1) {
        MarkModified();
    }
    const CQB_Matrix3x3 step = scaling(sx, sy);
    transform.Multiply(step);
    highlight_box->transform.Multiply(step);
    finish_step(flags);
}

void CQB_VemoObjectGlyph::ResetTransforms() {
    show_through(ComputeParentTransform());
    for (CQB_VemoObject* object : {static_cast<CQB_VemoObject*>(this), highlight_box.get()}) {
        object->path_list.RefreshNodes();
        object->transform = CQB_Matrix3x3{};
        object->transform_b = CQB_Matrix3x3{};
        object->transform_c = CQB_Matrix3x3{};
        object->transform_d = CQB_Matrix3x3{};
        object->transform_e = CQB_Matrix3x3{};
    }
}

void CQB_VemoObjectGlyph::CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_VemoObject::CommitTransform(m, flags);
    highlight_box->CommitTransform(m, flags);
}

void CQB_VemoObjectGlyph::UpdateRhinestoneObject(std::uint32_t flags) {
    if (!rhinestone_settings) {
        if (rhinestone_object || !parent || !parent->rhinestone_settings) {
            return;
        }
        rhinestone_settings =
            std::make_unique<CQB_VemoRhinestoneSettings>(*parent->rhinestone_settings);
    }
    if (rhinestone_object && (flags & 1)) {
        double x = 0, y = 0;
        GetPosition(&x, &y);
        rhinestone_object->TranslateBy(x - saved_position_x, y - saved_position_y,
                                       kTransformKeep | kTransformNoParentBounds);
        rhinestone_object->UpdateBounds();
        return;
    }
    rhinestone_object.reset();
    const auto& build = tarnix::document::derived_object_builders().rhinestone;
    if (build) {
        rhinestone_object = build(*this, *rhinestone_settings);
    }
}

void CQB_VemoObjectGlyph::CollectFonts(CQB_VemoFontCache* lists, bool) {
    if (lists != nullptr) {
        lists->AddDocumentFont(&font);
    }
}

double CQB_VemoObjectGlyph::GetShadowDistance() const {
    const double load_w = load_box.x2 - load_box.x1;
    const double load_h = load_box.y2 - load_box.y1;
    const double sx = load_w != 0 ? (bounds.x2 - bounds.x1) / load_w : 1;
    const double sy = load_h != 0 ? (bounds.y2 - bounds.y1) / load_h : 1;
    const double scale = std::max(sx, sy);
    return scale != 0 ? shadow_size * kInternalUnitsPerInch / scale : 0;
}
