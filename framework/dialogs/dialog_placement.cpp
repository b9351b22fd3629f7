// CQB_Dialog's dropped files and placement: sorting drops by name, pulling a remembered
// rectangle back onto the screen, centring.
#include <algorithm>

#include "core/files/file_path.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/backend.h"
#include "platform/win/drop.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// Path lengths read from a drop: past this a path is skipped, never cut short.
constexpr UINT kMaxDropPath = 32767;

bool intersects(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// One axis of the pull: low/high edges of the rectangle against those of the work area.
void pull_axis(LONG& low, LONG& high, LONG area_low, LONG area_high) {
    const LONG size = high - low;
    if (low < area_low) {
        low = area_low;
        high = std::min(area_low + size, area_high);
    } else if (high > area_high) {
        high = area_high;
        low = std::max(high - size, area_low);
    }
}

}  // namespace

bool CQB_Dialog::EnableFileDrop() {
    HWND hwnd = GetHwnd();
    DragAcceptFiles(hwnd, TRUE);
    ChangeWindowMessageFilterEx(hwnd, WM_DROPFILES, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(hwnd, 74, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(hwnd, 73, MSGFLT_ALLOW, nullptr);
    return true;
}

bool CQB_Dialog::OnDropFiles(void* drop_param) {
    const HDROP drop(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(drop_param)));
    POINT point;
    DragQueryPoint(drop, &point);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    CQB_FilePathList paths;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0 || length > kMaxDropPath) {
            continue;
        }
        std::vector<wchar_t> buffer(length + 1);
        if (DragQueryFileW(drop, i, buffer.data(), length + 1) == length) {
            paths.Add(CQB_FilePath(buffer.data()));
        }
    }
    DragFinish(drop);
    if (paths.size() > 1) {
        SortFilePathsByName(paths, 0, paths.size());
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        OnDropFile(paths[i], point.x, point.y);
    }
    return false;
}

void CQB_Dialog::CenterOnWindow(HWND window) {
    HWND hwnd = GetHwnd();
    RECT own;
    GetWindowRect(hwnd, &own);
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    int outer_w = GetSystemMetrics(SM_CXSCREEN);
    int outer_h = GetSystemMetrics(SM_CYSCREEN);
    if (window) {
        RECT client;
        GetClientRect(window, &client);
        outer_w = client.right - client.left;
        outer_h = client.bottom - client.top;
    }
    MoveWindow(hwnd, outer_w / 2 - w / 2, outer_h / 2 - h / 2, w, h, TRUE);
}

void CQB_Dialog::SetPlacement(RECT* rect, unsigned flags) {
    if (rect == nullptr) {
        return;
    }
    if (flags & 1) {
        const std::vector<tarnix::platform::Monitor> monitors = tarnix::platform::backend().monitors();
        const bool on_some =
            std::any_of(monitors.begin(), monitors.end(),
                        [&](const tarnix::platform::Monitor& m) { return intersects(*rect, m.rect); });
        if (!on_some && !monitors.empty()) {
            auto primary = std::find_if(monitors.begin(), monitors.end(),
                                        [](const tarnix::platform::Monitor& m) { return m.primary; });
            const RECT work = (primary != monitors.end() ? *primary : monitors.front()).work;
            pull_axis(rect->left, rect->right, work.left, work.right);
            pull_axis(rect->top, rect->bottom, work.top, work.bottom);
        }
    }
    MoveWindow(GetHwnd(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               TRUE);
}

void CQB_Dialog::GetPlacement(RECT* rect) {
    if (rect == nullptr) {
        return;
    }
    HWND hwnd = GetHwnd();
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(hwnd, &placement)) {
        GetWindowRect(hwnd, rect);
        return;
    }
    *rect = placement.rcNormalPosition;
    RECT current;
    if (placement.showCmd == SW_SHOWNORMAL && GetWindowRect(hwnd, &current) && !(current == *rect)) {
        *rect = current;
    }
}

void CQB_Dialog::GetSize(int* width, int* height) {
    RECT r;
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(GetHwnd(), &placement)) {
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(GetHwnd(), &r);
    }
    if (width) {
        *width = r.right - r.left;
    }
    if (height) {
        *height = r.bottom - r.top;
    }
}

void CQB_Dialog::GetRectInParent(RECT* rect) {
    if (rect == nullptr) {
        return;
    }
    GetWindowRect(GetHwnd(), rect);
    MapWindowPoints(HWND(), GetParent(GetHwnd()), reinterpret_cast<POINT*>(rect), 2);
}

void CQB_Dialog::SetX(int x) {
    RECT r;
    GetPlacement(&r);
    SetWindowPos(GetHwnd(), HWND(), x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CQB_Dialog::SetWidth(int width) {
    RECT r;
    GetWindowRect(GetHwnd(), &r);
    SetWindowPos(GetHwnd(), HWND(), 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

void CQB_Dialog::SetHeight(int height) {
    RECT r;
    GetWindowRect(GetHwnd(), &r);
    SetWindowPos(GetHwnd(), HWND(), 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER);
}
