// The mat-template and pattern browsers' thumbnail grids on real library folders, with a
// recording source view and pane: a press chooses at once, the context menus and their file
// commands, the wrapped strip, the thumbnails' places, and nothing kept of a folder left.
#include "ui/library/browser_grids.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/sys/file_manager.h"
#include "platform/win/backend.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/browsers/popup_items.h"
#include "tests/browsers/trash_home.h"
#include "tests/library/query_rows.h"
#include "tests/support/picture_assets.h"
#include "ui/library/folder_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using namespace tarnix::cmd;

// The source view, thumbnail pane and tree pane the grids talk to, recording what they hear.
class BrowserGridsRecorder : public CQB_VemoBrowserGridSource,
                             public CQB_VemoBrowserThumbPane,
                             public CQB_VemoBrowserFolderTree {
public:
    BrowserGridsRecorder()
        : entry_menu(LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(358))),
          favorites_menu(LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(421))) {}
    ~BrowserGridsRecorder() override {
        DestroyMenu(entry_menu);
        DestroyMenu(favorites_menu);
    }

    bool UpdateEntryMeta(CQB_VemoFileEntry*) override { return true; }
    CQB_VemoBrowserThumbPane& GetThumbPane() override { return *this; }
    CQB_VemoBrowserFolderTree* GetTreePane() override { return this; }
    HWND MenuOwner() const override { return owner; }
    HMENU GetEntryMenu() const override { return entry_menu; }
    HMENU GetFavoritesMenu() const override { return favorites_menu; }
    CQB_FilePath GetFolderPath() const override { return folder_path; }
    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) override {
        favorites.push_back({entry, refresh_tree ? 1 : 0});
        return true;
    }
    bool RemoveFavorite(CQB_VemoFileEntry* entry) override {
        favorites.push_back({entry, -1});
        return true;
    }
    CQB_VemoMyLibraryManager* Manager() const override { return manager; }

    int GetScrollPos() const override { return scroll; }
    void ResetScrollBar(int upper) override {
        scroll_upper = upper;
        scroll = 0;
    }
    void ShowEntryName(const CQB_VemoFileEntry* entry) override { named.push_back(entry); }
    bool ActivateEntry(CQB_VemoFileEntry* entry) override {
        status = entry != nullptr ? entry->name.c_str() : L"";
        picks.push_back(entry);
        return entry != nullptr;
    }

    void Refresh(CQB_VemoFileEntry* folder) override { tree_refreshes.push_back(folder); }

    HMENU entry_menu;
    HMENU favorites_menu;
    HWND owner = HWND();
    CQB_FilePath folder_path;
    CQB_VemoMyLibraryManager* manager = nullptr;
    int scroll = 0;
    int scroll_upper = 0;
    std::wstring status = L"unchanged";
    std::vector<CQB_VemoFileEntry*> picks;
    std::vector<const CQB_VemoFileEntry*> named;
    std::vector<CQB_VemoFileEntry*> tree_refreshes;
    // The entry and 1 (added, the tree refreshed), 0 (added) or -1 (removed).
    std::vector<std::pair<CQB_VemoFileEntry*, int>> favorites;
};

