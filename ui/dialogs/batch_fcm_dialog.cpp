#include "ui/dialogs/batch_fcm_dialog.h"

#include <stdlib.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/files/zip_archive.h"
#include "core/text/wstring.h"
#include "framework/dialogs/file_dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

namespace fs = std::filesystem;

// The two check boxes between openings; never saved, so a new run of the program starts clear.
bool g_include_subfolders = false;
bool g_preserve_folders = false;

// Marks an archive from the design site whose collections this window is for.
constexpr const wchar_t* kSiteMarker = L"svgcuts";

std::wstring batch_lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

bool batch_is_folder(const CQB_FilePath& path) {
    std::error_code error;
    return fs::is_directory(fs::path(path.GetPathUtf8()), error);
}

// True when `path` lies below `root` by its text: no way up, not the root itself.
bool batch_lies_under(const CQB_FilePath& root, const CQB_FilePath& path) {
    if (root.IsEmpty()) {
        return false;
    }
    const fs::path relative = fs::path(path.GetPathUtf8())
                                  .lexically_normal()
                                  .lexically_relative(fs::path(root.GetPathUtf8()).lexically_normal());
    if (relative.empty() || relative == "." || relative.is_absolute()) {
        return false;
    }
    return std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == ".."; });
}

// The archive's name, or the first folder of one of its entries, holds the site's marker.
bool batch_is_site_archive(const CQB_FilePath& archive, const CQB_ZipEntryList& entries) {
    if (batch_lower(archive.GetFileName()).find(kSiteMarker) != std::wstring::npos) {
        return true;
    }
    for (const auto& name : entries.names) {
        if (!name) {
            continue;
        }
        const std::wstring text = name->ToStdWString();
        const std::wstring top = text.substr(0, text.find_first_of(L"/\\"));
        if (batch_lower(top).find(kSiteMarker) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// A new folder of our own (0700) under the temporary "zip" folder; false when none can be made.
bool batch_make_private_folder(CQB_FilePath& folder) {
    CQB_FilePath zip;
    zip.SetInTempFolder(L"zip", true);
    std::error_code error;
    fs::create_directories(fs::path(zip.GetPathUtf8()), error);
    std::string pattern = zip.GetPathUtf8() + "/batch-XXXXXX";
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    folder.SetPath(CQB_WString::FromUtf8(pattern.c_str()).ToStdWString());
    return true;
}

}  // namespace

CQB_VemoBatchFcmDialog::CQB_VemoBatchFcmDialog(CQB_VemoDialogHost* workspace)
    : ResourceDialog(kResource, kDialogNumber), workspace_(workspace) {
    if (workspace_ != nullptr) {
        workspace_->EndToolEdit();
    }
}

CQB_VemoBatchFcmDialog::~CQB_VemoBatchFcmDialog() {
    for (const CQB_FilePath& folder : extracted_) {
        std::error_code error;
        fs::remove_all(fs::path(folder.GetPathUtf8()), error);
    }
}

bool CQB_VemoBatchFcmDialog::IncludeSubfoldersFlag() {
    return g_include_subfolders;
}

bool CQB_VemoBatchFcmDialog::PreserveFoldersFlag() {
    return g_preserve_folders;
}

void CQB_VemoBatchFcmDialog::ResetRunFlags() {
    g_include_subfolders = false;
    g_preserve_folders = false;
}

bool CQB_VemoBatchFcmDialog::BindControls() {
    AttachControl(choose_, kChooseOutput);
    AttachControl(output_text_, kOutputText);
    AttachControl(include_subfolders_, kIncludeSubfolders);
    AttachControl(preserve_folders_, kPreserveFolders);
    AttachControl(progress_, kProgress);
    AttachControl(status_, kStatus);
    return true;
}

void CQB_VemoBatchFcmDialog::FillLists() {
    output_text_.SetText(L"");
    status_.SetText(L"");
    status_.Show(false);
    progress_.Show(false);
}

void CQB_VemoBatchFcmDialog::LoadValues() {
    include_subfolders_.SetCheck(g_include_subfolders);
    preserve_folders_.SetCheck(g_preserve_folders);
}

bool CQB_VemoBatchFcmDialog::OnInitDialog() {
    BindControls();
    FillLists();
    EnableFileDrop();
    LoadValues();
    return true;
}

bool CQB_VemoBatchFcmDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kDoneButton:
            g_include_subfolders = include_subfolders_.GetCheck();
            g_preserve_folders = preserve_folders_.GetCheck();
            EndDialog(IDCANCEL);
            return true;
        case kChooseOutput:
            ChooseOutputFolder();
            return true;
        default:
            return false;
    }
}

