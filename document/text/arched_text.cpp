// Arched text: the glyphs of one straight line turned about the centre of a circle so that
// their baselines lie on it, over its top or along its bottom.
#include "document/text/arched_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/text/glyph.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

using tarnix::geometry::translation;

// Rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1).
CQB_Matrix3x3 rotation(double phi) {
    return CQB_Matrix3x3{
        {std::cos(phi), -std::sin(phi), 0, std::sin(phi), std::cos(phi), 0, 0, 0, 1}};
}

void set_arc_matrix(CQB_VemoObjectGlyph& glyph, const CQB_Matrix3x3& arc) {
    glyph.transform_d = arc;
    glyph.GetHighlightBox()->transform_d = arc;
}

}  // namespace

double ink_centre_offset(const CQB_VemoObjectGlyph& glyph) {
    // Signed bearings: an ink overhanging its advance (a negative bearing) still centres.
    const double lb = glyph.left_bearing;
    const double rb = glyph.right_bearing;
    return ((glyph.advance - lb - rb) * 0.5 + lb) * kUnits;
}

void turned_caret_line(const CQB_VemoObjectGroupText& text, double* x1, double* y1, double* x2,
                       double* y2) {
    const int count = text.GetGlyphCount();
    const int caret = std::clamp(text.selectionCaret, 0, count);
    if (count == 0) {
        *x1 = text.emptyCaretX1;
        *y1 = text.emptyCaretY1;
        *x2 = text.emptyCaretX2;
        *y2 = text.emptyCaretY2;
        return;
    }
    const bool at_end = caret == count;
    const CQB_VemoObjectGlyph* glyph = text.GlyphAt(at_end ? count - 1 : caret);
    const CQB_VemoPathList& box = glyph->GetHighlightBox()->path_list;
    if (glyph->glyph_type == CQB_VemoObjectGlyph::kLayoutVertical || box.subPaths.empty() ||
        box.subPaths.front()->nodes.size() < 4) {
        const auto& b = glyph->GetHighlightBox()->bounds;
        const double centre = (b.x1 + b.x2) / 2;
        const double half = glyph->font_size * kUnits / 2;
        *x1 = centre - half;
        *x2 = centre + half;
        *y1 = *y2 = (b.y1 + b.y2) / 2;
        return;
    }
    // Corners in order: top left, top right, bottom right, bottom left.
    const auto& nodes = box.subPaths.front()->nodes;
    const CQB_VemoPathNode& top = *nodes[at_end ? 1 : 0];
    const CQB_VemoPathNode& bottom = *nodes[at_end ? 2 : 3];
    *x1 = top.x;
    *y1 = top.y;
    *x2 = bottom.x;
    *y2 = bottom.y;
}

CQB_VemoObjectGroupTextArch::CQB_VemoObjectGroupTextArch(double radius, std::int32_t arch_kind)
    : archKind(arch_kind) {
    layoutKind = kArch;
    justification = kCentre;
    SetArchRadius(radius, false);
}

std::unique_ptr<CQB_VemoObjectGroupTextArch> CQB_VemoObjectGroupTextArch::Create(
    double radius, std::int32_t arch_kind) {
    if (!std::isfinite(radius) || radius <= 0) {
        return nullptr;
    }
    return std::make_unique<CQB_VemoObjectGroupTextArch>(radius, arch_kind);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupTextArch::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupTextArch>(archRadius, archKind);
}

void CQB_VemoObjectGroupTextArch::CopyAttributesTo(CQB_VemoObject* target,
                                                   std::uint32_t flags) const {
    CQB_VemoObjectGroupText::CopyAttributesTo(target, flags);
    CQB_VemoObjectGroupText* text = AsText(target);
    if (text == nullptr || text == this || text->layoutKind != kArch) {
        return;
    }
    auto* arch = static_cast<CQB_VemoObjectGroupTextArch*>(text);
    arch->SetArchRadius(archRadius, false);
    arch->SetArchAngle(archAngle, true);
}

