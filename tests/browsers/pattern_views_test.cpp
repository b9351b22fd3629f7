// The pattern window's two source views on a real pattern library inside a recording window:
// the tree they open on, folders shown and read again, pictures added and loaded, the image
// pane, the view menu, the split and the loaded-images folder kept between two windows.
#include "ui/library/pattern_views.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/program_folders.h"
#include "document/fills/pattern_fill.h"
#include "formats/publish/publish_package.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/media_importer_registry.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/support/picture_assets.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The "Pattern Fill" window (on an empty popup resource) and the main window as the views see
// them; the loaded-images folder outlives the views as the main window's does.
class PatternViewRecorder : public CQB_Dialog,
                            public CQB_VemoMyPatternsWindowUI,
                            public CQB_VemoMyPatternsHost {
public:
    bool ChoosePattern(CQB_VemoFileEntry* entry) override {
        // Choosing none changes nothing.
        if (entry != nullptr) {
            chosen.push_back(entry);
        }
        return entry != nullptr;
    }
    HWND DialogOwner() const override { return GetHwnd(); }
    CQB_VemoMyLibraryManager_Patterns* GetPatternsManager() override { return manager; }
    CQB_VemoFileEntry* GetLoadedImagesFolder() override { return &loaded; }
    void ResetTools() override { ++tool_resets; }
    HWND MainWindow() const override { return GetHwnd(); }
    const CQB_MediaImporterRegistry* MediaImporters() const override { return importers.get(); }

    CQB_VemoMyLibraryManager_Patterns* manager = nullptr;
    CQB_VemoFileEntryFolder loaded;
    std::unique_ptr<CQB_MediaImporterRegistry> importers = CreateMediaImporterRegistry();
    std::vector<CQB_VemoFileEntry*> chosen;
    int tool_resets = 0;
};

