// The framework tests' fixture: the headless harness and a program module holding the
// program's own resources plus the test dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

// The test dialog the framework tests open (resource 400) and its name box.
inline constexpr int kOptions = 400;
inline constexpr int kName = 10;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module_ = load_framework_test_resources(&error);
        ASSERT_TRUE(module_) << error;
        platform::set_program_module(module_);
    }

    void TearDown() override {
        platform::set_program_module(::win::HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
    }

    static std::wstring text_of(::win::HWND hwnd) {
        wchar_t buffer[256] = {};
        ::win::GetWindowTextW(hwnd, buffer, 256);
        return buffer;
    }

    UiHarness ui_;
    ::win::HINSTANCE module_;
};

}  // namespace tarnix::test
