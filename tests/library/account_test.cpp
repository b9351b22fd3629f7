// The online account's requests against a loopback server, its reply codes and its kept sign-in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/stored_sign_in.h"
#include "core/streams/base64.h"
#include "library/account/online_account.h"
#include "library/account/session_download.h"
#include "library/download/download_manager.h"
#include "tests/core/settings/settings_fixture.h"
#include "tests/support/https_test_limits.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/tls_test_server.h"

namespace {

using tarnix::test::HttpTestRequest;
using tarnix::test::LoopbackHttpServer;
using tarnix::test::MemorySecretStore;
namespace library = tarnix::library;

// A successful sign-in reply: the account data of user 42 with a (short) server key.
constexpr const char* kSignInBody = "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB";

std::string decode_base64(const std::string& text) {
    CQB_Base64Buffer buffer;
    buffer.Decode(text.data(), text.size());
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

std::unique_ptr<REQUEST_DATA> sync_request(std::uint32_t flags = 0) {
    auto request = InitOnlineRequestData();
    request->runAsync = 0;
    request->flags = flags;
    return request;
}

// A loopback account server whose sign-in, sync and download answers tests set.
class AccountTest : public tarnix::test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        auto secrets = std::make_unique<MemorySecretStore>();
        secrets_ = secrets.get();
        tarnix::platform::set_secret_store(std::move(secrets));
        for (CQB_WString* text : {&GetAppSettings().share_username, &GetAppSettings().stoken,
                                  &GetAppSettings().share_username2, &GetAppSettings().stoken2}) {
            text->Set(L"");
        }
        library::SetAccountServerOrigin(server_.url(""));
    }
    void TearDown() override {
        library::SetAccountServerOrigin("");
        tarnix::platform::set_secret_store(nullptr);
        SettingsTest::TearDown();
    }

    void answer_sign_in(const std::string& answer) {
        std::lock_guard<std::mutex> hold(lock_);
        sign_in_answer_ = answer;
    }
    void answer_other(const std::string& answer) {
        std::lock_guard<std::mutex> hold(lock_);
        other_answer_ = answer;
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
    bool sign_in(CQB_VemoOnlineAccount& account, std::uint32_t flags = 0) {
        auto request = sync_request(flags);
        return account.GetSession().SignIn(CQB_WString(L"ann"), CQB_WString(L"pässwörd"),
                                            request.get()) &&
               request->result == 0;
    }

    MemorySecretStore* secrets_ = nullptr;
    std::mutex lock_;
    std::string sign_in_answer_ = LoopbackHttpServer::answer(200, kSignInBody);
    std::string other_answer_ = LoopbackHttpServer::answer(200, "");
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        std::lock_guard<std::mutex> hold(lock_);
        return request.target == "/account/share/share_login.php" ? sign_in_answer_
                                                                  : other_answer_;
    }};
};