void solid_picture(CQB_Image& picture, std::uint32_t width, std::uint32_t height,
                   std::uint8_t red, std::uint8_t blue) {
    picture.width = width;
    picture.height = height;
    picture.bits_per_pixel = 24;
    picture.byte_size = width * height * 3;
    picture.pixels.reset(new std::uint8_t[picture.byte_size]);
    // Rows of width * 3 bytes: both sizes used here are multiples of four.
    for (std::uint32_t i = 0; i < picture.byte_size; i += 3) {
        picture.pixels[i] = blue;
        picture.pixels[i + 1] = 0;
        picture.pixels[i + 2] = red;
    }
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PatternViews : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        ASSERT_TRUE(EnsureProgramTempFolder());
        ASSERT_NE(window_.importers, nullptr);
        temp_.mkdir("src");
        temp_.mkdir("My Patterns/Empty");
        write_png("src/dots.png", 32, 32, 255, 255);
        write_png("src/waves.png", 32, 32, 0, 255);
        write_png("src/stripes.png", 32, 32, 255, 0);
        write_png("red.png", 200, 100, 255, 0);
        CQB_Image blue;
        solid_picture(blue, 64, 64, 0, 255);
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> jpeg = EncodeJpegToMemory(blue, length);
        ASSERT_NE(jpeg, nullptr);
        write_bytes(At("blue.jpg"), jpeg.get(), length);
        temp_.write("text.png", "plain words, no picture");
        build_patterns({"src/dots.png", "src/waves.png"}, "Program/Patterns");
        build_patterns({"src/stripes.png"}, "My Patterns/Stripes");
        // Read again over what was made here.
        patterns_->ClearRootFolders();
        ASSERT_TRUE(patterns_->LoadRootFolders());
        ASSERT_NE(patterns_->built_in, nullptr);
        ASSERT_NE(patterns_->my_patterns, nullptr);
        window_.manager = patterns_.get();
        ui_.answer_file_dialogs(&file_answer_, &requests_);
        ASSERT_TRUE(window_.CreateModelessTopLevel(nullptr, MAKEINTRESOURCEW(214), HWND(), 2220));
        MoveWindow(window_.GetHwnd(), 0, 0, 900, 600, TRUE);
        open_views();
    }
    void TearDown() override {
        ui_.pump();
        close_views();
        window_.DestroyOwnWindow();
        window_.loaded.DeleteChildren(kClearFiles | kClearFolders);
        BrowserLibraries::TearDown();
    }

    void write_png(const std::string& relative, std::uint32_t width, std::uint32_t height,
                   std::uint8_t red, std::uint8_t blue) {
        CQB_Image picture;
        solid_picture(picture, width, height, red, blue);
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(picture, length, 6);
        ASSERT_NE(png, nullptr);
        write_bytes(At(relative), png.get(), length);
    }
    void build_patterns(const std::vector<std::string>& sources, const std::string& folder) {
        CQB_VemoPublishPackage package(window_.importers.get());
        for (const std::string& source : sources) {
            ASSERT_NE(package.AddItemFromFile(At(source)), nullptr) << source;
        }
        package.SetCategoryForAll(CQB_WString(L"Shapes"));
        ASSERT_TRUE(package.Build(At(folder), 48, nullptr));
    }

    // The window opened: both views made in it, as its initialisation makes them.
    void open_views() {
        const RECT rect{0, 0, 800, 500};
        my_ = std::make_unique<CQB_VemoMyPatternsView_MyLibrary>(window_, window_);
        ASSERT_TRUE(my_->CreateModelessChild(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyPatternsViewUI::kMyLibraryResource), HWND(),
            &rect, &window_, 2926, true));
        image_ = std::make_unique<CQB_VemoMyPatternsView_Image>(window_, window_);
        ASSERT_TRUE(image_->CreateModelessChild(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyPatternsViewUI::kImageResource), HWND(), &rect,
            &window_, 2927, true));
        for (CQB_Dialog* view : {static_cast<CQB_Dialog*>(my_.get()),
                                 static_cast<CQB_Dialog*>(image_.get())}) {
            MoveWindow(view->GetHwnd(), 0, 0, 800, 500, TRUE);
        }
        show(*my_);
    }
    // The window shows one view at a time, as its tabs do.
    void show(CQB_Dialog& view) {
        ShowWindow(my_->GetHwnd(), &view == my_.get() ? SW_SHOW : SW_HIDE);
        ShowWindow(image_->GetHwnd(), &view == image_.get() ? SW_SHOW : SW_HIDE);
        ui_.pump();
    }
    void close_views() {
        for (CQB_Dialog* view : {static_cast<CQB_Dialog*>(my_.get()),
                                 static_cast<CQB_Dialog*>(image_.get())}) {
            if (view != nullptr) {
                view->DestroyOwnWindow();
            }
        }
        my_.reset();
        image_.reset();
    }

    CQB_VemoMyPatternsTreeView_MyPatterns& pane() { return my_->TreePane(); }
    CQB_VemoControlMyCanvasTree_MyCanvas& tree() { return pane().GetTree(); }
    CQB_VemoFileEntry* folder(const char* relative) {
        return CQB_VemoMyLibraryManager::FindFolderEntry(patterns_->my_patterns, At(relative));
    }
    std::vector<std::wstring> file_names(const CQB_VemoFileEntry* of) {
        std::vector<std::wstring> out;
        for (const CQB_VemoFileEntry* file : of->files) {
            out.push_back(file->path.GetFileName());
        }
        return out;
    }
    std::vector<std::wstring> titles(const CQB_VemoFileEntry* of) {
        std::vector<std::wstring> out;
        for (const CQB_VemoFileEntry* file : of->files) {
            out.push_back(file->title.c_str());
        }
        return out;
    }
    std::vector<std::wstring> root_labels() {
        std::vector<std::wstring> out;
        for (auto item = tree().GetChild(TVI_ROOT); item; item = tree().GetNextSibling(item)) {
            out.push_back(tree().GetItemText(item));
        }
        return out;
    }
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            boxes_.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, button));
        });
    }
    // The chosen file loaded through the "Load Image..." button.
    void load_image(const char* relative) {
        show(*image_);
        file_answer_ = temp_.wat(relative);
        ui_.click(GetDlgItem(image_->TreePane().GetHwnd(),
                             CQB_VemoMyPatternsTreeView_Image::kLoadImageItem));
        ui_.pump();
    }
    // Rows of the "Patterns" index for a file name.
    int index_rows(const std::string& file_name) {
        sqlite3* db = patterns_->Index()->connection.get();
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM files WHERE fname=?", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(s, 1, file_name.c_str(), -1, SQLITE_TRANSIENT);
        const int rows = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return rows;
    }

    PatternViewRecorder window_;
    std::unique_ptr<CQB_VemoMyPatternsView_MyLibrary> my_;
    std::unique_ptr<CQB_VemoMyPatternsView_Image> image_;
    std::wstring file_answer_;
    std::vector<platform::FileDialogRequest> requests_;
    std::vector<std::wstring> boxes_;
};

