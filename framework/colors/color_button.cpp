// The colour button: its swatch bitmap and the picker it runs when pressed.
#include "framework/colors/color_button.h"

#include <cstring>

#include "framework/colors/color_picker.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

tarnix::framework::ColorPickerHook& picker_hook() {
    static tarnix::framework::ColorPickerHook hook;
    return hook;
}

}  // namespace

void CQB_ControlColorButton::SetPickerHook(std::function<void(CQB_ColorPickerDialog&)> hook) {
    picker_hook() = std::move(hook);
}

CQB_ControlColorButton::CQB_ControlColorButton(CQB_Dialog* dialog) : dialog_(dialog) {
    color_.model = CQB_Color::kModelRgb;
}

CQB_ControlColorButton::~CQB_ControlColorButton() {
    drop_swatch();
    working_.reset();
    unsubclass(previous_proc_);
    CQB_Control::DetachWindow();
}

bool CQB_ControlColorButton::CreateWithText(CQB_Dialog* dialog, int item_id,
                                            const CQB_Rect& rect, const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, WS_TABSTOP | BS_BITMAP)) {
        return false;
    }
    return OnAttached();
}

bool CQB_ControlColorButton::OnAttached() {
    previous_image_ = HGDIOBJ(static_cast<std::uint64_t>(
        SendMessageW(hwnd_, BM_GETIMAGE, IMAGE_BITMAP, 0)));
    bind_user_data();
    subclass(&Proc, previous_proc_);
    show_swatch(false);
    return true;
}

void CQB_ControlColorButton::drop_swatch() {
    if (!swatch_) {
        return;
    }
    if (hwnd_ && IsWindow(hwnd_)) {
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP,
                     static_cast<LPARAM>(previous_image_.value));
    }
    DeleteObject(swatch_);
    swatch_ = HBITMAP();
}

bool CQB_ControlColorButton::SetColor(const CQB_Color& color, bool repaint) {
    color_ = color;
    unchanged_ = false;
    return show_swatch(repaint);
}

void CQB_ControlColorButton::SetUnchanged(bool repaint) {
    unchanged_ = true;
    show_swatch(repaint);
}

bool CQB_ControlColorButton::show_swatch(bool repaint) {
    drop_swatch();
    if (!hwnd_) {
        return false;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    if (w <= 0 || h <= 0) {
        return false;
    }
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;  // bottom-up
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC dc = GetDC(hwnd_);
    HBITMAP swatch = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(hwnd_, dc);
    if (!swatch || !bits) {
        return false;
    }
    const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t cross = GetSysColor(COLOR_BTNSHADOW);
    const std::uint32_t packed = unchanged_ ? face : color_.ToColorRef();
    auto* bytes = static_cast<std::uint8_t*>(bits);
    std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t(3);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = bytes + stride * y;
        for (int x = 0; x < w; ++x) {
            // The crossing diagonals of an unchanged swatch, drawn on the face colour.
            const int across = x * h / w;
            const bool on_cross = unchanged_ && (across == y || across == h - 1 - y);
            const std::uint32_t pixel = on_cross ? cross : packed;
            row[x * 3] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<std::uint8_t>(pixel & 0xFF);
        }
    }
    swatch_ = swatch;
    previous_image_ = HGDIOBJ(static_cast<std::uint64_t>(
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(swatch.value))));
    if (repaint) {
        UpdateWindow(hwnd_);
    }
    return true;
}

LRESULT CQB_ControlColorButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_ControlColorButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // A quick second press is a press too.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        self->OpenPicker();
        return 0;
    }
    return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
}

void CQB_ControlColorButton::OpenPicker() {
    if (picker_disabled_ || picker_) {
        return;
    }
    HWND self = hwnd_;
    HWND parent = GetParent(hwnd_);
    int id = item_id_ ? item_id_ : GetDlgCtrlID(hwnd_);
    auto picker = std::make_unique<tarnix::framework::HookedColorPicker>(picker_hook());
    working_ = std::make_unique<CQB_ColorPickerRecord>();
    working_->color = color_;
    working_->mode = 2;
    picker->SetRecord(working_.get());
    picker_ = picker.get();
    picker->Run(dialog_ && dialog_->GetHwnd() ? dialog_->GetHwnd() : parent,
                [this](CQB_Dialog* d) { OnPickerClosed(d); });
    picker_ = nullptr;
    picker.reset();
    // The button may have gone while the picker ran; then nobody is told.
    if (IsWindow(self) && parent && IsWindow(parent)) {
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, 0), handle_param(self));
    }
}

void CQB_ControlColorButton::OnPickerClosed(CQB_Dialog* picker) {
    if (picker && picker->EndResult() == IDOK && working_) {
        SetColor(working_->color, true);
    }
    working_.reset();
}
