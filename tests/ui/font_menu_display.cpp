// The font menu under an X server: opened from a menu bar by a real click, its second row
// hovered through XTest; the server's pixels show the highlight with white name and sample, and
// every other row's sample starting at one column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/open_popup.h"
#include "tests/support/screen_pixels.h"
#include "ui/dialogs/fonts/font_menu.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kRows = 4;
constexpr int kRowHeight = 20;
constexpr int kRowWidth = 300;
// The popup's frame above its first row.
constexpr int kPopupMargin = 2;
constexpr int kTickMs = 40;
constexpr int kGiveUpTicks = 500;
// Wider than any gap inside a name at this size: what parts a name from its sample.
constexpr int kNameSampleGap = 6;

int distance(unsigned a, unsigned b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                       static_cast<int>((b >> shift) & 0xff)));
    }
    return most;
}

// What the rows showed, read from the server.
struct Seen {
    unsigned hovered_background = 0;
    int hovered_ink = 0;        // pixels clearly off the highlight colour
    int hovered_white_ink = 0;  // of which near white
    std::vector<int> sample_starts;
};

struct HoverRun {
    CQB_VemoFontMenu* menu = nullptr;
    HWND window;
    int ticks = 0;
    int step = 0;
    bool done = false;
    Seen seen;
};
HoverRun* g_run = nullptr;

// The first ink column after the name's end, or -1: ink is any pixel off the row's background.
int sample_start(HWND popup, int row) {
    const int top = kPopupMargin + row * kRowHeight;
    const unsigned background = pixel_at(popup, POINT{1, top + 1});
    int blank_run = 0;
    bool name_seen = false;
    for (int x = 0; x < kRowWidth - 4; ++x) {
        bool ink = false;
        for (int y = top + 4; y < top + kRowHeight - 3 && !ink; ++y) {
            ink = distance(pixel_at(popup, POINT{x, y}), background) > 60;
        }
        if (!ink) {
            ++blank_run;
            continue;
        }
        if (name_seen && blank_run >= kNameSampleGap) {
            return x;
        }
        name_seen = true;
        blank_run = 0;
    }
    return -1;
}

void read_rows(HWND popup) {
    Seen& seen = g_run->seen;
    const int hovered_top = kPopupMargin + kRowHeight;
    seen.hovered_background = pixel_at(popup, POINT{2, hovered_top + 1});
    const unsigned highlight = rgb_of(GetSysColor(COLOR_HIGHLIGHT));
    const unsigned white = 0xffffff;
    for (int x = 0; x < kRowWidth - 4; x += 1) {
        for (int y = hovered_top + 3; y < hovered_top + kRowHeight - 3; ++y) {
            const unsigned p = pixel_at(popup, POINT{x, y});
            if (distance(p, highlight) > 100) {
                ++seen.hovered_ink;
                seen.hovered_white_ink += distance(p, white) < 60 ? 1 : 0;
            }
        }
    }
    for (int row = 0; row < kRows; ++row) {
        if (row != 1) {
            seen.sample_starts.push_back(sample_start(popup, row));
        }
    }
}

void tick(HWND, UINT, UINT_PTR, DWORD) {
    HoverRun& r = *g_run;
    if (++r.ticks > kGiveUpTicks) {
        EndMenu();
        r.done = true;
        return;
    }
    if (r.ticks % 8 != 0 || r.done) {
        return;
    }
    switch (r.step++) {
        case 0:
            // The bar's first item, "Font".
            platform::x_click(r.window, POINT{12, GetSystemMetrics(SM_CYMENU) / 2}, 1);
            break;
        case 1: {
            HWND popup = open_popup();
            if (!popup) {
                r.step = 1;  // not open yet
                break;
            }
            POINT second{kRowWidth / 2, kPopupMargin + kRowHeight + kRowHeight / 2};
            MapWindowPoints(popup, r.window, &second, 1);
            platform::x_move_pointer(r.window, second);
            break;
        }
        case 2:
            break;  // the row repaints hot
        case 3:
            if (HWND popup = open_popup()) {
                read_rows(popup);
            }
            EndMenu();
            r.done = true;
            break;
        default:
            break;
    }
}

LRESULT window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (item && item->CtlType == ODT_MENU) {
            item->itemWidth = kRowWidth;
            item->itemHeight = kRowHeight;
            return TRUE;
        }
    }
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        if (item && item->CtlType == ODT_MENU && item->itemData && g_run &&
            g_run->menu->IsFontCommand(item->itemID)) {
            reinterpret_cast<CQB_VemoFontListItem*>(item->itemData)
                ->Draw(item, CQB_VemoFontListItem::kMenuOrComboRow, nullptr);
            return TRUE;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

class FontMenuDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
    }
    void TearDown() override {
        if (!IsSkipped()) {
            platform::set_backend(nullptr);
        }
    }
};

TEST_F(FontMenuDisplay, TheHoveredRowIsHighlightedAndTheSamplesLineUp) {
    // The pinned fixture fonts, in the font cache's order.
    CQB_VemoFontCache lists;
    ASSERT_TRUE(lists.EnumerateSystemFonts(lists.availableFonts));
    lists.SortFontListAndRemoveDuplicates(lists.availableFonts);
    ASSERT_GE(lists.availableFonts.size(), static_cast<std::size_t>(kRows));
    std::vector<const CQB_VemoFont*> fonts = font_pointers(lists.availableFonts);
    fonts.resize(kRows);

    WNDCLASSEXW wc;
    wc.lpszClassName = L"TarnixFontMenuHover";
    wc.lpfnWndProc = window_proc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(0, L"TarnixFontMenuHover", L"Fonts", WS_OVERLAPPEDWINDOW,
                                  40, 40, 420, 200, HWND(), HMENU(), nullptr, nullptr);
    ASSERT_TRUE(window);
    CQB_VemoFontMenu menu(CreatePopupMenu());
    menu.Build(fonts, window);
    menu.MakeOwnerDrawn();
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(menu.GetHandle().value), L"Font");
    SetMenu(window, bar);
    ShowWindow(window, SW_SHOW);

    HoverRun run;
    run.menu = &menu;
    run.window = window;
    g_run = &run;
    const UINT_PTR timer = SetTimer(HWND(), 0, kTickMs, tick);
    while (!run.done) {
        MSG msg;
        if (GetMessageW(&msg, HWND(), 0, 0) <= 0) {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(HWND(), timer);
    g_run = nullptr;
    // The font menu leaves the bar before either is destroyed.
    SetMenu(window, HMENU());
    RemoveMenu(bar, 0, MF_BYPOSITION);
    DestroyMenu(bar);
    DestroyMenu(menu.GetHandle());
    menu.SetHandle(HMENU());
    DestroyWindow(window);

    const Seen& seen = run.seen;
    EXPECT_LE(distance(seen.hovered_background, rgb_of(GetSysColor(COLOR_HIGHLIGHT))), 8)
        << std::hex << seen.hovered_background;
    EXPECT_GT(seen.hovered_ink, 40) << "the hovered row's name and sample";
    // Anti-aliased edges blend into the highlight; the strokes themselves are white.
    EXPECT_GT(seen.hovered_white_ink * 2, seen.hovered_ink)
        << seen.hovered_white_ink << " of " << seen.hovered_ink;
    ASSERT_EQ(seen.sample_starts.size(), static_cast<std::size_t>(kRows - 1));
    for (int start : seen.sample_starts) {
        EXPECT_GT(start, 0);
        EXPECT_NEAR(start, seen.sample_starts.front(), 1);
    }
}

}  // namespace
}  // namespace tarnix::test
