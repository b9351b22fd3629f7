// The SVG importer's clip paths and masks: container groups in clip mode 1 and mask mode 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "tests/formats/object_names.h"

namespace {

using formats_test::name_of;

const CQB_VemoObject* find_named(const CQB_VemoObject& o, const std::string& name) {
    if (name_of(o) == name) {
        return &o;
    }
    for (const auto& c : o.children) {
        if (const CQB_VemoObject* hit = find_named(*c, name)) {
            return hit;
        }
    }
    return nullptr;
}

std::vector<std::string> child_names(const CQB_VemoObject& o) {
    std::vector<std::string> out;
    for (const auto& c : o.children) {
        out.push_back(name_of(*c));
    }
    return out;
}

std::uint32_t svg_import_clip_clip_mode(const CQB_VemoObject& o) {
    std::uint32_t mode = 99;
    o.GetClipMode(&mode);
    return mode;
}

struct SvgImportClipImported {
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> result;
};

std::unique_ptr<SvgImportClipImported> import_body(const std::string& body) {
    auto r = std::make_unique<SvgImportClipImported>();
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100px' height='100px' "
        "viewBox='0 0 100 100'>" +
        body + "</svg>";
    r->result = r->importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0);
    return r;
}

TEST(SvgImportClip, ClippedElementGetsAClipGroup) {
    auto r = import_body(
        "<defs><clipPath id='c'><rect width='10' height='10'/><circle r='3'/></clipPath></defs>"
        "<rect id='e' x='20' width='50' height='50' clip-path='url(#c)'/>"
        "<g id='grp' clip-path='url(#c)'><rect id='inner' width='5' height='5'/></g>");
    ASSERT_NE(r->result, nullptr);
    const CQB_VemoObject* c = find_named(*r->result, "e<clipped>");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(svg_import_clip_clip_mode(*c), 1u);
    EXPECT_EQ(child_names(*c), (std::vector<std::string>{"e", "<ClipPath>"}));
    const CQB_VemoObject& path = *c->children[1];
    EXPECT_EQ(child_names(path), (std::vector<std::string>{"c <clipping>"}));
    EXPECT_EQ(path.children[0]->children.size(), 2u);  // both clip shapes

    const CQB_VemoObject* g = find_named(*r->result, "grp<clipped>");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(svg_import_clip_clip_mode(*g), 1u);
    ASSERT_EQ(g->children.size(), 2u);
    EXPECT_EQ(name_of(*g->children[1]), "<ClipPath>");
    EXPECT_NE(find_named(*g->children[0], "inner"), nullptr);
}

TEST(SvgImportClip, ClippedElementKeepsItsPlaceAndTransform) {
    auto r = import_body(
        "<defs><clipPath id='c'><rect width='100' height='100'/></clipPath></defs>"
        "<rect id='a' width='10' height='10'/>"
        "<rect id='e' width='10' height='10' transform='translate(40,0)' "
        "clip-path='url(#c)'/>"
        "<rect id='z' x='40' width='10' height='10'/>");
    ASSERT_NE(r->result, nullptr);
    const CQB_VemoObject* c = find_named(*r->result, "e<clipped>");
    const CQB_VemoObject* e = find_named(*r->result, "e");
    const CQB_VemoObject* z = find_named(*r->result, "z");
    ASSERT_TRUE(c && e && z);
    EXPECT_EQ(child_names(*c->parent), (std::vector<std::string>{"a", "e<clipped>", "z"}));
    // Moved as a whole by the element's transform, the element lands where z is.
    EXPECT_NEAR(e->bounds.x1, z->bounds.x1, 1e-9);
    EXPECT_NEAR(e->bounds.y1, z->bounds.y1, 1e-9);
}

TEST(SvgImportClip, MaskedElementAfterTwoShapesGetsAContainer) {
    auto r = import_body(
        "<defs><mask id='m'><rect width='5' height='5' fill='white'/></mask></defs>"
        "<g id='grp'><rect id='a' width='10' height='10'/><rect id='b' x='20' width='10' "
        "height='10'/><rect id='x' x='40' width='10' height='10' mask='url(#m)'/></g>");
    ASSERT_NE(r->result, nullptr);
    const CQB_VemoObject* g = find_named(*r->result, "grp");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(child_names(*g), (std::vector<std::string>{"a", "b", "x<masked>"}));
    const CQB_VemoObject& m = *g->children[2];
    EXPECT_EQ(svg_import_clip_clip_mode(m), 2u);
    EXPECT_EQ(svg_import_clip_clip_mode(*g), 0u);
    EXPECT_EQ(child_names(m), (std::vector<std::string>{"x", "<Mask>"}));
    EXPECT_EQ(child_names(*m.children[1]), (std::vector<std::string>{"m <mask>"}));
}

TEST(SvgImportClip, ClipWithNothingToClipLeavesNothing) {
    auto r = import_body(
        "<defs><clipPath id='c'><rect width='10' height='10'/></clipPath></defs>"
        "<rect id='keep' width='10' height='10'/>"
        "<rect id='e' width='0' height='10' clip-path='url(#c)'/>");
    ASSERT_NE(r->result, nullptr);
    EXPECT_EQ(find_named(*r->result, "e<clipped>"), nullptr);
    EXPECT_EQ(find_named(*r->result, "<ClipPath>"), nullptr);
    EXPECT_NE(find_named(*r->result, "keep"), nullptr);
}

TEST(SvgImportClip, ClipAndMaskTogetherNestTheClipInsideTheMask) {
    auto r = import_body(
        "<defs><clipPath id='c'><rect width='50' height='50'/></clipPath>"
        "<mask id='m'><circle r='10' fill='white' clip-path='url(#c)'/></mask></defs>"
        "<g id='g' clip-path='url(#c)' mask='url(#m)'><path d='M0 0L5 5' stroke='blue'/></g>");
    ASSERT_NE(r->result, nullptr);
    const CQB_VemoObject* m = find_named(*r->result, "g<masked>");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(child_names(*m), (std::vector<std::string>{"g<clipped>", "<Mask>"}));
    EXPECT_EQ(child_names(*m->children[0]), (std::vector<std::string>{"g", "<ClipPath>"}));
    // The mask's own circle is clipped in its turn.
    const CQB_VemoObject* content = find_named(*m->children[1], "m <mask>");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->children.size(), 1u);
    EXPECT_EQ(svg_import_clip_clip_mode(*content->children[0]), 1u);
}

}  // namespace
