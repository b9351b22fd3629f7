// The main window's close: the values the next start restores, the saves and their failure box,
// the quit message, and the recent projects it hands to the settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/appearance_style.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"
#include "platform/sys/files.h"
#include "platform/sys/prefs_store.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/document/instance_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/account/store_dialog.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::vector<platform::PrefsSaveStage>& save_stages() {
    static std::vector<platform::PrefsSaveStage> stages;
    return stages;
}

void record_stage(platform::PrefsSaveStage stage) {
    save_stages().push_back(stage);
}

// A main window whose design library window is one the test makes.
class WithLibraryWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    HWND library = HWND();

protected:
    HideableWindow GetPreviewHideableWindow(std::uint32_t bit) override {
        if (bit == 1 && library) {
            return {library};
        }
        return CQB_VemoWorkspaceDialog5::GetPreviewHideableWindow(bit);
    }
};

class CloseHandler : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        folders_ = GetAppFolders();
        saved_folders_ = *folders_;
        folders_->SetStandardPaths();
        // The data and documents folders exist as the settings start-up leaves them.
        platform::make_folders(folders_->paths[CQB_VemoAppFolders::kUserFolder].GetPathUtf8());
        CQB_FilePath data(folders_->paths[CQB_VemoAppFolders::kEditionData].GetFolderText());
        platform::make_folders(data.GetPathUtf8());
        ASSERT_TRUE(folders_->CreateMainFolders());
        ui::ResetAppQuitting();
        GetAppSettings().SetDefaults();
        GetAppSettings().ClearOpenDocumentPaths();
        SettingsRecentProjects(GetAppSettings())->Clear();
    }
    void TearDown() override {
        window_.reset();
        ClearLibraryDatabases();
        ui_.pump();
        empty_test_document_list();
        platform::set_prefs_save_hook(nullptr);
        ui::ResetAppQuitting();
        GetAppSettings().SetDefaults();
        GetAppSettings().ClearOpenDocumentPaths();
        SettingsRecentProjects(GetAppSettings())->Clear();
        *GetAppFolders() = saved_folders_;
        resources_.reset();
        DocumentTest::TearDown();
    }

    CQB_VemoDocument* add_document(const wchar_t* path) {
        auto document = std::make_unique<CQB_VemoDocument>();
        CQB_VemoDocument* raw = document.get();
        raw->file_path.SetPath(path);
        EXPECT_EQ(add_current_test_document(std::move(document)), raw);
        return raw;
    }

    bool open(HWND library = HWND()) {
        auto window = std::make_unique<WithLibraryWindow>(test_document_list());
        window->library = library;
        window_ = std::move(window);
        if (!window_->CreateFromResource()) {
            return false;
        }
        window_->BindControls();
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_.pump();
        return true;
    }

    // Removes the messages waiting for the thread; true when one was the quit message, whose
    // code lands in `code`.
    bool quit_posted(WPARAM* code) {
        MSG msg;
        bool quit = false;
        while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                *code = msg.wParam;
            }
        }
        return quit;
    }

    std::string prefs_file(const char* name) const {
        return folders_->paths[CQB_VemoAppFolders::kPrefs].GetPathUtf8() + "/" + name;
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoAppFolders* folders_ = nullptr;
    CQB_VemoAppFolders saved_folders_;
    std::unique_ptr<CQB_VemoWorkspaceDialog5> window_;
};