TEST(AccountReplies, ResultCodesOfShortReplies) {
    struct Case {
        const char* reply;
        std::int32_t sign_in;
        std::int32_t upload;
    };
    const Case cases[] = {
        {"", 100, 1000},     {"14", 7, 1014},      {"222", 1, 1001},    {"333", 2, 1002},
        {"1234", 1334, 2234}, {"555", 655, 1000},  {"abc", 100, 1000},  {"0", 100, 1000},
        {"7\r\n", 107, 1007}, {"12345", 0, 13345}, {"<?xml", 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(library::SignInReplyResult(c.reply, std::strlen(c.reply)), c.sign_in);
        EXPECT_EQ(library::UploadReplyResult(c.reply, std::strlen(c.reply)), c.upload);
    }
    EXPECT_EQ(library::LeadingDecimal("  42;", 5), 42);
    EXPECT_EQ(library::LeadingDecimal("99999999999999999999", 20), 2147483647);
    EXPECT_EQ(library::LeadingDecimal("12", 1), 1);
}

TEST(AccountReplies, AccountDataIsReadWithinItsBounds) {
    struct Case {
        std::string text;
        bool ok;
    };
    const std::string long_key(2000, 'A');
    const Case cases[] = {
        {kSignInBody, true},
        {"num=42\nkey=QUJDRA==\nexp=AQAB", true},
        {"uid=ann;key=QUJDRA==;exp=AQAB", false},            // no user number
        {"uid=ann;num=4294967296;key=QUJDRA==;exp=AQAB", false},  // past 32 bits
        {"uid=ann;num=-3;key=QUJDRA==;exp=AQAB", false},
        {"num=1;key=" + long_key + ";exp=AQAB", false},      // key past its bound
        {"num=1;key=;exp=AQAB", false},
        {"num=1;key=QUJDRA==", false},                       // no exponent
        {"uid=" + std::string(65, 'u') + ";num=1;key=QUJDRA==;exp=AQAB", false},
        {"OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQB_VemoAccountData data;
        data.user_number = 9;
        EXPECT_EQ(library::ParseAccountData(c.text.data(), c.text.size(), data), c.ok);
        EXPECT_EQ(data.HasServerKey(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(data.user_number, 0);
        }
    }
    CQB_VemoAccountData data;
    ASSERT_TRUE(library::ParseAccountData(kSignInBody, std::strlen(kSignInBody), data));
    EXPECT_STREQ(data.user_id.c_str(), L"ann-7");
    EXPECT_EQ(data.user_number, 42);
    EXPECT_EQ(data.server_key.modulus, (std::vector<std::uint8_t>{'A', 'B', 'C', 'D'}));
    EXPECT_EQ(data.server_key.exponent, (std::vector<std::uint8_t>{1, 0, 1}));
}

TEST(AccountReplies, TheStoreTokenIsReadOnlyWhenACookieMayCarryIt) {
    const std::string longest(library::kMaxStoreToken, 'a');
    struct Case {
        std::string reply;
        std::string token;
        std::string kept;
    };
    const Case cases[] = {
        {"uid=ann;num=42;tok=Ab-9._~z;key=QUJD", "Ab-9._~z", "uid=ann;num=42;key=QUJD"},
        {"tok=first&uid=ann", "first", "uid=ann"},
        {"uid=ann\r\ntok=last", "last", "uid=ann\r\n"},
        {"uid=ann;num=42", "", "uid=ann;num=42"},
        // Texts a cookie could not carry as they are: no token, and none kept either.
        {"tok=a b;num=1", "", "num=1"},
        {"tok=a\"b;num=1", "", "num=1"},
        {"tok=;num=1", "", "num=1"},
        {"tok=" + longest, longest, ""},
        {"num=1;tok=last", "last", "num=1"},
        {"tok=" + longest + "a", "", ""},
        // Only a field of that name.
        {"xtok=abc;num=1", "", "xtok=abc;num=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(library::StoreSessionToken(c.reply.data(), c.reply.size()), c.token);
        const std::vector<std::uint8_t> kept =
            library::ReplyWithoutStoreToken(c.reply.data(), c.reply.size());
        EXPECT_EQ(std::string(kept.begin(), kept.end()), c.kept);
    }
}

TEST(AccountTransferReply, KeepsWhatFitsAndCountsEverything) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    account.GetSession().SetCredentials(CQB_WString(L"ann"), CQB_WString(L"pw"));
    // 3 * 29 + 2 + 17.
    EXPECT_EQ(account.OnTransferData("106", 1, 3), 3u);
    EXPECT_TRUE(account.CheckTransferReply());
    const std::string big(3000, '9');
    EXPECT_EQ(account.OnTransferData(big.data(), 1, big.size()), big.size());
    // The big block did not fit and was dropped; the number read is still the first one.
    EXPECT_TRUE(account.CheckTransferReply());
    account.SignOut();
    EXPECT_FALSE(account.CheckTransferReply());
}

TEST_F(AccountTest, ResultCodesOfSignInAnswers) {
    struct Case {
        std::string answer;
        std::int32_t code;
    };
    const Case cases[] = {
        {LoopbackHttpServer::answer(200, "14"), 7},
        {LoopbackHttpServer::answer(200, "222"), 1},
        {LoopbackHttpServer::answer(200, "333"), 2},
        {LoopbackHttpServer::answer(200, "1234"), 1334},
        {LoopbackHttpServer::answer(200, "5"), 105},
        {LoopbackHttpServer::answer(200, ""), 100},
        {LoopbackHttpServer::answer(200, "any reply of five bytes"), 0},
        // An error page is no answer of the account server, however long.
        {LoopbackHttpServer::answer(500, "<html>Internal Server Error</html>"), 100},
        {"", 6},  // the connection closes without an answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answer_sign_in(c.answer);
        CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kLibrary);
        CQB_VemoOnlineAccountSession& session = account.GetSession();
        int fired = 0;
        session.EventSignIn.Subscribe([&](REQUEST_DATA* request) {
            ++fired;
            EXPECT_EQ(request->result, c.code);
        });
        auto request = sync_request();
        EXPECT_TRUE(session.SignIn(CQB_WString(L"ann"), CQB_WString(L"pw"), request.get()));
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(session.GetResultCode(), c.code);
        EXPECT_EQ(request->result, c.code);
        // A refused sign-in forgets the credentials but keeps the client.
        EXPECT_EQ(session.HasCredentials(), c.code == 0);
        EXPECT_TRUE(session.IsReady(0));
    }
}

// A sign-in that never got its whole reply says so (the connection message), never "the password
// is incorrect": no server listening, and a server that trickles its reply past the deadline.
TEST_F(AccountTest, ASignInWithoutAWholeReplyIsAConnectionFailureNotARefusal) {
    const std::string long_reply = LoopbackHttpServer::answer(200, std::string(100, 'r'));
    server_.drip("/account/share/share_login.php", 2, std::chrono::milliseconds(200));
    struct Case {
        std::string origin;
        CQB_InternetHttp_Curl::Failure failure;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()),
         CQB_InternetHttp_Curl::kTransferFailed},
        // Ten bytes a second: a hundred take longer than the deadline.
        {server_.url(""), CQB_InternetHttp_Curl::kDeadlinePassed},
    };
    answer_sign_in(long_reply);
    tarnix::core::HttpTransferLimits limits;
    // No rate floor: only the deadline ends the trickle.
    limits.min_bytes_per_second = 0;
    limits.request_deadline_seconds = 2;
    tarnix::core::SetHttpTransferLimits(limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        library::SetAccountServerOrigin(c.origin);
        CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kLibrary);
        CQB_VemoOnlineAccountSession& session = account.GetSession();
        auto request = sync_request();
        EXPECT_TRUE(session.SignIn(CQB_WString(L"ann"), CQB_WString(L"pw"), request.get()));
        EXPECT_EQ(request->result, library::kAccountConnectionFailed);
        EXPECT_EQ(session.GetResultCode(), library::kAccountConnectionFailed);
        ASSERT_NE(session.GetHttpClient(), nullptr);
        EXPECT_EQ(session.GetHttpClient()->GetLastFailure(), c.failure);
    }
    tarnix::core::SetHttpTransferLimits({});
}

