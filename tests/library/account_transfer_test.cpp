// Store downloads fetched through the online account against a loopback account server, and the
// items a synchronisation reply may queue.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "library/account/account_transfer.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "tests/library/download_folders.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::HttpTestRequest;
using tarnix::test::LoopbackHttpServer;
using Item = CQB_VemoDownloadManagerItem;

constexpr const char* kTransferLoginPath = "/account/share/share_login.php";
constexpr const char* kTransferDownloadPath = "/account/share/share_download.php";

class AccountTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarnix::library::SetAccountServerOrigin(server_.url(""));
        manager_.SetFolders(tarnix::test::download_folders_in(temp_));
        manager_.SetTransferFactory(
            tarnix::library::AccountTransferFactory([this] { return &account_; }));
        manager_.SetDoneCallback(&AccountTransferTest::on_done, this);
    }
    void TearDown() override { tarnix::library::SetAccountServerOrigin(""); }

    static void on_done(Item* item, void* self) {
        auto* test = static_cast<AccountTransferTest*>(self);
        std::lock_guard<std::mutex> hold(test->lock_);
        test->done_states_.push_back(item->GetState());
        if (test->waiting_ && !test->reported_) {
            test->reported_ = true;
            test->waiting_->set_value();
        }
    }
    // Starts the queue and waits for its first item's end. The end is reported while the
    // transfer is still let go, so a start waits for the manager to be idle first.
    bool start_and_wait() {
        if (!manager_.WaitUntilIdle(20000)) {
            return false;
        }
        std::promise<void> ended;
        {
            std::lock_guard<std::mutex> hold(lock_);
            waiting_ = &ended;
            reported_ = false;
        }
        const bool started = manager_.Start();
        const bool ok = ended.get_future().wait_for(std::chrono::seconds(20)) ==
                        std::future_status::ready;
        std::lock_guard<std::mutex> hold(lock_);
        waiting_ = nullptr;
        return started && ok;
    }
    Item* queue(std::uint32_t id, std::uint32_t k, const wchar_t* name) {
        auto item = std::make_unique<Item>();
        item->SetId(id);
        item->SetK(k);
        item->SetSize(6);
        item->SetFileType(L"vemo");
        item->SetC(L"c1");
        item->SetName(name);
        Item* added = item.get();
        manager_.AddItem(std::move(item));
        return added;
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

    std::mutex lock_;
    std::string login_answer_ = LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
    std::vector<std::int32_t> done_states_;
    std::promise<void>* waiting_ = nullptr;
    bool reported_ = false;
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        std::lock_guard<std::mutex> hold(lock_);
        if (request.target == kTransferLoginPath) {
            return login_answer_;
        }
        return LoopbackHttpServer::answer(
            200, "design", "Content-Disposition: attachment; filename=\"Rose.vemo\"\r\n");
    }};
    tarnix::test::TempFolder temp_;
    CQB_VemoOnlineAccount account_{CQB_VemoOnlineAccount::kLibrary};
    // Last: its transfers are ended before the account and the server go.
    CQB_VemoDownloadManager manager_{CQB_VemoOnlineAccount::kLibrary};
};

TEST_F(AccountTransferTest, AQueuedItemIsFetchedThroughTheAccountAndFiled) {
    account_.GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
    const std::string data = "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB";
    ASSERT_TRUE(account_.TakeAccountData(data.data(), data.size()));
    Item* item = queue(3, 8, L"Rose.vemo");
    ASSERT_TRUE(start_and_wait());
    EXPECT_EQ(item->GetState(), Item::kFinished);
    EXPECT_EQ(temp_.read("Design Downloads/Rose.vemo"), "design");
    // The download session signed in with the account's credentials, then asked for the item.
    ASSERT_EQ(requests_to(kTransferLoginPath).size(), 1u);
    const auto downloads = requests_to(kTransferDownloadPath);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].body, "v1=7343&v2=3&v3=8&v4=c1");
}

TEST_F(AccountTransferTest, ARefusedOrUnstartedSignInFailsTheItemAndTheQueueStartsAgain) {
    // No credentials: nothing is sent and the item fails at once.
    Item* first = queue(3, 8, L"Rose.vemo");
    EXPECT_FALSE(manager_.Start());
    EXPECT_EQ(first->GetState(), Item::kFailed);
    EXPECT_FALSE(manager_.IsBusy());
    EXPECT_TRUE(server_.requests().empty());

    // A refused sign-in fails the item with its reason; the manager is free for the next start.
    account_.GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"wrong"));
    {
        std::lock_guard<std::mutex> hold(lock_);
        login_answer_ = LoopbackHttpServer::answer(200, "14");
    }
    first->SetState(Item::kWaiting);
    ASSERT_TRUE(start_and_wait());
    EXPECT_EQ(first->GetState(), Item::kFailed);
    EXPECT_EQ(first->GetFailureReason(), CQB_VemoAccountDownloadTransfer::kSignInRefusedText);
    EXPECT_TRUE(requests_to(kTransferDownloadPath).empty());

    {
        std::lock_guard<std::mutex> hold(lock_);
        login_answer_ = LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
    }
    account_.GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"secret"));
    first->SetState(Item::kWaiting);
    ASSERT_TRUE(start_and_wait());
    EXPECT_EQ(first->GetState(), Item::kFinished);
}

std::string sync_reply_of(const std::string& files) {
    return "<reply><salesorder>" + files + "</salesorder></reply>";
}

std::string sync_reply_file(int id, const std::string& name) {
    return "<file i='" + std::to_string(id) + "' k='1' s='10' ft='vemo' c='c' n='" + name + "'/>";
}

TEST(SyncReplyItems, OnlyPlainNamesOfPurchasesNotHeldAreKept) {
    const std::string long_name(300, 'a');
    const std::string reply = sync_reply_of(
        sync_reply_file(1, "Rose.vemo") + sync_reply_file(2, "../../x.vemo") +
        sync_reply_file(3, "Held.vemo") + sync_reply_file(1, "Again.vemo") +
        sync_reply_file(4, long_name + ".vemo") + sync_reply_file(5, "Tulip.vemo"));
    CQB_VemoDownloadManager manager(1);
    ASSERT_TRUE(manager.ParseOrder(reply.data(), reply.size()));
    EXPECT_EQ(manager.ItemCount(), 6u);
    EXPECT_TRUE(manager.KeepSyncReplyItems({3, 9}));
    ASSERT_EQ(manager.ItemCount(), 2u);
    EXPECT_STREQ(manager.ItemAt(0)->GetName().c_str(), L"Rose.vemo");
    EXPECT_STREQ(manager.ItemAt(1)->GetName().c_str(), L"Tulip.vemo");

    const std::string empty = sync_reply_of("");
    ASSERT_TRUE(manager.ParseOrder(empty.data(), empty.size()));
    EXPECT_TRUE(manager.KeepSyncReplyItems({}));
}

TEST(SyncReplyItems, AReplyPastTheOrderCapIsRefusedWhole) {
    std::string files;
    for (int id = 1; id <= 10001; ++id) {
        files += sync_reply_file(id, "d.vemo");
    }
    const std::string reply = sync_reply_of(files);
    CQB_VemoDownloadManager manager(1);
    ASSERT_TRUE(manager.ParseOrder(reply.data(), reply.size()));
    EXPECT_TRUE(manager.WasOrderCut());
    EXPECT_FALSE(manager.KeepSyncReplyItems({}));
    EXPECT_EQ(manager.ItemCount(), 0u);
}

}  // namespace
