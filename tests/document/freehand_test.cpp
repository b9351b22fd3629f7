// Freehand strokes: dab spacing, the one-dab outline, the raster handed to the tracer, the
// eraser's drawing and the lasso polygon.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/picture_services.h"
#include "document/objects/freehand.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

double centre_x(const tarnix::geometry::Box& box) {
    return (box.x1 + box.x2) / 2;
}

// Records the raster it is given and answers a 1 x 1 unit square at the origin.
struct RecordingTracer : tarnix::document::DabTracer {
    int width = 0, height = 0, stride = 0;
    int inked = 0;
    std::unique_ptr<CQB_VemoObject> Trace(const std::uint8_t* pixels, int w, int h,
                                          int row_bytes) override {
        width = w;
        height = h;
        stride = row_bytes;
        for (int y = 0; y < h && h < 2000; ++y) {
            for (int x = 0; x < w && w < 2000; ++x) {
                inked += pixels[std::size_t(y) * row_bytes + x] != 0;
            }
        }
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, 1, 1);
        shape->RefreshGeometry(0);
        return shape;
    }
};

TEST(FreehandTest, DabsLieOneTwentiethOfTheirSizeApart) {
    struct Case {
        double size;  // internal units
        double distance;
        std::vector<double> centres;  // of the second point's dabs
    };
    const Case cases[] = {
        {20, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {4, 2, {0, 0.5, 1, 2}},  // the step never falls below half a unit
    };
    for (const Case& c : cases) {
        CQB_VemoObjectShapeFreehandBrush brush;
        ASSERT_TRUE(brush.SetBrush(0, c.size / 96));
        brush.AddPoint(0, 0);
        ASSERT_EQ(brush.pending_dabs.size(), 1u);
        brush.AddPoint(c.distance / 96, 0);
        ASSERT_EQ(brush.pending_dabs.size(), c.centres.size() + 1) << c.size;
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_NEAR(centre_x(*brush.pending_dabs[i + 1]), c.centres[i], 1e-9) << c.size;
            EXPECT_NEAR(brush.pending_dabs[i + 1]->x2 - brush.pending_dabs[i + 1]->x1, c.size,
                        1e-9);
        }
        EXPECT_NEAR(brush.dab_bounds.x1, -c.size / 2, 1e-9);
        EXPECT_NEAR(brush.dab_bounds.x2, c.distance + c.size / 2, 1e-9);
    }
}

TEST(FreehandTest, TheBrushKeepsItsOutlineForTheSameDab) {
    CQB_VemoObjectShapeFreehandBrush brush;
    EXPECT_EQ(brush.dab_size, 96);
    ASSERT_TRUE(brush.SetBrush(1, 0.5));
    const CQB_VemoSubPath* outline = brush.dab_outline.get();
    EXPECT_TRUE(brush.SetBrush(1, 0.5));
    EXPECT_EQ(brush.dab_outline.get(), outline);
    // Sizes from a settings file that are not positive and finite keep the dab.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(brush.SetBrush(0, bad));
        EXPECT_EQ(brush.dab_size, 48);
        EXPECT_EQ(brush.dab_shape, 1);
        EXPECT_EQ(brush.dab_outline.get(), outline);
    }
    CQB_VemoObjectShapeFreehandErase eraser;
    EXPECT_FALSE(eraser.SetEraser(0, 0, false));
    CQB_VemoObjectShapeFreehandLasso lasso;
    EXPECT_FALSE(lasso.SetDab(-4));
    EXPECT_EQ(lasso.dab_size, 96);
}

TEST(FreehandTest, OneClickGivesTheDabOutlineThere) {
    for (int shape : {0, 1}) {
        CQB_VemoObjectShapeFreehandBrush brush;
        brush.SetBrush(shape, 0.25);  // 24 units
        brush.AddPoint(1, 2);
        CQB_DrawContext ctx;
        brush.DrawStroke(ctx);
        std::unique_ptr<CQB_VemoObjectShape> result = brush.BuildShape();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->path_list.subPaths.size(), 1u);
        const CQB_VemoSubPath& sub = *result->path_list.subPaths[0];
        EXPECT_TRUE(sub.closed);
        for (const auto& node : sub.nodes) {
            EXPECT_EQ(node->x0, node->x);
        }
        if (shape == 0) {
            // The circle's own four curves, not a ring of lines inside it.
            ASSERT_EQ(sub.nodes.size(), 13u);
            for (const auto& node : sub.nodes) {
                if (!node->IsControl()) {
                    EXPECT_NEAR(std::hypot(node->x - 96, node->y - 192), 12, 1e-9);
                }
            }
        } else {
            for (const auto& node : sub.nodes) {
                EXPECT_EQ(node->kind, kNodePoint);
            }
            ASSERT_EQ(sub.nodes.size(), 4u);
            EXPECT_EQ(sub.nodes[0]->x, 84);
            EXPECT_EQ(sub.nodes[0]->y, 180);
            EXPECT_EQ(sub.nodes[2]->x, 108);
            EXPECT_EQ(sub.nodes[2]->y, 204);
        }
    }
    CQB_VemoObjectShapeFreehandBrush untouched;
    EXPECT_EQ(untouched.BuildShape(), nullptr);
}

