// Plain text layout: lines stacked by their tallest glyphs, left, centre, right and full
// justification, line metrics and breaking lines at a width.
#include <algorithm>
#include <cmath>

#include "document/text/glyph.h"
#include "document/text/text_object.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

// The white space that separates words; an explicit set, as wide codes are not C characters.
bool is_white_space(char32_t code) {
    return code == U' ' || code == U'\t' || code == U'\n' || code == U'\v' || code == U'\f' ||
           code == U'\r';
}

double line_height_of(const CQB_VemoObjectGlyph& glyph) {
    return glyph.ascent + glyph.descent + glyph.leading;
}

double box_width(const CQB_VemoObjectGlyph& glyph) {
    const auto& b = glyph.GetHighlightBox()->bounds;
    return b.x2 - b.x1;
}

// The advances of a line's glyphs, breaks left out, the last of them counted by its ink.
double line_width(const CQB_VemoObjectGroupText::GlyphList& glyphs) {
    double width = 0;
    const CQB_VemoObjectGlyph* last = nullptr;
    for (const CQB_VemoObjectGlyph* glyph : glyphs) {
        if (!glyph->IsLineBreak()) {
            width += glyph->advance;
            last = glyph;
        }
    }
    if (last == nullptr) {
        return 0;
    }
    return width - last->advance + last->GetWidth();
}

}  // namespace

std::vector<CQB_VemoTextLineInfo> CQB_VemoObjectGroupText::collect_lines() const {
    std::vector<CQB_VemoTextLineInfo> lines(1);
    const int count = GetGlyphCount();
    std::vector<double> tallest(1, -1);
    for (int i = 0; i < count; ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        // Line numbers run 1, 2, ... in child order; one out of that range has no record.
        if (glyph.line < 1 || glyph.line > count) {
            continue;
        }
        const auto line = static_cast<std::size_t>(glyph.line);
        if (lines.size() <= line) {
            lines.resize(line + 1);
            tallest.resize(line + 1, -1);
        }
        CQB_VemoTextLineInfo& info = lines[line];
        if (info.count == 0) {
            info.first = i;
            info.baseline = glyph.PlacedY() / kUnits + glyph.ascent;
        }
        ++info.count;
        if (line_height_of(glyph) > tallest[line]) {
            tallest[line] = line_height_of(glyph);
            info.ascent = glyph.ascent;
            info.descent = glyph.descent;
            info.leading = glyph.leading;
        }
        info.advanceSum += glyph.advance;
        info.boxWidthSum += box_width(glyph);
        info.lastAdvance = glyph.advance;
        const double ink = glyph.em != 0 ? (glyph.em_ymax - glyph.em_ymin) / glyph.em : 0;
        info.inkHeight = std::max(info.inkHeight, ink * glyph.font_size);
    }
    return lines;
}

bool CQB_VemoObjectGroupText::GetLineInfo(int line, CQB_VemoTextLineInfo* info) const {
    const std::vector<CQB_VemoTextLineInfo> lines = collect_lines();
    if (line < 1 || static_cast<std::size_t>(line) >= lines.size() ||
        lines[static_cast<std::size_t>(line)].count == 0) {
        return false;
    }
    *info = lines[static_cast<std::size_t>(line)];
    return true;
}

void CQB_VemoObjectGroupText::LayoutLines(int first) {
    const std::vector<CQB_VemoTextLineInfo> lines = collect_lines();
    const double s = lineSpacing;
    auto exists = [&lines](int line) {
        return line >= 1 && static_cast<std::size_t>(line) < lines.size() &&
               lines[static_cast<std::size_t>(line)].count > 0;
    };
    auto bottom_of = [&lines, s](int line) {
        const CQB_VemoTextLineInfo& info = lines[static_cast<std::size_t>(line)];
        return (info.baseline + info.descent + info.leading + s) * kUnits;
    };
    first = std::max(first, 1);
    int start = first;
    double d = 0;
    if (first == 1) {
        if (!exists(1)) {
            return;
        }
        d = bottom_of(1);
        start = 2;
    } else if (exists(first - 1)) {
        d = bottom_of(first - 1);
    }
    for (int line = start; exists(line); ++line) {
        const CQB_VemoTextLineInfo& info = lines[static_cast<std::size_t>(line)];
        d += info.ascent * kUnits;
        for (int i = info.first; i < info.first + info.count; ++i) {
            CQB_VemoObjectGlyph* glyph = GlyphAt(i);
            const double top = d / kUnits - glyph->ascent - glyph->font_voffset;
            glyph->TranslateBy(0, top - glyph->PlacedY() / kUnits, kTransformKeep | 1);
        }
        d += (info.descent + info.leading + s) * kUnits;
    }
}

