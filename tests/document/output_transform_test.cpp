// The output transform record: device mapping, the print page set-up and the turn for printing.
#include <gtest/gtest.h>

#include "document/objects/output_transform.h"
#include "document/objects/shape_object.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::kTolerance;

// A 3 x 4 inch rectangle at (1, 2) inches.
std::unique_ptr<CQB_VemoObjectShape> picture_frame() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(96, 192, 384, 576);
    return shape;
}

struct RecordingPrint : CQB_VemoObjectShape {
    std::vector<double> resolutions;
    bool PrintRaster(CQB_DrawContext*, std::uint32_t,
                     const CQB_VemoOutputTransform& output) override {
        resolutions.push_back(output.resolution_x);
        return true;
    }
};

TEST(OutputTransformTest, TheScreenRecordMapsOneToOne) {
    const CQB_VemoOutputTransform screen;
    const CQB_Point<double> p = screen.ToDevice(96, 192);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 192);
    EXPECT_EQ(screen.rotation, 0);
    EXPECT_EQ(screen.width, 6.0);
}

TEST(OutputTransformTest, ResolutionAndOffsetsScaleIntoDeviceUnits) {
    CQB_VemoOutputTransform render = CQB_VemoOutputTransform::AtResolution(300);
    const CQB_VemoOutputTransform screen;
    EXPECT_EQ(render.ToDevice(96, 192).x, 300);
    EXPECT_EQ(render.ToDevice(96, 192).y, 600);
    // Each run has its own record: the screen's stays at 96.
    EXPECT_EQ(screen.ToDevice(96, 192).x, 96);
    render.offset_x = 10;
    render.offset_y = 20;
    EXPECT_EQ(render.ToDevice(96, 192).x, 290);
    EXPECT_EQ(render.ToDevice(96, 192).y, 580);
}

TEST(OutputTransformTest, PrintPageFromTheMediaSize) {
    const auto turned = CQB_VemoOutputTransform::ForPrintPage(12000, 24000, true);
    EXPECT_EQ(turned.rotation, 90);
    EXPECT_EQ(turned.width, 12);
    EXPECT_EQ(turned.height, 24);
    EXPECT_EQ(turned.resolution_x, 96);
    EXPECT_EQ(CQB_VemoOutputTransform::ForPrintPage(8500, 11000, false).rotation, 0);
}

TEST(OutputTransformTest, ATurnedPagePlacesTheObjectByAMatrixAlone) {
    auto shape = picture_frame();
    const CQB_Matrix3x3 before = shape->transform;
    const std::uint32_t changes = g_change_counter;
    const auto page = CQB_VemoOutputTransform::ForPrintPage(12000, 24000, true);
    const CQB_Matrix3x3 turn = tarnix::document::print_turn_matrix(*shape, page);
    // The 3 x 4 inch box at (1, 2) lands as a 4 x 3 box at (18, 1).
    struct Case {
        double x, y, expected_x, expected_y;  // inches
    };
    const Case cases[] = {{1, 2, 22, 1}, {4, 2, 22, 4}, {1, 6, 18, 1}, {4, 6, 18, 4}};
    for (const Case& c : cases) {
        const double u = kInternalUnitsPerInch;
        const double px = c.x * u * turn.m[0] + c.y * u * turn.m[3] + turn.m[6];
        const double py = c.x * u * turn.m[1] + c.y * u * turn.m[4] + turn.m[7];
        EXPECT_NEAR(px / u, c.expected_x, kTolerance) << c.x << "," << c.y;
        EXPECT_NEAR(py / u, c.expected_y, kTolerance) << c.x << "," << c.y;
    }
    EXPECT_EQ(shape->transform.m, before.m);
    EXPECT_EQ(g_change_counter, changes);
    EXPECT_NEAR(shape->GetLeft(), 1, kTolerance);

    const CQB_VemoOutputTransform upright;
    EXPECT_EQ(tarnix::document::print_turn_matrix(*shape, upright).m, CQB_Matrix3x3{}.m);
}

TEST(OutputTransformTest, PrintListsHandTheRecordToEveryObject) {
    RecordingPrint a, b;
    CQB_VemoObjectShape plain;
    const auto render = CQB_VemoOutputTransform::AtResolution(600);
    const std::vector<CQB_VemoObject*> objects{&a, &plain, nullptr, &b};
    EXPECT_EQ(tarnix::document::print_raster_list(objects, nullptr, 0, render), 2);
    ASSERT_EQ(a.resolutions.size(), 1u);
    EXPECT_EQ(a.resolutions[0], 600);
    EXPECT_EQ(b.resolutions[0], 600);
}

}  // namespace
