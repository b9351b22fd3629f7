// Editing a text at the caret: typing, deleting, caret moves, the character-attribute setters
// and the attribute record shared with the text tool and the panel.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/undo_links.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

}  // namespace

// The attribute record.

void CQB_VemoGlyphAttributes::Destroy() {
    glyphs.clear();
    glyphs.shrink_to_fit();
    font.Release();
}

void CQB_VemoGlyphAttributes::Assign(const CQB_VemoGlyphAttributes& other) {
    font.Assign(other.font);
    size = other.size;
    tracking = other.tracking;
    lineSpacing = other.lineSpacing;
    baselineOffset = other.baselineOffset;
    widthFactor = other.widthFactor;
    rotation = other.rotation;
    skew = other.skew;
    rotateType = other.rotateType;
    justification = other.justification;
    sizeMode = other.sizeMode;
    std::copy(std::begin(other.mixed), std::end(other.mixed), std::begin(mixed));
}

void CQB_VemoGlyphAttributes::AddGlyph(CQB_VemoObjectGlyph* glyph) {
    glyphs.push_back(glyph);
}

void CQB_VemoGlyphAttributes::ComputeCommon() {
    std::fill(std::begin(mixed), std::end(mixed), 0);
    if (glyphs.empty()) {
        return;
    }
    const CQB_VemoObjectGlyph& first = *glyphs.front();
    font.Assign(first.font);
    size = first.font_size;
    tracking = first.font_tracking;
    baselineOffset = first.font_voffset;
    widthFactor = first.font_width;
    rotation = first.font_rotate;
    skew = first.font_skew;
    rotateType = static_cast<std::int32_t>(first.rotate_type);
    sizeMode = first.fixsm;
    if (const CQB_VemoObjectGroupText* text = AsText(first.parent)) {
        lineSpacing = text->lineSpacing;
        justification = text->justification;
    }
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *glyphs[i];
        mixed[kMixedFont] |= font.Differs(glyph.font) ? 1 : 0;
        mixed[kMixedSize] |= glyph.font_size != size ? 1 : 0;
        mixed[kMixedTracking] |= glyph.font_tracking != tracking ? 1 : 0;
        mixed[kMixedBaselineOffset] |= glyph.font_voffset != baselineOffset ? 1 : 0;
        mixed[kMixedWidthFactor] |= glyph.font_width != widthFactor ? 1 : 0;
        mixed[kMixedRotateType] |= static_cast<std::int32_t>(glyph.rotate_type) != rotateType;
        mixed[kMixedRotation] |= glyph.font_rotate != rotation ? 1 : 0;
        mixed[kMixedSkew] |= glyph.font_skew != skew ? 1 : 0;
        mixed[kMixedSizeMode] |= glyph.fixsm != sizeMode ? 1 : 0;
        if (const CQB_VemoObjectGroupText* text = AsText(glyph.parent)) {
            mixed[kMixedLineSpacing] |= text->lineSpacing != lineSpacing ? 1 : 0;
            mixed[kMixedJustification] |= text->justification != justification ? 1 : 0;
        }
    }
}

// Removing a range and closing the gap.

namespace {

// Sum of the advances of the glyphs before `index` on the line of `index - 1`'s successor.
double advance_before_on_line(const CQB_VemoObjectGroupText& text, int index, int line) {
    double x = 0;
    for (int i = index - 1; i >= 0 && text.GlyphAt(i)->line == line; --i) {
        x += text.GlyphAt(i)->advance;
    }
    return x;
}

}  // namespace

