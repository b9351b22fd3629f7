// The run of the framework's open and save dialogs that the dialogs and the file commands share.
#pragma once

#include <memory>
#include <optional>

#include "framework/dialogs/file_dialog.h"

// Runs an open (mode 1) or save (mode 0) dialog owned by `owner` and releases it; the result
// when something was chosen, nothing when the user cancelled or the dialog could not be shown.
std::optional<CQB_FileDialogResult> ChooseFile(int mode,
                                               std::unique_ptr<CQB_FileDialogOptions> options,
                                               ::win::HWND owner);
