// The knife: squares, open lines, groups, texts and cubics cut by a drawn segment.
#include "operations/knife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kit/display_units.h"
#include "geometry/path/sub_path.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Pt = CQB_Point<double>;

// Display units equal internal units here, so the segments read as drawn.
class Knife : public ::testing::Test {
protected:
    void SetUp() override {
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(1.0);
        root_ = new_layer();
    }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(saved_scale_); }

    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, const wchar_t* name) {
        object->name.Set(name);
        CQB_VemoObject* raw = object.get();
        root_->AdoptChild(std::move(object));
        return raw;
    }
    int cut(CQB_VemoObject* source, Pt p1, Pt p2) {
        CQB_VemoObjectUtilsKnife knife;
        knife.AddObject(source, 0);
        return knife.Cut(p1, p2);
    }
    CQB_VemoObject* top(size_t i) { return root_->children.at(i).get(); }

    std::unique_ptr<CQB_VemoObject> root_;
    double saved_scale_ = 96.0;
};

std::vector<Pt> knife_points_of(const CQB_VemoSubPath& sub_path) {
    std::vector<Pt> points;
    for (const auto& node : sub_path.nodes) {
        points.push_back({node->x, node->y});
    }
    return points;
}

void knife_expect_points(const CQB_VemoSubPath& sub_path, const std::vector<Pt>& expected) {
    const std::vector<Pt> got = knife_points_of(sub_path);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "node " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "node " << i;
    }
}

std::unique_ptr<CQB_VemoObject> knife_text_of(std::initializer_list<double> glyph_x) {
    auto text = new_group();
    text->kind = kKindText;
    for (double x : glyph_x) {
        auto glyph = framed_shape(x, 0, x + 10, 10, 3);
        glyph->kind = kKindGlyph;
        text->AdoptChild(std::move(glyph));
    }
    return text;
}

TEST_F(Knife, SquareCutThroughTheMiddleBecomesTwoOpenUShapes) {
    add(square_shape(0, 0, 10, 10), L"Sq");
    EXPECT_EQ(cut(top(0), {5, -5}, {5, 15}), 1);
    CQB_VemoObject* folder = top(0);
    EXPECT_EQ(folder->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder), L"Sq");
    ASSERT_EQ(folder->children.size(), 2u);
    const CQB_VemoObject& a = *folder->children[0];
    const CQB_VemoObject& b = *folder->children[1];
    EXPECT_EQ(name_of(a), L"Sq");
    EXPECT_EQ(name_of(b), L"Sq");
    ASSERT_EQ(a.path_list.subPaths.size(), 1u);
    ASSERT_EQ(b.path_list.subPaths.size(), 1u);
    EXPECT_EQ(open_count(a), 1);
    EXPECT_EQ(open_count(b), 1);
    // Side B lies right of a cut running straight down.
    knife_expect_points(*a.path_list.subPaths[0], {{5, 10}, {0, 10}, {0, 0}, {5, 0}});
    knife_expect_points(*b.path_list.subPaths[0], {{5, 0}, {10, 0}, {10, 10}, {5, 10}});
    // The sides carry their own boxes, and the folder theirs.
    EXPECT_EQ(a.GetBounds().x1, 0);
    EXPECT_EQ(a.GetBounds().x2, 5);
    EXPECT_EQ(b.GetBounds().x1, 5);
    EXPECT_EQ(b.GetBounds().x2, 10);
    EXPECT_EQ(b.GetBounds().y2, 10);
    EXPECT_EQ(folder->GetBounds().x2, 10);
}

TEST_F(Knife, LineEndingInsideSplitsOnce) {
    struct Case {
        const char* name;
        bool closed;
        size_t sides;
        std::vector<std::vector<Pt>> pieces;  // side A first
    };
    const Case cases[] = {
        // One crossing opens a closed outline once; its two ends meet again at the crossing.
        {"closed square", true, 1, {{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}}},
        {"open line", false, 2, {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root_->RemoveAllChildren(true);
        add(c.closed ? square_shape(0, 0, 10, 10) : line_shape(0, 0, 10, 0), L"S");
        EXPECT_EQ(cut(top(0), {5, -5}, {5, 5}), 1);
        CQB_VemoObject* folder = top(0);
        ASSERT_EQ(folder->children.size(), c.sides);
        for (size_t i = 0; i < c.sides; ++i) {
            ASSERT_EQ(folder->children[i]->path_list.subPaths.size(), 1u);
            knife_expect_points(*folder->children[i]->path_list.subPaths[0], c.pieces[i]);
        }
        EXPECT_EQ(folder->children[0]->path_list.subPaths[0]->closed, c.closed ? 1 : 0);
    }
}

TEST_F(Knife, GroupWithOneCutShapeBecomesAFolder) {
    auto group = group_of(square_shape(0, 0, 10, 10), square_shape(20, 0, 30, 10));
    group->children[0]->name.Set(L"cut");
    CQB_VemoObject* untouched = group->children[1].get();
    add(std::move(group), L"G");
    EXPECT_EQ(cut(top(0), {5, -5}, {5, 15}), 1);
    CQB_VemoObject* folder = top(0);
    EXPECT_EQ(folder->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder), L"G");
    ASSERT_EQ(folder->children.size(), 2u);
    EXPECT_EQ(folder->children[0]->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder->children[0]), L"cut");
    EXPECT_EQ(folder->children[0]->children.size(), 2u);
    EXPECT_EQ(folder->children[1].get(), untouched);
}

