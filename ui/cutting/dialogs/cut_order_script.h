// The cut order window seen from a script: a report of what it shows.
#pragma once

#include <string>

#include "platform/win/win_defs.h"

namespace tarnix::ui {

// "name value" lines: the order and options, the rows, the trackbar's range and position, the
// playback state and the timer's period (0 when it is not running); false when `window` is not
// a cut order window or the file cannot be written.
bool write_cut_order_report(::win::HWND window, const std::string& path);

}  // namespace tarnix::ui
