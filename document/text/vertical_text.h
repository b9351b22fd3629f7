// CQB_VemoObjectGroupTextVertical: the characters of one column stacked top to bottom, each
// centred on the column's x.
#pragma once

#include "document/text/text_object.h"

class CQB_VemoObjectGroupTextVertical : public CQB_VemoObjectGroupText {
public:
    CQB_VemoObjectGroupTextVertical();

    bool InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) override;
    void InsertGlyphs(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) override;
    bool InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                            tarnix::document::UndoAction* undo) override;
    bool DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) override;
    void GetCaretLine(double* x1, double* y1, double* x2, double* y2) const override;
    // The column is one line: no line stacking and no justification along it.
    void LayoutLines(int first) override;
    void ApplyJustification() override;
    bool SetSizeMode(int mode, bool all) override;
    bool SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache, bool all) override;
    bool SetFontSize(double size, std::uint32_t flags, bool all) override;
    bool SetWidthFactor(double factor, std::uint32_t flags, bool all) override;
    bool SetTracking(double factor, bool all) override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;

    // Places every glyph: tops one vertical advance (tracking x size) apart from the top of
    // the column, horizontal centres on originX.
    void StackColumn();
};
