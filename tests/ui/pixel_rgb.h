// A pixel's red, green and blue parts, for comparing painted colors channel by channel.
#pragma once

namespace tarnix::test {

struct Rgb {
    int r, g, b;
};

}  // namespace tarnix::test
