// An object's path list: owner notification, copies, effective geometry and the paths to cut.
#include <gtest/gtest.h>

#include <functional>

#include "document/objects/derived_settings.h"
#include "document/objects/object.h"

namespace {

class ObjectPathsTest : public ::testing::Test {
protected:
    void SetUp() override { g_change_counter = 0; }
};

std::unique_ptr<CQB_VemoObject> object_paths_square(double x, double y, double size) {
    auto object = std::make_unique<CQB_VemoObject>();
    object->path_list.AddRectangle(x, y, x + size, y + size);
    return object;
}

TEST_F(ObjectPathsTest, TheListTellsItsObjectOfNewGeometry) {
    CQB_VemoObject layer;
    layer.kind = kKindLayer;
    auto child = std::make_unique<CQB_VemoObject>();
    CQB_VemoObject* raw = child.get();
    layer.AdoptChild(std::move(child));
    raw->path_list.AddRectangle(2, 3, 12, 8);
    EXPECT_EQ(raw->node_bounds, (CQB_VemoObject::Box{2, 3, 12, 8}));
    EXPECT_EQ(raw->bounds, (CQB_VemoObject::Box{2, 3, 12, 8}));
    // The change climbs to the holder's boxes.
    EXPECT_EQ(layer.node_bounds, (CQB_VemoObject::Box{2, 3, 12, 8}));

    raw->ClearPaths();
    EXPECT_TRUE(raw->path_list.subPaths.empty());
    EXPECT_TRUE(raw->node_bounds.is_zero());
    EXPECT_TRUE(raw->bounds.is_zero());
}

TEST_F(ObjectPathsTest, DuplicateWithGeometryClonesTheSubPaths) {
    auto source = object_paths_square(0, 0, 10);
    auto with = source->Duplicate(kCopyGeometry, 0);
    auto without = source->Duplicate(0, 0);
    ASSERT_EQ(with->path_list.subPaths.size(), 1u);
    EXPECT_NE(with->path_list.subPaths[0].get(), source->path_list.subPaths[0].get());
    EXPECT_EQ(with->node_bounds, source->node_bounds);
    EXPECT_EQ(CountPathListNodes(with->path_list), 5u);
    EXPECT_TRUE(without->path_list.subPaths.empty());
    EXPECT_TRUE(without->bounds.is_zero());
}

TEST_F(ObjectPathsTest, ARemovedChildKeepsItsGeometryOnThePage) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    group.transform.Translate(10, 0);
    auto child = object_paths_square(0, 0, 10);
    CQB_VemoObject* raw = child.get();
    group.AdoptChild(std::move(child));
    ASSERT_TRUE(group.RemoveChild(raw, false, nullptr));
    std::unique_ptr<CQB_VemoObject> owned(raw);
    EXPECT_EQ(raw->bounds, (CQB_VemoObject::Box{10, 0, 20, 10}));
    EXPECT_DOUBLE_EQ(raw->transform.m[6], 10.0);
}

TEST_F(ObjectPathsTest, EffectivePathList) {
    CQB_VemoObject object;
    object.rhinestone_object = std::make_unique<CQB_VemoObject>();
    object.lattice_object = std::make_unique<CQB_VemoObject>();
    object.line_fill_object = std::make_unique<CQB_VemoObject>();
    object.pierce_object = std::make_unique<CQB_VemoObject>();
    object.style_outline = std::make_unique<CQB_VemoObject>();
    struct Case {
        std::uint32_t flags;
        std::uint32_t style;
        const CQB_VemoPathList* expected;
    };
    const Case cases[] = {
        {0xFFFF, kStyleNormal, &object.rhinestone_object->path_list},
        {2 | 8, kStyleNormal, &object.lattice_object->path_list},
        {8, kStyleNormal, &object.line_fill_object->path_list},
        {16 | 4, kStyleShadow, &object.pierce_object->path_list},
        {4, kStyleShadow, &object.style_outline->path_list},
        {4, kStyleShadowBlackout, &object.style_outline->path_list},
        {4, kStyleBlackout, &object.path_list},
        {0, kStyleShadow, &object.path_list},
    };
    for (const Case& c : cases) {
        object.style = c.style;
        EXPECT_EQ(object.GetEffectivePathList(c.flags), c.expected)
            << "flags " << c.flags << " style " << c.style;
    }
}

