// Weed boxes: fitting, weeding-line segments in each mode, and the result shape.
#include <gtest/gtest.h>

#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "geometry/path/sub_path.h"

namespace {

// A closed rectangle in inches added as one sub-path.
void add_rect(CQB_VemoObject& object, double x1, double y1, double x2, double y2) {
    object.path_list.AddRectangle(x1 * 96, y1 * 96, x2 * 96, y2 * 96);
    object.path_list.FinishOpenSubPath(0);
    object.UpdateBoundsFromPaths();
}

// An "O": outer square 1..2 in, counter 1.25..1.75 in.
std::unique_ptr<CQB_VemoObjectShape> weed_box_letter_o(double dx) {
    auto o = std::make_unique<CQB_VemoObjectShape>();
    add_rect(*o, 1 + dx, 1, 2 + dx, 2);
    add_rect(*o, 1.25 + dx, 1.25, 1.75 + dx, 1.75);
    return o;
}

}  // namespace

TEST(WeedBox, FitsAroundObjects) {
    auto a = std::make_unique<CQB_VemoObjectShape>();
    add_rect(*a, 1, 1, 3, 2);
    std::vector<CQB_VemoObject*> design{a.get()};
    CQB_VemoObjectWeedBox box;
    ASSERT_TRUE(box.BuildAround(&design, 0.25, 0.25));
    EXPECT_DOUBLE_EQ(box.box[0], 0.75);
    EXPECT_DOUBLE_EQ(box.box[1], 0.75);
    EXPECT_DOUBLE_EQ(box.box[2], 3.25);
    EXPECT_DOUBLE_EQ(box.box[3], 2.25);
    EXPECT_EQ(box.path_list.subPaths.size(), 1u);
    EXPECT_FALSE(box.AddHorizontalLine(1, 0.5, 0));
    EXPECT_TRUE(box.horizontal_lines.empty());
    std::vector<CQB_VemoObject*> none;
    EXPECT_FALSE(box.BuildAround(&none, 0.25, 0.25));
}

TEST(WeedBox, SegmentsAcrossAnO) {
    struct Case {
        bool horizontal;
        std::int32_t mode;
        double at;                     // where the line is placed along it, inches
        std::vector<double> segments;  // inches
    };
    const Case cases[] = {
        {true, 0, 1.5, {0.75, 1, 2, 2.25}},
        {true, 1, 1.5, {1, 1.25, 1.75, 2}},
        {true, 2, 1.5, {1.25, 1.75}},
        {true, 2, 0.8, {0.75, 1}},
        {true, 3, 1.5, {0.75, 1, 1.25, 1.75, 2, 2.25}},
        {false, 0, 1.5, {0.75, 1, 2, 2.25}},
        {false, 3, 1.5, {0.75, 1, 1.25, 1.75, 2, 2.25}},
    };
    auto o = weed_box_letter_o(0);
    std::vector<CQB_VemoObject*> design{o.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CQB_VemoObjectWeedBox box;
        ASSERT_TRUE(box.BuildAround(&design, 0.25, 0.25));
        if (c.horizontal) {
            ASSERT_TRUE(box.AddHorizontalLine(c.at, 1.5, c.mode));
        } else {
            ASSERT_TRUE(box.AddVerticalLine(1.5, c.at, c.mode));
        }
        const auto& line = c.horizontal ? *box.horizontal_lines[0] : *box.vertical_lines[0];
        ASSERT_EQ(line.segments.size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_NEAR(line.segments[i], c.segments[i] * 96, 1e-6);
        }
    }
}

TEST(WeedBox, TwoLettersAndCorners) {
    auto left = std::make_unique<CQB_VemoObjectShape>();
    add_rect(*left, 1, 1, 2, 2);
    auto right = std::make_unique<CQB_VemoObjectShape>();
    add_rect(*right, 3, 1, 4, 2);
    // Touched at a corner by the line y = 1: one crossing, nothing contributed.
    auto corner = std::make_unique<CQB_VemoObjectShape>();
    corner->path_list.MoveTo(2.4 * 96, 0.5 * 96, 0);
    corner->path_list.LineTo(2.6 * 96, 1.0 * 96);
    corner->path_list.LineTo(2.8 * 96, 0.5 * 96);
    corner->path_list.openSubPath->Close();
    corner->path_list.FinishOpenSubPath(0);
    corner->UpdateBoundsFromPaths();
    std::vector<CQB_VemoObject*> design{left.get(), right.get(), corner.get()};
    CQB_VemoObjectWeedBox box;
    ASSERT_TRUE(box.BuildAround(&design, 0.5, 0.5));
    ASSERT_TRUE(box.AddHorizontalLine(2.5, 1.5, 0));
    EXPECT_EQ(box.horizontal_lines[0]->segments.size(), 6u);  // three segments
    ASSERT_TRUE(box.AddHorizontalLine(2.5, 1.5, 2));
    const auto& gap = box.horizontal_lines[1]->segments;
    ASSERT_EQ(gap.size(), 2u);
    EXPECT_NEAR(gap[0], 2 * 96, 1e-6);
    EXPECT_NEAR(gap[1], 3 * 96, 1e-6);

    CQB_VemoWeedLine* found = box.FindLineNear(0, 1.52, 6);
    EXPECT_EQ(found, box.horizontal_lines[0].get());
    EXPECT_TRUE(box.RemoveLine(box.horizontal_lines, found));
    EXPECT_FALSE(box.RemoveLine(box.vertical_lines, box.horizontal_lines[0].get()));
    auto shape = box.BuildLinesShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->path_list.subPaths.size(), 2u);  // border and the one gap
    EXPECT_DOUBLE_EQ(shape->stroke_width, 2.0);
}

TEST(WeedBox, EmptyShapeIsNull) {
    auto a = std::make_unique<CQB_VemoObjectShape>();
    add_rect(*a, 1, 1, 2, 2);
    std::vector<CQB_VemoObject*> design{a.get()};
    CQB_VemoObjectWeedBox box;
    ASSERT_TRUE(box.BuildAround(&design, 0.5, 0.5));
    box.SetShowBorder(false);
    EXPECT_TRUE(box.path_list.subPaths.empty());
    ASSERT_TRUE(box.AddHorizontalLine(1.5, 2.4, 1));  // below the square: no crossing
    EXPECT_EQ(box.BuildLinesShape(), nullptr);
    ASSERT_TRUE(box.AddHorizontalLine(1.5, 1.5, 1));  // one segment: the square's width
    ASSERT_EQ(box.horizontal_lines[1]->segments.size(), 2u);
    EXPECT_NEAR(box.horizontal_lines[1]->segments[1] - box.horizontal_lines[1]->segments[0], 96,
                1e-6);
    box.ClearLines(box.horizontal_lines);
    EXPECT_TRUE(box.horizontal_lines.empty());
}
