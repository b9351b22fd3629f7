// Tests of the libcurl client against servers on 127.0.0.1 only.
#include "core/net/internet_http.h"

#include "core/net/url_encoding.h"
#include "core/system/debug_log.h"
#include "tests/support/https_test_limits.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tls_test_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using tarnix::test::HttpTestRequest;
using tarnix::test::LoopbackHttpServer;

struct Collected {
    std::string body;
    int done = 0;
    std::int32_t done_id = 0;
    void* done_data = nullptr;
};

void collect_data(const void* data, std::size_t count, void* context) {
    static_cast<Collected*>(context)->body.append(static_cast<const char*>(data), count);
}

void collect_done(std::int32_t id, void* data, void* context) {
    auto* c = static_cast<Collected*>(context);
    ++c->done;
    c->done_id = id;
    c->done_data = data;
}

// A client set up for the loopback servers, which speak plain HTTP.
struct LoopbackClient {
    LoopbackClient() {
        EXPECT_TRUE(http.Init());
        http.SetHttpsOnly(false);
        http.data_callback = collect_data;
        http.data_context = &got;
        http.request_done_callback = collect_done;
        http.request_done_context = &got;
        http.upload_done_callback = collect_done;
        http.upload_done_context = &got;
    }
    CQB_InternetHttp_Curl http;
    Collected got;
};

TEST(InternetHttp, GetReadsBodyAndContentLength) {
    const std::string body(42, 'x');
    LoopbackHttpServer server([&](const HttpTestRequest&) {
        return LoopbackHttpServer::answer(
            200, body, "Content-Disposition: attachment; filename=\"a b.txt\"\r\n");
    });
    LoopbackClient c;
    int tag = 0;
    ASSERT_TRUE(c.http.SetUrl(server.url().c_str(), "files/1"));
    ASSERT_TRUE(c.http.SetMethod(CQB_InternetHttp::kMethodGet));
    ASSERT_TRUE(c.http.Start(7, CQB_InternetHttp::kCaptureHeaders, &tag));
    EXPECT_EQ(c.got.body, body);
    EXPECT_EQ(c.got.done, 1);
    EXPECT_EQ(c.got.done_id, 7);
    EXPECT_EQ(c.got.done_data, &tag);
    EXPECT_EQ(c.http.GetLastStatus(), 200);
    std::uint32_t length = 0;
    EXPECT_TRUE(c.http.response_headers.GetContentLength(length));
    EXPECT_EQ(length, 42u);
    CQB_WString name;
    EXPECT_TRUE(c.http.response_headers.GetContentDispositionFilename(name));
    EXPECT_EQ(name.ToStdWString(), L"a b.txt");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/files/1");
}

TEST(InternetHttp, PostDataIsSentAsGivenOrFullyEscaped) {
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "ok"); });
    struct Case {
        const char* text;
        std::uint32_t mode;
        const char* sent;
    };
    const Case cases[] = {
        {"a=b c+d", 0, "a=b c+d"},
        {"a=b c+d", 1, "a=b%20c%2Bd"},
        {"user=j%40x&pass=p=q;r\xC3\xA9", 1, "user=j%2540x&pass=p%3Dq%3Br%C3%A9"},
        {"note=50/50 #1", 1, "note=50%2F50%20%231"},
    };
    for (const Case& k : cases) {
        LoopbackClient c;
        ASSERT_TRUE(c.http.SetUrl(server.url("/login").c_str(), nullptr));
        ASSERT_TRUE(c.http.SetPostData(k.text, k.mode));
        EXPECT_TRUE(c.http.Start(1, 0, nullptr));
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].body, cases[i].sent);
    }
}

TEST(InternetHttp, FormBodyEncoding) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a=1&b=2", "a=1&b=2"},
        {"k=~-._", "k=~-._"},
        {"k=a b&k2=", "k=a%20b&k2="},
        {"x y=1", "x%20y=1"},
        {"k=\n\t", "k=%0A%09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::core::encode_form_body(c.in), c.out) << c.in;
    }
}

TEST(InternetHttp, PlainHttpIsRefusedByDefault) {
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "secret"); });
    CQB_InternetHttp_Curl http;
    ASSERT_TRUE(http.Init());
    ASSERT_TRUE(http.SetUrl(server.url().c_str(), nullptr));
    EXPECT_FALSE(http.Perform());
    EXPECT_EQ(http.GetLastResult(), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(server.requests().empty());
}

