// File > Export: a save dialog of the types this program writes, and the chosen file written by
// the exporter of its type from the current page.
#include <algorithm>
#include <cwctype>
#include <iterator>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/save_file_ui.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr unsigned kErrorCaption = 133;

enum class ExportKind { kNone, kSvg, kPdf, kPlot, kGCode };

// The types offered, in the export dialog's order; raster pictures and FCM have no writer.
struct ExportType {
    const wchar_t* pattern;
    const wchar_t* extension;
};
constexpr ExportType kExportTypes[] = {
    {L"*.svg", L"svg"}, {L"*.pdf", L"pdf"}, {L"*.plt", L"plt"}, {L"*.nc", L"nc"}};

ExportKind kind_of(const CQB_FilePath& path) {
    std::wstring extension = path.GetExtension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if (extension == L"svg") {
        return ExportKind::kSvg;
    }
    if (extension == L"pdf") {
        return ExportKind::kPdf;
    }
    if (extension == L"plt" || extension == L"hpgl") {
        return ExportKind::kPlot;
    }
    if (extension == L"nc" || extension == L"gcode") {
        return ExportKind::kGCode;
    }
    return ExportKind::kNone;
}

void show_export_failure(::win::HWND owner, const std::string& why) {
    CQB_WString text;
    text.SetUtf8(why.c_str());
    ShowErrorBox(owner, CQB_WString(kErrorCaption).c_str(), L"%ls", text.c_str());
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnFileExport(int filter_index) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogDefaultExtension;
    for (const ExportType& type : kExportTypes) {
        options->filters.AddTypeForPattern(type.pattern);
    }
    options->default_extension = CQB_WString(L"svg");
    options->filter_index = filter_index;
    if (auto chosen = ChooseFile(0, std::move(options), GetWindowHandle())) {
        OnExportFileChosen(*chosen);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnExportFileChosen(const CQB_FileDialogResult& result) {
    if (result.first_path.IsEmpty()) {
        return false;
    }
    CQB_FilePath path = result.first_path;
    // A name typed without a known extension takes the chosen type's.
    if (kind_of(path) == ExportKind::kNone && result.filter_index >= 0 &&
        result.filter_index < static_cast<int>(std::size(kExportTypes))) {
        path.SetPath(path.GetPath() + L"." + kExportTypes[result.filter_index].extension);
    }
    return ExportByExtension(path);
}

bool CQB_VemoWorkspaceUI::ExportByExtension(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    std::unique_ptr<CQB_VemoObjectExporter> exporter;
    CQB_VemoObjectExporterOptions options;
    switch (kind_of(path)) {
        case ExportKind::kSvg:
            return ExportSvg(path);
        case ExportKind::kPdf:
            exporter = std::make_unique<CQB_VemoObjectExporterPdf>();
            break;
        case ExportKind::kPlot:
            return ExportPlt(path);
        case ExportKind::kGCode:
            return ExportGCode(path);
        case ExportKind::kNone:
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
