// Common controls and a context menu under an X server: XTest input, pixels read back from the
// server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/open_popup.h"
#include "tests/support/screen_pixels.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kDialog = 301;
constexpr int kMenu = 700;
constexpr int kTab = 10;
constexpr int kSlider = 20;
constexpr int kEdit = 30;
constexpr int kArrows = 31;
constexpr int kTickMs = 40;
constexpr int kGiveUpTicks = 750;

bool near_colour(unsigned a, unsigned b) {
    for (int shift : {0, 8, 16}) {
        int x = static_cast<int>((a >> shift) & 0xff);
        int y = static_cast<int>((b >> shift) & 0xff);
        if (std::abs(x - y) > 8) {
            return false;
        }
    }
    return true;
}

// A point of a control in the dialog's client coordinates.
POINT in_dialog(HWND dialog, HWND control, POINT at) {
    MapWindowPoints(control, dialog, &at, 1);
    return at;
}

struct Script {
    std::vector<std::function<void(HWND)>> steps;
    std::size_t next = 0;
    int ticks = 0;
    HWND dialog;
    HINSTANCE module;
    std::vector<UINT> commands;
    // What the steps saw.
    unsigned hovered_row = 0;
    unsigned separator_row = 0;
    unsigned chosen_tab = 0;
    unsigned other_tab = 0;
    int thumb_left_seen = -1;
    int thumb_left_expected = -2;
    std::wstring edit_text;
};
Script* g_script = nullptr;

void tick(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = *g_script;
    if (!s.dialog) {
        return;
    }
    if (++s.ticks > kGiveUpTicks) {
        EndMenu();
        EndDialog(s.dialog, -2);
        return;
    }
    if (s.ticks % 6 == 0 && s.next < s.steps.size()) {
        s.steps[s.next++](s.dialog);
    }
}

