// The main window's close while Drop Shadow previews on the page: the dialog ends as Cancel
// first, and only then come the save question and the documents' close, on a page without the
// preview and a history without the dialog's step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "tests/ui/dialogs/fx_dialog_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// What the page and the history were when the close reached a step.
struct CloseSeen {
    std::string step;
    bool dialog_open = false;
    bool preview_on_page = false;
    std::size_t history_steps = 0;
    bool modified = false;
};

// The main window without its end: the documents' close and the window's close are recorded.
class RecordingCloseWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool CloseCurrentDocument() override {
        if (record) {
            record("close document");
        }
        return CQB_VemoWorkspaceDialog5::CloseCurrentDocument();
    }
    bool CloseMainWindow(bool, int, int) override {
        closed = true;
        return true;
    }
    std::function<void(const char*)> record;
    bool closed = false;
};

class CloseWithDialog : public FxDialogTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<RecordingCloseWindow>(test_document_list());
    }
    RecordingCloseWindow& window() { return static_cast<RecordingCloseWindow&>(*window_); }
    CloseSeen seen(const char* step) {
        CloseSeen s;
        s.step = step;
        s.dialog_open = dialog_ && IsWindow(dialog_);
        s.preview_on_page = !no_pending();
        s.history_steps = document_->GetUndoManager().GetCount();
        s.modified = document_->IsModified();
        return s;
    }
    // Drop Shadow opens with its preview on a selected square; the close comes while it is up,
    // and `then` runs next inside the dialog.
    void close_during_drop_shadow(const std::function<void()>& then = {}) {
        add_selected_square();
        GetAppSettings().fx_auto_update = true;
        window().record = [this](const char* step) { seen_.push_back(seen(step)); };
        ui_.run_steps({[this, then](HWND dialog) {
            dialog_ = dialog;
            seen_.push_back(seen("open"));
            PostMessageW(window_->GetHwnd(), WM_CLOSE, 0, 0);
            if (then) {
                then();
            }
        }});
        command(cmd::kEffectsDropShadow);
        ui_.pump();
    }

    HWND dialog_{};
    std::vector<CloseSeen> seen_;
};

TEST_F(CloseWithDialog, AnUnchangedDesignClosesWithoutTheQuestionOnceTheDialogEnded) {
    close_during_drop_shadow();
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_TRUE(seen_[0].dialog_open);
    EXPECT_TRUE(seen_[0].preview_on_page);
    EXPECT_EQ(seen_[1].step, "close document");
    EXPECT_FALSE(seen_[1].dialog_open);
    EXPECT_FALSE(seen_[1].preview_on_page);
    EXPECT_EQ(seen_[1].history_steps, 0u);
    EXPECT_FALSE(seen_[1].modified) << "the cancelled preview marked the design changed";
    EXPECT_TRUE(window().closed);
}

TEST_F(CloseWithDialog, TheSaveQuestionComesAfterTheDialogEnded) {
    MarkDocumentChanged(document_);
    std::vector<std::wstring> questions;
    close_during_drop_shadow([&] {
        ui_.when_active([&](HWND box) {
            questions.push_back(message_box_text(box));
            seen_.push_back(seen("question"));
            ui_.click(GetDlgItem(box, IDNO));
        });
    });
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_GE(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].step, "question");
    EXPECT_FALSE(seen_[1].dialog_open);
    EXPECT_FALSE(seen_[1].preview_on_page);
    EXPECT_EQ(seen_[1].history_steps, 0u);
    EXPECT_TRUE(window().closed);
}

}  // namespace
}  // namespace tarnix::test
