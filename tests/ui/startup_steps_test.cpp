// The main window's start-up steps: the timed start-up log, the user folders, the presets an
// older version left, the guarded deletion, the window layout chosen at start, the remembered
// mat, the welcome page, re-initialisation and the media importers.
#include "ui/mainwindow/startup_steps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "core/settings/workspace_layout.h"
#include "core/system/debug_log.h"
#include "document/derived/stone_set.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/fill_stores.h"
#include "document/instance/app_folders.h"
#include "document/instance/family_process.h"
#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_folder_scan.h"
#include "formats/program_data.h"
#include "framework/colors/color_palettes.h"
#include "imaging/import/media_importer_registry.h"
#include "library/db/library_db.h"
#include "library/entries/font_entry.h"
#include "library/managers/library_manager.h"
#include "platform/sys/files.h"
#include "platform/sys/user_folders.h"
#include "platform/win/clock.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/ui/file_lines.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

using Folders = CQB_VemoAppFolders;

// Counts how often the time is read.
class CountingClock : public platform::Clock {
public:
    std::uint64_t now_ms() const override {
        ++reads;
        return 5000;
    }
    mutable int reads = 0;
};

// Records what the steps ask of the main window; the importer step can let time pass.
class StartupRecordingWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    void RegisterMediaImporters() override {
        CQB_VemoWorkspaceUI::RegisterMediaImporters();
        if (clock != nullptr) {
            clock->advance(250);
        }
    }
    void ApplyWindowLayout(int layout) override { layouts.push_back(layout); }
    bool CheckRecovery() override { return recovery_records; }
    bool ShowWelcomePage(bool show) override {
        welcome_shown += show ? 1 : 0;
        return true;
    }
    void TailorMainMenu() override { ++tailored; }

    platform::ManualClock* clock = nullptr;
    std::vector<int> layouts;
    bool recovery_records = false;
    int welcome_shown = 0;
    int tailored = 0;
};

class StartupSteps : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        saved_folders_ = *GetAppFolders();
        saved_settings_ = {settings().current_workspace, settings().remember_last_mat_size,
                           settings().last_mat_orientation, settings().last_mat_units,
                           settings().first_run};
    }
    void TearDown() override {
        SetStartupLog(nullptr);
        platform::set_clock(nullptr);
        settings().current_workspace = saved_settings_.current_workspace;
        settings().remember_last_mat_size = saved_settings_.remember;
        settings().last_mat_orientation = saved_settings_.orientation;
        settings().last_mat_units = saved_settings_.units;
        settings().first_run = saved_settings_.first_run;
        settings().window_layouts.clear();
        *GetAppFolders() = saved_folders_;
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    static CQB_AppSettings& settings() { return GetAppSettings(); }
    static std::string path_of(int member) {
        return GetAppFolders()->paths[member].GetPathUtf8();
    }
    CQB_VemoDocument* add_document() {
        auto document = std::make_unique<CQB_VemoDocument>();
        CQB_VemoDocument* raw = document.get();
        test_document_list()->AddDocument(std::move(document), 0);
        test_document_list()->SetCurrentDocument(raw);
        return raw;
    }

    struct SavedSettings {
        std::int32_t current_workspace;
        bool remember;
        bool orientation;
        std::int32_t units;
        bool first_run;
    } saved_settings_{};
    Folders saved_folders_;
};

TEST_F(StartupSteps, WithoutALogNothingIsWrittenAndTheClockIsNotRead) {
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    CountingClock clock;
    platform::set_clock(&clock);
    EXPECT_TRUE(w.LoadStartupData(nullptr));
    EXPECT_TRUE(w.RunStartupSteps());
    platform::set_clock(nullptr);
    EXPECT_EQ(clock.reads, 0);
    EXPECT_FALSE(settings().first_run);
}

