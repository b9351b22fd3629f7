// The "Mat Template" window on a real document and a "My Mats/Cards" folder holding one
// template: choosing it, its boxes, OK, Cancel and "Remove", and what a choice of none keeps.
#include "ui/library/mat_window.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cutting/catalogue/mat_sizes.h"
#include "document/doc/document.h"
#include "document/objects/canvas_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// One rectangle of the colour, in inches.
std::unique_ptr<CQB_VemoObject> mat_rectangle(double x, double width, double height,
                                              std::uint32_t rgb) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(x * 96, 0, (x + width) * 96, height * 96);
    shape->UpdateBounds();
    shape->SetFillType(kFillColor);
    shape->SetFillColor(CQB_Color::FromColorRef(rgb));
    return shape;
}

// "Heart Mat" with the views "Large" (4 x 2 in, red on its left half, blue on its right) and
// "Small" (2 x 1 in, red).
bool write_heart_mat(const CQB_FilePath& path) {
    auto large = std::make_unique<CQB_VemoObjectGroup>();
    large->AdoptChild(mat_rectangle(0, 2, 2, RGB(255, 0, 0)));
    large->AdoptChild(mat_rectangle(2, 2, 2, RGB(0, 0, 255)));
    large->UpdateBoundsFromChildren();
    auto small = std::make_unique<CQB_VemoObjectGroup>();
    small->AdoptChild(mat_rectangle(0, 2, 1, RGB(255, 0, 0)));
    small->UpdateBoundsFromChildren();
    CQB_VemoDigiFileRecord mat;
    mat.kind = CQB_VemoDigiFileKind::kMat;
    mat.contents.header.title.Set(L"Heart Mat");
    mat.contents.parts.push_back({CQB_WString(), large.get()});
    mat.contents.variant_groups.push_back(
        {CQB_WString(L"View"),
         {{CQB_WString(L"Large"), large.get()}, {CQB_WString(L"Small"), small.get()}}});
    return CQB_VemoDigiFile::Write(path, mat);
}

// The mats database: "Heart Mat" sizes "8x4" and "10x5" of its "Large" view, and sizes of the
// views "50%" and "500", which a "%" in a view's name must keep apart.
bool write_heart_sizes(const std::string& path) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    const bool written =
        opened &&
        sqlite3_exec(db,
                     "CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
                     "CREATE TABLE mat_sz(mat_id INTEGER, sz TEXT, w REAL, h REAL, v TEXT);"
                     "INSERT INTO mats VALUES(1,'Heart Mat');"
                     "INSERT INTO mat_sz VALUES(1,'8x4',8,4,'Large'),(1,'10x5',10,5,'Large'),"
                     "(1,'6x6',6,6,'50%'),(1,'7x7',7,7,'500');",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written;
}

// The scripted display run's fixtures, kept under tests/data/mats; written again with
// TARNIX_WRITE_MAT_FIXTURES=1, else the kept ones must still read as written.
TEST(MatFixtures, HeartMatAndItsSizes) {
    const std::string folder = TARNIX_SOURCE_DIR "/tests/data/mats/";
    const CQB_FilePath mat_path(CQB_WString::FromUtf8((folder + "heart_mat.vemomat").c_str()).c_str());
    if (std::getenv("TARNIX_WRITE_MAT_FIXTURES") != nullptr) {
        ASSERT_TRUE(write_heart_mat(mat_path));
        ASSERT_TRUE(write_heart_sizes(folder + "heart_sizes.dat"));
    }
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(mat_path)) << file.Error();
    EXPECT_STREQ(file.GetContents().header.title.c_str(), L"Heart Mat");
    ASSERT_EQ(file.GetContents().variant_groups.size(), 1u);
    const auto& views = file.GetContents().variant_groups[0].variants;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_STREQ(views[0].title.c_str(), L"Large");
    EXPECT_STREQ(views[1].title.c_str(), L"Small");
    tarnix::cutting::MatsDatabase sizes;
    ASSERT_TRUE(tarnix::cutting::OpenMatsDatabaseFile(
        sizes, CQB_FilePath(CQB_WString::FromUtf8((folder + "heart_sizes.dat").c_str()).c_str())));
    CQB_VemoFileEntryVemoCanvas entry;
    entry.title.Set(L"Heart Mat");
    CQB_VemoCanvasSize large;
    large.variant_name.Set(L"Large");
    ASSERT_TRUE(LoadCanvasSizeFromLibrary(sizes.get(), entry, large));
    ASSERT_EQ(entry.mat_sizes.size(), 2u);
    EXPECT_STREQ(entry.mat_sizes[1]->size_name.c_str(), L"10x5");
}

