// Scroll bars, sliders, up-down arrows, tab controls, tooltips and popup menus: their models as
// plain code, and the controls through their messages and the order of their notifications.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/res/menu_template.h"
#include "platform/win/common_controls.h"
#include "platform/win/control_models.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/open_popup.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using platform::MenuModel;
using platform::ScrollModel;
using platform::TabModel;
using platform::TrackbarModel;

TEST(ControlModels, ScrollModelClampsToTheLastPage) {
    struct Case {
        int min, max;
        unsigned page;
        int set;
        int expected;
    };
    const Case cases[] = {
        {0, 100, 0, 150, 100}, {0, 100, 10, 150, 91}, {0, 100, 10, -5, 0},
        {10, 20, 0, 15, 15},   {0, 9, 20, 5, 0},
    };
    for (const Case& c : cases) {
        ScrollModel m;
        m.set(SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.set);
        EXPECT_EQ(m.position(), c.expected) << c.max << " " << c.page << " " << c.set;
    }
}

TEST(ControlModels, ScrollModelPartsAndThumbDrag) {
    ScrollModel m;
    m.set(SIF_RANGE | SIF_POS, 0, 100, 0, 0);
    // A bar 200 long with 20-pixel arrows: the thumb (20 long) starts at the track's start.
    struct Case {
        int offset;
        ScrollModel::Part part;
    };
    const Case cases[] = {{5, ScrollModel::Part::LineUp},   {25, ScrollModel::Part::Thumb},
                          {100, ScrollModel::Part::PageDown}, {190, ScrollModel::Part::LineDown},
                          {-1, ScrollModel::Part::None},    {200, ScrollModel::Part::None}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.part_at(c.offset, 200, 20), c.part) << c.offset;
    }
    // The travel is 160 - 20 = 140 pixels for 100 positions: half way is 50.
    EXPECT_EQ(m.position_for_thumb(20 + 70, 200, 20), 50);
    m.set_position(50);
    EXPECT_EQ(m.layout(200, 20).thumb_start, 90);
    EXPECT_EQ(m.part_at(60, 200, 20), ScrollModel::Part::PageUp);
}

TEST(ControlModels, TrackbarThumbAndPosition) {
    TrackbarModel m;
    m.set_range(0, 10);
    EXPECT_FALSE(m.set_position(-3)) << "clamped to 0, unchanged";
    EXPECT_TRUE(m.set_position(5));
    // Length 216: margins 8, travel 200, 20 pixels a step.
    EXPECT_EQ(m.thumb_center(216), 108);
    EXPECT_EQ(m.position_at(8 + 139, 216), 7);
    EXPECT_EQ(m.position_at(500, 216), 10);
}

TEST(ControlModels, TabModelKeepsTheChoiceOnItsTab) {
    TabModel m;
    EXPECT_EQ(m.insert(0, {L"General", 1, 50}), 0);
    EXPECT_EQ(m.insert(1, {L"Edit", 2, 30}), 1);
    EXPECT_EQ(m.select(1), -1);
    EXPECT_EQ(m.insert(0, {L"First", 3, 40}), 0);
    EXPECT_EQ(m.selection(), 2) << "the chosen tab moved along";
    EXPECT_EQ(m.hit(POINT{2 + 40 + 10, 5}), 1);
    EXPECT_EQ(m.hit(POINT{2 + 40 + 50 + 29, 5}), 2);
    EXPECT_EQ(m.hit(POINT{500, 5}), -1);
    EXPECT_TRUE(m.erase(2));
    EXPECT_EQ(m.selection(), -1);
}

TEST(ControlModels, MenuModelNavigationMnemonicsAndShortcuts) {
    MenuModel m;
    m.insert(-1, {1, 0, 0, L"&Cut\tCtrl+X"});
    m.insert(-1, {0, MFT_SEPARATOR, 0, L""});
    m.insert(-1, {2, 0, 0, L"Co&py\tCtrl+C"});
    m.insert(-1, {3, 0, 0, L"Fish && &Chips"});
    EXPECT_EQ(m.next_selectable(0, 1), 2) << "separators are skipped";
    EXPECT_EQ(m.next_selectable(3, 1), 0) << "wraps";
    EXPECT_EQ(m.next_selectable(-1, -1), 3);
    EXPECT_EQ(m.find_mnemonic(L'p'), 2);
    EXPECT_EQ(m.find_mnemonic(L'c'), 0);
    EXPECT_EQ(m.find_mnemonic(L'x'), -1);
    std::wstring label, shortcut;
    MenuModel::split_text(L"Copy\tCtrl+C", &label, &shortcut);
    EXPECT_EQ(label, L"Copy");
    EXPECT_EQ(shortcut, L"Ctrl+C");
}

