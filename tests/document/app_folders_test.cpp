// The application folders record: defaults, folder creation, configuration bytes, stale assets.
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/sys/files.h"
#include "tests/document/instance_support.h"

namespace tarnix::test {
namespace {

using Folders = CQB_VemoAppFolders;

class AppFoldersTest : public InstanceTest {
protected:
    void SetUp() override {
        InstanceTest::SetUp();
        folders_ = GetAppFolders();
        folders_->SetStandardPaths();
        // The data and documents folders exist as the settings start-up leaves them.
        platform::make_folders(path_of(Folders::kUserFolder));
        platform::make_folders(utf8_of(folders_->paths[Folders::kEditionData].GetFolderText()));
    }
    std::string path_of(int member) const { return folders_->paths[member].GetPathUtf8(); }
    unsigned mode_of(int member) const {
        struct stat st {};
        ::stat(path_of(member).c_str(), &st);
        return st.st_mode & 0777;
    }

    Folders* folders_ = nullptr;
};

// Members created by steps 1 to 5, and those left alone.
constexpr int kCreated[] = {0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                            15, 16, 17, 18, 19, 22, 23, 24, 27, 28, 29, 31, 32, 36};
constexpr int kNotCreated[] = {20, 21, 25, 26};

TEST_F(AppFoldersTest, GetAppFoldersKeepsOneRegisteredRecord) {
    Folders* again = GetAppFolders();
    EXPECT_EQ(again, folders_);
    EXPECT_EQ(again->registered, 1);
    EXPECT_EQ(FindAppFolders(1), folders_);
    EXPECT_EQ(FindAppFolders(0), folders_);
    EXPECT_EQ(FindAppFolders(2), nullptr);
    EXPECT_EQ(CurrentAppFolders(), folders_);
}

TEST_F(AppFoldersTest, StandardPathsFollowTheUserAndDataFolders) {
    const std::wstring user = folders_->paths[Folders::kUserFolder].GetPath();
    const std::wstring edition = folders_->paths[Folders::kEditionData].GetPath();
    struct Case {
        int member;
        std::wstring path;
    };
    const Case cases[] = {
        {Folders::kAssets, user + L"/Assets/" + ProcessFolderName()},
        {Folders::kLogs, user + L"/Logs"},
        {Folders::kMyProjects, user + L"/My Projects"},
        {Folders::kMyMats, user + L"/My Mats"},
        {Folders::kFavorites, user + L"/Data/Favorites"},
        {Folders::kEditionData, temp_.wat("data") + L"/Holvane/TARNIX2"},
        {Folders::kPrefs, edition + L"/Prefs"},
        {Folders::kRecovery, edition + L"/Recovery"},
        {Folders::kRecent, edition + L"/Recent"},
        {Folders::kSpool, edition + L"/Spool"},
        {Folders::kDiagnostics, temp_.wat("cache") + L"/Holvane/_tarnix2/dtest"},
        {Folders::kLineStyles, user + L"/Line Styles"},
        {Folders::kCutPlugins, user + L"/CutPlugins"},
        {30, L""},
        {35, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folders_->paths[c.member].GetPath(), c.path) << c.member;
    }
}

TEST_F(AppFoldersTest, CreateFoldersMakesEveryFolderOfItsSteps) {
    EXPECT_TRUE(folders_->CreateMainFolders());
    EXPECT_TRUE(folders_->CreateFolders());
    for (int member : kCreated) {
        EXPECT_TRUE(platform::is_directory(path_of(member))) << member;
    }
    for (int member : kNotCreated) {
        EXPECT_FALSE(platform::path_exists(path_of(member))) << member;
    }
    // The id folders are private, the user's folders ordinary.
    EXPECT_EQ(mode_of(Folders::kAssets), 0700u);
    EXPECT_EQ(mode_of(Folders::kDiagnostics), 0700u);
    EXPECT_EQ(mode_of(Folders::kRecent), 0700u);
    EXPECT_EQ(mode_of(Folders::kMyProjects), 0755u);
}

TEST_F(AppFoldersTest, OptionalFoldersDoNotChangeTheResult) {
    for (int member : {static_cast<int>(Folders::kCutPlugins), static_cast<int>(Folders::kSpool)}) {
        platform::make_folders(utf8_of(folders_->paths[member].GetFolderText()));
        std::ofstream(path_of(member)) << "a file in the way";
    }
    EXPECT_TRUE(folders_->CreateMainFolders());
    EXPECT_TRUE(platform::is_directory(path_of(Folders::kPresets)));
}

TEST_F(AppFoldersTest, AFileInPlaceOfAFolderFails) {
    platform::make_folders(utf8_of(folders_->paths[Folders::kMyFonts].GetFolderText()));
    std::ofstream(path_of(Folders::kMyFonts)) << "not a folder";
    EXPECT_FALSE(folders_->CreateMainFolders());
    // The later folders are still tried.
    EXPECT_TRUE(platform::is_directory(path_of(Folders::kPresets)));
    EXPECT_TRUE(folders_->CreateFolders());
}

TEST_F(AppFoldersTest, UserFolderThatCannotBeMadeStopsCreation) {
    ASSERT_TRUE(platform::remove_directory(path_of(Folders::kUserFolder)));
    std::ofstream(path_of(Folders::kUserFolder)) << "a file where the folder belongs";
    EXPECT_FALSE(folders_->CreateMainFolders());
    EXPECT_TRUE(platform::is_directory(path_of(Folders::kDiagnostics)));
    for (int member : kCreated) {
        if (member != Folders::kDiagnostics && member != Folders::kUserFolder) {
            EXPECT_FALSE(platform::is_directory(path_of(member))) << member;
        }
    }
    EXPECT_TRUE(folders_->CreateFolders());
}

TEST_F(AppFoldersTest, EmptyUserFolderPathFails) {
    folders_->paths[Folders::kUserFolder].SetPath(L"");
    EXPECT_FALSE(folders_->CreateMainFolders());
    EXPECT_FALSE(platform::is_directory(path_of(Folders::kMyProjects)));
}

// The test's configuration reader: "test" and "disable" of <test>, "units" of <units>.
bool read_config(std::uint8_t* config, const CQB_FilePath& path) {
    std::ifstream in(path.GetPathUtf8());
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    if (xml.find("<vemo_config") == std::string::npos) {
        return false;
    }
    std::smatch match;
    if (std::regex_search(xml, match, std::regex("<test test=\"(\\w+)\" disable=\"(\\w+)\""))) {
        config[0] = match[1] == "true";
        config[1] = match[2] == "true";
    }
    if (std::regex_search(xml, match, std::regex("<units units=\"(\\d+)\""))) {
        config[2] = static_cast<std::uint8_t>(std::stoi(match[1]));
    }
    return true;
}

TEST_F(AppFoldersTest, ConfigurationBytesComeFromTheReader) {
    ASSERT_TRUE(folders_->CreateMainFolders());
    SetConfigFileReader(read_config);
    EXPECT_FALSE(folders_->LoadConfig());
    EXPECT_EQ(folders_->config[0] + folders_->config[1] + folders_->config[2], 0);

    const std::string file = path_of(Folders::kEditionData) + "/VemoConfig.dat";
    std::ofstream(file) << "<vemo_config><test test=\"true\" disable=\"false\"/>"
                           "<units units=\"2\"/></vemo_config>";
    SetConfigFileReader(nullptr);
    EXPECT_FALSE(folders_->LoadConfig());
    EXPECT_EQ(folders_->config[0], 0);

    SetConfigFileReader(read_config);
    EXPECT_TRUE(folders_->CreateFolders());
    EXPECT_EQ(folders_->config[Folders::kConfigTest], 1);
    EXPECT_EQ(folders_->config[Folders::kConfigDisable], 0);
    EXPECT_EQ(folders_->config[Folders::kConfigUnits], 2);

    std::ofstream(file) << "not a configuration";
    EXPECT_FALSE(folders_->LoadConfig());
}

TEST_F(AppFoldersTest, PurgeRemovesOnlyFoldersOfEndedRuns) {
    ASSERT_TRUE(folders_->CreateFolders());
    const std::string root = utf8_of(folders_->paths[Folders::kAssets].GetFolderText());

    ChildProcess live;
    ChildProcess ended;
    ChildProcess recovering;
    ChildProcess nested;
    ASSERT_TRUE(live.start_locked("Tarnix"));
    ASSERT_TRUE(ended.start_locked("Tarnix"));
    ASSERT_TRUE(recovering.start_locked("Tarnix"));
    ASSERT_TRUE(nested.start_locked("Tarnix"));
    const std::string live_name = std::to_string(live.id());
    const std::string ended_name = std::to_string(ended.id()) + "-1";
    const std::string recovering_name = std::to_string(recovering.id());
    const std::string nested_name = std::to_string(nested.id());
    ended.stop();
    recovering.stop();
    nested.stop();

    auto put = [&](const std::string& folder, const std::string& file) {
        platform::make_folders(root + "/" + folder);
        std::ofstream(root + "/" + folder + "/" + file) << "picture";
    };
    put(live_name, "img_1_1.png");
    put(ended_name, "img_1_2.png");
    put(recovering_name, "img_1_3.png");
    put("notanumber", "img_1_4.png");
    put("0", "img_1_5.png");
    put(nested_name + "/sub", "kept.png");
    put(nested_name, "img_1_6.png");
    // A link inside a stale folder goes as a link; what it points at stays.
    temp_.write("outside.png", "not ours");
    ASSERT_TRUE(platform::create_symlink(temp_.at("outside.png"), root + "/" + ended_name + "/l"));
    // The recovering run left an autosave index for its document.
    const std::string ru = program_temp(L"ru");
    platform::make_folders(ru + "/" + recovering_name + "/3");
    std::ofstream(ru + "/" + recovering_name + "/3/_vemoauto_3") << "<vemo_auto/>";

    folders_->PurgeStaleAssetFolders();

    EXPECT_FALSE(platform::path_exists(root + "/" + ended_name));
    EXPECT_EQ(temp_.read("outside.png"), "not ours");
    EXPECT_TRUE(platform::path_exists(root + "/" + live_name + "/img_1_1.png"));
    EXPECT_TRUE(platform::path_exists(root + "/" + recovering_name + "/img_1_3.png"));
    EXPECT_TRUE(platform::path_exists(root + "/notanumber/img_1_4.png"));
    EXPECT_TRUE(platform::path_exists(root + "/0/img_1_5.png"));
    EXPECT_TRUE(platform::is_directory(path_of(Folders::kAssets)));
    // A folder with subfolders stays, its own files gone.
    EXPECT_TRUE(platform::path_exists(root + "/" + nested_name + "/sub/kept.png"));
    EXPECT_FALSE(platform::path_exists(root + "/" + nested_name + "/img_1_6.png"));
}

TEST_F(AppFoldersTest, AssetsFolderGoesAtExitOnlyWhenNoOtherInstanceRuns) {
    ASSERT_TRUE(folders_->CreateFolders());
    ASSERT_TRUE(TakeInstanceLock());
    const std::string assets = path_of(Folders::kAssets);
    std::ofstream(assets + "/img_1_1.png") << "picture";
    {
        ChildProcess other;
        ASSERT_TRUE(other.start_locked("Tarnix"));
        EXPECT_FALSE(folders_->RemoveAssetsFolderAtExit());
        EXPECT_TRUE(platform::path_exists(assets + "/img_1_1.png"));
    }
    ChildProcess other_edition;
    ASSERT_TRUE(other_edition.start_locked("Tarnix Studio"));
    EXPECT_TRUE(folders_->RemoveAssetsFolderAtExit());
    EXPECT_FALSE(platform::path_exists(assets));
}

}  // namespace
}  // namespace tarnix::test
