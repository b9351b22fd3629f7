// Where the program's help pages are and how they are handed to the browser.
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
// The file address of an absolute path: every byte but the unreserved ones and '/' is
// percent-escaped, so the address holds no blank or control character.
std::wstring FileAddressOf(const std::string& utf8_path);

}  // namespace tarnix::ui
