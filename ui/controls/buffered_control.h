// The parts the buffered custom controls share: the buffer let go before the window, the
// attach step, and the row list drawn inside a scroll view.
#pragma once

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
