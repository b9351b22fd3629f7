// CQB_VemoObjectGroupTextPath: one line of glyphs set along a guide path, each turned to the
// guide's direction where its ink centre falls.
#pragma once

#include "document/objects/path_object.h"
#include "document/text/text_object.h"

class CQB_VemoObjectGroupTextPath : public CQB_VemoObjectGroupText,
                                    public tarnix::document::PathFollower {
public:
    CQB_VemoObjectGroupTextPath();
    ~CQB_VemoObjectGroupTextPath() override;

    // Links the guide (not owned) both ways; null unlinks.
    void SetGuide(CQB_VemoObjectPath* guide);
    CQB_VemoObjectPath* GetGuide() const;

    double GetStartLength() const override;
    bool SetStartLength(double length) override;
    bool InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph) override;
    bool InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                            tarnix::document::UndoAction* undo) override;
    bool DeleteAtCaret(int mode, tarnix::document::UndoAction* undo) override;
    // Places every glyph on the guide again; without a guide the glyphs stay where they are.
    void Relayout() override;
    // 96 x the advances of the first n glyphs.
    double GetAdvanceBefore(int n) const;
    void LayoutLines(int first) override;
    void ApplyJustification() override;
    void GetCaretLine(double* x1, double* y1, double* x2, double* y2) const override;
    bool SetSizeMode(int mode, bool all) override;
    bool SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache, bool all) override;
    bool SetFontSize(double size, std::uint32_t flags, bool all) override;
    bool SetWidthFactor(double factor, std::uint32_t flags, bool all) override;
    bool SetTracking(double factor, bool all) override;
    bool SetBaselineOffset(double offset, bool all) override;
    bool SetRotation(double angle, bool all) override;
    bool SetSkew(double angle, bool all) override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // The guide places the text: a move is shown but never stored in the text's matrix.
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    // Glyphs read from a file before the guide was linked join the text.
    void AdoptPendingGlyphs();

    std::uint8_t loading = 0;

private:
    // Places one glyph whose line starts `before` inches along the guide; `previous_angle`
    // carries the turn over places where the guide gives no direction.
    void place_on_guide(CQB_VemoObjectGlyph& glyph, double before, double* previous_angle);
};
