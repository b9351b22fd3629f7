// The PDF export of a page of 100,000 path nodes (1,000 closed paths of 100 nodes, lines and
// cubic curves), measured against cairo's PDF surface writing the same geometry.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/cairo_paths.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/pdf/pdf_exporter.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr int kPaths = 1000;
// One move, 63 lines and 12 curves of three nodes: 100 nodes.
constexpr int kCommandsPerPath = 76;

using Command = tarnix::bench::PathNode;

// Off-grid coordinates in internal units on a letter page (816 x 1056).
const std::vector<Command>& commands() {
    static const std::vector<Command> all = tarnix::bench::scattered_nodes(
        kPaths * kCommandsPerPath, 816.0, 1056.0,
        [](int i) { return i % kCommandsPerPath % 6 == 5; });
    return all;
}

std::string temp_folder() {
    return tarnix::bench::bench_temp_folder("pdf-bench");
}

void BM_PdfExportPage(benchmark::State& state) {
    const std::vector<Command>& all = commands();
    CQB_VemoDocument document;
    document.mat_width = 8500;
    document.mat_height = 11000;
    document.orientation = CQB_VemoDocument::kHorizontal;
    CQB_VemoPage page(&document);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    for (int p = 0; p < kPaths; ++p) {
        auto sub = std::make_unique<CQB_VemoSubPath>();
        for (int n = 0; n < kCommandsPerPath; ++n) {
            const Command& c = all[static_cast<std::size_t>(p * kCommandsPerPath + n)];
            if (n == 0) {
                sub->MoveTo(c.x, c.y);
            } else if (c.curve) {
                sub->CurveTo(c.x1, c.y1, c.x2, c.y2, c.x, c.y);
            } else {
                sub->LineTo(c.x, c.y);
            }
        }
        sub->closed = true;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddSubPath(std::move(sub));
        shape->RefreshGeometry(0);
        layer->AdoptChild(std::move(shape));
    }
    page.GetRoot()->AdoptChild(std::move(layer));
    const std::string folder = temp_folder();
    const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"/export.pdf";
    for (auto _ : state) {
        CQB_VemoObjectExporterOptions options;
        CQB_VemoObjectExporterPdf exporter;
        if (!exporter.Export(&document, &page, CQB_FilePath(path), &options)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    ::unlink((folder + "/export.pdf").c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(state.iterations() * kPaths * 100);
}
BENCHMARK(BM_PdfExportPage)->Unit(benchmark::kMillisecond);

void BM_CairoPdfSurface(benchmark::State& state) {
    tarnix::bench::stroke_paths_through_cairo(
        state, commands(), kPaths, kCommandsPerPath, "page.pdf",
        [](const char* path) { return cairo_pdf_surface_create(path, 612, 792); },
        [](cairo_t* cr) {
            cairo_scale(cr, 0.75, 0.75);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
        });
    state.SetItemsProcessed(state.iterations() * kPaths * 100);
}
BENCHMARK(BM_CairoPdfSurface)->Unit(benchmark::kMillisecond);

}  // namespace
