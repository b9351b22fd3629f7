// The dialog manager: creation from templates, tab order, groups, default button, Esc,
// WM_NEXTDLGCTL, controls that want all keys, mnemonics, modal runs and dialog units.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource_pack.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using tarnix::res::DialogItem;
using tarnix::res::DialogTemplate;

constexpr int kEdit = 10;
constexpr int kCheck = 20;
constexpr int kRadioA = 30;
constexpr int kRadioB = 31;
constexpr int kRadioC = 32;
constexpr int kApply = 40;
constexpr int kGreedy = 50;

constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

DialogTemplate sample_dialog(bool greedy = false) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = L"Sample";
    t.font_face = L"DejaVu Sans";
    t.font_points = 9;
    t.cx = 200;
    t.cy = 110;
    auto add = [&](const wchar_t* cls, const wchar_t* text, int id, DWORD style, int x, int y,
                   int cx, int cy) {
        DialogItem item;
        item.class_name = cls;
        item.text = text;
        item.id = id;
        item.style = kVisible | style;
        item.x = static_cast<std::int16_t>(x);
        item.y = static_cast<std::int16_t>(y);
        item.cx = static_cast<std::int16_t>(cx);
        item.cy = static_cast<std::int16_t>(cy);
        t.items.push_back(item);
    };
    add(L"STATIC", L"&Name:", IDC_STATIC, 0, 7, 9, 40, 8);
    add(L"EDIT", L"", kEdit, WS_TABSTOP | WS_BORDER, 50, 7, 100, 12);
    add(L"BUTTON", L"&Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 7, 24, 80, 10);
    add(L"BUTTON", L"Radio &D", kRadioA, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 38, 80, 10);
    add(L"BUTTON", L"Radio &B", kRadioB, BS_AUTORADIOBUTTON, 7, 50, 80, 10);
    add(L"BUTTON", L"Radio &C", kRadioC, BS_AUTORADIOBUTTON, 7, 62, 80, 10);
    if (greedy) {
        add(L"TestGreedy", L"", kGreedy, WS_TABSTOP | WS_GROUP, 100, 38, 50, 30);
    }
    add(L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 37, 89, 50, 14);
    add(L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 91, 89, 50, 14);
    add(L"BUTTON", L"&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 145, 89, 50, 14);
    return t;
}

std::vector<int> g_commands;

// Ends on OK, Cancel and Apply; records every command.
INT_PTR sample_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        int id = LOWORD(wparam);
        g_commands.push_back(id);
        if (id == IDOK || id == IDCANCEL || id == kApply) {
            EndDialog(hwnd, id);
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT greedy_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_GETDLGCODE) {
        return DLGC_WANTALLKEYS;
    }
    if (message == WM_KEYDOWN) {
        g_commands.push_back(-static_cast<int>(wparam));
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void register_greedy() {
    WNDCLASSEXW wc;
    wc.lpszClassName = L"TestGreedy";
    wc.lpfnWndProc = greedy_proc;
    RegisterClassExW(&wc);
}

HWND make_dialog(const DialogTemplate& t, HWND owner = nullptr) {
    HWND hwnd = CreateDialogIndirectParamW(nullptr, &t, owner, sample_proc, 0);
    if (hwnd) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

TEST(WinDialog, ItemsInTemplateOrderWithFocusOnTheFirstTabStop) {
    UiHarness ui;
    HWND dlg = make_dialog(sample_dialog());
    ASSERT_TRUE(dlg);
    const int ids[] = {
        IDC_STATIC & 0xffff, kEdit, kCheck, kRadioA, kRadioB, kRadioC, IDOK, IDCANCEL, kApply};
    HWND child = GetWindow(dlg, GW_CHILD);
    for (int id : ids) {
        ASSERT_TRUE(child);
        EXPECT_EQ(GetDlgCtrlID(child), id);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_FALSE(child);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kEdit));
    EXPECT_EQ(GetActiveWindow(), dlg);
}

TEST(WinDialog, TabOrder) {
    struct Case {
        const char* name;
        std::vector<int> disabled;
        bool backwards;
        std::vector<int> expected;  // focus after each Tab, starting in the edit box
    };
    const Case cases[] = {
        {"forward", {}, false, {kCheck, kRadioA, IDOK, IDCANCEL, kApply, kEdit}},
        {"backward", {}, true, {kApply, IDCANCEL, IDOK, kRadioA, kCheck, kEdit}},
        {"disabled skipped", {kCheck, IDCANCEL}, false, {kRadioA, IDOK, kApply, kEdit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        HWND dlg = make_dialog(sample_dialog());
        for (int id : c.disabled) {
            EnableWindow(GetDlgItem(dlg, id), FALSE);
        }
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            ui.key(VK_TAB, c.backwards ? std::vector<int>{VK_SHIFT} : std::vector<int>{});
            seen.push_back(GetDlgCtrlID(GetFocus()));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

// A modeless dialog needs IsDialogMessage in the loop; the harness's pump has none, so these
// tests run the dialog modally and drive it from inside its loop.
struct KeyCase {
    const char* name;
    int focus;       // control focused first (0: leave the initial focus)
    int default_id;  // DM_SETDEFID (0: leave it)
    std::vector<int> disabled;
    std::vector<int> keys;  // VK_ codes pressed one after another
    INT_PTR result;
    std::vector<int> commands;
};

TEST(WinDialog, TabWalksThroughAnEmbeddedPane) {
    UiHarness ui;
    HWND dlg = make_dialog(sample_dialog());
    DialogTemplate pane;
    pane.style = WS_CHILD | DS_CONTROL | WS_VISIBLE;
    pane.cx = 60;
    pane.cy = 30;
    pane.items.push_back({L"EDIT", L"", 101, kVisible | WS_TABSTOP | WS_BORDER, 0, 2, 2, 50, 12});
    pane.items.push_back({L"EDIT", L"", 102, kVisible | WS_TABSTOP | WS_BORDER, 0, 2, 16, 50, 12});
    HWND child = CreateDialogIndirectParamW(nullptr, &pane, dlg, nullptr, 0);
    ASSERT_TRUE(child);
    // The pane sits after the Apply button in the dialog's child list.
    std::vector<int> seen;
    SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kApply).value, TRUE);
    for (int i = 0; i < 3; ++i) {
        ui.key(VK_TAB);
        seen.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(seen, (std::vector<int>{101, 102, kEdit}));
    EXPECT_EQ(GetParent(GetDlgItem(child, 101)), child);
    ui.key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 102);
}

TEST(WinDialog, EnterEscapeAndTheDefaultButton) {
    const KeyCase cases[] = {
        {"Enter in the edit box presses the default button", 0, 0, {}, {VK_RETURN}, IDOK, {IDOK}},
        {"Enter on a push button presses it", IDCANCEL, 0, {}, {VK_RETURN}, IDCANCEL, {IDCANCEL}},
        {"Enter after DM_SETDEFID", 0, kApply, {}, {VK_RETURN}, kApply, {kApply}},
        {"Escape cancels", kCheck, 0, {}, {VK_ESCAPE}, IDCANCEL, {IDCANCEL}},
        {"a disabled default button ignores Enter",
         0,
         0,
         {IDOK},
         {VK_RETURN, VK_ESCAPE},
         IDCANCEL,
         {IDCANCEL}},
        {"space presses the focused button", kApply, 0, {}, {VK_SPACE}, kApply, {kApply}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        g_commands.clear();
        DialogTemplate t = sample_dialog();
        ui.when_active([&](HWND dlg) {
            for (int id : c.disabled) {
                EnableWindow(GetDlgItem(dlg, id), FALSE);
            }
            if (c.default_id) {
                SendMessageW(dlg, DM_SETDEFID, static_cast<WPARAM>(c.default_id), 0);
            }
            if (c.focus) {
                SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, c.focus).value, TRUE);
            }
            for (int k : c.keys) {
                ui.key(k);
            }
        });
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, sample_proc, 0), c.result);
        EXPECT_EQ(g_commands, c.commands);
        EXPECT_FALSE(ui.actions_pending());
    }
}

TEST(WinDialog, NextDlgCtlMovesFocusAndTheDefaultLook) {
    UiHarness ui;
    HWND dlg = make_dialog(sample_dialog());
    HWND ok = GetDlgItem(dlg, IDOK);
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    auto type = [](HWND h) { return GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK; };
    SendMessageW(dlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);
    SendMessageW(dlg, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kEdit);
    SendMessageW(dlg, WM_NEXTDLGCTL, cancel.value, TRUE);
    EXPECT_EQ(GetFocus(), cancel);
    EXPECT_EQ(type(cancel), static_cast<LONG>(BS_DEFPUSHBUTTON))
        << "the focused button looks default";
    EXPECT_EQ(type(ok), static_cast<LONG>(BS_PUSHBUTTON));
    SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kEdit).value, TRUE);
    EXPECT_EQ(type(cancel), static_cast<LONG>(BS_PUSHBUTTON));
    EXPECT_EQ(type(ok), static_cast<LONG>(BS_DEFPUSHBUTTON)) << "back to the default id";
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
}

