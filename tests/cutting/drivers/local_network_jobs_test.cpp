// Tests of the companion-app jobs: framing, cut sessions, pairing, the app server with loopback
// clients, and the sending transport.
#include "cutting/drivers/local_network_jobs.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/net/local_network_server.h"
#include "core/security/digests.h"
#include "core/streams/base64.h"
#include "cutting/links/generic_local_network.h"
#include "cutting/links/local_network_services.h"
#include "platform/net/dns_sd.h"
#include "platform/net/event_loop.h"
#include "platform/net/sockets.h"
#include "tests/support/cut_rig.h"

namespace {

namespace cut = tarnix::cutting;
namespace net = tarnix::platform;
using tarnix::test::CutRig;
using tarnix::test::TestCutter;

std::string base64(const std::string& bytes) {
    CQB_Base64Buffer b;
    b.Encode(bytes.data(), bytes.size());
    return std::string(reinterpret_cast<const char*>(b.Data()), b.Size());
}

std::string frame(const std::string& name, const std::string& payload) {
    return "cmd:" + name + ";" + std::to_string(payload.size()) + ";" + payload;
}

// A session as the sending transport writes it.
std::string session(const std::string& company, const std::string& model,
                    const std::vector<std::string>& chunks, bool data_first = false) {
    std::string data;
    for (const auto& c : chunks) {
        data += "<data c=\"" + base64(c) + "\" />\n";
    }
    std::string text = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<vemo_cut_session>\n";
    if (data_first) {
        text += data;
    }
    text += "<cutter company=\"" + company + "\" model=\"" + model + "\" >\n</cutter>\n";
    if (!data_first) {
        text += data;
    }
    return text + "</vemo_cut_session>\n</xml>\n";
}

std::string auth_payload(std::int32_t code, const CQB_WString& shared) {
    CQB_VemoLocalNetworkCommand_Auth auth;
    EXPECT_TRUE(auth.MakeAnswer(shared, code));
    return auth.codeText + auth.answerText;
}

// What a receiver handed over.
struct Collected {
    std::vector<std::int32_t> kinds;
    std::vector<std::unique_ptr<CQB_VemoLocalNetworkCommand>> commands;
    void attach(CQB_VemoLocalNetworkReceiver& receiver) {
        receiver.command_callback = [this](std::int32_t kind,
                                           std::unique_ptr<CQB_VemoLocalNetworkCommand> c) {
            kinds.push_back(kind);
            commands.push_back(std::move(c));
            return true;
        };
    }
};

// ---- framing

TEST(LocalNetworkReceiver, FrameSplitInsideNameLengthAndPayloadIsHandedOverAtItsLastByte) {
    const std::string payload = "0123456789abcdefghij";
    const std::string all = frame("status", "") + frame("auth", payload);
    // Cut inside "auth", inside "20" and inside the payload.
    const std::size_t cuts[] = {19, 23, 30, all.size() - 1, all.size()};
    CQB_VemoLocalNetworkReceiver receiver;
    Collected got;
    got.attach(receiver);
    std::size_t from = 0;
    for (std::size_t cut_at : cuts) {
        EXPECT_TRUE(got.kinds.empty()) << cut_at;
        ASSERT_TRUE(receiver.Feed(all.data() + from, cut_at - from));
        from = cut_at;
    }
    ASSERT_EQ(got.kinds, std::vector<std::int32_t>{CQB_VemoLocalNetworkCommand::kAuth});
    auto* auth = static_cast<CQB_VemoLocalNetworkCommand_Auth*>(got.commands[0].get());
    EXPECT_EQ(auth->codeText, "0123");
    EXPECT_EQ(auth->answerText, "456789abcdefghij");
}

TEST(LocalNetworkReceiver, ByteByByteFeedingGivesTheSameCommands) {
    const std::string all = frame("auth", "1234ABCDEFGH") + frame("auth", "5678ABCDEFGH");
    CQB_VemoLocalNetworkReceiver receiver;
    Collected got;
    got.attach(receiver);
    for (char c : all) {
        ASSERT_TRUE(receiver.Feed(&c, 1));
    }
    ASSERT_EQ(got.commands.size(), 2u);
    EXPECT_EQ(static_cast<CQB_VemoLocalNetworkCommand_Auth&>(*got.commands[1]).codeText, "5678");
}

TEST(LocalNetworkReceiver, PayloadThatBeginsWithTheFramePrefixIsPayload) {
    CQB_VemoLocalNetworkReceiver receiver;
    Collected got;
    got.attach(receiver);
    const std::string head = "cmd:auth;16;";
    const std::string payload = "cmd:auth;5;12345";
    ASSERT_TRUE(receiver.Feed(head.data(), head.size()));
    ASSERT_TRUE(receiver.Feed(payload.data(), payload.size()));
    ASSERT_EQ(got.commands.size(), 1u);
    EXPECT_EQ(static_cast<CQB_VemoLocalNetworkCommand_Auth&>(*got.commands[0]).codeText, "cmd:");
}

TEST(LocalNetworkReceiver, UnknownFrameIsSkippedAndTheNextOneParsed) {
    CQB_VemoLocalNetworkReceiver receiver;
    Collected got;
    got.attach(receiver);
    const std::string all = frame("status", "abc") + frame("auth", "1234ABCDEFGH");
    ASSERT_TRUE(receiver.Feed(all.data(), all.size()));
    EXPECT_EQ(got.kinds, std::vector<std::int32_t>{CQB_VemoLocalNetworkCommand::kAuth});
}

TEST(LocalNetworkReceiver, BrokenFramesCloseTheConnectionAndPassNothingOn) {
    struct Case {
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"cmd:" + std::string(36, 'a') + ";1;x", "name of 36 bytes"},
        {"cmd:auth;1234567890;", "length of 10 digits"},
        {"cmd:cutjob;" + std::to_string(cut::kMaxCutJobPayloadBytes + 1) + ";", "64 MiB + 1"},
        {"cmd:auth;1025;", "auth over 1 KiB"},
        {"cmd:status;" + std::to_string(cut::kMaxCutJobPayloadBytes + 1) + ";", "unknown too long"},
        {"cmd:auth;1x;", "length not digits"},
        {"cmd:auth;;", "length empty"},
        {"cmx:auth;1;a", "bad prefix"},
        {frame("auth", "1234ABCDEFGH") + "junk", "bytes after a frame"},
        {"cmd:au th;1;a", "space in name"},
    };
    for (const Case& c : cases) {
        CQB_VemoLocalNetworkReceiver receiver;
        Collected got;
        got.attach(receiver);
        EXPECT_FALSE(receiver.Feed(c.bytes.data(), c.bytes.size())) << c.why;
        EXPECT_TRUE(receiver.Failed()) << c.why;
        // A failed stream stays failed.
        EXPECT_FALSE(receiver.Feed("cmd:", 4)) << c.why;
        const std::size_t expected = std::string(c.why) == "bytes after a frame" ? 1u : 0u;
        EXPECT_EQ(got.commands.size(), expected) << c.why;
    }
}

