// Menus, buttons with icons, typed edit boxes and measure boxes, scroll bars, anchors, the scroll
// view, static texts and links, the stepper, the tab control and split bars.
#include <clocale>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/menu.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class ControlsMoreHost : public CQB_Dialog {
public:
    bool OnStepperStep(int, int direction) override {
        steps.push_back(direction);
        return true;
    }
    std::vector<int> steps;
};

class ControlsMore : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions));
        ShowWindow(host_.GetHwnd(), SW_SHOW);
        SetActiveWindow(host_.GetHwnd());
        ui_.pump();
    }
    ControlsMoreHost host_;
};

TEST_F(ControlsMore, TrackPopupDismissedByEscapeAnswersZeroAndForgetsItsHandler) {
    CQB_Menu menu;
    ASSERT_TRUE(menu.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(700)));
    std::vector<std::pair<int, unsigned long>> heard;
    ui_.when_idle([&] { ui_.key(VK_ESCAPE); });
    EXPECT_EQ(menu.TrackPopup(10, 10, host_.GetHwnd(),
                              [&](unsigned long id) { heard.push_back({1, id}); }),
              0u);
    ui_.when_idle([&] {
        ui_.key(VK_DOWN);
        ui_.key(VK_DOWN);
        ui_.key(VK_RETURN);
    });
    EXPECT_EQ(menu.TrackPopup(10, 10, host_.GetHwnd()), 602u);
    EXPECT_EQ(heard, (std::vector<std::pair<int, unsigned long>>{{1, 0}}));
}

TEST_F(ControlsMore, OwnerDrawnItemDrawsItsLabelAt40AndItsShortcutRightAligned) {
    CQB_Menu::MENU_ITEM_DRAW record(L"Copy\tCtrl+C");
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 300, 24);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_MENU;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 300, 24};
    record.Draw(HWND(), &item);
    COLORREF back = GetPixel(dc, 2, 2);
    int left = -1;
    int right = -1;
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 24; ++y) {
            if (GetPixel(dc, x, y) != back) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    EXPECT_GE(left, 40);
    EXPECT_LE(left, 42) << "the label starts 40 pixels in";
    EXPECT_LE(right, 289);
    EXPECT_GE(right, 286) << "the shortcut ends 10 pixels before the right edge";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ControlsMore, MakeOwnerDrawnLeavesSeparatorsAndUncheckingKeepsGrey) {
    CQB_Menu menu;
    ASSERT_TRUE(menu.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(700)));
    CQB_Menu popup(GetSubMenu(menu.GetHandle(), 0));
    popup.MakeOwnerDrawn();
    EXPECT_EQ(popup.DrawingRecordCount(), 3u) << "Cut, Copy and Arrange; not the separator";
    EXPECT_EQ(GetMenuState(popup.GetHandle(), 1, MF_BYPOSITION) & (MFT_SEPARATOR | MFT_OWNERDRAW),
              MFT_SEPARATOR);
    HMENU arrange = GetSubMenu(popup.GetHandle(), 3);
    CQB_Menu sub(arrange);
    CheckMenuItem(arrange, 612, MF_CHECKED);
    EXPECT_TRUE(sub.SetItemState(612, false, false));
    UINT state = GetMenuState(arrange, 612, MF_BYCOMMAND);
    EXPECT_EQ(state & MF_CHECKED, 0u);
    EXPECT_EQ(state & MF_GRAYED, MF_GRAYED);
    EXPECT_TRUE(sub.SetItemText(L"&Forward", 611, false));
    std::wstring text;
    EXPECT_TRUE(sub.GetItemText(&text, 0));
    EXPECT_EQ(text, L"&Forward");
    EXPECT_FALSE(sub.SetItemText(L"Nothing", 999, false)) << "no such item";
    CQB_Menu none;
    EXPECT_FALSE(none.SetItemState(1, true, true));
    EXPECT_FALSE(none.SetItemText(L"x", 1, true));
    EXPECT_TRUE(none.ClearChecks());
}

