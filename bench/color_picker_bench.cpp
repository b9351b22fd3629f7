// Colour picker speed: one frame of the saturation and value map at the pixel size of its
// 171 x 158 dialog-unit rectangle (resource 933, pinned test font) against a plain cairo fill of
// the same surface; and a report list view filled with 5,000 rows of five columns, painted once.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <string>

#include "framework/colors/color_picker_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

using namespace ::win;

struct MapSize {
    int width = 0;
    int height = 0;
};

MapSize map_size() {
    static MapSize size = [] {
        // The same fonts as the tests, so the dialog units measure the same.
        setenv("FONTCONFIG_FILE", TARNIX_SOURCE_DIR "/tests/data/fonts/fonts.conf", 1);
        auto units = tarnix::platform::measure_dialog_font(tarnix::platform::system_dialog_face(),
                                                           tarnix::platform::system_dialog_points());
        RECT r = tarnix::platform::map_dialog_units(RECT{11, 41, 11 + 171, 41 + 158}, units);
        return MapSize{r.right - r.left, r.bottom - r.top};
    }();
    return size;
}

void BM_SaturationValueMap(benchmark::State& state) {
    MapSize s = map_size();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
    double hue = 0;
    for (auto _ : state) {
        cairo_surface_flush(surface);
        FillSaturationValueMap(cairo_image_surface_get_data(surface),
                               cairo_image_surface_get_stride(surface), s.width, s.height, hue);
        cairo_surface_mark_dirty(surface);
        hue = hue >= 359 ? 0 : hue + 1;
        benchmark::ClobberMemory();
    }
    state.counters["width"] = s.width;
    state.counters["height"] = s.height;
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_SaturationValueMap)->Unit(benchmark::kMillisecond);

void BM_CairoFillSameSurface(benchmark::State& state) {
    MapSize s = map_size();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width, s.height);
    cairo_t* cr = cairo_create(surface);
    int i = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, (i++ % 255) / 255.0, 0.5, 0.25);
        cairo_paint(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFillSameSurface)->Unit(benchmark::kMillisecond);

void BM_ListViewFiveThousandRows(benchmark::State& state) {
    map_size();
    HWND top = CreateWindowExW(0, L"#32770", L"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    for (auto _ : state) {
        HWND list = CreateWindowExW(0, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | LVS_REPORT,
                                    0, 0, 640, 480, top, HMENU(), HINSTANCE(), nullptr);
        for (int c = 0; c < 5; ++c) {
            LVCOLUMNW col;
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.cx = 120;
            std::wstring name = L"Column " + std::to_wstring(c);
            col.pszText = name.data();
            SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
        }
        for (int i = 0; i < 5000; ++i) {
            std::wstring text = L"Design " + std::to_wstring(i);
            LVITEMW item;
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = text.data();
            item.lParam = i;
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            for (int c = 1; c < 5; ++c) {
                std::wstring cell = std::to_wstring(i * c);
                item.iSubItem = c;
                item.pszText = cell.data();
                SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            }
        }
        UpdateWindow(top);
        DestroyWindow(list);
    }
    DestroyWindow(top);
}
BENCHMARK(BM_ListViewFiveThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