void CQB_VemoObjectGroupText::ApplyJustification() {
    const int count = GetGlyphCount();
    if (justification == kLeft) {
        for (int i = 0; i < count; ++i) {
            GlyphAt(i)->SetJustOffset(0, 0);
            GlyphAt(i)->SetDistributionOffset(0, 0);
        }
        return;
    }
    fitGlyphIndex = 0;
    fitGlyphEnd = 1;
    double target = GetWidestLine(nullptr, nullptr);
    if (justification == kFull) {
        if (justifyOptions.widthMode == 1) {
            justifyOptions.customWidth = target;
        }
        target = justifyOptions.customWidth;
    }
    GlyphList line;
    for (int i = 0; i < count; ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        line.push_back(glyph);
        const CQB_VemoObjectGlyph* next = GlyphAt(i + 1);
        if (next == nullptr || next->line != glyph->line) {
            JustifyLine(line, line_width(line), target,
                        next == nullptr ? last_line_kind() : justification);
            line.clear();
        }
    }
}

// A justified text's last line is spread like the others ("Full") or left unspread and placed
// left, centred or right by its last line mode.
int CQB_VemoObjectGroupText::last_line_kind() const {
    if (justification != kFull) {
        return justification;
    }
    switch (justifyOptions.lastLineMode) {
        case 1:
            return kLeft;
        case 2:
            return kCentre;
        case 3:
            return kRight;
        default:
            return kFull;
    }
}

void CQB_VemoObjectGroupText::JustifyLine(const GlyphList& glyphs, double width, double target,
                                          int kind) {
    double offset = 0;
    if (kind == kRight) {
        offset = target - width;
    } else if (kind == kCentre) {
        offset = (target - width) * 0.5;
    }
    for (CQB_VemoObjectGlyph* glyph : glyphs) {
        glyph->SetJustOffset(offset, 0);
        if (kind != kFull) {
            glyph->SetDistributionOffset(0, 0);
        }
    }
    if (kind == kFull) {
        FullJustifyLine(glyphs, width, target);
    }
}

void CQB_VemoObjectGroupText::FullJustifyLine(const GlyphList& glyphs, double width,
                                              double target) {
    const int mode = justifyOptions.adjustMode;
    if (mode == CQB_VemoTextJustifyOptions::kCharWidth) {
        FitLineByWidth(glyphs, width, target);
        return;
    }
    if (mode == CQB_VemoTextJustifyOptions::kCharSize) {
        FitLineBySize(glyphs, width, target);
        return;
    }
    if (mode != CQB_VemoTextJustifyOptions::kCharAndWord &&
        mode != CQB_VemoTextJustifyOptions::kWord) {
        return;
    }
    // The glyph at the line's last position: its last one that is not a break.
    int last = -1;
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        if (!glyphs[static_cast<std::size_t>(i)]->IsLineBreak()) {
            last = i;
        }
    }
    int n = 0, c = 0, words = 0;
    double space_width = 0, all = 0, before_last = 0, at_last = 0;
    bool in_word = false;
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        const CQB_VemoObjectGlyph& glyph = *glyphs[static_cast<std::size_t>(i)];
        if (glyph.glyph_id == U' ') {
            ++n;
            space_width = glyph.advance;
            in_word = false;
        } else if (!glyph.IsLineBreak()) {
            ++c;
            all += glyph.advance;
            if (i == last) {
                at_last = glyph.advance;
            } else {
                before_last += glyph.advance;
            }
            if (!in_word) {
                ++words;
                in_word = true;
            }
        } else {
            in_word = false;
        }
    }
    double letter_gap = 0, space_gap = 0;
    if (words == 1) {
        if (mode == CQB_VemoTextJustifyOptions::kWord) {
            return;
        }
        letter_gap = c > 1 ? (target - width) / (c - 1) : 0;
    } else if (words >= 2) {
        if (target - width <= 0) {
            return;
        }
        const double f = mode == CQB_VemoTextJustifyOptions::kCharAndWord ? 3 : 1;
        const double w = f * before_last + at_last;
        const double v = 5 * space_width * n;
        letter_gap =
            (mode == CQB_VemoTextJustifyOptions::kCharAndWord && c > 1) ? (w - all) / (c - 1) : 0;
        space_gap = n > 0 ? v / n - space_width : 0;
        if (target > w + v && n > 0) {
            space_gap = (target - w) / n - space_width;
        } else if (target < w + v) {
            double excess = w + v - target;
            if ((c - 1) * letter_gap >= excess) {
                letter_gap -= c > 1 ? excess / (c - 1) : 0;
                excess = 0;
            } else {
                excess -= (c - 1) * letter_gap;
                letter_gap = 0;
            }
            if (n * space_gap >= excess) {
                space_gap -= n > 0 ? excess / n : 0;
            } else {
                space_gap = 0;
            }
        }
    }
    double x = 0;
    for (CQB_VemoObjectGlyph* glyph : glyphs) {
        if (glyph->IsLineBreak()) {
            continue;
        }
        glyph->SetDistributionOffset(x, 0);
        x += glyph->glyph_id == U' ' ? space_gap : letter_gap;
    }
}

