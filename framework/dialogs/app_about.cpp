// The about box and the splash window over the program's pictures of type "GFXX".
#include "framework/dialogs/app_about.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/draw/image.h"
#include "platform/gdi/gdi.h"
#include "platform/win/layered.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The default font at the given point size, drawn in black.
HFONT default_font(int size) {
    LOGFONTW font;
    font.lfHeight = -size * 96 / 72;
    std::wcscpy(font.lfFaceName, L"Arial");
    return CreateFontIndirectW(&font);
}

void draw_version(CQB_MemoryCanvas& canvas, int major, int minor, int x, int y) {
    if (!canvas.record) {
        return;
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"Version %d.%03d", major, minor);
    HFONT font = default_font(10);
    HGDIOBJ old = SelectObject(canvas.record->dc, font);
    SetBkMode(canvas.record->dc, TRANSPARENT);
    SetTextColor(canvas.record->dc, RGB(0, 0, 0));
    TextOutW(canvas.record->dc, x, y, text, static_cast<int>(std::wcslen(text)));
    SelectObject(canvas.record->dc, old);
    DeleteObject(font);
}

// The canvas's pixels as one block (a 32-bit DIB section), or null.
std::uint8_t* canvas_pixels(const CQB_MemoryCanvas& canvas, std::size_t* bytes) {
    if (!canvas.record) {
        return nullptr;
    }
    DIBSECTION ds;
    HGDIOBJ bitmap = GetCurrentObject(canvas.record->dc, OBJ_BITMAP);
    if (GetObject(bitmap, sizeof ds, &ds) != static_cast<int>(sizeof ds) ||
        ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits || ds.dsBm.bmHeight < 1) {
        return nullptr;
    }
    *bytes = static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight;
    return static_cast<std::uint8_t*>(ds.dsBm.bmBits);
}

// Loads the picture into a 32-bit canvas of the given size, over the face colour or, for a
// layered window, over clear pixels so that the picture's own alpha stays.
bool picture_to_canvas(CQB_ImagePng& picture, int width, int height, CQB_MemoryCanvas& canvas,
                       bool over_face = true) {
    if (width != static_cast<int>(picture.width) || height != static_cast<int>(picture.height)) {
        if (!picture.Resize(width, height, false)) {
            return false;
        }
    }
    if (!canvas.Create(width, height, 32)) {
        return false;
    }
    canvas.width = width;
    canvas.height = height;
    std::size_t bytes = 0;
    std::uint8_t* out = canvas_pixels(canvas, &bytes);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (!over_face && picture.bits_per_pixel == 32 && out && bytes == count * 4 &&
        picture.pixels && picture.byte_size >= count * 4) {
        // Premultiplied, with the picture's own alpha, as a layered window shows it.
        const std::uint8_t* in = picture.pixels.get();
        for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
            const unsigned a = in[3];
            out[0] = static_cast<std::uint8_t>(in[2] * a / 255);
            out[1] = static_cast<std::uint8_t>(in[1] * a / 255);
            out[2] = static_cast<std::uint8_t>(in[0] * a / 255);
            out[3] = static_cast<std::uint8_t>(a);
        }
        return true;
    }
    // Pictures without alpha are opaque over the face colour.
    canvas.FillAll(GetSysColor(COLOR_BTNFACE));
    return picture.DrawToBitmap(canvas, 0, 0);
}

// Shows the canvas as the layered window's content, at the window's place.
void show_layered(HWND hwnd, CQB_MemoryCanvas& canvas) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const POINT at = {r.left, r.top};
    const SIZE size = {canvas.width, canvas.height};
    const POINT origin = {0, 0};
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    UpdateLayeredWindow(hwnd, HDC(), &at, &size, canvas.record->dc, &origin, 0, &blend, ULW_ALPHA);
}

void centre_on_screen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    SetWindowPos(hwnd, HWND(), GetSystemMetrics(SM_CXSCREEN) / 2 - w / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2 - h / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void blit_canvas(CQB_MemoryCanvas& canvas, HWND hwnd, const RECT* part) {
    if (!canvas.record) {
        return;
    }
    HDC dc = GetDC(hwnd);
    if (!dc) {
        return;
    }
    const RECT all = {0, 0, canvas.width, canvas.height};
    const RECT r = part ? *part : all;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, canvas.record->dc, r.left, r.top,
           SRCCOPY);
    ReleaseDC(hwnd, dc);
}

}  // namespace

SIZE AboutPictureSize(int width, int height, int client_width) {
    if (width <= 0 || client_width <= 0 || width == client_width) {
        return {width, height};
    }
    return {client_width, static_cast<LONG>(static_cast<long long>(height) * client_width / width)};
}

RECT SplashStatusBand(int status_y, int picture_width, int picture_height) {
    RECT band = {0, status_y - 20, 300, status_y + 20};
    band.right = picture_width;
    band.top = std::max<LONG>(band.top, 0);
    band.bottom = std::min<LONG>(band.bottom, picture_height);
    return band;
}

