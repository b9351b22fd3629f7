// Path list: building through the open sub-path, shapes, bounds, nesting, copies and hit tests.
#include "geometry/path/path_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text/color.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/curve_fitter.h"
#include "geometry/path/path_hit.h"
#include "geometry/path/path_list_owner.h"

namespace {

using tarnix::geometry::Box;
using tarnix::geometry::make_node;

struct RecordingOwner final : tarnix::geometry::PathListOwner {
    int updates = 0;
    int relays = 0;
    int fill = 1;
    CQB_Color stroke;

    void UpdateBoundsFromPaths() override { ++updates; }
    void RelayTextOnPath() override { ++relays; }
    void GetStrokeColor(CQB_Color* colour) override { *colour = stroke; }
    void GetFillType(int* fillType) override { *fillType = fill; }
};

std::unique_ptr<CQB_VemoSubPath> list_square(double x1, double y1, double x2, double y2) {
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(x1, y1);
    s->LineTo(x2, y1);
    s->LineTo(x2, y2);
    s->LineTo(x1, y2);
    s->Close();
    return s;
}

void expect_box(const Box& box, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(box.x1, x1, 1e-9);
    EXPECT_NEAR(box.y1, y1, 1e-9);
    EXPECT_NEAR(box.x2, x2, 1e-9);
    EXPECT_NEAR(box.y2, y2, 1e-9);
}

TEST(PathListShapes, RectangleCircleEllipseAndRoundedRectangle) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;

    list.AddRectangle(0, 0, 20, 10);
    ASSERT_EQ(list.subPaths.size(), 1u);
    const CQB_VemoSubPath& rect = *list.subPaths[0];
    EXPECT_EQ(rect.nodes.size(), 5u);
    EXPECT_TRUE(rect.closed);
    EXPECT_EQ(rect.nodes.back()->x, 0);
    EXPECT_EQ(rect.nodes.back()->y, 0);
    EXPECT_EQ(rect.owningList, &list);
    EXPECT_EQ(owner.updates, 1);

    CQB_VemoSubPath* circle = list.AddCircle({100, 100, 120, 120});
    ASSERT_EQ(circle, list.subPaths[1].get());
    EXPECT_EQ(circle->nodes.size(), 13u);
    EXPECT_TRUE(circle->closed);
    EXPECT_EQ(circle->nodes.back()->x, circle->nodes.front()->x);
    EXPECT_EQ(circle->nodes.back()->y, circle->nodes.front()->y);
    expect_box(circle->exactBox, 100, 100, 120, 120);
    EXPECT_EQ(owner.updates, 2);

    list.AddEllipse({0, 50, 40, 70});
    const CQB_VemoSubPath& ellipse = *list.subPaths[2];
    EXPECT_EQ(ellipse.nodes.size(), 13u);
    expect_box(ellipse.exactBox, 0, 50, 40, 70);
    expect_box(list.exactBoxUnion, 0, 0, 120, 120);

    // Radii beyond half the sides are cut to them: the straight parts shrink to nothing.
    list.AddRoundedRectangle(0, 0, 10, 20, 50, 50);
    const CQB_VemoSubPath& rounded = *list.subPaths[3];
    EXPECT_TRUE(rounded.closed);
    EXPECT_EQ(rounded.nodes[0]->y, 10);  // (x1, y1 + ry)
    EXPECT_EQ(rounded.nodes[3]->x, 5);   // top end of the first corner
    EXPECT_EQ(rounded.nodes[4]->x, 5);   // the top line has zero length
    expect_box(rounded.exactBox, 0, 0, 10, 20);
    EXPECT_EQ(owner.updates, 4);
}

TEST(PathListBuilding, OpenSubPathIsFinishedAsAsked) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;

    // A one-node open sub-path is added as it is by the next MoveTo.
    list.MoveTo(1, 1, 0);
    list.MoveTo(5, 5, 0);
    ASSERT_EQ(list.subPaths.size(), 1u);
    EXPECT_EQ(list.subPaths[0]->nodes.size(), 1u);
    EXPECT_EQ(owner.updates, 1);

    list.LineTo(15, 5);
    list.LineTo(15, 15);
    list.LineTo(5.2, 5.3);
    CQB_VemoSubPath* open = list.openSubPath;
    EXPECT_EQ(list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet), open);
    EXPECT_TRUE(open->closed);
    EXPECT_EQ(list.openSubPath, nullptr);
    EXPECT_EQ(list.subPaths.size(), 2u);

    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    EXPECT_EQ(list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose)->nodes.size(), 3u);

    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    std::unique_ptr<CQB_VemoSubPath> detached = list.DetachOpenSubPath();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->nodes.size(), 2u);
    EXPECT_EQ(list.subPaths.size(), 3u);

    // Detaching through the finish options drops the sub-path; nothing else takes it.
    list.MoveTo(0, 0, 0);
    EXPECT_EQ(list.FinishOpenSubPath(CQB_VemoPathList::kFinishDetach), nullptr);
    EXPECT_EQ(list.subPaths.size(), 3u);
    EXPECT_EQ(list.openSubPath, nullptr);

    // LineTo without an open sub-path starts one.
    list.LineTo(7, 8);
    ASSERT_NE(list.openSubPath, nullptr);
    EXPECT_EQ(list.openSubPath->nodes.size(), 1u);
}

