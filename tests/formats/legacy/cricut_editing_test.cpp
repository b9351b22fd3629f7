// The editing side of the version-1 model: positions clamped to the parent, rectangles, hit
// tests through selection boxes, handles standing outside their owner, and clones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "formats/legacy/v1/cricut_kinds.h"

namespace tarnix::test {
namespace {

// A glyph of a 1024 square at the given place, of advance 1024.
std::unique_ptr<CQB_CricutObjectGlyph> editing_glyph(double w) {
    auto glyph = std::make_unique<CQB_CricutObjectGlyph>();
    glyph->advance_width = 1024;
    glyph->contours.push_back(std::make_unique<CQB_CricutContour>());
    for (auto [x, y] : {std::pair{0.f, 0.f}, {1024.f, 0.f}, {1024.f, 1024.f}, {0.f, 1024.f}}) {
        glyph->contours.back()->Add(x, y, CQB_CricutPoint::kLine);
    }
    glyph->SetWidth(w);
    return glyph;
}

// Two glyphs half an inch wide and an inch high side by side in a group at (1, 1).
std::unique_ptr<CQB_CricutObjectGroup> editing_pair() {
    auto group = std::make_unique<CQB_CricutObjectGroup>();
    group->AddChild(editing_glyph(0.5));
    group->AddChild(editing_glyph(0.5));
    group->SetX(1);
    group->SetY(1);
    return group;
}

TEST(CricutEditing, SetPositionKeepsAChildWithinItsParent) {
    struct Case {
        double x, y;
        double ex, ey;
    };
    const Case cases[] = {{5, 5, 0.75, 0.5}, {-5, -5, -0.25, -0.5}, {0.3, 0.2, 0.3, 0.2}};
    for (const Case& c : cases) {
        auto group = editing_pair();
        CQB_CricutObject& child = *group->children[0];
        child.SetPosition(c.x, c.y);
        EXPECT_DOUBLE_EQ(child.x, c.ex) << c.x;
        EXPECT_DOUBLE_EQ(child.y, c.ey) << c.y;
    }
    CQB_CricutObject alone;
    alone.SetPosition(5, -5);
    EXPECT_DOUBLE_EQ(alone.x, 5);
    EXPECT_DOUBLE_EQ(alone.y, -5);
}

TEST(CricutEditing, RectanglesInLegacyUnits) {
    auto group = editing_pair();
    const CQB_CricutObject& second = *group->children[1];
    const CQB_CricutObject::Rect r = second.GetRect();
    EXPECT_EQ(r.left, 84);  // 56 x (0.5 + 1)
    EXPECT_EQ(r.right, 112);
    EXPECT_EQ(r.top, 56);
    EXPECT_EQ(r.bottom, 112);
    const CQB_CricutObject::Rect a = second.GetAbsoluteRect();
    EXPECT_EQ(a.left, r.left);
    EXPECT_EQ(a.bottom, r.bottom);
}

TEST(CricutEditing, HitTestFindsTheChildUnderThePoint) {
    auto group = editing_pair();
    struct Case {
        double x, y;
        int child;  // -1 none
    };
    const Case cases[] = {{100, 80, 1}, {70, 80, 0}, {300, 300, -1}, {10, 10, -1}};
    for (const Case& c : cases) {
        CQB_CricutObject* hit = group->HitTest(c.x, c.y);
        CQB_CricutObject* expected =
            c.child < 0 ? nullptr : group->children[static_cast<std::size_t>(c.child)].get();
        EXPECT_EQ(hit, expected) << c.x << "," << c.y;
    }
}

TEST(CricutEditing, AGroupContainsAPointInInchesOverAChild) {
    auto group = editing_pair();
    struct Case {
        double x, y;  // inches
        bool inside;
    };
    const Case cases[] = {{1.75, 1.5, true}, {1.25, 1.5, true}, {3, 3, false}, {0.5, 1.5, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(group->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(CricutEditing, HandlesStandAFifthOfAnInchOutside) {
    auto group = editing_pair();
    const CQB_CricutObjectSelectionBox& box = *group->children[1]->selection_box;
    ASSERT_EQ(box.handles.size(), 9u);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    box.GetBounds(&x1, &y1, &x2, &y2);
    // The glyph covers 84..112 by 56..112; the handles 11.2 units beyond.
    EXPECT_NEAR(x1, 84 - 11.2, 1e-3);
    EXPECT_NEAR(x2, 112 + 11.2, 1e-3);
    EXPECT_NEAR(y1, 56 - 11.2, 1e-3);
    EXPECT_NEAR(y2, 112 + 11.2, 1e-3);
    EXPECT_EQ(box.handle_refs[0], box.handles[0].get());
    EXPECT_EQ(box.handle_refs[7], box.handles[7].get());
}

TEST(CricutEditing, GrowingBelowZeroChangesNothing) {
    struct Case {
        double d;
        double expected;
    };
    const Case cases[] = {{-1, 0.5}, {-0.5, 0.5}, {0.25, 0.75}, {-0.25, 0.25}};
    for (const Case& c : cases) {
        auto glyph = editing_glyph(0.5);
        glyph->GrowWidth(c.d);
        EXPECT_DOUBLE_EQ(glyph->width, c.expected) << c.d;
    }
}

TEST(CricutEditing, AGlyphCloneKeepsItsOutlineAndAttributes) {
    auto source = editing_glyph(0.5);
    source->character_code = 66;
    source->SetAngle(20);
    source->SetX(0.4);
    auto copy = source->Clone(true);
    ASSERT_NE(copy, nullptr);
    auto* glyph = dynamic_cast<CQB_CricutObjectGlyph*>(copy.get());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->character_code, 66);
    EXPECT_DOUBLE_EQ(glyph->angle, 20);
    EXPECT_DOUBLE_EQ(glyph->x, 0.4);
    EXPECT_DOUBLE_EQ(glyph->width, 0.5);
    ASSERT_EQ(glyph->contours.size(), 1u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(glyph->contours[0]->points[i]->x, source->contours[0]->points[i]->x);
        EXPECT_FLOAT_EQ(glyph->contours[0]->points[i]->y, source->contours[0]->points[i]->y);
    }
}

TEST(CricutEditing, TheChangeCounterCountsChanges) {
    CQB_CricutObject o;
    const std::uint32_t before = CricutChangeCounter.load();
    o.SetStyle(CQB_CricutObject::kStyleBlackout);
    o.SetShadowSize(5);
    EXPECT_GE(CricutChangeCounter.load(), before + 2);
}

}  // namespace
}  // namespace tarnix::test