TEST(LocalNetworkReceiver, NameOf35BytesAndLengthOf9DigitsAreAccepted) {
    CQB_VemoLocalNetworkReceiver receiver;
    const std::string head = "cmd:" + std::string(35, 'a') + ";000000003;abc";
    EXPECT_TRUE(receiver.Feed(head.data(), head.size()));
}

TEST(LocalNetworkReceiver, BufferGrowsGeometricallyUpToTheAnnouncedLength) {
    CQB_VemoLocalNetworkReceiver receiver;
    const std::uint32_t length = 1000000;
    std::string head = "cmd:cutjob;" + std::to_string(length) + ";";
    ASSERT_TRUE(receiver.Feed(head.data(), head.size()));
    const std::string chunk(1460, 'x');
    std::size_t fed = 0;
    std::size_t growths = 0;
    std::size_t capacity = receiver.BufferCapacity();
    while (fed + chunk.size() < length) {
        ASSERT_TRUE(receiver.Feed(chunk.data(), chunk.size()));
        fed += chunk.size();
        if (receiver.BufferCapacity() != capacity) {
            ++growths;
            capacity = receiver.BufferCapacity();
        }
    }
    EXPECT_LE(capacity, length);
    EXPECT_LT(growths, 14u);
}

// ---- cut session and pairing answer

struct MakerRegistry {
    MakerRegistry() {
        CQB_VemoCutterRegistry* makers = FindCutterRegistry(cut::kCutterCatalogId);
        if (makers == nullptr) {
            makers = CreateCutterRegistry(cut::kCutterCatalogId);
        }
        makers->AddCutter(&maker);
    }
    ~MakerRegistry() { DeleteCutterRegistries(); }
    TestCutter maker{8, L"testco", L"TestCo", {L"M1", L"M2"}};
};

TEST(LocalNetworkCutJob, SessionFindsTheMakerWithoutSwitchingItsModel) {
    MakerRegistry reg;
    const std::string text = session("TestCo", "M2", {"IN;", "PU0,0;"});
    CQB_VemoLocalNetworkCommand_CutJob job;
    ASSERT_TRUE(job.Parse(text.data(), text.size()));
    EXPECT_EQ(job.cutter, &reg.maker);
    EXPECT_EQ(job.model.ToUtf8StdString(), "M2");
    EXPECT_EQ(reg.maker.GetCurrentModel(), 0);
    ASSERT_EQ(job.chunks.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(job.chunks[1].bytes.get())), "PU0,0;");
}

TEST(LocalNetworkCutJob, UnknownCompanyKeepsTheEarlierChunksAndHasNoCutter) {
    MakerRegistry reg;
    const std::string text = session("NoSuchCo", "M2", {"abc"}, true);
    CQB_VemoLocalNetworkCommand_CutJob job;
    ASSERT_TRUE(job.Parse(text.data(), text.size()));
    EXPECT_EQ(job.cutter, nullptr);
    ASSERT_EQ(job.chunks.size(), 1u);
}

TEST(LocalNetworkCutJob, DataOfAbcIsThreeBytesAndAZero) {
    const std::string text = "<s><vemo_cut_session><data c=\"YWJj\" /></vemo_cut_session></s>";
    CQB_VemoLocalNetworkCommand_CutJob job;
    ASSERT_TRUE(job.Parse(text.data(), text.size()));
    ASSERT_EQ(job.chunks.size(), 1u);
    EXPECT_EQ(job.chunks[0].length, 3u);
    EXPECT_EQ(std::memcmp(job.chunks[0].bytes.get(), "abc\0", 4), 0);
}

