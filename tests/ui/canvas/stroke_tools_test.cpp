// The brush, the freehand pencil and the eraser through the canvas harness with real mouse and
// key input: the placed paths measured by their area, the pencil's track as the fitter gets it,
// the eraser's cuts with their undo step, the outline preview, the size cap on a huge eraser, and
// the traced dab raster against the potrace command line.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/fills/picture_services.h"
#include "document/objects/freehand.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/object_booleans.h"
#include "document/page/page.h"
#include "geometry/path/sub_path.h"
#include "imaging/import/picture_services.h"
#include "operations/clipper_adapter.h"
#include "operations/eraser_booleans.h"
#include "operations/freehand_fit.h"
#include "platform/win/win_defs.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/support/resident_memory.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/inch_units.h"
#include "tests/ui/tool_point.h"
#include "ui/canvas/tools/stroke_tools.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using ::win::VK_ESCAPE;
using tarnix::operations::testing::area_of;

// The area through the polygon clipping adapter with its even flattening (steps of 0.4 units
// along the curves): the default flattening cuts chords up to 0.4 units inside a curve, which
// alone takes 2.5 % off a 0.25 in disc.
double fine_area_of(CQB_VemoObject* object) {
    tarnix::operations::IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    options.evenFlattening = 1;
    ClipperConvertObject(object, &closed, &open, options);
    tarnix::operations::IntPolygons simple;
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const auto& polygon : simple) {
        area += ClipperLib::Area(polygon);
    }
    constexpr double scale = tarnix::operations::kPolygonScale;
    return std::fabs(area) / (scale * scale);
}

constexpr double kSquareInch = kInchUnits * kInchUnits;
constexpr int kPencil = 14;
constexpr int kBrush = 16;
constexpr int kEraser = 17;

using Names = std::vector<std::string>;

// Records what the fitter is given and answers the points as a polyline.
class RecordingFitter : public tarnix::document::FreehandFitter {
public:
    std::unique_ptr<CQB_VemoSubPath> Fit(const std::vector<CQB_Point<double>>& points,
                                         double error) override {
        calls.push_back({points, error});
        auto sub = std::make_unique<CQB_VemoSubPath>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0) {
                sub->MoveTo(points[i].x, points[i].y);
            } else {
                sub->LineTo(points[i].x, points[i].y);
            }
        }
        return sub;
    }
    struct Call {
        std::vector<CQB_Point<double>> points;
        double error;
    };
    std::vector<Call> calls;
};

// Passes rasters on to the installed tracer, keeping their sizes and, when asked, the last one.
class RecordingTracer : public tarnix::document::DabTracer {
public:
    explicit RecordingTracer(tarnix::document::DabTracer* real) : real_(real) {}
    std::unique_ptr<CQB_VemoObject> Trace(const std::uint8_t* pixels, int width, int height,
                                          int stride) override {
        sizes.push_back({width, height});
        if (keep_raster) {
            raster.assign(pixels, pixels + static_cast<std::size_t>(stride) * height);
            raster_stride = stride;
        }
        return real_->Trace(pixels, width, height, stride);
    }
    struct Size {
        int width, height;
    };
    std::vector<Size> sizes;
    bool keep_raster = false;
    std::vector<std::uint8_t> raster;
    int raster_stride = 0;

private:
    tarnix::document::DabTracer* real_;
};

