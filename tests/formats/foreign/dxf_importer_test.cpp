// The DXF importer: bulges, splines, units, joining, inserts, arcs and ellipses on small drawings
// written here, limits and failures, and every reader fixture against what ezdxf draws.
#include "formats/foreign/dxf/dxf_importer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/c_format.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "operations/curve_fitter.h"

namespace {

using tarnix::core::format_c;
using tarnix::formats::DxfImportReport;

const std::string kDataDir = std::string(TARNIX_SOURCE_DIR) + "/tests/data/dxf/";

struct Pt {
    double x, y;
};

// ---- writing drawings ----

std::string group(int code, const std::string& value) {
    return format_c("%d\n", code) + value + "\n";
}
std::string group(int code, double value) {
    return format_c("%d\n%.17g\n", code, value);
}

std::string drawing(const std::string& entities, int units = 0, const std::string& blocks = "") {
    std::string text = group(0, "SECTION") + group(2, "HEADER");
    if (units >= 0) {
        text += group(9, "$INSUNITS") + group(70, std::to_string(units));
    }
    text += group(0, "ENDSEC");
    if (!blocks.empty()) {
        text += group(0, "SECTION") + group(2, "BLOCKS") + blocks + group(0, "ENDSEC");
    }
    return text + group(0, "SECTION") + group(2, "ENTITIES") + entities + group(0, "ENDSEC") +
           group(0, "EOF");
}

std::string line(double x1, double y1, double x2, double y2) {
    return group(0, "LINE") + group(10, x1) + group(20, y1) + group(11, x2) + group(21, y2);
}

struct Vertex {
    double x, y, bulge;
};

std::string lwpolyline(const std::vector<Vertex>& vertices, int flags) {
    std::string text = group(0, "LWPOLYLINE") + group(90, std::to_string(vertices.size())) +
                       group(70, std::to_string(flags));
    for (const Vertex& v : vertices) {
        text += group(10, v.x) + group(20, v.y);
        if (v.bulge != 0) {
            text += group(42, v.bulge);
        }
    }
    return text;
}

std::string arc(double cx, double cy, double r, double start, double end) {
    return group(0, "ARC") + group(10, cx) + group(20, cy) + group(40, r) + group(50, start) +
           group(51, end);
}

std::string spline(int degree, const std::vector<double>& knots, const std::vector<Pt>& control,
                   const std::vector<double>& weights = {}) {
    std::string text = group(0, "SPLINE") + group(70, weights.empty() ? "8" : "12") +
                       group(71, std::to_string(degree)) +
                       group(72, std::to_string(knots.size())) +
                       group(73, std::to_string(control.size()));
    for (const double k : knots) {
        text += group(40, k);
    }
    for (const double w : weights) {
        text += group(41, w);
    }
    for (const Pt& p : control) {
        text += group(10, p.x) + group(20, p.y) + group(30, 0.0);
    }
    return text;
}

std::string insert(const std::string& name, double x, double y, double scale = 1,
                   double rotation = 0, int columns = 1, int rows = 1) {
    return group(0, "INSERT") + group(2, name) + group(10, x) + group(20, y) + group(41, scale) +
           group(42, scale) + group(50, rotation) + group(70, std::to_string(columns)) +
           group(71, std::to_string(rows)) + group(44, 1.0) + group(45, 1.0);
}

std::string block(const std::string& name, const std::string& entities) {
    return group(0, "BLOCK") + group(2, name) + group(70, "0") + group(10, 0.0) +
           group(20, 0.0) + entities + group(0, "ENDBLK");
}

// ---- reading results ----

struct DxfImporterImported {
    std::unique_ptr<CQB_VemoObject> object;
    std::string failure;
    DxfImportReport report;
};

DxfImporterImported dxf_importer_import_text(const std::string& text, int fixed_units = -1,
                                             const std::wstring& name = L"test") {
    tarnix::operations::register_curve_fitter();
    CQB_VemoObjectImporterDxf importer;
    if (fixed_units >= 0) {
        importer.SetFixedUnits(fixed_units);
    }
    DxfImporterImported result;
    result.object = importer.ImportBytes(text, name, 0);
    result.failure = importer.GetFailureText();
    result.report = importer.GetReport();
    return result;
}

void collect_shapes(const CQB_VemoObject& object, std::vector<const CQB_VemoObject*>& out) {
    if (object.children.empty() && !object.path_list.subPaths.empty()) {
        out.push_back(&object);
    }
    for (const auto& child : object.children) {
        collect_shapes(*child, out);
    }
}

std::vector<const CQB_VemoSubPath*> sub_paths(const CQB_VemoObject& object) {
    std::vector<const CQB_VemoObject*> shapes;
    collect_shapes(object, shapes);
    std::vector<const CQB_VemoSubPath*> out;
    for (const CQB_VemoObject* shape : shapes) {
        for (const auto& s : shape->path_list.subPaths) {
            out.push_back(s.get());
        }
    }
    return out;
}

std::vector<Pt> anchors(const CQB_VemoSubPath& s) {
    std::vector<Pt> out;
    for (const auto& node : s.nodes) {
        if (!node->IsControl()) {
            out.push_back({node->x, node->y});
        }
    }
    return out;
}

int cubic_count(const CQB_VemoSubPath& s) {
    int controls = 0;
    for (const auto& node : s.nodes) {
        controls += node->IsControl() ? 1 : 0;
    }
    return controls / 2;
}

// Every segment as points: lines as their ends, cubics sampled 64 times.
std::vector<Pt> sample(const CQB_VemoSubPath& s) {
    std::vector<Pt> out;
    const auto& n = s.nodes;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i]->IsControl() && i >= 1 && i + 2 < n.size()) {
            const CQB_VemoPathNode& p0 = *n[i - 1];
            const CQB_VemoPathNode& p1 = *n[i];
            const CQB_VemoPathNode& p2 = *n[i + 1];
            const CQB_VemoPathNode& p3 = *n[i + 2];
            for (int k = 1; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x +
                                   t * t * t * p3.x,
                               u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y +
                                   t * t * t * p3.y});
            }
            i += 2;
        } else if (!n[i]->IsControl()) {
            out.push_back({n[i]->x, n[i]->y});
        }
    }
    if (s.closed && !out.empty()) {
        out.push_back(out.front());
    }
    return out;
}