TEST(PathListBuilding, AddNodeOnAnEmptyOpenSubPathAddsItEmpty) {
    CQB_VemoPathList list;
    list.AddRectangle(0, 0, 10, 10);
    list.BeginSubPathWithNode(nullptr, 0);
    list.AddNode(make_node(50, 50));
    ASSERT_EQ(list.subPaths.size(), 2u);
    EXPECT_TRUE(list.subPaths[1]->nodes.empty());
    expect_box(list.nodeBoxUnion, 0, 0, 10, 10);
    ASSERT_NE(list.openSubPath, nullptr);
    list.AddNode(make_node(60, 50));
    EXPECT_EQ(list.openSubPath->nodes.size(), 2u);
}

TEST(PathListBuilding, QuadToBecomesTheEquivalentCubic) {
    CQB_VemoPathList list;
    list.MoveTo(0, 0, 0);
    list.QuadTo(30, 30, 60, 0);
    const auto& nodes = list.openSubPath->nodes;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(nodes[1]->x, 20);
    EXPECT_DOUBLE_EQ(nodes[1]->y, 20);
    EXPECT_DOUBLE_EQ(nodes[2]->x, 40);
    EXPECT_DOUBLE_EQ(nodes[2]->y, 20);
    EXPECT_EQ(nodes[3]->x, 60);
}

TEST(PathListRemoval, UnionsFollowRemovalsAndAnEmptyListHasEmptyBoxes) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(list_square(0, 0, 10, 10));
    list.AddSubPath(list_square(20, 20, 30, 30));
    expect_box(list.exactBoxUnion, 0, 0, 30, 30);

    CQB_VemoSubPath stranger;
    EXPECT_FALSE(list.RemoveSubPath(&stranger));
    EXPECT_FALSE(list.RemoveSubPathAt(7));
    EXPECT_EQ(owner.updates, 0);

    EXPECT_TRUE(list.RemoveSubPathAt(0));
    expect_box(list.exactBoxUnion, 20, 20, 30, 30);
    EXPECT_EQ(owner.updates, 1);
    EXPECT_TRUE(list.RemoveSubPathAt(0));
    EXPECT_TRUE(list.nodeBoxUnion.is_zero());
    EXPECT_TRUE(list.exactBoxUnion.is_zero());
    EXPECT_EQ(list.nestingStale, 1);
}

TEST(PathListNesting, NestedSquaresAreOuterAndInner) {
    CQB_VemoPathList list;
    list.AddSubPath(list_square(0, 0, 100, 100));
    list.AddSubPath(list_square(30, 30, 60, 60));
    list.AddSubPath(list_square(200, 0, 220, 20));
    list.ClassifyNesting();
    EXPECT_EQ(list.nestingStale, 0);
    EXPECT_EQ(list.subPaths[0]->nestingState, kNestingOuter);
    EXPECT_EQ(list.subPaths[1]->nestingState, kNestingInner);
    EXPECT_EQ(list.subPaths[2]->nestingState, kNestingOuter);

    CQB_VemoPathList single;
    single.AddSubPath(list_square(0, 0, 10, 10));
    single.ClassifyNesting();
    EXPECT_EQ(single.subPaths[0]->nestingState, kNestingSole);

    list.RemoveInnerSubPaths();
    ASSERT_EQ(list.subPaths.size(), 2u);
    EXPECT_EQ(list.subPaths[1]->nodeBox.x1, 200);

    // Nested three deep, the innermost listed first: every inner one is marked, and an open
    // outline contains nothing.
    CQB_VemoPathList nested;
    nested.AddSubPath(list_square(40, 40, 50, 50));
    nested.AddSubPath(list_square(0, 0, 100, 100));
    nested.AddSubPath(list_square(30, 30, 60, 60));
    auto open = list_square(-10, -10, 200, 200);
    open->closed = 0;
    nested.AddSubPath(std::move(open));
    nested.ClassifyNesting();
    EXPECT_EQ(nested.subPaths[0]->nestingState, kNestingInner);
    EXPECT_EQ(nested.subPaths[1]->nestingState, kNestingOuter);
    EXPECT_EQ(nested.subPaths[2]->nestingState, kNestingInner);
    EXPECT_EQ(nested.subPaths[3]->nestingState, kNestingOuter);
}

