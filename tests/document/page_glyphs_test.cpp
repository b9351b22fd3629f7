// Glyphs added through the page: into the selected text, or a new text of the glyph's kind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_defaults.h"
#include "document/undo/text_undo_items.h"
#include "geometry/path/sub_path.h"
#include "tests/document/text_support.h"

namespace {

using tarnix::document::UndoItemKind;
using Objects = std::vector<CQB_VemoObject*>;

class InsertionDocument : public tarnix::document::DocumentContext {
public:
    std::uint32_t TakePageId() override { return 1; }
    void DefaultPageName(CQB_WString& out) const override { out.Set(L"Page 1"); }
    void GetTextInsertionPoint(double* x, double* y) const override {
        *x = ix;
        *y = iy;
    }
    void SetTextInsertionPoint(double x, double y) override {
        ix = x;
        iy = y;
    }
    double ix = 0, iy = 0;
};

CQB_VemoObject* page_glyphs_add_shape(CQB_VemoObject& holder, int sub_paths) {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    for (int i = 0; i < sub_paths; ++i) {
        s->path_list.AddRectangle(100.0 * i, 0, 100.0 * i + 300, 50);
    }
    s->SetBoundsFromPathList(s->path_list);
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

class PageGlyphTest : public text_test::FontFixture {
protected:
    bool add(char32_t c, int layout, tarnix::document::UndoAction* undo = nullptr) {
        auto glyph = text_test::make_glyph(font_, c, 1.0, layout);
        CQB_VemoObjectGlyph* raw = glyph.release();
        if (page_.AddObject(raw, 0, undo)) {
            return true;
        }
        delete raw;  // the page did not take it
        return false;
    }
    InsertionDocument document_;
    CQB_VemoPage page_{&document_};
};

TEST_F(PageGlyphTest, ArchGlyphMakesACentredArchedTextThenFillsIt) {
    text_test::RecordingAction undo;
    ASSERT_TRUE(add(U'A', CQB_VemoObjectGlyph::kLayoutArch, &undo));
    ASSERT_EQ(page_.GetRoot()->children.size(), 1u);
    auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(page_.GetRoot()->children[0].get());
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->justification, CQB_VemoObjectGroupText::kCentre);
    EXPECT_EQ(arch->archKind, g_arch_default_kind);
    EXPECT_EQ(arch->archRadius, kNewArchRadius);
    EXPECT_EQ(page_.selection.objects, Objects{arch});
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kAddLayer);

    undo.items.clear();
    ASSERT_TRUE(add(U'B', CQB_VemoObjectGlyph::kLayoutArch, &undo));
    EXPECT_EQ(page_.GetRoot()->children.size(), 1u);
    EXPECT_EQ(arch->GetGlyphCount(), 2);
    ASSERT_EQ(undo.items.size(), 1u);
    EXPECT_EQ(undo.items[0]->Kind(), UndoItemKind::kAddGlyph);
}

