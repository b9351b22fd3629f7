// "Sync Library" against a loopback account server: the store's list of missing purchases with
// its check boxes, kinds and sizes, the ticked ones queued and fetched through the account, the
// kept sign-in refused, the store's error answers and the replies that are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "platform/sys/secret_store.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "tests/library/download_folders.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/temp_folder.h"
#include "ui/account/account_error_handler.h"
#include "tests/ui/main_window_test.h"
#include "ui/account/missing_designs_dialog.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/downloads/download_window.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Sync = CQB_VemoMissingDesignsDialog;
using Item = CQB_VemoDownloadManagerItem;

constexpr const char* kMissingLoginPath = "/account/share/share_login.php";
constexpr const char* kMissingSyncPath = "/account/share/share_sync_check.php";
constexpr const char* kMissingDownloadPath = "/account/share/share_download.php";
constexpr const char* kMissingAccepted = "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB";

// The library's ids without databases: the designs index holds 11 and 12, the projects index 31.
class MissingDesignsWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool RemoveMissingLibraryFiles(std::uint32_t kinds) override {
        removed_kinds.push_back(kinds);
        return true;
    }
    int RemoveMissingIndexFiles() override {
        ++index_cleanups;
        return 1;
    }
    bool SelectLibraryFileIds(std::vector<std::int64_t>& ids, std::uint32_t kinds) override {
        selected_kinds.push_back(kinds);
        ids = kinds == 2 ? std::vector<std::int64_t>{21} : std::vector<std::int64_t>{11, 12};
        return true;
    }
    bool SelectIndexFileIds(std::vector<std::int64_t>& ids, std::uint32_t) override {
        ids = {31};
        return true;
    }
    bool OpenMissingDesigns(std::uint32_t kinds) override {
        opened_kinds.push_back(kinds);
        return CQB_VemoWorkspaceDialog5::OpenMissingDesigns(kinds);
    }
    std::vector<std::uint32_t> opened_kinds;
    std::vector<std::uint32_t> removed_kinds;
    std::vector<std::uint32_t> selected_kinds;
    int index_cleanups = 0;
};

std::string missing_file(int id, const std::string& type, int size, const std::string& name) {
    return "<file i='" + std::to_string(id) + "' k='" + std::to_string(id + 100) + "' s='" +
           std::to_string(size) + "' ft='" + type + "' c='c' n='" + name + "'/>";
}

std::string missing_order(const std::string& files) {
    return "<reply><salesorder>" + files + "</salesorder></reply>";
}

class MissingDesigns : public MainWindowTest {
protected:
    void SetUp() override {
        platform::set_secret_store(std::make_unique<MemorySecretStore>());
        MainWindowTest::SetUp();
        library::SetAccountServerOrigin(server_.url(""));
        ui::InstallSignInDialogFactory();
        tarnix::ui::CreateDownloadWindows(*window_, window_->GetHwnd());
        target().SetFolders(download_folders_in(temp_));
        account().GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        library::SetAccountServerOrigin("");
        platform::set_secret_store(nullptr);
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        auto window = std::make_unique<MissingDesignsWindow>(test_document_list());
        recording_ = window.get();
        return window;
    }