TEST_F(PatternViews, MyPatternsOpensOnTheInstalledFolderWithItsTwoPatterns) {
    EXPECT_EQ(my_->GetName().c_str(), std::wstring(L"My Patterns"));
    EXPECT_EQ(image_->GetName().c_str(), std::wstring(L"Load Image"));
    const std::vector<std::wstring> roots = root_labels();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].rfind(L"Favorites", 0), 0u);
    EXPECT_EQ(roots[1].rfind(L"Patterns", 0), 0u);
    EXPECT_EQ(roots[2].rfind(L"My Patterns", 0), 0u);
    EXPECT_EQ(pane().SelectedFolder(), patterns_->built_in);
    EXPECT_EQ(my_->ThumbPane().Folder(), patterns_->built_in);
    EXPECT_EQ(file_names(patterns_->built_in),
              (std::vector<std::wstring>{L"dots.vemopat", L"waves.vemopat"}));
    // The window finds a record's pattern through the index.
    CQB_VemoFileEntry* found = my_->FindEntryByPath(At("Program/Patterns/waves.vemopat"));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->title.c_str(), L"waves");
    EXPECT_EQ(my_->FindEntryByPath(At("Program/Patterns/none.vemopat")), nullptr);
    EXPECT_EQ(image_->FindImageByPath(At("Program/Patterns/waves.vemopat")), nullptr);
    EXPECT_FALSE(my_->OpenPatternFile(At("Program/Patterns/waves.vemopat")));
}

TEST_F(PatternViews, TheFolderButtonsFollowTheSelectedFolder) {
    CQB_VemoFileEntryFolder shortcut;
    shortcut.folder_kind = kFolderShortcut;
    CQB_VemoFileEntryFolder mats;
    mats.folder_kind = kFolderMyCanvas;
    const struct {
        CQB_VemoFileEntry* folder;
        std::array<bool, 3> on;
    } cases[] = {
        {patterns_->FavoritesFolder(), {false, false, false}},
        {patterns_->built_in, {false, false, false}},
        {patterns_->my_patterns, {true, false, true}},
        {folder("My Patterns/Stripes"), {true, true, true}},
        {&shortcut, {true, true, true}},
        {&mats, {false, false, false}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.folder, nullptr);
        SCOPED_TRACE(c.folder->folder_kind);
        my_->SelectFolder(c.folder);
        const int items[] = {CQB_VemoMyCanvasTreeView::kAddFolderItem,
                             CQB_VemoMyCanvasTreeView::kDeleteFolderItem,
                             CQB_VemoMyCanvasTreeView::kImportItem};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IsWindowEnabled(pane().Button(items[i]).GetHwnd()) != 0, c.on[i]) << i;
        }
    }
    my_->SelectFolder(patterns_->built_in);
}

