// The publishing dialogs through the UI harness: the progress window driven by a real worker
// (its texts, bar, Finish and Cancel) and Replace Designs (its rows and the replace flags).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "formats/publish/publish_item.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/worker_wait.h"
#include "ui/account/publish_progress_dialog.h"
#include "ui/account/publish_replace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// A run's dialog: its worker starts once the window is up, as the import dialogs' do.
class WorkerPublishProgressDialog : public CQB_VemoPublishProgressDialogBase {
public:
    bool OnInitDialog() override {
        CQB_VemoPublishProgressDialogBase::OnInitDialog();
        worker = std::thread([this] { body(*this); });
        return true;
    }
    std::function<void(CQB_VemoPublishProgress&)> body;
    std::thread worker;
};

class PublishDialogsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ui_.backend().set_grace_ms(10000);
    }
    INT_PTR run_progress(WorkerPublishProgressDialog& dialog, const std::function<void()>& act) {
        ui_.when_active([&](HWND) { act(); });
        const INT_PTR result = dialog.Run(HWND());
        if (dialog.worker.joinable()) {
            dialog.worker.join();
        }
        return result;
    }
    static bool enabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }
};

TEST_F(PublishDialogsTest, ProgressShowsTheWorkersReportsAndClosesWithOneWhenFinished) {
    std::atomic<bool> shown{false};
    WorkerPublishProgressDialog dialog;
    dialog.body = [&](CQB_VemoPublishProgress& progress) {
        progress.SetRange(0, 10);
        progress.SetPosition(4);
        progress.Advance(3);
        progress.SetStatus(L"Importing patterns");
        progress.SetCancelEnabled(true);
        worker_wait([&] { return shown.load(); });
        progress.SetFinished(true);
    };
    const INT_PTR result = run_progress(dialog, [&] {
        EXPECT_EQ(text_of(dialog.GetHwnd()), L"Progress");
        EXPECT_TRUE(ui_.pump_until(
            [&] { return text_of(dialog.StatusText().GetHwnd()) == L"Importing patterns"; }));
        EXPECT_TRUE(ui_.pump_until([&] { return dialog.Bar().GetPos() == 7; }));
        EXPECT_TRUE(ui_.pump_until([&] { return enabled(dialog.CancelButton().GetHwnd()); }));
        shown = true;
    });
    EXPECT_EQ(result, CQB_VemoPublishProgressDialogBase::kFinished);
    EXPECT_EQ(dialog.GetPosition(), 7);
    EXPECT_FALSE(dialog.IsCancelRequested());
}

TEST_F(PublishDialogsTest, CancelClosesWithTwoAndTheWorkerSeesTheFlag) {
    std::atomic<bool> saw_cancel{false};
    WorkerPublishProgressDialog dialog;
    dialog.body = [&](CQB_VemoPublishProgress& progress) {
        progress.SetCancelEnabled(true);
        saw_cancel = worker_wait([&] { return progress.IsCancelRequested(); });
    };
    const INT_PTR result = run_progress(dialog, [&] {
        const HWND cancel = dialog.CancelButton().GetHwnd();
        ASSERT_TRUE(ui_.pump_until([&] { return enabled(cancel); }));
        ui_.click(cancel);
    });
    EXPECT_EQ(result, CQB_VemoPublishProgressDialogBase::kCancelled);
    EXPECT_TRUE(saw_cancel.load());
    EXPECT_FALSE(dialog.IsCancelAllowed());
    EXPECT_FALSE(enabled(dialog.CancelButton().GetHwnd()));
}

