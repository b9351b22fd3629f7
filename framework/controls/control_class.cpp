// Registration of self-drawn control classes and their shared brushes.
#include "framework/controls/control_class.h"

#include <algorithm>

#include "core/draw/draw_context.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace tarnix::framework {
namespace {

constexpr int kMaxSide = 32767;
int g_registrations = 0;

}  // namespace

HINSTANCE control_class_module() {
    HINSTANCE language = CQB_Dialog::LanguageModule();
    return language ? language : tarnix::platform::program_module();
}

HBRUSH solid_control_brush() {
    static HBRUSH green = CreateSolidBrush(RGB(179, 213, 151));
    return green;
}

HBRUSH black_control_brush() {
    return HBRUSH(GetStockObject(BLACK_BRUSH).value);
}

void register_control_class(const ControlClass& cls, bool* registered) {
    WNDCLASSEXW known;
    if (*registered && GetClassInfoExW(cls.module, cls.name, &known)) {
        return;
    }
    WNDCLASSEXW wc;
    wc.style = cls.style;
    wc.lpfnWndProc = cls.proc;
    wc.hInstance = cls.module;
    wc.hCursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = cls.background;
    wc.lpszClassName = cls.name;
    *registered = RegisterClassExW(&wc) != 0;
    if (*registered) {
        ++g_registrations;
    }
}

int control_class_registrations() {
    return g_registrations;
}

void client_size(HWND hwnd, int* width, int* height) {
    RECT r{};
    ::win::GetClientRect(hwnd, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

bool rect_in_parent(HWND hwnd, RECT* out) {
    if (!hwnd || !::win::GetWindowRect(hwnd, out)) {
        return false;
    }
    ::win::MapWindowPoints(HWND(), ::win::GetParent(hwnd), reinterpret_cast<POINT*>(out), 2);
    return true;
}

::win::HICON program_icon(int id) {
    return ::win::LoadIconW(tarnix::platform::program_module(), ::win::MAKEINTRESOURCEW(id));
}

void destroy_icon(::win::HICON* icon) {
    if (*icon) {
        ::win::DestroyIcon(*icon);
        *icon = ::win::HICON();
    }
}

std::wstring window_text(HWND hwnd, std::size_t limit) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(std::min(static_cast<std::size_t>(got > 0 ? got : 0), limit));
    return text;
}

bool fit_canvas(CQB_DrawContext& canvas, HWND hwnd, int kind) {
    int w = 0;
    int h = 0;
    client_size(hwnd, &w, &h);
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    if (canvas.cr && canvas.surface && canvas.Width() == w && canvas.Height() == h) {
        return false;
    }
    canvas.CreateSurface(w, h, kind);
    return true;
}

}  // namespace tarnix::framework