// Runs steps one after another inside the loop of the next window to become active, each
// after the loop has handled what the one before did. It must outlive that loop.
class StepRunner {
public:
    StepRunner(UiHarness& ui, std::vector<std::function<void(HWND)>> steps)
        : ui_(ui), steps_(std::move(steps)) {
        ui_.when_active([this](HWND dlg) { run(dlg, 0); });
    }

private:
    void run(HWND dlg, std::size_t i) {
        if (i >= steps_.size()) {
            return;
        }
        steps_[i](dlg);
        ui_.when_idle([this, dlg, i] { run(dlg, i + 1); });
    }

    UiHarness& ui_;
    std::vector<std::function<void(HWND)>> steps_;
};

TEST(WinDialog, ArrowsMoveWithinAGroupAndCheckRadios) {
    struct Case {
        const char* name;
        std::vector<int> disabled;
        int key;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"down through the group and round", {}, VK_DOWN, {kRadioB, kRadioC, kRadioA}},
        {"up goes backwards", {}, VK_UP, {kRadioC, kRadioB, kRadioA}},
        {"a disabled radio is skipped", {kRadioB}, VK_RIGHT, {kRadioC, kRadioA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        g_commands.clear();
        DialogTemplate t = sample_dialog();
        std::vector<int> seen;
        std::vector<UINT> checked;
        std::vector<std::function<void(HWND)>> steps;
        steps.push_back([&](HWND dlg) {
            for (int id : c.disabled) {
                EnableWindow(GetDlgItem(dlg, id), FALSE);
            }
            SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kRadioA).value, TRUE);
        });
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            steps.push_back([&](HWND) { ui.key(c.key); });
            steps.push_back([&](HWND dlg) {
                seen.push_back(GetDlgCtrlID(GetFocus()));
                checked.push_back(IsDlgButtonChecked(dlg, GetDlgCtrlID(GetFocus())));
            });
        }
        steps.push_back([&](HWND) { ui.key(VK_ESCAPE); });
        StepRunner runner(ui, std::move(steps));
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, sample_proc, 0), IDCANCEL);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(checked, std::vector<UINT>(c.expected.size(), BST_CHECKED));
    }
}

