// The online account's publishing requests against a loopback server: upload checks, design and
// project uploads, their reply codes, and the sealed upload file checked with openssl.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/base64.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_progress.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/account/upload_record.h"
#include "tests/core/settings/settings_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::HttpFormPart;
using tarnix::test::HttpTestRequest;
using tarnix::test::LoopbackHttpServer;
namespace library = tarnix::library;

constexpr const char* kUploadCheckTarget = "/account/share/share_uploadcheck.php";
constexpr const char* kUploadTarget = "/account/share/share_upload3.php";
constexpr const char* kProjectCheckTarget = "/account/share/share_uploadprojcheck.php";
constexpr const char* kProjectUploadTarget = "/account/share/share_uploadproj.php";

std::string upload_test_unbase64(const std::string& text) {
    CQB_Base64Buffer buffer;
    buffer.Decode(text.data(), text.size());
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

std::string upload_test_base64(const std::string& bytes) {
    CQB_Base64Buffer buffer;
    buffer.Encode(bytes.data(), bytes.size());
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

std::string upload_test_hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// The test's account server key: made once by openssl, its modulus in Base64 for the sign-in.
struct UploadServerKey {
    tarnix::test::TempFolder folder;
    std::string pem;
    std::string modulus_base64;
};

const UploadServerKey& upload_server_key() {
    static const UploadServerKey* key = [] {
        auto* made = new UploadServerKey;
        made->pem = made->folder.at("server.pem");
        tarnix::test::command_output("openssl genpkey -algorithm RSA -pkeyopt "
                                     "rsa_keygen_bits:2048 -out '" + made->pem + "' 2>/dev/null");
        std::string hex = tarnix::test::command_output("openssl rsa -in '" + made->pem +
                                                       "' -noout -modulus 2>/dev/null");
        hex = hex.substr(hex.find('=') + 1);
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size() && std::isxdigit(hex[i]) != 0; i += 2) {
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        made->modulus_base64 = upload_test_base64(bytes);
        return made;
    }();
    return *key;
}

// What a run reports to its progress sink.
class RecordingPublishProgress : public CQB_VemoPublishProgress {
public:
    void SetRange(std::int64_t low, std::int64_t high) override {
        std::lock_guard<std::mutex> hold(lock);
        ranges.emplace_back(low, high);
    }
    void SetPosition(std::int64_t position) override {
        std::lock_guard<std::mutex> hold(lock);
        positions.push_back(position);
    }
    std::mutex lock;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::vector<std::int64_t> positions;
};

// A signed-in library account (user "ann-7", number 42, the test's server key) and a loopback
// server whose answers tests set by path.
class AccountUploadTest : public tarnix::test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TOOL("openssl", "openssl");
        library::SetAccountServerOrigin(server_.url(""));
        auto request = InitOnlineRequestData();
        request->runAsync = 0;
        ASSERT_TRUE(session().SignIn(CQB_WString(L"ann"), CQB_WString(L"pw"), request.get()));
        ASSERT_EQ(request->result, 0);
        const std::string data = "uid=ann-7;num=42;key=" + upload_server_key().modulus_base64 +
                                 ";exp=AQAB";
        ASSERT_TRUE(account_.TakeAccountData(data.data(), data.size()));
        for (const wchar_t* title : {L"A+", L"B&C", L"\u00DC"}) {
            auto item = std::make_unique<CQB_VemoPublishItem>(nullptr);
            item->title.Set(title);
            list_.AddItem(item.get());
            items_.push_back(std::move(item));
        }
        list_.value = 12;
        temp_.write("design.bin", design_bytes());
        design_ = CQB_FilePath(temp_.wat("design.bin"));
    }
    void TearDown() override {
        library::SetAccountServerOrigin("");
        SettingsTest::TearDown();
    }

    static std::string design_bytes() {
        std::string bytes;
        for (int i = 0; i < 40000; ++i) {
            bytes.push_back(static_cast<char>(i * 13 + (i >> 7)));
        }
        return bytes;
    }
    CQB_VemoOnlineAccountSession& session() { return account_.GetSession(); }
    void answer(const std::string& target, const std::string& whole_answer) {
        std::lock_guard<std::mutex> hold(lock_);
        answers_[target] = whole_answer;
    }
    std::vector<HttpTestRequest> requests_to(const std::string& target) const {
        std::vector<HttpTestRequest> out;
        for (const HttpTestRequest& request : server_.requests()) {
            if (request.target == target) {
                out.push_back(request);
            }
        }
        return out;
    }
    // Runs `start` and waits for the event it ends in; answers the request's result (-1 when
    // the event did not fire). The listener frees the request, as every listener does.
    std::int32_t await(TQB_Event<REQUEST_DATA*>& event, const std::function<bool()>& start) {
        auto done = std::make_shared<std::promise<std::int32_t>>();
        const auto id = event.Subscribe([done](REQUEST_DATA* request) {
            const std::int32_t result = request->result;
            FreeOnlineRequestData(request);
            done->set_value(result);
        });
        std::future<std::int32_t> result = done->get_future();
        const bool started = start();
        EXPECT_TRUE(started);
        std::int32_t out = -1;
        if (started && result.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
            out = result.get();
        }
        session().GetHttpClient()->JoinRequestThread();
        event.Unsubscribe(id);
        return out;
    }
    std::string upload_folder() const {
        CQB_FilePath folder;
        CQB_VemoOnlineAccountSession::UploadFilePath().GetParentFolder(folder);
        return folder.GetPathUtf8();
    }
    bool upload_file_left() const {
        struct stat st {};
        return ::lstat(CQB_VemoOnlineAccountSession::UploadFilePath().GetPathUtf8().c_str(),
                       &st) == 0;
    }
    unsigned upload_folder_mode() const {
        struct stat st {};
        return ::stat(upload_folder().c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }

    CQB_VemoOnlineAccount account_{CQB_VemoOnlineAccount::kLibrary};
    std::vector<std::unique_ptr<CQB_VemoPublishItem>> items_;
    CQB_VemoPublishList list_;
    CQB_FilePath design_;
    std::mutex lock_;
    std::map<std::string, std::string> answers_;
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        std::lock_guard<std::mutex> hold(lock_);
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200, "signed in");
        }
        const auto it = answers_.find(request.target);
        return it != answers_.end() ? it->second : LoopbackHttpServer::answer(200, "0");
    }};
};

