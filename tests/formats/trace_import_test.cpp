// Render-and-trace operations with the program's SVG importer installed: the blur trace, the
// extrusion and the offset's image tracing, checked against the shapes and against the potrace
// program run on the same bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/text/font.h"
#include "formats/svg/svg_import_service.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/sub_path.h"
#include "imaging/trace/trace_params.h"
#include "operations/blur_trace.h"
#include "operations/effects/extrude.h"
#include "operations/offset.h"
#include "operations/svg_import.h"
#include "tests/document/text_support.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/support/picture_assets.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
namespace fs = std::filesystem;
using Box = tarnix::geometry::Box;

// The user's cache folder (home of the program's temporary folder) in a fresh folder, and the
// importer installed, for the test's life.
class TraceImport : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        had_ = old != nullptr;
        if (had_) {
            saved_ = old;
        }
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
        tarnix::formats::install_svg_import_service();
    }
    void TearDown() override {
        SetSvgImportService(nullptr);
        if (had_) {
            setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    int files_left() const {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(cache_.path())) {
            n += entry.is_regular_file();
        }
        return n;
    }

    tarnix::test::TempFolder cache_;
    tarnix::test::AssetsFolder assets_;
    bool had_ = false;
    std::string saved_;
};

// Leaves with geometry, their closed outlines and even-odd areas.
void leaves_of(CQB_VemoObject* object, std::vector<CQB_VemoObject*>& out) {
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            leaves_of(child.get(), out);
        }
        return;
    }
    if (!object->path_list.subPaths.empty()) {
        out.push_back(object);
    }
}

struct Traced {
    int outlines = 0;
    double area = 0;
    Box bounds{0, 0, 0, 0};
};

Traced measure(CQB_VemoObject* object) {
    Traced t;
    std::vector<CQB_VemoObject*> leaves;
    leaves_of(object, leaves);
    object->UpdateBoundsDeep(true);
    t.bounds = object->GetBounds();
    for (CQB_VemoObject* leaf : leaves) {
        t.outlines += closed_count(*leaf);
        t.area += area_of(leaf);
    }
    return t;
}

std::unique_ptr<CQB_VemoObject> blur_trace(const std::vector<CQB_VemoObject*>& objects,
                                           std::unique_ptr<CQB_Image>* rendered = nullptr,
                                           Box* origin = nullptr) {
    CQB_VemoObjectUtilsBlurTrace op;
    for (CQB_VemoObject* object : objects) {
        op.AddObject(object, 0);
    }
    if (rendered != nullptr) {
        *rendered = op.RenderBlurred();
    }
    std::unique_ptr<CQB_VemoObject> traced = op.TraceBlurred();
    if (origin != nullptr) {
        *origin = Box{double(op.originX), double(op.originY), 0, 0};
    }
    return traced;
}

// The user's SVG resolution reaches imports through the service: a file in user units comes in
// 96/72 as wide at 72 per inch as at 96; flags naming a unit still win.
TEST_F(TraceImport, ServiceImportsFollowTheSvgResolutionSetting) {
    tarnix::test::TempFolder temp;
    temp.write("r.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='144' height='72'>"
               "<rect x='0' y='0' width='144' height='72'/></svg>");
    const std::int32_t saved = GetAppSettings().svg_dpi;
    auto width_at = [&](std::int32_t setting, std::uint32_t flags) {
        GetAppSettings().svg_dpi = setting;
        std::unique_ptr<CQB_VemoObject> o =
            GetSvgImportService()->ImportFile(CQB_FilePath(temp.wat("r.svg")), flags);
        if (!o) {
            return 0.0;
        }
        o->UpdateBoundsDeep(true);
        return o->GetBounds().x2 - o->GetBounds().x1;
    };
    const double at72 = width_at(0, 0), at96 = width_at(2, 0), as96 = width_at(96, 0);
    const double flagged = width_at(0, SvgImportService::kTraceFlags);
    GetAppSettings().svg_dpi = saved;
    ASSERT_GT(at96, 0);
    EXPECT_NEAR(at72 / at96, 96.0 / 72.0, 1e-6);
    EXPECT_NEAR(as96, at96, 1e-9);
    EXPECT_NEAR(flagged, at96, 1e-9);
}

