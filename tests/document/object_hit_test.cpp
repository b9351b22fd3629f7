// Finding objects: point, rectangle, lasso and segment tests and the searches of a page's tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/selection_list_sink.h"
#include "document/objects/selection_sink.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::adopt;
using document_test::Container;
using document_test::line;
using document_test::rectangle;

std::unique_ptr<CQB_VemoSubPath> square_outline(double x1, double y1, double x2, double y2) {
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->MoveTo(x1, y1);
    outline->LineTo(x2, y1);
    outline->LineTo(x2, y2);
    outline->LineTo(x1, y2);
    outline->Close();
    outline->UpdateBounds();
    return outline;
}

// Records what the searches hand to the selection.
struct RecordingSink : tarnix::document::SelectionSink {
    std::vector<CQB_VemoObject*> members;
    std::vector<bool> toggles;
    bool quiet = false;
    int pivot_mode = 0;

    void Add(CQB_VemoObject* object, bool toggle) override {
        members.push_back(object);
        toggles.push_back(toggle);
    }
    void Append(CQB_VemoObject* object) override { members.push_back(object); }
    bool Contains(const CQB_VemoObject* object) const override {
        return std::find(members.begin(), members.end(), object) != members.end();
    }
    bool IsQuiet() const override { return quiet; }
    void DropDescendants(const CQB_VemoObject* object) override {
        std::erase_if(members, [&](CQB_VemoObject* m) { return object->IsAncestorOf(m); });
    }
    std::size_t Count() const override { return members.size(); }
    void SetPivotMode(int mode) override { pivot_mode = mode; }
};

TEST(ObjectHitTest, IsNearPointFindsThinLinesAUnitAway) {
    auto vertical = line(96, 96, 96, 192);
    auto horizontal = line(96, 96, 192, 96);
    struct Case {
        const char* name;
        CQB_VemoObject* object;
        double x, y;  // internal units
        double tol;
        bool expected;
    };
    const Case cases[] = {
        {"half a unit right of a vertical line", vertical.get(), 96.5, 150, 0, true},
        {"one and a half units right", vertical.get(), 97.5, 150, 0, false},
        {"inside the tolerance", vertical.get(), 97.5, 150, 2, true},
        {"above the line's end", vertical.get(), 96.5, 90, 0, false},
        {"half a unit under a horizontal line", horizontal.get(), 150, 96.5, 0, true},
        {"on the end point", horizontal.get(), 192, 96, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->IsNearPoint(c.x / 96, c.y / 96, c.tol, c.tol), c.expected);
    }
}

TEST(ObjectHitTest, HitBoundsWidensTheBoxAndTakesThinLinesAUnitAway) {
    struct Case {
        const char* name;
        bool thin;            // a horizontal line instead of the square
        double x, y, tx, ty;  // point in internal units, tolerances
        bool hit;
    };
    const Case cases[] = {
        {"inside", false, 48, 48, 0, 0, true},
        {"on the edge", false, 96, 48, 0, 0, true},
        {"0.5 outside, widened by 1", false, 96.5, 48, 1, 1, true},
        {"1.5 outside, widened by 1", false, 97.5, 48, 1, 1, false},
        {"above, widened in x only", false, 48, -0.5, 1, 0, false},
        {"a thin line, 0.5 below", true, 48, 10.5, 0, 0, true},
        {"a thin line, 1.5 below", true, 48, 11.5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = c.thin ? line(0, 10, 96, 10) : rectangle(0, 0, 96, 96);
        EXPECT_EQ(shape->HitBounds(c.x / 96, c.y / 96, c.tx, c.ty), c.hit);
    }
}

TEST(ObjectHitTest, HitOutlineAsksTheChildrenOfAGroup) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(rectangle(0, 0, 10, 10));
    group->AdoptChild(rectangle(50, 0, 60, 10));
    EXPECT_TRUE(group->HitOutline(55.0 / 96, 5.0 / 96, 0));
    EXPECT_FALSE(group->HitOutline(30.0 / 96, 5.0 / 96, 0));
    EXPECT_FALSE(group->ExcludesImages());
    group->SetPrintCutGroup(true);
    EXPECT_TRUE(group->ExcludesImages());
    EXPECT_FALSE(rectangle(0, 0, 1, 1)->ExcludesImages());
}

