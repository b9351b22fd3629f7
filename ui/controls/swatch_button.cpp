// The swatch buttons' pictures and the choosers they open.
#include "ui/controls/swatch_button.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/draw/memory_canvas.h"
#include "core/settings/app_settings.h"
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "document/fills/pen.h"
#include "framework/colors/color_picker.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

std::atomic<int> g_live_pictures{0};

tarnix::framework::ColorPickerHook& picker_hook() {
    static tarnix::framework::ColorPickerHook hook;
    return hook;
}

constexpr std::uint8_t kMixedGrey = 136;

}  // namespace

int CQB_VemoSwatchButton::LivePictures() { return g_live_pictures.load(); }

void CQB_VemoSwatchButton::SetPickerHook(std::function<void(CQB_ColorPickerDialog&)> hook) {
    picker_hook() = std::move(hook);
}

CQB_VemoSwatchButton::CQB_VemoSwatchButton(CQB_VemoSwatchOwner* owner) : owner_(owner) {}

CQB_VemoSwatchButton::~CQB_VemoSwatchButton() {
    ReleaseBitmap();
    picked_.reset();
    // The procedure stays taken over; it hands on to the button's own once we are gone.
    CQB_Control::DetachWindow();
}

bool CQB_VemoSwatchButton::OnAttached() {
    if (HDC dc = GetDC(hwnd_)) {
        previous_image_ = GetCurrentObject(dc, OBJ_BITMAP);
        ReleaseDC(hwnd_, dc);
    }
    bind_user_data();
    subclass(&Proc, button_proc_);
    mixed_ = false;
    ReleaseBitmap();
    ShowColor();
    return true;
}

LRESULT CQB_VemoSwatchButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_VemoSwatchButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->button_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // A quick second press arrives as a double click; it is a press too, never the button's.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        self->OnClick();
        return 0;
    }
    return CallWindowProcW(self->button_proc_, hwnd, message, wparam, lparam);
}

bool CQB_VemoSwatchButton::client_size(int* width, int* height) const {
    if (!hwnd_) {
        return false;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    *width = client.right - client.left;
    *height = client.bottom - client.top;
    return *width > 0 && *height > 0;
}

void CQB_VemoSwatchButton::invalidate() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CQB_VemoSwatchButton::show_fresh_picture(const std::function<void(const Picture&)>& draw) {
    ReleaseBitmap();
    Picture out{};
    if (!client_size(&out.width, &out.height)) {
        return;
    }
    out.stride = (static_cast<std::size_t>(out.width) * 3 + 3) & ~std::size_t(3);
    BITMAPINFO info;
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = out.height;
    info.bmiHeader.biBitCount = 24;
    out.bitmap = picture_for_screen([&info, &out](HDC dc) {
        return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &out.bits, nullptr, 0);
    });
    if (out.bitmap && !out.bits) {
        DeleteObject(out.bitmap);
        return;
    }
    if (!out.bitmap) {
        return;
    }
    draw(out);
    put_picture(out.bitmap, out.width, out.height);
}

void CQB_VemoSwatchButton::put_picture(HBITMAP picture, int width, int rows) {
    if (!picture) {
        return;
    }
    header_ = BITMAPINFOHEADER();
    header_.biWidth = width;
    header_.biHeight = rows;
    header_.biBitCount = 24;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    header_.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(std::abs(rows)));
    shown_ = picture;
    ++g_live_pictures;
    previous_image_ = HGDIOBJ(static_cast<std::uint64_t>(
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(picture.value))));
}

HBITMAP CQB_VemoSwatchButton::picture_for_screen(const std::function<HBITMAP(HDC)>& make) const {
    HDC dc = GetDC(hwnd_);
    HBITMAP picture = make(dc);
    ReleaseDC(hwnd_, dc);
    return picture;
}

bool CQB_VemoSwatchButton::shows_mixed() {
    if (mixed_) {
        ShowMixed();
    }
    return mixed_;
}

void CQB_VemoSwatchButton::ReleaseBitmap() {
    if (!shown_) {
        return;
    }
    if (hwnd_ && IsWindow(hwnd_)) {
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(previous_image_.value));
    }
    DeleteObject(shown_);
    shown_ = HBITMAP();
    --g_live_pictures;
}