// A parent window that logs what its controls tell it and answers notifications as told.
struct Log {
    std::vector<std::string> entries;
    std::vector<MSG> scrolls;
    LRESULT notify_answer = 0;
    int last_delta = 0;
    std::wstring dispinfo_text = L"Tip text";
};
Log* g_log = nullptr;

LRESULT CALLBACK_parent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (g_log) {
        switch (message) {
            case WM_NOTIFY: {
                auto* h = reinterpret_cast<NMHDR*>(lparam);
                if (h->code == UDN_DELTAPOS) {
                    g_log->entries.push_back("delta");
                    g_log->last_delta = reinterpret_cast<NMUPDOWN*>(lparam)->iDelta;
                } else if (h->code == TCN_SELCHANGING) {
                    g_log->entries.push_back("selchanging");
                } else if (h->code == TCN_SELCHANGE) {
                    g_log->entries.push_back("selchange");
                } else if (h->code == TTN_GETDISPINFOW) {
                    g_log->entries.push_back("dispinfo");
                    reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText =
                        g_log->dispinfo_text.data();
                }
                return g_log->notify_answer;
            }
            case WM_HSCROLL:
            case WM_VSCROLL:
                g_log->scrolls.push_back(MSG{hwnd, message, wparam, lparam, 0, POINT{}});
                return 0;
            case WM_SETTEXT:
                g_log->entries.push_back("settext");
                break;
            case WM_INITMENUPOPUP:
                g_log->entries.push_back("initmenupopup");
                return 0;
            case WM_MEASUREITEM: {
                g_log->entries.push_back("measureitem");
                auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
                mi->itemWidth = 120;
                mi->itemHeight = 24;
                return TRUE;
            }
            case WM_DRAWITEM:
                g_log->entries.push_back("drawitem");
                return TRUE;
            case WM_COMMAND:
                g_log->entries.push_back("command " + std::to_string(LOWORD(wparam)));
                return 0;
            case WM_CONTEXTMENU:
                g_log->entries.push_back(lparam == -1 ? "contextmenu keyboard"
                                                      : "contextmenu " +
                                                            std::to_string(GET_X_LPARAM(lparam)));
                return 0;
            default:
                break;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

class CommonControls : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log_;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = CALLBACK_parent;
        wc.lpszClassName = L"CommonControlsParent";
        RegisterClassExW(&wc);
        parent_ = CreateWindowExW(0, L"CommonControlsParent", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                  400, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(parent_);
        ui_.pump();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        g_log = nullptr;
    }
    HWND child(const wchar_t* cls, DWORD style, RECT r, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent_,
                               HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
    }
    std::vector<WORD> scroll_codes() const {
        std::vector<WORD> codes;
        for (const MSG& m : log_.scrolls) {
            codes.push_back(LOWORD(m.wParam));
        }
        return codes;
    }

    UiHarness ui_;
    Log log_;
    HWND parent_;
};

TEST_F(CommonControls, ScrollBarArrowsRepeatOnTheClockAndEndEachAction) {
    HWND bar = child(L"SCROLLBAR", SBS_VERT, RECT{10, 10, 30, 210}, 7);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 100;
    info.nPage = 10;
    info.nPos = 200;
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 91);
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
    EXPECT_EQ(got.nMax, 100);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 91);

    // Press on the down arrow and hold: one step now, then repeats after the first delay.
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 195));
    EXPECT_EQ(scroll_codes(), (std::vector<WORD>{SB_LINEDOWN}));
    ui_.advance(399);
    EXPECT_EQ(log_.scrolls.size(), 1u);
    ui_.advance(1);
    ui_.advance(50);
    EXPECT_EQ(scroll_codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(10, 195));
    EXPECT_EQ(scroll_codes().back(), SB_ENDSCROLL);
    ui_.advance(500);
    EXPECT_EQ(log_.scrolls.size(), 4u) << "no repeat after the release";
    EXPECT_EQ(log_.scrolls[0].message, WM_VSCROLL);
    EXPECT_EQ(handle_cast<HWND>(log_.scrolls[0].lParam), bar);

    // The window bars of WS_VSCROLL windows keep their state too.
    info.nPos = 40;
    EXPECT_EQ(SetScrollInfo(parent_, SB_VERT, &info, TRUE), 40);
    EXPECT_EQ(GetScrollPos(parent_, SB_VERT), 40);
}

