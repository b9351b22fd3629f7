// Helpers of the text tests: pinned font files and glyphs made from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/undo_links.h"

namespace text_test {

inline const wchar_t* kDejaVuSans = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const wchar_t* kLiberationSans =
    L"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// A glyph of `font` at `size` inches for layout kind `layout`.
inline std::unique_ptr<CQB_VemoObjectGlyph> make_glyph(CQB_VemoFont& font, char32_t character,
                                                       double size = 1.0, int layout = 0) {
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    CQB_VemoGlyphRequest request;
    request.character = character;
    request.font = &font;
    request.layoutKind = layout;
    request.size = size;
    EXPECT_TRUE(glyph->LoadOutline(request));
    glyph->SetFontSize(size, false, 0);
    return glyph;
}

// Types `text` at the caret, one glyph at a time.
inline void type(CQB_VemoObjectGroupText& text, CQB_VemoFont& font, const std::u32string& chars,
                 double size = 1.0, tarnix::document::UndoAction* undo = nullptr) {
    for (char32_t c : chars) {
        ASSERT_TRUE(text.InsertGlyphAtCaret(make_glyph(font, c, size, text.layoutKind), undo));
    }
}

inline std::u32string chars_of(const CQB_VemoObjectGroupText& text) {
    std::u32string out;
    for (int i = 0; i < text.GetGlyphCount(); ++i) {
        out.push_back(text.GlyphAt(i)->glyph_id);
    }
    return out;
}

// The ink box centre of a glyph, internal units.
inline double ink_centre_x(const CQB_VemoObjectGlyph& glyph) {
    return (glyph.bounds.x1 + glyph.bounds.x2) / 2;
}

// Records the items an edit appends.
class RecordingAction : public tarnix::document::UndoAction {
public:
    void AppendItem(std::unique_ptr<tarnix::document::UndoItem> item) override {
        items.push_back(std::move(item));
    }
    void SnapshotPageBefore(std::uint32_t) override {}
    void SnapshotPageAfter(std::uint32_t) override {}
    std::vector<std::unique_ptr<tarnix::document::UndoItem>> items;
};

class FontFixture : public testing::Test {
protected:
    void SetUp() override {
        ClearFontFaces();
        ASSERT_TRUE(font_.CreateFromFile(CQB_FilePath(kDejaVuSans)));
    }
    void TearDown() override { ClearFontFaces(); }

    CQB_VemoFont font_;
};

}  // namespace text_test
