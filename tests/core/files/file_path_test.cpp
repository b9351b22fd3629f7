// Tests of CQB_FilePath: path texts, relative paths and file operations in a temp folder.
#include "core/files/file_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/files/cloud_drive.h"
#include "core/files/file_names.h"
#include "core/text/wstring.h"
#include "platform/sys/last_error.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

std::set<std::wstring> names_of(const CQB_FilePathList& list) {
    std::set<std::wstring> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        names.insert(list[i].GetFileName());
    }
    return names;
}

TEST(FilePathText, SameAndDifferentPaths) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    const Case cases[] = {
        {L"/Data/", L"/Data", true},
        {L"/Data//", L"/Data", false},
        {L"/Data", L"/data", false},  // case-sensitive file system
        {L"", L"", true},
        {L"/a/b.txt", L"/a/b.txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_FilePath(c.a).IsSamePath(CQB_FilePath(c.b)), c.same) << c.a << " " << c.b;
        EXPECT_EQ(CQB_FilePath(c.a).IsDifferentPath(CQB_FilePath(c.b)), !c.same);
    }
}

TEST(FilePathText, PartsOfThePath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* folder_sep;
        const wchar_t* name;
        const wchar_t* stem;
        const wchar_t* extension;
        bool has_dot;
    };
    const Case cases[] = {
        {L"/work/p.txt", L"/work", L"/work/", L"p.txt", L"p", L"txt", true},
        {L"/work/archive.tar.gz", L"/work", L"/work/", L"archive.tar.gz", L"archive.tar", L"gz",
         true},
        {L"/my.designs/readme", L"/my.designs", L"/my.designs/", L"readme", L"readme", L"", false},
        {L"/work/name.", L"/work", L"/work/", L"name.", L"name", L"", true},
        {L"/top", L"/", L"/", L"top", L"top", L"", false},
        {L"/", L"", L"", L"", L"", L"", false},
        {L"", L"", L"", L"", L"", L"", false},
    };
    for (const Case& c : cases) {
        const CQB_FilePath p(c.path);
        EXPECT_EQ(p.GetFolderText(), c.folder) << c.path;
        EXPECT_EQ(p.GetFolderText(CQB_FilePath::kWithSeparator), c.folder_sep) << c.path;
        EXPECT_EQ(p.GetFileName(), c.name) << c.path;
        EXPECT_EQ(p.GetFileName(CQB_FilePath::kNoExtension), c.stem) << c.path;
        EXPECT_EQ(p.GetExtension(), c.extension) << c.path;
        CQB_WString ext(L"x");
        EXPECT_EQ(p.GetExtensionTo(ext), c.has_dot) << c.path;
        EXPECT_STREQ(ext.c_str(), c.extension);
    }
}

TEST(FilePathText, ChangingNamesAndExtensions) {
    CQB_FilePath p(L"/work/a.svg");
    p.ChangeExtension(L"png");
    EXPECT_EQ(p.GetPath(), L"/work/a.png");
    p.ChangeExtension(L".tx6");
    EXPECT_EQ(p.GetPath(), L"/work/a.tx6");
    CQB_FilePath dotted(L"/my.folder/plain");
    dotted.ChangeExtension(L"svg");
    EXPECT_EQ(dotted.GetPath(), L"/my.folder/plain.svg");
    CQB_FilePath empty;
    empty.ChangeExtension(L"svg");
    EXPECT_EQ(empty.GetPath(), L"");
    CQB_FilePath long_ext(L"/a/b");
    long_ext.ChangeExtension(std::wstring(40, L'e').c_str());
    EXPECT_EQ(long_ext.GetExtension().size(), 30u);

    p.SetFileName(L"heart.svg");
    EXPECT_EQ(p.GetPath(), L"/work/heart.svg");
    empty.SetFileName(L"only.svg");
    EXPECT_EQ(empty.GetPath(), L"only.svg");
    CQB_FilePath bare(L"bare.svg");
    bare.SetFileName(L"other.svg");
    EXPECT_EQ(bare.GetPath(), L"other.svg");

    p.SetFolderAndName(L"/lib", L"x.svg");
    EXPECT_EQ(p.GetPath(), L"/lib/x.svg");
    p.SetFolderAndName(L"/lib/", L"y.svg");
    EXPECT_EQ(p.GetPath(), L"/lib/y.svg");
    p.SetInFolder(CQB_FilePath(L"/other"), L"z.svg");
    EXPECT_EQ(p.GetPath(), L"/other/z.svg");
}

