// The language library: the language pack a language code names, read as data from the
// program's "Lang" folder, and the codes of the Language menu.
#pragma once

#include <string>

#include "resources/command_ids.h"

class CQB_WString;

// Loads the pack of the code in place of the current one, or drops the pack for "EN" and for any
// code that names none (the comparison is exact). False, with the pack loaded before kept, when
// the code's file cannot be read.
bool LoadLanguageLibrary(const CQB_WString& code);

namespace tarnix::ui {

// The pack file's name for the code ("VEMO5_FR.dll"); empty for a code that names none. Only
// these fixed names ever reach a path.
std::wstring LanguageLibraryFileName(const std::wstring& code);
// The path of the pack LoadLanguageLibrary loaded; empty when none is loaded.
std::wstring LoadedLanguageLibrary();

// The Language menu's items.
inline constexpr unsigned kLanguageDefaultItem = tarnix::cmd::kHelpLanguageDefault;
inline constexpr unsigned kLanguageEnglishItem = tarnix::cmd::kHelpLanguageEnglishEn;
inline constexpr unsigned kLanguageSpanishItem = tarnix::cmd::kHelpLanguageSpanishEs;
inline constexpr unsigned kLanguagePortugueseItem = tarnix::cmd::kHelpLanguagePortuguesePt;
// "Restart Required" and its text.
inline constexpr unsigned kRestartCaptionString = 801;
inline constexpr unsigned kRestartTextString = 802;

// The command "<Default>" stands for: English, Spanish or Portuguese when the locale's primary
// language is one of them ("es_AR.UTF-8" is Spanish), else "<Default>" itself.
unsigned DefaultLanguageCommand(const std::string& locale);
// The code of a Language menu command; "<Default>" goes through the locale first and gives the
// empty code when it stays itself. False for a command that is not a Language item.
bool LanguageCodeOfCommand(unsigned command, const std::string& locale, std::wstring& code);
// The locale that names the user's language: LC_ALL, LC_MESSAGES, then LANG.
std::string UserLocaleName();

}  // namespace tarnix::ui
