// CQB_VemoObjectGroupText: lettering as a container of glyphs in reading order, with the caret,
// the paragraph settings and the line layout that keeps the glyphs placed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/text/font.h"
#include "geometry/path/sub_path.h"

class CQB_VemoObjectGlyph;
class CQB_VemoFontCache;
namespace tarnix::document {
class UndoAction;
}

// Options of full justification (also what the justification dialog exchanges).
struct CQB_VemoTextJustifyOptions {
    enum Adjust : std::int32_t { kCharAndWord = 0, kWord = 1, kCharWidth = 2, kCharSize = 3 };
    std::int32_t adjustMode = kWord;
    std::int32_t widthMode = 1;  // 0 custom width, 1 the longest line
    std::int32_t lastLineMode = 0;
    double customWidth = 1.0;  // inches
    // Carried with the record, not used by the layout.
    std::uint64_t carried[3] = {0, 0, 0};
    std::uint8_t carriedByte = 0;
};

// One line of a plain text; distances in inches unless said.
struct CQB_VemoTextLineInfo {
    double ascent = 0, descent = 0, leading = 0;
    double baseline = 0;
    int first = 0;
    int count = 0;
    double advanceSum = 0;
    double boxWidthSum = 0;  // internal units
    double lastAdvance = 0;
    double inkHeight = 0;
};

// The character attributes that the text tool, the panel and the selection exchange.
class CQB_VemoGlyphAttributes {
public:
    enum Mixed {
        kMixedFont,
        kMixedSize,
        kMixedTracking,
        kMixedLineSpacing,
        kMixedBaselineOffset,
        kMixedWidthFactor,
        kMixedRotateType,
        kMixedRotation,
        kMixedSkew,
        kMixedJustification,
        kMixedSizeMode,
        kMixedCount
    };

    void Destroy();
    void Assign(const CQB_VemoGlyphAttributes& other);
    void AddGlyph(CQB_VemoObjectGlyph* glyph);
    void ComputeCommon();

    CQB_VemoFont font;
    double size = 1.0;
    double tracking = 1.0;
    double lineSpacing = 0;
    double baselineOffset = 0;
    double widthFactor = 1.0;
    double rotation = 0;
    double skew = 0;
    std::int32_t rotateType = 0;
    std::int32_t justification = 0;
    std::int32_t sizeMode = 0;
    std::uint8_t mixed[kMixedCount] = {};
    std::vector<CQB_VemoObjectGlyph*> glyphs;  // not owned
};

// The attributes new text takes (font, size in inches, spacing); the font's kind is none until
// a font is chosen.
CQB_VemoGlyphAttributes& CurrentGlyphAttributes();

class CQB_VemoObjectGroupText : public CQB_VemoObjectGroup {
public:
    enum Layout : std::int32_t { kPlain = 0, kVertical = 1, kOnPath = 2, kArch = 3 };
    enum Justify : std::int32_t { kLeft = 0, kCentre = 1, kRight = 2, kFull = 3 };
    using GlyphList = std::vector<CQB_VemoObjectGlyph*>;

    CQB_VemoObjectGroupText();
    ~CQB_VemoObjectGroupText() override;

    int GetGlyphCount() const { return static_cast<int>(children.size()); }
    CQB_VemoObjectGlyph* GlyphAt(int index) const;

    // Paragraph settings and the plain line layout.
    virtual int GetJustification() const { return justification; }
    virtual bool SetJustification(int value);
    virtual void ApplyJustification();
    virtual void JustifyLine(const GlyphList& glyphs, double width, double target, int kind);
    virtual void FullJustifyLine(const GlyphList& glyphs, double width, double target);
    virtual void FitLineByWidth(const GlyphList& glyphs, double width, double target);
    virtual void FitLineBySize(const GlyphList& glyphs, double width, double target);
    virtual double GetWidestLine(int* line_out, int* count_out) const;
    virtual double GetTextHeight(int* last_out, bool relative) const;
    virtual double GetLineHeight(int line, bool relative) const;
    virtual double GetLinesHeight(int first, int last, bool relative) const;
    virtual double GetLineInkExtent(int line) const;
    virtual void LayoutLines(int first);
    // Ascent, descent and leading of the tallest glyph outside and inside the caret range.
    virtual bool GetLineMetrics(int line, double outside[3], double inside[3]) const;
    virtual bool GetLineInfo(int line, CQB_VemoTextLineInfo* info) const;
    virtual double GetLineSpacing() const { return lineSpacing; }
    virtual bool SetLineSpacing(double spacing);
    virtual const CQB_VemoTextJustifyOptions& GetJustifyOptions() const { return justifyOptions; }
    virtual void SetJustifyOptions(const CQB_VemoTextJustifyOptions& options);
    virtual double GetLineWidth(int line) const;
    virtual bool WrapToWidth(double width);