class MatWindowOwnerRecorder : public CQB_VemoMyCanvasOwner {
public:
    CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() override { return manager; }
    HWND MainWindow() const override { return HWND(); }
    CQB_VemoDocument* CurrentDocument() override { return document; }
    void TemplateChanged() override { ++changes; }

    CQB_VemoMyLibraryManager_Canvas* manager = nullptr;
    CQB_VemoDocument* document = nullptr;
    int changes = 0;
};

class MatWindow : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        ASSERT_TRUE(write_heart_mat(At("My Mats/Cards/heart.vemomat")));
        const std::string sizes = At("Mats.dat").GetPathUtf8();
        ASSERT_TRUE(write_heart_sizes(sizes));
        mats_->mats.reset();
        ASSERT_TRUE(tarnix::cutting::OpenMatsDatabaseFile(mats_->mats, At("Mats.dat")));
        mats_->ClearRootFolders();
        mats_->LoadRootFolders();
        document_.AppendCurrentPage(std::make_unique<CQB_VemoPage>(&document_));
        document_.units = CQB_VemoDocument::kInches;
        owner_.manager = mats_.get();
        owner_.document = &document_;
    }
    void TearDown() override {
        close();
        BrowserLibraries::TearDown();
    }

    void open() { open_window(window_, std::make_unique<CQB_VemoMyCanvasDialog>(owner_)); }
    void close() { close_window(window_); }
    CQB_VemoFileEntry* heart() {
        CQB_VemoFileEntry* cards =
            CQB_VemoMyLibraryManager::FindFolderEntry(mats_->my_canvas, At("My Mats/Cards"));
        if (cards == nullptr || window_ == nullptr || window_->View() == nullptr) {
            return nullptr;
        }
        // The folder's files are read when the view shows it.
        window_->View()->SelectFolder(cards);
        ui_.pump();
        return !cards->files.empty() ? cards->files[0] : nullptr;
    }
    std::wstring text(int item) const {
        HWND control = GetDlgItem(window_->GetHwnd(), item);
        wchar_t buffer[128] = {};
        GetWindowTextW(control, buffer, 128);
        return buffer;
    }
    bool enabled(int item) const { return IsWindowEnabled(GetDlgItem(window_->GetHwnd(), item)); }
    void press(int item) { window_->OnCommand(item, nullptr); }
    void commit(int item, const wchar_t* typed) {
        HWND control = GetDlgItem(window_->GetHwnd(), item);
        SetWindowTextW(control, typed);
        window_->OnControlNotify(0, control);
    }

    HWND item(int id) const { return GetDlgItem(window_->GetHwnd(), id); }
    std::vector<std::wstring> rows(int list) const {
        std::vector<std::wstring> out;
        const auto count = SendMessageW(item(list), CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t row[128] = {};
            SendMessageW(item(list), CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(row));
            out.emplace_back(row);
        }
        return out;
    }
    int selected(int list) const {
        return static_cast<int>(SendMessageW(item(list), CB_GETCURSEL, 0, 0));
    }
    void choose(int list, int row) {
        SendMessageW(item(list), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        press(list);
    }
    void tick(int box, bool on) {
        SendMessageW(item(box), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        press(box);
    }
    bool ticked(int box) const { return SendMessageW(item(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Whether the template's blue half lies left of its red half.
    static bool blue_on_the_left(const CQB_VemoObject* canvas) {
        const CQB_VemoObject* group =
            canvas != nullptr && !canvas->children.empty() ? canvas->children[0].get() : nullptr;
        if (group == nullptr || group->children.size() != 2) {
            return false;
        }
        return group->children[1]->GetLeft() < group->children[0]->GetLeft();
    }
    // Preview pixels near the colour (0xRRGGBB).
    int preview_pixels(std::uint32_t rgb) {
        cairo_surface_t* surface = cairo_get_target(window_->Preview().Buffer().Cairo());
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t got =
                    reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                bool near = true;
                for (int shift : {0, 8, 16}) {
                    near = near && std::abs(int(got >> shift & 0xFF) - int(rgb >> shift & 0xFF)) <= 30;
                }
                count += near ? 1 : 0;
            }
        }
        return count;
    }
    CQB_VemoObject* page_template() const { return document_.current_page->canvas_object.get(); }

    CQB_VemoDocument document_;
    MatWindowOwnerRecorder owner_;
    std::unique_ptr<CQB_VemoMyCanvasDialog> window_;
};

TEST_F(MatWindow, ChoosingATemplateAndOkMakeItThePagesTemplate) {
    open();
    // A page without a template.
    EXPECT_FALSE(window_->HasChosenTemplate());
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kTitleItem), L"");
    EXPECT_FALSE(enabled(CQB_VemoMyCanvasDialog::kWidthItem));
    EXPECT_EQ(SendMessageW(GetDlgItem(window_->GetHwnd(), CQB_VemoMyCanvasDialog::kSizeListItem),
                           CB_GETCOUNT, 0, 0),
              1);

    ASSERT_NE(heart(), nullptr);
    EXPECT_TRUE(window_->ChooseTemplate(heart()));
    EXPECT_EQ(window_->ChosenTitle(), L"Heart Mat");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kTitleItem), L"Heart Mat");
    EXPECT_TRUE(enabled(CQB_VemoMyCanvasDialog::kWidthItem));
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kXItem), L"0.000 in");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kWidthItem), L"4.000 in");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kHeightItem), L"2.000 in");

    const struct {
        int item;
        const wchar_t* typed;
        const wchar_t* shown;
    } kCommits[] = {
        // A turn is stored in [0, 360) and the box shows what is stored.
        {CQB_VemoMyCanvasDialog::kAngleItem, L"725", L"5.000 "},
        // Below a tenth of an inch the box falls back to the record.
        {CQB_VemoMyCanvasDialog::kWidthItem, L"0.05", L"4.000 in"},
        {CQB_VemoMyCanvasDialog::kXItem, L"101", L"0.000 in"},
        {CQB_VemoMyCanvasDialog::kXItem, L"1", L"1.000 in"},
    };
    for (const auto& c : kCommits) {
        commit(c.item, c.typed);
        EXPECT_EQ(text(c.item), c.shown) << c.typed;
    }
    EXPECT_DOUBLE_EQ(window_->Record().angle, 5.0);
    EXPECT_DOUBLE_EQ(window_->Record().x, 1.0);

    press(IDOK);
    const auto* canvas =
        dynamic_cast<const CQB_VemoObjectCanvas*>(document_.current_page->canvas_object.get());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(std::wstring(canvas->name.c_str()), L"Heart Mat");
    EXPECT_EQ(std::wstring(canvas->library.c_str()), L"Cards");
    EXPECT_TRUE(canvas->canvas_file_path.IsSamePath(At("My Mats/Cards/heart.vemomat")));
    EXPECT_TRUE(document_.changed_since_save);
    EXPECT_EQ(owner_.changes, 1);

    // Reopened on that page: the template is found and the boxes show the record.
    open();
    EXPECT_EQ(window_->ChosenTitle(), L"Heart Mat");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kXItem), L"1.000 in");
}

