// The design library's downloads: a newer copy of a store design taking the older one's place,
// the recent-downloads folder and list, the test folder and folder lookup.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "library/managers/library_manager.h"
#include "tests/library/library_folders.h"
#include "tests/library/query_rows.h"

namespace {

using tarnix::test::LibraryFolders;
using Folder = CQB_VemoAppFolders;

constexpr const char* kDownloadsSvg = "<svg xmlns='http://www.w3.org/2000/svg'/>";

// A native design of one square under a title and store id, as the design writer makes it.
void write_store_design(const CQB_FilePath& path, const wchar_t* title, std::int32_t id) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(0, 0, 96, 96);
    shape->UpdateBounds();
    group->AdoptChild(std::move(shape));
    group->UpdateBoundsFromChildren();
    CQB_VemoDigiFileHeader header;
    header.title.Set(title);
    header.file_id = id;
    ASSERT_TRUE(CQB_VemoDigiFile::Write(path, header, *group));
}

// The title in a design file's header; empty when it does not open.
std::wstring design_title_at(const CQB_FilePath& path) {
    CQB_VemoDigiFile file;
    return file.Open(path) ? std::wstring(file.GetHeader().title.c_str()) : std::wstring();
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Root writes into any folder; this thread gives up that right while the object lives.
class DownloadsWithoutFileOverride {
public:
    DownloadsWithoutFileOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~DownloadsWithoutFileOverride() { ::syscall(SYS_capset, &header_, saved_); }
    DownloadsWithoutFileOverride(const DownloadsWithoutFileOverride&) = delete;
    DownloadsWithoutFileOverride& operator=(const DownloadsWithoutFileOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

// A folder on another file system than the temporary folder (the shared-memory tmpfs), removed
// afterwards; empty when there is none.
class OtherFileSystemFolder {
public:
    explicit OtherFileSystemFolder(const std::string& near) {
        struct stat here {}, there {};
        if (::stat(near.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
            here.st_dev == there.st_dev) {
            return;
        }
        char pattern[] = "/dev/shm/tarnix-downloads-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            path_ = pattern;
        }
    }
    ~OtherFileSystemFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
    OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class LibraryDownloads : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        for (const auto& [item, name] :
             {std::pair{Folder::kDesignDownloads, "Design Downloads"},
              std::pair{Folder::kPatternDownloads, "Pattern Downloads"},
              std::pair{Folder::kDiagnostics, "dtest"}}) {
            CQB_FilePath& path = GetAppFolders()->paths[item];
            saved_.emplace_back(item, path.GetPath());
            temp_.mkdir(name);
            path.SetPath(temp_.wat(name));
        }
        temp_.mkdir("Elsewhere");
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
    }

    void TearDown() override {
        for (const auto& [item, text] : saved_) {
            GetAppFolders()->paths[item].SetPath(text);
        }
        LibraryFolders::TearDown();
    }

    // A design loaded and filed on the root, as a finished download is.
    CQB_VemoFileEntry* Filed(CQB_VemoMyLibraryManager& manager, const CQB_FilePath& path) {
        CQB_FilePath file = path;
        CQB_VemoFileEntry* entry = manager.LoadFile(file, nullptr, 0);
        if (entry != nullptr) {
            manager.Root()->AddChild(entry, kChildSorted);
        }
        return entry;
    }

    sqlite3* Index() { return databases_->Get(CQB_VemoLibraryDatabases::kDesigns).connection.get(); }

    CQB_VemoLibraryDatabases* databases_ = nullptr;

private:
    std::vector<std::pair<int, std::wstring>> saved_;
};

TEST_F(LibraryDownloads, NewerCopyTakesTheOlderOnesPlaceAndItsMarks) {
    struct Case {
        const char* incoming;  // where the newer copy arrives
    };
    const Case cases[] = {{"Design Downloads/Owl (2).vemo"}, {"My Designs/incoming/Owl.vemo"}};
    temp_.mkdir("My Designs/incoming");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incoming);
        ClearLibraryDatabases();
        databases_ = CreateLibraryDatabases();
        std::filesystem::remove(temp_.at("Data/Favorites/Library.fav"));
        std::filesystem::remove(temp_.at("Data/Favorites/Library.down"));
        std::filesystem::remove(temp_.at("Data/Designs.dat"));
        write_store_design(At("Design Downloads/Owl.vemo"), L"Owl", 42);
        CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
        ASSERT_TRUE(manager.Init());
        CQB_VemoFileEntry* old = Filed(manager, At("Design Downloads/Owl.vemo"));
        ASSERT_NE(old, nullptr);
        ASSERT_TRUE(manager.FavoritesList()->AddFavorite(old));
        ASSERT_TRUE(manager.AddRecentDownload(old));

        write_store_design(At(c.incoming), L"Owl v2", 42);
        CQB_FilePath file = At(c.incoming);
        std::unique_ptr<CQB_VemoFileEntry> entry(manager.LoadFile(file, nullptr, 0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(file.GetPath(), temp_.wat("Design Downloads/Owl.vemo"));
        EXPECT_EQ(entry->path.GetPath(), file.GetPath());
        EXPECT_EQ(design_title_at(file), L"Owl v2") << "the older bytes are gone";
        EXPECT_FALSE(temp_.exists(c.incoming));
        EXPECT_EQ(folder_names(temp_.at("Design Downloads")), std::vector<std::string>{"Owl.vemo"});
        EXPECT_TRUE(manager.Root()->files.empty()) << "the older entry left the tree";
        EXPECT_EQ(tarnix::test::query_rows(manager.FavoritesList()->favorites.get(),
                                           "SELECT fname,title FROM favorites"),
                  std::vector<std::string>{"Owl.vemo|Owl v2"});
        EXPECT_EQ(tarnix::test::query_rows(manager.FavoritesList()->downloads.get(),
                                           "SELECT fname,title FROM recent_downloads"),
                  std::vector<std::string>{"Owl.vemo|Owl v2"});
        EXPECT_EQ(tarnix::test::query_rows(Index(), "SELECT fname,title,file_id FROM files"),
                  std::vector<std::string>{"Owl.vemo|Owl v2|42"});
    }
}

TEST_F(LibraryDownloads, OlderCopyOutsideTheUsersFoldersOrLockedStays) {
    struct Case {
        const char* old_file;
        bool read_only;  // the old file's folder refuses changes
    };
    const Case cases[] = {
        {"Program/Library/Owl.vemo", false},
        {"Elsewhere/Owl.vemo", false},
        {"Design Downloads/Owl.vemo", true},
    };
    temp_.mkdir("My Designs/incoming");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_file);
        ClearLibraryDatabases();
        databases_ = CreateLibraryDatabases();
        std::filesystem::remove(temp_.at("Data/Designs.dat"));
        write_store_design(At(c.old_file), L"Owl", 42);
        CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
        ASSERT_TRUE(manager.Init());
        if (manager.built_in->files.empty()) {
            ASSERT_NE(Filed(manager, At(c.old_file)), nullptr);
        }
        write_store_design(At("My Designs/incoming/Owl.vemo"), L"Owl v2", 42);
        CQB_FilePath file = At("My Designs/incoming/Owl.vemo");
        std::unique_ptr<CQB_VemoFileEntry> entry;
        const std::string locked = std::filesystem::path(temp_.at(c.old_file)).parent_path();
        if (c.read_only) {
            ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
            DownloadsWithoutFileOverride as_a_user;
            entry.reset(manager.LoadFile(file, nullptr, 0));
        } else {
            entry.reset(manager.LoadFile(file, nullptr, 0));
        }
        ::chmod(locked.c_str(), 0755);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(file.GetPath(), temp_.wat("My Designs/incoming/Owl.vemo"));
        EXPECT_EQ(entry->path.GetPath(), file.GetPath());
        EXPECT_EQ(design_title_at(At(c.old_file)), L"Owl");
        EXPECT_EQ(design_title_at(file), L"Owl v2");
        EXPECT_EQ(folder_names(locked), std::vector<std::string>{"Owl.vemo"});
        EXPECT_EQ(tarnix::test::query_rows(Index(), "SELECT title FROM files ORDER BY title"),
                  (std::vector<std::string>{"Owl", "Owl v2"}));
        std::filesystem::remove(temp_.at(c.old_file));
    }
}

