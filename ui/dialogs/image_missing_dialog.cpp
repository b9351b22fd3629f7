#include "ui/dialogs/image_missing_dialog.h"

#include <iterator>
#include <memory>

#include "framework/dialogs/file_dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

CQB_VemoImageMissingDialog::CQB_VemoImageMissingDialog(CQB_VemoDialogHost* workspace,
                                                       const CQB_WString& missing)
    : ResourceDialog(kResource, kDialogNumber), workspace_(workspace), missing_(missing) {}

bool CQB_VemoImageMissingDialog::BindControls() {
    AttachControl(path_, kPathText);
    AttachControl(relocate_, kRelocate);
    return true;
}

void CQB_VemoImageMissingDialog::LoadValues() {
    if (HWND text = path_.GetHwnd()) {
        SetWindowTextW(text, missing_.c_str());
        UpdateWindow(text);
    }
}

bool CQB_VemoImageMissingDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDCANCEL:
            EndDialog(kAnswerIgnore);
            break;
        case kIgnoreAllButton:
            EndDialog(kAnswerIgnoreAll);
            break;
        case kRelocate:
            Relocate();
            break;
        default:
            break;
    }
    return false;
}

void CQB_VemoImageMissingDialog::Relocate() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    options->filters.AddImageTypes({L"*.bmp", L"*.gif", L"*.jpg", L"*.png"});
    options->title = CQB_WString(static_cast<unsigned>(kChooserTitle));
    CQB_FileOpenDialog chooser;
    chooser.Run(std::move(options), GetHwnd(),
                [this](CQB_FileDialog* done) { OnRelocateChosen(done); });
}

void CQB_VemoImageMissingDialog::OnRelocateChosen(CQB_FileDialog* chooser) {
    const CQB_FileDialogResult* result = chooser != nullptr ? chooser->Result() : nullptr;
    if (result != nullptr && result->success && !result->first_path.IsEmpty()) {
        chosen_ = result->first_path;
        EndDialog(kAnswerRelocated);
    }
}
