// Autosave files of a document and the recovery of the files an ended run left behind.
#include "document/undo/autosave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string_view>
#include <utility>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/text/string_table.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/instance/family_process.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/undo_codec.h"
#include "document/undo/undo_item.h"
#include "document/undo/undo_manager.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/instance_lock.h"

using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_next_element;

namespace {

using tarnix::core::xml_first_child_named;

constexpr const wchar_t* kIndexName = L"_vemoauto_0";
constexpr std::wstring_view kIndexPrefix = L"_vemoauto_";
constexpr const wchar_t* kRecoveredExtension = L".plyx5";
// Names tried for a free recovered project name.
constexpr int kMaxNameTries = 1000;

tarnix::document::AutosaveFailureReporter* g_failure_reporter = nullptr;
std::function<std::tm()> g_recovery_clock;

// The text of one autosave file, made in memory and written in one go. The buffer is the
// autosave's own and keeps its capacity, so a trigger costs no fresh memory from the system.
class AutosaveTextWriter : public CQB_XmlWriter {
public:
    explicit AutosaveTextWriter(std::string& text) : text_(text) { text_.clear(); }
    void Start() {
        header_ = true;
        standard_declaration_ = false;
        relative_paths_ = false;
        write_header();
    }
    const std::string& Finish() {
        put("\n</xml>\n");
        return text_;
    }

    const std::string* WrittenText() const override { return &text_; }

protected:
    void put(std::string_view bytes) override { text_.append(bytes); }

private:
    std::string& text_;
};

bool store(const CQB_FilePath& path, const std::string& text) {
    return !path.IsEmpty() &&
           tarnix::platform::replace_file_atomically(path.GetPathUtf8(), text.data(), text.size());
}

std::wstring page_file_name(std::uint32_t number) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"_sa_%u_%d", number, 0);
    return buffer;
}

// "_sa_" digits "_" digits: the only names an index may send the reader to.
bool is_page_file_name(std::string_view name) {
    if (!name.starts_with("_sa_")) {
        return false;
    }
    name.remove_prefix(4);
    const std::size_t bar = name.find('_');
    if (bar == 0 || bar == std::string_view::npos || bar + 1 == name.size() || name.size() > 40) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i != bar && (name[i] < '0' || name[i] > '9')) {
            return false;
        }
    }
    return true;
}

// Deletes the files directly in the folder and removes it; a folder with subfolders stays.
void remove_folder(const CQB_FilePath& folder) {
    if (!folder.IsEmpty()) {
        tarnix::platform::remove_folder_files(folder.GetPathUtf8());
    }
}

// The assets folder of another run whose undo folder is `process_folder`; empty for this run's
// own and when the assets folders are not per-run folders inside "Assets".
CQB_FilePath assets_of_run(const CQB_FilePath& process_folder) {
    CQB_VemoAppFolders* folders = GetAppFolders();
    if (process_folder.IsEmpty() || folders == nullptr ||
        folders->paths[CQB_VemoAppFolders::kAssets].IsEmpty()) {
        return CQB_FilePath();
    }
    const std::wstring name = process_folder.GetFileName(0);
    if (name.empty() || name == folders->paths[CQB_VemoAppFolders::kAssets].GetFileName(0)) {
        return CQB_FilePath();
    }
    CQB_FilePath assets_root(folders->paths[CQB_VemoAppFolders::kAssets].GetFolderText());
    if (assets_root.GetFileName(0) != L"Assets") {
        return CQB_FilePath();
    }
    CQB_FilePath assets;
    assets.SetInFolder(assets_root, name.c_str());
    return assets;
}

// The assets folder of the run whose undo folder was `process_folder`, once that folder is gone.
void remove_assets_of(const CQB_FilePath& process_folder) {
    if (process_folder.IsEmpty() || process_folder.Exists()) {
        return;
    }
    remove_folder(assets_of_run(process_folder));
}