TEST_F(StartupSteps, TheLogTimesEachStepInOrder) {
    // The advanced layout, whatever a test before this one in the process left.
    settings().current_workspace = 1;
    settings().window_layouts.clear();
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    platform::ManualClock clock(10000);
    platform::set_clock(&clock);
    w.clock = &clock;
    CQB_LogFile log;
    const std::string path = temp_.at("startup.log");
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("startup.log"))));
    ASSERT_TRUE(w.LoadStartupData(&log));
    SetStartupLog(&log);
    // New text's font is none of the installed ones: no default font is found.
    CQB_VemoFont unknown;
    wcsncpy(unknown.logFont.lfFaceName, L"No Such Face", 31);
    CurrentGlyphAttributes().font.Assign(unknown);
    ASSERT_TRUE(w.RunStartupSteps());
    CurrentGlyphAttributes().font.Assign(CQB_VemoFont());
    EXPECT_EQ(GetStartupLog(), nullptr) << "the log ends with the last step";

    std::vector<std::string> names;
    std::vector<std::string> times;
    for (const std::string& line : lines_of(path)) {
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " sec") == 0) {
            times.push_back(line);
        } else {
            names.push_back(line);
        }
    }
    // The patterns, mat templates and designs loaders log around their built-in folders.
    constexpr std::size_t kFontTotal = 14;
    const std::vector<std::string> expected = {
        "Import Manager", "Strokes", "Rhinestones", "Patterns", "Load VEMO Lib",
        "Load VEMO Lib Done", "Load VEMO Lib", "Load VEMO Lib Done", "Import Pens", "Library",
        "Load VEMO Lib", "Load VEMO Lib Done", "Projects", "Fonts",
        names.size() > kFontTotal ? names[kFontTotal] : "", "Presets",
        "Load Master Presets", "_Loaddone", "Init Menus", "Init RecentMenus", "Init Font Menus",
        "Check Recov", "Show Work", "Show Work Advanced", "Show Work Advanced2", "Snap",
        "MatSize", "Default font: -1", "Update Title", "Welcome", "Init Done"};
    EXPECT_EQ(names, expected);
    ASSERT_GT(names.size(), kFontTotal);
    EXPECT_EQ(names[kFontTotal].rfind("Font total: ", 0), 0u) << names[kFontTotal];
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times[0], "0.250000 sec");
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_EQ(times[i], "0.000000 sec") << i;
    }
}

TEST_F(StartupSteps, TheDefaultFontIsTheFirstInstalledOneEqualToNewTextsFont) {
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    ASSERT_TRUE(w.LoadStartupData(nullptr));
    CQB_VemoFontCache fonts;
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Beta"}) {
        auto font = std::make_unique<CQB_VemoFont>();
        wcsncpy(font->logFont.lfFaceName, name, 31);
        fonts.availableFonts.push_back(std::move(font));
    }
    CQB_VemoFontCache* saved = g_font_lists;
    g_font_lists = &fonts;
    CurrentGlyphAttributes().font.Assign(*fonts.availableFonts[2]);
    CQB_LogFile log;
    const std::string path = temp_.at("default_font.log");
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("default_font.log"))));
    SetStartupLog(&log);
    EXPECT_TRUE(w.RunStartupSteps());
    CurrentGlyphAttributes().font.Assign(CQB_VemoFont());
    g_font_lists = saved;
    const std::vector<std::string> lines = lines_of(path);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Default font: 1"), lines.end());
}

TEST_F(StartupSteps, TheRunsOwnAssetsFolderIsEmptyAfterTheFolderStep) {
    // What an ended run with this process id left behind.
    GetAppFolders()->SetStandardPaths();
    CQB_FilePath user = GetAppFolders()->paths[Folders::kUserFolder];
    const std::string leftover = user.GetPathUtf8() + "/Assets/" + std::to_string(::getpid());
    ASSERT_TRUE(platform::make_folders(leftover));
    std::ofstream(leftover + "/old.png") << "x";
    ForgetProcessFolderName();

    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    const std::string own = path_of(Folders::kAssets);
    std::vector<std::string> names;
    ASSERT_TRUE(platform::list_directory(own, names)) << own;
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(platform::path_exists(own + "/old.png"));
}