TEST(AccountUploadReplies, UploadCheckReadings) {
    struct Case {
        const char* reply;
        std::int32_t checked;
        std::int32_t code;
        bool answer;
        std::int32_t now_code;
        bool now_answer;
        bool has_ids;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"150;2;0;3", 4, 150, false, 150, false, true, {0, 3}},
        {"150;3;0;3", 4, 1000, false, 1000, false, false, {}},
        {"7", 3, 7, true, 107, false, false, {}},
        {"150", 3, 150, true, 250, false, false, {}},
        // Indices past the designs checked (and below 0) are not kept.
        {"150;2;0;9", 3, 150, false, 150, false, true, {0}},
        {"150;3;-1;2;3", 3, 150, false, 150, false, true, {2}},
        {"150;0", 3, 150, false, 150, false, true, {}},
        {";150;;1;;2;", 3, 150, false, 150, false, true, {2}},
        {"0", 3, 0, true, 0, true, false, {}},
        {"", 3, 1000, false, 1000, false, false, {}},
        {";;", 3, 1000, false, 1000, false, false, {}},
        // An error page is no number.
        {"<html>500</html>", 3, 1000, false, 1000, false, false, {}},
        {"2147483647", 3, 2147483647, true, 2147483647, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto reply = library::ReadUploadCheckReply(c.reply, std::strlen(c.reply), c.checked,
                                                         false);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.answer, c.answer);
        EXPECT_EQ(reply.has_ids, c.has_ids);
        EXPECT_EQ(reply.ids, c.ids);
        const auto now =
            library::ReadUploadCheckReply(c.reply, std::strlen(c.reply), c.checked, true);
        EXPECT_EQ(now.code, c.now_code);
        EXPECT_EQ(now.answer, c.now_answer);
        EXPECT_EQ(now.ids, c.ids);
    }
}

