// Library entries dropped on the main window's canvas through the library window's host: the
// designs placed from the drop point as one undo step, a part alone, projects opened.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "library/entries/kind_entries.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr const char* kDropSquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='72' height='72'>"
    "<rect x='0' y='0' width='72' height='72'/></svg>";

// Projects are not opened for real: the window names them.
class LibraryDropWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t) override {
        opened.push_back(path.GetFileName());
        return true;
    }
    std::vector<std::wstring> opened;
};

class LibraryDrop : public MainWindowTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<LibraryDropWindow>(test_document_list());
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ui::CreateLibraryWindow(*window_));
        host_ = ui::GetLibraryWindow(*window_)->GetDesignView()->Host();
        ASSERT_NE(host_, nullptr);
        temp_.write("square.svg", kDropSquareSvg);
        temp_.write("card.plyx6", "<root/>");
    }
    void TearDown() override {
        entries_.clear();
        ui::DestroyLibraryWindow(*window_);
        MainWindowTest::TearDown();
    }
    CQB_VemoFileEntry* svg_entry() {
        auto entry = std::make_unique<CQB_VemoFileEntrySvg>();
        entry->SetFromPath(CQB_FilePath(temp_.wat("square.svg")),
                           CQB_VemoFileEntrySvg::kLoadGroup);
        entries_.push_back(std::move(entry));
        return entries_.back().get();
    }
    CQB_VemoFileEntry* native_entry() {
        auto entry = std::make_unique<CQB_VemoFileEntryVemo>();
        entry->LoadFromPath(CQB_FilePath(TARNIX_SOURCE_DIR L"/tests/data/designs/box_parts.vemo"),
                            0, nullptr);
        entries_.push_back(std::move(entry));
        return entries_.back().get();
    }
    CQB_VemoFileEntry* project_entry() {
        auto entry = std::make_unique<CQB_VemoFileEntryPlyx>();
        entry->entry_type = kEntryPlyx;
        entry->path = CQB_FilePath(temp_.wat("card.plyx6"));
        entries_.push_back(std::move(entry));
        return entries_.back().get();
    }
    // A canvas client point on the screen.
    POINT on_screen(POINT client) {
        ClientToScreen(window_->GetCanvas()->GetHwnd(), &client);
        return client;
    }

    std::vector<std::unique_ptr<CQB_VemoObject>>& objects() {
        return document_->current_page->GetRoot()->children;
    }

    TempFolder temp_;
    CQB_VemoMyLibraryHost* host_ = nullptr;
    std::vector<std::unique_ptr<CQB_VemoFileEntry>> entries_;
};

TEST_F(LibraryDrop, DesignsArePlacedFromTheDropPointAsOneStep) {
    const POINT client{120, 90};
    double x = 0;
    double y = 0;
    window_->GetCanvas()->ClientToDocument(client.x, client.y, &x, &y);
    CQB_UndoManager& undo = document_->GetUndoManager();

    ASSERT_TRUE(host_->DropLibraryEntries({svg_entry()}, on_screen(client)));
    ASSERT_EQ(objects().size(), 1u);
    double left = 0;
    double top = 0;
    objects()[0]->GetPosition(&left, &top);
    EXPECT_NEAR(left, x, 1.0);
    EXPECT_NEAR(top, y, 1.0);
    EXPECT_EQ(undo.GetCount(), 1u);

    // Three: the first at the point, the others to its right, in one step.
    window_->OnEditUndo();
    ASSERT_TRUE(objects().empty());
    undo.Clear();
    ASSERT_TRUE(host_->DropLibraryEntries({svg_entry(), svg_entry(), svg_entry()}, on_screen(client)));
    ASSERT_EQ(objects().size(), 3u);
    std::vector<double> lefts;
    for (const auto& object : objects()) {
        double ox = 0;
        double oy = 0;
        object->GetPosition(&ox, &oy);
        EXPECT_NEAR(oy, y, 1.0);
        lefts.push_back(ox);
    }
    EXPECT_NEAR(lefts[0], x, 1.0);
    EXPECT_GT(lefts[1], lefts[0]);
    EXPECT_GT(lefts[2], lefts[1]);
    EXPECT_EQ(undo.GetCount(), 1u) << "one Undo takes the whole drop back";
    window_->OnEditUndo();
    EXPECT_TRUE(objects().empty());
}

TEST_F(LibraryDrop, APartAloneAndProjectsOpenedNothingPlaced) {
    auto* window = static_cast<LibraryDropWindow*>(window_.get());
    CQB_VemoLibraryDropEntry part;
    part.kind = CQB_VemoLibraryDropEntry::kDesign2;
    part.path = CQB_FilePath(TARNIX_SOURCE_DIR L"/tests/data/designs/box_parts.vemo");
    part.part = 1;
    std::unique_ptr<CQB_VemoObject> whole(window->BuildLibraryDesign(
        CQB_VemoLibraryDropEntry{part.kind, part.path}));
    std::unique_ptr<CQB_VemoObject> one(window->BuildLibraryDesign(part));
    ASSERT_TRUE(whole && one);
    EXPECT_EQ(whole->children.size(), 2u) << "both parts";
    EXPECT_STREQ(one->name.c_str(), L"Base");

    ASSERT_TRUE(host_->DropLibraryEntries({native_entry()}, on_screen(POINT{50, 50})));
    EXPECT_EQ(objects().size(), 1u);
    window_->OnEditUndo();
    ASSERT_TRUE(objects().empty());
    ASSERT_TRUE(host_->DropLibraryEntries({project_entry()}, on_screen(POINT{50, 50})));
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(window->opened, std::vector<std::wstring>{L"card.plyx6"});
}

}  // namespace
}  // namespace tarnix::test