TEST_F(StartupSteps, TheFolderStepSetsUpTheOpenDocumentsHistory) {
    CQB_VemoDocument* document = add_document();
    // Snapshots already in the history's folder; new ones are numbered past the newest.
    const std::string history = document->GetUndoManager().GetFolder().GetPathUtf8();
    for (const char* name : {"_undo41", "_redo57", "_undo99x", "_redo", "_undo99999999999", "cp_80"}) {
        std::ofstream(history + "/" + name) << "x";
    }
    const std::uint32_t saved_counter = g_undo_snapshot_counter;
    g_undo_snapshot_counter = 3;
    const double shadow = g_default_shadow_size;
    const double saved_setting = settings().default_shadow_size;
    settings().default_shadow_size = 0.125;
    StartupRecordingWorkspace w(test_document_list());
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("folders.log"))));
    ASSERT_TRUE(w.SetUpUserFolders(&log));
    EXPECT_EQ(document->GetUndoManager().GetLimit(), 50);
    EXPECT_EQ(g_undo_snapshot_counter, 57u);
    g_undo_snapshot_counter = 60;
    EXPECT_EQ(ScanFolder(document->GetUndoManager()), 57u);
    EXPECT_EQ(g_undo_snapshot_counter, 60u) << "the counter never goes back";
    g_undo_snapshot_counter = std::max(saved_counter, g_undo_snapshot_counter);
    EXPECT_EQ(g_default_shadow_size, 0.125);
    g_default_shadow_size = shadow;
    settings().default_shadow_size = saved_setting;
    const std::vector<std::string> lines = lines_of(temp_.at("folders.log"));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Setup");
    EXPECT_EQ(lines[1], "GData");
    EXPECT_EQ(lines[2].rfind("user path: /", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "Init Paths");
    EXPECT_EQ(lines[4], "Paths ok");
    EXPECT_EQ(lines[5], "Undo setup");
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[6], "DB List");
    EXPECT_EQ(lines[7].rfind("DB List Init: ", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], "List ok");
    ASSERT_NE(FindLibraryDatabases(), nullptr);
    EXPECT_TRUE(FindLibraryDatabases()->Get(CQB_VemoLibraryDatabases::kDesigns).IsOpen());
}

// The entries of the fonts library's "System Fonts" folder.
const std::vector<CQB_VemoFileEntry*>& fonts_library(CQB_VemoWorkspaceUI& w) {
    static const std::vector<CQB_VemoFileEntry*> none;
    auto* loader =
        dynamic_cast<CQB_VemoLibraryLoaderPart*>(w.GetPart(CQB_VemoWorkspacePartKind::kFontsLoader));
    if (loader == nullptr) {
        ADD_FAILURE() << "no fonts library";
        return none;
    }
    auto& fonts = static_cast<CQB_VemoMyLibraryManager_Fonts&>(loader->GetManager());
    EXPECT_EQ(fonts.Root()->folders.size(), 1u);
    if (fonts.system_fonts == nullptr) {
        ADD_FAILURE() << "no System Fonts folder";
        return none;
    }
    return fonts.system_fonts->folders;
}

TEST_F(StartupSteps, TheDataStepBuildsTheLibraryTrees) {
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    ASSERT_TRUE(platform::make_folders(path_of(Folders::kMyDesigns) + "/Birds"));
    ASSERT_TRUE(w.LoadStartupData(nullptr));
    CQB_VemoLibraryDatabases* databases = FindLibraryDatabases();
    ASSERT_NE(databases, nullptr);
    for (const int which : {CQB_VemoLibraryDatabases::kDesigns, CQB_VemoLibraryDatabases::kProjects,
                            CQB_VemoLibraryDatabases::kPatterns, CQB_VemoLibraryDatabases::kMats}) {
        EXPECT_TRUE(databases->Get(which).IsOpen()) << which;
    }
    auto* designs = dynamic_cast<CQB_VemoLibraryLoaderPart*>(
        w.GetPart(CQB_VemoWorkspacePartKind::kMyLibraryLoader));
    ASSERT_NE(designs, nullptr);
    auto& library = static_cast<CQB_VemoMyLibraryManager_MyLibrary&>(designs->GetManager());
    EXPECT_EQ(library.InitCount(), 1);
    ASSERT_NE(library.my_library, nullptr);
    EXPECT_NE(CQB_VemoFileEntry::FindFolderInList(
                  library.my_library->folders,
                  CQB_FilePath(GetAppFolders()->paths[Folders::kMyDesigns].Text() + L"/Birds")),
              nullptr);
    for (const auto kind : {CQB_VemoWorkspacePartKind::kProjectsLoader,
                            CQB_VemoWorkspacePartKind::kPatternsLoader,
                            CQB_VemoWorkspacePartKind::kMatTemplatesLoader}) {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(w.GetPart(kind));
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->GetManager().InitCount(), 1);
    }
    // The fonts library lists the font list the font step filled.
    ASSERT_NE(g_font_lists, nullptr);
    const auto& system_fonts = fonts_library(w);
    EXPECT_EQ(system_fonts.size(), g_font_lists->availableFonts.size());
    // The folder step's root of the library trees: an unnamed folder, kept by a second pass.
    CQB_VemoFileEntryFolder* root = ui::GetLibraryRoot(w);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->entry_type, kEntryFolder);
    EXPECT_TRUE(root->name.IsEmpty());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    EXPECT_EQ(ui::GetLibraryRoot(w), root);
}

