// Tests of Base64 encoding and decoding and of the Ascii85 decoder.
#include "core/streams/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string base64_bytes_of(const CQB_Base64Buffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), b.Size());
}

TEST(Base64, EncodeGroupsAndPadding) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {{"abc", "YWJj"},        {"ab", "YWI="},
                          {"a", "YQ=="},          {"", ""},
                          {"Man is", "TWFuIGlz"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const Case& c : cases) {
        CQB_Base64Buffer b;
        EXPECT_TRUE(b.Encode(c.in.data(), c.in.size()));
        EXPECT_EQ(base64_bytes_of(b), c.out) << c.in;
    }
}

TEST(Base64, DecodeSkipsWhatIsNotInTheAlphabet) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"YW\r\nJj", "abc"},
        {"YWI=", "ab"},
        {"YWI", "ab"},
        {"YQ==", "a"},
        {" Y W J j ", "abc"},
        // Stray punctuation inside the alphabet's range is skipped, not decoded as -1.
        {"YW:Jj", "abc"},
        {"Y[WJ]j", "abc"},
        {"YWJj=YWJj", "abc"},
        {"", ""},
        {"Y", ""},
    };
    for (const Case& c : cases) {
        CQB_Base64Buffer b;
        EXPECT_TRUE(b.Decode(c.in.data(), c.in.size()));
        EXPECT_EQ(base64_bytes_of(b), c.out) << c.in;
    }
}

TEST(Base64, DecodeWide) {
    struct Case {
        const wchar_t* in;
        std::string out;
    };
    const Case cases[] = {{L"YWJj", "abc"},
                          {L"YWI", "ab"},
                          {L"YW\nJj", "abc"},
                          // A character whose low byte is in the alphabet is still foreign.
                          {L"YW\u0159Jj", "abc"},
                          {L"", ""}};
    for (const Case& c : cases) {
        CQB_Base64Buffer b;
        EXPECT_TRUE(b.DecodeWide(c.in));
        EXPECT_EQ(base64_bytes_of(b), c.out);
    }
    CQB_Base64Buffer b;
    EXPECT_TRUE(b.DecodeWide(nullptr));
    EXPECT_EQ(b.Size(), 0u);
}

TEST(Ascii85, Table) {
    struct Case {
        std::string in;
        int result;
        std::vector<std::uint8_t> out;
    };
    const Case cases[] = {
        {"z", 4, {0, 0, 0, 0}},
        {"9jqo^", 4, {'M', 'a', 'n', ' '}},
        {"9jn", 2, {'M', 'a'}},
        {"!!!!!", 4, {0, 0, 0, 0}},
        {"s8W-!", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"s8W-\"", kAscii85Overflow, {}},
        {"v", kAscii85BadChar, {}},
        {"9j q", kAscii85BadChar, {}},
        {"9jqo^z9jn", 10, {'M', 'a', 'n', ' ', 0, 0, 0, 0, 'M', 'a'}},
    };
    for (const Case& c : cases) {
        std::uint8_t out[64] = {};
        const int r = Ascii85Decode(c.in.data(), c.in.size(), out, sizeof out);
        EXPECT_EQ(r, c.result) << c.in;
        if (r > 0) {
            EXPECT_EQ(std::vector<std::uint8_t>(out, out + r), c.out) << c.in;
        }
    }
}

TEST(Ascii85, RejectsTooSmallOutput) {
    std::uint8_t out[3];
    EXPECT_EQ(Ascii85Decode("9jqo^", 5, out, sizeof out), kAscii85NoRoom);
}

TEST(Ascii85, NeverWritesPastTheRoom) {
    struct Case {
        std::string in;
        std::size_t room;
        int result;
    };
    const Case cases[] = {
        {"zz", 4, kAscii85NoRoom},       {"zz", 8, 8},
        {"9jqo^z", 7, kAscii85NoRoom},   {"9jqo^9jn", 6, 6},
        {"9jqo^9jn", 5, kAscii85NoRoom}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        // The guard bytes past the room must stay as they were.
        std::vector<std::uint8_t> out(c.room + 8, 0xAB);
        EXPECT_EQ(Ascii85Decode(c.in.data(), c.in.size(), out.data(), c.room), c.result) << c.in;
        for (std::size_t i = c.room; i < out.size(); ++i) {
            EXPECT_EQ(out[i], 0xAB) << c.in << " byte " << i;
        }
    }
}

}  // namespace
