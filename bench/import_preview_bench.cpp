// The Import chooser's pane: the time from a selection to the group it shows, read on the
// pane's worker, for a 5 MB SVG and the first page of a 200-page PDF; in the same run
// rsvg-convert renders the SVG to PNG and pdftoppm renders the PDF's first page, for scale.
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/svg/svg_import_service.h"
#include "formats/svg/svg_importer.h"
#include "ui/dialogs/import_file_dialog.h"

namespace {

const std::filesystem::path& preview_folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarnix_preview_bench";
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

// About 5 MB of small paths over a 10 x 10 in page.
const std::filesystem::path& big_svg() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = preview_folder() / "big.svg";
        std::ofstream out(file);
        out << "<svg xmlns='http://www.w3.org/2000/svg' width='10in' height='10in' "
               "viewBox='0 0 1000 1000'>\n";
        std::size_t written = 0;
        for (int i = 0; written < (std::size_t{5} << 20); ++i) {
            char line[160];
            const int x = i % 990;
            const int y = (i / 990) % 990;
            const int n = std::snprintf(line, sizeof line,
                                        "<path d='M%d %d L%d %d L%d %d Z' fill='#%06x'/>\n", x, y,
                                        x + 7, y + 3, x + 2, y + 9, (i * 2654435761u) & 0xFFFFFF);
            out.write(line, n);
            written += static_cast<std::size_t>(n);
        }
        out << "</svg>\n";
        return file;
    }();
    return path;
}

const std::filesystem::path& long_pdf() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = preview_folder() / "long.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
        cairo_t* cr = cairo_create(surface);
        for (int page = 0; page < 200; ++page) {
            for (int i = 0; i < 50; ++i) {
                cairo_rectangle(cr, 36 + i * 10, 36 + page % 50, 8, 600);
            }
            cairo_fill(cr);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return file;
    }();
    return path;
}

// One selection through the pane's reads: started on a worker, waited for, taken.
template <class Read>
void time_preview(benchmark::State& state, Read read) {
    for (auto _ : state) {
        tarnix::ui::PreviewReads reads;
        std::promise<void> ended;
        reads.Start(read, [&ended] { ended.set_value(); });
        ended.get_future().wait();
        std::unique_ptr<CQB_VemoObject> group;
        if (!reads.TakeNewest(group) || !group) {
            state.SkipWithError("nothing was read");
            break;
        }
        benchmark::DoNotOptimize(group.get());
    }
}

void BM_PaneSvg(benchmark::State& state) {
    tarnix::formats::install_svg_import_service();
    CQB_FilePath path;
    path.SetPath(CQB_WString::FromUtf8(big_svg().c_str()).c_str());
    time_preview(state, [path] { return CQB_VemoObjectImporterSvg().ImportFile(path, 0); });
}
BENCHMARK(BM_PaneSvg)->Unit(benchmark::kMillisecond);

void BM_PanePdfFirstPage(benchmark::State& state) {
    CQB_FilePath path;
    path.SetPath(CQB_WString::FromUtf8(long_pdf().c_str()).c_str());
    time_preview(state, [path] { return CQB_VemoObjectImporterPdf().ImportPage(path, 0, 2048); });
}
BENCHMARK(BM_PanePdfFirstPage)->Unit(benchmark::kMillisecond);

void run_tool(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    }
}

void BM_RsvgConvertSvg(benchmark::State& state) {
    run_tool(state, "rsvg-convert -o '" + (preview_folder() / "big.png").string() + "' '" +
                        big_svg().string() + "'");
}
BENCHMARK(BM_RsvgConvertSvg)->Unit(benchmark::kMillisecond);

void BM_PdftoppmFirstPage(benchmark::State& state) {
    run_tool(state, "pdftoppm -f 1 -l 1 -png '" + long_pdf().string() + "' '" +
                        (preview_folder() / "page").string() + "'");
}
BENCHMARK(BM_PdftoppmFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