TEST_F(LibraryDownloads, NewerCopyFromAnotherFileSystemIsCopiedWholeOrNotAtAll) {
    OtherFileSystemFolder other(temp_.path());
    if (other.path().empty()) {
        GTEST_SKIP() << "no second file system to move across";
    }
    const CQB_FilePath incoming(CQB_WString::FromUtf8((other.path() + "/Owl.vemo").c_str()).c_str());
    for (const bool read_only : {true, false}) {
        SCOPED_TRACE(read_only ? "locked" : "open");
        ClearLibraryDatabases();
        databases_ = CreateLibraryDatabases();
        std::filesystem::remove(temp_.at("Data/Designs.dat"));
        write_store_design(At("Design Downloads/Owl.vemo"), L"Owl", 42);
        CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
        ASSERT_TRUE(manager.Init());
        ASSERT_NE(Filed(manager, At("Design Downloads/Owl.vemo")), nullptr);
        write_store_design(incoming, L"Owl v2", 42);
        CQB_FilePath file = incoming;
        std::unique_ptr<CQB_VemoFileEntry> entry;
        const std::string downloads = temp_.at("Design Downloads");
        if (read_only) {
            ASSERT_EQ(::chmod(downloads.c_str(), 0555), 0);
            DownloadsWithoutFileOverride as_a_user;
            entry.reset(manager.LoadFile(file, nullptr, 0));
        } else {
            entry.reset(manager.LoadFile(file, nullptr, 0));
        }
        ::chmod(downloads.c_str(), 0755);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(folder_names(downloads), std::vector<std::string>{"Owl.vemo"})
            << "no half-copied file beside the older one";
        if (read_only) {
            EXPECT_EQ(file.GetPath(), incoming.GetPath());
            EXPECT_EQ(design_title_at(At("Design Downloads/Owl.vemo")), L"Owl");
            EXPECT_EQ(design_title_at(incoming), L"Owl v2");
        } else {
            EXPECT_EQ(file.GetPath(), temp_.wat("Design Downloads/Owl.vemo"));
            EXPECT_EQ(design_title_at(file), L"Owl v2");
            EXPECT_FALSE(incoming.Exists());
        }
    }
}

