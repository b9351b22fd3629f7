#include "ui/mainwindow/startup_steps.h"

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/system/debug_log.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"
#include "platform/win/clock.h"

namespace tarnix::ui {

namespace sys = tarnix::platform;

void StartupLogMarks::Reset() {
    if (log_ != nullptr) {
        start_ = sys::clock().now_ms();
    }
}

void StartupLogMarks::mark(bool reset) {
    if (log_ == nullptr) {
        return;
    }
    const std::uint64_t now = sys::clock().now_ms();
    const std::uint64_t elapsed = now - start_;
    if (reset) {
        start_ = now;
    }
    LogMessage(log_, "%f sec\n", static_cast<double>(static_cast<float>(elapsed) / 1000.0f));
}

namespace {

bool climbs(const std::wstring& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'/', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring part = text.substr(start, end - start);
        if (part == L".." || part == L".") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::wstring without_trailing_separator(std::wstring text) {
    while (text.size() > 1 && text.back() == L'/') {
        text.pop_back();
    }
    return text;
}

bool strictly_inside(const std::wstring& path, const CQB_FilePath& root) {
    const std::wstring base = without_trailing_separator(root.Text());
    if (base.size() < 2 || base.front() != L'/') {
        return false;
    }
    return path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
           path[base.size()] == L'/';
}

// Links are removed as links; only real folders are descended into.
bool delete_tree(const std::string& path) {
    if (sys::is_symlink(path) || !sys::is_directory(path)) {
        return sys::delete_file(path);
    }
    std::vector<std::string> names;
    sys::list_directory(path, names);
    bool all = true;
    for (const std::string& name : names) {
        all = delete_tree(path + "/" + name) && all;
    }
    return sys::remove_directory(path) && all;
}

}  // namespace

bool DeleteFolderRecursively(const CQB_FilePath& folder, const CQB_VemoAppFolders& roots) {
    const std::wstring path = without_trailing_separator(folder.Text());
    if (path.empty() || path.front() != L'/' || climbs(path)) {
        return false;
    }
    CQB_FilePath temp;
    temp.SetToTempFolder();
    const CQB_FilePath* candidates[] = {&roots.paths[CQB_VemoAppFolders::kUserFolder],
                                        &roots.paths[CQB_VemoAppFolders::kSharedDocuments],
                                        &roots.paths[CQB_VemoAppFolders::kEditionData], &temp};
    bool inside = false;
    for (const CQB_FilePath* root : candidates) {
        inside = inside || strictly_inside(path, *root);
    }
    if (!inside) {
        return false;
    }
    const std::string utf8 = CQB_FilePath(path).GetPathUtf8();
    if (!sys::path_exists(utf8)) {
        return true;
    }
    return delete_tree(utf8);
}

int MoveOldPresets(const CQB_FilePath& old_folder, const CQB_FilePath& presets, CQB_LogFile* log) {
    const std::string old_utf8 = old_folder.GetPathUtf8();
    if (old_folder.IsEmpty() || sys::is_symlink(old_utf8) || !sys::is_directory(old_utf8)) {
        return -1;
    }
    if (log != nullptr) {
        LogMessage(log, "moving old presets");
    }
    std::vector<std::string> names;
    sys::list_directory(old_utf8, names);
    int moved = 0;
    for (const std::string& name : names) {
        const std::string entry = old_utf8 + "/" + name;
        if (!sys::is_regular_file(entry) || sys::is_symlink(entry)) {
            continue;
        }
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot + 4 != name.size()) {
            continue;
        }
        if (!sys::equal_ignoring_ascii_case(std::string_view(name).substr(dot + 1), "xml")) {
            continue;
        }
        // A preset the user already has wins over the old copy, which then stays.
        if (sys::move_path(entry, presets.GetPathUtf8() + "/" + name, false, true)) {
            ++moved;
        }
    }
    if (moved > 0 && log != nullptr) {
        LogMessage(log, "Moved %d", moved);
    }
    names.clear();
    sys::list_directory(old_utf8, names);
    if (names.empty()) {
        sys::remove_directory(old_utf8);
    }
    return moved;
}

WindowLayoutChoice ChooseWindowLayout(std::int32_t current_workspace, std::size_t named_count) {
    WindowLayoutChoice choice;
    if (current_workspace == 0) {
        choice.kind = WindowLayoutKind::kBasic;
    } else if (current_workspace >= 100 &&
               static_cast<std::int64_t>(current_workspace) - 100 <
                   static_cast<std::int64_t>(named_count)) {
        choice.kind = WindowLayoutKind::kNamed;
        choice.named_index = static_cast<std::size_t>(current_workspace - 100);
    }
    return choice;
}

void ApplyRememberedOrientation(CQB_VemoDocument& document, const CQB_AppSettings& settings) {
    const std::int32_t orientation =
        settings.last_mat_orientation ? CQB_VemoDocument::kHorizontal : CQB_VemoDocument::kVertical;
    document.SetOrientation(orientation, false);
}

void RememberMatOf(const CQB_VemoDocument& document, CQB_AppSettings& settings) {
    settings.last_mat_xu = document.mat_width / 10;
    settings.last_mat_yu = document.mat_height / 10;
    settings.last_material_wu = document.material_width;
    settings.last_material_hu = document.material_height;
    settings.last_mat_orientation = document.orientation != CQB_VemoDocument::kVertical;
    if (document.units >= CQB_VemoDocument::kInches &&
        document.units <= CQB_VemoDocument::kCentimetres) {
        settings.last_mat_units = document.units;
    }
}

}  // namespace tarnix::ui
