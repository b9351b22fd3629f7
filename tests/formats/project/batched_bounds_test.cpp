// The operations that change many children of one container take the containers' bounds once;
// every box read afterwards is the one the same operation gives with the containers updated
// after every single change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/page/copy_list.h"
#include "document/page/selection_transforms.h"
#include "formats/svg/svg_importer.h"
#include "operations/groups.h"
#include "operations/nesting/nest.h"
#include "tests/formats/project/undo_support.h"

namespace {

using tarnix::geometry::Box;

struct BatchedBoundsPage {
    std::unique_ptr<CQB_VemoDocument> document;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObject* layer = nullptr;
    CQB_VemoObject* group = nullptr;
};

CQB_VemoObject* batched_bounds_square(CQB_VemoObject& parent, double x, double y, double side) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x, y, x + side, y + side);
    shape->RefreshGeometry(0);
    CQB_VemoObject* raw = shape.get();
    parent.AdoptChild(std::move(shape));
    return raw;
}

// A layer of 40 squares and a group of three, and four squares on the page itself.
void batched_bounds_fill(BatchedBoundsPage& scene) {
    CQB_VemoObject* root = scene.page->GetRoot();
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    scene.layer = layer.get();
    root->AdoptChild(std::move(layer));
    for (int i = 0; i < 40; ++i) {
        batched_bounds_square(*scene.layer, 20 + (i % 8) * 30, 15 + (i / 8) * 35, 12 + i % 5);
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    scene.group = group.get();
    scene.layer->AdoptChild(std::move(group));
    for (int i = 0; i < 3; ++i) {
        batched_bounds_square(*scene.group, 300 + i * 20, 250, 10);
    }
    for (int i = 0; i < 4; ++i) {
        batched_bounds_square(*root, 400 + i * 25, 30 + i * 40, 18);
    }
}

void batched_bounds_select_layer_members(BatchedBoundsPage& scene, int step) {
    for (std::size_t i = 0; i < scene.layer->children.size(); i += step) {
        scene.page->selection.Add(scene.layer->children[i].get(), false, true);
    }
}

// Both sides hold the same tree; every object's two boxes must agree exactly.
void batched_bounds_expect_same(const CQB_VemoObject& batched, const CQB_VemoObject& plain,
                                const std::string& where) {
    const auto same = [&](const Box& a, const Box& b, const char* which) {
        EXPECT_EQ(a.x1, b.x1) << where << " " << which;
        EXPECT_EQ(a.y1, b.y1) << where << " " << which;
        EXPECT_EQ(a.x2, b.x2) << where << " " << which;
        EXPECT_EQ(a.y2, b.y2) << where << " " << which;
    };
    same(batched.bounds, plain.bounds, "bounds");
    same(batched.node_bounds, plain.node_bounds, "node bounds");
    ASSERT_EQ(batched.children.size(), plain.children.size()) << where;
    for (std::size_t i = 0; i < batched.children.size(); ++i) {
        batched_bounds_expect_same(*batched.children[i], *plain.children[i],
                                   where + "/" + std::to_string(i));
    }
}

// Every object's two boxes, depth first.
void batched_bounds_collect(const CQB_VemoObject& object, std::vector<Box>& boxes) {
    boxes.push_back(object.bounds);
    boxes.push_back(object.node_bounds);
    for (const auto& child : object.children) {
        batched_bounds_collect(*child, boxes);
    }
}

class BatchedBoundsTest : public tarnix::test::UndoTest {
public:
    void TearDown() override {
        tarnix::document::SetBoundsBatching(true);
        UndoTest::TearDown();
    }

    BatchedBoundsPage make_scene() {
        BatchedBoundsPage scene;
        scene.document = make_document(1);
        scene.page = scene.document->pages[0].get();
        batched_bounds_fill(scene);
        return scene;
    }

    // A move of `scene`'s selection recorded as one item-mode action.
    void record_move(BatchedBoundsPage& scene) {
        auto action = begin(*scene.document, 0);
        tarnix::document::BeginEdit(scene.page->selection);
        tarnix::document::MoveTo(scene.page->selection, 2.5, 1.75);
        tarnix::document::RecordTransforms(scene.page->selection, action.get());
        ++g_change_counter;
        end(*scene.document, std::move(action), 0);
        scene.page->selection.editBegun = 0;
    }

    using Operation = std::function<void(BatchedBoundsTest&, BatchedBoundsPage&)>;

    // The operation on a page with batching and on a like page without.
    void run_both(const char* name, const Operation& operation) {
        BatchedBoundsPage plain = make_scene();
        tarnix::document::SetBoundsBatching(false);
        operation(*this, plain);
        tarnix::document::SetBoundsBatching(true);
        BatchedBoundsPage batched = make_scene();
        operation(*this, batched);
        batched_bounds_expect_same(*batched.page->GetRoot(), *plain.page->GetRoot(), name);
        // And the operation did what it says: an undo is back at the start, everything else
        // changed the page.
        const BatchedBoundsPage untouched = make_scene();
        if (name == std::string("undo")) {
            batched_bounds_expect_same(*batched.page->GetRoot(), *untouched.page->GetRoot(), name);
            return;
        }
        const CQB_VemoObject& now = *batched.page->GetRoot();
        const CQB_VemoObject& start = *untouched.page->GetRoot();
        EXPECT_TRUE(now.children.size() != start.children.size() ||
                    batched.layer->children.size() != untouched.layer->children.size() ||
                    now.bounds.x1 != start.bounds.x1 || now.bounds.y1 != start.bounds.y1 ||
                    now.bounds.x2 != start.bounds.x2 || now.bounds.y2 != start.bounds.y2 ||
                    batched.layer->bounds.x1 != untouched.layer->bounds.x1 ||
                    batched.layer->bounds.y2 != untouched.layer->bounds.y2)
            << name << " changed nothing";
    }
};

TEST_F(BatchedBoundsTest, EveryOperationLeavesTheBoundsOfTheUnbatchedRun) {
    const struct {
        const char* name;
        Operation run;
    } cases[] = {
        {"move",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 3);
             tarnix::document::BeginEdit(s.page->selection);
             tarnix::document::MoveTo(s.page->selection, 0.1, 4.2);
         }},
        {"drag of a layer back to its start",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             s.page->selection.Add(s.layer, false, true);
             tarnix::document::BeginEdit(s.page->selection);
             tarnix::document::MoveTo(s.page->selection, 3, 3);
             tarnix::document::RestoreTransforms(s.page->selection);
             tarnix::document::MoveTo(s.page->selection, 1, 2);
         }},
        {"resize",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 2);
             tarnix::document::BeginEdit(s.page->selection);
             tarnix::document::ScaleTo(s.page->selection, 4, 1.5, false, false);
         }},
        {"undo",
         [](BatchedBoundsTest& t, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 1);
             t.record_move(s);
             ASSERT_TRUE(s.document->GetUndoManager().Undo());
         }},
        {"redo",
         [](BatchedBoundsTest& t, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 1);
             t.record_move(s);
             ASSERT_TRUE(s.document->GetUndoManager().Undo());
             ASSERT_TRUE(s.document->GetUndoManager().Redo());
         }},
        {"page transform",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             CQB_Matrix3x3 shift;
             shift.m[6] = 13;
             shift.m[7] = -7;
             s.page->GetRoot()->TransformPaths(shift, kTransformKeep);
         }},
        {"paste",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 4);
             CQB_VemoObjectCopyList copies;
             ASSERT_TRUE(copies.CopySelection(&s.page->selection));
             ASSERT_TRUE(copies.PasteInto(s.page, true, nullptr, nullptr));
         }},
        {"duplicate",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 2);
             ASSERT_TRUE(s.page->DuplicateInPlace(nullptr, nullptr));
         }},
        {"import",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             std::string svg =
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4in\" height=\"4in\" "
                 "viewBox=\"0 0 400 400\"><g>";
             for (int i = 0; i < 30; ++i) {
                 svg += "<rect x=\"" + std::to_string(10 * i) + "\" y=\"" +
                        std::to_string(7 * (i % 9)) + "\" width=\"8\" height=\"" +
                        std::to_string(5 + i % 4) + "\"/>";
             }
             svg += "<g transform=\"translate(50 300)\"><circle cx=\"5\" cy=\"5\" r=\"20\"/>"
                    "<rect x=\"0\" y=\"0\" width=\"90\" height=\"10\"/></g></g></svg>";
             CQB_VemoObjectImporterSvg importer;
             std::unique_ptr<CQB_VemoObject> imported =
                 importer.ImportFromMemory(svg.data(), static_cast<int>(svg.size()), 0);
             ASSERT_NE(imported, nullptr);
             ASSERT_TRUE(s.page->AddObject(imported.release(), 0, nullptr));
         }},
        {"nest",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             CQB_VemoNestSettings settings;
             settings.materialWidth = 12;
             settings.materialHeight = 12;
             settings.spacing = 0.05;
             CQB_VemoObjectUtilsNest nest;
             nest.AddObject(s.layer, 0);
             nest.PrepareSources(settings);
             nest.Nest(settings);
             ASSERT_FALSE(nest.GetLayout().placed.empty());
             ASSERT_TRUE(nest.ApplyPlacements(nullptr));
         }},
        {"group",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             batched_bounds_select_layer_members(s, 3);
             std::unique_ptr<CQB_VemoObject> group = GroupObjects(s.page->selection.objects);
             ASSERT_NE(group, nullptr);
             s.layer->AdoptChild(std::move(group));
         }},
        {"ungroup",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             s.group->TranslateBy(7, 3, kTransformKeep);
             ASSERT_TRUE(UngroupObjects({s.group}));
         }},
        {"clip path",
         [](BatchedBoundsTest&, BatchedBoundsPage& s) {
             ASSERT_NE(MakeClipPath({s.layer->children[1].get(), s.layer->children[9].get()}),
                       nullptr);
         }},
    };
    for (const auto& each : cases) {
        run_both(each.name, each.run);
    }
}