    // Editing at the caret.
    virtual bool InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph> glyph);
    // The glyphs of a stored text, in order: as InsertGlyph one by one, but the text is laid
    // out once at the end, so a long text reads in linear time.
    virtual void InsertGlyphs(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs);
    virtual bool InsertGlyphAtCaret(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                    tarnix::document::UndoAction* undo);
    // A typed or pasted run at the caret, as InsertGlyphAtCaret glyph by glyph; a plain text
    // lays its lines out, justifies and transforms them once for the run, so a long paste stays
    // linear. Null entries are skipped.
    void InsertGlyphsAtCaret(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs,
                             tarnix::document::UndoAction* undo);
    virtual int SelectAll();
    virtual int SetCaret(int index);
    virtual bool DeleteAtCaret(int mode, tarnix::document::UndoAction* undo);
    virtual void MoveCaret(int direction);
    virtual void CaretUp(bool to_start);
    virtual void CaretDown(bool to_end);
    virtual void CollectAttributes(CQB_VemoGlyphAttributes& record);
    virtual double GetTotalAdvance() const;
    virtual bool DrawSelection(CQB_DrawContext& ctx);
    virtual void SetOrigin(double x, double y);
    virtual void TransformGlyphs(const CQB_Matrix3x3& m, bool store);
    virtual CQB_VemoObjectGlyph* GlyphAtPoint(double x, double y) const;
    virtual void GetCaretLine(double* x1, double* y1, double* x2, double* y2) const;
    virtual CQB_VemoObjectGlyph* PlaceCaretAt(double x, double y);
    virtual CQB_VemoObjectGlyph* ExtendSelectionTo(double x, double y);
    virtual void GetSelectionRange(int* start, int* end) const;
    void SetSelection(int start, int end);
    void GetSelectedString(CQB_WString& out) const;
    void GetString(CQB_WString& out, int max, bool printable) const;

    // Character attributes of the caret range (or every glyph with `all`).
    virtual bool SetSizeMode(int mode, bool all);
    virtual bool SetFont(const CQB_VemoFont& font, CQB_VemoFontCache* cache, bool all);
    virtual bool SetFontSize(double size, std::uint32_t flags, bool all);
    virtual bool SetWidthFactor(double factor, std::uint32_t flags, bool all);
    virtual bool SetTracking(double factor, bool all);
    virtual bool SetBaselineOffset(double offset, bool all);
    virtual bool SetRotation(double angle, bool all);
    virtual bool SetSkew(double angle, bool all);
    // The object's own rotate type stays reachable beside the glyphs' one.
    using CQB_VemoObjectGroup::SetRotateType;
    virtual bool SetRotateType(std::uint32_t type, bool all);
    virtual void ApplyInsertedGlyphSize(const CQB_VemoObjectGlyph& glyph);
    // The last `count` glyphs before the caret, inserted at once, take the size they asked for.
    void ApplyInsertedRunSize(double size, int count);
    // Font name to a font (apply it) or to null (forget the stored name).
    void ReplaceFonts(const std::map<std::wstring, const CQB_VemoFont*>& fonts,
                      CQB_VemoFontCache* cache);

    virtual double GetStartLength() const { return 0.0; }
    virtual bool SetStartLength(double) { return true; }
    // Plain and vertical text stay where they are; arched and path text lay every glyph again.
    virtual void Relayout() {}

    // Base operations.
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    void UpdateNameFromContent() override;
    void SetFillColor(const CQB_Color& color) override;
    void SetStrokeColor(const CQB_Color& color) override;
    void SetCutDrawType(std::uint32_t type) override;
    void SetStyle(std::uint32_t value, bool rebuild) override;
    int GetStyle(std::uint32_t* out) const override;
    int GetShadowType(std::uint32_t* out) const override;
    int GetTextOption(bool* out) const override;
    void SetTextOption(bool value) override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;
    bool AppendChild(CQB_VemoObject* child) override;
    void RemoveAllChildren(bool delete_children) override;
    void SetSelected(bool selected_now, bool recurse) override;
    void CopyAttributesTo(CQB_VemoObject* target, std::uint32_t flags) const override;
    // The glyphs' gradients keep their points where the glyphs are shown: they follow the
    // change `m` only, never the text's whole matrix.
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    void RestoreTransformState() override;
    void CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags) override;

    double originX = 0;
    double originY = 0;
    std::int32_t selectionAnchor = 0;
    std::int32_t selectionCaret = 0;
    double emptyCaretX1 = 0, emptyCaretY1 = 0, emptyCaretX2 = 0, emptyCaretY2 = 0;
    CQB_VemoTextJustifyOptions justifyOptions;
    CQB_VemoSubPath originTrail;
    std::uint8_t selectionActive = 0;
    std::int32_t justification = kLeft;
    double lineSpacing = 0;
    std::int32_t layoutKind = kPlain;
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> pendingGlyphs;
    std::int32_t fitGlyphIndex = 0, fitGlyphEnd = 0;
    std::uint8_t textOption = 0;

