// A dialog's object preview: the preview list drawing a 50,000-node design (2,000 traced
// outlines of 25 nodes) fitted into 400 x 300 with the object preview's options. The reference
// is rsvg-convert drawing the same outlines, written as SVG, at the same size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/traced_outlines.h"
#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "document/objects/object.h"
#include "document/page/preview_snap.h"
#include "ui/controls/object_preview.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kPaths = 2000;
constexpr int kNodes = 25;

tarnix::bench::Outline outline(int i) {
    return tarnix::bench::traced_outline(i, kNodes, 560.0, 400.0);
}

struct Scene {
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    CQB_VemoPreviewList list;
    CQB_DrawContext ctx;
    int rect[4] = {};

    Scene() {
        for (int i = 0; i < kPaths; ++i) {
            auto shape = tarnix::bench::outline_object(outline(i));
            list.objects.push_back(shape.get());
            objects.push_back(std::move(shape));
        }
        ctx.CreateSurface(kWidth, kHeight, 2);
        tarnix::ui::preview_target_rect(kWidth, kHeight, rect);
    }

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
        const double scale = list.scale;
        doc.WriteRaw("<g transform=\"scale(" + std::to_string(scale) + ") translate(" +
                     std::to_string(list.offset_x) + " " + std::to_string(list.offset_y) + ")\">");
        svgtk::CQB_SvgGroup design;
        for (int i = 0; i < kPaths; ++i) {
            auto shape = tarnix::bench::outline_svg_path(outline(i));
            design.AddChild(std::move(shape));
        }
        design.Write(doc);
        doc.WriteRaw("</g>");
        return doc.Close() ? path : std::string();
    }
};

void BM_PreviewListDraw(benchmark::State& state) {
    Scene scene;
    const std::uint32_t flags = tarnix::ui::preview_draw_flags(0, 0x2200);
    for (auto _ : state) {
        scene.ctx.Clear(0xFFFFFF);
        scene.list.Draw(scene.ctx, scene.rect, flags);
    }
    state.counters["nodes"] = kPaths * kNodes;
}
BENCHMARK(BM_PreviewListDraw)->Unit(benchmark::kMillisecond);

void BM_RsvgConvert(benchmark::State& state) {
    Scene scene;
    scene.list.Draw(scene.ctx, scene.rect, tarnix::ui::preview_draw_flags(0, 0x2200));
    tarnix::bench::time_rsvg_convert(state, kWidth, kHeight, [&scene](const std::string& folder) {
        return scene.write_svg(folder);
    });
}
BENCHMARK(BM_RsvgConvert)->Unit(benchmark::kMillisecond);

}  // namespace