// 0xRRGGBB of a context's pixel.
std::uint32_t browser_grids_pixel(CQB_DrawContext& dc, int x, int y) {
    cairo_surface_flush(dc.surface);
    const unsigned char* row = cairo_image_surface_get_data(dc.surface) +
                               std::size_t(y) * cairo_image_surface_get_stride(dc.surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

bool browser_grids_red(std::uint32_t colour) {
    return (colour >> 16) > 200 && ((colour >> 8) & 0xFF) < 60 && (colour & 0xFF) < 60;
}

// A PNG of w x h pixels of one colour.
std::vector<std::uint8_t> browser_grids_png(int w, int h, Rgba bgra) {
    CQB_Image picture;
    make_picture(picture, w, h, 72, [bgra](int, int) { return bgra; });
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(picture, size);
    return png ? std::vector<std::uint8_t>(png.get(), png.get() + size)
               : std::vector<std::uint8_t>();
}

constexpr Rgba kBrowserGridsRed{255, 0, 0, 255};

class BrowserGrids : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        temp_.mkdir("trash-home");
        trash_home_.emplace(temp_.at("trash-home"));
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"BrowserGridsHost";
        RegisterClassExW(&wc);
        host_ = CreateWindowExW(0, L"BrowserGridsHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1600,
                                1200, HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(host_);
        source_.owner = host_;
        const std::vector<std::uint8_t> red = browser_grids_png(40, 40, kBrowserGridsRed);
        drawing_ = std::make_unique<CQB_VemoObjectGroup>();
        auto square = std::make_unique<CQB_VemoObject>();
        square->kind = kKindShape;
        square->path_list.AddRectangle(0, 0, 10, 10);
        square->UpdateBounds();
        drawing_->AdoptChild(std::move(square));
        drawing_->UpdateBoundsFromChildren();
        for (const char* name : {"a", "b", "c"}) {
            CQB_VemoDigiFileRecord mat;
            mat.kind = CQB_VemoDigiFileKind::kMat;
            mat.contents.header.title.Set(CQB_WString::FromUtf8(name).c_str());
            mat.contents.preview_png = red;
            mat.contents.parts.push_back({CQB_WString(), drawing_.get()});
            ASSERT_TRUE(CQB_VemoDigiFile::Write(At(std::string("My Mats/boxes/") + name + ".vemomat"),
                                                mat));
            CQB_VemoDigiFileRecord pattern;
            pattern.kind = CQB_VemoDigiFileKind::kPattern;
            pattern.contents.header.title.Set(CQB_WString::FromUtf8(name).c_str());
            pattern.picture_type = "png";
            pattern.picture = red;
            pattern.contents.parts.push_back({CQB_WString(), drawing_.get()});
            ASSERT_TRUE(CQB_VemoDigiFile::Write(
                At(std::string("My Patterns/Stripes/") + name + ".vemopat"), pattern));
        }
        mat_folder_.path = At("My Mats/boxes");
        mats_->LoadFilesFromFolder(mat_folder_.path, &mat_folder_);
        pattern_folder_.path = At("My Patterns/Stripes");
        patterns_->LoadFilesFromFolder(pattern_folder_.path, &pattern_folder_);
        ASSERT_EQ(mat_folder_.files.size(), 3u);
        ASSERT_EQ(pattern_folder_.files.size(), 3u);
    }
    void TearDown() override {
        tarnix::platform::set_file_shower({});
        DestroyWindow(host_);
        mat_folder_.ClearChildren(kClearFiles);
        pattern_folder_.ClearChildren(kClearFiles);
        BrowserLibraries::TearDown();
        trash_home_.reset();
    }

    // The grid in a w x h child of the host, attached.
    template <class Grid>
    HWND place(Grid& grid, int w, int h) {
        static int id = 700;
        ++id;
        const HWND hwnd =
            CreateWindowExW(0, Grid::kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, w, h, host_,
                            HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
        EXPECT_TRUE(grid.AttachToDialogItem(id, host_, 0));
        return hwnd;
    }

    // Both kinds on their folders, with their managers: the table's rows run over them.
    struct Kind {
        const char* name;
        CQB_VemoControlBrowserThumbView* view;
        CQB_Control* control;
        CQB_VemoFileEntryFolder* folder;
        CQB_VemoMyLibraryManager* manager;
        std::string folder_name;
        bool refreshes_tree;
    };
    void for_each_kind(const std::function<void(const Kind&)>& run) {
        HWND window = HWND();
        {
            CQB_VemoControlMyCanvasThumbnails_MyCanvas grid(source_);
            window = place(grid, 800, 600);
            source_.manager = mats_.get();
            source_.folder_path = mat_folder_.path;
            grid.SetFolder(&mat_folder_);
            SCOPED_TRACE("mat templates");
            run(Kind{"mat", &grid, &grid, &mat_folder_, mats_.get(), "My Mats", true});
        }
        // Presses go to the window under the point: the first grid's goes first.
        DestroyWindow(window);
        {
            CQB_VemoControlMyPatternsThumbnails_MyPatterns grid(source_);
            window = place(grid, 800, 600);
            source_.manager = patterns_.get();
            source_.folder_path = pattern_folder_.path;
            grid.SetFolder(&pattern_folder_);
            SCOPED_TRACE("patterns");
            run(Kind{"pattern", &grid, &grid, &pattern_folder_, patterns_.get(), "My Patterns",
                     false});
        }
        DestroyWindow(window);
    }
    std::vector<std::string> index_rows(CQB_VemoMyLibraryManager* manager) {
        return query_rows(manager->Index()->connection.get(),
                          "SELECT fname, path FROM files ORDER BY fname");
    }
    static std::wstring names(const CQB_VemoFileEntry& folder) {
        std::wstring out;
        for (const CQB_VemoFileEntry* file : folder.files) {
            out += std::wstring(file->name.c_str()) + L" ";
        }
        return out;
    }

    std::unique_ptr<CQB_VemoObject> drawing_;
    std::optional<ScopedTrashHome> trash_home_;
    HWND host_ = HWND();
    BrowserGridsRecorder source_;
    CQB_VemoFileEntryFolder mat_folder_;
    CQB_VemoFileEntryFolder pattern_folder_;
};

TEST_F(BrowserGrids, APressChoosesAtOnceAndEmptySpaceChoosesNone) {
    for_each_kind([&](const Kind& k) {
        const HWND hwnd = k.control->GetHwnd();
        CQB_VemoFileEntry* third = k.folder->files[2];
        source_.picks.clear();
        ui_.press(hwnd, POINT{250, 50});
        EXPECT_EQ(source_.picks, std::vector<CQB_VemoFileEntry*>{third}) << "before any release";
        ui_.release(hwnd, POINT{250, 50});
        EXPECT_EQ(source_.picks.size(), 1u) << "a release does nothing";
        ui_.click(hwnd, POINT{250, 50});
        EXPECT_EQ(source_.picks.size(), 2u);
        ui_.double_click(hwnd, POINT{250, 50});
        EXPECT_EQ(source_.picks, std::vector<CQB_VemoFileEntry*>(4, third))
            << "a double click is two presses";
        EXPECT_EQ(source_.status, L"c." + std::wstring(k.name == std::string("mat") ? L"vemomat"
                                                                                   : L"vemopat"));
        // Past the row's end, and the margin between two cells.
        for (const POINT empty : {POINT{450, 50}, POINT{101, 50}}) {
            source_.picks.clear();
            ui_.click(hwnd, empty);
            EXPECT_EQ(source_.picks, std::vector<CQB_VemoFileEntry*>{nullptr});
            EXPECT_EQ(source_.status, L"");
        }
    });
}

TEST_F(BrowserGrids, TheMenusFollowTheFolderAndTheMarks) {
    CQB_VemoControlMyCanvasThumbnails_MyCanvas mats(source_);
    CQB_VemoControlMyPatternsThumbnails_Image patterns(source_);
    CQB_VemoFileEntry* mat = mat_folder_.files[0];
    CQB_VemoFileEntry* pattern = pattern_folder_.files[0];
    struct Case {
        CQB_VemoControlBrowserThumbView* view;
        CQB_VemoFileEntry* entry;
        bool locked, index_mark, fixed;
        bool delete_greyed;
    };
    const Case cases[] = {
        {&mats, mat, false, false, false, false},  {&mats, mat, true, false, false, true},
        {&mats, mat, false, true, false, true},    {&patterns, pattern, false, false, false, false},
        {&patterns, pattern, false, false, true, true},
        {&patterns, pattern, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        c.view->SetFolder(c.entry->parent);
        c.entry->locked = c.locked;
        c.entry->library_folder = c.index_mark;
        c.entry->read_only = c.fixed;
        std::vector<bool> greyed;
        const HMENU menu = c.view->PrepareContextMenu(c.entry);
        ASSERT_TRUE(menu);
        EXPECT_EQ(popup_item_ids(menu, &greyed),
                  (std::vector<unsigned>{kLibraryEntryDeleteFile, kLibraryEntryAddToFavorites,
                                         kLibraryEntryEditTags, kLibraryEntryRevealFile,
                                         kLibraryEntryRenameFile, kLibraryEntryMoveFile}))
            << "never \"Instructions...\"";
        EXPECT_EQ(greyed[0], c.delete_greyed);
        EXPECT_EQ(c.view->MenuEntry(), c.entry);
        c.entry->locked = c.entry->library_folder = c.entry->read_only = false;
    }
    EXPECT_FALSE(mats.OnCommand(kLibraryEntryInstructions)) << "no instruction pages here";

    // The favourites folder offers removal and reveal only.
    CQB_VemoFileEntryFolderFavorites favorites;
    favorites.AddChild(mat, kChildBorrow);
    mats.SetFolder(&favorites);
    EXPECT_EQ(popup_item_ids(mats.PrepareContextMenu(mat)),
              (std::vector<unsigned>{kLibraryEntryRemoveFromFavorites, kLibraryEntryRevealFile}));
    mats.SetFolder(nullptr);
}

TEST_F(BrowserGrids, DeleteTrashesTheFileAndTheLibraryForgetsIt) {
    for_each_kind([&](const Kind& k) {
        CQB_VemoFileEntry* first = k.folder->files[0];
        const std::string path = first->path.GetPathUtf8();
        const std::string file = std::filesystem::path(path).filename().string();
        ASSERT_EQ(index_rows(k.manager).size(), 3u);
        // Hovered and in the menu: both let go of it.
        ui_.move(k.control->GetHwnd(), POINT{50, 50});
        source_.tree_refreshes.clear();
        k.view->PrepareContextMenu(first);
        ui_.when_active([&](HWND box) { ui_.click(GetDlgItem(box, IDYES)); });
        EXPECT_TRUE(k.view->OnCommand(kLibraryEntryDeleteFile));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(std::filesystem::exists(temp_.at("trash-home") + "/Trash/files/" + file));
        const std::vector<std::string> rows = index_rows(k.manager);
        EXPECT_EQ(rows.size(), 2u);
        for (const std::string& row : rows) {
            EXPECT_EQ(row.find(file), std::string::npos) << row;
        }
        EXPECT_EQ(names(*k.folder), std::wstring(L"b.") + (k.refreshes_tree ? L"vemomat" : L"vemopat") +
                                        L" c." + (k.refreshes_tree ? L"vemomat " : L"vemopat "));
        EXPECT_EQ(k.view->MenuEntry(), nullptr);
        EXPECT_EQ(source_.tree_refreshes,
                  k.refreshes_tree ? std::vector<CQB_VemoFileEntry*>{k.folder}
                                   : std::vector<CQB_VemoFileEntry*>{});
        // The grid lays out the two that are left: a press on the third cell finds none.
        source_.picks.clear();
        ui_.click(k.control->GetHwnd(), POINT{250, 50});
        EXPECT_EQ(source_.picks, std::vector<CQB_VemoFileEntry*>{nullptr});
    });
}

TEST_F(BrowserGrids, MoveTakesTheFileOutOfTheFolderAndNeverOverAnother) {
    for_each_kind([&](const Kind& k) {
        const std::string cards = k.folder_name + "/Cards";
        temp_.mkdir(cards);
        CQB_VemoFileEntry* second = k.folder->files[1];
        const std::string file = std::filesystem::path(second->path.GetPathUtf8()).filename();
        const std::string from = second->path.GetPathUtf8();
        std::wstring chosen = temp_.wat(cards);
        std::vector<platform::FileDialogRequest> requests;
        ui_.answer_file_dialogs(&chosen, &requests);
        k.view->PrepareContextMenu(second);
        EXPECT_TRUE(k.view->OnCommand(kLibraryEntryMoveFile));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(from));
        EXPECT_TRUE(std::filesystem::exists(temp_.at(cards + "/" + file)));
        EXPECT_EQ(k.folder->files.size(), 2u) << "gone from the shown folder";
        EXPECT_EQ(names(*k.folder).find(CQB_WString::FromUtf8(file.c_str()).c_str()),
                  std::wstring::npos);
        bool moved_row = false;
        for (const std::string& row : index_rows(k.manager)) {
            if (row.find(file) != std::string::npos) {
                EXPECT_NE(row.find("Cards"), std::string::npos) << row;
                moved_row = true;
            }
        }
        EXPECT_TRUE(moved_row) << "the row takes the new path";

        // A file of that name is there already: nothing moves.
        CQB_VemoFileEntry* first = k.folder->files[0];
        const std::string first_path = first->path.GetPathUtf8();
        const std::string first_name = std::filesystem::path(first_path).filename();
        temp_.write(cards + "/" + first_name, "someone else's");
        std::vector<std::wstring> boxes;
        ui_.when_active([&](HWND box) {
            boxes.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, IDOK));
        });
        k.view->PrepareContextMenu(first);
        EXPECT_TRUE(k.view->OnCommand(kLibraryEntryMoveFile));
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"Unable to move the file."});
        EXPECT_TRUE(std::filesystem::exists(first_path));
        EXPECT_EQ(temp_.read(cards + "/" + first_name), "someone else's");
        EXPECT_EQ(k.folder->files.size(), 2u);
    });
}

