// Vertical text: one column of upright characters centred on originX, each taking its
// tracking times its size of height.
#include "document/text/vertical_text.h"

#include <algorithm>
#include <vector>

#include "document/text/glyph.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

double vertical_advance(const CQB_VemoObjectGlyph& glyph) {
    return glyph.font_tracking * glyph.font_size;
}

// The x (inches) of the glyph's left edge that centres its outline on `column`.
double centred_left(const CQB_VemoObjectGlyph& glyph, double column) {
    const double centre = (glyph.em_xmin + glyph.em_xmax) * 0.5;
    return column - centre / kUnits * glyph.font_width * glyph.font_size;
}

}  // namespace

CQB_VemoObjectGroupTextVertical::CQB_VemoObjectGroupTextVertical() {
    layoutKind = kVertical;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupTextVertical::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupTextVertical>();
}

void CQB_VemoObjectGroupTextVertical::StackColumn() {
    double y = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        glyph->line = 1;
        glyph->TranslateBy(centred_left(*glyph, originX) - glyph->PlacedX() / kUnits,
                           y - glyph->PlacedY() / kUnits, kTransformKeep | 1);
        y += vertical_advance(*glyph);
    }
    apply_text_transform();
}

void CQB_VemoObjectGroupTextVertical::LayoutLines(int) {}

void CQB_VemoObjectGroupTextVertical::ApplyJustification() {}

// One glyph is a run of one: the same colour, replacement, layout and entry move.
bool CQB_VemoObjectGroupTextVertical::InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    return insert_as_run(std::move(glyph));
}

void CQB_VemoObjectGroupTextVertical::InsertGlyphs(
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) {
    const double sizes = replace_selection_in_colour(std::move(glyphs));
    StackColumn();
    move_text_entry(0, sizes);
}

bool CQB_VemoObjectGroupTextVertical::InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                                         tarnix::document::UndoAction* undo) {
    if (!glyph) {
        return false;
    }
    give_appearance(*glyph, true);
    const double size = replace_selection(std::move(glyph), undo);
    MarkModified();
    StackColumn();
    move_text_entry(0, size);
    return true;
}

bool CQB_VemoObjectGroupTextVertical::DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) {
    if (children.empty()) {
        return false;
    }
    int start = 0, end = 0;
    bool stepped_back = false;
    if (!caret_delete_range(mode, &start, &end, &stepped_back)) {
        return true;
    }
    if (stepped_back) {
        move_text_entry(0, -GlyphAt(start)->font_size);
    }
    remove_glyphs(start, end, undo, nullptr, nullptr);
    selectionAnchor = selectionCaret = start;
    MarkModified();
    StackColumn();
    return true;
}

void CQB_VemoObjectGroupTextVertical::GetCaretLine(double* x1, double* y1, double* x2,
                                                   double* y2) const {
    const int count = GetGlyphCount();
    const int caret = std::clamp(selectionCaret, 0, count);
    if (count == 0) {
        *x1 = emptyCaretX1;
        *y1 = emptyCaretY1;
        *x2 = emptyCaretX2;
        *y2 = emptyCaretY2;
        return;
    }
    const bool at_end = caret == count;
    const CQB_VemoObjectGlyph* glyph = GlyphAt(at_end ? count - 1 : caret);
    const auto& box = glyph->GetHighlightBox()->bounds;
    if (glyph->glyph_type == CQB_VemoObjectGlyph::kLayoutVertical) {
        const double centre = (box.x1 + box.x2) / 2;
        const double half = glyph->font_size * kUnits / 2;
        *x1 = centre - half;
        *x2 = centre + half;
        *y1 = *y2 = at_end ? box.y2 : box.y1;
        return;
    }
    *x1 = *x2 = at_end ? box.x2 : box.x1;
    *y1 = box.y1;
    *y2 = box.y2;
}

bool CQB_VemoObjectGroupTextVertical::SetSizeMode(int mode, bool all) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->fixsm != mode) {
            glyph->previous_fixsm = glyph->fixsm;
            glyph->fixsm = mode;
            glyph->SetFontSize(glyph->font_size, true, 0);
        }
    }
    StackColumn();
    return true;
}

bool CQB_VemoObjectGroupTextVertical::SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache,
                                              bool all) {
    set_range_font(font, cache, all);
    StackColumn();
    return true;
}

bool CQB_VemoObjectGroupTextVertical::SetFontSize(double size, std::uint32_t, bool all) {
    if (!(size > 0)) {
        return true;
    }
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        GlyphAt(i)->SetFontSize(size, false, 0);
    }
    StackColumn();
    return true;
}

bool CQB_VemoObjectGroupTextVertical::SetWidthFactor(double factor, std::uint32_t, bool all) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        GlyphAt(i)->SetFontWidth(factor, true);
    }
    StackColumn();
    return true;
}

bool CQB_VemoObjectGroupTextVertical::SetTracking(double factor, bool all) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        GlyphAt(i)->SetTracking(factor);
    }
    StackColumn();
    return true;
}
