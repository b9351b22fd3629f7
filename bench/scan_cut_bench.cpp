// Dragging a corner over a 24-megapixel scan: the preview repainted from its kept scaled sheet,
// against painting the whole picture scaled on every move, and against OpenCV's area resize of
// the same picture to the window on every move.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/draw/image.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/preview/scan_cut_preview.h"

using namespace ::win;

namespace {

constexpr int kScanWidth = 6000;
constexpr int kScanHeight = 4000;
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr int kMoves = 100;

class BenchScanCutHost : public CQB_VemoScanCutHost {
public:
    int PlacementMode() const override { return kCorners; }
    CQB_Point<double> Point(int, int n) const override { return points[n - 1]; }
    void SetPoint(int, int n, CQB_Point<double> p) override { points[n - 1] = p; }
    CQB_ControlScrollBar* HorizontalScrollBar() override { return nullptr; }
    CQB_ControlScrollBar* VerticalScrollBar() override { return nullptr; }
    CQB_VemoControlScanCutZoomPreview* ZoomControl() override { return nullptr; }

    CQB_Point<double> points[4] = {{500, 500}, {5500, 500}, {500, 3500}, {5500, 3500}};
};

// A grey scan with a soft ramp, 24 bits a pixel.
std::vector<std::uint8_t> bench_scan_pixels() {
    std::vector<std::uint8_t> pixels(std::size_t{kScanWidth} * kScanHeight * 3);
    for (int y = 0; y < kScanHeight; ++y) {
        for (int x = 0; x < kScanWidth; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t{y} * kScanWidth + x) * 3;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(180 + (x + y) % 60);
        }
    }
    return pixels;
}

void BM_ScanCutDragFromKeptSheet(benchmark::State& state) {
    const std::vector<std::uint8_t> raw = bench_scan_pixels();
    CQB_Image image;
    auto pixels = std::make_unique<std::uint8_t[]>(raw.size());
    std::copy(raw.begin(), raw.end(), pixels.get());
    tarnix::core::replace_pixels(image, kScanWidth, kScanHeight, 24,
                                 static_cast<std::uint32_t>(raw.size()), std::move(pixels));
    BenchScanCutHost host;
    CQB_VemoControlScanCutPreview preview(nullptr, &host);
    HWND top = CreateWindowExW(0, L"#32770", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    CreateWindowExW(0, CQB_VemoControlScanCutPreview::kClassName, L"", WS_CHILD | WS_VISIBLE, 0,
                    0, kClientWidth, kClientHeight, top, HMENU(std::uint64_t{100}), HINSTANCE(),
                    nullptr);
    preview.AttachToDialogItem(100, top, 0);
    preview.SetImage(&image);
    preview.SetZoom(CQB_VemoControlScanCutPreview::kFitWhole, 0);
    const tarnix::ui::ScanCutView& view = preview.Layout();
    const int x = static_cast<int>(view.OriginX() + 500 * view.scale);
    const int y = static_cast<int>(view.OriginY() + 500 * view.scale);
    for (auto _ : state) {
        host.points[0] = {500, 500};
        preview.OnMouseDown(x, y);
        for (int i = 1; i <= kMoves; ++i) {
            preview.OnMouseMove(x + 2 + i, y + 2 + i / 2, false);
        }
        preview.OnMouseUp();
        benchmark::DoNotOptimize(host.points[0]);
    }
    state.counters["sheets_made"] = preview.ScaledGeneration();
    DestroyWindow(top);
}
BENCHMARK(BM_ScanCutDragFromKeptSheet)->Unit(benchmark::kMillisecond);

void BM_ScanCutDragPaintingTheWholeScanScaled(benchmark::State& state) {
    std::vector<std::uint32_t> argb(std::size_t{kScanWidth} * kScanHeight);
    const std::vector<std::uint8_t> raw = bench_scan_pixels();
    for (std::size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000u | (raw[i * 3] << 16) | (raw[i * 3 + 1] << 8) | raw[i * 3 + 2];
    }
    cairo_surface_t* scan = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32, kScanWidth,
        kScanHeight, kScanWidth * 4);
    cairo_surface_t* window =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kClientWidth, kClientHeight);
    const double scale = 0.113;  // the fitted scale of the kept-sheet run
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            cairo_t* cr = cairo_create(window);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_translate(cr, 10, 10);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, scan, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window));
    }
    cairo_surface_destroy(window);
    cairo_surface_destroy(scan);
}
BENCHMARK(BM_ScanCutDragPaintingTheWholeScanScaled)->Unit(benchmark::kMillisecond);

void BM_ScanCutDragOpenCvAreaResize(benchmark::State& state) {
    std::vector<std::uint8_t> raw = bench_scan_pixels();
    const cv::Mat scan(kScanHeight, kScanWidth, CV_8UC3, raw.data());
    cv::Mat scaled;
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            cv::resize(scan, scaled, cv::Size(kClientWidth - 20, kClientWidth * 2 / 3 - 20), 0, 0,
                       cv::INTER_AREA);
        }
        benchmark::DoNotOptimize(scaled.data);
    }
}
BENCHMARK(BM_ScanCutDragOpenCvAreaResize)->Unit(benchmark::kMillisecond);

}  // namespace
