// Fitted previews, preview collection and snapping to edges, the grid and guides.
#include <gtest/gtest.h>

#include "core/draw/draw_context.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "tests/document/document_helpers.h"

using namespace tarnix::document;

namespace {

using document_test::rect_in;

// Restores the process-wide snap values after each case.
struct SnapValues {
    SnapValues() { reset(); }
    ~SnapValues() { reset(); }
    static void reset() {
        g_snap_to_grid = g_snap_to_guides = g_snap_to_centers = g_snap_into_groups = 0;
        g_snap_tolerance = 10;
        g_grid_spacing = 1.0;
    }
};

}  // namespace

TEST(Preview, FitsWithMargins) {
    struct Case {
        double w, h;
        int rect[4];
        double scale;
        int margin_x, margin_y;
    };
    const Case cases[] = {
        {2, 1, {0, 0, 200, 200}, 200.0 / 192, 0, 50},
        {1, 2, {0, 0, 200, 200}, 200.0 / 192, 50, 0},
        {1, 1, {10, 10, 106, 58}, 0.5, 24, 0},
    };
    for (const Case& c : cases) {
        auto object = rect_in(1, 1, c.w, c.h);
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(220, 220, 1));
        CQB_VemoPreviewList preview;
        preview.CollectOne(object.get(), false);
        preview.Draw(ctx, c.rect, 0x10807);
        EXPECT_NEAR(preview.scale, c.scale, 1e-9);
        EXPECT_EQ(preview.margin_x, c.margin_x);
        EXPECT_EQ(preview.margin_y, c.margin_y);
        // The object's top-left corner lands on the rectangle's corner plus the margins.
        EXPECT_NEAR(96 * preview.scale + preview.offset_x * preview.scale, c.rect[0] + c.margin_x,
                    1e-6);
        EXPECT_NEAR(96 * preview.scale + preview.offset_y * preview.scale, c.rect[1] + c.margin_y,
                    1e-6);
    }
}

TEST(Preview, Collect) {
    auto hidden = rect_in(0, 0, 1, 1);
    hidden->visible = 0;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(rect_in(0, 0, 1, 1));
    group->AdoptChild(rect_in(2, 0, 1, 1));
    auto clipped = std::make_unique<CQB_VemoObjectGroup>();
    clipped->AdoptChild(rect_in(0, 0, 1, 1));
    clipped->clip = 2;
    struct Case {
        bool include_hidden;
        std::size_t count;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 4}}) {
        CQB_VemoPreviewList preview;
        preview.Collect({hidden.get(), group.get(), nullptr, clipped.get()}, c.include_hidden);
        EXPECT_EQ(preview.objects.size(), c.count);
        EXPECT_EQ(preview.objects.back(), clipped.get());
    }
}

TEST(Snap, GridSnapsToNearestLine) {
    SnapValues values;
    g_snap_to_grid = 1;
    struct Case {
        double x;
        bool snaps;
        int pos;
    };
    const Case cases[] = {
        {100, true, 96}, {95, true, 96},   {90, true, 96},    {85, false, 0},
        {5, true, 0},    {-95, true, -96}, {-100, true, -96}, {192 + 48, false, 0},
    };
    CQB_VemoSnapIndex index;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CQB_VemoSnapResult result;
        const double p[2] = {c.x, 1000.5};
        index.FindSnapForPoint(p, &result);
        EXPECT_EQ(result.x1 != nullptr, c.snaps);
        if (c.snaps) {
            EXPECT_EQ(result.x1->pos, c.pos);
        }
    }
}

