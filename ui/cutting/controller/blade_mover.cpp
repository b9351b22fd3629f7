// The blade jog pad: hit tests on the pictures' alpha, one jog of the device per arrow, the
// pictures of the mode and of the pressed part composed off-screen and copied to the window.
#include "ui/cutting/controller/blade_mover.h"

#include "cutting/drivers/cutter_device.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource_pack.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

bool key_down(int virtual_key) {
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

// What an arrow does, in the order the pad tests them: left, up, right, down.
struct Arrow {
    int virtual_key;
    int pressed;
    CQB_VemoControlBladeMoverHpgl::Picture picture;
    void (CQB_VemoDevice::*jog)(std::int32_t);
    int move_code;
    int direction;
};

constexpr Arrow kArrows[] = {
    {VK_LEFT, CQB_VemoControlBladeMoverHpgl::kPressedLeft, CQB_VemoControlBladeMoverHpgl::kArrowLeft,
     &CQB_VemoDevice::JogLeft, CQB_VemoControlBladeMoverHpgl::kMoveLeft, 1},
    {VK_UP, CQB_VemoControlBladeMoverHpgl::kPressedUp, CQB_VemoControlBladeMoverHpgl::kArrowUp,
     &CQB_VemoDevice::JogUp, CQB_VemoControlBladeMoverHpgl::kMoveUp, 2},
    {VK_RIGHT, CQB_VemoControlBladeMoverHpgl::kPressedRight,
     CQB_VemoControlBladeMoverHpgl::kArrowRight, &CQB_VemoDevice::JogRight,
     CQB_VemoControlBladeMoverHpgl::kMoveRight, 3},
    {VK_DOWN, CQB_VemoControlBladeMoverHpgl::kPressedDown, CQB_VemoControlBladeMoverHpgl::kArrowDown,
     &CQB_VemoDevice::JogDown, CQB_VemoControlBladeMoverHpgl::kMoveDown, 4},
};

// A jog hot key's arrow by its place in a group of four, and each group's modifiers.
constexpr int kArrowOfJogKey[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
constexpr UINT kModifiersOfJogGroup[4] = {0, MOD_SHIFT, MOD_CONTROL, MOD_CONTROL | MOD_SHIFT};

}  // namespace

bool LoadGfxxPicture(CQB_ImagePng& picture, int id) {
    if (const tarnix::res::ResourcePack* pack =
            tarnix::platform::resource_module_pack(CQB_Dialog::LanguageModule())) {
        bool found = false;
        std::span<const std::uint8_t> data =
            pack->find({0, "GFXX"}, static_cast<std::uint32_t>(id), &found);
        if (found) {
            picture.requested_depth = 0;
            if (DecodePngToImage(picture, data.data(), data.size())) {
                return true;
            }
        }
    }
    return LoadPngResource(picture, MAKEINTRESOURCEW(id));
}

// ---- CQB_VemoControlBladeMover --------------------------------------------------------------------

CQB_VemoControlBladeMover::CQB_VemoControlBladeMover() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlBladeMover>(HBRUSH(), &registered);
}

CQB_VemoControlBladeMover::~CQB_VemoControlBladeMover() {
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlBladeMover::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    RECT r{};
    if (GetClientRect(&r)) {
        client_width_ = r.right - r.left;
        client_height_ = r.bottom - r.top;
    }
    return CreateCanvas();
}

void CQB_VemoControlBladeMover::SetEnabled(bool enabled) {
    enabled_ = enabled;
}

bool CQB_VemoControlBladeMover::IsControlKeyDown() const {
    return key_down(VK_LCONTROL) || key_down(VK_RCONTROL) || key_down(VK_CONTROL);
}

bool CQB_VemoControlBladeMover::IsShiftKeyDown() const {
    return key_down(VK_LSHIFT) || key_down(VK_RSHIFT) || key_down(VK_SHIFT);
}