TEST(AccountUploadReplies, UploadAndProjectReplyReadings) {
    struct Case {
        const char* reply;
        std::int32_t code;
        bool answer;
        bool now_answer;
        std::int32_t project_code;
        bool project_answer;
    };
    const Case cases[] = {
        {"0", 0, true, true, 0, true},
        {"0\n", 1000, true, false, 0, true},
        // A 555 is no success of a blocking design upload; a project keeps 0.
        {"555", 1000, true, false, 0, true},
        {"222", 1001, true, false, 1001, true},
        {"333", 1002, true, false, 1002, true},
        {"7", 1007, true, false, 7, true},
        {"", 1000, false, false, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::size_t n = std::strlen(c.reply);
        const auto reply = library::ReadUploadReply(c.reply, n, false);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.answer, c.answer);
        const auto now = library::ReadUploadReply(c.reply, n, true);
        EXPECT_EQ(now.code, c.code);
        EXPECT_EQ(now.answer, c.now_answer);
        const auto project = library::ReadProjectUploadReply(c.reply, n);
        EXPECT_EQ(project.code, c.project_code);
        EXPECT_EQ(project.answer, c.project_answer);
    }
    EXPECT_EQ(library::ProjectUploadCheckResult("3;4", 3), 3);
    EXPECT_EQ(library::ProjectUploadCheckResult(";", 1), 1000);
}

