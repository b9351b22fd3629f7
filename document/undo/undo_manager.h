// A document's undo history and the folders on disk that hold its undo and autosave files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_action.h"

class CQB_VemoDocument;

namespace tarnix::document {

// Told when a step's undo files could not be written; the main window implements it.
class UndoFailureReporter {
public:
    virtual ~UndoFailureReporter() = default;
    virtual void ReportUndoWriteFailure() = 0;
};
void set_undo_failure_reporter(UndoFailureReporter* reporter);
UndoFailureReporter* undo_failure_reporter();

}  // namespace tarnix::document

// The history: actions oldest first and the position between what can be undone and redone.
class CQB_UndoManager {
public:
    enum State : std::int32_t {
        kIdle = 0,
        kUndoAsked = 1,
        kRedoAsked = 2,
        kUndoing = 3,
        kRedoing = 4,
    };

    CQB_UndoManager() = default;
    CQB_UndoManager(const CQB_UndoManager&) = delete;
    CQB_UndoManager& operator=(const CQB_UndoManager&) = delete;
    virtual ~CQB_UndoManager();

    virtual void Clear();
    // Takes a finished action; the undone actions after the position go first. An action whose
    // files could not be written is not taken: the history is cleared, since the steps before
    // it can no longer be undone safely, and the failure is reported once.
    virtual void AddAction(std::unique_ptr<CQB_UndoAction> action);
    // Both answer the action's result; the position moves only when the action succeeded, so a
    // failed step is neither skipped nor applied twice.
    virtual bool Undo();
    virtual bool Redo();
    virtual void Idle() {}

    void SetLimit(std::int32_t limit) { limit_ = limit; }
    std::int32_t GetLimit() const { return limit_; }
    std::int32_t GetPosition() const { return position_; }
    std::size_t GetCount() const { return actions_.size(); }
    CQB_UndoAction* GetAction(std::size_t index) const {
        return index < actions_.size() ? actions_[index].get() : nullptr;
    }
    // The action Undo would undo and the one Redo would redo; null when there is none.
    CQB_UndoAction* GetUndoAction() const;
    CQB_UndoAction* GetRedoAction() const;
    bool CanRedo() const { return redo_allowed != 0; }
    // The position of the last save; whether the history stands there again. A save position
    // whose actions were dropped (a new action after undoing past it, the limit, a clear away
    // from it) can never be reached again.
    void MarkSaved() { saved_position_ = position_; }
    bool IsAtSavedPosition() const { return saved_position_ == position_; }
    std::int32_t GetSavedPosition() const { return saved_position_; }

    std::int32_t state = kIdle;
    std::uint8_t first_mark = 0;
    std::uint8_t redo_allowed = 0;
    std::uint8_t third_mark = 0;

protected:
    std::vector<std::unique_ptr<CQB_UndoAction>> actions_;
    std::int32_t limit_ = 5;
    std::int32_t position_ = 0;
    static constexpr std::int32_t kUnreachable = -1;
    std::int32_t saved_position_ = 0;
};

// The history of one document with its folder "ru/<process id>/<document id>" in the program's
// temporary folder.
class CQB_UndoManager_Vemo : public CQB_UndoManager {
public:
    // A document passes itself and 0 (this process). Without a document the manager only knows
    // the root and process folders, as the folder purge needs. Process id -1 leaves the document
    // folder uncreated.
    CQB_UndoManager_Vemo(CQB_VemoDocument* document, std::int32_t process_id);
    ~CQB_UndoManager_Vemo() override;

    // Also deletes the history's files, keeping the folder and files such as "tmp_cp"; the
    // next autosave rewrites the index and every page file.
    void Clear() override;
    // The base's, then the autosave: at once for the first action of the history, else on the
    // sixteenth action since the last write that does not carry the typing mark.
    void AddAction(std::unique_ptr<CQB_UndoAction> action) override;
    CQB_VemoAutosave& GetAutosave() { return autosave_; }

    const CQB_FilePath& GetFolder() const { return document_folder_; }
    const CQB_FilePath& GetProcessFolder() const { return process_folder_; }
    const CQB_FilePath& GetUndoRoot() const { return undo_root_; }
    // Deletes the undo, redo, action and autosave files; then, when asked, the folder once empty.
    void PurgeFiles(bool remove_folder);

private:
    CQB_FilePath document_folder_;
    CQB_FilePath process_folder_;
    CQB_FilePath undo_root_;
    CQB_VemoDocument* document_ = nullptr;
    CQB_VemoAutosave autosave_;
};

// Actions since the last autosave write, shared by every document's history.
extern std::int32_t g_autosave_action_counter;

// Cleans the undo root: each entry loses the files directly in it and goes when left empty, so a
// process folder stays while it still holds document folders.
void PurgeStaleUndoFolders();
// At a normal end of the run: this run's undo folder and its documents' folders go, so the next
// start has nothing to offer back. A link among them goes as a link.
void RemoveOwnUndoFolder();
