// The cutter registries: order, membership, edition makers, the set-up cutter file, the stored
// list and the start-up sequence with the real catalogue.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/settings_store.h"
#include "core/settings/startup.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/instance/app_folders.h"
#include "tests/core/settings/settings_fixture.h"
#include "tests/support/test_cutter.h"

namespace {

using tarnix::test::TestCutter;

std::vector<std::wstring> registry_names_of(const CQB_VemoCutterRegistry& registry) {
    std::vector<std::wstring> names;
    for (const CQB_VemoCutter* cutter : registry.GetCutters()) {
        names.emplace_back(cutter->GetDisplayName().c_str());
    }
    return names;
}

class CutterRegistryTest : public tarnix::test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        reset();
        edition_kind = 0;
    }
    void TearDown() override {
        reset();
        edition_kind = 0;
        SettingsTest::TearDown();
    }
    static void reset_registries() {
        DeleteCutterRegistries();
        ReleaseCutterMakers();
    }
    static void reset() {
        reset_registries();
        tarnix::cutting::SetEditionCutterFactories({});
        tarnix::cutting::SetCutPluginFactory({});
    }

    // Makers owned by the registries' owner, as the builders make them.
    static CQB_VemoCutter* adopt(std::int32_t id, const wchar_t* company, const wchar_t* name) {
        return AdoptCutterMaker(std::make_unique<TestCutter>(
            id, company, name, std::initializer_list<const wchar_t*>{L"Model A", L"Model B"}));
    }

    // The catalogue with three makers, and the user's empty list.
    void catalogue_abc() {
        user_ = CreateCutterRegistry(0);
        all_ = CreateCutterRegistry(100);
        a_ = adopt(3, L"testco", L"TestCo");
        b_ = adopt(36, L"beta", L"Beta");
        c_ = adopt(141, L"gamma", L"Gamma");
        for (CQB_VemoCutter* maker : {a_, b_, c_}) {
            all_->InsertCutter(maker);
        }
    }

    CQB_VemoCutterRegistry* user_ = nullptr;
    CQB_VemoCutterRegistry* all_ = nullptr;
    CQB_VemoCutter* a_ = nullptr;
    CQB_VemoCutter* b_ = nullptr;
    CQB_VemoCutter* c_ = nullptr;
};

TEST_F(CutterRegistryTest, RegistriesAreCreatedOncePerId) {
    CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(CreateCutterRegistry(0), nullptr);
    EXPECT_EQ(FindCutterRegistry(0), user);
    EXPECT_EQ(FindCutterRegistry(100), nullptr);
    EXPECT_EQ(GetCutterCatalog().FindCutterRegistry(0), user);
    DeleteCutterRegistries();
    EXPECT_EQ(FindCutterRegistry(0), nullptr);
    EXPECT_NE(GetCutterCatalog().CreateRegistry(0), nullptr);
}

TEST_F(CutterRegistryTest, MembersStayInDisplayNameOrderIgnoringCase) {
    CQB_VemoCutterRegistry* registry = CreateCutterRegistry(0);
    TestCutter beta(1, L"b", L"Beta", {});
    TestCutter alpha(2, L"a", L"alpha", {});
    TestCutter alpha_upper(3, L"A", L"Alpha", {});
    TestCutter alpha_again(4, L"A2", L"ALPHA", {});
    registry->InsertCutter(&beta);
    registry->InsertCutter(&alpha);
    registry->InsertCutter(&alpha_upper);
    registry->InsertCutter(nullptr);
    EXPECT_EQ(registry_names_of(*registry),
              (std::vector<std::wstring>{L"alpha", L"Alpha", L"Beta"}));
    registry->InsertCutter(&alpha_again);
    registry->InsertCutter(&beta);
    EXPECT_EQ(registry_names_of(*registry),
              (std::vector<std::wstring>{L"alpha", L"Alpha", L"ALPHA", L"Beta", L"Beta"}));
}

