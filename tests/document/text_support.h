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
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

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

// Gives `changed` (loaded) and `fresh`, loaded here with the same character in `to`, a straight
// shadow of 0.1, then changes `changed` to the font `to`.
inline void shadow_and_change_font(CQB_VemoObjectGlyph& changed, CQB_VemoFont& to,
                                   CQB_VemoObjectGlyph& fresh) {
    CQB_VemoGlyphRequest request;
    request.character = static_cast<char32_t>(changed.glyph_id);
    request.font = &to;
    ASSERT_TRUE(fresh.LoadOutline(request));
    for (CQB_VemoObjectGlyph* glyph : {&changed, &fresh}) {
        glyph->shadow_size = 0.1;
        glyph->shadow_type = kShadowStraight;
        glyph->SetStyle(kStyleShadow, true);
        ASSERT_TRUE(glyph->style_outline);
    }
    ASSERT_TRUE(changed.SetFont(to, nullptr));
    ASSERT_TRUE(changed.style_outline);
}

// Shown nodes of `got` against `want` moved by (dx, dy): same sub-paths, count and kind of
// nodes, same places within `tolerance`.
inline void expect_same_shown_nodes(const CQB_VemoPathList& got, const CQB_VemoPathList& want,
                                    double dx, double dy, double tolerance) {
    ASSERT_EQ(got.subPaths.size(), want.subPaths.size());
    for (std::size_t s = 0; s < got.subPaths.size(); ++s) {
        const auto& a = got.subPaths[s]->nodes;
        const auto& b = want.subPaths[s]->nodes;
        ASSERT_EQ(a.size(), b.size()) << "sub-path " << s;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->kind, b[i]->kind) << s << ":" << i;
            EXPECT_NEAR(a[i]->x, b[i]->x + dx, tolerance) << s << ":" << i;
            EXPECT_NEAR(a[i]->y, b[i]->y + dy, tolerance) << s << ":" << i;
        }
    }
}

// After a font change that kept the baseline: `changed` shows, outline and style outline, node
// for node what `fresh` shows moved by the baseline's shift (vertical only).
inline void expect_fresh_outline_moved(const CQB_VemoObjectGlyph& changed,
                                       const CQB_VemoObjectGlyph& fresh, double tolerance) {
    ASSERT_FALSE(changed.path_list.subPaths.empty());
    ASSERT_FALSE(fresh.path_list.subPaths.empty());
    ASSERT_TRUE(changed.style_outline);
    ASSERT_TRUE(fresh.style_outline);
    const auto& got_first = *changed.path_list.subPaths[0]->nodes[0];
    const auto& want_first = *fresh.path_list.subPaths[0]->nodes[0];
    const double dx = got_first.x - want_first.x;
    const double dy = got_first.y - want_first.y;
    EXPECT_NEAR(dx, 0, 1e-9);
    expect_same_shown_nodes(changed.path_list, fresh.path_list, dx, dy, tolerance);
    expect_same_shown_nodes(changed.style_outline->path_list, fresh.style_outline->path_list, dx,
                            dy, tolerance);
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

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ClearFontFaces();
        ASSERT_TRUE(font_.CreateFromFile(CQB_FilePath(kDejaVuSans)));
    }
    void TearDown() override { ClearFontFaces(); }

    CQB_VemoFont font_;
};

}  // namespace text_test
