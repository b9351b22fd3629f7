// The hint pages the build installs beside the program: every page a cutter window, a value dialog
// or the Hints section asks for is there, in English for any language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/wstring.h"
#include "platform/sys/user_folders.h"

namespace tarnix::test {
namespace {

struct PageFolder {
    const wchar_t* folder;  // inside the installed hint folder
    std::vector<const wchar_t*> pages;
};

// Each window's folder and the pages its steps show.
const std::vector<PageFolder>& installed_pages() {
    static const std::vector<PageFolder> folders = {
        {L"hpgl/PrintCut", {L"intro", L"regmarkTL", L"regmarkTR", L"regmarkBL", L"regmarkBR"}},
        {L"zorvel/PrintCut_QRange",
         {L"intro", L"regmarkTL", L"regmarkTR", L"regmarkBL", L"regmarkBR"}},
        // The scan page's suffixes come in this order: "_bl", "_mach", "_loklik".
        {L"hpgl/PrintCutAuto",
         {L"intro", L"scan", L"scan_bl", L"scan_mach", L"scan_loklik", L"scan_bl_mach",
          L"scan_bl_loklik", L"scan_mach_loklik", L"scan_bl_mach_loklik", L"done"}},
        {L"pazzles/PrintCut", {L"intro", L"scan", L"done"}},
        {L"hpgl/Calibrate", {L"intro", L"moveblade", L"movelaser"}},
        {L"hpgl/CalibrateEdit", {L"intro", L"intro_gazelle", L"intro_knkforce"}},
        {L"hpgl/AutoMarkCalibrateEdit", {L"intro"}},
        {L"hpgl/SetOrigin", {L"intro"}},
        {L"hpgl/ReplaceTool", {L"intro_left", L"intro_right", L"add_tool"}},
        {L"hpgl/jog", {L"jog"}},
        {L"Hints",
         {L"index", L"select_objects", L"edit_shapes", L"drawing", L"add_text", L"zoom_in",
          L"zoom_out", L"hand_tool", L"transform_objects", L"weld", L"import", L"trace_image"}},
    };
    return folders;
}

// The hint folder as the built program finds it from its own folder.
class HintPages : public ::testing::Test {
protected:
    void SetUp() override { platform::set_program_folder(TARNIX_PROGRAM_DIR); }
    void TearDown() override { platform::set_program_folder(""); }

    static CQB_FilePath folder_of(const wchar_t* folder) {
        CQB_FilePath hints;
        GetInstalledHintFolder(hints);
        CQB_FilePath out;
        out.SetPath(hints.GetPath() + L"/" + folder);
        return out;
    }
};

TEST_F(HintPages, EveryPageAWindowShowsIsInstalled) {
    CQB_AppSettings english;
    english.lang_code.Set(L"");
    for (const PageFolder& f : installed_pages()) {
        const CQB_FilePath folder = folder_of(f.folder);
        for (const wchar_t* name : f.pages) {
            const std::string shown =
                CQB_WString(f.folder).ToUtf8StdString() + "/" + CQB_WString(name).ToUtf8StdString();
            CQB_FilePath page;
            GetLocalizedHintPagePath(english, name, folder, page);
            EXPECT_EQ(page.GetPath(), folder.GetPath() + L"/" + name + L".html") << shown;
            EXPECT_TRUE(page.Exists()) << shown;
        }
    }
}

TEST_F(HintPages, ALanguageWithoutItsOwnPagesGetsTheEnglishOnes) {
    CQB_AppSettings french;
    french.lang_code.Set(L"FR");
    for (const PageFolder& f : {installed_pages().front(), installed_pages().back()}) {
        const CQB_FilePath folder = folder_of(f.folder);
        for (const wchar_t* name : f.pages) {
            CQB_FilePath page;
            GetLocalizedHintPagePath(french, name, folder, page);
            EXPECT_EQ(page.GetPath(), folder.GetPath() + L"/" + name + L".html")
                << CQB_WString(name).ToUtf8StdString();
            EXPECT_TRUE(page.Exists()) << CQB_WString(name).ToUtf8StdString();
        }
    }
}

}  // namespace
}  // namespace tarnix::test
