// The download queue under two threads: the test's thread changes the list and the callbacks
// while the transfers end on threads of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/download/download_manager.h"
#include "tests/library/download_folders.h"
#include "tests/support/temp_folder.h"

namespace {

using Item = CQB_VemoDownloadManagerItem;
using tarnix::test::TempFolder;

// Which items the test added and how often a transfer started on each.
class StartLog {
public:
    void added(std::uint32_t id) {
        std::lock_guard<std::mutex> hold(lock_);
        starts_[id] = 0;
    }
    void started(std::uint32_t id) {
        std::lock_guard<std::mutex> hold(lock_);
        ++total_;
        const auto found = starts_.find(id);
        if (found == starts_.end()) {
            ++strangers_;
        } else {
            ++found->second;
        }
    }
    int starts() const { return total_.load(); }
    int strangers() const {
        std::lock_guard<std::mutex> hold(lock_);
        return strangers_;
    }
    // Added items started more than once, and those not started that should have been.
    int twice() const { return count([](int starts) { return starts > 1; }, {}); }
    int missed(const std::set<std::uint32_t>& removed) const {
        return count([](int starts) { return starts == 0; }, removed);
    }

private:
    template <class Test>
    int count(Test test, const std::set<std::uint32_t>& skipped) const {
        std::lock_guard<std::mutex> hold(lock_);
        int found = 0;
        for (const auto& [id, starts] : starts_) {
            if (skipped.count(id) == 0 && test(starts)) {
                ++found;
            }
        }
        return found;
    }

