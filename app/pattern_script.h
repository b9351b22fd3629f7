// Script step of the "Pattern Fill" window: what the open window shows, written as text.
#pragma once

#include <string>

namespace tarnix::app {

// "pattern-report PATH": with the "Pattern Fill" window active, writes one "NAME VALUE" line
// each: tab, chosen (the title, or "-"), kind (native, image or none), x, y, width, height,
// rotate, skew (the boxes' texts), x-unit, y-unit, width-unit, height-unit, offset-unit (the
// labels), offset-kind (0 to 2), offset-enabled and the offset's text, mirror-h, mirror-v (0 or
// 1) and picture (1 when the preview shows one). False when no such window is active or the file
// cannot be written.
bool write_pattern_report(const std::string& path);

}  // namespace tarnix::app