TEST_F(LibraryDownloads, StoreIdZeroLooksForNoOlderCopy) {
    write_store_design(At("Design Downloads/Mine.vemo"), L"Mine", 0);
    write_store_design(At("Design Downloads/Shop.vemo"), L"Shop", 7);
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        Index(), SQLITE_TRACE_STMT,
        [](unsigned, void* out, void* statement, void*) {
            static_cast<std::vector<std::string>*>(out)->push_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &statements);
    const auto asked_by_id = [&statements] {
        return std::count_if(statements.begin(), statements.end(), [](const std::string& sql) {
            return sql.find("file_id=?") != std::string::npos;
        });
    };
    std::unique_ptr<CQB_VemoFileEntry> mine(Filed(manager, At("Design Downloads/Mine.vemo")));
    ASSERT_NE(mine, nullptr);
    mine->DetachFromParent();
    EXPECT_EQ(asked_by_id(), 0);
    std::unique_ptr<CQB_VemoFileEntry> shop(Filed(manager, At("Design Downloads/Shop.vemo")));
    ASSERT_NE(shop, nullptr);
    shop->DetachFromParent();
    EXPECT_EQ(asked_by_id(), 1) << "a store design is looked up";
    sqlite3_trace_v2(Index(), 0, nullptr, nullptr);
    EXPECT_EQ(tarnix::test::query_rows(Index(), "SELECT title FROM files ORDER BY title"),
              (std::vector<std::string>{"Mine", "Shop"}));
}

TEST_F(LibraryDownloads, ProgramPatternsAreMarkedOnlyWhileInitListsThem) {
    write_store_design(At("Program/Patterns/Dots.vemopat"), L"Dots", 0);
    CQB_VemoMyLibraryManager_Patterns manager(databases_);
    ASSERT_TRUE(manager.Init());
    sqlite3* index = databases_->Get(CQB_VemoLibraryDatabases::kPatterns).connection.get();
    EXPECT_EQ(tarnix::test::query_rows(index, "SELECT fname,flags FROM files"),
              std::vector<std::string>{"Dots.vemopat|4"});
    CQB_FilePath file = At("Program/Patterns/Dots.vemopat");
    std::unique_ptr<CQB_VemoFileEntry> entry(manager.LoadFile(file, nullptr, 0));
    ASSERT_NE(entry, nullptr);
    // The program's own rows stand under the pseudo folder, the later one under its folder.
    EXPECT_EQ(tarnix::test::query_rows(index, "SELECT fname,flags FROM files ORDER BY rowid"),
              (std::vector<std::string>{"Dots.vemopat|4", "Dots.vemopat|0"}));
}

