// The row list drawn inside a scroll view.
#include "ui/controls/buffered_control.h"

#include <cairo.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/sys/code_page.h"

using namespace ::win;

namespace tarnix::ui {

namespace {

constexpr COLORREF kChosenRow = RGB(181, 213, 255);
constexpr COLORREF kRowFrame = RGB(204, 204, 204);

}  // namespace

void BufferedRowList::SetScrollPosition(int x, int y) {
    if (View()) {
        View()->UpdateScrollBars(x, y);
    }
    show();
}

void BufferedRowList::UpdateView(bool present) {
    if (present) {
        show();
    }
}

void BufferedRowList::attach_rows(int row) {
    attach_window();
    if (View()) {
        View()->SetVerticalUnit(row);
    }
    buffer_.FitWindow(hwnd_);
    Render();
}

CQB_DrawContext* BufferedRowList::begin_rows() {
    // A resize shows at the next render: the buffer follows the client size.
    if (hwnd_) {
        buffer_.FitWindow(hwnd_);
    }
    CQB_DrawContext& dc = buffer_.Context();
    if (!dc.cr) {
        return nullptr;
    }
    dc.Clear(kWhite);
    return &dc;
}

void BufferedRowList::show() {
    Render();
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

void BufferedRowList::draw_row_ground(CQB_DrawContext& dc, const RECT& row, bool chosen) {
    if (chosen) {
        dc.FillRect(row, kChosenRow);
    }
    dc.StrokeRect(row, kRowFrame);
}

void BufferedRowList::draw_row_name(CQB_DrawContext& dc, const wchar_t* name, int x, int y) {
    std::string text;
    platform::wide_to_utf8(name, text);
    cairo_set_source_rgb(dc.cr, 0, 0, 0);
    cairo_move_to(dc.cr, x, y);
    cairo_show_text(dc.cr, text.c_str());
}

}  // namespace tarnix::ui