TEST_F(BrowserGrids, RevealAndFavouritesReachTheFileManagerAndTheSourceView) {
    std::vector<std::string> shown;
    tarnix::platform::set_file_shower([&](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    for_each_kind([&](const Kind& k) {
        shown.clear();
        source_.favorites.clear();
        CQB_VemoFileEntry* third = k.folder->files[2];
        for (const unsigned command :
             {kLibraryEntryRevealFile, kLibraryEntryAddToFavorites,
              kLibraryEntryRemoveFromFavorites}) {
            k.view->PrepareContextMenu(third);
            EXPECT_TRUE(k.view->OnCommand(command)) << command;
        }
        EXPECT_EQ(shown, std::vector<std::string>{third->path.GetPathUtf8()});
        EXPECT_EQ(source_.favorites,
                  (std::vector<std::pair<CQB_VemoFileEntry*, int>>{{third, 1}, {third, -1}}));
        // Rename File: the dialog renames the file, and the folder is shown again.
        ui_.when_active([&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, CQB_VemoSvgRenameFileDialog::kNameBox),
                           L"renamed.file");
            ui_.click(GetDlgItem(dialog, IDOK));
        });
        k.view->PrepareContextMenu(third);
        source_.scroll_upper = 12345;
        EXPECT_TRUE(k.view->OnCommand(kLibraryEntryRenameFile));
        EXPECT_TRUE(std::filesystem::exists(temp_.at(
            std::string(k.name) == "mat" ? "My Mats/boxes/renamed.file"
                                         : "My Patterns/Stripes/renamed.file")));
        EXPECT_NE(source_.scroll_upper, 12345) << "laid out again";
        // One class for each kind, without double clicks.
        EXPECT_EQ(GetClassLongPtrW(k.control->GetHwnd(), GCL_STYLE) & CS_DBLCLKS, 0);
    });
}