TEST_F(PatternViews, AddedPicturesBecomePatternsAndNothingIsReplaced) {
    CQB_VemoFileEntry* stripes = folder("My Patterns/Stripes");
    ASSERT_NE(stripes, nullptr);
    my_->SelectFolder(stripes);
    file_answer_ = temp_.wat("red.png");
    ASSERT_TRUE(pane().AddImages());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(window_.tool_resets, 1);
    EXPECT_TRUE(requests_[0].multiple);
    EXPECT_EQ(requests_[0].title, L"Choose an image");
    ASSERT_EQ(requests_[0].filters.size(), 2u);
    EXPECT_EQ(requests_[0].filters[0].first, L"All Readable Files");
    EXPECT_EQ(requests_[0].filters[1].first, L"All Images (*.bmp,*.gif,*.jpg,*.png,*.tiff)");

    // The tree was read again: the folder is a new entry.
    stripes = folder("My Patterns/Stripes");
    ASSERT_NE(stripes, nullptr);
    ASSERT_TRUE(pane().ImportChosenFiles({At("blue.jpg")}, stripes));
    stripes = folder("My Patterns/Stripes");
    ASSERT_NE(stripes, nullptr);
    for (const char* copied : {"red.png", "blue.jpg", "red.vemopat", "blue.vemopat"}) {
        EXPECT_TRUE(temp_.exists(std::string("My Patterns/Stripes/") + copied)) << copied;
    }
    EXPECT_EQ(pane().SelectedFolder(), stripes) << "the tree read again, the folder selected";
    EXPECT_EQ(my_->ThumbPane().Folder(), stripes);
    EXPECT_EQ(file_names(stripes), (std::vector<std::wstring>{L"blue.vemopat", L"red.vemopat",
                                                              L"stripes.vemopat"}));
    EXPECT_EQ(index_rows("red.vemopat"), 1);

    // Again: the picture and its pattern stay as they were, the box counts the picture.
    const std::string picture = file_text(temp_.at("My Patterns/Stripes/red.png"));
    const std::string pattern = file_text(temp_.at("My Patterns/Stripes/red.vemopat"));
    answer_box(IDOK);
    EXPECT_FALSE(pane().ImportChosenFiles({At("red.png")}, stripes));
    ui_.pump();
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{
                          L"1 files were not added: a file of that name is already in the "
                          L"folder."}));
    EXPECT_EQ(file_text(temp_.at("My Patterns/Stripes/red.png")), picture);
    EXPECT_EQ(file_text(temp_.at("My Patterns/Stripes/red.vemopat")), pattern);
    EXPECT_EQ(index_rows("red.vemopat"), 1);
}

TEST_F(PatternViews, AccountlessPicturesStillGivePatterns) {
    // No account name: the builder is still given a category.
    CQB_VemoFileEntry* stripes = folder("My Patterns/Stripes");
    ASSERT_NE(stripes, nullptr);
    ASSERT_TRUE(window_.AccountUserName().empty());
    ASSERT_TRUE(pane().ImportChosenFiles({At("red.png")}, stripes));
    EXPECT_TRUE(temp_.exists("My Patterns/Stripes/red.vemopat"));
}

TEST_F(PatternViews, LoadedImagesAreChosenListedAndKeptForTheNextWindow) {
    answer_box(IDOK);
    load_image("text.png");
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"The image type is not supported."});
    EXPECT_TRUE(window_.chosen.empty());
    EXPECT_TRUE(window_.loaded.files.empty());

    load_image("blue.jpg");
    load_image("blue.jpg");
    ASSERT_EQ(window_.loaded.files.size(), 2u) << "the same file loaded twice is listed twice";
    EXPECT_EQ(window_.chosen, (std::vector<CQB_VemoFileEntry*>{window_.loaded.files[0],
                                                               window_.loaded.files[1]}));
    EXPECT_EQ(image_->ThumbPane().Folder(), &window_.loaded);
    EXPECT_EQ(image_->ThumbPane().GetGrid().Folder(), &window_.loaded);
    EXPECT_EQ(image_->FindImageByPath(At("blue.jpg")), window_.loaded.files[0]);
    EXPECT_EQ(image_->FindImageByPath(At("red.png")), nullptr);

    // A record's picture: titled by its file name, entered in the index.
    CQB_VemoPatternFill record;
    record.source_path = At("red.png");
    record.second_path = At("red.png");
    CQB_VemoFileEntry* red = image_->AddImageForRecord(record);
    ASSERT_NE(red, nullptr);
    EXPECT_STREQ(red->title.c_str(), L"red.png");
    EXPECT_EQ(index_rows("red.png"), 1);
    CQB_VemoPatternFill missing;
    missing.second_path = At("gone.png");
    EXPECT_EQ(image_->AddImageForRecord(missing), nullptr);
    EXPECT_EQ(my_->AddImageForRecord(record), nullptr);

    // The window closed and opened again in the same run.
    close_views();
    open_views();
    EXPECT_EQ(image_->ThumbPane().Folder(), &window_.loaded);
    const std::vector<std::wstring> listed = titles(&window_.loaded);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                               [](std::wstring a, std::wstring b) {
                                   for (auto* text : {&a, &b}) {
                                       for (wchar_t& c : *text) {
                                           c = static_cast<wchar_t>(std::towlower(c));
                                       }
                                   }
                                   return a < b;
                               }));
    EXPECT_EQ(listed.back(), L"red.png");
    boxes_.clear();
    answer_box(IDOK);
    EXPECT_EQ(image_->LoadImageFile(At("text.png")), nullptr);
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"The image type is not supported."});
    EXPECT_EQ(window_.loaded.files.size(), 3u);
}

