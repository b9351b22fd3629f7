// A top-level workspace dialog on the headless backend with the framework's test resources,
// for the panel tests that need real windows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"

class PanelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module_ = tarnix::test::load_framework_test_resources(&error);
        ASSERT_TRUE(module_) << error;
        tarnix::platform::set_program_module(module_);
        ASSERT_TRUE(workspace_.CreateModelessTopLevel(nullptr, ::win::MAKEINTRESOURCEW(934),
                                                      ::win::HWND(), 1));
    }
    void TearDown() override {
        workspace_.DestroyOwnWindow();
        tarnix::platform::set_program_module(::win::HINSTANCE());
        if (module_) {
            tarnix::platform::free_resource_module(module_);
        }
    }

    tarnix::test::UiHarness ui_;
    ::win::HINSTANCE module_{};
    CQB_Dialog workspace_;
};
