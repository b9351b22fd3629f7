// The My Patterns tree pane on a real "My Patterns" tree inside a recording window: the folder
// buttons for every kind, folders added and deleted on disk, and the library's roots refused.
#include "ui/library/pattern_panes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "imaging/codecs/jpeg_codec.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/support/picture_assets.h"
#include "ui/library/mat_view.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class PatternPaneRecorder : public CQB_Dialog,
                            public CQB_VemoMyCanvasUI,
                            public CQB_VemoMyCanvasHost {
public:
    bool ChooseTemplate(CQB_VemoFileEntry* entry) override { return entry != nullptr; }
    HWND DialogOwner() const override { return GetHwnd(); }
    CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() override { return manager; }
    HWND MainWindow() const override { return GetHwnd(); }

    CQB_VemoMyLibraryManager_Canvas* manager = nullptr;
};

class PatternPanes : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        temp_.mkdir("My Patterns/Empty");
        temp_.write("My Patterns/Stripes/stripes.vemopat", "kept");
        mats_->ClearRootFolders();
        mats_->LoadRootFolders();
        // Read again over the folders made here.
        patterns_ = std::make_unique<CQB_VemoMyLibraryManager_Patterns>(databases_);
        ASSERT_TRUE(patterns_->Init());
        ASSERT_NE(patterns_->my_patterns, nullptr);
        window_.manager = mats_.get();
        ASSERT_TRUE(window_.CreateModelessTopLevel(nullptr, MAKEINTRESOURCEW(214), HWND(), 2220));
        view_ = std::make_unique<CQB_VemoMyCanvasView_MyLibrary>(window_, window_);
        const RECT rect{0, 0, 400, 300};
        ASSERT_TRUE(view_->CreateModelessChild(nullptr,
                                               MAKEINTRESOURCEW(CQB_VemoMyCanvasViewUI::kResource),
                                               HWND(), &rect, &window_, 2222, true));
        pane_ = std::make_unique<CQB_VemoMyPatternsTreeView_MyPatterns>(*view_);
        const RECT pane_rect{0, 0, 160, 240};
        ASSERT_TRUE(pane_->CreateModelessChild(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyPatternsTreeView_MyPatterns::kResource), HWND(),
            &pane_rect, &window_, CQB_VemoMyPatternsTreeView_MyPatterns::kDialogNumber, true));
        const CQB_ControlTree::Item root =
            pane_->AddRootItem(patterns_->my_patterns, TVI_ROOT);
        pane_->GetTree().InsertSubFolderItems(patterns_->my_patterns, root, true);
        ui_.pump();
    }
    void TearDown() override {
        ui_.pump();
        if (pane_) {
            pane_->DestroyOwnWindow();
            pane_.reset();
        }
        if (view_) {
            view_->DestroyOwnWindow();
            view_.reset();
        }
        window_.DestroyOwnWindow();
        BrowserLibraries::TearDown();
    }

    CQB_VemoFileEntry* folder(const char* relative) {
        return CQB_VemoMyLibraryManager::FindFolderEntry(patterns_->my_patterns, At(relative));
    }
    std::array<bool, 3> buttons() {
        std::array<bool, 3> on{};
        const int items[] = {CQB_VemoMyCanvasTreeView::kAddFolderItem,
                             CQB_VemoMyCanvasTreeView::kDeleteFolderItem,
                             CQB_VemoMyCanvasTreeView::kImportItem};
        for (int i = 0; i < 3; ++i) {
            on[i] = IsWindowEnabled(pane_->Button(items[i]).GetHwnd()) != 0;
        }
        return on;
    }
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            boxes_.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, button));
        });
    }

    PatternPaneRecorder window_;
    std::unique_ptr<CQB_VemoMyCanvasView_MyLibrary> view_;
    std::unique_ptr<CQB_VemoMyPatternsTreeView_MyPatterns> pane_;
    std::vector<std::wstring> boxes_;
};