TEST(FreehandTest, SeveralDabsAreTracedFromARasterAroundThem) {
    RecordingTracer tracer;
    tarnix::document::set_dab_tracer(&tracer);
    CQB_VemoObjectShapeFreehandBrush brush;
    brush.SetBrush(1, 0.25);
    brush.AddPoint(1, 1);
    brush.AddPoint(2, 1);
    CQB_DrawContext ctx;
    brush.DrawStroke(ctx);
    std::unique_ptr<CQB_VemoObjectShape> result = brush.BuildShape();
    tarnix::document::set_dab_tracer(nullptr);
    ASSERT_NE(result, nullptr);
    // Dabs from 84 to 204 across and 84 to 108 down, widened by 10 units; a dab this thin is
    // painted 128 pixels across.
    const double scale = 128.0 / 24;
    EXPECT_EQ(tracer.width, static_cast<int>(std::ceil(140 * scale)));
    EXPECT_EQ(tracer.height, static_cast<int>(std::ceil(44 * scale)));
    EXPECT_GE(tracer.stride, tracer.width);
    EXPECT_EQ(tracer.inked, 640 * 128);
    // The traced square at the origin lands at the raster's corner, scaled back to units.
    EXPECT_NEAR(result->GetBounds().x1, 74, 1e-9);
    EXPECT_NEAR(result->GetBounds().y1, 74, 1e-9);
    EXPECT_NEAR(result->GetBounds().x2, 74 + 1 / scale, 1e-9);
    // Without a tracer nothing is made.
    EXPECT_EQ(brush.BuildShape(), nullptr);
}

// A stroke longer than an image side allows is painted coarser rather than cut off: 38,516 units
// across (with the margins) into at most 32,767 pixels, the height scaled alike.
TEST(FreehandTest, ARasterWiderThanAnImageSideIsScaledNotCut) {
    RecordingTracer tracer;
    tarnix::document::set_dab_tracer(&tracer);
    CQB_VemoObjectShapeFreehandBrush brush;
    brush.SetBrush(1, 1);
    brush.AddPoint(0, 0);
    brush.AddPoint(400, 0);  // 38,400 units of stroke
    CQB_DrawContext ctx;
    brush.DrawStroke(ctx);
    EXPECT_NE(brush.BuildShape(), nullptr);
    tarnix::document::set_dab_tracer(nullptr);
    EXPECT_LE(tracer.width, 32767);
    EXPECT_GE(tracer.width, 32700);
    // 116 units high at 32,767 / 38,516 pixels per unit.
    EXPECT_NEAR(tracer.height, 99, 1);
}

TEST(FreehandTest, TheEraserWithoutFillOnlyMovesItsDabs) {
    for (bool fill : {false, true}) {
        CQB_VemoObjectShapeFreehandErase eraser;
        eraser.SetEraser(1, 0.25, fill);
        eraser.AddPoint(0.5, 0.5);
        eraser.AddPoint(0.6, 0.5);
        const std::size_t pending = eraser.pending_dabs.size();
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(100, 100, 1));
        cairo_set_source_rgba(ctx.cr, 0, 0, 0, 1);
        eraser.DrawStroke(ctx);
        EXPECT_TRUE(eraser.pending_dabs.empty());
        EXPECT_EQ(eraser.drawn_dabs.size(), pending);
        CQB_Image pixels;
        ASSERT_TRUE(ctx.CopyToImage(pixels));
        EXPECT_EQ(pixels.pixels[(48 * 100 + 50) * 4 + 3], fill ? 255 : 0) << fill;
    }
}

TEST(FreehandTest, TheLassoIsTheClosedPolygonOfItsTrack) {
    CQB_VemoObjectShapeFreehandLasso lasso;
    lasso.AddPoint(0, 0);
    lasso.AddPoint(1, 0);
    EXPECT_EQ(lasso.pending_dabs.size(), 2u);  // single dabs for the first two points
    lasso.AddPoint(0, 1);
    // 9.6 units apart from the third point on (step 96 x 0.1).
    EXPECT_EQ(lasso.pending_dabs.size(), 2u + 15u);
    std::unique_ptr<CQB_VemoObjectShape> triangle = lasso.BuildShape();
    ASSERT_EQ(triangle->path_list.subPaths.size(), 1u);
    const CQB_VemoSubPath& sub = *triangle->path_list.subPaths[0];
    EXPECT_TRUE(sub.closed);
    ASSERT_EQ(sub.nodes.size(), 4u);
    EXPECT_EQ(sub.nodes[1]->x, 96);
    EXPECT_EQ(sub.nodes[2]->y, 96);
    EXPECT_EQ(sub.nodes[3]->x, 0);
    EXPECT_EQ(sub.nodes[3]->y, 0);

    CQB_VemoObjectShapeFreehandLasso empty;
    std::unique_ptr<CQB_VemoObjectShape> nothing = empty.BuildShape();
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->path_list.subPaths.empty());
}

TEST(FreehandTest, ThePencilNeedsItsFitterAndATrack) {
    CQB_VemoObjectShapeFreehand pencil;
    pencil.AddPoint(1, 1);
    EXPECT_EQ(pencil.BuildShape(), nullptr);  // no fitter installed here
    EXPECT_EQ(pencil.track.size(), 1u);
    EXPECT_EQ(pencil.track[0]->x, 96);
}

}  // namespace