TEST(WinDialog, ControlThatWantsAllKeysGetsTabAndEnter) {
    UiHarness ui;
    register_greedy();
    g_commands.clear();
    DialogTemplate t = sample_dialog(true);
    StepRunner runner(
        ui, {
                [&](HWND dlg) {
                    SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kGreedy).value, TRUE);
                    ui.key(VK_TAB);
                    ui.key(VK_RETURN);
                },
                [&](HWND dlg) {
                    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kGreedy) << "Tab kept the focus";
                    SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kEdit).value, TRUE);
                    ui.key(VK_ESCAPE);
                },
            });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, sample_proc, 0), IDCANCEL);
    EXPECT_EQ(g_commands, (std::vector<int>{-VK_TAB, -VK_RETURN, IDCANCEL}));
}

TEST(WinDialog, Mnemonics) {
    UiHarness ui;
    g_commands.clear();
    DialogTemplate t = sample_dialog();
    std::vector<int> focus;
    StepRunner runner(ui,
                      {
                          [&](HWND dlg) {
                              SendMessageW(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, kCheck).value, TRUE);
                              ui.key('B', {VK_MENU});  // Alt+B: Radio &B
                          },
                          [&](HWND dlg) {
                              focus.push_back(GetDlgCtrlID(GetFocus()));
                              EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioB), BST_CHECKED);
                              ui.key('N', {VK_MENU});  // Alt+N: the label hands focus to the edit
                          },
                          [&](HWND) {
                              focus.push_back(GetDlgCtrlID(GetFocus()));
                              ui.type(L"a");  // in the edit box a letter is text, not a mnemonic
                          },
                          [&](HWND dlg) {
                              wchar_t text[16];
                              GetDlgItemTextW(dlg, kEdit, text, 16);
                              EXPECT_STREQ(text, L"a");
                              ui.key('A', {VK_MENU});  // Alt+A: &Apply ends the dialog
                          },
                      });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, sample_proc, 0), kApply);
    EXPECT_EQ(focus, (std::vector<int>{kRadioB, kEdit}));
}