void CQB_VemoObjectGroupText::FitLineByWidth(const GlyphList& glyphs, double width, double target) {
    if (width == 0) {
        return;
    }
    const double k = target / width;
    double growth = 0;
    for (CQB_VemoObjectGlyph* glyph : glyphs) {
        glyph->SetFontWidth(k, true);
        const double before = glyph->advance;
        if (glyph->font_tracking != k) {
            glyph->MarkModified();
            if (glyph->font_tracking != 0) {
                glyph->advance *= k / glyph->font_tracking;
            }
            glyph->font_tracking = k;
        }
        glyph->TranslateBy(growth, 0, kTransformKeep | 1);
        growth += glyph->advance - before;
    }
    const CQB_Matrix3x3 placement = transform;
    for (CQB_VemoObjectGlyph* glyph : glyphs) {
        glyph->TransformPaths(placement, kTransformNoParentBounds);
    }
}

void CQB_VemoObjectGroupText::FitLineBySize(const GlyphList& glyphs, double width, double target) {
    if (width == 0) {
        // The running glyph counter still passes the skipped line.
        fitGlyphIndex += static_cast<std::int32_t>(glyphs.size());
        fitGlyphEnd += static_cast<std::int32_t>(glyphs.size());
        return;
    }
    const int anchor = selectionAnchor;
    const int caret = selectionCaret;
    for (CQB_VemoObjectGlyph* glyph : glyphs) {
        selectionAnchor = fitGlyphIndex;
        selectionCaret = fitGlyphEnd;
        SetFontSize(glyph->font_size * target / width, 2, false);
        ++fitGlyphIndex;
        ++fitGlyphEnd;
    }
    selectionAnchor = anchor;
    selectionCaret = caret;
}

double CQB_VemoObjectGroupText::GetWidestLine(int* line_out, int* count_out) const {
    double widest = 0;
    int widest_line = 0, widest_count = 0;
    bool any = false;
    GlyphList line;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        line.push_back(glyph);
        const CQB_VemoObjectGlyph* next = GlyphAt(i + 1);
        if (next == nullptr || next->line != glyph->line) {
            const double width = line_width(line);
            if (!any || width > widest) {
                widest = width;
                widest_line = glyph->line;
                widest_count = static_cast<int>(
                    std::count_if(line.begin(), line.end(),
                                  [](const CQB_VemoObjectGlyph* g) { return !g->IsLineBreak(); }));
                any = true;
            }
            line.clear();
        }
    }
    if (line_out != nullptr) {
        *line_out = widest_line;
    }
    if (count_out != nullptr) {
        *count_out = widest_count;
    }
    return widest;
}

