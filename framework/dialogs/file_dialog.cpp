// Runs of the system's file dialogs and folder browser with the framework's options and result.
#include "framework/dialogs/file_dialog.h"

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/system/debug_log.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'/') {
        return folder + name;
    }
    return folder + L"/" + name;
}

void log_refusal(const char* what) {
    if (CQB_LogFile* log = GetStartupLog()) {
        LogMessage(log, "File dialog: %s", what);
    }
}

}  // namespace

CQB_FileDialog::CQB_FileDialog(std::int32_t mode) : mode_(mode) {}

CQB_FileDialog::~CQB_FileDialog() {
    result_event_.ClearHandlers();
}

void CQB_FileDialog::FireResult() {
    result_event_.Fire(this);
}

void CQB_FileDialog::DeleteOptions() {
    options_.reset();
}

void CQB_FileDialog::DeleteResult() {
    result_.reset();
}

void CQB_FileDialog::Release() {
    DeleteOptions();
    DeleteResult();
    delete this;
}

namespace {
const CQB_MediaImporterRegistry* g_preview_registry = nullptr;
}  // namespace

void CQB_FileDialog::SetPreviewRegistry(const CQB_MediaImporterRegistry* registry) {
    g_preview_registry = registry;
}

bool CQB_FileDialog::DrawPreview(const CQB_FilePath* path, CQB_DrawContext* context) {
    if (path == nullptr) {
        return false;
    }
    if (g_preview_registry == nullptr || context == nullptr) {
        return true;
    }
    std::unique_ptr<CQB_MediaImporter> reader = g_preview_registry->LoadFile(*path);
    if (!reader || !reader->Load(*path)) {
        return true;
    }
    CQB_Image image;
    image.resolution_x = 72;
    image.resolution_y = 72;
    if (reader->CopyToImage(0, image, nullptr, 24) && context->Width() > 0 &&
        context->Height() > 0) {
        image.Resize(context->Width(), context->Height(), true);
        context->DrawImage(image, context->surface_rect.left, context->surface_rect.top, false);
    }
    return true;
}

bool CQB_FileDialog::CompleteWithPath(const CQB_FilePath* path) {
    if (!result_) {
        result_ = std::make_unique<CQB_FileDialogResult>();
    }
    if (path == nullptr) {
        result_->success = false;
        return false;
    }
    result_->success = true;
    result_->first_path = *path;
    FireResult();
    return true;
}

bool CQB_FileDialog::Run(std::unique_ptr<CQB_FileDialogOptions> options, HWND owner,
                         Handler handler) {
    result_event_.ClearHandlers();
    if (handler) {
        result_event_.Subscribe(std::move(handler));
    }
    result_ = std::make_unique<CQB_FileDialogResult>();
    options_ = std::move(options);
    if (!options_) {
        options_ = std::make_unique<CQB_FileDialogOptions>();
    }
    result_->caller_value = options_->caller_value;
    bool chosen = false;
    if (mode_ == 3) {
        chosen = run_folder(owner);
    } else if (mode_ == 0 || mode_ == 1) {
        chosen = run_file(owner);
    }
    if (!chosen) {
        return false;
    }
    FireResult();
    return true;
}

bool CQB_FileDialog::run_folder(HWND owner) {
    wchar_t display_name[kMaxPath] = {};
    BROWSEINFOW info;
    info.hwndOwner = owner;
    info.pszDisplayName = display_name;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    if (options_->flags & kFileDialogTitle) {
        info.lpszTitle = options_->title.c_str();
    }
    LPITEMIDLIST root = nullptr;
    if (options_->flags & kFileDialogInitialFolderPath) {
        root = ILCreateFromPathW(options_->initial_folder_path.GetPath().c_str());
        info.pidlRoot = root;
    }
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    CoTaskMemFree(root);
    if (chosen == nullptr) {
        return false;
    }
    // The path buffer grows past the classic 260 characters.
    std::vector<wchar_t> path(kFileBufferChars);
    BOOL converted = FALSE;
    while (!(converted = SHGetPathFromIDListEx(chosen, path.data(),
                                               static_cast<DWORD>(path.size()), 0)) &&
           path.size() < kMaxFileSelectionChars) {
        path.resize(path.size() * 4);
    }
    CoTaskMemFree(chosen);
    if (converted != TRUE) {
        result_->error = L"The chosen folder's path is too long.";
        log_refusal("folder path too long");
        return false;
    }
    result_->success = true;
    result_->first_path.SetPath(path.data());
    return true;
}

