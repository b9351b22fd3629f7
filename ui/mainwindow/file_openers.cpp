// The File menu's import, place, trace and export commands, the import of a chosen file by its
// extension, and the openers that take a path: a project, a PNG traced for
// print and cut, a design site's archive and a plot file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_names.h"
#include "core/files/file_path.h"
#include "core/files/zip_archive.h"
#include "core/text/wstring.h"
#include "document/fills/image_object.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "platform/sys/text_case.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/import_file_dialog.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/save_file_ui.h"
#include "ui/mainwindow/traced_png.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

using tarnix::resources::kErrorCaption;
constexpr unsigned kChooseImageTitle = 600;
// Placement flags: a traced picture in the visible area; a plot file where it puts itself.
constexpr std::uint32_t kTracedPlacement = 80;
constexpr std::uint32_t kPlotPlacement = 16;
// A project chosen in the Import dialog opens as a new document.
constexpr std::uint32_t kOpenAsNew = 10;

// The two design sites, found by a word in the archive's name or its entries' top folders.
constexpr const wchar_t* kSiteWords[] = {L"svgcuts", L"3dsvg"};
constexpr CQB_VemoAppFolders::Member kSiteFolders[] = {CQB_VemoAppFolders::kStoreOneDownloads,
                                                       CQB_VemoAppFolders::kStoreTwoDownloads};

// Each pattern's own type from the file-type table, in order.
void add_types(CQB_FileTypeFilterList& filters, std::initializer_list<const wchar_t*> patterns) {
    for (const wchar_t* pattern : patterns) {
        filters.AddTypeForPattern(pattern);
    }
}

// The site whose word the text holds (the first site's word wins), or -1.
int site_of(const std::wstring& text) {
    const std::wstring lowered = tarnix::platform::lower_ascii(text);
    for (int site = 0; site < static_cast<int>(std::size(kSiteWords)); ++site) {
        if (lowered.find(kSiteWords[site]) != std::wstring::npos) {
            return site;
        }
    }
    return -1;
}

std::wstring first_component(const std::wstring& name) {
    return name.substr(0, name.find_first_of(L"/\\"));
}

}  // namespace

CQB_VemoSaveFileUI::CQB_VemoSaveFileUI(CQB_VemoWorkspaceUI* workspace)
    : options_(std::make_unique<CQB_FileDialogOptions>()), workspace_(workspace) {}

CQB_VemoSaveFileUI::~CQB_VemoSaveFileUI() = default;

bool CQB_VemoSaveFileUI::AddProjectFilters() {
    options_->flags |= kFileDialogFilters;
    options_->filters.AddTypeForPattern(L"*.tx5");
    return true;
}

bool CQB_VemoSaveFileUI::AddExportFilters() {
    options_->flags |= kFileDialogFilters;
    add_types(options_->filters, {L"*.svg", L"*.bmp", L"*.gif", L"*.jpg", L"*.png", L"*.tiff"});
    return true;
}

std::unique_ptr<CQB_FileDialogOptions> CQB_VemoSaveFileUI::TakeOptions() {
    return std::exchange(options_, std::make_unique<CQB_FileDialogOptions>());
}

std::unique_ptr<CQB_VemoSaveFileUI> CQB_VemoWorkspaceUI::CreateSaveFileUI() {
    return std::make_unique<CQB_VemoSaveFileUI>(this);
}

void CQB_VemoWorkspaceUI::OnImport() {
    ShowHint(10);
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->FinishTool();
    }
    // Released once the run is over: the result event must not delete what fires it.
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> dialog(
        new CQB_VemoImportDialog(this));
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle;
    options->title = CQB_WString(tarnix::resources::kImportChooserTitle);
    dialog->Run(std::move(options), GetWindowHandle(), [this](CQB_FileDialog* chosen) {
        if (chosen->Result() != nullptr && chosen->Result()->success) {
            OnImportFileChosen(CQB_FilePath(chosen->Result()->first_path));
        }
    });
}

void CQB_VemoWorkspaceUI::OnImportFileChosen(const CQB_FilePath& path) {
    if (const tarnix::ui::OpenRow* row =
            tarnix::ui::open_row(path.GetExtension(), tarnix::ui::kOpenByImport)) {
        tarnix::ui::open_by_row(*this, *row, path, tarnix::ui::kOpenByImport);
    } else if (!tarnix::ui::any_row_takes(path.GetExtension())) {
        RefuseFileType(path);
    }
}

void CQB_VemoWorkspaceUI::RefuseFileType(const CQB_FilePath& path) {
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaption, kFileTypeRefusedString,
                    path.GetFileName().c_str());
}

bool CQB_VemoWorkspaceUI::OpenProjectByPath(const CQB_FilePath& path, bool as_new) {
    OpenProjectRequest(path, as_new ? kOpenAsNew : 0);
    return true;
}

void CQB_VemoWorkspaceUI::ImportImageFile(const CQB_FilePath& path) {
    PlaceFileOnWorker(path);
}

bool CQB_VemoWorkspaceUI::ImportPlotFile(const CQB_FilePath& path) {
    CQB_VemoObjectImporterPlt importer;
    std::unique_ptr<CQB_VemoObject> object = importer.ImportFile(path, 0);
    if (object == nullptr || !AddObjectToPage(object.get(), kPlotPlacement, 0, 0)) {
        return false;
    }
    // The page owns it now.
    (void)object.release();
    return true;
}