TEST_F(PatternPanes, TheButtonsAreSetForEveryKind) {
    ASSERT_NE(folder("My Patterns/Stripes"), nullptr);
    CQB_VemoFileEntryFolder kinds[5];
    const int kind_of[] = {kFolderVemoLibrary, kFolderFavorites, kFolderShortcut,
                           kFolderMyCanvas, kFolderVemoBundleCanvas};
    for (int i = 0; i < 5; ++i) {
        kinds[i].folder_kind = kind_of[i];
    }
    const struct {
        CQB_VemoFileEntry* folder;
        std::array<bool, 3> on;
    } cases[] = {
        {&kinds[1], {false, false, false}},
        {&kinds[0], {false, false, false}},
        {patterns_->my_patterns, {true, false, true}},
        {folder("My Patterns/Stripes"), {true, true, true}},
        // A shortcut is a plain folder here; the mat root is no pattern folder.
        {&kinds[2], {true, true, true}},
        {&kinds[3], {false, false, false}},
        {&kinds[4], {false, false, false}},
        {nullptr, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder != nullptr ? c.folder->folder_kind : -1);
        pane_->OnFolderSelected(folder("My Patterns/Stripes"));
        pane_->OnFolderSelected(c.folder);
        EXPECT_EQ(buttons(), c.on);
        EXPECT_EQ(CQB_VemoMyPatternsTreeView_MyPatterns::ButtonsFor(c.folder), c.on);
    }
}

TEST_F(PatternPanes, OnlyAnEmptyFolderIsDeletedAndTheRootIsNeverTouched) {
    CQB_VemoFileEntry* root = patterns_->my_patterns;
    // The root, whatever calls it: nothing asked, nothing changed.
    EXPECT_FALSE(pane_->DeleteFolder(root));
    EXPECT_FALSE(pane_->RenameFolder(root));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(patterns_->my_patterns, root);
    EXPECT_TRUE(pane_->GetTree().FindItemByEntry(root, TVI_ROOT));
    EXPECT_TRUE(std::filesystem::is_directory(temp_.at("My Patterns")));

    answer_box(IDYES);
    answer_box(IDOK);
    EXPECT_FALSE(pane_->DeleteFolder(folder("My Patterns/Stripes")));
    EXPECT_EQ(boxes_,
              (std::vector<std::wstring>{
                  L"Are you sure you want to delete the folder \"Stripes\"?",
                  L"Unable to delete the folder. Make sure the folder is empty."}));
    EXPECT_TRUE(temp_.exists("My Patterns/Stripes/stripes.vemopat"));
    ASSERT_NE(folder("My Patterns/Stripes"), nullptr);

    boxes_.clear();
    CQB_VemoFileEntry* empty = folder("My Patterns/Empty");
    ASSERT_NE(empty, nullptr);
    SendMessageW(pane_->GetTree().GetHwnd(), TVM_SELECTITEM, TVGN_CARET,
                 static_cast<LPARAM>(pane_->GetTree().FindItemByEntry(empty, TVI_ROOT).value));
    ASSERT_EQ(pane_->SelectedFolder(), empty);
    answer_box(IDYES);
    ASSERT_TRUE(pane_->DeleteFolder(nullptr));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(temp_.exists("My Patterns/Empty"));
    EXPECT_EQ(folder("My Patterns/Empty"), nullptr);
    EXPECT_EQ(pane_->SelectedFolder(), nullptr);
    const CQB_ControlTree::Item root_item = pane_->GetTree().FindItemByEntry(root, TVI_ROOT);
    std::vector<std::wstring> children;
    for (auto item = pane_->GetTree().GetChild(root_item); item;
         item = pane_->GetTree().GetNextSibling(item)) {
        children.push_back(pane_->GetTree().GetItemText(item));
    }
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].rfind(L"Stripes", 0), 0u);
}

// The folder menu hands its own entry: the folder goes inside it, a plain folder, in order.
TEST_F(PatternPanes, AddFolderGoesInsideTheUnselectedFolder) {
    CQB_VemoFileEntry* stripes = folder("My Patterns/Stripes");
    ASSERT_NE(stripes, nullptr);
    for (const wchar_t* name : {L"Zigzag", L"Dots"}) {
        ui_.when_active([&, name](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, CQB_VemoSvgAddFolderDialog::kNameBox), name);
            ui_.click(GetDlgItem(dialog, IDOK));
        });
        ASSERT_TRUE(pane_->AddFolder(stripes));
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp_.at("My Patterns/Stripes/Dots")));
    CQB_VemoFileEntry* dots = CQB_VemoMyLibraryManager::FindFolderEntry(
        stripes, At("My Patterns/Stripes/Dots"));
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->folder_kind, kFolderPlain);
    const CQB_ControlTree::Item item = pane_->GetTree().FindItemByEntry(stripes, TVI_ROOT);
    const CQB_ControlTree::Item first = pane_->GetTree().GetChild(item);
    EXPECT_EQ(pane_->GetTree().GetItemText(first), L"Dots");
    EXPECT_EQ(pane_->GetTree().GetItemText(pane_->GetTree().GetNextSibling(first)), L"Zigzag");
    EXPECT_EQ(pane_->SelectedFolder(), nullptr) << "the selection stays";
}