// Inserted one at a time without a batch, every box is the one a full recompute gives: nested
// groups, empty groups, inserts at the front and at the end.
TEST_F(BatchedBoundsTest, UnbatchedInsertsKeepTheBoxesOfAFullRecompute) {
    BatchedBoundsPage scene = make_scene();
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 3) {
            scene.layer->InsertChild(new CQB_VemoObjectGroup(), 0);
            continue;
        }
        if (i % 10 == 7) {
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            batched_bounds_square(*group, -30 - i, 500 + i, 4);
            batched_bounds_square(*group, 600 + i, -20, 6);
            scene.layer->InsertChild(group.release(), i % 2 == 0 ? 0 : 1 << 20);
            continue;
        }
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(i * 9.0, -i * 4.0, i * 9.0 + 5, -i * 4.0 + 3);
        shape->RefreshGeometry(0);
        ASSERT_TRUE(scene.page->AddObject(shape.release(), 0, nullptr));
        if (i % 5 == 0) {
            batched_bounds_square(*scene.group, 290 - i, 240 + i, 3);
        }
    }
    std::vector<Box> kept;
    batched_bounds_collect(*scene.page->GetRoot(), kept);
    // The same tree, its boxes computed from scratch.
    scene.page->GetRoot()->UpdateBoundsFromChildren();
    std::vector<Box> recomputed;
    batched_bounds_collect(*scene.page->GetRoot(), recomputed);
    ASSERT_EQ(kept.size(), recomputed.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].x1, recomputed[i].x1) << i;
        EXPECT_EQ(kept[i].y1, recomputed[i].y1) << i;
        EXPECT_EQ(kept[i].x2, recomputed[i].x2) << i;
        EXPECT_EQ(kept[i].y2, recomputed[i].y2) << i;
    }
}

