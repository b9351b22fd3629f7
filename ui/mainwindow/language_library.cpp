// The language library and the Language menu's codes.
#include "ui/mainwindow/language_library.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/settings/startup.h"
#include "core/text/string_table.h"
#include "core/text/wstring.h"
#include "resources/command_ids.h"

namespace {

struct MenuLanguage {
    unsigned command;
    const wchar_t* code;
};

constexpr MenuLanguage kMenuLanguages[] = {
    {tarnix::cmd::kHelpLanguageEnglishEn, L"EN"},
    {tarnix::cmd::kHelpLanguageChineseSimplifiedZhHans, L"ZH"},
    {tarnix::cmd::kHelpLanguageChineseTraditionalZhHant, L"ZH-HANT"},
    {tarnix::cmd::kHelpLanguageDutchNl, L"NL"},
    {tarnix::cmd::kHelpLanguageFrenchFr, L"FR"},
    {tarnix::cmd::kHelpLanguageGermanDe, L"DE"},
    {tarnix::cmd::kHelpLanguageItalianIt, L"IT"},
    {tarnix::cmd::kHelpLanguageJapaneseJa, L"JA"},
    {tarnix::cmd::kHelpLanguagePortuguesePt, L"PT"},
    {tarnix::cmd::kHelpLanguageRussianRu, L"RU"},
    {tarnix::cmd::kHelpLanguageSpanishEs, L"ES"},
};

// The process-wide record of the loaded pack: its path, empty with none.
std::wstring& loaded_path() {
    static std::wstring path;
    return path;
}

void drop_library() {
    UnloadResourceModule();
    loaded_path().clear();
}

}  // namespace

bool LoadLanguageLibrary(const CQB_WString& code) {
    const std::wstring name =
        tarnix::ui::LanguageLibraryFileName(code.c_str() ? code.c_str() : L"");
    if (name.empty()) {
        drop_library();
        return true;
    }
    CQB_FilePath folder;
    folder.SetInExeFolder(L"Lang");
    CQB_FilePath path;
    path.SetInFolder(folder, name.c_str());
    if (!LoadResourceModule(path)) {
        return false;
    }
    loaded_path() = path.GetPath();
    return true;
}

namespace tarnix::ui {

std::wstring LanguageLibraryFileName(const std::wstring& code) {
    return LanguagePackFileName(code);
}

std::wstring LoadedLanguageLibrary() {
    return core::language_pack_loaded() ? loaded_path() : std::wstring();
}

unsigned DefaultLanguageCommand(const std::string& locale) {
    // The primary language is the locale's first part: "pt_BR.UTF-8" is Portuguese.
    const std::string_view primary =
        std::string_view(locale).substr(0, locale.find_first_of("_.@-"));
    if (primary == "en") {
        return kLanguageEnglishItem;
    }
    if (primary == "es") {
        return kLanguageSpanishItem;
    }
    if (primary == "pt") {
        return kLanguagePortugueseItem;
    }
    return kLanguageDefaultItem;
}

bool LanguageCodeOfCommand(unsigned command, const std::string& locale, std::wstring& code) {
    if (command == kLanguageDefaultItem) {
        command = DefaultLanguageCommand(locale);
        if (command == kLanguageDefaultItem) {
            code.clear();
            return true;
        }
    }
    for (const MenuLanguage& item : kMenuLanguages) {
        if (item.command == command) {
            code = item.code;
            return true;
        }
    }
    return false;
}

std::string UserLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace tarnix::ui