TEST_F(TraceImport, BlurTraceOfARectangleIsOneRoundedOutlineOverIt) {
    auto rect = square_shape(100, 100, 300, 200);
    rect->UpdateBoundsDeep(true);
    std::unique_ptr<CQB_VemoObject> traced = blur_trace({rect.get()});
    ASSERT_TRUE(traced);
    const Traced t = measure(traced.get());
    EXPECT_EQ(t.outlines, 1);
    const Box& b = t.bounds;
    EXPECT_NEAR(b.x1, 100, 10);
    EXPECT_NEAR(b.y1, 100, 10);
    EXPECT_NEAR(b.x2, 300, 10);
    EXPECT_NEAR(b.y2, 200, 10);
    // Rounded corners: the outline fills less than its bounding box by the four corners.
    const double box_area = (b.x2 - b.x1) * (b.y2 - b.y1);
    EXPECT_LT(t.area, box_area - 20);
    EXPECT_GT(t.area, 0.9 * box_area);
    EXPECT_EQ(files_left(), 0);
}

TEST_F(TraceImport, TwoBlurTracesAtOnceEachImportTheirOwnTrace) {
    auto wide = square_shape(0, 0, 300, 60);
    auto tall = square_shape(500, 0, 560, 400);
    wide->UpdateBoundsDeep(true);
    tall->UpdateBoundsDeep(true);
    // Traced on workers, imported on this (the document's) thread.
    auto trace = [](CQB_VemoObject* object) {
        CQB_VemoObjectUtilsBlurTrace op;
        op.AddObject(object, 0);
        return op.TraceBlurredImage();
    };
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<tarnix::operations::TracedImage> traced_a, traced_b;
        std::thread one([&] { traced_a = trace(wide.get()); });
        std::thread two([&] { traced_b = trace(tall.get()); });
        one.join();
        two.join();
        ASSERT_TRUE(traced_a);
        ASSERT_TRUE(traced_b);
        const std::unique_ptr<CQB_VemoObject> a = traced_a->TakeObjects();
        const std::unique_ptr<CQB_VemoObject> b = traced_b->TakeObjects();
        traced_a.reset();
        traced_b.reset();
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        const Traced ta = measure(a.get()), tb = measure(b.get());
        EXPECT_NEAR(ta.bounds.x2 - ta.bounds.x1, 300, 10);
        EXPECT_NEAR(ta.bounds.y2 - ta.bounds.y1, 60, 10);
        EXPECT_NEAR(tb.bounds.x1, 500, 10);
        EXPECT_NEAR(tb.bounds.y2 - tb.bounds.y1, 400, 10);
    }
    EXPECT_EQ(files_left(), 0);
}

// ---- the outside check: the potrace program on the same bitmap ----

