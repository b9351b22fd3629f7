#include "ui/mainwindow/online_account_wiring.h"

#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/settings/app_settings.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "ui/account/account_reply_relay.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/account/store_account_link.h"
#include "ui/account/store_dialog.h"
#include "ui/account/store_session.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {
namespace {

// The store window's view of the store account.
class WorkspaceStoreLink : public StoreAccountLink {
public:
    explicit WorkspaceStoreLink(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    std::wstring SignInPayload() override {
        CQB_VemoOnlineAccount* account = store();
        if (account == nullptr) {
            return {};
        }
        CQB_VemoOnlineAccountSession& session = account->GetSession();
        CQB_WString payload;
        if (!session.BuildSignInPayload(session.GetUserName(), session.GetPassword(), payload)) {
            return {};
        }
        return payload.ToStdWString();
    }

    long SignInAgainNow(const CQB_FilePath& file) override {
        CQB_VemoOnlineAccount* account = store();
        if (account == nullptr) {
            return CQB_VemoStoreDialog::kSignInNeeded;
        }
        CQB_VemoOnlineAccountSession& session = account->GetSession();
        if (session.IsReady(0)) {
            return 0;
        }
        std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
        request->tag = kMainWindowRequestTag;
        request->runAsync = 0;
        request->filePath = std::make_unique<CQB_FilePath>(file);
        // The reply arrives on this thread, before SignInAgain returns; the request stays ours.
        TQB_Event<REQUEST_DATA*>::Id id = 0;
        {
            std::lock_guard<std::recursive_mutex> hold(session.EventLock());
            id = session.EventSignInAgain.Subscribe([](REQUEST_DATA*) {});
        }
        const bool sent = session.SignInAgain(request.get());
        {
            std::lock_guard<std::recursive_mutex> hold(session.EventLock());
            session.EventSignInAgain.Unsubscribe(id);
        }
        if (!sent || request->result != 0) {
            return CQB_VemoStoreDialog::kSignInNeeded;
        }
        return 0;
    }

    bool HasSignIn() override {
        CQB_VemoOnlineAccount* account = store();
        return account != nullptr && account->GetSession().HasCredentials();
    }

    bool ConnectStoreSession(StoreSessionRecord& record,
                             std::function<void(const StoreSessionRecord&)> done) override {
        CQB_VemoOnlineAccount* account = store();
        if (account == nullptr) {
            record.result = kStoreSessionRefused;
            return false;
        }
        store_done_ = std::move(done);
        if (connection_ == nullptr) {
            connection_ = std::make_unique<StoreSessionConnection>(
                account->GetSession(), [this](const StoreSessionRecord& answer) {
                    const auto done_now = store_done_;
                    if (done_now) {
                        done_now(answer);
                    }
                });
        }
        // A check on its way answers for a second click.
        return connection_->Connect(record);
    }

    std::string StoreToken() override {
        CQB_VemoOnlineAccount* account = store();
        return account != nullptr ? account->GetSession().GetStoreToken() : std::string();
    }

    void ShowSignIn(std::function<void(long)> done) override {
        const long result = RunAccountSignIn(workspace_, CQB_VemoOnlineAccount::kStore);
        if (done) {
            done(result);
        }
    }

    bool FileDownload(const CQB_FilePath& file) override {
        CQB_VemoDownloadManager* main =
            DownloadManagerOf(workspace_.GetPart(CQB_VemoWorkspacePartKind::kDownloadManager));
        if (main == nullptr || file.IsEmpty() || !file.Exists()) {
            return false;
        }
        CQB_VemoDownloadManager taken(CQB_VemoOnlineAccount::kStore);
        auto item = std::make_unique<CQB_VemoDownloadManagerItem>();
        const std::wstring name = file.GetFileName();
        item->SetName(name.c_str());
        item->SetServerFileName(name.c_str());
        item->SetFileType(file.GetExtension().c_str());
        item->SetFilePath(file);
        item->SetState(CQB_VemoDownloadManagerItem::kFinished);
        item->SetProgress(100);
        CQB_VemoDownloadManagerItem* kept = item.get();
        if (!taken.AddItem(std::move(item))) {
            return false;
        }
        main->AddItems(taken);
        // Filed into the library by the main manager, which tells its window.
        main->OnItemFinished(kept, false);
        workspace_.ShowDownloadManager(CQB_VemoDownloadManagerDialog::kShowRefresh);
        return true;
    }

private:
    CQB_VemoOnlineAccount* store() const {
        return workspace_.GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    }

    CQB_VemoWorkspaceUI& workspace_;
    std::function<void(const StoreSessionRecord&)> store_done_;
    std::unique_ptr<StoreSessionConnection> connection_;
};

// What the main window keeps for its accounts.
struct AccountRecord {
    std::unique_ptr<WorkspaceStoreLink> link;
    std::unique_ptr<AccountReplyWindow> window;
    std::unique_ptr<AccountReplyRelay> sign_in_again;
    std::unique_ptr<AccountReplyRelay> sync;
};

// One record per main window; the UI thread alone reaches it.
std::map<const CQB_VemoWorkspaceUI*, AccountRecord>& account_records() {
    static std::map<const CQB_VemoWorkspaceUI*, AccountRecord> table;
    return table;
}

// The sync check once the kept sign-in was accepted; the reply's handler only frees it.
void start_sync_check(CQB_VemoWorkspaceUI& workspace, AccountRecord& record) {
    CQB_VemoOnlineAccount* account = workspace.GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    if (account == nullptr || record.window == nullptr) {
        return;
    }
    CQB_VemoOnlineAccountSession& session = account->GetSession();
    record.sync = std::make_unique<AccountReplyRelay>(
        session, session.EventSync, record.window->GetHwnd(), AccountReplyWindow::kMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kMainWindowRequestTag;
    CQB_VemoDownloadManager* manager =
        DownloadManagerOf(workspace.GetPart(CQB_VemoWorkspacePartKind::kDownloadManager));
    record.sync->Expect(request.get());
    if (session.CheckSync(kStartupSyncFlags, {}, {}, manager, request.get())) {
        request.release();
        return;
    }
    record.sync->Expect(nullptr);
    record.sync.reset();
}

// Runs on the UI thread for each reply of the start-up's requests.
void on_startup_reply(CQB_VemoWorkspaceUI& workspace) {
    const auto found = account_records().find(&workspace);
    if (found == account_records().end()) {
        return;
    }
    AccountRecord& record = found->second;
    if (record.sync != nullptr) {
        if (std::unique_ptr<REQUEST_DATA> reply = record.sync->Take()) {
            record.sync.reset();
        }
    }
    if (record.sign_in_again != nullptr) {
        if (std::unique_ptr<REQUEST_DATA> reply = record.sign_in_again->Take()) {
            record.sign_in_again.reset();
            // A refused kept sign-in shows nothing: the user signs in when something needs it.
            if (reply->result == 0) {
                start_sync_check(workspace, record);
            }
        }
    }
}

}  // namespace

bool ApplyAccountServerSetting(const CQB_AppSettings& settings) {
    return tarnix::library::SetAccountServerOrigin(settings.account_server.ToUtf8StdString());
}

void StartOnlineAccounts(CQB_VemoWorkspaceUI& workspace) {
    InstallSignInDialogFactory();
    if (!ApplyAccountServerSetting(GetAppSettings())) {
        std::cerr << "tarnix: account_server " << GetAppSettings().account_server.ToUtf8StdString()
                  << ": refused, using " << tarnix::library::kAccountServerOrigin << "\n";
    }
    AccountRecord& record = account_records()[&workspace];
    if (record.link == nullptr) {
        record.link = std::make_unique<WorkspaceStoreLink>(workspace);
        record.window =
            std::make_unique<AccountReplyWindow>([&workspace] { on_startup_reply(workspace); });
    }
    workspace.SetStoreAccountLink(record.link.get());
    CQB_VemoOnlineAccount* account = workspace.GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    if (account == nullptr || record.sign_in_again != nullptr) {
        return;
    }
    account->RestoreSignIn();
    CQB_VemoOnlineAccountSession& session = account->GetSession();
    if (!session.HasCredentials()) {
        return;
    }
    record.sign_in_again = std::make_unique<AccountReplyRelay>(
        session, session.EventSignInAgain, record.window->GetHwnd(), AccountReplyWindow::kMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kMainWindowRequestTag;
    record.sign_in_again->Expect(request.get());
    if (session.SignInAgain(request.get())) {
        request.release();
        return;
    }
    record.sign_in_again->Expect(nullptr);
    record.sign_in_again.reset();
}

void StopOnlineAccounts(const CQB_VemoWorkspaceUI& workspace) {
    account_records().erase(&workspace);
}

long RunAccountSignIn(CQB_VemoWorkspaceUI& workspace, std::int32_t kind) {
    CQB_VemoOnlineAccount* account = workspace.GetOnlineAccount(kind);
    auto* main_window = dynamic_cast<CQB_VemoWorkspaceDialog*>(&workspace);
    if (account == nullptr || main_window == nullptr) {
        return tarnix::library::kAccountCancelled;
    }
    std::unique_ptr<CQB_VemoSignInWindow> made = account->CreateSignInDialog(&workspace);
    auto* dialog = dynamic_cast<CQB_VemoPublishLoginDialog*>(made.get());
    if (dialog == nullptr) {
        return tarnix::library::kAccountCancelled;
    }
    made.release();
    std::unique_ptr<CQB_VemoPublishLoginDialog> owned(dialog);
    long answer = tarnix::library::kAccountCancelled;
    owned->resultEvent.Subscribe([&answer](long result) { answer = result; });
    main_window->RunSignInDialog(std::move(owned));
    return answer;
}

}  // namespace tarnix::ui
