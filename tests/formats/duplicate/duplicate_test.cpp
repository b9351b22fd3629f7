// Grids and rings of copies: their order, places, names, groups, document units and the
// derived objects that follow them.
#include "formats/duplicate/duplicate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/display_units.h"
#include "operations/derived_geometry_service.h"
#include "tests/document/document_helpers.h"

namespace {

using tarnix::geometry::Box;
constexpr double kInch = 96.0;

// Squares of one inch at the given top-left corners (inches), named A, B, ...
class Duplication : public ::testing::Test {
protected:
    void add_square(double x, double y) {
        auto square =
            document_test::rectangle(x * kInch, y * kInch, (x + 1) * kInch, (y + 1) * kInch);
        square->UpdateBoundsFromPaths();
        square->name.Set(std::wstring(1, static_cast<wchar_t>(L'A' + owned_.size())).c_str());
        sources_.push_back(square.get());
        owned_.push_back(std::move(square));
    }
    static Box box_of(const CQB_VemoObject& object) { return object.GetBounds(); }
    static double centre_x(const CQB_VemoObject& o) {
        return (box_of(o).x1 + box_of(o).x2) / 2 / kInch;
    }
    static double centre_y(const CQB_VemoObject& o) {
        return (box_of(o).y1 + box_of(o).y2) / 2 / kInch;
    }

    std::vector<std::unique_ptr<CQB_VemoObject>> owned_;
    std::vector<CQB_VemoObject*> sources_;
    DuplicateResult out_;
};

TEST_F(Duplication, NothingToCopyMakesNothing) {
    EXPECT_FALSE(DuplicateObjects(sources_, out_, CQB_VemoDuplicateSettings{}));
    EXPECT_FALSE(DuplicateObjectsRotated(sources_, out_, CQB_VemoRotatedDuplicateSettings{}));
    EXPECT_TRUE(out_.empty());
}

TEST_F(Duplication, CountsOfNoneMakeNoCopyButTheGroupAskedFor) {
    add_square(0, 0);
    struct Case {
        int rows, columns, copies;
        bool group;
    };
    for (const Case& c : {Case{0, 3, 0, false}, Case{2, -1, -4, false}, Case{0, 3, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " " + std::to_string(c.columns) + " " +
                     std::to_string(c.group));
        CQB_VemoDuplicateSettings grid;
        grid.rows = c.rows;
        grid.columns = c.columns;
        grid.group = c.group;
        CQB_VemoRotatedDuplicateSettings ring;
        ring.copies = c.copies;
        ring.group = c.group;
        for (const bool rotated : {false, true}) {
            DuplicateResult out;
            ASSERT_TRUE(rotated ? DuplicateObjectsRotated(sources_, out, ring)
                                : DuplicateObjects(sources_, out, grid));
            if (!c.group) {
                EXPECT_TRUE(out.empty());
            } else {
                ASSERT_EQ(out.size(), 1u);
                EXPECT_EQ(out[0]->name.ToUtf8StdString(), "<duplicate>");
                EXPECT_TRUE(out[0]->children.empty());
            }
        }
    }
}

TEST_F(Duplication, AGridGoesRowByRowColumnByColumnSourceBySource) {
    // Two squares side by side: the bounds are 3 x 1 in.
    add_square(1, 1);
    add_square(3, 1);
    CQB_VemoDuplicateSettings grid;
    grid.rows = 2;
    grid.columns = 3;
    grid.horizontal_spacing = 0.5;
    grid.vertical_spacing = 0.5;
    ASSERT_TRUE(DuplicateObjects(sources_, out_, grid));
    ASSERT_EQ(out_.size(), 12u);
    std::size_t i = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            for (int s = 0; s < 2; ++s, ++i) {
                SCOPED_TRACE(i);
                const Box& box = box_of(*out_[i]);
                EXPECT_NEAR(box.x1 / kInch, (s == 0 ? 1 : 3) + c * 3.5, 1e-9);
                EXPECT_NEAR(box.y1 / kInch, 1 + r * 1.5, 1e-9);
                EXPECT_EQ(out_[i]->name.ToUtf8StdString(),
                          std::string(1, char('A' + s)) + " <dup>");
                EXPECT_NE(out_[i]->id, sources_[s]->id);
            }
        }
    }
    EXPECT_EQ(box_of(*out_[0]), box_of(*sources_[0])) << "the first copy lies on its source";
}

TEST_F(Duplication, SpacingsAreInTheDocumentsUnits) {
    add_square(0, 0);
    const double inches = tarnix::geometry::display_unit_scale();
    tarnix::geometry::set_display_unit_scale(kInch / 25.4);
    CQB_VemoDuplicateSettings grid;
    grid.rows = 2;
    grid.columns = 2;
    grid.horizontal_spacing = 10;
    grid.vertical_spacing = 10;
    grid.group = true;
    const bool made = DuplicateObjects(sources_, out_, grid);
    tarnix::geometry::set_display_unit_scale(inches);
    ASSERT_TRUE(made);
    ASSERT_EQ(out_.size(), 1u);
    const auto& copies = out_[0]->children;
    ASSERT_EQ(copies.size(), 4u);
    const double step = 1 + 10 / 25.4;
    EXPECT_NEAR(box_of(*copies[1]).x1 / kInch, step, 1e-9);
    EXPECT_NEAR(box_of(*copies[3]).y1 / kInch, step, 1e-9);
    EXPECT_NEAR(box_of(*out_[0]).x2 / kInch, step + 1, 1e-9) << "the group spans its copies";
}