TEST_F(ControlsMore, ButtonsIconsKindsAndTheMenuButton) {
    CQB_ControlButton button;
    ASSERT_TRUE(button.CreateWithText(&host_, 70, RECT{0, 0, 40, 23}, L""));
    ASSERT_TRUE(button.SetIcon(500u));
    LRESULT first = SendMessageW(button.GetHwnd(), BM_GETIMAGE, IMAGE_ICON, 0);
    ASSERT_TRUE(button.SetIcon(500u));
    EXPECT_EQ(SendMessageW(button.GetHwnd(), BM_GETIMAGE, IMAGE_ICON, 0), first)
        << "the same id is not loaded again";
    EXPECT_FALSE(button.SetIcon(501u));
    EXPECT_EQ(SendMessageW(button.GetHwnd(), BM_GETIMAGE, IMAGE_ICON, 0), 0);

    CQB_ControlCheckBox check;
    CQB_ControlButtonSticky sticky;
    CQB_ControlButtonMenu menu_button;
    EXPECT_EQ(check.GetKindCode(), 2);
    EXPECT_EQ(button.GetKindCode(), 0);
    EXPECT_EQ(sticky.GetKindCode(), 0);
    EXPECT_EQ(menu_button.GetKindCode(), 0);

    CQB_Menu menu;
    ASSERT_TRUE(menu.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(700)));
    ASSERT_TRUE(menu_button.CreateWithText(&host_, 71, RECT{50, 0, 90, 23}, L"More"));
    menu_button.SetMenu(menu.GetHandle(), true);
    std::vector<unsigned long> chosen;
    int before = 0;
    menu_button.ChosenEvent().Subscribe([&](unsigned long id) { chosen.push_back(id); });
    menu_button.BeforeShowEvent().Subscribe([&](CQB_ControlButtonMenu*) { ++before; });
    ui_.when_idle([&] { ui_.key(VK_ESCAPE); });
    ui_.click(menu_button.GetHwnd());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(chosen, (std::vector<unsigned long>{0}));
}

// Typed characters per filter kind: the text before, the selection, the character, and whether
// it went in.
TEST_F(ControlsMore, TypedFiltersRefuseAndAcceptAsTheKindSays) {
    struct Case {
        int kind;
        const wchar_t* text;
        int sel_start, sel_end;
        wchar_t c;
        bool accepted;
    };
    const Case cases[] = {
        {3, L"-5", 2, 2, L'-', false},
        {3, L"5", 1, 1, L'7', true},
        {5, L"1.5", 3, 3, L'.', false},
        {5, L"1.5", 1, 3, L'.', true},
        {5, L"-1", 2, 2, L'-', true},
        {7, L"", 0, 0, L'1', false},
        {7, L"a", 1, 1, L'1', true},
        {7, L"a1", 2, 2, L'_', true},
        {2, L"ab", 2, 2, L'3', false},
        {4, L"12", 2, 2, L'#', true},
        {6, L"12", 2, 2, L'#', true},
        {4, L"12", 2, 2, L'-', false},
    };
    for (const Case& c : cases) {
        CQB_ControlEditBox box;
        ASSERT_TRUE(box.CreateWithText(&host_, 80, RECT{0, 0, 100, 20}, L""));
        box.SetInputFilter(c.kind);
        box.SetText(c.text);
        SetFocus(box.GetHwnd());
        box.SetSelection(c.sel_start, c.sel_end);
        std::wstring before = box.GetText();
        SendMessageW(box.GetHwnd(), WM_CHAR, c.c, 0);
        EXPECT_EQ(box.GetText() != before, c.accepted) << c.kind << " " << static_cast<int>(c.c);
    }
}

