// The recent-projects list: its match rules, its file form read and written, and the popup menu.
#include "ui/mainwindow/recent_projects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/cloud_drive.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::vector<std::wstring> paths_of(const CQB_VemoRecentProjects& list) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        out.push_back(list.At(i)->GetPath());
    }
    return out;
}

std::vector<std::wstring> items_of(const CQB_VemoRecentProjectsMenu& menu) {
    std::vector<std::wstring> out;
    const HMENU popup = menu.GetPopup()->GetHandle();
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        wchar_t text[512] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(popup, i), 5000u + static_cast<unsigned>(i));
        out.push_back(text);
    }
    return out;
}

CQB_FilePath local(const std::wstring& text) {
    return CQB_FilePath(text);
}

CQB_FilePath cloud(int kind, const std::wstring& text, const wchar_t* alias) {
    CQB_FilePath path(text);
    path.SetCloudKind(kind, alias);
    return path;
}

std::vector<std::wstring> project_names(int count) {
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(L"/p/P" + std::to_wstring(i) + L".plyx5");
    }
    return names;
}

// A File menu with the "Recent Projects" item where the resource has it.
class RecentMenu : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = CreatePopupMenu();
        for (int i = 0; i < 26; ++i) {
            const unsigned id = i == 23 ? CQB_VemoRecentProjectsMenu::kRecentProjectsItem
                                        : 40000u + static_cast<unsigned>(i);
            AppendMenuW(file_, MF_STRING, id, L"item");
        }
        ASSERT_TRUE(menu_.AttachToFileMenu(file_));
    }
    void TearDown() override {
        // The File menu takes the popup along; the menu object then finds it gone.
        DestroyMenu(file_);
    }
    void add_all(const std::vector<std::wstring>& names) {
        for (const std::wstring& name : names) {
            menu_.GetList().Add(local(name));
        }
        menu_.Rebuild();
    }

    HMENU file_;
    CQB_VemoRecentProjectsMenu menu_;
};

TEST_F(RecentMenu, ThePopupHangsOnTheRecentProjectsItem) {
    EXPECT_EQ(menu_.GetFirstCommand(), 5000);
    EXPECT_EQ(GetSubMenu(file_, 23), menu_.GetPopup()->GetHandle());
    MENUITEMINFOW info;
    info.fMask = MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(file_, 23, TRUE, &info));
    EXPECT_EQ(info.wID, CQB_VemoRecentProjectsMenu::kPopupItemId);
    EXPECT_EQ(GetMenuItemCount(file_), 26);
}

