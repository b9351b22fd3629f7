// The strip-packing instance reader and the nesting of every instance kept in tests/data.
#include "operations/nesting/nest_instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "document/objects/object.h"
#include "operations/clipper_adapter.h"
#include "operations/nesting/nest.h"

namespace {

using namespace tarnix::operations;

std::string read_file(const std::string& name) {
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/nesting/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clipper outlines of an object and its descendants (even-odd, as drawn).
void outlines_of(CQB_VemoObject* object, IntPolygons* out) {
    for (const auto& child : object->children) {
        outlines_of(child.get(), out);
    }
    IntPolygons closed, open, simple;
    ClipperConvertObject(object, &closed, &open, CQB_VemoClipperOptions{});
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
    out->insert(out->end(), simple.begin(), simple.end());
}

// Exact area of a Clipper operation's result, in grid units squared.
double clipped_area(const IntPolygons& a, const IntPolygons& b, ClipperLib::ClipType type) {
    IntPolygons rest;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    clipper.Execute(type, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : rest) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area);
}

// The applied sources of a layer: none inside another, every one inside the material.
void expect_applied_apart(CQB_VemoObject* layer, double width, double height) {
    const auto w = static_cast<ClipperLib::cInt>(std::llround(width * kPolygonScale));
    const auto h = static_cast<ClipperLib::cInt>(std::llround(height * kPolygonScale));
    const IntPolygons sheet{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    std::vector<IntPolygons> applied;
    for (const auto& child : layer->children) {
        IntPolygons paths;
        outlines_of(child.get(), &paths);
        EXPECT_EQ(clipped_area(paths, sheet, ClipperLib::ctDifference), 0);
        for (const IntPolygons& other : applied) {
            EXPECT_EQ(clipped_area(paths, other, ClipperLib::ctIntersection), 0);
        }
        applied.push_back(std::move(paths));
    }
}

TEST(NestInstance, ReadsTheForm) {
    NestInstance instance;
    std::string error;
    ASSERT_TRUE(read_nest_instance("100\n2\n2 3\n0 0 10 0 5 5\n1 4\n0 0 1e1 0 10 -2.5 0 3\n",
                                   &instance, &error))
        << error;
    EXPECT_DOUBLE_EQ(instance.stripWidth, 100);
    ASSERT_EQ(instance.types.size(), 2u);
    EXPECT_EQ(instance.types[0].quantity, 2);
    ASSERT_EQ(instance.types[1].vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(instance.types[1].vertices[2].y, -2.5);
    EXPECT_EQ(instance.PieceCount(), 3);
}

TEST(NestInstance, RefusesBadInputNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: missing strip width"},
        {"0\n1\n", "line 1: strip width must be above 0"},
        {"100\n0\n", "line 2: piece type count must be from 1 to 1000"},
        {"100\n1001\n", "line 2: piece type count must be from 1 to 1000"},
        {"100\n1\n0 3\n", "line 3: quantity must be from 1 to 1000"},
        {"100\n1\n1001 3\n", "line 3: quantity must be from 1 to 1000"},
        {"100\n1\n1 2\n0 0 1 1\n", "line 3: vertex count must be from 3 to 10000"},
        {"100\n1\n1 10001\n", "line 3: vertex count must be from 3 to 10000"},
        {"100\n1\n1 3\n0 0 1 nan 2 2\n", "line 4: y is not a number"},
        {"100\n1\n1 3\n0 0 1 x 2 2\n", "line 4: y is not a number"},
        {"100\n1\n1 3\n0 0 1 inf 2 2\n", "line 4: y is not a number"},
        {"100\n1\n1 3\n0 0 1 1e999 2 2\n", "line 4: y is not a number"},
        {"100\n1\n1 3\n0 0 1 1 2e6 2\n", "line 4: x must be finite and within 1e6"},
        {"100\n1\n1 3\n0 0 1 1\n", "line 5: missing x"},
        {"100\n1\n1 3\n0 0 1 1 2 2 7\n", "line 4: text after the last piece type"},
        {"100\n1\n1 3.5\n", "line 3: vertex count is not a whole number"},
        {"1,5\n", "line 1: strip width is not a number"},
        {"100\n11\n1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n"
         "1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n"
         "1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n1000 3 0 0 1 0 1 1\n1 3 0 0 1 0 1 1\n",
         "line 13: more than 10000 pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NestInstance instance;
        std::string error;
        EXPECT_FALSE(read_nest_instance(c.text, &instance, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(instance.types.empty());
    }
}

// A type loses its first vertex only when that is its own number (k, k) and three are left.
TEST(NestInstance, DropsNumberedFirstVertices) {
    NestInstance instance;
    std::string error;
    ASSERT_TRUE(read_nest_instance("60\n4\n"
                                   "1 4 1 1 0 0 4 0 2 3\n"
                                   "1 5 2 2 0 0 4 0 4 4 0 4\n"
                                   "1 4 0 0 4 0 4 4 0 4\n"
                                   "1 3 4 4 0 0 4 0\n",
                                   &instance, &error))
        << error;
    EXPECT_EQ(drop_numbered_first_vertices(&instance), 2);
    const std::size_t counts[] = {3, 4, 4, 3};
    for (std::size_t t = 0; t < instance.types.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(instance.types[t].vertices.size(), counts[t]);
    }
    EXPECT_DOUBLE_EQ(instance.types[0].vertices[0].x, 0);
    EXPECT_DOUBLE_EQ(instance.types[1].vertices[2].y, 4);
    EXPECT_DOUBLE_EQ(instance.types[3].vertices[0].x, 4);
}

struct Kept {
    const char* file;
    int pieces;
    int rotationCount;
    // The first pass's density when every part's no-fit polygons were made with every placed
    // part.
    double everyPairDensity;
};

const Kept kKept[] = {{"mixed25.txt", 25, 4, 0.6542},
                      {"mixed43.txt", 43, 2, 0.7209},
                      {"mixed64.txt", 64, 4, 0.7142},
                      {"mixed99.txt", 99, 1, 0.7017},
                      {"tiling16.txt", 16, 4, 0.7867}};

// Nests an instance's scene in one run.
struct NestedInstance {
    NestInstanceScene scene;
    CQB_VemoObjectUtilsNest op;
    CQB_VemoNestRun run;
    CQB_VemoNestLayout layout;
};

void nest_instance(NestedInstance* nested, const Kept& kept, int passes) {
    NestInstance instance;
    std::string error;
    ASSERT_TRUE(read_nest_instance(read_file(kept.file), &instance, &error)) << error;
    nested->scene = make_nest_instance_scene(instance);
    CQB_VemoNestSettings s;
    s.materialWidth = nested->scene.materialWidth;
    s.materialHeight = nested->scene.materialHeight;
    s.spacing = 0;
    s.fitThreshold = 100;
    s.rotationCount = kept.rotationCount;
    nested->op.AddObject(nested->scene.layer.get(), 0);
    nested->op.PrepareSources(s);
    nested->op.seed = 7;
    nested->op.BeginPass(s);
    nested->run.passLimit = passes;
    nested->run.budget = std::chrono::hours(1);
    nested->layout = nested->run.Run(nested->op);
    nested->op.EndPass();
}

// More passes never give a worse layout than fewer with the same seed: the best is kept.
TEST(NestInstance, MorePassesNeverGiveAWorseLayout) {
    const Kept& kept = kKept[0];
    double last_length = 0;
    for (int passes : {1, 3}) {
        SCOPED_TRACE(passes);
        NestedInstance nested;
        nest_instance(&nested, kept, passes);
        EXPECT_EQ(nested.run.passesCompleted, passes);
        EXPECT_EQ(static_cast<int>(nested.layout.placed.size()), kept.pieces);
        EXPECT_EQ(nested.run.verificationFailures, 0);
        if (passes > 1) {
            EXPECT_LE(nested.layout.Width(), last_length);
        }
        last_length = nested.layout.Width();
    }
}

TEST(NestInstance, KeptInstancesReadAndNestWithoutOverlaps) {
    for (const Kept& kept : kKept) {
        SCOPED_TRACE(kept.file);
        NestInstance instance;
        std::string error;
        ASSERT_TRUE(read_nest_instance(read_file(kept.file), &instance, &error)) << error;
        EXPECT_EQ(instance.PieceCount(), kept.pieces);
        NestInstanceScene scene = make_nest_instance_scene(instance);
        ASSERT_EQ(scene.pieceCount, kept.pieces);
        CQB_VemoObjectUtilsNest op;
        CQB_VemoNestSettings s;
        s.materialWidth = scene.materialWidth;
        s.materialHeight = scene.materialHeight;
        s.spacing = 0;
        s.fitThreshold = 100;
        s.rotationCount = kept.rotationCount;
        op.AddObject(scene.layer.get(), 0);
        op.PrepareSources(s);
        op.BeginPass(s);
        CQB_VemoNestRun run;
        run.passLimit = 1;
        run.budget = std::chrono::hours(1);
        const CQB_VemoNestLayout layout = run.Run(op);
        op.EndPass();
        EXPECT_EQ(run.verificationFailures, 0);
        // The material is as long as all pieces side by side: every piece finds room.
        EXPECT_EQ(static_cast<int>(layout.placed.size()), kept.pieces);
        const double density = layout.Density(scene.materialHeight * 96);
        EXPECT_NEAR(density, kept.everyPairDensity, 0.01);
        EXPECT_LE(density, 1.0 + 1e-9);
        ASSERT_TRUE(op.ApplyPlacements(nullptr));
        expect_applied_apart(scene.layer.get(), scene.materialWidth * 96,
                             scene.materialHeight * 96);
    }
}

// Every part's outline, concave or convex, contains the part: nothing of it stands out.
TEST(NestInstance, OutlinesContainTheirParts) {
    for (const Kept& kept : kKept) {
        for (int threshold : {10, 100}) {
            SCOPED_TRACE(std::string(kept.file) + " threshold " + std::to_string(threshold));
            NestInstance instance;
            std::string error;
            ASSERT_TRUE(read_nest_instance(read_file(kept.file), &instance, &error)) << error;
            NestInstanceScene scene = make_nest_instance_scene(instance);
            CQB_VemoObjectUtilsNest op;
            CQB_VemoNestSettings s;
            s.materialWidth = scene.materialWidth;
            s.materialHeight = scene.materialHeight;
            s.fitThreshold = threshold;
            op.AddObject(scene.layer.get(), 0);
            op.PrepareSources(s);
            ASSERT_EQ(static_cast<int>(op.sourceList.size()), kept.pieces);
            double worst = 0;
            for (CQB_VemoObject* source : op.sourceList) {
                std::unique_ptr<CQB_VemoObject> outline = op.BuildPartOutline(source, true);
                ASSERT_TRUE(outline);
                IntPolygons part, around;
                outlines_of(source, &part);
                outlines_of(outline.get(), &around);
                worst = std::max(worst, clipped_area(part, around, ClipperLib::ctDifference));
            }
            EXPECT_EQ(worst, 0);
        }
    }
}

}  // namespace
