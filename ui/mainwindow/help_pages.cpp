// The help pages' start page and its file address.
#include "ui/mainwindow/help_pages.h"

namespace tarnix::ui {
namespace {

CQB_FilePath start_page(const CQB_FilePath& program_folder, const std::wstring& folder_name) {
    CQB_FilePath folder;
    folder.SetInFolder(program_folder, folder_name.c_str());
    CQB_FilePath page;
    page.SetInFolder(folder, kHelpStartPage);
    return page;
}

}  // namespace

CQB_FilePath FindHelpStartPage(const CQB_FilePath& program_folder, const std::wstring& language) {
    if (program_folder.IsEmpty()) {
        return {};
    }
    if (!language.empty() && language != L"EN") {
        const CQB_FilePath own = start_page(program_folder, kHelpFolderName + (L" " + language));
        if (own.Exists()) {
            return own;
        }
    }
    const CQB_FilePath english = start_page(program_folder, kHelpFolderName);
    return english.Exists() ? english : CQB_FilePath();
}

std::wstring FileAddressOf(const std::string& utf8_path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring address = L"file://";
    for (const char c : utf8_path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            address.push_back(static_cast<wchar_t>(byte));
        } else {
            address.push_back(L'%');
            address.push_back(static_cast<wchar_t>(kHex[byte >> 4]));
            address.push_back(static_cast<wchar_t>(kHex[byte & 0xf]));
        }
    }
    return address;
}

}  // namespace tarnix::ui