TEST_F(ObjectPathsTest, CollectCutPaths) {
    struct Case {
        const char* what;
        std::function<void(CQB_VemoObject&)> setup;
        std::size_t paths;
    };
    const Case cases[] = {
        {"plain square with a hole", [](CQB_VemoObject&) {}, 2},
        {"hidden", [](CQB_VemoObject& o) { o.visible = 0; }, 0},
        {"print only", [](CQB_VemoObject& o) { o.cutdraw_type = kPrintCutPrint; }, 0},
        {"guide of a text",
         [](CQB_VemoObject& o) { o.path_object = std::make_unique<CQB_VemoObject>(); }, 0},
        {"blackout leaves the hole out", [](CQB_VemoObject& o) { o.style = kStyleBlackout; }, 1},
        {"pierce marks stand for it",
         [](CQB_VemoObject& o) {
             o.pierce_object = std::make_unique<CQB_VemoObject>();
             o.pierce_object->path_list.AddRectangle(0, 0, 1, 1);
             o.pierce_object->path_list.AddRectangle(2, 0, 3, 1);
             o.pierce_object->path_list.AddRectangle(4, 0, 5, 1);
         },
         3},
        {"line fill without the outline",
         [](CQB_VemoObject& o) {
             o.line_fill_object = std::make_unique<CQB_VemoObject>();
             o.line_fill_object->path_list.MoveTo(0, 5, 0);
             o.line_fill_object->path_list.LineTo(100, 5);
             o.line_fill_object->path_list.FinishOpenSubPath(0);
             o.line_fill_settings = std::make_unique<CQB_VemoLineFillSettings>();
             o.line_fill_settings->keep_outline = 0;
         },
         1},
        {"line fill beside the outline",
         [](CQB_VemoObject& o) {
             o.line_fill_object = std::make_unique<CQB_VemoObject>();
             o.line_fill_object->path_list.MoveTo(0, 5, 0);
             o.line_fill_object->path_list.LineTo(100, 5);
             o.line_fill_object->path_list.FinishOpenSubPath(0);
         },
         3},
    };
    for (const Case& c : cases) {
        CQB_VemoObject object;
        object.path_list.AddRectangle(0, 0, 100, 100);
        object.path_list.AddRectangle(25, 25, 75, 75);
        c.setup(object);
        CQB_VemoPathListReference out;
        out.AddReference(object.path_list.subPaths[0].get());  // emptied first
        object.CollectCutPaths(out);
        EXPECT_EQ(out.subPaths.size(), c.paths) << c.what;
        CQB_VemoObject::ObjectList cuttable;
        object.CollectCuttable(cuttable);
        EXPECT_EQ(cuttable.size(), c.paths > 0 ? 1u : 0u) << c.what;
    }
    // A single point is nothing to cut.
    CQB_VemoObject dot;
    dot.path_list.MoveTo(1, 1, 0);
    dot.path_list.FinishOpenSubPath(0);
    EXPECT_FALSE(dot.IsCuttable());
}

TEST_F(ObjectPathsTest, CutPathsCarryTheStrokeColour) {
    auto object = object_paths_square(0, 0, 10);
    object->stroke_color.SetRgb(1, 0, 0);
    CQB_VemoPathListReference out;
    object->CollectCutPaths(out);
    ASSERT_EQ(out.subPaths.size(), 1u);
    EXPECT_EQ(out.subPaths[0]->colour.red, 1.0);
    EXPECT_EQ(out.subPaths[0]->colour.green, 0.0);
}

TEST_F(ObjectPathsTest, BakeDerivedGeometryTakesTheDerivedPaths) {
    struct Case {
        const char* what;
        int derived;  // 0 rhinestone, 1 lattice, 2 style outline, 3 none
        std::size_t paths;
        std::uint32_t counted;  // a detached object: 1 for MarkModified as for the counter
    };
    const Case cases[] = {{"rhinestones", 0, 3, 1},
                          {"lattice", 1, 3, 1},
                          {"style outline", 2, 3, 1},
                          {"nothing derived", 3, 1, 0}};
    for (const Case& c : cases) {
        auto object = object_paths_square(0, 0, 10);
        object->style = kStyleShadow;
        std::unique_ptr<CQB_VemoObject> derived = std::make_unique<CQB_VemoObject>();
        for (int i = 0; i < 3; ++i) {
            derived->path_list.AddRectangle(20 * i, 0, 20 * i + 5, 5);
        }
        derived->transform.Translate(7, 0);
        switch (c.derived) {
            case 0:
                object->rhinestone_object = std::move(derived);
                object->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
                break;
            case 1:
                object->lattice_object = std::move(derived);
                break;
            case 2:
                object->style_outline = std::move(derived);
                break;
            default:
                break;
        }
        g_change_counter = 0;
        EXPECT_TRUE(object->BakeDerivedGeometry());
        EXPECT_EQ(object->path_list.subPaths.size(), c.paths) << c.what;
        EXPECT_EQ(g_change_counter, c.counted) << c.what;
        EXPECT_EQ(object->rhinestone_object, nullptr);
        EXPECT_EQ(object->rhinestone_settings, nullptr);
        EXPECT_EQ(object->lattice_object, nullptr);
        EXPECT_EQ(object->style_outline, nullptr);
        EXPECT_EQ(object->style, c.derived == 3 ? kStyleShadow : kStyleNormal) << c.what;
        // Only the lattice hands its transform over.
        EXPECT_EQ(object->transform.m[6], c.derived == 1 ? 7.0 : 0.0) << c.what;
        for (const auto& sub_path : object->path_list.subPaths) {
            EXPECT_EQ(sub_path->owningList, &object->path_list);
        }
    }
}

TEST_F(ObjectPathsTest, SetPathsFromAndCounts) {
    CQB_VemoObject source;
    source.path_list.AddRectangle(0, 0, 10, 10);
    source.path_list.AddRectangle(2, 2, 8, 8);
    CQB_VemoObject group;
    auto child = object_paths_square(0, 0, 4);
    CQB_VemoObject* raw = child.get();
    group.AdoptChild(std::move(child));
    raw->SetPathsFrom(source.path_list, 0);
    EXPECT_EQ(raw->node_bounds, (CQB_VemoObject::Box{0, 0, 10, 10}));
    group.path_list.AddRectangle(0, 0, 1, 1);
    EXPECT_EQ(group.CountSubPathsDeep(false), 1);
    EXPECT_EQ(group.CountSubPathsDeep(true), 3);
    EXPECT_EQ(group.CountNodesDeep(true), 15);
    EXPECT_EQ(group.CountAnchorsDeep(true), 12);
}

}  // namespace
