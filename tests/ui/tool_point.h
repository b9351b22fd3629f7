// A point in document units, as the tool tests list a shape's nodes and anchors.
#pragma once

namespace tarnix::test {

struct Point {
    double x, y;
};

}  // namespace tarnix::test
