// Where the program's help pages are.
#pragma once

#include <string>

#include "core/files/file_path.h"

namespace tarnix::ui {

// The name of the help pages' folder in the program folder; a language's own pages add " " and
// its code.
inline constexpr const wchar_t* kHelpFolderName = L"Tarnix Help";
inline constexpr const wchar_t* kHelpStartPage = L"index.html";

// The start page of the help in `language` ("" and "EN" are English), the English pages when
// that language has none, or an empty path when no help is installed.
CQB_FilePath FindHelpStartPage(const CQB_FilePath& program_folder, const std::wstring& language);

}  // namespace tarnix::ui