TEST_F(AccountTest, SignInSendsThePayloadAndKeepsTheSignInWithThePasswordInTheKeyring) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kLibrary);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    std::thread::id handler_thread;
    session.EventSignIn.Subscribe([&](REQUEST_DATA*) { handler_thread = std::this_thread::get_id(); });
    int automatic = 0;
    session.EventSignInAgain.Subscribe([&](REQUEST_DATA*) { ++automatic; });
    ASSERT_TRUE(sign_in(account, REQUEST_DATA::keepSignIn));
    // runAsync 0: the reply was handled on this thread before the call returned.
    EXPECT_EQ(handler_thread, std::this_thread::get_id());
    EXPECT_EQ(automatic, 0);

    const auto sent = requests_to("/account/share/share_login.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    ASSERT_EQ(sent[0].body.rfind("v1=", 0), 0u);
    // "pässwörd" is 8 UTF-16 units (+17), "ann" 3 (+29).
    EXPECT_EQ(decode_base64(sent[0].body.substr(3)), "s1@ann:s2@p\xC3\xA4ssw\xC3\xB6rd:s4@25:s5@32");
    CQB_WString payload(L"x=");
    EXPECT_TRUE(session.BuildSignInPayload(CQB_WString(L"ann"), CQB_WString(L"pässwörd"), payload));
    EXPECT_EQ(payload.ToUtf8StdString(), "x=" + sent[0].body.substr(3));

    EXPECT_EQ(account.GetAccountData().user_number, 42);
    EXPECT_TRUE(account.HasServerKey());
    EXPECT_EQ(secrets_->Secrets().at("account-library"), "p\xC3\xA4ssw\xC3\xB6rd");
    const auto stored = dump_store();
    ASSERT_TRUE(stored.count(L"share_username2"));
    ASSERT_TRUE(stored.count(L"share_record2"));
    EXPECT_EQ(stored.at(L"share_record2").bytes,
              std::vector<std::uint8_t>(kSignInBody, kSignInBody + std::strlen(kSignInBody)));
    EXPECT_FALSE(stored.count(L"share_username"));
    // The password is nowhere in the settings, in any encoding, nor in the request log.
    for (const auto& [name, value] : stored) {
        const std::string bytes(value.bytes.begin(), value.bytes.end());
        EXPECT_EQ(bytes.find("ssw"), std::string::npos);
        EXPECT_EQ(bytes.find(std::string("s\0s\0w", 5)), std::string::npos);
    }
    std::ifstream log(session.GetRequestLog().GetPath().GetPathUtf8());
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logged.find(sent[0].body.substr(3)), std::string::npos);

    // A new run restores it.
    CQB_VemoOnlineAccount next(CQB_VemoOnlineAccount::kLibrary);
    EXPECT_TRUE(next.RestoreSignIn());
    EXPECT_STREQ(next.GetSession().GetUserName().c_str(), L"ann");
    EXPECT_STREQ(next.GetSession().GetPassword().c_str(), L"pässwörd");
    EXPECT_EQ(next.GetAccountData().user_number, 42);
    EXPECT_FALSE(next.GetSession().IsReady(0));

    // Signing out removes all three.
    EXPECT_TRUE(next.SignOut());
    EXPECT_FALSE(next.GetSession().HasCredentials());
    EXPECT_FALSE(next.HasServerKey());
    EXPECT_TRUE(secrets_->Secrets().empty());
    EXPECT_FALSE(dump_store().count(L"share_username2"));
    EXPECT_FALSE(dump_store().count(L"share_record2"));
    CQB_VemoOnlineAccount after(CQB_VemoOnlineAccount::kLibrary);
    after.RestoreSignIn();
    EXPECT_FALSE(after.GetSession().HasCredentials());
}