TEST_F(CutterRegistryTest, MembershipAndTheCurrentCutter) {
    CQB_VemoCutterRegistry* registry = CreateCutterRegistry(0);
    TestCutter member(3, L"testco", L"TestCo", {L"One", L"Two"});
    TestCutter stranger(5, L"other", L"Other", {L"One"});
    EXPECT_FALSE(registry->AddCutter(nullptr));
    EXPECT_TRUE(registry->AddCutter(&member));
    EXPECT_FALSE(registry->AddCutter(&member));
    EXPECT_EQ(registry->GetCutterCount(), 1u);

    EXPECT_TRUE(registry->SetCurrentCutter(&member));
    EXPECT_EQ(registry->GetCurrentCutter(), &member);
    EXPECT_FALSE(registry->SetCurrentCutter(&stranger));
    EXPECT_EQ(registry->GetCurrentCutter(), &member);
    EXPECT_TRUE(registry->SetCurrentCutter(nullptr));
    EXPECT_EQ(registry->GetCurrentCutter(), nullptr);

    member.SetCurrentModel(1);
    EXPECT_EQ(registry->FindCutterById(3, -1), &member);
    EXPECT_EQ(registry->FindCutterById(3, 1), &member);
    EXPECT_EQ(registry->FindCutterById(3, 5), nullptr);
    EXPECT_EQ(registry->FindCutterById(5, -1), nullptr);
    EXPECT_EQ(registry->GetMakerId(&member), 3);
}

TEST_F(CutterRegistryTest, EditionKindsDecideWhatIsBuilt) {
    int built = 0;
    tarnix::cutting::SetEditionCutterFactories({
        [&] {
            ++built;
            return std::make_unique<TestCutter>(3, L"zorvel", L"ZORVEL",
                                                std::initializer_list<const wchar_t*>{L"Z"});
        },
        [&] {
            ++built;
            return std::make_unique<TestCutter>(131, L"pelvor", L"Pelvor4",
                                                std::initializer_list<const wchar_t*>{L"P"});
        },
    });
    struct Case {
        std::int32_t kind;
        bool builds;
    };
    const Case cases[] = {{0, true},  {3, true},  {6, true},  {7, true},  {42, true}, {1, false},
                          {2, false}, {4, false}, {5, false}, {8, false}, {9, false}};
    for (const Case& c : cases) {
        reset_registries();
        edition_kind = c.kind;
        built = 0;
        CQB_VemoCutterRegistry* all = CreateCutterRegistry(100);
        all->AddEditionCutters();
        EXPECT_EQ(all->GetCutterCount(), c.builds ? 2u : 0u) << c.kind;
        EXPECT_EQ(built, c.builds ? 2 : 0) << c.kind;
        if (c.builds) {
            EXPECT_EQ(registry_names_of(*all), (std::vector<std::wstring>{L"Pelvor4", L"ZORVEL"}));
        }
    }
}

TEST_F(CutterRegistryTest, EditionOneKeepsOnlyItsMakerAndFreesTheRestOnce) {
    edition_kind = 1;
    catalogue_abc();
    user_->AddCutter(a_);
    user_->AddCutter(b_);
    user_->SetCurrentCutter(a_);
    TestCutter::deleted() = 0;

    EXPECT_TRUE(all_->RemoveUnofferedCutters());
    EXPECT_EQ(all_->GetCutters(), std::vector<CQB_VemoCutter*>{b_});
    // Still listed by the user: not deleted yet (the sanitizers would see a use after free).
    EXPECT_EQ(TestCutter::deleted(), 1);
    EXPECT_EQ(user_->GetCurrentCutter(), a_);
    CQB_WString name;
    a_->GetName(name);
    EXPECT_STREQ(name.c_str(), L"TestCo");

    EXPECT_FALSE(user_->KeepCuttersOf(*all_));
    EXPECT_EQ(user_->GetCutters(), std::vector<CQB_VemoCutter*>{b_});
    EXPECT_EQ(user_->GetCurrentCutter(), nullptr);
    EXPECT_EQ(TestCutter::deleted(), 2);

    EXPECT_FALSE(all_->RemoveUnofferedCutters());
    EXPECT_FALSE(user_->KeepCuttersOf(*all_));
    EXPECT_EQ(user_->GetCutters(), std::vector<CQB_VemoCutter*>{b_});
}