bool CQB_VemoWorkspaceUI::OpenTracedPng(const CQB_FilePath& path, bool print_and_cut) {
    auto image = std::make_unique<CQB_VemoObjectImage>();
    CQB_Image picture;
    CQB_Image mask;
    std::unique_ptr<CQB_VemoObjectShape> outline;
    if (image->LoadFromFile(path, nullptr) && image->LoadSourceBitmap(picture) &&
        tarnix::ui::MakeTracedPngMask(picture, mask)) {
        outline = tarnix::ui::TraceMaskOutline(mask, image->dpi_x, image->dpi_y);
    }
    if (!outline) {
        ShowErrorBoxRes(GetWindowHandle(), kErrorCaption, kImportFailedString);
        return false;
    }
    // The outline lies on the picture wherever the picture was put.
    image->UpdateBounds();
    const auto& box = image->GetBounds();
    outline->TranslateBy(box.x1 / kInternalUnitsPerInch, box.y1 / kInternalUnitsPerInch, 0);
    CQB_Color black = CQB_Color::Black();
    outline->stroke_color = black;
    std::unique_ptr<CQB_VemoObject> placed;
    if (print_and_cut) {
        outline->fill_type = kFillNone;
        outline->stroke_type = kStrokeNone;
        outline->name.Set(L"Cut");
        outline->SetCutDrawType(kPrintCutCut);
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        group->name.Assign(image->name);
        image->name.Set(L"Print");
        image->SetCutDrawType(kPrintCutPrint);
        group->AdoptChild(std::move(image));
        group->AdoptChild(std::move(outline));
        group->UpdateBounds();
        placed = std::move(group);
    } else {
        outline->fill_type = kFillColor;
        outline->stroke_type = kStrokeColor;
        outline->fill_color = black;
        outline->name.Assign(image->name);
        placed = std::move(outline);
    }
    if (!AddObjectToPage(placed.get(), kTracedPlacement, 0, 0)) {
        return false;
    }
    // The page owns it now.
    (void)placed.release();
    return true;
}

bool CQB_VemoWorkspaceUI::ImportDesignArchive(const CQB_FilePath& path) {
    CQB_ZipEntryList entries;
    ListZipEntries(path, entries);
    if (entries.names.empty()) {
        return false;
    }
    CQB_WString file_name;
    path.GetFileNameTo(file_name, 0);
    int site = site_of(file_name.c_str());
    for (std::size_t i = 0; site < 0 && i < entries.names.size(); ++i) {
        if (entries.names[i]) {
            site = site_of(first_component(entries.names[i]->c_str()));
        }
    }
    const CQB_VemoAppFolders* folders = GetAppFolders();
    if (site < 0 || folders == nullptr || folders->paths[kSiteFolders[site]].IsEmpty()) {
        return false;
    }
    const CQB_FilePath& site_folder = folders->paths[kSiteFolders[site]];
    ::mkdir(site_folder.GetPathUtf8().c_str(), 0755);
    CQB_WString top;
    std::wstring design_name;
    CQB_FilePath destination;
    bool made_folder = false;
    if (entries.GetCommonTopFolder(&top) && tarnix::core::is_single_file_name(top.c_str())) {
        design_name = top.c_str();
        destination.Assign(site_folder);
    } else {
        // A top folder that is no plain name could point outside the site folder.
        design_name = file_name.c_str();
        destination.SetInFolder(site_folder, design_name.c_str());
        made_folder = ::mkdir(destination.GetPathUtf8().c_str(), 0755) == 0;
    }
    if (design_name.empty() || !UnzipArchive(path, destination, true)) {
        // A refused archive leaves nothing behind, not even its empty folder.
        if (made_folder) {
            ::rmdir(destination.GetPathUtf8().c_str());
        }
        return false;
    }
    CQB_FilePath design_folder;
    design_folder.SetInFolder(site_folder, design_name.c_str());
    ShowDesignFolderInLibrary(design_folder, site);
    return true;
}

void CQB_VemoWorkspaceUI::OnPlaceImage() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle;
    std::unique_ptr<CQB_VemoChooseFileUI>(CreateChooseFileUI(options.get()))->SetImageFilters();
    options->title = CQB_WString(kChooseImageTitle);
    if (auto chosen = ChooseFile(1, std::move(options), GetWindowHandle())) {
        ImportImageFile(chosen->first_path);
    }
}

void CQB_VemoWorkspaceUI::OnTraceImage() {
    if (std::unique_ptr<CQB_Dialog> dialog = CreateTraceDialog()) {
        dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(kTraceDialogResource), GetWindowHandle(),
                        kTraceDialogNumber);
        return;
    }
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    const wchar_t* const patterns[] = {L"*.png", L"*.bmp", L"*.gif", L"*.jpg", L"*.tiff"};
    options->filters.AddType(L"All Images", std::size(patterns), patterns);
    options->filters.AddAllFiles();
    options->title = CQB_WString(kChooseImageTitle);
    if (auto chosen = ChooseFile(1, std::move(options), GetWindowHandle())) {
        OpenTracedPng(chosen->first_path, false);
    }
}

