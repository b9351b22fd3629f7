// Test helpers of the crash recovery: an ended process's id, the clock the recovered projects are
// named by, and the names a folder holds.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_manager.h"

namespace tarnix::test {

// The id of a process that has ended.
inline pid_t ended_process_id() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A document folder an ended run left behind: a one-page document's autosave, or an index no
// reader takes. False when the autosave could not be written.
inline bool write_recovery_record(const std::string& folder, bool readable) {
    std::filesystem::create_directories(folder);
    if (!readable) {
        std::ofstream(folder + "/_vemoauto_0") << "not an autosave";
        return true;
    }
    CQB_VemoDocument document;
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    document.current_page = document.pages.front().get();
    CQB_VemoAutosave& autosave = document.GetUndoManager().GetAutosave();
    if (!autosave.WriteIndex(document, CQB_VemoAutosave::kWriteAllPages)) {
        return false;
    }
    const std::filesystem::path written = autosave.GetIndexPath().GetPathUtf8();
    for (const auto& entry : std::filesystem::directory_iterator(written.parent_path())) {
        std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    }
    return true;
}

// 7 March 2025, 09:05:02: recovered projects are named "2025_03_07_09_05_02".
inline std::tm recovery_test_time() {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 2;
    return t;
}

// The names in the folder, sorted; none when it is missing.
inline std::vector<std::string> file_names_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tarnix::test
