// The "Mat Template" window on a real document and a "My Mats/Cards" folder holding one
// template: choosing it, its boxes, OK, Cancel and "Remove", and what a choice of none keeps.
#include "ui/library/mat_window.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

    void open() {
        close();
        window_ = std::make_unique<CQB_VemoMyCanvasDialog>(owner_);
        ASSERT_TRUE(window_->CreateModelessTopLevel(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyCanvasDialog::kResource), HWND(),
            CQB_VemoMyCanvasDialog::kDialogNumber));
        ui_.pump();
    }
    void close() {
        if (window_ != nullptr) {
            if (window_->GetHwnd()) {
                window_->DestroyOwnWindow();
            }
            window_.reset();
        }
        ui_.pump();
    }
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

}  // namespace
}  // namespace tarnix::test
