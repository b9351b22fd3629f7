// A text on a path follows its guide when the guide's nodes are edited.
#include <gtest/gtest.h>

#include <memory>

#include "document/objects/containers.h"
#include "document/objects/path_object.h"
#include "document/objects/shape_object.h"
#include "document/text/path_text.h"
#include "tests/document/text_support.h"

namespace {

class PathTextGuide : public text_test::FontFixture {};

double centre_y(const CQB_VemoObject& object) {
    return (object.bounds.y1 + object.bounds.y2) / 2;
}

TEST_F(PathTextGuide, EditedGuideCarriesTheTextAlong) {
    CQB_VemoObjectGroupPath pair;
    auto line = std::make_unique<CQB_VemoObjectShape>();
    line->path_list.MoveTo(0, 0, 0);
    line->path_list.LineTo(1000, 0);
    line->path_list.FinishOpenSubPath(0);
    CQB_VemoObject* guide = line.get();
    pair.AdoptChild(std::move(line));
    auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* text = path_text.get();
    pair.AdoptChild(std::move(path_text));
    ASSERT_TRUE(pair.SetTextOnPath(0, 0));
    text_test::type(*text, font_, U"nn");
    const double before = centre_y(*text->GlyphAt(1));

    for (const auto& node : guide->path_list.subPaths[0]->nodes) {
        node->y = node->y0 = 96;
    }
    guide->path_list.RefreshBoundsAndNotify();
    EXPECT_NEAR(centre_y(*text->GlyphAt(1)), before + 96, 0.5);
    EXPECT_NE(guide->path_object, nullptr);
    EXPECT_EQ(text->text_path_link, guide->path_object.get());
}

}  // namespace