double box_width(const std::vector<const CQB_VemoSubPath*>& paths, bool height) {
    double lo = 1e300, hi = -1e300;
    for (const CQB_VemoSubPath* s : paths) {
        for (const Pt& p : sample(*s)) {
            lo = std::min(lo, height ? p.y : p.x);
            hi = std::max(hi, height ? p.y : p.x);
        }
    }
    return hi - lo;
}

// ---- the table of small drawings ----

TEST(DxfImporter, Bulges) {
    struct Case {
        const char* name;
        double bulge;
        int cubics;
        Pt centre;  // DXF coordinates
    };
    // The chord runs from (0, 0) to (10, 0); the centre lies (1 - b^2) / (4 b) chords to its
    // left. Bulge 0.5 is 106.3 degrees (two pieces), 1 a half circle, 3 is 286.3 degrees.
    const Case cases[] = {
        {"bulge 0.5", 0.5, 2, {5, 3.75}},
        {"bulge 1", 1, 2, {5, 0}},
        {"bulge 3", 3, 4, {5, -80.0 / 12}},
        {"bulge -0.5", -0.5, 2, {5, -3.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got =
            dxf_importer_import_text(drawing(lwpolyline({{0, 0, c.bulge}, {10, 0, 0}}, 0)));
        ASSERT_NE(got.object, nullptr) << got.failure;
        const auto paths = sub_paths(*got.object);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(cubic_count(*paths[0]), c.cubics);
        EXPECT_EQ(paths[0]->nodes.size(), 1u + 3u * c.cubics);
        const CQB_VemoPathNode& last = *paths[0]->nodes.back();
        EXPECT_EQ(last.x, 10);
        EXPECT_EQ(last.y, 0);
        const double r = std::hypot(c.centre.x, c.centre.y);
        // A cubic quarter circle strays 2.7e-4 radii; smaller pieces far less.
        const double tolerance = c.bulge == 0.5 ? 1e-4 : 2.8e-4 * r;
        for (const Pt& p : sample(*paths[0])) {
            // y is turned downwards.
            EXPECT_NEAR(std::hypot(p.x - c.centre.x, -p.y - c.centre.y), r, tolerance);
        }
    }
}

TEST(DxfImporter, ZeroBulgeIsALine) {
    const DxfImporterImported got =
        dxf_importer_import_text(drawing(lwpolyline({{0, 0, 0}, {10, 0, 0}}, 0)));
    ASSERT_NE(got.object, nullptr);
    const auto paths = sub_paths(*got.object);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->nodes.size(), 2u);
    EXPECT_EQ(cubic_count(*paths[0]), 0);
}

TEST(DxfImporter, ClosedFlagAndClosingBulge) {
    struct Case {
        const char* name;
        int flags;
        double last_bulge;
        bool closed;
        int cubics;
    };
    const Case cases[] = {
        {"flags 129", 129, 0, true, 0},
        {"flags 128", 128, 0, false, 0},
        {"closed with a last bulge 0.5", 1, 0.5, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got = dxf_importer_import_text(
            drawing(lwpolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, c.last_bulge}}, c.flags)));
        ASSERT_NE(got.object, nullptr);
        const auto paths = sub_paths(*got.object);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0]->closed != 0, c.closed);
        EXPECT_EQ(cubic_count(*paths[0]), c.cubics);
        if (c.cubics > 0) {
            // The closing arc: centre left of the chord from (10, 10) to (0, 0).
            const double chord = std::hypot(10, 10), off = chord * 0.75 / 2;
            const Pt centre{5 + 10 / chord * off, 5 - 10 / chord * off};
            const double r = std::hypot(10 - centre.x, 10 - centre.y);
            const auto& n = paths[0]->nodes;
            const CQB_VemoPathNode& end = *n.back();
            EXPECT_NEAR(end.x, 0, 1e-9);
            EXPECT_NEAR(end.y, 0, 1e-9);
            const CQB_VemoPathNode& control = *n[n.size() - 2];
            EXPECT_TRUE(control.IsControl());
            EXPECT_GT(std::hypot(control.x - centre.x, -control.y - centre.y), r);
        }
    }
}