bool CQB_VemoObjectGroupText::delete_plain(int mode, tarnix::document::UndoAction* undo,
                                           bool single_line) {
    int start = 0, end = 0;
    bool stepped_back = false;
    if (!caret_delete_range(mode, &start, &end, &stepped_back)) {
        return true;
    }
    if (stepped_back) {
        move_text_entry(-GlyphAt(start)->advance, 0);
    }
    const CQB_VemoObjectGlyph* first = GlyphAt(start);
    const double x_start = first->PlacedX();
    const double baseline_start = first->PlacedY() / kUnits + first->ascent + first->font_voffset;
    int breaks = 0;
    const double removed = remove_glyphs(start, end, undo, &breaks, nullptr);
    if (breaks > 0 && !single_line) {
        // The run that followed the last removed break joins the line where the range began.
        for (int i = start; i < GetGlyphCount(); ++i) {
            GlyphAt(i)->line -= breaks;
        }
        const CQB_VemoObjectGlyph* joined = GlyphAt(start);
        if (joined != nullptr) {
            // Everything after the range moves up by the lines it ended; the joined run also
            // moves along to where the range began.
            const int line = joined->line;
            const double dx = (x_start - joined->PlacedX()) / kUnits;
            const double dy = baseline_start -
                              (joined->PlacedY() / kUnits + joined->ascent + joined->font_voffset);
            for (int i = start; i < GetGlyphCount(); ++i) {
                GlyphAt(i)->TranslateBy(GlyphAt(i)->line == line ? dx : 0, dy, kTransformKeep | 1);
            }
        }
    } else if (start < GetGlyphCount()) {
        const int line = GlyphAt(start)->line;
        for (int i = start; i < GetGlyphCount() && GlyphAt(i)->line == line; ++i) {
            GlyphAt(i)->TranslateBy(-removed, 0, kTransformKeep | 1);
        }
    }
    selectionAnchor = selectionCaret = start;
    return true;
}

bool CQB_VemoObjectGroupText::DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) {
    if (children.empty()) {
        return false;
    }
    const auto& first_box = GlyphAt(0)->GetHighlightBox()->bounds;
    emptyCaretX1 = emptyCaretX2 = first_box.x1;
    emptyCaretY1 = first_box.y1;
    emptyCaretY2 = first_box.y2;
    delete_plain(mode, undo, false);
    const CQB_VemoObjectGlyph* at = GlyphAt(selectionCaret);
    LayoutLines(at != nullptr ? std::max(1, at->line) : 1);
    ApplyJustification();
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    if (!glyph) {
        return false;
    }
    glyph->SetParent(this);
    const double advance = replace_selection_on_line(std::move(glyph));
    apply_text_transform();
    move_text_entry(advance, 0);
    return true;
}

void CQB_VemoObjectGroupText::InsertGlyphs(
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) {
    double advances = 0;
    for (auto& glyph : glyphs) {
        if (!glyph) {
            continue;
        }
        advances += replace_selection_on_line(std::move(glyph));
    }
    apply_text_transform();
    move_text_entry(advances, 0);
}

int CQB_VemoObjectGroupText::begin_typing_at_caret(tarnix::document::UndoAction* undo) {
    clamp_caret();
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    if (start != end) {
        delete_plain(0, undo, false);
    }
    const CQB_VemoObjectGlyph* before = GlyphAt(selectionCaret - 1);
    return before != nullptr ? before->line + (before->IsLineBreak() ? 1 : 0) : 1;
}

bool CQB_VemoObjectGroupText::InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                                 tarnix::document::UndoAction* undo) {
    if (!glyph) {
        return false;
    }
    give_appearance(*glyph, true);
    const int line = begin_typing_at_caret(undo);
    const int index = selectionCaret;
    const double x = advance_before_on_line(*this, index, line);
    glyph->line = line;
    glyph->TranslateBy(x - glyph->PlacedX() / kUnits,
                       -glyph->ascent - glyph->font_voffset - glyph->PlacedY() / kUnits,
                       kTransformKeep | 1);
    const bool is_line_break = glyph->IsLineBreak();
    const double advance = glyph->advance;
    CQB_VemoObjectGlyph* inserted = glyph.get();
    insert_child_at(index, std::move(glyph));
    selectionAnchor = selectionCaret = index + 1;
    MarkModified();
    if (is_line_break) {
        // The rest of the line moves to the start of a new line; the line layout below stacks it.
        const double left = x + advance;
        for (int i = index + 1; i < GetGlyphCount(); ++i) {
            CQB_VemoObjectGlyph* later = GlyphAt(i);
            if (later->line == line) {
                later->TranslateBy(-left, 0, kTransformKeep | 1);
            }
            ++later->line;
        }
    } else {
        move_rest_of_line(index, advance);
    }
    ApplyJustification();
    LayoutLines(1);
    apply_text_transform();
    if (GetGlyphCount() == 1) {
        if (tarnix::document::DocumentContext* document = tarnix::document::current_document()) {
            double ex = 0, ey = 0;
            document->GetTextInsertionPoint(&ex, &ey);
            emptyCaretX1 = emptyCaretX2 = ex * kUnits;
        }
        if (is_line_break) {
            const auto& box = inserted->GetHighlightBox()->bounds;
            const double h = (inserted->ascent + inserted->descent + inserted->leading) * kUnits;
            emptyCaretY1 = box.y1 + h;
            emptyCaretY2 = box.y1 + 2 * h;
        }
    }
    return true;
}

