// The control base class: binding and detaching, own windows, geometry and notifications.
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class ControlTestHost : public CQB_Dialog {
public:
    bool OnControlNotify(std::uintptr_t code, HWND control) override {
        notifies.push_back({code, control});
        return false;
    }
    // The dialog's own message hook: it sees scroll messages first and may keep them.
    bool OnMessage(MSG* msg) override {
        if (msg->message == WM_HSCROLL) {
            log.push_back("hook");
            return keep_scrolls;
        }
        return false;
    }
    bool OnHScroll(WPARAM, HWND) override {
        log.push_back("dialog");
        return true;
    }
    std::vector<std::pair<std::uintptr_t, HWND>> notifies;
    std::vector<std::string> log;
    bool keep_scrolls = false;
};

// A slider: it takes the scroll messages its window sends.
class Slider : public CQB_Control {
public:
    explicit Slider(std::vector<std::string>* log) : log_(log) {}
    bool OnAttached() override {
        bind_user_data();
        return true;
    }
    bool HandleScrollMessage(UINT, WPARAM) override {
        log_->push_back("slider");
        return true;
    }

private:
    std::vector<std::string>* log_;
};

class ControlTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions));
        ShowWindow(host_.GetHwnd(), SW_SHOW);
    }
    ControlTestHost host_;
};

TEST_F(ControlTest, BoundControlsLeaveTheirWindowAndCreatedOnesDestroyIt) {
    HWND item = GetDlgItem(host_.GetHwnd(), kName);
    {
        CQB_ControlEditBox bound;
        ASSERT_TRUE(bound.AttachToDialogItem(kName, host_.GetHwnd(), 5));
        EXPECT_EQ(bound.GetHwnd(), item);
        EXPECT_EQ(bound.GetDialogNumber(), 5);
        EXPECT_FALSE(bound.OwnsWindow());
        EXPECT_EQ(CQB_Control::FromHandle(item), &bound);
    }
    EXPECT_TRUE(IsWindow(item));
    EXPECT_EQ(GetWindowLongPtrW(item, GWLP_USERDATA), 0);

    CQB_ControlStaticText missing;
    EXPECT_FALSE(missing.AttachToDialogItem(999, host_.GetHwnd(), 5));
    EXPECT_FALSE(missing.GetHwnd());

    HWND own;
    {
        CQB_ControlButton button;
        ASSERT_TRUE(button.CreateWithText(&host_, 77, RECT{10, 60, 90, 83}, L"Apply"));
        own = button.GetHwnd();
        EXPECT_TRUE(button.OwnsWindow());
        EXPECT_EQ(GetDlgItem(host_.GetHwnd(), 77), own);
        EXPECT_EQ(text_of(own), L"Apply");
        EXPECT_FALSE(button.CreateWithText(&host_, 78, RECT{0, 0, 10, 10}, L"Again"))
            << "a control with a window creates nothing";
        EXPECT_FALSE(GetDlgItem(host_.GetHwnd(), 78));
    }
    EXPECT_FALSE(IsWindow(own));
}

TEST_F(ControlTest, TheDialogsHookSeesAScrollBeforeTheSlider) {
    Slider slider(&host_.log);
    ASSERT_TRUE(slider.AttachToDialogItem(kName, host_.GetHwnd(), 5));
    struct Case {
        bool keep;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"hook", "slider"}},
        {true, {"hook"}},
    };
    for (const Case& c : cases) {
        host_.keep_scrolls = c.keep;
        host_.log.clear();
        SendMessageW(host_.GetHwnd(), WM_HSCROLL, 1, handle_param(slider.GetHwnd()));
        EXPECT_EQ(host_.log, c.expected) << c.keep;
    }
}

