// Scattered closed paths for the writer benches, and plain cairo stroking them onto a vector
// surface: the measure the PDF and SVG writers are compared with.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarnix::bench {

struct PathNode {
    bool curve;
    double x1, y1, x2, y2, x, y;
};

// `count` off-grid nodes on a `width` x `height` page, always the same; `curve(i)` says which
// are curves.
inline std::vector<PathNode> scattered_nodes(int count, double width, double height,
                                             const std::function<bool(int)>& curve) {
    std::vector<PathNode> v;
    v.reserve(static_cast<std::size_t>(count));
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int i = 0; i < count; ++i) {
        const double x = next() * width;
        const double y = next() * height;
        v.push_back({curve(i), x + next(), y - next(), x - next(), y + next(), x, y});
    }
    return v;
}

// A fresh folder under /tmp named after `prefix`; /tmp itself when none can be made.
inline std::string bench_temp_folder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string("/tmp");
}

// Each iteration makes a surface with `make_surface` (for the file path), lets `setup` set the
// context up, strokes `paths` closed paths of `per_path` nodes each, and finishes the file.
inline void stroke_paths_through_cairo(
    benchmark::State& state, const std::vector<PathNode>& nodes, int paths, int per_path,
    const char* file_name, const std::function<cairo_surface_t*(const char* path)>& make_surface,
    const std::function<void(cairo_t*)>& setup) {
    const std::string folder = bench_temp_folder("cairo-bench");
    const std::string path = folder + "/" + file_name;
    for (auto _ : state) {
        cairo_surface_t* surface = make_surface(path.c_str());
        cairo_t* cr = cairo_create(surface);
        setup(cr);
        for (int p = 0; p < paths; ++p) {
            for (int n = 0; n < per_path; ++n) {
                const PathNode& d = nodes[static_cast<std::size_t>(p * per_path + n)];
                if (n == 0) {
                    cairo_move_to(cr, d.x, d.y);
                } else if (d.curve) {
                    cairo_curve_to(cr, d.x1, d.y1, d.x2, d.y2, d.x, d.y);
                } else {
                    cairo_line_to(cr, d.x, d.y);
                }
            }
            cairo_close_path(cr);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            state.SkipWithError("cairo failed");
            break;
        }
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace tarnix::bench