TEST_F(RecentMenu, AddKeepsOneEntryPerProjectNewestFirst) {
    struct Case {
        const char* name;
        std::vector<std::wstring> added;
        std::vector<std::wstring> shown;
    };
    const Case cases[] = {
        {"the same project twice", {L"/p/A.plyx5", L"/p/B.plyx5", L"/p/A.plyx5"},
         {L"/p/A.plyx5", L"/p/B.plyx5"}},
        // Two files on a case-sensitive file system.
        {"names differing in case", {L"/p/A.plyx5", L"/p/a.plyx5"},
         {L"/p/a.plyx5", L"/p/A.plyx5"}},
        {"one file by two spellings", {L"/p/A.plyx5", L"/p/./q/../A.plyx5"},
         {L"/p/./q/../A.plyx5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu_.GetList().Clear();
        add_all(c.added);
        EXPECT_EQ(items_of(menu_), c.shown);
    }
}

TEST_F(RecentMenu, CloudItemsMatchByKindAndCloudPathIgnoringCase) {
    CQB_VemoRecentProjects& list = menu_.GetList();
    list.Add(cloud(CQB_FilePath::kGoogleDrive, L"/tmp/a", L"Drive/Card.plyx5"));
    list.Add(cloud(CQB_FilePath::kGoogleDrive, L"/tmp/b", L"drive/card.PLYX5"));
    list.Add(cloud(CQB_FilePath::kDropbox, L"/tmp/c", L"drive/card.plyx5"));
    list.Add(local(L"drive/card.plyx5"));
    EXPECT_EQ(paths_of(list),
              (std::vector<std::wstring>{L"drive/card.plyx5", L"/tmp/c", L"/tmp/b"}));
}

TEST_F(RecentMenu, ElevenProjectsShowTheNewestTenAndTheFileKeepsThemNewestFirst) {
    const std::vector<std::wstring> names = project_names(11);
    add_all(names);
    const std::vector<std::wstring> shown = items_of(menu_);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), names[10]);
    EXPECT_EQ(shown.back(), names[1]);
    // The close copies the menu's list into the settings list, whose save writes the file.
    CQB_VemoRecentProjects stored;
    stored.Assign(menu_.GetList());
    EXPECT_EQ(stored.size(), 11u);
    EXPECT_EQ(stored.At(10)->GetPath(), names[10]);
    TempFolder dir;
    const CQB_FilePath file(dir.wat("RecentProjects.dat"));
    ASSERT_TRUE(stored.SaveXmlTo(file));
    const std::string text = dir.read("RecentProjects.dat");
    std::size_t from = 0;
    for (int i = 11; i >= 2; --i) {
        const std::string attribute = "path=\"/p/P" + std::to_string(i) + ".plyx5\"";
        const std::size_t at = text.find(attribute, from);
        ASSERT_NE(at, std::string::npos) << attribute;
        from = at;
    }
    EXPECT_EQ(text.find("/p/P1.plyx5\""), std::string::npos);
    // Read back, the list is the settings list again: newest last.
    CQB_VemoRecentProjects read;
    ASSERT_TRUE(read.LoadXmlFrom(file));
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(read.At(9)->GetPath(), names[10]);
    EXPECT_EQ(read.At(0)->GetPath(), names[1]);
}

TEST_F(RecentMenu, CommandsOutsideThePopupDoNothing) {
    add_all(project_names(10));
    for (const int command : {4999, 5000 + 10, 5000 + 12, 0}) {
        EXPECT_EQ(menu_.GetByCommand(command), nullptr) << command;
        menu_.RemoveByCommand(command);
        EXPECT_EQ(menu_.GetList().size(), 10u) << command;
    }
    ASSERT_NE(menu_.GetByCommand(5002), nullptr);
    EXPECT_EQ(menu_.GetByCommand(5002)->GetPath(), L"/p/P8.plyx5");
}

TEST_F(RecentMenu, RemovingAnEntryRebuildsThePopup) {
    add_all(project_names(3));
    menu_.RemoveByCommand(5001);
    EXPECT_EQ(items_of(menu_), (std::vector<std::wstring>{L"/p/P3.plyx5", L"/p/P1.plyx5"}));
}

TEST_F(RecentMenu, AClearedListEmptiesThePopupAndWritesAnEmptyElement) {
    add_all(project_names(3));
    CQB_VemoRecentProjects stored;
    stored.Assign(menu_.GetList());
    stored.Clear();
    menu_.GetList().Assign(stored);
    menu_.Rebuild();
    EXPECT_TRUE(items_of(menu_).empty());
    TempFolder dir;
    ASSERT_TRUE(stored.SaveXmlTo(CQB_FilePath(dir.wat("r.dat"))));
    EXPECT_EQ(dir.read("r.dat"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n<recent_projects>\n</recent_projects>\n"
              "\n</xml>\n");
}

TEST(RecentProjectsFile, EntriesAreReadOnlyInsideTheWrapperAndTheirListElement) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::wstring> paths;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"the list as the root",
         "<recent_projects><recent path=\"/p/A.plyx5\" t=\"l\" /></recent_projects>", {}, {}},
        {"a gd entry without cp", "<xml><recent_projects><recent path=\"/p/G.plyx5\" t=\"gd\" "
         "id=\"x\" rv=\"3\" /></recent_projects></xml>", {L"/p/G.plyx5"}, {0}},
        {"a gd entry with cp", "<xml><recent_projects><recent path=\"/p/G.plyx5\" t=\"gd\" "
         "cp=\"D/G\" /></recent_projects></xml>", {L"/p/G.plyx5"}, {2}},
        {"unknown kind and elements", "<w><other><recent path=\"/x\" /></other><recent_projects>"
         "<item path=\"/y\" /><recent path=\"/z\" t=\"L\" q=\"1\" /></recent_projects></w>",
         {L"/z"}, {0}},
        {"no path", "<w><recent_projects><recent t=\"l\" /></recent_projects></w>", {L""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_VemoRecentProjects list;
        ASSERT_TRUE(list.LoadXmlMemory(c.file.data(), c.file.size()));
        EXPECT_EQ(paths_of(list), c.paths);
        for (std::size_t i = 0; i < c.kinds.size() && i < list.size(); ++i) {
            EXPECT_EQ(list.At(i)->GetKind(), c.kinds[i]);
        }
    }
}

