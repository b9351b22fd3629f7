// The account error handler: the message of each result code in an error box, and the result
// event that follows it; success shows nothing and reaches the success operation after the event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/framework_fixture.h"
#include "tests/support/ui/message_box_answers.h"
#include "ui/account/account_error_handler.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// Keeps the order of the event and the success operation.
class RecordingHandler : public CQB_VemoOnlineAccountErrorHandler {
public:
    RecordingHandler() : CQB_VemoOnlineAccountErrorHandler(nullptr) {
        resultEvent.Subscribe([this](long code) { log.push_back("event " + std::to_string(code)); });
    }
    void OnAccountSuccess() override { log.push_back("success"); }
    void OnSignInRequested() override { log.push_back("sign in"); }

    std::vector<std::string> log;
};

using AccountErrorHandler = FrameworkTest;

TEST_F(AccountErrorHandler, EachCodeShowsItsMessageThenFiresTheEvent) {
    struct Case {
        long code;
        const char* text;
        bool whole;  // the text is the whole message, not its beginning
    };
    const Case cases[] = {
        {1,
         "You have not activated your account yet. You must activate your account from the "
         "confirmation email you received when you signed up.\n\n",
         false},
        {6, "Connection failed. Please make sure you are connected to the Internet", true},
        {7, "Invalid Username/Password", true},
        {2, "The username and/or password is incorrect: 2", true},
        {100, "The username and/or password is incorrect: 100", true},
        {1334, "The username and/or password is incorrect: 1334", true},
        {-1, "The username and/or password is incorrect: -1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RecordingHandler handler;
        MessageBoxAnswers boxes(ui_);
        boxes.answer({IDOK});
        handler.ReportResult(c.code, false);
        ui_.pump();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, "Error");
        if (c.whole) {
            EXPECT_EQ(boxes.seen[0].text, c.text);
        } else {
            EXPECT_EQ(boxes.seen[0].text.rfind(c.text, 0), 0u) << boxes.seen[0].text;
            EXPECT_GT(boxes.seen[0].text.size(), std::string(c.text).size());
        }
        EXPECT_EQ(handler.log, std::vector<std::string>{"event " + std::to_string(c.code)});
    }
}

TEST_F(AccountErrorHandler, SuccessShowsNothingAndFiresBeforeTheSuccessOperation) {
    RecordingHandler handler;
    MessageBoxAnswers boxes(ui_);
    boxes.answer({IDOK});
    handler.ShowAccountError(0);
    ui_.pump();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(handler.log, (std::vector<std::string>{"event 0", "success"}));
    EXPECT_EQ(handler.GetOwnerWindow(), HWND());

    handler.log.clear();
    handler.RequestSignIn();
    EXPECT_EQ(handler.log, std::vector<std::string>{"sign in"});
}

}  // namespace
}  // namespace tarnix::test
