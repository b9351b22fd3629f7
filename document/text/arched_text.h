// CQB_VemoObjectGroupTextArch: one line of text bent over the top or along the bottom of a circle.
#pragma once

#include "document/text/text_object.h"

class CQB_VemoObjectGroupTextArch : public CQB_VemoObjectGroupText {
public:
    enum ArchKind : std::int32_t { kUpperArc = 0, kLowerArc = 1 };

    // A radius the setter refuses leaves the default of 1 inch.
    explicit CQB_VemoObjectGroupTextArch(double radius = 1.0, std::int32_t arch_kind = kUpperArc);
    // Null for a radius that is not finite or not above 0.
    static std::unique_ptr<CQB_VemoObjectGroupTextArch> Create(double radius,
                                                               std::int32_t arch_kind);

    bool SetJustification(int value) override;
    // The angle is brought into (-360, 360); a value that is not finite is refused.
    bool SetArchAngle(double angle, bool relayout);
    // Radii that are not finite or not above 0 are refused (false, nothing changes).
    bool SetArchRadius(double radius, bool relayout);
    bool SetArchKind(std::int32_t arch_kind, bool relayout);

    bool InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) override;
    void InsertGlyphs(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) override;
    bool InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                            tarnix::document::UndoAction* undo) override;
    bool DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) override;
    // Several lines (texts read from files) stand on concentric circles, the last line on the
    // arc's circle for the upper arc, the first line innermost for the lower arc; one line is
    // left where the arc put it.
    void LayoutLines(int first) override;
    void ApplyJustification() override;
    void Relayout() override;
    void GetCaretLine(double* x1, double* y1, double* x2, double* y2) const override;
    bool SetSizeMode(int mode, bool all) override;
    bool SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache, bool all) override;
    bool SetFontSize(double size, std::uint32_t flags, bool all) override;
    bool SetWidthFactor(double factor, std::uint32_t flags, bool all) override;
    bool SetTracking(double factor, bool all) override;
    bool SetBaselineOffset(double offset, bool all) override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    void CopyAttributesTo(CQB_VemoObject* target, std::uint32_t flags) const override;

    // Lays every glyph on the arc of the arch kind (other kinds stay on the straight line).
    void LayoutArc();

    double archRadius = 1.0;
    double archAngle = 0;
    std::int32_t archKind = kUpperArc;
    std::int32_t archStackMode = 0;

private:
    // An arch setter's common end: an unchanged value answers true; else the object is marked,
    // the value stored and the arc laid out again when asked.
    template <typename T>
    bool store_arch(T& member, T value, bool relayout);
    // The middle of the glyphs' ink on the straight line, internal units from its start.
    double straight_ink_middle() const;
};

// The caret of arched and path text: the turned left edge of the glyph after the caret, or the
// right edge of the last glyph.
void turned_caret_line(const CQB_VemoObjectGroupText& text, double* x1, double* y1, double* x2,
                       double* y2);
// A glyph's ink centre from its origin, internal units.
double ink_centre_offset(const CQB_VemoObjectGlyph& glyph);