TEST_F(MatWindow, OnlyRemoveTakesThePagesTemplateAway) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    press(IDOK);
    const CQB_VemoObject* kept = document_.current_page->canvas_object.get();
    ASSERT_NE(kept, nullptr);
    const struct {
        bool remove;
        int end;
        bool choose_none;
        bool keeps;
    } kCases[] = {
        {false, IDOK, true, true},    // a press on empty grid space
        {true, IDCANCEL, false, true},
        {true, IDOK, false, false},
    };
    for (const auto& c : kCases) {
        document_.changed_since_save = false;
        open();
        if (c.choose_none) {
            EXPECT_FALSE(window_->ChooseTemplate(nullptr));
        }
        if (c.remove) {
            press(CQB_VemoMyCanvasDialog::kRemoveItem);
            EXPECT_FALSE(enabled(CQB_VemoMyCanvasDialog::kWidthItem));
        }
        press(c.end);
        if (c.keeps) {
            EXPECT_EQ(document_.current_page->canvas_object.get(), kept) << c.end;
            EXPECT_FALSE(document_.changed_since_save) << c.end;
        } else {
            EXPECT_EQ(document_.current_page->canvas_object, nullptr);
            EXPECT_TRUE(document_.changed_since_save);
        }
    }
    // OK with no current document ends as Cancel.
    owner_.document = nullptr;
    open();
    press(IDOK);
    EXPECT_EQ(window_->GetHwnd(), HWND());
}