TEST_F(ControlsMore, SpinUpStopsAtTheMaximumAndFiresOnce) {
    CQB_ControlEditBox box;
    ASSERT_TRUE(box.CreateWithText(&host_, 81, RECT{0, 0, 100, 20}, L""));
    box.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    ASSERT_TRUE(box.AttachSpin(0, 100, 0.05));
    box.SetText(L"99.98");
    int fired = 0;
    box.EditEvent().Subscribe([&](CQB_ControlEditBox*) { ++fired; });
    ui_.click(box.Spin()->GetHwnd(), POINT{8, 2});
    EXPECT_EQ(box.GetText(), L"100.00");
    EXPECT_EQ(fired, 1);
    box.SpinStep(-1);
    EXPECT_EQ(box.GetText(), L"99.95") << "a step down";
    SetFocus(box.GetHwnd());
    ui_.key(VK_DOWN);
    EXPECT_EQ(box.GetText(), L"99.90") << "Down typed in the box";
    ui_.key(VK_UP);
    EXPECT_EQ(box.GetText(), L"99.95");
    EXPECT_EQ(fired, 4) << "the click, the direct step and the two keys";
}

struct MeasureCase {
    int unit;
    double last_shown;
    const wchar_t* typed;
    bool readable;
    double expected;
};

void check_measure_cases(CQB_Dialog* host) {
    const MeasureCase cases[] = {
        {CQB_ControlEditBoxMeasure::kInch, 0, L"25.4 mm", true, 1.0},
        {CQB_ControlEditBoxMeasure::kInch, 3, L"50 %", true, 1.5},
        {CQB_ControlEditBoxMeasure::kInch, 0, L"2 ft", true, 24},
        {CQB_ControlEditBoxMeasure::kInch, 0, L"1.5", true, 1.5},
        {CQB_ControlEditBoxMeasure::kMillimetre, 0, L"1 in", true, 25.4},
        {CQB_ControlEditBoxMeasure::kPercent, 0, L"3 in", false, 0},
        {CQB_ControlEditBoxMeasure::kInch, 0, L"mm", false, 0},
        // "m" is read as the metre in every length box.
        {CQB_ControlEditBoxMeasure::kInch, 0, L"1 m", true, 1 / 0.0254},
        {CQB_ControlEditBoxMeasure::kMillimetre, 0, L"0.5 m", true, 500},
    };
    for (const MeasureCase& c : cases) {
        CQB_ControlEditBoxMeasure box;
        ASSERT_TRUE(box.CreateWithText(host, 82, RECT{0, 0, 100, 20}, L""));
        box.SetUnit(c.unit, false);
        box.SetDouble(c.last_shown, 0, 2);
        box.CQB_ControlEditBox::SetText(c.typed);
        double value = -1;
        EXPECT_EQ(box.GetDouble(&value), c.readable) << c.typed;
        if (c.readable) {
            EXPECT_NEAR(value, c.expected, 1e-9) << c.typed;
        }
    }
    CQB_ControlEditBoxMeasure inch;
    ASSERT_TRUE(inch.CreateWithText(host, 83, RECT{0, 0, 100, 20}, L""));
    inch.SetDouble(12.5, 0, 2);
    EXPECT_EQ(inch.GetText(), L"12.50 in");
    CQB_ControlEditBoxMeasure percent;
    ASSERT_TRUE(percent.CreateWithText(host, 84, RECT{0, 0, 100, 20}, L""));
    percent.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    percent.SetInt(50);
    EXPECT_EQ(percent.GetText(), L"50 %");
}

TEST_F(ControlsMore, MeasureBoxesConvertUnits) {
    check_measure_cases(&host_);
}

