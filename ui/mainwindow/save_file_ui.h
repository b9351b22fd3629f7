// CQB_VemoSaveFileUI: the options of a project or export save dialog, with the filters each
// offers, and the run of the framework's file dialogs that the file commands share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/dialogs/file_dialog.h"
#include "ui/dialogs/choose_file.h"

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
