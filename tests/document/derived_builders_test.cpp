// Rhinestone layouts, lattices and line fills built, rebuilt and dropped through an object's
// setters, and what the cut takes from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "document/derived/derived_geometry.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/kit/box.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_helpers.h"

using namespace tarnix::document;

namespace {

using document_test::kD;

// Stand-in polygon operations: the union and the intersection answer a copy of the first operand
// (the bars stay whole, centred on the object), the difference a copy of the second.
class CopyingGeometry : public DerivedGeometry {
public:
    std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject& first, CQB_VemoObject& second,
                                               int mode) override {
        return (mode == 2 ? second : first).Duplicate(kCopyGeometry, 0);
    }
    std::unique_ptr<CQB_VemoObject> Offset(CQB_VemoObject&, double, int, double) override {
        return nullptr;
    }
};

enum class Kind { kRhinestone, kLattice, kLineFill };

struct KindCase {
    const char* what;
    Kind kind;
};
const KindCase kKinds[] = {{"rhinestones", Kind::kRhinestone},
                           {"lattice", Kind::kLattice},
                           {"line fill", Kind::kLineFill}};

void set_square(CQB_VemoObject& object, double x1, double y1, double x2, double y2) {
    object.path_list.Clear();
    object.path_list.AddRectangle(x1, y1, x2, y2);
    object.path_list.UpdateBounds();
    object.UpdateBoundsFromPaths();
}

std::unique_ptr<CQB_VemoObject> derived_builders_square(double x1, double y1, double x2,
                                                        double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    set_square(*shape, x1, y1, x2, y2);
    return shape;
}

tarnix::geometry::Box node_box(const CQB_VemoObject& object) {
    tarnix::geometry::Box box{
        std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            box.x1 = std::min(box.x1, node->x);
            box.y1 = std::min(box.y1, node->y);
            box.x2 = std::max(box.x2, node->x);
            box.y2 = std::max(box.y2, node->y);
        }
    }
    return box;
}

class DerivedBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        add_builtin_stones(&stones_);
        rhinestone_.stone = stones_.default_stone;
        set_derived_geometry(&geometry_);
    }
    void TearDown() override { set_derived_geometry(nullptr); }

    // Through the object's own setter, as the panels and attribute copies do.
    void set(CQB_VemoObject& object, Kind kind, bool on) {
        switch (kind) {
            case Kind::kRhinestone:
                object.SetRhinestoneSettings(on ? &rhinestone_ : nullptr);
                break;
            case Kind::kLattice:
                object.SetLatticeSettings(on ? &lattice_ : nullptr);
                break;
            case Kind::kLineFill:
                object.SetLineFillSettings(on ? &line_fill_ : nullptr);
                break;
        }
    }
    static CQB_VemoObject* derived(const CQB_VemoObject& object, Kind kind) {
        switch (kind) {
            case Kind::kRhinestone:
                return object.rhinestone_object.get();
            case Kind::kLattice:
                return object.lattice_object.get();
            case Kind::kLineFill:
                return object.line_fill_object.get();
        }
        return nullptr;
    }
    static bool has_settings(const CQB_VemoObject& object, Kind kind) {
        switch (kind) {
            case Kind::kRhinestone:
                return object.rhinestone_settings != nullptr;
            case Kind::kLattice:
                return object.lattice_settings != nullptr;
            case Kind::kLineFill:
                return object.line_fill_settings != nullptr;
        }
        return false;
    }

    CQB_VemoStoneSet stones_;
    CopyingGeometry geometry_;
    CQB_VemoRhinestoneSettings rhinestone_;
    CQB_VemoLatticeSettings lattice_;
    CQB_VemoLineFillSettings line_fill_;
};

// Where the derived paths of an object at (x1, y1, x2, y2) must lie: stones reach half a stone
// beyond the outline, fill lines stay inside it, the stand-in lattice is centred on the object.
void expect_over(const CQB_VemoObject& result, Kind kind, double x1, double y1, double x2,
                 double y2, const char* what) {
    const tarnix::geometry::Box box = node_box(result);
    if (kind == Kind::kLattice) {
        EXPECT_NEAR((box.x1 + box.x2) / 2, (x1 + x2) / 2, 1e-6) << what;
        EXPECT_NEAR((box.y1 + box.y2) / 2, (y1 + y2) / 2, 1e-6) << what;
        EXPECT_LT(box.x1, x1) << what;
        EXPECT_GT(box.x2, x2) << what;
        return;
    }
    const double margin = kind == Kind::kRhinestone ? kD / 2 + 1e-6 : 1e-6;
    EXPECT_GE(box.x1, x1 - margin) << what;
    EXPECT_GE(box.y1, y1 - margin) << what;
    EXPECT_LE(box.x2, x2 + margin) << what;
    EXPECT_LE(box.y2, y2 + margin) << what;
    EXPECT_LT(box.x1, x1 + 20) << what << ": something near the left edge";
    EXPECT_GT(box.x2, x2 - 20) << what << ": something near the right edge";
}

