// The canvas's repaint at 1600 x 1000: Redraw(0) and Refresh for pages of 100, 1,000 and 10,000
// objects (paths of 50 to 500 nodes and one clip group) at zoom 1 and 4, and
// Refresh over a 12 x 12 mat and the longest roll in inches and millimetres. The reference is
// cairo alone filling and stroking the same paths on a surface of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/canvas_scene.h"
#include "core/draw/draw_context.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/kit/box.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A closed polygon of `nodes` nodes around (cx, cy), wavy so that it is not a circle.
std::unique_ptr<CQB_VemoObject> make_path(int i, double cx, double cy, int nodes) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    auto sub = wavy_sub_path(i, cx, cy, 30, 8, nodes);
    shape->path_list.AddSubPath(std::move(sub));
    shape->fill_color.SetRgb((i % 7) / 7.0, 0.4, 0.8);
    return shape;
}

struct Scene {
    CQB_VemoDataList documents;
    CQB_VemoDocument* document = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceUI> workspace;
    std::unique_ptr<CQB_VemoControlMat> canvas;
    // The paths as drawn, for the cairo reference.
    std::vector<std::vector<std::pair<double, double>>> outlines;

    Scene(double mat_w, double mat_h, int unit, double zoom) {
        auto made = std::make_unique<CQB_VemoDocument>();
        made->pages.push_back(std::make_unique<CQB_VemoPage>(made.get()));
        made->current_page = made->pages.back().get();
        made->units = unit;
        document = made.get();
        documents.AddDocument(std::move(made), 0);
        documents.SetCurrentDocument(document);
        workspace = std::make_unique<CQB_VemoWorkspaceUI>(&documents);
        canvas = std::make_unique<CQB_VemoControlMat>(workspace.get());
        canvas->zoom = zoom;
        canvas->set_mat_size(mat_w, mat_h, tarnix::ui::kMatLandscape);
        canvas->OnSize(kWidth, kHeight);
        canvas->rulersVisible = 1;
    }
    CQB_VemoPage& page() { return *document->current_page; }

    void fill(int objects) {
        CQB_VemoObject* root = page().GetRoot();
        for (int i = 0; i < objects; ++i) {
            const int nodes = 50 + (i * 37) % 451;
            const double cx = 40 + (i * 53) % 1100;
            const double cy = 40 + (i * 29) % 1100;
            auto path = make_path(i, cx, cy, nodes);
            std::vector<std::pair<double, double>> outline;
            for (int k = 0; k < nodes; ++k) {
                const double a = 2 * M_PI * k / nodes;
                const double r = 30 + 8 * std::sin(7 * a + i);
                outline.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            outlines.push_back(std::move(outline));
            root->AdoptChild(std::move(path));
        }
        // One clip group: a square clipped by a circle.
        auto group = std::make_unique<CQB_VemoObject>();
        group->kind = kKindGroup;
        group->clip = 1;
        auto square = std::make_unique<CQB_VemoObject>();
        square->kind = kKindShape;
        square->path_list.AddRectangle(200, 200, 400, 400);
        auto circle = std::make_unique<CQB_VemoObject>();
        circle->kind = kKindShape;
        circle->path_list.AddEllipse(tarnix::geometry::Box{220, 220, 380, 380});
        group->AdoptChild(std::move(square));
        group->AdoptChild(std::move(circle));
        root->AdoptChild(std::move(group));
    }
};

void BM_Redraw(benchmark::State& state) {
    Scene scene(12, 12, CQB_VemoDocument::kInches, static_cast<double>(state.range(1)));
    scene.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.canvas->Redraw(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Redraw)
    ->ArgsProduct({{100, 1000, 10000}, {1, 4}})
    ->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State& state) {
    Scene scene(12, 12, CQB_VemoDocument::kInches, static_cast<double>(state.range(1)));
    scene.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.canvas->Refresh();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Refresh)
    ->ArgsProduct({{100, 1000, 10000}, {1, 4}})
    ->Unit(benchmark::kMillisecond);

// An empty page on a 12 x 12 mat or the 24 x 5905 inch roll, in inches (0) or millimetres (1):
// the ruler loops run over the whole mat length.
void BM_RefreshMat(benchmark::State& state) {
    const bool roll = state.range(0) != 0;
    Scene scene(roll ? 24 : 12, roll ? 5905 : 12, static_cast<int>(state.range(1)),
                static_cast<double>(state.range(2)));
    for (auto _ : state) {
        scene.canvas->Refresh();
    }
}
BENCHMARK(BM_RefreshMat)
    ->ArgsProduct({{0, 1}, {CQB_VemoDocument::kInches, CQB_VemoDocument::kMillimetres}, {1, 4}})
    ->Unit(benchmark::kMillisecond);

// The outside reference: cairo alone fills and strokes the same paths at the same size.
void BM_CairoAlone(benchmark::State& state) {
    Scene scene(12, 12, CQB_VemoDocument::kInches, static_cast<double>(state.range(1)));
    scene.fill(static_cast<int>(state.range(0)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const double zoom = static_cast<double>(state.range(1));
    for (auto _ : state) {
        cairo_identity_matrix(cr);
        cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 30 / 255.0);
        cairo_paint(cr);
        cairo_scale(cr, zoom, zoom);
        cairo_translate(cr, 68 / zoom, 68 / zoom);
        for (const auto& outline : scene.outlines) {
            cairo_move_to(cr, outline[0].first, outline[0].second);
            for (const auto& [x, y] : outline) {
                cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.5, 0.4, 0.8, 0.8);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CairoAlone)
    ->ArgsProduct({{100, 1000, 10000}, {1, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