TEST_F(AccountTest, TheStoreTokenLastsForTheSessionAndIsNeverKept) {
    const std::string body = std::string(kSignInBody) + ";tok=T0k-7";
    answer_sign_in(LoopbackHttpServer::answer(200, body));
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    ASSERT_TRUE(sign_in(account, REQUEST_DATA::keepSignIn));
    EXPECT_EQ(session.GetStoreToken(), "T0k-7");
    const auto stored = dump_store();
    ASSERT_TRUE(stored.count(L"share_record"));
    EXPECT_EQ(stored.at(L"share_record").bytes,
              std::vector<std::uint8_t>(kSignInBody, kSignInBody + std::strlen(kSignInBody)));
    // A later refusal forgets it, and so does signing out.
    answer_sign_in(LoopbackHttpServer::answer(200, "14"));
    auto again = sync_request();
    ASSERT_TRUE(session.SignInAgain(again.get()));
    EXPECT_EQ(again->result, 7);
    EXPECT_EQ(session.GetStoreToken(), "");
    answer_sign_in(LoopbackHttpServer::answer(200, body));
    ASSERT_TRUE(sign_in(account));
    EXPECT_EQ(session.GetStoreToken(), "T0k-7");
    EXPECT_TRUE(account.SignOut());
    EXPECT_EQ(session.GetStoreToken(), "");
}

