// Tests of the start-up steps: language codes, set-up files, hint pages, cutters, edition defaults.
#include "core/settings/startup.h"

#include "core/files/program_folders.h"
#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "tests/core/settings/settings_fixture.h"

namespace tarnix::test {
namespace {

class StartupTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        reset_edition();
    }
    void TearDown() override {
        reset_edition();
        SettingsTest::TearDown();
    }
    static void reset_edition() {
        edition_kind = 0;
        installer_units = 0;
        max_media_width = 1200000;
        max_media_width_in = 1200.0;
        max_media_length = 1200000;
        max_media_length_in = 1200.0;
    }
    // The per-user shared set-up folder.
    std::string setup_file(const std::string& name) {
        temp_.mkdir("data");
        temp_.mkdir("data/Holvane");
        temp_.mkdir("data/Holvane/Setup");
        return "data/Holvane/Setup/" + name;
    }
};

TEST_F(StartupTest, TheSetupLanguageFileSetsTheCodeOnceWhenItIsALanguageCode) {
    struct Case {
        const char* contents;
        const wchar_t* code;
    };
    const Case cases[] = {
        {"fr_FR", L"FR-FR"},
        {"pt_BR;Portugues", L"PT-BR"},
        {"abcdefghijkl", L"ABCDEFGHIJ"},
        {"de\r\n", L"DE"},
        {"../../x", L"EN"},
        {"..\\x", L"EN"},
        {"fr/FR", L"EN"},
        {"", L"EN"},
        {"a-b-c", L"EN"},
    };
    {
        const std::string file = setup_file("Setup_Lang.xml");
        temp_.write(file, std::string("it\0../", 6));
        CQB_AppSettings record;
        ReadSetupLanguageCode(record, CQB_FilePath(temp_.wat(file)));
        EXPECT_STREQ(record.lang_code.c_str(), L"IT");
    }
    for (const Case& c : cases) {
        const std::string file = setup_file("Setup_Lang.xml");
        temp_.write(file, c.contents);
        CQB_AppSettings record;
        record.lang_code.Set(L"EN");
        ReadSetupLanguageCode(record, CQB_FilePath(temp_.wat(file)));
        EXPECT_STREQ(record.lang_code.c_str(), c.code) << c.contents;
        EXPECT_FALSE(temp_.exists(file)) << c.contents;
    }
}

TEST_F(StartupTest, TheStoredLanguageCodeIsCheckedToo) {
    struct Case {
        const wchar_t* stored;
        const wchar_t* code;
    };
    for (const Case& c :
         {Case{L"DE", L"DE"}, Case{L"PT-BR", L"PT-BR"}, Case{L"../../etc", L""}, Case{L"", L""}}) {
        store({{L"lang_code", sz(c.stored)}});
        CQB_AppSettings record;
        EXPECT_TRUE(ReadLanguageCode(record));
        EXPECT_STREQ(record.lang_code.c_str(), c.code);
    }
}

TEST_F(StartupTest, HintPagesFallBackToTheUnsuffixedPage) {
    temp_.mkdir("Hints");
    temp_.write("Hints/intro_en.html", "x");
    struct Case {
        const wchar_t* code;
        const char* page;
    };
    const Case cases[] = {
        {L"DE", "Hints/intro.html"}, {L"en", "Hints/intro_en.html"}, {L"EN", "Hints/intro.html"},
        {L"", "Hints/intro.html"},   {L"../x", "Hints/intro.html"},
    };
    for (const Case& c : cases) {
        CQB_AppSettings record;
        record.lang_code.Set(c.code);
        CQB_FilePath page;
        GetLocalizedHintPagePath(record, L"intro", CQB_FilePath(temp_.wat("Hints")), page);
        EXPECT_EQ(page.GetPath(), temp_.wat(c.page));
    }
}

TEST(DxfImport, ScaleCodesGiveTheirFactors) {
    struct Case {
        int code;
        double factor;
    };
    const Case cases[] = {{0, 0.1}, {1, 0.125}, {2, 0.25}, {3, 0.5}, {4, 1},   {5, 2},
                          {6, 4},   {7, 8},     {8, 10},   {9, 0.1}, {-1, 0.1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DxfImportFactor(c.code), c.factor) << c.code;
    }
}

