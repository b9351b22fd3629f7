// The parts the buffered custom controls share: the buffer let go before the window, the
// attach step, the paint and size answers, and the row list drawn inside a scroll view.
#pragma once

#include <optional>

#include "framework/controls/control_class.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"

namespace tarnix::ui {

// A custom-drawn control over `Base` (CQB_Control or a scroll view's content) painted from its
// back buffer.
template <class Base>
class BufferedControl : public Base {
public:
    ~BufferedControl() override {
        buffer_.Release();
        CQB_Control::DetachWindow();
    }

    BackBuffer& Buffer() { return buffer_; }

protected:
    // Binds the window to the control and gives its class double clicks.
    void attach_window() {
        this->bind_user_data();
        add_double_clicks(this->hwnd_);
    }

    // Fits the buffer to the window's client size; answers the client rectangle.
    ::win::RECT fit_client() {
        int width = 0;
        int height = 0;
        framework::client_size(this->hwnd_, &width, &height);
        buffer_.Fit(width, height);
        return ::win::RECT{0, 0, width, height};
    }

    // The answers of a control drawn from its buffer: WM_PAINT presents the buffer (answered 0);
    // WM_SIZE runs `layout` and is passed on, as is anything else.
    template <class Layout>
    std::optional<::win::LRESULT> buffered_answer(::win::UINT message, Layout layout) {
        if (message == ::win::WM_PAINT) {
            paint_window(this->hwnd_, [this] { buffer_.Present(this->hwnd_); });
            return 0;
        }
        if (message == ::win::WM_SIZE) {
            layout();
        }
        return std::nullopt;
    }

    // The client size; 0 x 0 before the window exists.
    void window_size(int* width, int* height) const {
        *width = 0;
        *height = 0;
        if (this->hwnd_) {
            framework::client_size(this->hwnd_, width, height);
        }
    }

    // The buffer fitted to the window for a full redraw; null without a window or a surface.
    CQB_DrawContext* fitted_context() {
        if (!this->hwnd_) {
            return nullptr;
        }
        buffer_.FitWindow(this->hwnd_);
        CQB_DrawContext& dc = buffer_.Context();
        return dc.cr ? &dc : nullptr;
    }

    BackBuffer buffer_;
};

// Rows of one height (a swatch and a name each) inside a scroll view that counts rows; the
// subclass draws them in Render.
class BufferedRowList : public BufferedControl<CQB_ControlScrollViewContent> {
public:
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;
    virtual void Render() = 0;

protected:
    // The attach step: binds the window, scrolls it `row` pixels a unit and draws the rows.
    void attach_rows(int row);
    // The buffer fitted to the window and cleared to white; null while it has no pixels.
    CQB_DrawContext* begin_rows();
    // Draws the rows again and copies them to the window.
    void show();
    // A row's ground: filled when chosen, then framed.
    static void draw_row_ground(CQB_DrawContext& dc, const ::win::RECT& row, bool chosen);
    // A row's name in black, its baseline starting at (x, y).
    static void draw_row_name(CQB_DrawContext& dc, const wchar_t* name, int x, int y);

    // The width of the last render.
    int content_width_ = 1;
};

}  // namespace tarnix::ui