TEST_F(StartupSteps, OldPresetsMoveWhateverTheCaseOfTheirExtension) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool with_subfolder;
        std::vector<std::string> moved;
        bool old_folder_kept;
    };
    const Case cases[] = {
        {"xml, XML and a subfolder", {"a.xml", "B.XML", "notes.txt"}, true, {"a.xml", "B.XML"},
         true},
        {"empty", {}, false, {}, false},
        {"only XML", {"B.XML"}, false, {"B.XML"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old_folder = temp_.at("old" + std::to_string(n));
        const std::string presets = temp_.at("presets" + std::to_string(n++));
        ASSERT_TRUE(platform::make_folders(old_folder));
        ASSERT_TRUE(platform::make_folders(presets));
        for (const std::string& file : c.files) {
            std::ofstream(old_folder + "/" + file) << file;
        }
        if (c.with_subfolder) {
            ASSERT_TRUE(platform::make_folders(old_folder + "/sub"));
            std::ofstream(old_folder + "/sub/c.xml") << "c";
        }
        CQB_FilePath old_path(std::wstring(old_folder.begin(), old_folder.end()));
        CQB_FilePath presets_path(std::wstring(presets.begin(), presets.end()));
        EXPECT_EQ(ui::MoveOldPresets(old_path, presets_path, nullptr),
                  static_cast<int>(c.moved.size()));
        for (const std::string& file : c.moved) {
            EXPECT_TRUE(platform::path_exists(presets + "/" + file)) << file;
            EXPECT_FALSE(platform::path_exists(old_folder + "/" + file)) << file;
        }
        EXPECT_EQ(platform::path_exists(old_folder), c.old_folder_kept);
        if (c.with_subfolder) {
            EXPECT_TRUE(platform::path_exists(old_folder + "/sub/c.xml"));
            EXPECT_TRUE(platform::path_exists(old_folder + "/notes.txt"));
        }
    }
    EXPECT_EQ(ui::MoveOldPresets(CQB_FilePath(temp_.wat("none")), CQB_FilePath(temp_.wpath()),
                                 nullptr),
              -1);
}

TEST_F(StartupSteps, RecursiveDeletionStaysInsideTheProgramsRootsAndNeverFollowsALink) {
    Folders& folders = *GetAppFolders();
    folders.SetStandardPaths();
    const std::string assets = path_of(Folders::kAssets);
    ASSERT_TRUE(platform::make_folders(assets + "/inner"));
    std::ofstream(assets + "/inner/file") << "x";
    const std::string outside = temp_.at("outside");
    ASSERT_TRUE(platform::make_folders(outside));
    std::ofstream(outside + "/keep") << "keep";
    ASSERT_EQ(::symlink(outside.c_str(), (assets + "/link").c_str()), 0);

    EXPECT_TRUE(ui::DeleteFolderRecursively(folders.paths[Folders::kAssets], folders));
    EXPECT_FALSE(platform::path_exists(assets));
    EXPECT_TRUE(platform::path_exists(outside + "/keep"));

    // Outside the roots, a root itself, and a path that climbs out: refused, nothing touched.
    const CQB_FilePath refused[] = {
        CQB_FilePath(temp_.wat("outside")),
        folders.paths[Folders::kUserFolder],
        CQB_FilePath(folders.paths[Folders::kUserFolder].Text() + L"/../../outside"),
        CQB_FilePath(L""),
    };
    for (const CQB_FilePath& path : refused) {
        EXPECT_FALSE(ui::DeleteFolderRecursively(path, folders)) << path.GetPathUtf8();
    }
    EXPECT_TRUE(platform::path_exists(outside + "/keep"));
}

TEST_F(StartupSteps, TheSavedLayoutValueNeverIndexesOutsideTheList) {
    struct Case {
        std::int32_t value;
        ui::WindowLayoutKind kind;
        std::size_t index;
    };
    const Case cases[] = {
        {0, ui::WindowLayoutKind::kBasic, 0},      {1, ui::WindowLayoutKind::kAdvanced, 0},
        {105, ui::WindowLayoutKind::kAdvanced, 0}, {101, ui::WindowLayoutKind::kNamed, 1},
        {100, ui::WindowLayoutKind::kNamed, 0},    {103, ui::WindowLayoutKind::kAdvanced, 0},
        {-1, ui::WindowLayoutKind::kAdvanced, 0},  {INT_MIN, ui::WindowLayoutKind::kAdvanced, 0},
        {INT_MAX, ui::WindowLayoutKind::kAdvanced, 0}, {50, ui::WindowLayoutKind::kAdvanced, 0},
    };
    for (const Case& c : cases) {
        const ui::WindowLayoutChoice choice = ui::ChooseWindowLayout(c.value, 3);
        EXPECT_EQ(choice.kind, c.kind) << c.value;
        EXPECT_EQ(choice.named_index, c.index) << c.value;
    }
}

TEST_F(StartupSteps, TheLastStepsApplyTheSavedLayout) {
    for (int i = 0; i < 3; ++i) {
        settings().window_layouts.push_back(std::make_unique<CQB_VemoWorkspaceLayout>());
    }
    const std::pair<std::int32_t, int> cases[] = {{0, 0}, {1, 1}, {105, 1}, {101, 101}};
    for (const auto& [value, applied] : cases) {
        StartupRecordingWorkspace w(test_document_list());
        settings().current_workspace = value;
        ASSERT_TRUE(w.RunStartupSteps());
        ASSERT_TRUE(w.RestoreLayout());
        EXPECT_EQ(w.layouts, (std::vector<int>{applied, applied})) << value;
    }
}

TEST_F(StartupSteps, TheRememberedMatTurnsTheDocumentButKeepsUnknownUnits) {
    CQB_VemoDocument* document = add_document();
    document->orientation = CQB_VemoDocument::kVertical;
    document->units = 1;
    settings().current_workspace = 1;
    settings().remember_last_mat_size = true;
    settings().last_mat_orientation = true;
    settings().last_mat_units = 3;
    // The very first run has nothing remembered.
    settings().first_run = true;
    StartupRecordingWorkspace first(test_document_list());
    ASSERT_TRUE(first.RunStartupSteps());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kVertical);
    EXPECT_FALSE(settings().first_run);
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.RunStartupSteps());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(document->units, 1);

    settings().last_mat_units = 2;
    settings().last_mat_orientation = false;
    ASSERT_TRUE(w.RestoreLayout());
    EXPECT_EQ(document->orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(document->units, 2);
}