TEST(DxfImporter, Splines) {
    // Clamped cubic: its single Bezier piece is its control polygon.
    const DxfImporterImported clamped = dxf_importer_import_text(
        drawing(spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}})));
    ASSERT_NE(clamped.object, nullptr) << clamped.failure;
    const auto paths = sub_paths(*clamped.object);
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<Pt> expected = {{0, 0}, {1, -2}, {3, -2}, {4, 0}};
    ASSERT_EQ(paths[0]->nodes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(paths[0]->nodes[i]->x, expected[i].x, 1e-12);
        EXPECT_NEAR(paths[0]->nodes[i]->y, expected[i].y, 1e-12);
    }

    // A rational circle of radius 10 about (0, 0), refitted within 0.01.
    const double h = std::sqrt(0.5);
    const DxfImporterImported circle = dxf_importer_import_text(drawing(spline(
        2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
        {{10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}, {-10, -10}, {0, -10}, {10, -10}, {10, 0}},
        {1, h, 1, h, 1, h, 1, h, 1})));
    ASSERT_NE(circle.object, nullptr) << circle.failure;
    const auto round = sub_paths(*circle.object);
    ASSERT_EQ(round.size(), 1u);
    for (const Pt& p : sample(*round[0])) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 10, 0.02);
    }

    // Splines the evaluator cannot take are left out and reported.
    const DxfImporterImported bad =
        dxf_importer_import_text(drawing(spline(12, {0, 1}, {{0, 0}, {1, 1}}) + line(0, 0, 1, 0)));
    ASSERT_NE(bad.object, nullptr);
    EXPECT_EQ(bad.report.skipped, 1u);
    ASSERT_EQ(bad.report.notes.size(), 1u);
    EXPECT_EQ(bad.report.notes[0], "SPLINE: degree 12 is outside 1 to 11");
}

TEST(DxfImporter, Units) {
    const std::string square = lwpolyline({{0, 0, 0}, {25.4, 0, 0}, {25.4, 25.4, 0}}, 1);
    const std::string small = lwpolyline({{0, 0, 0}, {0.0254, 0, 0}, {0.0254, 0.0254, 0}}, 1);
    struct Case {
        const char* name;
        std::string text;
        int fixed;
        double size;
    };
    const Case cases[] = {
        {"millimetres", drawing(square, 4), -1, 96},
        {"metres", drawing(small, 6), -1, 96},
        {"unitless", drawing(square, 0), -1, 25.4},
        {"no header code: inches", drawing(lwpolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1), -1),
         -1, 96},
        {"decimetres", drawing(lwpolyline({{0, 0, 0}, {0.254, 0, 0}, {0.254, 0.254, 0}}, 1), 14),
         -1, 96},
        {"fixed millimetres over metres", drawing(square, 6), 4, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got = dxf_importer_import_text(c.text, c.fixed);
        ASSERT_NE(got.object, nullptr) << got.failure;
        const auto paths = sub_paths(*got.object);
        EXPECT_NEAR(box_width(paths, false), c.size, 1e-9);
        EXPECT_NEAR(box_width(paths, true), c.size, 1e-9);
    }
}

