// The color from red, green and blue parts, as the panel tests write their swatches.
#pragma once

#include "core/text/color.h"
#include "platform/gdi/win_types.h"

namespace tarnix::test {

inline CQB_Color rgb(int r, int g, int b) {
    return CQB_Color::FromColorRef(::win::RGB(r, g, b));
}

}  // namespace tarnix::test
