// The cut preview of a document's current page as a picture, for scripted runs until the cut
// settings window hosts the control.
#pragma once

#include "platform/win/win_defs.h"

class CQB_FilePath;
class CQB_VemoDocument;

namespace tarnix::ui {

// Shows the control (width x height) in `parent` with the page's objects, the current cutter's
// device and a job list without copies, fitted, and saves its surface as a PNG. False without a
// page or when the picture cannot be written.
bool SaveCutPreviewPicture(::win::HWND parent, CQB_VemoDocument& document, int width, int height,
                           const CQB_FilePath& path);

}  // namespace tarnix::ui
