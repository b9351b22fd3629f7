// Writing a page of 100,000 path nodes (lines and cubic curves in 1,000 closed paths) as an SVG
// file, measured against cairo's SVG surface writing the same geometry.
#include <benchmark/benchmark.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kNodesPerPath = 100;

struct Node {
    bool curve;
    double x1, y1, x2, y2, x, y;
};

// Off-grid coordinates on a letter page, every third node a curve.
const std::vector<Node>& nodes() {
    static const std::vector<Node> all = [] {
        std::vector<Node> v;
        v.reserve(kPaths * kNodesPerPath);
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < kPaths * kNodesPerPath; ++i) {
            const double x = next() * 612.0;
            const double y = next() * 792.0;
            v.push_back({i % 3 == 2, x + next(), y - next(), x - next(), y + next(), x, y});
        }
        return v;
    }();
    return all;
}

std::string temp_folder() {
    char pattern[] = "/tmp/svg-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made != nullptr ? made : "/tmp";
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
    const std::vector<Node>& all = nodes();
    const std::string folder = temp_folder();
    const std::string path = folder + "/page.svg";
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 612, 792);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        for (int p = 0; p < kPaths; ++p) {
            for (int n = 0; n < kNodesPerPath; ++n) {
                const Node& d = all[static_cast<std::size_t>(p * kNodesPerPath + n)];
                if (n == 0) {
                    cairo_move_to(cr, d.x, d.y);
                } else if (d.curve) {
                    cairo_curve_to(cr, d.x1, d.y1, d.x2, d.y2, d.x, d.y);
                } else {
                    cairo_line_to(cr, d.x, d.y);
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
    state.SetItemsProcessed(state.iterations() * kPaths * kNodesPerPath);
}
BENCHMARK(BM_CairoSvgSurface)->Unit(benchmark::kMillisecond);

}  // namespace