TEST_F(AccountUploadTest, UploadChecksKeepTheExistingDesignsInTheIdList) {
    const auto check_now = [&](const std::string& reply, bool* out_answer) {
        answer(kUploadCheckTarget, LoopbackHttpServer::answer(200, reply));
        std::int32_t fired = -1;
        *out_answer = false;
        fired = await(session().EventUploadCheck, [&] {
            *out_answer = session().CheckUploadNow(list_, nullptr, false, nullptr);
            return true;
        });
        return fired;
    };
    bool answered = true;
    // The check fires its event before the blocking form reads the reply itself.
    EXPECT_EQ(check_now("150;2;0;2", &answered), 150);
    EXPECT_FALSE(answered);
    EXPECT_EQ(session().GetResultCode(), 150);
    EXPECT_EQ(session().GetIdList(), (std::vector<std::int32_t>{0, 2}));

    EXPECT_EQ(check_now("150;3;0;1", &answered), 1000);
    EXPECT_FALSE(answered);
    EXPECT_EQ(session().GetResultCode(), 1000);
    EXPECT_EQ(session().GetIdList(), (std::vector<std::int32_t>{0, 2}));

    EXPECT_EQ(check_now("7", &answered), 7);
    EXPECT_FALSE(answered);
    EXPECT_EQ(session().GetResultCode(), 107);
    EXPECT_EQ(check_now("150", &answered), 150);
    EXPECT_EQ(session().GetResultCode(), 250);
    EXPECT_EQ(check_now("0", &answered), 0);
    EXPECT_TRUE(answered);
    // Three designs were checked: index 9 names none of them.
    EXPECT_EQ(check_now("150;2;0;9", &answered), 150);
    EXPECT_EQ(session().GetIdList(), (std::vector<std::int32_t>{0}));

    // The worker's form.
    struct Case {
        const char* reply;
        std::int32_t result;
    };
    for (const Case& c : {Case{"150;2;1;2", 150}, Case{"7", 7}, Case{"150", 150}}) {
        answer(kUploadCheckTarget, LoopbackHttpServer::answer(200, c.reply));
        EXPECT_EQ(await(session().EventUploadCheck,
                        [&] { return session().CheckUpload(list_, nullptr, false, nullptr); }),
                  c.result)
            << c.reply;
        EXPECT_EQ(session().GetResultCode(), c.result);
    }
    EXPECT_EQ(session().GetIdList(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(AccountUploadTest, UploadCheckBodiesCarryTheCountAndTheTitles) {
    ASSERT_EQ(await(session().EventUploadCheck,
                    [&] { return session().CheckUpload(list_, nullptr, false, nullptr); }),
              0);
    const std::vector<std::int32_t> selection = {2, 0};
    bool answered = false;
    await(session().EventUploadCheck, [&] {
        answered = session().CheckUploadNow(list_, nullptr, true, &selection);
        return true;
    });
    EXPECT_TRUE(answered);
    const auto sent = requests_to(kUploadCheckTarget);
    ASSERT_EQ(sent.size(), 2u);
    struct Case {
        std::string payload;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        // 42 + 7301; the list's number 12; three designs in the list's order.
        {"s1@7343:s2@12:s5@3", {"A+", "B&C", "\xC3\x9C"}},
        {"s1@7343:s2@12:s5@2:s6@1", {"\xC3\x9C", "A+"}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const auto fields = tarnix::test::url_form_fields(sent[i].body);
        ASSERT_EQ(fields.size(), cases[i].titles.size() + 1) << sent[i].body;
        EXPECT_EQ(fields[0].first, "v1");
        EXPECT_EQ(upload_test_unbase64(fields[0].second), cases[i].payload);
        for (std::size_t t = 0; t < cases[i].titles.size(); ++t) {
            EXPECT_EQ(fields[t + 1].first, "t" + std::to_string(t + 1));
            EXPECT_EQ(upload_test_unbase64(fields[t + 1].second), cases[i].titles[t]);
        }
    }

    // Nothing to check: nothing is sent.
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t> outside = {3, -1};
    const std::vector<CQB_VemoPublishItem*> no_items;
    for (const auto* chosen : {&none, &outside}) {
        EXPECT_FALSE(session().CheckUploadNow(list_, nullptr, true, chosen));
        EXPECT_EQ(session().GetResultCode(), 1003);
        EXPECT_FALSE(session().CheckUpload(list_, nullptr, true, chosen));
        EXPECT_EQ(session().GetResultCode(), 1003);
    }
    EXPECT_FALSE(session().CheckUpload(list_, nullptr, true, nullptr));
    EXPECT_EQ(session().GetResultCode(), 1003);
    EXPECT_FALSE(session().CheckUpload(list_, &no_items, false, nullptr));
    EXPECT_EQ(session().GetResultCode(), 1003);
    EXPECT_EQ(requests_to(kUploadCheckTarget).size(), 2u);
}

TEST_F(AccountUploadTest, UploadRepliesGiveTheirCodes) {
    struct Case {
        const char* reply;
        std::int32_t code;
        bool now_answer;
    };
    const Case cases[] = {
        {"0", 0, true},       {"0\n", 1000, false}, {"555", 1000, false},
        {"222", 1001, false}, {"333", 1002, false}, {"7", 1007, false},
    };
    const CQB_VemoUploadRecord record{CQB_WString(L"D-17"), 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        answer(kUploadTarget, LoopbackHttpServer::answer(200, c.reply));
        EXPECT_EQ(await(session().EventUpload,
                        [&] { return session().Upload(design_, record, nullptr); }),
                  c.code);
        EXPECT_EQ(session().GetResultCode(), c.code);
        EXPECT_FALSE(upload_file_left());
        EXPECT_EQ(session().UploadNow(design_, record, nullptr), c.now_answer);
        EXPECT_EQ(session().GetResultCode(), c.code);
        EXPECT_FALSE(upload_file_left());
        EXPECT_EQ(upload_folder_mode(), 0700u);
    }
    // A transfer that gets no answer leaves no file either.
    answer(kUploadTarget, "");
    EXPECT_EQ(await(session().EventUpload,
                    [&] { return session().Upload(design_, record, nullptr); }),
              1000);
    EXPECT_FALSE(upload_file_left());

    struct ProjectCase {
        const char* reply;
        std::int32_t code;
    };
    for (const ProjectCase& c : {ProjectCase{"555", 0}, ProjectCase{"7", 7},
                                 ProjectCase{"", 1000}}) {
        answer(kProjectUploadTarget, LoopbackHttpServer::answer(200, c.reply));
        EXPECT_EQ(await(session().EventProjectUpload,
                        [&] { return session().UploadProject(design_, record, nullptr); }),
                  c.code)
            << c.reply;
    }
    for (const ProjectCase& c : {ProjectCase{"4;1", 4}, ProjectCase{"", 1000}}) {
        answer(kProjectCheckTarget, LoopbackHttpServer::answer(200, c.reply));
        EXPECT_EQ(await(session().EventProjectUploadCheck,
                        [&] {
                            return session().CheckProjectUpload(
                                CQB_VemoProjectItem{CQB_WString(L"K\u00FCche")}, true);
                        }),
                  c.code)
            << c.reply;
    }
    const auto checks = requests_to(kProjectCheckTarget);
    ASSERT_FALSE(checks.empty());
    const auto fields = tarnix::test::url_form_fields(checks[0].body);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(upload_test_unbase64(fields[0].second), "s1@7343:s5@K\xC3\xBC" "che:s6@1");
}

TEST_F(AccountUploadTest, ACancelledRunEndsItsUpload) {
    RecordingPublishProgress progress;
    progress.SetCancelRequested(true);
    const CQB_VemoUploadRecord record{CQB_WString(L"D-17"), 0};
    EXPECT_EQ(await(session().EventUpload,
                    [&] { return session().Upload(design_, record, &progress); }),
              1000);
    EXPECT_FALSE(session().UploadNow(design_, record, &progress));
    EXPECT_EQ(session().GetResultCode(), 1000);
    EXPECT_FALSE(upload_file_left());
    // The next run uploads again.
    EXPECT_EQ(await(session().EventUpload,
                    [&] { return session().Upload(design_, record, nullptr); }),
              0);
}

TEST_F(AccountUploadTest, AMissingFileSendsNothing) {
    const CQB_VemoUploadRecord record{CQB_WString(L"D-17"), 1};
    const CQB_FilePath missing(temp_.wat("missing.bin"));
    const CQB_FilePath empty;
    for (const CQB_FilePath* file : {&missing, &empty}) {
        EXPECT_FALSE(session().Upload(*file, record, nullptr));
        EXPECT_EQ(session().GetResultCode(), 1000);
        EXPECT_FALSE(session().UploadNow(*file, record, nullptr));
        EXPECT_EQ(session().GetResultCode(), 1000);
        EXPECT_FALSE(session().UploadProject(*file, record, nullptr));
        EXPECT_EQ(session().GetResultCode(), 1000);
    }
    EXPECT_TRUE(requests_to(kUploadTarget).empty());
    EXPECT_TRUE(requests_to(kProjectUploadTarget).empty());
    // Without the server's key nothing can be sealed or checked.
    account_.ForgetAccountData();
    EXPECT_FALSE(session().CheckUploadNow(list_, nullptr, false, nullptr));
    EXPECT_EQ(session().GetResultCode(), 152);
    EXPECT_FALSE(session().CheckProjectUpload(CQB_VemoProjectItem{CQB_WString(L"P")}, false));
    EXPECT_EQ(session().GetResultCode(), 152);
    EXPECT_FALSE(session().Upload(design_, record, nullptr));
    EXPECT_EQ(session().GetResultCode(), 1000);
    EXPECT_FALSE(upload_file_left());
    EXPECT_TRUE(requests_to(kUploadCheckTarget).empty());
    EXPECT_TRUE(requests_to(kProjectCheckTarget).empty());
    // Signed out, nothing is sent either.
    session().SignOut();
    EXPECT_FALSE(session().Upload(design_, record, nullptr));
    EXPECT_EQ(session().GetResultCode(), 1000);
    EXPECT_FALSE(session().CheckUpload(list_, nullptr, false, nullptr));
    EXPECT_EQ(session().GetResultCode(), 1000);
    EXPECT_TRUE(requests_to(kUploadTarget).empty());
}

TEST_F(AccountUploadTest, TheUploadFormCarriesTheFieldsInOrderAndTheProgress) {
    struct Case {
        std::uint8_t replace;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1, {"userid", "vemo", "vemoid", "replace", "upload_file1", "submit"}},
        {0, {"userid", "vemo", "vemoid", "upload_file1", "submit"}},
    };
    for (const Case& c : cases) {
        RecordingPublishProgress progress;
        const CQB_VemoUploadRecord record{CQB_WString(L"D-17"), c.replace};
        ASSERT_EQ(await(session().EventUpload,
                        [&] { return session().Upload(design_, record, &progress); }),
                  0);
        const auto sent = requests_to(kUploadTarget);
        ASSERT_FALSE(sent.empty());
        const std::vector<HttpFormPart> parts = tarnix::test::multipart_form_parts(sent.back());
        std::vector<std::string> names;
        for (const HttpFormPart& part : parts) {
            names.push_back(part.name);
        }
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(parts.size(), c.names.size());
        EXPECT_EQ(parts[0].value, "ann-7");
        EXPECT_EQ(parts[2].value, "D-17");
        EXPECT_EQ(parts.back().value, "send");
        if (c.replace != 0) {
            EXPECT_EQ(parts[3].value, "1");
        }
        EXPECT_EQ(parts[parts.size() - 2].filename, "vemou.vemoz");
        std::lock_guard<std::mutex> hold(progress.lock);
        EXPECT_EQ(progress.ranges, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 100}}));
        ASSERT_FALSE(progress.positions.empty());
        for (const std::int64_t position : progress.positions) {
            EXPECT_GE(position, 0);
            EXPECT_LE(position, 100);
        }
        EXPECT_EQ(progress.positions.back(), 100);
    }
    // The project form sends the file itself.
    const CQB_VemoUploadRecord record{CQB_WString(L"P-3"), 0};
    ASSERT_EQ(await(session().EventProjectUpload,
                    [&] { return session().UploadProject(design_, record, nullptr); }),
              0);
    const auto sent = requests_to(kProjectUploadTarget);
    ASSERT_EQ(sent.size(), 1u);
    const auto parts = tarnix::test::multipart_form_parts(sent[0]);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "userid");
    EXPECT_EQ(parts[1].name, "vemoid");
    EXPECT_EQ(parts[2].name, "upload_file1");
    EXPECT_EQ(parts[2].filename, "design.bin");
    EXPECT_EQ(parts[2].value, design_bytes());
    EXPECT_EQ(parts[3].name, "submit");
}