INT_PTR end_at_once(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        EndDialog(hwnd, 77);
        return TRUE;
    }
    return FALSE;
}

TEST(WinDialog, ModalRunDisablesTheOwnerAndMissingTemplatesAnswerMinusOne) {
    UiHarness ui;
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 300});
    DialogTemplate t = sample_dialog();
    bool owner_enabled_inside = true;
    ui.when_active([&](HWND) {
        owner_enabled_inside = IsWindowEnabled(owner);
        ui.key(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, owner, sample_proc, 0), IDOK);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "activation returns to the owner";

    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, owner, end_at_once, 0), 77)
        << "EndDialog during WM_INITDIALOG ends the run before it shows";

    // Templates come from resource modules; a missing one answers -1 and leaves the owner as
    // it was.
    tarnix::res::ResourcePackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.add({RT_DIALOG, {}}, 214, tarnix::res::encode_dialog(t), &error));
    auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
    HINSTANCE module = platform::load_resource_module(std::move(pack));
    ASSERT_TRUE(module);
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(999), owner, sample_proc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(214), owner, sample_proc, 0), -1)
        << "no program module installed";
    ui.when_active([&](HWND) { ui.key(VK_ESCAPE); });
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(214), owner, sample_proc, 0), IDCANCEL);
    EXPECT_TRUE(platform::free_resource_module(module));
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(214), owner, sample_proc, 0), -1)
        << "a freed module is a stale handle";
}