    mutable std::mutex lock_;
    std::map<std::uint32_t, int> starts_;
    int strangers_ = 0;
    std::atomic<int> total_{0};
};

// Ends as soon as it has started, from a thread of its own, as a finished download, after
// reporting `steps` progress values.
class InstantTransfer : public CQB_VemoDownloadTransfer {
public:
    InstantTransfer(StartLog& log, int steps) : log_(log), steps_(steps) {}
    ~InstantTransfer() override {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool Start(Item* item, const CQB_FilePath& folder,
               std::function<void(std::int32_t)> done) override {
        log_.started(item->GetId());
        item->SetState(Item::kDownloading);
        CQB_FilePath file;
        file.SetInFolder(folder, (std::to_wstring(item->GetId()) + L".bin").c_str());
        thread_ = std::thread([item, file, steps = steps_, done = std::move(done)] {
            for (int percent = 1; percent <= steps; ++percent) {
                item->SetProgress(percent);
            }
            item->SetFilePath(file);
            item->SetState(Item::kFinished);
            done(0);
        });
        return true;
    }
    bool Cancel() override { return true; }

private:
    StartLog& log_;
    int steps_;
    std::thread thread_;
};

CQB_VemoDownloadManager::TransferFactory instant_factory(StartLog& log, int steps) {
    return [&log, steps] { return std::make_unique<InstantTransfer>(log, steps); };
}

// Starts the queue whenever it is idle until nothing waits; a bounded number of looks.
void drain(CQB_VemoDownloadManager& manager) {
    for (int look = 0; look < 20000; ++look) {
        if (manager.IsIdle()) {
            if (manager.NextItem(nullptr) == nullptr) {
                break;
            }
            manager.Start();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_TRUE(manager.WaitUntilIdle(5000));
}

enum class Clearing { kNone, kCompleted, kRemoveWaiting, kRemoveAll };

struct ClearingCase {
    const char* name;
    Clearing clearing;
};

std::set<std::uint32_t> item_ids(const CQB_VemoDownloadManager& manager) {
    std::set<std::uint32_t> ids;
    for (int i = 0; Item* item = manager.ItemAt(i); ++i) {
        ids.insert(item->GetId());
    }
    return ids;
}

// What the test's thread removed this round; Clear Completed deletes started items only.
void clear(CQB_VemoDownloadManager& manager, Clearing clearing, int round,
           std::set<std::uint32_t>& removed) {
    switch (clearing) {
    case Clearing::kNone:
        return;
    case Clearing::kCompleted:
        manager.DeleteCompleted();
        return;
    case Clearing::kRemoveWaiting:
        for (int i = 0; Item* item = manager.ItemAt(i); ++i) {
            const std::uint32_t id = item->GetId();
            if (id % 3 == 0 && item->GetState() == Item::kWaiting && manager.RemoveItem(item)) {
                removed.insert(id);
                --i;
            }
        }
        return;
    case Clearing::kRemoveAll:
        if (round % 4 == 3) {
            const std::set<std::uint32_t> before = item_ids(manager);
            manager.DeleteAll();
            const std::set<std::uint32_t> after = item_ids(manager);
            for (const std::uint32_t id : before) {
                if (after.count(id) == 0) {
                    removed.insert(id);
                }
            }
        }
        return;
    }
}

// Orders come in, 64 items at a time, while the transfers end at once: each added item starts
// exactly once, unless it was removed first, and no transfer starts on anything else.
TEST(DownloadQueueThreads, ItemsAddedAndClearedWhileTransfersEndStartOnceEach) {
    constexpr ClearingCase kCases[] = {
        {"add only", Clearing::kNone},
        {"add and Clear Completed", Clearing::kCompleted},
        {"add and Remove of waiting items", Clearing::kRemoveWaiting},
        {"add and Remove All", Clearing::kRemoveAll},
    };
    constexpr int kRounds = 32;
    constexpr int kBatch = 64;
    for (const ClearingCase& test : kCases) {
        SCOPED_TRACE(test.name);
        TempFolder temp;
        StartLog log;
        std::set<std::uint32_t> removed;
        CQB_VemoDownloadManager manager(0);
        manager.SetFolders(tarnix::test::download_folders_in(temp));
        manager.SetTransferFactory(instant_factory(log, 0));
        std::uint32_t next_id = 1;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kBatch; ++i) {
                auto item = std::make_unique<Item>();
                item->SetId(next_id);
                item->SetName(L"part.vemo");
                log.added(next_id++);
                manager.AddItem(std::move(item));
            }
            if (manager.IsIdle()) {
                manager.Start();
            }
            clear(manager, test.clearing, round, removed);
        }
        drain(manager);
        EXPECT_EQ(log.missed(removed), 0);
        EXPECT_EQ(log.twice(), 0);
        EXPECT_EQ(log.strangers(), 0);
    }
}

// A listener of the manager's callbacks; each callback knows the one listener it was set with.
struct Listener {
    int index;
    std::atomic<bool> hears_items{false};
    std::atomic<bool> hears_ends{false};
    std::atomic<int> heard{0};
};

std::atomic<int> g_strays{0};

// A callback set with listener kIndex; `kHears` is the listener's flag for this kind of call.
template <int kIndex, std::atomic<bool> Listener::*kHears>
void hear(Item*, void* user) {
    auto* listener = static_cast<Listener*>(user);
    if (listener == nullptr || listener->index != kIndex || !(listener->*kHears)) {
        ++g_strays;
        return;
    }
    ++listener->heard;
}

// The window sets its callbacks and takes them back (closing, a modal run ending) while the
// transfers report progress and end: no callback ever runs with another user, or after it was
// taken back.
TEST(DownloadQueueThreads, CallbacksTakenBackReachNoUserButTheirOwn) {
    g_strays = 0;
    TempFolder temp;
    StartLog log;
    Listener listeners[2] = {{0}, {1}};
    const CQB_VemoDownloadManager::ItemCallback on_item[2] = {
        &hear<0, &Listener::hears_items>, &hear<1, &Listener::hears_items>};
    const CQB_VemoDownloadManager::ItemCallback on_end[2] = {&hear<0, &Listener::hears_ends>,
                                                             &hear<1, &Listener::hears_ends>};
    CQB_VemoDownloadManager manager(0);
    manager.SetFolders(tarnix::test::download_folders_in(temp));
    manager.SetTransferFactory(instant_factory(log, 20));
    constexpr std::uint32_t kItems = 600;
    for (std::uint32_t id = 1; id <= kItems; ++id) {
        auto item = std::make_unique<Item>();
        item->SetId(id);
        item->SetName(L"part.vemo");
        log.added(id);
        manager.AddItem(std::move(item));
    }
    ASSERT_TRUE(manager.Start());
    for (int round = 0; round < 200000 && log.starts() < static_cast<int>(kItems); ++round) {
        Listener& listener = listeners[round % 2];
        listener.hears_items = true;
        manager.SetItemCallback(on_item[round % 2], &listener);
        listener.hears_ends = true;
        manager.SetDoneCallback(on_end[round % 2], &listener);
        std::this_thread::yield();
        manager.SetItemCallback(nullptr, nullptr);
        listener.hears_items = false;
        manager.SetDoneCallback(nullptr, nullptr);
        listener.hears_ends = false;
        if (manager.IsIdle()) {
            manager.Start();
        }
    }
    EXPECT_TRUE(manager.WaitUntilIdle(5000));
    EXPECT_EQ(log.missed({}), 0);
    EXPECT_GT(listeners[0].heard + listeners[1].heard, 0);
    EXPECT_EQ(g_strays.load(), 0);
}

}  // namespace

// The server's name for the file is set on the transfer's thread while the window's list reads
// the item's names for its rows: every read sees one whole name.
TEST(DownloadQueueThreads, TheListReadsAnItemsNamesWhileItsTransferRenamesIt) {
    Item item;
    item.SetName(L"part.vemo");
    constexpr std::size_t kLongest = 400;
    std::atomic<bool> renamed{false};
    std::thread transfer([&item, &renamed] {
        // Each name is longer than the last: the text moves to new storage every time.
        for (std::size_t length = 1; length <= kLongest; ++length) {
            item.SetServerFileName((std::wstring(length, L'p') + L".vemo").c_str());
        }
        renamed = true;
    });
    int reads = 0;
    int torn = 0;
    while (!renamed) {
        const std::wstring extension = item.GetExtension().c_str();
        const std::wstring server_name = item.GetServerFileName().c_str();
        const bool whole = server_name.empty() ||
                           (server_name.size() > 5 &&
                            server_name == std::wstring(server_name.size() - 5, L'p') + L".vemo");
        torn += extension != L"vemo" || !whole || item.GetName().ToStdWString() != L"part.vemo";
        ++reads;
    }
    transfer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(item.GetServerFileName().ToStdWString(), std::wstring(kLongest, L'p') + L".vemo");
}
