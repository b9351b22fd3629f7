// The undo history: adding, undoing and redoing actions, and the undo folders on disk.
#include "document/undo/undo_manager.h"

#include <sys/stat.h>

#include <string>

#include "document/doc/document.h"
#include "document/instance/family_process.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/sys/instance_lock.h"

std::int32_t g_undo_action_file_counter = 1;
std::int32_t g_autosave_action_counter = 0;

namespace tarnix::document {
namespace {

UndoFailureReporter* g_failure_reporter = nullptr;

}  // namespace

void set_undo_failure_reporter(UndoFailureReporter* reporter) {
    g_failure_reporter = reporter;
}

UndoFailureReporter* undo_failure_reporter() {
    return g_failure_reporter;
}

}  // namespace tarnix::document

namespace {

constexpr const wchar_t* kUndoRootName = L"ru";
// Files of a history; anything else in its folder (such as "tmp_cp") is left alone.
constexpr const wchar_t* kHistoryFilePrefixes[] = {L"_undo", L"_redo", L"_vemoauto", L"_sa_",
                                                   L"cp_"};

bool is_history_file(const std::wstring& name) {
    for (const wchar_t* prefix : kHistoryFilePrefixes) {
        if (name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void set_undo_root(CQB_FilePath& root) {
    root.SetInTempFolder(kUndoRootName, true);
}

}  // namespace

CQB_UndoManager::~CQB_UndoManager() = default;

void CQB_UndoManager::Clear() {
    saved_position_ = position_ == saved_position_ ? 0 : kUnreachable;
    actions_.clear();
    position_ = 0;
    first_mark = 0;
    state = kIdle;
}

void CQB_UndoManager::AddAction(std::unique_ptr<CQB_UndoAction> action) {
    if (action == nullptr) {
        return;
    }
    if (action->WriteFailed()) {
        action.reset();
        Clear();
        if (auto* reporter = tarnix::document::undo_failure_reporter()) {
            reporter->ReportUndoWriteFailure();
        }
        return;
    }
    // The saved state lay among the undone actions: they go, and with them the way back to it.
    if (saved_position_ > position_) {
        saved_position_ = kUnreachable;
    }
    while (static_cast<std::int32_t>(actions_.size()) > position_ && !actions_.empty()) {
        actions_.pop_back();
    }
    action->ReleaseItems();
    actions_.push_back(std::move(action));
    while (static_cast<std::int64_t>(actions_.size()) > limit_ && !actions_.empty()) {
        actions_.erase(actions_.begin());
        // Positions count from the oldest kept action.
        if (saved_position_ != kUnreachable) {
            saved_position_ = saved_position_ > 0 ? saved_position_ - 1 : kUnreachable;
        }
    }
    first_mark = 0;
    redo_allowed = 0;
    position_ = static_cast<std::int32_t>(actions_.size());
}

bool CQB_UndoManager::Undo() {
    if (position_ <= 0 || position_ > static_cast<std::int32_t>(actions_.size())) {
        return false;
    }
    state = kUndoing;
    const bool done = actions_[position_ - 1]->Undo();
    if (done) {
        --position_;
        redo_allowed = 1;
    }
    state = kIdle;
    return done;
}

bool CQB_UndoManager::Redo() {
    if (position_ < 0 || position_ >= static_cast<std::int32_t>(actions_.size()) ||
        redo_allowed == 0) {
        return false;
    }
    state = kRedoing;
    const bool done = actions_[position_]->Redo();
    if (done) {
        ++position_;
    }
    state = kIdle;
    return done;
}

CQB_UndoAction* CQB_UndoManager::GetUndoAction() const {
    return position_ > 0 ? GetAction(static_cast<std::size_t>(position_ - 1)) : nullptr;
}

CQB_UndoAction* CQB_UndoManager::GetRedoAction() const {
    return redo_allowed != 0 && position_ >= 0 ? GetAction(static_cast<std::size_t>(position_))
                                               : nullptr;
}

CQB_UndoManager_Vemo::CQB_UndoManager_Vemo(CQB_VemoDocument* document, std::int32_t process_id)
    : document_(document) {
    // A folder left by an ended run with this process id is never adopted: this process takes
    // its own free name.
    const std::wstring name = process_id > 0 ? std::to_wstring(process_id) : ProcessFolderName();
    // The folders hold the user's designs: private to this user.
    set_undo_root(undo_root_);
    undo_root_.CreateFolder(true);
    process_folder_.SetInFolder(undo_root_, name.c_str());
    process_folder_.CreateFolder(true);
    if (document_ != nullptr) {
        document_folder_.SetInFolder(process_folder_, std::to_wstring(document_->id).c_str());
        if (process_id != -1) {
            document_folder_.CreateFolder(true);
        }
    }
    autosave_.Attach(this);
}

CQB_UndoManager_Vemo::~CQB_UndoManager_Vemo() = default;

void CQB_UndoManager_Vemo::Clear() {
    CQB_UndoManager::Clear();
    PurgeFiles(false);
    g_undo_action_file_counter = 1;
    autosave_.Reset();
}

void CQB_UndoManager_Vemo::AddAction(std::unique_ptr<CQB_UndoAction> action) {
    if (action == nullptr) {
        return;
    }
    // The pages the action changed wait for the next write.
    const bool refused = action->WriteFailed();
    bool typing = false;
    if (const auto* own = dynamic_cast<const CQB_UndoAction_Vemo*>(action.get())) {
        typing = own->HasTypingMark();
        for (const std::int32_t page_id : own->GetItemPages()) {
            if (page_id > 0) {
                autosave_.NotePageChanged(static_cast<std::uint32_t>(page_id));
            }
        }
    }
    if (document_ != nullptr && document_->current_page != nullptr) {
        autosave_.NotePageChanged(document_->current_page->id);
    }
    CQB_UndoManager::AddAction(std::move(action));
    if (refused) {
        return;
    }
    ++g_autosave_action_counter;
    const bool write =
        actions_.size() == 1 || (!actions_.empty() && !typing && g_autosave_action_counter > 15);
    if (write) {
        if (document_ != nullptr) {
            autosave_.WriteIndex(*document_, CQB_VemoAutosave::kWriteCurrentPage);
        }
        g_autosave_action_counter = 0;
    }
}

void CQB_UndoManager_Vemo::PurgeFiles(bool remove_folder) {
    if (document_folder_.IsEmpty()) {
        return;
    }
    CQB_FilePathList entries;
    document_folder_.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (is_history_file(entries[i].GetFileName(0))) {
            entries[i].DeleteFile();
        }
    }
    if (remove_folder) {
        document_folder_.RemoveFolder();
    }
}

void PurgeStaleUndoFolders() {
    CQB_FilePath root;
    set_undo_root(root);
    CQB_FilePathList entries;
    root.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].DeleteFolderContents(false)) {
            entries[i].RemoveFolder();
        }
    }
}

void RemoveOwnUndoFolder() {
    const std::wstring& name = ProcessFolderName();
    if (name.empty()) {
        return;
    }
    CQB_FilePath root;
    set_undo_root(root);
    CQB_FilePath own;
    own.SetInFolder(root, name.c_str());
    CQB_FilePathList entries;
    own.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        struct stat st;
        const std::string path = entries[i].GetPathUtf8();
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            tarnix::platform::remove_folder_files(path);
        }
    }
    tarnix::platform::remove_folder_files(own.GetPathUtf8());
}