// The entry menu of the pattern library has neither "Edit Tags..." nor "Rename File...".
TEST_F(PatternPanes, TheThumbnailPanesEntryMenuHasNoTagsAndNoRename) {
    CQB_VemoMyPatternsThumbView_MyPatterns thumbs(*view_);
    const RECT rect{0, 0, 240, 240};
    ASSERT_TRUE(thumbs.CreateModelessChild(
        nullptr, MAKEINTRESOURCEW(CQB_VemoMyPatternsThumbView_MyPatterns::kResource), HWND(),
        &rect, &window_, CQB_VemoMyPatternsThumbView_MyPatterns::kDialogNumber, true));
    const HMENU popup = GetSubMenu(view_->GetEntryMenu(), 0);
    ASSERT_TRUE(popup);
    std::vector<unsigned> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id != 0 && id != UINT(-1)) {
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids, (std::vector<unsigned>{tarnix::cmd::kLibraryEntryDeleteFile,
                                          tarnix::cmd::kLibraryEntryAddToFavorites,
                                          tarnix::cmd::kLibraryEntryRevealFile,
                                          tarnix::cmd::kLibraryEntryMoveFile,
                                          tarnix::cmd::kLibraryEntryInstructions}));
    thumbs.DestroyOwnWindow();
}

class PatternImageRecorder : public CQB_Dialog, public CQB_VemoMyPatternsImageTarget {
public:
    bool AddImageEntry(std::unique_ptr<CQB_VemoFileEntryPattern> entry) override {
        added.push_back(std::move(entry));
        return true;
    }
    HWND ImageDialogOwner() const override { return GetHwnd(); }

    std::vector<std::unique_ptr<CQB_VemoFileEntryPattern>> added;
};

TEST_F(PatternPanes, LoadImageRefusesWhatNoImporterReadsAndHandsOnAPicture) {
    // 64 x 64 blue, 24 bits, rows of 192 bytes (a multiple of four).
    CQB_Image picture;
    picture.width = picture.height = 64;
    picture.bits_per_pixel = 24;
    picture.byte_size = 64 * 64 * 3;
    picture.pixels.reset(new std::uint8_t[picture.byte_size]);
    for (std::uint32_t i = 0; i < picture.byte_size; i += 3) {
        picture.pixels[i] = 255;
        picture.pixels[i + 1] = picture.pixels[i + 2] = 0;
    }
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> jpeg = EncodeJpegToMemory(picture, length);
    ASSERT_NE(jpeg, nullptr);
    write_bytes(At("blue.jpg"), jpeg.get(), length);
    temp_.write("text.png", "plain words, no picture");

    PatternImageRecorder images;
    ASSERT_TRUE(images.CreateModelessTopLevel(nullptr, MAKEINTRESOURCEW(214), HWND(), 2220));
    CQB_VemoMyPatternsTreeView_Image loader(images);
    const RECT rect{0, 0, 160, 240};
    ASSERT_TRUE(loader.CreateModelessChild(
        nullptr, MAKEINTRESOURCEW(CQB_VemoMyPatternsTreeView_Image::kResource), HWND(), &rect,
        &images, CQB_VemoMyPatternsTreeView_Image::kDialogNumber, true));
    std::wstring answer = temp_.wat("text.png");
    std::vector<platform::FileDialogRequest> requests;
    ui_.answer_file_dialogs(&answer, &requests);
    answer_box(IDOK);
    EXPECT_FALSE(loader.LoadImage());
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"The image type is not supported."});
    EXPECT_TRUE(images.added.empty());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].multiple);
    EXPECT_EQ(requests[0].title, L"Choose an image");
    ASSERT_FALSE(requests[0].filters.empty());
    EXPECT_EQ(requests[0].filters.front().first, L"All Images");
    EXPECT_EQ(requests[0].filters.front().second,
              (std::vector<std::wstring>{L"*.bmp", L"*.gif", L"*.jpg", L"*.jpeg", L"*.png"}))
        << "the JPEG type of the file-type table holds both spellings";
    EXPECT_EQ(requests[0].filters.size(), 6u);
    EXPECT_EQ(requests[0].filters.back().first.rfind(L"All Files", 0), 0u);

    answer = temp_.wat("blue.jpg");
    ASSERT_TRUE(loader.LoadImage());
    ASSERT_EQ(images.added.size(), 1u);
    EXPECT_EQ(images.added[0]->path.GetPath(), At("blue.jpg").GetPath());
    ui_.pump();
    loader.DestroyOwnWindow();
    images.DestroyOwnWindow();
}

}  // namespace
}  // namespace tarnix::test
