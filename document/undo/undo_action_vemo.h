// CQB_UndoAction_Vemo: one undoable step of a document, kept on disk as page snapshots or as
// item records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/undo/undo_action.h"
#include "document/undo/undo_item.h"

class CQB_VemoDocument;
class CQB_VemoPage;
class CQB_XmlWriter;
struct _xmlNode;

namespace tarnix::document {
class UndoProjectPass;
}

class CQB_UndoAction_Vemo : public CQB_UndoAction {
public:
    // Bit 0 of the snapshot flags: the whole current page is kept before and after.
    static constexpr std::uint32_t kSnapshotMode = 1;
    // Bit 1, with bit 0: every page is kept, with the document's orientation, mat and material
    // sizes (a change that turns the whole document).
    static constexpr std::uint32_t kWholeDocumentMode = 2;

    CQB_UndoAction_Vemo(CQB_VemoDocument* document, const wchar_t* action_name,
                        const CQB_FilePath& folder, std::int32_t action_kind);
    ~CQB_UndoAction_Vemo() override;

    bool Redo() override;
    bool Undo() override;
    // The history calls it when it takes the action: from then on the action's files stay
    // until the history lets the action go.
    void ReleaseItems() override;
    bool WriteFailed() const override { return write_failed_; }

    // tarnix::document::UndoAction
    void AppendItem(std::unique_ptr<tarnix::document::UndoItem> item) override;
    void SnapshotPageBefore(std::uint32_t flags) override;
    void SnapshotPageAfter(std::uint32_t flags) override;

    // Ends an item-mode step: the action file is written and the items released.
    void Finish();
    // Writes what the action holds now to "tmp_cp"; runs read it until Finish.
    void WriteTempCopy();
    // An action whose items can run again (a move, say) keeps its record decoded in memory,
    // so undoing and redoing it reads no file; of one document's actions only the one most
    // recently finished or run does, which bounds the memory to one record. Dropping the copy
    // makes the next run read the file.
    bool HoldsDecodedRecord() const { return decoded_ != nullptr; }
    void DropDecodedRecord();

    // 0 while undoing, 1 while redoing.
    std::int32_t GetDirection() const { return direction_; }
    std::int32_t GetKind() const { return kind_; }
    bool HasTypingMark() const { return typing_mark_ != 0; }
    const CQB_FilePath& GetBeforeFile() const { return before_file_; }
    const CQB_FilePath& GetAfterFile() const { return after_file_; }
    const CQB_FilePath& GetActionFile() const { return action_file_; }
    const std::vector<std::unique_ptr<CQB_UndoActionItem_Vemo>>& GetItems() const { return items_; }
    // The pages the items were recorded on; kept after the items go, for the autosave.
    const std::vector<std::int32_t>& GetItemPages() const { return item_pages_; }

private:
    // One "select0" or "select1" record of the action file.
    struct SelectionRecord {
        std::uint32_t page = 0;
        int side = 0;
        bool has_text_cursor = false;
        std::uint8_t text_cursor = 0;
        std::vector<std::uint32_t> ids;
    };
    // The action file as read: its selections and its items, in the file's order.
    struct DecodedRecord {
        std::vector<SelectionRecord> selections;
        std::vector<std::unique_ptr<CQB_UndoActionItem_Vemo>> items;
    };

    bool snapshot_mode() const { return (mode_flags_ & kSnapshotMode) != 0; }
    bool whole_document() const { return (mode_flags_ & kWholeDocumentMode) != 0; }
    void write_snapshot(const CQB_FilePath& path);
    // `selections`, when given, receives the selection records written.
    void write_action_file(const CQB_FilePath& path,
                           std::vector<SelectionRecord>* selections = nullptr);
    template <class Body>
    bool write_undo_file(const CQB_FilePath& path, Body body);
    // The text goes to disk under a temporary name and is renamed into place; a failure marks
    // the action, which the history then refuses.
    bool store(const CQB_FilePath& path, const std::string& text);
    std::vector<SelectionRecord> selection_records();
    static void write_selection_records(CQB_XmlWriter& writer,
                                        const std::vector<SelectionRecord>& records);
    bool apply_snapshot(const CQB_FilePath& path);
    // The orientation, mat and material sizes of a whole-document snapshot; false, and nothing
    // changed, for values no document can hold.
    bool apply_document_values(_xmlNode* record);
    bool run_items(std::int32_t direction);
    // The action file (or the temporary copy) read whole and checked, with the pass that read
    // it; null when any part cannot be used.
    std::unique_ptr<DecodedRecord> read_action_file(
        std::unique_ptr<tarnix::document::UndoProjectPass>& pass);
    static bool read_selection(_xmlNode* element, int side, SelectionRecord& record);
    void apply_selection(const SelectionRecord& record);
    // Keeps `record` as this action's decoded copy when every item can run again; the
    // document's previous holder drops its copy.
    void hold_decoded(std::unique_ptr<DecodedRecord> record);
    void reselect(tarnix::document::UndoProjectPass& pass, int side);

    std::int32_t kind_;
    std::vector<std::unique_ptr<CQB_UndoActionItem_Vemo>> items_;
    std::uint8_t typing_mark_ = 0;
    std::vector<std::int32_t> item_pages_;
    std::int32_t direction_ = 0;
    CQB_VemoDocument* document_;
    CQB_FilePath folder_;
    CQB_FilePath before_file_;
    CQB_FilePath after_file_;
    CQB_FilePath action_file_;
    std::unique_ptr<CQB_FilePath> temp_copy_;
    std::unique_ptr<DecodedRecord> decoded_;
    // Kept by id: an item of the run may delete a page.
    std::vector<std::uint32_t> touched_pages_;
    std::uint32_t mode_flags_ = 0;
    bool write_failed_ = false;
    bool action_file_written_ = false;
    bool snapshots_written_ = false;
    // Set once a history took the action; an action dropped before that leaves no file.
    bool kept_ = false;
};

// Numbers the snapshot files of the process; it only rises, so no two actions share them.
extern std::uint32_t g_undo_snapshot_counter;