TEST(LocalNetworkCutJob, PayloadThatIsNotXmlGivesNoCommand) {
    const std::string text = "not xml at all";
    EXPECT_EQ(CQB_VemoLocalNetworkReceiver::CreateCommand(CQB_VemoLocalNetworkCommand::kCutJob,
                                                          text.data(), text.size()),
              nullptr);
}

TEST(LocalNetworkAuth, MakeAnswerIsFixedForACodeAndSharedText) {
    CQB_VemoLocalNetworkCommand_Auth a;
    CQB_VemoLocalNetworkCommand_Auth b;
    ASSERT_TRUE(a.MakeAnswer(CQB_WString(L"secret"), 1234));
    ASSERT_TRUE(b.MakeAnswer(CQB_WString(L"secret"), 1234));
    EXPECT_EQ(a.answerText, b.answerText);
    EXPECT_EQ(a.codeText, "1234");
    ASSERT_EQ(a.answerText.size(), 64u);
    for (char c : a.answerText) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << c;
    }
    // The digested text is "1234" "4321" "secret".
    std::unique_ptr<char[]> expected = Sha256HexOfString("12344321secret");
    EXPECT_EQ(a.answerText, expected.get());
}

TEST(LocalNetworkAuth, DrawnCodesStayInRange) {
    for (int i = 0; i < 200; ++i) {
        CQB_VemoLocalNetworkCommand_Auth a;
        ASSERT_TRUE(a.MakeAnswer(CQB_WString(L""), 0));
        const int code = std::stoi(a.codeText);
        EXPECT_GE(code, 1000);
        EXPECT_LE(code, 9999);
    }
}

TEST(LocalNetworkAuth, VerifyAndParse) {
    const CQB_WString shared(L"pw");
    const std::string good = auth_payload(4711, shared);
    struct Case {
        std::string payload;
        bool parses;
        bool verifies;
    };
    std::string wrong = good;
    wrong[10] = wrong[10] == 'A' ? 'B' : 'A';
    const Case cases[] = {
        {good, true, true},
        {wrong, true, false},
        {"123456789", false, false},
        {good.substr(0, 67), true, false},
        {auth_payload(4711, CQB_WString(L"other")), true, false},
    };
    for (const Case& c : cases) {
        CQB_VemoLocalNetworkCommand_Auth auth;
        EXPECT_EQ(auth.Parse(c.payload.data(), c.payload.size()), c.parses) << c.payload;
        EXPECT_EQ(c.parses && auth.Verify(shared), c.verifies) << c.payload;
    }
}

// ---- pairing and hand-over, without sockets

struct Display : cut::PairingCodeDisplay {
    void ShowPairingCode(std::int32_t code) override { shown.push_back(code); }
    std::vector<std::int32_t> shown;
};

struct Runner : cut::ReceivedJobRunner {
    bool IsCutRunning() const override { return running; }
    bool StartReceivedJob(CQB_VemoCutter* maker,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) override {
        makers.push_back(maker);
        jobs.push_back(std::move(job));
        if (on_start) {
            on_start(maker, *jobs.back());
        }
        return !refuse;
    }
    bool running = false;
    bool refuse = false;
    std::vector<CQB_VemoCutter*> makers;
    std::vector<std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>> jobs;
    std::function<void(CQB_VemoCutter*, CQB_VemoLocalNetworkCommand_CutJob&)> on_start;
};

struct Pairing {
    Pairing() : jobs(display, runner) {
        jobs.Attach(server);
        jobs.OnAccepted(5);
        jobs.OnAccepted(6);
    }
    bool feed(int connection, const std::string& bytes) {
        return jobs.OnData(connection, bytes.data(), bytes.size());
    }
    std::string pair_frame() { return frame("auth", auth_payload(jobs.ShownCode(), CQB_WString())); }
    MakerRegistry reg;
    net::DnsSd dns{net::DnsSdFunctions{}};
    CQB_LocalNetworkServerBonjour server{&dns};
    Display display;
    Runner runner;
    cut::LocalNetworkJobs jobs;
};

TEST(LocalNetworkPairing, AuthAndCutJobInOneChunkPairThenHandOver) {
    Pairing p;
    ASSERT_EQ(p.display.shown.size(), 1u);
    const std::int32_t first = p.jobs.ShownCode();
    EXPECT_GE(first, 1000);
    ASSERT_TRUE(p.feed(5, p.pair_frame() + frame("cutjob", session("TestCo", "M2", {"IN;"}))));
    EXPECT_TRUE(p.jobs.IsPaired(5));
    EXPECT_FALSE(p.jobs.IsPaired(6));
    // A code pairs once.
    EXPECT_EQ(p.display.shown.size(), 2u);
    ASSERT_EQ(p.runner.makers.size(), 1u);
    EXPECT_EQ(p.runner.makers[0], &p.reg.maker);
    EXPECT_EQ(p.reg.maker.GetCurrentModel(), 1);
}