TEST_F(Duplication, ARingTurnsEvenlyAboutTheMiddleEitherWay) {
    // Squares centred at (0.5, 0.5) and (3.5, 0.5): the middle of the bounds is (2, 0.5).
    add_square(0, 0);
    add_square(3, 0);
    CQB_VemoRotatedDuplicateSettings ring;
    ring.copies = 4;
    ring.angle = 33;  // not given: 360 / 4
    DuplicateResult turned[2];
    for (const std::uint32_t direction : {0u, 1u}) {
        ring.direction = direction;
        ASSERT_TRUE(DuplicateObjectsRotated(sources_, turned[direction], ring));
        ASSERT_EQ(turned[direction].size(), 8u);
    }
    for (const DuplicateResult& copies : turned) {
        // Copy 0 on the sources, copy 1 a quarter turn (A above or below the middle), copy 2 a
        // half turn (A where B was).
        EXPECT_TRUE(box_of(*copies[0]).matches(box_of(*sources_[0]), 1e-9));
        EXPECT_NEAR(centre_x(*copies[2]), 2, 1e-9);
        EXPECT_NEAR(std::fabs(centre_y(*copies[2]) - 0.5), 1.5, 1e-9);
        EXPECT_NEAR(centre_x(*copies[4]), 3.5, 1e-9);
        EXPECT_NEAR(centre_y(*copies[4]), 0.5, 1e-9);
        EXPECT_EQ(copies[5]->name.ToUtf8StdString(), "B <dup>");
    }
    // The two directions mirror each other about the middle.
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(centre_y(*turned[0][i]) - 0.5, 0.5 - centre_y(*turned[1][i]), 1e-9);
        EXPECT_NEAR(centre_x(*turned[0][i]), centre_x(*turned[1][i]), 1e-9);
    }
}

TEST_F(Duplication, ThePivotFollowsItsModesAndOffsets) {
    add_square(1, 2);
    struct Case {
        std::uint32_t horizontal, vertical;
        double x, y;  // inches
    };
    for (const Case& c :
         {Case{0, 2, 1 + 1, 3 + 1}, Case{2, 0, 2 + 1, 2 + 1}, Case{1, 7, 1.5 + 1, 2.5 + 1}}) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "/" + std::to_string(c.vertical));
        CQB_VemoRotatedDuplicateSettings ring;
        ring.copies = 2;
        ring.angle_given = 1;
        ring.angle = 180;
        ring.direction = 1;
        ring.horizontal_pivot = c.horizontal;
        ring.vertical_pivot = c.vertical;
        ring.pivot_offset_x = 1;
        ring.pivot_offset_y = 1;
        DuplicateResult out;
        ASSERT_TRUE(DuplicateObjectsRotated(sources_, out, ring));
        ASSERT_EQ(out.size(), 2u);
        double x = 0, y = 0;
        out[1]->GetRotationCenter(&x, &y);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        // A half turn puts the square's centre on the far side of the pivot.
        EXPECT_NEAR(centre_x(*out[1]), 2 * c.x - 1.5, 1e-9);
        EXPECT_NEAR(centre_y(*out[1]), 2 * c.y - 2.5, 1e-9);
    }
}

TEST_F(Duplication, StonesAreLaidOutAgainWhereTheCopyIs) {
    tarnix::operations::install_derived_geometry();
    CQB_VemoStoneSet stones;
    tarnix::document::add_builtin_stones(&stones);
    CQB_VemoRhinestoneSettings settings;
    settings.stone = stones.default_stone;
    add_square(0, 0);
    sources_[0]->SetRhinestoneSettings(&settings);
    ASSERT_NE(sources_[0]->rhinestone_object, nullptr);
    const Box source_stones = sources_[0]->rhinestone_object->GetBounds();
    CQB_VemoDuplicateSettings grid;
    grid.rows = 1;
    grid.columns = 2;
    grid.horizontal_spacing = 1;
    ASSERT_TRUE(DuplicateObjects(sources_, out_, grid));
    ASSERT_EQ(out_.size(), 2u);
    ASSERT_NE(out_[1]->rhinestone_object, nullptr);
    const Box copy_stones = out_[1]->rhinestone_object->GetBounds();
    EXPECT_NEAR(copy_stones.x1 - source_stones.x1, 2 * kInch, 1e-6);
    EXPECT_NEAR(copy_stones.y1, source_stones.y1, 1e-6);
    EXPECT_NE(out_[1]->rhinestone_object.get(), sources_[0]->rhinestone_object.get());
}

}  // namespace
