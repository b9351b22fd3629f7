// The common file dialogs: the request record becomes a chooser request for the backend and the
// choice is written back as the system writes it.
#include "platform/win/common_dialogs.h"

#include <cwchar>
#include <memory>

#include "platform/win/backend.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

struct win::ITEMIDLIST {
    std::wstring path;
};

namespace {

using namespace ::win;

thread_local DWORD g_extended_error = 0;

constexpr std::size_t kMaxFilters = 1000;
constexpr std::size_t kMaxPatterns = 1000;

std::wstring bounded(const wchar_t* text, std::size_t max_chars) {
    if (text == nullptr) {
        return {};
    }
    return std::wstring(text, wcsnlen(text, max_chars));
}

std::size_t name_start(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? 0 : slash + 1;
}

std::wstring folder_of(const std::wstring& path) {
    const std::size_t start = name_start(path);
    if (start == 0) {
        return {};
    }
    return start == 1 ? std::wstring(L"/") : path.substr(0, start - 1);
}

// Runs the hook's window for the time of the dialog.
class HookWindow {
public:
    HookWindow(OPENFILENAMEW* request) : request_(request) {
        if (!(request->Flags & OFN_ENABLEHOOK) || request->lpfnHook == nullptr) {
            return;
        }
        hwnd_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, request->hwndOwner,
                                HMENU(), HINSTANCE(), nullptr);
        if (hwnd_) {
            request_->lpfnHook(hwnd_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(request_));
        }
    }
    ~HookWindow() {
        if (hwnd_) {
            request_->lpfnHook(hwnd_, WM_DESTROY, 0, 0);
            DestroyWindow(hwnd_);
        }
    }
    HookWindow(const HookWindow&) = delete;
    HookWindow& operator=(const HookWindow&) = delete;