TEST(LocalNetworkPairing, UnpairedCutJobClosesTheConnectionAndChangesNothing) {
    Pairing p;
    EXPECT_FALSE(p.feed(5, frame("cutjob", session("TestCo", "M2", {"IN;"}))));
    EXPECT_EQ(p.jobs.ConnectionCount(), 1u);
    EXPECT_TRUE(p.runner.makers.empty());
    EXPECT_EQ(p.reg.maker.GetCurrentModel(), 0);
}

TEST(LocalNetworkPairing, ThreeWrongAnswersCloseTheConnectionAndShowANewCode) {
    Pairing p;
    std::string bad = auth_payload(p.jobs.ShownCode(), CQB_WString(L"wrong"));
    EXPECT_TRUE(p.feed(5, frame("auth", bad)));
    EXPECT_TRUE(p.feed(5, frame("auth", bad)));
    EXPECT_EQ(p.display.shown.size(), 1u);
    EXPECT_FALSE(p.feed(5, frame("auth", bad)));
    EXPECT_EQ(p.display.shown.size(), 2u);
    EXPECT_EQ(p.jobs.ConnectionCount(), 1u);
}

TEST(LocalNetworkPairing, OtherCodeWithItsMatchingAnswerAndShortPayloadAreRefused) {
    Pairing p;
    const std::int32_t other = p.jobs.ShownCode() == 1000 ? 1001 : 1000;
    EXPECT_TRUE(p.feed(5, frame("auth", auth_payload(other, CQB_WString()))));
    EXPECT_FALSE(p.jobs.IsPaired(5));
    EXPECT_TRUE(p.feed(5, frame("auth", "123456789")));
    EXPECT_FALSE(p.jobs.IsPaired(5));
}

TEST(LocalNetworkPairing, SharedTextEntersTheAnswer) {
    Pairing p;
    p.jobs.SetSharedText(CQB_WString(L"pass"));
    EXPECT_TRUE(p.feed(5, p.pair_frame()));
    EXPECT_FALSE(p.jobs.IsPaired(5));
    EXPECT_TRUE(p.feed(5, frame("auth", auth_payload(p.jobs.ShownCode(), CQB_WString(L"pass")))));
    EXPECT_TRUE(p.jobs.IsPaired(5));
}

TEST(LocalNetworkPairing, BrokenFrameLeavesTheOtherConnectionAlone) {
    const std::string broken[] = {
        "cmd:" + std::string(36, 'n') + ";",
        "cmd:auth;1234567890;",
        "cmd:cutjob;" + std::to_string(cut::kMaxCutJobPayloadBytes + 1) + ";",
    };
    for (const std::string& bytes : broken) {
        Pairing p;
        const std::string answer = auth_payload(p.jobs.ShownCode(), CQB_WString());
        ASSERT_TRUE(p.feed(6, "cmd:auth;68;" + answer.substr(0, 30)));
        EXPECT_FALSE(p.feed(5, bytes)) << bytes;
        EXPECT_EQ(p.jobs.ReceiverOf(5), nullptr);
        ASSERT_TRUE(p.feed(6, answer.substr(30))) << bytes;
        EXPECT_TRUE(p.jobs.IsPaired(6)) << bytes;
        EXPECT_TRUE(p.runner.makers.empty());
    }
}

TEST(LocalNetworkPairing, SplitCutJobIsHandedOverAtItsLastPayloadByte) {
    Pairing p;
    ASSERT_TRUE(p.feed(5, p.pair_frame()));
    const std::string all = frame("cutjob", session("TestCo", "M2", {"IN;", "PD1,1;"}));
    // Inside "cutjob", inside the length digits, inside the payload, one byte short, the end.
    const std::size_t cuts[] = {7, 12, 40, all.size() - 1, all.size()};
    std::size_t from = 0;
    for (std::size_t cut_at : cuts) {
        EXPECT_TRUE(p.runner.makers.empty()) << cut_at;
        ASSERT_TRUE(p.feed(5, all.substr(from, cut_at - from)));
        from = cut_at;
    }
    ASSERT_EQ(p.runner.jobs.size(), 1u);
    EXPECT_EQ(p.runner.jobs[0]->chunks.size(), 2u);
}

TEST(LocalNetworkPairing, JobThatCannotStartLeavesTheModel) {
    Pairing p;
    p.runner.refuse = true;
    ASSERT_TRUE(p.feed(5, p.pair_frame() + frame("cutjob", session("TestCo", "M2", {"IN;"}))));
    EXPECT_EQ(p.runner.makers.size(), 1u);
    EXPECT_EQ(p.reg.maker.GetCurrentModel(), 0);
}

TEST(LocalNetworkPairing, JobWhileACutRunsIsRefusedWithoutModelSwitch) {
    Pairing p;
    p.runner.running = true;
    ASSERT_TRUE(p.feed(5, p.pair_frame() + frame("cutjob", session("TestCo", "M2", {"IN;"}))));
    EXPECT_TRUE(p.runner.makers.empty());
    EXPECT_EQ(p.reg.maker.GetCurrentModel(), 0);
}

TEST(LocalNetworkPairing, UnknownCompanyIsNotCut) {
    Pairing p;
    ASSERT_TRUE(p.feed(5, p.pair_frame() + frame("cutjob", session("Other", "M2", {"IN;"}))));
    EXPECT_TRUE(p.runner.makers.empty());
}