TEST_F(AccountTest, WithoutAKeyringThePasswordIsNotKept) {
    tarnix::platform::set_secret_store(std::make_unique<MemorySecretStore>(false));
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    ASSERT_TRUE(sign_in(account, REQUEST_DATA::keepSignIn));
    EXPECT_EQ(account.GetSession().GetResultCode(), 0);
    CQB_VemoOnlineAccount next(CQB_VemoOnlineAccount::kStore);
    next.RestoreSignIn();
    EXPECT_STREQ(next.GetSession().GetUserName().c_str(), L"ann");
    EXPECT_TRUE(next.GetSession().GetPassword().IsEmpty());
    EXPECT_EQ(next.GetAccountData().user_number, 42);
}

TEST_F(AccountTest, ASignInWithoutKeepingStoresNothing) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    ASSERT_TRUE(sign_in(account));
    EXPECT_TRUE(secrets_->Secrets().empty());
    EXPECT_FALSE(dump_store().count(L"share_username"));
    EXPECT_FALSE(account.HasServerKey());
}

TEST_F(AccountTest, RefusedRequestsSendNothingAndFireNothing) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    int fired = 0;
    session.EventSignIn.Subscribe([&](REQUEST_DATA*) { ++fired; });
    session.EventSync.Subscribe([&](REQUEST_DATA*) { ++fired; });
    auto request = sync_request();
    EXPECT_FALSE(session.SignIn(CQB_WString(L"ann"), CQB_WString(L""), request.get()));
    EXPECT_EQ(session.GetResultCode(), 100);
    EXPECT_FALSE(session.SignInAgain(request.get()));
    EXPECT_EQ(session.GetResultCode(), 100);
    CQB_WString payload;
    EXPECT_FALSE(session.BuildSignInPayload(CQB_WString(L""), CQB_WString(L"pw"), payload));
    EXPECT_TRUE(payload.IsEmpty());
    // Without a sign-in there is no client.
    EXPECT_FALSE(session.CheckSync(15, {}, {}, nullptr, request.get()));
    EXPECT_EQ(session.GetResultCode(), 1000);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(server_.requests().empty());
    // Uploads need the server key besides the client.
    ASSERT_TRUE(sign_in(account));
    EXPECT_FALSE(session.IsReady(CQB_VemoOnlineAccountSession::kNeedServerKey));
    EXPECT_EQ(session.GetResultCode(), 152);
}