TEST_F(DerivedBuildersTest, SettersBuildRebuildAndDrop) {
    for (const KindCase& c : kKinds) {
        auto object = derived_builders_square(0, 0, 96, 96);
        set(*object, c.kind, true);
        CQB_VemoObject* built = derived(*object, c.kind);
        ASSERT_NE(built, nullptr) << c.what;
        EXPECT_EQ(built->source_object, object.get()) << c.what;
        EXPECT_FALSE(built->path_list.subPaths.empty()) << c.what;
        expect_over(*built, c.kind, 0, 0, 96, 96, c.what);
        EXPECT_TRUE(HasDerivedObjects(*object)) << c.what;

        // The position panel moves the square two inches right; the derived object follows.
        set_square(*object, 192, 0, 288, 96);
        object->dragging = 2;
        EXPECT_TRUE(RebuildDerivedObjects(*object));
        CQB_VemoObject* rebuilt = derived(*object, c.kind);
        ASSERT_NE(rebuilt, nullptr) << c.what;
        EXPECT_EQ(rebuilt->source_object, object.get()) << c.what;
        expect_over(*rebuilt, c.kind, 192, 0, 288, 96, c.what);

        set(*object, c.kind, false);
        EXPECT_EQ(derived(*object, c.kind), nullptr) << c.what;
        EXPECT_FALSE(has_settings(*object, c.kind)) << c.what;
        EXPECT_FALSE(HasDerivedObjects(*object)) << c.what;
    }
}

TEST_F(DerivedBuildersTest, NewSettingsReplaceTheOtherDerivedObjects) {
    struct Case {
        Kind first, second;
        bool first_kept;
    };
    // Rhinestone settings keep nothing else; any other setting drops the rhinestones too.
    const Case cases[] = {{Kind::kRhinestone, Kind::kLineFill, false},
                          {Kind::kLattice, Kind::kRhinestone, false},
                          {Kind::kLineFill, Kind::kLattice, false},
                          {Kind::kLattice, Kind::kLineFill, false}};
    for (const Case& c : cases) {
        auto object = derived_builders_square(0, 0, 96, 96);
        set(*object, c.first, true);
        ASSERT_NE(derived(*object, c.first), nullptr);
        set(*object, c.second, true);
        EXPECT_EQ(derived(*object, c.first) != nullptr, c.first_kept);
        EXPECT_EQ(has_settings(*object, c.first), c.first_kept);
        EXPECT_NE(derived(*object, c.second), nullptr);
    }
}

TEST_F(DerivedBuildersTest, CopiedAttributesBuildOnTheTarget) {
    for (const KindCase& c : kKinds) {
        auto object = derived_builders_square(0, 0, 96, 96);
        set(*object, c.kind, true);
        auto copy = object->Duplicate(kCopyGeometry, 0xFFFF);
        ASSERT_NE(derived(*copy, c.kind), nullptr) << c.what;
        EXPECT_EQ(derived(*copy, c.kind)->source_object, copy.get()) << c.what;

        // Storing settings for later builds nothing.
        auto target = derived_builders_square(0, 0, 96, 96);
        object->StoreRhinestoneAndLattice(target.get());
        EXPECT_FALSE(HasDerivedObjects(*target)) << c.what;
    }
}

TEST_F(DerivedBuildersTest, MovesKeepTheRhinestoneLayout) {
    struct Case {
        std::uint32_t flags;
        bool laid_out_again;
    };
    const Case cases[] = {{kRebuildKeepRhinestones, false}, {0, true}};
    for (const Case& c : cases) {
        auto object = derived_builders_square(0, 0, 96, 96);
        set(*object, Kind::kRhinestone, true);
        const auto* before =
            static_cast<CQB_VemoObjectRhinestone*>(object->rhinestone_object.get());
        const int stones = before->CountStones();
        set_square(*object, 0, 0, 192, 96);
        RebuildDerivedObjects(*object, c.flags);
        const auto* after = static_cast<CQB_VemoObjectRhinestone*>(object->rhinestone_object.get());
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->CountStones() > stones, c.laid_out_again) << c.flags;
    }
    // The owner's settings win over the layout's copy when it is laid out again.
    auto object = derived_builders_square(0, 0, 96, 96);
    set(*object, Kind::kRhinestone, true);
    object->rhinestone_settings->sizemm = 6.4;
    UpdateRhinestoneObject(*object);
    const auto* layout = static_cast<CQB_VemoObjectRhinestone*>(object->rhinestone_object.get());
    EXPECT_NEAR(layout->diameter, 2 * kD, 1e-9);
    // Settings that cannot be laid out leave no layout.
    object->rhinestone_settings->sizemm = 0;
    UpdateRhinestoneObject(*object);
    EXPECT_EQ(object->rhinestone_object, nullptr);
}

