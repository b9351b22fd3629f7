// CQB_UndoAction: the base of one undoable step as the undo history keeps it.
#pragma once

#include <cstdint>

#include "core/text/wstring.h"
#include "document/undo/undo_links.h"

class CQB_UndoAction : public tarnix::document::UndoAction {
public:
    CQB_UndoAction() = default;
    CQB_UndoAction(const CQB_UndoAction&) = delete;
    CQB_UndoAction& operator=(const CQB_UndoAction&) = delete;
    ~CQB_UndoAction() override = default;

    // True when the step was applied; a history moves past a step only then.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    // The items are on disk once the history takes the action.
    virtual void ReleaseItems() {}
    // True when a file of the step could not be written: the step cannot be undone safely.
    virtual bool WriteFailed() const { return false; }

    // Shown in the Undo and Redo menu items.
    CQB_WString name;
};

// Numbers the action files of every history; the next file takes it and it moves on. Clearing
// any history starts it at 1 again.
extern std::int32_t g_undo_action_file_counter;