class StrokeTools : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tarnix::operations::install_freehand_fitter();
        tarnix::imaging::install_picture_services(nullptr);
        tarnix::operations::register_eraser_booleans();
        CQB_AppSettings& s = GetAppSettings();
        s.brush_shape = 0;
        s.brush_thick = 0.25;
        s.freehand_smooth = 20.0;
        s.erase_shape = 0;
        s.erase_thick = 0.25;
        s.erase_keep_closed = true;
        s.erase_tool_flag = false;
        harness_->focus();
    }
    void TearDown() override {
        tarnix::document::set_object_booleans(nullptr);
        tarnix::document::set_dab_tracer(nullptr);
        tarnix::document::set_freehand_fitter(nullptr);
        CanvasToolTest::TearDown();
    }

    POINT client(Point p) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(p.x, p.y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void choose(int tool_id) {
        canvas().SetTool(tool_id, true);
        workspace().document().tool_data.tool_kind = tool_id;
    }
    // Pressed at the first point, moved through the others; released at the last unless held.
    void stroke(int tool_id, const std::vector<Point>& points, bool release = true) {
        choose(tool_id);
        harness_->advance(2000);
        harness_->press(client(points.front()));
        for (std::size_t i = 1; i < points.size(); ++i) {
            harness_->move(client(points[i]));
        }
        if (release) {
            harness_->release(client(points.back()));
        }
    }
    // A straight stroke from `a` to `b` in steps of about a tenth of an inch.
    void line_stroke(int tool_id, Point a, Point b, bool release = true) {
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * 10));
        std::vector<Point> points;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        stroke(tool_id, points, release);
    }
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> leaves;
        page().GetRoot()->CollectLeaves(leaves, 0);
        std::erase_if(leaves, [](CQB_VemoObject* o) { return o->IsContainer(); });
        return leaves;
    }
    double placed_area() {
        double area = 0;
        for (CQB_VemoObject* leaf : placed()) {
            area += area_of(leaf);
        }
        return area;
    }
    // Every layer deleted and the history emptied.
    void clear_page() {
        page().ResetSelection(true);
        page().DeleteObjects(nullptr, nullptr);
        workspace().document().GetUndoManager().Clear();
        workspace().calls.clear();
    }
    // A square of side `side` inches at (x, y), placed without an undo step.
    CQB_VemoObject* add_square(double x, double y, double side) {
        auto shape = tarnix::operations::testing::square_shape(
            x * kInchUnits, y * kInchUnits, (x + side) * kInchUnits, (y + side) * kInchUnits);
        CQB_VemoObject* raw = shape.get();
        if (!workspace().AddObjectToPage(shape.get(), 0x80, 0, 0)) {
            ADD_FAILURE() << "the square was not placed";
            return nullptr;
        }
        (void)shape.release();
        return raw;
    }
};

// The brush: a click lays one dab, a stroke the swept area. Expected areas are the union of the
// dabs worked out by hand: a round brush sweeps a band with half discs at its ends. Thin bands
// are the hard case for the tracer (it may set a long edge half a pixel inside), and wide and
// slanted ones are held to the same 1 %.
TEST_F(StrokeTools, TheBrushPlacesTheSweptAreaAsOneStep) {
    struct Case {
        int shape;
        double thickness;
        Point from, to;
        double area;  // square inches
        double width, height;
        double tolerance;  // fraction of the area
    };
    const double r = 0.125;
    const Case cases[] = {
        {0, 0.25, {2, 2}, {2, 2}, std::numbers::pi * r * r, 0.25, 0.25, 0.01},
        {1, 0.25, {2, 2}, {2, 2}, 0.0625, 0.25, 0.25, 0.01},
        {1, 0.5, {1, 2}, {4, 2}, 3.5 * 0.5, 3.5, 0.5, 0.01},
        {0, 0.25, {1, 2}, {4, 2}, 3 * 0.25 + std::numbers::pi * r * r, 3.25, 0.25, 0.01},
        {0, 0.25, {1, 1}, {3, 3}, 2 * std::numbers::sqrt2 * 0.25 + std::numbers::pi * r * r,
         2.25, 2.25, 0.01},
        {0, 2, {2, 5}, {6, 5}, 4 * 2 + std::numbers::pi, 6, 2, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << c.shape << " from " << c.from.x);
        GetAppSettings().brush_shape = c.shape;
        GetAppSettings().brush_thick = c.thickness;
        line_stroke(kBrush, c.from, c.to);
        const std::vector<CQB_VemoObject*> all = placed();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(fine_area_of(all[0]) / kSquareInch, c.area, c.area * c.tolerance);
        const auto& box = all[0]->GetBounds();
        EXPECT_NEAR((box.x2 - box.x1) / kInchUnits, c.width, 0.03);
        EXPECT_NEAR((box.y2 - box.y1) / kInchUnits, c.height, 0.03);
        EXPECT_EQ(workspace().history(), Names{"Add shape"});
        ASSERT_EQ(page().selection.objects.size(), 1u);
        EXPECT_EQ(page().selection.objects[0], all[0]);
        EXPECT_EQ(canvas().captureMode, 0);
        EXPECT_EQ(canvas().strokeObject, nullptr);
        clear_page();
    }
}

