// The File menu's export commands: the export dialog of the types this program writes, the
// chosen file written through its options dialog, Quick Export and the plot file writer.
#pragma once

struct CQB_FileDialogResult;
class CQB_FilePath;
class CQB_VemoWorkspaceUI;
struct CQB_VemoObjectExporterOptions;

namespace tarnix::ui {

// The export dialog of the types this program writes; the purpose comes back in the choice as
// its caller value. True when the dialog was shown.
bool RunExportDialog(CQB_VemoWorkspaceUI& workspace, int purpose, int filter_index = 0);
// The chosen file: its type's options dialog (which writes it on OK), or the writer at once.
bool ExportToFile(CQB_VemoWorkspaceUI& workspace, const CQB_FileDialogResult& choice);
// File > Quick Export: the format's options dialog first (its values kept in the settings), then
// a save dialog named after the document, then the current page written. False without a page,
// when cancelled or when the file could not be written.
enum QuickExportKind : int {
    kQuickExportSvg = 0,
    kQuickExportPdf = 1,
    kQuickExportPicture = 2,
    kQuickExportFcm = 3,
};
bool QuickExport(CQB_VemoWorkspaceUI& workspace, int kind);
// The current page as a plot file with this record; the resolution follows "svg_dpi".
bool WritePlt(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path,
              const CQB_VemoObjectExporterOptions& record);

}  // namespace tarnix::ui
