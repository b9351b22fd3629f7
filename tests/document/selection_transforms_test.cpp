// Selection transforms, alignment, distribution, pivots, undo records, the copy list and the
// canvas object.
#include <gtest/gtest.h>

#include <cmath>

#include "document/objects/canvas_object.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/selection_undo_items.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_helpers.h"

using namespace tarnix::document;

namespace {

using document_test::rect_in;

constexpr double kTol = 1e-9;

class SelectionTransformsRecordingAction : public UndoAction {
public:
    void AppendItem(std::unique_ptr<UndoItem> item) override { items.push_back(std::move(item)); }
    void SnapshotPageBefore(std::uint32_t) override {}
    void SnapshotPageAfter(std::uint32_t) override {}
    std::vector<std::unique_ptr<UndoItem>> items;
};

struct Scene {
    CQB_VemoPage page{nullptr};
    std::vector<CQB_VemoObject*> shapes;

    CQB_VemoObject* add(double x, double y, double w, double h, bool select = true) {
        auto shape = rect_in(x, y, w, h);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page.AddObject(shape.release(), 0, nullptr));
        if (select) {
            page.selection.Add(raw, false, true);
        }
        shapes.push_back(raw);
        return raw;
    }
};

}  // namespace

TEST(SelectionTransforms, Distribute) {
    using Op = void (*)(CQB_VemoSelectionList&, const DisplayRect&, std::uint32_t);
    struct Case {
        Op op;
        std::vector<double> starts;  // left edges (top edges for the vertical ones)
        std::vector<double> sizes;
        double lo, hi;
        std::uint32_t flags;
        std::vector<double> expected;
        bool horizontal;
    };
    const Case cases[] = {
        {DistributeLeftEdges, {0, 5, 7}, {1, 1, 2}, 0, 10, 0, {0, 4, 8}, true},
        {DistributeTopEdges, {0, 5, 7}, {1, 1, 2}, 0, 10, 0, {0, 4, 8}, false},
        {DistributeRightEdges, {0, 5, 7}, {2, 1, 1}, 0, 10, 0, {0, 5, 9}, true},
        {DistributeCentersHorizontally, {0, 3, 7}, {2, 2, 2}, 0, 10, 0, {0, 4, 8}, true},
        {DistributeGapsHorizontally, {0, 3, 7}, {2, 2, 2}, 0, 10, 0, {0, 4, 8}, true},
        // Wider than the rectangle: the gap is negative and the objects overlap.
        {DistributeGapsHorizontally, {0, 3, 7}, {4, 4, 4}, 0, 10, 0, {0, 3, 6}, true},
        // The key object leaves the copy: two are left and nothing moves.
        {DistributeLeftEdges, {0, 5, 7}, {1, 1, 2}, 0, 20, kDistributeSkipKey, {0, 5, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Scene scene;
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            if (c.horizontal) {
                scene.add(c.starts[i], 1, c.sizes[i], 1);
            } else {
                scene.add(1, c.starts[i], 1, c.sizes[i]);
            }
        }
        DisplayRect rect =
            c.horizontal ? DisplayRect{c.lo, 0, c.hi, 5} : DisplayRect{0, c.lo, 5, c.hi};
        c.op(scene.page.selection, rect, c.flags);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            double x = 0, y = 0;
            scene.shapes[i]->GetPosition(&x, &y);
            EXPECT_NEAR(c.horizontal ? x : y, c.expected[i], 1e-6);
        }
    }
}

TEST(SelectionTransforms, AlignEachMember) {
    using Op = void (*)(CQB_VemoSelectionList&, const DisplayRect&);
    struct Case {
        Op op;
        double x, y;  // first object's expected position; the second is 2 wide, 1 high
    };
    const Case cases[] = {
        {AlignLeft, 1, 3}, {AlignRight, 9, 3},  {CenterHorizontallyIn, 5, 3},
        {AlignTop, 4, 1},  {AlignBottom, 4, 8}, {CenterVerticallyIn, 4, 4.5},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.add(4, 3, 2, 1);
        c.op(scene.page.selection, DisplayRect{1, 1, 11, 9});
        double x = 0, y = 0;
        scene.shapes[0]->GetPosition(&x, &y);
        EXPECT_NEAR(x, c.x, 1e-6);
        EXPECT_NEAR(y, c.y, 1e-6);
    }
}

