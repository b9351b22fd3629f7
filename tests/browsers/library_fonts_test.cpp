// The library window's Fonts tab on font lists made here: the font list and its entries, the
// filter box and heart button, a chosen font applied and its glyph table, glyphs built only for
// the drawn cells, a pressed glyph placed, and the font lists made again under a shown font.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_set.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/library/library_folders.h"
#include "tests/support/picture_assets.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/library/font_view.h"
#include "ui/library/library_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The fonts of the lists: twenty names before the installed ones and twenty after, so the letters
// scroll.
constexpr int kFontsFillers = 20;
constexpr int kFontsDejaVu = kFontsFillers;
constexpr int kFontsLiberation = kFontsFillers + 1;
constexpr int kFontsMallow = kFontsFillers + 2;

std::unique_ptr<CQB_VemoFont> fonts_test_record(const std::wstring& face) {
    auto font = std::make_unique<CQB_VemoFont>();
    if (!font->CreateByName(face.c_str())) {
        font->faceName.Set(face.c_str());
        font->kind = CQB_VemoFont::kKindInstalled;
    }
    return font;
}

// A record of the name alone, as a list read from settings may hold.
std::unique_ptr<CQB_VemoFont> fonts_test_named(const std::wstring& face) {
    auto font = std::make_unique<CQB_VemoFont>();
    font->faceName.Set(face.c_str());
    font->kind = CQB_VemoFont::kKindInstalled;
    return font;
}

void fonts_test_fill(CQB_VemoFontCache& lists) {
    lists.availableFonts.clear();
    lists.favouriteFonts.clear();
    for (int i = 0; i < kFontsFillers; ++i) {
        lists.availableFonts.push_back(fonts_test_record(L"Alpha " + std::to_wstring(i)));
    }
    lists.availableFonts.push_back(fonts_test_record(L"DejaVu Sans"));
    lists.availableFonts.push_back(fonts_test_record(L"Liberation Sans"));
    // A name beginning with a small letter is found under its capital.
    lists.availableFonts.push_back(fonts_test_record(L"mallow"));
    lists.availableFonts.push_back(fonts_test_record(L"Morning"));
    for (int i = 0; i < kFontsFillers; ++i) {
        lists.availableFonts.push_back(fonts_test_record(L"Zulu " + std::to_wstring(i)));
    }
    lists.favouriteFonts.push_back(fonts_test_record(L"Liberation Sans"));
}

// Records what the Fonts tab asks of the main window.
class FontsTestHost : public CQB_VemoMyLibraryHost {
public:
    CQB_VemoMyLibraryManager* GetLibraryManager(int kind) override {
        return kind == CQB_VemoMyLibraryManager::kFonts ? fonts : nullptr;
    }
    bool ActivateLibraryEntry(CQB_VemoFileEntry&) override { return false; }
    CQB_VemoFontCache* GetFontLists() override { return lists; }
    CQB_VemoFont* GetDefaultFont() override { return default_font; }
    void SetFont(CQB_VemoFont* font, int index, unsigned flags) override {
        calls.push_back("set-font " + font->faceName.ToUtf8StdString() + " " +
                        std::to_string(index) + " " + std::to_string(flags));
    }
    int AddUserFont(CQB_VemoFont* font) override {
        calls.push_back("add " + font->faceName.ToUtf8StdString());
        return 0;
    }
    // With `view`, as the main window does: the record leaves the favourites, then the view
    // hears of it.
    int RemoveUserFont(CQB_VemoFont* font) override {
        calls.push_back("remove " + font->faceName.ToUtf8StdString());
        if (view == nullptr) {
            return 0;
        }
        const int index = lists->RemoveUserFont(font);
        view->OnUserFontsChanged(index, false);
        return index;
    }
    void LoadFontFiles() override { calls.push_back("load-font-files"); }
    bool ApplyLibraryFont(CQB_VemoObject* glyph) override {
        placed.push_back(dynamic_cast<CQB_VemoObjectGlyph*>(glyph));
        return true;
    }

    CQB_VemoMyLibraryManager* fonts = nullptr;
    CQB_VemoFontCache* lists = nullptr;
    CQB_VemoFont* default_font = nullptr;
    CQB_VemoMyLibraryView_Fonts* view = nullptr;
    std::vector<std::string> calls;
    std::vector<CQB_VemoObjectGlyph*> placed;
};

