// The pen colours list: rows of swatch and name, the picked pen kept by serial number.
#include "ui/controls/pen_colors.h"

#include <algorithm>

#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {

// Ten points at 96 pixels an inch.
constexpr int kFontSize = 13;

}  // namespace

CQB_VemoControlPenColors::CQB_VemoControlPenColors(CQB_Dialog* owner) : owner_(owner) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlPenColors>(
        tarnix::framework::black_control_brush(), &registered);
    font_.SetSize(kFontSize);
}

bool CQB_VemoControlPenColors::OnAttached() {
    attach_rows(kRow);
    return true;
}

void CQB_VemoControlPenColors::GetContentSize(int* width, int* height) const {
    *width = content_width_;
    *height = pens_ ? static_cast<int>(pens_->pens.size()) : 0;
}

void CQB_VemoControlPenColors::SetPenSet(CQB_VemoPenSet* set) {
    if (set != pens_) {
        selected_ = nullptr;
    }
    pens_ = set;
}

void CQB_VemoControlPenColors::SelectPen(const CQB_VemoPen* pen) {
    selected_ = nullptr;
    if (!pens_) {
        return;
    }
    for (const auto& own : pens_->pens) {
        if (own.get() == pen) {
            selected_ = own.get();
        }
    }
}

CQB_VemoPen* CQB_VemoControlPenColors::GetSelectedPen() const {
    if (!pens_ || !selected_) {
        return nullptr;
    }
    // The owner may have taken the pen out of the set: compare addresses, read nothing.
    for (const auto& pen : pens_->pens) {
        if (pen.get() == selected_) {
            return selected_;
        }
    }
    return nullptr;
}

void CQB_VemoControlPenColors::Render() {
    CQB_DrawContext* rows = begin_rows();
    if (!rows) {
        return;
    }
    CQB_DrawContext& dc = *rows;
    if (!pens_) {
        return;
    }
    int first = GetScrollRow();
    int count = static_cast<int>(pens_->pens.size());
    if (count - first < 1) {
        return;
    }
    RECT view{};
    GetViewRect(&view);
    int view_height = view.bottom - view.top;
    content_width_ = view.right - view.left;
    dc.SelectFont(font_);
    const CQB_VemoPen* selected = GetSelectedPen();
    // The running offset starts at minus the first row and grows by a row height: a partly
    // visible last row is still drawn.
    int offset = -first;
    for (int i = first, e = 0; i < count && offset <= view_height; ++i, e += kRow, offset += kRow) {
        const CQB_VemoPen* pen = pens_->pens[static_cast<std::size_t>(i)].get();
        if (!pen) {
            continue;
        }
        draw_row_ground(dc, RECT{0, e, content_width_, e + kRow},
                        selected && pen->pen_id == selected->pen_id);
        CQB_Color color = pen->color;
        dc.FillRect(RECT{4, e + 4, 20, e + 20}, color.ToColorRef());
        draw_row_name(dc, pen->name.c_str(), 32, e + 17);
    }
}

void CQB_VemoControlPenColors::Present() {
    show();
}

bool CQB_VemoControlPenColors::OnClick(int y) {
    if (!pens_ || y < 0) {
        return false;
    }
    std::size_t index = static_cast<std::size_t>(y / kRow + GetScrollRow());
    if (index < pens_->pens.size() && pens_->pens[index]) {
        selected_ = pens_->pens[index].get();
        Present();
    }
    return false;
}

std::optional<LRESULT> CQB_VemoControlPenColors::OnWindowMessage(UINT message, WPARAM,
                                                                 LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Present(); });
            return 1;
        case WM_LBUTTONDOWN:
            OnClick(GET_Y_LPARAM(lparam));
            break;
        default:
            break;
    }
    return std::nullopt;
}