TEST_F(AccountTest, SyncCheckBodiesAndReply) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    ASSERT_TRUE(sign_in(account));
    struct Case {
        std::uint32_t flags;
        std::vector<std::int32_t> ids;
        std::string body;
    };
    const Case cases[] = {
        {15, {}, "v1=0"},
        {8, {12, 40}, ""},
        {1, {12, 40, 7}, "v1=3&v2=12;40;7"},
        {16, {5}, "v1=1&v2=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto request = sync_request();
        ASSERT_TRUE(session.CheckSync(c.flags, c.ids, {99}, nullptr, request.get()));
        const auto sent = requests_to("/account/share/share_sync_check.php");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().body, c.body);
        // Without a reader nothing is accepted.
        EXPECT_EQ(session.GetResultCode(), 100);
    }

    answer_other(LoopbackHttpServer::answer(
        200, "<order><salesorder><file i=\"3\" k=\"8\" s=\"10\" ft=\"vemo\" c=\"c1\" n=\"a.vemo\"/>"
             "</salesorder></order>"));
    CQB_VemoDownloadManager manager(0);
    int fired = 0;
    std::int32_t reported = -1;
    session.EventSync.Subscribe([&](REQUEST_DATA* request) {
        ++fired;
        reported = request->result;
    });
    auto request = sync_request();
    ASSERT_TRUE(session.CheckSync(15, {1}, {}, &manager, request.get()));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(session.GetResultCode(), 0);
    ASSERT_EQ(manager.ItemCount(), 1u);
    EXPECT_EQ(manager.ItemAt(0)->GetId(), 3u);

    // A reply that is no order: not accepted, and its leading number is the request's result.
    answer_other(LoopbackHttpServer::answer(200, "4077 no order"));
    ASSERT_TRUE(session.CheckSync(15, {1}, {}, &manager, request.get()));
    EXPECT_EQ(session.GetResultCode(), 100);
    EXPECT_EQ(reported, 4077);
}

TEST_F(AccountTest, AsynchronousRequestsAnswerOnTheClientsThread) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    session.SetCredentials(CQB_WString(L"ann"), CQB_WString(L"pw"));
    std::promise<std::thread::id> handled;
    session.EventSignInAgain.Subscribe([&](REQUEST_DATA* request) {
        EXPECT_EQ(request->tag, 5);
        EXPECT_EQ(request->result, 0);
        handled.set_value(std::this_thread::get_id());
    });
    auto request = InitOnlineRequestData();
    request->tag = 5;
    ASSERT_TRUE(session.SignInAgain(request.get()));
    auto done = handled.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
    account.SignOut();  // waits for the client's thread
    EXPECT_EQ(session.GetResultCode(), 0);
}

// A download session that tells when it has deleted itself.
class WatchedDownload : public CQB_VemoOnlineAccountSessionDownload {
public:
    WatchedDownload(CQB_VemoOnlineAccount* account, std::promise<void>* gone)
        : CQB_VemoOnlineAccountSessionDownload(account), gone_(gone) {}
    ~WatchedDownload() override { gone_->set_value(); }

private:
    std::promise<void>* gone_;
};