TEST_F(Knife, Texts) {
    struct Case {
        const char* name;
        double cut_x;
        int expected_count;
    };
    const Case cases[] = {
        {"line misses the letters", 15, 0},
        {"one letter cut (outer and inner outline)", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root_->RemoveAllChildren(true);
        CQB_VemoObject* text = add(knife_text_of({0, 20}), L"AB");
        EXPECT_EQ(cut(text, {c.cut_x, -5}, {c.cut_x, 15}), c.expected_count);
        if (c.expected_count == 0) {
            EXPECT_EQ(top(0), text);
            EXPECT_EQ(text->kind, kKindText);
            continue;
        }
        CQB_VemoObject* folder = top(0);
        EXPECT_EQ(folder->kind, kKindLayer);
        EXPECT_EQ(name_of(*folder), L"AB");
        ASSERT_EQ(folder->children.size(), 2u);
        const CQB_VemoObject& letter = *folder->children[0];
        EXPECT_EQ(letter.kind, kKindLayer);
        ASSERT_EQ(letter.children.size(), 2u);
        EXPECT_EQ(letter.children[0]->path_list.subPaths.size(), 2u);
        EXPECT_EQ(letter.children[1]->path_list.subPaths.size(), 2u);
        EXPECT_EQ(folder->children[1]->kind, kKindShape);
        EXPECT_EQ(closed_count(*folder->children[1]), 2);
    }
}

TEST_F(Knife, LockedOrHiddenObjectsAreNeverCut) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "hidden");
        root_->RemoveAllChildren(true);
        CQB_VemoObject* square = add(square_shape(0, 0, 10, 10), L"S");
        (locked ? square->locked : square->visible) = locked ? 1 : 0;
        EXPECT_EQ(cut(square, {5, -5}, {5, 15}), 0);
        EXPECT_EQ(top(0), square);
        EXPECT_EQ(square->path_list.subPaths.size(), 1u);
        EXPECT_EQ(closed_count(*square), 1);
    }
}

TEST_F(Knife, HorizontalCutPutsWhatIsBelowOnSideB) {
    add(square_shape(0, 0, 10, 10), L"S");
    EXPECT_EQ(cut(top(0), {-5, 5}, {15, 5}), 1);
    CQB_VemoObject* folder = top(0);
    ASSERT_EQ(folder->children.size(), 2u);
    for (size_t side = 0; side < 2; ++side) {
        for (const auto& node : folder->children[side]->path_list.subPaths.at(0)->nodes) {
            if (side == 1) {
                EXPECT_GE(node->y, 5 - 1e-9);
            } else {
                EXPECT_LE(node->y, 5 + 1e-9);
            }
        }
    }
}

