// Fills: rhinestones along a 100-inch outline and in a 10 x 10 inch area, and a hatch fill of a
// 10 x 10 inch text outline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/files/file_path.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/fills/line_fill.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kInch = 96;

std::unique_ptr<CQB_VemoObject> finish(std::unique_ptr<CQB_VemoObject> shape) {
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

// A wavy closed outline 100 inches long: a 10 x 10 inch square whose sides wave, so that the
// walk turns and its late stretches pass near its early stones.
std::unique_ptr<CQB_VemoObject> long_outline() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    const int steps = 4000;
    const double side = 10 * kInch;
    // Amplitude chosen so that the perimeter is 100 inches (40 inches of square, 60 of waves).
    const double amplitude = 0.6923 * kInch;
    for (int i = 0; i <= steps; ++i) {
        const double t = 4.0 * i / steps;
        const int edge = std::min(static_cast<int>(t), 3);
        const double u = (t - edge) * side;
        const double wave = amplitude * std::sin(u / side * 2 * M_PI * 8);
        double x = 0, y = 0;
        switch (edge) {
            case 0:
                x = u, y = wave;
                break;
            case 1:
                x = side + wave, y = u;
                break;
            case 2:
                x = side - u, y = side + wave;
                break;
            default:
                x = wave, y = side - u;
                break;
        }
        i == 0 ? sub->MoveTo(x, y) : sub->LineTo(x, y);
    }
    sub->Close();
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    return finish(std::move(shape));
}

void BM_RhinestonesAlong100InchOutline(benchmark::State& state) {
    auto source = long_outline();
    CQB_VemoStoneSet set;
    tarnix::document::add_builtin_stones(&set);
    CQB_VemoRhinestoneSettings s;
    s.stone = set.default_stone;
    s.aa = static_cast<std::uint8_t>(state.range(0));
    size_t stones = 0;
    for (auto _ : state) {
        CQB_VemoObjectRhinestone layout;
        layout.Build(source.get(), &s);
        stones = layout.stones.size();
    }
    state.counters["stones"] = static_cast<double>(stones);
}
BENCHMARK(BM_RhinestonesAlong100InchOutline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RhinestonesIn10InchFill(benchmark::State& state) {
    auto source = std::make_unique<CQB_VemoObjectShape>();
    source->path_list.AddCircle({0, 0, 10 * kInch, 10 * kInch});
    auto region = finish(std::move(source));
    CQB_VemoStoneSet set;
    tarnix::document::add_builtin_stones(&set);
    CQB_VemoRhinestoneSettings s;
    s.stone = set.default_stone;
    s.fill = 1;
    size_t stones = 0;
    for (auto _ : state) {
        CQB_VemoObjectRhinestone layout;
        layout.Build(region.get(), &s);
        stones = layout.stones.size();
    }
    state.counters["stones"] = static_cast<double>(stones);
}
BENCHMARK(BM_RhinestonesIn10InchFill)->Unit(benchmark::kMillisecond);

// "Tarnix" set from DejaVu Sans and scaled to fill 10 x 10 inches.
std::unique_ptr<CQB_VemoObject> text_outline(bool* ok) {
    CQB_VemoFont font;
    *ok = font.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    double pen = 0;
    for (char32_t c : std::u32string(U"Tarnix")) {
        CQB_VemoObjectGlyph glyph;
        CQB_VemoGlyphRequest request;
        request.character = c;
        request.font = &font;
        if (!glyph.LoadOutline(request)) {
            *ok = false;
            continue;
        }
        glyph.path_list.UpdateBounds();
        tarnix::geometry::Box box;
        glyph.path_list.ComputeExactBounds(&box);
        for (const auto& sub : glyph.path_list.subPaths) {
            auto copy = sub->Clone();
            copy->Translate(pen - box.x1, 0);
            shape->path_list.AddSubPath(std::move(copy));
        }
        pen += box.x2 - box.x1 + 5;
    }
    shape->path_list.UpdateBounds();
    tarnix::geometry::Box all;
    shape->path_list.ComputeExactBounds(&all);
    CQB_Matrix3x3 fit;
    fit.Translate(-all.x1, -all.y1);
    fit.Scale(10 * kInch / (all.x2 - all.x1), 10 * kInch / (all.y2 - all.y1));
    shape->path_list.Transform(fit);
    return finish(std::move(shape));
}

void BM_HatchOf10InchText(benchmark::State& state) {
    bool ok = false;
    auto text = text_outline(&ok);
    if (!ok) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    CQB_VemoLineFillSettings s;
    s.keep_outline = 0;
    s.extra_directions = static_cast<std::int32_t>(state.range(0));
    size_t lines = 0;
    for (auto _ : state) {
        auto fill = BuildLineFill(s, text.get(), nullptr);
        lines = fill ? fill->path_list.subPaths.size() : 0;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_HatchOf10InchText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
