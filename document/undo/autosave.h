// CQB_VemoAutosave: copies of a document's pages beside its undo files, and the recovery of
// those copies after the program ended without closing.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/files/file_path.h"

class CQB_UndoManager_Vemo;
class CQB_VemoDocument;
class CQB_VemoPage;
struct _xmlNode;

namespace tarnix::document {

class UndoProjectPass;

// Told once per document when its autosave files could not be written (the previous files stay
// whole and the next trigger tries again); told again only after a write has succeeded.
class AutosaveFailureReporter {
public:
    virtual ~AutosaveFailureReporter() = default;
    virtual void ReportAutosaveFailure(const CQB_VemoDocument& document) = 0;
};
void set_autosave_failure_reporter(AutosaveFailureReporter* reporter);

// What the start-up recovery needs of the framework and the workspace.
class RecoveryHost {
public:
    enum class Answer { kYes, kNo };
    virtual ~RecoveryHost() = default;
    // The message box: caption, text, Yes and No, warning icon, No the default.
    virtual Answer AskRecover(const std::wstring& caption, const std::wstring& text) = 0;
    // A document that could not be recovered; it is offered again at the next start.
    virtual void ReportRecoveryFailure(const CQB_FilePath& index_path) = 0;
    // The local time the recovered projects are named by.
    virtual std::tm LocalTime() = 0;
};

// What the start-up recovery did; the welcome page shows the number of recovered documents.
struct RecoveryResult {
    bool found = false;
    bool asked = false;
    int recovered = 0;
};

// The message box of the recovery question: type value of Yes/No, warning icon, No default.
inline constexpr unsigned kRecoverQuestionType = 308;
inline constexpr int kRecoverCaptionString = 456;
inline constexpr int kRecoverTextString = 457;

// Recovery at start-up: finds what ended runs left, asks, and recovers or deletes it.
RecoveryResult RunStartupRecovery(RecoveryHost& host);

// The clock of RecoverDocument; localtime_r when none is set.
void set_recovery_clock(std::function<std::tm()> clock);

}  // namespace tarnix::document

class CQB_VemoAutosave {
public:
    static constexpr std::uint32_t kWriteAllPages = 1;
    static constexpr std::uint32_t kWriteCurrentPage = 2;
    // Index entries and page files a reader follows at most.
    static constexpr std::size_t kMaxIndexEntries = 100000;

    CQB_VemoAutosave();
    ~CQB_VemoAutosave();
    CQB_VemoAutosave(const CQB_VemoAutosave&) = delete;
    CQB_VemoAutosave& operator=(const CQB_VemoAutosave&) = delete;

    bool Attach(CQB_UndoManager_Vemo* manager);
    // Flag 2: the current page and every page changed since its file was written; flag 1:
    // every page; neither: the index only. Page files are written before an index naming them.
    bool WriteIndex(CQB_VemoDocument& document, std::uint32_t flags);
    // False when the page is null or the file could not be written.
    bool WritePageFile(CQB_VemoPage* page, CQB_VemoDocument& document, const CQB_FilePath& path);

    bool FindRecoverable(CQB_FilePathList& found);
    bool ReadIndex(CQB_VemoDocument& document, const CQB_FilePath& index_path);
    bool ReadIndexElement(_xmlNode* element, CQB_VemoDocument& document);
    bool ReadPageFile(const CQB_FilePath& path, CQB_VemoDocument& document);
    bool ReadPageElement(_xmlNode* element, CQB_VemoDocument& document,
                         tarnix::document::UndoProjectPass& pass);
    // True when the project was saved; its autosave folder is then removed.
    bool RecoverDocument(const CQB_FilePath& index_path);

    // The undo manager tells which pages an action changed.
    void NotePageChanged(std::uint32_t page_id) { changed_.insert(page_id); }
    // After the history was cleared and its files purged: the next write rewrites everything.
    void Reset();

    const CQB_FilePath& GetIndexPath() const { return index_path_; }
    const CQB_FilePathList& GetPageFiles() const { return page_files_; }
    std::int32_t GetRecoveryCount() const { return recovery_count_; }
    const CQB_FilePath& GetRecoveredPath() const { return recovered_path_; }

private:
    bool write_page_at(CQB_VemoDocument& document, std::size_t position);
    bool write_index_file(CQB_VemoDocument& document);

    CQB_FilePath index_path_;
    std::int32_t page_count_ = 0;
    CQB_UndoManager_Vemo* manager_ = nullptr;
    CQB_FilePathList page_files_;
    CQB_FilePath reading_folder_;
    std::int32_t recovery_count_ = 0;
    // Per page-file number, the id of the page whose content the file holds now.
    std::unordered_map<std::uint32_t, std::uint32_t> file_contents_;
    std::vector<std::uint32_t> file_numbers_;
    std::unordered_set<std::uint32_t> changed_;
    bool failure_reported_ = false;
    // The text of the file being written.
    std::string text_;
    CQB_FilePath recovered_path_;
};