    CQB_VemoOnlineAccount& account() {
        return *window_->GetOnlineAccount(CQB_VemoOnlineAccount::kLibrary);
    }
    CQB_VemoDownloadManager& target() {
        return *tarnix::ui::DownloadManagerOf(
            window_->GetPart(CQB_VemoWorkspacePartKind::kAccountDownloadManager));
    }
    CQB_VemoDownloadManagerDialog& target_window() {
        return *dynamic_cast<CQB_VemoDownloadManagerDialog*>(
            window_->GetPart(CQB_VemoWorkspacePartKind::kAccountDownloadWindow));
    }
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> hold(lock_);
        answers_[path] = body;
    }
    std::vector<HttpTestRequest> requests_to(const std::string& path) const {
        std::vector<HttpTestRequest> out;
        for (const HttpTestRequest& request : server_.requests()) {
            if (request.target == path) {
                out.push_back(request);
            }
        }
        return out;
    }
    // Runs Sync Library for `kinds`; each step acts on the dialog once its list is filled.
    bool run_sync(std::uint32_t kinds, std::vector<std::function<void(HWND)>> steps,
                  bool sign_in_first = false) {
        UiHarness::Steps all;
        for (auto& step : steps) {
            all.push_back([this, step](HWND dialog) {
                ASSERT_TRUE(ui_.pump_until([dialog] { return IsWindowVisible(GetDlgItem(dialog, Sync::kList)) != 0; }));
                step(dialog);
            });
        }
        const auto is_sync = [](HWND window) { return bool(GetDlgItem(window, Sync::kList)); };
        if (!sign_in_first) {
            ui_.run_steps(std::move(all), is_sync);
            return window_->OpenMissingDesigns(kinds);
        }
        // The sign-in dialog comes first; the list's steps wait for the dialog after it.
        auto later = std::make_shared<UiHarness::Steps>(std::move(all));
        ui_.run_steps({[this, later, is_sync](HWND dialog) {
                          SetWindowTextW(GetDlgItem(dialog, CQB_VemoPublishLoginDialog::kUserName),
                                         L"ann");
                          SetWindowTextW(GetDlgItem(dialog, CQB_VemoPublishLoginDialog::kPassword),
                                         L"secret");
                          ui_.run_steps(std::move(*later), is_sync);
                          ui_.click(GetDlgItem(dialog, CQB_VemoPublishLoginDialog::kSignIn));
                      }},
                      [](HWND window) {
                          return bool(GetDlgItem(window, CQB_VemoPublishLoginDialog::kUserName));
                      });
        return window_->OpenMissingDesigns(kinds);
    }
    static int row_count(HWND dialog) {
        return static_cast<int>(SendMessageW(GetDlgItem(dialog, Sync::kList), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::string row_text(HWND dialog, int row, int column) {
        wchar_t text[300] = {};
        LVITEMW item;
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(GetDlgItem(dialog, Sync::kList), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return CQB_WString(text).ToUtf8StdString();
    }
    static bool row_ticked(HWND dialog, int row) {
        const auto state = static_cast<UINT>(SendMessageW(GetDlgItem(dialog, Sync::kList),
                                                          LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                                          LVIS_STATEIMAGEMASK));
        return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    }
    static void tick(HWND dialog, int row, bool ticked) {
        LVITEMW state;
        state.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
        state.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageW(GetDlgItem(dialog, Sync::kList), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
    }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
    void press(HWND dialog, int id) { ui_.click(GetDlgItem(dialog, id)); }

    TempFolder temp_;
    MissingDesignsWindow* recording_ = nullptr;
    std::mutex lock_;
    int refused_logins_ = 0;
    int closed_syncs_ = 0;
    std::map<std::string, std::string> answers_{{kMissingLoginPath, kMissingAccepted}};
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        std::lock_guard<std::mutex> hold(lock_);
        if (request.target == kMissingDownloadPath) {
            return LoopbackHttpServer::answer(
                200, "design", "Content-Disposition: attachment; filename=\"Card.vemo\"\r\n");
        }
        if (request.target == kMissingLoginPath && refused_logins_ > 0) {
            --refused_logins_;
            return LoopbackHttpServer::answer(200, "14");
        }
        if (request.target == kMissingSyncPath && closed_syncs_ > 0) {
            // Closes the connection without an answer.
            --closed_syncs_;
            return std::string();
        }
        const auto found = answers_.find(request.target);
        return LoopbackHttpServer::answer(200, found != answers_.end() ? found->second : "");
    }};
};

TEST_F(MissingDesigns, TheMissingPurchasesAreListedAndTheTickedOnesFetchedThroughTheAccount) {
    answer(kMissingSyncPath,
           missing_order(missing_file(5, "vemo", 1023999, "Rose.vemo") +
                         missing_file(6, "vemo2", 1024000, "Card.vemo") +
                         missing_file(7, "plyx5", 0, "Tag.plyx5") +
                         missing_file(8, "vemo", 10, "../../x.vemo") +
                         missing_file(11, "vemo", 10, "Held.vemo")));
    // Rose waits in the download queue already: it is not queued twice.
    auto pending = std::make_unique<Item>();
    pending->SetId(5);
    pending->SetName(L"Rose.vemo");
    pending->SetState(Item::kFailed);
    target().AddItem(std::move(pending));

    ASSERT_TRUE(run_sync(240, {[&](HWND dialog) {
        // The refused names and the held id are not offered.
        ASSERT_EQ(row_count(dialog), 3);
        const char* names[] = {"Rose.vemo", "Card.vemo", "Tag.plyx5"};
        const char* kinds[] = {"Cut", "Cut", "Project"};
        const char* sizes[] = {"1000.00 kb", "1.00 MB", "NA"};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(row_text(dialog, row, 1), names[row]);
            EXPECT_EQ(row_text(dialog, row, 2), kinds[row]);
            EXPECT_EQ(row_text(dialog, row, 3), sizes[row]);
            EXPECT_TRUE(row_ticked(dialog, row));
        }
        EXPECT_TRUE(enabled(dialog, Sync::kDownload));
        EXPECT_TRUE(enabled(dialog, Sync::kCheckAll));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, Sync::kMarquee)));
        tick(dialog, 2, false);
        press(dialog, Sync::kDownload);
    }}));

    // The check sent the mask's designs and the projects index's ids.
    const auto checks = requests_to(kMissingSyncPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].body, "v1=2&v2=11;12");
    EXPECT_EQ(recording_->selected_kinds, std::vector<std::uint32_t>{240});
    EXPECT_EQ(recording_->removed_kinds, std::vector<std::uint32_t>{240});
    EXPECT_EQ(recording_->index_cleanups, 1);

    // Rose once, Card added; the unticked Tag left out. The window shows and starts the queue.
    ASSERT_EQ(target().ItemCount(), 2u);
    EXPECT_EQ(target().ItemAt(1)->GetId(), 6u);
    EXPECT_TRUE(IsWindowVisible(target_window().GetHwnd()));
    ASSERT_TRUE(ui_.pump_until([&] {
        target_window().DeliverReports();
        return target().ItemAt(1)->GetState() == Item::kFinished && !target().IsBusy();
    }));
    EXPECT_EQ(temp_.read("Design Downloads/Card.vemo"), "design");
    bool asked_for_card = false;
    for (const HttpTestRequest& request : requests_to(kMissingDownloadPath)) {
        asked_for_card = asked_for_card || request.body.find("&v2=6&v3=106&") != std::string::npos;
    }
    EXPECT_TRUE(asked_for_card);
}

