// The quick bar's buttons, their drawing and the bar's window.
#include "ui/mainwindow/bars/quick_bar.h"

#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"

using namespace ::win;
namespace model = tarnix::ui;

namespace {

}  // namespace

namespace tarnix::ui {

void PaintBarFrame(HWND window, HBRUSH background) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r{};
    GetClientRect(window, &r);
    FillRect(dc, &r, background);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(50, 50, 50));
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, r.right, r.top, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.left, r.bottom);
    SelectObject(dc, dark);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
    EndPaint(window, &ps);
}

RECT TakePlaceholder(HWND parent, int item) {
    RECT place{};
    if (HWND placeholder = GetDlgItem(parent, item)) {
        GetWindowRect(placeholder, &place);
        MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&place), 2);
        DestroyWindow(placeholder);
    }
    return place;
}

}  // namespace tarnix::ui

// ---- a button ---------------------------------------------------------------------------------

CQB_VemoQuickbarButton::~CQB_VemoQuickbarButton() {
    unsubclass(previous_proc_);
    for (HICON* icon : {&normal_, &disabled_, &hover_background_, &pressed_background_}) {
        tarnix::framework::destroy_icon(icon);
    }
}

bool CQB_VemoQuickbarButton::OnAttached() {
    bind_user_data();
    subclass(&Proc, previous_proc_);
    hover_ = 0;
    if (!hover_background_) {
        hover_background_ = tarnix::framework::program_icon(model::kQuickBarHoverIcon);
    }
    if (!pressed_background_) {
        pressed_background_ = tarnix::framework::program_icon(model::kQuickBarPressedIcon);
    }
    return true;
}

bool CQB_VemoQuickbarButton::SetIcon(unsigned resource_id) {
    tarnix::framework::destroy_icon(&normal_);
    normal_ = tarnix::framework::program_icon(resource_id);
    return static_cast<bool>(normal_);
}

bool CQB_VemoQuickbarButton::SetDisabledIcon(unsigned resource_id) {
    tarnix::framework::destroy_icon(&disabled_);
    disabled_ = tarnix::framework::program_icon(resource_id);
    return static_cast<bool>(disabled_);
}

bool CQB_VemoQuickbarButton::Enable(bool enable) {
    if (!GetHwnd()) {
        return false;
    }
    EnableWindow(GetHwnd(), enable ? TRUE : FALSE);
    InvalidateRect(GetHwnd(), nullptr, TRUE);
    return true;
}

bool CQB_VemoQuickbarButton::ReleaseMouse() {
    ::win::ReleaseCapture();
    return false;
}

void CQB_VemoQuickbarButton::OnHoverMove(int, int) {
    if (hover_) {
        return;
    }
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetHwnd();
    if (TrackMouseEvent(&track)) {
        hover_ = 1;
        InvalidateRect(GetHwnd(), nullptr, FALSE);
    }
}

void CQB_VemoQuickbarButton::OnHoverLeave() {
    hover_ = 0;
    // The button's place on the bar, repainted over the bar's own background.
    RECT r{};
    ::win::GetWindowRect(GetHwnd(), &r);
    HWND bar = GetParent(GetHwnd());
    MapWindowPoints(HWND(), bar, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(bar, &r, FALSE);
    InvalidateRect(GetHwnd(), nullptr, FALSE);
}

void CQB_VemoQuickbarButton::DrawItem(DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    if (HBRUSH brush = bar_->BackgroundBrush()) {
        FillRect(dc, &item->rcItem, brush);
    }
    if ((item->itemState & ODS_SELECTED) && pressed_background_) {
        DrawIconEx(dc, 0, 0, pressed_background_, model::kQuickBarPressedSize,
                   model::kQuickBarPressedSize, 0, HBRUSH(), DI_NORMAL);
    }
    if (hover_ && hover_background_) {
        DrawIconEx(dc, 0, 0, hover_background_, model::kQuickBarHoverSize,
                   model::kQuickBarHoverSize, 0, HBRUSH(), DI_NORMAL);
    }
    // Drawn at its offset at the usual size, centred in the item at any other.
    int x = model::kQuickBarIconOffset;
    int y = model::kQuickBarIconOffset;
    if (draw_size_ != model::kQuickBarIconSize) {
        x = (item->rcItem.left + item->rcItem.right - draw_size_) / 2;
        y = (item->rcItem.top + item->rcItem.bottom - draw_size_) / 2;
    }
    if (item->itemState & ODS_DISABLED) {
        if (disabled_) {
            DrawIconEx(dc, x, y, disabled_, draw_size_, draw_size_, 0, HBRUSH(), DI_NORMAL);
        } else if (normal_) {
            DrawIconMono(dc, x, y, normal_, draw_size_, draw_size_,
                         COLORREF(model::kDisabledIconGrey));
        }
        return;
    }
    if (normal_) {
        DrawIconEx(dc, x, y, normal_, draw_size_, draw_size_, 0, HBRUSH(), DI_NORMAL);
    }
}

LRESULT CQB_VemoQuickbarButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_VemoQuickbarButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_MOUSEMOVE:
            self->OnHoverMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSELEAVE:
            self->OnHoverLeave();
            return 0;
        default:
            break;
    }
    return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
}