TEST_F(MatWindow, TheViewsAndSizesOfTheChosenTemplate) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    EXPECT_EQ(rows(CQB_VemoMyCanvasDialog::kViewListItem),
              (std::vector<std::wstring>{L"Large", L"Small"}));
    EXPECT_EQ(selected(CQB_VemoMyCanvasDialog::kViewListItem), 0);
    EXPECT_EQ(rows(CQB_VemoMyCanvasDialog::kSizeListItem),
              (std::vector<std::wstring>{L"Custom", L"8x4", L"10x5"}));
    EXPECT_EQ(selected(CQB_VemoMyCanvasDialog::kSizeListItem), 0);
    EXPECT_FALSE(ticked(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem));

    // A named size clears the mirroring; a width typed with Keep Proportions on scales the
    // height and makes the size custom.
    tick(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem, true);
    choose(CQB_VemoMyCanvasDialog::kSizeListItem, 1);
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kWidthItem), L"8.000 in");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kHeightItem), L"4.000 in");
    EXPECT_STREQ(window_->Record().size_name.c_str(), L"8x4");
    EXPECT_FALSE(ticked(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem));
    EXPECT_FALSE(window_->Record().flip_horizontal);

    tick(CQB_VemoMyCanvasDialog::kKeepRatioItem, true);
    commit(CQB_VemoMyCanvasDialog::kWidthItem, L"6");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kHeightItem), L"3.000 in");
    EXPECT_EQ(selected(CQB_VemoMyCanvasDialog::kSizeListItem), 0);

    // A width below a tenth of an inch typed and never committed: OK refuses it, and the
    // window stays open.
    SetWindowTextW(item(CQB_VemoMyCanvasDialog::kWidthItem), L"0.05");
    press(IDOK);
    EXPECT_TRUE(window_->GetHwnd());
    EXPECT_EQ(page_template(), nullptr);

    // Choosing the chosen template again puts it back at the mat's corner, the object too.
    commit(CQB_VemoMyCanvasDialog::kWidthItem, L"6");
    commit(CQB_VemoMyCanvasDialog::kXItem, L"2");
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kXItem), L"0.000 in");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kYItem), L"0.000 in");
    ASSERT_NE(window_->Canvas(), nullptr);
    EXPECT_DOUBLE_EQ(window_->Canvas()->canvas_size.x, 0.0);
}

TEST_F(MatWindow, ThePlaceAndSizeRangesFollowTheDocumentsUnit) {
    const struct {
        int units;
        int box;
        const wchar_t* typed;
        double stored;  // inches; NAN: refused, the record unchanged
    } kCases[] = {
        {CQB_VemoDocument::kMillimetres, CQB_VemoMyCanvasDialog::kXItem, L"1000", 1000 / 25.4},
        {CQB_VemoDocument::kMillimetres, CQB_VemoMyCanvasDialog::kXItem, L"-1000", -1000 / 25.4},
        {CQB_VemoDocument::kMillimetres, CQB_VemoMyCanvasDialog::kXItem, L"1001", NAN},
        {CQB_VemoDocument::kMillimetres, CQB_VemoMyCanvasDialog::kWidthItem, L"2000", 2000 / 25.4},
        {CQB_VemoDocument::kInches, CQB_VemoMyCanvasDialog::kXItem, L"100", 100},
        {CQB_VemoDocument::kInches, CQB_VemoMyCanvasDialog::kXItem, L"101", NAN},
        {CQB_VemoDocument::kInches, CQB_VemoMyCanvasDialog::kWidthItem, L"200", 200},
    };
    for (const auto& c : kCases) {
        document_.units = c.units;
        open();
        ASSERT_TRUE(window_->ChooseTemplate(heart()));
        const double before = c.box == CQB_VemoMyCanvasDialog::kXItem ? window_->Record().x
                                                                      : window_->Record().width;
        commit(c.box, c.typed);
        const double after = c.box == CQB_VemoMyCanvasDialog::kXItem ? window_->Record().x
                                                                     : window_->Record().width;
        EXPECT_NEAR(after, std::isnan(c.stored) ? before : c.stored, 1e-9) << c.typed;
    }
}

