// The recording stand-in of the canvas tools.
#include "tests/support/ui/recording_tool.h"

namespace tarnix::test {

namespace {

std::string point(const char* name, int x, int y, std::uint32_t keys) {
    return std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(keys);
}

}  // namespace

int RecordingTool::count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) {
        n += c == call ? 1 : 0;
    }
    return n;
}

bool RecordingTool::answer(const std::string& name, std::string call) {
    calls.push_back(std::move(call));
    return answer_of(name);
}

bool RecordingTool::answer_of(const std::string& name) const {
    auto it = answers.find(name);
    return it != answers.end() && it->second;
}

void RecordingTool::Finish() {
    calls.push_back("Finish");
}

void RecordingTool::OnOptionsChanged() {
    calls.push_back("OnOptionsChanged");
}

void RecordingTool::DrawFeedback() {
    calls.push_back("DrawFeedback");
}

bool RecordingTool::OnButtonDown(int x, int y, std::uint32_t keys) {
    return answer("OnButtonDown", point("OnButtonDown", x, y, keys));
}

bool RecordingTool::OnButtonUp(int x, int y, std::uint32_t keys) {
    return answer("OnButtonUp", point("OnButtonUp", x, y, keys));
}

bool RecordingTool::OnMouseMove(int x, int y, std::uint32_t keys) {
    return answer("OnMouseMove", point("OnMouseMove", x, y, keys));
}

bool RecordingTool::OnRightButton(int x, int y, std::uint32_t keys) {
    return answer("OnRightButton", point("OnRightButton", x, y, keys));
}

bool RecordingTool::OnDoubleClick(int x, int y, std::uint32_t keys) {
    return answer("OnDoubleClick", point("OnDoubleClick", x, y, keys));
}

bool RecordingTool::OnModifierKeys(std::uint32_t flags) {
    return answer("OnModifierKeys", "OnModifierKeys " + std::to_string(flags));
}

bool RecordingTool::OnChar(const ::win::MSG& message) {
    return answer("OnChar", "OnChar " + std::to_string(message.wParam));
}

bool RecordingTool::OnExecuteKey() {
    return answer("OnExecuteKey", "OnExecuteKey");
}

bool RecordingTool::OnEnterKey() {
    return answer("OnEnterKey", "OnEnterKey");
}

bool RecordingTool::OnEscapeKey() {
    return answer("OnEscapeKey", "OnEscapeKey");
}

bool RecordingTool::OnDeleteKey() {
    calls.push_back("OnDeleteKey");
    return keep_base ? CQB_VemoToolUI::OnDeleteKey() : answer_of("OnDeleteKey");
}

bool RecordingTool::OnBackspaceKey() {
    calls.push_back("OnBackspaceKey");
    return keep_base ? CQB_VemoToolUI::OnBackspaceKey() : answer_of("OnBackspaceKey");
}

bool RecordingTool::OnTabKey() {
    return answer("OnTabKey", "OnTabKey");
}

bool RecordingTool::OnLeftKey() {
    return answer("OnLeftKey", "OnLeftKey");
}

bool RecordingTool::OnRightKey() {
    return answer("OnRightKey", "OnRightKey");
}

bool RecordingTool::OnUpKey() {
    return answer("OnUpKey", "OnUpKey");
}

bool RecordingTool::OnDownKey() {
    return answer("OnDownKey", "OnDownKey");
}

void RecordingTool::SelectAll() {
    calls.push_back("SelectAll");
    if (keep_base) {
        CQB_VemoToolUI::SelectAll();
    }
}

void RecordingTool::OnSuspend() {
    calls.push_back("OnSuspend");
}

void RecordingTool::OnResume() {
    calls.push_back("OnResume");
}

int RecordingTool::OnLastRelease() {
    calls.push_back("OnLastRelease");
    return 0;
}

void RecordingTool::OnEndTemporary() {
    calls.push_back("OnEndTemporary");
    CQB_VemoToolUI::OnEndTemporary();
}

bool RecordingTool::OnCopy() {
    return answer("OnCopy", "OnCopy");
}

void RecordingTool::OnAfterUndo() {
    calls.push_back("OnAfterUndo");
}

void RecordingTool::OnAfterRedo() {
    calls.push_back("OnAfterRedo");
}

}  // namespace tarnix::test