TEST_F(StartupTest, SetupFilesAreLookedForInTheInstalledDataWithoutAUserSetupFolder) {
    CQB_FilePath installer_seen;
    std::wstring language_loaded = L"(none)";
    core::settings_services().read_installer_file = [&](const CQB_FilePath& path) {
        installer_seen = path;
        edition_kind = 2;
        return true;
    };
    core::settings_services().load_language_library = [&](const CQB_WString& code) {
        language_loaded = code.ToStdWString();
    };
    store({{L"lang_code", sz(L"DE")}});
    CQB_AppSettings record;
    EXPECT_TRUE(InitSetupDataPaths(record));
    EXPECT_EQ(installer_seen.GetPath(), temp_.wat("prefix/bin/Installer.xml"));
    EXPECT_TRUE(record.installer_found);
    EXPECT_EQ(edition_kind, 2);
    EXPECT_EQ(record.init_cutter_path.GetPath(),
              temp_.wat("prefix/bin/../share/tarnix2/Holvane/Setup/Init_Cutter.xml"));
    EXPECT_EQ(record.import_path.GetPath(), temp_.wat("cache/Holvane/_tarnix2/Import"));
    EXPECT_EQ(language_loaded, L"DE");

    temp_.write(setup_file("Setup_Lang.xml"), "fr_FR");
    EXPECT_TRUE(InitSetupDataPaths(record));
    EXPECT_EQ(record.init_cutter_path.GetPath(), temp_.wat("data/Holvane/Setup/Init_Cutter.xml"));
    EXPECT_EQ(language_loaded, L"FR-FR");
}

TEST_F(StartupTest, AFailedTemporaryFolderIsShownAndReported) {
    temp_.mkdir("cache");
    temp_.write("cache/Holvane", "a file where the folder belongs");
    CQB_WString caption;
    CQB_WString text;
    core::settings_services().show_error = [&](const CQB_WString& c, const CQB_WString& t) {
        caption = c;
        text = t;
    };
    CQB_AppSettings record;
    const StartupReport report = RunStartupSteps(record);
    EXPECT_FALSE(report.setup_paths);
    EXPECT_FALSE(report.cutter_catalog);
    EXPECT_TRUE(report.settings_loaded);
    EXPECT_FALSE(report.ok());
    EXPECT_STREQ(caption.c_str(), L"Error");
    EXPECT_STREQ(text.c_str(), L"Unable to create the temp folder: 20");
}

TEST_F(StartupTest, TheCatalogueIsBuiltAndThePlugInFolderMadeInEditionZero) {
    FakeCutterCatalog catalog;
    int mat_lists = 0;
    core::settings_services().cutter_catalog = &catalog;
    core::settings_services().add_custom_mat_list = [&] { ++mat_lists; };
    CQB_AppSettings record;
    const StartupReport report = RunStartupSteps(record);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(mat_lists, 1);
    ASSERT_TRUE(catalog.get(0) && catalog.get(100));
    EXPECT_EQ(catalog.get(100)->calls,
              (std::vector<std::string>{"AddEditionCutters", "LoadCutPlugins",
                                        "RemoveUnofferedCutters"}));
    EXPECT_EQ(catalog.get(100)->plugin_folder, temp_.at("home/Documents/VEMOCutPlugins"));
    EXPECT_TRUE(temp_.exists("home/Documents/VEMOCutPlugins"));
    // No set-up cutter file: nothing to read, and nothing failed.
    EXPECT_EQ(catalog.get(0)->calls, (std::vector<std::string>{"LoadFromSettings"}));

    temp_.write(setup_file("Init_Cutter.xml"), "<cutters/>");
    record.init_cutter_path.SetPath(temp_.wat(setup_file("Init_Cutter.xml")));
    // A file taken over is not read again at the next start.
    FakeCutterCatalog again;
    core::settings_services().cutter_catalog = &again;
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record));
    EXPECT_EQ(again.get(0)->calls, std::vector<std::string>{"LoadCuttersXml"});
    FakeCutterCatalog third;
    core::settings_services().cutter_catalog = &third;
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record));
    EXPECT_TRUE(third.get(0)->calls.empty());
}

TEST_F(StartupTest, ASetUpCutterFileThatDoesNotParseIsLeftAlone) {
    CQB_AppSettings record;
    temp_.write(setup_file("Init_Cutter.xml"), "<cutters");
    record.init_cutter_path.SetPath(temp_.wat(setup_file("Init_Cutter.xml")));
    // The step succeeds as without the file, and the next start does not try it again.
    FakeCutterCatalog first;
    first.cutters_xml_result = false;
    core::settings_services().cutter_catalog = &first;
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record));
    EXPECT_EQ(first.get(0)->calls, std::vector<std::string>{"LoadCuttersXml"});
    FakeCutterCatalog second;
    second.cutters_xml_result = false;
    core::settings_services().cutter_catalog = &second;
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record));
    EXPECT_TRUE(second.get(0)->calls.empty());
}