TEST(InternetHttp, RedirectToPlainHttpIsNotFollowedWhenHttpsOnly) {
    LoopbackHttpServer target(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "moved"); });
    LoopbackHttpServer origin([&](const HttpTestRequest&) {
        return LoopbackHttpServer::answer(302, "", "Location: " + target.url("/x") + "\r\n");
    });
    LoopbackClient c;
    // Another port is another origin: allowed by name.
    c.http.SetRedirectOrigins({tarnix::core::HttpOrigin(target.url())});
    ASSERT_TRUE(c.http.SetUrl(origin.url().c_str(), nullptr));
    EXPECT_TRUE(c.http.Perform());
    EXPECT_EQ(c.got.body, "moved");
    // The same redirect from a client limited to HTTPS is refused.
    c.http.SetHttpsOnly(true);
    EXPECT_FALSE(c.http.Perform());
    EXPECT_EQ(target.requests().size(), 1u);
}

using SelfSignedHttpsServer = tarnix::test::TlsTestServer;

TEST(InternetHttp, SelfSignedCertificateIsRefused) {
    SelfSignedHttpsServer server;
    ASSERT_TRUE(server.ok());
    for (bool https_only : {true, false}) {
        LoopbackClient c;
        c.http.SetHttpsOnly(https_only);
        ASSERT_TRUE(c.http.SetUrl(server.url().c_str(), nullptr));
        EXPECT_TRUE(c.http.Start(1, 0, nullptr));
        EXPECT_EQ(c.http.GetLastResult(), CURLE_PEER_FAILED_VERIFICATION);
        EXPECT_EQ(c.got.body, "");
        EXPECT_EQ(c.got.done, 1);
    }
}

// The part of a multipart body named `name`, without its part headers.
std::string part_named(const std::string& body, const std::string& name) {
    const std::string marker = "name=\"" + name + "\"";
    const std::size_t at = body.find(marker);
    if (at == std::string::npos) {
        return "<missing>";
    }
    const std::size_t start = body.find("\r\n\r\n", at) + 4;
    const std::size_t end = body.find("\r\n--", start);
    return body.substr(start, end - start);
}

TEST(InternetHttp, MultipartUploadArrivesWhole) {
    tarnix::test::TempFolder folder;
    std::string file_bytes;
    for (int i = 0; i < 70000; ++i) {
        file_bytes.push_back(static_cast<char>(i * 7));
    }
    folder.write("cut.svg", file_bytes);
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "stored"); });
    LoopbackClient c;
    ASSERT_TRUE(c.http.SetUrl(server.url("/upload").c_str(), nullptr));
    const struct {
        const wchar_t* name;
        const wchar_t* value;
        std::int32_t kind;
    } fields[] = {
        {L"title", L"Fl\u00FCgel & Co", 0},
        {L"empty", L"", 0},
        {L"file", nullptr, CQB_HttpFormField::kFile},
    };
    const std::wstring file_path = folder.wat("cut.svg");
    for (const auto& f : fields) {
        auto field = std::make_unique<CQB_HttpFormField>();
        field->name.Set(f.name);
        field->value.Set(f.kind == CQB_HttpFormField::kFile ? file_path.c_str() : f.value);
        field->kind = f.kind;
        c.http.form_fields.push_back(std::move(field));
    }
    EXPECT_TRUE(c.http.StartUpload(3, 0, nullptr));
    EXPECT_EQ(c.got.done, 1);
    EXPECT_EQ(c.got.body, "stored");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto requests = server.requests();
    const HttpTestRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("Expect"), "");
    EXPECT_NE(r.header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_EQ(part_named(r.body, "title"), "Fl\xC3\xBCgel & Co");
    EXPECT_EQ(part_named(r.body, "empty"), "");
    EXPECT_EQ(part_named(r.body, "file"), file_bytes);
    EXPECT_NE(r.body.find("filename=\"cut.svg\""), std::string::npos);
    FormFieldVectorClear(c.http.form_fields);
    EXPECT_TRUE(c.http.form_fields.empty());
}