TEST_F(PublishDialogsTest, EscapeDoesNothingWhileTheRunMayNotBeCancelled) {
    std::atomic<bool> tried{false};
    WorkerPublishProgressDialog dialog;
    dialog.body = [&](CQB_VemoPublishProgress& progress) {
        worker_wait([&] { return tried.load(); });
        progress.SetFinished(true);
    };
    const INT_PTR result = run_progress(dialog, [&] {
        EXPECT_FALSE(enabled(dialog.CancelButton().GetHwnd()));
        ui_.key(VK_ESCAPE);
        SendMessageW(dialog.GetHwnd(), WM_CLOSE, 0, 0);
        ui_.pump_until([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(dialog.IsCancelRequested());
        tried = true;
    });
    EXPECT_EQ(result, CQB_VemoPublishProgressDialogBase::kFinished);
}

TEST(PublishReplaceRows, AnIndexOutsideTheItemsHasNoRow) {
    CQB_VemoPublishItem a(nullptr);
    CQB_VemoPublishItem b(nullptr);
    const std::vector<CQB_VemoPublishItem*> items = {&a, nullptr, &b};
    struct Case {
        std::vector<std::int32_t> ids;
        std::vector<CQB_VemoPublishItem*> rows;
    };
    const Case cases[] = {
        {{0, 7}, {&a}},
        {{2, 0}, {&b, &a}},
        {{-1, 1, 3}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::ReplaceDialogRows(c.ids, items), c.rows);
    }
}

TEST_F(PublishDialogsTest, ReplaceFilesClearsTheFlagOfAnUntickedRowOnly) {
    struct Case {
        std::vector<std::int32_t> ids;
        int untick;
        std::vector<std::uint8_t> replace;
        INT_PTR result;
    };
    const Case cases[] = {
        // Index 7 names none of the three items: one row.
        {{0, 7}, 0, {0, 0, 0}, IDOK},
        {{2, 0}, 0, {1, 0, 0}, IDOK},
        {{0, 1, 2}, -1, {1, 1, 1}, IDOK},
        {{0, 2}, 0, {0, 0, 0}, IDCANCEL},
    };
    for (const Case& c : cases) {
        CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kLibrary);
        account.GetSession().SetIdList(c.ids);
        std::vector<std::unique_ptr<CQB_VemoPublishItem>> owned;
        std::vector<CQB_VemoPublishItem*> items;
        for (const wchar_t* title : {L"Rose", L"Tulip", L"Lily"}) {
            owned.push_back(std::make_unique<CQB_VemoPublishItem>(nullptr));
            owned.back()->title.Set(title);
            items.push_back(owned.back().get());
        }
        CQB_VemoPublishReplaceDialog dialog(items, &account);
        ui_.when_active([&](HWND hwnd) {
            const HWND list = dialog.List().GetHwnd();
            EXPECT_EQ(text_of(hwnd), L"Replace Designs");
            EXPECT_EQ(dialog.List().GetItemCount(), static_cast<int>(dialog.Rows().size()));
            EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES,
                      static_cast<LRESULT>(LVS_EX_CHECKBOXES));
            EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 40);
            EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 380);
            EXPECT_EQ(dialog.List().Columns().size() >= 2 ? dialog.List().Columns()[1]->text
                                                          : std::wstring(),
                      L"Title");
            for (int row = 0; row < dialog.List().GetItemCount(); ++row) {
                wchar_t text[64] = {};
                CQB_ControlListView::Item item;
                item.mask = LVIF_TEXT | CQB_ControlListView::kMaskCheck;
                item.item = row;
                item.sub_item = 1;
                item.text = text;
                item.text_max = 64;
                ASSERT_TRUE(dialog.List().GetItem(&item));
                EXPECT_TRUE(item.checked) << row;
                EXPECT_EQ(std::wstring(item.text), dialog.Rows()[row]->title.c_str());
            }
            if (c.untick >= 0) {
                LVITEMW state;
                state.state = INDEXTOSTATEIMAGEMASK(1);
                state.stateMask = LVIS_STATEIMAGEMASK;
                SendMessageW(list, LVM_SETITEMSTATE, c.untick, reinterpret_cast<LPARAM>(&state));
            }
            ui_.click(GetDlgItem(hwnd, c.result == IDOK ? CQB_VemoPublishReplaceDialog::kReplaceFiles
                                                        : IDCANCEL));
        });
        // Every item starts unmarked; a listed one is marked unless its row was unticked.
        EXPECT_EQ(dialog.Run(HWND()), c.result);
        std::vector<std::uint8_t> replace;
        for (const CQB_VemoPublishItem* item : items) {
            replace.push_back(item->replace);
        }
        EXPECT_EQ(replace, c.replace);
    }
}

}  // namespace
}  // namespace tarnix::test
