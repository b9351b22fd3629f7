// Answers the message boxes a test brings up, one button each in turn, and keeps what each
// showed (the progress window of a save comes and goes on its own and is passed over).
#pragma once

#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

struct SeenBox {
    std::string caption;
    std::string text;
};

class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(UiHarness& ui) : ui_(ui) {}

    void answer(std::vector<int> buttons) {
        buttons_ = std::move(buttons);
        arm();
    }
    std::vector<SeenBox> seen;

private:
    static std::string utf8(const std::wstring& text) {
        return CQB_WString(text.c_str()).ToUtf8StdString();
    }
    void arm() {
        ui_.when_active([this](::win::HWND box) {
            if (message_box_text(box).empty() || buttons_.empty() ||
                !::win::GetDlgItem(box, buttons_.front())) {
                arm();
                return;
            }
            seen.push_back({utf8(window_text(box)), utf8(message_box_text(box))});
            const int button = buttons_.front();
            buttons_.erase(buttons_.begin());
            if (!buttons_.empty()) {
                arm();
            }
            ui_.click(::win::GetDlgItem(box, button));
        });
    }

    UiHarness& ui_;
    std::vector<int> buttons_;
};

}  // namespace tarnix::test