// Rings of potrace's GeoJSON output (y up, one pixel a unit): features' first rings are outer
// outlines, further rings holes.
Traced potrace_outline(const CQB_Image& image, double black_level, double alpha_max,
                       const std::string& folder) {
    const std::string pbm = folder + "/bitmap.pbm", json = folder + "/trace.json";
    {
        std::ofstream out(pbm, std::ios::binary);
        out << "P1\n" << image.width << " " << image.height << "\n";
        const int limit = static_cast<int>(black_level * 3 * 255);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * 4;
                out << (p[0] + p[1] + p[2] <= limit ? "1" : "0")
                    << (x + 1 < image.width ? " " : "\n");
            }
        }
    }
    std::ostringstream command;
    command << "potrace -b geojson -k " << black_level << " -a " << alpha_max << " -t 2 -O 0.2 "
            << pbm << " -o " << json;
    Traced t;
    if (std::system(command.str().c_str()) != 0) {
        return t;
    }
    std::ifstream in(json);
    std::string line;
    bool first_ring = true;
    double x1 = 1e18, y1 = 1e18, x2 = -1e18, y2 = -1e18;
    while (std::getline(in, line)) {
        if (line.find("\"Feature\"") != std::string::npos) {
            first_ring = true;
            continue;
        }
        const std::size_t at = line.find("[[");
        if (at == std::string::npos || line.find("coordinates") != std::string::npos) {
            continue;
        }
        std::vector<std::pair<double, double>> ring;
        std::string numbers = line.substr(at);
        for (char& c : numbers) {
            if (c == '[' || c == ']' || c == ',') {
                c = ' ';
            }
        }
        std::istringstream values(numbers);
        double x = 0, y = 0;
        while (values >> x >> y) {
            ring.emplace_back(x, double(image.height) - y);
        }
        double area = 0;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            area += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
        }
        area = std::fabs(area) / 2;
        t.area += first_ring ? area : -area;
        if (first_ring) {
            for (const auto& [px, py] : ring) {
                x1 = std::min(x1, px);
                y1 = std::min(y1, py);
                x2 = std::max(x2, px);
                y2 = std::max(y2, py);
            }
        }
        first_ring = false;
        ++t.outlines;
    }
    t.bounds = Box{x1, y1, x2, y2};
    return t;
}

TEST_F(TraceImport, BlurTraceMatchesThePotraceProgram) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font, U"Rog", 1.0);  // 72 points
    text->TransformPaths(tarnix::geometry::translation(40, 30), kTransformKeep);
    text->UpdateBoundsDeep(true);
    auto rect = square_shape(100, 100, 300, 200);
    rect->UpdateBoundsDeep(true);
    for (CQB_VemoObject* object : {rect.get(), static_cast<CQB_VemoObject*>(text.get())}) {
        std::unique_ptr<CQB_Image> rendered;
        Box origin;
        std::unique_ptr<CQB_VemoObject> traced = blur_trace({object}, &rendered, &origin);
        ASSERT_TRUE(traced);
        ASSERT_TRUE(rendered);
        const Traced ours = measure(traced.get());
        const Traced theirs =
            potrace_outline(*rendered, CQB_VemoObjectUtilsBlurTrace::kBlackLevel,
                            CQB_VemoObjectUtilsBlurTrace::kAlphaMax, cache_.path());
        ASSERT_GT(theirs.outlines, 0);
        EXPECT_EQ(ours.outlines, theirs.outlines);
        EXPECT_NEAR(ours.area, theirs.area, 0.01 * theirs.area);
        EXPECT_NEAR(ours.bounds.x1, theirs.bounds.x1 + origin.x1, 1);
        EXPECT_NEAR(ours.bounds.y1, theirs.bounds.y1 + origin.y1, 1);
        EXPECT_NEAR(ours.bounds.x2, theirs.bounds.x2 + origin.x1, 1);
        EXPECT_NEAR(ours.bounds.y2, theirs.bounds.y2 + origin.y1, 1);
    }
}

// ---- extrusion ----

TEST_F(TraceImport, ExtrusionOfOneRectangleCoversItAndItsFarCopy) {
    auto rect = square_shape(0, 0, 96, 48);
    rect->UpdateBoundsDeep(true);
    CQB_VemoFxExtrudeMaker maker;
    CQB_VemoExtrudeSettings settings;
    settings.depth = 0.1;
    std::unique_ptr<CQB_VemoObject> solid = BuildExtrudedObject(maker, {rect.get()}, settings);
    ASSERT_TRUE(solid);
    const Traced t = measure(solid.get());
    EXPECT_EQ(t.outlines, 1);
    EXPECT_NEAR(t.bounds.x1, 0, 2);
    EXPECT_NEAR(t.bounds.y1, 0, 2);
    EXPECT_NEAR(t.bounds.x2, 105.6, 2);
    EXPECT_NEAR(t.bounds.y2, 57.6, 2);
    // The hexagon: the rectangle plus the two swept sides.
    EXPECT_NEAR(t.area, 96 * 48 + 9.6 * 48 + 9.6 * 96, 0.03 * 96 * 48);
    EXPECT_EQ(solid->fill_type, kFillColor);
    EXPECT_EQ(files_left(), 0);
}