template <typename T>
bool CQB_VemoObjectGroupTextArch::store_arch(T& member, T value, bool relayout) {
    if (value == member) {
        return true;
    }
    MarkModified();
    member = value;
    if (relayout) {
        LayoutArc();
    }
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetJustification(int value) {
    return store_arch<std::int32_t>(justification, value, true);
}

bool CQB_VemoObjectGroupTextArch::SetArchAngle(double angle, bool relayout) {
    if (!std::isfinite(angle)) {
        return false;
    }
    return store_arch(archAngle, std::fmod(angle, 360.0), relayout);
}

bool CQB_VemoObjectGroupTextArch::SetArchRadius(double radius, bool relayout) {
    if (!std::isfinite(radius) || radius <= 0) {
        return false;
    }
    return store_arch(archRadius, radius, relayout);
}

bool CQB_VemoObjectGroupTextArch::SetArchKind(std::int32_t arch_kind, bool relayout) {
    return store_arch(archKind, arch_kind, relayout);
}

void CQB_VemoObjectGroupTextArch::LayoutLines(int first) {
    // Texts read from files may carry several lines; each is moved off the arc's line so that
    // the lines stand on concentric circles. Other stacking modes are set by nothing.
    if (archStackMode != 0 || children.empty()) {
        return;
    }
    const std::vector<CQB_VemoTextLineInfo> lines = collect_lines();
    const double s = lineSpacing * kUnits;
    auto exists = [&lines](int line) {
        return line >= 1 && static_cast<std::size_t>(line) < lines.size() &&
               lines[static_cast<std::size_t>(line)].count > 0;
    };
    if (std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.count > 0; }) < 2) {
        return;
    }
    auto info_of = [&lines](int line) -> const CQB_VemoTextLineInfo& {
        return lines[static_cast<std::size_t>(line)];
    };
    if (archKind == kUpperArc) {
        // Upwards from the last line, which stays on the circle.
        const int last = GlyphAt(GetGlyphCount() - 1)->line;
        if (!exists(last)) {
            return;
        }
        double v = (info_of(last).baseline - info_of(last).ascent) * kUnits - s;
        for (int line = last - 1; exists(line); --line) {
            const CQB_VemoTextLineInfo& info = info_of(line);
            v -= (info.leading + info.descent) * kUnits;
            move_glyphs(info.first, info.first + info.count, 0, v / kUnits);
            v -= info.ascent * kUnits + s;
        }
    } else if (archKind == kLowerArc) {
        double v = 0;
        for (int line = std::max(first, 1); exists(line); ++line) {
            const CQB_VemoTextLineInfo& info = info_of(line);
            v = line == 1 ? info.inkHeight * kUnits : v + info.ascent * kUnits;
            for (int i = info.first; i < info.first + info.count; ++i) {
                CQB_VemoObjectGlyph* glyph = GlyphAt(i);
                const double top = v / kUnits - glyph->ascent - glyph->font_voffset;
                glyph->TranslateBy(0, top - glyph->PlacedY() / kUnits, kTransformKeep | 1);
            }
            v += (info.descent + info.leading) * kUnits + s;
        }
    }
}

void CQB_VemoObjectGroupTextArch::ApplyJustification() {
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->SetJustOffset(0, 0);
    }
}

