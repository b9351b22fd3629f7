// The language library: which pack a language code loads, what a pack that cannot be read keeps,
// and the codes of the Language menu's items.
#include "ui/mainwindow/language_library.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/files/program_folders.h"
#include "core/text/string_table.h"
#include "core/text/wstring.h"
#include "tests/document/document_support.h"

namespace tarnix::test {
namespace {

std::wstring text_of_string(unsigned id) {
    std::wstring text;
    core::load_string(id, text);
    return text;
}

class LanguageLibrary : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        temp_.mkdir("prefix");
        temp_.mkdir("prefix/bin");
        temp_.mkdir("prefix/bin/Lang");
        // Packs hold 456 only; 457 always comes from the built-in table.
        temp_.write("prefix/bin/Lang/VEMO5_NO.dll", "456\tGjenopprett siste prosjekt\n");
        temp_.write("prefix/bin/Lang/VEMO5_ZH.dll", "456\t恢复上一个项目\n");
        // A pack a climbing code would reach if it ever became part of a path.
        temp_.write("prefix/bin/x", "456\tClimbed\n");
        temp_.write("prefix/bin/Lang/x", "456\tClimbed\n");
    }
    void TearDown() override {
        UnloadResourceModule();
        DocumentTest::TearDown();
    }
    std::wstring pack(const std::string& name) const { return temp_.wat("prefix/bin/Lang/" + name); }
};

TEST_F(LanguageLibrary, EachCodeLoadsItsPackOrDropsIt) {
    const std::wstring kBuiltIn = L"Recover Last Project";
    const std::wstring kNorwegian = L"Gjenopprett siste prosjekt";
    const std::wstring kChinese = L"恢复上一个项目";
    struct Case {
        const wchar_t* code;
        bool answer;
        std::string loaded;  // the pack file after the call; empty for none
        std::wstring text;   // string 456 after the call
    };
    // One run of choices: each case starts with what the one before left loaded.
    const Case cases[] = {
        {L"NO", true, "VEMO5_NO.dll", kNorwegian},
        {L"EN", true, "", kBuiltIn},
        {L"ZH", true, "VEMO5_ZH.dll", kChinese},
        {L"fr", true, "", kBuiltIn},
        {L"ZH-HANS", true, "VEMO5_ZH.dll", kChinese},
        {L"DE", false, "VEMO5_ZH.dll", kChinese},
        {L"ZH-HANT", false, "VEMO5_ZH.dll", kChinese},
        {L"../x", true, "", kBuiltIn},
        {L"NO", true, "VEMO5_NO.dll", kNorwegian},
        {L"", true, "", kBuiltIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code, c.code + std::wcslen(c.code)));
        EXPECT_EQ(LoadLanguageLibrary(CQB_WString(c.code)), c.answer);
        EXPECT_EQ(ui::LoadedLanguageLibrary(), c.loaded.empty() ? std::wstring() : pack(c.loaded));
        EXPECT_EQ(core::language_pack_loaded(), !c.loaded.empty());
        EXPECT_EQ(text_of_string(456), c.text);
        // A text the pack lacks is the built-in one.
        EXPECT_EQ(text_of_string(457).substr(0, 13), L"This software");
    }
}

TEST_F(LanguageLibrary, OnlyTheTablesCodesNameAFile) {
    const struct {
        const wchar_t* code;
        const wchar_t* file;
    } cases[] = {
        {L"FR", L"VEMO5_FR.dll"},      {L"DE", L"VEMO5_DE.dll"},
        {L"ES", L"VEMO5_ES.dll"},      {L"IT", L"VEMO5_IT.dll"},
        {L"JA", L"VEMO5_JA.dll"},      {L"NL", L"VEMO5_NL.dll"},
        {L"NO", L"VEMO5_NO.dll"},      {L"PT", L"VEMO5_PT.dll"},
        {L"RU", L"VEMO5_RU.dll"},      {L"ZH", L"VEMO5_ZH.dll"},
        {L"ZH-HANS", L"VEMO5_ZH.dll"}, {L"ZH-HANT", L"VEMO5_ZH_HANT.dll"},
        {L"EN", L""},                  {L"", L""},
        {L"fr", L""},                  {L"ZH_HANT", L""},
        {L"../x", L""},                {L"FR/../../x", L""},
        {L"SV", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::LanguageLibraryFileName(c.code), std::wstring(c.file)) << c.code;
    }
}

TEST_F(LanguageLibrary, TheMenuItemsGiveTheirCodes) {
    const struct {
        unsigned command;
        const char* locale;
        bool known;
        const wchar_t* code;
    } cases[] = {
        {33397, "de_DE.UTF-8", true, L"EN"},  {33529, "", true, L"ZH"},
        {33633, "", true, L"ZH-HANT"},        {33549, "", true, L"NL"},
        {33424, "", true, L"FR"},             {33425, "", true, L"DE"},
        {33626, "", true, L"IT"},             {33632, "", true, L"JA"},
        {33399, "", true, L"PT"},             {33644, "", true, L"RU"},
        {33398, "", true, L"ES"},
        // "<Default>" follows the user's language when it is one of three, else the empty code.
        {33400, "en_GB.UTF-8", true, L"EN"},  {33400, "es_AR", true, L"ES"},
        {33400, "pt_BR.UTF-8", true, L"PT"},  {33400, "fr_FR.UTF-8", true, L""},
        {33400, "C", true, L""},              {33400, "", true, L""},
        {33400, "english", true, L""},
        {57600, "en_GB.UTF-8", false, L""},   {0, "", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring code = L"unchanged";
        EXPECT_EQ(ui::LanguageCodeOfCommand(c.command, c.locale, code), c.known)
            << c.command << " " << c.locale;
        if (c.known) {
            EXPECT_EQ(code, std::wstring(c.code)) << c.command << " " << c.locale;
        }
    }
}

}  // namespace
}  // namespace tarnix::test