TEST_F(CommonControls, ScrollBarThumbDragTracksAndEndsWithThePosition) {
    HWND bar = child(L"SCROLLBAR", SBS_HORZ, RECT{0, 0, 200, 20}, 8);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = 100;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    ui_.drag(bar, POINT{25, 10}, POINT{95, 10});
    ASSERT_GE(log_.scrolls.size(), 3u);
    EXPECT_EQ(LOWORD(log_.scrolls[0].wParam), SB_THUMBTRACK);
    std::size_t n = log_.scrolls.size();
    EXPECT_EQ(LOWORD(log_.scrolls[n - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(log_.scrolls[n - 2].wParam), 50) << "70 of 140 pixels of travel";
    EXPECT_EQ(LOWORD(log_.scrolls[n - 1].wParam), SB_ENDSCROLL);
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nTrackPos, 50);
}

TEST_F(CommonControls, SliderKeysAndDragSendScrollCodes) {
    HWND slider = child(L"msctls_trackbar32", 0, RECT{0, 0, 216, 30}, 9);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 3);
    SendMessageW(slider, TBM_SETPOS, TRUE, 5);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 5);
    ui_.click(slider, POINT{210, 15});
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 8) << "a click beside the thumb pages";
    log_.scrolls.clear();
    ui_.key(VK_RIGHT);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 9);
    EXPECT_EQ(scroll_codes(), (std::vector<WORD>{TB_LINEDOWN, TB_ENDTRACK}));
    log_.scrolls.clear();
    // The thumb's centre is at 8 + 9 * 20 = 188; dragging it to 48 lands on position 2.
    ui_.drag(slider, POINT{188, 15}, POINT{48, 15});
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 2);
    ASSERT_GE(log_.scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(log_.scrolls.front().wParam), TB_THUMBTRACK);
    EXPECT_EQ(LOWORD(log_.scrolls.back().wParam), TB_ENDTRACK);
}

TEST_F(CommonControls, UpDownAsksBeforeTheBuddyChanges) {
    HWND buddy = child(L"CommonControlsParent", 0, RECT{0, 0, 60, 20}, 10);
    HWND arrows = child(L"msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT, RECT{60, 0, 76, 20},
                        11);
    SendMessageW(arrows, UDM_SETBUDDY, static_cast<WPARAM>(buddy.value), 0);
    SendMessageW(arrows, UDM_SETRANGE32, 0, 10);
    SendMessageW(arrows, UDM_SETPOS32, 0, 3);
    log_.entries.clear();
    struct Case {
        LRESULT answer;
        std::vector<std::string> order;
        int position;
    };
    const Case cases[] = {
        {0, {"delta", "settext"}, 4},
        {1, {"delta"}, 4},
    };
    for (const Case& c : cases) {
        log_.entries.clear();
        log_.notify_answer = c.answer;
        ui_.click(arrows, POINT{8, 4});
        EXPECT_EQ(log_.entries, c.order) << c.answer;
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), c.position);
        EXPECT_EQ(log_.last_delta, 1);
    }
}

TEST_F(CommonControls, WindowBarShrinksTheClientAreaAndScrollsItsWindow) {
    HWND view = child(L"CommonControlsParent", WS_VSCROLL, RECT{10, 10, 110, 110}, 20);
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 100 - 17) << "the bar takes its strip from the client area";
    EXPECT_EQ(client.bottom, 100);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 99;
    info.nPage = 33;
    SetScrollInfo(view, SB_VERT, &info, TRUE);
    ui_.pump();

    // Track 66 long, thumb 66 * 33 / 100 = 21 from 17 to 38; the parent sees the bar beside it.
    cairo_surface_t* image = ui_.render(parent_);
    ASSERT_TRUE(image);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                           y * cairo_image_surface_get_stride(image));
        return row[x] & 0xffffff;
    };
    auto rgb = [](COLORREF c) {
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
               GetBValue(c);
    };
    EXPECT_EQ(pixel(10 + 83 + 8, 10 + 28), rgb(GetSysColor(COLOR_BTNFACE))) << "the thumb";
    EXPECT_EQ(pixel(10 + 83 + 8, 10 + 60), rgb(GetSysColor(COLOR_SCROLLBAR))) << "the track";
    cairo_surface_destroy(image);

    // The down arrow: the window itself hears it (no bar handle), then the end of the action.
    ui_.click(view, POINT{83 + 8, 95});
    ASSERT_EQ(scroll_codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(log_.scrolls[0].hwnd, view);
    EXPECT_EQ(log_.scrolls[0].message, WM_VSCROLL);
    EXPECT_EQ(log_.scrolls[0].lParam, 0);
    log_.scrolls.clear();
    // The thumb dragged by its 45 pixels of travel reaches the last page's position, 67.
    ui_.drag(view, POINT{83 + 8, 20}, POINT{83 + 8, 65});
    ASSERT_GE(log_.scrolls.size(), 3u);
    EXPECT_EQ(LOWORD(log_.scrolls[0].wParam), SB_THUMBTRACK);
    std::size_t n = log_.scrolls.size();
    EXPECT_EQ(LOWORD(log_.scrolls[n - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(log_.scrolls[n - 2].wParam), 67);
    EXPECT_EQ(LOWORD(log_.scrolls[n - 1].wParam), SB_ENDSCROLL);
    log_.scrolls.clear();
    ui_.click(view, POINT{40, 50});
    EXPECT_TRUE(log_.scrolls.empty()) << "a click in the client area is the window's own";

    // A range that fits one page hides the bar and gives the strip back.
    info.nMax = 20;
    SetScrollInfo(view, SB_VERT, &info, TRUE);
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL, 0);
    info.nMax = 199;
    SetScrollInfo(view, SB_VERT, &info, TRUE);
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 83);
}

