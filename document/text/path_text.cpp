// Text on a path: each glyph stands with its ink centre on the guide at the arc length where it
// falls, turned to the guide's direction there.
#include "document/text/path_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;

using tarnix::geometry::translation;

// The direction from p to q in degrees, y down: a segment running right to left lies between
// 90 and 270 (its slope plus 180). None when the points coincide.
bool turn_of(const CQB_Point<double>& p, const CQB_Point<double>& q, double* degrees) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    if (dx == 0 && dy == 0) {
        return false;
    }
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (dx < 0 && angle < 0) {
        angle += 360;
    }
    *degrees = angle;
    return true;
}

// The guide's point at a distance and the end of its segment there; an open guide continues
// straight along its last segment past its end.
bool point_on_guide(const CQB_VemoObjectPath& guide, double distance, CQB_Point<double>* p,
                    CQB_Point<double>* q) {
    if (!guide.PointAtDistance(distance, p, q)) {
        return false;
    }
    const CQB_VemoSubPath& sub_path = *guide.path_list.subPaths.front();
    if (sub_path.closed && guide.wraps) {
        return true;
    }
    const auto& nodes = sub_path.nodes;
    double length = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        length += std::hypot(nodes[i]->x - nodes[i - 1]->x, nodes[i]->y - nodes[i - 1]->y);
    }
    if (distance < length) {
        return true;
    }
    const CQB_VemoPathNode& a = *nodes[nodes.size() - 2];
    const CQB_VemoPathNode& b = *nodes.back();
    const double last = std::hypot(b.x - a.x, b.y - a.y);
    if (last == 0) {
        return true;
    }
    const double ux = (b.x - a.x) / last;
    const double uy = (b.y - a.y) / last;
    const double beyond = distance - length;
    *p = {b.x + ux * beyond, b.y + uy * beyond};
    *q = {p->x + ux, p->y + uy};
    return true;
}

}  // namespace

CQB_VemoObjectGroupTextPath::CQB_VemoObjectGroupTextPath() {
    layoutKind = kOnPath;
}

CQB_VemoObjectGroupTextPath::~CQB_VemoObjectGroupTextPath() {
    SetGuide(nullptr);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupTextPath::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupTextPath>();
}

void CQB_VemoObjectGroupTextPath::SetGuide(CQB_VemoObjectPath* guide) {
    if (CQB_VemoObjectPath* old = GetGuide(); old != nullptr && old->owner_text == this) {
        old->owner_text = nullptr;
    }
    text_path_link = guide;
    if (guide != nullptr) {
        guide->owner_text = this;
    }
}

CQB_VemoObjectPath* CQB_VemoObjectGroupTextPath::GetGuide() const {
    return text_path_link != nullptr && text_path_link->kind == kKindPath
               ? static_cast<CQB_VemoObjectPath*>(text_path_link)
               : nullptr;
}

double CQB_VemoObjectGroupTextPath::GetStartLength() const {
    const CQB_VemoObjectPath* guide = GetGuide();
    return guide != nullptr ? guide->start_offset : 0.0;
}

bool CQB_VemoObjectGroupTextPath::SetStartLength(double length) {
    if (!(length >= 0) || !std::isfinite(length)) {
        return false;
    }
    CQB_VemoObjectPath* guide = GetGuide();
    if (guide == nullptr) {
        return true;
    }
    if (length != guide->start_offset) {
        guide->start_offset = length;
        MarkModified();
        Relayout();
    }
    return true;
}

double CQB_VemoObjectGroupTextPath::GetAdvanceBefore(int n) const {
    double sum = 0;
    for (int i = 0; i < std::min(n, GetGlyphCount()); ++i) {
        sum += GlyphAt(i)->advance;
    }
    return kUnits * sum;
}

