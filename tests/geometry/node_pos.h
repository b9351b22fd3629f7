// The (x, y) position the sub-path tests write their nodes as.
#pragma once

namespace tarnix::test {

struct Pos {
    double x, y;
};

}  // namespace tarnix::test