void CQB_VemoObjectGroupText::InsertGlyphsAtCaret(
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs, tarnix::document::UndoAction* undo) {
    std::erase_if(glyphs, [](const auto& glyph) { return glyph == nullptr; });
    std::size_t next = 0;
    // Vertical, arched and path texts place each glyph their own way, and an empty text sets its
    // caret from its first glyph.
    const bool one_by_one = typeid(*this) != typeid(CQB_VemoObjectGroupText);
    while (next < glyphs.size() && (one_by_one || GetGlyphCount() == 0)) {
        InsertGlyphAtCaret(std::move(glyphs[next++]), undo);
    }
    if (next == glyphs.size()) {
        return;
    }
    const int first_line = begin_typing_at_caret(undo);
    const int index = selectionCaret;
    int line = first_line;
    double x = advance_before_on_line(*this, index, line);
    // What the glyphs after the caret on its line move by, as each insertion would move them.
    double rest_dx = 0;
    std::vector<std::unique_ptr<CQB_VemoObject>> run;
    run.reserve(glyphs.size() - next);
    for (; next < glyphs.size(); ++next) {
        std::unique_ptr<CQB_VemoObjectGlyph>& glyph = glyphs[next];
        give_appearance(*glyph, true);
        glyph->line = line;
        glyph->TranslateBy(x - glyph->PlacedX() / kUnits,
                           -glyph->ascent - glyph->font_voffset - glyph->PlacedY() / kUnits,
                           kTransformKeep | 1);
        glyph->page = page;
        if (glyph->IsLineBreak()) {
            rest_dx -= x + glyph->advance;
            ++line;
            x = 0;
        } else {
            rest_dx += glyph->advance;
            x += glyph->advance;
        }
        run.push_back(std::move(glyph));
    }
    const int count = static_cast<int>(run.size());
    for (int i = index; i < GetGlyphCount() && GlyphAt(i)->line == first_line; ++i) {
        GlyphAt(i)->TranslateBy(rest_dx, 0, kTransformKeep | 1);
    }
    if (line != first_line) {
        for (int i = index; i < GetGlyphCount(); ++i) {
            GlyphAt(i)->line += line - first_line;
        }
    }
    children.insert(children.begin() + index, std::make_move_iterator(run.begin()),
                    std::make_move_iterator(run.end()));
    selectionAnchor = selectionCaret = index + count;
    MarkModified();
    ApplyJustification();
    LayoutLines(1);
    apply_text_transform();
}

// Caret moves.

void CQB_VemoObjectGroupText::MoveCaret(int direction) {
    clamp_caret();
    int index = selectionAnchor;
    if (direction <= 0) {
        if (index > 0) {
            --index;
            move_text_entry(-GlyphAt(index)->advance, 0);
        }
    } else if (index < GetGlyphCount()) {
        move_text_entry(GlyphAt(index)->advance, 0);
        ++index;
    }
    selectionAnchor = selectionCaret = index;
}

