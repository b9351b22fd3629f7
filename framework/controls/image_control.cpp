// The image control: the fit rule, pictures and the dimmed backdrop, double-buffered painting.
#include "framework/controls/image_control.h"

#include <algorithm>
#include <cstring>

#include "core/draw/image.h"
#include "core/draw/resample.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

COLORREF packed(const CQB_Color& c) {
    CQB_Color copy = c;
    return copy.ToColorRef();
}

// The 32-bit pixels of a canvas's DIB section, or null.
std::uint8_t* canvas_bits(CQB_MemoryCanvas& canvas, int* stride) {
    if (!canvas.record) {
        return nullptr;
    }
    DIBSECTION ds;
    if (GetObjectW(canvas.record->bitmap, sizeof(ds), &ds) < int(sizeof(BITMAP)) ||
        !ds.dsBm.bmBits) {
        return nullptr;
    }
    *stride = ds.dsBm.bmWidthBytes;
    return static_cast<std::uint8_t*>(ds.dsBm.bmBits);
}

}  // namespace

CQB_ControlImage::CQB_ControlImage() {
    background_.model = CQB_Color::kModelRgb;
    static bool ui_class = false;
    static bool own_class = false;
    tarnix::framework::ControlClass cls;
    cls.name = kClassName;
    cls.proc = &Proc;
    cls.background = GetSysColorBrush(COLOR_BTNFACE);
    tarnix::framework::register_control_class(cls, &ui_class);
    cls.name = kClassNameEn;
    cls.module = tarnix::platform::program_module();
    tarnix::framework::register_control_class(cls, &own_class);
}

CQB_ControlImage::~CQB_ControlImage() {
    DetachWindow();
    spare_.reset();
}

bool CQB_ControlImage::create_window(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                     const wchar_t* cls) {
    if (hwnd_ || !dialog) {
        return false;
    }
    HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, cls, L"", WS_CHILD | WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                dialog->GetHwnd(), HMENU(static_cast<std::uint64_t>(item_id)),
                                tarnix::platform::program_module(), this);
    if (!hwnd) {
        last_error_ = GetLastError();
        return false;
    }
    hwnd_ = hwnd;
    parent_ = dialog->GetHwnd();
    OnAttached();
    return FinishCreate(dialog, item_id);
}

bool CQB_ControlImage::Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect) {
    return create_window(dialog, item_id, rect, kClassNameEn);
}

bool CQB_ControlImage::CreateChild(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect) {
    return create_window(dialog, item_id, rect, kClassName);
}

void CQB_ControlImage::client_size(int* width, int* height) const {
    tarnix::framework::client_size(hwnd_, width, height);
}

bool CQB_ControlImage::OnAttached() {
    int w = 0;
    int h = 0;
    client_size(&w, &h);
    auto back = std::make_unique<CQB_MemoryCanvas>();
    if (!back->Create(std::max(1, w), std::max(1, h), 32)) {
        return false;
    }
    back->width = std::max(1, w);
    back->height = std::max(1, h);
    back_ = std::move(back);
    bind_user_data();
    ResetLayout();
    return true;
}

void CQB_ControlImage::ResetLayout() {
    RECT wr{};
    GetWindowRectangle(&wr);
    int w = std::max(1, static_cast<int>(wr.right - wr.left));
    int h = std::max(1, static_cast<int>(wr.bottom - wr.top));
    source_ = dest_ = RECT{0, 0, w, h};
    image_ = std::make_unique<CQB_MemoryCanvas>();
    if (image_->Create(w, h, 32)) {
        image_->width = w;
        image_->height = h;
    }
    FillBackground(false);
}

void CQB_ControlImage::fit(int w, int h, bool enlarge) {
    int cw = 0;
    int ch = 0;
    client_size(&cw, &ch);
    w = std::max(1, w);
    h = std::max(1, h);
    int fw = w;
    int fh = h;
    if (enlarge || cw < w) {
        fw = cw;
        fh = static_cast<int>(static_cast<double>(cw) * h / w + 0.5);
    }
    if (ch < fh && fh > 0) {
        fw = static_cast<int>(static_cast<double>(fw) * ch / fh + 0.5);
        fh = ch;
    }
    dest_.left = (cw >> 1) - (fw >> 1);
    dest_.right = dest_.left + fw;
    dest_.top = (ch >> 1) - (fh >> 1);
    dest_.bottom = dest_.top + fh;
}

void CQB_ControlImage::ComputeFitRect(int, int width, int height, unsigned flags) {
    fit(width, height, (flags & kFitEnlarge) != 0);
}