TEST_F(StartupSteps, TheWelcomePageShowsOnlyWithoutRecoveryRecords) {
    for (const bool records : {true, false}) {
        StartupRecordingWorkspace w(test_document_list());
        w.recovery_records = records;
        CQB_LogFile log;
        ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("welcome.log"))));
        SetStartupLog(&log);
        ASSERT_TRUE(w.RunStartupSteps());
        const std::vector<std::string> lines = lines_of(temp_.at("welcome.log"));
        const bool marked = std::find(lines.begin(), lines.end(), "Welcome") != lines.end();
        EXPECT_EQ(marked, !records);
        EXPECT_EQ(w.welcome_shown, records ? 0 : 1);
    }
}

TEST_F(StartupSteps, ReinitializeReusesTheSetsAndTailorsTheMenusAgain) {
    formats::release_program_data();
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.SetUpUserFolders(nullptr));
    ASSERT_TRUE(w.LoadStartupData(nullptr));
    CQB_VemoStoneSet* stones = CurrentStoneSet();
    ASSERT_NE(stones, nullptr);
    ASSERT_FALSE(stones->stones.empty());
    CQB_VemoStoneHolder* first_stone = stones->stones.front().get();
    CQB_VemoFontCache* fonts = formats::program_font_lists();
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(g_font_lists, fonts);
    const auto holds_own_font = [fonts] {
        for (const auto& font : fonts->availableFonts) {
            if (std::wstring(font->faceName.c_str()).starts_with(L"Tarnix One Outline")) {
                return true;
            }
        }
        return false;
    };
    ASSERT_FALSE(holds_own_font());
    ASSERT_TRUE(w.InitMenuTexts());
    EXPECT_EQ(std::wstring(w.GetMenuText(0).c_str()), L"Undo");
    EXPECT_EQ(std::wstring(w.GetMenuText(1).c_str()), L"Redo");
    CQB_ColorPaletteSet* palettes = FindColorPalettes();
    ASSERT_NE(palettes, nullptr);
    CQB_MediaImporterRegistry* importers = w.GetMediaImporters();
    const Folders& folders = *GetAppFolders();
    auto* line_styles = document::start_line_styles(folders.paths[Folders::kLineStyles]);
    // A palette the user saved after the start is found by the second pass.
    std::ofstream(path_of(Folders::kPalettes) + "/mine.pal")
        << "<?xml version=\"1.0\"?><palette name=\"Mine\"></palette>";
    const std::size_t before = palettes->palettes.size();
    // A font the user put in the fonts folder after the start.
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf",
                               path_of(Folders::kMyFonts) + "/own.ttf",
                               std::filesystem::copy_options::overwrite_existing);

    ASSERT_TRUE(w.Reinitialize());
    EXPECT_EQ(CurrentStoneSet(), stones);
    EXPECT_EQ(stones->stones.front().get(), first_stone) << "designs keep pointing at their stones";
    EXPECT_EQ(formats::program_font_lists(), fonts);
    EXPECT_EQ(g_font_lists, fonts);
    EXPECT_TRUE(holds_own_font());
    // The fonts library follows the refilled list: every entry points at a record in it.
    const auto& system_fonts = fonts_library(w);
    ASSERT_EQ(system_fonts.size(), fonts->availableFonts.size());
    for (std::size_t i = 0; i < system_fonts.size(); ++i) {
        auto* entry = dynamic_cast<CQB_VemoFileEntryFolderFont*>(system_fonts[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetFont(), fonts->availableFonts[i].get()) << i;
    }
    EXPECT_EQ(FindColorPalettes(), palettes);
    EXPECT_EQ(w.GetMediaImporters(), importers);
    EXPECT_EQ(document::start_line_styles(folders.paths[Folders::kLineStyles]), line_styles);
    EXPECT_GE(palettes->palettes.size(), before);
    EXPECT_EQ(w.tailored, 1);
    ClearColorPaletteRegistry();
    formats::release_program_data();
    std::filesystem::remove(path_of(Folders::kMyFonts) + "/own.ttf");
}