// The pencil's smoothing reaches the fitter, a negative one as 0.
TEST_F(StrokeTools, ThePencilFitsWithTheSmoothingSetting) {
    RecordingFitter fitter;
    tarnix::document::set_freehand_fitter(&fitter);
    struct Case {
        double smoothing;
        double tolerance;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{20, 20}, Case{5.5, 5.5}}) {
        SCOPED_TRACE(c.smoothing);
        GetAppSettings().freehand_smooth = c.smoothing;
        fitter.calls.clear();
        stroke(kPencil, {{1, 1}, {1.5, 1.5}, {2, 1}, {2.5, 1.5}});
        ASSERT_EQ(fitter.calls.size(), 1u);
        EXPECT_EQ(fitter.calls[0].error, c.tolerance);
        const std::vector<CQB_VemoObject*> all = placed();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]->path_list.subPaths.size(), 1u);
        EXPECT_FALSE(all[0]->path_list.subPaths[0]->closed) << "an open path";
        EXPECT_EQ(workspace().history(), Names{"Add shape"});
        clear_page();
    }
}

// Douglas-Peucker with a tolerance of one unit: at zoom 2 a pixel is half a unit, so a point one
// pixel off the chord goes and one four pixels off stays.
TEST_F(StrokeTools, PencilPointsNearTheChordAreDroppedBeforeFitting) {
    RecordingFitter fitter;
    tarnix::document::set_freehand_fitter(&fitter);
    canvas().SetZoom(2, false);
    struct Case {
        int off_chord;  // pixels
        std::size_t fitted_points;
    };
    for (const Case& c : {Case{1, 4}, Case{4, 5}}) {
        SCOPED_TRACE(c.off_chord);
        fitter.calls.clear();
        choose(kPencil);
        harness_->advance(2000);
        harness_->press(POINT{100, 100});
        for (POINT p : {POINT{150, 100 + c.off_chord}, POINT{200, 100}, POINT{250, 140},
                        POINT{300, 100}}) {
            harness_->move(p);
        }
        harness_->release(POINT{300, 100});
        ASSERT_EQ(fitter.calls.size(), 1u);
        EXPECT_EQ(fitter.calls[0].points.size(), c.fitted_points);
        clear_page();
    }
}

// Esc in the middle of a stroke keeps it, as a release does.
TEST_F(StrokeTools, EscapeKeepsTheStroke) {
    struct Case {
        int tool;
        const char* step;
    };
    for (const Case& c : {Case{kPencil, "Add shape"}, Case{kBrush, "Add shape"},
                          Case{kEraser, "Erase"}}) {
        SCOPED_TRACE(c.tool);
        if (c.tool == kEraser) {
            add_square(1, 1, 2);
        }
        stroke(c.tool, {{0.5, 2}, {1.5, 2.2}, {2.5, 1.8}, {3.5, 2}}, false);
        ASSERT_EQ(canvas().captureMode, kDragBrush);
        // The press took the keyboard focus away: the canvas's key handler hears Esc directly.
        canvas().KeyDown(VK_ESCAPE);
        EXPECT_EQ(canvas().captureMode, 0);
        EXPECT_EQ(canvas().strokeObject, nullptr);
        EXPECT_EQ(workspace().history(), Names{c.step});
        EXPECT_FALSE(placed().empty());
        harness_->release(client({3.5, 2}));
        EXPECT_EQ(workspace().history(), Names{c.step}) << "the release after Esc adds nothing";
        clear_page();
    }
}