void CQB_VemoBatchFcmDialog::OnDropFile(const CQB_FilePath& path, int, int) {
    inputs_.clear();
    entered_.clear();
    folder_depth_ = 0;
    archive_depth_ = 0;
    if (batch_is_folder(path)) {
        source_root_ = path;
        AddInputFolder(path, include_subfolders_.GetCheck());
    } else {
        source_root_.SetPath(path.GetFolderText());
        AddInputFile(path);
    }
    ConvertInputs();
}

void CQB_VemoBatchFcmDialog::AddInputFolder(const CQB_FilePath& folder, bool descend) {
    // A folder reached again through a link is not listed twice: links to a folder's own
    // parents would otherwise multiply the walk at every level.
    std::error_code error;
    const fs::path real = fs::canonical(fs::path(folder.GetPathUtf8()), error);
    if (folder_depth_ >= kMaxFolderDepth || error || !entered_.insert(real.string()).second) {
        return;
    }
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    ++folder_depth_;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!batch_is_folder(entries[i])) {
            AddInputFile(entries[i]);
        } else if (descend) {
            AddInputFolder(entries[i], descend);
        }
    }
    --folder_depth_;
}

void CQB_VemoBatchFcmDialog::AddInputFile(const CQB_FilePath& path) {
    const std::wstring extension = batch_lower(path.GetExtension());
    if (extension == L"svg" || extension == L"svgz") {
        // A link may lead out of the dropped tree; such a file lands at the top of the output.
        CQB_FilePath root = source_root_;
        if (!batch_lies_under(root, path)) {
            root.SetPath(path.GetFolderText());
        }
        inputs_.push_back({path, root});
        return;
    }
    if (extension != L"zip" || archive_depth_ >= kMaxArchiveDepth) {
        return;
    }
    CQB_FilePath extracted;
    if (!take_archive(path, extracted)) {
        return;
    }
    // The archive's files are made relative to its own folder; the files of the dropped folder
    // around it keep the root they were given.
    const CQB_FilePath outer_root = source_root_;
    const int outer_depth = folder_depth_;
    source_root_ = extracted;
    folder_depth_ = 0;
    ++archive_depth_;
    AddInputFolder(extracted, true);
    --archive_depth_;
    folder_depth_ = outer_depth;
    source_root_ = outer_root;
}

bool CQB_VemoBatchFcmDialog::take_archive(const CQB_FilePath& archive, CQB_FilePath& extracted) {
    CQB_ZipEntryList entries;
    ListZipEntries(archive, entries);
    if (entries.names.empty() || entries.names.size() > kMaxArchiveEntries ||
        !batch_is_site_archive(archive, entries)) {
        return false;
    }
    // Each archive gets a fresh folder of its own, so a later drop never sees its files again.
    CQB_FilePath fresh;
    if (!batch_make_private_folder(fresh)) {
        return false;
    }
    extracted_.push_back(fresh);
    CQB_FilePath destination = fresh;
    if (!entries.GetCommonTopFolder(nullptr)) {
        destination.SetInFolder(fresh, archive.GetFileName(CQB_FilePath::kNoExtension).c_str());
        if (!destination.CreateFolder(true)) {
            return false;
        }
    }
    CQB_UnzipLimits limits;
    limits.max_entries = kMaxArchiveEntries;
    limits.max_total_bytes = kMaxArchiveBytes;
    limits.max_entry_bytes = std::min(limits.max_entry_bytes, kMaxArchiveBytes);
    if (!UnzipArchive(archive, destination, true, limits)) {
        return false;
    }
    extracted = destination;
    return true;
}

