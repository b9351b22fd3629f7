// Traced outlines for the drawing benchmarks: wavy closed polygons, as design objects and as the
// same paths written for an SVG reference, and the timing of rsvg-convert drawing that SVG.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/svg/svg_elements.h"
#include "document/objects/object.h"
#include "geometry/path/sub_path.h"

namespace tarnix::bench {

using Outline = std::vector<std::pair<double, double>>;

// Outline i of `nodes` nodes, its centre spread over span_x x span_y drawing units.
inline Outline traced_outline(int i, int nodes, double span_x, double span_y) {
    const double cx = 10 + std::fmod(i * 53.0, span_x);
    const double cy = 10 + std::fmod(i * 29.0, span_y);
    Outline points;
    for (int k = 0; k < nodes; ++k) {
        const double a = 2 * M_PI * k / nodes;
        const double r = 6 + 2 * std::sin(5 * a + i);
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

// An unfilled shape of the outline.
inline std::unique_ptr<CQB_VemoObject> outline_object(const Outline& points) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->fill_type = kFillNone;
    auto sub = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const auto& [x, y] : points) {
        first ? sub->MoveTo(x, y) : sub->LineTo(x, y);
        first = false;
    }
    sub->closed = 1;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

// The outline as a stroked SVG path.
inline std::unique_ptr<svgtk::CQB_SvgPath> outline_svg_path(const Outline& points) {
    auto shape = std::make_unique<svgtk::CQB_SvgPath>();
    auto style = std::make_unique<svgtk::CQB_SvgStyle>();
    style->flags = svgtk::CQB_SvgStyle::kStroke | svgtk::CQB_SvgStyle::kStrokeWidth;
    shape->SetStyle(std::move(style));
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            shape->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandMoveTo>(x, y));
        } else {
            shape->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandLineTo>(x, y));
        }
        first = false;
    }
    shape->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandClosePath>());
    return shape;
}

// Times rsvg-convert drawing, at width x height, the SVG file `write_svg` (folder) -> path writes
// into a fresh folder; the folder is removed afterwards.
template <class WriteSvg>
void time_rsvg_convert(benchmark::State& state, int width, int height, WriteSvg write_svg) {
    char pattern[] = "/tmp/tarnix-rsvg-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    const std::string folder = made ? made : "/tmp";
    const std::string svg = write_svg(folder);
    if (svg.empty()) {
        state.SkipWithError("the SVG could not be written");
        return;
    }
    const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " +
                                std::to_string(height) + " -o '" + folder + "/out.png' '" + svg +
                                "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("rsvg-convert (librsvg2-bin) failed");
            break;
        }
    }
    ::unlink((folder + "/out.png").c_str());
    ::unlink(svg.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace tarnix::bench