TEST_F(PatternViews, TheImagePaneHasAGridOnlyAndClicksChoose) {
    load_image("blue.jpg");
    window_.chosen.clear();
    CQB_VemoMyPatternsThumbView_Image& thumbs = image_->ThumbPane();
    EXPECT_FALSE(thumbs.SearchBox().GetHwnd());
    EXPECT_FALSE(thumbs.List().GetHwnd());
    EXPECT_FALSE(GetDlgItem(thumbs.GetHwnd(), CQB_VemoMyCanvasThumbView::kListModeItem));
    EXPECT_FALSE(GetMenuItemCount(GetSubMenu(image_->GetEntryMenu(), 0)) > 0);
    const struct {
        int position;
        int cell;
    } zooms[] = {{4, 40}, {9, 90}, {5, 50}};
    for (const auto& z : zooms) {
        thumbs.ZoomSlider().SetPos(z.position);
        SendMessageW(thumbs.GetHwnd(), WM_NOTIFY, CQB_VemoMyCanvasThumbView::kZoomItem, 0);
        EXPECT_EQ(thumbs.GetGrid().Geometry().CellPixels(), z.cell) << z.position;
    }

    // The cell is the picture's thumbnail: blue (cairo's order B, G, R), within JPEG's error.
    thumbs.GetGrid().RenderEntryStrip(true);
    ASSERT_GT(thumbs.GetGrid().CellsRendered(), 0);
    const Rgba cell = pixel_at(thumbs.GetGrid().RenderBuffer(), 50, 50);
    EXPECT_GT(cell[0], 200);
    EXPECT_LT(cell[2], 60);

    const HWND grid = thumbs.GetGrid().GetHwnd();
    ui_.press(grid, POINT{20, 20});
    ui_.release(grid, POINT{20, 20});
    ASSERT_EQ(window_.chosen, std::vector<CQB_VemoFileEntry*>{window_.loaded.files[0]});
    EXPECT_EQ(thumbs.StatusLine().GetText(), std::wstring(window_.loaded.files[0]->name.c_str()));
    RECT client{};
    GetClientRect(grid, &client);
    ui_.click(grid, POINT{client.right - 3, client.bottom - 3});
    EXPECT_EQ(window_.chosen.size(), 1u) << "nothing chosen";
    EXPECT_EQ(thumbs.StatusLine().GetText(), L"");
}

TEST_F(PatternViews, TheMenuButtonOffersOneSeparatorAndDoesNothing) {
    for (CQB_VemoMyPatternsViewUI* view :
         {static_cast<CQB_VemoMyPatternsViewUI*>(my_.get()),
          static_cast<CQB_VemoMyPatternsViewUI*>(image_.get())}) {
        show(*view);
        // The keys go to the focused window: the menu's loop reads them there.
        SetActiveWindow(window_.GetHwnd());
        SetFocus(view->GetHwnd());
        int items = -1;
        bool separator = false;
        // While the popup is open: what it holds, then Escape.
        ui_.when_idle([&] {
            const HMENU popup = GetSubMenu(view->ViewMenu().GetHandle(), 0);
            items = GetMenuItemCount(popup);
            MENUITEMINFOW info{};
            info.fMask = MIIM_FTYPE;
            separator = GetMenuItemInfoW(popup, 0, TRUE, &info) &&
                        (info.fType & MFT_SEPARATOR) != 0;
            ui_.key(VK_ESCAPE);
        });
        MessageSpy spy(view->GetHwnd());
        ASSERT_TRUE(view->ShowMenu(window_.GetHwnd()));
        ui_.pump();
        EXPECT_EQ(items, 1);
        EXPECT_TRUE(separator);
        EXPECT_TRUE(spy.numbers({WM_COMMAND}).empty());
    }
    EXPECT_TRUE(window_.chosen.empty());
}