TEST(RecentProjectsFile, ABadFileLoadsNothingAndKeepsTheList) {
    const std::string long_path(CQB_VemoRecentProjects::kMaxTextBytes + 1, 'a');
    struct Case {
        const char* name;
        std::string file;
        bool loads;
    };
    const Case cases[] = {
        {"not XML", "<xml><recent_projects><recent path=\"/x\"", false},
        {"empty", "", false},
        {"a DTD", "<!DOCTYPE x [<!ENTITY e \"/x\">]><x><recent_projects><recent path=\"&e;\"/>"
                  "</recent_projects></x>", false},
        {"an overlong path", "<x><recent_projects><recent path=\"/" + long_path +
                             "\" /></recent_projects></x>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_VemoRecentProjects list;
        list.Add(local(L"/p/kept.plyx5"));
        EXPECT_EQ(list.LoadXmlMemory(c.file.data(), c.file.size()), c.loads);
        EXPECT_EQ(paths_of(list), std::vector<std::wstring>{L"/p/kept.plyx5"});
    }
    TempFolder dir;
    CQB_VemoRecentProjects list;
    EXPECT_FALSE(list.LoadXmlFrom(CQB_FilePath(dir.wat("missing.dat"))));
    EXPECT_EQ(list.size(), 0u);
}

TEST(RecentProjectsFile, AFileOfManyEntriesIsCutShort) {
    std::string file = "<x><recent_projects>";
    for (std::size_t i = 0; i < CQB_VemoRecentProjects::kMaxFileEntries + 50; ++i) {
        file += "<recent path=\"/p/" + std::to_string(i) + "\" />";
    }
    file += "</recent_projects></x>";
    CQB_VemoRecentProjects list;
    ASSERT_TRUE(list.LoadXmlMemory(file.data(), file.size()));
    EXPECT_EQ(list.size(), CQB_VemoRecentProjects::kMaxFileEntries);
}

TEST(RecentProjectsFile, EscapedTextsAndCloudDataComeBackEqual) {
    ASSERT_TOOL("xmllint", "libxml2-utils");
    CQB_VemoRecentProjects stored;
    stored.Add(local(L"/p/R&D <\"Zürich\"> 'ĳ' 日本.plyx5"));
    CQB_FilePath drive = cloud(CQB_FilePath::kGoogleDrive, L"/tmp/g.plyx5", L"My Drive/A&B");
    drive.GetGoogleDriveData()->SetId(CQB_WString(L"id<1>"));
    drive.GetGoogleDriveData()->SetMt(CQB_WString(L"2026-12-15"));
    drive.GetGoogleDriveData()->SetRevision(42);
    stored.Add(drive);
    CQB_FilePath box = cloud(CQB_FilePath::kDropbox, L"/tmp/d.plyx5", L"/Apps/d.plyx5");
    box.GetDropBoxData()->SetRevision(CQB_WString(L"r9"));
    stored.Add(box);
    CQB_FilePath one = cloud(CQB_FilePath::kOneDrive, L"/tmp/o.plyx5", L"o.plyx5");
    stored.Add(one);
    CQB_FilePath provided(L"/tmp/u.plyx5");
    const std::uint8_t bytes[] = {0, 1, 2, 250, 255};
    provided.SetByteBlock(bytes, sizeof bytes);
    provided.SetAlias(L"Files/u.plyx5");
    stored.Add(provided);
    TempFolder dir;
    const CQB_FilePath file(dir.wat("RecentProjects.dat"));
    ASSERT_TRUE(stored.SaveXmlTo(file));
    int status = -1;
    const std::string lint = command_output("xmllint --noout '" + dir.at("RecentProjects.dat") +
                                            "' 2>&1", &status);
    EXPECT_EQ(status, 0) << lint;

    CQB_VemoRecentProjects read;
    ASSERT_TRUE(read.LoadXmlFrom(file));
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const CQB_FilePath& a = *stored.At(i);
        const CQB_FilePath& b = *read.At(i);
        EXPECT_EQ(b.GetPath(), a.GetPath());
        EXPECT_EQ(b.GetKind(), a.GetKind());
        EXPECT_EQ(b.GetAlias() ? b.GetAlias()->GetPath() : L"-",
                  a.GetAlias() ? a.GetAlias()->GetPath() : L"-");
    }
    const CQB_GoogleDriveFileData* g = read.At(3)->GetGoogleDriveData();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::wstring(g->GetId()->c_str()), L"id<1>");
    EXPECT_EQ(std::wstring(g->GetMt()->c_str()), L"2026-12-15");
    EXPECT_EQ(g->GetRevision(), 42u);
    ASSERT_NE(read.At(2)->GetDropBoxData(), nullptr);
    EXPECT_EQ(std::wstring(read.At(2)->GetDropBoxData()->GetRevision()->c_str()), L"r9");
    const CQB_FileByteBlock* block = read.At(0)->GetByteBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size, sizeof bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(block->data.get(), block->data.get() + block->size),
              std::vector<std::uint8_t>(bytes, bytes + sizeof bytes));
}

