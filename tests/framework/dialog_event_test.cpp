// The dialogs' change listener: each committed change of a subscribed box reaches the dialog as
// code 0 with that box's window; an event without a control reaches nothing.
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/dialog_event.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class DialogEventHost : public CQB_Dialog {
public:
    bool OnControlNotify(std::uintptr_t code, HWND control) override {
        notified.emplace_back(code, control);
        return true;
    }
    std::vector<std::pair<std::uintptr_t, HWND>> notified;
};

class DialogEvents : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), kOptions));
        ui_.pump();
    }
    DialogEventHost host_;
};

TEST_F(DialogEvents, EachBoxsCommittedChangeReachesTheDialogWithItsWindow) {
    CQB_ControlEditBox first, second;
    ASSERT_TRUE(first.CreateWithText(&host_, 81, RECT{0, 0, 100, 20}, L"1"));
    ASSERT_TRUE(second.CreateWithText(&host_, 82, RECT{0, 30, 100, 50}, L"5"));
    for (CQB_ControlEditBox* box : {&first, &second}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        ASSERT_TRUE(box->AttachSpin(0, 100, 1));
        box->EditEvent().Subscribe(CreateDialogEventHandler(host_));
    }
    first.SpinStep(1);
    second.SpinStep(-1);
    second.SpinStep(1);
    const std::vector<std::pair<std::uintptr_t, HWND>> expected = {
        {0, first.GetHwnd()}, {0, second.GetHwnd()}, {0, second.GetHwnd()}};
    EXPECT_EQ(host_.notified, expected);
    EXPECT_NE(first.GetHwnd(), second.GetHwnd());

    host_.notified.clear();
    first.EditEvent().Fire(nullptr);
    ForwardControlEvent(host_, nullptr);
    EXPECT_TRUE(host_.notified.empty()) << "no control, no call";
}

}  // namespace
}  // namespace tarnix::test
