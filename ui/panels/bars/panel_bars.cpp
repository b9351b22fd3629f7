#include "ui/panels/bars/panel_bars.h"

#include <algorithm>
#include <mutex>

#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/panels/properties/prop_side_bar.h"

using namespace win;

std::optional<std::int32_t> PositionReferenceAt(int x, int y, int width, int height) {
    const int cell_width = width / 3;
    const int cell_height = height / 3;
    if (cell_width <= 0 || cell_height <= 0) {
        return std::nullopt;
    }
    // The pixels left over by the division belong to the last column and row.
    const int column = std::clamp(x / cell_width, 0, 2);
    const int row = std::clamp(y / cell_height, 0, 2);
    return row * 3 + column;
}

std::vector<std::vector<CQB_VemoPickerPoint>> PositionReferenceMarker(std::int32_t reference,
                                                                      int width, int height) {
    const int w = width;
    const int h = height;
    const int cx = static_cast<int>(w * 0.5);
    const int cy = static_cast<int>(h * 0.5);
    switch (reference) {
        case 0:
            return {{{2, 10}, {2, 2}, {10, 2}}};
        case 1:
            return {{{cx - 8, 2}, {cx + 8, 2}}, {{cx, 2}, {cx, 10}}};
        case 2:
            return {{{w - 10, 2}, {w - 2, 2}, {w - 2, 10}}};
        case 3:
            return {{{2, cy - 8}, {2, cy + 8}}, {{2, cy}, {10, cy}}};
        case 4:
            return {{{cx, cy - 8}, {cx, cy + 8}}, {{cx - 8, cy}, {cx + 8, cy}}};
        case 5:
            return {{{w - 2, cy - 8}, {w - 2, cy + 8}}, {{w - 2, cy}, {w - 10, cy}}};
        case 6:
            return {{{2, h - 10}, {2, h - 2}, {10, h - 2}}};
        case 7:
            return {{{cx, h - 10}, {cx, h - 2}}, {{cx - 8, h - 2}, {cx + 8, h - 2}}};
        case 8:
            return {{{w - 2, h - 10}, {w - 2, h - 2}, {w - 10, h - 2}}};
        default:
            return {};
    }
}

namespace {

std::mutex g_picker_mutex;
bool g_picker_registered = false;

}  // namespace

CQB_VemoControlPropertiesPosition::CQB_VemoControlPropertiesPosition(std::int32_t* reference,
                                                                     std::function<void()> changed)
    : marker_pen_(CreatePen(PS_SOLID, 2, RGB(255, 0, 0))),
      reference_(reference),
      changed_(std::move(changed)) {
    std::lock_guard<std::mutex> lock(g_picker_mutex);
    tarnix::framework::register_control_class(
        {kClassName, &Proc, tarnix::framework::solid_control_brush(), 0,
         tarnix::platform::program_module()},
        &g_picker_registered);
}

CQB_VemoControlPropertiesPosition::~CQB_VemoControlPropertiesPosition() {
    if (marker_pen_) {
        DeleteObject(marker_pen_);
    }
}

bool CQB_VemoControlPropertiesPosition::OnAttached() {
    bind_user_data();
    SetClassLongPtrW(GetHwnd(), GCL_STYLE, GetClassLongPtrW(GetHwnd(), GCL_STYLE) | CS_DBLCLKS);
    return true;
}

bool CQB_VemoControlPropertiesPosition::Create(const CQB_Rect& rect, HWND parent) {
    if (GetHwnd()) {
        return false;
    }
    return create_own_window(parent, kItemId, rect, kClassName) && OnAttached();
}

bool CQB_VemoControlPropertiesPosition::Enable(bool flag) {
    // Only the flag: the window keeps taking clicks and swallows them.
    enabled_ = flag;
    return true;
}

bool CQB_VemoControlPropertiesPosition::OnClick(int x, int y) {
    if (!enabled_) {
        return true;
    }
    RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    const std::optional<std::int32_t> picked =
        PositionReferenceAt(x, y, client.right - client.left, client.bottom - client.top);
    if (!picked) {
        return false;
    }
    if (reference_) {
        *reference_ = *picked;
    }
    if (changed_) {
        changed_();
    }
    InvalidateRect(GetHwnd(), nullptr, TRUE);
    return false;
}

