// CQB_VemoSaveFileUI: the options of a project or export save dialog, with the filters each
// offers, and the run of the framework's file dialogs that the file commands share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/dialogs/file_dialog.h"

class CQB_VemoWorkspaceUI;

class CQB_VemoSaveFileUI {
public:
    explicit CQB_VemoSaveFileUI(CQB_VemoWorkspaceUI* workspace);
    virtual ~CQB_VemoSaveFileUI();

    // The project type; true.
    virtual bool AddProjectFilters();
    // The export types: SVG, BMP, GIF, JPEG, PNG and TIFF in that order; true.
    virtual bool AddExportFilters();

    CQB_FileDialogOptions& Options() { return *options_; }
    // Hands the options over to a dialog run; this keeps a fresh record.
    std::unique_ptr<CQB_FileDialogOptions> TakeOptions();

private:
    std::unique_ptr<CQB_FileDialogOptions> options_;
    CQB_VemoWorkspaceUI* workspace_;
};

// Runs an open (mode 1) or save (mode 0) dialog owned by `owner` and releases it; the result
// when something was chosen, nothing when the user cancelled or the dialog could not be shown.
std::optional<CQB_FileDialogResult> ChooseFile(int mode,
                                               std::unique_ptr<CQB_FileDialogOptions> options,
                                               ::win::HWND owner);