TEST(InternetHttp, FailedUploadIsReportedAsFailed) {
    LoopbackHttpServer refusing(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(500, "broken"); });
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/",
        refusing.url("/upload"),
    };
    for (const std::string& url : urls) {
        for (bool now : {false, true}) {
            LoopbackClient c;
            auto field = std::make_unique<CQB_HttpFormField>();
            field->name.Set(L"a");
            field->value.Set(L"b");
            c.http.form_fields.push_back(std::move(field));
            ASSERT_TRUE(c.http.SetUrl(url.c_str(), nullptr));
            if (now) {
                EXPECT_FALSE(c.http.UploadNow()) << url;
                EXPECT_EQ(c.got.done, 0);
            } else {
                EXPECT_FALSE(c.http.PerformUpload()) << url;
                // The owner still learns that the upload ended.
                EXPECT_EQ(c.got.done, 1);
            }
        }
    }
}

TEST(InternetHttp, MissingUploadFileFails) {
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "ok"); });
    LoopbackClient c;
    auto field = std::make_unique<CQB_HttpFormField>();
    field->name.Set(L"file");
    field->value.Set(L"/nonexistent/tarnix/upload.bin");
    field->kind = CQB_HttpFormField::kFile;
    c.http.form_fields.push_back(std::move(field));
    ASSERT_TRUE(c.http.SetUrl(server.url().c_str(), nullptr));
    EXPECT_FALSE(c.http.UploadNow());
}

TEST(InternetHttp, ThreadedRequestIsJoinedBeforeTheClientGoes) {
    LoopbackHttpServer server([](const HttpTestRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return LoopbackHttpServer::answer(200, "late");
    });
    Collected got;
    {
        CQB_InternetHttp_Curl http;
        ASSERT_TRUE(http.Init());
        http.SetHttpsOnly(false);
        http.data_callback = collect_data;
        http.data_context = &got;
        http.request_done_callback = collect_done;
        http.request_done_context = &got;
        ASSERT_TRUE(http.SetUrl(server.url().c_str(), nullptr));
        EXPECT_TRUE(http.Start(9, CQB_InternetHttp::kRunOnThread, nullptr));
    }
    EXPECT_EQ(got.done, 1);
    EXPECT_EQ(got.body, "late");
}

struct CancelOnProgress {
    CQB_InternetHttp* http = nullptr;
    int reports = 0;
};

TEST(InternetHttp, CancelEndsTheTransferAtTheNextProgressReport) {
    const std::string big(4 * 1024 * 1024, 'z');
    LoopbackHttpServer server(
        [&](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, big); });
    LoopbackClient c;
    CancelOnProgress cancel{&c.http, 0};
    c.http.progress_context = &cancel;
    c.http.progress_callback = [](double, double downloaded, double, double, void* context) {
        auto* k = static_cast<CancelOnProgress*>(context);
        ++k->reports;
        if (downloaded > 0) {
            k->http->Cancel();
        }
    };
    ASSERT_TRUE(c.http.SetUrl(server.url().c_str(), nullptr));
    c.http.request_flags = CQB_InternetHttp::kReportProgress;
    EXPECT_FALSE(c.http.Perform());
    EXPECT_EQ(c.http.GetLastResult(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_LT(c.got.body.size(), big.size());
    EXPECT_GT(cancel.reports, 0);
    // The next request starts with the flag cleared.
    c.http.progress_callback = nullptr;
    c.got.body.clear();
    EXPECT_TRUE(c.http.Start(2, CQB_InternetHttp::kReportProgress, nullptr));
    EXPECT_EQ(c.http.GetLastResult(), CURLE_OK);
    EXPECT_EQ(c.got.body.size(), big.size());
}

TEST(InternetHttp, TimeOutEndsASilentServer) {
    LoopbackHttpServer server([](const HttpTestRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1800));
        return LoopbackHttpServer::answer(200, "too late");
    });
    LoopbackClient c;
    c.http.timeout_seconds = 1;
    ASSERT_TRUE(c.http.SetUrl(server.url().c_str(), nullptr));
    c.http.request_flags = 0;
    EXPECT_FALSE(c.http.Perform());
    EXPECT_EQ(c.http.GetLastResult(), CURLE_OPERATION_TIMEDOUT);
}