enum class EntryKind { kMissing, kFolder, kLink, kOther };

// What the path itself is; a link is never followed.
EntryKind entry_kind(const CQB_FilePath& path) {
    struct stat st;
    if (path.IsEmpty() || ::lstat(path.GetPathUtf8().c_str(), &st) != 0) {
        return EntryKind::kMissing;
    }
    if (S_ISLNK(st.st_mode)) {
        return EntryKind::kLink;
    }
    return S_ISDIR(st.st_mode) ? EntryKind::kFolder : EntryKind::kOther;
}

// The document folder of an index and the process folder above it go, then the run's assets.
// Only inside the undo root: a folder that is a link goes as a link and its target stays.
void remove_recovered_folders(const CQB_FilePath& index_path, const CQB_FilePath& undo_root) {
    const CQB_FilePath document_folder(index_path.GetFolderText());
    const CQB_FilePath process_folder(document_folder.GetFolderText());
    if (undo_root.IsEmpty() ||
        !CQB_FilePath(process_folder.GetFolderText()).IsSamePath(undo_root)) {
        return;
    }
    const EntryKind process_kind = entry_kind(process_folder);
    if (process_kind == EntryKind::kLink) {
        ::unlink(process_folder.GetPathUtf8().c_str());
        return;
    }
    if (process_kind != EntryKind::kFolder) {
        return;
    }
    const EntryKind document_kind = entry_kind(document_folder);
    if (document_kind == EntryKind::kLink) {
        ::unlink(document_folder.GetPathUtf8().c_str());
    } else if (document_kind == EntryKind::kFolder) {
        remove_folder(document_folder);
    }
    remove_folder(process_folder);
    remove_assets_of(process_folder);
}