TEST(SelectionTransforms, MoveAndScale) {
    Scene scene;
    scene.add(1, 1, 2, 1);
    scene.add(4, 2, 1, 1);
    auto& selection = scene.page.selection;
    g_change_counter = 0;
    MoveTo(selection, 1, 1);  // its own corner: nothing changes
    EXPECT_EQ(g_change_counter, 0u);
    MoveTo(selection, 2, 3);
    double x = 0, y = 0;
    scene.shapes[1]->GetPosition(&x, &y);
    EXPECT_NEAR(x, 5, 1e-6);
    EXPECT_NEAR(y, 4, 1e-6);
    NudgeLeft(selection, 0.5);
    scene.shapes[0]->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1.5, 1e-6);

    Scene line;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.MoveTo(0, 96, 0);
    shape->path_list.LineTo(192, 96);
    shape->path_list.FinishOpenSubPath(0);
    shape->UpdateBoundsFromPaths();
    CQB_VemoObject* raw = shape.get();
    line.page.AddObject(shape.release(), 0, nullptr);
    line.page.selection.Add(raw, false, true);
    // A zero-height selection scales its width only, with keep aspect too.
    ScaleTo(line.page.selection, 4, 3, true, false);
    EXPECT_NEAR(raw->GetWidth(), 4, 1e-6);
    EXPECT_NEAR(raw->GetHeight(), 0, 1e-6);
}

// The members' containers take their bounds once per step; each step must still leave every
// container, up to the root, holding the union of its children.
TEST(SelectionTransforms, ContainersFollowTheirMembers) {
    Scene scene;
    scene.add(1, 1, 1, 1);
    scene.add(3, 1, 1, 1, false);
    CQB_VemoObject* layer = scene.shapes[0]->parent;
    ASSERT_NE(layer, nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto inner = rect_in(2, 4, 1, 1);
    CQB_VemoObject* grouped = inner.get();
    group->AdoptChild(std::move(inner));
    layer->AdoptChild(std::move(group));
    scene.page.selection.Add(grouped, false, true);
    auto& selection = scene.page.selection;

    const auto expect_unions = [&](const char* step) {
        for (CQB_VemoObject* holder = grouped->parent; holder != nullptr;
             holder = holder->parent) {
            tarnix::geometry::Box want = holder->children[0]->GetBounds();
            for (const auto& child : holder->children) {
                want.widen(child->GetBounds());
            }
            const tarnix::geometry::Box& got = holder->GetBounds();
            EXPECT_NEAR(got.x1, want.x1, kTol) << step;
            EXPECT_NEAR(got.y1, want.y1, kTol) << step;
            EXPECT_NEAR(got.x2, want.x2, kTol) << step;
            EXPECT_NEAR(got.y2, want.y2, kTol) << step;
        }
    };
    BeginEdit(selection);
    MoveTo(selection, 6, 7);
    expect_unions("move");
    EXPECT_NEAR(layer->GetBounds().x2, 8 * 96, 1e-6);
    EXPECT_NEAR(layer->GetBounds().y2, 11 * 96, 1e-6);
    ScaleTo(selection, 4, 6, false, false);
    expect_unions("scale");
    Rotate(selection, 30);
    expect_unions("rotate");
    Skew(selection, 10, 0);
    expect_unions("skew");
    RestoreTransforms(selection);
    expect_unions("restore");
    EXPECT_NEAR(layer->GetBounds().x1, 96, 1e-6);
    EXPECT_NEAR(layer->GetBounds().y2, 5 * 96, 1e-6);
    // With no step under way, a member's own change still reaches its containers.
    grouped->SetPosition(10, 10);
    expect_unions("alone");
    EXPECT_NEAR(layer->GetBounds().x2, 11 * 96, 1e-6);
}

TEST(SelectionTransforms, PivotAndTypes) {
    Scene scene;
    scene.add(0, 0, 2, 2);
    scene.add(4, 2, 2, 2);
    auto& selection = scene.page.selection;
    struct Case {
        int mode;
        double in_x, in_y, x, y;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0}, {5, 0, 0, 3, 2}, {9, 0, 0, 6, 4}, {12, 7, 8, 7, 8}, {0, 0, 0, 7, 8},
    };
    for (const Case& c : cases) {
        selection.pivotMode = c.mode;
        double x = c.in_x, y = c.in_y;
        EXPECT_EQ(GetPivot(selection, &x, &y), 2);
        EXPECT_NEAR(x, c.x, kTol);
        EXPECT_NEAR(y, c.y, kTol);
    }
    scene.shapes[1]->rotate_type = kRotateSkew;
    EXPECT_EQ(GetRotateType(selection), kRotateMixed);
    scene.shapes[1]->keep_aspect_ratio = !scene.shapes[0]->keep_aspect_ratio;
    GetKeepAspectRatio(selection);
    EXPECT_EQ(selection.mixedFlag, 1);

    SelectionTransformsRecordingAction action;
    RecordTransforms(selection, &action);
    tarnix::document::RecordProperty(selection, &action, 1);
    ASSERT_EQ(action.items.size(), 4u);
    EXPECT_EQ(action.items[0]->Kind(), UndoItemKind::kEditObjectTransform);
    EXPECT_EQ(action.items[3]->Kind(), UndoItemKind::kEditObjectAppearanceSimple);
}

