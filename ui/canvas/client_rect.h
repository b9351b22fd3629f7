// The client rectangle arithmetic of the canvas's drag feedback: margins and unions of the
// areas a step repaints.
#pragma once

#include <algorithm>

#include "platform/win/win_defs.h"

namespace tarnix::ui {

// The rectangle grown by `by` pixels on each side.
inline ::win::RECT grown(const ::win::RECT& r, int by) {
    return ::win::RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The smallest rectangle holding both.
inline ::win::RECT united(const ::win::RECT& a, const ::win::RECT& b) {
    return ::win::RECT{std::min(a.left, b.left), std::min(a.top, b.top),
                       std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The same, where a rectangle `is_none` answers true for stands for nothing.
template <class IsNone>
::win::RECT united_unless(const ::win::RECT& a, const ::win::RECT& b, IsNone is_none) {
    if (is_none(a)) {
        return b;
    }
    if (is_none(b)) {
        return a;
    }
    return united(a, b);
}

}  // namespace tarnix::ui
