// Glyph sets for font previews: the characters a font covers, built as glyphs in batches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "document/text/font.h"
#include "document/text/glyph_outline.h"

class CQB_DrawContext;
class CQB_VemoObjectGlyph;

// The characters a font covers, ascending.
class CQB_VemoFontInfo {
public:
    std::vector<char32_t> characters;
    CQB_WString name;
};

// Fills the coverage from the font's character map; without one, the characters 0 to 254.
// Answers the number of characters.
std::size_t LoadUnicodeRanges(CQB_VemoFontInfo* coverage, CQB_VemoFont* font);

class CQB_VemoGlyphSet {
public:
    static constexpr std::size_t kFirstBatch = 80;
    static constexpr std::size_t kNextBatch = 40;

    CQB_VemoGlyphSet();
    ~CQB_VemoGlyphSet();
    CQB_VemoGlyphSet(const CQB_VemoGlyphSet&) = delete;
    CQB_VemoGlyphSet& operator=(const CQB_VemoGlyphSet&) = delete;

    // A lazy set builds no glyph up front and later only up to the glyph asked for, so a font of
    // thousands of glyphs costs only the cells that are drawn.
    bool Build(const CQB_VemoFont& font, CQB_DrawContext* context, bool useUnicodeRanges,
               bool lazy = false);
    CQB_VemoObjectGlyph* BuildGlyph(std::ptrdiff_t slot);
    CQB_VemoObjectGlyph* GlyphAt(std::ptrdiff_t index);
    // The glyphs built so far once every slot was tried, else the character table's length.
    std::size_t CellCount() const;
    // How many glyph outlines were loaded.
    std::size_t OutlinesBuilt() const { return outlines_built_; }
    void CloseDC();

    CQB_WString faceName;
    // One slot per covered character (at most 65,536); empty until built, when the font cannot
    // outline it, or when its glyph was passed over (no outline, or a repeat of the last kept).
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> slots;
    // Built glyphs with an outline that do not repeat the one kept before them.
    std::vector<CQB_VemoObjectGlyph*> distinctGlyphs;
    CQB_VemoFont font;
    CQB_VemoGlyphRequest request;

private:
    // Builds slots from `from` on, keeping glyphs, until `enough` says stop; answers the count
    // kept.
    // A batch passes over at most 512 slots without keeping their glyphs.
    template <class Enough>
    std::size_t build_from(std::size_t from, Enough enough);

    // The first slot no batch has tried yet.
    std::size_t next_slot_ = 0;
    std::size_t outlines_built_ = 0;
    bool lazy_ = false;
};