TEST_F(PageGlyphTest, PlainGlyphStartsATextAtTheInsertionPoint) {
    document_.ix = 2;
    document_.iy = 3;
    ASSERT_TRUE(add(U'H', CQB_VemoObjectGlyph::kLayoutPlain));
    auto* text = AsText(page_.GetRoot()->children.at(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->layoutKind, CQB_VemoObjectGroupText::kPlain);
    EXPECT_DOUBLE_EQ(text->transform.m[6], 192.0);
    EXPECT_DOUBLE_EQ(text->transform.m[7], 288.0);
    // The glyph's ink starts near the point (the letter's own side bearing only).
    EXPECT_NEAR(text->GlyphAt(0)->bounds.x1, 192.0, 15.0);
}

TEST_F(PageGlyphTest, PathGlyphNeedsOneSelectedObjectOfOneSubPath) {
    EXPECT_FALSE(add(U'A', CQB_VemoObjectGlyph::kLayoutPath));
    EXPECT_TRUE(page_.GetRoot()->children.empty());

    CQB_VemoObject* two = page_glyphs_add_shape(*page_.GetRoot(), 2);
    page_.selection.Add(two, false, false);
    EXPECT_FALSE(add(U'A', CQB_VemoObjectGlyph::kLayoutPath));
    EXPECT_EQ(page_.GetRoot()->children.size(), 1u);

    page_.selection.Clear();
    CQB_VemoObject* guide = page_glyphs_add_shape(*page_.GetRoot(), 1);
    page_.selection.Add(guide, false, false);
    ASSERT_TRUE(add(U'A', CQB_VemoObjectGlyph::kLayoutPath));
    ASSERT_EQ(page_.GetRoot()->children.size(), 2u);
    CQB_VemoObject* group = page_.GetRoot()->children[1].get();
    EXPECT_TRUE(group->name.Equals(L"<group>", true));
    EXPECT_EQ(page_.selection.objects, Objects{group});
    ASSERT_EQ(group->children.size(), 2u);
    auto* text = dynamic_cast<CQB_VemoObjectGroupTextPath*>(group->children[0]->kind == kKindText
                                                                ? group->children[0].get()
                                                                : group->children[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(guide->parent, group);
    EXPECT_EQ(text->GetGuide(), guide->path_object.get());
    EXPECT_EQ(text->text_path_link, guide->path_object.get());

    // A second glyph goes into the path text, which lays itself out again.
    page_.selection.Clear();
    page_.selection.Add(text, false, true);
    ASSERT_EQ(page_.selection.objects, Objects{text});
    text->SetSelection(1, 1);  // the caret after the first glyph, as the text tool leaves it
    ASSERT_TRUE(add(U'V', CQB_VemoObjectGlyph::kLayoutPath));
    ASSERT_EQ(page_.GetRoot()->children.size(), 2u);
    EXPECT_EQ(text->GetGlyphCount(), 2);
    EXPECT_GT(text->GlyphAt(1)->bounds.x1, text->GlyphAt(0)->bounds.x1);
}

TEST_F(PageGlyphTest, GlyphInANestedTextWidensTheTopContainer) {
    ASSERT_TRUE(add(U'H', CQB_VemoObjectGlyph::kLayoutPlain));
    std::unique_ptr<CQB_VemoObject> text =
        page_.GetRoot()->TakeChild(page_.GetRoot()->children[0].get());
    CQB_VemoObject* text_raw = text.get();
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(std::move(text));
    CQB_VemoObject* group_raw = group.get();
    layer->AdoptChild(std::move(group));
    page_.GetRoot()->AdoptChild(std::move(layer));
    group_raw->RefreshGeometry(0);
    const double before = group_raw->GetBounds().x2;

    page_.selection.Clear();
    page_.selection.Add(text_raw, false, true);
    AsText(text_raw)->SetSelection(1, 1);
    ASSERT_TRUE(add(U'W', CQB_VemoObjectGlyph::kLayoutPlain));
    ASSERT_EQ(AsText(text_raw)->GetGlyphCount(), 2);
    const double glyph_right = AsText(text_raw)->GlyphAt(1)->GetBounds().x2;
    EXPECT_GT(glyph_right, before);
    EXPECT_GE(text_raw->GetEnclosingTopContainer()->GetBounds().x2, glyph_right - 1e-9);
}

}  // namespace

namespace {

// The run typed through the page glyph by glyph, or handed over at once.
struct TypedPage {
    InsertionDocument document;
    CQB_VemoPage page{&document};
    text_test::RecordingAction undo;
};

// Pasted at once or typed glyph by glyph, into a new or a selected text, at any size: the same
// text, placements, name and undo items.
TEST_F(PageGlyphTest, GlyphsAddedAtOnceMatchGlyphsAddedOneByOne) {
    struct Case {
        const char* name;
        std::u32string before;
        std::u32string run;
        double size;
    };
    const Case cases[] = {
        {"new text", U"", U"Hello\nthere", 1.0},
        {"selected text", U"ab", U"c\nde", 1.0},
        {"sized", U"ab", U"cd\nef", 0.5},
        {"new sized", U"", U"xy", 2.0},
    };
    for (const Case& c : cases) {
        TypedPage one, all;
        for (TypedPage* typed : {&one, &all}) {
            for (char32_t ch : c.before) {
                ASSERT_TRUE(typed->page.AddObject(text_test::make_glyph(font_, ch, c.size).release(),
                                                  0, nullptr));
            }
        }
        for (char32_t ch : c.run) {
            ASSERT_TRUE(one.page.AddObject(text_test::make_glyph(font_, ch, c.size).release(), 0,
                                           &one.undo));
        }
        std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> run;
        for (char32_t ch : c.run) {
            run.push_back(text_test::make_glyph(font_, ch, c.size));
        }
        EXPECT_EQ(all.page.AddGlyphs(std::move(run), 0, &all.undo), int(c.run.size())) << c.name;

        const auto* a = AsText(all.page.GetRoot()->children.at(0).get());
        const auto* b = AsText(one.page.GetRoot()->children.at(0).get());
        ASSERT_NE(a, nullptr) << c.name;
        ASSERT_NE(b, nullptr) << c.name;
        ASSERT_EQ(text_test::chars_of(*a), text_test::chars_of(*b)) << c.name;
        EXPECT_EQ(a->name.c_str() ? std::wstring(a->name.c_str()) : L"",
                  b->name.c_str() ? std::wstring(b->name.c_str()) : L"")
            << c.name;
        for (int i = 0; i < b->GetGlyphCount(); ++i) {
            EXPECT_NEAR(a->GlyphAt(i)->bounds.x1, b->GlyphAt(i)->bounds.x1, 1e-6) << c.name << i;
            EXPECT_NEAR(a->GlyphAt(i)->bounds.y1, b->GlyphAt(i)->bounds.y1, 1e-6) << c.name << i;
            EXPECT_NEAR(a->GlyphAt(i)->font_size, b->GlyphAt(i)->font_size, 1e-9) << c.name << i;
        }
        ASSERT_EQ(all.undo.items.size(), one.undo.items.size()) << c.name;
        for (std::size_t k = 0; k < one.undo.items.size(); ++k) {
            EXPECT_EQ(all.undo.items[k]->Kind(), one.undo.items[k]->Kind()) << c.name << k;
        }
    }
}

}  // namespace
