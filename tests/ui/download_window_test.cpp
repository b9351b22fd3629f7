// The store download windows of the main window: an order dropped on it is queued, fetched from
// a loopback server and filed; removing a running download asks first; a bad order is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/net/internet_http.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "library/download/http_transfer.h"
#include "platform/win/backend.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "tests/library/download_folders.h"
#include "tests/library/slow_start_transfer.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/command_line.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using DownloadDialog = CQB_VemoDownloadManagerDialog;
using Item = CQB_VemoDownloadManagerItem;

// A design file the program reads, as the store sends it.
std::string design_file_bytes() {
    std::ifstream in(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DownloadWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        tarnix::ui::CreateDownloadWindows(*window_, window_->GetHwnd());
        store_ = dynamic_cast<DownloadDialog*>(
            window_->GetPart(CQB_VemoWorkspacePartKind::kDownloadWindow));
        ASSERT_NE(store_, nullptr);
        ASSERT_NE(store_->GetHwnd(), HWND());
        manager().SetFolders(download_folders_in(temp_));
        // A session with its client counts as signed in: the orders here need no sign-in.
        window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore)->GetSession().GetHttpClient();
    }
    CQB_VemoDownloadManager& manager() { return *store_->GetManager(); }
    HWND list() { return store_->List().GetHwnd(); }
    std::string cell(int row, int column) {
        wchar_t text[256] = {};
        LVITEMW item;
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(list(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return CQB_WString(text).ToUtf8StdString();
    }
    void select_row(int row) {
        LVITEMW state;
        state.state = LVIS_SELECTED;
        state.stateMask = LVIS_SELECTED;
        SendMessageW(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
        store_->OnListClick();
    }
    std::string button_text(int id) {
        return CQB_WString(window_text(GetDlgItem(store_->GetHwnd(), id)).c_str())
            .ToUtf8StdString();
    }
    bool settle() {
        const bool idle = ui_.pump_until([this] {
            store_->DeliverReports();
            return !manager().IsBusy();
        });
        // A transfer may report and end between a delivery and the test for idleness.
        store_->DeliverReports();
        return idle;
    }
    void drop_order(const std::string& body) {
        temp_.write("shop.vemoorder", "<reply><salesorder>" + body + "</salesorder></reply>");
        window_->OnDropFile(CQB_FilePath(temp_.wat("shop.vemoorder")), 0, 0);
    }

    TempFolder temp_;
    DownloadDialog* store_ = nullptr;
};

TEST_F(DownloadWindow, DroppedOrderIsFetchedFiledAndListed) {
    const std::string design = design_file_bytes();
    ASSERT_FALSE(design.empty());
    LoopbackHttpServer server([&](const HttpTestRequest& request) {
        return request.target == "/rose" ? LoopbackHttpServer::answer(200, design)
                                         : LoopbackHttpServer::answer(500, "broken");
    });
    EXPECT_FALSE(IsWindowVisible(store_->GetHwnd()));
    drop_order("<file i='1' k='1' s='1023999' ft='vemo' c='c' n='Rose.vemo' cn='Holiday' a='Ann' "
               "u='" + server.url("/rose") + "'/>"
               "<file i='2' k='1' s='0' ft='plyx5' c='c' n='Card.plyx5' u='" +
               server.url("/card") + "'/>");
    EXPECT_TRUE(IsWindowVisible(store_->GetHwnd()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(0, 0), "Rose.vemo");
    EXPECT_EQ(cell(0, 1), "Cut");
    EXPECT_EQ(cell(0, 2), "1000.00 kb");
    // The progress cell holds no text: its bar is drawn from the item's progress.
    EXPECT_EQ(cell(0, 3), "");
    EXPECT_EQ(manager().ItemAt(0)->GetProgress(), 100);
    EXPECT_EQ(cell(0, 4), "Finished");
    EXPECT_EQ(cell(1, 1), "Project");
    EXPECT_EQ(cell(1, 2), "NA");
    // The server's error fails the item; the error status is not a file.
    EXPECT_EQ(cell(1, 4), "Failed: The server answered with error 500.");
    EXPECT_EQ(temp_.read("Design Downloads/Holiday (Ann)/Rose.vemo"), design);
    EXPECT_FALSE(temp_.exists("Project Downloads/Card.plyx5"));

    // Clear Completed keeps the failed one.
    SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kClearCompleted, 0);
    ASSERT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(cell(0, 0), "Card.plyx5");
}

// File > Open Project... (under "All Files"), File > Import... and the command line take an
// order file as a drop does: the window shows and lists its items.
TEST_F(DownloadWindow, AnOrderOpenedImportedOrNamedOnTheCommandLineIsListedAsADroppedOne) {
    const std::string design = design_file_bytes();
    LoopbackHttpServer server(
        [&](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, design); });
    std::wstring answer;
    std::vector<platform::FileDialogRequest> requests;
    ui_.answer_file_dialogs(&answer, &requests);
    struct Case {
        const char* route;
        const char* file;
        std::function<void(const CQB_FilePath&)> open;
    };
    const Case cases[] = {
        {"File > Open Project...", "open.vemoorder",
         [&](const CQB_FilePath& path) {
             answer = path.GetPath();
             window_->ShowOpenProjectDialog();
         }},
        {"File > Import...", "import.vemoorder",
         [&](const CQB_FilePath& path) { window_->OnImportFileChosen(path); }},
        {"the command line", "line.vemoorder",
         [&](const CQB_FilePath& path) {
             tarnix::ui::ActOnCommandLine(*window_, {path.GetPath()}, CQB_FilePath());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        ShowWindow(store_->GetHwnd(), SW_HIDE);
        SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kClearCompleted, 0);
        temp_.write(c.file, "<reply><salesorder><file i='1' k='1' s='10' ft='vemo' c='c' "
                            "n='Rose.vemo' cn='Holiday' a='Ann' u='" +
                                server.url("/rose") + "'/></salesorder></reply>");
        c.open(CQB_FilePath(temp_.wat(c.file)));
        EXPECT_TRUE(IsWindowVisible(store_->GetHwnd()));
        ASSERT_TRUE(settle());
        ASSERT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_EQ(cell(0, 0), "Rose.vemo");
        EXPECT_EQ(cell(0, 4), "Finished");
    }
    ui_.answer_file_dialogs(nullptr, nullptr);
}

TEST_F(DownloadWindow, BadOrderIsReportedAndQueuesNothing) {
    MessageBoxAnswers boxes(ui_);
    boxes.answer({IDOK});
    temp_.write("broken.vemoorder", "<reply><order/></reply>");
    window_->OnDropFile(CQB_FilePath(temp_.wat("broken.vemoorder")), 0, 0);
    ui_.pump();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, "Error");
    EXPECT_NE(boxes.seen[0].text.find("order file cannot be used"), std::string::npos);
    EXPECT_EQ(manager().ItemCount(), 0u);
}

TEST_F(DownloadWindow, RemovingTheRunningDownloadAsksFirst) {
    SilentLoopbackListener silent;
    ASSERT_NO_FATAL_FAILURE(silent.open());
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.port()) + "/slow";
    drop_order("<file i='1' k='1' s='5' ft='vemo' c='c' n='Slow.vemo' u='" + address + "'/>");
    ASSERT_TRUE(manager().IsBusy());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(store_->GetHwnd(), DownloadDialog::kRemove)));
    select_row(0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(store_->GetHwnd(), DownloadDialog::kRemove)));

    MessageBoxAnswers boxes(ui_);
    boxes.answer({IDNO});
    SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kRemove, 0);
    ui_.pump();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, "Stop Download");
    EXPECT_TRUE(manager().IsBusy());
    EXPECT_EQ(manager().ItemCount(), 1u);

    boxes.answer({IDYES});
    SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kRemove, 0);
    ui_.pump();
    EXPECT_FALSE(manager().IsBusy());
    EXPECT_EQ(manager().ItemCount(), 0u);
    EXPECT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(button_text(DownloadDialog::kStopStart), "Start Downloading");
}

