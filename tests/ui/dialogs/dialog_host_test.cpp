// A dialog on a host that is not the main window: Add Page through the dialog host alone is one
// step in the host's history, echoed in the page bar and the Page menu, and Cancel is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/dialog_test_host.h"
#include "ui/dialogs/pages/page_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class DialogOnTestHost : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        host_ = std::make_unique<DialogTestHost>();
    }
    void TearDown() override {
        host_.reset();
        ui_.pump();
        resources_.reset();
        DocumentTest::TearDown();
    }
    long called(const std::string& call) const {
        return std::count(host_->calls.begin(), host_->calls.end(), call);
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<DialogTestHost> host_;
};

TEST_F(DialogOnTestHost, AddPageIsOneStepOfTheHostAndCancelIsNone) {
    struct Case {
        int button;
        INT_PTR answer;
        std::size_t pages;
        std::vector<std::string> history;
        long pages_menu_rebuilt;
    };
    const Case cases[] = {
        {IDCANCEL, IDCANCEL, 1, {}, 0},
        {IDOK, IDOK, 2, {"Add Page"}, 1},
    };
    CQB_VemoDocument& document = *host_->GetCurrentDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        host_->calls.clear();
        CQB_VemoPageDialog dialog(host_.get(), nullptr);
        ui_.when_active([&](HWND active) { ui_.click(GetDlgItem(active, c.button)); });
        EXPECT_EQ(dialog.Run(HWND()), c.answer);
        EXPECT_EQ(document.pages.size(), c.pages);
        EXPECT_EQ(host_->history(), c.history);
        EXPECT_EQ(called("RebuildPagesMenu"), c.pages_menu_rebuilt);
        EXPECT_EQ(called("InvalidatePageBar"), c.pages_menu_rebuilt);
    }
    EXPECT_EQ(document.current_page, document.pages.back().get()) << "the added page is current";
    document.GetUndoManager().Undo();
    EXPECT_EQ(document.pages.size(), 1u) << "undone through the host's history";
}

}  // namespace
}  // namespace tarnix::test