TEST_F(CommonControls, TopLevelBarsSitInsideItsPeerAndScrollIt) {
    HWND top = CreateWindowExW(0, L"CommonControlsParent", L"",
                               WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 20, 20, 200, 150,
                               HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(top);
    // A child reaching under the strips: the bars lie over it.
    HWND under = CreateWindowExW(0, L"CommonControlsParent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200,
                                 150, top, HMENU(31), HINSTANCE(), nullptr);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 183);
    EXPECT_EQ(client.bottom, 133);
    RECT shown = platform::peer_area(top);
    EXPECT_EQ(shown.right, 200) << "the native window keeps the strips";
    EXPECT_EQ(shown.bottom, 150);
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRectEx(&adjusted, WS_POPUP | WS_VSCROLL | WS_HSCROLL, FALSE, 0);
    EXPECT_EQ(adjusted.right, 100) << "as the system's, without the bars";

    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 99;
    info.nPage = 33;
    SetScrollInfo(top, SB_VERT, &info, TRUE);
    info.nMax = 199;
    info.nPage = 100;
    SetScrollInfo(top, SB_HORZ, &info, TRUE);
    ui_.pump();
    platform::paint_pending();

    // Vertical: x 183..200, track 17..116, thumb 99 * 33 / 100 = 32 from 17 to 49.
    // Horizontal: y 133..150, track 17..166, thumb 149 * 100 / 200 = 74 from 17 to 91.
    cairo_surface_t* surface = platform::backing_surface(top);
    ASSERT_TRUE(surface);
    ASSERT_EQ(cairo_image_surface_get_width(surface), 200);
    ASSERT_EQ(cairo_image_surface_get_height(surface), 150);
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        return row[x] & 0xffffff;
    };
    auto rgb = [](int index) {
        COLORREF c = GetSysColor(index);
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
               GetBValue(c);
    };
    struct Sample {
        int x, y;
        int colour;
        const char* what;
    };
    const Sample samples[] = {
        {191, 30, COLOR_BTNFACE, "vertical thumb"},   {191, 90, COLOR_SCROLLBAR, "vertical track"},
        {50, 141, COLOR_BTNFACE, "horizontal thumb"}, {130, 141, COLOR_SCROLLBAR, "horizontal track"},
        {191, 141, COLOR_BTNFACE, "the corner"},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(pixel(s.x, s.y), rgb(s.colour)) << s.what;
    }

    // Clicks on the strips reach the window as its own scroll messages, not the child below.
    struct Press {
        POINT at;
        UINT message;
        WORD code;
    };
    const Press presses[] = {
        {{191, 125}, WM_VSCROLL, SB_LINEDOWN},
        {{191, 5}, WM_VSCROLL, SB_LINEUP},
        {{130, 141}, WM_HSCROLL, SB_PAGEDOWN},
        {{5, 141}, WM_HSCROLL, SB_LINEUP},
    };
    for (const Press& p : presses) {
        log_.scrolls.clear();
        ui_.click(top, p.at);
        ASSERT_EQ(scroll_codes(), (std::vector<WORD>{p.code, SB_ENDSCROLL})) << p.at.x << "," << p.at.y;
        EXPECT_EQ(log_.scrolls[0].hwnd, top);
        EXPECT_EQ(log_.scrolls[0].message, p.message);
    }
    // The vertical thumb dragged by its whole travel, 67 pixels, reaches the last page, 67.
    log_.scrolls.clear();
    ui_.drag(top, POINT{191, 30}, POINT{191, 97});
    ASSERT_GE(log_.scrolls.size(), 3u);
    EXPECT_EQ(LOWORD(log_.scrolls[0].wParam), SB_THUMBTRACK);
    std::size_t n = log_.scrolls.size();
    EXPECT_EQ(LOWORD(log_.scrolls[n - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(log_.scrolls[n - 2].wParam), 67);
    EXPECT_EQ(LOWORD(log_.scrolls[n - 1].wParam), SB_ENDSCROLL);
    log_.scrolls.clear();
    ui_.click(top, POINT{90, 60});
    EXPECT_TRUE(log_.scrolls.empty()) << "the client area belongs to the child";

    // A range that fits its page hides the bar: the client area grows, the peer keeps its size.
    info.nMax = 20;
    info.nPage = 33;
    SetScrollInfo(top, SB_VERT, &info, TRUE);
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE) & WS_VSCROLL, 0);
    shown = platform::peer_area(top);
    EXPECT_EQ(shown.right, 200);
    EXPECT_EQ(shown.bottom, 150);
    DestroyWindow(under);
    DestroyWindow(top);
}

