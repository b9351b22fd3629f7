// The built-in controls through their messages: the edit box's selection, clipboard keys and
// notifications, the drop-down list's keys, and the progress bar's marquee.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/clipboard.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::wstring text_of(HWND hwnd) {
    wchar_t buffer[128] = {};
    GetWindowTextW(hwnd, buffer, 128);
    return buffer;
}

std::vector<WORD> codes_from(HWND control) {
    std::vector<WORD> codes;
    for (const Recorded& r : recorded()) {
        if (r.message == WM_COMMAND && handle_cast<HWND>(r.lparam) == control) {
            codes.push_back(HIWORD(r.wparam));
        }
    }
    return codes;
}

TEST(WinControls, EditBoxSelectionClipboardAndNotifications) {
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 100});
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22,
                                parent, HMENU(std::uint64_t{5}), nullptr, nullptr);
    ui.click(edit);
    recorded().clear();
    ui.type(L"mat");
    EXPECT_EQ(codes_from(edit), (std::vector<WORD>{EN_CHANGE, EN_CHANGE, EN_CHANGE}));
    ui.key(VK_LEFT, {VK_SHIFT});
    ui.key(VK_LEFT, {VK_SHIFT});
    DWORD a = 9, b = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 3u);
    ui.key('X', {VK_CONTROL});
    EXPECT_EQ(text_of(edit), L"m");
    EXPECT_EQ(platform::clipboard_text(), L"at");
    ui.key(VK_HOME);
    ui.key('V', {VK_CONTROL});
    EXPECT_EQ(text_of(edit), L"atm");
    ui.key('Z', {VK_CONTROL});
    EXPECT_EQ(text_of(edit), L"m") << "one step of undo";

    SendMessageW(edit, EM_SETLIMITTEXT, 3, 0);
    ui.key(VK_END);
    recorded().clear();
    ui.type(L"ouse");
    EXPECT_EQ(text_of(edit), L"mou");
    std::vector<WORD> codes = codes_from(edit);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());

    SetWindowTextW(edit, L"single");
    platform::set_clipboard_text(L"two\nlines");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(edit), L"two") << "a single line takes the first line";
    DestroyWindow(parent);
}

TEST(WinControls, AClickInsideAGroupBoxReachesTheButtonItFrames) {
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    // Made first, the frame lies above the button, as a dialog resource lays them out.
    HWND frame = CreateWindowExW(0, L"BUTTON", L"Guideline", WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                                 10, 10, 200, 150, parent, HMENU(std::uint64_t{7}), nullptr,
                                 nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"Add", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  40, 100, 60, 24, parent, HMENU(std::uint64_t{8}), nullptr,
                                  nullptr);
    recorded().clear();
    ui.click(button);
    EXPECT_EQ(codes_from(button), std::vector<WORD>{BN_CLICKED});
    recorded().clear();
    ui.click(frame);
    EXPECT_TRUE(codes_from(frame).empty()) << "the frame itself takes no click";
    DestroyWindow(parent);
}

// What an owner-drawn box's parent was asked to draw: item, state and whether it was a combo row.
struct DrawnRow {
    UINT type;
    int item;
    UINT state;
    std::uintptr_t data;
};
std::vector<DrawnRow>& drawn_rows() {
    static std::vector<DrawnRow> rows;
    return rows;
}

LRESULT draw_recorder_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        drawn_rows().push_back(
            {item->CtlType, static_cast<int>(item->itemID), item->itemState, item->itemData});
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A top-level window that keeps what it is asked to draw in drawn_rows().
HWND make_draw_recorder() {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = draw_recorder_proc;
    wc.lpszClassName = L"TestDrawRecorder";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, L"TestDrawRecorder", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                           HWND(), HMENU(), nullptr, nullptr);
}

