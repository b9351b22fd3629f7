// Inserting a stored text's glyphs all at once places them as inserting them one by one does.
#include <functional>
#include <memory>
#include <vector>

#include "document/text/arched_text.h"
#include "document/text/vertical_text.h"
#include "tests/document/text_support.h"

namespace {

using text_test::FontFixture;

class InsertGlyphs : public FontFixture {};

TEST_F(InsertGlyphs, SameAsOneByOne) {
    const std::vector<std::function<std::unique_ptr<CQB_VemoObjectGroupText>()>> makers = {
        [] { return std::make_unique<CQB_VemoObjectGroupText>(); },
        [] { return std::make_unique<CQB_VemoObjectGroupTextVertical>(); },
        [] { return std::make_unique<CQB_VemoObjectGroupTextArch>(2.5, 1); },
    };
    const std::u32string chars = U"ab\ncd e";
    for (std::size_t m = 0; m < makers.size(); ++m) {
        auto one = makers[m]();
        auto all = makers[m]();
        std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
        for (char32_t c : chars) {
            ASSERT_TRUE(one->InsertGlyph(text_test::make_glyph(font_, c, 1.0, one->layoutKind)));
            glyphs.push_back(text_test::make_glyph(font_, c, 1.0, all->layoutKind));
        }
        all->InsertGlyphs(std::move(glyphs));
        ASSERT_EQ(all->GetGlyphCount(), one->GetGlyphCount());
        EXPECT_EQ(all->selectionCaret, one->selectionCaret);
        for (int i = 0; i < one->GetGlyphCount(); ++i) {
            for (int k = 0; k < 9; ++k) {
                EXPECT_NEAR(all->GlyphAt(i)->transform.m[k], one->GlyphAt(i)->transform.m[k],
                            1e-9)
                    << m << " " << i;
            }
            EXPECT_NEAR(all->GlyphAt(i)->bounds.x1, one->GlyphAt(i)->bounds.x1, 1e-9);
            EXPECT_NEAR(all->GlyphAt(i)->bounds.y2, one->GlyphAt(i)->bounds.y2, 1e-9);
        }
    }
}

}  // namespace