TEST_F(PatternViews, FavouritesAreReadFromTheirListEachTimeTheyAreShown) {
    CQB_VemoFileEntry* dots = patterns_->built_in->files[0];
    ASSERT_TRUE(my_->AddFavorite(dots, true));
    CQB_VemoFileEntry* stripes = folder("My Patterns/Stripes");
    const struct {
        CQB_VemoFileEntry* folder;
        std::size_t favourites;
    } steps[] = {{patterns_->FavoritesFolder(), 1}, {stripes, 1}};
    for (const auto& step : steps) {
        my_->SelectFolder(step.folder);
        EXPECT_EQ(patterns_->FavoritesFolder()->files.size(), step.favourites);
    }
    // Listed behind the folder's back: the next showing reads it.
    ASSERT_TRUE(patterns_->FavoritesList()->AddFavorite(stripes->files[0]));
    my_->SelectFolder(patterns_->FavoritesFolder());
    EXPECT_EQ(patterns_->FavoritesFolder()->files.size(), 2u);
    EXPECT_EQ(my_->ThumbPane().Folder(), patterns_->FavoritesFolder());
}

TEST_F(PatternViews, TheImageViewSearchesThePatternLibraryInItsOwnPane) {
    // Shown once, the folder's patterns are in the index.
    my_->SelectFolder(folder("My Patterns/Stripes"));
    my_->SelectFolder(patterns_->built_in);
    EXPECT_FALSE(image_->Search(L""));
    ASSERT_TRUE(image_->Search(L"stri"));
    CQB_VemoFileEntry* result = patterns_->SearchResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(titles(result), std::vector<std::wstring>{L"stripes"});
    EXPECT_EQ(image_->ThumbPane().Folder(), result);
    EXPECT_EQ(my_->ThumbPane().Folder(), patterns_->built_in);
    // The other view's search replaces the result: neither pane keeps the old one.
    ASSERT_TRUE(my_->Search(L"dots"));
    EXPECT_EQ(image_->ThumbPane().Folder(), nullptr);
    EXPECT_EQ(my_->ThumbPane().Folder(), patterns_->SearchResult());
    my_->Reload();
    EXPECT_EQ(my_->ThumbPane().Folder(), nullptr);
}

TEST_F(PatternViews, TheSplitDragsOnlyFromTheGapInBothViews) {
    for (CQB_VemoMyPatternsViewUI* view :
         {static_cast<CQB_VemoMyPatternsViewUI*>(my_.get()),
          static_cast<CQB_VemoMyPatternsViewUI*>(image_.get())}) {
        const struct {
            int x;
            bool drags;
        } presses[] = {{200, false}, {201, true}, {203, true}, {204, false}};
        for (const auto& p : presses) {
            view->OnLButtonDown(p.x, 10, 0);
            EXPECT_EQ(view->IsDragging(), p.drags) << p.x;
            view->OnLButtonUp(p.x, 10, 0);
        }
    }
}

TEST_F(PatternViews, TheTestFolderIsBuiltAgainAtTheEndOfTheTreeAndSelected) {
    temp_.mkdir("dtest");
    std::filesystem::copy_file(temp_.at("Program/Patterns/dots.vemopat"),
                               temp_.at("dtest/dots.vemopat"));
    CQB_FilePath& diagnostics = GetAppFolders()->paths[CQB_VemoAppFolders::kDiagnostics];
    const CQB_FilePath saved = diagnostics;
    diagnostics = At("dtest");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(my_->ShowTestFolder());
        CQB_VemoFileEntry* test = patterns_->TestFolder();
        ASSERT_NE(test, nullptr);
        EXPECT_EQ(pane().SelectedFolder(), test);
        EXPECT_EQ(my_->ThumbPane().Folder(), test);
        EXPECT_EQ(file_names(test), std::vector<std::wstring>{L"dots.vemopat"});
        EXPECT_EQ(root_labels().size(), 4u) << "the folder made before is gone with its item";
        EXPECT_EQ(pane().RootItems().back(), test);
    }
    my_->Reload();
    EXPECT_EQ(root_labels().size(), 3u);
    diagnostics = saved;
}

}  // namespace
}  // namespace tarnix::test