// A fixed code and a clock that moves only when told, so guessing is played out exactly.
struct Guessing {
    explicit Guessing(std::int32_t code = 5000) : jobs(display, runner) {
        jobs.SetClock([this] { return now; });
        jobs.SetCodeSource([code] { return code; });
        jobs.Attach(server);
    }
    // One answer over a fresh connection, as a stranger reconnecting would send it.
    bool guess(std::int32_t code) {
        const int connection = next_connection++;
        jobs.OnAccepted(connection);
        const std::string bytes = frame("auth", auth_payload(code, CQB_WString()));
        jobs.OnData(connection, bytes.data(), bytes.size());
        const bool paired = jobs.IsPaired(connection);
        jobs.OnClosed(connection);
        return paired;
    }
    net::DnsSd dns{net::DnsSdFunctions{}};
    CQB_LocalNetworkServerBonjour server{&dns};
    Display display;
    Runner runner;
    cut::LocalNetworkJobs jobs;
    cut::LocalNetworkJobs::Clock::time_point now{std::chrono::hours(1)};
    int next_connection = 100;
};

TEST(LocalNetworkPairing, GuessingEveryCodeOverFreshConnectionsDoesNotPair) {
    Guessing g;
    int paired = 0;
    for (std::int32_t code = 1000; code <= 9999; ++code) {
        paired += g.guess(code) ? 1 : 0;
    }
    EXPECT_EQ(paired, 0);
    EXPECT_TRUE(g.jobs.RefusingAnswers());
    // The user's shown code pairs once the wait has passed.
    g.now += cut::kFirstPairingDelay;
    EXPECT_TRUE(g.guess(g.jobs.ShownCode()));
}

TEST(LocalNetworkPairing, FailuresOverEveryConnectionDrawCodesAndDelayAnswers) {
    Guessing g;
    // Two wrong answers on each of many connections still count together.
    for (int i = 1; i <= cut::kPairingFailuresBeforeDelay - 1; ++i) {
        EXPECT_FALSE(g.guess(1234));
        EXPECT_EQ(g.display.shown.size(), 1u + static_cast<std::size_t>(i / cut::kMaxFailedPairings)) << i;
        EXPECT_FALSE(g.jobs.RefusingAnswers()) << i;
    }
    EXPECT_FALSE(g.guess(1234));
    EXPECT_TRUE(g.jobs.RefusingAnswers());
    // Each further failure doubles the wait, up to the cap.
    struct Step {
        std::chrono::seconds wait;
    };
    const Step steps[] = {{std::chrono::seconds(30)}, {std::chrono::seconds(60)},
                          {std::chrono::seconds(120)}, {std::chrono::seconds(240)},
                          {std::chrono::seconds(480)}, {std::chrono::seconds(900)},
                          {std::chrono::seconds(900)}};
    for (const Step& s : steps) {
        g.now += s.wait - std::chrono::seconds(1);
        EXPECT_FALSE(g.guess(g.jobs.ShownCode())) << s.wait.count();
        EXPECT_TRUE(g.jobs.RefusingAnswers()) << s.wait.count();
        g.now += std::chrono::seconds(1);
        EXPECT_FALSE(g.jobs.RefusingAnswers()) << s.wait.count();
        EXPECT_FALSE(g.guess(1234));
    }
    g.now += cut::kMaxPairingDelay;
    EXPECT_TRUE(g.guess(g.jobs.ShownCode()));
    // A pairing starts the count afresh.
    EXPECT_FALSE(g.guess(1234));
    EXPECT_FALSE(g.jobs.RefusingAnswers());
}

// ---- the app server with loopback clients

// A DNS-SD library that registers without a daemon: each reference is one end of a socket pair.
struct QuietDnsSd {
    static inline int pair[2] = {-1, -1};
    static net::DnsSdFunctions table() {
        net::DnsSdFunctions fn;
        fn.register_service = [](net::DnsSdRef* ref, std::uint32_t, std::uint32_t, const char*,
                                 const char*, const char*, const char*, std::uint16_t,
                                 std::uint16_t, const void*, net::DnsSdRegisterReply,
                                 void*) -> std::int32_t {
            *ref = reinterpret_cast<net::DnsSdRef>(0x1000);
            return 0;
        };
        fn.ref_sock_fd = [](net::DnsSdRef) { return pair[0]; };
        fn.process_result = [](net::DnsSdRef) -> std::int32_t { return 0; };
        fn.ref_deallocate = [](net::DnsSdRef) {};
        return fn;
    }
    QuietDnsSd() { ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair); }
    ~QuietDnsSd() {
        ::close(pair[0]);
        ::close(pair[1]);
    }
};