TEST(FilePathText, CloudKindsAndNames) {
    CQB_FilePath p(L"/cache/3f2a.tmp");
    EXPECT_EQ(p.GetKind(), CQB_FilePath::kLocal);
    p.SetCloudKind(CQB_FilePath::kDropbox, L"/Apps/Designs/heart.svg");
    EXPECT_EQ(p.GetKind(), CQB_FilePath::kDropbox);
    EXPECT_EQ(p.GetFileName(CQB_FilePath::kCloudName), L"heart.svg");
    EXPECT_EQ(p.GetFileName(0), L"3f2a.tmp");
    p.SetCloudKind(CQB_FilePath::kGoogleDrive, nullptr);
    EXPECT_EQ(p.GetKind(), CQB_FilePath::kGoogleDrive);
    EXPECT_EQ(p.GetDropBoxData(), nullptr);
    EXPECT_EQ(p.GetAlias(), nullptr);
    p.SetCloudKind(CQB_FilePath::kLocal, L"/ignored");
    EXPECT_EQ(p.GetKind(), CQB_FilePath::kLocal);
    EXPECT_EQ(p.GetAlias(), nullptr);

    CQB_FilePath memory(L"");
    memory.SetCloudKind(CQB_FilePath::kOneDrive, L"/Docs/star.tx6");
    const std::uint8_t bytes[] = {1, 2, 3};
    memory.SetByteBlock(bytes, 3);
    EXPECT_EQ(memory.GetKind(), CQB_FilePath::kByteBlock);
    EXPECT_EQ(memory.GetFileName(0), L"star.tx6");
}

TEST(FilePathText, AssignCopiesEveryMember) {
    CQB_FilePath source(L"/cache/item");
    source.SetCloudKind(CQB_FilePath::kGoogleDrive, L"/Drive/a.svg");
    source.GetGoogleDriveData()->SetRevision(7);
    source.SetDisplayText(L"a (Drive)");
    const std::uint8_t bytes[] = {9, 8};
    source.SetByteBlock(bytes, 2);

    CQB_FilePath target(L"/other");
    target.SetCloudKind(CQB_FilePath::kDropbox, L"/Apps/b.svg");
    target.Assign(source);
    EXPECT_EQ(target.GetPath(), L"/cache/item");
    EXPECT_EQ(target.GetDropBoxData(), nullptr);
    ASSERT_NE(target.GetGoogleDriveData(), nullptr);
    EXPECT_EQ(target.GetGoogleDriveData()->GetRevision(), 7u);
    ASSERT_NE(target.GetAlias(), nullptr);
    EXPECT_EQ(target.GetAlias()->GetPath(), L"/Drive/a.svg");
    ASSERT_NE(target.GetDisplayText(), nullptr);
    EXPECT_STREQ(target.GetDisplayText()->c_str(), L"a (Drive)");
    ASSERT_TRUE(target.HasByteBlock());
    EXPECT_EQ(target.GetByteBlock()->size, 2u);
    EXPECT_NE(target.GetByteBlock()->data.get(), source.GetByteBlock()->data.get());
    const CQB_FilePath copy(target);
    EXPECT_EQ(copy.GetKind(), CQB_FilePath::kByteBlock);
}

TEST(FilePathRelative, ResolveAgainstBaseFile) {
    TempFolder tmp;
    tmp.mkdir("designs");
    const std::wstring base = tmp.wpath();
    struct Case {
        const wchar_t* relative;
        std::wstring base;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"..\\images\\a.png", base + L"/designs/p.txt", base + L"/images/a.png"},
        {L"../images/a.png", base + L"/designs/p.txt", base + L"/images/a.png"},
        {L"sub\\.\\b.svg", base + L"/designs", base + L"/designs/sub/b.svg"},
        {L"./c.svg", base + L"/designs/", base + L"/designs/c.svg"},
        {L"a//b.svg", L"/x/p.txt", L"/x/a/b.svg"},
        {L"../../../../etc/x", L"/x/y/p.txt", L"/etc/x"},
        {L"..", L"/p.txt", L"/"},
        {L"/abs/p.svg", L"/x/p.txt", L"/abs/p.svg"},
        {L"C:\\abs\\p.svg", L"/x/p.txt", L"C:\\abs\\p.svg"},
        {L"", L"/x/p.txt", L""},
        {L"../a.svg", L"p.txt", L"a.svg"},
        {L"a.svg", L"/x/../y/./p.txt", L"/y/a.svg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_FilePath(c.relative).ResolveRelativePath(CQB_FilePath(c.base)), c.expected)
            << c.relative;
    }
}