void CQB_VemoObjectGroupTextArch::LayoutArc() {
    const int count = GetGlyphCount();
    // 1. Every glyph back on one straight line, baselines at y = 0.
    double x = 0;
    for (int i = 0; i < count; ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        glyph->ResetLayoutTransform();
        // The baseline offset stays in the glyph's own layout matrix.
        glyph->TranslateBy(x - glyph->PlacedX() / kUnits,
                           -glyph->ascent - glyph->PlacedY() / kUnits, kTransformKeep | 1);
        x += glyph->advance;
    }
    // 2. The width of the straight text, and the middle of its ink on the line.
    apply_text_transform();
    const double width = bounds.x2 - bounds.x1;
    const double middle = straight_ink_middle();
    if (archKind != kUpperArc && archKind != kLowerArc) {
        return;
    }
    // 3. Each glyph turns about the circle's centre by the arc angle of its ink centre.
    const double r = kUnits * archRadius;
    const double alpha = archAngle * std::numbers::pi / 180;
    const double centre_y = archKind == kUpperArc ? r : -r;
    for (int i = 0; i < count; ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        const double along = glyph->PlacedX() + ink_centre_offset(*glyph);
        double theta = -along / r - alpha;
        if (justification == kCentre) {
            theta += middle / r;
        } else if (justification == kRight) {
            theta += width / r;
        }
        const double phi = archKind == kUpperArc ? theta : -theta;
        CQB_Matrix3x3 arc = translation(-along, -centre_y);
        arc.Multiply(rotation(phi));
        arc.Multiply(translation(0, centre_y));
        set_arc_matrix(*glyph, arc);
        glyph->glyph_layout_extra = phi * 180 / std::numbers::pi;
    }
    // 4. Shown through the text's transform.
    apply_text_transform();
}

double CQB_VemoObjectGroupTextArch::straight_ink_middle() const {
    double left = 0, right = 0;
    bool any = false;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        if (glyph.path_list.subPaths.empty()) {
            continue;
        }
        const double centre = glyph.PlacedX() + ink_centre_offset(glyph);
        const double half =
            (glyph.advance - glyph.left_bearing - glyph.right_bearing) * 0.5 * kUnits;
        left = any ? std::min(left, centre - half) : centre - half;
        right = any ? std::max(right, centre + half) : centre + half;
        any = true;
    }
    if (!any) {
        // Nothing inked: the middle of the advances.
        double sum = 0;
        for (int i = 0; i < GetGlyphCount(); ++i) {
            sum += GlyphAt(i)->advance;
        }
        return sum * 0.5 * kUnits;
    }
    return (left + right) * 0.5;
}

void CQB_VemoObjectGroupTextArch::Relayout() {
    LayoutArc();
    RefreshTopContainer();
}

// One glyph is a run of one: the same colour, replacement, layout and entry move.
bool CQB_VemoObjectGroupTextArch::InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    return insert_as_run(std::move(glyph));
}

void CQB_VemoObjectGroupTextArch::InsertGlyphs(
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) {
    move_text_entry(0, replace_selection_in_colour(std::move(glyphs)));
    LayoutArc();
}

bool CQB_VemoObjectGroupTextArch::InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                                     tarnix::document::UndoAction* undo) {
    if (!glyph) {
        return false;
    }
    give_appearance(*glyph, true);
    const double size = replace_selection(std::move(glyph), undo);
    MarkModified();
    move_text_entry(0, size);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) {
    if (children.empty()) {
        return false;
    }
    delete_plain(mode, undo, true);
    MarkModified();
    LayoutArc();
    return true;
}

void CQB_VemoObjectGroupTextArch::GetCaretLine(double* x1, double* y1, double* x2,
                                               double* y2) const {
    turned_caret_line(*this, x1, y1, x2, y2);
}

bool CQB_VemoObjectGroupTextArch::SetSizeMode(int mode, bool all) {
    CQB_VemoObjectGroupText::SetSizeMode(mode, all);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache,
                                          bool all) {
    // The arc is its own justification: no switch to left and back.
    set_range_font(font, cache, all);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetFontSize(double size, std::uint32_t flags, bool all) {
    CQB_VemoObjectGroupText::SetFontSize(size, flags, all);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetWidthFactor(double factor, std::uint32_t flags, bool all) {
    CQB_VemoObjectGroupText::SetWidthFactor(factor, flags, all);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetTracking(double factor, bool all) {
    CQB_VemoObjectGroupText::SetTracking(factor, all);
    LayoutArc();
    return true;
}

bool CQB_VemoObjectGroupTextArch::SetBaselineOffset(double offset, bool all) {
    CQB_VemoObjectGroupText::SetBaselineOffset(offset, all);
    LayoutArc();
    return true;
}