bool CQB_VemoSwatchButton::ShownPixel(int x, int y, std::uint32_t* rgb) const {
    BITMAP info;
    if (!shown_ || !GetObjectW(shown_, sizeof info, &info) || !info.bmBits || x < 0 || y < 0 ||
        x >= info.bmWidth || y >= std::abs(info.bmHeight) || info.bmBitsPixel != 24) {
        return false;
    }
    // Our pictures are bottom-up; a pattern's is top-down.
    const int row = header_.biHeight > 0 ? std::abs(info.bmHeight) - 1 - y : y;
    const auto* p = static_cast<const std::uint8_t*>(info.bmBits) +
                    static_cast<std::size_t>(row) * info.bmWidthBytes + x * 3;
    *rgb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    return true;
}

void CQB_VemoSwatchButton::ShowColor() {
    if (shows_mixed()) {
        return;
    }
    const std::uint32_t packed = color_.ToColorRef();
    show_fresh_picture([packed](const Picture& picture) {
        auto* bytes = static_cast<std::uint8_t*>(picture.bits);
        for (int y = 0; y < picture.height; ++y) {
            std::uint8_t* row = bytes + picture.stride * y;
            for (int x = 0; x < picture.width; ++x) {
                row[x * 3] = static_cast<std::uint8_t>((packed >> 16) & 0xFF);
                row[x * 3 + 1] = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
                row[x * 3 + 2] = static_cast<std::uint8_t>(packed & 0xFF);
            }
        }
    });
}

void CQB_VemoSwatchButton::ShowMixed() {
    show_fresh_picture([](const Picture& picture) {
        auto* bytes = static_cast<std::uint8_t*>(picture.bits);
        std::memset(bytes, 0xFF, picture.stride * static_cast<std::size_t>(picture.height));
        std::memset(bytes + picture.stride * static_cast<std::size_t>(picture.height / 2),
                    kMixedGrey, static_cast<std::size_t>(picture.width) * 3);
    });
}

void CQB_VemoSwatchButton::ShowNone() {
    if (shows_mixed()) {
        return;
    }
    show_fresh_picture([](const Picture& fresh) {
        const auto& [picture, bits, w, h, stride] = fresh;
        // Drawn four times larger and reduced, for a smooth diagonal.
        CQB_MemoryCanvas canvas;
        const int big_w = std::max(1, 4 * w), big_h = std::max(1, 4 * h);
        if (canvas.Create(big_w, big_h, 24) && canvas.record) {
            canvas.FillRect(RECT{0, 0, big_w, big_h}, RGB(255, 255, 255));
            HDC source = canvas.record->dc;
            HPEN red = CreatePen(PS_SOLID, 4, RGB(255, 0, 0));
            HGDIOBJ old_pen = SelectObject(source, red);
            MoveToEx(source, 0, 0, nullptr);
            LineTo(source, 4 * w, 4 * h);
            SelectObject(source, old_pen);
            DeleteObject(red);
            HDC target = CreateCompatibleDC(HDC());
            HGDIOBJ old_bitmap = SelectObject(target, picture);
            SetStretchBltMode(target, HALFTONE);
            SetBrushOrgEx(target, 0, 0, nullptr);
            StretchBlt(target, 0, 0, w, h, source, 0, 0, 4 * w, 4 * h, SRCCOPY);
            SelectObject(target, old_bitmap);
            DeleteDC(target);
        } else {
            std::memset(bits, 0xFF, stride * static_cast<std::size_t>(h));
        }
    });
}

void CQB_VemoSwatchButton::run_color_picker() {
    if (picker_) {
        return;
    }
    HWND self = hwnd_;
    HWND parent = GetParent(hwnd_);
    const int id = item_id_ ? item_id_ : GetDlgCtrlID(hwnd_);
    auto picker = std::make_unique<tarnix::framework::HookedColorPicker>(picker_hook());
    picked_ = std::make_unique<CQB_ColorPickerRecord>();
    picked_->color = CQB_Color::FromColorRef(RGB(255, 255, 255));
    picker->SetRecord(picked_.get());
    picked_->color = color_;
    picked_->mode = GetAppSettings().last_colorpick_cmode;
    picker_ = picker.get();
    picker->Run(parent, [this](CQB_Dialog* d) { on_picker_closed(d); });
    picker_ = nullptr;
    picker.reset();
    // Told as a clicked push button tells, whatever the picker's end; not when we went meanwhile.
    if (IsWindow(self) && parent && IsWindow(parent)) {
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, 0), handle_param(self));
    }
}

void CQB_VemoSwatchButton::on_picker_closed(CQB_Dialog* picker) {
    if (picker && picker->EndResult() == IDOK && picked_) {
        GetAppSettings().last_colorpick_cmode = picked_->mode;
        color_ = picked_->color;
        mixed_ = false;
        ReleaseBitmap();
        ShowColor();
        if (hwnd_) {
            UpdateWindow(hwnd_);
        }
    }
    picked_.reset();
}