TEST_F(CommonControls, UpDownArrowKeysFromTheBuddy) {
    HWND buddy = child(L"EDIT", 0, RECT{0, 0, 60, 20}, 21);
    HWND arrows = child(L"msctls_updown32", UDS_SETBUDDYINT | UDS_ARROWKEYS, RECT{60, 0, 76, 20},
                        22);
    SendMessageW(arrows, UDM_SETBUDDY, static_cast<WPARAM>(buddy.value), 0);
    SendMessageW(arrows, UDM_SETRANGE32, 0, 10);
    SendMessageW(arrows, UDM_SETPOS32, 0, 3);
    SetFocus(buddy);
    log_.entries.clear();
    struct Case {
        int key;
        LRESULT answer;
        int position;
        const wchar_t* text;
    };
    const Case cases[] = {
        {VK_UP, 0, 4, L"4"}, {VK_DOWN, 0, 3, L"3"}, {VK_UP, 1, 3, L"3"}};
    for (const Case& c : cases) {
        log_.notify_answer = c.answer;
        ui_.key(c.key);
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), c.position) << c.key << c.answer;
        wchar_t text[16] = {};
        GetWindowTextW(buddy, text, 16);
        EXPECT_STREQ(text, c.text);
    }
    log_.notify_answer = 0;
    // Other keys still reach the edit box.
    ui_.type(L"7");
    wchar_t text[16] = {};
    GetWindowTextW(buddy, text, 16);
    EXPECT_STRNE(text, L"3");
    // Without the style the buddy's keys are its own.
    DestroyWindow(arrows);
    SetWindowTextW(buddy, L"5");
    ui_.key(VK_UP);
    GetWindowTextW(buddy, text, 16);
    EXPECT_STREQ(text, L"5");
}

TEST_F(CommonControls, UpDownDefaultRangeReportsUpAsMinusOne) {
    HWND arrows = child(L"msctls_updown32", 0, RECT{0, 0, 16, 20}, 12);
    ui_.click(arrows, POINT{8, 4});
    EXPECT_EQ(log_.last_delta, -1) << "the default range runs from 100 down to 0";
    SendMessageW(arrows, UDM_SETRANGE, 0, MAKELPARAM(32000, 0));
    ui_.click(arrows, POINT{8, 4});
    EXPECT_EQ(log_.last_delta, 1);
    ui_.click(arrows, POINT{8, 16});
    EXPECT_EQ(log_.last_delta, -1) << "the down arrow";
}

TEST_F(CommonControls, TabControlAsksThenTells) {
    HWND tab = child(L"SysTabControl32", 0, RECT{0, 0, 300, 200}, 13);
    TCITEMW item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    wchar_t general[] = L"General";
    wchar_t edit[] = L"Edit";
    item.pszText = general;
    EXPECT_EQ(SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    item.pszText = edit;
    item.lParam = 77;
    EXPECT_EQ(SendMessageW(tab, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 0, 0), -1);
    EXPECT_TRUE(log_.entries.empty()) << "TCM_SETCURSEL tells nobody";
    RECT second;
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));

    log_.notify_answer = 1;
    ui_.click(tab, POINT{second.left + 3, second.top + 3});
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"selchanging"}));
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0) << "refused";

    log_.entries.clear();
    log_.notify_answer = 0;
    ui_.click(tab, POINT{second.left + 3, second.top + 3});
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"selchanging", "selchange"}));
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    TCITEMW got;
    got.mask = TCIF_PARAM;
    SendMessageW(tab, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.lParam, 77);

    log_.entries.clear();
    ui_.key(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"selchanging", "selchange"}));
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0) << "Ctrl+Tab wraps to the first";

    RECT page{0, 0, 300, 200};
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(page.top, TabModel::kTabHeight + 4);
}