TEST_F(MissingDesigns, CheckAllClearsAndSetsEveryRowAndNothingTickedQueuesNothing) {
    answer(kMissingSyncPath, missing_order(missing_file(5, "vemofont", 10, "Script.vemofont") +
                                           missing_file(6, "vemopat", 10, "Dots.vemopat")));
    ASSERT_TRUE(run_sync(2, {[&](HWND dialog) {
                                 ASSERT_EQ(row_count(dialog), 2);
                                 EXPECT_EQ(row_text(dialog, 0, 2), "Font");
                                 EXPECT_EQ(row_text(dialog, 1, 2), "Pattern");
                                 press(dialog, Sync::kCheckAll);
                             },
                             [&](HWND dialog) {
                                 EXPECT_FALSE(row_ticked(dialog, 0));
                                 EXPECT_FALSE(row_ticked(dialog, 1));
                                 press(dialog, Sync::kCheckAll);
                             },
                             [&](HWND dialog) {
                                 EXPECT_TRUE(row_ticked(dialog, 0));
                                 EXPECT_TRUE(row_ticked(dialog, 1));
                                 press(dialog, Sync::kCheckAll);
                             },
                             [&](HWND dialog) { press(dialog, Sync::kDownload); }}));
    // The fonts index's ids.
    ASSERT_EQ(requests_to(kMissingSyncPath).size(), 1u);
    EXPECT_EQ(requests_to(kMissingSyncPath)[0].body, "v1=1&v2=21");
    EXPECT_EQ(target().ItemCount(), 0u);
    EXPECT_TRUE(IsWindowVisible(target_window().GetHwnd()));
}