TEST_F(DownloadWindow, StopStartAndSyncPurchasesReachTheWindows) {
    EXPECT_EQ(button_text(DownloadDialog::kStopStart), "Stop Downloading");
    SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kStopStart, 0);
    EXPECT_EQ(button_text(DownloadDialog::kStopStart), "Start Downloading");
    EXPECT_FALSE(manager().IsRunning());
    SendMessageW(store_->GetHwnd(), WM_COMMAND, DownloadDialog::kStopStart, 0);
    EXPECT_EQ(button_text(DownloadDialog::kStopStart), "Stop Downloading");
    EXPECT_TRUE(manager().IsRunning());

    auto* library = dynamic_cast<DownloadDialog*>(
        window_->GetPart(CQB_VemoWorkspacePartKind::kAccountDownloadWindow));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetAccountKind(), 1);
    // Sync Purchases runs the Sync Library dialog first (its own tests); the window shows after.
    window_->ShowAccountDownloadManager(DownloadDialog::kShowRefresh);
    ui_.pump();
    EXPECT_TRUE(IsWindowVisible(library->GetHwnd()));
    // Closing hides the window; it lives on with the main window.
    SendMessageW(library->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(library->GetHwnd()));
    EXPECT_NE(library->GetHwnd(), HWND());
}