void CQB_VemoControlPropertiesPosition::Paint(HDC dc) {
    RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int w = client.right;
    const int h = client.bottom;
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int top : {2, static_cast<int>(h * 0.5) - 2, h - 6}) {
        for (int left : {2, static_cast<int>(w * 0.5) - 2, w - 6}) {
            const RECT square{left, top, left + 4, top + 4};
            FillRect(dc, &square, black);
        }
    }
    const HGDIOBJ old_pen = SelectObject(dc, marker_pen_);
    for (const auto& line : PositionReferenceMarker(reference_ ? *reference_ : 0, w, h)) {
        std::vector<POINT> points;
        for (const CQB_VemoPickerPoint& p : line) {
            points.push_back({p.x, p.y});
        }
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    SelectObject(dc, old_pen);
}

LRESULT CQB_VemoControlPropertiesPosition::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    auto* self = tarnix::framework::control_of<CQB_VemoControlPropertiesPosition>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto answer = tarnix::framework::self_drawn_message(
            hwnd, message, [self](HDC dc) { self->Paint(dc); })) {
        return *answer;
    }
    switch (message) {
        case WM_DESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_LBUTTONDOWN:
            if (self->OnClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))) {
                return 1;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

CQB_VemoPanelSplitLimits PanelSplitLimits(int side_bar_left, int bar_width) {
    return {std::max(50, side_bar_left - 300), side_bar_left - bar_width};
}

int PanelSplitBarLeft(int x, int grab_x, int width, const CQB_VemoPanelSplitLimits& limits) {
    const int left = x - grab_x;
    if (left < limits.minimum) {
        return limits.minimum;
    }
    if (left + width > limits.maximum) {
        return limits.maximum - width;
    }
    return left;
}

bool CQB_VemoControlPropertiesSplitBar::OnLButtonDown(int x, int y) {
    grab_x_ = x;
    return CQB_ControlSplitBar::OnLButtonDown(x, y);
}

void CQB_VemoControlPropertiesSplitBar::OnDrag(int x, int y, WPARAM /*keys*/) {
    HWND bar = GetHwnd();
    HWND parent = GetParentHwnd();
    if (!bar || !parent) {
        return;
    }
    POINT point{x, y};
    MapWindowPoints(bar, parent, &point, 1);
    RECT rect{};
    ::win::GetWindowRect(bar, &rect);
    POINT top_left{rect.left, rect.top};
    POINT bottom_right{rect.right, rect.bottom};
    ScreenToClient(parent, &top_left);
    ScreenToClient(parent, &bottom_right);
    rect = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    const int width = rect.right - rect.left;
    const int old_left = rect.left;
    const int new_left = PanelSplitBarLeft(point.x, grab_x_, width, limits_);
    ::win::MoveWindow(bar, new_left, rect.top, width, rect.bottom - rect.top, TRUE);
    InvalidateRect(bar, nullptr, TRUE);
    if (workspace_ && new_left != old_left) {
        workspace_->ResizePropertiesPanel(old_left - new_left);
    }
}

int CQB_VemoControlPropertiesGroupSplitBar::ParentY(int x, int y) const {
    POINT point{x, y};
    if (GetHwnd() && GetParentHwnd()) {
        MapWindowPoints(GetHwnd(), GetParentHwnd(), &point, 1);
    }
    return point.y;
}

bool CQB_VemoControlPropertiesGroupSplitBar::OnLButtonDown(int x, int y) {
    CQB_ControlSplitBar::OnLButtonDown(x, y);
    if (side_bar_ && group_) {
        side_bar_->BeginDrag(ParentY(x, y), *group_);
    }
    return true;
}

void CQB_VemoControlPropertiesGroupSplitBar::OnDrag(int x, int y, WPARAM /*keys*/) {
    if (side_bar_ && group_) {
        side_bar_->DragSplitter(ParentY(x, y), group_);
    }
}