struct LiveServer {
    LiveServer() : dns(QuietDnsSd::table()), jobs(display, runner) {
        EXPECT_TRUE(cut::EnsureAppServer(server, &dns));
        auto* bonjour = static_cast<CQB_LocalNetworkServerBonjour*>(server.get());
        bonjour->SetListenAddress("127.0.0.1", 0);
        jobs.Attach(*server);
        EXPECT_TRUE(server->Start(&loop, CQB_LocalNetworkServer::kPublish));
        port = bonjour->ListeningPort();
    }
    ~LiveServer() { jobs.Detach(); }
    int connect() {
        int error = 0;
        const int fd = net::connect_tcp("127.0.0.1", port, 2000, error);
        pump([&] { return jobs.ConnectionCount() > count_before_; });
        count_before_ = jobs.ConnectionCount();
        return fd;
    }
    template <typename Done>
    void pump(Done done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            loop.run_once(10);
        }
    }
    // True when the peer closed the client's connection.
    bool closed_by_peer(int fd) {
        char byte = 0;
        bool closed = false;
        pump([&] {
            net::set_nonblocking(fd, true);
            const long n = ::recv(fd, &byte, 1, 0);
            closed = n == 0 || (n < 0 && errno == ECONNRESET);
            return closed;
        });
        return closed;
    }
    MakerRegistry reg;
    QuietDnsSd quiet;
    net::DnsSd dns;
    net::EventLoop loop;
    std::unique_ptr<CQB_LocalNetworkServer> server;
    Display display;
    Runner runner;
    cut::LocalNetworkJobs jobs;
    std::uint16_t port = 0;

private:
    std::size_t count_before_ = 0;
};

void send_all(int fd, const std::string& bytes) {
    ASSERT_EQ(net::send_bytes(fd, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
}

// The client answers the code shown first and pairs, which shows a second code.
void live_server_pairs(LiveServer& live, int fd) {
    EXPECT_EQ(live.display.shown.size(), 1u);
    send_all(fd, frame("auth", auth_payload(live.jobs.ShownCode(), CQB_WString())));
    live.pump([&] { return live.display.shown.size() > 1; });
    EXPECT_EQ(live.display.shown.size(), 2u);
}

void live_server_close_all(const std::vector<int>& fds) {
    for (int fd : fds) {
        int copy = fd;
        net::close_socket(copy);
    }
}

TEST(LocalNetworkAppServer, EnsureTwiceMakesOneServerOfTheAppType) {
    std::unique_ptr<CQB_LocalNetworkServer> slot;
    net::DnsSd dns{net::DnsSdFunctions{}};
    ASSERT_TRUE(cut::EnsureAppServer(slot, &dns));
    CQB_LocalNetworkServer* first = slot.get();
    ASSERT_TRUE(cut::EnsureAppServer(slot, &dns));
    EXPECT_EQ(slot.get(), first);
    EXPECT_EQ(static_cast<CQB_LocalNetworkServerBonjour*>(first)->ServiceType(), "_vemomobile._tcp");
}

TEST(LocalNetworkAppServer, PairedClientJobIsCutWithItsModelAndChunksInOrder) {
    // The rig first: it starts from empty registries.
    CutRig rig;
    LiveServer live;
    // The runner plays the cut window: the maker's driver runs the texts on the worker thread.
    std::vector<std::string> model_seen;
    live.runner.on_start = [&](CQB_VemoCutter* maker, CQB_VemoLocalNetworkCommand_CutJob& job) {
        CQB_WString name;
        maker->GetCurrentModelName(name);
        model_seen.push_back(name.ToUtf8StdString());
        CQB_WStringVector texts;
        job.ToPreparedTexts(texts);
        CQB_VemoCutterSettings* model = maker->GetModelSettings();
        model->prepared_commands = &texts;
        model->cut_document = &rig.document;
        CQB_VemoDeviceHpgl driver(maker,
                                  std::make_unique<tarnix::test::WireConnection>(rig.factory, rig.wire));
        driver.SetSleeper(&rig.sleeper);
        bool ok = false;
        std::thread worker([&] { ok = driver.RunPreparedTexts(model, &rig.progress); });
        worker.join();
        EXPECT_TRUE(ok);
        model->prepared_commands = nullptr;
    };
    const int fd = live.connect();
    ASSERT_GE(fd, 0);
    send_all(fd, frame("auth", auth_payload(live.jobs.ShownCode(), CQB_WString())));
    send_all(fd, frame("cutjob", session("TestCo", "M2", {"IN;PU0,0;", "PD10,10;"})));
    live.pump([&] { return !live.runner.makers.empty(); });
    ASSERT_EQ(model_seen, std::vector<std::string>{"M2"});
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"IN;PU0,0;", "PD10,10;"}));
    int fd_copy = fd;
    net::close_socket(fd_copy);
}

TEST(LocalNetworkAppServer, UnpairedCutJobClosesTheConnectionOtherClientStaysOpen) {
    LiveServer live;
    const int a = live.connect();
    const int b = live.connect();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_EQ(live.jobs.ConnectionCount(), 2u);
    send_all(a, frame("cutjob", session("TestCo", "M2", {"IN;"})));
    EXPECT_TRUE(live.closed_by_peer(a));
    EXPECT_EQ(live.jobs.ConnectionCount(), 1u);
    EXPECT_TRUE(live.runner.makers.empty());
    EXPECT_EQ(live.reg.maker.GetCurrentModel(), 0);
    send_all(b, frame("auth", auth_payload(live.jobs.ShownCode(), CQB_WString())));
    live.pump([&] { return live.display.shown.size() > 1; });
    EXPECT_EQ(live.display.shown.size(), 2u);
    int x = a, y = b;
    net::close_socket(x);
    net::close_socket(y);
}