double CQB_VemoObjectGroupText::GetLinesHeight(int first, int last, bool relative) const {
    double sum = 0;
    double tallest = 0;
    int current = -1;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        if (glyph.line < first || glyph.line > last) {
            continue;
        }
        if (glyph.line != current) {
            sum += current < 0 ? 0 : tallest;
            tallest = 0;
            current = glyph.line;
        }
        double h = line_height_of(glyph);
        if (relative && glyph.font_size != 0) {
            h /= glyph.font_size;
        }
        tallest = std::max(tallest, h);
    }
    return current < 0 ? 0 : sum + tallest;
}

double CQB_VemoObjectGroupText::GetLineHeight(int line, bool relative) const {
    return GetLinesHeight(line, line, relative);
}

double CQB_VemoObjectGroupText::GetTextHeight(int* last_out, bool relative) const {
    for (int i = GetGlyphCount() - 1; i >= 0; --i) {
        if (!GlyphAt(i)->IsLineBreak()) {
            if (last_out != nullptr) {
                *last_out = GlyphAt(i)->line;
            }
            return GetLinesHeight(1, GlyphAt(i)->line, relative);
        }
    }
    if (last_out != nullptr) {
        *last_out = 0;
    }
    return 0;
}

bool CQB_VemoObjectGroupText::GetLineMetrics(int line, double outside[3], double inside[3]) const {
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    bool found = false;
    double out_best = -1, in_best = -1;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        if (glyph.line != line) {
            continue;
        }
        found = true;
        const bool in_range = i >= start && i < end;
        double& best = in_range ? in_best : out_best;
        double* metrics = in_range ? inside : outside;
        if (line_height_of(glyph) > best) {
            best = line_height_of(glyph);
            metrics[0] = glyph.ascent;
            metrics[1] = glyph.descent;
            metrics[2] = glyph.leading;
        }
    }
    return found;
}

double CQB_VemoObjectGroupText::GetLineInkExtent(int line) const {
    const CQB_VemoObjectGlyph* first = nullptr;
    const CQB_VemoObjectGlyph* last = nullptr;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (glyph->line == line && glyph->GetWidth() != 0) {
            first = first != nullptr ? first : glyph;
            last = glyph;
        }
    }
    return first == nullptr ? 0 : last->bounds.x2 - first->bounds.x1;
}

double CQB_VemoObjectGroupText::GetLineWidth(int line) const {
    double sum = 0;
    double last_advance = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        if (glyph.line == line) {
            sum += glyph.advance + box_width(glyph);
            last_advance = glyph.advance;
        }
    }
    return (sum - last_advance) / kUnits;
}

bool CQB_VemoObjectGroupText::WrapToWidth(double width) {
    const double limit = kUnits * width;
    std::vector<int> breaks;
    double d = 0, w = 0;
    int b = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        const CQB_VemoObjectGlyph& glyph = *GlyphAt(i);
        if (i > 0 && !is_white_space(glyph.glyph_id) && is_white_space(GlyphAt(i - 1)->glyph_id)) {
            b = i;
            w = 0;
        }
        d += box_width(glyph);
        w += box_width(glyph);
        if (d > limit) {
            if (breaks.empty() || breaks.back() != b) {
                breaks.push_back(b);
            }
            d = w;
        }
    }
    int inserted = 0;
    for (int point : breaks) {
        const int at = point + inserted;
        if (point <= 0) {
            continue;
        }
        const CQB_VemoObjectGlyph* model = GlyphAt(at);
        auto line_break = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoFont font;
        font.Assign(model->font);
        CQB_VemoGlyphRequest request;
        request.character = U'\n';
        request.font = &font;
        request.layoutKind = model->glyph_type;
        request.widthFactor = model->font_width;
        request.tracking = model->font_tracking;
        request.baselineOffset = model->font_voffset;
        request.rotateType = model->rotate_type;
        request.rotation = model->font_rotate;
        request.skew = model->font_skew;
        request.sizeMode = static_cast<std::uint32_t>(model->fixsm);
        if (!line_break->LoadOutline(request)) {
            continue;
        }
        line_break->SetFontSize(model->font_size, false, 0);
        SetCaret(at);
        InsertGlyphAtCaret(std::move(line_break), nullptr);
        ++inserted;
    }
    return true;
}