TEST_F(Knife, SidesOfSlantedCutsAndCutsThroughNodes) {
    struct Case {
        const char* name;
        Pt p1, p2;
        std::vector<Pt> side_a, side_b;
    };
    // Down to the right, side B is above the segment; the crossings are at y = 3 + 4 (x + 2) / 14.
    const double left_y = 3 + 4.0 * 2 / 14, right_y = 3 + 4.0 * 12 / 14;
    const Case cases[] = {
        {"down to the right", {-2, 3}, {12, 7},
         {{10, right_y}, {10, 10}, {0, 10}, {0, left_y}},
         {{0, left_y}, {0, 0}, {10, 0}, {10, right_y}}},
        {"drawn upward, same segment", {12, 7}, {-2, 3},
         {{10, right_y}, {10, 10}, {0, 10}, {0, left_y}},
         {{0, left_y}, {0, 0}, {10, 0}, {10, right_y}}},
        // Through two corners: each corner is one crossing, not two.
        {"through the corners", {-5, -5}, {15, 15},
         {{10, 10}, {0, 10}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root_->RemoveAllChildren(true);
        add(square_shape(0, 0, 10, 10), L"S");
        CQB_VemoObjectUtilsKnife knife;
        knife.AddObject(top(0), 0);
        EXPECT_EQ(knife.Cut(c.p1, c.p2), 1);
        CQB_VemoObject* folder = top(0);
        // The source list follows the replacement.
        EXPECT_EQ(knife.sources.at(0), folder);
        ASSERT_EQ(folder->children.size(), 2u);
        ASSERT_EQ(folder->children[0]->path_list.subPaths.size(), 1u);
        ASSERT_EQ(folder->children[1]->path_list.subPaths.size(), 1u);
        knife_expect_points(*folder->children[0]->path_list.subPaths[0], c.side_a);
        knife_expect_points(*folder->children[1]->path_list.subPaths[0], c.side_b);
    }
}

TEST_F(Knife, CutTouchingNodesKeepsThePiecesOnTheirSide) {
    // A zigzag whose two peaks touch the cut from above: split at both, nothing goes below.
    auto zigzag = new_shape();
    zigzag->path_list.MoveTo(0, 0, 0);
    for (Pt p : std::vector<Pt>{{5, 5}, {10, 0}, {15, 5}, {20, 0}}) {
        zigzag->path_list.LineTo(p.x, p.y);
    }
    zigzag->path_list.FinishOpenSubPath(0);
    add(std::move(zigzag), L"Z");
    EXPECT_EQ(cut(top(0), {-5, 5}, {25, 5}), 1);
    CQB_VemoObject* folder = top(0);
    ASSERT_EQ(folder->children.size(), 1u);
    const auto& pieces = folder->children[0]->path_list.subPaths;
    ASSERT_EQ(pieces.size(), 3u);
    knife_expect_points(*pieces[0], {{5, 5}, {10, 0}, {15, 5}});
    knife_expect_points(*pieces[1], {{15, 5}, {20, 0}});
    knife_expect_points(*pieces[2], {{0, 0}, {5, 5}});
}

TEST_F(Knife, CircleCutKeepsItsCurves) {
    add(circle_shape(0, 0, 10), L"C");
    EXPECT_EQ(cut(top(0), {0, -20}, {0, 20}), 1);
    CQB_VemoObject* folder = top(0);
    ASSERT_EQ(folder->children.size(), 2u);
    for (size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "side A" : "side B");
        const auto& pieces = folder->children[side]->path_list.subPaths;
        ASSERT_EQ(pieces.size(), 1u);
        const auto& nodes = pieces[0]->nodes;
        EXPECT_FALSE(pieces[0]->closed);
        EXPECT_NEAR(nodes.front()->x, 0, 1e-6);
        EXPECT_NEAR(nodes.back()->x, 0, 1e-6);
        EXPECT_NEAR(std::fabs(nodes.front()->y), 10, 1e-6);
        EXPECT_NEAR(nodes.front()->y, -nodes.back()->y, 1e-6);
        int controls = 0;
        for (const auto& node : nodes) {
            EXPECT_NE(node->kind, CQB_VemoObjectUtilsKnife::kCrossingNode);
            controls += node->kind == kNodeControl ? 1 : 0;
            if (side == 0) {
                EXPECT_LE(node->x, 1e-6);
            } else {
                EXPECT_GE(node->x, -1e-6);
            }
        }
        EXPECT_GT(controls, 0);
        EXPECT_EQ((nodes.size() - 1) % 3, 0u);
    }
}

TEST(KnifeSplit, CubicCrossedTwiceGetsTwoCrossingNodes) {
    // y(t) = 30 t (1 - t) meets y = 5 at t = (1 ± 1/sqrt 3) / 2, where x = 30 t² - 20 t³.
    CQB_VemoSubPath arch;
    arch.MoveTo(0, 0);
    arch.CurveTo(0, 10, 10, 10, 10, 0);
    auto split = CQB_VemoObjectUtilsKnife::SplitSubPathAtCut(arch, {-5, 5}, {15, 5});
    const std::vector<int> kinds = {0, 2, 2, 15, 2, 2, 15, 2, 2, 0};
    ASSERT_EQ(split->nodes.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(split->nodes[i]->kind, kinds[i]) << "node " << i;
    }
    EXPECT_NEAR(split->nodes[3]->x, 1.1510, 1e-3);
    EXPECT_NEAR(split->nodes[3]->y, 5, 1e-3);
    EXPECT_NEAR(split->nodes[6]->x, 8.8490, 1e-3);
    EXPECT_NEAR(split->nodes[6]->y, 5, 1e-3);
    EXPECT_EQ(split->nodes[9]->x, 10);
    EXPECT_EQ(split->nodes[9]->y, 0);
}

TEST(KnifeSplit, SegmentsPastTheDrawnEndsAreNotSplit) {
    CQB_VemoSubPath line;
    line.MoveTo(0, 0);
    line.LineTo(10, 0);
    EXPECT_EQ(CQB_VemoObjectUtilsKnife::SplitSubPathAtCut(line, {5, 1}, {5, 8})->nodes.size(), 2u);
    EXPECT_EQ(CQB_VemoObjectUtilsKnife::SplitSubPathAtCut(line, {5, -1}, {5, 8})->nodes.size(), 3u);
}

TEST_F(Knife, ProbeStopsAtTheFirstCutAndChangesNothing) {
    CQB_VemoObject* square = add(framed_shape(0, 0, 10, 10, 3), L"S");
    CQB_VemoObjectUtilsKnife knife;
    knife.BuildSidePolygons({5, -5}, {5, 15}, {0, 0, 10, 10});
    EXPECT_EQ(knife.CutObject(square, {5, -5}, {5, 15}, true), 1);
    EXPECT_EQ(top(0), square);
    EXPECT_EQ(square->path_list.subPaths.size(), 2u);
    EXPECT_EQ(closed_count(*square), 2);
    EXPECT_EQ(knife.sideShapeA, nullptr);
    EXPECT_EQ(knife.sideShapeB, nullptr);
    EXPECT_EQ(knife.totalCount, 0);
}

}  // namespace