TEST(WinDialog, DialogUnits) {
    struct Case {
        platform::DialogBaseUnits units;
        RECT in;
        RECT out;
    };
    // x * cx / 4 and y * cy / 8, rounded to the nearest pixel (halves away from 0):
    // 10 * 7 / 4 = 17.5 -> 18, 10 * 15 / 8 = 18.75 -> 19, 50 * 7 / 4 = 87.5 -> 88,
    // 14 * 15 / 8 = 26.25 -> 26, 3 * 13 / 8 = 4.875 -> 5, -10 * 7 / 4 = -17.5 -> -18.
    const Case cases[] = {
        {{6, 13}, {4, 8, 8, 16}, {6, 13, 12, 26}},
        {{7, 15}, {10, 10, 50, 14}, {18, 19, 88, 26}},
        {{8, 16}, {0, 0, 200, 110}, {0, 0, 400, 220}},
        {{7, 13}, {-10, 3, 1, 1}, {-18, 5, 2, 2}},
    };
    for (const Case& c : cases) {
        RECT r = platform::map_dialog_units(c.in, c.units);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
    UiHarness ui;
    platform::DialogBaseUnits real = platform::measure_dialog_font(L"DejaVu Sans", 9);
    // 9 points are 12 pixels at 96 DPI: an average letter of DejaVu Sans is 6 to 8 pixels wide.
    EXPECT_GE(real.cx, 5);
    EXPECT_LE(real.cx, 9);
    EXPECT_GE(real.cy, 12);
    EXPECT_LE(real.cy, 18);
    platform::DialogBaseUnits big = platform::measure_dialog_font(L"DejaVu Sans", 18);
    EXPECT_GT(big.cx, real.cx) << "layouts scale with the font";
    HWND dlg = make_dialog(sample_dialog());
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, MulDiv(200, real.cx, 4));
    EXPECT_EQ(client.bottom, MulDiv(110, real.cy, 8));
    RECT probe{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dlg, &probe));
    EXPECT_EQ(probe.right, MulDiv(8, real.cx, 4));
    RECT edit;
    GetWindowRect(GetDlgItem(dlg, kEdit), &edit);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(edit.left - origin.x, MulDiv(50, real.cx, 4));
}

// Dialogs that name no font use an Arial-metric face at 8 points: the base units of the
// system's dialog font, 6 x 13 pixels at 96 dots per inch.
TEST(WinDialog, TheDialogFontHasTheSystemsBaseUnits) {
    UiHarness ui;
    EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELPARAM(6, 13)));
    const platform::DialogBaseUnits units = platform::measure_dialog_font(
        platform::system_dialog_face(), platform::system_dialog_points());
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(units.cy, 13);
    DialogTemplate t = sample_dialog();
    t.style &= ~DS_SETFONT;
    t.font_face.clear();
    t.font_points = 0;
    HWND dlg = make_dialog(t);
    RECT client;
    GetClientRect(dlg, &client);
    // 200 x 110 dialog units: 200 * 6 / 4 and 110 * 13 / 8 = 178.75.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 179);
}

TEST(WinDialog, RendersToPng) {
    UiHarness ui;
    HWND dlg = make_dialog(sample_dialog());
    SetDlgItemTextW(dlg, kEdit, L"Gr\u00f6\u00dfe");
    CheckDlgButton(dlg, kCheck, BST_CHECKED);
    std::string path =
        (std::filesystem::temp_directory_path() / "tarnix_sample_dialog.png").string();
    ASSERT_TRUE(ui.save_png(dlg, path));
    std::cout << "dialog image: " << path << "\n";
    cairo_surface_t* s = ui.render(dlg);
    ASSERT_TRUE(s);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                           y * cairo_image_surface_get_stride(s));
        return row[x] & 0xffffff;
    };
    auto rgb = [](COLORREF c) {
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
               GetBValue(c);
    };
    EXPECT_EQ(pixel(2, 2), rgb(GetSysColor(COLOR_BTNFACE))) << "the dialog's background";
    RECT edit;
    GetWindowRect(GetDlgItem(dlg, kEdit), &edit);
    POINT o{0, 0};
    ClientToScreen(dlg, &o);
    EXPECT_EQ(pixel(edit.right - o.x - 4, edit.top - o.y + 3), rgb(GetSysColor(COLOR_WINDOW)))
        << "inside the edit box";
    RECT ok;
    GetWindowRect(GetDlgItem(dlg, IDOK), &ok);
    EXPECT_EQ(pixel(ok.left - o.x, (ok.top + ok.bottom) / 2 - o.y), 0u)
        << "the default button's black frame";
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace tarnix::test