TEST_F(CommonControls, TooltipShowsAfterTheDelayAsksForItsTextAndHidesOnAClick) {
    HWND tool = child(L"CommonControlsParent", 0, RECT{10, 10, 110, 40}, 14);
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, L"tooltips_class32", nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent_, HMENU(),
                               HINSTANCE(), nullptr);
    ASSERT_TRUE(tip);
    TOOLINFOW ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent_;
    ti.uId = static_cast<UINT_PTR>(tool.value);
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    log_.entries.clear();
    ui_.move(tool, POINT{20, 10});
    ui_.advance(499);
    EXPECT_FALSE(IsWindowVisible(tip));
    ui_.advance(1);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"dispinfo"}));
    // The shown tip is the window's text, and only while shown.
    wchar_t text[64] = {};
    EXPECT_EQ(GetWindowTextW(tip, text, 64), static_cast<int>(log_.dispinfo_text.size()));
    EXPECT_EQ(std::wstring(text), log_.dispinfo_text);
    ui_.click(tool, POINT{20, 10});
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(GetWindowTextLengthW(tip), 0);
    ui_.advance(1000);
    EXPECT_FALSE(IsWindowVisible(tip)) << "not again until the pointer leaves the tool";
    DestroyWindow(tip);
}

class PopupMenus : public CommonControls {
protected:
    void SetUp() override {
        CommonControls::SetUp();
        bar_ = CreateMenu();
        popup_ = CreatePopupMenu();
        AppendMenuW(popup_, MF_STRING, 101, L"&Cut\tCtrl+X");
        AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(popup_, MF_STRING, 102, L"Co&py\tCtrl+C");
        AppendMenuW(popup_, MF_STRING | MF_GRAYED, 103, L"&Delete");
        AppendMenuW(bar_, MF_POPUP, static_cast<UINT_PTR>(popup_.value), L"&Edit");
    }
    void TearDown() override {
        DestroyMenu(bar_);
        CommonControls::TearDown();
    }
    HMENU bar_;
    HMENU popup_;
};

TEST_F(PopupMenus, ItemApi) {
    EXPECT_EQ(GetMenuItemCount(popup_), 4);
    EXPECT_EQ(GetSubMenu(bar_, 0), popup_);
    wchar_t text[64];
    EXPECT_EQ(GetMenuStringW(bar_, 102, text, 64, MF_BYCOMMAND), 12) << "found in the sub-menu";
    EXPECT_EQ(std::wstring(text), L"Co&py\tCtrl+C");
    EXPECT_EQ(CheckMenuItem(popup_, 103, MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(popup_, 103, 0) & (MF_CHECKED | MF_GRAYED), MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(popup_, 999, MF_CHECKED), static_cast<DWORD>(-1));
    MENUINFO mi;
    mi.fMask = MIM_MENUDATA;
    mi.dwMenuData = 3000;
    EXPECT_TRUE(SetMenuInfo(popup_, &mi));
    MENUINFO got;
    got.fMask = MIM_MENUDATA;
    GetMenuInfo(popup_, &got);
    EXPECT_EQ(got.dwMenuData, 3000u);
    EXPECT_TRUE(DeleteMenu(popup_, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemID(popup_, 1), 102u);
    EXPECT_TRUE(DestroyMenu(bar_));
    EXPECT_FALSE(IsMenu(popup_)) << "sub-menus go with their menu";
    bar_ = HMENU();
}

TEST_F(PopupMenus, KeysChooseOrDismiss) {
    struct Case {
        std::vector<int> keys;
        UINT expected;
    };
    const Case cases[] = {
        {{VK_ESCAPE}, 0},
        {{VK_DOWN, VK_RETURN}, 101},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, 102},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 101},  // the greyed one is passed
        {{'P'}, 102},
    };
    for (const Case& c : cases) {
        ui_.when_idle([&] {
            for (int k : c.keys) {
                ui_.key(k);
            }
        });
        BOOL chosen = TrackPopupMenu(popup_, TPM_RETURNCMD, 50, 50, 0, parent_, nullptr);
        EXPECT_EQ(static_cast<UINT>(chosen), c.expected) << c.keys.size();
    }
}