TEST(DxfImporter, FourLinesJoinIntoOnePath) {
    const DxfImporterImported got = dxf_importer_import_text(
        drawing(line(0, 0, 10, 0) + line(10, 10, 10, 0) + line(10, 10, 0, 10) + line(0, 10, 0, 0)));
    ASSERT_NE(got.object, nullptr);
    EXPECT_TRUE(got.object->children.empty()) << "one shape, not a layer";
    const auto paths = sub_paths(*got.object);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(anchors(*paths[0]).size(), 5u);
}

// Unitless drawings (one drawing unit one internal unit): ends join only where they coincide
// within a millionth of the drawing's size, and no end moves.
TEST(DxfImporter, JoiningMovesNoEnd) {
    struct Case {
        const char* name;
        std::string entities;
        std::vector<std::vector<Pt>> expected;
    };
    const Case cases[] = {
        {"ends 0.707 apart stay apart", line(0, 0, 8, 15) + line(8.707, 15.707, 20, 20),
         {{{0, 0}, {8, 15}}, {{8.707, 15.707}, {20, 20}}}},
        {"ends that meet join once", line(0, 0, 8, 15) + line(8, 15, 20, 20),
         {{{0, 0}, {8, 15}, {20, 20}}}},
        {"ends a hair apart join, both kept", line(0, 0, 8, 15) + line(8 + 1e-7, 15, 20, 20),
         {{{0, 0}, {8, 15}, {8 + 1e-7, 15}, {20, 20}}}},
        {"reversed, a hair apart", line(8 + 1e-7, 15, 20, 20) + line(30, 0, 8, 15),
         {{{30, 0}, {8, 15}, {8 + 1e-7, 15}, {20, 20}}}},
        {"ends a thousandth apart in a drawing of 20 stay apart",
         line(0, 0, 8, 15) + line(8.001, 15, 20, 20), {{{0, 0}, {8, 15}}, {{8.001, 15}, {20, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got = dxf_importer_import_text(drawing(c.entities, 0));
        ASSERT_NE(got.object, nullptr) << got.failure;
        const auto paths = sub_paths(*got.object);
        ASSERT_EQ(paths.size(), c.expected.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::vector<Pt> points = anchors(*paths[i]);
            ASSERT_EQ(points.size(), c.expected[i].size()) << i;
            for (std::size_t k = 0; k < points.size(); ++k) {
                // y is turned downwards.
                EXPECT_DOUBLE_EQ(points[k].x, c.expected[i][k].x) << i << " " << k;
                EXPECT_DOUBLE_EQ(-points[k].y, c.expected[i][k].y) << i << " " << k;
            }
        }
    }
    // Two polylines that meet at both ends close, with a segment across each hair's gap.
    const DxfImporterImported loop = dxf_importer_import_text(
        drawing(lwpolyline({{5, 5, 0}, {15, 5, 0}, {15, 15, 0}}, 0) +
                    lwpolyline({{5 + 1e-7, 5, 0}, {5, 15, 0}, {15, 15 + 1e-7, 0}}, 0),
                0));
    ASSERT_NE(loop.object, nullptr);
    const auto paths = sub_paths(*loop.object);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0]->closed);
    const std::vector<Pt> points = anchors(*paths[0]);
    const std::vector<Pt> expected = {{5, 5},  {15, 5},        {15, 15},     {15, 15 + 1e-7},
                                      {5, 15}, {5 + 1e-7, 5},  {5, 5}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_DOUBLE_EQ(points[k].x, expected[k].x) << k;
        EXPECT_DOUBLE_EQ(-points[k].y, expected[k].y) << k;
    }
}

TEST(DxfImporter, OneEntityOrNone) {
    const DxfImporterImported one =
        dxf_importer_import_text(drawing(line(0, 10, 5, 10), 1), -1, L"drawing");
    ASSERT_NE(one.object, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectShape*>(one.object.get()), nullptr);
    EXPECT_TRUE(one.object->name.Equals(L"drawing", true));
    // y = 10 inches ends at -960.
    const auto paths = sub_paths(*one.object);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->nodes[0]->y, -960);
    EXPECT_EQ(paths[0]->nodes[1]->x, 480);

    const DxfImporterImported none = dxf_importer_import_text(drawing(""), -1, L"empty");
    ASSERT_NE(none.object, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectGroupFolder*>(none.object.get()), nullptr);
    EXPECT_TRUE(none.object->children.empty());
    EXPECT_TRUE(none.object->name.Equals(L"empty", true));
}

TEST(DxfImporter, InsertsPlaceScaleAndTurnTheirBlock) {
    const std::string blocks = block("B", line(1, 0, 2, 0));
    const Pt places[] = {{100, 0}, {0, 50}, {-20, -20}};
    std::string entities;
    for (const Pt& p : places) {
        entities += insert("B", p.x, p.y, 2, 90);
    }
    const DxfImporterImported got = dxf_importer_import_text(drawing(entities, 0, blocks));
    ASSERT_NE(got.object, nullptr) << got.failure;
    ASSERT_EQ(got.object->children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto paths = sub_paths(*got.object->children[i]);
        ASSERT_EQ(paths.size(), 1u);
        const std::vector<Pt> ends = anchors(*paths[0]);
        ASSERT_EQ(ends.size(), 2u);
        // (1, 0) scaled by 2 and turned a quarter: (0, 2); (2, 0) becomes (0, 4).
        EXPECT_NEAR(ends[0].x, places[i].x, 1e-9);
        EXPECT_NEAR(-ends[0].y, places[i].y + 2, 1e-9);
        EXPECT_NEAR(ends[1].x, places[i].x, 1e-9);
        EXPECT_NEAR(-ends[1].y, places[i].y + 4, 1e-9);
    }
}

TEST(DxfImporter, ABlockInsertingItselfIsExpandedOnce) {
    const std::string blocks = block("A", line(0, 0, 1, 0) + insert("A", 5, 0));
    const DxfImporterImported got = dxf_importer_import_text(drawing(insert("A", 0, 0), 0, blocks));
    ASSERT_NE(got.object, nullptr) << got.failure;
    EXPECT_EQ(sub_paths(*got.object).size(), 1u);
    EXPECT_EQ(got.report.skipped, 1u);
}

TEST(DxfImporter, NestingStopsSixteenBlocksDeep) {
    // B0 holds a line and inserts B1, ... B19 holds a line only.
    std::string blocks;
    for (int i = 0; i < 20; ++i) {
        std::string inside = line(0, i, 1, i);
        if (i + 1 < 20) {
            inside += insert("B" + std::to_string(i + 1), 0, 0);
        }
        blocks += block("B" + std::to_string(i), inside);
    }
    const DxfImporterImported got =
        dxf_importer_import_text(drawing(insert("B0", 0, 0), 0, blocks));
    ASSERT_NE(got.object, nullptr) << got.failure;
    EXPECT_EQ(sub_paths(*got.object).size(), 16u);
    EXPECT_EQ(got.report.skipped, 1u);
}

TEST(DxfImporter, Arcs) {
    struct Case {
        const char* name;
        double start, end;  // degrees
        int cubics;
        double sweep;  // radians
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"0 to 90", 0, 90, 8, pi / 2},
        {"end angle 0 runs to 2 pi", 0, 0, 32, 2 * pi},
        {"90 to 0", 90, 0, 24, 1.5 * pi},
        {"across 0", 300, 30, 8, pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got =
            dxf_importer_import_text(drawing(arc(0, 0, 10, c.start, c.end)));
        ASSERT_NE(got.object, nullptr);
        const auto paths = sub_paths(*got.object);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(cubic_count(*paths[0]), c.cubics);
        const double a0 = c.start * pi / 180, a1 = a0 + c.sweep;
        const CQB_VemoPathNode& first = *paths[0]->nodes.front();
        const CQB_VemoPathNode& last = *paths[0]->nodes.back();
        EXPECT_NEAR(first.x, 10 * std::cos(a0), 1e-9);
        EXPECT_NEAR(-first.y, 10 * std::sin(a0), 1e-9);
        EXPECT_NEAR(last.x, 10 * std::cos(a1), 1e-9);
        EXPECT_NEAR(-last.y, 10 * std::sin(a1), 1e-9);
        for (const Pt& p : sample(*paths[0])) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-5);
        }
    }
}

