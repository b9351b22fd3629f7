// Writing a page of 100,000 path nodes (lines and cubic curves in 1,000 closed paths) as an SVG
// file, measured against cairo's SVG surface writing the same geometry; and the SVG export of a
// document page of 10,000 shapes.
#include <benchmark/benchmark.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/cairo_paths.h"
#include "core/files/file_path.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/svg/svg_exporter.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kNodesPerPath = 100;

using Node = tarnix::bench::PathNode;

// Off-grid coordinates on a letter page, every third node a curve.
const std::vector<Node>& nodes() {
    static const std::vector<Node> all = tarnix::bench::scattered_nodes(
        kPaths * kNodesPerPath, 612.0, 792.0, [](int i) { return i % 3 == 2; });
    return all;
}

std::string temp_folder() {
    return tarnix::bench::bench_temp_folder("svg-bench");
}

void BM_SvgWriter(benchmark::State& state) {
    const std::vector<Node>& all = nodes();
    const std::string folder = temp_folder();
    const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"/page.svg";
    svgtk::CQB_SvgHeader header;
    header.flags = 0xF;
    header.width = 612;
    header.height = 792;
    for (auto _ : state) {
        svgtk::CQB_SvgDocument doc;
        if (!doc.Save(CQB_FilePath(path), header)) {
            state.SkipWithError("save failed");
            break;
        }
        svgtk::CQB_SvgGroup layer;
        layer.SetId(L"Layer 1");
        for (int p = 0; p < kPaths; ++p) {
            auto shape = std::make_unique<svgtk::CQB_SvgPath>();
            auto style = std::make_unique<svgtk::CQB_SvgStyle>();
            style->flags = svgtk::CQB_SvgStyle::kStroke | svgtk::CQB_SvgStyle::kStrokeWidth;
            shape->SetStyle(std::move(style));
            for (int n = 0; n < kNodesPerPath; ++n) {
                const Node& d = all[static_cast<std::size_t>(p * kNodesPerPath + n)];
                if (n == 0) {
                    shape->AddCommand(
                        std::make_unique<svgtk::CQB_SvgPathCommandMoveTo>(d.x, d.y));
                } else if (d.curve) {
                    shape->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandCubicCurve>(
                        d.x1, d.y1, d.x2, d.y2, d.x, d.y));
                } else {
                    shape->AddCommand(
                        std::make_unique<svgtk::CQB_SvgPathCommandLineTo>(d.x, d.y));
                }
            }
            shape->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandClosePath>());
            layer.AddChild(std::move(shape));
        }
        layer.Write(doc);
        if (!doc.Close()) {
            state.SkipWithError("close failed");
            break;
        }
    }
    ::unlink((folder + "/page.svg").c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(state.iterations() * kPaths * kNodesPerPath);
}
BENCHMARK(BM_SvgWriter)->Unit(benchmark::kMillisecond);

void BM_CairoSvgSurface(benchmark::State& state) {
    tarnix::bench::stroke_paths_through_cairo(
        state, nodes(), kPaths, kNodesPerPath, "page.svg",
        [](const char* path) { return cairo_svg_surface_create(path, 612, 792); },
        [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        });
    state.SetItemsProcessed(state.iterations() * kPaths * kNodesPerPath);
}
BENCHMARK(BM_CairoSvgSurface)->Unit(benchmark::kMillisecond);

// 10,000 shapes on one layer of a letter page, every fourth an ellipse (curves), the rest
// rectangles, written in pixels at 72 dpi.
void BM_SvgExportPage(benchmark::State& state) {
    constexpr int kShapes = 10000;
    CQB_VemoDocument document;
    document.mat_width = 8500;
    document.mat_height = 11000;
    document.orientation = CQB_VemoDocument::kHorizontal;
    CQB_VemoPage page(&document);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Set(L"Layer 1");
    for (int i = 0; i < kShapes; ++i) {
        const double x = (i % 100) * 8.0;
        const double y = (i / 100) * 10.0;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        if (i % 4 == 3) {
            shape->path_list.AddEllipse(tarnix::geometry::Box{x, y, x + 6, y + 8});
        } else {
            shape->path_list.AddRectangle(x, y, x + 6, y + 8);
        }
        shape->RefreshGeometry(0);
        layer->AdoptChild(std::move(shape));
    }
    page.GetRoot()->AdoptChild(std::move(layer));
    const std::string folder = temp_folder();
    const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"/export.svg";
    for (auto _ : state) {
        CQB_VemoObjectExporterOptions options;
        CQB_VemoObjectExporterSvg exporter;
        if (!exporter.Export(&document, &page, CQB_FilePath(path), &options)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    ::unlink((folder + "/export.svg").c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SvgExportPage)->Unit(benchmark::kMillisecond);

}  // namespace