CQB_VemoControlFillButton4::CQB_VemoControlFillButton4(CQB_VemoSwatchOwner* owner)
    : CQB_VemoSwatchButton(owner) {}

CQB_VemoControlFillButton4::~CQB_VemoControlFillButton4() {
    ReleaseBitmap();
    context_.Release();
    pattern_.FreePixels();
}

bool CQB_VemoControlFillButton4::OnAttached() {
    int w = 0, h = 0;
    if (client_size(&w, &h)) {
        context_.CreateSurface(w, h, 1);
    }
    return CQB_VemoSwatchButton::OnAttached();
}

void CQB_VemoControlFillButton4::SetColor(const CQB_Color& color, bool mixed) {
    kind_ = 1;
    color_ = color;
    mixed_ = mixed;
    ShowColor();
    invalidate();
}

void CQB_VemoControlFillButton4::SetGradient(const CQB_VemoGradient* gradient, bool mixed) {
    kind_ = 3;
    mixed_ = mixed;
    if (gradient) {
        gradient_.Assign(*gradient);
    }
    ShowGradient();
    invalidate();
}

void CQB_VemoControlFillButton4::ShowGradient() {
    if (shows_mixed()) {
        return;
    }
    ReleaseBitmap();
    int w = 0, h = 0;
    if (!client_size(&w, &h) || !context_.surface) {
        return;
    }
    context_.Clear(RGB(255, 255, 255));
    gradient_.Draw(context_, RECT{0, 0, w, h});
    put_picture(picture_for_screen([this](HDC dc) { return context_.CreateDibSection(dc); }), w, h);
}

void CQB_VemoControlFillButton4::SetPattern(const CQB_Image& image) {
    if (!pattern_.CopyPixelsFrom(image)) {
        pattern_.FreePixels();
    }
    int w = 0, h = 0;
    client_size(&w, &h);
    LogMessage(GetDebugLog(), "SetPattern %d, %d -> %d,%d-> %d, %d", w, h, int(image.width),
               int(image.height), int(pattern_.width), int(pattern_.height));
    ShowPattern();
    invalidate();
}

void CQB_VemoControlFillButton4::ShowPattern() {
    if (shows_mixed()) {
        return;
    }
    int cw = 0, ch = 0;
    if (!client_size(&cw, &ch)) {
        ReleaseBitmap();
        return;
    }
    if (pattern_.width > 0 && pattern_.height > 0) {
        // Fitted inside the button, as wide as it when that fits.
        int h = static_cast<int>(std::int64_t(cw) * pattern_.height / pattern_.width);
        int w = cw;
        if (h > ch) {
            h = ch;
            w = static_cast<int>(std::int64_t(ch) * pattern_.width / pattern_.height);
        }
        w = std::max(1, w);
        h = std::max(1, h);
        if (std::uint32_t(w) != pattern_.width || std::uint32_t(h) != pattern_.height) {
            pattern_.Resize(w, h, false);
        }
    }
    ReleaseBitmap();
    const HBITMAP picture =
        picture_for_screen([&](HDC dc) { return pattern_.CreateDibSectionSized(dc, cw, ch); });
    put_picture(picture, cw, -ch);  // top-down
}

void CQB_VemoControlFillButton4::OnClick() {
    if (!clickable_) {
        return;
    }
    switch (kind_) {
    case 1:
        run_color_picker();
        break;
    case 2:
        if (owner_) {
            owner_->ShowPatternChooser();
        }
        break;
    case 3:
        if (owner_) {
            owner_->ShowGradientEditor();
        }
        break;
    default:
        break;
    }
}

CQB_VemoControlStrokeButton4::CQB_VemoControlStrokeButton4(CQB_VemoSwatchOwner* owner)
    : CQB_VemoSwatchButton(owner) {}

CQB_VemoControlStrokeButton4::~CQB_VemoControlStrokeButton4() { ReleaseBitmap(); }

void CQB_VemoControlStrokeButton4::SetPenColor(const CQB_VemoPen* pen, bool mixed) {
    if (!pen) {
        return;
    }
    kind_ = 2;
    color_ = pen->color;
    mixed_ = mixed;
    ShowColor();
}

void CQB_VemoControlStrokeButton4::OnClick() {
    switch (kind_) {
    case 1:
        run_color_picker();
        break;
    case 2:
        if (owner_) {
            owner_->ShowPenColorChooser();
        }
        break;
    default:
        break;
    }
}
