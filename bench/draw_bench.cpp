// Drawing context against plain cairo: 10,000 filled and stroked paths on 2000 x 2000, and the
// 240-pixel thumbnail of a 4000 x 4000 surface.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"

namespace {

constexpr int path_count = 10000;

// A small closed path of lines and a curve, spread over the surface by its index.
void add_path(cairo_t* cr, int i) {
    double x = (i * 37) % 1900 + 20, y = (i * 91) % 1900 + 20;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 40, y + 5);
    cairo_curve_to(cr, x + 60, y + 20, x + 50, y + 50, x + 30, y + 60);
    cairo_line_to(cr, x + 5, y + 35);
    cairo_close_path(cr);
}

void draw_paths_context(CQB_DrawContext& dc) {
    for (int i = 0; i < path_count; ++i) {
        add_path(dc.cr, i);
        dc.SetColor(win::RGB(std::uint8_t(i), std::uint8_t(i * 3), 200));
        cairo_fill_preserve(dc.cr);
        dc.SetColor(win::RGB(0, 0, 0));
        cairo_stroke(dc.cr);
    }
}

void draw_paths_cairo(cairo_t* cr) {
    for (int i = 0; i < path_count; ++i) {
        add_path(cr, i);
        cairo_set_source_rgba(cr, std::uint8_t(i) / 255.0, std::uint8_t(i * 3) / 255.0, 200 / 255.0,
                              1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1.0);
        cairo_stroke(cr);
    }
}

void BM_PathsDrawContext(benchmark::State& state) {
    CQB_DrawContext dc;
    dc.CreateSurface(2000, 2000, std::uint32_t(state.range(0)));
    for (auto _ : state) {
        dc.Clear(win::RGB(255, 255, 255));
        draw_paths_context(dc);
        cairo_surface_flush(dc.surface);
    }
}
BENCHMARK(BM_PathsDrawContext)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_PathsPlainCairo(benchmark::State& state) {
    cairo_format_t format = state.range(0) == 1 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* s = cairo_image_surface_create(format, 2000, 2000);
    cairo_t* cr = cairo_create(s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        draw_paths_cairo(cr);
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_PathsPlainCairo)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

std::string temp_png(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("tarnix-bench-") + std::to_string(::getpid()) + name))
        .string();
}

void fill_big(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int i = 0; i < 200; ++i) {
        cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0);
        cairo_arc(cr, (i * 97) % 4000, (i * 61) % 4000, 150, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void BM_ThumbnailDrawContext(benchmark::State& state) {
    CQB_DrawContext dc;
    dc.CreateSurface(4000, 4000, 1);
    fill_big(dc.cr);
    std::string name = temp_png("-context.png");
    CQB_FilePath path{std::filesystem::path(name).wstring()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(dc.SavePngResampled(path));
    }
    std::filesystem::remove(name);
}
BENCHMARK(BM_ThumbnailDrawContext)->Unit(benchmark::kMillisecond);

// Plain cairo: the surface scaled down to 240 x 240 with the good filter and written as PNG.
void BM_ThumbnailPlainCairo(benchmark::State& state) {
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4000, 4000);
    cairo_t* cr = cairo_create(big);
    fill_big(cr);
    cairo_destroy(cr);
    std::string name = temp_png("-cairo.png");
    for (auto _ : state) {
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 240);
        cairo_t* s = cairo_create(small);
        cairo_scale(s, 240.0 / 4000, 240.0 / 4000);
        cairo_set_source_surface(s, big, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(s), CAIRO_FILTER_GOOD);
        cairo_paint(s);
        cairo_destroy(s);
        benchmark::DoNotOptimize(cairo_surface_write_to_png(small, name.c_str()));
        cairo_surface_destroy(small);
    }
    cairo_surface_destroy(big);
    std::filesystem::remove(name);
}
BENCHMARK(BM_ThumbnailPlainCairo)->Unit(benchmark::kMillisecond);

}  // namespace