TEST_F(CutterRegistryTest, EditionsWithoutAKeepListRemoveNothing) {
    for (std::int32_t kind : {0, 2, 3, 4, 6, 7, 42}) {
        reset_registries();
        edition_kind = kind;
        catalogue_abc();
        user_->AddCutter(c_);
        EXPECT_FALSE(all_->RemoveUnofferedCutters()) << kind;
        EXPECT_EQ(all_->GetCutterCount(), 3u) << kind;
        EXPECT_FALSE(user_->KeepCuttersOf(*all_));
        EXPECT_EQ(user_->GetCutterCount(), 1u);
    }
}

TEST_F(CutterRegistryTest, TheSetUpCutterFileNamesKnownMakers) {
    catalogue_abc();
    const std::string file =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<other/>\n<cutters>\n"
        "<cutter company=\"testco\" model=\"ignored\" >\n</cutter>\n"
        "<cutter company=\"nobody\" >\n</cutter>\n<cutter company=\"\" />\n<cutter/>\n"
        "<printer company=\"gamma\"/>\n<cutter company=\"beta\" >\n</cutter>\n"
        "</cutters>\n<cutters><cutter company=\"gamma\"/></cutters>\n</xml>\n";
    temp_.write("Init_Cutter.xml", file);
    CQB_FilePath path;
    path.SetPath(temp_.wat("Init_Cutter.xml"));
    EXPECT_TRUE(user_->LoadCuttersXml(path));
    EXPECT_EQ(registry_names_of(*user_), (std::vector<std::wstring>{L"Beta", L"TestCo"}));
    EXPECT_EQ(user_->GetCurrentCutter(), b_);
    // The set-up folder is read-only: the file stays.
    EXPECT_TRUE(temp_.exists("Init_Cutter.xml"));

    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"not XML", "<xml><cutters><cutter company=\"gamma\">", false},
        {"empty", "", false},
        {"no cutters element", "<xml><cutter company=\"gamma\"/></xml>", true},
    };
    for (const Case& c : cases) {
        temp_.write("Init_Cutter.xml", c.text);
        EXPECT_EQ(user_->LoadCuttersXml(path), c.ok) << c.what;
        EXPECT_EQ(user_->GetCutterCount(), 2u) << c.what;
        EXPECT_TRUE(temp_.exists("Init_Cutter.xml")) << c.what;
    }
    CQB_FilePath missing;
    missing.SetPath(temp_.wat("none.xml"));
    EXPECT_FALSE(user_->LoadCuttersXml(missing));
    EXPECT_FALSE(user_->LoadCuttersXml(CQB_FilePath()));
}

TEST_F(CutterRegistryTest, TheStoredListSkipsUnknownKeys) {
    catalogue_abc();
    store({{L"total_cutters", dword(2)},
           {L"cutter0_company", sz(L"unknown")},
           {L"cutter0_model", sz(L"x")},
           {L"cutter1_company", sz(L"gamma")},
           {L"cutter2_company", sz(L"testco")},
           {L"cutter_current", sz(L"gamma")}});
    CQB_PrefsManager prefs;
    ASSERT_TRUE(prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser,
                           CQB_PrefsManager::kAccessReadWrite));
    EXPECT_TRUE(user_->LoadFromSettings(prefs));
    EXPECT_EQ(user_->GetCutters(), std::vector<CQB_VemoCutter*>{c_});
    EXPECT_EQ(user_->GetCurrentCutter(), c_);

    // A huge or negative count is bounded; a missing entry repeats the one before it.
    for (std::uint32_t total : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        store({{L"total_cutters", dword(total)}, {L"cutter_current", sz(L"nobody")}});
        EXPECT_TRUE(user_->LoadFromSettings(prefs));
    }
    EXPECT_EQ(registry_names_of(*user_), (std::vector<std::wstring>{L"Gamma", L"TestCo"}));
    EXPECT_EQ(user_->GetCurrentCutter(), c_);
}