TEST_F(StrokeTools, AnEraserStrokeOverNothingLeavesTheHistoryAlone) {
    CQB_VemoObject* square = add_square(1, 1, 1);
    ASSERT_TRUE(square);
    line_stroke(kEraser, {5, 5}, {7, 5});
    EXPECT_TRUE(workspace().history().empty());
    EXPECT_EQ(placed(), std::vector<CQB_VemoObject*>{square});
    EXPECT_NEAR(area_of(square) / kSquareInch, 1, 1e-9);
}

// A band 0.5 in high across a 2 in square: the normal eraser takes it out, the inverse one keeps
// only it. Undo brings the whole square back.
TEST_F(StrokeTools, TheEraserCutsTheSweptBand) {
    struct Case {
        bool inverse;
        double area;  // square inches
    };
    for (const Case& c : {Case{false, 4 - 2 * 0.5}, Case{true, 2 * 0.5}}) {
        SCOPED_TRACE(c.inverse);
        GetAppSettings().erase_tool_flag = c.inverse;
        GetAppSettings().erase_shape = 1;
        GetAppSettings().erase_thick = 0.5;
        ASSERT_TRUE(add_square(1, 1, 2));
        workspace().calls.clear();
        line_stroke(kEraser, {0.5, 2}, {3.5, 2});
        EXPECT_NEAR(placed_area() / kSquareInch, c.area, c.area * 0.01);
        EXPECT_EQ(workspace().history(), Names{"Erase"});
        EXPECT_TRUE(page().selection.objects.empty());
        EXPECT_GE(workspace().count("RefreshLayersPanel 0"), 1);
        workspace().OnEditUndo();
        EXPECT_NEAR(placed_area() / kSquareInch, 4, 0.04) << "undo restores the square";
        clear_page();
    }
}

// Without "Keep closed paths" a closed outline is cut as a line and left open where it was
// erased; with it the pieces stay closed.
TEST_F(StrokeTools, KeepClosedPathsDecidesWhetherOutlinesOpen) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        GetAppSettings().erase_keep_closed = keep;
        ASSERT_TRUE(add_square(1, 1, 2));
        line_stroke(kEraser, {0.5, 2}, {3.5, 2});
        int open = 0;
        int closed = 0;
        for (CQB_VemoObject* leaf : placed()) {
            for (const auto& sub : leaf->path_list.subPaths) {
                (sub->closed ? closed : open) += 1;
            }
        }
        if (keep) {
            EXPECT_EQ(open, 0);
            EXPECT_GE(closed, 2);
        } else {
            EXPECT_GE(open, 2) << "the outline opened where the band crossed it";
            EXPECT_EQ(closed, 0);
        }
        EXPECT_EQ(workspace().history(), Names{"Erase"});
        clear_page();
    }
}

// A 99,999 in eraser is the mat's larger side; its raster keeps within 16 million pixels and
// every dab shows in the result.
TEST_F(StrokeTools, AHugeEraserIsCappedAndItsRasterBounded) {
    RecordingTracer tracer(tarnix::document::dab_tracer());
    tarnix::document::set_dab_tracer(&tracer);
    GetAppSettings().erase_thick = 99999;
    GetAppSettings().erase_shape = 1;
    GetAppSettings().erase_tool_flag = true;
    const double mat = std::max(canvas().matWidth, canvas().matHeight);
    ASSERT_TRUE(add_square(2, 2, 4));
    PeakResidentGrowth memory;
    line_stroke(kEraser, {3, 3}, {5, 5}, false);
    auto* tool = dynamic_cast<CQB_VemoToolUI_Erase*>(canvas().activeTool);
    ASSERT_TRUE(tool && tool->Stroke());
    EXPECT_DOUBLE_EQ(tool->Stroke()->dab_size, mat * kInchUnits);
    harness_->release(client({5, 5}));
    ASSERT_EQ(tracer.sizes.size(), 1u);
    EXPECT_LE(double(tracer.sizes[0].width) * tracer.sizes[0].height, 16e6);
    EXPECT_LT(memory.Growth(), 200ll << 20);
    // The square lies wholly inside the swept area: inverse keeps all of it.
    EXPECT_NEAR(placed_area() / kSquareInch, 16, 16 * 0.01);
    EXPECT_EQ(workspace().history(), Names{"Erase"});
}

