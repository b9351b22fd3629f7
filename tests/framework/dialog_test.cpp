// The dialog base class: modal runs and their closed event, the dialog procedure's routing,
// and a dialog from a resource driven from the keyboard to OK.
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kPane = 402;
constexpr int kSnap = 20;
constexpr int kUnits = 30;

// The settings dialog every program dialog is modelled on: bind, init, load; store on OK.
class OptionsDialog : public CQB_Dialog {
public:
    struct Values {
        std::wstring name;
        bool snap = false;
        int unit = 0;
    };
    explicit OptionsDialog(Values* values) : values_(values) {}

    bool OnInitDialog() override {
        BindControls();
        InitControls();
        LoadValues();
        return true;
    }
    bool BindControls() override {
        for (CQB_Control* c : std::vector<CQB_Control*>{&name_, &snap_, &units_}) {
            int id = c == &name_ ? kName : c == &snap_ ? kSnap : kUnits;
            if (c->AttachToDialogItem(id, GetHwnd(), DialogNumber())) {
                AddControl(c);
            }
        }
        return true;
    }
    bool InitControls() override {
        for (const wchar_t* unit : {L"Millimetres", L"Centimetres", L"Inches"}) {
            units_.AddString(unit);
        }
        return true;
    }
    void LoadValues() override {
        name_.SetText(values_->name.c_str());
        snap_.SetCheck(values_->snap);
        units_.SetSelection(values_->unit);
    }
    bool StoreValues() override {
        if (name_.GetText().empty()) {
            return false;
        }
        values_->name = name_.GetText();
        values_->snap = snap_.GetCheck();
        values_->unit = units_.GetSelection();
        return true;
    }
    bool OnCommand(int id, MSG*) override {
        log.push_back("command " + std::to_string(id));
        if (id == IDOK && StoreValues()) {
            EndDialog(IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(IDCANCEL);
        }
        return true;
    }
    bool OnControlNotify(std::uintptr_t code, HWND control) override {
        notifies.push_back({code, control});
        log.push_back("notify");
        return false;
    }
    bool OnEraseBackground(HDC) override { return false; }
    bool OnPaint(MSG* msg) override {
        if (msg->message == WM_ERASEBKGND) {
            ++erase_paints;
        }
        return erase_paints > 0;
    }

    std::vector<std::string> log;
    std::vector<std::pair<std::uintptr_t, HWND>> notifies;
    int erase_paints = 0;

private:
    Values* values_;
    CQB_ControlEditBox name_;
    CQB_ControlCheckBox snap_;
    CQB_ControlDropList units_;
};

TEST_F(FrameworkTest, ADialogFromAResourceIsFilledFromTheKeyboardAndStoresItsValues) {
    OptionsDialog::Values values{L"", false, 0};
    OptionsDialog dialog(&values);
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 500, 400});
    HWND dlg;
    ui_.when_active([&](HWND active) {
        dlg = active;
        // Enter on an empty name keeps the dialog open: StoreValues refuses it.
        ui_.key(VK_RETURN);
    });
    ui_.when_idle([&] {
        EXPECT_TRUE(IsWindow(dlg));
        ui_.click(GetDlgItem(dlg, kName));
        ui_.type(L"Sticker");
        ui_.key(VK_TAB);
    });
    ui_.when_idle([&] {
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kSnap));
        ui_.key(VK_SPACE);
        ui_.key(VK_TAB);
    });
    ui_.when_idle([&] {
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kUnits));
        ui_.key(VK_DOWN);
        ui_.key(VK_DOWN);
    });
    ui_.when_idle([&] { ui_.key(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), owner, kOptions), IDOK);
    EXPECT_EQ(values.name, L"Sticker");
    EXPECT_TRUE(values.snap);
    EXPECT_EQ(values.unit, 2) << "two steps down from the first unit";
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// A dialog that handles only OK, as most of the program's do: Escape and the close box still
// end it as Cancel, from a number box that takes every key as from a check box.
class OkOnlyDialog : public CQB_Dialog {
public:
    explicit OkOnlyDialog(bool disables_first) : disables_first_(disables_first) {}
    bool OnInitDialog() override {
        if (number_.AttachToDialogItem(kName, GetHwnd(), DialogNumber())) {
            number_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
            AddControl(&number_);
        }
        // As a name box that cannot be edited for a mixed selection.
        if (disables_first_) {
            EnableWindow(GetDlgItem(GetHwnd(), kName), FALSE);
        }
        return true;
    }
    bool OnCommand(int id, MSG*) override {
        if (id == IDOK) {
            EndDialog(IDOK);
            return true;
        }
        return false;
    }

private:
    bool disables_first_;
    CQB_ControlEditBox number_;
};

