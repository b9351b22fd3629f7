// Test entry point: pins the environment every test program runs in, then runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#ifndef TARNIX_SOURCE_DIR
#error "TARNIX_SOURCE_DIR must name the checkout"
#endif

// The sanitizers read these before main runs; the environment can still override them.
extern "C" const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1";
}
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

namespace {

// Under ctest a program runs one shard of its cases; naming them up front says which cases an
// abort in the middle of the shard left unrun.
class ShardCaseLister : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest& unit) override {
        std::printf("This shard runs %d cases:\n", unit.test_to_run_count());
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite* suite = unit.GetTestSuite(i);
            for (int j = 0; j < suite->total_test_count(); ++j) {
                const testing::TestInfo* info = suite->GetTestInfo(j);
                if (info->should_run()) {
                    std::printf("  %s.%s\n", suite->name(), info->name());
                }
            }
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Fonts are pinned so text metrics do not depend on the machine.
    setenv("FONTCONFIG_FILE", TARNIX_SOURCE_DIR "/tests/data/fonts/fonts.conf", 1);
    setenv("TARNIX_TEST_DATA", TARNIX_SOURCE_DIR "/tests/data", 0);
    // No accessibility bus: gtk_init's bridge to it keeps allocations for the process,
    // which the leak checker reports.
    setenv("NO_AT_BRIDGE", "1", 1);
    // No session bus: without an address GIO forks dbus-launch for every keyring lookup (each
    // main window's start), a costly fork of a sanitized process that fails in the end anyway.
    // Tests that need a bus start their own and name it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarnix-test-bus", 0);
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv("GTEST_TOTAL_SHARDS") != nullptr) {
        testing::UnitTest::GetInstance()->listeners().Append(new ShardCaseLister);
    }
    return RUN_ALL_TESTS();
}