// A stroke whose raster is coarser than a unit: a 24 in square brush along 200 in is painted at
// about half a pixel per unit and still gives the whole band.
TEST_F(StrokeTools, ALongWideStrokeIsTracedCoarserWithoutLosingDabs) {
    RecordingTracer tracer(tarnix::document::dab_tracer());
    tarnix::document::set_dab_tracer(&tracer);
    CQB_VemoObjectShapeFreehandBrush brush;
    ASSERT_TRUE(brush.SetBrush(1, 24));
    for (int i = 0; i <= 200; ++i) {
        brush.AddPoint(i, 0);
    }
    CQB_DrawContext none;
    brush.DrawStroke(none);
    std::unique_ptr<CQB_VemoObjectShape> shape = brush.BuildShape();
    ASSERT_TRUE(shape);
    ASSERT_EQ(tracer.sizes.size(), 1u);
    EXPECT_LE(double(tracer.sizes[0].width) * tracer.sizes[0].height, 16e6);
    EXPECT_LT(tracer.sizes[0].width, 224 * kInchUnits) << "coarser than one pixel per unit";
    EXPECT_NEAR(area_of(shape.get()) / kSquareInch, 224 * 24, 224 * 24 * 0.01);
    const auto& box = shape->GetBounds();
    EXPECT_NEAR(box.x1 / kInchUnits, -12, 0.1);
    EXPECT_NEAR(box.x2 / kInchUnits, 212, 0.1);

    // Dabs too small for any raster that large are refused, not truncated.
    CQB_VemoObjectShapeFreehandBrush thin;
    ASSERT_TRUE(thin.SetBrush(1, 0.01));
    thin.AddPoint(0, 0);
    thin.AddPoint(99999, 99999);
    thin.DrawStroke(none);
    EXPECT_FALSE(thin.BuildShape());
    EXPECT_TRUE(thin.raster_refused);
}

// No button held: the outline follows the pointer and the area it left comes back from the node
// layer. Choosing another tool takes the outline away with the tool that drew it, and the tool
// keeps no saved area that a later hover would put back.
TEST_F(StrokeTools, TheOutlineFollowsThePointer) {
    for (int tool : {kBrush, kEraser}) {
        SCOPED_TRACE(tool);
        choose(tool);
        harness_->move(client({4, 4}));
        cairo_surface_t* screen = harness_->screen_buffer();
        ASSERT_TRUE(screen);
        const POINT edge = client({2.125, 2});
        const std::uint32_t before = CanvasHarness::pixel(screen, edge.x, edge.y);
        harness_->move(client({2, 2}));
        auto* brush = dynamic_cast<CQB_VemoToolUI_DrawBrush*>(canvas().activeTool);
        ASSERT_TRUE(brush);
        const double half = 0.75 * 0.25 + 0.1;
        EXPECT_NEAR(brush->outlineArea[0], 2 - half, 0.02);
        EXPECT_NEAR(brush->outlineArea[3], 2 + half, 0.02);
        const std::uint32_t outlined = CanvasHarness::pixel(screen, edge.x, edge.y);
        EXPECT_NE(outlined, before) << "the outline's edge";
        EXPECT_LT(outlined & 0xFF, before & 0xFF) << "darker";
        harness_->move(client({4, 4}));
        EXPECT_EQ(CanvasHarness::pixel(screen, edge.x, edge.y), before) << "restored";
        harness_->move(client({2, 2}));
        choose(kPencil);
        EXPECT_EQ(CanvasHarness::pixel(screen, edge.x, edge.y), before) << "gone with the tool";
        for (double v : brush->outlineArea) {
            EXPECT_EQ(v, 0) << "nothing saved any more";
        }
        EXPECT_TRUE(workspace().history().empty());
    }
}