TEST(CopyList, ShiftedPastesNameAndMove) {
    Scene scene;
    CQB_VemoObject* star = scene.add(1, 1, 1, 1);
    star->name = CQB_WString(L"Star");
    CQB_VemoObjectCopyList list;
    ASSERT_TRUE(list.CopySelection(&scene.page.selection));
    struct Case {
        const wchar_t* name;
        double offset;
    };
    const Case cases[] = {{L"Star (1)", 0.25}, {L"Star (2)", 0.5}, {L"Star (3)", 0.75}};
    for (const Case& c : cases) {
        ASSERT_TRUE(list.PasteInto(&scene.page, true, nullptr, nullptr));
        ASSERT_EQ(scene.page.selection.objects.size(), 1u);
        CQB_VemoObject* pasted = scene.page.selection.objects[0];
        EXPECT_STREQ(pasted->name.c_str(), c.name);
        double x = 0, y = 0;
        pasted->GetPosition(&x, &y);
        EXPECT_NEAR(x, 1 + c.offset, 1e-6);
        EXPECT_NEAR(y, 1 + c.offset, 1e-6);
    }
    EXPECT_STREQ(list.copies[0]->name.c_str(), L"Star");
    EXPECT_FALSE(list.CopySelection(nullptr));
    EXPECT_FALSE(list.PasteInto(nullptr, false, nullptr, nullptr));
}

TEST(CopyList, OrderAndGroupPlacement) {
    Scene scene;
    CQB_VemoObject* a = scene.add(0, 0, 1, 1);
    CQB_VemoObject* b = scene.add(3, 0, 1, 1);
    a->name = CQB_WString(L"A");
    b->name = CQB_WString(L"B");
    CQB_VemoObjectCopyList list;
    list.CopySelection(&scene.page.selection);
    ASSERT_EQ(list.copies.size(), 2u);
    EXPECT_STREQ(list.copies[0]->name.c_str(), L"B");
    SelectionTransformsRecordingAction action;
    list.PasteInto(&scene.page, false, &action, nullptr);
    EXPECT_EQ(action.items.size(), 2u);
    // A's copy is added last and lies in front.
    EXPECT_STREQ(scene.page.GetRoot()->children.back()->name.c_str(), L"A (1)");

    // A shape inside a moved group lands where it was on the page.
    Scene grouped;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto inner = rect_in(1, 1, 1, 1);
    CQB_VemoObject* inner_raw = inner.get();
    group->AdoptChild(std::move(inner));
    CQB_VemoObject* group_raw = group.get();
    grouped.page.AddObject(group.release(), 0, nullptr);
    group_raw->TranslateBy(2, 0, 36);
    group_raw->UpdateBounds();
    double gx = 0, gy = 0;
    inner_raw->GetPosition(&gx, &gy);
    grouped.page.selection.Add(inner_raw, false, true);
    CQB_VemoObjectCopyList one;
    one.CopySelection(&grouped.page.selection);
    one.PasteInto(&grouped.page, false, nullptr, nullptr);
    double x = 0, y = 0;
    grouped.page.selection.objects[0]->GetPosition(&x, &y);
    EXPECT_NEAR(x, gx, 1e-6);
    EXPECT_NEAR(y, gy, 1e-6);
}