// The batch owes nothing to an object that goes before it ends.
TEST_F(BatchedBoundsTest, AContainerDeletedInsideABatchIsNotSettled) {
    BatchedBoundsPage scene = make_scene();
    {
        tarnix::document::BoundsBatch once;
        scene.group->children[0]->TranslateBy(1, 1, kTransformKeep);
        scene.group->UpdateBounds();
        ASSERT_TRUE(scene.layer->RemoveChild(scene.group, true, nullptr));
        batched_bounds_square(*scene.layer, -50, -40, 5);
    }
    EXPECT_EQ(scene.layer->bounds.x1, -50);
    EXPECT_EQ(scene.layer->bounds.y1, -40);
    EXPECT_EQ(scene.page->GetRoot()->bounds.x1, -50);
}

// Batches nest: only the outermost end computes, and a read inside sees the bounds from before.
TEST_F(BatchedBoundsTest, OnlyTheOutermostBatchComputes) {
    BatchedBoundsPage scene = make_scene();
    const Box before = scene.layer->bounds;
    CQB_VemoObject* first = scene.layer->children[0].get();
    {
        tarnix::document::BoundsBatch outer;
        {
            tarnix::document::BoundsBatch inner;
            first->TranslateBy(-1, 0, kTransformKeep);
            first->UpdateBounds();
        }
        EXPECT_EQ(scene.layer->bounds.x1, before.x1);
    }
    EXPECT_EQ(scene.layer->bounds.x1, first->bounds.x1);
    EXPECT_EQ(scene.page->GetRoot()->bounds.x1, first->bounds.x1);
}

}  // namespace