TEST(DxfImporter, Ellipses) {
    const std::string full = group(0, "ELLIPSE") + group(10, 0.0) + group(20, 0.0) +
                             group(11, 10.0) + group(21, 0.0) + group(40, 0.5) +
                             group(41, 0.0) + group(42, 2 * std::numbers::pi);
    const DxfImporterImported got = dxf_importer_import_text(drawing(full));
    ASSERT_NE(got.object, nullptr);
    const auto paths = sub_paths(*got.object);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0]->closed);
    EXPECT_NEAR(box_width(paths, false), 20, 1e-3);
    EXPECT_NEAR(box_width(paths, true), 10, 1e-3);
    for (const Pt& p : sample(*paths[0])) {
        EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 25, 1, 1e-3);
    }
    // The half from parameter 0 to pi along a major axis pointing up: x from 0 to -5 and back.
    const std::string half = group(0, "ELLIPSE") + group(10, 0.0) + group(20, 0.0) +
                             group(11, 0.0) + group(21, 10.0) + group(40, 0.5) +
                             group(41, 0.0) + group(42, std::numbers::pi);
    const DxfImporterImported arc_got = dxf_importer_import_text(drawing(half));
    ASSERT_NE(arc_got.object, nullptr);
    const auto arc_paths = sub_paths(*arc_got.object);
    ASSERT_EQ(arc_paths.size(), 1u);
    EXPECT_FALSE(arc_paths[0]->closed);
    EXPECT_NEAR(arc_paths[0]->nodes.front()->y, -10, 1e-9);
    EXPECT_NEAR(arc_paths[0]->nodes.back()->y, 10, 1e-9);
    EXPECT_NEAR(box_width(arc_paths, false), 5, 1e-3);
}

