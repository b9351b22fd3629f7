// Accelerator tables from a resource pack, translated the way the program's loop offers keys.
#include <gtest/gtest.h>

#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(WinAccelerator, TranslatesExactModifierCombinations) {
    UiHarness ui;
    tarnix::res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const char* data = std::getenv("TARNIX_TEST_DATA");
    ASSERT_TRUE(tarnix::res::compile_resource_folder(
        std::string(data ? data : "tests/data") + "/windowing", writer, &errors));
    std::string error;
    HINSTANCE module =
        platform::load_resource_module(tarnix::res::ResourcePack::read(writer.finish(), &error));
    ASSERT_TRUE(module) << error;
    HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(table);
    EXPECT_FALSE(LoadAcceleratorsW(module, MAKEINTRESOURCEW(129)));
    HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    ui.pump();

    struct Case {
        const char* name;
        int key;
        std::vector<int> modifiers;
        int command;  // 0: not translated
    };
    const Case cases[] = {
        {"Ctrl+S", 'S', {VK_CONTROL}, 57603},
        {"S alone", 'S', {}, 0},
        {"Ctrl+Shift+S is another combination", 'S', {VK_CONTROL, VK_SHIFT}, 0},
        {"F1", VK_F1, {}, 57670},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorded().clear();
        for (int m : c.modifiers) {
            platform::inject_key(m, true);
        }
        platform::inject_key(c.key, true);
        platform::inject_key(c.key, false);
        for (int m : c.modifiers) {
            platform::inject_key(m, false);
        }
        MSG m;
        int translated = 0;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorW(hwnd, table, &m)) {
                ++translated;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        int command = 0;
        for (const auto& r : recorded()) {
            if (r.message == WM_COMMAND) {
                command = LOWORD(r.wparam);
                EXPECT_EQ(HIWORD(r.wparam), 1) << "accelerator commands carry 1";
            }
        }
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(translated, c.command ? 1 : 0);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    platform::free_resource_module(module);
}

}  // namespace
}  // namespace tarnix::test
