// Confirms the test harness links and runs.
#include <gtest/gtest.h>

TEST(BuildSmoke, WideCharIs32Bit) {
    EXPECT_EQ(sizeof(wchar_t), 4u);
}