TEST_F(ControlsMore, MeasureBoxesReadAndWriteTheSameUnderADecimalCommaLocale) {
    TempFolder scratch;
    tarnix::test::SavedLocale saved;
    std::string name;
    {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        name = set_decimal_comma_locale(scratch);
    }
    if (name.empty()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    check_measure_cases(&host_);
}

TEST_F(ControlsMore, DropListWithoutChoiceAndEnterNavigation) {
    CQB_ControlDropList list;
    ASSERT_TRUE(list.AttachToDialogItem(30, host_.GetHwnd(), kOptions));
    list.AddString(L"mm");
    list.AddSeparator();
    EXPECT_EQ(list.GetItemText(1), std::wstring(54, L'-'));
    std::wstring text = L"untouched";
    EXPECT_EQ(list.GetSelection(&text), -1);
    EXPECT_EQ(text, L"untouched");
    EXPECT_TRUE(list.DeleteLast());
    EXPECT_EQ(list.GetCount(), 1);

    CQB_ControlEditBox box;
    ASSERT_TRUE(box.AttachToDialogItem(10, host_.GetHwnd(), kOptions));
    box.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    box.SetNavigation(255, &host_, [] {});
    SetFocus(box.GetHwnd());
    ui_.key(VK_RETURN);
    EXPECT_EQ(GetFocus(), GetDlgItem(host_.GetHwnd(), 20)) << "the next control";
}

TEST_F(ControlsMore, ScrollBarSteps) {
    CQB_ControlScrollBar bar;
    ASSERT_TRUE(bar.CreateWithTextId(&host_, 90, RECT{0, 0, 20, 17}, 2));
    bar.SetRange(100);
    ASSERT_TRUE(bar.SetPos(95));
    std::vector<long> fired;
    bar.PositionEvent().Subscribe([&](long p) { fired.push_back(p); });
    SendMessageW(host_.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, handle_param(bar.GetHwnd()));
    EXPECT_EQ(bar.GetPos(), 96);
    EXPECT_EQ(fired, (std::vector<long>{96}));
    EXPECT_EQ(bar.ScrollBy(10), 4) << "stops at 100";
    fired.clear();
    EXPECT_TRUE(bar.HandleScrollMessage(SB_LINEDOWN, bar.GetHwnd()));
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(bar.SetPos(101));

    bar.SetPos(0);
    EXPECT_TRUE(bar.HandleScrollMessage(SB_PAGEDOWN, bar.GetHwnd()));
    EXPECT_EQ(bar.GetPos(), 17);
    EXPECT_FALSE(bar.HandleScrollMessage(SB_ENDSCROLL, bar.GetHwnd()));
    EXPECT_FALSE(bar.HandleScrollMessage(SB_LINEDOWN, host_.GetHwnd()));
}

TEST_F(ControlsMore, ScrollByFromNinetyFiveAnswersFive) {
    CQB_ControlScrollBar bar;
    ASSERT_TRUE(bar.CreateWithTextId(&host_, 91, RECT{0, 0, 100, 17}, 1));
    bar.SetRange(100);
    bar.SetPos(95);
    EXPECT_EQ(bar.ScrollBy(10), 5);
    EXPECT_EQ(bar.GetPos(), 100);
}

TEST_F(ControlsMore, GroupBoxRadioButtonAndSpinArrowsPlacement) {
    CQB_ControlGroupBox group;
    ASSERT_TRUE(group.CreateWithText(&host_, 60, RECT{0, 0, 100, 60}, L"Units"));
    EXPECT_FALSE(group.CreateWithText(&host_, 61, RECT{0, 0, 100, 60}, L"Again"));
    EXPECT_EQ(GetWindowLongW(group.GetHwnd(), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    CQB_ControlRadioButton radio;
    ASSERT_TRUE(radio.CreateWithText(&host_, 62, RECT{0, 70, 100, 90}, L"mm"));
    EXPECT_EQ(GetWindowLongW(radio.GetHwnd(), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
    EXPECT_TRUE(radio.SetIcon(500));
    EXPECT_FALSE(radio.SetIcon(501)) << "no such icon";

    CQB_ControlEditBox box;
    ASSERT_TRUE(box.CreateWithText(&host_, 63, RECT{0, 100, 100, 120}, L"5"));
    ASSERT_TRUE(box.AttachSpin(0, 10, 1));
    RECT client;
    GetClientRect(box.GetHwnd(), &client);
    RECT arrows;
    GetWindowRect(box.Spin()->GetHwnd(), &arrows);
    POINT origin{0, 0};
    ClientToScreen(box.GetHwnd(), &origin);
    EXPECT_EQ(arrows.right - arrows.left, 16);
    EXPECT_EQ(arrows.right - origin.x, client.right) << "at the box's right edge";
    EXPECT_EQ(arrows.bottom - arrows.top, client.bottom);
    EXPECT_EQ(GetParent(box.Spin()->GetHwnd()), box.GetHwnd());
    int lower = 1, upper = 1;
    SendMessageW(box.Spin()->GetHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                 reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 32000);
}

TEST(AnchorList, PlacesRecordsAsTheFlagsSay) {
    struct Case {
        CQB_DialogAnchorList::Anchor anchor;
        int dx, dy;
        CQB_Rect expected;
    };
    auto make = [](int x, int y, int w, int h, bool mh, bool mv, bool gh, bool gv, bool prop,
                   double fx) {
        CQB_DialogAnchorList::Anchor a;
        a.x = x;
        a.y = y;
        a.width = w;
        a.height = h;
        a.move_h = mh;
        a.move_v = mv;
        a.grow_h = gh;
        a.grow_v = gv;
        a.proportional = prop;
        a.factor_x = fx;
        return a;
    };
    Case cases[] = {
        {make(10, 20, 50, 30, true, false, false, true, false, 1), 40, 15, {50, 20, 100, 65}},
        {make(10, 20, 50, 30, true, false, false, false, true, 0.5), 41, 0, {30, 20, 80, 50}},
        {make(10, 20, 50, 30, false, true, true, false, false, 1), 5, 7, {10, 27, 65, 57}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_DialogAnchorList::Place(c.anchor, c.dx, c.dy), c.expected) << c.dx;
    }
}

// A resize by nothing leaves a bordered control as it was: the record keeps its whole window.
TEST_F(ControlsMore, AnAnchoredBorderedControlKeepsItsSizeUntilTheDialogResizes) {
    const HWND framed = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10,
                                        20, 100, 80, host_.GetHwnd(), HMENU(77), HINSTANCE(), nullptr);
    ASSERT_TRUE(framed);
    CQB_Control control;
    ASSERT_TRUE(control.AttachToDialogItem(77, host_.GetHwnd(), 0));
    CQB_DialogAnchorList anchors;
    anchors.Add(&control, false, false, true, true);
    const auto size = [&] {
        RECT r{};
        GetWindowRect(framed, &r);
        return std::pair<long, long>(r.right - r.left, r.bottom - r.top);
    };
    anchors.Layout(0, 0);
    EXPECT_EQ(size(), (std::pair<long, long>(100, 80)));
    anchors.Layout(30, 10);
    EXPECT_EQ(size(), (std::pair<long, long>(130, 90)));
    anchors.Clear();
    control.Detach();
    DestroyWindow(framed);
}

// Windows placed in a dialog at run time (the main window's bars) carry no item id: the anchors
// bind them by handle, and each follows the dialog's size as its flags say.
TEST_F(ControlsMore, SpacersWithoutAnItemIdFollowTheDialogsSize) {
    auto child = [&](int x, int y, int w, int h) {
        return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, x, y, w, h,
                               host_.GetHwnd(), HMENU(), HINSTANCE(), nullptr);
    };
    const HWND top_bar = child(0, 0, 200, 30);
    const HWND bottom_bar = child(0, 270, 200, 30);
    const HWND side_bar = child(0, 30, 40, 240);
    ASSERT_TRUE(top_bar && bottom_bar && side_bar);
    ASSERT_EQ(GetDlgCtrlID(top_bar), 0);
    CQB_DialogAnchorList anchors;
    anchors.LayoutIncremental(200, 300);
    anchors.AddSpacer(top_bar, false, true, false);
    anchors.AddSpacer(bottom_bar, true, true, false);
    anchors.AddSpacer(side_bar, false, false, true);
    anchors.LayoutIncremental(500, 420);
    auto placed = [&](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(HWND(), host_.GetHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    EXPECT_EQ(placed(top_bar), (RECT{0, 0, 500, 30}));
    EXPECT_EQ(placed(bottom_bar), (RECT{0, 390, 500, 420}));
    EXPECT_EQ(placed(side_bar), (RECT{0, 30, 40, 390}));
    anchors.Clear();
    // The anchors never owned the windows.
    EXPECT_TRUE(IsWindow(top_bar));
}

class Content : public CQB_ControlScrollViewContent {
public:
    void GetContentSize(int* width, int* height) const override {
        *width = width_;
        *height = height_;
    }
    bool GetClientRect(RECT* out) const override {
        *out = RECT{0, 0, 200, 300};
        return true;
    }
    int width_ = 500;
    int height_ = 900;
};

TEST_F(ControlsMore, ScrollViewRangesAndStoredPositions) {
    Content content;
    CQB_ControlScrollView view;
    content.AttachToScrollView(&view);
    int mx = 0, my = 0;
    view.GetScrollRange(&mx, &my);
    EXPECT_EQ(mx, 300);
    EXPECT_EQ(my, 600);
    view.UpdateScrollBars(-5, 1000);
    EXPECT_EQ(view.StoredX(), 0);
    EXPECT_EQ(view.StoredY(), 600);
    view.SetVerticalUnit(40);
    content.height_ = 30;
    view.GetScrollRange(&mx, &my);
    EXPECT_EQ(my, 24);

    CQB_ControlStaticText text;
    ASSERT_TRUE(text.CreateWithText(&host_, 96, RECT{0, 0, 80, 20}, L""));
    EXPECT_TRUE(text.SetDouble(2.5));
    EXPECT_EQ(text.GetText(), L"2.500");
}

TEST_F(ControlsMore, LinksOpenOnlyWebAndMailAddresses) {
    std::vector<std::wstring> opened;
    CQB_ControlStaticLink::SetOpener([&](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const wchar_t* url;
        int events;
        std::vector<std::wstring> opened;
    };
    const Case cases[] = {
        {L"", 1, {}},
        {L"https://example.org/help", 0, {L"https://example.org/help"}},
        {L"mailto:help@example.org", 0, {L"mailto:help@example.org"}},
        {L"file:///etc/passwd", 0, {}},
        {L"javascript:alert(1)", 0, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        CQB_ControlStaticLink link;
        ASSERT_TRUE(link.CreateWithText(&host_, 97, RECT{0, 0, 100, 20}, L"Help"));
        link.OnAttached();
        link.SetUrl(c.url);
        int events = 0;
        link.LinkEvent().Subscribe([&](CQB_ControlStaticLink*) { ++events; });
        ui_.click(link.GetHwnd());
        EXPECT_EQ(events, c.events) << c.url;
        EXPECT_EQ(opened, c.opened) << c.url;
    }
    CQB_ControlStaticLink::SetOpener({});
}

TEST_F(ControlsMore, StepperUnderADialogObjectTellsTheDialogOnly) {
    CQB_ControlStepper stepper;
    HWND arrows = CreateWindowExW(0, L"msctls_updown32", L"", WS_CHILD | WS_VISIBLE, 0, 0, 16, 20,
                                  host_.GetHwnd(), HMENU(std::uint64_t{98}), HINSTANCE(), nullptr);
    ASSERT_TRUE(stepper.AttachToDialogItem(98, host_.GetHwnd(), kOptions));
    int fired = 0;
    stepper.StepEvent().Subscribe([&](CQB_ControlStepper*) { ++fired; });
    NMUPDOWN nm;
    nm.hdr.hwndFrom = arrows;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = -1;
    EXPECT_TRUE(stepper.OnNotify(98, &nm));
    nm.iDelta = 1;
    stepper.OnNotify(98, &nm);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(host_.steps, (std::vector<int>{1, -1}));
}

TEST_F(ControlsMore, TabPagesAndSplitBarIds) {
    HWND tab_window = CreateWindowExW(0, L"SysTabControl32", L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                      300, 200, host_.GetHwnd(), HMENU(std::uint64_t{99}),
                                      HINSTANCE(), nullptr);
    ASSERT_TRUE(tab_window);
    CQB_ControlTab tab;
    ASSERT_TRUE(tab.AttachToDialogItem(99, host_.GetHwnd(), kOptions));
    int pages = 0;
    tab.PageEvent().Subscribe([&](CQB_ControlTab&) { ++pages; });
    CQB_Dialog first;
    CQB_Dialog second;
    ASSERT_TRUE(first.CreateModelessChild(nullptr, MAKEINTRESOURCEW(402), HWND(), nullptr, &host_,
                                          402, false));
    ASSERT_TRUE(second.CreateModelessChild(nullptr, MAKEINTRESOURCEW(402), HWND(), nullptr,
                                           &host_, 402, false));
    EXPECT_EQ(tab.AddPage(&first, 999999), -1);
    EXPECT_EQ(SendMessageW(tab_window, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(pages, 0);
    CQB_WString caption;
    unsigned id = 0;
    for (unsigned candidate = 1; candidate < 5000 && id == 0; ++candidate) {
        if (caption.LoadResource(candidate)) {
            id = candidate;
        }
    }
    ASSERT_NE(id, 0u) << "some string in the table";
    EXPECT_EQ(tab.AddPage(&first, id), 0);
    EXPECT_EQ(tab.AddPage(&second, id), 1);
    EXPECT_TRUE(IsWindowVisible(first.GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(second.GetHwnd()));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(GetParent(first.GetHwnd()), tab_window);

    CQB_Dialog other;
    ASSERT_TRUE(other.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions));
    CQB_ControlSplitBar a(1);
    CQB_ControlSplitBar b(0);
    ASSERT_TRUE(a.Create(RECT{0, 0, 8, 100}, host_.GetHwnd()));
    ASSERT_TRUE(b.Create(RECT{0, 0, 100, 8}, other.GetHwnd()));
    EXPECT_EQ(a.GetItemId(), 10001) << "the first split bar of the process";
    EXPECT_EQ(b.GetItemId(), 10002);
}

TEST(SegmentedView, OwnsItsIconAndDestroysItWithItself) {
    auto make_icon = [] {
        HBITMAP colour = CreateBitmap(2, 2, 1, 32, nullptr);
        ICONINFO info;
        info.hbmColor = colour;
        HICON icon = CreateIconIndirect(&info);
        DeleteObject(colour);
        return icon;
    };
    HICON first = make_icon();
    HICON second = make_icon();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    {
        CQB_ControlSegmentedView view;
        view.SetIcon(first);
        view.SetIcon(first);
        EXPECT_EQ(view.GetIcon(), first) << "setting the same icon keeps it";
        view.SetIcon(second);
        EXPECT_FALSE(DestroyIcon(first)) << "the replaced icon was destroyed";
    }
    EXPECT_FALSE(DestroyIcon(second)) << "destroyed with the control";
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

using namespace ::win;

// An automatic three-state box goes clear, ticked, indeterminate and clear again under clicks;
// a two-state box only ever reports ticked or clear.
TEST_F(ControlsMore, ThreeStateCheckBoxesCycleUnderClicks) {
    CQB_ControlCheckBox check;
    ASSERT_TRUE(check.CreateWithText(&host_, 72, RECT{0, 30, 80, 44}, L"Weld"));
    SendMessageW(check.GetHwnd(), BM_SETSTYLE, BS_AUTO3STATE, TRUE);
    EXPECT_EQ(check.GetCheckState(), CQB_ControlCheckBox::kUnchecked);
    for (unsigned expected : {CQB_ControlCheckBox::kChecked, CQB_ControlCheckBox::kIndeterminate,
                         CQB_ControlCheckBox::kUnchecked, CQB_ControlCheckBox::kChecked}) {
        ui_.click(check.GetHwnd());
        EXPECT_EQ(check.GetCheckState(), expected);
    }
    check.SetCheckState(CQB_ControlCheckBox::kIndeterminate);
    EXPECT_EQ(check.GetCheckState(), CQB_ControlCheckBox::kIndeterminate);
    EXPECT_FALSE(check.GetCheck()) << "indeterminate is not ticked";
    check.SetCheckState(7u);
    EXPECT_EQ(check.GetCheckState(), CQB_ControlCheckBox::kUnchecked) << "unknown states clear";

    SendMessageW(check.GetHwnd(), BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    for (unsigned expected : {CQB_ControlCheckBox::kChecked, CQB_ControlCheckBox::kUnchecked}) {
        ui_.click(check.GetHwnd());
        EXPECT_EQ(check.GetCheckState(), expected);
    }
}

}  // namespace
}  // namespace tarnix::test