TEST(InternetHttp, FailedRequestIsLogged) {
    tarnix::test::TempFolder folder;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(folder.wat("http.log"))));
    LoopbackClient c;
    c.http.log = &log;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/";
    ASSERT_TRUE(c.http.SetUrl(url.c_str(), nullptr));
    EXPECT_FALSE(c.http.Perform());
    EXPECT_EQ(c.got.done, 1);
    const std::string text = folder.read("http.log");
    EXPECT_EQ(text.rfind("CURL Err: 7\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
}

// Under AddressSanitizer: nothing of the client is read once its done callback deleted it.
TEST(InternetHttp, DoneCallbackMayDeleteTheClientOfAFailedRequest) {
    tarnix::test::TempFolder folder;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(folder.wat("http.log"))));
    auto* http = new CQB_InternetHttp_Curl;
    ASSERT_TRUE(http->Init());
    http->SetHttpsOnly(false);
    http->log = &log;
    int done = 0;
    http->request_done_context = &done;
    http->request_done_callback = [](std::int32_t, void* data, void* context) {
        ++*static_cast<int*>(context);
        delete static_cast<CQB_InternetHttp_Curl*>(data);
    };
    const std::string url =
        "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/";
    ASSERT_TRUE(http->SetUrl(url.c_str(), nullptr));
    http->request_data = http;
    http->request_flags = 0;
    EXPECT_FALSE(http->Perform());
    EXPECT_EQ(done, 1);
    const std::string text = folder.read("http.log");
    EXPECT_EQ(text.rfind("CURL Err: 7\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
}

TEST(InternetHttp, OperationsWithoutAHandle) {
    CQB_InternetHttp_Curl http;
    EXPECT_EQ(http.GetHandle(), nullptr);
    EXPECT_FALSE(http.SetUrl("https://127.0.0.1/", nullptr));
    EXPECT_FALSE(http.SetMethod(CQB_InternetHttp::kMethodGet));
    EXPECT_FALSE(http.Cancel());
    EXPECT_FALSE(http.Perform());
    CQB_InternetHttp base;
    EXPECT_TRUE(base.Init());
    EXPECT_FALSE(base.Perform());
}

}  // namespace

namespace {

using HttpsLimitsScope = tarnix::test::HttpsTestLimits;

// A client of the HTTPS test servers.
struct HttpsClient {
    HttpsClient() {
        EXPECT_TRUE(http.Init());
        http.data_callback = collect_data;
        http.data_context = &got;
        http.request_done_callback = collect_done;
        http.request_done_context = &got;
    }
    CQB_InternetHttp_Curl http;
    Collected got;
};

}  // namespace

TEST(InternetHttpRedirects, ARequestWithABodyFollowsNoRedirectAndSendsNothingOnward) {
    tarnix::test::TlsTestServer elsewhere(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "taken"); });
    tarnix::test::TlsTestServer server([&](const HttpTestRequest& request) {
        return LoopbackHttpServer::answer(
            307, "", "Location: " + elsewhere.url("/login", "localhost") + "\r\n");
    });
    ASSERT_TRUE(server.ok() && elsewhere.ok());
    HttpsLimitsScope limits({&server, &elsewhere});
    for (const char* target : {"/login", "/same-host"}) {
        SCOPED_TRACE(target);
        HttpsClient c;
        // Even the request's own origin, and one on the allow list, get no body re-sent.
        c.http.SetRedirectOrigins({tarnix::core::HttpOrigin(elsewhere.url("/", "localhost"))});
        ASSERT_TRUE(c.http.SetUrl(server.url(target).c_str(), nullptr));
        ASSERT_TRUE(c.http.SetPostData("v1=secret-password", 0));
        EXPECT_FALSE(c.http.Perform());
        EXPECT_EQ(c.http.GetLastStatus(), 307);
        EXPECT_EQ(c.http.GetLastFailure(), CQB_InternetHttp_Curl::kRedirectRefused);
        EXPECT_EQ(c.got.body, "");
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].body, "v1=secret-password");
}