TEST_F(DerivedBuildersTest, TheCutTakesTheDerivedPaths) {
    struct Case {
        const char* what;
        Kind kind;
        std::uint32_t cutdraw_type;
        std::uint32_t flags;
        bool cut;
        int outlines;  // closed sub-paths cut; -1 when not counted
        std::uint8_t keep_outline = 1;
    };
    const Case cases[] = {
        {"rhinestones", Kind::kRhinestone, kCut, kCutObjectNoDraw, true, -1},
        {"lattice", Kind::kLattice, kCut, kCutObjectNoDraw, true, -1},
        {"line fill and its outline once", Kind::kLineFill, kCut, kCutObjectNoDraw, true, 1},
        {"line fill alone", Kind::kLineFill, kCut, 0, true, 0, 0},
        {"drawn rhinestones left out", Kind::kRhinestone, kDraw, kCutObjectNoDraw, false, 0},
        {"drawn line fill left out", Kind::kLineFill, kDraw, kCutObjectNoDraw, false, 0},
        {"drawn lattice kept", Kind::kLattice, kDraw, 0, true, -1},
        {"print-and-cut print left out", Kind::kLattice, kPrintCutPrint, kCutObjectNoPrintCutPrint,
         false, 0},
    };
    for (const Case& c : cases) {
        auto object = derived_builders_square(0, 0, 96, 96);
        object->cutdraw_type = c.cutdraw_type;
        line_fill_.keep_outline = c.keep_outline;
        set(*object, c.kind, true);
        CQB_VemoObject* stands_for = GetCutObject(*object, c.flags, nullptr, nullptr);
        EXPECT_EQ(stands_for != nullptr, c.cut) << c.what;
        if (stands_for == nullptr) {
            continue;
        }
        CQB_VemoPathListReference out;
        stands_for->CollectCutPaths(out);
        const CQB_VemoObject* result = derived(*object, c.kind);
        ASSERT_NE(result, nullptr) << c.what;
        ASSERT_FALSE(out.subPaths.empty()) << c.what;
        EXPECT_EQ(out.subPaths.size(), result->path_list.subPaths.size()) << c.what;
        if (c.outlines >= 0) {
            const auto closed = std::count_if(out.subPaths.begin(), out.subPaths.end(),
                                              [](const auto& sub) { return sub->closed != 0; });
            EXPECT_EQ(closed, c.outlines) << c.what;
        }
    }
}

TEST_F(DerivedBuildersTest, DuplicateInPlaceRebuildsTheCopysDerivedObjects) {
    for (const KindCase& k : {kKinds[0], kKinds[2]}) {
        SCOPED_TRACE(k.what);
        CQB_VemoPage page(nullptr);
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        auto owned = derived_builders_square(0, 0, 96, 96);
        CQB_VemoObject* object = owned.get();
        set(*object, k.kind, true);
        ASSERT_NE(derived(*object, k.kind), nullptr);
        layer->AdoptChild(std::move(owned));
        CQB_VemoObject* layer_raw = layer.get();
        ASSERT_TRUE(page.AddObject(layer.release(), 0, nullptr));
        // The copy's derived object is made for the copy's own outline; an original whose
        // layout is stale shows whether the copy's was built anew.
        derived(*object, k.kind)->path_list.Clear();
        ASSERT_TRUE(page.DuplicateInPlace(object, nullptr));
        ASSERT_EQ(layer_raw->children.size(), 2u);
        CQB_VemoObject* copy = layer_raw->children[1].get();
        ASSERT_NE(derived(*copy, k.kind), nullptr);
        EXPECT_FALSE(derived(*copy, k.kind)->path_list.subPaths.empty());
        if (k.kind == Kind::kRhinestone) {
            const auto* layout = static_cast<CQB_VemoObjectRhinestone*>(derived(*copy, k.kind));
            EXPECT_EQ(layout->stone_source, copy) << "the copy's layout can rebuild itself";
        }
    }
}

}  // namespace