TEST_F(TraceImport, ExtrusionMergesLeavesAndCanRemoveTheForeground) {
    auto group = group_of(square_shape(0, 0, 96, 96), square_shape(300, 0, 396, 96));
    group->UpdateBoundsDeep(true);
    struct Case {
        bool remove;
        bool outlineOnly;
    };
    const double swept = 96 * 96 + 2 * 9.6 * 96;
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        CQB_VemoFxExtrudeMaker maker;
        CQB_VemoExtrudeSettings settings;
        settings.depth = 0.1;
        settings.removeForeground = c.remove;
        settings.outlineOnly = c.outlineOnly;
        settings.color.SetRgb(0.2, 0.4, 0.6);
        std::unique_ptr<CQB_VemoObject> solid = BuildExtrudedObject(maker, {group.get()}, settings);
        ASSERT_TRUE(solid) << c.remove;
        const Traced t = measure(solid.get());
        EXPECT_NEAR(t.bounds.x2, 405.6, 2);
        if (c.remove) {
            // Only the two swept L-shaped sides are left.
            EXPECT_NEAR(t.area, 2 * (swept - 96 * 96), 0.1 * 2 * (swept - 96 * 96));
        } else {
            EXPECT_NEAR(t.area, 2 * swept, 0.03 * 2 * swept);
        }
        EXPECT_EQ(solid->fill_type, c.outlineOnly ? kFillNone : kFillColor);
        EXPECT_EQ(solid->stroke_type, kStrokeColor);
        CQB_Color stroke;
        solid->GetStrokeColor(&stroke);
        EXPECT_NEAR(stroke.blue, 0.6, 1e-9);
    }
    EXPECT_EQ(files_left(), 0);
}

// ---- the offset's trace option ----

TEST_F(TraceImport, OffsetTracesImagesOnlyWhenAskedTo) {
    CQB_Image picture;
    tarnix::test::make_picture(picture, 72, 72, 72, [](int, int) {
        return tarnix::test::Rgba{0, 0, 0, 255};
    });
    auto image = std::make_unique<CQB_VemoObjectImage>();
    ASSERT_TRUE(image->SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE));
    image->TransformPaths(tarnix::geometry::translation(96, 192), kTransformKeep);
    auto layer = new_layer();
    CQB_VemoObject* placed = image.get();
    layer->AdoptChild(std::move(image));
    ASSERT_NEAR(placed->GetBounds().x2, 192, 1e-9);
    struct Case {
        double distance;
    };
    for (const Case& c : {Case{0.5}, Case{10}}) {
        CQB_VemoObjectUtilsOffset op;
        op.AddObject(placed, 0);
        CQB_VemoOffsetSettings settings;
        settings.join = 2;  // miter: the square stays square
        settings.distance = c.distance;
        settings.traceImages = 1;
        std::unique_ptr<CQB_VemoObject> outline = op.BuildOffsetOutlines(settings);
        ASSERT_TRUE(outline) << c.distance;
        outline->UpdateBoundsDeep(true);
        const Box& b = outline->GetBounds();
        EXPECT_NEAR(b.x1, 96 - c.distance, 1) << c.distance;
        EXPECT_NEAR(b.y1, 192 - c.distance, 1) << c.distance;
        EXPECT_NEAR(b.x2, 192 + c.distance, 1) << c.distance;
        EXPECT_NEAR(b.y2, 288 + c.distance, 1) << c.distance;
    }
    CQB_VemoObjectUtilsOffset op;
    op.AddObject(placed, 0);
    CQB_VemoOffsetSettings settings;
    settings.distance = 10;
    EXPECT_EQ(op.BuildOffsetOutlines(settings), nullptr);
    EXPECT_EQ(files_left(), 0);
}

}  // namespace
