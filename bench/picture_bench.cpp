// Pictures and patterns: the tile grid of a fill pattern against one cairo repeat fill, an image
// drawn from its thumbnail against cairo painting that thumbnail alone, and the brush's traced
// outline against the tracer alone on the same raster (its cost must not follow the dab count).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/freehand.h"
#include "document/objects/shape_object.h"
#include "imaging/import/picture_services.h"
#include "imaging/trace/trace_bitmap.h"

namespace {

// A private assets folder for the run's picture files.
void use_bench_assets() {
    static bool done = false;
    if (done) {
        return;
    }
    char folder[] = "/tmp/tarnix_picture_bench_XXXXXX";
    if (const char* made = mkdtemp(folder)) {
        const std::string base = made;
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(std::wstring(base.begin(), base.end()));
    }
    done = true;
}

void make_picture(CQB_Image& image, int w, int h, double dpi) {
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    image.bits_per_pixel = 32;
    image.byte_size = static_cast<std::uint32_t>(w * h * 4);
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    image.resolution_x = image.resolution_y = dpi;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixels.get() + (std::size_t(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = static_cast<std::uint8_t>((x + y) & 255);
            p[3] = 255;
        }
    }
}

// A one-inch tile pattern (96 x 96 px) made once.
CQB_VemoPatternFill& tile_pattern() {
    static CQB_VemoPatternFill* pattern = [] {
        use_bench_assets();
        CQB_Image tile;
        make_picture(tile, 96, 96, 96);
        const CQB_FilePath assets = GetAppFolders()->paths[CQB_VemoAppFolders::kAssets];
        CQB_FilePath file;
        file.SetInFolder(assets, L"bench_tile.png");
        std::uint32_t length = 0;
        const auto png = EncodeImageToPng(tile, length);
        file.WriteFile(png.get(), length, true);
        auto* made = new CQB_VemoPatternFill();
        made->SetSourceFile(file);
        return made;
    }();
    return *pattern;
}

// Args: resolution (96 screen, 300 output), mode (0 plain, 1 turned 30 degrees, 2 mirrored).
void BM_RenderTiles(benchmark::State& state) {
    CQB_VemoPatternFill& pattern = tile_pattern();
    pattern.rotate = state.range(1) == 1 ? 30 : 0;
    pattern.mirror_h = pattern.mirror_v = state.range(1) == 2 ? 1 : 0;
    CQB_VemoObjectShape owner;
    owner.path_list.AddRectangle(0, 0, 12 * 96, 12 * 96);
    owner.RefreshGeometry(0);
    CQB_DrawContext ctx;
    ctx.resolution[0] = ctx.resolution[1] = static_cast<double>(state.range(0));
    for (auto _ : state) {
        pattern.RenderTiles(ctx, &owner, TILES_FORCE);
        benchmark::DoNotOptimize(ctx.surface);
    }
}
BENCHMARK(BM_RenderTiles)
    ->Args({96, 0})
    ->Args({96, 1})
    ->Args({96, 2})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Unit(benchmark::kMillisecond);

// The reference: one cairo fill of the same area with the tile as a repeating surface pattern.
void BM_CairoRepeatFill(benchmark::State& state) {
    const int side = static_cast<int>(12 * state.range(0));
    const int tile_side = static_cast<int>(state.range(0));
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile_side, tile_side);
    cairo_t* tile_cr = cairo_create(tile);
    cairo_set_source_rgb(tile_cr, 0.3, 0.6, 0.9);
    cairo_paint(tile_cr);
    cairo_destroy(tile_cr);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        cairo_pattern_t* repeat = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(repeat, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, repeat);
        cairo_paint(cr);
        cairo_pattern_destroy(repeat);
        cairo_surface_flush(target);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(tile);
}
BENCHMARK(BM_CairoRepeatFill)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