TEST_F(StartupTest, EditionFiveStartsWithItsOwnCutter) {
    FakeCutterCatalog catalog;
    core::settings_services().cutter_catalog = &catalog;
    edition_kind = 5;
    CQB_AppSettings record;
    EXPECT_TRUE(InitCutterCatalogAndPluginFolder(record));
    FakeCutterRegistry* user = catalog.get(0);
    ASSERT_EQ(user->cutters.size(), 1u);
    EXPECT_EQ(user->GetMakerId(user->cutters[0]), 71);
    EXPECT_EQ(user->current, user->cutters[0]);
    EXPECT_EQ(catalog.get(100)->plugin_folder, "");
    EXPECT_FALSE(temp_.exists("home/Documents/VEMOCutPlugins"));
}

TEST_F(StartupTest, EditionDefaults) {
    struct Case {
        int kind;
        bool first_run;
        std::int32_t mat_x, mat_y, material_w, units, simplify;
        double grid;
        std::int32_t subdivisions, max_width, max_length;
    };
    constexpr double kMm100 = 3.937007874015748;
    const Case cases[] = {
        {0, true, 1200, 1200, 12000, 1, 33, 6.0, 6, 1200000, 1200000},
        {1, true, 1200, 1200, 12000, 2, 10, 6.0, 6, 74803, 5905512},
        {8, false, 1200, 1200, 12000, 1, 33, 6.0, 6, 74803, 5905512},
        {2, true, 1654, 1169, 1654, 2, 33, kMm100, 5, 72000, 72000},
        {2, false, 1200, 1200, 12000, 1, 33, 6.0, 6, 72000, 72000},
        {4, true, 1654, 1169, 1654, 2, 33, kMm100, 5, 72000, 196850},
        {7, false, 1654, 1169, 1654, 2, 33, 6.0, 6, 1200000, 1200000},
        {7, true, 1654, 1169, 1654, 2, 33, kMm100, 5, 1200000, 1200000},
    };
    for (const Case& c : cases) {
        reset_edition();
        edition_kind = c.kind;
        installer_units = 2;
        CQB_AppSettings record;
        record.first_run = c.first_run;
        record.simplify_thresh = 33;
        ApplyEditionDefaults(record);
        EXPECT_EQ(record.last_mat_xu, c.mat_x) << c.kind;
        EXPECT_EQ(record.last_mat_yu, c.mat_y) << c.kind;
        EXPECT_EQ(record.last_material_wu, c.material_w) << c.kind;
        EXPECT_EQ(record.last_mat_units, c.units) << c.kind;
        EXPECT_EQ(record.simplify_thresh, c.simplify) << c.kind;
        EXPECT_DOUBLE_EQ(record.user_grid_hdistance, c.grid) << c.kind;
        EXPECT_EQ(record.user_grid_hsubdivisions, c.subdivisions) << c.kind;
        EXPECT_EQ(max_media_width, c.max_width) << c.kind;
        EXPECT_EQ(max_media_length, c.max_length) << c.kind;
    }
    EXPECT_DOUBLE_EQ(max_media_length_in, 1200.0);
}

TEST_F(StartupTest, CuttersTheEditionDoesNotOfferLeaveTheUsersList) {
    FakeCutterCatalog catalog;
    catalog.CreateRegistry(0);
    catalog.CreateRegistry(100);
    catalog.get(100)->remove_result = true;
    core::settings_services().cutter_catalog = &catalog;
    CQB_AppSettings record;
    ApplyEditionDefaults(record);
    EXPECT_EQ(catalog.get(0)->calls, std::vector<std::string>{"KeepCuttersOf"});
    catalog.get(100)->remove_result = false;
    ApplyEditionDefaults(record);
    EXPECT_EQ(catalog.get(0)->calls, std::vector<std::string>{"KeepCuttersOf"});
}

TEST_F(StartupTest, AccountCredentialsAreReadWithTheirToken) {
    core::set_secret_sealer(std::make_unique<MarkingSealer>());
    {
        CQB_AppSettings record;
        record.share_username2.Set(L"bob");
        record.stoken2.Set(L"t2");
        ASSERT_TRUE(SaveAppSettings(record));
    }
    CQB_AppSettings record;
    record.stoken.Set(L"stale");
    ReadAccountCredentials(record, 1);
    EXPECT_TRUE(record.share_username.IsEmpty());
    EXPECT_TRUE(record.stoken.IsEmpty());
    ReadAccountCredentials(record, 2);
    EXPECT_STREQ(record.share_username2.c_str(), L"bob");
    EXPECT_STREQ(record.stoken2.c_str(), L"t2");
}

}  // namespace
}  // namespace tarnix::test
