// The web page host window: it owns the backend's web view and keeps it over its own rectangle.
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/backend.h"
#include "platform/win/detail/web_hosts.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/web_view.h"
#include "platform/win/window.h"

namespace tarnix::platform {

namespace {

using namespace ::win;

struct Hosts {
    std::mutex mutex;
    std::map<std::uint64_t, std::unique_ptr<WebView>> views;
};

Hosts& hosts() {
    static Hosts* h = new Hosts;  // outlives windows destroyed during exit
    return *h;
}

// Shown only while the host and every parent below the top-level are visible; the top-level's
// own visibility is its peer's.
bool shown_in_top(HWND host, bool host_visible) {
    if (!host_visible) {
        return false;
    }
    for (HWND w = GetParent(host); w && GetParent(w); w = GetParent(w)) {
        if (!(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

void place(HWND host, WebView& view) {
    RECT r;
    GetClientRect(host, &r);
    HWND top = GetAncestor(host, GA_ROOT);
    MapWindowPoints(host, top, reinterpret_cast<POINT*>(&r), 2);
    view.place(r);
}

LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        std::unique_ptr<WebView> view = backend().create_web_view(top);
        if (view) {
            place(hwnd, *view);
            view->show(false);
            std::lock_guard<std::mutex> lock(hosts().mutex);
            hosts().views[hwnd.value] = std::move(view);
        }
        return 0;
    }
    case WM_MOVE:
    case WM_SIZE:
        if (WebView* view = web_view_of(hwnd)) {
            place(hwnd, *view);
        }
        break;
    case WM_SHOWWINDOW:
        if (WebView* view = web_view_of(hwnd)) {
            place(hwnd, *view);
            view->show(shown_in_top(hwnd, wparam != 0));
        }
        break;
    case WM_DESTROY: {
        std::unique_ptr<WebView> gone;
        {
            std::lock_guard<std::mutex> lock(hosts().mutex);
            auto it = hosts().views.find(hwnd.value);
            if (it != hosts().views.end()) {
                gone = std::move(it->second);
                hosts().views.erase(it);
            }
        }
        break;  // the view goes outside the lock: its downloads are cancelled on the way
    }
    case WM_PAINT: {
        // What shows where no native view covers the host: a blank page in a thin frame.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

bool register_web_host_class() {
    // Checked each time: a test harness may reset the classes between tests.
    WNDCLASSEXW known;
    if (GetClassInfoExW(HINSTANCE(), kWebHostClassName, &known)) {
        return true;
    }
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &host_proc;
    wc.hCursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = kWebHostClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void win_detail::refresh_web_hosts() {
    std::vector<std::pair<HWND, WebView*>> shown;
    {
        std::lock_guard<std::mutex> lock(hosts().mutex);
        for (auto& [value, view] : hosts().views) {
            shown.emplace_back(HWND(value), view.get());
        }
    }
    for (auto& [host, view] : shown) {
        if (web_view_of(host) == view && IsWindow(host)) {
            place(host, *view);
            view->show(shown_in_top(host, (GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE) != 0));
        }
    }
}

WebView* web_view_of(HWND host) {
    std::lock_guard<std::mutex> lock(hosts().mutex);
    auto it = hosts().views.find(host.value);
    return it == hosts().views.end() ? nullptr : it->second.get();
}

}  // namespace tarnix::platform
