// Drop handles: a DROPFILES header followed by the wide paths, each ended by a zero, and one
// more zero, as the shell lays them out.
#include "platform/win/drop.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/sys/code_page.h"
#include "platform/sys/hex_digit.h"
#include "platform/win/backend.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

namespace {

using namespace ::win;

struct DropHeader {
    DWORD files_offset = sizeof(DropHeader);
    POINT point;
    BOOL non_client = FALSE;
    BOOL wide = TRUE;
};

constexpr std::size_t kMaxDropFiles = 10000;
constexpr std::size_t kMaxUriLength = 65536;

// The paths of a drop block, bounded by its size.
std::vector<std::wstring> paths_in(HDROP drop, POINT* point) {
    std::vector<std::wstring> paths;
    const std::size_t size = GlobalSize(drop);
    auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(drop));
    if (bytes == nullptr || size < sizeof(DropHeader)) {
        if (bytes) {
            GlobalUnlock(drop);
        }
        return paths;
    }
    DropHeader h;
    std::memcpy(&h, bytes, sizeof h);
    if (point) {
        *point = h.point;
    }
    if (h.files_offset >= sizeof h && h.files_offset <= size) {
        const std::size_t count = (size - h.files_offset) / sizeof(wchar_t);
        std::wstring all(count, L'\0');
        std::memcpy(all.data(), bytes + h.files_offset, count * sizeof(wchar_t));
        std::size_t at = 0;
        while (at < all.size() && all[at] != L'\0') {
            const std::size_t end = all.find(L'\0', at);
            if (end == std::wstring::npos) {
                break;
            }
            paths.push_back(all.substr(at, end - at));
            at = end + 1;
        }
    }
    GlobalUnlock(drop);
    return paths;
}

bool accepts(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

}  // namespace

namespace win {

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    if (!IsWindow(hwnd)) {
        return;
    }
    LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    ex = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
    SetWindowLongW(hwnd, GWL_EXSTYLE, ex);
    HWND top = GetAncestor(hwnd, GA_ROOT);
    tarnix::platform::backend().accept_drops(top ? top : hwnd, accept || accepts(top));
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT max_count) {
    std::vector<std::wstring> paths = paths_in(drop, nullptr);
    if (index == 0xFFFFFFFFu) {
        return static_cast<UINT>(paths.size());
    }
    if (index >= paths.size()) {
        return 0;
    }
    const std::wstring& p = paths[index];
    if (buffer == nullptr) {
        return static_cast<UINT>(p.size());
    }
    if (max_count == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(p.size(), max_count - 1);
    std::wmemcpy(buffer, p.c_str(), n);
    buffer[n] = L'\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    POINT p;
    paths_in(drop, &p);
    if (point) {
        *point = p;
    }
    const std::size_t size = GlobalSize(drop);
    if (size < sizeof(DropHeader)) {
        return FALSE;
    }
    DropHeader h;
    if (auto* bytes = GlobalLock(drop)) {
        std::memcpy(&h, bytes, sizeof h);
        GlobalUnlock(drop);
    }
    return h.non_client ? FALSE : TRUE;
}

void DragFinish(HDROP drop) {
    GlobalFree(drop);
}

BOOL ChangeWindowMessageFilterEx(HWND, UINT, DWORD, CHANGEFILTERSTRUCT* status) {
    if (status) {
        status->ExtStatus = 0;
    }
    return TRUE;
}

}  // namespace win

namespace tarnix::platform {

bool file_uri_to_path(const std::string& uri, std::wstring& path) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() > kMaxUriLength || uri.size() < scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) {
            return false;
        }
    }
    std::string rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") {
        return false;
    }
    rest = rest.substr(slash);
    // A query or fragment is no part of a file name.
    if (rest.find_first_of("?#") != std::string::npos) {
        return false;
    }
    std::string bytes;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            bytes.push_back(rest[i]);
            continue;
        }
        if (i + 2 >= rest.size()) {
            return false;
        }
        const int hi = tarnix::platform::hex_digit_value(rest[i + 1]);
        const int lo = tarnix::platform::hex_digit_value(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
            return false;
        }
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return utf8_to_wide(bytes, path) && !path.empty();
}

std::vector<std::wstring> paths_of_uri_list(const std::string& uri_list) {
    std::vector<std::wstring> paths;
    std::size_t at = 0;
    while (at < uri_list.size() && paths.size() < kMaxDropFiles) {
        std::size_t end = uri_list.find('\n', at);
        if (end == std::string::npos) {
            end = uri_list.size();
        }
        std::string line = uri_list.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) {
            line.pop_back();
        }
        std::wstring path;
        if (!line.empty() && line[0] != '#' && file_uri_to_path(line, path)) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

HDROP make_drop(const std::vector<std::wstring>& paths, POINT point) {
    std::size_t chars = 1;
    for (const std::wstring& p : paths) {
        chars += p.size() + 1;
    }
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DropHeader) + chars * sizeof(wchar_t));
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
    if (bytes == nullptr) {
        return HDROP();
    }
    DropHeader h;
    h.point = point;
    std::memcpy(bytes, &h, sizeof h);
    std::size_t at = sizeof h;
    for (const std::wstring& p : paths) {
        std::memcpy(bytes + at, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
        at += (p.size() + 1) * sizeof(wchar_t);
    }
    GlobalUnlock(block);
    return block;
}

bool deliver_drop(HWND top, const std::string& uri_list, POINT client) {
    std::vector<std::wstring> paths = paths_of_uri_list(uri_list);
    if (paths.empty() || !IsWindow(top)) {
        return false;
    }
    // The deepest window under the point, then up to the nearest that accepts files.
    HWND target = top;
    POINT local = client;
    for (int depth = 0; depth < 64; ++depth) {
        HWND child = ChildWindowFromPoint(target, local);
        if (!child || child == target) {
            break;
        }
        MapWindowPoints(target, child, &local, 1);
        target = child;
    }
    while (target && !accepts(target)) {
        if (target == top) {
            return false;
        }
        HWND parent = GetParent(target);
        if (!parent) {
            return false;
        }
        target = parent;
    }
    if (!target) {
        return false;
    }
    POINT at = client;
    MapWindowPoints(top, target, &at, 1);
    HDROP drop = make_drop(paths, at);
    if (!drop) {
        return false;
    }
    if (!PostMessageW(target, WM_DROPFILES, static_cast<WPARAM>(drop.value), 0)) {
        GlobalFree(drop);
        return false;
    }
    return true;
}

}  // namespace tarnix::platform