TEST(Snap, EdgesGuidesAndExactMatches) {
    SnapValues values;
    auto a = rect_in(1, 1, 1, 1);  // x edges 96, 192
    auto b = rect_in(3, 0, 2, 2);  // x edges 288, 480
    CQB_VemoSnapIndex index;
    index.AddObject(a.get(), false);
    index.AddObject(b.get(), false);
    ASSERT_EQ(index.x_edges.size(), 4u);
    EXPECT_EQ(index.x_edges[1]->pos, 192);
    EXPECT_EQ(index.x_edges[2]->pos, 288);

    struct Case {
        double x;
        std::int32_t tolerance;
        int pos;  // -1: no match
    };
    const Case cases[] = {
        {195, 10, 192}, {280, 10, 288}, {240, 10, -1}, {288, 0, 288}, {289, 0, -1}};
    for (const Case& c : cases) {
        g_snap_tolerance = c.tolerance;
        CQB_VemoSnapResult result;
        const double p[2] = {c.x, -1000};
        index.FindSnapForPoint(p, &result);
        EXPECT_EQ(result.x1 == nullptr ? -1 : result.x1->pos, c.pos);
        EXPECT_EQ(result.y1, nullptr);
    }
    g_snap_tolerance = 10;
    const double box[4] = {190, 0, 291, 50};
    CQB_VemoSnapResult result;
    EXPECT_EQ(index.FindSnapForRect(
                  box, CQB_VemoSnapIndex::kSnapLeft | CQB_VemoSnapIndex::kSnapRight, &result),
              2);
    EXPECT_EQ(index.FindSnapForRect(
                  box, CQB_VemoSnapIndex::kSnapLeft | CQB_VemoSnapIndex::kSnapExact, &result),
              0);
    EXPECT_EQ(g_snap_tolerance, 10);

    g_snap_to_guides = 1;
    CQB_VemoGuideline guide;
    guide.x = 2.5;
    index.vertical_guides.push_back(&guide);
    const double near_guide[2] = {236, 0};
    EXPECT_EQ(index.FindSnapForPoint(near_guide, &result), 1);
    EXPECT_EQ(result.x1, &index.grid_x);
    EXPECT_EQ(result.x1->pos, 240);
    index.Clear();
    EXPECT_TRUE(index.x_edges.empty());
}

TEST(Preview, TileGridDrawsOnSurface) {
    CQB_VemoTilingSettings tiling;
    tiling.AddTile(0, 0, 96, 96);
    tiling.AddTile(96, 0, 192, 96)->active = false;
    tiling.col_overlap = true;
    tiling.col_overlap_inch = 0.5;
    CQB_VemoPreviewList preview;
    preview.tiling = &tiling;
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(200, 100, 1));
    const int rect[4] = {0, 0, 200, 100};
    preview.Draw(ctx, rect, 0);
    EXPECT_NEAR(preview.scale, 200.0 / 192, 1e-9);
    preview.DrawTileGrid(ctx);
    std::int32_t all[4];
    tiling.GetTilesBounds(all);
    EXPECT_EQ(all[2], 192);
}

TEST(Snap, DrawSnapLinesSpansSelectionAndEdge) {
    SnapValues values;
    CQB_VemoPage page(nullptr);
    auto moved = rect_in(1, 2, 1, 1);
    CQB_VemoObject* raw = moved.get();
    ASSERT_TRUE(page.AddObject(moved.release(), 0, nullptr));
    page.selection.Add(raw, false, true);
    CQB_VemoSnapEdge edge{96, 0, 100, nullptr};  // x = 96 from y 0 to 100
    CQB_VemoSnapResult result;
    result.x1 = &edge;
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(300, 300, 1));
    int dirty[4] = {};
    CQB_VemoSnapIndex index;
    EXPECT_EQ(index.DrawSnapLines(page.selection, result, ctx, dirty), 1);
    EXPECT_EQ(dirty[0], 96);
    EXPECT_EQ(dirty[1], 0);
    EXPECT_EQ(dirty[3], 288);  // the selection's bottom edge
    EXPECT_EQ(index.DrawSnapLines(page.selection, CQB_VemoSnapResult{}, ctx, dirty), 0);
    // With nothing selected the line keeps its own extent (it reached the page origin).
    page.selection.Clear();
    CQB_VemoSnapEdge row{192, 48, 144, nullptr};  // y = 192 from x 48 to 144
    result = CQB_VemoSnapResult{};
    result.y1 = &row;
    EXPECT_EQ(index.DrawSnapLines(page.selection, result, ctx, dirty), 1);
    EXPECT_EQ(dirty[0], 48);
    EXPECT_EQ(dirty[1], 192);
    EXPECT_EQ(dirty[2], 144);
    EXPECT_EQ(dirty[3], 192);
}