TEST_F(LibraryDownloads, RecentDownloadsFolderSitsOnTheRootsOfThreeKinds) {
    CQB_VemoMyLibraryManager_MyLibrary designs(databases_);
    CQB_VemoMyLibraryManager_Projects projects(databases_);
    CQB_VemoMyLibraryManager_Patterns patterns(databases_);
    CQB_VemoMyLibraryManager_Canvas mats(databases_);
    for (CQB_VemoMyLibraryManager* manager :
         std::initializer_list<CQB_VemoMyLibraryManager*>{&designs, &projects, &patterns}) {
        ASSERT_TRUE(manager->Init());
        ASSERT_TRUE(manager->Init());
        CQB_VemoFileEntry* recent = manager->RecentDownloadsFolder();
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(recent->folder_kind, kFolderRecentDownloads);
        EXPECT_STREQ(recent->title.c_str(), L"Recent Downloads");
        EXPECT_EQ(std::count(manager->Root()->folders.begin(), manager->Root()->folders.end(),
                             recent),
                  1);
    }
    ASSERT_TRUE(mats.Init());
    EXPECT_EQ(mats.RecentDownloadsFolder(), nullptr);

    designs.ReleaseRecentDownloadsFolder();
    EXPECT_EQ(designs.RecentDownloadsFolder(), nullptr);
    EXPECT_EQ(designs.Root()->folders.size(), 5u);
    ASSERT_TRUE(designs.Init());
    EXPECT_NE(designs.RecentDownloadsFolder(), nullptr);
}