void CQB_VemoObjectGroupText::CaretUp(bool to_start) {
    clamp_caret();
    const int count = GetGlyphCount();
    if (count == 0 || to_start || GlyphAt(count - 1)->line == GlyphAt(0)->line) {
        selectionAnchor = selectionCaret = 0;
        return;
    }
    const int from = std::min(selectionAnchor, count - 1);
    const CQB_VemoObjectGlyph* current = GlyphAt(from);
    const double edge = current->GetHighlightBox()->bounds.x1;
    int found = 0;
    for (int i = from - 1; i >= 0; --i) {
        const CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->line == current->line - 1 && glyph->GetHighlightBox()->bounds.x1 <= edge) {
            found = i;
            break;
        }
    }
    selectionAnchor = selectionCaret = found;
}

void CQB_VemoObjectGroupText::CaretDown(bool to_end) {
    clamp_caret();
    const int count = GetGlyphCount();
    if (count == 0 || to_end || GlyphAt(count - 1)->line == GlyphAt(0)->line) {
        selectionAnchor = selectionCaret = count;
        return;
    }
    const int from = std::min(selectionAnchor, count - 1);
    const CQB_VemoObjectGlyph* current = GlyphAt(from);
    const double edge = current->GetHighlightBox()->bounds.x1;
    int found = count;
    for (int i = from + 1; i < count; ++i) {
        const CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->line == current->line + 1 && glyph->GetHighlightBox()->bounds.x1 >= edge) {
            found = i;
            break;
        }
    }
    selectionAnchor = selectionCaret = found;
}

namespace {

void vertical_caret(const CQB_VemoObjectGlyph& glyph, double y, double* x1, double* y1, double* x2,
                    double* y2) {
    const auto& box = glyph.GetHighlightBox()->bounds;
    const double centre = (box.x1 + box.x2) / 2;
    const double half = glyph.font_size * kUnits / 2;
    *x1 = centre - half;
    *x2 = centre + half;
    *y1 = *y2 = y;
}

}  // namespace

void CQB_VemoObjectGroupText::GetCaretLine(double* x1, double* y1, double* x2, double* y2) const {
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    const int caret = std::clamp(selectionCaret, 0, GetGlyphCount());
    (void)start;
    (void)end;
    if (children.empty()) {
        *x1 = emptyCaretX1;
        *y1 = emptyCaretY1;
        *x2 = emptyCaretX2;
        *y2 = emptyCaretY2;
        return;
    }
    const CQB_VemoObjectGlyph* glyph = nullptr;
    bool right_edge = false;
    if (caret == 0) {
        glyph = GlyphAt(0);
    } else if (GlyphAt(caret - 1)->IsLineBreak()) {
        glyph = GlyphAt(caret);
        if (glyph == nullptr) {
            *x1 = emptyCaretX1;
            *y1 = emptyCaretY1;
            *x2 = emptyCaretX2;
            *y2 = emptyCaretY2;
            return;
        }
    } else {
        glyph = GlyphAt(caret - 1);
        right_edge = true;
    }
    const auto& box = glyph->GetHighlightBox()->bounds;
    if (glyph->glyph_type == CQB_VemoObjectGlyph::kLayoutVertical) {
        vertical_caret(*glyph, (box.y1 + box.y2) / 2, x1, y1, x2, y2);
        return;
    }
    *x1 = *x2 = right_edge ? box.x2 : box.x1;
    *y1 = box.y1;
    *y2 = box.y2;
}

namespace {

// Which side of a glyph a point falls on for the selection: -1 in front, 1 behind.
int selection_side(const CQB_VemoObjectGlyph& glyph, double x, double y) {
    const auto& box = glyph.GetHighlightBox()->bounds;
    if (glyph.glyph_type == CQB_VemoObjectGlyph::kLayoutVertical) {
        return y >= box.y1 + (box.y2 - box.y1) * 0.5 ? 1 : -1;
    }
    int side = x >= box.x1 + (box.x2 - box.x1) * 0.5 ? 1 : -1;
    if (glyph.glyph_type == CQB_VemoObjectGlyph::kLayoutPath ||
        glyph.glyph_type == CQB_VemoObjectGlyph::kLayoutArch) {
        const double turn = std::fmod(std::fmod(glyph.TurnAngle(), 360.0) + 360.0, 360.0);
        if (turn >= 90 && turn <= 270) {
            side = -side;
        }
    }
    return side;
}

}  // namespace