TEST(DxfImporter, TextsImportNothingAndAreCounted) {
    const std::string texts = group(0, "TEXT") + group(10, 0.0) + group(20, 0.0) +
                              group(40, 2.0) + group(1, "Hello") + group(0, "MTEXT") +
                              group(10, 0.0) + group(20, 5.0) + group(40, 2.0) +
                              group(1, "World");
    const DxfImporterImported got = dxf_importer_import_text(drawing(texts));
    ASSERT_NE(got.object, nullptr);
    EXPECT_TRUE(got.object->children.empty());
    EXPECT_EQ(got.report.texts, 2u);
}

TEST(DxfImporter, RefusalsAndLimits) {
    struct Case {
        const char* name;
        std::string text;
        const char* failure;
    };
    const Case cases[] = {
        {"an array too large",
         drawing(insert("B", 0, 0, 1, 0, 200, 200), 0, block("B", line(0, 0, 1, 0))),
         "INSERT of \"B\" asks for 40000 copies (at most 10000)"},
        {"a point too far out", drawing(line(0, 0, 1e15, 0), 1),
         "a point lies too far out once units and inserts are applied"},
        {"a malformed file", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n0\nENDSEC\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImporterImported got = dxf_importer_import_text(c.text);
        EXPECT_EQ(got.object, nullptr);
        if (c.failure) {
            EXPECT_EQ(got.failure, c.failure);
        } else {
            EXPECT_EQ(got.failure.rfind("line ", 0), 0u) << got.failure;
        }
    }
}

TEST(DxfImporter, FilesAreNamedAfterThemAndDwgIsRefused) {
    const std::string dir = ::testing::TempDir();
    std::ofstream(dir + "one line.dxf") << drawing(line(0, 0, 1, 0));
    std::ofstream(dir + "old.DWG") << "AC1015";
    CQB_VemoObjectImporterDxf importer;
    CQB_WString path;
    path.SetUtf8((dir + "one line.dxf").c_str());
    auto got = importer.ImportFile(CQB_FilePath(path.c_str()), 0);
    ASSERT_NE(got, nullptr) << importer.GetFailureText();
    EXPECT_TRUE(got->name.Equals(L"one line.dxf", true));
    path.SetUtf8((dir + "old.DWG").c_str());
    EXPECT_EQ(importer.ImportFile(CQB_FilePath(path.c_str()), 0), nullptr);
    EXPECT_EQ(importer.GetFailureText(),
              "DWG drawings are not supported: save the drawing as DXF and import that file");
}

TEST(DxfImporter, FuzzSeedsImport) {
    const std::string dir = std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/dxf_reader/";
    for (const char* seed : {"import_bulges.dxf", "import_curves.dxf", "import_inserts.dxf",
                             "import_splines.dxf"}) {
        SCOPED_TRACE(seed);
        std::ifstream in(dir + seed, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        const DxfImporterImported got = dxf_importer_import_text(text);
        ASSERT_NE(got.object, nullptr) << got.failure;
        EXPECT_FALSE(sub_paths(*got.object).empty());
    }
}

// ---- against ezdxf ----

double segment_distance(const Pt& p, const Pt& a, const Pt& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The furthest any point of `from` lies from the polylines `to`.
double directed(const std::vector<std::vector<Pt>>& from, const std::vector<std::vector<Pt>>& to,
                Pt* worst) {
    double far = 0;
    for (const auto& line_from : from) {
        for (const Pt& p : line_from) {
            double near = 1e300;
            for (const auto& line_to : to) {
                if (line_to.size() == 1) {
                    near = std::min(near, std::hypot(p.x - line_to[0].x, p.y - line_to[0].y));
                }
                for (std::size_t i = 1; i < line_to.size(); ++i) {
                    near = std::min(near, segment_distance(p, line_to[i - 1], line_to[i]));
                }
            }
            if (near > far) {
                far = near;
                *worst = p;
            }
        }
    }
    return far;
}

TEST(DxfImporterReference, EveryFixtureDrawsWhatEzdxfDraws) {
    const char* fixtures[] = {"basic",  "lwpolylines", "polylines", "splines", "ellipses",
                              "blocks", "drawing",     "drawing_binary", "r12", "mirrored"};
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::string file = kDataDir + fixture + ".dxf";
        FILE* pipe =
            popen(("/usr/bin/python3 '" + kDataDir + "ezdxf_paths.py' '" + file + "'").c_str(),
                  "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
            out.append(buffer, n);
        }
        ASSERT_EQ(pclose(pipe), 0) << "python3-ezdxf (deps/apt) is missing or failed";
        std::istringstream in(out);
        in.imbue(std::locale::classic());
        int units = 0;
        in >> units;
        std::vector<std::vector<Pt>> reference;
        std::string text;
        std::getline(in, text);
        while (std::getline(in, text)) {
            std::istringstream numbers(text);
            numbers.imbue(std::locale::classic());
            std::vector<Pt> points;
            Pt p;
            while (numbers >> p.x >> p.y) {
                points.push_back(p);
            }
            reference.push_back(points);
        }
        ASSERT_FALSE(reference.empty());

        tarnix::operations::register_curve_fitter();
        CQB_VemoObjectImporterDxf importer;
        CQB_WString path;
        path.SetUtf8(file.c_str());
        auto got = importer.ImportFile(CQB_FilePath(path.c_str()), 0);
        ASSERT_NE(got, nullptr) << importer.GetFailureText();
        const double factor = tarnix::formats::dxf_units_factor(units) > 0
                                  ? tarnix::formats::dxf_units_factor(units)
                                  : 1;
        std::vector<const CQB_VemoObject*> shapes;
        collect_shapes(*got, shapes);
        std::vector<std::vector<Pt>> ours;
        for (const CQB_VemoObject* shape : shapes) {
            if (shape->fill_type == kFillColor && shape->stroke_type == kStrokeNone) {
                continue;  // leader arrowheads: ezdxf draws none
            }
            for (const auto& s : shape->path_list.subPaths) {
                std::vector<Pt> points = sample(*s);
                for (Pt& p : points) {
                    p = {p.x / factor, -p.y / factor};
                }
                ours.push_back(points);
            }
        }
        Pt worst{};
        EXPECT_LE(directed(ours, reference, &worst), 0.02)
            << "ours at " << worst.x << ", " << worst.y;
        EXPECT_LE(directed(reference, ours, &worst), 0.02)
            << "ezdxf's at " << worst.x << ", " << worst.y;
    }
}

}  // namespace