TEST(ObjectHitTest, IsInRectangleTakesNegativeSizesAsLeftAndUp) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;  // object bounds, internal units
        double x, y, w, h;      // rectangle, inches
        bool contained;
        bool expected;
    };
    const Case cases[] = {
        {"inside a rectangle drawn up and left", 100, 100, 191, 191, 2, 2, -1, -1, true, true},
        {"right edge on the rectangle's edge", 100, 100, 192, 150, 2, 2, -1, -1, true, false},
        {"left edge on the rectangle's edge", 96, 100, 150, 150, 1, 1, 1, 1, true, true},
        {"crossing, not contained", 50, 100, 150, 150, 1, 1, 1, 1, true, false},
        {"crossing, touching asked", 50, 100, 150, 150, 1, 1, 1, 1, false, true},
        {"touching at a corner", 192, 192, 300, 300, 2, 2, -1, -1, false, true},
        {"apart", 200, 200, 300, 300, 2, 2, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(shape->IsInRectangle(c.x, c.y, c.w, c.h, c.contained), c.expected);
    }
}

TEST(ObjectHitTest, BoxRelations) {
    auto big = rectangle(0, 0, 200, 200);
    auto small = rectangle(50, 50, 100, 100);
    auto touching = rectangle(200, 0, 300, 100);
    auto apart = rectangle(201, 0, 300, 100);
    EXPECT_TRUE(big->BoundsIntersect(touching.get()));
    EXPECT_FALSE(big->BoundsIntersect(apart.get()));
    EXPECT_FALSE(big->BoundsIntersect(nullptr));
    EXPECT_TRUE(big->ContainsBounds(small.get()));
    EXPECT_TRUE(big->ContainsBounds(big.get()));
    EXPECT_FALSE(small->ContainsBounds(big.get()));
    EXPECT_TRUE(big->ContainsObject(small.get()));
    EXPECT_FALSE(small->ContainsObject(big.get()));
    EXPECT_FALSE(big->ContainsObject(nullptr));
    // Inside the box but outside the outline: a triangle's empty corner.
    auto triangle = std::make_unique<CQB_VemoObjectShape>();
    triangle->path_list.MoveTo(0, 0, 0);
    triangle->path_list.LineTo(200, 0);
    triangle->path_list.LineTo(0, 200);
    triangle->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    auto corner = rectangle(150, 150, 190, 190);
    EXPECT_FALSE(triangle->ContainsObject(corner.get()));
}

TEST(ObjectHitTest, LassoTests) {
    auto lasso = square_outline(0, 0, 200, 200);
    auto inside = rectangle(50, 50, 100, 100);
    auto crossing = rectangle(150, 150, 250, 250);
    auto outside = rectangle(300, 300, 400, 400);
    EXPECT_TRUE(inside->IsInSubPath(*lasso, true));
    EXPECT_FALSE(crossing->IsInSubPath(*lasso, true));
    EXPECT_TRUE(crossing->IsInSubPath(*lasso, false));
    EXPECT_FALSE(outside->IsInSubPath(*lasso, false));
    EXPECT_TRUE(inside->OverlapsSubPath(*lasso));
    EXPECT_TRUE(crossing->OverlapsSubPath(*lasso));
    EXPECT_FALSE(outside->OverlapsSubPath(*lasso));
    // A lasso drawn inside a big shape still overlaps it.
    auto big = rectangle(-100, -100, 500, 500);
    EXPECT_TRUE(big->OverlapsSubPath(*lasso));
    // A container answers through its children.
    Container group(kKindGroup);
    adopt(group, rectangle(50, 50, 100, 100));
    EXPECT_TRUE(group.IsInSubPath(*lasso, true));
}

TEST(ObjectHitTest, FindTopmostAtTakesTheFrontmostVisibleUnlocked) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* back = adopt(*layer, rectangle(0, 0, 192, 192));
    auto* front = adopt(*layer, rectangle(96, 96, 288, 288));
    RecordingSink sink;
    EXPECT_EQ(root.FindTopmostAt(1.5, 1.5, &sink, 0, 0, 0x8), front);
    ASSERT_EQ(sink.members.size(), 1u);
    EXPECT_TRUE(sink.toggles[0]);
    EXPECT_EQ(root.FindTopmostAt(0.5, 0.5, nullptr, 0, 0, 0), back);

    front->locked = 1;
    EXPECT_EQ(root.FindTopmostAt(1.5, 1.5, nullptr, 0, 0, 0), back);
    EXPECT_EQ(root.FindTopmostAtAny(1.5, 1.5, nullptr, 0, 0, 0), front);
    front->locked = 0;
    front->visible = 0;
    EXPECT_EQ(root.FindTopmostAt(1.5, 1.5, nullptr, 0, 0, 0), back);
    layer->visible = 0;
    EXPECT_EQ(root.FindTopmostAt(0.5, 0.5, nullptr, 0, 0, 0), nullptr);
}

