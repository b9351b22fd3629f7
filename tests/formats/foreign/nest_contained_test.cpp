// NestContainedObjects: inner closed outlines become holes of the outline they lie in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/svg/svg_importer.h"

namespace {

std::unique_ptr<CQB_VemoObject> nest_contained_import_svg(const std::string& body) {
    CQB_VemoObjectImporterSvg importer;
    const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'>" + body + "</svg>";
    return importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x48);
}

std::vector<std::size_t> sub_path_counts(const CQB_VemoObject& group) {
    std::vector<std::size_t> out;
    for (const auto& c : group.children) {
        out.push_back(c->path_list.subPaths.size());
    }
    return out;
}

TEST(NestContainedObjects, Cases) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::size_t> expected;  // sub-paths of each remaining child, in order
    };
    const Case cases[] = {
        {"ring of two circles",
         "<circle cx='50' cy='50' r='40'/><circle cx='50' cy='50' r='20'/>",
         {2}},
        {"inner circle first",
         "<circle cx='50' cy='50' r='20'/><circle cx='50' cy='50' r='40'/>",
         {2}},
        {"three nested rectangles",
         "<rect x='20' y='20' width='60' height='60'/><rect width='100' height='100'/>"
         "<rect x='40' y='40' width='20' height='20'/>",
         {3}},
        {"a square in the notch of an L",
         "<path d='M 0 0 L 100 0 L 100 30 L 30 30 L 30 100 L 0 100 Z'/>"
         "<rect x='50' y='50' width='20' height='20'/>",
         {1, 1}},
        {"side by side",
         "<rect width='10' height='10'/><rect x='20' width='10' height='10'/>",
         {1, 1}},
        {"an open line inside a shape",
         "<rect width='100' height='100'/><path d='M 10 10 L 20 20'/>",
         {1, 1}},
    };
    CQB_VemoObjectImporterSvg importer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = nest_contained_import_svg(c.body);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(importer.NestContainedObjects(group.get()));
        EXPECT_EQ(sub_path_counts(*group), c.expected);
    }
    EXPECT_FALSE(importer.NestContainedObjects(nullptr));
}

// Squares on a grid, each with a smaller one inside; with a frame around them all, everything
// lands in the frame.
TEST(NestContainedObjects, ManyOutlines) {
    std::string squares;
    for (int i = 0; i < 300; ++i) {
        const int x = (i % 20) * 20, y = (i / 20) * 20;
        squares += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
                   "' width='10' height='10'/><rect x='" + std::to_string(x + 3) + "' y='" +
                   std::to_string(y + 3) + "' width='4' height='4'/>";
    }
    CQB_VemoObjectImporterSvg importer;
    auto plain = nest_contained_import_svg(squares);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(importer.NestContainedObjects(plain.get()));
    EXPECT_EQ(sub_path_counts(*plain), std::vector<std::size_t>(300, 2));
    auto framed =
        nest_contained_import_svg(squares + "<rect x='-5' y='-5' width='500' height='500'/>");
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(importer.NestContainedObjects(framed.get()));
    EXPECT_EQ(sub_path_counts(*framed), std::vector<std::size_t>{601});
}

TEST(NestContainedObjects, ImagesAreLeftAlone) {
    auto group = nest_contained_import_svg(
        "<rect width='100' height='100'/><rect x='10' y='10' width='5' height='5'/>");
    ASSERT_NE(group, nullptr);
    group->children[1]->kind = kKindImage;
    CQB_VemoObjectImporterSvg importer;
    EXPECT_TRUE(importer.NestContainedObjects(group.get()));
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[1]->GetKind(), static_cast<std::uint32_t>(kKindImage));
}

TEST(NestContainedObjects, MergedOutlinesKeepTheirPlaceUnderLaterTransforms) {
    auto root = nest_contained_import_svg(
        "<g transform='translate(10 10) scale(2)'><circle cx='50' cy='50' r='40'/>"
        "<circle transform='translate(5 0)' cx='50' cy='50' r='10'/></g>");
    ASSERT_NE(root, nullptr);
    CQB_VemoObject* group = root->children[0].get();
    CQB_VemoObjectImporterSvg importer;
    EXPECT_TRUE(importer.NestContainedObjects(group));
    ASSERT_EQ(group->children.size(), 1u);
    CQB_VemoObject* ring = group->children[0].get();
    ASSERT_EQ(ring->path_list.subPaths.size(), 2u);
    // The inner circle: centre (55, 50) radius 10, doubled and moved by (10, 10).
    const auto& inner = *ring->path_list.subPaths[1];
    EXPECT_NEAR(inner.nodes.front()->x, 10 + 2 * 45, 1e-9);
    EXPECT_NEAR(inner.nodes.front()->y, 10 + 2 * 50, 1e-9);
    root->TransformPaths(CQB_Matrix3x3{}, 0);
    EXPECT_NEAR(inner.nodes.front()->x, 100, 1e-9);
    EXPECT_NEAR(inner.nodes.front()->y, 110, 1e-9);
}

}  // namespace
