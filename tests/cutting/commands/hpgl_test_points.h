// Pi and the (x, y) pairs of HPGL points the command tests compare.
#pragma once

#include <utility>
#include <vector>

#include "cutting/commands/hpgl_commands.h"

namespace tarnix::test {

inline constexpr double kPi = 3.14159265358979323846;

using Points = std::vector<std::pair<double, double>>;

inline Points xy(const std::vector<CQB_VemoHpglPoint>& points) {
    Points out;
    for (const CQB_VemoHpglPoint& p : points) {
        out.emplace_back(p.x, p.y);
    }
    return out;
}

}  // namespace tarnix::test