TEST_F(CloseHandler, TheMatValuesFollowTheCurrentDocumentOnly) {
    struct Case {
        const char* name;
        bool with_document;
        std::int32_t xu, yu, units;
        double zoom;
        bool orientation;
    };
    const Case cases[] = {
        {"no document: the values loaded at start-up", false, 777, 888, 2, 2.25, false},
        {"12 x 24 in, mm, zoom 1.5, landscape", true, 1200, 2400, 1, 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_AppSettings& settings = GetAppSettings();
        settings.last_mat_xu = 777;
        settings.last_mat_yu = 888;
        settings.last_mat_units = 2;
        settings.last_mat_zoom = 2.25;
        settings.last_mat_orientation = false;
        CQB_VemoDocument* document = c.with_document ? add_document(L"/p/Mat.plyx5") : nullptr;
        // The start-up applies the remembered mat to the document; the user then changes it.
        ASSERT_TRUE(open());
        if (document != nullptr) {
            document->mat_width = 12000;
            document->mat_height = 24000;
            document->units = CQB_VemoDocument::kMillimetres;
            document->zoom = 1.5;
            document->orientation = CQB_VemoDocument::kHorizontal;
        }
        EXPECT_TRUE(window_->CloseMainWindow(false));
        EXPECT_FALSE(window_->GetHwnd());
        EXPECT_EQ(settings.last_mat_xu, c.xu);
        EXPECT_EQ(settings.last_mat_yu, c.yu);
        EXPECT_EQ(settings.last_mat_units, c.units);
        EXPECT_DOUBLE_EQ(settings.last_mat_zoom, c.zoom);
        EXPECT_EQ(settings.last_mat_orientation, c.orientation);
        // What was saved reads back the same.
        CQB_AppSettings loaded;
        ASSERT_TRUE(LoadAppSettings(loaded));
        EXPECT_EQ(loaded.last_mat_xu, c.xu);
        EXPECT_EQ(loaded.last_mat_yu, c.yu);
        window_.reset();
        empty_test_document_list();
    }
}

TEST_F(CloseHandler, TheWindowsPlacementIsStoredAsEdges) {
    struct Case {
        const char* name;
        bool maximized;
    };
    for (const Case c : {Case{"normal", false}, Case{"maximized", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open());
        GetAppSettings().lastwnd_work_max = !c.maximized;
        MoveWindow(window_->GetHwnd(), 40, 30, 700, 500, TRUE);
        if (c.maximized) {
            ShowWindow(window_->GetHwnd(), SW_SHOWMAXIMIZED);
        }
        ui_.pump();
        window_->CloseMainWindow(false);
        const CQB_AppSettings& settings = GetAppSettings();
        // A maximized window stores the rectangle it restores to.
        EXPECT_EQ(settings.work_window_rect, (CQB_AppSettingsValues::Rect{40, 30, 740, 530}));
        EXPECT_EQ(settings.lastwnd_work_max, c.maximized);
        window_.reset();
    }
}

TEST_F(CloseHandler, TheLibraryWindowsStateIsStoredOnlyWhenItHasAWindow) {
    using Rect = CQB_AppSettingsValues::Rect;
    struct Case {
        const char* name;
        bool exists, shown;
        Rect rect;
    };
    const Case cases[] = {
        {"no library window: the values loaded at start-up", false, false, {1, 2, 3, 4}},
        {"hidden", true, false, {100, 50, 500, 350}},
        {"shown", true, true, {100, 50, 500, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_AppSettings& settings = GetAppSettings();
        settings.lstwnd_shape_sh = !c.shown;
        settings.shapes_window_rect = {1, 2, 3, 4};
        HWND library = HWND();
        if (c.exists) {
            library = CreateWindowExW(0, L"STATIC", L"library", WS_POPUP, 100, 50, 400, 300,
                                      HWND(), HMENU(), nullptr, nullptr);
            ASSERT_TRUE(library);
        }
        ASSERT_TRUE(open(library));
        if (!c.exists) {
            ui::DestroyLibraryWindow(*window_);
        }
        // Shown or hidden by the user during the run.
        if (library) {
            ShowWindow(library, c.shown ? SW_SHOW : SW_HIDE);
        }
        window_->CloseMainWindow(false);
        EXPECT_EQ(settings.lstwnd_shape_sh, c.exists ? c.shown : !c.shown);
        EXPECT_EQ(settings.shapes_window_rect, c.rect);
        window_.reset();
        if (library) {
            DestroyWindow(library);
        }
    }
}

TEST_F(CloseHandler, TheLibraryDatabasesAreClosedWithTheirRowsOnDisk) {
    const CQB_FilePath designs_folder = folders_->paths[CQB_VemoAppFolders::kMyDesigns];
    ASSERT_TRUE(platform::make_folders(designs_folder.GetPathUtf8()));
    CQB_FilePath star(designs_folder.Text() + L"/Star.svg");
    std::ofstream(star.GetPathUtf8())
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
           "<rect width=\"5\" height=\"5\"/></svg>";
    ASSERT_TRUE(open());
    ClearLibraryDatabases();
    ASSERT_NE(CreateLibraryDatabases(), nullptr);
    FindLibraryDatabases()->OpenAll();
    std::vector<CQB_VemoMyLibraryManager*> managers;
    for (const auto kind : {CQB_VemoWorkspacePartKind::kMyLibraryLoader,
                            CQB_VemoWorkspacePartKind::kProjectsLoader,
                            CQB_VemoWorkspacePartKind::kPatternsLoader,
                            CQB_VemoWorkspacePartKind::kMatTemplatesLoader}) {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(window_->GetPart(kind));
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(loader->Load(FindLibraryDatabases(), nullptr));
        managers.push_back(&loader->GetManager());
    }
    auto& designs = static_cast<CQB_VemoMyLibraryManager_MyLibrary&>(*managers[0]);
    ASSERT_NE(designs.my_library, nullptr);
    CQB_VemoFileEntry* entry = designs.LoadFile(star, nullptr, 0);
    ASSERT_NE(entry, nullptr);
    designs.my_library->AddChild(entry, 0);
    ASSERT_NE(designs.FavoritesList(), nullptr);
    ASSERT_TRUE(designs.FavoritesList()->AddFavorite(entry));

    window_->CloseMainWindow(false);
    EXPECT_EQ(FindLibraryDatabases(), nullptr);
    for (const CQB_VemoMyLibraryManager* manager : managers) {
        EXPECT_EQ(manager->Index(), nullptr);
        EXPECT_EQ(manager->FavoritesList(), nullptr);
    }
    // The tree stays until the window's object goes; it reaches no database any more.
    ASSERT_NE(designs.my_library, nullptr);
    EXPECT_FALSE(designs.RemoveEntry(entry));

    // The next start finds the row and the favourite.
    ASSERT_NE(CreateLibraryDatabases(), nullptr);
    FindLibraryDatabases()->OpenAll();
    CQB_VemoMyLibraryManager_MyLibrary again(FindLibraryDatabases());
    ASSERT_TRUE(again.Init());
    ASSERT_NE(again.Index(), nullptr);
    EXPECT_NE(again.Index()->FindFileEntry(star, nullptr, &again), nullptr);
    EXPECT_TRUE(again.LoadFavorites());
    ASSERT_NE(again.FavoritesFolder(), nullptr);
    EXPECT_EQ(again.FavoritesFolder()->files.size(), 1u);
    window_.reset();
}

TEST_F(CloseHandler, TheFontListsAreEmptiedOnceTheWindowIsGone) {
    ASSERT_TRUE(open());
    CQB_VemoFontCache fonts;
    CQB_VemoFontCache* const published = g_font_lists;
    g_font_lists = &fonts;
    CQB_VemoFont font;
    ASSERT_TRUE(
        font.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")));
    auto installed = std::make_unique<CQB_VemoFont>();
    ASSERT_TRUE(installed->CreateFromFile(
        CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")));
    fonts.availableFonts.push_back(std::move(installed));
    fonts.AddUserFont(&font);
    fonts.AddRecentFont(&font);
    fonts.AddDocumentFont(&font);
    window_->CloseMainWindow(false);
    g_font_lists = published;
    for (const int list : {CQB_VemoFontCache::kAvailable, CQB_VemoFontCache::kFavourites,
                           CQB_VemoFontCache::kDocument, CQB_VemoFontCache::kRecent}) {
        EXPECT_TRUE(fonts.ListOf(list)->empty()) << list;
    }
    // The favourites were written by name before the lists went.
    ASSERT_EQ(GetAppSettings().open_document_paths.size(), 1u);
}

// Quitting closes the last design first, and the welcome page it puts up hides the floating
// windows: the library window was open all the same.
TEST_F(CloseHandler, ALibraryWindowHiddenUnderTheWelcomePageIsStoredOpen) {
    ASSERT_TRUE(open());
    CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->ShowLibrary(true));
    GetAppSettings().lstwnd_shape_sh = false;
    window_->HideFloatingWindows();
    ASSERT_FALSE(IsWindowVisible(library->GetHwnd()));
    window_->CloseMainWindow(false);
    EXPECT_TRUE(GetAppSettings().lstwnd_shape_sh);
    window_.reset();
}

TEST_F(CloseHandler, TheLibraryWindowsVisibilityAndPlacementAreStored) {
    ASSERT_TRUE(open());
    CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    ASSERT_NE(library, nullptr) << "the start-up makes the library window";
    MoveWindow(library->GetHwnd(), 60, 70, 300, 200, TRUE);
    // Hidden with its close box: the next start keeps it hidden.
    GetAppSettings().lstwnd_shape_sh = true;
    SendMessageW(library->GetHwnd(), WM_CLOSE, 0, 0);
    ui_.pump();
    window_->CloseMainWindow(false);
    const CQB_AppSettings& settings = GetAppSettings();
    EXPECT_FALSE(settings.lstwnd_shape_sh);
    EXPECT_EQ(settings.shapes_window_rect, (CQB_AppSettingsValues::Rect{60, 70, 360, 270}));
    window_.reset();
}

TEST_F(CloseHandler, TheAssetsFolderStaysWhileAnotherInstanceRuns) {
    ASSERT_TRUE(TakeInstanceLock());
    const std::string assets = folders_->paths[CQB_VemoAppFolders::kAssets].GetPathUtf8();
    {
        ChildProcess second;
        ASSERT_TRUE(second.start_locked("Tarnix"));
        // The start-up empties this run's assets folder; the run then fills it.
        ASSERT_TRUE(open());
        std::ofstream(assets + "/img_1_1.png") << "picture";
        window_->CloseMainWindow(false);
        EXPECT_TRUE(platform::path_exists(assets + "/img_1_1.png"));
        window_.reset();
    }
    // The second instance has ended: the last close removes the folder.
    ASSERT_TRUE(open());
    window_->CloseMainWindow(false);
    EXPECT_FALSE(platform::path_exists(assets));
    ReleaseInstanceLock();
}

TEST_F(CloseHandler, TheQuitMessageComesOnlyWithTheQuitFlag) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "with the quit flag" : "without it");
        ASSERT_TRUE(open());
        WPARAM code = 99;
        quit_posted(&code);
        window_->CloseMainWindow(quit);
        EXPECT_EQ(quit_posted(&code), quit);
        EXPECT_EQ(ui::IsAppQuitting(), quit);
        if (quit) {
            EXPECT_EQ(code, 0u);
        }
        window_.reset();
    }
}

TEST_F(CloseHandler, TheStoreWindowLosesItsWindowAndKeepsItsObject) {
    ui::SetStoreHomeAddress(L"about:blank");
    ASSERT_TRUE(open());
    ASSERT_TRUE(window_->ShowStoreWindow());
    CQB_VemoStoreDialog* store = window_->GetStoreWindow();
    const HWND store_window = store->GetHwnd();
    ASSERT_TRUE(IsWindow(store_window));
    EXPECT_EQ(CQB_VemoStoreDialog::CurrentWindow(), store_window);
    window_->CloseMainWindow(false);
    EXPECT_EQ(window_->GetStoreWindow(), store);
    EXPECT_FALSE(store->GetHwnd());
    EXPECT_FALSE(IsWindow(store_window));
    window_.reset();
    // The store window goes with the main window object.
    EXPECT_EQ(CQB_VemoStoreDialog::Current(), nullptr);
    EXPECT_FALSE(CQB_VemoStoreDialog::CurrentWindow());
    ui::SetStoreHomeAddress({});
}

TEST_F(CloseHandler, TheCloseWritesWhatTheNextStartRestores) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.recover_crash = true;
    settings.AddOpenDocumentPath(CQB_WString(L"/old/Stale.plyx5"));
    add_document(L"/p/First.plyx5");
    add_document(L"/p/Second.plyx5");
    add_document(L"");
    ASSERT_TRUE(open());
    // The favourite fonts go under the list the next start marks them from, by name.
    CQB_VemoFontCache fonts;
    CQB_VemoFontCache* const published = g_font_lists;
    g_font_lists = &fonts;
    CQB_VemoFont favourite;
    ASSERT_TRUE(
        favourite.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")));
    fonts.AddUserFont(&favourite);
    window_->AddRecentProject(CQB_FilePath(L"/p/First.plyx5"));
    window_->AddRecentProject(CQB_FilePath(L"/p/Second.plyx5"));
    // The tools' colours are what new objects get at the next start.
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    CQB_Color fill;
    fill.SetRgb(0.2, 0.4, 0.6);
    CQB_Color stroke;
    stroke.SetRgb(1.0, 0.0, 0.0);
    style.SetFillColor(fill);
    style.SetStrokeColor(stroke);
    platform::set_prefs_save_hook(record_stage);
    save_stages().clear();
    window_->CloseMainWindow(true);
    g_font_lists = published;
    style.Reset();

    EXPECT_FALSE(settings.recover_crash);
    ASSERT_EQ(settings.open_document_paths.size(), 1u);
    EXPECT_EQ(std::wstring(settings.open_document_paths[0]->c_str()), L"DejaVu Serif Book");
    EXPECT_TRUE(platform::is_regular_file(prefs_file("ColorPicker.dat")));
    // The settings file is replaced whole: written aside, then renamed over the old one.
    const std::vector<platform::PrefsSaveStage> expected = {
        platform::PrefsSaveStage::kTempPartlyWritten, platform::PrefsSaveStage::kTempWritten,
        platform::PrefsSaveStage::kReplaced};
    EXPECT_EQ(save_stages(), expected);
    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    EXPECT_FALSE(loaded.recover_crash);
    EXPECT_TRUE(settings.last_fillcolor.IsEqual(fill));
    EXPECT_TRUE(settings.last_strokecolor.IsEqual(stroke));
    EXPECT_NEAR(loaded.last_fillcolor.blue, 0.6, 1.0 / 255);
    EXPECT_NEAR(loaded.last_strokecolor.red, 1.0, 1.0 / 255);
    ASSERT_EQ(loaded.open_document_paths.size(), 1u);
    EXPECT_EQ(std::wstring(loaded.open_document_paths[0]->c_str()), L"DejaVu Serif Book");
    // The settings list holds the newest last; its file the newest first.
    const CQB_VemoRecentProjects* stored = SettingsRecentProjects(settings);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ(stored->At(1)->GetPath(), L"/p/Second.plyx5");
    CQB_VemoRecentProjects read;
    ASSERT_TRUE(read.LoadXmlFrom(RecentProjectsFilePath()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.At(1)->GetPath(), L"/p/Second.plyx5");
    struct stat info {};
    ASSERT_EQ(::stat(folders_->paths[CQB_VemoAppFolders::kRecent].GetPathUtf8().c_str(), &info),
              0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(CloseHandler, FailedSavesShowOneErrorBoxAndTheWindowStillCloses) {
    // A file where the settings and the colour picker's folders belong: nothing can be written
    // there, whoever runs the test.
    platform::remove_directory(folders_->paths[CQB_VemoAppFolders::kPrefs].GetPathUtf8());
    temp_.write("blocked", "not a folder");
    platform::set_prefs_roots(temp_.at("blocked/config"), temp_.at("machine"));
    std::ofstream(folders_->paths[CQB_VemoAppFolders::kPrefs].GetPathUtf8()) << "in the way";
    ASSERT_TRUE(open());
    int boxes = 0;
    std::wstring caption;
    ui_.when_active([&](HWND box) {
        ++boxes;
        wchar_t text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(window_->CloseMainWindow(false));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, L"Error");
    EXPECT_FALSE(window_->GetHwnd());
}

TEST_F(CloseHandler, TheFileMenuCarriesTheRecentProjectsPopup) {
    CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings());
    // The settings list holds the newest last.
    stored->Add(CQB_FilePath(L"/p/New.plyx5"));
    stored->Add(CQB_FilePath(L"/p/Old.plyx5"));
    ASSERT_TRUE(stored->SaveXml());
    stored->Clear();
    ASSERT_TRUE(open());
    ASSERT_TRUE(window_->ReloadRecentProjects());
    const HMENU file = GetSubMenu(GetMenu(window_->GetHwnd()), 0);
    // Two places up from the resource's: the start-up's menu update dropped Share and Get Shapes
    // and the separator it left doubled.
    const HMENU popup = GetSubMenu(file, 21);
    ASSERT_TRUE(popup);
    MENUITEMINFOW info;
    info.fMask = MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(file, 21, TRUE, &info));
    EXPECT_EQ(info.wID, 3000u);
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    wchar_t text[64] = {};
    GetMenuStringW(popup, 0, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"/p/New.plyx5");
    // A project that cannot be opened leaves the list, the popup and the file, once its error
    // is shown.
    std::wstring shown;
    ui_.when_active([&](HWND box) {
        shown = message_box_text(box);
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(window_->OnCommand(5000, nullptr));
    EXPECT_EQ(shown, L"Invalid project file");
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    CQB_VemoRecentProjects read;
    ASSERT_TRUE(read.LoadXmlFrom(RecentProjectsFilePath()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.At(0)->GetPath(), L"/p/Old.plyx5");
    EXPECT_FALSE(window_->OnCommand(5001, nullptr));
    // Clear Recent: the popup empties.
    EXPECT_TRUE(window_->ClearRecentProjects());
    EXPECT_EQ(GetMenuItemCount(popup), 0);
}

}  // namespace
}  // namespace tarnix::test