TEST(PathListCopies, EffectivePathsAreStampedReferences) {
    RecordingOwner owner;
    owner.stroke.SetRgb(1, 0, 0);
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(list_square(0, 0, 100, 100));
    list.AddSubPath(list_square(30, 30, 60, 60));
    {
        CQB_VemoPathListReference refs;
        list.CopyEffectivePathsTo(&refs, CQB_VemoPathList::kCopySkipInner);
        ASSERT_EQ(refs.subPaths.size(), 1u);
        EXPECT_EQ(refs.subPaths[0].get(), list.subPaths[0].get());
        EXPECT_EQ(list.subPaths[0]->referencingList, &refs);
        EXPECT_EQ(list.subPaths[0]->owningList, &list);
        EXPECT_EQ(list.subPaths[0]->colour.red, 1);
        EXPECT_EQ(list.subPaths[0]->colour.green, 0);
        EXPECT_TRUE(refs.RemoveSubPath(list.subPaths[0].get()));
        EXPECT_TRUE(refs.nodeBoxUnion.is_zero());
        list.CopyEffectivePathsTo(&refs, 0);
        EXPECT_EQ(refs.subPaths.size(), 2u);
    }
    // The references went with their list; the sub-paths stay whole.
    ASSERT_EQ(list.subPaths.size(), 2u);
    EXPECT_EQ(list.subPaths[1]->nodes.size(), 5u);
    EXPECT_EQ(owner.updates, 0);

    // A list without an owner stamps the default white.
    CQB_VemoPathList bare;
    bare.AddSubPath(list_square(0, 0, 1, 1));
    bare.subPaths[0]->colour.red = 0;
    CQB_VemoPathListReference refs;
    bare.CopyEffectivePathsTo(&refs, 0);
    EXPECT_TRUE(bare.subPaths[0]->colour.IsEqual(tarnix::geometry::default_stroke_stamp()));
}

TEST(PathListCopies, AppendCopiesAndCloneOne) {
    RecordingOwner owner;
    CQB_VemoPathList source;
    source.AddSubPath(list_square(0, 0, 100, 100));
    source.AddSubPath(list_square(30, 30, 60, 60));
    source.ClassifyNesting();

    CQB_VemoPathList copy;
    copy.owner = &owner;
    EXPECT_EQ(copy.AppendCopiesFrom(nullptr, 0), 0);
    EXPECT_EQ(copy.AppendCopiesFrom(&source, CQB_VemoSubPath::kCloneSkipInner), 2);
    EXPECT_EQ(copy.subPaths.size(), 1u);
    EXPECT_NE(copy.subPaths[0].get(), source.subPaths[0].get());
    EXPECT_EQ(owner.updates, 1);

    EXPECT_FALSE(copy.AddCloneOf(nullptr, 0, 0));
    EXPECT_EQ(owner.updates, 1);
    EXPECT_FALSE(copy.AddCloneOf(&source, 9, 0));
    EXPECT_EQ(owner.updates, 2);
    EXPECT_TRUE(copy.AddCloneOf(&source, 1, 0));
    EXPECT_EQ(copy.subPaths.size(), 2u);
    EXPECT_EQ(copy.subPaths[1]->owningList, &copy);
}

TEST(PathListBounds, TransformsRefreshAndNotify) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(list_square(0, 0, 10, 10));
    list.Translate(5, -5);
    expect_box(list.nodeBoxUnion, 5, -5, 15, 5);
    EXPECT_EQ(owner.updates, 1);
    list.RefreshBoundsAndNotify();
    EXPECT_EQ(owner.updates, 2);
    EXPECT_EQ(owner.relays, 1);

    Box exact;
    list.ComputeExactBounds(&exact);
    expect_box(exact, 5, -5, 15, 5);

    list.FlattenAll(4, 1, true);
    EXPECT_NEAR(list.subPaths[0]->length, 40, 1e-9);
    EXPECT_EQ(list.subPaths[0]->nodes.size(), 13u);  // start, then 3 per side

    CQB_VemoPathList empty;
    empty.owner = &owner;
    empty.Translate(1, 1);
    EXPECT_TRUE(empty.nodeBoxUnion.is_zero());
}