// The window's flag-1 show looks at its manager once and briefly: a start under way on the
// transfer's side (a slow connection) neither holds it up nor gets a second start beside it.
TEST_F(DownloadWindow, AFlagOneShowDuringAStartAnswersAtOnceAndStartsNoSecond) {
    SlowStartGate gate;
    manager().SetTransferFactory(slow_start_factory(gate));
    auto item = std::make_unique<Item>();
    item->SetId(1);
    item->SetName(L"Slow.vemo");
    manager().AddItem(std::move(item));
    std::thread starter([this] { manager().Start(); });
    ASSERT_TRUE(gate.wait_until_entered());
    EXPECT_TRUE(window_->ShowDownloadManager(DownloadDialog::kShowStart));
    gate.release();
    starter.join();
    EXPECT_TRUE(gate.released_in_time());
    EXPECT_EQ(gate.starts(), 1);
    EXPECT_TRUE(IsWindowVisible(store_->GetHwnd()));
    gate.finish(CQB_VemoDownloadTransfer::kResultCancelled);
    EXPECT_TRUE(settle());
}

// The progress cell draws a bar: nothing filled at 0, the left half of the content at 50 and
// all of it at 100; the cell's text stays empty.
TEST_F(DownloadWindow, TheProgressCellDrawsItsBar) {
    manager().Stop();
    const std::int32_t progress[] = {0, 50, 100};
    for (std::uint32_t id = 1; id <= 3; ++id) {
        auto item = std::make_unique<Item>();
        item->SetId(id);
        item->SetName(L"Rose.vemo");
        item->SetProgress(progress[id - 1]);
        manager().AddItem(std::move(item));
    }
    ShowWindow(store_->GetHwnd(), SW_SHOW);
    store_->RefreshRows(nullptr);
    ui_.pump();
    cairo_surface_t* picture = ui_.render(list());
    ASSERT_NE(picture, nullptr);
    cairo_surface_flush(picture);
    constexpr std::uint32_t kGreen = 0x00E200;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, CQB_VemoControlDownloadManagerListView::kProgressColumn), "");
        RECT cell_rect{};
        cell_rect.top = CQB_VemoControlDownloadManagerListView::kProgressColumn;
        cell_rect.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(list(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(&cell_rect)));
        const int left = cell_rect.left + 2;
        const int right = cell_rect.right - 2;
        const int y = (cell_rect.top + cell_rect.bottom) / 2;
        int green = 0;
        int last_green = left - 1;
        for (int x = left; x < right; ++x) {
            if (picture_pixel(picture, x, y) == kGreen) {
                ++green;
                last_green = x;
            }
        }
        EXPECT_EQ(green, (right - left) * progress[row] / 100);
        EXPECT_EQ(last_green, left + (right - left) * progress[row] / 100 - 1);
    }
    cairo_surface_destroy(picture);
}

