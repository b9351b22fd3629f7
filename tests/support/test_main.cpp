// Test entry point: pins the environment every test program runs in, then runs the tests.
#include <gtest/gtest.h>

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

int main(int argc, char** argv) {
    // Fonts are pinned so text metrics do not depend on the machine.
    setenv("FONTCONFIG_FILE", TARNIX_SOURCE_DIR "/tests/data/fonts/fonts.conf", 1);
    setenv("TARNIX_TEST_DATA", TARNIX_SOURCE_DIR "/tests/data", 0);
    // No accessibility bus: gtk_init's bridge to it keeps allocations for the process,
    // which the leak checker reports.
    setenv("NO_AT_BRIDGE", "1", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