bool CQB_FileDialog::run_file(HWND owner) {
    const std::uint32_t flags = options_->flags;
    std::wstring filter;
    if (flags & kFileDialogFilters) {
        BuildFileFilterString(options_->filters, filter, 0);
    } else {
        filter.append(L"All Files(*.*)\0*.*\0", 19);
    }
    filter.push_back(L'\0');

    std::wstring initial_folder;
    if (flags & kFileDialogInitialFolderPath) {
        initial_folder = options_->initial_folder_path.GetPath();
    } else if (flags & kFileDialogInitialFolderText) {
        initial_folder = options_->initial_folder_text.c_str();
    }
    const std::wstring default_extension =
        (flags & kFileDialogDefaultExtension) ? options_->default_extension.c_str() : L"";
    const std::wstring initial_name = (flags & kFileDialogInitialName) ? options_->initial_name.c_str() : L"";
    const std::wstring title = (flags & kFileDialogTitle) ? options_->title.c_str() : L"";
    const bool multiple = (flags & kFileDialogMultiple) != 0;
    std::size_t buffer_size =
        std::max(buffer_chars_ != 0 ? buffer_chars_ : kFileBufferChars, initial_name.size() + 2);
    if (multiple) {
        buffer_size = std::max(buffer_size, std::size_t{65536});
    }
    std::vector<wchar_t> buffer(buffer_size, L'\0');
    std::copy(initial_name.begin(), initial_name.end(), buffer.begin());

    OPENFILENAMEW request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = static_cast<DWORD>(std::max(0, options_->filter_index));
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrInitialDir = initial_folder.empty() ? nullptr : initial_folder.c_str();
    request.lpstrDefExt = default_extension.c_str();
    request.lpstrTitle = title.empty() ? nullptr : title.c_str();
    request.lCustData = reinterpret_cast<LPARAM>(this);
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (hook_ != nullptr) {
        request.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
        request.lpfnHook = hook_;
    }
    if (multiple) {
        request.Flags |= OFN_EXPLORER | OFN_ALLOWMULTISELECT;
    }
    const std::vector<HWND> disabled = DisableThreadWindowsForRun(owner);
    BOOL chosen = FALSE;
    if (mode_ == 0) {
        request.Flags |= OFN_EXPLORER | OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&request);
    } else {
        request.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameW(&request);
    }
    EnableWindowsAfterRun(disabled);
    if (!chosen) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
            result_->error = L"The selection is too long to be taken.";
            log_refusal("selection too long");
        }
        result_->success = false;
        return false;
    }
    if (mode_ == 0) {
        result_->filter_index = static_cast<std::int32_t>(request.nFilterIndex) - 1;
        if (result_->filter_index >= 0 &&
            static_cast<std::size_t>(result_->filter_index) < filter_values_.size()) {
            result_->filter_value = filter_values_[result_->filter_index];
        }
    }
    if (multiple) {
        const std::wstring first(buffer.data());
        const std::size_t next = first.size() + 1;
        if (next < buffer.size() && buffer[next] != L'\0') {
            std::size_t at = next;
            bool is_first = true;
            while (at < buffer.size() && buffer[at] != L'\0') {
                const std::wstring name(buffer.data() + at);
                CQB_FilePath path;
                path.SetPath(join_path(first, name).c_str());
                if (is_first) {
                    result_->first_path = path;
                    is_first = false;
                } else {
                    result_->further_paths.push_back(path);
                }
                ++result_->count;
                at += name.size() + 1;
            }
        } else {
            result_->first_path.SetPath(first.c_str());
            result_->count = 1;
        }
    } else {
        result_->first_path.SetPath(buffer.data());
    }
    result_->success = true;
    return true;
}