TEST(LocalNetworkAppServer, IdleStrangersAreClosedAfterTheDeadlineAndANinthClientPairs) {
    LiveServer live;
    auto now = cut::LocalNetworkJobs::Clock::time_point(std::chrono::hours(1));
    live.jobs.SetClock([&now] { return now; });
    std::vector<int> strangers;
    for (std::size_t i = 0; i < CQB_LocalNetworkServerBonjour::kMaxClients; ++i) {
        strangers.push_back(live.connect());
        ASSERT_GE(strangers.back(), 0);
    }
    ASSERT_EQ(live.jobs.ConnectionCount(), CQB_LocalNetworkServerBonjour::kMaxClients);
    // Before the deadline the slots are full: a ninth client is turned away.
    now += cut::kPairingDeadline - std::chrono::seconds(1);
    int error = 0;
    const int early = net::connect_tcp("127.0.0.1", live.port, 2000, error);
    ASSERT_GE(early, 0);
    EXPECT_TRUE(live.closed_by_peer(early));
    EXPECT_EQ(live.jobs.ConnectionCount(), CQB_LocalNetworkServerBonjour::kMaxClients);
    // After it the strangers go and the app gets in.
    now += std::chrono::seconds(1);
    const int app = net::connect_tcp("127.0.0.1", live.port, 2000, error);
    ASSERT_GE(app, 0);
    live.pump([&] { return live.jobs.ConnectionCount() == 1; });
    EXPECT_EQ(live.jobs.ConnectionCount(), 1u);
    for (int fd : strangers) {
        EXPECT_TRUE(live.closed_by_peer(fd));
    }
    // Closing the strangers did not change the code the user is typing.
    live_server_pairs(live, app);
    live_server_close_all(strangers);
    live_server_close_all({early, app});
}

TEST(LocalNetworkAppServer, IdleStrangersAreClosedOnTimeWithNoOtherTraffic) {
    LiveServer live;
    // One clock for the deadlines and the loop that waits for them.
    auto now = cut::LocalNetworkJobs::Clock::time_point(std::chrono::hours(1));
    live.jobs.SetClock([&now] { return now; });
    live.loop.set_clock([&now] { return now; });
    std::vector<int> strangers;
    for (std::size_t i = 0; i < CQB_LocalNetworkServerBonjour::kMaxClients; ++i) {
        strangers.push_back(live.connect());
        ASSERT_GE(strangers.back(), 0);
    }
    // The first one starts a frame and stalls: it goes at the shorter deadline.
    send_all(strangers[0], "cmd:auth;4");
    for (int i = 0; i < 20; ++i) {
        live.loop.run_once(5);
    }
    now += cut::kStalledFrameDeadline - std::chrono::milliseconds(1);
    live.loop.run_once(5);
    EXPECT_EQ(live.jobs.ConnectionCount(), CQB_LocalNetworkServerBonjour::kMaxClients);
    now += std::chrono::milliseconds(1);
    live.pump([&] { return live.jobs.ConnectionCount() < CQB_LocalNetworkServerBonjour::kMaxClients; });
    EXPECT_EQ(live.jobs.ConnectionCount(), CQB_LocalNetworkServerBonjour::kMaxClients - 1);
    EXPECT_TRUE(live.closed_by_peer(strangers[0]));
    // The others at the pairing deadline, with nothing else on any socket.
    now += cut::kPairingDeadline - cut::kStalledFrameDeadline;
    live.pump([&] { return live.jobs.ConnectionCount() == 0; });
    EXPECT_EQ(live.jobs.ConnectionCount(), 0u);
    for (int fd : strangers) {
        EXPECT_TRUE(live.closed_by_peer(fd));
    }
    const int app = live.connect();
    ASSERT_GE(app, 0);
    EXPECT_EQ(live.jobs.ConnectionCount(), 1u);
    live_server_pairs(live, app);
    live_server_close_all(strangers);
    live_server_close_all({app});
}

TEST(LocalNetworkPairing, AStalledFrameIsClosedAndAPairedConnectionStaysOpen) {
    Guessing g;
    g.jobs.OnAccepted(1);
    const std::string pair = frame("auth", auth_payload(g.jobs.ShownCode(), CQB_WString()));
    ASSERT_TRUE(g.jobs.OnData(1, pair.data(), pair.size()));
    const std::string partial = "cmd:cutjob;100;<xml";
    ASSERT_TRUE(g.jobs.OnData(1, partial.data(), partial.size()));
    g.now += cut::kStalledFrameDeadline - std::chrono::seconds(1);
    g.jobs.CloseExpired();
    EXPECT_NE(g.jobs.ReceiverOf(1), nullptr);
    g.now += std::chrono::seconds(1);
    g.jobs.CloseExpired();
    EXPECT_EQ(g.jobs.ReceiverOf(1), nullptr);
    // A paired connection between frames has no deadline.
    g.jobs.OnAccepted(3);
    const std::string again = frame("auth", auth_payload(g.jobs.ShownCode(), CQB_WString()));
    ASSERT_TRUE(g.jobs.OnData(3, again.data(), again.size()));
    ASSERT_TRUE(g.jobs.IsPaired(3));
    g.now += std::chrono::hours(1);
    g.jobs.CloseExpired();
    EXPECT_TRUE(g.jobs.IsPaired(3));
}

// ---- the sending transport