bool CQB_XAppAboutBox::OnInitDialog() {
    HWND hwnd = GetHwnd();
    centre_on_screen(hwnd);
    if (!info_.title.IsEmpty()) {
        SetWindowTextW(hwnd, info_.title.c_str());
    }
    CQB_ImagePng picture;
    if (!LoadPngResource(picture, MAKEINTRESOURCEW(info_.picture))) {
        return false;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const SIZE size = AboutPictureSize(static_cast<int>(picture.width),
                                       static_cast<int>(picture.height), client.right - client.left);
    if (!picture_to_canvas(picture, size.cx, size.cy, canvas_)) {
        return false;
    }
    picture_width_ = size.cx;
    picture_height_ = size.cy;
    draw_version(canvas_, info_.major, info_.minor, info_.version_x, info_.version_y);
    Redraw();
    return true;
}

bool CQB_XAppAboutBox::OnClose() {
    EndDialog(IDOK);
    return true;
}

bool CQB_XAppAboutBox::OnPaint(MSG*) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHwnd(), &ps);
    // The client below a picture of another shape shows the face colour.
    RECT client;
    GetClientRect(GetHwnd(), &client);
    if (client.bottom > picture_height_) {
        RECT below = {0, picture_height_, client.right, client.bottom};
        FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (canvas_.record) {
        BitBlt(dc, 0, 0, canvas_.width, canvas_.height, canvas_.record->dc, 0, 0, SRCCOPY);
    }
    EndPaint(GetHwnd(), &ps);
    return true;
}

bool CQB_XAppAboutBox::Redraw() {
    blit_canvas(canvas_, GetHwnd(), nullptr);
    return false;
}

bool CQB_XAppAboutBox::OnLButtonDown(int, int, WPARAM) {
    EndDialog(IDOK);
    return true;
}

bool CQB_XAppSplashScreen::OnInitDialog() {
    HWND hwnd = GetHwnd();
    SetWindowPos(hwnd, HWND(), 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centre_on_screen(hwnd);
    band_ = {0, status_y_ - 20, 300, status_y_ + 20};
    CQB_ImagePng picture;
    if (!LoadPngResource(picture, MAKEINTRESOURCEW(kSplashPicture))) {
        canvas_.Create(300, 200, 32);
        canvas_.width = 300;
        canvas_.height = 200;
        return false;
    }
    const int width = static_cast<int>(picture.width);
    const int height = static_cast<int>(picture.height);
    band_ = SplashStatusBand(status_y_, width, height);
    if (!picture_to_canvas(picture, width, height, canvas_, !layered_)) {
        return false;
    }
    draw_version(canvas_, major_, minor_, version_x_, version_y_);
    if (layered_) {
        SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        show_layered(hwnd, canvas_);
    }
    Redraw();
    return true;
}

bool CQB_XAppSplashScreen::OnClose() {
    return false;
}

bool CQB_XAppSplashScreen::Redraw() {
    // A layered window's picture is its content already; the plain one is drawn here.
    if (!layered_) {
        blit_canvas(canvas_, GetHwnd(), nullptr);
    }
    return false;
}

bool CQB_XAppSplashScreen::OnPaint(MSG*) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHwnd(), &ps);
    if (canvas_.record) {
        BitBlt(dc, 0, 0, canvas_.width, canvas_.height, canvas_.record->dc, 0, 0, SRCCOPY);
    }
    EndPaint(GetHwnd(), &ps);
    return true;
}

void CQB_XAppSplashScreen::SetStatus(const wchar_t* text) {
    status_text_ = text ? text : L"";
    HWND hwnd = GetHwnd();
    if (layered_ && canvas_.record) {
        // The layered picture is the window's whole content: the line goes on a copy of it.
        std::size_t bytes = 0;
        std::size_t shown_bytes = 0;
        if (!shown_.record && !shown_.Create(canvas_.width, canvas_.height, 32)) {
            return;
        }
        shown_.width = canvas_.width;
        shown_.height = canvas_.height;
        std::uint8_t* from = canvas_pixels(canvas_, &bytes);
        std::uint8_t* to = canvas_pixels(shown_, &shown_bytes);
        if (!from || !to || bytes != shown_bytes) {
            return;
        }
        std::memcpy(to, from, bytes);
        if (text) {
            HGDIOBJ old = SelectObject(shown_.record->dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(shown_.record->dc, TRANSPARENT);
            SetTextColor(shown_.record->dc, RGB(0, 0, 0));
            TextOutW(shown_.record->dc, status_x_, status_y_ - 16, text,
                     static_cast<int>(std::wcslen(text)));
            SelectObject(shown_.record->dc, old);
        }
        show_layered(hwnd, shown_);
        return;
    }
    HDC dc = GetDC(hwnd);
    if (!dc) {
        return;
    }
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The band from the picture wipes the previous line.
    if (canvas_.record) {
        BitBlt(dc, band_.left, band_.top, band_.right - band_.left, band_.bottom - band_.top,
               canvas_.record->dc, band_.left, band_.top, SRCCOPY);
    }
    if (text) {
        TextOutW(dc, status_x_, status_y_ - 16, text, static_cast<int>(std::wcslen(text)));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

void CQB_XAppSplashScreen::SetStatusFromResource(unsigned string_id) {
    CQB_WString text(string_id);
    SetStatus(text.c_str());
}

CQB_XAppSplashScreen*& CurrentSplashScreen() {
    static CQB_XAppSplashScreen* current = nullptr;
    return current;
}
