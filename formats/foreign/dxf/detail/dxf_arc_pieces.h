// Circular arcs as cubic pieces: control length 4/3 tan(piece / 4) r, exact at both ends.
#pragma once

#include <cmath>

namespace tarnix::formats {

template <typename Cubic>
void dxf_arc_pieces(double cx, double cy, double r, double start, double sweep, double max_piece,
                    Cubic&& cubic) {
    const double turns = std::ceil(std::abs(sweep) / max_piece - 1e-9);
    // Bounded: callers give sweeps of at most one turn.
    const int count = turns < 1 ? 1 : static_cast<int>(std::fmin(turns, 4096));
    const double step = sweep / count;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    double a = start;
    for (int i = 0; i < count; ++i) {
        const double b = start + sweep * (i + 1) / count;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        cubic(cx + r * ca - k * sa, cy + r * sa + k * ca, cx + r * cb + k * sb,
              cy + r * sb - k * cb, cx + r * cb, cy + r * sb);
        a = b;
    }
}

}  // namespace tarnix::formats