TEST_F(FrameworkTest, EscapeAndTheCloseBoxEndADialogWithoutACancelHandlerAsCancel) {
    struct Case {
        const char* name;
        int focus;    // the control clicked first, 0 for none
        bool escape;  // Escape pressed, else the close box
        bool disables_first;
    };
    const Case cases[] = {
        {"Escape in a number box", kName, true, false},
        {"Escape on a check box", kSnap, true, false},
        {"the close box", kName, false, false},
        {"Escape after the dialog disabled its first control", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OkOnlyDialog dialog(c.disables_first);
        HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 500, 400});
        ui_.when_active([&](HWND active) {
            if (c.focus != 0) {
                ui_.click(GetDlgItem(active, c.focus));
            }
            if (c.escape) {
                ui_.key(VK_ESCAPE);
            } else {
                PostMessageW(active, WM_CLOSE, 0, 0);
            }
        });
        EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), owner, kOptions), IDCANCEL);
        EXPECT_TRUE(IsWindowEnabled(owner));
        DestroyWindow(owner);
    }
}

BOOL find_list_proc(HWND hwnd, LPARAM param) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (std::wstring(name) == L"ComboLBox" && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(param) = hwnd;
    }
    return TRUE;
}

HWND find_popup_list() {
    HWND found;
    EnumThreadWindows(GetCurrentThreadId(), find_list_proc, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(FrameworkTest, ThePopupListPicksAnItemWithTheMouse) {
    OptionsDialog::Values values{L"Label", false, 0};
    OptionsDialog dialog(&values);
    HWND combo;
    HWND dlg;
    ui_.when_active([&](HWND active) {
        dlg = active;
        combo = GetDlgItem(dlg, kUnits);
        ui_.click(combo);
    });
    ui_.when_idle([&] {
        ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        // The list opens under the box; its second row is Centimetres.
        HWND list = find_popup_list();
        ASSERT_TRUE(list);
        RECT r;
        GetClientRect(list, &r);
        ui_.click(list, POINT{10, (r.bottom - r.top) / 2 - 1});
    });
    ui_.when_idle([&] {
        EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        ui_.click(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions), IDOK);
    EXPECT_EQ(values.unit, 1);
}

TEST_F(FrameworkTest, EndDialogReleasesTheWindowBeforeTheClosedHandlersRunOnce) {
    OptionsDialog::Values values{L"Label", false, 0};
    OptionsDialog dialog(&values);
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 500, 400});
    int first_calls = 0;
    HWND window;
    bool released = false;
    ui_.when_active([&](HWND dlg) {
        window = dlg;
        ui_.key(VK_RETURN);
    });
    auto handler = [&](CQB_Dialog* d) {
        ++first_calls;
        released = d == &dialog && !d->GetHwnd() && CQB_Dialog::FromHandle(window) == nullptr;
    };
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), owner, 7, handler), IDOK);
    EXPECT_EQ(first_calls, 1);
    EXPECT_TRUE(released);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(dialog.EndResult(), IDOK);

    // A second run starts without the first run's handlers.
    int second_calls = 0;
    ui_.when_active([&](HWND) { ui_.key(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), owner, 7,
                             [&](CQB_Dialog*) { ++second_calls; }),
              IDCANCEL);
    EXPECT_EQ(first_calls, 1);
    EXPECT_EQ(second_calls, 1);

    // A missing template answers -1 and gives the owner back.
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(999), owner, 7), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(FrameworkTest, TheDialogProcedureRoutesMessagesToTheHandlers) {
    OptionsDialog::Values values{L"Label", false, 0};
    OptionsDialog dialog(&values);
    bool hide_answer = false;
    bool still_visible = false;
    ui_.when_active([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, kName);
        HWND snap = GetDlgItem(dlg, kSnap);
        // Leaving the edit box: first the notification with the new focus, then the command.
        SetFocus(edit);
        dialog.log.clear();
        dialog.notifies.clear();
        SetFocus(snap);
        ASSERT_GE(dialog.log.size(), 2u);
        EXPECT_EQ(dialog.log[0], "notify");
        EXPECT_EQ(dialog.log[1], "command 10");
        ASSERT_FALSE(dialog.notifies.empty());
        EXPECT_EQ(dialog.notifies[0].first, snap.value);
        EXPECT_EQ(dialog.notifies[0].second, edit);

        // The control notification message: code, control window; answered FALSE.
        dialog.notifies.clear();
        SendMessageW(dlg, WM_USER + 1, 0, handle_param(edit));
        ASSERT_EQ(dialog.notifies.size(), 1u);
        EXPECT_EQ(dialog.notifies[0].first, 0u);
        EXPECT_EQ(dialog.notifies[0].second, edit);

        // Erasing falls through to OnPaint when OnEraseBackground answers false.
        dialog.erase_paints = 0;
        SendMessageW(dlg, WM_ERASEBKGND, 0, 0);
        hide_answer = dialog.HideIfTopLevel();
        still_visible = IsWindowVisible(dlg);
        ui_.key(VK_ESCAPE);
    });
    dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions);
    EXPECT_EQ(dialog.erase_paints, 1);
    EXPECT_TRUE(hide_answer);
    EXPECT_TRUE(still_visible) << "a modal dialog is not hidden";
}