std::tm local_now() {
    if (g_recovery_clock) {
        return g_recovery_clock();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Claims a project name nobody holds: "<stamp>.plyx5", else "<stamp>-2.plyx5", ...; the claim
// is an empty file created exclusively, which the save then replaces.
bool claim_project_path(const CQB_FilePath& folder, const std::wstring& stamp, CQB_FilePath& out) {
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::wstring name = stamp;
        if (n > 1) {
            name += L"-" + std::to_wstring(n);
        }
        name += kRecoveredExtension;
        out.SetInFolder(folder, name.c_str());
        const int fd = ::open(out.GetPathUtf8().c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// The start-up log while it is open, and the debug log when it is another file.
void log_recovery_step(const char* line) {
    CQB_LogFile* startup = GetStartupLog();
    CQB_LogFile* debug = GetDebugLog();
    if (startup != nullptr) {
        LogMessage(startup, "%s", line);
    }
    if (debug != nullptr && debug != startup) {
        LogMessage(debug, "%s", line);
    }
}

std::wstring string_or(int id, const wchar_t* fallback) {
    std::wstring text;
    return tarnix::core::load_string(static_cast<unsigned>(id), text) && !text.empty()
               ? text
               : std::wstring(fallback);
}

}  // namespace

namespace tarnix::document {

void set_autosave_failure_reporter(AutosaveFailureReporter* reporter) {
    g_failure_reporter = reporter;
}

void set_recovery_clock(std::function<std::tm()> clock) {
    g_recovery_clock = std::move(clock);
}

RecoveryResult RunStartupRecovery(RecoveryHost& host) {
    RecoveryResult result;
    set_recovery_clock([&host] { return host.LocalTime(); });
    CQB_FilePathList found;
    CQB_FilePath undo_root;
    {
        CQB_UndoManager_Vemo scanner(nullptr, 0);
        result.found = scanner.GetAutosave().FindRecoverable(found);
        undo_root = scanner.GetUndoRoot();
    }
    log_recovery_step(result.found ? "Check Has Rec 1" : "Check Has Rec 0");
    if (result.found) {
        result.asked = true;
        const RecoveryHost::Answer answer = host.AskRecover(
            string_or(kRecoverCaptionString, L"Recover Last Project"),
            string_or(kRecoverTextString,
                      L"This software did not previously close down properly. Would you like to "
                      L"continue from your previous session?"));
        if (answer == RecoveryHost::Answer::kYes) {
            CQB_UndoManager_Vemo builder(nullptr, 0);
            int saved = 0;
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (builder.GetAutosave().RecoverDocument(found[i])) {
                    ++saved;
                } else {
                    host.ReportRecoveryFailure(found[i]);
                }
            }
            log_recovery_step("Build Rec");
            // Only the projects actually saved: a failed one is still waiting in its folder.
            result.recovered = saved;
        } else {
            for (std::size_t i = 0; i < found.size(); ++i) {
                remove_recovered_folders(found[i], undo_root);
            }
        }
    }
    set_recovery_clock({});
    return result;
}

}  // namespace tarnix::document

CQB_VemoAutosave::CQB_VemoAutosave() = default;
CQB_VemoAutosave::~CQB_VemoAutosave() = default;

bool CQB_VemoAutosave::Attach(CQB_UndoManager_Vemo* manager) {
    manager_ = manager;
    if (manager != nullptr && !manager->GetFolder().IsEmpty()) {
        index_path_.SetInFolder(manager->GetFolder(), kIndexName);
    }
    return true;
}

void CQB_VemoAutosave::Reset() {
    page_count_ = 0;
    page_files_.Clear();
    file_numbers_.clear();
    file_contents_.clear();
}

bool CQB_VemoAutosave::write_page_at(CQB_VemoDocument& document, std::size_t position) {
    if (position >= document.pages.size() || position >= page_files_.size()) {
        return true;
    }
    CQB_VemoPage* page = document.pages[position].get();
    if (!WritePageFile(page, document, page_files_[position])) {
        return false;
    }
    file_contents_[file_numbers_[position]] = page->id;
    changed_.erase(page->id);
    return true;
}

bool CQB_VemoAutosave::write_index_file(CQB_VemoDocument& document) {
    AutosaveTextWriter writer(text_);
    writer.Start();
    writer.WriteRaw("<vemo_auto p=\"")
        .WriteInt32(static_cast<std::int32_t>(document.pages.size()))
        .WriteRaw("\" >\n");
    for (std::size_t i = 0; i < page_files_.size(); ++i) {
        writer.WriteRaw("<page f=\"");
        writer.WriteEscapedWide(page_files_[i].GetFileName(0).c_str());
        writer.WriteRaw(document.pages[i].get() == document.current_page
                            ? "\" current=\"true\" />\n"
                            : "\" />\n");
    }
    writer.WriteRaw("</vemo_auto>\n");
    return store(index_path_, writer.Finish());
}

bool CQB_VemoAutosave::WriteIndex(CQB_VemoDocument& document, std::uint32_t flags) {
    if (index_path_.IsEmpty()) {
        return true;
    }
    bool ok = true;
    const auto count = static_cast<std::int32_t>(document.pages.size());
    const std::int32_t current =
        document.current_page != nullptr
            ? static_cast<std::int32_t>(
                  std::find_if(document.pages.begin(), document.pages.end(),
                               [&](const auto& p) { return p.get() == document.current_page; }) -
                  document.pages.begin())
            : -1;
    if (count != page_count_) {
        // The new list; a file keeps its content only when it holds the page now named by it.
        CQB_FilePathList files;
        std::vector<std::uint32_t> numbers;
        const CQB_FilePath folder(index_path_.GetFolderText());
        for (const auto& page : document.pages) {
            CQB_FilePath path;
            path.SetInFolder(folder, page_file_name(page->id).c_str());
            files.Add(path);
            numbers.push_back(page->id);
        }
        page_files_.Clear();
        for (std::size_t i = 0; i < files.size(); ++i) {
            page_files_.Add(files[i]);
        }
        file_numbers_ = std::move(numbers);
        // Every page file the new index names is whole before the index is replaced.
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            const std::uint32_t id = document.pages[i]->id;
            const auto held = file_contents_.find(file_numbers_[i]);
            const bool stale = held == file_contents_.end() || held->second != id ||
                               changed_.contains(id) || (flags & kWriteAllPages) != 0 ||
                               static_cast<std::int32_t>(i) == current;
            if (stale && !write_page_at(document, i)) {
                ok = false;
            }
        }
        if (ok && write_index_file(document)) {
            page_count_ = count;
        } else {
            ok = false;
            // The next trigger starts over.
            page_count_ = 0;
        }
    } else if ((flags & kWriteCurrentPage) != 0) {
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            if (static_cast<std::int32_t>(i) == current ||
                changed_.contains(document.pages[i]->id)) {
                ok = write_page_at(document, i) && ok;
            }
        }
    } else if ((flags & kWriteAllPages) != 0) {
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            ok = write_page_at(document, i) && ok;
        }
    }
    if (ok) {
        failure_reported_ = false;
    } else if (!failure_reported_) {
        failure_reported_ = true;
        if (g_failure_reporter != nullptr) {
            g_failure_reporter->ReportAutosaveFailure(document);
        }
    }
    return true;
}

