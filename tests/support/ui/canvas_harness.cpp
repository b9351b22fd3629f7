// The canvas test rig.
#include "tests/support/ui/canvas_harness.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"

namespace tarnix::test {

using namespace ::win;

namespace {

INT_PTR plain_dialog_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

CanvasHarness::CanvasHarness() {
    res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const char* data = std::getenv("TARNIX_TEST_DATA");
    const std::string tests_data = data ? data : "tests/data";
    const std::string resources = tests_data + "/../../resources";
    writer.set_replace_duplicates(true);
    for (const std::string& folder : {resources, tests_data + "/canvas"}) {
        if (!res::compile_resource_folder(folder, writer, &errors)) {
            ADD_FAILURE() << (errors.empty() ? folder : errors.front());
            return;
        }
    }
    std::string error;
    auto pack = res::ResourcePack::read(writer.finish(), &error);
    if (!pack) {
        ADD_FAILURE() << error;
        return;
    }
    module_ = platform::load_resource_module(std::move(pack));
    platform::set_program_module(module_);

    workspace_ = std::make_unique<FakeWorkspace>();
    // The class exists before any window names it.
    canvas_ = std::make_unique<HarnessCanvas>(workspace_.get());
    workspace_->canvas = canvas_.get();
    dialog_ =
        CreateDialogParamW(module_, MAKEINTRESOURCEW(kDialogId), HWND(), &plain_dialog_proc, 0);
    if (!dialog_) {
        ADD_FAILURE() << "the canvas test window could not be made";
        return;
    }
    SetWindowPos(dialog_, HWND(), 0, 0, kWidth + 100, kHeight + 100, SWP_NOZORDER);
    HWND item = GetDlgItem(dialog_, kCanvasItem);
    if (!item) {
        ADD_FAILURE() << "the test window has no item " << kCanvasItem;
        return;
    }
    MoveWindow(item, 0, 0, kWidth, kHeight, TRUE);
    ShowWindow(dialog_, SW_SHOW);
    bound_ = canvas_->AttachToDialogItem(kCanvasItem, dialog_, kDialogId);
    if (!bound_) {
        ADD_FAILURE() << "the canvas did not bind to item " << kCanvasItem;
    }
    ui_.pump();
}

CanvasHarness::~CanvasHarness() {
    canvas_.reset();
    if (dialog_ && IsWindow(dialog_)) {
        DestroyWindow(dialog_);
    }
    workspace_.reset();
    platform::set_program_module(HINSTANCE());
    if (module_) {
        platform::free_resource_module(module_);
    }
}

HWND CanvasHarness::window() const {
    return canvas_ ? canvas_->GetHwnd() : HWND();
}

POINT CanvasHarness::in_top(POINT at) const {
    MapWindowPoints(window(), dialog_, &at, 1);
    return at;
}

void CanvasHarness::hold(const Modifiers& modifiers, bool down) {
    if (down) {
        for (int key : modifiers) {
            platform::inject_key(key, true);
        }
    } else {
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
            platform::inject_key(*it, false);
        }
    }
    ui_.pump();
}

void CanvasHarness::button(POINT at, platform::MouseButton which, bool down,
                           const Modifiers& modifiers) {
    hold(modifiers, true);
    const POINT p = in_top(at);
    platform::inject_mouse_move(dialog_, p);
    platform::inject_mouse_button(dialog_, p, which, down);
    ui_.pump();
    hold(modifiers, false);
}

void CanvasHarness::press(POINT at, platform::MouseButton which, const Modifiers& modifiers) {
    button(at, which, true, modifiers);
}

void CanvasHarness::release(POINT at, platform::MouseButton which, const Modifiers& modifiers) {
    button(at, which, false, modifiers);
}

void CanvasHarness::move(POINT at, const Modifiers& modifiers) {
    hold(modifiers, true);
    platform::inject_mouse_move(dialog_, in_top(at));
    ui_.pump();
    hold(modifiers, false);
}

void CanvasHarness::double_click(POINT at, const Modifiers& modifiers) {
    hold(modifiers, true);
    const POINT p = in_top(at);
    platform::inject_mouse_move(dialog_, p);
    for (int i = 0; i < 2; ++i) {
        platform::inject_mouse_button(dialog_, p, platform::MouseButton::Left, true);
        platform::inject_mouse_button(dialog_, p, platform::MouseButton::Left, false);
        ui_.clock().advance(50);
    }
    ui_.pump();
    hold(modifiers, false);
}

void CanvasHarness::right_click(POINT at, const Modifiers& modifiers) {
    hold(modifiers, true);
    const POINT p = in_top(at);
    platform::inject_mouse_move(dialog_, p);
    platform::inject_mouse_button(dialog_, p, platform::MouseButton::Right, true);
    platform::inject_mouse_button(dialog_, p, platform::MouseButton::Right, false);
    ui_.pump();
    hold(modifiers, false);
}

void CanvasHarness::wheel(POINT at, int delta, const Modifiers& modifiers) {
    focus();
    hold(modifiers, true);
    platform::inject_mouse_wheel(dialog_, in_top(at), delta);
    ui_.pump();
    hold(modifiers, false);
}

void CanvasHarness::focus() {
    SetFocus(window());
    ui_.pump();
}

void CanvasHarness::key_down(int virtual_key, const std::wstring& chars) {
    platform::inject_key(virtual_key, true, chars);
    ui_.pump();
}

void CanvasHarness::key_up(int virtual_key) {
    platform::inject_key(virtual_key, false);
    ui_.pump();
}

void CanvasHarness::type(const std::wstring& text) {
    ui_.type(text);
}

std::uint32_t CanvasHarness::pixel(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    return value & 0xFFFFFF;
}

cairo_surface_t* CanvasHarness::screen_buffer() {
    return canvas_ ? canvas_->screenBuffer.surface : nullptr;
}

bool CanvasHarness::save_png(const std::string& path) {
    return ui_.save_png(window(), path);
}

std::pair<double, double> CanvasHarness::document_point(int x, int y) const {
    double dx = 0;
    double dy = 0;
    canvas_->ClientToDocument(x, y, &dx, &dy);
    return {dx, dy};
}

}  // namespace tarnix::test
