#include "library/download/download_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "library/account/online_account.h"
#include "library/download/http_transfer.h"
#include "tests/library/download_folders.h"
#include "tests/library/slow_start_transfer.h"
#include "tests/support/https_test_limits.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tls_test_server.h"

namespace {

using Item = CQB_VemoDownloadManagerItem;
using tarnix::test::LoopbackHttpServer;
using tarnix::test::TempFolder;

// The bytes of a design file the program reads.
std::string design_fixture_bytes() {
    std::ifstream in(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool parse(CQB_VemoDownloadManager& manager, const std::string& text) {
    return manager.ParseOrder(text.data(), text.size());
}

std::unique_ptr<Item> make_item(std::uint32_t id, std::int32_t state = Item::kWaiting) {
    auto item = std::make_unique<Item>();
    item->SetId(id);
    item->SetState(state);
    return item;
}

// Waits for the count to reach the value; false after five seconds.
bool wait_for(const std::atomic<int>& count, int value) {
    for (int i = 0; i < 500 && count.load() < value; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count.load() >= value;
}

// A manager filing into a temporary library, counting its done and item callbacks.
struct Queue {
    explicit Queue(const TempFolder& temp) {
        manager.SetFolders(tarnix::test::download_folders_in(temp));
        manager.SetDoneCallback(
            [](Item*, void* user) { ++static_cast<Queue*>(user)->done; }, this);
        manager.SetItemCallback(
            [](Item*, void* user) { ++static_cast<Queue*>(user)->changed; }, this);
    }
    Item* add(std::uint32_t id, const std::string& address, const wchar_t* name,
              const wchar_t* type = L"vemo") {
        auto item = make_item(id);
        item->SetAddress(address);
        item->SetName(name);
        item->SetFileType(type);
        Item* raw = item.get();
        manager.AddItem(std::move(item));
        return raw;
    }
    CQB_VemoDownloadManager manager{0};
    std::atomic<int> done{0};
    std::atomic<int> changed{0};
};

// Never ends by itself; counts its starts.
class HeldTransfer : public CQB_VemoDownloadTransfer {
public:
    bool Start(Item*, const CQB_FilePath&, std::function<void(std::int32_t)>) override {
        return true;
    }
    bool Cancel() override { return true; }
};

TEST(DownloadOrder, ReadsTheFirstSalesOrderAndDropsBadItems) {
    CQB_VemoDownloadManager manager(0);
    ASSERT_TRUE(parse(manager,
                      "<reply><salesorder>"
                      "<file i='7' k='3' s='2048' ft='vemo' c='x' n='Rose.vemo' cn='Holiday' "
                      "a='Ann' u='https://example.org/7'/>"
                      "<project i='8' k='1' s='10' ft='plyx5' c='y' n='Card.plyx5'/>"
                      "<file i='0' k='1' s='1' ft='vemo' c='z' n='zero.vemo'/>"
                      "<file i='9' k='1' s='1' ft='vemo' n='no c.vemo'/>"
                      "<other i='10' k='1' s='1' ft='vemo' c='q' n='other.vemo'/>"
                      "</salesorder><salesorder><file i='11' k='1' s='1' ft='vemo' c='q' "
                      "n='second.vemo'/></salesorder></reply>"));
    ASSERT_EQ(manager.ItemCount(), 2u);
    const Item& rose = *manager.ItemAt(0);
    EXPECT_EQ(rose.GetId(), 7u);
    EXPECT_EQ(rose.GetK(), 3u);
    EXPECT_EQ(rose.GetSize(), 2048u);
    EXPECT_STREQ(rose.GetExtension().c_str(), L"vemo");
    EXPECT_EQ(rose.FormatFolderName(), L"Holiday (Ann)");
    EXPECT_EQ(rose.GetAddress(), "https://example.org/7");
    EXPECT_EQ(manager.ItemAt(1)->GetId(), 8u);
    EXPECT_EQ(manager.ItemAt(1)->GetManager(), &manager);

    EXPECT_FALSE(parse(manager, "<reply><order/></reply>"));
    EXPECT_FALSE(parse(manager, "not xml"));
    EXPECT_EQ(manager.ItemCount(), 2u);
}

TEST(DownloadOrder, ReadsColonText) {
    const struct {
        const char* text;
        bool ok;
        std::uint32_t id;
        const wchar_t* name;
    } cases[] = {
        {"5:2:100:vemo:Star.vemo", true, 5, L"Star.vemo"},
        {"5:2:100:vemo:a:b.vemo", true, 5, L"a:b.vemo"},
        {"0:2:100:vemo:Star.vemo", false, 0, L""},
        {"5:2:100:vemo:", false, 5, L""},
        {"5:", false, 0, L""},
        {"ab", false, 0, L""},
    };
    for (const auto& c : cases) {
        Item item;
        EXPECT_EQ(item.ReadFromText(c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(item.GetId(), c.id);
            EXPECT_STREQ(item.GetName().c_str(), c.name);
        }
    }
}

TEST(DownloadQueue, PicksWaitingThenRetriesAndKeepsPendingIdsUnique) {
    CQB_VemoDownloadManager manager(0);
    manager.AddItem(make_item(1, Item::kFinished));
    manager.AddItem(make_item(2, Item::kFailed));
    manager.AddItem(make_item(3, Item::kWaiting));
    manager.AddItem(make_item(4, Item::kWaiting));
    EXPECT_EQ(manager.NextItem(nullptr)->GetId(), 3u);
    EXPECT_EQ(manager.NextItem(manager.ItemAt(2))->GetId(), 4u);
    EXPECT_EQ(manager.NextItem(manager.ItemAt(3))->GetId(), 3u);
    manager.ItemAt(2)->SetState(Item::kFinished);
    manager.ItemAt(3)->SetState(Item::kCancelled);
    EXPECT_EQ(manager.NextItem(nullptr)->GetId(), 2u);

    // Id 2 is pending here, id 1 only finished: the incoming 1 joins, the incoming 2 does not.
    CQB_VemoDownloadManager incoming(0);
    incoming.AddItem(make_item(1));
    incoming.AddItem(make_item(2));
    manager.AddItems(incoming);
    EXPECT_EQ(incoming.ItemCount(), 0u);
    ASSERT_EQ(manager.ItemCount(), 5u);
    EXPECT_EQ(manager.ItemAt(4)->GetId(), 1u);
    EXPECT_EQ(manager.ItemAt(4)->GetManager(), &manager);

    manager.DeleteCompleted();
    ASSERT_EQ(manager.ItemCount(), 3u);
    EXPECT_EQ(manager.ItemAt(0)->GetId(), 2u);
    EXPECT_EQ(manager.ItemAt(1)->GetId(), 4u);
    EXPECT_EQ(manager.ItemAt(2)->GetId(), 1u);
}

TEST(DownloadQueue, ProgressNotifiesOncePerValueAndStartRefusesASecondTransfer) {
    CQB_VemoDownloadManager manager(0);
    int notified = 0;
    manager.SetItemCallback([](Item*, void* user) { ++*static_cast<int*>(user); }, &notified);
    manager.SetTransferFactory([] { return std::make_unique<HeldTransfer>(); });
    manager.AddItem(make_item(1));
    Item& item = *manager.ItemAt(0);
    item.SetProgress(40);
    EXPECT_EQ(item.SetProgress(40), 100);
    item.SetProgress(250);
    EXPECT_EQ(item.GetProgress(), 100);
    EXPECT_EQ(notified, 2);

    EXPECT_TRUE(manager.Start());
    EXPECT_TRUE(manager.IsBusy());
    manager.Stop();
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_FALSE(manager.Start());
    EXPECT_TRUE(manager.IsRunning());
    // The running item stays while its transfer writes into it.
    EXPECT_FALSE(manager.RemoveItem(&item));
}

// A start that takes long (a slow connection) holds no lock: the idle test answers at once, and
// a second start is refused while the first is under way.
TEST(DownloadQueue, AStartUnderWayLeavesTheIdleTestFreeAndRefusesASecond) {
    tarnix::test::SlowStartGate gate;
    CQB_VemoDownloadManager manager(0);
    manager.SetTransferFactory(tarnix::test::slow_start_factory(gate));
    manager.AddItem(make_item(1));
    manager.AddItem(make_item(2));
    EXPECT_TRUE(manager.IsIdle());
    std::thread starter([&manager] { manager.Start(); });
    ASSERT_TRUE(gate.wait_until_entered());
    EXPECT_FALSE(manager.IsIdle());
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_FALSE(manager.Start());
    EXPECT_FALSE(manager.StartItem(manager.ItemAt(1)));
    // A stop meanwhile reaches the transfer once its start is over.
    manager.Stop();
    gate.release();
    starter.join();
    EXPECT_TRUE(gate.released_in_time());
    EXPECT_EQ(gate.starts(), 1);
    EXPECT_FALSE(manager.IsIdle());
    gate.finish(CQB_VemoDownloadTransfer::kResultCancelled);
    EXPECT_TRUE(manager.WaitUntilIdle(5000));
    EXPECT_EQ(manager.ItemAt(0)->GetState(), Item::kFailed);
}

TEST(DownloadQueue, TextsOfTheList) {
    using namespace tarnix::library;
    EXPECT_EQ(DownloadSizeText(1023999), L"1000.00 kb");
    EXPECT_EQ(DownloadSizeText(1024000), L"1.00 MB");
    EXPECT_EQ(DownloadSizeText(0), L"NA");
    EXPECT_EQ(DownloadKindText(L"vemo2"), L"Cut");
    EXPECT_EQ(DownloadKindText(L"VEMO"), L"NA");
    EXPECT_EQ(DownloadKindText(L"plyx4"), L"Project");
    EXPECT_EQ(DownloadStateText(7), L"n/a");
    EXPECT_EQ(DownloadStateText(4), L"Cancelled");
}

TEST(DownloadNames, OnlyPlainNamesAndSafeAddressesPass) {
    using namespace tarnix::library;
    for (const wchar_t* bad : {L"", L".", L"..", L"../x.vemo", L"a/b", L"a\\b", L"x\ny"}) {
        EXPECT_FALSE(IsSafeDownloadName(bad)) << bad;
    }
    EXPECT_FALSE(IsSafeDownloadName(std::wstring(256, L'a')));
    EXPECT_TRUE(IsSafeDownloadName(L"Rose (Ann).vemo"));
}

// The address as libcurl connects to it decides: what stands before an "@" is a user name,
// never the host.
TEST(DownloadNames, TheLoopbackRuleReadsTheAddressAsTheTransferDoes) {
    using namespace tarnix::library;
    struct Case {
        const char* address;
        const char* host;  // the host it goes to when allowed; empty when refused
    };
    const Case cases[] = {
        {"https://store.example/f/1", "store.example"},
        {"http://127.0.0.1:8080/f", "127.0.0.1"},
        {"http://localhost/f", "localhost"},
        {"http://[::1]:81/f", "[::1]"},
        {"http://127.0.0.1", "127.0.0.1"},
        {"HTTP://127.0.0.1:8/f", "127.0.0.1"},
        {"HtTpS://Store.Example/f", "store.example"},
        {"http://LOCALHOST:9/", "localhost"},
        // User information before an allowed name: the host is the one after the "@".
        {"http://127.0.0.1:1@other-host/x", ""},
        {"http://localhost:@other-host/", ""},
        {"http://user@other-host/", ""},
        {"http://user@127.0.0.1/", ""},
        {"http://[::1]:1@other-host/", ""},
        {"http://127.0.0.1\\@other-host/", ""},
        {"https://ann:pw@store.example/f", ""},
        {"HTTP://127.0.0.1:1@127.0.0.2:80/", ""},
        // Encoded "@": no host libcurl takes.
        {"http://127.0.0.1%40other-host/", ""},
        {"http://127.0.0.1:1%40other-host/", ""},
        {"http://localhost./f", ""},
        {"http://127.0.0.1.example/f", ""},
        {"http://127.0.0.1.example.org/f", ""},
        {"http://127.0.0.2/f", ""},
        {"http://store.example/f", ""},
        {"file:///etc/passwd", ""},
        {"ftp://127.0.0.1/f", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const bool allowed = *c.host != '\0';
        EXPECT_EQ(IsAllowedDownloadAddress(c.address), allowed);
        if (allowed) {
            EXPECT_EQ(tarnix::core::HttpHost(c.address), c.host);
        }
        // Every caller keeps to the one rule.
        SetAccountServerOrigin(c.address);
        EXPECT_EQ(AccountServerOrigin() != kAccountServerOrigin,
                  allowed && std::string(c.address) != kAccountServerOrigin);
        SetStoreServerOrigin(c.address);
        EXPECT_EQ(StoreServerOrigin() == c.address, allowed);
    }
    SetAccountServerOrigin("");
    SetStoreServerOrigin("");
}

TEST(DownloadTransfer, LoopbackFilesLandInTheLibraryFoldersOneAfterAnother) {
    TempFolder temp;
    const std::string design = design_fixture_bytes();
    ASSERT_FALSE(design.empty());
    LoopbackHttpServer server([&](const tarnix::test::HttpTestRequest& request) {
        if (request.target == "/named") {
            return LoopbackHttpServer::answer(
                200, "font bytes", "Content-Disposition: attachment; filename=\"Script.vemofont\"\r\n");
        }
        if (request.target == "/other") {
            return LoopbackHttpServer::answer(200, "notes " + request.target);
        }
        return LoopbackHttpServer::answer(200, design + "<!-- " + request.target + " -->");
    });
    Queue queue(temp);
    Item* rose = queue.add(1, server.url("/rose"), L"Rose.vemo");
    rose->SetCn(L"Holiday");
    rose->SetA(L"Ann");
    Item* star = queue.add(2, server.url("/star"), L"Star.vemo");
    Item* font = queue.add(3, server.url("/named"), L"ignored.bin", L"vemofont");
    Item* other = queue.add(4, server.url("/other"), L"Notes.txt", L"text");

    ASSERT_TRUE(queue.manager.Start());
    ASSERT_TRUE(wait_for(queue.done, 4));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    EXPECT_EQ(temp.read("Design Downloads/Holiday (Ann)/Rose.vemo"), design + "<!-- /rose -->")
        << rose->GetFilePath().GetPathUtf8();
    EXPECT_EQ(temp.read("Design Downloads/Star.vemo"), design + "<!-- /star -->");
    EXPECT_EQ(temp.read("Font Downloads/Script.vemofont"), "font bytes");
    EXPECT_STREQ(font->GetExtension().c_str(), L"vemofont");
    // A file type without a folder stays where the transfer wrote it.
    EXPECT_EQ(temp.read("transfers/Notes.txt"), "notes /other");
    for (Item* item : {rose, star, font, other}) {
        EXPECT_EQ(item->GetState(), Item::kFinished);
        EXPECT_EQ(item->GetProgress(), 100);
    }
    EXPECT_EQ(star->GetFilePath().GetPathUtf8(), temp.at("Design Downloads/Star.vemo"));
    EXPECT_GT(queue.changed.load(), 0);
}

TEST(DownloadTransfer, UnsafeNamesAreRefusedAndNothingLandsOutside) {
    TempFolder temp;
    temp.mkdir("lib");
    LoopbackHttpServer server(
        [](const tarnix::test::HttpTestRequest&) { return LoopbackHttpServer::answer(200, "x"); });
    TempFolder outside;
    Queue queue(temp);
    queue.manager.Stop();
    Item* climbing = queue.add(1, server.url("/a"), L"../../escaped.vemo");
    Item* folder = queue.add(2, server.url("/b"), L"Kept.vemo");
    folder->SetCn(L"../..");
    folder->SetA(L"x");

    EXPECT_FALSE(queue.manager.StartItem(climbing));
    EXPECT_EQ(climbing->GetState(), Item::kFailed);
    EXPECT_EQ(queue.done.load(), 1);

    ASSERT_TRUE(queue.manager.StartItem(folder));
    ASSERT_TRUE(wait_for(queue.done, 2));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    EXPECT_EQ(folder->GetState(), Item::kFailed);
    EXPECT_TRUE(folder->GetFilePath().IsEmpty());
    EXPECT_FALSE(temp.exists("escaped.vemo"));
    EXPECT_FALSE(temp.exists("Kept.vemo"));
    EXPECT_FALSE(temp.exists("transfers/Kept.vemo"));
}

TEST(DownloadTransfer, FailuresAreReportedAndDoNotMoveTheQueueOn) {
    TempFolder temp;
    LoopbackHttpServer server([](const tarnix::test::HttpTestRequest&) {
        return LoopbackHttpServer::answer(404, "gone");
    });
    Queue queue(temp);
    Item* missing = queue.add(1, server.url("/gone"), L"Gone.vemo");
    Item* refused = queue.add(
        2, "http://127.0.0.1:" + std::to_string(tarnix::test::closed_loopback_port()) + "/x",
        L"Closed.vemo");
    Item* later = queue.add(3, server.url("/later"), L"Later.vemo");

    ASSERT_TRUE(queue.manager.Start());
    ASSERT_TRUE(wait_for(queue.done, 1));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    EXPECT_EQ(missing->GetState(), Item::kFailed);
    EXPECT_EQ(refused->GetState(), Item::kWaiting);
    EXPECT_FALSE(temp.exists("Design Downloads/Gone.vemo"));

    ASSERT_TRUE(queue.manager.StartItem(refused));
    ASSERT_TRUE(wait_for(queue.done, 2));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    EXPECT_EQ(refused->GetState(), Item::kFailed);
    EXPECT_EQ(later->GetState(), Item::kWaiting);

    // Plain http to another host, dressed as the loopback host: refused before any request.
    Item* elsewhere =
        queue.add(4, "http://127.0.0.1:1@127.0.0.2:" + std::to_string(server.port()) + "/x",
                  L"Elsewhere.vemo");
    const std::size_t asked = server.requests().size();
    EXPECT_FALSE(queue.manager.StartItem(elsewhere));
    EXPECT_EQ(elsewhere->GetState(), Item::kFailed);
    EXPECT_EQ(elsewhere->GetFailureReason(), tarnix::library::kRefusedAddressText);
    EXPECT_EQ(server.requests().size(), asked);
}

TEST(DownloadTransfer, StopCancelsTheRunningTransfer) {
    TempFolder temp;
    tarnix::test::SilentLoopbackListener silent;
    ASSERT_NO_FATAL_FAILURE(silent.open());
    Queue queue(temp);
    Item* hanging =
        queue.add(1, "http://127.0.0.1:" + std::to_string(silent.port()) + "/x", L"Slow.vemo");
    Item* next = queue.add(2, "http://127.0.0.1:1/y", L"Next.vemo");
    ASSERT_TRUE(queue.manager.Start());
    queue.manager.Stop();
    ASSERT_TRUE(wait_for(queue.done, 1));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    EXPECT_EQ(hanging->GetState(), Item::kCancelled);
    EXPECT_EQ(next->GetState(), Item::kWaiting);
    // Now it may be removed.
    EXPECT_TRUE(queue.manager.RemoveItem(hanging));
}

// Waits up to twenty seconds for the count to reach the value.
bool wait_long_for(const std::atomic<int>& count, int value) {
    for (int i = 0; i < 2000 && count.load() < value; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count.load() >= value;
}

// Two bytes a second is no stall, yet it would hold the queue for hours: the rate floor ends it.
TEST(DownloadTransfer, AServerThatDripsTheFileFailsItsItemAndTheNextOneFinishes) {
    const std::string design = design_fixture_bytes();
    ASSERT_FALSE(design.empty());
    LoopbackHttpServer server([&](const tarnix::test::HttpTestRequest& request) {
        return LoopbackHttpServer::answer(
            200, request.target == "/drip" ? std::string(100000, 'x') : design);
    });
    server.drip("/drip", 2, std::chrono::milliseconds(1000));
    tarnix::core::HttpTransferLimits limits;
    limits.slow_seconds = 1;
    tarnix::core::SetHttpTransferLimits(limits);
    TempFolder temp;
    Queue queue(temp);
    Item* drip = queue.add(1, server.url("/drip"), L"Drip.vemo");
    Item* next = queue.add(2, server.url("/next"), L"Next.vemo");
    ASSERT_TRUE(queue.manager.Start());
    ASSERT_TRUE(wait_long_for(queue.done, 2));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    tarnix::core::SetHttpTransferLimits({});
    EXPECT_EQ(drip->GetState(), Item::kFailed);
    EXPECT_EQ(tarnix::library::DownloadRowStateText(*drip),
              L"Failed: The server is sending the file too slowly.");
    EXPECT_FALSE(temp.exists("Design Downloads/Drip.vemo"));
    EXPECT_EQ(next->GetState(), Item::kFinished);
    EXPECT_EQ(temp.read("Design Downloads/Next.vemo"), design);
}

TEST(DownloadTransfer, HostileAnswersFailTheirItemWithTheReasonAndTheQueueGoesOn) {
    const std::string design = design_fixture_bytes();
    ASSERT_FALSE(design.empty());
    const std::string octets = "Content-Type: application/octet-stream\r\n";
    tarnix::test::TlsTestServer store([&](const tarnix::test::HttpTestRequest&) {
        return LoopbackHttpServer::answer(200, design, octets);
    });
    tarnix::test::TlsTestServer elsewhere([&](const tarnix::test::HttpTestRequest&) {
        return LoopbackHttpServer::answer(200, design, octets);
    });
    tarnix::test::TlsTestServer server([&](const tarnix::test::HttpTestRequest& request) {
        const std::string& t = request.target;
        if (t == "/away") {
            return LoopbackHttpServer::answer(
                302, "", "Location: " + elsewhere.url("/page", "localhost") + "\r\n");
        }
        if (t == "/to-store") {
            return LoopbackHttpServer::answer(302, "", "Location: " + store.url("/d") + "\r\n");
        }
        if (t == "/page") {
            return LoopbackHttpServer::answer(200, "<html><body>Sign in</body></html>",
                                              "Content-Type: text/html; charset=utf-8\r\n");
        }
        if (t == "/not-a-design") {
            return LoopbackHttpServer::answer(200, "plain bytes", octets);
        }
        if (t == "/other-kind") {
            return LoopbackHttpServer::answer(
                200, design, octets + "Content-Disposition: attachment; filename=\"a.exe\"\r\n");
        }
        if (t == "/stall") {
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<?xml");
        }
        if (t == "/huge") {
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 53687091200\r\n\r\n");
        }
        return LoopbackHttpServer::answer(200, design, octets);
    });
    ASSERT_TRUE(server.ok() && elsewhere.ok() && store.ok());
    server.stall_after("/stall");
    server.stall_after("/huge");
    tarnix::test::HttpsTestLimits limits({&server, &elsewhere, &store});
    tarnix::library::SetStoreServerOrigin(store.origin());
    TempFolder temp;
    Queue queue(temp);
    struct Case {
        const char* target;
        const wchar_t* name;
        std::int32_t state;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"/away", L"Away.vemo", Item::kFailed,
         L"The server sent the download on to another address."},
        {"/page", L"Page.vemo", Item::kFailed, tarnix::library::kNotTheDesignText},
        {"/not-a-design", L"Plain.vemo", Item::kFailed, tarnix::library::kNotTheDesignText},
        {"/other-kind", L"Kind.vemo", Item::kFailed, tarnix::library::kNotTheDesignText},
        {"/stall", L"Stall.vemo", Item::kFailed, L"The server stopped sending the file."},
        {"/huge", L"Huge.vemo", Item::kFailed, L"The file is larger than 1 GB."},
        {"/to-store", L"Store.vemo", Item::kFinished, L""},
        {"/good", L"Good.vemo", Item::kFinished, L""},
    };
    std::vector<Item*> items;
    std::uint32_t id = 1;
    for (const Case& c : cases) {
        items.push_back(queue.add(id++, server.url(c.target), c.name));
    }
    ASSERT_TRUE(queue.manager.Start());
    ASSERT_TRUE(wait_long_for(queue.done, static_cast<int>(std::size(cases))));
    ASSERT_TRUE(queue.manager.WaitUntilIdle(5000));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].target);
        EXPECT_EQ(items[i]->GetState(), cases[i].state);
        EXPECT_EQ(items[i]->GetFailureReason(), cases[i].reason);
        if (cases[i].state == Item::kFailed) {
            EXPECT_EQ(tarnix::library::DownloadRowStateText(*items[i]),
                      std::wstring(L"Failed: ") + cases[i].reason);
            EXPECT_TRUE(items[i]->GetFilePath().IsEmpty());
        }
    }
    // Nothing of the failed items is left anywhere, partial files included.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
        if (entry.is_regular_file()) {
            left.push_back(entry.path().filename().string());
        }
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Good.vemo", "Store.vemo"}));
    EXPECT_EQ(temp.read("Design Downloads/Good.vemo"), design);
    EXPECT_EQ(temp.read("Design Downloads/Store.vemo"), design);
    // The refused redirect reached nobody; the store's host is on the allow list.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_EQ(store.requests().size(), 1u);
    tarnix::library::SetStoreServerOrigin("");
}

}  // namespace
