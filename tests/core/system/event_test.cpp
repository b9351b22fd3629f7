// Tests of TQB_Event and the cloud-service set.
#include "core/system/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/cloud_service.h"

namespace {

struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent(int value) { log->push_back(name + std::to_string(value)); }
};

std::vector<int> g_plain_calls;
void plain_handler(int value) {
    g_plain_calls.push_back(value);
}

TEST(Event, HandlersRunInSubscriptionOrder) {
    std::vector<std::string> log;
    // Objects made in an order unlike their addresses' order.
    auto c = std::make_unique<Recorder>(Recorder{&log, "c"});
    auto a = std::make_unique<Recorder>(Recorder{&log, "a"});
    auto b = std::make_unique<Recorder>(Recorder{&log, "b"});
    TQB_Event<int> event;
    event.Subscribe(b.get(), &Recorder::OnEvent);
    event.Subscribe(c.get(), &Recorder::OnEvent);
    event.Subscribe(a.get(), &Recorder::OnEvent);
    g_plain_calls.clear();
    event.Subscribe(&plain_handler);
    event.Subscribe([](int value) { g_plain_calls.push_back(-value); });
    event.Fire(5);
    EXPECT_EQ(log, (std::vector<std::string>{"b5", "c5", "a5"}));
    EXPECT_EQ(g_plain_calls, (std::vector<int>{5, -5}));
    EXPECT_EQ(event.UnsubscribeObject(c.get()), 1u);
    log.clear();
    event.Fire(6);
    EXPECT_EQ(log, (std::vector<std::string>{"b6", "a6"}));
}

TEST(Event, EmptyAndDisabledEventsDoNothing) {
    struct Case {
        int handlers;
        bool enabled;
        int expected_calls;
    };
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 2}, {1, false, 0}, {2, false, 0}};
    for (const Case& c : cases) {
        TQB_Event<int> event;
        int calls = 0;
        for (int i = 0; i < c.handlers; ++i) {
            event.Subscribe([&calls](int) { ++calls; });
        }
        event.SetEnabled(c.enabled);
        event.Fire(1);
        EXPECT_EQ(calls, c.expected_calls) << c.handlers << " " << c.enabled;
    }
}

TEST(Event, NoNestedFiringWithTwoHandlers) {
    TQB_Event<int> event;
    int first = 0, second = 0;
    event.Subscribe([&](int v) {
        ++first;
        event.Fire(v + 1);
    });
    event.Subscribe([&](int) { ++second; });
    event.Fire(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(event.IsFiring());
}

TEST(Event, SingleHandlerNestedCallGoesThrough) {
    TQB_Event<int> event;
    std::vector<int> seen;
    event.Subscribe([&](int v) {
        seen.push_back(v);
        if (v < 2) {
            event.Fire(v + 1);
        }
    });
    event.Fire(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(Event, HandlersMayUnsubscribeWhileFiring) {
    TQB_Event<int> event;
    std::vector<std::string> log;
    TQB_Event<int>::Id self = 0, victim = 0;
    event.Subscribe([&](int) { log.push_back("first"); });
    self = event.Subscribe([&](int) {
        log.push_back("self");
        event.Unsubscribe(self);
        event.Unsubscribe(victim);
    });
    event.Subscribe([&](int) { log.push_back("third"); });
    victim = event.Subscribe([&](int) { log.push_back("victim"); });
    event.Subscribe([&](int) { log.push_back("last"); });
    event.Fire(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "third", "last"}));
    EXPECT_EQ(event.HandlerCount(), 3u);
    log.clear();
    event.Fire(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "last"}));
}

TEST(Event, ClearWhileFiringAndSubscribeWhileFiring) {
    TQB_Event<int> event;
    int later = 0;
    event.Subscribe([&](int) { event.Subscribe([&](int) { ++later; }); });
    event.Subscribe([&](int) { event.ClearHandlers(); });
    event.Subscribe([&](int) { ++later; });
    event.Fire(0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.HandlerCount(), 0u);
    event.ClearHandlers();
    EXPECT_TRUE(event.IsEnabled());
}

TEST(CloudServiceSet, PicksTheServiceOfThePathsKind) {
    CQB_CloudService memory, dropbox, drive;
    CQB_CloudServiceSet set;
    set.byte_block = &memory;
    set.dropbox = &dropbox;
    set.google_drive = &drive;
    CQB_FilePath local(L"/a.svg");
    EXPECT_EQ(set.GetServiceFor(nullptr), nullptr);
    EXPECT_EQ(set.GetServiceFor(&local), nullptr);
    CQB_FilePath in_dropbox(L"/cache/a");
    in_dropbox.SetCloudKind(CQB_FilePath::kDropbox, L"/Apps/a.svg");
    EXPECT_EQ(set.GetServiceFor(&in_dropbox), &dropbox);
    CQB_FilePath in_onedrive(L"/cache/b");
    in_onedrive.SetCloudKind(CQB_FilePath::kOneDrive, L"/b.svg");
    EXPECT_EQ(set.GetServiceFor(&in_onedrive), nullptr);  // no OneDrive service
    const std::uint8_t byte = 1;
    in_dropbox.SetByteBlock(&byte, 1);
    EXPECT_EQ(set.GetServiceFor(&in_dropbox), &memory);

    int calls = 0;
    for (std::size_t i = 0; i < CQB_CloudService::kEventCount; ++i) {
        dropbox.Event(i).Subscribe([&](void*) { ++calls; });
    }
    set.ClearAllHandlers();
    dropbox.Event(3).Fire(nullptr);
    EXPECT_EQ(calls, 0);
}

}  // namespace