TEST_F(BrowserGrids, ThumbnailsLieOnTheirTilesAtTheirSize) {
    // A mat template whose preview is a red square: 80 pixels from (12, 12) of its cell.
    CQB_VemoControlMyCanvasThumbnails_MyCanvas mats(source_);
    place(mats, 800, 600);
    mats.SetFolder(&mat_folder_);
    struct Sample {
        int x, y;
        bool red;
    };
    for (const Sample s : {Sample{12, 12, true}, Sample{91, 91, true}, Sample{50, 50, true},
                           Sample{6, 6, false}, Sample{94, 94, false}, Sample{10, 50, false}}) {
        EXPECT_EQ(browser_grids_red(browser_grids_pixel(mats.Page(), s.x, s.y)), s.red)
            << s.x << "," << s.y;
    }

    // A red 200 x 100 picture as a pattern: 80 x 40, centred on the 80-pixel square at (10, 10).
    temp_.write("My Patterns/wide.png", "");
    const std::vector<std::uint8_t> wide = browser_grids_png(200, 100, kBrowserGridsRed);
    write_bytes(At("My Patterns/wide.png"), wide.data(), wide.size());
    CQB_VemoFileEntryFolder images;
    auto* picture = new CQB_VemoFileEntryPattern();
    images.AddChild(picture, 0);
    ASSERT_TRUE(picture->SetFromPath(At("My Patterns/wide.png"), 0));
    CQB_VemoControlMyPatternsThumbnails_Image patterns(source_);
    place(patterns, 800, 600);
    patterns.SetFolder(&images);
    for (const Sample s : {Sample{10, 30, true}, Sample{89, 69, true}, Sample{50, 50, true},
                           Sample{50, 20, false}, Sample{50, 75, false}, Sample{8, 50, false}}) {
        EXPECT_EQ(browser_grids_red(browser_grids_pixel(patterns.Page(), s.x, s.y)), s.red)
            << s.x << "," << s.y;
    }

    // The pane's slider zooms the pattern grid too.
    for (const auto& [position, cell] : {std::pair{4, 40}, std::pair{9, 90}}) {
        patterns.SetZoom(position / 10.0);
        EXPECT_EQ(patterns.Geometry().CellPixels(), cell);
    }
    patterns.SetFolder(nullptr);
}