INT_PTR dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Script& s = *g_script;
    switch (message) {
        case WM_INITDIALOG: {
            s.dialog = hwnd;
            HWND tab = GetDlgItem(hwnd, kTab);
            for (const wchar_t* caption : {L"First", L"Second"}) {
                std::wstring text = caption;
                TCITEMW item;
                item.mask = TCIF_TEXT;
                item.pszText = text.data();
                SendMessageW(tab, TCM_INSERTITEMW, SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0),
                             reinterpret_cast<LPARAM>(&item));
            }
            SendMessageW(tab, TCM_SETCURSEL, 0, 0);
            SendMessageW(GetDlgItem(hwnd, kSlider), TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
            HWND arrows = GetDlgItem(hwnd, kArrows);
            SendMessageW(arrows, UDM_SETBUDDY, static_cast<WPARAM>(GetDlgItem(hwnd, kEdit).value),
                         0);
            SendMessageW(arrows, UDM_SETRANGE32, 0, 100);
            SendMessageW(arrows, UDM_SETPOS32, 0, 5);
            return TRUE;
        }
        case WM_CONTEXTMENU: {
            HMENU menu = LoadMenuW(s.module, MAKEINTRESOURCEW(kMenu));
            POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
            DestroyMenu(menu);
            return TRUE;
        }
        case WM_COMMAND:
            if (HIWORD(wparam) == 0 && LOWORD(wparam) > 600) {
                s.commands.push_back(LOWORD(wparam));
                return TRUE;
            }
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                EndDialog(hwnd, LOWORD(wparam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

class CommonControlsDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        const char* data = std::getenv("TARNIX_TEST_DATA");
        std::string folder = std::string(data ? data : "tests/data") + "/windowing";
        ASSERT_TRUE(tarnix::res::compile_resource_folder(folder, writer, &errors))
            << (errors.empty() ? folder : errors.front());
        auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
        ASSERT_TRUE(pack) << error;
        module_ = platform::load_resource_module(std::move(pack));
        platform::set_program_module(module_);
    }

    void TearDown() override {
        platform::set_program_module(HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
        platform::set_backend(nullptr);
    }

    HINSTANCE module_;
};

TEST_F(CommonControlsDisplay, TabSliderArrowsAndAContextMenu) {
    Script s;
    s.module = module_;
    RECT thumb_before{};
    int menu_row = 0;
    s.steps = {
        [&](HWND d) {
            RECT second;
            HWND tab = GetDlgItem(d, kTab);
            SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
            platform::x_click(d, in_dialog(d, tab, POINT{(second.left + second.right) / 2,
                                                          (second.top + second.bottom) / 2}),
                              1);
        },
        [&](HWND d) {
            HWND slider = GetDlgItem(d, kSlider);
            SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb_before));
            POINT grab{(thumb_before.left + thumb_before.right) / 2,
                       (thumb_before.top + thumb_before.bottom) / 2};
            platform::x_button(d, in_dialog(d, slider, grab), 1, true);
        },
        [&](HWND d) {
            HWND slider = GetDlgItem(d, kSlider);
            POINT to{(thumb_before.left + thumb_before.right) / 2 + 90,
                     (thumb_before.top + thumb_before.bottom) / 2};
            platform::x_move_pointer(d, in_dialog(d, slider, to));
        },
        [&](HWND d) {
            HWND slider = GetDlgItem(d, kSlider);
            POINT to{(thumb_before.left + thumb_before.right) / 2 + 90,
                     (thumb_before.top + thumb_before.bottom) / 2};
            platform::x_button(d, in_dialog(d, slider, to), 1, false);
        },
        [&](HWND d) { platform::x_click(d, in_dialog(d, GetDlgItem(d, kArrows), POINT{4, 3}), 1); },
        [&](HWND d) { platform::x_click(d, in_dialog(d, GetDlgItem(d, kArrows), POINT{4, 3}), 1); },
        [&](HWND d) {
            RECT client;
            GetClientRect(d, &client);
            platform::x_click(d, POINT{20, client.bottom - 12}, 3);
        },
        [&](HWND) {
            // Rows: two pixels of margin, Cut, the separator (8 high), Copy.
            HWND popup = open_popup();
            if (!popup) {
                return;
            }
            HDC dc = CreateCompatibleDC(HDC());
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SIZE ag{};
            GetTextExtentPoint32W(dc, L"Ag", 2, &ag);
            DeleteDC(dc);
            int row = static_cast<int>(ag.cy) + 6;
            menu_row = row;
            POINT copy{40, 2 + row + 8 + row / 2};
            POINT on_screen = copy;
            MapWindowPoints(popup, g_script->dialog, &on_screen, 1);
            platform::x_move_pointer(g_script->dialog, on_screen);
        },
        [&](HWND) {
            HWND popup = open_popup();
            if (!popup) {
                return;
            }
            s.hovered_row = pixel_at(popup, POINT{6, 2 + menu_row + 8 + 2});
            s.separator_row = pixel_at(popup, POINT{20, 2 + menu_row + 3});
            POINT copy{40, 2 + menu_row + 8 + menu_row / 2};
            MapWindowPoints(popup, g_script->dialog, &copy, 1);
            platform::x_click(g_script->dialog, copy, 1);
        },
        [&](HWND d) {
            HWND tab = GetDlgItem(d, kTab);
            RECT first;
            RECT second;
            SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
            SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
            s.chosen_tab = pixel_at(d, in_dialog(d, tab, POINT{second.left + 3, second.top + 3}));
            s.other_tab = pixel_at(d, in_dialog(d, tab, POINT{first.left + 3, first.top + 3}));
            // The thumb's frame is the first dark column along the slider's middle row.
            HWND slider = GetDlgItem(d, kSlider);
            RECT thumb;
            SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            s.thumb_left_expected = thumb.left;
            RECT client;
            GetClientRect(slider, &client);
            int y = (thumb.top + thumb.bottom) / 2;
            for (int x = 0; x < client.right; ++x) {
                if (near_colour(pixel_at(d, in_dialog(d, slider, POINT{x, y})),
                                rgb_of(GetSysColor(COLOR_WINDOWTEXT))) &&
                    x > 12) {
                    s.thumb_left_seen = x;
                    break;
                }
            }
            wchar_t text[16] = {};
            GetDlgItemTextW(d, kEdit, text, 16);
            s.edit_text = text;
            EndDialog(d, IDOK);
        },
    };
    g_script = &s;
    UINT_PTR timer = SetTimer(HWND(), 0, kTickMs, tick);
    INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kDialog), HWND(), dialog_proc, 0);
    KillTimer(HWND(), timer);
    g_script = nullptr;

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(s.commands, (std::vector<UINT>{602})) << "the second item's command";
    EXPECT_EQ(s.edit_text, L"7") << "the start value plus two steps";
    EXPECT_TRUE(near_colour(s.hovered_row, rgb_of(GetSysColor(COLOR_HIGHLIGHT))))
        << std::hex << s.hovered_row;
    EXPECT_TRUE(near_colour(s.separator_row, rgb_of(GetSysColor(COLOR_BTNSHADOW))))
        << std::hex << s.separator_row;
    EXPECT_FALSE(near_colour(s.chosen_tab, s.other_tab)) << std::hex << s.chosen_tab;
    EXPECT_TRUE(near_colour(s.chosen_tab, rgb_of(GetSysColor(COLOR_WINDOW))));
    EXPECT_NEAR(s.thumb_left_seen, s.thumb_left_expected, 2);
    EXPECT_GT(s.thumb_left_expected, 20) << "the thumb moved right";
}

}  // namespace
}  // namespace tarnix::test