TEST(CopyList, AutoFill) {
    Scene scene;
    scene.add(0, 0, 2, 1);
    CQB_VemoObjectCopyList list;
    list.CopySelection(&scene.page.selection);
    CQB_VemoAutoFillRecord fill;
    fill.left = 0;
    fill.right = 10;
    fill.top = 0;
    fill.bottom = 5;
    fill.spacing_x = fill.spacing_y = 0.1;
    ASSERT_TRUE(list.PasteAutoFill(&scene.page, fill));
    CQB_VemoObject* layer = scene.page.GetRoot()->children.back().get();
    EXPECT_STREQ(layer->name.c_str(), L"<Fill>");
    ASSERT_EQ(layer->children.size(), 16u);
    double x = 0, y = 0;
    layer->children[5]->GetPosition(&x, &y);  // row 1, column 1
    EXPECT_NEAR(x, 0.1 + 2.1, 1e-6);
    EXPECT_NEAR(y, 0.1 + 1.1, 1e-6);
}

TEST(CopyList, BooleansNeedAnImplementation) {
    auto a = rect_in(0, 0, 1, 1);
    auto b = rect_in(0.5, 0, 1, 1);
    EXPECT_EQ(CQB_VemoObjectCopyList::BooleanTwoObjectsWithClipper(a.get(), b.get(), 0, false),
              nullptr);
    EXPECT_EQ(CQB_VemoObjectCopyList::MergeObjectsWithClipper({a.get()}, false), nullptr);
}

TEST(CanvasObject, ApplyCanvasSize) {
    CQB_VemoObjectCanvas canvas;
    canvas.AdoptChild(rect_in(0, 0, 1, 1));
    CQB_VemoCanvasSize record;
    record.x = 1;
    record.y = 2;
    record.width = 4;
    record.height = 2;
    record.angle = 30;
    ASSERT_TRUE(canvas.ApplyCanvasSize(record));
    const tarnix::geometry::Box once = canvas.GetBounds();
    ASSERT_TRUE(canvas.ApplyCanvasSize(record));
    const tarnix::geometry::Box twice = canvas.GetBounds();
    EXPECT_NEAR(once.x2 - once.x1, twice.x2 - twice.x1, 1e-6);
    EXPECT_NEAR(once.y2 - once.y1, twice.y2 - twice.y1, 1e-6);
    EXPECT_DOUBLE_EQ(canvas.applied_angle, 30);
    EXPECT_EQ(canvas.children[0]->fill_type, kFillColor);
    record.use_fill_color = false;
    record.angle = 0;
    canvas.ApplyCanvasSize(record);
    EXPECT_EQ(canvas.children[0]->fill_type, kFillNone);
    EXPECT_NEAR(canvas.GetWidth(), 4, 1e-6);
    EXPECT_NEAR(canvas.GetLeft(), 1, 1e-6);
}

TEST(SelectionTransforms, SkewAndFlip) {
    // One member skews with its own Skew; two turn each about its own rotation centre.
    Scene one;
    one.add(0, 0, 1, 1);
    ASSERT_TRUE(Skew(one.page.selection, 20, 0));
    EXPECT_GT(one.shapes[0]->GetWidth(), 1.0);

    Scene two;
    two.add(0, 0, 1, 1);
    two.add(3, 0, 1, 1);
    for (CQB_VemoObject* s : two.shapes) {
        double cx = 0, cy = 0;
        s->GetCenter(&cx, &cy);
        s->SetRotationCenter(cx, cy);
    }
    ASSERT_TRUE(Rotate(two.page.selection, 90));
    double x = 0, y = 0;
    two.shapes[1]->GetPosition(&x, &y);
    EXPECT_NEAR(x, 3, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);

    Scene flip;
    flip.add(1, 0, 1, 1);
    FlipHorizontal(flip.page.selection, 3, 0);
    flip.shapes[0]->GetPosition(&x, &y);
    EXPECT_NEAR(x, 4, 1e-6);
}