struct JobListener {
    JobListener() {
        int error = 0;
        fd = net::open_tcp_listener("127.0.0.1", 0, 4, error);
        port = net::local_port(fd);
    }
    ~JobListener() { net::close_socket(fd); }
    // Everything one accepted client sent until it closed.
    std::string drain() {
        int client = -1;
        for (int i = 0; i < 200 && client < 0; ++i) {
            client = net::accept_nonblocking(fd);
            if (client < 0) {
                usleep(5000);
            }
        }
        std::string all;
        if (client < 0) {
            return all;
        }
        net::set_nonblocking(client, false);
        net::set_io_timeouts(client, 2000, 2000);
        char buffer[4096];
        long n = 0;
        while ((n = net::receive_bytes(client, buffer, sizeof buffer)) > 0) {
            all.append(buffer, static_cast<std::size_t>(n));
        }
        net::close_socket(client);
        return all;
    }
    int fd = -1;
    std::uint16_t port = 0;
};

struct ServiceList {
    ServiceList() {
        auto list = std::make_unique<CQB_LocalNetworkServerBonjour>(&dns);
        list_ = list.get();
        cut::local_network_services().cutter_browser = std::move(list);
    }
    ~ServiceList() { cut::local_network_services().cutter_browser.reset(); }
    CQB_LocalNetworkServerBonjour* list_ = nullptr;
    net::DnsSd dns{net::DnsSdFunctions{}};
};

TEST(LocalNetworkTransport, SendsTheFramedSessionToTheDiscoveredService) {
    MakerRegistry reg;
    TestCutter sender{9, L"sendco", L"SendCo", {L"M-3"}};
    FindCutterRegistry(cut::kCutterCatalogId)->AddCutter(&sender);
    JobListener listener;
    ServiceList services;
    services.list_->AddService(CQB_WString(L"P1"), CQB_WString(L"127.0.0.1"), listener.port);
    CQB_VemoDevice_GenericLocalNetwork transport(&sender);
    CQB_DevicePort port;
    port.path.Set(L"P1");
    transport.SetPort(&port);
    ASSERT_TRUE(transport.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<vemo_cut_session>\n"
                             "<cutter company=\"SendCo\" model=\"M-3\" >\n</cutter>\n";
    // 105 bytes of head, 27 of tail, and data elements of 14 + 400, 14 + 400 and 14 + 260.
    const std::vector<std::string> writes = {std::string(300, 'q'), std::string(300, 'r'),
                                             std::string(195, 's')};
    for (const auto& w : writes) {
        ASSERT_TRUE(transport.Write(w.data(), static_cast<std::uint32_t>(w.size()), written));
        EXPECT_EQ(written, w.size());
    }
    ASSERT_TRUE(transport.Send());
    ASSERT_TRUE(transport.Close());
    const std::string got = listener.drain();
    const std::string prefix = "cmd:cutjob;1234;";
    ASSERT_GE(got.size(), prefix.size());
    EXPECT_EQ(got.substr(0, prefix.size()), prefix);
    const std::string body = got.substr(prefix.size());
    EXPECT_EQ(body.size(), 1234u);
    EXPECT_EQ(body.substr(0, head.size()), head);
    CQB_VemoLocalNetworkCommand_CutJob job;
    ASSERT_TRUE(job.Parse(body.data(), body.size()));
    EXPECT_EQ(job.chunks.size(), writes.size());
    EXPECT_EQ(job.cutter, &sender);
    EXPECT_EQ(job.model.ToUtf8StdString(), "M-3");
}

TEST(LocalNetworkTransport, ClosedListenerMakesSendFail) {
    MakerRegistry reg;
    auto listener = std::make_unique<JobListener>();
    ServiceList services;
    services.list_->AddService(CQB_WString(L"P1"), CQB_WString(L"127.0.0.1"), listener->port);
    CQB_VemoDevice_GenericLocalNetwork transport(&reg.maker);
    CQB_DevicePort port;
    port.path.Set(L"P1");
    transport.SetPort(&port);
    ASSERT_TRUE(transport.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    const std::string big(256 * 1024, 'z');
    ASSERT_TRUE(transport.Write(big.data(), static_cast<std::uint32_t>(big.size()), written));
    listener.reset();
    EXPECT_FALSE(transport.Send());
    transport.Close();
}

TEST(LocalNetworkTransport, OpenFailsWithoutListOrService) {
    MakerRegistry reg;
    CQB_VemoDevice_GenericLocalNetwork transport(&reg.maker);
    CQB_DevicePort port;
    port.path.Set(L"P1");
    transport.SetPort(&port);
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    ServiceList services;
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    EXPECT_FALSE(transport.Write("a", 1, written));
    EXPECT_FALSE(transport.Send());
}

TEST(LocalNetworkTransport, FailedSendEndsTheDriverRunWithAnErrorCode) {
    CutRig rig;
    rig.wire.slot = CQB_VemoUsbSlot::kLocalNetwork;
    rig.wire.send_ok = false;
    CQB_WStringVector texts;
    WStringVectorAppendCopy(texts, CQB_WString(L"IN;"));
    rig.model->prepared_commands = &texts;
    auto driver = rig.driver();
    EXPECT_FALSE(rig.run(*driver, nullptr, true));
    EXPECT_EQ(driver->errorCode, cut::kCutFailed);
    rig.model->prepared_commands = nullptr;
}

}  // namespace