TEST_F(PopupMenus, APopupTallerThanTheWorkAreaFitsItAndScrolls) {
    HMENU longer = CreatePopupMenu();
    constexpr int kItems = 400;
    for (int i = 0; i < kItems; ++i) {
        AppendMenuW(longer, MF_STRING, 1000 + i, (L"Item " + std::to_wstring(i)).c_str());
    }
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT shown{};
    RECT rows{};
    ui_.when_idle([&] {
        HWND popup = open_popup();
        ASSERT_TRUE(popup);
        GetWindowRect(popup, &shown);
        GetClientRect(popup, &rows);
        // The arrow keys walk past the bottom edge: the last row comes into view, and a click
        // on the bottom row of the window chooses it.
        for (int i = 0; i < kItems; ++i) {
            ui_.key(VK_DOWN);
        }
        ui_.click(popup, POINT{30, rows.bottom - 3});
    });
    const BOOL chosen = TrackPopupMenu(longer, TPM_RETURNCMD, 50, 50, 0, parent_, nullptr);
    EXPECT_LE(shown.bottom - shown.top, work.bottom - work.top);
    EXPECT_GE(shown.top, work.top);
    EXPECT_LE(shown.bottom, work.bottom);
    EXPECT_EQ(static_cast<UINT>(chosen), 1000u + kItems - 1);

    // The wheel scrolls by three rows a notch: a click at the top then hits the fourth item.
    ui_.when_idle([&] {
        HWND popup = open_popup();
        ASSERT_TRUE(popup);
        GetWindowRect(popup, &shown);
        SendMessageW(popup, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                     MAKELPARAM(shown.left + 30, shown.top + 30));
        ui_.move(popup, POINT{30, 8});
        ui_.click(popup, POINT{30, 8});
    });
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(longer, TPM_RETURNCMD, 50, 50, 0, parent_, nullptr)),
              1003u);
    DestroyMenu(longer);
}

TEST_F(PopupMenus, AClickChoosesAndWithoutReturnCmdTheOwnerHearsOfIt) {
    ui_.when_idle([&] {
        // Rows start 2 pixels down; the first row is one text line high.
        HWND popup = open_popup();
        ASSERT_TRUE(popup);
        RECT r;
        GetClientRect(popup, &r);
        ui_.move(popup, POINT{30, 8});
        ui_.click(popup, POINT{30, 8});
    });
    log_.entries.clear();
    EXPECT_TRUE(TrackPopupMenu(popup_, 0, 50, 50, 0, parent_, nullptr));
    ui_.pump();
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"initmenupopup", "command 101"}));

    ui_.when_idle([&] { ui_.click(parent_, POINT{350, 250}); });
    EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 50, 50, 0, parent_, nullptr), 0)
        << "a click outside dismisses";
}

TEST_F(PopupMenus, OwnerDrawnItemsAreMeasuredAfterTheInitMessageAndDrawnByTheOwner) {
    MENUITEMINFOW info;
    info.fMask = MIIM_TYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW;
    info.dwItemData = 42;
    ASSERT_TRUE(SetMenuItemInfoW(popup_, 0, TRUE, &info));
    log_.entries.clear();
    ui_.when_idle([&] { ui_.key(VK_ESCAPE); });
    TrackPopupMenu(popup_, TPM_RETURNCMD, 50, 50, 0, parent_, nullptr);
    ASSERT_GE(log_.entries.size(), 3u);
    EXPECT_EQ(log_.entries[0], "initmenupopup");
    EXPECT_EQ(log_.entries[1], "measureitem");
    EXPECT_NE(std::find(log_.entries.begin(), log_.entries.end(), "drawitem"), log_.entries.end());
}

TEST_F(PopupMenus, NoCommandReachesAnOwnerDestroyedWhileTheMenuWasOpen) {
    HWND owner = child(L"CommonControlsParent", 0, RECT{0, 0, 50, 50}, 15);
    ui_.when_idle([&] {
        DestroyWindow(owner);
        ui_.key(VK_DOWN);
        ui_.key(VK_RETURN);
    });
    log_.entries.clear();
    EXPECT_EQ(TrackPopupMenu(popup_, 0, 50, 50, 0, owner, nullptr), FALSE);
    ui_.pump();
    EXPECT_EQ(std::count(log_.entries.begin(), log_.entries.end(), "command 101"), 0);
}

