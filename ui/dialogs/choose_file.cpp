// The shared run of an open or save dialog.
#include "ui/dialogs/choose_file.h"

#include <utility>

std::optional<CQB_FileDialogResult> ChooseFile(int mode,
                                               std::unique_ptr<CQB_FileDialogOptions> options,
                                               ::win::HWND owner) {
    CQB_FileDialog dialog(mode);
    if (!dialog.Run(std::move(options), owner, {}) || dialog.Result() == nullptr ||
        !dialog.Result()->success) {
        return std::nullopt;
    }
    return *dialog.Result();
}
