// The framework's message box: replaced captions, the second button as default, delivery of
// the answer and long texts.
#include <cstdint>
#include <string>

#include "framework/dialogs/message_box.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kTextItem = 0xFFFF;

TEST_F(FrameworkTest, OnlyTheReplacedCaptionChangesAndEnterAnswersTheSecondButton) {
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    std::wstring yes, no, cancel;
    bool owner_enabled = true;
    ui_.when_active([&](HWND box) {
        yes = text_of(GetDlgItem(box, IDYES));
        no = text_of(GetDlgItem(box, IDNO));
        cancel = text_of(GetDlgItem(box, IDCANCEL));
        owner_enabled = IsWindowEnabled(owner);
        ui_.key(VK_RETURN);
    });
    struct Record {
        std::int32_t answer = 0;
        int other = 5;
    } record;
    void* delivered = nullptr;
    auto* request = new CQB_MessageBox(
        owner, MB_YESNOCANCEL | MB_ICONWARNING, [&](void* r) { delivered = r; }, &record);
    request->custom_no = true;
    request->no_caption.Set(L"Don't save");
    EXPECT_TRUE(CQB_MessageBox::Show(request, L"Tarnix", L"Save %s?", L"Sticker.tx6"));
    EXPECT_EQ(yes, L"&Yes");
    EXPECT_EQ(no, L"Don't save");
    EXPECT_EQ(cancel, L"Cancel");
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(delivered, &record) << "the handler gets the result record";
    EXPECT_EQ(record.answer, IDNO);
    EXPECT_EQ(record.other, 5);
    DestroyWindow(owner);
}

TEST_F(FrameworkTest, AClosedBoxGivesActivationBackToItsOwner) {
    HWND main = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 300, 200});
    SetActiveWindow(owner);
    ASSERT_EQ(GetActiveWindow(), owner);
    HWND seen = HWND();
    // Closed as a script closes it: its button pressed through the window, no key.
    ui_.when_active([&](HWND box) {
        seen = box;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(CQB_MessageBox::Show(new CQB_MessageBox(owner, MB_OK), L"Tarnix", L"Done"));
    EXPECT_NE(seen, HWND());
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
    DestroyWindow(main);
}

std::uint64_t g_value = 0;
int g_answer = 0;
void completion(int answer, std::uint64_t value) {
    g_answer = answer;
    g_value = value;
}

TEST_F(FrameworkTest, AnswersGoToTheCompletionOrTheEventAndLongTextsShowWhole) {
    ui_.when_active([&](HWND) { ui_.key(VK_ESCAPE); });
    auto* request = new CQB_MessageBox(HWND(), MB_OKCANCEL);
    request->completion = completion;
    request->completion_value = 42;
    int fired = 0;
    request->answered.Subscribe([&](void*) { ++fired; });
    CQB_MessageBox::Show(request, L"Tarnix", L"Cut now?");
    EXPECT_EQ(g_answer, IDCANCEL);
    EXPECT_EQ(g_value, 42u);
    EXPECT_EQ(fired, 0) << "the completion takes the answer alone";

    void* value = nullptr;
    ui_.when_active([&](HWND) {
        ui_.key(VK_TAB);
        ui_.key(VK_RETURN);
    });
    CQB_MessageBox::Show(new CQB_MessageBox(HWND(), MB_YESNO, [&](void* v) { value = v; }),
                         L"Tarnix", L"Weld?");
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(value), IDYES)
        << "Tab from the default No to Yes; without a record the answer itself is fired";

    std::wstring long_text(1000, L'x');
    std::size_t shown = 0;
    UINT buttons = 0;
    ui_.when_active([&](HWND box) {
        shown = static_cast<std::size_t>(GetWindowTextLengthW(GetDlgItem(box, kTextItem)));
        buttons = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) ? 1 : 0;
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(ShowErrorBox(HWND(), L"Error", L"%s", long_text.c_str()));
    EXPECT_EQ(shown, 1000u);
    EXPECT_EQ(buttons, 1u) << "an error box has OK alone";
}

}  // namespace
}  // namespace tarnix::test
