// The framework tests' fixture: the headless harness and a program module holding the
// program's own resources plus the test dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        const std::string root = TARNIX_SOURCE_DIR;
        // The tests' pictures stand in for the program's own.
        writer.set_replace_duplicates(true);
        for (const std::string& folder : {root + "/resources", root + "/tests/data/framework"}) {
            ASSERT_TRUE(tarnix::res::compile_resource_folder(folder, writer, &errors))
                << (errors.empty() ? folder : errors.front());
        }
        std::string error;
        auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
        ASSERT_TRUE(pack) << error;
        module_ = platform::load_resource_module(std::move(pack));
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