TEST_F(AccountTest, DownloadsByTheirHeaders) {
    tarnix::test::TempFolder folder;
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    ASSERT_TRUE(sign_in(account, REQUEST_DATA::keepSignIn));
    struct Case {
        const char* name;
        std::string answer;
        std::int32_t state;
        std::int32_t result;
        const char* file;
    };
    const std::string disposition = "Content-Disposition: attachment; filename=\"rose.svg\"\r\n";
    const Case cases[] = {
        {"named with length", LoopbackHttpServer::answer(200, "<svg/>", disposition),
         CQB_VemoDownloadManagerItem::kFinished, 0, "<svg/>"},
        {"no name, with length", LoopbackHttpServer::answer(200, "<svg/>"),
         CQB_VemoDownloadManagerItem::kFailed, 100, nullptr},
        // Nothing is written without a name: a failure, never "done".
        {"no name, no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<svg/>",
         CQB_VemoDownloadManagerItem::kFailed, 100, nullptr},
        {"zero bytes of length zero", LoopbackHttpServer::answer(200, "", disposition),
         CQB_VemoDownloadManagerItem::kFailed, 100, nullptr},
        {"error page", LoopbackHttpServer::answer(404, "gone", disposition),
         CQB_VemoDownloadManagerItem::kFailed, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_other(c.answer);
        CQB_VemoDownloadManagerItem item;
        item.SetId(3);
        item.SetK(8);
        item.SetC(L"a&b=c");
        std::promise<void> gone;
        auto download = std::make_unique<WatchedDownload>(&account, &gone);
        download->SetTargetFolder(CQB_FilePath(folder.wpath().c_str()));
        auto signed_in = sync_request();
        ASSERT_TRUE(download->SignInAgain(signed_in.get()));
        ASSERT_EQ(signed_in->result, 0);
        std::promise<std::int32_t> reported;
        download->EventDownload.Subscribe(
            [&](REQUEST_DATA* request) { reported.set_value(request->result); });
        auto request = InitOnlineRequestData();
        ASSERT_TRUE(download->StartDownload(&item, request.get()));
        download.release();  // deletes itself once reported
        auto result = reported.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(result.get(), c.result);
        ASSERT_EQ(gone.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(item.GetState(), c.state);
        CQB_FilePath written;
        written.SetInFolder(CQB_FilePath(folder.wpath().c_str()), L"rose.svg");
        if (c.file != nullptr) {
            EXPECT_EQ(item.GetFilePath().GetPathUtf8(), written.GetPathUtf8());
            EXPECT_STREQ(item.GetServerFileName().c_str(), L"rose.svg");
            EXPECT_EQ(folder.read("rose.svg"), c.file);
            written.DeleteFile();
        } else {
            EXPECT_FALSE(written.Exists());
            EXPECT_TRUE(item.GetFilePath().IsEmpty());
        }
    }
    const auto sent = requests_to("/account/share/share_download.php");
    ASSERT_EQ(sent.size(), std::size(cases));
    // The user number with its offset, the item's numbers and its text as one form value.
    EXPECT_EQ(sent[0].body, "v1=7343&v2=3&v3=8&v4=a%26b%3Dc");
}

// The sign-in's reply writes the account data on the client's thread: an account that goes
// meanwhile waits for the reply before its data go.
TEST_F(AccountTest, AnAccountGoneWhileItsSignInIsAnsweredWaitsForTheReply) {
    std::promise<void> going;
    LoopbackHttpServer held([going = going.get_future().share()](const HttpTestRequest&) {
        going.wait();
        return LoopbackHttpServer::answer(200, kSignInBody);
    });
    library::SetAccountServerOrigin(held.url(""));
    auto account = std::make_unique<CQB_VemoOnlineAccount>(CQB_VemoOnlineAccount::kStore);
    std::atomic<int> replies{0};
    account->GetSession().EventSignIn.Subscribe([&replies](REQUEST_DATA* request) {
        EXPECT_EQ(request->result, 0);
        ++replies;
    });
    auto request = InitOnlineRequestData();
    request->flags = REQUEST_DATA::keepSignIn;
    ASSERT_TRUE(account->GetSession().SignIn(CQB_WString(L"ann"), CQB_WString(L"pw"),
                                             request.get()));
    going.set_value();
    account.reset();
    EXPECT_EQ(replies.load(), 1);
}

TEST_F(AccountTest, ADownloadNeedsItsItemAndASignedInSession) {
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccountSessionDownload download(&account);
    CQB_VemoDownloadManagerItem item;
    auto request = InitOnlineRequestData();
    EXPECT_FALSE(download.StartDownload(nullptr, request.get()));
    EXPECT_EQ(download.GetResultCode(), 1000);
    EXPECT_FALSE(download.StartDownload(&item, request.get()));
    EXPECT_EQ(download.GetResultCode(), 152);
    EXPECT_EQ(item.GetState(), CQB_VemoDownloadManagerItem::kFailed);
    EXPECT_FALSE(download.CancelDownload());
}

// The account server over HTTPS: a loopback TLS server of the test's own, and another host.
class AccountHttpsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(https_.ok() && elsewhere_.ok());
        library::SetAccountServerOrigin(https_.origin());
    }

    // Runs one download of a new session to its end; the item's result.
    std::int32_t download(CQB_VemoOnlineAccount& account, CQB_VemoDownloadManagerItem& item,
                          const CQB_FilePath& folder) {
        std::promise<void> gone;
        auto session = std::make_unique<WatchedDownload>(&account, &gone);
        session->SetTargetFolder(folder);
        auto signed_in = sync_request();
        EXPECT_TRUE(session->SignInAgain(signed_in.get()));
        EXPECT_EQ(signed_in->result, 0);
        std::promise<std::int32_t> reported;
        session->EventDownload.Subscribe(
            [&](REQUEST_DATA* request) { reported.set_value(request->result); });
        auto request = InitOnlineRequestData();
        if (!session->StartDownload(&item, request.get())) {
            return -1;
        }
        session.release();  // deletes itself once reported
        auto result = reported.get_future();
        EXPECT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(gone.get_future().wait_for(std::chrono::seconds(20)),
                  std::future_status::ready);
        return result.get();
    }

    tarnix::test::TlsTestServer elsewhere_{[](const HttpTestRequest&) {
        return LoopbackHttpServer::answer(200, kSignInBody);
    }};
    tarnix::test::TlsTestServer https_{[this](const HttpTestRequest& request) {
        std::lock_guard<std::mutex> hold(lock_);
        return request.target == "/account/share/share_login.php" ? sign_in_answer_
                                                                  : other_answer_;
    }};
    tarnix::test::HttpsTestLimits limits_{{&https_, &elsewhere_}};
};