bool CQB_VemoAutosave::WritePageFile(CQB_VemoPage* page, CQB_VemoDocument& document,
                                     const CQB_FilePath& path) {
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    if (page == nullptr || codec == nullptr) {
        return false;
    }
    std::uint32_t position = 0;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (document.pages[i].get() == page) {
            position = static_cast<std::uint32_t>(i);
        }
    }
    AutosaveTextWriter writer(text_);
    writer.Start();
    writer.WriteRaw("<vemo_auto_page p=\"").WriteUInt32(position).WriteRaw("\">\n");
    std::unique_ptr<tarnix::document::UndoProjectPass> pass = codec->StartWriting(document);
    pass->WritePage(*page, writer);
    writer.WriteRaw("</vemo_auto_page>\n");
    return store(path, writer.Finish());
}

bool CQB_VemoAutosave::FindRecoverable(CQB_FilePathList& found) {
    recovery_count_ = 0;
    if (manager_ == nullptr) {
        return false;
    }
    CQB_FilePathList processes;
    manager_->GetUndoRoot().ListFolder(processes);
    bool any = false;
    for (std::size_t p = 0; p < processes.size(); ++p) {
        const CQB_FilePath& process_folder = processes[p];
        const std::uint32_t id = ProcessIdOfFolderName(process_folder.GetFileName(0));
        // A link is no run's folder: what it points at is never read or deleted.
        if (id == 0 || entry_kind(process_folder) != EntryKind::kFolder ||
            GetFamilyProcessProductCode(id, kThisEdition) != 0) {
            continue;
        }
        CQB_FilePathList documents;
        process_folder.ListFolder(documents);
        // The system lists in no set order; by name the outcome is the same at every start.
        SortFilePathsByName(documents, 0, documents.size());
        bool none_yet = true;
        for (std::size_t d = 0; d < documents.size(); ++d) {
            if (entry_kind(documents[d]) != EntryKind::kFolder) {
                continue;
            }
            CQB_FilePathList files;
            documents[d].ListFolder(files);
            SortFilePathsByName(files, 0, files.size());
            bool has_index = false;
            for (std::size_t f = 0; f < files.size(); ++f) {
                if (files[f].GetFileName(0).starts_with(kIndexPrefix)) {
                    found.Add(files[f]);
                    ++recovery_count_;
                    none_yet = false;
                    has_index = true;
                    any = true;
                    break;
                }
            }
            if (!has_index && none_yet) {
                remove_folder(documents[d]);
            }
        }
        if (none_yet) {
            remove_folder(process_folder);
            remove_assets_of(process_folder);
        }
    }
    return any;
}