std::optional<LRESULT> CQB_VemoControlBladeMover::OnWindowMessage(UINT message, WPARAM wparam,
                                                                  LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Paint(); });
            return 0;
        case WM_KEYUP:
            return 1;
        case WM_KEYDOWN:
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(x, y);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(x, y);
            return 0;
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd_);
            OnDoubleClick(x, y);
            return 0;
        default:
            return std::nullopt;
    }
}

// ---- CQB_VemoControlBladeMoverHpgl ----------------------------------------------------------------

CQB_VemoControlBladeMoverHpgl::CQB_VemoControlBladeMoverHpgl(CQB_Dialog* owner,
                                                             CQB_VemoDevice* device, int size)
    : owner_(owner), device_(device), size_(size) {}

CQB_VemoControlBladeMoverHpgl::~CQB_VemoControlBladeMoverHpgl() = default;

bool CQB_VemoControlBladeMoverHpgl::OnAttached() {
    return CQB_VemoControlBladeMover::OnAttached();
}

bool CQB_VemoControlBladeMoverHpgl::CreateCanvas() {
    if (hwnd_) {
        SetWindowPos(hwnd_, HWND(), 0, 0, size_, size_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    client_width_ = size_;
    client_height_ = size_;
    pressedPart = kPressedNone;
    padMode = kModePlain;
    if (!canvas_.Create(size_, size_, 32)) {
        return false;
    }
    canvas_.width = size_;
    canvas_.height = size_;
    canvas_.FillAll(kBackground);
    LoadPictures();
    Paint();
    return true;
}

void CQB_VemoControlBladeMoverHpgl::LoadPictures() {
    for (int i = 0; i < kPictureCount; ++i) {
        CQB_ImagePng& picture = pictures_[static_cast<std::size_t>(i)];
        picture.FreePixels();
        if (!LoadGfxxPicture(picture, kPictureIds[static_cast<std::size_t>(i)])) {
            picture.FreePixels();
            continue;
        }
        if ((static_cast<int>(picture.width) != client_width_ ||
             static_cast<int>(picture.height) != client_height_) &&
            !picture.Resize(client_width_, client_height_, false)) {
            picture.FreePixels();
        }
    }
}

void CQB_VemoControlBladeMoverHpgl::Paint() {
    if (!canvas_.record) {
        return;
    }
    canvas_.FillAll(kBackground);
    const Picture whole =
        padMode == kModeBlade ? kPadBlade : (padMode == kModeTarget ? kPadTarget : kPadPlain);
    if (pictures_[whole].pixels) {
        pictures_[whole].DrawToBitmap(canvas_, 0, 0);
    }
    int overlay = -1;
    switch (pressedPart) {
        case kPressedUp:
            overlay = kArrowUp;
            break;
        case kPressedDown:
            overlay = kArrowDown;
            break;
        case kPressedRight:
            overlay = kArrowRight;
            break;
        case kPressedLeft:
            overlay = kArrowLeft;
            break;
        case kPressedCentre:
            overlay = padMode == kModeBlade ? kCentreBlade
                                            : (padMode == kModeTarget ? kCentreTarget : -1);
            break;
        default:
            break;
    }
    if (overlay >= 0 && pictures_[static_cast<std::size_t>(overlay)].pixels) {
        pictures_[static_cast<std::size_t>(overlay)].DrawToBitmap(canvas_, 0, 0);
    }
    if (!hwnd_) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        BitBlt(dc, 0, 0, size_, size_, canvas_.record->dc, 0, 0, SRCCOPY);
        ReleaseDC(hwnd_, dc);
    }
}

void CQB_VemoControlBladeMoverHpgl::SetEnabled(bool enabled) {
    CQB_VemoControlBladeMover::SetEnabled(enabled);
    if (hwnd_) {
        EnableWindow(hwnd_, enabled ? TRUE : FALSE);
    }
}

int CQB_VemoControlBladeMoverHpgl::StepModeFor(bool control, bool shift) {
    if (control) {
        return shift ? 0 : 1;
    }
    return shift ? 3 : 2;
}

bool CQB_VemoControlBladeMoverHpgl::hit(Picture which, int x, int y) const {
    return pictures_[which].GetAlphaAt(x, y) > 0;
}

bool CQB_VemoControlBladeMoverHpgl::open_device() {
    if (device_ == nullptr) {
        return false;
    }
    if (device_->connectionOpen || device_->Connect(device_->document, nullptr)) {
        return true;
    }
    // Reported once; the pad stays off until the window opens again.
    if (!open_failed_) {
        open_failed_ = true;
        if (onOpenFailed) {
            onOpenFailed(onOpenFailedUser);
        }
    }
    SetEnabled(false);
    return false;
}

void CQB_VemoControlBladeMoverHpgl::press_arrow(int arrow, int step_mode) {
    const Arrow& a = kArrows[arrow];
    pressedPart = a.pressed;
    Redraw();
    if (padMode == kModeDirection) {
        if (onDirection) {
            onDirection(a.direction, 1, onDirectionUser);
        }
        return;
    }
    if (!open_device()) {
        return;
    }
    (device_->*a.jog)(step_mode);
    if (onHeadMoved) {
        onHeadMoved(device_->headX, device_->headY, a.move_code, onHeadMovedUser);
    }
}

void CQB_VemoControlBladeMoverHpgl::OnButtonDown(int x, int y) {
    if (!enabled_ || (clickFilter && !clickFilter(clickFilterUser, x, y))) {
        return;
    }
    if (hit(kCentreTarget, x, y)) {
        if (padMode == kModeBlade || padMode == kModeTarget) {
            pressedPart = kPressedCentre;
            Redraw();
            if (onHeadMoved && device_ != nullptr) {
                onHeadMoved(device_->headX, device_->headY, kMoveCentre, onHeadMovedUser);
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (hit(kArrows[i].picture, x, y)) {
            press_arrow(i, StepModeFor(IsControlKeyDown(), IsShiftKeyDown()));
            return;
        }
    }
}

void CQB_VemoControlBladeMoverHpgl::OnButtonUp(int, int) {
    pressedPart = kPressedNone;
    Redraw();
}

void CQB_VemoControlBladeMoverHpgl::OnKey(int virtual_key, int modifiers) {
    if (!enabled_) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (kArrows[i].virtual_key == virtual_key) {
            press_arrow(i, StepModeFor((modifiers & kKeyControl) != 0, (modifiers & kKeyShift) != 0));
            return;
        }
    }
}

void CQB_VemoControlBladeMoverHpgl::RegisterJogKeys(HWND window) {
    for (int id = 1; id <= kJogKeyCount; ++id) {
        RegisterHotKey(window, id, kModifiersOfJogGroup[JogKeyGroup(id)],
                       static_cast<UINT>(kArrowOfJogKey[(id - 1) % 4]));
    }
}

void CQB_VemoControlBladeMoverHpgl::UnregisterJogKeys(HWND window) {
    for (int id = 1; id <= kJogKeyCount; ++id) {
        UnregisterHotKey(window, id);
    }
}

void CQB_VemoControlBladeMoverHpgl::OnJogKey(int id) {
    constexpr int kCodeOfGroup[4] = {0, kKeyShift, kKeyControl, kKeyControl | kKeyShift};
    OnKey(kArrowOfJogKey[(id - 1) % 4], kCodeOfGroup[JogKeyGroup(id)]);
}

void CQB_VemoControlBladeMoverHpgl::OnKeyReleased() {
    if (!enabled_) {
        return;
    }
    if (pressedPart >= kPressedUp && pressedPart <= kPressedLeft) {
        pressedPart = kPressedNone;
    }
    Redraw();
}

void CQB_VemoControlBladeMoverHpgl::ReportPosition() {
    if (padMode != kModePlain && onHeadMoved && device_ != nullptr) {
        onHeadMoved(device_->headX, device_->headY, kMoveConfirm, onHeadMovedUser);
    }
}