void CQB_ControlImage::FillBackground(bool invalidate) {
    if (image_ && image_->record) {
        image_->FillAll(packed(background_));
    }
    if (invalidate && hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CQB_ControlImage::Clear(const CQB_Color& color) {
    if (image_ && image_->record) {
        image_->FillAll(packed(color));
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CQB_ControlImage::LayoutToClient() {
    fit(source_.right - source_.left, source_.bottom - source_.top, false);
    int w = 0;
    int h = 0;
    client_size(&w, &h);
    auto back = std::make_unique<CQB_MemoryCanvas>();
    if (back->Create(std::max(1, w), std::max(1, h), 32)) {
        back->width = std::max(1, w);
        back->height = std::max(1, h);
        back_ = std::move(back);
    }
}

bool CQB_ControlImage::SetImage(const CQB_Image& image, int mode) {
    mode_ = mode;
    if (back_ && back_->record) {
        back_->FillAll(packed(background_));
    }
    int iw = static_cast<int>(image.width);
    int ih = static_cast<int>(image.height);
    source_ = RECT{0, 0, iw, ih};
    fit(iw, ih, false);
    int dw = dest_.right - dest_.left;
    int dh = dest_.bottom - dest_.top;
    const CQB_Image* drawn = &image;
    CQB_Image resampled;
    if (dw < iw || dh < ih) {
        source_.right = dw;
        source_.bottom = dh;
        resampled.width = static_cast<std::uint32_t>(std::max(0, dw));
        resampled.height = static_cast<std::uint32_t>(std::max(0, dh));
        resampled.bits_per_pixel = image.bits_per_pixel;
        if (image.pixels && dw > 0 && dh > 0) {
            auto pixels = ResampleImagePixels(image.pixels.get(), RECT{0, 0, iw, ih},
                                              RECT{0, 0, dw, dh}, image.bits_per_pixel);
            if (pixels) {
                resampled.pixels = std::move(pixels);
                resampled.byte_size = static_cast<std::uint32_t>(
                    static_cast<std::size_t>(dw) * dh * (image.bits_per_pixel / 8));
            }
        }
        drawn = &resampled;
    }
    int sw = std::max(1, static_cast<int>(source_.right - source_.left));
    int sh = std::max(1, static_cast<int>(source_.bottom - source_.top));
    image_ = std::make_unique<CQB_MemoryCanvas>();
    if (image_->Create(sw, sh, 32)) {
        image_->width = sw;
        image_->height = sh;
        if (drawn->pixels) {
            drawn->DrawToCanvas(*image_, 0, 0);
        }
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    return true;
}

bool CQB_ControlImage::SetDimmedBitmap(HBITMAP bitmap) {
    DIBSECTION ds;
    if (!bitmap || GetObjectW(bitmap, sizeof(ds), &ds) < int(sizeof(DIBSECTION)) ||
        !ds.dsBm.bmBits || ds.dsBm.bmWidth <= 0 || ds.dsBm.bmHeight <= 0 ||
        ds.dsBmih.biCompression != 0) {
        return false;
    }
    // Three bytes a pixel are read, so only 24-bit rows are safe to read.
    if (ds.dsBm.bmBitsPixel != 24) {
        return false;
    }
    int w = ds.dsBm.bmWidth;
    int h = ds.dsBm.bmHeight;
    source_ = RECT{0, 0, w, h};
    fit(w, h, false);
    image_ = std::make_unique<CQB_MemoryCanvas>();
    if (!image_->Create(w, h, 32)) {
        return false;
    }
    image_->width = w;
    image_->height = h;
    int out_stride = 0;
    std::uint8_t* out = canvas_bits(*image_, &out_stride);
    if (!out) {
        return false;
    }
    const auto* in = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    std::size_t in_stride = static_cast<std::size_t>(((w * 24 - 1) / 32) * 4 + 4);
    // Memory holds the rows bottom-up: the last one in memory is the picture's top.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = in + in_stride * static_cast<std::size_t>(h - 1 - y);
        std::uint8_t* dst = out + static_cast<std::size_t>(out_stride) * y;
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                dst[x * 4 + k] = static_cast<std::uint8_t>(row[x * 3 + k] * 25 / 255);
            }
        }
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    return true;
}

void CQB_ControlImage::Paint(HDC dc) {
    if (!back_ || !back_->record || !image_ || !image_->record) {
        return;
    }
    HDC back = back_->record->dc;
    SetStretchBltMode(back, HALFTONE);
    SetBrushOrgEx(back, 0, 0, nullptr);
    StretchBlt(back, dest_.left, dest_.top, dest_.right - dest_.left, dest_.bottom - dest_.top,
               image_->record->dc, source_.left, source_.top, source_.right - source_.left,
               source_.bottom - source_.top, SRCCOPY);
    int w = 0;
    int h = 0;
    client_size(&w, &h);
    BitBlt(dc, 0, 0, w, h, back, 0, 0, SRCCOPY);
}

bool CQB_ControlImage::DetachWindow() {
    back_.reset();
    image_.reset();
    owned_.reset();
    return CQB_Control::DetachWindow();
}

LRESULT CQB_ControlImage::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = tarnix::framework::control_of<CQB_ControlImage>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            HDC dc = GetDC(hwnd);
            self->Paint(dc);
            ReleaseDC(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 1;
        }
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}
