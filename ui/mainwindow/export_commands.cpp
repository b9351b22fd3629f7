// File > Export: a save dialog of the types this program writes, the chosen type's options
// dialog, and the file written by the exporter of its type from the current page.
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/export_options.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using namespace tarnix::ui;

constexpr unsigned kErrorCaption = 133;
constexpr int kOk = 1;

void show_export_failure(::win::HWND owner, const std::string& why) {
    CQB_WString text;
    text.SetUtf8(why.c_str());
    ShowErrorBox(owner, CQB_WString(kErrorCaption).c_str(), L"%ls", text.c_str());
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnFileExport(int filter_index) {
    return tarnix::ui::RunExportDialog(*this, 0, filter_index);
}

bool tarnix::ui::RunExportDialog(CQB_VemoWorkspaceUI& workspace, int purpose, int filter_index) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->caller_value = purpose;
    options->flags = kFileDialogFilters | kFileDialogDefaultExtension | kFileDialogInitialName;
    options->initial_name = CQB_WString(L"Untitled.svg");
    options->default_extension = CQB_WString(L"svg");
    options->filter_index = filter_index;
    CQB_FileDialog dialog(0);
    for (const ExportFileType& type : kExportFileTypes) {
        options->filters.AddTypeForPattern(type.pattern);
        dialog.FilterValues().push_back(type.code);
    }
    if (dialog.Run(std::move(options), workspace.GetWindowHandle(), {}) &&
        dialog.Result() != nullptr && dialog.Result()->success) {
        workspace.OnExportFileChosen(*dialog.Result());
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnExportFileChosen(const CQB_FileDialogResult& result) {
    if (result.first_path.IsEmpty()) {
        return false;
    }
    CQB_FileDialogResult choice = result;
    // A typed extension of another offered type wins over the list; a name without one takes
    // the chosen type's.
    const int typed = ExportTypeOfPath(choice.first_path);
    if (typed >= 0) {
        choice.filter_value = typed;
    } else if (const ExportFileType* type = FindExportType(choice.filter_value)) {
        choice.first_path.SetPath(choice.first_path.GetPath() + L"." + type->extension);
    } else {
        return false;
    }
    return tarnix::ui::ExportToFile(*this, choice);
}

bool tarnix::ui::ExportToFile(CQB_VemoWorkspaceUI& workspace, const CQB_FileDialogResult& choice) {
    CQB_VemoExportDialogOptions options =
        CQB_VemoExportDialogOptions::FromSettings(GetAppSettings());
    switch (choice.filter_value) {
        case kExportSvg:
        case kExportPdf: {
            options.shown_options = choice.filter_value == kExportSvg ? 23 : 7;
            CQB_VemoExportImageOptionsDialog dialog(&workspace, options, &choice);
            dialog.Run(workspace.GetWindowHandle());
            return true;
        }
        case kExportBmp:
        case kExportJpeg:
        case kExportPng:
        case kExportTiff: {
            options.shown_options =
                choice.filter_value == kExportBmp || choice.filter_value == kExportJpeg ? 7 : 15;
            if (choice.filter_value == kExportTiff) {
                options.transparent_background = false;
            }
            CQB_VemoExportImageOptionsDialog4 dialog(&workspace, options, &choice);
            dialog.Run(workspace.GetWindowHandle());
            return true;
        }
        case kExportPlt:
            return workspace.ExportPlt(choice.first_path);
        case kExportGCode:
            return workspace.ExportGCode(choice.first_path);
        default:
            return false;
    }
}

bool CQB_VemoWorkspaceUI::ExportByExtension(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    std::unique_ptr<CQB_VemoObjectExporter> exporter;
    CQB_VemoObjectExporterOptions options;
    switch (ExportTypeOfPath(path)) {
        case kExportSvg:
            return ExportSvg(path);
        case kExportPdf:
            exporter = std::make_unique<CQB_VemoObjectExporterPdf>();
            break;
        case kExportPlt:
            return tarnix::ui::WritePlt(*this, path,
                                        CQB_VemoExportPltOptionsDialog::DefaultRecord());
        case kExportGCode:
            return ExportGCode(path);
        default:
            return false;
    }
    if (exporter->Export(document, document->current_page, path, &options)) {
        return true;
    }
    show_export_failure(GetWindowHandle(), exporter->GetFailureText());
    return false;
}

bool CQB_VemoWorkspaceUI::ExportSvg(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterSvg exporter;
    if (exporter.Export(document, document->current_page, path, &options)) {
        return true;
    }
    show_export_failure(GetWindowHandle(), exporter.GetFailureText());
    return false;
}

bool CQB_VemoWorkspaceUI::ExportPlt(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions record = CQB_VemoExportPltOptionsDialog::DefaultRecord();
    CQB_VemoExportPltOptionsDialog dialog(&record);
    if (dialog.Run(GetWindowHandle()) != kOk) {
        return true;
    }
    return tarnix::ui::WritePlt(*this, path, record);
}

bool tarnix::ui::WritePlt(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path,
                          const CQB_VemoObjectExporterOptions& record) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions options = record;
    options.dpi = GetAppSettings().svg_dpi == 1 ? 90.0 : 72.0;
    CQB_VemoObjectExporterPlt exporter;
    return exporter.Export(document, document->current_page, path, &options);
}