// A 6,000 x 4,000 px picture at 72 dpi drawn into a 1,920 x 1,080 surface from its thumbnail.
void BM_DrawImage(benchmark::State& state) {
    use_bench_assets();
    CQB_Image picture;
    make_picture(picture, 6000, 4000, 72);
    CQB_VemoObjectImage image;
    image.SetImage(picture, IMAGE_KEEP_COPIES | IMAGE_PHYSICAL_SIZE);
    CQB_DrawContext ctx;
    ctx.CreateSurface(1920, 1080, 1);
    const double fit = 1080.0 / (4000 * 96 / 72.0);
    for (auto _ : state) {
        cairo_save(ctx.cr);
        cairo_scale(ctx.cr, fit, fit);
        image.Draw(ctx, 0x2, nullptr, nullptr);
        cairo_restore(ctx.cr);
        cairo_surface_flush(ctx.surface);
    }
}
BENCHMARK(BM_DrawImage)->Unit(benchmark::kMillisecond);

// The reference: cairo painting the 1,440 x 960 thumbnail surface scaled into the same surface.
void BM_CairoPaintThumbnail(benchmark::State& state) {
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1440, 960);
    cairo_t* thumb_cr = cairo_create(thumb);
    cairo_set_source_rgb(thumb_cr, 0.2, 0.4, 0.6);
    cairo_paint(thumb_cr);
    cairo_destroy(thumb_cr);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_scale(cr, 1080.0 / 960, 1080.0 / 960);
        cairo_set_source_surface(cr, thumb, 0, 0);
        cairo_paint_with_alpha(cr, 0.8);
        cairo_restore(cr);
        cairo_surface_flush(target);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(thumb);
}
BENCHMARK(BM_CairoPaintThumbnail)->Unit(benchmark::kMillisecond);

// A brush stroke of N quarter-inch round dabs spread over the same 10 x 2 inch area.
void lay_dabs(CQB_VemoObjectShapeFreehandBrush& brush, int count) {
    brush.SetBrush(0, 0.25);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(12, 948), down(12, 180);
    for (int i = 0; i < count; ++i) {
        const double x = across(random), y = down(random);
        auto box = std::make_unique<tarnix::geometry::Box>(
            tarnix::geometry::Box{x - 12, y - 12, x + 12, y + 12});
        if (i == 0) {
            brush.dab_bounds = *box;
        } else {
            brush.dab_bounds.widen(*box);
        }
        brush.drawn_dabs.push_back(std::move(box));
    }
}

void BM_BrushBuildShape(benchmark::State& state) {
    tarnix::imaging::install_picture_services(nullptr);
    CQB_VemoObjectShapeFreehandBrush brush;
    lay_dabs(brush, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(brush.BuildShape());
    }
}
BENCHMARK(BM_BrushBuildShape)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The reference: the tracer alone on the raster of the same dabs.
void BM_TraceDabRaster(benchmark::State& state) {
    CQB_VemoObjectShapeFreehandBrush brush;
    lay_dabs(brush, static_cast<int>(state.range(0)));
    const int width = static_cast<int>(brush.dab_bounds.x2 - brush.dab_bounds.x1 + 20);
    const int height = static_cast<int>(brush.dab_bounds.y2 - brush.dab_bounds.y1 + 20);
    CQB_DrawContext raster;
    raster.CreateSurface(width, height, 5);
    cairo_set_antialias(raster.cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(raster.cr, 10 - brush.dab_bounds.x1, 10 - brush.dab_bounds.y1);
    for (const auto& box : brush.drawn_dabs) {
        cairo_arc(raster.cr, box->x1 + 12, box->y1 + 12, 12, 0, 6.283185307179586);
        cairo_fill(raster.cr);
    }
    cairo_surface_flush(raster.surface);
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.maskInput = 1;
    for (auto _ : state) {
        CQB_TraceBitmap4 tracer;
        tracer.Trace(cairo_image_surface_get_data(raster.surface), width, height, 8,
                     cairo_image_surface_get_stride(raster.surface), CQB_FilePath(), params);
        benchmark::DoNotOptimize(tracer.TakeShape());
    }
}
BENCHMARK(BM_TraceDabRaster)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