class ShortcutDialog : public CQB_Dialog {
public:
    bool OnCommand(int id, MSG* msg) override {
        if (HIWORD(msg->wParam) == 1) {
            commands.push_back(id);
        }
        if (id == IDCANCEL) {
            EndDialog(IDCANCEL);
        }
        return true;
    }
    std::vector<int> commands;
};

TEST_F(FrameworkTest, AModalDialogTranslatesItsOwnAcceleratorsThroughTheHook) {
    ShortcutDialog dialog;
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', 900}};
    HACCEL accelerators = CreateAcceleratorTableW(table, 1);
    dialog.SetAccelerators(accelerators);
    ui_.when_active([&](HWND) {
        ui_.key('S', {VK_CONTROL});
        ui_.key(VK_ESCAPE);
    });
    dialog.DoModal(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions);
    EXPECT_EQ(dialog.commands, std::vector<int>{900});
    DestroyAcceleratorTable(accelerators);
}

TEST_F(FrameworkTest, ModelessPanesAreParkedAndEmbedded) {
    OptionsDialog::Values values{L"Pane", true, 1};
    OptionsDialog host(&values);
    OptionsDialog pane(&values);
    ASSERT_TRUE(host.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), 1));
    ASSERT_TRUE(pane.CreateModelessChild(nullptr, MAKEINTRESOURCEW(kPane), HWND(), nullptr, &host,
                                         2, false));
    EXPECT_TRUE(pane.IsCreatedModeless());
    EXPECT_NE(GetParent(pane.GetHwnd()), host.GetHwnd()) << "parked under the message-only parent";
    EXPECT_FALSE(IsWindowVisible(pane.GetHwnd()));
    EXPECT_TRUE(host.EmbedChildDialog(&pane, nullptr));
    EXPECT_EQ(GetParent(pane.GetHwnd()), host.GetHwnd());
    RECT host_client, pane_rect;
    GetClientRect(host.GetHwnd(), &host_client);
    GetClientRect(pane.GetHwnd(), &pane_rect);
    EXPECT_EQ(pane_rect.right - pane_rect.left, host_client.right - host_client.left);
    EXPECT_TRUE(pane.UnembedAndHide());
    EXPECT_FALSE(IsWindowVisible(pane.GetHwnd()));
    EXPECT_FALSE(host.CreateModeless(nullptr, MAKEINTRESOURCEW(999), HWND(), 3));
}

}  // namespace
}  // namespace tarnix::test