void CQB_VemoObjectGroupTextPath::place_on_guide(CQB_VemoObjectGlyph& glyph, double before,
                                                 double* previous_angle) {
    const CQB_VemoObjectPath& guide = *GetGuide();
    glyph.ResetLayoutTransform();
    glyph.line = 1;
    const double c = ink_centre_offset(glyph);
    const double m = kUnits * before + guide.start_offset + c;
    CQB_Point<double> p, q;
    if (!point_on_guide(guide, m, &p, &q)) {
        return;
    }
    const double d = std::hypot(p.x - q.x, p.y - q.y);
    // The glyph's origin: c back from P against the direction of travel.
    CQB_Point<double> e = p;
    if (d != 0) {
        e = {p.x + c * (p.x - q.x) / d, p.y + c * (p.y - q.y) / d};
    }
    glyph.TranslateBy(e.x / kUnits - glyph.PlacedX() / kUnits,
                      e.y / kUnits - glyph.ascent - glyph.PlacedY() / kUnits, kTransformKeep | 1);
    double angle = *previous_angle;
    if (turn_of(p, q, &angle)) {
        *previous_angle = angle;
    }
    // Turned about the baseline origin, so that the ink centre stays on P.
    CQB_Matrix3x3 turn = translation(-e.x, -e.y);
    const double phi = -angle * std::numbers::pi / 180;
    turn.Multiply(CQB_Matrix3x3{
        {std::cos(phi), -std::sin(phi), 0, std::sin(phi), std::cos(phi), 0, 0, 0, 1}});
    turn.Multiply(translation(e.x, e.y));
    glyph.transform_d = turn;
    glyph.GetHighlightBox()->transform_d = turn;
    glyph.glyph_layout_extra = angle;
}

bool CQB_VemoObjectGroupTextPath::InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                                     tarnix::document::UndoAction* undo) {
    if (!glyph || GetGuide() == nullptr) {
        return false;
    }
    give_appearance(*glyph, loading == 0);
    clamp_caret();
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    remove_glyphs(start, end, undo, nullptr, nullptr);
    selectionAnchor = selectionCaret = start + 1;
    const double before = GetAdvanceBefore(start) / kUnits;
    double angle = start > 0 ? GlyphAt(start - 1)->TurnAngle() : 0;
    place_on_guide(*glyph, before, &angle);
    insert_child_at(start, std::move(glyph));
    MarkModified();
    apply_text_transform();
    move_text_entry(before, 0);
    return true;
}

bool CQB_VemoObjectGroupTextPath::InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    if (!glyph) {
        return false;
    }
    move_text_entry(replace_selection_on_line(std::move(glyph)), 0);
    return true;
}

bool CQB_VemoObjectGroupTextPath::DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) {
    if (children.empty()) {
        return false;
    }
    delete_plain(mode, undo, true);
    MarkModified();
    Relayout();
    return true;
}

void CQB_VemoObjectGroupTextPath::Relayout() {
    if (GetGuide() == nullptr) {
        return;
    }
    // One walk with a running advance: placing glyph by glyph through the insert would sum the
    // advances before each glyph again.
    double before = 0;
    double angle = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        if (loading == 0) {
            give_appearance(*glyph, true);
        }
        place_on_guide(*glyph, before, &angle);
        before += glyph->advance;
    }
    clamp_caret();
    apply_text_transform();
    RefreshTopContainer();
}

void CQB_VemoObjectGroupTextPath::AdoptPendingGlyphs() {
    loading = 1;
    for (auto& glyph : pendingGlyphs) {
        glyph->SetParent(this);
        glyph->page = page;
        children.push_back(std::move(glyph));
    }
    pendingGlyphs.clear();
    Relayout();
    loading = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->MarkModified();
    }
    Relayout();
}

void CQB_VemoObjectGroupTextPath::LayoutLines(int) {}

void CQB_VemoObjectGroupTextPath::ApplyJustification() {}

void CQB_VemoObjectGroupTextPath::GetCaretLine(double* x1, double* y1, double* x2,
                                               double* y2) const {
    turned_caret_line(*this, x1, y1, x2, y2);
}

bool CQB_VemoObjectGroupTextPath::SetSizeMode(int mode, bool all) {
    CQB_VemoObjectGroupText::SetSizeMode(mode, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache,
                                          bool all) {
    set_range_font(font, cache, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetFontSize(double size, std::uint32_t flags, bool all) {
    CQB_VemoObjectGroupText::SetFontSize(size, flags, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetWidthFactor(double factor, std::uint32_t, bool all) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        GlyphAt(i)->SetFontWidth(factor, false);
    }
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetTracking(double factor, bool all) {
    CQB_VemoObjectGroupText::SetTracking(factor, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetBaselineOffset(double offset, bool all) {
    CQB_VemoObjectGroupText::SetBaselineOffset(offset, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetRotation(double angle, bool all) {
    CQB_VemoObjectGroupText::SetRotation(angle, all);
    Relayout();
    return true;
}

bool CQB_VemoObjectGroupTextPath::SetSkew(double angle, bool all) {
    CQB_VemoObjectGroupText::SetSkew(angle, all);
    Relayout();
    return true;
}

void CQB_VemoObjectGroupTextPath::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_VemoObjectGroupText::TransformPaths(m, flags & ~static_cast<std::uint32_t>(kTransformKeep));
}
