// The per-job window seen from a script: what it shows, as "name value" lines.
#pragma once

#include <string>

#include "platform/win/win_defs.h"

class CQB_VemoCutColorJobDialog4;

namespace tarnix::ui {

// The counter, name, answer button, colour and pen rows shown, the pen text, whether the
// material controls are read only, the tool values shown, the zoom and the end code.
std::string cut_job_report(CQB_VemoCutColorJobDialog4& window);
// The report of `active` when it is a per-job window; false when it is not or the file cannot be
// written.
bool write_cut_job_report(::win::HWND active, const std::string& path);

}  // namespace tarnix::ui
