// Hot keys of the program's own windows: a matching press becomes WM_HOTKEY to the registering
// window, its release still reaches the focus window, and the keys end with the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// (id, modifiers, key) of each WM_HOTKEY the window got.
std::vector<std::vector<int>> hot_keys_of(HWND hwnd) {
    std::vector<std::vector<int>> out;
    for (const Recorded& r : recorded()) {
        if (r.hwnd == hwnd && r.message == WM_HOTKEY) {
            out.push_back({static_cast<int>(r.wparam), static_cast<int>(LOWORD(r.lparam)),
                           static_cast<int>(HIWORD(r.lparam))});
        }
    }
    return out;
}

TEST(WinHotKey, AMatchingPressGoesToTheRegisteringWindow) {
    UiHarness ui;
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 50, 50});
    HWND focus = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {60, 0, 110, 50});
    SetActiveWindow(focus);
    SetFocus(focus);
    ASSERT_TRUE(RegisterHotKey(owner, 1, 0, VK_LEFT));
    ASSERT_TRUE(RegisterHotKey(owner, 9, MOD_CONTROL, VK_LEFT));
    ASSERT_TRUE(RegisterHotKey(owner, 13, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, VK_LEFT));
    EXPECT_FALSE(RegisterHotKey(focus, 2, MOD_CONTROL, VK_LEFT)) << "taken by another window";
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    ui.pump();
    recorded().clear();

    struct Case {
        std::vector<int> modifiers;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {{}, {{1, 0, VK_LEFT}}},
        {{VK_CONTROL}, {{9, static_cast<int>(MOD_CONTROL), VK_LEFT}}},
        {{VK_CONTROL, VK_SHIFT}, {{13, static_cast<int>(MOD_CONTROL | MOD_SHIFT), VK_LEFT}}},
        // Shift alone is no registered combination: the focus window gets the key.
        {{VK_SHIFT}, {}},
    };
    for (const Case& c : cases) {
        recorded().clear();
        ui.key(VK_LEFT, c.modifiers);
        EXPECT_EQ(hot_keys_of(owner), c.expected) << c.modifiers.size();
        const std::vector<UINT> keys = recorded_numbers({WM_KEYDOWN, WM_KEYUP});
        const bool typed = std::count(keys.begin(), keys.end(), WM_KEYDOWN) >
                           static_cast<long>(c.modifiers.size());
        EXPECT_EQ(typed, c.expected.empty()) << "the press is the hot key's alone";
    }

    // A held plain key repeats; a no-repeat one does not.
    recorded().clear();
    platform::inject_key(VK_LEFT, true);
    platform::inject_key(VK_LEFT, true);
    platform::inject_key(VK_LEFT, false);
    platform::inject_key(VK_CONTROL, true);
    platform::inject_key(VK_SHIFT, true);
    platform::inject_key(VK_LEFT, true);
    platform::inject_key(VK_LEFT, true);
    platform::inject_key(VK_LEFT, false);
    platform::inject_key(VK_SHIFT, false);
    platform::inject_key(VK_CONTROL, false);
    ui.pump();
    EXPECT_EQ(hot_keys_of(owner).size(), 3u);

    EXPECT_TRUE(UnregisterHotKey(owner, 1));
    EXPECT_FALSE(UnregisterHotKey(owner, 1));
    recorded().clear();
    ui.key(VK_LEFT);
    EXPECT_TRUE(hot_keys_of(owner).empty());
    DestroyWindow(owner);
    recorded().clear();
    ui.key(VK_LEFT, {VK_CONTROL});
    EXPECT_TRUE(hot_keys_of(owner).empty()) << "the keys ended with their window";
    EXPECT_TRUE(RegisterHotKey(focus, 2, MOD_CONTROL, VK_LEFT)) << "and are free again";
    DestroyWindow(focus);
}

}  // namespace
}  // namespace tarnix::test