TEST_F(PopupMenus, MenuBarTakesClicksAltAndMnemonics) {
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, 201, L"&Zoom");
    AppendMenuW(bar_, MF_POPUP, static_cast<UINT_PTR>(view.value), L"&View");
    ASSERT_TRUE(SetMenu(parent_, bar_));
    EXPECT_EQ(GetMenu(parent_), bar_);
    HWND strip = GetWindow(parent_, GW_CHILD);
    ASSERT_TRUE(strip);
    RECT r;
    GetClientRect(strip, &r);
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYMENU));
    struct Case {
        std::function<void()> act;
        std::string expected;
    };
    const Case cases[] = {
        // Click "Edit", then Enter on its first item.
        {[&] {
             ui_.when_idle([&] {
                 ui_.key(VK_DOWN);
                 ui_.key(VK_RETURN);
             });
             ui_.click(strip, POINT{10, 5});
         },
         "command 101"},
        // Alt alone, Right to "View", Down opens it with its first item chosen, Enter.
        {[&] {
             ui_.when_idle([&] {
                 ui_.when_idle([&] { ui_.key(VK_RETURN); });
                 ui_.key(VK_RIGHT);
                 ui_.key(VK_DOWN);
             });
             ui_.key(VK_MENU);
         },
         "command 201"},
        // Alt+V opens View; Left moves to Edit's popup; Esc closes it.
        {[&] {
             ui_.when_idle([&] {
                 ui_.when_idle([&] { ui_.key(VK_ESCAPE); });
                 ui_.key(VK_LEFT);
             });
             ui_.key('V', {VK_MENU});
         },
         ""},
        // F10 and the mnemonic of Edit, then C for Copy.
        {[&] {
             ui_.when_idle([&] {
                 ui_.when_idle([&] { ui_.type(L"p"); });
                 ui_.type(L"e");
             });
             ui_.key(VK_F1 + 9);
         },
         "command 102"},
    };
    for (const Case& c : cases) {
        SetFocus(parent_);
        log_.entries.clear();
        c.act();
        ui_.pump();
        std::vector<std::string> commands;
        for (const std::string& e : log_.entries) {
            if (e.rfind("command", 0) == 0) {
                commands.push_back(e);
            }
        }
        EXPECT_EQ(commands, c.expected.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.expected})
            << c.expected;
        EXPECT_FALSE(open_popup()) << "no popup stays open";
    }
    SetMenu(parent_, HMENU());
    EXPECT_FALSE(GetMenu(parent_));
}

TEST_F(CommonControls, ContextMenuRequestsComeFromTheRightButtonAndShiftF10) {
    HWND inner = child(L"STATIC", 0, RECT{20, 20, 120, 60}, 16);
    log_.entries.clear();
    ui_.click(inner, POINT{10, 10}, platform::MouseButton::Right);
    POINT screen{30, 30};
    ClientToScreen(parent_, &screen);
    SetFocus(parent_);
    ui_.key(VK_F1 + 9, {VK_SHIFT});
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"contextmenu " + std::to_string(screen.x),
                                                      "contextmenu keyboard"}))
        << "a child's request goes up to its parent";
}

TEST(MenuSource, CompilesNestedItemsAndRefusesDuplicateIds) {
    const char* source =
        "\"&Edit\"\n"
        "  \"&Copy\\tCtrl+C\" 57634\n"
        "  separator\n"
        "  \"&More\"\n"
        "    \"&Paste\" 57637 grayed\n"
        "  \"&Delete\" 57635 checked\n";
    std::vector<res::MenuItemTemplate> items;
    std::string error;
    ASSERT_TRUE(res::compile_menu_source(source, &items, &error)) << error;
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].children.size(), 4u);
    EXPECT_EQ(items[0].children[0].text, L"&Copy\tCtrl+C");
    EXPECT_EQ(items[0].children[0].id, 57634);
    EXPECT_TRUE(items[0].children[1].separator);
    EXPECT_TRUE(items[0].children[2].children[0].grayed);
    EXPECT_TRUE(items[0].children[3].checked);
    std::vector<res::MenuItemTemplate> back;
    const std::vector<std::uint8_t> encoded = res::encode_menu(items);
    ASSERT_TRUE(res::decode_menu(encoded, &back, &error)) << error;
    EXPECT_EQ(back, items);
    for (std::size_t cut = 0; cut < encoded.size(); ++cut) {
        const std::vector<std::uint8_t> part(encoded.begin(),
                                             encoded.begin() + static_cast<long>(cut));
        EXPECT_FALSE(res::decode_menu(part, &back, &error)) << cut;
        EXPECT_EQ(back, items) << cut;
    }

    struct Bad {
        const char* source;
        const char* error;
    };
    const Bad bad[] = {
        {"\"&Edit\"\n  \"A\" 5\n  \"B\" 5\n", "line 3: duplicate id 5"},
        {"\"&Edit\"\n\"&View\"\n  \"A\" 5\n", "line 1: sub-menu without items"},
        {"\"A\" 5\n    \"B\" 6\n", "line 2: unexpected indentation"},
        {"\"A\" 5 bold\n", "line 1: unknown word bold"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(res::compile_menu_source(b.source, &items, &error)) << b.source;
        EXPECT_EQ(error, b.error);
    }
    // The same id in two different sub-menus is fine.
    EXPECT_TRUE(res::compile_menu_source("\"A\"\n  \"x\" 5\n\"B\"\n  \"y\" 5\n", &items, &error))
        << error;
    std::vector<std::uint8_t> junk = {'M', 'N', 'U', '1', 1, 0, 8, 0, 0, 0, 0, 0xff, 0xff};
    EXPECT_FALSE(res::decode_menu(junk, &items, &error));
}

}  // namespace
}  // namespace tarnix::test
