// The visible popup the browsers' control tests place their controls on, on the headless
// backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

class BrowserHostTest : public ::testing::Test {
protected:
    static ::win::LRESULT browser_host_proc(::win::HWND hwnd, ::win::UINT message,
                                            ::win::WPARAM wparam, ::win::LPARAM lparam) {
        return ::win::DefWindowProcW(hwnd, message, wparam, lparam);
    }

    void SetUp() override {
        ::win::WNDCLASSEXW wc;
        wc.lpfnWndProc = browser_host_proc;
        wc.lpszClassName = L"BrowserControlsHost";
        ::win::RegisterClassExW(&wc);
        host_ = ::win::CreateWindowExW(0, L"BrowserControlsHost", L"",
                                       ::win::WS_POPUP | ::win::WS_VISIBLE, 0, 0, 800, 600,
                                       ::win::HWND(), ::win::HMENU(), ::win::HINSTANCE(), nullptr);
        ::win::SetActiveWindow(host_);
    }
    void TearDown() override { ::win::DestroyWindow(host_); }

    // A visible child of a control class at a pixel rectangle, its item id `id`.
    ::win::HWND child(const wchar_t* class_name, ::win::RECT r, int id) {
        return ::win::CreateWindowExW(0, class_name, L"", ::win::WS_CHILD | ::win::WS_VISIBLE,
                                      r.left, r.top, r.right - r.left, r.bottom - r.top, host_,
                                      ::win::HMENU(static_cast<std::uint64_t>(id)),
                                      ::win::HINSTANCE(), nullptr);
    }

    UiHarness ui_;
    ::win::HWND host_;
};

}  // namespace tarnix::test
