// CanvasHarness: a canvas bound to item 1079 of a test window, with a FakeWorkspace, driven
// headless through the real input queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/win_defs.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas/control_mat.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tarnix::test {

// The canvas with its context menus recorded ("canvas" or "selection") instead of shown.
class HarnessCanvas : public CQB_VemoControlMat {
public:
    using CQB_VemoControlMat::CQB_VemoControlMat;
    void ShowCanvasMenu(int, int) override { menus.push_back("canvas"); }
    void ShowSelectionMenu(int, int) override { menus.push_back("selection"); }
    // Records each presented rectangle (the client area for null) and each document render.
    void PresentRect(const ::win::RECT* rect) override {
        presented.push_back(rect ? *rect : ::win::RECT{0, 0, clientWidth, clientHeight});
        CQB_VemoControlMat::PresentRect(rect);
    }
    void RenderDocument(CQB_DrawContext& context, std::uint32_t mask) override {
        ++document_renders;
        CQB_VemoControlMat::RenderDocument(context, mask);
    }
    std::vector<std::string> menus;
    std::vector<::win::RECT> presented;
    int document_renders = 0;
};

class CanvasHarness {
public:
    static constexpr int kDialogId = 4900;
    static constexpr int kCanvasItem = 1079;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Compiles the program's resources with tests/data/canvas/ into the program module, builds
    // the workspace and the canvas, creates the test window and binds the canvas to its item.
    // Needs a private temporary folder, as FakeWorkspace does.
    CanvasHarness();
    ~CanvasHarness();
    CanvasHarness(const CanvasHarness&) = delete;
    CanvasHarness& operator=(const CanvasHarness&) = delete;

    // False when something could not be built (the failure is reported).
    bool ready() const { return bound_; }
    UiHarness& ui() { return ui_; }
    FakeWorkspace& workspace() { return *workspace_; }
    HarnessCanvas& canvas() { return *canvas_; }
    ::win::HWND window() const;
    ::win::HWND dialog_window() const { return dialog_; }

    // Input at client points of the canvas; the modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU)
    // go down before the event and up after it has been handled.
    using Modifiers = std::vector<int>;
    void press(::win::POINT at, platform::MouseButton button = platform::MouseButton::Left,
               const Modifiers& modifiers = {});
    void move(::win::POINT at, const Modifiers& modifiers = {});
    void release(::win::POINT at, platform::MouseButton button = platform::MouseButton::Left,
                 const Modifiers& modifiers = {});
    void double_click(::win::POINT at, const Modifiers& modifiers = {});
    void right_click(::win::POINT at, const Modifiers& modifiers = {});
    // The wheel reaches the focus window: the canvas takes the focus first.
    void wheel(::win::POINT at, int delta, const Modifiers& modifiers = {});
    // Keys reach the focus window; `focus` gives it to the canvas.
    void focus();
    void key_down(int virtual_key, const std::wstring& chars = {});
    void key_up(int virtual_key);
    void type(const std::wstring& text);
    void pump() { ui_.pump(); }
    // Moves the manual clock on (the caret and palette timers) and pumps.
    void advance(std::uint64_t ms) { ui_.advance(ms); }

    // The canvas's screen buffer (owned by the canvas).
    cairo_surface_t* screen_buffer();
    // A pixel of a 32-bit image surface as 0x00RRGGBB.
    static std::uint32_t pixel(cairo_surface_t* surface, int x, int y);
    bool save_png(const std::string& path);
    // A client point in document inches, through the canvas's own mapping.
    std::pair<double, double> document_point(int x, int y) const;

private:
    ::win::POINT in_top(::win::POINT at) const;
    void hold(const Modifiers& modifiers, bool down);
    void button(::win::POINT at, platform::MouseButton which, bool down,
                const Modifiers& modifiers);

    UiHarness ui_;
    ::win::HINSTANCE module_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::unique_ptr<HarnessCanvas> canvas_;
    ::win::HWND dialog_;
    bool bound_ = false;
};

}  // namespace tarnix::test
