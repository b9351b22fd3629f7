// Version-1 model: a group of 200 glyphs of 60 points each read, placed and converted with the
// normal style and with shadow and blackout; beside it Clipper's ClipperOffset growing the same
// outlines by the same distance, as the outside reference for the shadow's offset.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "core/xml/xml_reader.h"
#include "document/objects/containers.h"
#include "formats/legacy/v1/cricut_kinds.h"

namespace {

constexpr int kGlyphs = 200;
constexpr int kPoints = 60;
// 3 % of the 1024-unit em and the extra thousandth, as a shadow of the default size.
constexpr double kShadowDistance = 0.031 * 1024;

// A wavy ring of kPoints line points inside the em box; glyph g turns it a little.
std::vector<std::pair<double, double>> legacy_bench_ring(int g) {
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < kPoints; ++i) {
        const double t = 2 * M_PI * i / kPoints + g * 0.01;
        const double r = 380 + 60 * std::sin(5 * t);
        ring.emplace_back(512 + r * std::cos(t), 512 + r * std::sin(t));
    }
    return ring;
}

std::string legacy_bench_text(const char* style) {
    std::string text = "<group_data w=\"40\" h=\"1\">\n";
    char buf[160];
    for (int g = 0; g < kGlyphs; ++g) {
        std::snprintf(buf, sizeof buf,
                      "<glyph id=\"65\" x=\"%g\" y=\"0\" w=\"0.2\" h=\"1\" style=\"%s\" "
                      "advance_width=\"1024\">\n<outlines emw=\"1024\" emh=\"1024\">\n<path>\n",
                      g * 0.2, style);
        text += buf;
        for (const auto& [x, y] : legacy_bench_ring(g)) {
            std::snprintf(buf, sizeof buf, "<pt x=\"%.3f\" y=\"%.3f\" t=\"l\" />\n", x, y);
            text += buf;
        }
        text += "</path>\n</outlines>\n</glyph>\n";
    }
    return text + "</group_data>\n";
}

void legacy_bench_read_and_convert(benchmark::State& state, const char* style) {
    const std::string text = legacy_bench_text(style);
    for (auto _ : state) {
        CQB_XmlReader reader;
        reader.LoadMemory(text.data(), text.size());
        CQB_CricutObjectGroup group;
        group.ReadXml(reader.GetRootElement());
        CQB_VemoObjectGroup target;
        group.ConvertInto(&target, 0);
        benchmark::DoNotOptimize(target.ChildPointers().size());
    }
}

void BM_LegacyGroupNormal(benchmark::State& state) {
    legacy_bench_read_and_convert(state, "normal");
}
BENCHMARK(BM_LegacyGroupNormal)->Unit(benchmark::kMillisecond);

void BM_LegacyGroupShadowBlackout(benchmark::State& state) {
    legacy_bench_read_and_convert(state, "shadow_blackout");
}
BENCHMARK(BM_LegacyGroupShadowBlackout)->Unit(benchmark::kMillisecond);

// The reference: the same 200 rings offset by the same distance, at 1/64 unit resolution.
void BM_ClipperOffsetReference(benchmark::State& state) {
    std::vector<ClipperLib::Path> rings;
    for (int g = 0; g < kGlyphs; ++g) {
        ClipperLib::Path ring;
        for (const auto& [x, y] : legacy_bench_ring(g)) {
            ring.emplace_back(std::llround(x * 64), std::llround(y * 64));
        }
        rings.push_back(std::move(ring));
    }
    for (auto _ : state) {
        std::size_t total = 0;
        for (const ClipperLib::Path& ring : rings) {
            ClipperLib::ClipperOffset offset(160);
            offset.AddPath(ring, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            offset.Execute(out, kShadowDistance * 64);
            total += out.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ClipperOffsetReference)->Unit(benchmark::kMillisecond);

}  // namespace
