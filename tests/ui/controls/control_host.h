// The host window the custom-drawn control tests place their controls on, with the program's
// test resources loaded, and pixel reading of rendered windows.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/controls/control.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

// 0xRRGGBB of one pixel of a rendered window.
inline std::uint32_t pixel_of(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// A popup host of `width` x `height`; scroll messages reach the bar that sent them, as a dialog
// hands them on.
class ControlHostTest : public ::testing::Test {
protected:
    static ::win::LRESULT host_proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                    ::win::LPARAM lparam) {
        if (message == ::win::WM_VSCROLL || message == ::win::WM_HSCROLL) {
            if (CQB_Control* bar = CQB_Control::FromHandle(::win::handle_cast<::win::HWND>(lparam))) {
                bar->HandleScrollMessage(message, wparam);
                return 0;
            }
        }
        return ::win::DefWindowProcW(hwnd, message, wparam, lparam);
    }

    void open_host(const wchar_t* class_name, int width, int height) {
        std::string error;
        module_ = load_test_resources("controls", &error);
        ASSERT_TRUE(module_) << error;
        platform::set_program_module(module_);
        ::win::WNDCLASSEXW wc;
        wc.lpfnWndProc = host_proc;
        wc.lpszClassName = class_name;
        ::win::RegisterClassExW(&wc);
        host_ = ::win::CreateWindowExW(0, class_name, L"", ::win::WS_POPUP | ::win::WS_VISIBLE, 0,
                                       0, width, height, ::win::HWND(), ::win::HMENU(),
                                       ::win::HINSTANCE(), nullptr);
        ::win::SetActiveWindow(host_);
        ui_.pump();
    }
    void TearDown() override {
        ::win::DestroyWindow(host_);
        platform::set_program_module(::win::HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
    }
    // A child of the host of a class at a pixel rectangle, without a client edge.
    ::win::HWND child(const wchar_t* cls, ::win::RECT r, int id) {
        return ::win::CreateWindowExW(0, cls, L"",
                                      ::win::WS_CHILD | ::win::WS_VISIBLE | ::win::WS_TABSTOP,
                                      r.left, r.top, r.right - r.left, r.bottom - r.top, host_,
                                      ::win::HMENU(static_cast<std::uint64_t>(id)), module_,
                                      nullptr);
    }

    UiHarness ui_;
    ::win::HINSTANCE module_;
    ::win::HWND host_;
};

}  // namespace tarnix::test
