// CQB_FilePath's program, temporary, desktop, data and special folders; the language pack.
#include "core/files/program_folders.h"

#include <stdlib.h>

#include <mutex>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/string_table.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/user_folders.h"

namespace pf = tarnix::platform;

namespace {

std::mutex g_subfolder_mutex;
std::wstring g_subfolder;

std::wstring temp_folder_text() {
    std::wstring text = pf::utf8_to_wide(pf::xdg_base_folder(pf::XdgBase::kCache));
    if (text.empty()) {
        return text;
    }
    AppendBackslashW(text);
    text += kMakerFolderName;
    AppendBackslashW(text);
    return text;
}

std::wstring installed_data_folder() {
    const std::string program = pf::program_folder();
    return program.empty() ? std::wstring() : pf::utf8_to_wide(program + "/../share/tarnix2");
}

std::wstring documents_folder() {
    std::string folder = pf::xdg_user_folder("DOCUMENTS");
    if (folder.empty()) {
        const std::string home = pf::home_folder();
        folder = home.empty() ? std::string() : home + "/Documents";
    }
    // Asked for with creation, as the shell does.
    if (!folder.empty() && !pf::is_directory(folder) &&
        !pf::make_directory(folder, pf::kPrivateFolderMode)) {
        return {};
    }
    return pf::utf8_to_wide(folder);
}

std::wstring desktop_folder() {
    std::string folder = pf::xdg_user_folder("DESKTOP");
    if (folder.empty() || !pf::is_directory(folder)) {
        const std::string home = pf::home_folder();
        folder = home.empty() ? std::string() : home + "/Desktop";
    }
    return pf::is_directory(folder) ? pf::utf8_to_wide(folder) : std::wstring();
}

// `name` inside `folder`; a null name stands for the folder itself.
std::wstring child_path(std::wstring folder, const wchar_t* name) {
    AppendBackslashW(folder);
    return folder + (name != nullptr ? name : L"");
}

std::wstring data_folder() {
    return pf::utf8_to_wide(pf::xdg_base_folder(pf::XdgBase::kData));
}

}  // namespace

void AppendBackslashW(std::wstring& path) {
    if (path.empty() || path.back() != L'/') {
        path += L'/';
    }
}

std::wstring ProgramTempSubfolderName() {
    std::lock_guard lock(g_subfolder_mutex);
    return g_subfolder;
}

bool EnsureProgramTempFolder() {
    {
        std::lock_guard lock(g_subfolder_mutex);
        g_subfolder = kProgramTempSubfolder;
    }
    std::wstring text = temp_folder_text();
    if (text.empty()) {
        return false;
    }
    text += kProgramTempSubfolder;
    return pf::ensure_private_folder(pf::wide_to_utf8(text));
}

std::wstring MakePrivateRunFolder(const wchar_t* prefix) {
    const std::wstring folder = temp_folder_text();
    if (folder.empty() || !pf::ensure_private_folder(pf::wide_to_utf8(folder))) {
        return {};
    }
    std::string name = pf::wide_to_utf8(folder + (prefix != nullptr ? prefix : L"")) + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        return {};
    }
    return pf::utf8_to_wide(buffer.data());
}

bool CQB_FilePath::SetToExeFolder() {
    SetPath(pf::utf8_to_wide(pf::program_folder()));
    return true;
}

bool CQB_FilePath::SetInExeFolder(const wchar_t* name) {
    // Installed data files sit apart from the program file.
    std::wstring folder = installed_data_folder();
    if (folder.empty() || !pf::is_directory(pf::wide_to_utf8(folder))) {
        folder = pf::utf8_to_wide(pf::program_folder());
    }
    SetPath(child_path(std::move(folder), name));
    return true;
}

bool CQB_FilePath::SetToTempFolder() {
    SetPath(temp_folder_text());
    return true;
}

bool CQB_FilePath::SetInTempFolder(const wchar_t* name, bool in_program_subfolder) {
    std::wstring text = temp_folder_text();
    AppendBackslashW(text);
    const std::wstring subfolder = ProgramTempSubfolderName();
    if (in_program_subfolder && !subfolder.empty()) {
        text += subfolder;
        AppendBackslashW(text);
    }
    SetPath(child_path(std::move(text), name));
    return true;
}

bool CQB_FilePath::SetToDesktopFolder() {
    std::wstring folder = desktop_folder();
    SetPath(folder.empty() ? temp_folder_text() : folder);
    return true;
}

bool CQB_FilePath::SetInDesktopFolder(const wchar_t* name) {
    return SetInSpecialFolder(name, kCsidlDesktop, 0);
}

bool CQB_FilePath::SetInUserDataFolder() {
    std::wstring folder = data_folder();
    if (folder.empty()) {
        folder = pf::utf8_to_wide(pf::program_folder());
    }
    AppendBackslashW(folder);
    SetPath(folder + kMakerFolderName);
    return true;
}

bool CQB_FilePath::SetInSpecialFolder(const wchar_t* name, int folder_id, int mode) {
    std::wstring folder;
    switch (folder_id) {
        case kCsidlPersonal:
            folder = documents_folder();
            break;
        case kCsidlDesktop:
        case kCsidlDesktopDirectory:
            folder = desktop_folder();
            break;
        case kCsidlAppData:
        case kCsidlLocalAppData:
        case kCsidlCommonDocuments:
            folder = data_folder();
            break;
        case kCsidlCommonAppData:
            folder = mode == 2 ? data_folder() : installed_data_folder();
            break;
        default:
            break;
    }
    if (folder.empty()) {
        folder = temp_folder_text();
    }
    SetPath(child_path(std::move(folder), name));
    return true;
}

bool LoadResourceModule(const CQB_FilePath& path) {
    if (path.IsEmpty()) {
        return false;
    }
    return tarnix::core::load_language_pack(path.GetPathUtf8());
}

bool UnloadResourceModule() {
    tarnix::core::unload_language_pack();
    return true;
}