CQB_VemoObjectGlyph* CQB_VemoObjectGroupText::PlaceCaretAt(double x, double y) {
    selectionActive = 1;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (!glyph->BoxContains(x, y)) {
            continue;
        }
        const int side = selection_side(*glyph, x, y);
        selectionAnchor = selectionCaret = side < 0 ? i : i + 1;
        return glyph;
    }
    return nullptr;
}

CQB_VemoObjectGlyph* CQB_VemoObjectGroupText::ExtendSelectionTo(double x, double y) {
    for (int i = 0; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->BoxContains(x, y)) {
            selectionCaret = selection_side(*glyph, x, y) < 0 ? i : i + 1;
            return glyph;
        }
    }
    return nullptr;
}

void CQB_VemoObjectGroupText::CollectAttributes(CQB_VemoGlyphAttributes& record) {
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    if (start == end) {
        const int index = selectionCaret > 0 ? std::min(selectionCaret, GetGlyphCount()) - 1 : 0;
        if (CQB_VemoObjectGlyph* glyph = GlyphAt(index)) {
            record.AddGlyph(glyph);
        }
    } else {
        for (int i = start; i < end; ++i) {
            record.AddGlyph(GlyphAt(i));
        }
    }
    record.ComputeCommon();
}

// Character attributes.

template <class Change>
int CQB_VemoObjectGroupText::for_each_in_range(bool all, bool move_rest, Change change) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    int first_line = 0;
    // One walk: the change of advance is carried along each line instead of moving the rest
    // of the line once per changed glyph.
    double carried = 0;
    int line = 0;
    for (int i = start; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->line != line) {
            if (i >= end) {
                break;
            }
            line = glyph->line;
            carried = 0;
        }
        if (i >= end && carried == 0) {
            break;
        }
        if (move_rest && carried != 0) {
            glyph->TranslateBy(carried, 0, kTransformKeep | 1);
        }
        if (i < end) {
            if (first_line == 0) {
                first_line = std::max(1, glyph->line);
            }
            const double before = glyph->advance;
            change(*glyph);
            carried += glyph->advance - before;
        }
    }
    return first_line;
}

