// The raster print path for a Letter page of 1,000 filled squares at 300, 600 and 1200 dpi,
// banded, onto a PDF surface: time and the peak resident size above the start. The reference
// is pdftoppm rasterising the vector PDF export of the same page at the same resolution (its
// peak resident size is the largest of the children so far).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "cutting/drivers/device_printer.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "operations/object_services.h"
#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"
#include "tests/support/resident_memory.h"
#include "ui/mainwindow/print_job.h"

namespace {

constexpr double kInch = 96.0;

struct Sheet {
    Sheet() {
        document.orientation = 1;
        document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        page = document.pages.back().get();
        document.current_page = page;
        // 40 x 25 squares of 0.15 in over the page.
        for (int i = 0; i < 1000; ++i) {
            const double x = 0.3 + (i % 40) * 0.2, y = 0.4 + (i / 40) * 0.4;
            auto shape = tarnix::operations::new_shape();
            auto* s = static_cast<CQB_VemoObjectShape*>(shape.get());
            s->path_list.AddRectangle(x * kInch, y * kInch, (x + 0.15) * kInch, (y + 0.15) * kInch);
            CQB_Color c;
            c.SetRgb((i % 7) / 7.0, (i % 11) / 11.0, (i % 5) / 5.0);
            shape->SetFillColor(c);
            shape->SetFillType(kFillColor);
            shape->SetStrokeType(kStrokeNone);
            shape->UpdateBoundsFromPaths();
            page->GetRoot()->AdoptChild(std::move(shape));
        }
    }
    tarnix::cutting::PrintParameters at(int dpi) const {
        tarnix::cutting::PrintParameters p;
        p.dots_per_inch_x = p.dots_per_inch_y = dpi;
        p.physical_width = p.printable_width = dpi * 17 / 2;
        p.physical_height = p.printable_height = dpi * 11;
        return p;
    }
    CQB_VemoDocument document;
    CQB_VemoPage* page = nullptr;
};

Sheet& sheet() {
    static Sheet s;
    return s;
}

// A Letter PDF surface whose user units are the printer's dots, and a DC on it.
struct PdfPaper {
    PdfPaper(const char* path, double dpi) {
        surface = cairo_pdf_surface_create(path, 612, 792);
        cairo_surface_set_device_scale(surface, 72.0 / dpi, 72.0 / dpi);
        dc = tarnix::platform::create_dc_for_surface(surface, 0, 0, nullptr);
    }
    ~PdfPaper() {
        ::win::DeleteDC(dc);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    ::win::HDC dc;
};

void BM_RasterPath(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    Sheet& s = sheet();
    std::int64_t peak = 0;
    for (auto _ : state) {
        tarnix::test::PeakResidentGrowth memory;
        {
            PdfPaper paper("/dev/null", dpi);
            tarnix::ui::PrintRasterPage(s.document, *s.page, s.at(dpi), paper.dc);
        }
        peak = std::max(peak, memory.Growth());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_PdftoppmReference(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    char folder[] = "/tmp/tarnix_print_bench_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string pdf = std::string(folder) + "/page.pdf";
    {
        Sheet& s = sheet();
        PdfPaper paper(pdf.c_str(), 72);
        CQB_VemoDevicePrinter printer;
        tarnix::cutting::PrintParameters p = s.at(72);
        p.with_images = true;
        printer.PrintDocument(s.document, s.page, p, 0, paper.dc);
    }
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf +
                                "' '" + folder + "/out'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pdftoppm (poppler-utils) failed");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["children_peak_MB"] = usage.ru_maxrss / 1024.0;
    std::system((std::string("rm -rf '") + folder + "'").c_str());
}

BENCHMARK(BM_RasterPath)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdftoppmReference)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace
