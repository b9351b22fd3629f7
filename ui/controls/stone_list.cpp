// The rhinestone stone list: cells of 40 pixels in the set's order, the chosen one framed.
#include "ui/controls/stone_list.h"

#include <cairo.h>

#include <algorithm>

#include "document/derived/stone_set.h"
#include "document/objects/object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {


}  // namespace

CQB_VemoControlRhinestoneStones::CQB_VemoControlRhinestoneStones(CQB_Dialog* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlRhinestoneStones>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlRhinestoneStones::~CQB_VemoControlRhinestoneStones() {
    buffer_.Release();
    CQB_Control::DetachWindow();
}

CQB_VemoStoneSet* CQB_VemoControlRhinestoneStones::ShownSet() {
    return CurrentStoneSet();
}

void CQB_VemoControlRhinestoneStones::take_client_size() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    buffer_width_ = w;
    buffer_height_ = h;
    columns_ = w / kCell;
    buffer_.Fit(w, h);
}

bool CQB_VemoControlRhinestoneStones::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    take_client_size();
    Render();
    return true;
}

void CQB_VemoControlRhinestoneStones::GetContentSize(int* width, int* height) const {
    // Sized by the rows the set needs, so the scroll bar reaches the last row.
    const CQB_VemoStoneSet* set = ShownSet();
    const int count = set ? static_cast<int>(set->stones.size()) : 0;
    const int columns = std::max(columns_, 1);
    *width = buffer_width_;
    *height = (count + columns - 1) / columns * kCell;
}

void CQB_VemoControlRhinestoneStones::SetScrollPosition(int x, int y) {
    // The view hands the new position back through UpdateView.
    if (View()) {
        View()->UpdateScrollBars(x, y);
    } else {
        UpdateView(true);
    }
}

void CQB_VemoControlRhinestoneStones::UpdateView(bool present) {
    Render();
    if (present) {
        PresentToWindow();
    }
}

void CQB_VemoControlRhinestoneStones::OnSize() {
    take_client_size();
    Render();
    PresentToWindow();
}

int CQB_VemoControlRhinestoneStones::StoneAt(int x, int y) const {
    const CQB_VemoStoneSet* set = ShownSet();
    if (!set || x < 0 || y < 0 || x / kCell >= columns_) {
        return -1;
    }
    const long long index =
        static_cast<long long>((y + GetScrollRow()) / kCell) * columns_ + x / kCell;
    return index < static_cast<long long>(set->stones.size()) ? static_cast<int>(index) : -1;
}

bool CQB_VemoControlRhinestoneStones::OnButtonDown(int x, int y) {
    const int index = StoneAt(x, y);
    if (index < 0) {
        return false;
    }
    if (CQB_VemoStoneHolder* stone = ShownSet()->stones[static_cast<std::size_t>(index)].get()) {
        chosen_ = stone;
        Render();
        PresentToWindow();
    }
    return false;
}

void CQB_VemoControlRhinestoneStones::PresentToWindow() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

void CQB_VemoControlRhinestoneStones::SetCurrentStone(CQB_VemoStoneHolder* stone) {
    if (!stone) {
        const CQB_VemoStoneSet* set = ShownSet();
        stone = set && !set->stones.empty() ? set->stones.front().get() : nullptr;
    }
    chosen_ = stone;
    Render();
    PresentToWindow();
}

void CQB_VemoControlRhinestoneStones::Render() {
    if (hwnd_) {
        int w = 0;
        int h = 0;
        tarnix::framework::client_size(hwnd_, &w, &h);
        if (w > 0 && h > 0 && (w != buffer_width_ || h != buffer_height_)) {
            take_client_size();
        }
    }
    CQB_DrawContext& dc = buffer_.Context();
    if (!dc.cr) {
        return;
    }
    dc.Clear(kWhite);
    const CQB_VemoStoneSet* set = ShownSet();
    if (!set || columns_ < 1) {
        return;
    }
    cairo_set_line_width(dc.cr, 1);
    const int scroll = GetScrollRow();
    const int count = static_cast<int>(set->stones.size());
    // Rows above the view are skipped, the first shown one may be cut by the top edge.
    for (int index = scroll / kCell * columns_; index < count; ++index) {
        const int row = index / columns_;
        const int top = row * kCell - scroll;
        if (top >= buffer_height_) {
            break;
        }
        const int left = index % columns_ * kCell;
        CQB_VemoStoneHolder* stone = set->stones[static_cast<std::size_t>(index)].get();
        if (!stone) {
            continue;
        }
        if (stone->shape) {
            const int cell[4] = {left, top, left + kCell, top + kCell};
            stone->shape->DrawStretchedToRect(dc, cell, kDrawFlags, nullptr, nullptr);
        }
        if (stone == chosen_) {
            dc.StrokeRect(RECT{left, top, left + kCell, top + kCell}, kChosenFrame);
        }
    }
}

std::optional<LRESULT> CQB_VemoControlRhinestoneStones::OnWindowMessage(UINT message, WPARAM,
                                                                        LPARAM lparam) {
    return tarnix::ui::click_control_message(
        hwnd_, message, lparam, [this] { PresentToWindow(); }, [this] { OnSize(); },
        [this](int x, int y) { OnButtonDown(x, y); });
}
