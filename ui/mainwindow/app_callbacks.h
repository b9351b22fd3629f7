// The steps of the program's start and end that need no window of their own: the wait cursor,
// the help file, the offer of a newer version and the release of the process-wide registries.
#pragma once

#include <functional>

#include "platform/win/win_types.h"

class CQB_AppSettings;
class CQB_FilePath;
class CQB_WString;

namespace tarnix::ui {

// Shows the wait cursor while it lives and puts the previous cursor back on every way out,
// exceptions included.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ::win::HCURSOR previous_;
};

// The help file the help commands open: "Tarnix Help.chm" in the program's folder; empty until
// SetHelpFilePath has run.
const CQB_FilePath& HelpFilePath();
void SetHelpFilePath();

// Shows the message (caption, text).
using UpdateMessage = std::function<void(const CQB_WString& caption, const CQB_WString& text)>;
// When "check_software_updates" is on, asks the update service (bounded by its time-outs) and
// shows strings 170 and 171 for a higher minor version of the running major version. True when
// the message was shown; a failed request shows nothing.
bool OfferNewerVersion(const CQB_AppSettings& settings, const UpdateMessage& show);

// The end of the run, after the main window is gone: the recent projects, the window layouts
// and the remembered open documents are emptied, the makers' registry (id 100) loses its
// current cutter and its list, every registry is deleted and the makers are released.
void ReleaseAppRegistries(CQB_AppSettings& settings);

}  // namespace tarnix::ui