TEST(ObjectHitTest, FindTopmostAtWithPathTestLooksAtTheOutline) {
    CQB_VemoObjectRoot root;
    auto triangle = std::make_unique<CQB_VemoObjectShape>();
    triangle->path_list.MoveTo(0, 0, 0);
    triangle->path_list.LineTo(192, 0);
    triangle->path_list.LineTo(0, 192);
    triangle->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    auto* shape = adopt(root, std::move(triangle));
    // Inside the box, outside the triangle.
    EXPECT_EQ(root.FindTopmostAt(1.8, 1.8, nullptr, 0, 0, 0), shape);
    EXPECT_EQ(root.FindTopmostAt(1.8, 1.8, nullptr, 0, 0, 0x4), nullptr);
    EXPECT_EQ(root.FindTopmostAt(0.5, 0.5, nullptr, 0, 0, 0x4), shape);
}

TEST(ObjectHitTest, CollectInRectangleCountsEveryHitAndSelectsTheFreeOnes) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* a = adopt(*layer, rectangle(10, 10, 50, 50));
    auto* b = adopt(*layer, rectangle(60, 10, 90, 50));
    auto* locked = adopt(root, rectangle(10, 60, 50, 90));
    adopt(root, rectangle(500, 500, 600, 600));
    locked->locked = 1;
    RecordingSink sink;
    EXPECT_EQ(root.CollectInRectangle(0, 0, 1, 1, &sink, 0), 3);
    // Front to back: the layer's children come from the last one.
    ASSERT_EQ(sink.members.size(), 2u);
    EXPECT_EQ(sink.members[0], b);
    EXPECT_EQ(sink.members[1], a);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(sink.pivot_mode, 5);

    // A quiet list leaves the selected state alone.
    RecordingSink quiet;
    quiet.quiet = true;
    a->SetSelected(false, true);
    EXPECT_EQ(root.CollectInRectangle(0, 0, 1, 1, &quiet, 0), 3);
    EXPECT_EQ(quiet.members.size(), 2u);
    EXPECT_FALSE(a->IsSelected());
}

TEST(ObjectHitTest, CollectAlongSegmentFindsCrossedBoxes) {
    CQB_VemoObjectRoot root;
    adopt(root, rectangle(0, 0, 96, 96));     // crossed
    adopt(root, rectangle(200, 0, 300, 96));  // missed
    adopt(root, rectangle(20, 50, 40, 70));   // holds the second segment
    RecordingSink sink;
    EXPECT_EQ(root.CollectAlongSegment(-0.5, 0.25, 1.5, 0.25, &sink), 1);
    EXPECT_EQ(root.CollectAlongSegment(0.25, 0.625, 0.3, 0.625, &sink), 2);
    EXPECT_EQ(sink.members.size(), 3u);
}

TEST(ObjectHitTest, SearchesFillASelectionList) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* a = adopt(*layer, rectangle(10, 10, 50, 50));
    auto* b = adopt(*layer, rectangle(60, 10, 90, 50));
    CQB_VemoSelectionList list(nullptr);
    tarnix::document::SelectionListSink sink(list);
    EXPECT_EQ(root.CollectInRectangle(0, 0, 1, 1, &sink, 0), 2);
    ASSERT_EQ(list.objects.size(), 2u);
    EXPECT_EQ(list.objects[0], b);
    EXPECT_EQ(list.objects[1], a);
    EXPECT_EQ(list.pivotMode, 5);
    // Already a member: not added twice.
    EXPECT_EQ(root.FindTopmostAt(0.3, 0.3, &sink, 0, 0, 0), a);
    EXPECT_EQ(list.objects.size(), 2u);
}

TEST(ObjectHitTest, FindObjectAtAsksTheChildrenFirst) {
    Container group(kKindGroup);
    auto* child = adopt(group, rectangle(0, 0, 96, 96));
    EXPECT_EQ(group.FindObjectAt(0.5, 0.5, 0, 0), child);
    EXPECT_EQ(group.FindObjectAt(5, 5, 0, 0), nullptr);
}

}  // namespace