class LibraryFonts : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        ASSERT_TRUE(resources_) << resources_.error;
        fonts_test_fill(lists_);
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
        manager_ = std::make_unique<CQB_VemoMyLibraryManager_Fonts>(databases_);
        manager_->SetFontLists(&lists_);
        ASSERT_TRUE(manager_->Init());
        host_.fonts = manager_.get();
        host_.lists = &lists_;
        window_ = std::make_unique<CQB_VemoMyLibraryDialog>(&host_);
        ASSERT_TRUE(window_->CreateModeless(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyLibraryDialog::kResource), HWND(),
            CQB_VemoMyLibraryDialog::kDialogNumber));
        view_ = window_->GetFontView();
        ASSERT_NE(view_, nullptr);
        window_->SelectView(1);
    }

    void TearDown() override {
        if (window_) {
            window_->DestroyOwnWindow();
            window_.reset();
        }
        manager_.reset();
        LibraryFolders::TearDown();
    }

    CQB_VemoControlMyLibraryListView_Fonts& list() { return view_->FontPane().FontList(); }

    void choose_filter(int item) {
        view_->FontPane().Filter().SetSelection(item);
        SendMessageW(view_->FontPane().GetHwnd(), WM_COMMAND,
                     MAKEWPARAM(CQB_VemoMyLibraryTreeView_Fonts::kFilterItem, CBN_SELCHANGE), 0);
    }

    void select_row(int row) { list().SelectRow(row); }

    // A click on the selected row, as the list reports it to its pane.
    void click_row(int row) {
        select_row(row);
        NMHDR header{};
        header.hwndFrom = list().GetHwnd();
        header.idFrom = CQB_VemoMyLibraryTreeView_Fonts::kFontListItem;
        header.code = NM_CLICK;
        SendMessageW(view_->FontPane().GetHwnd(), WM_NOTIFY, header.idFrom,
                     reinterpret_cast<LPARAM>(&header));
    }

    CQB_VemoControlMyLibraryThumbnails_Fonts& glyphs() { return view_->GlyphPane().GlyphGrid(); }

    ScopedProgramResources resources_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    CQB_VemoFontCache lists_;
    std::unique_ptr<CQB_VemoMyLibraryManager_Fonts> manager_;
    FontsTestHost host_;
    std::unique_ptr<CQB_VemoMyLibraryDialog> window_;
    CQB_VemoMyLibraryView_Fonts* view_ = nullptr;
};

TEST_F(LibraryFonts, TheFontsTabLiesBetweenShapesAndProjects) {
    ASSERT_EQ(window_->GetViews().size(), 3u);
    EXPECT_EQ(window_->GetViews()[1], view_);
    CQB_VemoControlMyLibraryTabs& bar = window_->TabBar();
    ASSERT_EQ(bar.RightEdges().size(), 3u);
    int left = 0;
    const wchar_t* labels[] = {L"Shapes", L"Fonts", L"Projects"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::wstring(window_->GetViews()[i]->GetName().c_str()), labels[i]);
        EXPECT_EQ(bar.RightEdges()[i] - left,
                  bar.LabelWidth(labels[i]) + CQB_VemoControlMyLibraryTabs::kTabPadding)
            << i;
        left = bar.RightEdges()[i];
    }
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(lists_.availableFonts.size()));
    EXPECT_EQ(view_->GetFontListKind(), 0);
    // The view's menu shows only "Load Font", which loads font files.
    view_->PrepareMenu();
    const HMENU popup = GetSubMenu(view_->GetMenu(), 0);
    ASSERT_TRUE(popup);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    EXPECT_EQ(GetMenuItemID(popup, 0), CQB_VemoMyLibraryView_Fonts::kLoadFontCommand);
    EXPECT_FALSE(window_->ForwardCommand(tarnix::cmd::kLibraryLogin));
    EXPECT_TRUE(window_->ForwardCommand(CQB_VemoMyLibraryView_Fonts::kLoadFontCommand));
    EXPECT_EQ(host_.calls, std::vector<std::string>{"load-font-files"});
    // The fonts' tree, once it has a window, has the font file's image after the folders'.
    CQB_VemoMyLibraryTreeView_Fonts& pane = view_->FontPane();
    ASSERT_TRUE(CreateWindowExW(0, L"SysTreeView32", L"", WS_CHILD, 0, 0, 100, 100, pane.GetHwnd(),
                                HMENU(static_cast<std::uint64_t>(4242)), HINSTANCE(), nullptr));
    CQB_VemoControlMyLibraryTree_Fonts& tree = pane.FontTree();
    ASSERT_TRUE(tree.AttachToDialogItem(4242, pane.GetHwnd(),
                                        CQB_VemoMyLibraryTreeView_Fonts::kDialogNumber));
    EXPECT_EQ(ImageList_GetImageCount(tree.Images()), 3);
}

