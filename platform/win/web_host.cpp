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

struct HostedView {
    std::unique_ptr<WebView> view;
    HWND top;  // the top-level the view lies over
};

struct Hosts {
    std::mutex mutex;
    std::map<std::uint64_t, HostedView> views;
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
    const HWND top = GetAncestor(host, GA_ROOT);
    for (HWND w = GetAncestor(host, GA_PARENT); w && w != top && w != GetDesktopWindow();
         w = GetAncestor(w, GA_PARENT)) {
        if (!(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

RECT client_in(HWND window, HWND top) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, top, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Places the view over its host, first moving it to the host's top-level when that changed;
// answers whether the view may show.
bool place(HWND host, HostedView& hosted) {
    const HWND top = GetAncestor(host, GA_ROOT);
    if (top != hosted.top) {
        if (!top || !hosted.view->move_to(top)) {
            hosted.view->show(false);
            return false;
        }
        hosted.top = top;
    }
    const RECT visible = visible_client_part(host);
    hosted.view->place(client_in(host, top), visible);
    return !IsRectEmpty(&visible);
}

HostedView* hosted_of(HWND host) {
    std::lock_guard<std::mutex> lock(hosts().mutex);
    auto it = hosts().views.find(host.value);
    return it == hosts().views.end() ? nullptr : &it->second;
}

// Where the host stands now: placed over it, shown when the host and its parents are.
void follow(HWND host, HostedView& hosted, bool host_visible) {
    const bool room = place(host, hosted);
    hosted.view->show(room && shown_in_top(host, host_visible));
}

LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        std::unique_ptr<WebView> view = backend().create_web_view(top);
        if (view) {
            HostedView hosted{std::move(view), top};
            place(hwnd, hosted);
            hosted.view->show(false);
            std::lock_guard<std::mutex> lock(hosts().mutex);
            hosts().views[hwnd.value] = std::move(hosted);
        }
        return 0;
    }
    case WM_MOVE:
    case WM_SIZE:
        if (HostedView* hosted = hosted_of(hwnd)) {
            follow(hwnd, *hosted, (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0);
        }
        break;
    case WM_SHOWWINDOW:
        if (HostedView* hosted = hosted_of(hwnd)) {
            follow(hwnd, *hosted, wparam != 0);
        }
        break;
    case WM_DESTROY: {
        std::unique_ptr<WebView> gone;
        {
            std::lock_guard<std::mutex> lock(hosts().mutex);
            auto it = hosts().views.find(hwnd.value);
            if (it != hosts().views.end()) {
                gone = std::move(it->second.view);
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
        for (auto& [value, hosted] : hosts().views) {
            shown.emplace_back(HWND(value), hosted.view.get());
        }
    }
    for (auto& [host, view] : shown) {
        HostedView* hosted = hosted_of(host);
        if (hosted && hosted->view.get() == view && IsWindow(host)) {
            follow(host, *hosted, (GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE) != 0);
        }
    }
}

RECT visible_client_part(HWND window) {
    const HWND top = GetAncestor(window, GA_ROOT);
    RECT visible = client_in(window, top);
    for (HWND w = GetAncestor(window, GA_PARENT); w && w != GetDesktopWindow();
         w = GetAncestor(w, GA_PARENT)) {
        const RECT clip = client_in(w, top);
        if (!IntersectRect(&visible, &visible, &clip)) {
            return RECT{};
        }
        if (w == top) {
            break;
        }
    }
    return visible;
}

WebView* web_view_of(HWND host) {
    HostedView* hosted = hosted_of(host);
    return hosted ? hosted->view.get() : nullptr;
}

}  // namespace tarnix::platform