bool CQB_VemoAutosave::ReadIndex(CQB_VemoDocument& document, const CQB_FilePath& index_path) {
    CQB_XmlReader reader;
    if (!reader.Load(index_path)) {
        return false;
    }
    reading_folder_.SetPath(index_path.GetFolderText());
    return ReadIndexElement(xml_first_child_named(reader.GetRootElement(), "vemo_auto"), document);
}

bool CQB_VemoAutosave::ReadIndexElement(_xmlNode* element, CQB_VemoDocument& document) {
    if (element == nullptr) {
        return false;
    }
    document.DeleteAllPages();
    std::size_t entries = 0;
    for (_xmlNode* child = xml_first_element(element);
         child != nullptr && entries < kMaxIndexEntries; child = xml_next_element(child)) {
        if (!xml_is_element(child, "page") || !tarnix::core::xml_has_attribute(child, "f")) {
            continue;
        }
        ++entries;
        std::string name;
        if (!tarnix::core::xml_attribute(child, "f", name) || !is_page_file_name(name)) {
            continue;
        }
        CQB_FilePath path;
        path.SetInFolder(reading_folder_, CQB_WString::FromUtf8(name.c_str()).c_str());
        ReadPageFile(path, document);
    }
    return true;
}

bool CQB_VemoAutosave::ReadPageFile(const CQB_FilePath& path, CQB_VemoDocument& document) {
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    if (codec == nullptr) {
        return false;
    }
    CQB_XmlReader reader;
    _xmlNode* element =
        xml_first_child_named(tarnix::core::xml_load_root(reader, path), "vemo_auto_page");
    if (element == nullptr) {
        return false;
    }
    // The undo codec reads score lines as score lines.
    std::unique_ptr<tarnix::document::UndoProjectPass> pass =
        codec->StartReading(document, 0, nullptr);
    // The pictures of a crashed run lie in that run's assets folder.
    const CQB_FilePath document_folder(path.GetFolderText());
    pass->AcceptAssetsFolder(assets_of_run(CQB_FilePath(document_folder.GetFolderText())));
    return ReadPageElement(element, document, *pass);
}

bool CQB_VemoAutosave::ReadPageElement(_xmlNode* element, CQB_VemoDocument& document,
                                       tarnix::document::UndoProjectPass& pass) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "page")) {
            continue;
        }
        auto page = std::make_unique<CQB_VemoPage>(&document);
        if (!pass.ReadPage(*page, child)) {
            continue;
        }
        document.current_page = page.get();
        document.pages.push_back(std::move(page));
        ++g_change_counter;
        return true;
    }
    return false;
}

bool CQB_VemoAutosave::RecoverDocument(const CQB_FilePath& index_path) {
    const std::tm now = local_now();
    wchar_t stamp[64];
    std::swprintf(stamp, 64, L"%04d_%02d_%02d_%02d_%02d_%02d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    CQB_VemoAppFolders* folders = GetAppFolders();
    if (codec == nullptr || folders == nullptr) {
        return false;
    }
    auto document = std::make_unique<CQB_VemoDocument>();
    // The rebuilt document's own folder in this run goes with it.
    struct FolderGuard {
        CQB_VemoDocument& document;
        ~FolderGuard() { document.GetUndoManager().PurgeFiles(true); }
    } guard{*document};
    if (!ReadIndex(*document, index_path)) {
        return false;
    }
    const CQB_FilePath& recovery = folders->paths[CQB_VemoAppFolders::kRecovery];
    recovery.CreateFolder(false);
    CQB_FilePath target;
    if (!claim_project_path(recovery, stamp, target)) {
        return false;
    }
    if (!codec->SaveProject(target, *document)) {
        target.DeleteFile();
        return false;
    }
    recovered_path_ = target;
    if (manager_ != nullptr) {
        remove_recovered_folders(index_path, manager_->GetUndoRoot());
    }
    return true;
}
