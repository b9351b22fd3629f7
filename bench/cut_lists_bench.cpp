// The colour list of the cut settings window over 10,000 objects in 50 colour groups, 10 rows
// shown: one paint plus a 20-row scroll, each thumbnail drawn afresh and then from the thumbnail
// cache (the same pixels). The reference is rsvg-convert drawing one group's 200 objects at the
// thumbnail's 26 pixels, one process per thumbnail as a picture-by-file pipeline would.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cutting/jobs/cut_job_grouping.h"
#include "document/objects/shape_object.h"
#include "ui/cutting/preview/cut_group_lists.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 200;
constexpr int kShownRows = 10;
constexpr int kScrollRows = 20;

// The list as its pane shows it, without the scroll view: the view's rectangle and position are
// the bench's.
class ShownColors : public CQB_VemoControlCutColors {
public:
    ShownColors() : CQB_VemoControlCutColors(nullptr) {}
    bool GetViewRect(::win::RECT* out) const override {
        *out = ::win::RECT{0, 0, kContentWidth, kShownRows * kRowHeight};
        return true;
    }
    void GetScrollPos(int* x, int* y) const override {
        *x = 0;
        *y = row;
    }
    int row = 0;
};

struct Scene {
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes;
    CQB_VemoCutByColor::CUT_COLOR_GROUPS groups;
    ShownColors list;
    std::string svg_path;
};

Scene& scene() {
    static Scene* held = [] {
        auto* s = new Scene;
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1152 1152'>";
        for (int g = 0; g < kGroups; ++g) {
            CQB_Color colour;
            colour.SetRgb(g / double(kGroups), 1.0 - g / double(kGroups), (g % 7) / 7.0);
            for (int i = 0; i < kPerGroup; ++i) {
                auto shape = std::make_unique<CQB_VemoObjectShape>();
                shape->SetFillType(kFillNone);
                shape->SetStrokeType(kStrokeColor);
                shape->SetStrokeColor(colour);
                const double x = (i % 20) * 57.0 + g;
                const double y = (i / 20) * 113.0 + g;
                shape->path_list.AddRectangle(x, y, x + 40, y + 90);
                shape->UpdateBoundsFromPaths();
                s->groups.all_objects.push_back(shape.get());
                s->groups.AddObject(shape.get(), true);
                if (g == 0) {
                    svg += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
                           "' width='40' height='90' fill='none' stroke='black'/>";
                }
                s->shapes.push_back(std::move(shape));
            }
        }
        svg += "</svg>";
        s->svg_path = "/tmp/tarnix_cut_lists_bench_" + std::to_string(::getpid()) + ".svg";
        std::ofstream(s->svg_path) << svg;
        static std::string written;
        written = s->svg_path;
        std::atexit([] { std::remove(written.c_str()); });
        s->list.SetGroups(&s->groups);
        return s;
    }();
    return *held;
}

void paint_and_scroll(ShownColors& list) {
    list.row = 0;
    list.Redraw();
    for (int step = 1; step <= kScrollRows; ++step) {
        list.row = step;
        list.Redraw();
    }
}

void BM_PaintAndScroll(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.list.SetThumbnailCache(false);
        state.ResumeTiming();
        paint_and_scroll(s.list);
    }
    state.counters["rows_covered"] = kShownRows + kScrollRows;
}
BENCHMARK(BM_PaintAndScroll)->Unit(benchmark::kMillisecond);

// The cache starts empty each time: the first paint fills it, the scroll reuses it.
void BM_PaintAndScrollCached(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.list.SetThumbnailCache(true);
        state.ResumeTiming();
        paint_and_scroll(s.list);
    }
}
BENCHMARK(BM_PaintAndScrollCached)->Unit(benchmark::kMillisecond);

// A paint with every shown thumbnail already kept.
void BM_RepaintCached(benchmark::State& state) {
    Scene& s = scene();
    s.list.SetThumbnailCache(true);
    s.list.row = 0;
    s.list.Redraw();
    for (auto _ : state) {
        s.list.Redraw();
    }
}
BENCHMARK(BM_RepaintCached)->Unit(benchmark::kMillisecond);

void BM_RsvgThumbnail(benchmark::State& state) {
    Scene& s = scene();
    const std::string command =
        "rsvg-convert -w 26 '" + s.svg_path + "' > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("rsvg-convert (librsvg2-bin) failed");
            break;
        }
    }
}
BENCHMARK(BM_RsvgThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace
