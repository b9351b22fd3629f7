// The Help menu's System Information command: the report built on a worker behind the
// please-wait window, so the window keeps answering during the device inquiries.
#pragma once

#include <string>

#include "platform/win/win_types.h"
#include "resources/common_strings.h"

class CQB_AppSettings;
class CQB_VemoDocument;

namespace tarnix::ui {

inline constexpr int kSysInfoCaption = 356;
inline constexpr int kSysInfoCreated = 357;
inline constexpr int kSysInfoFailed = 358;
// The same naming the folder it was written to, when that is not the desktop.
inline constexpr int kSysInfoCreatedIn = 9974;
using tarnix::resources::kErrorCaption;

// UI thread: reads what only the UI thread may read, builds the report on a worker while the
// please-wait window owned by `owner` runs, then writes it to `path`. False when it could not
// be written.
bool WriteSystemReportWithProgress(::win::HWND owner, const CQB_AppSettings& settings,
                                   const CQB_VemoDocument* document, const std::string& path);

}  // namespace tarnix::ui