// Every reason a download fails with shows whole in its row at the window's own size, and the
// Status column follows the window when it is made wider or narrower.
TEST_F(DownloadWindow, AFailedRowShowsItsWholeReason) {
    manager().Stop();
    using Failure = CQB_InternetHttp_Curl::Failure;
    std::vector<std::wstring> reasons = {
        tarnix::library::kRefusedAddressText, tarnix::library::kNotTheDesignText,
        tarnix::library::TransferFailureText(Failure::kNoFailure, 404)};
    for (const Failure failure : {Failure::kRedirectRefused, Failure::kConnectTimedOut,
                                  Failure::kStalled, Failure::kTooLarge, Failure::kTransferFailed,
                                  Failure::kTooSlow, Failure::kDeadlinePassed}) {
        reasons.push_back(tarnix::library::TransferFailureText(failure, 200));
    }
    std::uint32_t id = 1;
    for (const std::wstring& reason : reasons) {
        auto item = std::make_unique<Item>();
        item->SetId(id++);
        item->SetName(L"Rose.vemo");
        item->SetFailureReason(reason);
        item->SetState(Item::kFailed);
        manager().AddItem(std::move(item));
    }
    ShowWindow(store_->GetHwnd(), SW_SHOW);
    store_->RefreshRows(nullptr);
    ui_.pump();
    const auto status_room = [this](int row) {
        RECT cell_rect{};
        cell_rect.top = CQB_VemoControlDownloadManagerListView::kStatusColumn;
        cell_rect.left = LVIR_BOUNDS;
        SendMessageW(list(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell_rect));
        // What the list shows of the cell, its text four pixels in from each side.
        RECT client{};
        GetClientRect(list(), &client);
        return std::min(cell_rect.right, client.right) - cell_rect.left - 8;
    };
    const HDC dc = GetDC(list());
    const HFONT font = handle_cast<HFONT>(SendMessageW(list(), WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    for (int row = 0; row < static_cast<int>(reasons.size()); ++row) {
        const std::wstring text = CQB_WString::FromUtf8(cell(row, 4).c_str()).ToStdWString();
        SCOPED_TRACE(cell(row, 4));
        EXPECT_EQ(text, L"Failed: " + reasons[static_cast<std::size_t>(row)]);
        RECT extent{0, 0, 4000, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_GT(extent.right, 100);
        EXPECT_LE(extent.right, status_room(row));
    }
    if (font) {
        SelectObject(dc, old);
    }
    ReleaseDC(list(), dc);

    RECT frame{};
    GetWindowRect(store_->GetHwnd(), &frame);
    const int wide = status_room(0);
    SetWindowPos(store_->GetHwnd(), HWND(), 0, 0, frame.right - frame.left + 120,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    ui_.pump();
    EXPECT_EQ(status_room(0), wide + 120);
}

TEST(OrderFiles, TheStoresOrderInAnyCaseSignsInToTheStore) {
    struct Case {
        const wchar_t* path;
        int kind;
    };
    const Case cases[] = {
        {L"/o/shop.vemoorder", CQB_VemoOnlineAccount::kStore},
        {L"/o/shop.VEMOORDER", CQB_VemoOnlineAccount::kStore},
        {L"/o/shop.VemoOrder", CQB_VemoOnlineAccount::kStore},
        {L"/o/shop.vemoorder2", CQB_VemoOnlineAccount::kLibrary},
        {L"/o/shop.VEMOORDER2", CQB_VemoOnlineAccount::kLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CQB_FilePath(c.path).GetPathUtf8());
        EXPECT_EQ(ui::OrderFileAccountKind(CQB_FilePath(c.path)), c.kind);
    }
}

}  // namespace
}  // namespace tarnix::test