TEST_F(ControlTest, GeometryKeepsTheNormalRectangleAndSizesTheWindow) {
    CQB_ControlEditBox edit;
    ASSERT_TRUE(edit.CreateWithText(&host_, 80, RECT{20, 30, 120, 52}, L""));
    // The edit box has a one-pixel border: its client is two pixels smaller each way.
    int w = 0, h = 0;
    edit.GetSize(&w, &h);
    EXPECT_EQ(w, 98);
    EXPECT_EQ(h, 20);
    EXPECT_TRUE(edit.SetSize(w, h));
    RECT r;
    edit.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 98) << "written back, the window shrinks by its border";
    HWND above = GetWindow(edit.GetHwnd(), GW_HWNDPREV);
    EXPECT_TRUE(edit.SetX(40));
    CQB_Rect in_parent;
    ASSERT_TRUE(edit.GetRectInParent(&in_parent));
    EXPECT_EQ(in_parent.left, 40);
    EXPECT_EQ(in_parent.top, 30);
    EXPECT_EQ(in_parent.right - in_parent.left, 98);
    EXPECT_EQ(GetWindow(edit.GetHwnd(), GW_HWNDPREV), above) << "z-order unchanged";
    EXPECT_EQ(edit.GetX(), 40);
    EXPECT_EQ(edit.GetY(), 30);

    CQB_ControlStaticText unbound;
    CQB_Rect none{1, 2, 3, 4};
    EXPECT_FALSE(unbound.GetRectInParent(&none));
    EXPECT_EQ(none.right, 0);
    EXPECT_FALSE(unbound.SetRect(CQB_Rect{0, 0, 5, 5}));
}

TEST_F(ControlTest, NotifyPostsOneNotificationAfterTheCurrentMessage) {
    CQB_ControlCheckBox check;
    ASSERT_TRUE(check.CreateWithText(&host_, 81, RECT{10, 10, 100, 30}, L"Weld"));
    EXPECT_EQ(check.GetKindCode(), 2);
    EXPECT_FALSE(check.Notify(0));
    EXPECT_TRUE(host_.notifies.empty()) << "posted, not sent";
    ui_.pump();
    ASSERT_EQ(host_.notifies.size(), 1u);
    EXPECT_EQ(host_.notifies[0].first, 0u);
    EXPECT_EQ(host_.notifies[0].second, check.GetHwnd());
}

TEST_F(ControlTest, EditBoxFiltersTypedCharactersAndReadsNumbers) {
    CQB_ControlEditBox edit;
    ASSERT_TRUE(edit.AttachToDialogItem(kName, host_.GetHwnd(), 1));
    edit.SetInputFilter([](wchar_t c) { return c >= L'0' && c <= L'9'; });
    ui_.click(edit.GetHwnd());
    ui_.type(L"1a2b3");
    EXPECT_EQ(edit.GetText(), L"123");
    int value = 0;
    EXPECT_TRUE(edit.GetInt(&value));
    EXPECT_EQ(value, 123);
    // The leading number counts, as a base-10 read takes it; only an empty text is refused.
    struct Case {
        const wchar_t* text;
        bool readable;
        int value;
    };
    const Case cases[] = {{L"12x", true, 12}, {L"x", true, 0}, {L"-7.9", true, -7}, {L"", false, 0}};
    for (const Case& c : cases) {
        edit.SetText(c.text);
        value = 99;
        EXPECT_EQ(edit.GetInt(&value), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    edit.SetLimit(4);
    edit.SetText(L"");
    ui_.type(L"987654");
    EXPECT_EQ(edit.GetText(), L"9876");
    edit.SetSelection(1, 3);
    int a = 0, b = 0;
    edit.GetSelection(&a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(ControlTest, ProgressBarAndDropList) {
    CQB_ControlProgressBar bar;
    ASSERT_TRUE(bar.Create(&host_, 82, RECT{10, 10, 200, 24}, 0));
    bar.SetRange(0, 200);
    EXPECT_EQ(bar.SetPos(50), 0);
    EXPECT_EQ(bar.SetPos(500), 50);
    EXPECT_EQ(bar.GetPos(), 200) << "clamped to the range";
    CQB_ControlDropList list;
    ASSERT_TRUE(list.Create(&host_, 83, RECT{10, 30, 120, 50}, 0));
    EXPECT_EQ(list.AddString(L"Vinyl", 7), 0);
    EXPECT_EQ(list.AddString(L"Card"), 1);
    EXPECT_EQ(list.InsertString(0, L"Paper"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_EQ(list.FindExact(L"card"), 2);
    EXPECT_EQ(list.GetItemData(1), 7);
    EXPECT_TRUE(list.SetSelection(2));
    EXPECT_EQ(list.GetItemText(list.GetSelection()), L"Card");
    EXPECT_TRUE(list.DeleteString(0));
    EXPECT_EQ(list.GetSelection(), 1) << "the choice follows its item";
    EXPECT_FALSE(list.SetSelection(9));
    EXPECT_EQ(list.GetSelection(), -1);
}

}  // namespace
}  // namespace tarnix::test
