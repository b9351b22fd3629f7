// Tests of the wide printf's format translation and buffer growth.
#include "core/text/wide_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WideFormat, TranslatesToCLibraryConventions) {
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"%s", L"%ls"},
        {L"%-10.3s", L"%-10.3ls"},
        {L"%ls", L"%ls"},
        {L"%ws", L"%ls"},
        {L"%hs", L"%s"},
        {L"%S", L"%s"},
        {L"%lS", L"%ls"},
        {L"%c", L"%lc"},
        {L"%hc", L"%c"},
        {L"%C", L"%c"},
        {L"%I64d", L"%lld"},
        {L"%I64u", L"%llu"},
        {L"%Iu", L"%zu"},
        {L"%d%%", L"%d%%"},
        {L"%.4f;%.4f", L"%.4f;%.4f"},
        {L"%2$s %1$d", L"%2$ls %1$d"},
        {L"%*d", L"%*d"},
        {L"%n", L"%.0ls"},
        {L"50%", L"50%%"},
        {L"%k", L"%%k"},
        {L"plain", L"plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::core::translate_wide_format(c.format), c.expected) << c.format;
    }
}

std::size_t scratch_for(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring out;
    std::size_t scratch = 0;
    tarnix::core::vformat_wide(out, format, args, &scratch);
    va_end(args);
    return scratch;
}

TEST(WideFormat, ScratchBufferDoubles) {
    struct Case {
        std::size_t length;
        std::size_t scratch;
    };
    const Case cases[] = {{255, 256}, {256, 512}, {511, 512}, {512, 1024}, {10000, 16384}};
    for (const Case& c : cases) {
        const std::wstring arg(c.length, L'y');
        EXPECT_EQ(scratch_for(L"%s", arg.c_str()), c.scratch) << c.length;
    }
}

TEST(WideFormat, PercentNWritesNothing) {
    int target = 42;
    std::wstring out;
    EXPECT_TRUE(tarnix::core::format_wide(out, L"a%nb", &target));
    EXPECT_EQ(out, L"ab");
    EXPECT_EQ(target, 42);
}

TEST(WideFormat, NullFormatFails) {
    std::wstring out = L"x";
    EXPECT_FALSE(tarnix::core::format_wide(out, nullptr));
    EXPECT_EQ(out, L"");
}

}  // namespace