TEST_F(MissingDesigns, TheStoresRefusalsAreReportedAndLeaveTheDialogUsable) {
    std::string many;
    for (int id = 1; id <= 10001; ++id) {
        many += missing_file(id, "vemo", 10, "d.vemo");
    }
    struct Case {
        std::string reply;
        std::string text;
    };
    const Case cases[] = {
        {"148", CQB_WString(tarnix::ui::AccountErrorText(7)).ToUtf8StdString()},
        {"4077", CQB_WString(tarnix::ui::AccountErrorText(4077)).ToUtf8StdString()},
        {missing_order(many), CQB_WString(tarnix::ui::AccountErrorText(100)).ToUtf8StdString()},
        {missing_order(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40));
        answer(kMissingSyncPath, c.reply);
        // The error box may come before the dialog shows: both are answered as they come.
        std::vector<std::string> texts;
        bool listed = false;
        // Waits for the list without holding the loop, answering an error box that comes
        // meanwhile.
        std::function<void(HWND)> check_list = [&](HWND window) {
            const HWND active = GetActiveWindow();
            if (active != window && !message_box_text(active).empty() &&
                GetDlgItem(active, IDOK)) {
                texts.push_back(CQB_WString(message_box_text(active).c_str()).ToUtf8StdString());
                ui_.click(GetDlgItem(active, IDOK));
            }
            if (!IsWindowVisible(GetDlgItem(window, Sync::kList))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ui_.when_idle([&check_list, window] { check_list(window); });
                return;
            }
            listed = true;
            EXPECT_EQ(row_count(window), 0);
            EXPECT_FALSE(enabled(window, Sync::kDownload));
            EXPECT_TRUE(enabled(window, IDCANCEL));
            press(window, IDCANCEL);
        };
        std::function<void()> arm = [&] {
            ui_.when_active([&](HWND window) {
                if (GetDlgItem(window, Sync::kList)) {
                    check_list(window);
                    return;
                }
                // The store's answer may come before the dialog shows.
                const std::wstring text = message_box_text(window);
                if (!text.empty() && GetDlgItem(window, IDOK)) {
                    texts.push_back(CQB_WString(text.c_str()).ToUtf8StdString());
                    ui_.click(GetDlgItem(window, IDOK));
                }
                arm();
            });
        };
        arm();
        EXPECT_TRUE(window_->OpenMissingDesigns(240));
        EXPECT_TRUE(listed);
        if (!c.text.empty()) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.text);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(target().ItemCount(), 0u);
    }
}

// A check whose connection closes before the store's list came lists nothing as if nothing were
// missing: it says so and asks to try again; Retry checks again, Cancel ends the dialog.
TEST_F(MissingDesigns, ASyncCheckWhoseConnectionClosesAsksToTryAgainInsteadOfAnEmptyList) {
    answer(kMissingSyncPath, missing_order(missing_file(5, "vemo", 10, "Rose.vemo")));
    struct Case {
        int button;
        int rows;  // of the list once it shows; -1 when it never does
        std::size_t checks;
    };
    const Case cases[] = {{IDRETRY, 1, 2}, {IDCANCEL, -1, 1}};
    std::size_t checks_before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        {
            std::lock_guard<std::mutex> hold(lock_);
            closed_syncs_ = 1;
        }
        std::vector<std::string> texts;
        int rows = -1;
        // Looks at the active window whenever the loop would wait: the question is answered,
        // the list read once it shows.
        std::function<void()> watch = [&] {
            const HWND active = GetActiveWindow();
            if (!message_box_text(active).empty() && GetDlgItem(active, IDRETRY)) {
                texts.push_back(CQB_WString(message_box_text(active).c_str()).ToUtf8StdString());
                ui_.click(GetDlgItem(active, c.button));
                if (c.button == IDCANCEL) {
                    return;
                }
            } else if (GetDlgItem(active, Sync::kList) &&
                       IsWindowVisible(GetDlgItem(active, Sync::kList))) {
                rows = row_count(active);
                press(active, IDCANCEL);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ui_.when_idle(watch);
        };
        ui_.when_idle(watch);
        EXPECT_TRUE(window_->OpenMissingDesigns(240));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], CQB_WString(9892u).ToUtf8StdString());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(requests_to(kMissingSyncPath).size() - checks_before, c.checks);
        checks_before = requests_to(kMissingSyncPath).size();
        EXPECT_EQ(target().ItemCount(), 0u);
    }
}