TEST_F(StartupSteps, MediaImportersAreRegisteredOnceInTheirOrder) {
    StartupRecordingWorkspace w(test_document_list());
    w.RegisterMediaImporters();
    CQB_MediaImporterRegistry* first = w.GetMediaImporters();
    ASSERT_NE(first, nullptr);
    w.RegisterMediaImporters();
    EXPECT_EQ(w.GetMediaImporters(), first);
    std::vector<std::wstring> extensions;
    for (const auto& entry : first->GetExtensionTable()) {
        for (const std::wstring& extension : entry.list.extensions) {
            extensions.push_back(extension);
        }
    }
    EXPECT_EQ(extensions,
              (std::vector<std::wstring>{L"bmp", L"gif", L"png", L"jpg", L"jpeg", L"tiff"}));

    // One handed in by the program is taken over, not made again.
    auto own = CreateMediaImporterRegistry();
    StartupRecordingWorkspace adopted(test_document_list());
    adopted.AdoptMediaImporters(own.get());
    adopted.RegisterMediaImporters();
    EXPECT_EQ(adopted.GetMediaImporters(), own.get());
}

TEST_F(StartupSteps, TheAppServerIsBoundOnceAndWaitsForTheWindowsLoopToStart) {
    StartupRecordingWorkspace w(test_document_list());
    ASSERT_TRUE(w.BindLocalNetworkServer(false));
    CQB_LocalNetworkServer* server = w.GetAppServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->user_data, &w.GetNetworkJobs());
    // The base workspace has no loop for the socket messages: binding stays, starting fails.
    EXPECT_FALSE(w.BindLocalNetworkServer(true));
    EXPECT_EQ(w.GetAppServer(), server);
}

}  // namespace
}  // namespace tarnix::test