    void selection_changed(const std::wstring& path) {
        if (!hwnd_) {
            return;
        }
        std::wstring copy = path;
        OFNOTIFYW note;
        note.hdr.hwndFrom = hwnd_;
        note.hdr.code = CDN_SELCHANGE;
        note.lpOFN = request_;
        note.pszFile = copy.data();
        request_->lpfnHook(hwnd_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
    }
    bool active() const { return static_cast<bool>(hwnd_); }
    HWND window() const { return hwnd_; }

private:
    OPENFILENAMEW* request_;
    HWND hwnd_;
};

// A chooser its caller gave no title is named as the system's own ones are, never after the
// program.
std::wstring untitled_chooser_title(tarnix::platform::FileDialogRequest::Kind kind) {
    using Kind = tarnix::platform::FileDialogRequest::Kind;
    return kind == Kind::Open ? L"Open" : kind == Kind::Save ? L"Save As" : L"Browse For Folder";
}

BOOL run_file_dialog(OPENFILENAMEW* r, tarnix::platform::FileDialogRequest::Kind kind) {
    using tarnix::platform::FileDialogRequest;
    g_extended_error = 0;
    if (r == nullptr || r->lStructSize != sizeof(OPENFILENAMEW)) {
        g_extended_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (r->lpstrFile == nullptr || r->nMaxFile == 0) {
        g_extended_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialogRequest q;
    q.kind = kind;
    q.owner = r->hwndOwner;
    q.title = bounded(r->lpstrTitle, 4096);
    if (q.title.empty()) {
        q.title = untitled_chooser_title(kind);
    }
    q.filters = tarnix::platform::parse_filter_text(r->lpstrFilter);
    if (!q.filters.empty()) {
        const DWORD index = r->nFilterIndex;
        q.filter_index = index >= 1 && index <= q.filters.size() ? static_cast<int>(index - 1) : 0;
    } else {
        q.filter_index = -1;
    }
    q.folder = bounded(r->lpstrInitialDir, 65536);
    q.file_name = bounded(r->lpstrFile, r->nMaxFile);
    q.multiple = kind == FileDialogRequest::Kind::Open && (r->Flags & OFN_ALLOWMULTISELECT);
    q.must_exist = (r->Flags & OFN_FILEMUSTEXIST) != 0;
    q.overwrite_prompt = (r->Flags & OFN_OVERWRITEPROMPT) != 0;

    HookWindow hook(r);
    if (hook.active()) {
        q.selection_changed = [&hook](const std::wstring& path) { hook.selection_changed(path); };
        q.pane = hook.window();
    }
    // The owner is disabled while the chooser is up, as the system's own dialog does.
    const bool disable_owner = r->hwndOwner && IsWindowEnabled(r->hwndOwner);
    if (disable_owner) {
        EnableWindow(r->hwndOwner, FALSE);
    }
    tarnix::platform::FileDialogAnswer a;
    const bool chosen = tarnix::platform::backend().run_file_dialog(q, a) && !a.paths.empty();
    if (disable_owner) {
        EnableWindow(r->hwndOwner, TRUE);
    }
    if (!chosen) {
        return FALSE;
    }
    const std::wstring ext = bounded(r->lpstrDefExt, 256);
    for (std::wstring& p : a.paths) {
        if (p.empty()) {
            g_extended_error = FNERR_INVALIDFILENAME;
            return FALSE;
        }
        if (!ext.empty() && p.find(L'.', name_start(p)) == std::wstring::npos) {
            p += L"." + ext;
        }
    }
    std::wstring out;
    WORD offset = 0;
    if (q.multiple && a.paths.size() > 1) {
        const std::wstring folder = folder_of(a.paths[0]);
        out = folder;
        out.push_back(L'\0');
        for (const std::wstring& p : a.paths) {
            if (folder_of(p) != folder) {
                g_extended_error = FNERR_INVALIDFILENAME;
                return FALSE;
            }
            out += p.substr(name_start(p));
            out.push_back(L'\0');
        }
        out.push_back(L'\0');
        offset = static_cast<WORD>(std::min<std::size_t>(folder.size() + 1, 0xFFFF));
    } else {
        out = a.paths[0];
        out.push_back(L'\0');
        if (q.multiple) {
            out.push_back(L'\0');
        }
        offset = static_cast<WORD>(std::min<std::size_t>(name_start(a.paths[0]), 0xFFFF));
    }
    if (out.size() > r->nMaxFile) {
        g_extended_error = FNERR_BUFFERTOOSMALL;
        r->lpstrFile[0] = static_cast<wchar_t>(std::min<std::size_t>(out.size(), 0xFFFF));
        return FALSE;
    }
    std::wmemcpy(r->lpstrFile, out.data(), out.size());
    r->nFileOffset = offset;
    r->nFileExtension = 0;
    if (a.paths.size() == 1) {
        const std::wstring& p = a.paths[0];
        const std::size_t dot = p.find_last_of(L'.');
        if (dot != std::wstring::npos && dot >= name_start(p) && dot + 1 < p.size()) {
            r->nFileExtension = static_cast<WORD>(std::min<std::size_t>(dot + 1, 0xFFFF));
        }
        if (r->lpstrFileTitle && r->nMaxFileTitle > 0) {
            const std::wstring title = p.substr(name_start(p));
            const std::size_t n = std::min<std::size_t>(title.size(), r->nMaxFileTitle - 1);
            std::wmemcpy(r->lpstrFileTitle, title.c_str(), n);
            r->lpstrFileTitle[n] = L'\0';
        }
    }
    if (q.filter_index >= 0) {
        const int chosen_index = a.filter_index >= 0 && a.filter_index < static_cast<int>(q.filters.size())
                                     ? a.filter_index
                                     : q.filter_index;
        r->nFilterIndex = static_cast<DWORD>(chosen_index + 1);
    }
    return TRUE;
}

}  // namespace

namespace win {

BOOL GetOpenFileNameW(OPENFILENAMEW* request) {
    return run_file_dialog(request, tarnix::platform::FileDialogRequest::Kind::Open);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* request) {
    return run_file_dialog(request, tarnix::platform::FileDialogRequest::Kind::Save);
}

DWORD CommDlgExtendedError() {
    return g_extended_error;
}

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
    if (info == nullptr) {
        return nullptr;
    }
    tarnix::platform::FileDialogRequest q;
    q.kind = tarnix::platform::FileDialogRequest::Kind::Folder;
    q.owner = info->hwndOwner;
    q.title = bounded(info->lpszTitle, 4096);
    if (q.title.empty()) {
        q.title = untitled_chooser_title(q.kind);
    }
    q.filter_index = -1;
    if (info->pidlRoot) {
        q.folder = info->pidlRoot->path;
    }
    const bool disable_owner = info->hwndOwner && IsWindowEnabled(info->hwndOwner);
    if (disable_owner) {
        EnableWindow(info->hwndOwner, FALSE);
    }
    tarnix::platform::FileDialogAnswer a;
    const bool chosen = tarnix::platform::backend().run_file_dialog(q, a) && !a.paths.empty() &&
                        !a.paths[0].empty();
    if (disable_owner) {
        EnableWindow(info->hwndOwner, TRUE);
    }
    if (!chosen) {
        return nullptr;
    }
    if (info->pszDisplayName) {
        const std::wstring& p = a.paths[0];
        std::wstring name = p.substr(name_start(p));
        if (name.empty()) {
            name = p;
        }
        const std::size_t n = std::min<std::size_t>(name.size(), kMaxPath - 1);
        std::wmemcpy(info->pszDisplayName, name.c_str(), n);
        info->pszDisplayName[n] = L'\0';
    }
    return ILCreateFromPathW(a.paths[0].c_str());
}

BOOL SHGetPathFromIDListEx(LPCITEMIDLIST item, LPWSTR path, DWORD max_count, int) {
    if (item == nullptr || path == nullptr || max_count == 0) {
        return FALSE;
    }
    if (item->path.size() + 1 > max_count) {
        path[0] = L'\0';
        return FALSE;
    }
    std::wmemcpy(path, item->path.c_str(), item->path.size() + 1);
    return TRUE;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST item, LPWSTR path) {
    return SHGetPathFromIDListEx(item, path, kMaxPath, 0);
}

LPITEMIDLIST ILCreateFromPathW(LPCWSTR path) {
    if (path == nullptr || *path == L'\0') {
        return nullptr;
    }
    auto item = std::make_unique<ITEMIDLIST>();
    item->path = bounded(path, 65536);
    return item.release();
}

void CoTaskMemFree(void* memory) {
    // Only item lists are handed out for freeing here.
    delete static_cast<ITEMIDLIST*>(memory);
}

}  // namespace win

namespace tarnix::platform {

std::vector<std::pair<std::wstring, std::vector<std::wstring>>> parse_filter_text(
    const wchar_t* filter, std::size_t max_chars) {
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> out;
    if (filter == nullptr) {
        return out;
    }
    std::size_t at = 0;
    while (at < max_chars && filter[at] != L'\0' && out.size() < kMaxFilters) {
        const std::size_t desc_len = wcsnlen(filter + at, max_chars - at);
        std::wstring description(filter + at, desc_len);
        at += desc_len + 1;
        if (at >= max_chars) {
            break;
        }
        const std::size_t pat_len = wcsnlen(filter + at, max_chars - at);
        std::wstring patterns(filter + at, pat_len);
        at += pat_len + 1;
        std::vector<std::wstring> list;
        std::size_t start = 0;
        while (start <= patterns.size() && list.size() < kMaxPatterns) {
            std::size_t end = patterns.find(L';', start);
            if (end == std::wstring::npos) {
                end = patterns.size();
            }
            std::wstring piece = patterns.substr(start, end - start);
            while (!piece.empty() && piece.front() == L' ') {
                piece.erase(piece.begin());
            }
            if (!piece.empty()) {
                list.push_back(piece);
            }
            start = end + 1;
        }
        out.emplace_back(std::move(description), std::move(list));
    }
    return out;
}

}  // namespace tarnix::platform