TEST(FilePathRelative, RelativePathOfTarget) {
    TempFolder tmp;
    tmp.mkdir("a/b");
    const std::wstring base = tmp.wpath();
    struct Case {
        std::wstring from;
        std::wstring to;
        std::wstring expected;
    };
    const Case cases[] = {
        {base + L"/a/b", base + L"/a/b/c.svg", L"./c.svg"},        // an existing folder
        {base + L"/a/p.txt", base + L"/a/b/c.svg", L"./b/c.svg"},  // a file
        {base + L"/a/b/p.txt", base + L"/x/c.svg", L"../../x/c.svg"},
        {L"relative/p.txt", L"/x/c.svg", L"/x/c.svg"},
    };
    for (const Case& c : cases) {
        const std::wstring relative = CQB_FilePath(c.from).GetRelativePathOf(CQB_FilePath(c.to));
        EXPECT_EQ(relative, c.expected) << c.from;
        if (c.expected[0] == L'.') {
            EXPECT_EQ(CQB_FilePath(relative).ResolveRelativePath(CQB_FilePath(c.from)), c.to);
        }
    }
}

TEST(FilePathFiles, CreateWriteReadDelete) {
    TempFolder tmp;
    const CQB_FilePath file(tmp.wat("a.bin"));
    EXPECT_FALSE(file.Exists());
    const char data[] = "line\nnext";
    ASSERT_TRUE(file.WriteFile(data, 9, false));
    EXPECT_EQ(tmp.read("a.bin"), "line\nnext");  // binary: no CR added
    struct stat st;
    ASSERT_EQ(::stat(tmp.at("a.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u | (st.st_mode & 0044));  // never group or world writable

    EXPECT_FALSE(file.CreateEmptyFile(nullptr, false));
    EXPECT_EQ(tarnix::platform::last_file_error(), static_cast<std::uint32_t>(EEXIST));
    EXPECT_EQ(tmp.read("a.bin"), "line\nnext");
    EXPECT_FALSE(file.WriteFile("x", 1, false));
    CQB_FileCreateOptions grant;
    grant.grant_users = 1;
    EXPECT_TRUE(file.CreateEmptyFile(&grant, true));
    EXPECT_EQ(tmp.read("a.bin"), "");

    std::uint32_t size = 99;
    EXPECT_EQ(file.ReadFile(size), nullptr);  // empty reads as missing
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(file.WriteFile("abc", 3, true));
    auto bytes = file.ReadFile(size);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(bytes[2], 'c');

    tmp.mkdir("folder");
    EXPECT_FALSE(CQB_FilePath(tmp.wat("folder")).CreateEmptyFile(nullptr, true));
    EXPECT_TRUE(file.DeleteFile());
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(file.DeleteFile());  // nothing there counts as deleted
    EXPECT_TRUE(CQB_FilePath().DeleteFile());
    EXPECT_EQ(CQB_FilePath().ReadFile(size), nullptr);
}

TEST(FilePathFiles, Folders) {
    TempFolder tmp;
    const CQB_FilePath folder(tmp.wat("new"));
    EXPECT_TRUE(folder.CreateFolder());
    EXPECT_TRUE(folder.CreateFolder());  // existing counts as created
    const CQB_FilePath secret(tmp.wat("secret"));
    EXPECT_TRUE(secret.CreateFolder(true));
    struct stat st;
    ASSERT_EQ(::stat(tmp.at("secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(CQB_FilePath(tmp.wat("no/parents")).CreateFolder());
    tmp.write("new/f.txt", "x");
    EXPECT_FALSE(folder.RemoveFolder());
    EXPECT_TRUE(folder.DeleteFolderContents(false));
    EXPECT_TRUE(folder.RemoveFolder());
    EXPECT_FALSE(folder.Exists());
}

TEST(FilePathFiles, ListFolderSkipsDotNames) {
    TempFolder tmp;
    tmp.mkdir("list/.git/objects");
    tmp.mkdir("list/b");
    tmp.write("list/a.txt", "a");
    tmp.write("list/.hidden", "h");
    CQB_FilePathList list;
    ASSERT_TRUE(CQB_FilePath(tmp.wat("list")).ListFolder(list));
    EXPECT_EQ(names_of(list), (std::set<std::wstring>{L"a.txt", L"b"}));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].GetFolderText(), tmp.wat("list"));
    }
    CQB_FilePathList none;
    EXPECT_FALSE(CQB_FilePath(tmp.wat("missing")).ListFolder(none));
    EXPECT_FALSE(CQB_FilePath().ListFolder(none));
    EXPECT_TRUE(none.empty());

    // A shortcut lists its target's entries.
    CQB_FilePath link(tmp.wat("shortcut"));
    ASSERT_TRUE(CQB_FilePath(tmp.wat("list")).CreateShortcut(link));
    CQB_FilePathList through_link;
    ASSERT_TRUE(link.ListFolder(through_link));
    EXPECT_EQ(names_of(through_link), (std::set<std::wstring>{L"a.txt", L"b"}));
}

TEST(FilePathFiles, DeleteFolderContents) {
    for (const bool recurse : {false, true}) {
        TempFolder tmp;
        tmp.mkdir("f/sub/deeper");
        tmp.mkdir("outside");
        tmp.write("outside/keep.txt", "k");
        tmp.write("f/a.txt", "a");
        tmp.write("f/sub/b.txt", "b");
        tmp.write("f/sub/deeper/c.txt", "c");
        CQB_FilePath link(tmp.wat("f/link"));
        ASSERT_TRUE(CQB_FilePath(tmp.wat("outside")).CreateShortcut(link));
        EXPECT_TRUE(CQB_FilePath(tmp.wat("f")).DeleteFolderContents(recurse));
        EXPECT_FALSE(tmp.exists("f/a.txt"));
        EXPECT_FALSE(tmp.exists("f/link.lnk"));
        EXPECT_TRUE(tmp.exists("outside/keep.txt"));  // never through a link
        EXPECT_EQ(tmp.exists("f/sub/deeper/c.txt"), !recurse);
        EXPECT_EQ(tmp.exists("f/sub"), !recurse);
        EXPECT_TRUE(tmp.exists("f"));
    }
    EXPECT_FALSE(CQB_FilePath(L"").DeleteFolderContents(true));
}

TEST(FilePathFiles, MoveRespectsTheReplaceFlag) {
    TempFolder tmp;
    tmp.mkdir("into");
    tmp.write("into/a.txt", "old");
    tmp.write("a.txt", "new");
    CQB_FilePath item(tmp.wat("a.txt"));
    EXPECT_FALSE(item.Move(CQB_FilePath(tmp.wat("into")), false));
    EXPECT_EQ(item.GetPath(), tmp.wat("a.txt"));
    EXPECT_EQ(tmp.read("into/a.txt"), "old");
    EXPECT_FALSE(item.Move(CQB_FilePath(tmp.wat("into/a.txt")), false));
    EXPECT_TRUE(item.Move(CQB_FilePath(tmp.wat("into")), true));
    EXPECT_EQ(item.GetPath(), tmp.wat("into/a.txt"));
    EXPECT_EQ(tmp.read("into/a.txt"), "new");
    EXPECT_FALSE(tmp.exists("a.txt"));
    EXPECT_TRUE(item.Move(CQB_FilePath(tmp.wat("b.txt")), false));
    EXPECT_EQ(tmp.read("b.txt"), "new");
    CQB_FilePath missing(tmp.wat("nothing"));
    EXPECT_FALSE(missing.Move(CQB_FilePath(tmp.wat("x")), true));
}

// The names in a folder, sorted.
std::vector<std::string> moved_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilePathFiles, MoveAcrossFileSystemsPlacesOnlyWholeFiles) {
    TempFolder tmp;
    struct stat here {}, there {};
    if (::stat(tmp.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system to move across";
    }
    char pattern[] = "/dev/shm/tarnix-move-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string other = pattern;
    const auto wide = [](const std::string& text) {
        return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
    };
    tmp.write("a.txt", "new");
    CQB_FilePath item(tmp.wat("a.txt"));
    ASSERT_TRUE(item.Move(wide(other + "/a.txt"), false));
    EXPECT_EQ(item.GetPathUtf8(), other + "/a.txt");
    EXPECT_FALSE(tmp.exists("a.txt"));
    EXPECT_EQ(moved_names(other), std::vector<std::string>{"a.txt"}) << "no copy left aside";

    tmp.write("b.txt", "second");
    CQB_FilePath second(tmp.wat("b.txt"));
    EXPECT_FALSE(second.Move(wide(other + "/a.txt"), false));
    EXPECT_TRUE(tmp.exists("b.txt"));
    EXPECT_TRUE(second.Move(wide(other + "/a.txt"), true));
    EXPECT_FALSE(tmp.exists("b.txt"));
    EXPECT_EQ(moved_names(other), std::vector<std::string>{"a.txt"});

    tmp.mkdir("tree");
    tmp.mkdir("tree/inner");
    tmp.write("tree/inner/c.txt", "c");
    CQB_FilePath tree(tmp.wat("tree"));
    ASSERT_TRUE(tree.Move(wide(other + "/tree"), false));
    EXPECT_FALSE(tmp.exists("tree"));
    EXPECT_EQ(moved_names(other + "/tree/inner"), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(moved_names(other), (std::vector<std::string>{"a.txt", "tree"}));
    {
        std::ifstream in(other + "/a.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "second");
    }
    std::filesystem::remove_all(other);
}

TEST(FilePathFiles, RenameAndCopy) {
    TempFolder tmp;
    tmp.write("a.txt", "A");
    tmp.write("taken.txt", "T");
    CQB_FilePath item(tmp.wat("a.txt"));
    EXPECT_FALSE(item.Rename(L"taken.txt"));
    EXPECT_FALSE(item.Rename(L"../escape.txt"));
    EXPECT_EQ(item.GetPath(), tmp.wat("a.txt"));
    EXPECT_TRUE(item.Rename(L"b.txt"));
    EXPECT_EQ(item.GetPath(), tmp.wat("b.txt"));

    tmp.mkdir("dest");
    CQB_FilePath out;
    EXPECT_TRUE(item.Copy(CQB_FilePath(tmp.wat("dest")), nullptr, false, &out));
    EXPECT_EQ(out.GetPath(), tmp.wat("dest/b.txt"));
    EXPECT_FALSE(item.Copy(CQB_FilePath(tmp.wat("dest")), nullptr, false, nullptr));
    tmp.write("b.txt", "B2");
    EXPECT_TRUE(item.Copy(CQB_FilePath(tmp.wat("dest")), nullptr, true, nullptr));
    EXPECT_EQ(tmp.read("dest/b.txt"), "B2");
    EXPECT_TRUE(item.Copy(CQB_FilePath(tmp.wat("dest")), L"c.txt", false, &out));
    EXPECT_EQ(out.GetPath(), tmp.wat("dest/c.txt"));
    EXPECT_FALSE(CQB_FilePath(tmp.wat("dest"))
                     .Copy(CQB_FilePath(tmp.wat("d2")), nullptr, false,
                           nullptr));  // folders are not copied
}

TEST(FilePathFiles, Shortcuts) {
    TempFolder tmp;
    tmp.mkdir("Art");
    tmp.mkdir("Lib");
    const CQB_FilePath art(tmp.wat("Art"));
    CQB_FilePath link(tmp.wat("Lib/Art"));
    ASSERT_TRUE(art.CreateShortcut(link));
    EXPECT_EQ(link.GetPath(), tmp.wat("Lib/Art.lnk"));
    EXPECT_TRUE(link.IsShortcut());
    EXPECT_FALSE(art.IsShortcut());
    CQB_FilePath target;
    ASSERT_TRUE(link.ResolveShortcut(target));
    EXPECT_EQ(target.GetPath(), tmp.wat("Art"));
    EXPECT_FALSE(art.ResolveShortcut(target));
}

TEST(FilePathFiles, ParentFolderFollowsCloudAlias) {
    TempFolder tmp;
    tmp.mkdir("cache");
    CQB_FilePath item(tmp.wat("cache/x.tx6"));
    item.SetCloudKind(CQB_FilePath::kDropbox, L"/Apps/Designs/x.tx6");
    CQB_FilePath parent;
    EXPECT_TRUE(item.GetParentFolder(parent));
    EXPECT_EQ(parent.GetPath(), tmp.wat("cache"));
    EXPECT_EQ(parent.GetKind(), CQB_FilePath::kDropbox);
    ASSERT_NE(parent.GetAlias(), nullptr);
    EXPECT_EQ(parent.GetAlias()->GetPath(), L"/Apps/Designs");
    EXPECT_FALSE(CQB_FilePath(tmp.wat("gone/x")).GetParentFolder(parent));
}

TEST(FilePathFiles, RecycleBinKeepsARestorableRecord) {
    TempFolder tmp;
    const std::string trash = tmp.at("Trash");
    ASSERT_EQ(::setenv("XDG_DATA_HOME", tmp.path().c_str(), 1), 0);
    tmp.write("old design.svg", "svg");
    tmp.mkdir("old folder/inner");
    EXPECT_TRUE(CQB_FilePath(tmp.wat("old design.svg")).DeleteToRecycleBin());
    EXPECT_FALSE(tmp.exists("old design.svg"));
    EXPECT_EQ(tmp.read("Trash/files/old design.svg"), "svg");
    const std::string info = tmp.read("Trash/info/old design.svg.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    EXPECT_NE(info.find("/old%20design.svg\n"), std::string::npos);
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);

    tmp.write("old design.svg", "second");
    EXPECT_TRUE(CQB_FilePath(tmp.wat("old design.svg")).DeleteToRecycleBin());
    EXPECT_EQ(tmp.read("Trash/files/old design.svg.2"), "second");
    EXPECT_TRUE(CQB_FilePath(tmp.wat("old folder")).DeleteToRecycleBin());
    EXPECT_TRUE(tmp.exists("Trash/files/old folder/inner"));
    EXPECT_FALSE(CQB_FilePath(tmp.wat("missing")).DeleteToRecycleBin());
    ::unsetenv("XDG_DATA_HOME");
}

TEST(FilePathList, AddUniqueSortAndDeleteAll) {
    TempFolder tmp;
    tmp.mkdir("empty");
    tmp.write("b.txt", "b");
    CQB_FilePathList list;
    EXPECT_TRUE(list.AddUnique(CQB_FilePath(tmp.wat("b.txt"))));
    EXPECT_FALSE(list.AddUnique(CQB_FilePath(tmp.wat("b.txt"))));
    EXPECT_TRUE(list.AddUnique(CQB_FilePath(tmp.wat("empty"))));
    EXPECT_FALSE(list.AddUnique(CQB_FilePath(tmp.wat("empty/"))));
    list.Add(CQB_FilePath(L"/x/Apple.svg"));
    list.Add(CQB_FilePath(L"/y/cherry.svg"));
    SortFilePathsByName(list, 2, list.size());
    EXPECT_EQ(list[2].GetFileName(), L"Apple.svg");
    SortFilePathsByName(list, 0, list.size());
    EXPECT_EQ(list[0].GetFileName(), L"Apple.svg");
    EXPECT_EQ(list[1].GetFileName(), L"b.txt");
    EXPECT_EQ(list[2].GetFileName(), L"cherry.svg");
    EXPECT_EQ(list[3].GetFileName(), L"empty");
    list.DeleteAll();
    EXPECT_EQ(list.size(), 4u);
    EXPECT_FALSE(tmp.exists("b.txt"));
    EXPECT_FALSE(tmp.exists("empty"));
    list.Clear();
    EXPECT_TRUE(list.empty());
}

// Names typed by users or read from archives never reach outside the folder they join.
TEST(FileNames, SingleNamesStayInTheirFolder) {
    struct Case {
        std::wstring name;
        bool single;
    };
    const Case cases[] = {{L"design.svg", true},
                          {L"..design", true},
                          {L"a b", true},
                          {L"", false},
                          {L".", false},
                          {L"..", false},
                          {L"a/b", false},
                          {L"..\\up", false},
                          {L"/abs", false},
                          {L"dir/", false},
                          {std::wstring(L"a\0b", 3), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::core::is_single_file_name(c.name), c.single) << c.name.size();
    }
}

}  // namespace