TEST_F(CutterRegistryTest, SavingAShorterListLeavesOldEntriesUnread) {
    catalogue_abc();
    CQB_PrefsManager prefs;
    ASSERT_TRUE(prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser,
                           CQB_PrefsManager::kAccessReadWrite));
    for (CQB_VemoCutter* maker : {a_, b_, c_}) {
        user_->AddCutter(maker);
    }
    a_->SetCurrentModel(1);
    user_->SetCurrentCutter(a_);
    EXPECT_TRUE(user_->SaveToSettings(prefs));
    EXPECT_FALSE(user_->KeepCuttersOf(CQB_VemoCutterRegistry(7)));
    EXPECT_EQ(user_->GetCutterCount(), 0u);
    user_->AddCutter(b_);
    user_->AddCutter(c_);
    EXPECT_TRUE(user_->SaveToSettings(prefs));

    const auto values = dump_store();
    EXPECT_EQ(values.at(L"total_cutters").bytes, dword(2).bytes);
    EXPECT_EQ(values.at(L"cutter0_company").bytes, sz(L"beta").bytes);
    EXPECT_EQ(values.at(L"cutter1_model").bytes, sz(L"Model A").bytes);
    EXPECT_EQ(values.at(L"cutter2_company").bytes, sz(L"testco").bytes);
    // No current cutter now: the old value stays.
    EXPECT_EQ(values.at(L"cutter_current").bytes, sz(L"testco").bytes);

    CQB_VemoCutterRegistry fresh(0);
    EXPECT_TRUE(fresh.LoadFromSettings(prefs));
    EXPECT_EQ(registry_names_of(fresh), (std::vector<std::wstring>{L"Beta", L"Gamma"}));
    EXPECT_EQ(fresh.GetCurrentCutter(), nullptr);
}

TEST_F(CutterRegistryTest, PlugInsAreReadInFileNameOrder) {
    temp_.mkdir("plugins");
    for (const char* name : {"b.xml", "a.XML", "c.txt", "bad.xml", "d.xml"}) {
        temp_.write(std::string("plugins/") + name, "x");
    }
    std::vector<std::wstring> seen;
    tarnix::cutting::SetCutPluginFactory(
        [&](const CQB_FilePath& file) -> std::unique_ptr<CQB_VemoCutter> {
            const std::wstring name = file.GetFileName();
            seen.push_back(name);
            if (name == L"bad.xml") {
                return nullptr;
            }
            return std::make_unique<TestCutter>(141, L"plugin", L"Same Name",
                                                std::initializer_list<const wchar_t*>{L"P"});
        });
    CQB_VemoCutterRegistry* all = CreateCutterRegistry(100);
    CQB_FilePath folder;
    folder.SetPath(temp_.wat("plugins"));
    EXPECT_TRUE(all->LoadCutPlugins(folder));
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"a.XML", L"b.xml", L"bad.xml", L"d.xml"}));
    EXPECT_EQ(all->GetCutterCount(), 3u);
    CQB_FilePath absent;
    absent.SetPath(temp_.wat("absent"));
    EXPECT_TRUE(all->LoadCutPlugins(absent));
    EXPECT_EQ(all->GetCutterCount(), 3u);
}

TEST_F(CutterRegistryTest, SavingKeepsTheFilesOfCuttersNotReadThisRun) {
    const CQB_FilePath saved = GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs];
    temp_.mkdir("Prefs");
    GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs].SetPath(temp_.wat("Prefs"));
    catalogue_abc();
    for (CQB_VemoCutter* maker : {a_, b_, c_}) {
        user_->AddCutter(maker);
    }
    const std::string kept = "<xml><cutter_prefs c=\"beta\" m=\"Model B\"></cutter_prefs></xml>";
    temp_.write("Prefs/Beta.dat", kept);
    temp_.write("Prefs/Gamma.dat", "<xml><cutter_prefs c=\"gamma\" m=\"Model B\"/></xml>");
    EXPECT_TRUE(c_->LoadPrefs(false));
    c_->SetCurrentModel(0);
    user_->SavePrefs();
    EXPECT_EQ(temp_.read("Prefs/Beta.dat"), kept);
    EXPECT_NE(temp_.read("Prefs/Gamma.dat").find("m=\"Model A\""), std::string::npos);
    EXPECT_TRUE(temp_.exists("Prefs/TestCo.dat"));
    GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved;
}

