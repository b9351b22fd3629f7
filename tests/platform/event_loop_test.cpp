// Tests of the poll loop that stands in for socket window messages.
#include "platform/net/event_loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace tarnix::platform;

struct Pair {
    Pair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd); }
    ~Pair() {
        for (int& f : fd) {
            if (f >= 0) {
                ::close(f);
            }
        }
    }
    int fd[2] = {-1, -1};
};

struct Seen {
    int fd;
    unsigned event;
};

TEST(EventLoop, ReportsReadsUntilDrainedAndWritesOnce) {
    Pair p;
    EventLoop loop;
    std::vector<Seen> seen;
    ASSERT_TRUE(loop.watch(p.fd[0], kSocketRead | kSocketWrite | kSocketClose,
                           [&](int fd, unsigned event, int) {
                               seen.push_back({fd, event});
                           }));
    EXPECT_EQ(loop.run_once(0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, kSocketWrite);
    EXPECT_EQ(loop.run_once(0), 0);

    ASSERT_EQ(::write(p.fd[1], "ab", 2), 2);
    // Level-triggered: the data stays until someone reads it.
    EXPECT_EQ(loop.run_once(100), 1);
    EXPECT_EQ(loop.run_once(100), 1);
    EXPECT_EQ(seen.back().event, kSocketRead);
    char buffer[2];
    ASSERT_EQ(::read(p.fd[0], buffer, 2), 2);
    EXPECT_EQ(loop.run_once(0), 0);
}

TEST(EventLoop, PeerHangUpWithoutReadInterestIsAClose) {
    Pair p;
    EventLoop loop;
    std::vector<Seen> seen;
    loop.watch(p.fd[0], kSocketClose, [&](int fd, unsigned event, int) {
        seen.push_back({fd, event});
    });
    ::close(p.fd[1]);
    p.fd[1] = -1;
    EXPECT_EQ(loop.run_once(100), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, kSocketClose);
}

TEST(EventLoop, HandlersMayUnwatchOthersAndThemselves) {
    Pair a;
    Pair b;
    EventLoop loop;
    int calls = 0;
    const auto drop_both = [&](int, unsigned, int) {
        ++calls;
        loop.unwatch(a.fd[0]);
        loop.unwatch(b.fd[0]);
    };
    loop.watch(a.fd[0], kSocketRead, drop_both);
    loop.watch(b.fd[0], kSocketRead, drop_both);
    ::write(a.fd[1], "x", 1);
    ::write(b.fd[1], "y", 1);
    EXPECT_EQ(loop.run_once(100), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loop.watch_count(), 0u);
}

TEST(EventLoop, WatchArguments) {
    EventLoop loop;
    EXPECT_FALSE(loop.watch(-1, kSocketRead, [](int, unsigned, int) {}));
    EXPECT_FALSE(loop.watch(0, kSocketRead, nullptr));
    Pair p;
    EXPECT_TRUE(loop.watch(p.fd[0], kSocketRead, [](int, unsigned, int) {}));
    EXPECT_TRUE(loop.watch(p.fd[0], 0, [](int, unsigned, int) {}));
    EXPECT_FALSE(loop.is_watched(p.fd[0]));
    EXPECT_EQ(loop.run_once(0), 0);
}

}  // namespace
