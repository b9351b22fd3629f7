// The "Mat Template" window on a real document and a "My Mats/Cards" folder holding one
// template: choosing it, its boxes, OK, Cancel and "Remove", and what a choice of none keeps.
#include "ui/library/mat_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/doc/document.h"
#include "document/objects/canvas_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"

namespace tarnix::test {
namespace {

using namespace ::win;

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
        auto drawing = std::make_unique<CQB_VemoObjectGroup>();
        auto card = std::make_unique<CQB_VemoObject>();
        card->kind = kKindShape;
        card->path_list.AddRectangle(0, 0, 4 * 96, 2 * 96);
        card->UpdateBounds();
        drawing->AdoptChild(std::move(card));
        drawing->UpdateBoundsFromChildren();
        CQB_VemoDigiFileRecord mat;
        mat.kind = CQB_VemoDigiFileKind::kMat;
        mat.contents.header.title.Set(L"Heart Mat");
        mat.contents.parts.push_back({CQB_WString(), drawing.get()});
        ASSERT_TRUE(CQB_VemoDigiFile::Write(At("My Mats/Cards/heart.vemomat"), mat));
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