TEST_F(MissingDesigns, ARefusedKeptSignInAsksForTheSignInAndThenChecks) {
    account().GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"old"));
    {
        std::lock_guard<std::mutex> hold(lock_);
        refused_logins_ = 1;
    }
    answer(kMissingSyncPath, missing_order(missing_file(5, "vemo", 10, "Rose.vemo")));
    ASSERT_TRUE(run_sync(208, {[&](HWND dialog) {
        EXPECT_EQ(row_count(dialog), 1);
        press(dialog, IDCANCEL);
    }}, true));
    EXPECT_EQ(requests_to(kMissingLoginPath).size(), 2u);
    EXPECT_EQ(requests_to(kMissingSyncPath).size(), 1u);
    EXPECT_EQ(target().ItemCount(), 0u);
}

// The library views' "Sync Library" (their menus drop the item before showing) reaches the
// dialog through the library window's host with the view's kinds.
TEST_F(MissingDesigns, TheLibraryViewsSyncLibraryOpensTheDialogWithTheirKinds) {
    CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    ASSERT_NE(library, nullptr);
    CQB_VemoMyLibraryViewUI* view = library->GetCurrentView();
    ASSERT_NE(view, nullptr);
    ui_.run_steps({[&](HWND dialog) {
                      ASSERT_TRUE(ui_.pump_until([dialog] {
                          return IsWindowVisible(GetDlgItem(dialog, Sync::kList)) != 0;
                      }));
                      press(dialog, IDCANCEL);
                  }},
                  [](HWND window) { return bool(GetDlgItem(window, Sync::kList)); });
    EXPECT_TRUE(view->OnMenuCommand(tarnix::cmd::kLibrarySyncLibrary));
    EXPECT_EQ(recording_->opened_kinds, std::vector<std::uint32_t>{208});
    EXPECT_EQ(requests_to(kMissingSyncPath).size(), 1u);
}

// A dialog whose account turns out to be of neither kind once the list is there.
class OddKindMissingDesignsDialog : public CQB_VemoMissingDesignsDialogVemo {
public:
    using CQB_VemoMissingDesignsDialogVemo::CQB_VemoMissingDesignsDialogVemo;
    CQB_VemoOnlineAccount* GetAccount() const override {
        return odd != nullptr ? odd : CQB_VemoMissingDesignsDialogVemo::GetAccount();
    }
    CQB_VemoOnlineAccount* odd = nullptr;
};

// "Download" with an account of neither kind has no manager to give the items to: the dialog
// ends (2) and says so rather than staying open with only Cancel left.
TEST_F(MissingDesigns, DownloadWithAnAccountOfNeitherKindEndsTheDialogAndSaysSo) {
    answer(kMissingSyncPath, missing_order(missing_file(5, "vemo", 10, "Rose.vemo")));
    CQB_VemoOnlineAccount odd_account(5);
    auto dialog = std::make_unique<OddKindMissingDesignsDialog>(window_.get(), 240);
    OddKindMissingDesignsDialog* running = dialog.get();
    std::vector<long> reported;
    running->resultEvent.Subscribe([&](long code) { reported.push_back(code); });
    std::vector<std::string> texts;
    std::function<void()> arm = [&] {
        ui_.when_active([&](HWND window) {
            const std::wstring text = message_box_text(window);
            if (!GetDlgItem(window, Sync::kList) && !text.empty() && GetDlgItem(window, IDOK)) {
                texts.push_back(CQB_WString(text.c_str()).ToUtf8StdString());
                ui_.click(GetDlgItem(window, IDOK));
                return;
            }
            arm();
        });
    };
    ui_.run_steps({[&](HWND window) {
                      ASSERT_TRUE(ui_.pump_until([window] {
                          return IsWindowVisible(GetDlgItem(window, Sync::kList)) != 0;
                      }));
                      ASSERT_EQ(row_count(window), 1);
                      running->odd = &odd_account;
                      arm();
                      PostMessageW(window, WM_COMMAND, Sync::kDownload, 0);
                  }},
                  [](HWND window) { return bool(GetDlgItem(window, Sync::kList)); });
    EXPECT_TRUE(window_->RunSyncLibraryDialog(std::move(dialog)));
    EXPECT_EQ(reported, std::vector<long>{1000});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CQB_WString(tarnix::ui::AccountErrorText(1000)).ToUtf8StdString());
    EXPECT_EQ(target().ItemCount(), 0u);
}

}  // namespace
}  // namespace tarnix::test
