// A history step that changes nothing, for tests that only count the steps.
#pragma once

#include <cstdint>
#include <memory>

#include "document/undo/undo_action.h"
#include "document/undo/undo_links.h"

namespace tarnix::test {

class StepAction : public CQB_UndoAction {
public:
    bool Undo() override { return true; }
    bool Redo() override { return true; }
    void AppendItem(std::unique_ptr<document::UndoItem>) override {}
    void SnapshotPageBefore(std::uint32_t) override {}
    void SnapshotPageAfter(std::uint32_t) override {}
};

}  // namespace tarnix::test
