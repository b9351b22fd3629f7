// Remove double lines: doubled outlines in one path list, and the trace hook.
#include "operations/remove_double_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"
#include "operation_fixtures.h"

namespace {

struct Rect {
    double x1, y1, x2, y2;
};

struct Case {
    const char* name;
    std::vector<Rect> rects;
    double tolerance;
    std::vector<Rect> kept;  // in their order
};

TEST(RemoveDoubleLines, KeepsOneOfEachDoubledOutline) {
    const Case cases[] = {
        {"two identical closed sub-paths", {{0, 0, 10, 10}, {0, 0, 10, 10}}, 0.5, {{0, 0, 10, 10}}},
        {"smaller copy inside, all sides within tolerance",
         {{0, 0, 10, 10}, {0.3, 0.3, 9.7, 9.7}},
         0.5,
         {{0, 0, 10, 10}}},
        {"narrower first in the list",
         {{0.3, 0.3, 9.7, 9.7}, {0, 0, 10, 10}},
         0.5,
         {{0, 0, 10, 10}}},
        {"one side beyond tolerance", {{0, 0, 10, 10}, {0, 0, 10, 10.6}}, 0.5,
         {{0, 0, 10, 10}, {0, 0, 10, 10.6}}},
        {"left side beyond tolerance", {{0, 0, 10, 10}, {-0.6, 0, 10, 10}}, 0.5,
         {{0, 0, 10, 10}, {-0.6, 0, 10, 10}}},
        {"order of the rest unchanged",
         {{20, 0, 30, 10}, {0, 0, 10, 10}, {40, 0, 50, 10}, {0.2, 0.2, 9.8, 9.8}, {60, 0, 70, 5}},
         0.5,
         {{20, 0, 30, 10}, {0, 0, 10, 10}, {40, 0, 50, 10}, {60, 0, 70, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = tarnix::operations::new_shape();
        for (const Rect& r : c.rects) {
            shape->path_list.AddRectangle(r.x1, r.y1, r.x2, r.y2);
        }
        CQB_VemoObjectUtilsRemoveDoubleLines remover;
        remover.leafObjects.push_back(shape.get());
        EXPECT_TRUE(remover.Run(c.tolerance));
        EXPECT_DOUBLE_EQ(remover.tolerance, c.tolerance);
        const auto& left = shape->path_list.subPaths;
        ASSERT_EQ(left.size(), c.kept.size());
        for (size_t i = 0; i < left.size(); ++i) {
            tarnix::geometry::Box box;
            left[i]->ComputeExactBounds(&box);
            EXPECT_NEAR(box.x1, c.kept[i].x1, 1e-9);
            EXPECT_NEAR(box.y1, c.kept[i].y1, 1e-9);
            EXPECT_NEAR(box.x2, c.kept[i].x2, 1e-9);
            EXPECT_NEAR(box.y2, c.kept[i].y2, 1e-9);
        }
    }
}

TEST(RemoveDoubleLines, ShortestPartnerIsTheDouble) {
    // A's partners within the tolerance: a copy, and a shorter open line across the same box.
    CQB_VemoPathList list;
    list.AddRectangle(0, 0, 10, 10);
    list.AddRectangle(0, 0, 10, 10);
    list.MoveTo(0, 0, 0);
    list.LineTo(10, 10);
    list.FinishOpenSubPath(0);
    ASSERT_EQ(list.subPaths.size(), 3u);
    CQB_VemoSubPath* line = list.subPaths[2].get();
    // Equal widths: the shortest partner is kept and A goes; then the copy meets the line.
    EXPECT_EQ(CQB_VemoObjectUtilsRemoveDoubleLines::RemoveFromList(list, 0.1), 2);
    ASSERT_EQ(list.subPaths.size(), 1u);
    EXPECT_EQ(list.subPaths[0].get(), line);
}

TEST(RemoveDoubleLines, InstalledForTheTracer) {
    // A square ring two pixels wide traces to an outer and an inner outline about 2 apart.
    constexpr int kSize = 20;
    std::vector<std::uint8_t> pixels(kSize * kSize, 255);
    for (int y = 4; y < 16; ++y) {
        for (int x = 4; x < 16; ++x) {
            if (x < 6 || x >= 14 || y < 6 || y >= 14) {
                pixels[y * kSize + x] = 0;
            }
        }
    }
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.doubleLineTolerance = 3;
    {
        SetTraceDoubleLineRemover(nullptr);
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(tracer.Trace(pixels.data(), kSize, kSize, 8, kSize, CQB_FilePath(), params), 0);
        EXPECT_TRUE(tracer.DoubleLinesSkipped());
        EXPECT_EQ(tracer.ResultPaths()->subPaths.size(), 2u);
    }
    tarnix::operations::install_trace_double_line_remover();
    CQB_TraceBitmap4 tracer;
    ASSERT_EQ(tracer.Trace(pixels.data(), kSize, kSize, 8, kSize, CQB_FilePath(), params), 0);
    SetTraceDoubleLineRemover(nullptr);
    EXPECT_FALSE(tracer.DoubleLinesSkipped());
    ASSERT_EQ(tracer.ResultPaths()->subPaths.size(), 1u);
    tarnix::geometry::Box box;
    tracer.ResultPaths()->subPaths[0]->ComputeExactBounds(&box);
    EXPECT_NEAR(box.x2 - box.x1, 12, 0.5);
}

}  // namespace
