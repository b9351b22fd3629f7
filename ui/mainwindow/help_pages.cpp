// The help pages' start page.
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

}  // namespace tarnix::ui
