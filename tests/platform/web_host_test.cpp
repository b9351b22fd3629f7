// The web page host window: its backend view follows the host inside nested windows and goes with it.
#include <gtest/gtest.h>

#include "platform/backend_headless/headless_backend.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/win/message.h"
#include "platform/win/web_view.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(WebHost, ViewFollowsTheHostInTopLevelCoordinatesAndGoesWithIt) {
    UiHarness ui;
    ASSERT_TRUE(platform::register_web_host_class());
    ASSERT_TRUE(platform::register_web_host_class());
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {100, 50, 500, 450});
    HWND pane = CreateWindowExW(0, L"TestRecorder", L"", WS_CHILD | WS_VISIBLE, 30, 40, 300, 300,
                                top, nullptr, nullptr, nullptr);
    HWND host = CreateWindowExW(0, platform::kWebHostClassName, L"", WS_CHILD | WS_VISIBLE, 5, 6,
                                100, 80, pane, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    auto* view = dynamic_cast<platform::RecordingWebView*>(platform::web_view_of(host));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(platform::web_view_of(pane), nullptr);

    struct Step {
        const char* name;
        int x, y, width, height;
        RECT expected;
    };
    const Step steps[] = {
        {"as made", -1, 0, 0, 0, {35, 46, 135, 126}},
        {"moved", 10, 20, 0, 0, {40, 60, 140, 140}},
        {"sized", -2, 0, 50, 30, {40, 60, 90, 90}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.x >= 0) {
            SetWindowPos(host, HWND(), s.x, s.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (s.x == -2) {
            SetWindowPos(host, HWND(), 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
        }
        EXPECT_EQ(view->rect().left, s.expected.left);
        EXPECT_EQ(view->rect().top, s.expected.top);
        EXPECT_EQ(view->rect().right, s.expected.right);
        EXPECT_EQ(view->rect().bottom, s.expected.bottom);
    }
    EXPECT_TRUE(view->visible());
    ShowWindow(host, SW_HIDE);
    EXPECT_FALSE(view->visible());
    ShowWindow(host, SW_SHOW);
    EXPECT_TRUE(view->visible());
    // The page hides and moves with the pane that holds its host.
    ShowWindow(pane, SW_HIDE);
    EXPECT_FALSE(view->visible());
    ShowWindow(pane, SW_SHOW);
    EXPECT_TRUE(view->visible());
    SetWindowPos(pane, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(view->rect().left, 10);
    EXPECT_EQ(view->rect().top, 20);

    DestroyWindow(pane);
    EXPECT_EQ(platform::web_view_of(host), nullptr);
    DestroyWindow(top);
}

TEST(WebHost, WithoutWebViewsTheHostIsAPlainWindow) {
    UiHarness ui;
    ui.backend().set_web_views(false);
    ASSERT_TRUE(platform::register_web_host_class());
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND host = CreateWindowExW(0, platform::kWebHostClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                50, 50, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    EXPECT_EQ(platform::web_view_of(host), nullptr);
    ui.pump();
    DestroyWindow(top);
}

// The page shows only where every window around its host lets it through, and goes over the
// top-level its host moves to.
TEST(WebHost, ViewIsClippedByItsAncestorsAndFollowsItsHostToAnotherTopLevel) {
    UiHarness ui;
    ASSERT_TRUE(platform::register_web_host_class());
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    HWND pane = CreateWindowExW(0, L"TestRecorder", L"", WS_CHILD | WS_VISIBLE, 100, 50, 200, 100,
                                top, nullptr, nullptr, nullptr);
    HWND host = CreateWindowExW(0, platform::kWebHostClassName, L"", WS_CHILD | WS_VISIBLE, 20, 10,
                                300, 60, pane, nullptr, nullptr, nullptr);
    auto* view = dynamic_cast<platform::RecordingWebView*>(platform::web_view_of(host));
    ASSERT_NE(view, nullptr);
    const auto expect_rect = [](const RECT& r, RECT expected, const char* what) {
        EXPECT_EQ(r.left, expected.left) << what;
        EXPECT_EQ(r.top, expected.top) << what;
        EXPECT_EQ(r.right, expected.right) << what;
        EXPECT_EQ(r.bottom, expected.bottom) << what;
    };
    // Wider than its pane: the page keeps its size, the pane's right edge cuts what shows.
    expect_rect(view->rect(), {120, 60, 420, 120}, "page");
    expect_rect(view->visible_rect(), {120, 60, 300, 120}, "shown part");
    EXPECT_TRUE(view->visible());

    // The pane scrolls the host out of sight: nothing of it shows, so the view hides.
    SetWindowPos(host, HWND(), 20, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(view->visible());
    SetWindowPos(host, HWND(), 20, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    expect_rect(view->visible_rect(), {120, 130, 300, 150}, "partly scrolled");
    EXPECT_TRUE(view->visible());

    // The pane moves inside the top-level: the host did not move in its parent, the view follows.
    SetWindowPos(pane, HWND(), 10, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    expect_rect(view->rect(), {30, 85, 330, 145}, "pane moved");

    // The pane goes to a floating window, and comes back.
    HWND floating = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {500, 500, 800, 700});
    SetWindowPos(host, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetParent(pane, floating);
    EXPECT_EQ(view->top(), floating);
    expect_rect(view->visible_rect(), {10, 5, 210, 65}, "floating");
    EXPECT_TRUE(view->visible());
    SetParent(pane, top);
    EXPECT_EQ(view->top(), top);
    EXPECT_TRUE(view->visible());

    DestroyWindow(floating);
    DestroyWindow(top);
}

}  // namespace
}  // namespace tarnix::test