TEST(PathListBounds, TransformFromBaseThenMakeItPermanent) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(list_square(0, 0, 10, 10));
    CQB_Matrix3x3 shift;
    shift.Translate(5, 1);
    list.Transform(shift);
    expect_box(list.exactBoxUnion, 5, 1, 15, 11);
    EXPECT_EQ(list.subPaths[0]->nodes[1]->x0, 10);  // the base stays
    EXPECT_EQ(owner.updates, 0);
    list.Transform(shift);  // applied to the base again, not added up
    expect_box(list.nodeBoxUnion, 5, 1, 15, 11);

    list.RefreshNodes();
    EXPECT_EQ(list.subPaths[0]->nodes[1]->x0, 15);
    list.TransformBase(shift);
    expect_box(list.nodeBoxUnion, 10, 2, 20, 12);
    EXPECT_EQ(list.subPaths[0]->nodes[1]->x0, 20);
}

TEST(PathListCounts, NodesAnchorsAndClosing) {
    CQB_VemoPathList list;
    list.AddCircle({0, 0, 10, 10});
    list.MoveTo(0, 0, 0);
    list.LineTo(10, 0);
    list.LineTo(0.2, 0.2);
    list.FinishOpenSubPath(0);
    EXPECT_EQ(CountPathListNodes(list), 16u);
    EXPECT_EQ(CountPathListAnchors(list), 4u + 3u);
    EXPECT_EQ(MarkClosedSubPaths(&list), 2);
    EXPECT_TRUE(list.HasMultiNodeSubPath());
}

struct EveryOtherPointFitter final : tarnix::geometry::CurveFitter {
    std::unique_ptr<CQB_VemoSubPath> FitPolyline(const tarnix::geometry::NodeVector& points,
                                                 double tolerance) override {
        EXPECT_EQ(tolerance, 0.2);
        if (points.size() < 2) {
            return nullptr;
        }
        auto fitted = std::make_unique<CQB_VemoSubPath>();
        fitted->MoveTo(points.front()->x, points.front()->y);
        fitted->LineTo(points.back()->x, points.back()->y);
        return fitted;
    }
};

TEST(PathListFitting, FitCurvesNeedsARegisteredFitter) {
    CQB_VemoPathList list;
    list.MoveTo(0, 0, 0);
    list.LineTo(1, 0);
    list.LineTo(2, 0);
    list.FinishOpenSubPath(0);
    EXPECT_FALSE(list.FitCurves());
    EXPECT_EQ(list.subPaths[0]->nodes.size(), 3u);

    tarnix::geometry::set_curve_fitter_factory(
        [] { return std::make_unique<EveryOtherPointFitter>(); });
    EXPECT_TRUE(list.FitCurves());
    tarnix::geometry::set_curve_fitter_factory({});
    ASSERT_EQ(list.subPaths[0]->nodes.size(), 2u);
    EXPECT_EQ(list.subPaths[0]->nodes[1]->x, 2);
    EXPECT_EQ(list.subPaths[0]->nodes[1]->owner, list.subPaths[0].get());
}

TEST(PathListHitTest, EvenOddOutlinesAndFillType) {
    RecordingOwner owner;
    CQB_VemoPathList list;
    list.owner = &owner;
    list.AddSubPath(list_square(0, 0, 100, 100));
    list.AddSubPath(list_square(30, 30, 60, 60));

    struct Case {
        double x, y;
        int options;
        bool hit;
    };
    const Case cases[] = {
        {10, 10, 0, true},    // in the ring
        {45, 45, 0, false},   // in the hole
        {45, 45, 1, true},    // holes skipped
        {150, 50, 0, false},  // outside
        {102, 50, 0, false},  // near the outline, but closed outlines count by area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.HitTest(c.x, c.y, c.options), c.hit) << c.x << "," << c.y;
    }

    // Unfilled: only the outline of the first closed sub-path answers.
    owner.fill = 0;
    EXPECT_FALSE(list.HitTest(10, 10, CQB_VemoPathList::kHitTestFillOnly));
    EXPECT_TRUE(list.HitTest(3, 50, CQB_VemoPathList::kHitTestFillOnly));
    EXPECT_FALSE(list.HitTest(31, 45, CQB_VemoPathList::kHitTestFillOnly));
    EXPECT_TRUE(list.HitTest(
        104.5, 50, CQB_VemoPathList::kHitTestFillOnly | CQB_VemoPathList::kHitTestWideTolerance));

    // An open sub-path hits by its outline.
    CQB_VemoPathList line;
    line.MoveTo(0, 0, 0);
    line.LineTo(100, 0);
    line.FinishOpenSubPath(0);
    EXPECT_TRUE(line.HitTest(50, 3, 0));
    EXPECT_FALSE(line.HitTest(50, 6, 0));
    CQB_VemoPathHit hit;
    EXPECT_TRUE(line.HitTestSegments(50, 3, 1, &hit, 4, 0));
    EXPECT_EQ(hit.endNode, line.subPaths[0]->nodes[1].get());
}

}  // namespace
