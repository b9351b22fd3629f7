// The extrusion's mapper without the importer: far points with and without perspective, side
// faces and outline copies, the rendered picture, refused render sizes and the null answers.
#include "operations/effects/extrude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/draw/image.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"
#include "operations/svg_import.h"
#include "tests/operations/effects/effect_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using effect_test::Point;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

TEST(Extrude, FarPointsWithoutAndWithPerspective) {
    struct Case {
        bool perspective;
        double depthInches, vx, vy;
        Point in, out;
    };
    // Without perspective: p + k v with k = depth in inches; the maker passes v = 96 x offset.
    // With it: the vanishing point V, p + k / (1 + k) (V - p).
    const Case cases[] = {
        {false, 0.1, 96, 96, {10, 20}, {19.6, 29.6}}, {false, 0.1, 96, 96, {0, 0}, {9.6, 9.6}},
        {false, 2.0, -48, 96, {100, 100}, {4, 292}},  {false, 0.0, 96, 96, {7, 8}, {7, 8}},
        {true, 1.0, 200, 100, {0, 0}, {100, 50}},  // half way
        {true, 3.0, 96, 96, {0, 96}, {72, 96}},    // three quarters of the way
        {true, 0.5, 300, 0, {0, 0}, {100, 0}},     // a third
    };
    for (const Case& c : cases) {
        CQB_VemoTranslateCurve_Extrude mapper;
        mapper.perspective = c.perspective;
        mapper.depth = 96 * c.depthInches;
        mapper.vectorX = c.vx;
        mapper.vectorY = c.vy;
        Point got{0, 0};
        mapper.ExtendPoint(c.in.x, c.in.y, &got.x, &got.y);
        EXPECT_NEAR(got.x, c.out.x, 1e-9) << c.perspective << " " << c.depthInches;
        EXPECT_NEAR(got.y, c.out.y, 1e-9) << c.perspective << " " << c.depthInches;
        EXPECT_EQ(mapper.divisor, 96);
    }
}

// Prepares a square with the maker's set-up for offsets (1, 1) and the given depth.
void prepare_square(CQB_VemoTranslateCurve_Extrude& mapper, CQB_VemoObject* square,
                    double depthInches, bool perspective) {
    mapper.perspective = perspective;
    mapper.depth = 96 * depthInches;
    mapper.vectorX = 96;
    mapper.vectorY = 96;
    ASSERT_TRUE(mapper.Prepare(square));
}

TEST(Extrude, EveryFarFacePointIsTheOutlinePointMoved) {
    auto square = square_shape(0, 0, 48, 48);
    for (const bool perspective : {false, true}) {
        CQB_VemoTranslateCurve_Extrude mapper;
        prepare_square(mapper, square.get(), 0.1, perspective);
        ASSERT_NE(mapper.Faces(), nullptr);
        // Four 48-unit sides halved below the 2-unit tolerance: 32 pieces each.
        EXPECT_EQ(mapper.Faces()->subPaths.size(), 4u * 32u);
        const double k = 0.1;
        for (const auto& face : mapper.Faces()->subPaths) {
            ASSERT_EQ(face->nodes.size(), 5u);
            EXPECT_TRUE(face->closed);
            const auto& n = face->nodes;
            // P, Q, Q', P', P.
            for (const auto& [near, far] : {std::pair{1, 2}, std::pair{0, 3}}) {
                const double px = n[std::size_t(near)]->x, py = n[std::size_t(near)]->y;
                const double ex = perspective ? px + k / (1 + k) * (96 - px) : px + 9.6;
                const double ey = perspective ? py + k / (1 + k) * (96 - py) : py + 9.6;
                EXPECT_NEAR(n[std::size_t(far)]->x, ex, 1e-9);
                EXPECT_NEAR(n[std::size_t(far)]->y, ey, 1e-9);
            }
        }
        // The outline copy is the square itself, unmapped and closed.
        ASSERT_EQ(mapper.outlineCopies.subPaths.size(), 1u);
        EXPECT_TRUE(mapper.outlineCopies.subPaths[0]->closed);
        // Input bounds hold the square and its far copy.
        EXPECT_NEAR(mapper.inputMinX, 0, 1e-9);
        EXPECT_NEAR(mapper.inputMaxX, perspective ? 48 + 0.1 / 1.1 * 48 : 57.6, 1e-9);
    }
}

TEST(Extrude, RenderedPictureHoldsTheOutlineInRedAndTheSidesInBlack) {
    auto square = square_shape(100, 100, 196, 196);
    CQB_VemoTranslateCurve_Extrude mapper;
    prepare_square(mapper, square.get(), 0.5, false);  // far copy at +48
    std::unique_ptr<CQB_Image> picture = mapper.RenderToImage();
    ASSERT_TRUE(picture);
    // Bounds 100..244 plus 50 on every side.
    EXPECT_EQ(picture->width, 244u);
    EXPECT_EQ(picture->height, 244u);
    EXPECT_EQ(mapper.originX, 50);
    EXPECT_EQ(mapper.originY, 50);
    auto at = [&](double x, double y) {
        const std::uint8_t* p =
            picture->pixels.get() +
            (std::size_t(y - mapper.originY) * picture->width + std::size_t(x - mapper.originX)) *
                4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(148, 148), (std::array<int, 3>{255, 0, 0}));  // the front face
    // The swept right side: ink for the tracer (the faces are filled one by one, so their
    // shared edges may keep a little grey).
    for (const auto& side : {at(220, 180), at(180, 220), at(230, 200)}) {
        EXPECT_LT(side[0] + side[1] + side[2], 3 * 128);
    }
    EXPECT_EQ(at(60, 60), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(at(230, 110), (std::array<int, 3>{255, 255, 255}));  // beside the sweep
}

TEST(Extrude, RendersPastTheTracersLimitAreRefused) {
    auto huge = square_shape(0, 0, 20000, 20000);
    CQB_VemoTranslateCurve_Extrude mapper;
    prepare_square(mapper, huge.get(), 0.1, false);
    EXPECT_EQ(mapper.RenderToImage(), nullptr);
}

TEST(Extrude, NullAnswers) {
    SetSvgImportService(nullptr);
    CQB_VemoFxExtrudeMaker maker;
    CQB_VemoExtrudeSettings settings;
    EXPECT_EQ(BuildExtrudedObject(maker, {}, settings), nullptr);
    // Without an import service nothing comes back.
    auto square = square_shape(0, 0, 48, 48);
    EXPECT_EQ(BuildExtrudedObject(maker, {square.get()}, settings), nullptr);
    CQB_VemoTranslateCurve_Extrude mapper;
    EXPECT_FALSE(mapper.Prepare(nullptr));
    EXPECT_EQ(mapper.RenderToImage(), nullptr);
}

TEST(Extrude, SettingsDefaults) {
    CQB_VemoExtrudeSettings settings;
    EXPECT_EQ(settings.xOffset, 1.0);
    EXPECT_EQ(settings.yOffset, 1.0);
    EXPECT_EQ(settings.depth, 0.5);
    EXPECT_EQ(settings.usePerspective, 0);
    EXPECT_DOUBLE_EQ(settings.color.red, 0.5);
    EXPECT_DOUBLE_EQ(settings.color.blue, 0.5);
}

}  // namespace
