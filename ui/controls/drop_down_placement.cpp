#include "ui/controls/drop_down_placement.h"

#include <cstdint>

#include "core/system/system_queries.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

using namespace ::win;

namespace tarnix::ui {

namespace {

constexpr DWORD kPrimaryMonitorWhenNone = 1;

// Asked directly when no application installed the work-area provider.
bool work_area_of(HWND window, CQB_WorkArea* area) {
    if (GetMonitorWorkArea(*area,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.value)))) {
        return true;
    }
    MONITORINFO info;
    if (!GetMonitorInfoW(MonitorFromWindow(window, kPrimaryMonitorWhenNone), &info)) {
        return false;
    }
    *area = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

}  // namespace

void KeepDropDownInWorkArea(HWND box, HWND drop_down) {
    RECT list;
    CQB_WorkArea area;
    if (!drop_down || !GetWindowRect(drop_down, &list) || !work_area_of(box, &area) ||
        list.right <= area.right) {
        return;
    }
    SetWindowPos(drop_down, HWND(), list.left - (list.right - area.right), list.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarnix::ui