TEST_F(MatWindow, MirroringAndFillingShowInThePreview) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    EXPECT_FALSE(blue_on_the_left(window_->Canvas()));
    tick(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem, true);
    EXPECT_TRUE(window_->Record().flip_horizontal);
    EXPECT_TRUE(blue_on_the_left(window_->Canvas()));

    EXPECT_EQ(preview_pixels(0x00FF00), 0);
    window_->ColorButton().SetColor(CQB_Color::FromColorRef(RGB(0, 255, 0)), true);
    press(CQB_VemoMyCanvasDialog::kColorItem);
    EXPECT_GT(preview_pixels(0x00FF00), 100);
    tick(CQB_VemoMyCanvasDialog::kFillItem, false);
    EXPECT_EQ(preview_pixels(0x00FF00), 0);
}

TEST_F(MatWindow, AMirroredTemplateReopensMirrored) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    tick(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem, true);
    press(IDOK);
    ASSERT_TRUE(blue_on_the_left(page_template()));
    open();
    EXPECT_TRUE(ticked(CQB_VemoMyCanvasDialog::kMirrorHorizontalItem));
    EXPECT_TRUE(blue_on_the_left(window_->Canvas()));
    press(IDOK);
    EXPECT_TRUE(blue_on_the_left(page_template()));
}

TEST_F(MatWindow, ATemplateGoneFromDiskLeavesThePagesOwn) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    press(IDOK);
    const CQB_VemoObject* kept = page_template();
    ASSERT_NE(kept, nullptr);
    document_.changed_since_save = false;
    std::filesystem::remove(At("My Mats/Cards/heart.vemomat").GetPathUtf8());
    open();
    EXPECT_FALSE(window_->HasChosenTemplate());
    press(IDOK);
    EXPECT_EQ(page_template(), kept);
    EXPECT_FALSE(document_.changed_since_save);
}

TEST_F(MatWindow, AViewChosenAfterBrowsingOnLoadsFromTheWindowsCopy) {
    open();
    ASSERT_TRUE(window_->ChooseTemplate(heart()));
    // Showing another folder frees the entries of "Cards".
    CQB_VemoFileEntry* boxes =
        CQB_VemoMyLibraryManager::FindFolderEntry(mats_->my_canvas, At("My Mats/boxes"));
    ASSERT_NE(boxes, nullptr);
    window_->View()->SelectFolder(boxes);
    ui_.pump();
    choose(CQB_VemoMyCanvasDialog::kViewListItem, 1);
    EXPECT_STREQ(window_->Record().variant_name.c_str(), L"Small");
    ASSERT_NE(window_->Canvas(), nullptr);
    ASSERT_FALSE(window_->Canvas()->children.empty());
    // "Small" is one red rectangle.
    EXPECT_EQ(window_->Canvas()->children[0]->children.size(), 1u);
}

TEST_F(MatWindow, AnEnlargedWindowKeepsItsAnchors) {
    open();
    const auto rect = [this](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        return r;
    };
    const int kItems[] = {CQB_VemoMyCanvasDialog::kPreviewItem,
                          CQB_VemoMyCanvasDialog::kSettingsItem,
                          CQB_VemoMyCanvasDialog::kRemoveItem, IDOK, IDCANCEL};
    std::vector<RECT> before;
    for (const int id : kItems) {
        before.push_back(rect(item(id)));
    }
    const RECT view_before = rect(window_->View()->GetHwnd());
    RECT frame = rect(window_->GetHwnd());
    MoveWindow(window_->GetHwnd(), frame.left, frame.top, frame.right - frame.left + 100,
               frame.bottom - frame.top + 50, TRUE);
    ui_.pump();
    const struct {
        int dx_left, dy_top, dx_right, dy_bottom;
    } kMoves[] = {
        {0, 0, 100, 50},   // the preview grows
        {0, 50, 0, 50},    // the settings move down
        {0, 50, 0, 50},    // "Remove" too
        {100, 50, 100, 50},  // OK and Cancel keep to the bottom-right corner
        {100, 50, 100, 50},
    };
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        const RECT after = rect(item(kItems[i]));
        EXPECT_EQ(after.left - before[i].left, kMoves[i].dx_left) << kItems[i];
        EXPECT_EQ(after.top - before[i].top, kMoves[i].dy_top) << kItems[i];
        EXPECT_EQ(after.right - before[i].right, kMoves[i].dx_right) << kItems[i];
        EXPECT_EQ(after.bottom - before[i].bottom, kMoves[i].dy_bottom) << kItems[i];
    }
    const RECT view_after = rect(window_->View()->GetHwnd());
    EXPECT_EQ(view_after.right - view_after.left, view_before.right - view_before.left);
    EXPECT_EQ(view_after.bottom - view_after.top, view_before.bottom - view_before.top + 50);
}