TEST_F(AccountHttpsTest, ASignInRedirectedToAnotherHostSendsNothingThere) {
    answer_sign_in(LoopbackHttpServer::answer(
        307, "", "Location: " + elsewhere_.url("/account/share/share_login.php", "localhost") +
                     "\r\n"));
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    EXPECT_FALSE(sign_in(account, REQUEST_DATA::keepSignIn));
    EXPECT_NE(account.GetSession().GetResultCode(), 0);
    EXPECT_FALSE(account.GetSession().HasCredentials());
    EXPECT_TRUE(secrets_->Secrets().empty());
    EXPECT_TRUE(elsewhere_.requests().empty());
    ASSERT_EQ(https_.requests().size(), 1u);
    EXPECT_EQ(https_.requests()[0].body.rfind("v1=", 0), 0u);

    // The account server itself answering properly still signs in.
    answer_sign_in(LoopbackHttpServer::answer(200, kSignInBody));
    EXPECT_TRUE(sign_in(account));
}

TEST_F(AccountHttpsTest, RefusedDownloadsFailWithTheirReasonWithinTheTimeOuts) {
    tarnix::test::TempFolder folder;
    CQB_VemoOnlineAccount account(CQB_VemoOnlineAccount::kStore);
    ASSERT_TRUE(sign_in(account, REQUEST_DATA::keepSignIn));
    https_.stall_after("/account/share/share_download.php");
    const std::string disposition = "Content-Disposition: attachment; filename=\"rose.svg\"\r\n";
    struct Case {
        const char* name;
        std::string answer;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"stalled body",
         "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n" + disposition + "\r\n<svg",
         L"The server stopped sending the file."},
        {"length past the cap",
         "HTTP/1.1 200 OK\r\nContent-Length: 53687091200\r\n" + disposition + "\r\n",
         L"The file is larger than 1 GB."},
        {"redirected",
         LoopbackHttpServer::answer(
             307, "", "Location: " + elsewhere_.url("/file", "localhost") + "\r\n"),
         L"The server sent the download on to another address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_other(c.answer);
        CQB_VemoDownloadManagerItem item;
        item.SetId(5);
        EXPECT_EQ(download(account, item, CQB_FilePath(folder.wpath().c_str())), 100);
        EXPECT_EQ(item.GetState(), CQB_VemoDownloadManagerItem::kFailed);
        EXPECT_EQ(item.GetFailureReason(), c.reason);
        EXPECT_TRUE(item.GetFilePath().IsEmpty());
        EXPECT_FALSE(folder.exists("rose.svg"));
    }
    EXPECT_TRUE(elsewhere_.requests().empty());
}

}  // namespace