TEST_F(LibraryFonts, EveryRowHasOneEntryAndLongNamesAreCut) {
    CQB_VemoFontCache::FontList none;
    CQB_VemoFontCache::FontList three;
    for (const wchar_t* face : {L"One", L"Two", L"Three"}) {
        three.push_back(fonts_test_named(face));
    }
    CQB_VemoFontCache::FontList long_name;
    long_name.push_back(fonts_test_named(std::wstring(300, L'w')));
    const struct {
        const CQB_VemoFontCache::FontList* fonts;
        int rows;
        std::wstring first_text;
    } cases[] = {{&none, 0, L""},
                 {&three, 3, L"One"},
                 {&three, 3, L"One"},
                 {&long_name, 1, std::wstring(255, L'w')}};
    for (const auto& c : cases) {
        list().DeleteAllItems();
        list().FillFonts(*c.fonts, view_->GetHwnd());
        EXPECT_EQ(list().GetItemCount(), c.rows);
        EXPECT_EQ(list().EntryCount(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(list().Painter().GetCount(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(list().RowText(0), c.first_text);
        if (c.rows > 0) {
            EXPECT_EQ(list().EntryAt(0)->GetFont(), (*c.fonts)[0].get());
        }
    }
    list().DeleteAllItems();
    EXPECT_EQ(list().EntryCount(), 0u);
}

TEST(LibraryFontsModel, LettersMatchTheFirstCharacterIgnoringCase) {
    const struct {
        const wchar_t* name;
        wchar_t letter;
        bool found;
    } cases[] = {{L"Morning", L'M', true}, {L"mallow", L'M', true},  {L"amber", L'M', false},
                 {L"", L'M', false},       {L"\u00e9t\u00e9", L'\u00c9', true},
                 {L"\u00f7x", L'\u00d7', false}, {L"Zed", L'z', true}};
    for (const auto& c : cases) {
        EXPECT_EQ(tarnix::ui::library::font_name_starts_with(c.name, c.letter), c.found)
            << static_cast<int>(c.name[0]);
    }
}

TEST_F(LibraryFonts, ALetterWhileFavoritesShowBringsAllFontsBackScrolledToIt) {
    choose_filter(CQB_VemoMyLibraryTreeView_Fonts::kFavoriteFonts);
    EXPECT_EQ(view_->GetFontListKind(), 1);
    EXPECT_EQ(view_->FontPane().FavoritesIcon(),
              CQB_VemoMyLibraryTreeView_Fonts::kRemoveFavoriteIcon);
    ASSERT_EQ(list().GetItemCount(), 1);
    EXPECT_EQ(list().RowText(0), L"Liberation Sans");

    choose_filter(CQB_VemoMyLibraryTreeView_Fonts::kFirstLetterItem + (L'M' - L'A'));
    EXPECT_EQ(view_->GetFontListKind(), 0);
    EXPECT_EQ(view_->FontPane().FavoritesIcon(), CQB_VemoMyLibraryTreeView_Fonts::kAddFavoriteIcon);
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(lists_.availableFonts.size()));
    EXPECT_EQ(SendMessageW(list().GetHwnd(), LVM_GETTOPINDEX, 0, 0), kFontsMallow);
    EXPECT_EQ(list().GetSelectedIndex(), -1) << "scrolled to, not selected";
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(LibraryFonts, TheHeartRemovesAShownFavoriteOrAddsTheSelectedFont) {
    const struct {
        int filter;
        int row;
        std::string call;
    } cases[] = {{CQB_VemoMyLibraryTreeView_Fonts::kFavoriteFonts, 0, "remove Liberation Sans"},
                 {CQB_VemoMyLibraryTreeView_Fonts::kAllFonts, kFontsDejaVu, "add DejaVu Sans"},
                 {CQB_VemoMyLibraryTreeView_Fonts::kAllFonts, -1, ""}};
    for (const auto& c : cases) {
        host_.calls.clear();
        choose_filter(c.filter);
        select_row(c.row);
        SendMessageW(view_->FontPane().GetHwnd(), WM_COMMAND,
                     MAKEWPARAM(CQB_VemoMyLibraryTreeView_Fonts::kFavoritesItem, BN_CLICKED), 0);
        EXPECT_EQ(host_.calls, c.call.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.call})
            << c.filter << " " << c.row;
    }
}

TEST_F(LibraryFonts, RemovingTheShownFavoriteReadsNothingOfItsRecord) {
    host_.view = view_;
    choose_filter(CQB_VemoMyLibraryTreeView_Fonts::kFavoriteFonts);
    click_row(0);
    ASSERT_EQ(view_->GlyphPane().Folder(), list().EntryAt(0));
    ASSERT_NE(glyphs().GlyphSet(), nullptr);
    SendMessageW(view_->FontPane().GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(CQB_VemoMyLibraryTreeView_Fonts::kFavoritesItem, BN_CLICKED), 0);
    EXPECT_EQ(host_.calls.back(), "remove Liberation Sans");
    EXPECT_TRUE(lists_.favouriteFonts.empty());
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(view_->GlyphPane().Folder(), nullptr);
    EXPECT_EQ(view_->ShownFolder(), nullptr);
}

TEST_F(LibraryFonts, AClickedRowAppliesItsFontAndShowsItsGlyphs) {
    click_row(kFontsDejaVu);
    EXPECT_EQ(host_.calls,
              std::vector<std::string>{"set-font DejaVu Sans " + std::to_string(kFontsDejaVu) +
                                       " 12"});
    EXPECT_EQ(view_->GlyphPane().Folder(), list().EntryAt(kFontsDejaVu));
    EXPECT_EQ(view_->ShownFolder(), list().EntryAt(kFontsDejaVu));
    EXPECT_EQ(view_->GlyphPane().StatusLine().GetText(), L"DejaVu Sans");
    EXPECT_GT(glyphs().StripBuilds(), 0);

    // While the view selects rows itself, a chosen font is only shown.
    host_.calls.clear();
    view_->SetFontPaneValue(1);
    click_row(kFontsLiberation);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(view_->GlyphPane().Folder(), list().EntryAt(kFontsLiberation));
    EXPECT_EQ(lists_.availableFonts[kFontsDejaVu]->glyphSet, nullptr)
        << "the font left lets its glyphs go";
}

TEST_F(LibraryFonts, SelectFontFindsTheFaceInTheShownList) {
    auto elsewhere = fonts_test_record(L"Nowhere Sans");
    auto liberation = fonts_test_record(L"Liberation Sans");
    const struct {
        CQB_VemoFont* font;
        bool answer;
        int selected;
    } cases[] = {{liberation.get(), true, kFontsLiberation},
                 {elsewhere.get(), true, -1},
                 {nullptr, false, -1}};
    for (const auto& c : cases) {
        if (c.font == nullptr) {
            select_row(-1);
        }
        EXPECT_EQ(view_->SelectFont(c.font), c.answer);
        EXPECT_EQ(list().GetSelectedIndex(), c.selected);
        EXPECT_EQ(view_->GlyphPane().Folder(), list().EntryAt(c.selected));
    }
}

TEST_F(LibraryFonts, ReloadFontsSelectsTheDefaultFontAgain) {
    host_.default_font = lists_.availableFonts[kFontsLiberation].get();
    EXPECT_TRUE(window_->ReloadFonts());
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(lists_.availableFonts.size()));
    EXPECT_EQ(list().GetSelectedIndex(), kFontsLiberation);
    EXPECT_EQ(view_->GlyphPane().Folder(), list().EntryAt(kFontsLiberation));
    EXPECT_TRUE(window_->ClearFonts());
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(view_->GlyphPane().Folder(), nullptr);
}

// The main window's order when font files are loaded: the font view lets go first, the lists
// and the fonts library are made again, then the view reloads.
TEST_F(LibraryFonts, FontListsMadeAgainUnderAShownFontAreReadSafely) {
    click_row(kFontsDejaVu);
    ASSERT_NE(view_->GlyphPane().Folder(), nullptr);
    EXPECT_TRUE(window_->ClearFonts());
    fonts_test_fill(lists_);
    lists_.availableFonts.push_back(fonts_test_record(L"Zeta"));
    manager_->RefillSystemFonts();
    host_.default_font = lists_.availableFonts[kFontsDejaVu].get();
    EXPECT_TRUE(window_->ReloadFonts());
    EXPECT_EQ(list().GetItemCount(), static_cast<int>(lists_.availableFonts.size()));
    EXPECT_EQ(list().EntryAt(kFontsDejaVu)->GetFont(), lists_.availableFonts[kFontsDejaVu].get());
    EXPECT_EQ(view_->GlyphPane().Folder(), list().EntryAt(kFontsDejaVu));
    EXPECT_GT(glyphs().CellCount(), 0);
}

TEST_F(LibraryFonts, TheFirstPaintBuildsOnlyTheVisibleGlyphs) {
    click_row(kFontsDejaVu);
    CQB_VemoGlyphSet* set = glyphs().GlyphSet();
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->slots.size(), 3000u) << "a font of thousands of glyphs";
    const auto& grid = glyphs().Geometry();
    const std::size_t visible = static_cast<std::size_t>(grid.Columns() * grid.VisibleRows());
    ASSERT_GT(visible, 0u);
    EXPECT_EQ(set->distinctGlyphs.size(), visible);
    // The space before the first drawn glyph is built too, and passed over.
    EXPECT_LE(set->OutlinesBuilt(), visible + 1);
}

TEST_F(LibraryFonts, AGlyphPressedIsPlacedOnceAndPastTheLastRowTheStripIsEmpty) {
    click_row(kFontsLiberation);
    const HWND grid = glyphs().GetHwnd();
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 25));
    SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(25, 25));
    ASSERT_EQ(host_.placed.size(), 1u);
    ASSERT_NE(host_.placed[0], nullptr);
    EXPECT_EQ(host_.placed[0], glyphs().GlyphSet()->distinctGlyphs[0]);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(host_.placed.size(), 1u) << "a press between cells places nothing";

    SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(75, 25));
    EXPECT_EQ(glyphs().HoveredGlyph(), glyphs().GlyphSet()->distinctGlyphs[1]);

    // A font of 65,536 characters on one outline: its table counts the characters until all
    // are built, so past its one glyph the strip stays the background.
    auto one_outline = std::make_unique<CQB_VemoFont>();
    ASSERT_TRUE(one_outline->CreateFromFile(
        CQB_FilePath(std::wstring(L"" TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf"))));
    lists_.availableFonts.push_back(std::move(one_outline));
    view_->Reload();
    click_row(static_cast<int>(lists_.availableFonts.size()) - 1);
    ASSERT_GT(glyphs().CellCount(), 60000);
    CQB_ControlScrollBar2& bar = view_->GlyphPane().ScrollBar();
    SCROLLINFO range;
    range.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(bar.GetHwnd(), SB_CTL, &range));
    ASSERT_GT(range.nMax, 0);
    ASSERT_TRUE(bar.SetPos(range.nMax, true));
    view_->GlyphPane().RedrawGrid();
    CQB_DrawContext& strip = glyphs().EntryStrip();
    ASSERT_NE(strip.surface, nullptr);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{50, 50}, {2, 2}, {97, 97}}) {
        const Rgba pixel = pixel_at(strip, x, y);
        EXPECT_EQ(pixel[0], 0xDD) << x << "," << y;
        EXPECT_EQ(pixel[1], 0xDD) << x << "," << y;
        EXPECT_EQ(pixel[2], 0xDD) << x << "," << y;
    }
}

}  // namespace
}  // namespace tarnix::test
