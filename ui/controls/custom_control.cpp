// The back buffer of the custom-drawn controls.
#include "ui/controls/custom_control.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

using namespace ::win;

namespace tarnix::ui {

bool BackBuffer::Fit(int width, int height) {
    width_ = width;
    height_ = height;
    int w = std::clamp(width, 1, kMaxSide);
    int h = std::clamp(height, 1, kMaxSide);
    if (context_.cr && context_.surface && context_.Width() == w && context_.Height() == h) {
        return false;
    }
    if (!context_.CreateSurface(w, h, kDibKind) || !context_.cr) {
        return false;
    }
    ++generation_;
    return true;
}

bool BackBuffer::FitWindow(HWND hwnd) {
    int w = 0;
    int h = 0;
    framework::client_size(hwnd, &w, &h);
    return Fit(w, h);
}

void BackBuffer::Present(HWND hwnd) {
    if (!context_.surface) {
        return;
    }
    RECT client{};
    ::win::GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    if (!dc) {
        return;
    }
    context_.StretchToDC(client, dc, client);
    ReleaseDC(hwnd, dc);
}

void BackBuffer::Blit(HWND hwnd, int width, int height) {
    if (!hwnd) {
        return;
    }
    if (HDC dc = GetDC(hwnd)) {
        context_.BlitToDC(0, 0, dc, 0, 0, width, height);
        ReleaseDC(hwnd, dc);
    }
}

void BackBuffer::Release() {
    context_.Release();
}

void add_double_clicks(HWND hwnd) {
    LONG_PTR style = GetClassLongPtrW(hwnd, GCL_STYLE);
    if (!(style & CS_DBLCLKS)) {
        SetClassLongPtrW(hwnd, GCL_STYLE, style | CS_DBLCLKS);
    }
}

}  // namespace tarnix::ui