// The start-up steps of core run against the real catalogue.
class CutterStartupTest : public CutterRegistryTest {
protected:
    void SetUp() override {
        CutterRegistryTest::SetUp();
        tarnix::core::settings_services().cutter_catalog = &GetCutterCatalog();
        tarnix::cutting::SetEditionCutterFactories({
            [] {
                return std::make_unique<TestCutter>(
                    3, L"testco", L"TestCo", std::initializer_list<const wchar_t*>{L"T1", L"T2"});
            },
            [] {
                return std::make_unique<TestCutter>(36, L"beta", L"Beta",
                                                    std::initializer_list<const wchar_t*>{L"B1"});
            },
        });
        edition_kind = 3;
        temp_.mkdir("setup");
        temp_.write("setup/Init_Cutter.xml",
                    "<xml><cutters><cutter company=\"testco\"/><cutter company=\"nobody\"/>"
                    "<cutter company=\"beta\"/></cutters></xml>");
        record_.init_cutter_path.SetPath(temp_.wat("setup/Init_Cutter.xml"));
    }

    CQB_AppSettings record_;
};

TEST_F(CutterStartupTest, TheSetUpFileIsTakenOverOncePerUser) {
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(registry_names_of(*user), (std::vector<std::wstring>{L"Beta", L"TestCo"}));
    ASSERT_NE(user->GetCurrentCutter(), nullptr);
    EXPECT_EQ(user->GetCurrentCutter()->GetMakerId(), 36);
    EXPECT_TRUE(temp_.exists("setup/Init_Cutter.xml"));

    // The second start, with the same file.
    reset_registries();
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    EXPECT_EQ(FindCutterRegistry(0)->GetCutterCount(), 0u);
    EXPECT_EQ(FindCutterRegistry(100)->GetCutterCount(), 2u);

    // A new version of the file is taken over again.
    reset_registries();
    temp_.write("setup/Init_Cutter.xml",
                "<xml><cutters><cutter company=\"testco\"/></cutters></xml>");
    struct timespec times[2] = {{0, UTIME_NOW}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp_.at("setup/Init_Cutter.xml").c_str(), times, 0), 0);
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    EXPECT_EQ(registry_names_of(*FindCutterRegistry(0)), std::vector<std::wstring>{L"TestCo"});
}

TEST_F(CutterStartupTest, AFileThatDoesNotParseIsLeftAlone) {
    temp_.write("setup/Init_Cutter.xml", "<xml><cutters>");
    // Start-up goes on as without the file: the user cannot mend the shared folder.
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    EXPECT_TRUE(temp_.exists("setup/Init_Cutter.xml"));
    EXPECT_EQ(FindCutterRegistry(0)->GetCutterCount(), 0u);
}

TEST_F(CutterStartupTest, SettingsRoundTripThroughTheStartUpAndExit) {
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    EXPECT_TRUE(LoadAppSettings(record_));
    ApplyEditionDefaults(record_);
    FindCutterRegistry(0)->SetCurrentCutter(FindCutterRegistry(0)->GetCutterAt(1));
    EXPECT_TRUE(SaveAppSettings(record_));

    reset_registries();
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record_));
    EXPECT_TRUE(LoadAppSettings(record_));
    CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
    EXPECT_EQ(registry_names_of(*user), (std::vector<std::wstring>{L"Beta", L"TestCo"}));
    ASSERT_NE(user->GetCurrentCutter(), nullptr);
    EXPECT_EQ(user->GetCurrentCutter()->GetMakerId(), 3);
}

}  // namespace