TEST(RecentProjects, RemoveMissingFilesDropsGoneLocalFilesAndKeepsCloudItems) {
    TempFolder dir;
    dir.write("here.plyx5", "x");
    CQB_VemoRecentProjects list;
    list.Add(local(dir.wat("here.plyx5")));
    list.Add(local(dir.wat("gone.plyx5")));
    list.Add(cloud(CQB_FilePath::kOneDrive, dir.wat("not-downloaded.plyx5"), L"o/x.plyx5"));
    list.Add(local(L""));
    list.RemoveMissingFiles();
    EXPECT_EQ(paths_of(list), (std::vector<std::wstring>{dir.wat("not-downloaded.plyx5"),
                                                         dir.wat("here.plyx5")}));
}

TEST(RecentProjects, AssignReversesAndTakesTheLimit) {
    CQB_VemoRecentProjects a;
    for (const std::wstring& name : project_names(3)) {
        a.Add(local(name));
    }
    a.SetLimit(2);
    CQB_VemoRecentProjects b;
    b.Assign(a);
    EXPECT_EQ(b.GetLimit(), 2);
    // Only the first two entries are searched, so the copy may hold more than its limit.
    EXPECT_EQ(paths_of(b), (std::vector<std::wstring>{L"/p/P1.plyx5", L"/p/P2.plyx5",
                                                      L"/p/P3.plyx5"}));
    EXPECT_FALSE(b.RemoveAt(-1));
    EXPECT_FALSE(b.RemoveAt(3));
    EXPECT_TRUE(b.RemoveAt(1));
    b.Clear();
    EXPECT_EQ(b.GetLimit(), 10);
    EXPECT_EQ(b.size(), 0u);
}

}  // namespace
}  // namespace tarnix::test