TEST(InternetHttpRedirects, AGetFollowsItsOwnOriginAndTheAllowListOnly) {
    tarnix::test::TlsTestServer elsewhere(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "elsewhere"); });
    tarnix::test::TlsTestServer server([&](const HttpTestRequest& request) {
        const std::string& t = request.target;
        if (t == "/here") {
            return LoopbackHttpServer::answer(302, "redirect body", "Location: /final\r\n");
        }
        if (t == "/away") {
            return LoopbackHttpServer::answer(
                302, "", "Location: " + elsewhere.url("/file", "localhost") + "\r\n");
        }
        if (t.rfind("/loop", 0) == 0) {
            const int n = std::atoi(t.c_str() + 5);
            return LoopbackHttpServer::answer(
                302, "", "Location: /loop" + std::to_string(n + 1) + "\r\n");
        }
        return LoopbackHttpServer::answer(200, "final");
    });
    ASSERT_TRUE(server.ok() && elsewhere.ok());
    HttpsLimitsScope limits({&server, &elsewhere});
    struct Case {
        const char* target;
        bool allow_elsewhere;
        bool ok;
        const char* body;
    };
    const Case cases[] = {
        {"/here", false, true, "final"},
        {"/away", false, false, ""},
        {"/away", true, true, "elsewhere"},
        {"/loop0", false, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.target) + (test.allow_elsewhere ? " allowed" : ""));
        const std::size_t before = elsewhere.requests().size();
        HttpsClient c;
        if (test.allow_elsewhere) {
            c.http.SetRedirectOrigins(
                {tarnix::core::HttpOrigin(elsewhere.url("/", "localhost"))});
        }
        ASSERT_TRUE(c.http.SetUrl(server.url(test.target).c_str(), nullptr));
        EXPECT_EQ(c.http.Perform(), test.ok) << c.http.GetLastResult() << c.http.GetErrorText();
        EXPECT_EQ(c.got.body, test.body);
        EXPECT_EQ(c.http.GetLastFailure(), test.ok ? CQB_InternetHttp_Curl::kNoFailure
                                                    : CQB_InternetHttp_Curl::kRedirectRefused);
        EXPECT_EQ(elsewhere.requests().size(), before + (test.allow_elsewhere ? 1 : 0));
    }
    // The first request and at most five redirects of the loop.
    std::size_t loops = 0;
    for (const HttpTestRequest& request : server.requests()) {
        loops += request.target.rfind("/loop", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(loops, 1u + CQB_InternetHttp_Curl::kMaxRedirects);
}

TEST(InternetHttpLimits, StalledOversizedAndOverlongAnswersEndWithTheirReason) {
    const std::string chunked_head =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    std::string chunked = chunked_head;
    for (int i = 0; i < 8; ++i) {
        chunked += "1000\r\n" + std::string(0x1000, 'z') + "\r\n";
    }
    chunked += "0\r\n\r\n";
    tarnix::test::TlsTestServer server([&](const HttpTestRequest& request) {
        if (request.target == "/stall") {
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst bytes");
        }
        if (request.target == "/huge") {
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 53687091200\r\n\r\nxx");
        }
        if (request.target == "/chunked") {
            return chunked;
        }
        return LoopbackHttpServer::answer(200, "small");
    });
    ASSERT_TRUE(server.ok());
    server.stall_after("/stall");
    server.stall_after("/huge");
    HttpsLimitsScope limits({&server}, 16 * 1024);
    struct Case {
        const char* target;
        CQB_InternetHttp_Curl::Failure failure;
    };
    const Case cases[] = {
        {"/stall", CQB_InternetHttp_Curl::kStalled},
        {"/huge", CQB_InternetHttp_Curl::kTooLarge},
        {"/chunked", CQB_InternetHttp_Curl::kTooLarge},
        {"/small", CQB_InternetHttp_Curl::kNoFailure},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        HttpsClient c;
        ASSERT_TRUE(c.http.SetUrl(server.url(test.target).c_str(), nullptr));
        EXPECT_EQ(c.http.Perform(), test.failure == CQB_InternetHttp_Curl::kNoFailure);
        EXPECT_EQ(c.http.GetLastFailure(), test.failure) << c.http.GetErrorText();
        EXPECT_LE(c.got.body.size(), 16u * 1024u);
    }
}

TEST(InternetHttpLimits, OriginsOfAddresses) {
    struct Case {
        const char* address;
        const char* base;
        const char* origin;
    };
    const Case cases[] = {
        {"https://Store.Example.com/a?b", "", "https://store.example.com:443"},
        {"http://127.0.0.1:8080", "", "http://127.0.0.1:8080"},
        {"/elsewhere", "https://a.example:444/x/y", "https://a.example:444"},
        {"//b.example/z", "https://a.example/x", "https://b.example:443"},
        {"ftp://a.example/", "", ""},
        {"file:///etc/passwd", "", ""},
        {"not a url", "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(tarnix::core::HttpOrigin(test.address, test.base), test.origin);
    }
    EXPECT_EQ(tarnix::core::HttpHost("https://Store.Example.com:8443/a"), "store.example.com");
    EXPECT_EQ(tarnix::core::HttpHost("file:///tmp/a.html"), "");
    EXPECT_EQ(tarnix::core::FileUrlPath("file:///tmp/my%20pages/a.html"), "/tmp/my pages/a.html");
    EXPECT_EQ(tarnix::core::FileUrlPath("https://a.example/x"), "");
}

// The TLS handshake is part of the connection: a server that never answers it is one that
// never connected.
TEST(InternetHttpLimits, AServerThatNeverAnswersTheHandshakeEndsAtTheConnectTimeOut) {
    tarnix::test::SilentLoopbackListener silent;
    ASSERT_NO_FATAL_FAILURE(silent.open());
    // Only for a certificate to trust: the silent listener never gets to show one.
    tarnix::test::TlsTestServer trusted([](const HttpTestRequest&) { return std::string(); });
    HttpsLimitsScope limits({&trusted});
    HttpsClient c;
    const std::string address = "https://127.0.0.1:" + std::to_string(silent.port()) + "/";
    ASSERT_TRUE(c.http.SetUrl(address.c_str(), nullptr));
    EXPECT_FALSE(c.http.Perform());
    EXPECT_EQ(c.http.GetLastResult(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(c.http.GetLastFailure(), CQB_InternetHttp_Curl::kConnectTimedOut);
}

// The rate floor ends a body that trickles in, however long it is, but not a slow working one;
// a small reply has a deadline of its own beside it.
TEST(InternetHttpLimits, ARateFloorAndADeadlineEndTricklingAnswersButNotWorkingOnes) {
    LoopbackHttpServer server([](const HttpTestRequest& request) {
        const std::size_t size = request.target == "/drip" ? 100000 : 8 * 1024;
        return LoopbackHttpServer::answer(200, std::string(size, 'd'));
    });
    // Two bytes a second; a kilobyte every tenth of a second; ten bytes a second.
    server.drip("/drip", 2, std::chrono::milliseconds(1000));
    server.drip("/steady", 1024, std::chrono::milliseconds(100));
    server.drip("/reply", 2, std::chrono::milliseconds(200));
    struct Case {
        const char* target;
        std::uint32_t flags;
        long floor;
        CQB_InternetHttp_Curl::Failure failure;
    };
    const Case cases[] = {
        {"/drip", 0, 1024, CQB_InternetHttp_Curl::kTooSlow},
        {"/steady", 0, 1024, CQB_InternetHttp_Curl::kNoFailure},
        // No floor: only the deadline ends it.
        {"/reply", CQB_InternetHttp::kSmallReply, 0, CQB_InternetHttp_Curl::kDeadlinePassed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        tarnix::core::HttpTransferLimits limits;
        limits.min_bytes_per_second = test.floor;
        limits.slow_seconds = 1;
        limits.request_deadline_seconds = 2;
        tarnix::core::SetHttpTransferLimits(limits);
        LoopbackClient c;
        ASSERT_TRUE(c.http.SetUrl(server.url(test.target).c_str(), nullptr));
        ASSERT_TRUE(c.http.SetMethod(CQB_InternetHttp::kMethodGet));
        ASSERT_TRUE(c.http.Start(1, test.flags, nullptr));
        EXPECT_EQ(c.http.GetLastFailure(), test.failure) << c.http.GetErrorText();
        EXPECT_EQ(c.got.body.size() == 8 * 1024, test.failure == CQB_InternetHttp_Curl::kNoFailure);
        tarnix::core::SetHttpTransferLimits({});
    }
}
