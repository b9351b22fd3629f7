// The cut preview's Redraw into 1200 x 800 for designs of 1,000, 10,000 and 50,000 traced paths
// with copies 1, 10 x 10 and 50 x 20 on a 24 x 24 in material, and a pan of 100 moves. The
// reference is rsvg-convert drawing the same design, written as SVG (the copies as <use>
// elements of one group), at the same size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/traced_outlines.h"
#include "core/files/file_path.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "ui/cutting/preview/cut_preview.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kNodes = 24;
// The design covers 2 x 2 in; copies repeat it at 2.1 in.
constexpr double kDesignInches = 2.0;

// A traced outline of kNodes nodes, in drawing units.
tarnix::bench::Outline outline(int i) {
    return tarnix::bench::traced_outline(i, kNodes, 172.0, 172.0);
}

struct Scene {
    CQB_VemoDocument document;
    CQB_VemoCutJobList jobs;
    CQB_VemoControlCutPreviewData data;
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    std::unique_ptr<CQB_VemoControlCutPreview> preview;
    int paths;
    int across;
    int down;

    Scene(int path_count, int copies_across, int copies_down)
        : paths(path_count), across(copies_across), down(copies_down) {
        for (int i = 0; i < paths; ++i) {
            auto shape = tarnix::bench::outline_object(outline(i));
            shape->stroke_color.SetRgb(0.8, 0.1, 0.1);
            data.AddObject(shape.get());
            objects.push_back(std::move(shape));
        }
        jobs.lay_out_copies = across * down > 1;
        jobs.copies_across = across;
        jobs.copies_down = down;
        jobs.spacing_across = jobs.spacing_down = 0.1;
        jobs.material_width = jobs.material_height = 24;
        data.SetJobList(&jobs);
        preview = std::make_unique<CQB_VemoControlCutPreview>(&document);
        preview->ResizeSurface(kWidth, kHeight);
        preview->SetData(&data, false);
        preview->Layout();
    }

    // The same design as SVG, viewed as the preview shows the material.
    std::string write_svg(const std::string& folder) const {
        const std::string path = folder + "/design.svg";
        svgtk::CQB_SvgHeader header;
        header.flags = 0xF;
        header.width = kWidth;
        header.height = kHeight;
        svgtk::CQB_SvgDocument doc;
        if (!doc.Save(CQB_FilePath(std::wstring(path.begin(), path.end()).c_str()), header)) {
            return {};
        }
        const double zoom = preview->zoom;
        doc.WriteRaw("<g transform=\"translate(20 20) scale(" + std::to_string(zoom) +
                     ")\"><defs>");
        svgtk::CQB_SvgGroup design;
        design.SetId(L"design");
        for (int i = 0; i < paths; ++i) {
            auto shape = tarnix::bench::outline_svg_path(outline(i));
            design.AddChild(std::move(shape));
        }
        design.Write(doc);
        doc.WriteRaw("</defs>");
        const int pitch = static_cast<int>((kDesignInches + 0.1) * 96);
        for (int row = 0; row < down; ++row) {
            for (int column = 0; column < across; ++column) {
                doc.WriteRaw("<use href=\"#design\" x=\"" +
                             std::to_string(column * pitch) + "\" y=\"" +
                             std::to_string(row * pitch) + "\"/>");
            }
        }
        doc.WriteRaw("</g>");
        return doc.Close() ? path : std::string();
    }
};

const std::vector<std::vector<std::int64_t>> kArgs = {{1000, 10000, 50000}, {1, 10, 50}};

// copies 1 -> 1 x 1, 10 -> 10 x 10, 50 -> 50 x 20.
int copies_down(std::int64_t across) {
    return across == 50 ? 20 : static_cast<int>(across);
}

void BM_CutPreviewRedraw(benchmark::State& state) {
    const int across = static_cast<int>(state.range(1));
    Scene scene(static_cast<int>(state.range(0)), across, copies_down(across));
    for (auto _ : state) {
        scene.preview->Redraw(0);
    }
    state.counters["copies_drawn"] = double(scene.preview->DrawnCopies());
}
BENCHMARK(BM_CutPreviewRedraw)->ArgsProduct(kArgs)->Unit(benchmark::kMillisecond);

// 100 moves of a pan, each redrawing the surface once (the preview has no window here, so the
// position the host would scroll to is not kept; each move costs one Redraw as on screen).
void BM_CutPreviewPan(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), 1, 1);
    for (auto _ : state) {
        scene.preview->OnLeftButtonDown(600, 400);
        for (int i = 1; i <= 100; ++i) {
            scene.preview->OnMouseMove(600 + 6 + i, 400);
            scene.preview->Redraw(0);
        }
        scene.preview->OnLeftButtonUp(706, 400);
    }
}
BENCHMARK(BM_CutPreviewPan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RsvgConvert(benchmark::State& state) {
    const int across = static_cast<int>(state.range(1));
    Scene scene(static_cast<int>(state.range(0)), across, copies_down(across));
    tarnix::bench::time_rsvg_convert(state, kWidth, kHeight, [&scene](const std::string& folder) {
        return scene.write_svg(folder);
    });
}
BENCHMARK(BM_RsvgConvert)->ArgsProduct(kArgs)->Unit(benchmark::kMillisecond);

}  // namespace