TEST_F(MatWindow, ATemplateOfABundleIsChosenAsItsOwnItem) {
    // "boxes.vemomat" holds two templates: "Box A" 3 x 1 in and "Box B" 1 x 3 in.
    auto wide = std::make_unique<CQB_VemoObjectGroup>();
    wide->AdoptChild(mat_rectangle(0, 3, 1, RGB(255, 0, 0)));
    wide->UpdateBoundsFromChildren();
    auto tall = std::make_unique<CQB_VemoObjectGroup>();
    tall->AdoptChild(mat_rectangle(0, 1, 3, RGB(0, 0, 255)));
    tall->UpdateBoundsFromChildren();
    CQB_VemoDigiFileRecord bundle;
    bundle.kind = CQB_VemoDigiFileKind::kMatBundle;
    bundle.contents.header.title.Set(L"Boxes");
    for (const auto& [title, drawing] :
         {std::pair{L"Box A", wide.get()}, std::pair{L"Box B", tall.get()}}) {
        CQB_VemoDigiContents item;
        item.header.title.Set(title);
        item.parts.push_back({CQB_WString(), drawing});
        bundle.items.push_back(item);
    }
    ASSERT_TRUE(CQB_VemoDigiFile::Write(At("My Mats/boxes/boxes.vemomat"), bundle));
    open();
    CQB_VemoFileEntry* boxes =
        CQB_VemoMyLibraryManager::FindFolderEntry(mats_->my_canvas, At("My Mats/boxes"));
    ASSERT_NE(boxes, nullptr);
    window_->View()->SelectFolder(boxes);
    ui_.pump();
    CQB_VemoFileEntry* items = nullptr;
    for (const auto* list : {&boxes->files, &boxes->folders}) {
        for (CQB_VemoFileEntry* entry : *list) {
            items = entry->folder_kind == kFolderVemoBundleCanvas ? entry : items;
        }
    }
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->files.size(), 2u);
    ASSERT_TRUE(window_->ChooseTemplate(items->files[1]));
    EXPECT_EQ(window_->ChosenTitle(), L"Box B");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kWidthItem), L"1.000 in");
    EXPECT_EQ(text(CQB_VemoMyCanvasDialog::kHeightItem), L"3.000 in");
    press(IDOK);
    const auto* canvas = dynamic_cast<const CQB_VemoObjectCanvas*>(page_template());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(std::wstring(canvas->name.c_str()), L"Box B");
}

TEST_F(MatWindow, TheFoldersOfItsTreeByTitleAndTheirMenuPosted) {
    open();
    CQB_VemoMyCanvasTreeView* pane = window_->CurrentTreePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(FindBrowserFolder(pane->GetTree(), L"my mats/CARDS"),
              CQB_VemoMyLibraryManager::FindFolderEntry(mats_->my_canvas, At("My Mats/Cards")));
    EXPECT_EQ(FindBrowserFolder(pane->GetTree(), L"My Mats"), mats_->my_canvas);
    EXPECT_EQ(FindBrowserFolder(pane->GetTree(), L"My Mats/Nothing"), nullptr);
    EXPECT_EQ(FindBrowserFolder(pane->GetTree(), L"Cards"), nullptr);
    // The menu's choice goes to the tree's pane as a person's would; a greyed one is refused.
    const struct {
        const wchar_t* folder;
        unsigned command;
        bool posted;
    } kCases[] = {
        {L"My Mats/Cards", CQB_VemoControlMyLibraryTree::kRenameFolderCommand, true},
        {L"My Mats", CQB_VemoControlMyLibraryTree::kRenameFolderCommand, false},
        {L"My Mats", CQB_VemoControlMyLibraryTree::kAddFolderCommand, true},
    };
    for (const auto& c : kCases) {
        CQB_VemoFileEntry* folder = FindBrowserFolder(pane->GetTree(), c.folder);
        ASSERT_NE(folder, nullptr) << c.folder;
        EXPECT_EQ(pane->GetTree().PostMenuCommand(folder, c.command), c.posted) << c.folder;
        MSG msg{};
        const bool queued =
            PeekMessageW(&msg, pane->GetHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
        EXPECT_EQ(queued, c.posted) << c.folder;
        EXPECT_EQ(queued ? static_cast<unsigned>(msg.wParam) : c.command, c.command);
    }
}

}  // namespace
}  // namespace tarnix::test