TEST_F(AccountUploadTest, TheUploadedFileOpensWithTheServersKeyInOpenssl) {
    const CQB_VemoUploadRecord record{CQB_WString(L"D-17"), 0};
    ASSERT_TRUE(session().UploadNow(design_, record, nullptr));
    ASSERT_EQ(await(session().EventUpload,
                    [&] { return session().Upload(design_, record, nullptr); }),
              0);
    const auto sent = requests_to(kUploadTarget);
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const auto parts = tarnix::test::multipart_form_parts(sent[i]);
        ASSERT_EQ(parts.size(), 5u);
        const std::string run = std::to_string(i);
        temp_.write("wrapped" + run, upload_test_unbase64(parts[1].value));
        int status = -1;
        tarnix::test::command_output(
            "openssl pkeyutl -decrypt -inkey '" + upload_server_key().pem +
                "' -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha1 -in '" +
                temp_.at("wrapped" + run) + "' -out '" + temp_.at("key" + run) + "'",
            &status);
        ASSERT_EQ(status, 0);
        const std::string key = temp_.read("key" + run);
        ASSERT_EQ(key.size(), 32u);
        keys.push_back(key);
        const std::string& sealed = parts[3].value;
        ASSERT_EQ(sealed.size(), design_bytes().size() + 48);
        const std::string iv = sealed.substr(0, 16);
        temp_.write("cipher" + run, sealed.substr(16, sealed.size() - 48));
        tarnix::test::command_output("openssl enc -d -aes-256-ctr -K " + upload_test_hex(key) +
                                         " -iv " + upload_test_hex(iv) + " -in '" +
                                         temp_.at("cipher" + run) + "' -out '" +
                                         temp_.at("plain" + run) + "'",
                                     &status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(temp_.read("plain" + run) == design_bytes());
        temp_.write("tagged" + run, sealed.substr(0, sealed.size() - 32));
        const std::string tag = tarnix::test::command_output(
            "openssl dgst -sha256 -mac HMAC -macopt hexkey:" + upload_test_hex(key) +
            " -binary '" + temp_.at("tagged" + run) + "'");
        EXPECT_EQ(upload_test_hex(tag), upload_test_hex(sealed.substr(sealed.size() - 32)));
    }
    // Every upload has its own key.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_FALSE(upload_file_left());
    EXPECT_EQ(upload_folder_mode(), 0700u);
}

}  // namespace