TEST(WinControls, AnOwnerDrawnDropListHasItsParentDrawRowsAndTheSelectionField) {
    UiHarness ui;
    HWND parent = make_draw_recorder();
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"",
                                 WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10,
                                 10, 120, 150, parent, HMENU(std::uint64_t{7}), nullptr, nullptr);
    for (const wchar_t* s : {L"DejaVu Sans", L"Liberation Sans"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageW(combo, CB_SETITEMDATA, 1, 77);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    drawn_rows().clear();
    InvalidateRect(combo, nullptr, TRUE);
    ui.pump();
    ASSERT_FALSE(drawn_rows().empty());
    const DrawnRow field = drawn_rows().back();
    EXPECT_EQ(field.type, ODT_COMBOBOX);
    EXPECT_EQ(field.item, 1);
    EXPECT_TRUE(field.state & ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.data, 77u);

    // The open list: one row each, the chosen one selected, none as the selection field.
    SetFocus(combo);
    drawn_rows().clear();
    ui.key(VK_F1 + 3);
    ui.pump();
    std::vector<int> selected;
    int list_rows = 0;
    for (const DrawnRow& row : drawn_rows()) {
        if (!(row.state & ODS_COMBOBOXEDIT)) {
            ++list_rows;
            if (row.state & ODS_SELECTED) {
                selected.push_back(row.item);
            }
        }
    }
    EXPECT_GE(list_rows, 2);
    EXPECT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), 1);
    ui.key(VK_ESCAPE);
    DestroyWindow(parent);
}

TEST(WinControls, AnOwnerDrawnListViewHasItsParentDrawTheRowsInView) {
    UiHarness ui;
    HWND parent = make_draw_recorder();
    HWND list = CreateWindowExW(0, L"SysListView32", L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0, 280,
                                180, parent, HMENU(std::uint64_t{8}), nullptr, nullptr);
    LVCOLUMNW column;
    column.mask = LVCF_WIDTH;
    for (int c = 0; c < 2; ++c) {
        column.cx = c == 0 ? 100 : 150;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < 3; ++i) {
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(L"font");
        item.lParam = 40 + i;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW state;
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    drawn_rows().clear();
    InvalidateRect(list, nullptr, TRUE);
    ui.pump();
    std::vector<int> items;
    for (const DrawnRow& row : drawn_rows()) {
        EXPECT_EQ(row.type, ODT_LISTVIEW);
        EXPECT_EQ(row.data, static_cast<std::uintptr_t>(40 + row.item));
        EXPECT_EQ((row.state & ODS_SELECTED) != 0, row.item == 1) << row.item;
        items.push_back(row.item);
    }
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(std::vector<int>(items.end() - 3, items.end()), (std::vector<int>{0, 1, 2}));

    // Sub-item bounds: 0 the whole row, n the column's own span; past the columns refused.
    struct Case {
        int sub_item;
        bool answered;
        LONG left;
        LONG right;
    };
    const Case cases[] = {{0, true, 0, 250}, {1, true, 100, 250}, {2, false, 0, 0}};
    for (const Case& c : cases) {
        RECT r{};
        r.top = c.sub_item;
        r.left = LVIR_BOUNDS;
        EXPECT_EQ(SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&r)) != 0,
                  c.answered)
            << c.sub_item;
        if (c.answered) {
            EXPECT_EQ(r.left, c.left) << c.sub_item;
            EXPECT_EQ(r.right, c.right) << c.sub_item;
            EXPECT_GT(r.bottom, r.top) << c.sub_item;
        }
    }
    DestroyWindow(parent);
}

