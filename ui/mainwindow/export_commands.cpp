// File > Export: a save dialog of the types this program writes, the chosen type's options
// dialog, and the file written by the exporter of its type from the current page. The quick
// exports ask for the options first and the file after. FCM Batch Convert turns dropped SVG
// files into FCM files without opening them.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "formats/foreign/design_exporter.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "resources/common_strings.h"
#include "ui/dialogs/batch_fcm_dialog.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/export_options.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using namespace tarnix::ui;

using tarnix::resources::kErrorCaption;

void show_export_failure(::win::HWND owner, const std::string& why) {
    ShowErrorBox(owner, CQB_WString(kErrorCaption).c_str(), L"%ls",
                 CQB_WString::FromUtf8(why.c_str()).c_str());
}

// The page written through the design exporter; a failure is shown rather than passed over.
bool write_design_export(CQB_VemoWorkspaceUI& workspace, const CQB_VemoExportOptions& options,
                         int code, const CQB_FilePath& path) {
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    std::string failure;
    if (WriteDesignExport(*document, *document->current_page, options, code, path, &failure)) {
        return true;
    }
    show_export_failure(workspace.GetWindowHandle(),
                        failure.empty() ? "The file could not be written." : failure);
    return false;
}

// The current page as an FCM cut file at once, with the saved resolution, marks and selection
// choices.
bool write_fcm(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path,
               const CQB_VemoExportDialogOptions& saved) {
    CQB_VemoExportOptions options;
    options.resolution_x = options.resolution_y = saved.resolution > 0 ? saved.resolution : 72.0;
    options.registration_marks = saved.registration_marks;
    options.selection_only = saved.selection_only;
    return write_design_export(workspace, options, kExportFcm, path);
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnFileExport(int filter_index) {
    return RunExportDialog(0, filter_index);
}

bool CQB_VemoWorkspaceUI::RunExportDialog(int purpose, int filter_index) {
    return tarnix::ui::RunExportDialog(*this, purpose, filter_index);
}

bool tarnix::ui::RunExportDialog(CQB_VemoWorkspaceUI& workspace, int purpose, int filter_index) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->caller_value = purpose;
    options->flags = kFileDialogFilters | kFileDialogDefaultExtension | kFileDialogInitialName |
                     kFileDialogTitle;
    options->title = CQB_WString(tarnix::resources::kExportChooserTitle);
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
        case kExportFcm:
            return write_fcm(workspace, choice.first_path, options);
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
    const int type = ExportTypeOfPath(path);
    // The saved choices the option dialogs would start from.
    const CQB_VemoExportDialogOptions saved =
        CQB_VemoExportDialogOptions::FromSettings(GetAppSettings());
    CQB_VemoExportOptions options;
    switch (type) {
        case kExportPlt:
            return tarnix::ui::WritePlt(*this, path,
                                        CQB_VemoExportPltOptionsDialog::DefaultRecord());
        case kExportGCode:
            return ExportGCode(path);
        case kExportFcm:
            return write_fcm(*this, path, saved);
        case kExportSvg:
        case kExportPdf:
            CQB_VemoExportImageOptions::ToVectorExportSettings(saved, options);
            break;
        case kExportBmp:
        case kExportJpeg:
        case kExportPng:
        case kExportTiff:
            CQB_VemoExportImageOptions::ToExportSettings(saved, options);
            // A TIFF is written on its background, as File > Export presets it.
            options.transparent_background = options.transparent_background && type != kExportTiff;
            break;
        default:
            return false;
    }
    return write_design_export(*this, options, type, path);
}

bool CQB_VemoWorkspaceUI::ExportSvg(const CQB_FilePath& path) {
    // The SVG writer's own defaults: its resolution setting's dpi and nothing else chosen.
    CQB_VemoExportOptions options;
    options.resolution_x = options.resolution_y =
        CQB_VemoObjectExporterOptions::ForSvgDpiSetting(GetAppSettings().svg_dpi).dpi;
    return write_design_export(*this, options, kExportSvg, path);
}

bool CQB_VemoWorkspaceUI::ExportPlt(const CQB_FilePath& path) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions record = CQB_VemoExportPltOptionsDialog::DefaultRecord();
    CQB_VemoExportPltOptionsDialog dialog(&record);
    if (dialog.Run(GetWindowHandle()) != ::win::IDOK) {
        return true;
    }
    return tarnix::ui::WritePlt(*this, path, record);
}

bool CQB_VemoWorkspaceUI::OnFileBatchFcmConvert() {
    RunBatchFcmDialog(std::make_unique<CQB_VemoBatchFcmDialog>(this));
    return true;
}

// Without an owner: the window stands beside the main window while files are dragged onto it.
void CQB_VemoWorkspaceUI::RunBatchFcmDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (dialog) {
        dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoBatchFcmDialog::kResource),
                        ::win::HWND(), CQB_VemoBatchFcmDialog::kDialogNumber);
    }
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