bool CQB_VemoObjectGroupText::SetSizeMode(int mode, bool all) {
    const int line = for_each_in_range(all, true, [mode](CQB_VemoObjectGlyph& glyph) {
        if (glyph.fixsm != mode) {
            glyph.previous_fixsm = glyph.fixsm;
            glyph.fixsm = mode;
            glyph.SetFontSize(glyph.font_size, true, 0);
        }
    });
    LayoutLines(std::max(line, 1));
    ApplyJustification();
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetFontSize(double size, std::uint32_t flags, bool all) {
    if (!std::isfinite(size) || size <= 0) {
        return true;
    }
    const int line = for_each_in_range(
        all, true, [size](CQB_VemoObjectGlyph& glyph) { glyph.SetFontSize(size, false, 0); });
    LayoutLines(std::max(line, 1));
    if (flags != 2) {
        ApplyJustification();
    }
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetWidthFactor(double factor, std::uint32_t flags, bool all) {
    for_each_in_range(all, true,
                      [factor](CQB_VemoObjectGlyph& glyph) { glyph.SetFontWidth(factor, true); });
    if (flags != 2) {
        ApplyJustification();
    }
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetTracking(double factor, bool all) {
    for_each_in_range(all, true,
                      [factor](CQB_VemoObjectGlyph& glyph) { glyph.SetTracking(factor); });
    ApplyJustification();
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetBaselineOffset(double offset, bool all) {
    for_each_in_range(all, false,
                      [offset](CQB_VemoObjectGlyph& glyph) { glyph.SetVOffset(offset); });
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetRotation(double angle, bool all) {
    for_each_in_range(all, false, [angle](CQB_VemoObjectGlyph& glyph) { glyph.SetRotate(angle); });
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetSkew(double angle, bool all) {
    for_each_in_range(all, false, [angle](CQB_VemoObjectGlyph& glyph) { glyph.SetSkew(angle); });
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetRotateType(std::uint32_t type, bool all) {
    for_each_in_range(all, false, [type](CQB_VemoObjectGlyph& glyph) {
        if (glyph.rotate_type != type) {
            ++g_change_counter;
        }
        glyph.rotate_type = type;
        if (type == kRotateAngle) {
            glyph.font_skew = glyph.font_rotate;
        }
        glyph.RotateSkew(glyph.font_rotate, glyph.font_skew, 0, 0, 5);
    });
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache,
                                      bool all) {
    if (justification != kLeft) {
        const int kept = justification;
        SetJustification(kLeft);
        justification = kept;
    }
    int start = 0, end = 0;
    range_of(all, &start, &end);
    const int anchor = selectionAnchor;
    const int caret = selectionCaret;
    std::vector<int> modes;
    bool any_mode = false;
    for (int i = start; i < end; ++i) {
        modes.push_back(GlyphAt(i)->fixsm);
        any_mode = any_mode || GlyphAt(i)->fixsm != 0;
    }
    if (any_mode) {
        SetSelection(start, end);
        SetSizeMode(0, false);
    }
    SetSelection(start, end);
    const int line = for_each_in_range(
        false, true, [&font, cache](CQB_VemoObjectGlyph& glyph) { glyph.SetFont(font, cache); });
    LayoutLines(std::max(line, 1));
    ApplyJustification();
    apply_text_transform();
    if (any_mode) {
        // Put the remembered size modes back run by run.
        std::size_t k = 0;
        while (k < modes.size()) {
            std::size_t run_end = k + 1;
            while (run_end < modes.size() && modes[run_end] == modes[k]) {
                ++run_end;
            }
            SetSelection(start + static_cast<int>(k), start + static_cast<int>(run_end));
            SetSizeMode(modes[k], false);
            k = run_end;
        }
    }
    selectionAnchor = anchor;
    selectionCaret = caret;
    return true;
}

void CQB_VemoObjectGroupText::ApplyInsertedGlyphSize(const CQB_VemoObjectGlyph& glyph) {
    ApplyInsertedRunSize(glyph.requested_size, 1);
}

void CQB_VemoObjectGroupText::ApplyInsertedRunSize(double size, int count) {
    if (children.empty() || size == 1.0 || count <= 0) {
        return;
    }
    const int anchor = selectionAnchor;
    const int caret = selectionCaret;
    const int at = std::clamp(selectionCaret, 1, GetGlyphCount());
    SetSelection(std::max(0, at - count), at);
    SetFontSize(size, 0, false);
    selectionAnchor = anchor;
    selectionCaret = caret;
}

void CQB_VemoObjectGroupText::ReplaceFonts(const std::map<std::wstring, const CQB_VemoFont*>& fonts,
                                           CQB_VemoFontCache* cache) {
    bool found = false;
    int i = 0;
    while (i < GetGlyphCount()) {
        const std::wstring name = GlyphAt(i)->library.c_str() ? GlyphAt(i)->library.c_str() : L"";
        const auto entry = fonts.find(name);
        if (entry == fonts.end()) {
            ++i;
            continue;
        }
        int run_end = i + 1;
        while (run_end < GetGlyphCount() && GlyphAt(run_end)->library.c_str() &&
               name == GlyphAt(run_end)->library.c_str()) {
            ++run_end;
        }
        found = true;
        if (entry->second != nullptr) {
            SetSelection(i, run_end);
            SetFont(*entry->second, cache, false);
        } else {
            for (int k = i; k < run_end; ++k) {
                GlyphAt(k)->library.Set(L"");
            }
        }
        i = run_end;
    }
    if (found) {
        selectionAnchor = selectionCaret = 0;
    }
}