TEST(WinControls, DropListKeysAndProgressMarquee) {
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10,
                                 10, 120, 150, parent, HMENU(std::uint64_t{6}), nullptr, nullptr);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the box is one line; 150 is the open list's height";
    for (const wchar_t* s : {L"Basic", L"Card", L"Chipboard"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SetFocus(combo);
    recorded().clear();
    ui.key(VK_DOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    ui.type(L"c");
    ui.type(L"c");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2) << "typing an initial cycles";
    EXPECT_EQ(text_of(combo), L"Chipboard");
    EXPECT_EQ(codes_from(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    ui.key(VK_F1 + 3);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    ui.key(VK_UP);
    ui.key(VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2) << "Esc keeps the old choice";

    HWND bar = CreateWindowExW(0, L"msctls_progress32", L"", WS_CHILD | WS_VISIBLE | PBS_MARQUEE,
                               10, 60, 200, 16, parent, HMENU(std::uint64_t{7}), nullptr, nullptr);
    SendMessageW(bar, PBM_SETMARQUEE, TRUE, 50);
    platform::paint_pending();
    MessageSpy spy(bar);
    ui.advance(49);
    EXPECT_TRUE(spy.numbers({WM_TIMER}).empty());
    ui.advance(1);
    EXPECT_EQ(spy.numbers({WM_TIMER}).size(), 1u) << "one step every 50 ms";
    SendMessageW(bar, PBM_SETMARQUEE, FALSE, 0);
    ui.advance(200);
    EXPECT_EQ(spy.numbers({WM_TIMER}).size(), 1u);
    DestroyWindow(parent);
}

TEST(WinControls, AnEditableComboTakesTypedTextUntilAnItemIsChosen) {
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10,
                                 120, 150, parent, HMENU(std::uint64_t{6}), nullptr, nullptr);
    for (const wchar_t* s : {L"COM1 (ttyS0)", L"COM2 (ttyUSB0)"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    recorded().clear();
    // The first character replaces the item's text; backspace takes one off.
    ui.type(L"/dev/pts/77");
    SendMessageW(combo, WM_CHAR, 0x08, 0);
    EXPECT_EQ(text_of(combo), L"/dev/pts/7");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(codes_from(combo), std::vector<WORD>(12, CBN_EDITCHANGE));
    // A choice ends the typed text; set text is typed text again.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(text_of(combo), L"COM1 (ttyS0)");
    SetWindowTextW(combo, L"/dev/ttyACM0");
    EXPECT_EQ(text_of(combo), L"/dev/ttyACM0");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    // A drop-down list takes no typed text: an initial chooses an item.
    HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10,
                                50, 120, 150, parent, HMENU(std::uint64_t{7}), nullptr, nullptr);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"COM1"));
    SetWindowTextW(list, L"/dev/x");
    SendMessageW(list, WM_CHAR, L'/', 0);
    EXPECT_EQ(text_of(list), L"");
    DestroyWindow(parent);
}

TEST(WinControls, OwnerDrawnButtonsAskTheirParentAndImageButtonsKeepTheirIcon) {
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100});
    CreateWindowExW(0, L"BUTTON", L"Swatch", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20,
                    parent, HMENU(std::uint64_t{8}), nullptr, nullptr);
    recorded().clear();
    platform::paint_pending();
    EXPECT_EQ(recorded_numbers({WM_DRAWITEM}), std::vector<UINT>{WM_DRAWITEM});

    HWND image = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 60, 10, 24, 24, parent,
                                 HMENU(std::uint64_t{9}), nullptr, nullptr);
    HICON first(std::uint64_t{0x11});
    EXPECT_EQ(SendMessageW(image, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(first.value)), 0);
    EXPECT_EQ(SendMessageW(image, BM_GETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(first.value));
    EXPECT_EQ(SendMessageW(image, BM_SETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(first.value))
        << "the previous image comes back";
    DestroyWindow(parent);
}

// A push-like check box is drawn as a push button that stays down, on the window colour, while
// it is checked; its icon takes the caption's place as on a push button.
TEST(WinControls, APushLikeCheckBoxLooksLikeAButtonThatStaysDownWhileChecked) {
    constexpr DWORD kPushLike = 0x1000;  // BS_PUSHLIKE
    UiHarness ui;
    HWND parent = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 60, 40});
    HWND box = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX |
                                   kPushLike, 10, 10, 20, 20, parent, HMENU(std::uint64_t{7}),
                               nullptr, nullptr);
    ui.pump();
    // The face inside the frame, and the frame's top-left pixel.
    auto print = [&]() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 20;
        info.bmiHeader.biHeight = 20;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(box, WM_PRINT, static_cast<WPARAM>(dc.value), PRF_CLIENT);
        const std::pair<COLORREF, COLORREF> seen{GetPixel(dc, 3, 16), GetPixel(dc, 0, 0)};
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return seen;
    };
    const auto up = print();
    EXPECT_EQ(up.first, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(up.second, GetSysColor(COLOR_BTNSHADOW));
    SendMessageW(box, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    const auto down = print();
    EXPECT_EQ(down.first, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(down.second, GetSysColor(COLOR_WINDOWTEXT));
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(print(), up);
    DestroyWindow(parent);
}

}  // namespace
}  // namespace tarnix::test