protected:
    // Re-applies the text's own transform to every glyph (the identity TransformPaths).
    void apply_text_transform();
    // How the last line is laid out: the alignment, or for justify its last line mode.
    int last_line_kind() const;
    // The caret range, or every glyph.
    void range_of(bool all, int* start, int* end) const;
    void clamp_caret();
    // Removes the glyphs [start, end): as delete-glyph items appended in reverse order when an
    // undo action is given, else destroyed. Answers the sum of their advances and the number of
    // line breaks among them.
    double remove_glyphs(int start, int end, tarnix::document::UndoAction* undo,
                         int* breaks_removed, double* vertical_sum);
    // Takes the text's layer colour, style, rhinestone and lattice settings, cut type, weld and
    // dash record; `with_rhinestone` false keeps the glyph's own rhinestone settings.
    void give_appearance(CQB_VemoObjectGlyph& glyph, bool with_rhinestone) const;
    // Moves glyphs [from, to) by (dx, dy) inches without showing them.
    void move_glyphs(int from, int to, double dx, double dy);
    // Moves the later glyphs of `index`'s line, from index + 1 on.
    void move_rest_of_line(int index, double dx);
    void insert_child_at(int index, std::unique_ptr<CQB_VemoObjectGlyph> glyph);
    // Puts the glyph in place of the caret range (removed into `undo` when given) and leaves the
    // caret after it; answers the glyph's font size.
    double replace_selection(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                             tarnix::document::UndoAction* undo);
    // Each glyph in turn takes the layer colour and the caret range's place; answers the sum of
    // their font sizes.
    double replace_selection_in_colour(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs);
    // One glyph inserted as a run of one through InsertGlyphs, for the texts that lay out whole
    // runs; false for none.
    bool insert_as_run(std::unique_ptr<CQB_VemoObjectGlyph> glyph);
    // The same on one line: the line's later glyphs move by the change of advance; answers the
    // glyph's advance.
    double replace_selection_on_line(std::unique_ptr<CQB_VemoObjectGlyph> glyph);
    // Gives the caret range's glyphs (or every glyph) the font; the caller lays them out again.
    void set_range_font(const CQB_VemoFont& font, CQB_VemoFontCache* cache, bool all);
    std::unique_ptr<CQB_VemoObjectGlyph> take_child_at(int index);
    // Every line's record in one pass; index 0 is unused.
    std::vector<CQB_VemoTextLineInfo> collect_lines() const;
    // The glyphs a delete at the caret takes: the caret range, else the glyph after the caret
    // (`mode` bit 0 clear) or the one before it (`*stepped_back` set). False when there is none.
    bool caret_delete_range(int mode, int* start, int* end, bool* stepped_back);
    // The plain deletion: the caret range, the glyph at the caret or the one before it.
    // Clears the selection (into `undo`) for typing at the caret; the caret's line.
    int begin_typing_at_caret(tarnix::document::UndoAction* undo);
    bool delete_plain(int mode, tarnix::document::UndoAction* undo, bool single_line);
    // Runs a per-glyph change over the range, moving later glyphs of each line by the change of
    // advance; answers the first affected line (0 for none).
    template <class Change>
    int for_each_in_range(bool all, bool move_rest, Change change);
    void move_text_entry(double dx, double dy) const;
};

// The text of a kind-8 object, or null.
CQB_VemoObjectGroupText* AsText(CQB_VemoObject* object);
