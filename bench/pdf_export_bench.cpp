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

struct Command {
    bool curve;
    double x1, y1, x2, y2, x, y;
};

// Off-grid coordinates in internal units on a letter page (816 x 1056).
const std::vector<Command>& commands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> v;
        v.reserve(kPaths * kCommandsPerPath);
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < kPaths * kCommandsPerPath; ++i) {
            const double x = next() * 816.0;
            const double y = next() * 1056.0;
            v.push_back({i % kCommandsPerPath % 6 == 5, x + next(), y - next(), x - next(),
                         y + next(), x, y});
        }
        return v;
    }();
    return all;
}

std::string temp_folder() {
    char pattern[] = "/tmp/pdf-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made != nullptr ? made : "/tmp";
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
    const std::vector<Command>& all = commands();
    const std::string folder = temp_folder();
    const std::string path = folder + "/page.pdf";
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 0.75, 0.75);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        for (int p = 0; p < kPaths; ++p) {
            for (int n = 0; n < kCommandsPerPath; ++n) {
                const Command& c = all[static_cast<std::size_t>(p * kCommandsPerPath + n)];
                if (n == 0) {
                    cairo_move_to(cr, c.x, c.y);
                } else if (c.curve) {
                    cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x, c.y);
                } else {
                    cairo_line_to(cr, c.x, c.y);
                }
            }
            cairo_close_path(cr);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            state.SkipWithError("cairo failed");
            break;
        }
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(state.iterations() * kPaths * 100);
}
BENCHMARK(BM_CairoPdfSurface)->Unit(benchmark::kMillisecond);

}  // namespace
