// Tests of the one-shot request and of percent encoding, against a server on 127.0.0.1.
#include "core/net/http_request.h"

#include "core/net/url_encoding.h"
#include "platform/net/sockets.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/tls_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using tarnix::test::HttpTestRequest;
using tarnix::test::LoopbackHttpServer;

CQB_WString wide(const std::string& text) {
    return CQB_WString(text.c_str());
}

TEST(PercentEncodeText, EncodesUtf8BytesOutsideTheUnreservedSet) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    const Case cases[] = {
        {L"", L""},
        {L"abcXYZ019", L"abcXYZ019"},
        {L"a b", L"a%20b"},
        {L"-._~", L"-._~"},
        {L"a&b=c/d?e#f+g%", L"a%26b%3Dc%2Fd%3Fe%23f%2Bg%25"},
        {L"\u00E9", L"%C3%A9"},
        {L"\u20AC5", L"%E2%82%AC5"},
        {L"\U0001F600", L"%F0%9F%98%80"},
        {L"\n", L"%0A"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<wchar_t[]> encoded = PercentEncodeText(c.in);
        ASSERT_NE(encoded, nullptr);
        EXPECT_STREQ(encoded.get(), c.out) << c.in;
    }
    EXPECT_EQ(PercentEncodeText(nullptr), nullptr);
}

TEST(HttpRequest, GetOfALargeAnswerAppendsEveryBlockInOrder) {
    std::string big;
    for (int i = 0; i < 1500000; ++i) {
        big.push_back(static_cast<char>('a' + (i * 31 + i / 4096) % 26));
    }
    LoopbackHttpServer server(
        [&](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, big); });
    CQB_HttpRequest request(wide(server.url("/big?x=1")));
    ASSERT_TRUE(request.Get());
    ASSERT_EQ(request.ResponseSize(), big.size());
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(request.Response()), request.ResponseSize()),
        big);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/big?x=1");
    EXPECT_EQ(requests[0].header("User-Agent"), "InetURL/1.0");
    EXPECT_EQ(requests[0].header("Cache-Control"), "no-cache");
}

TEST(HttpRequest, AppendGrowsByTheBlockSlack) {
    CQB_HttpRequest request(wide("http://127.0.0.1/"));
    ASSERT_TRUE(request.AppendResponse("0123456789", 10));
    EXPECT_EQ(request.ResponseCapacity(), 10u + CQB_HttpRequest::kBlockBytes);
    ASSERT_TRUE(request.AppendResponse("ab", 2));
    EXPECT_EQ(request.ResponseCapacity(), 10u + CQB_HttpRequest::kBlockBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.Response()), 12), "0123456789ab");
    request.Clear();
    EXPECT_EQ(request.ResponseSize(), 0u);
    EXPECT_EQ(request.ResponseCapacity(), 0u);
}

TEST(HttpRequest, SendPostsBodyAndHeadersToThePath) {
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "{\"ok\":1}"); });
    struct Case {
        std::string path;
        std::string target;
    };
    const Case cases[] = {{"/api/check", "/api/check"}, {"", "/"}};
    for (const Case& c : cases) {
        CQB_HttpRequest request(wide(server.url(c.path)));
        request.method = CQB_HttpRequest::kMethodPost;
        request.SetBody("v=2", 3);
        request.AddHeader(wide("Content-Type"), wide("application/x-www-form-urlencoded"));
        request.AddHeader(wide("X-Edition"), wide("7"));
        ASSERT_TRUE(request.Send()) << c.path;
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(request.Response()), request.ResponseSize()),
            "{\"ok\":1}");
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].target, cases[i].target);
        EXPECT_EQ(requests[i].body, "v=2");
        EXPECT_EQ(requests[i].header("X-Edition"), "7");
        EXPECT_EQ(requests[i].header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST(HttpRequest, HttpsUrlNeverGoesOutAsPlainHttp) {
    LoopbackHttpServer server(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "plain"); });
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/account";
    CQB_HttpRequest request(wide(url));
    request.SetBody("secret=1", 8);
    EXPECT_FALSE(request.Send());
    EXPECT_EQ(request.ResponseSize(), 0u);
    // The server saw a TLS greeting, never the body in clear.
    for (const HttpTestRequest& r : server.requests()) {
        EXPECT_NE(r.method, "POST");
        EXPECT_EQ(r.raw.find("secret=1"), std::string::npos);
    }
}

TEST(HttpRequest, FailuresGiveFalse) {
    LoopbackHttpServer empty(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(204, ""); });
    const std::string urls[] = {
        empty.url("/nothing"),
        "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/",
        "file:///etc/hostname",
    };
    for (const std::string& url : urls) {
        CQB_HttpRequest get(wide(url));
        EXPECT_FALSE(get.Get()) << url;
        CQB_HttpRequest post(wide(url));
        EXPECT_FALSE(post.Send()) << url;
    }
}

TEST(HttpRequest, SilentPeerEndsWithinTheTimeOut) {
    EXPECT_EQ(CQB_HttpRequest(wide("http://127.0.0.1/")).ConnectTimeout(),
              CQB_HttpRequest::kDefaultConnectTimeoutMs);
    EXPECT_EQ(CQB_HttpRequest(wide("http://127.0.0.1/")).LowSpeedTimeout(),
              CQB_HttpRequest::kDefaultLowSpeedSeconds);
    // The kernel completes the connection; nobody ever answers on it.
    int error = 0;
    int silent = tarnix::platform::open_tcp_listener("127.0.0.1", 0, 4, error);
    ASSERT_GE(silent, 0);
    const std::string url =
        "http://127.0.0.1:" + std::to_string(tarnix::platform::local_port(silent)) + "/update";
    for (const bool post : {false, true}) {
        CQB_HttpRequest request(wide(url));
        request.SetLowSpeedTimeout(1);
        EXPECT_EQ(request.LowSpeedTimeout(), 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(post ? request.Send() : request.Get());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    tarnix::platform::close_socket(silent);
}

TEST(HttpRequest, HttpsRequestFollowsOnlyHttpsRedirects) {
    LoopbackHttpServer plain(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, "in clear"); });
    tarnix::test::TlsTestServer secure(tarnix::test::TlsTestServer::kFiles);
    ASSERT_TRUE(secure.ok());
    secure.serve("page", "HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nsecure");
    secure.serve("to-https", "HTTP/1.0 302 Found\r\nLocation: " + secure.url("/page") +
                                 "\r\nContent-Length: 0\r\n\r\n");
    secure.serve("to-http", "HTTP/1.0 302 Found\r\nLocation: " + plain.url("/leak") +
                                "\r\nContent-Length: 0\r\n\r\n");

    CQB_HttpRequest to_https(wide(secure.url("/to-https")));
    to_https.SetCertificateFile(secure.certificate());
    ASSERT_TRUE(to_https.Get());
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(to_https.Response()), to_https.ResponseSize()),
        "secure");

    CQB_HttpRequest to_http(wide(secure.url("/to-http")));
    to_http.SetCertificateFile(secure.certificate());
    EXPECT_FALSE(to_http.Get());
    EXPECT_TRUE(plain.requests().empty()) << "the redirect in clear is not followed";

    // A plain request may still be sent on to https.
    LoopbackHttpServer origin([&](const HttpTestRequest&) {
        return LoopbackHttpServer::answer(302, "", "Location: " + plain.url("/here") + "\r\n");
    });
    CQB_HttpRequest plain_to_plain(wide(origin.url("/")));
    EXPECT_TRUE(plain_to_plain.Get());
    EXPECT_EQ(plain.requests().size(), 1u);
}

}  // namespace