// Dark pixels (text) in the top rows of a page.
int browser_grids_dark_rows(CQB_DrawContext& page, int rows) {
    int dark = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < 400; ++x) {
            const std::uint32_t c = browser_grids_pixel(page, x, y);
            dark += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 3 * 128;
        }
    }
    return dark;
}

TEST_F(BrowserGrids, AnEmptyTemplateFolderSaysHowTemplatesComeInAndAPatternFolderStaysBlank) {
    CQB_VemoFileEntryFolder empty;
    CQB_VemoControlMyCanvasThumbnails_MyCanvas mats(source_);
    place(mats, 400, 300);
    mats.SetFolder(&empty);
    EXPECT_GT(browser_grids_dark_rows(mats.Page(), 40), 50) << "the hint line";
    mats.SetFolder(&mat_folder_);
    EXPECT_TRUE(browser_grids_red(browser_grids_pixel(mats.Page(), 50, 50))) << "no hint";
    // The same grid listing patterns and pictures, as the pattern window's does.
    mats.SetDrawsThumbnails(true);
    mats.SetFolder(&empty);
    EXPECT_EQ(browser_grids_dark_rows(mats.Page(), 40), 0) << "patterns";
    mats.SetFolder(nullptr);
    CQB_VemoControlMyPatternsThumbnails_Image patterns(source_);
    place(patterns, 400, 300);
    patterns.SetFolder(&empty);
    EXPECT_EQ(browser_grids_dark_rows(patterns.Page(), 40), 0);
    patterns.SetFolder(nullptr);
}