TEST_F(LibraryDownloads, FinishedDownloadIsListedInRecentDownloads) {
    write_store_design(At("Design Downloads/Owl.vemo"), L"Owl", 42);
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    CQB_VemoFileEntry* entry = Filed(manager, At("Design Downloads/Owl.vemo"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(manager.AddRecentDownload(entry));
    EXPECT_EQ(tarnix::test::query_rows(manager.FavoritesList()->downloads.get(),
                                       "SELECT fname,title,type FROM recent_downloads"),
              std::vector<std::string>{"Owl.vemo|Owl|vemo"});
    ASSERT_TRUE(manager.LoadRecentDownloads());
    ASSERT_EQ(manager.RecentDownloadsFolder()->files.size(), 1u);
    EXPECT_EQ(manager.RecentDownloadsFolder()->files[0], entry) << "listed, still filed on the root";
    EXPECT_EQ(entry->parent, manager.Root());
    ASSERT_TRUE(manager.LoadRecentDownloads());
    EXPECT_EQ(manager.RecentDownloadsFolder()->files.size(), 1u);
}

TEST_F(LibraryDownloads, StartUpPurgesDownloadsOlderThanThirtyDays) {
    {
        CQB_VemoLibraryListDb list(L"Library");
        ASSERT_TRUE(list.OpenRecentDownloads());
        ASSERT_EQ(sqlite3_exec(list.downloads.get(),
                               "INSERT INTO recent_downloads (fname,path,flags,title,type,"
                               "date_added) VALUES ('old.svg','/x',0,'old','svg',"
                               "date('now','-31 days')),('new.svg','/x',0,'new','svg',"
                               "date('now','-1 day'))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(tarnix::test::query_rows(manager.FavoritesList()->downloads.get(),
                                       "SELECT fname FROM recent_downloads"),
              std::vector<std::string>{"new.svg"});
}

TEST_F(LibraryDownloads, ListingDeletesOnlyRowsWhoseFolderIsThereWithoutTheFile) {
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    const std::string unmounted = temp_.at("Volume/Designs");
    const std::string present = temp_.at("My Designs");
    const std::string insert = "INSERT INTO recent_downloads (fname,path,flags,title,type) VALUES "
                               "('away.svg','" + unmounted + "',0,'away','svg'),('gone.svg','" +
                               present + "',0,'gone','svg')";
    ASSERT_EQ(sqlite3_exec(manager.FavoritesList()->downloads.get(), insert.c_str(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(manager.LoadRecentDownloads());
    EXPECT_TRUE(manager.RecentDownloadsFolder()->files.empty());
    EXPECT_EQ(tarnix::test::query_rows(manager.FavoritesList()->downloads.get(),
                                       "SELECT fname FROM recent_downloads"),
              std::vector<std::string>{"away.svg"});
}

TEST_F(LibraryDownloads, TestFolderListsDtestAndIsNotOnTheRoot) {
    temp_.write("dtest/a.svg", kDownloadsSvg);
    temp_.write("dtest/b.svg", kDownloadsSvg);
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    const std::size_t top = manager.Root()->folders.size();
    CQB_VemoFileEntry* test = manager.LoadTestFolder();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->folder_kind, kFolderTest);
    EXPECT_EQ(test->files.size(), 2u);
    EXPECT_EQ(test->parent, nullptr);
    EXPECT_EQ(manager.Root()->folders.size(), top);
    temp_.write("dtest/c.svg", kDownloadsSvg);
    CQB_VemoFileEntry* again = manager.LoadTestFolder();
    ASSERT_EQ(again, manager.TestFolder());
    EXPECT_EQ(again->files.size(), 3u) << "made afresh from the folder";

    CQB_VemoMyLibraryManager_Patterns patterns(databases_);
    ASSERT_TRUE(patterns.Init());
    ASSERT_NE(patterns.LoadTestFolder(), nullptr);
    EXPECT_EQ(patterns.TestFolder()->folder_kind, kFolderTest);
    EXPECT_TRUE(patterns.TestFolder()->files.empty()) << "no pattern files there";
}

TEST_F(LibraryDownloads, FolderEntryLookupAndViewIndex) {
    temp_.mkdir("My Designs/Birds");
    temp_.mkdir("My Designs/Birds/Owls");
    CQB_VemoMyLibraryManager_MyLibrary designs(databases_);
    ASSERT_TRUE(designs.Init());
    struct Case {
        const char* path;
        const wchar_t* found;  // null: none
    };
    const Case cases[] = {
        {"MY DESIGNS/Birds", L"Birds"},
        {"My Designs/birds/", L"Birds"},
        {"My Designs/Birds/Owls", nullptr},  // not a direct child
        {"My Designs/Fish", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CQB_VemoFileEntry* found =
            CQB_VemoMyLibraryManager::FindFolderEntry(designs.my_library, At(c.path));
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->title.c_str(), c.found);
        }
    }
    EXPECT_EQ(CQB_VemoMyLibraryManager::FindFolderEntry(nullptr, At("My Designs")), nullptr);

    CQB_VemoMyLibraryManager_Fonts fonts(databases_);
    CQB_VemoMyLibraryManager_Projects projects(databases_);
    CQB_VemoMyLibraryManager_Patterns patterns(databases_);
    CQB_VemoMyLibraryManager_Canvas mats(databases_);
    const std::pair<const CQB_VemoMyLibraryManager*, int> views[] = {
        {&designs, 0}, {&fonts, 1}, {&projects, 2}, {&patterns, 3}, {&mats, 4}};
    for (const auto& [manager, view] : views) {
        EXPECT_EQ(manager->GetViewIndex(), view);
    }
}

TEST_F(LibraryDownloads, SearchResultIsKeptAndReplaced) {
    CQB_VemoMyLibraryManager_MyLibrary manager(databases_);
    ASSERT_TRUE(manager.Init());
    CQB_VemoFileEntry* listed = new CQB_VemoFileEntry();
    manager.Root()->AddChild(listed, 0);
    auto first = std::make_unique<CQB_VemoFileEntryFolder>();
    first->AddChild(listed, kChildBorrow);
    manager.SetSearchResult(std::move(first));
    ASSERT_NE(manager.SearchResult(), nullptr);
    manager.folder_to_select = manager.my_library;
    manager.SetSearchResult(std::make_unique<CQB_VemoFileEntryFolder>());
    EXPECT_TRUE(manager.SearchResult()->files.empty());
    EXPECT_EQ(listed->parent, manager.Root()) << "the listed entry stays in its folder";
    EXPECT_EQ(manager.folder_to_select, manager.my_library);
}

}  // namespace