// A brush stroke still held when another tool is chosen is kept, as on release.
TEST_F(StrokeTools, AnotherToolKeepsAHeldStroke) {
    line_stroke(kBrush, {1, 2}, {3, 2}, false);
    choose(kPencil);
    EXPECT_EQ(canvas().captureMode, 0);
    EXPECT_EQ(canvas().strokeObject, nullptr);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(workspace().history(), Names{"Add shape"});
    harness_->release(client({3, 2}));
    EXPECT_EQ(workspace().history(), Names{"Add shape"}) << "the release adds nothing";
}

// The reference tracer: the same dab raster written as PBM and traced by the potrace program
// (Debian potrace) covers the same area as the stroke's own tracing.
double ring_area(const std::vector<std::pair<double, double>>& ring) {
    double twice = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        twice += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
    }
    return std::fabs(twice) / 2;
}

// The filled area of potrace's GeoJSON: each polygon's first ring less its holes.
double geojson_area(const std::string& text) {
    double area = 0;
    std::size_t at = 0;
    while ((at = text.find("\"coordinates\"", at)) != std::string::npos) {
        at = text.find('[', at);
        int depth = 0;
        int ring_index = 0;
        std::vector<std::pair<double, double>> ring;
        for (; at < text.size(); ++at) {
            const char ch = text[at];
            if (ch == '[') {
                ++depth;
                if (depth == 3) {
                    double x = 0, y = 0;
                    if (std::sscanf(text.c_str() + at + 1, "%lf , %lf", &x, &y) == 2) {
                        ring.push_back({x, y});
                    }
                }
            } else if (ch == ']') {
                if (depth == 2) {
                    area += (ring_index++ == 0 ? 1 : -1) * ring_area(ring);
                    ring.clear();
                }
                if (--depth == 0) {
                    break;
                }
            }
        }
    }
    return area;
}

TEST_F(StrokeTools, PotraceTracesTheSameAreaFromTheDabRaster) {
    ASSERT_EQ(std::system("command -v potrace >/dev/null"), 0) << "potrace is needed";
    RecordingTracer tracer(tarnix::document::dab_tracer());
    tracer.keep_raster = true;
    tarnix::document::set_dab_tracer(&tracer);
    GetAppSettings().brush_thick = 0.3;
    stroke(kBrush, {{1, 1}, {1.5, 1.6}, {2.2, 1.9}, {3, 1.2}, {3.4, 2.5}});
    const std::vector<CQB_VemoObject*> all = placed();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(tracer.sizes.size(), 1u);
    const int width = tracer.sizes[0].width, height = tracer.sizes[0].height;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarnix-potrace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path pbm = folder / "dabs.pbm";
    const std::filesystem::path json = folder / "dabs.json";
    {
        std::ofstream out(pbm, std::ios::binary);
        out << "P4\n" << width << " " << height << "\n";
        const int row_bytes = (width + 7) / 8;
        std::vector<unsigned char> row(row_bytes);
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x) {
                if (tracer.raster[static_cast<std::size_t>(y) * tracer.raster_stride + x] != 0) {
                    row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                }
            }
            out.write(reinterpret_cast<const char*>(row.data()), row_bytes);
        }
    }
    const std::string command =
        "potrace -b geojson -o '" + json.string() + "' '" + pbm.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    // potrace answers in raster pixels; a dab this thin is painted 128 pixels across.
    const double scale = 128 / (0.3 * kInchUnits);
    const double reference = geojson_area(text.str()) / (scale * scale);
    std::filesystem::remove_all(folder);
    ASSERT_GT(reference, 0);
    EXPECT_NEAR(fine_area_of(all[0]), reference, reference * 0.01);
}

TEST(StrokeThickness, IsCappedAtTheMatsLargerSide) {
    struct Case {
        double inches, width, height, expected;
    };
    const Case cases[] = {
        {0.25, 12, 12, 0.25}, {99999, 12, 24, 24}, {30, 24, 12, 24}, {12, 12, 12, 12},
        {5, 0, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::capped_stroke_thickness(c.inches, c.width, c.height), c.expected)
            << c.inches;
    }
}

}  // namespace
}  // namespace tarnix::test