TEST_F(BrowserGrids, EveryVisibleCellPastTheStripsFirstRowIsDrawn) {
    CQB_VemoFileEntryFolder many;
    for (int i = 0; i < 400; ++i) {
        auto* mat = new CQB_VemoFileEntryVemoCanvas();
        many.AddChild(mat, 0);
        ASSERT_TRUE(mat->LoadFromPath(mat_folder_.files[0]->path, 0, nullptr));
    }
    CQB_VemoControlMyCanvasThumbnails_MyCanvas grid(source_);
    place(grid, 1600, 1200);
    grid.SetZoom(0.4);
    grid.SetFolder(&many);
    ASSERT_EQ(grid.Geometry().Columns(), 40);
    for (const int index : {0, 327, 399}) {
        const int x = index % 40 * 40 + 20;
        const int y = index / 40 * 40 + 20;
        EXPECT_TRUE(browser_grids_red(browser_grids_pixel(grid.Page(), x, y))) << index;
    }
    // A scroll by one row moves the thumbnails already drawn instead of drawing them again.
    const int rendered = grid.CellsRendered();
    source_.scroll = 40;
    grid.Layout(false, false);
    EXPECT_EQ(grid.CellsRendered(), rendered);
    for (const int index : {0, 287, 359}) {
        const int x = index % 40 * 40 + 20;
        const int y = index / 40 * 40 + 20;
        EXPECT_TRUE(browser_grids_red(browser_grids_pixel(grid.Page(), x, y))) << index;
    }
    EXPECT_EQ(browser_grids_pixel(grid.Page(), 20, 9 * 40 + 20), 0xDDDDDDu) << "past the end";
    source_.scroll = 0;
    grid.Layout(false, false);
    EXPECT_EQ(grid.CellsRendered(), rendered + 40) << "only the row that comes into view";
    EXPECT_TRUE(browser_grids_red(browser_grids_pixel(grid.Page(), 399 % 40 * 40 + 20, 9 * 40 + 20)));
    grid.SetFolder(nullptr);
}

