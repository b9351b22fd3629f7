// RecordingTool: a canvas tool that records each operation with its arguments and answers what a
// test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/canvas/tool_ui.h"

namespace tarnix::test {

class RecordingTool : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;

    // Calls as "Name arg arg", in order.
    std::vector<std::string> calls;
    // The answer of an operation by name; false (or 0) when not set. Delete, Backspace and
    // SelectAll keep the base behaviour unless `keep_base` is cleared.
    std::map<std::string, bool> answers;
    bool keep_base = true;
    int count(const std::string& call) const;

    void Finish() override;
    void OnOptionsChanged() override;
    void DrawFeedback() override;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnRightButton(int x, int y, std::uint32_t keys) override;
    bool OnDoubleClick(int x, int y, std::uint32_t keys) override;
    bool OnModifierKeys(std::uint32_t flags) override;
    bool OnChar(const ::win::MSG& message) override;
    bool OnExecuteKey() override;
    bool OnEnterKey() override;
    bool OnEscapeKey() override;
    bool OnDeleteKey() override;
    bool OnBackspaceKey() override;
    bool OnTabKey() override;
    bool OnLeftKey() override;
    bool OnRightKey() override;
    bool OnUpKey() override;
    bool OnDownKey() override;
    void SelectAll() override;
    void OnSuspend() override;
    void OnResume() override;
    int OnLastRelease() override;
    void OnEndTemporary() override;
    bool OnCopy() override;
    void OnAfterUndo() override;
    void OnAfterRedo() override;

private:
    bool answer(const std::string& name, std::string call);
    bool answer_of(const std::string& name) const;
};

}  // namespace tarnix::test