// ---- the bar ----------------------------------------------------------------------------------

CQB_VemoQuickbarUI::CQB_VemoQuickbarUI(CQB_VemoWorkspaceDialog* workspace)
    : workspace_(workspace) {
    for (int i = 0; i < model::kQuickBarButtonCount; ++i) {
        buttons_[i] = std::make_unique<CQB_VemoQuickbarButton>(this);
        captions_[i] = std::make_unique<CQB_ControlStaticText>();
    }
    brush_ = CreateSolidBrush(COLORREF(model::kBarBackground));
    SetBackgroundBrush(brush_);
    // 9 points: 12 of the font's 1/96-inch units.
    caption_font_.SetSize(12);
}

CQB_VemoQuickbarUI::~CQB_VemoQuickbarUI() {
    for (int i = model::kQuickBarButtonCount - 1; i >= 0; --i) {
        captions_[i].reset();
        buttons_[i].reset();
    }
    if (brush_) {
        DeleteObject(brush_);
    }
}

bool CQB_VemoQuickbarUI::OnMessage(MSG* msg) {
    if (msg->message != WM_DRAWITEM) {
        return false;
    }
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg->lParam);
    for (int i = 0; i < model::kQuickBarButtonCount; ++i) {
        if (buttons_[i]->IsBound() && static_cast<int>(item->CtlID) == model::kQuickBarEntries[i].command) {
            buttons_[i]->DrawItem(item);
        }
    }
    return false;
}

bool CQB_VemoQuickbarUI::BindControls() {
    tooltip_.Create(GetHwnd());
    for (int i = 0; i < model::kQuickBarButtonCount; ++i) {
        const model::QuickBarEntry& e = model::kQuickBarEntries[i];
        CQB_VemoQuickbarButton* b = buttons_[i].get();
        const tarnix::ui::Command* row = workspace_ ? workspace_->Commands().find(e.command) : nullptr;
        b->SetIcon(row ? row->icon : 0);
        if (e.disabled_icon != 0) {
            b->SetDisabledIcon(static_cast<unsigned>(e.disabled_icon));
        }
        if (AttachControl(*b, e.command)) {
            tooltip_.AddToolFromResource(b->GetHwnd(), e.tooltip);
        }
        CQB_ControlStaticText* caption = captions_[i].get();
        if (AttachControl(*caption, e.caption_id)) {
            SendMessageW(caption->GetHwnd(), WM_SETFONT,
                         static_cast<WPARAM>(caption_font_.font.value), TRUE);
        }
    }
    return true;
}

bool CQB_VemoQuickbarUI::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

bool CQB_VemoQuickbarUI::OnPaint(MSG* msg) {
    if (msg->message == WM_PAINT) {
        model::PaintBarFrame(GetHwnd(), brush_);
    }
    return true;
}

HBRUSH CQB_VemoQuickbarUI::OnCtlColorStatic(HDC dc, HWND) {
    SetBkMode(dc, TRANSPARENT);
    return HBRUSH(GetStockObject(NULL_BRUSH));
}

bool CQB_VemoQuickbarUI::OnCommand(int command_id, MSG* msg) {
    return ForwardCommand(command_id, msg);
}

bool CQB_VemoQuickbarUI::ForwardCommand(int command_id, MSG* msg) {
    return workspace_ && workspace_->OnCommand(command_id, msg);
}

void CQB_VemoQuickbarUI::EnableCommands(bool enable) {
    for (int i = 0; i < model::kQuickBarButtonCount; ++i) {
        const int command = model::kQuickBarEntries[i].command;
        if (command == tarnix::cmd::kFileNewProject || command == tarnix::cmd::kFileOpenProject) {
            continue;
        }
        buttons_[i]->Enable(enable);
    }
}

void CQB_VemoQuickbarUI::EnableCommand(unsigned command, bool enable) {
    for (int i = 0; i < model::kQuickBarButtonCount; ++i) {
        if (static_cast<unsigned>(model::kQuickBarEntries[i].command) == command &&
            buttons_[i]->IsBound()) {
            buttons_[i]->Enable(enable);
        }
    }
}

bool CQB_VemoQuickbarUI::Create() {
    HWND parent = workspace_ ? workspace_->GetHwnd() : HWND();
    if (!parent) {
        return false;
    }
    RECT place = model::TakePlaceholder(parent, CQB_VemoWorkspaceDialog::kQuickBarPlace);
    if (!CreateModelessChild(nullptr, MAKEINTRESOURCEW(model::kQuickBarDialog), HWND(), &place,
                             workspace_, model::kQuickBarDialogNumber, true)) {
        return false;
    }
    ShowWindow(GetHwnd(), SW_SHOW);
    return true;
}
