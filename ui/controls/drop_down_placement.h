// A dropped list kept inside the work area of the monitor its box is on.
#pragma once

#include "platform/win/win_types.h"

namespace tarnix::ui {

// Called as the box hears of its list (WM_CTLCOLORLISTBOX, the list's handle in the message):
// a list reaching past the work area's right edge moves left by the overhang, keeping its size.
void KeepDropDownInWorkArea(::win::HWND box, ::win::HWND drop_down);

}  // namespace tarnix::ui