TEST_F(BrowserGrids, AFolderLeftKeepsNoHoverAndNoneShowsAnEmptyPage) {
    for_each_kind([&](const Kind& k) {
        auto* grid = dynamic_cast<CQB_VemoControlMyCanvasThumbnails*>(k.control);
        auto* pattern_grid = dynamic_cast<CQB_VemoControlMyPatternsThumbnails*>(k.control);
        const auto hovered = [&] { return grid ? grid->Hovered() : pattern_grid->Hovered(); };
        const auto hover_timer = [&] {
            return grid ? grid->HoverTimerRunning() : pattern_grid->HoverTimerRunning();
        };
        CQB_DrawContext& page = grid ? grid->Page() : pattern_grid->Page();
        const HWND hwnd = k.control->GetHwnd();
        // The source view shows another folder and deletes the entries of the one it left.
        auto left = std::make_unique<CQB_VemoFileEntryFolder>();
        for (int i = 0; i < 2; ++i) {
            auto* copy = new CQB_VemoFileEntryVemoCanvas();
            left->AddChild(copy, 0);
            copy->LoadFromPath(mat_folder_.files[0]->path, 0, nullptr);
        }
        k.view->SetFolder(left.get());
        ui_.move(hwnd, POINT{150, 50});
        ASSERT_EQ(hovered(), 1);
        ASSERT_TRUE(hover_timer());
        k.view->PrepareContextMenu(left->files[1]);
        k.view->SetFolder(k.folder);
        left.reset();
        EXPECT_EQ(hovered(), -1);
        EXPECT_FALSE(hover_timer());
        EXPECT_EQ(k.view->MenuEntry(), nullptr);
        ui_.advance(2500);
        ui_.pump();

        k.view->SetFolder(nullptr);
        for (const POINT p : {POINT{50, 50}, POINT{150, 50}, POINT{12, 12}}) {
            EXPECT_EQ(browser_grids_pixel(page, p.x, p.y), 0xDDDDDDu) << p.x;
        }
        source_.named.clear();
        ui_.move(hwnd, POINT{50, 50});
        EXPECT_EQ(hovered(), -1);
        EXPECT_TRUE(source_.named.empty() || source_.named.back() == nullptr);
    });
}

TEST_F(BrowserGrids, TheListFormsShowARowPerEntryInWideColumns) {
    CQB_VemoControlMyCanvasThumbListView mats(source_);
    CQB_VemoControlMyPatternsThumbListView patterns(source_);
    struct Case {
        CQB_ControlListView* list;
        CQB_VemoControlBrowserThumbView* view;
        CQB_VemoFileEntry* folder;
    };
    int id = 800;
    for (const Case& c : {Case{&mats, &mats, &mat_folder_}, Case{&patterns, &patterns, &pattern_folder_}}) {
        CreateWindowExW(0, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 800, 600,
                        host_, HMENU(static_cast<std::uint64_t>(++id)), HINSTANCE(), nullptr);
        ASSERT_TRUE(c.list->AttachToDialogItem(id, host_, 0));
        EXPECT_TRUE(c.view->SetFolder(c.folder));
        ASSERT_EQ(c.list->GetItemCount(), 3);
        for (int row = 0; row < 3; ++row) {
            CQB_ControlListView::Item item;
            wchar_t text[64] = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.item = row;
            item.text = text;
            item.text_max = 64;
            ASSERT_TRUE(c.list->GetItem(&item));
            EXPECT_EQ(reinterpret_cast<CQB_VemoFileEntry*>(item.data), c.folder->files[row]);
            EXPECT_STREQ(text, c.folder->files[row]->name.c_str());
        }
        const int widths[] = {300, 200, 200, 100, 200};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(SendMessageW(c.list->GetHwnd(), LVM_GETCOLUMNWIDTH, WPARAM(i), 0), widths[i])
                << i;
        }
        EXPECT_EQ(c.view->GetEntry(2), c.folder->files[2]);
    }
}

}  // namespace
}  // namespace tarnix::test