namespace {

struct QuickFormat {
    const wchar_t* extension;
    ExportTypeCode code;
    std::uint32_t shown_options;
    unsigned chooser_title;
};

// By quick export kind: SVG, PDF, picture (PNG first).
constexpr QuickFormat kQuickFormats[] = {
    {L"svg", kExportSvg, 23, tarnix::resources::kQuickExportChooserTitles[0]},
    {L"pdf", kExportPdf, 7, tarnix::resources::kQuickExportChooserTitles[1]},
    {L"png", kExportPng, 15, tarnix::resources::kQuickExportChooserTitles[2]},
    {L"fcm", kExportFcm, 0, tarnix::resources::kQuickExportChooserTitles[3]},
};

constexpr ExportTypeCode kPictureTypes[] = {kExportPng, kExportBmp, kExportJpeg, kExportTiff};

bool is_picture_type(int code) {
    return std::find(std::begin(kPictureTypes), std::end(kPictureTypes), code) !=
           std::end(kPictureTypes);
}

// "<document title>.<extension>" in the temporary folder: where the save dialog's name comes from.
CQB_FilePath quick_output_path(const CQB_VemoDocument& document, const wchar_t* extension) {
    std::wstring name = document.title.IsEmpty() ? L"Untitled" : document.title.c_str();
    name += L'.';
    name += extension;
    CQB_FilePath path;
    if (!path.SetInTempFolder(name.c_str(), true)) {
        path.SetPath(name);
    }
    return path;
}

// The save dialog of a quick export, named after the options' output path; false when
// cancelled. Pictures offer each picture type, the chosen one coming back as the filter value.
bool choose_quick_target(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& output,
                         const QuickFormat& format, CQB_FileDialogResult* chosen) {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogDefaultExtension | kFileDialogInitialName |
                     kFileDialogTitle;
    options->title = CQB_WString(format.chooser_title);
    options->initial_name = CQB_WString(output.GetFileName().c_str());
    options->default_extension = CQB_WString(output.GetExtension().c_str());
    CQB_FileDialog dialog(0);
    if (format.code == kExportPng) {
        for (ExportTypeCode code : kPictureTypes) {
            options->filters.AddTypeForPattern(FindExportType(code)->pattern);
            dialog.FilterValues().push_back(code);
        }
    } else {
        options->filters.AddTypeForPattern(FindExportType(format.code)->pattern);
        dialog.FilterValues().push_back(format.code);
    }
    if (!dialog.Run(std::move(options), workspace.GetWindowHandle(), {}) ||
        dialog.Result() == nullptr || !dialog.Result()->success ||
        dialog.Result()->first_path.IsEmpty()) {
        return false;
    }
    *chosen = *dialog.Result();
    // A typed extension of one of the offered types wins; a name without one takes the chosen
    // type's.
    const int typed = ExportTypeOfPath(chosen->first_path);
    if (typed == format.code || (format.code == kExportPng && is_picture_type(typed))) {
        chosen->filter_value = typed;
    } else if (const ExportFileType* type = FindExportType(chosen->filter_value)) {
        chosen->first_path.SetPath(chosen->first_path.GetPath() + L"." + type->extension);
    }
    return true;
}

}  // namespace

bool tarnix::ui::QuickExport(CQB_VemoWorkspaceUI& workspace, int kind) {
    if (kind < 0 || kind >= static_cast<int>(std::size(kQuickFormats))) {
        return false;
    }
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    const QuickFormat& format = kQuickFormats[kind];
    CQB_VemoExportDialogOptions options =
        CQB_VemoExportDialogOptions::FromSettings(GetAppSettings());
    options.shown_options = format.shown_options;
    options.output_path = quick_output_path(*document, format.extension);
    // Without a file choice the options dialog only keeps what was chosen; FCM has none.
    CQB_VemoExportDialogOptions chosen_options = options;
    if (format.code == kExportPng) {
        CQB_VemoExportImageOptionsDialog4 dialog(&workspace, options, nullptr);
        if (dialog.Run(workspace.GetWindowHandle()) != ::win::IDOK) {
            return false;
        }
        chosen_options = dialog.Options();
    } else if (format.code != kExportFcm) {
        CQB_VemoExportImageOptionsDialog dialog(&workspace, options, nullptr);
        if (dialog.Run(workspace.GetWindowHandle()) != ::win::IDOK) {
            return false;
        }
        chosen_options = dialog.Options();
    }
    CQB_FileDialogResult target;
    if (!choose_quick_target(workspace, chosen_options.output_path, format, &target)) {
        return false;
    }
    // The page may have gone while the dialogs were open.
    document = workspace.GetCurrentDocument();
    if (document == nullptr || document->current_page == nullptr) {
        return false;
    }
    if (format.code == kExportFcm) {
        return write_fcm(workspace, target.first_path, chosen_options);
    }
    CQB_VemoExportOptions render;
    if (format.code == kExportPng) {
        CQB_VemoExportImageOptions::ToExportSettings(chosen_options, render);
        if (target.filter_value == kExportTiff) {
            render.transparent_background = false;
        }
        return write_design_export(workspace, render, target.filter_value, target.first_path);
    }
    CQB_VemoExportImageOptions::ToVectorExportSettings(chosen_options, render);
    return write_design_export(workspace, render, format.code, target.first_path);
}