CQB_VemoBatchFcmConverter& CQB_VemoBatchFcmDialog::converter_for(const CQB_FilePath& root,
                                                                 bool preserve) {
    std::unique_ptr<CQB_VemoBatchFcmConverter>& converter = converters_[root.GetPath()];
    if (!converter) {
        converter = std::make_unique<CQB_VemoBatchFcmConverter>(output_, root, preserve);
        converter->progress = callbacks_.file;
    }
    return *converter;
}

void CQB_VemoBatchFcmDialog::ConvertInputs() {
    if (inputs_.empty()) {
        return;
    }
    if (output_.IsEmpty() || !batch_is_folder(output_)) {
        ChooseOutputFolder();
        if (output_.IsEmpty() || !batch_is_folder(output_)) {
            return;
        }
    }
    callbacks_.preserve_folders = preserve_folders_.GetCheck();
    callbacks_.begin = [this](int count) { OnConversionBegin(count); };
    callbacks_.file = [this](int index, const CQB_FilePath& path) {
        OnConvertingFile(index, path);
    };
    callbacks_.end = [this] { OnConversionEnd(); };
    converters_.clear();
    written_.clear();

    // One converter guards its own outputs; files of different roots may flatten to one name,
    // and then the first one keeps it.
    const bool one_root = std::all_of(inputs_.begin(), inputs_.end(), [this](const Input& input) {
        return input.root.IsSamePath(inputs_.front().root);
    });
    callbacks_.begin(static_cast<int>(inputs_.size()));
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const Input& input = inputs_[i];
        const int index = static_cast<int>(i);
        CQB_VemoBatchFcmConverter& converter =
            converter_for(input.root, callbacks_.preserve_folders);
        if (one_root) {
            converter.ConvertFile(input.path, index);
            continue;
        }
        CQB_FilePath target;
        if (converter.MirrorOutputPath(input.path, target) &&
            written_.count(target.GetPath()) != 0) {
            callbacks_.file(index, input.path);
            continue;
        }
        if (converter.ConvertFile(input.path, index)) {
            written_.insert(target.GetPath());
        }
    }
    callbacks_.end();
    converters_.clear();
}

void CQB_VemoBatchFcmDialog::ChooseOutputFolder() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle;
    options->title = CQB_WString(kChooserTitle);
    CQB_FolderChooseDialog chooser;
    chooser.Run(std::move(options), GetHwnd(),
                [this](CQB_FileDialog* done) { OnOutputFolderChosen(done); });
}

void CQB_VemoBatchFcmDialog::OnOutputFolderChosen(CQB_FileDialog* chooser) {
    const CQB_FileDialogResult* result = chooser != nullptr ? chooser->Result() : nullptr;
    if (result == nullptr || !result->success || result->first_path.IsEmpty() ||
        !batch_is_folder(result->first_path)) {
        return;
    }
    output_ = result->first_path;
    output_text_.SetText(output_.GetPath().c_str());
    output_text_.Update();
}

void CQB_VemoBatchFcmDialog::OnConversionBegin(int count) {
    progress_.SetRange(0, count);
    progress_.SetPos(0);
    progress_.Show(true);
    status_.SetText(L"");
    status_.Show(true);
}

void CQB_VemoBatchFcmDialog::OnConvertingFile(int index, const CQB_FilePath& path) {
    progress_.SetPos(index);
    show_status(path.GetFileName().c_str());
}

void CQB_VemoBatchFcmDialog::OnConversionEnd() {
    progress_.SetPos(progress_.GetPos() + 1);
    show_status(CQB_WString(kFinishedString).c_str());
}

// The conversion holds the UI thread: only these two controls are repainted between files.
void CQB_VemoBatchFcmDialog::show_status(const wchar_t* text) {
    status_.SetText(text);
    status_.Update();
    progress_.Update();
}
