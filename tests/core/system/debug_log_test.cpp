// Tests of the debug log: line ends, held lines, moving to a stamped name, threads.
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/system/debug_output.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

CQB_LogFile::Clock fixed_clock(std::uint32_t* ticks) {
    CQB_LogFile::Clock clock;
    clock.local_time = [] {
        std::tm t{};
        t.tm_year = 2025 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 7;
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 2;
        return t;
    };
    clock.tick_ms = [ticks] { return *ticks; };
    return clock;
}

TEST(DebugLog, EmptyPathWritesNothing) {
    CQB_LogFile log;
    LogMessage(&log, "nothing %d", 1);
    LogMessageBuffered(&log, "nothing");
    LogMessage(nullptr, "no log");
    EXPECT_TRUE(log.GetPath().IsEmpty());
    EXPECT_FALSE(log.Open(CQB_FilePath(L"")));
}

TEST(DebugLog, OpenStartsAFreshFileWithCrLfLines) {
    TempFolder tmp;
    tmp.write("VEMOLog.txt", "stale");
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("VEMOLog.txt"))));
    EXPECT_EQ(tmp.read("VEMOLog.txt"), "");
    LogMessage(&log, "%s=%d", "cutters", 3);
    LogMessage(&log, "scale %.2f", 96.0);
    EXPECT_EQ(tmp.read("VEMOLog.txt"), "cutters=3\r\nscale 96.00\r\n");
}

void wrapped_log(CQB_LogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

void wrapped_log(CQB_LogFile* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogMessageV(log, format, args);
    va_end(args);
}

TEST(DebugLog, AWrapperPassesItsArgumentsOn) {
    TempFolder tmp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("VEMOLog.txt"))));
    wrapped_log(&log, "%s: %s", "Dup remove", "Arial");
    wrapped_log(nullptr, "no log");
    EXPECT_EQ(tmp.read("VEMOLog.txt"), "Dup remove: Arial\r\n");
}

TEST(DebugLog, DeferredLinesLandInANewFileInOrder) {
    TempFolder tmp;
    tmp.write("Log.txt", "old content\r\n");
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("Log.txt"))));
    tmp.write("Log.txt", "old content\r\n");
    log.SetDeferred(true);
    LogMessageBuffered(&log, "first");
    LogMessageBuffered(&log, "second");
    EXPECT_EQ(tmp.read("Log.txt"), "old content\r\n");
    LogMessage(&log, "third");
    EXPECT_EQ(tmp.read("Log.txt"), "first\r\nsecond\r\nthird\r\n");
    LogMessageBuffered(&log, "fourth");
    EXPECT_EQ(tmp.read("Log.txt"), "first\r\nsecond\r\nthird\r\nfourth\r\n");
}

TEST(DebugLog, ElapsedTime) {
    TempFolder tmp;
    std::uint32_t ticks = 10000;
    CQB_LogFile log;
    log.SetClock(fixed_clock(&ticks));
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("t.txt"))));
    log.LogElapsed(true);
    ticks += 1500;
    log.LogElapsed(false);
    EXPECT_EQ(tmp.read("t.txt"), "10.000000 sec\r\n\r\n1.500000 sec\r\n\r\n");
}

TEST(DebugLog, LongLinesAreWhole) {
    TempFolder tmp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("long.txt"))));
    const std::string format = std::string(220, 'f') + " %s";
    const std::string argument(5000, 'a');
    LogMessage(&log, format.c_str(), argument.c_str());
    EXPECT_EQ(tmp.read("long.txt"), std::string(220, 'f') + " " + argument + "\r\n");
}

TEST(DebugLog, MovedLogContinuesUnderItsStamp) {
    TempFolder tmp;
    std::uint32_t ticks = 0;
    CQB_LogFile log;
    log.SetClock(fixed_clock(&ticks));
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("Log.txt"))));
    LogMessage(&log, "before");
    log.SetRotatePending(true);
    LogMessage(&log, "after");
    EXPECT_TRUE(log.IsRotated());
    EXPECT_EQ(log.GetPath().GetPath(), tmp.wat("Log_2025-3-7-9-5-2.txt"));
    EXPECT_FALSE(tmp.exists("Log.txt"));
    EXPECT_EQ(tmp.read("Log_2025-3-7-9-5-2.txt"), "before\r\nafter\r\n");
}

TEST(DebugLog, TheEnableFlagAndThePendingRotationCanBeRead) {
    TempFolder tmp;
    CQB_LogFile log;
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_FALSE(log.IsRotatePending());
    log.SetEnabled(true);
    log.SetRotatePending(true);
    // Opening starts a fresh log but keeps the enable flag.
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("Bt.txt"))));
    EXPECT_TRUE(log.IsEnabled());
    EXPECT_FALSE(log.IsRotatePending());
    log.SetRotatePending(true);
    EXPECT_TRUE(log.IsRotatePending());
    LogMessage(&log, "line");
    EXPECT_FALSE(log.IsRotatePending());
}

TEST(DebugLog, MovingAMissingLogCreatesTheStampedFile) {
    TempFolder tmp;
    std::uint32_t ticks = 0;
    CQB_LogFile log;
    log.SetClock(fixed_clock(&ticks));
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("Cut.log"))));
    tmp.write("ignored", "");
    std::remove(tmp.at("Cut.log").c_str());
    log.SetRotatePending(true);
    LogMessage(&log, "line");
    EXPECT_EQ(tmp.read("Cut_2025-3-7-9-5-2.log"), "line\r\n");
}

TEST(DebugLog, LinesFromSeveralThreadsNeverInterleave) {
    TempFolder tmp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("mt.txt"))));
    constexpr int kThreads = 4;
    constexpr int kLines = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            const std::string filler(300, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                if (i % 3 == 0) {
                    LogMessageBuffered(&log, "thread %d line %d %s", t, i, filler.c_str());
                } else {
                    LogMessage(&log, "thread %d line %d %s", t, i, filler.c_str());
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::istringstream lines(tmp.read("mt.txt"));
    const std::regex whole("thread ([0-3]) line [0-9]+ (a{300}|b{300}|c{300}|d{300})\r");
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ASSERT_TRUE(std::regex_match(line, whole)) << line.substr(0, 60);
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

TEST(DebugLog, StartupLogPointer) {
    EXPECT_EQ(GetStartupLog(), nullptr);
    {
        CQB_LogFile log;
        SetStartupLog(&log);
        EXPECT_EQ(GetStartupLog(), &log);
    }
    EXPECT_EQ(GetStartupLog(), nullptr);  // a destroyed log is never left behind
}

}  // namespace

namespace {

TEST(DebugOutputLines, GoToTheDebugLogOnlyWhileItIsOn) {
    tarnix::test::TempFolder tmp;
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("Debug.txt"))));
    CQB_LogFile* const before = GetDebugLog();
    SetDebugLog(nullptr);
    DebugOutput("off %d", 1);
    SetDebugLog(&log);
    DebugOutput("GET DATA");
    DebugOutput("width %.3f of %s", 2.5, "Stripes");
    // A line past the buffer is cut to it, and still ended.
    DebugOutput("%s", std::string(kDebugOutputMaxBytes + 10, 'x').c_str());
    SetDebugLog(before);
    const std::string text = tmp.read("Debug.txt");
    const std::string head = "GET DATA\r\nwidth 2.500 of Stripes\r\n";
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 80);
    EXPECT_EQ(text.size(), head.size() + kDebugOutputMaxBytes - 1 + 2);
    EXPECT_EQ(text.substr(text.size() - 3), "x\r\n");
}

}  // namespace
