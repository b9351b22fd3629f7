// Tests of the RunLengthDecode decoder: runs, the end-of-data byte, short input and the limit.
#include "core/streams/run_length.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnix::core::run_length_decode;
using tarnix::core::RunLengthResult;

std::vector<std::uint8_t> run_length_bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (const int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

TEST(RunLength, DecodesRunsAndStopsAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
        std::size_t consumed;
        bool ended;
    };
    const Case cases[] = {
        {"copy then repeat, the byte after 128 ignored",
         run_length_bytes({0x02, 0x41, 0x42, 0x43, 0xFE, 0x44, 0x80, 0x01}),
         run_length_bytes({0x41, 0x42, 0x43, 0x44, 0x44, 0x44}), 7, true},
        {"128 in the middle ends the data",
         run_length_bytes({0x00, 0x41, 0x80, 0x00, 0x42, 0xFF, 0x43}), run_length_bytes({0x41}),
         3, true},
        {"repeat counts 2 to 128", run_length_bytes({0xFF, 0x07, 0x81, 0x08}),
         [] {
             std::vector<std::uint8_t> v(2, 0x07);
             v.insert(v.end(), 128, 0x08);
             return v;
         }(),
         4, false},
        {"a copy short of input takes what remains", run_length_bytes({0x05, 0x41, 0x42}),
         run_length_bytes({0x41, 0x42}), 3, false},
        {"a repeat without its byte gives nothing", run_length_bytes({0x00, 0x41, 0xFD}),
         run_length_bytes({0x41}), 3, false},
        {"no input", {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> out;
        const RunLengthResult r = run_length_decode(c.in.data(), c.in.size(), out, 1000);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(r.consumed, c.consumed);
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_FALSE(r.overflowed);
    }
}

TEST(RunLength, NeverPassesTheLimit) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> in;
        std::size_t limit;
        std::string out;
        bool overflowed;
    };
    const Case cases[] = {
        {"a repeat past the limit keeps what fits", run_length_bytes({0x00, 0x41, 0x81, 0x42}),
         10, "A" + std::string(9, 'B'), true},
        {"a copy past the limit keeps what fits",
         run_length_bytes({0x03, 0x41, 0x42, 0x43, 0x44}), 2, "AB", true},
        {"exactly the limit is no overflow", run_length_bytes({0xFD, 0x41}), 4, "AAAA", false},
        {"a limit of nothing", run_length_bytes({0xFD, 0x41}), 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const RunLengthResult r = run_length_decode(c.in.data(), c.in.size(), out, c.limit);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(r.overflowed, c.overflowed);
        EXPECT_LE(out.capacity(), std::max<std::size_t>(c.limit, std::string().capacity()));
    }
    // Many short runs onto text already there: the storage doubles and stays within the limit.
    std::vector<std::uint8_t> in;
    for (int i = 0; i < 1000; ++i) {
        in.push_back(0xFF);
        in.push_back(0x5A);
    }
    std::vector<std::uint8_t> out = run_length_bytes({1, 2, 3});
    const RunLengthResult r = run_length_decode(in.data(), in.size(), out, 1500);
    EXPECT_TRUE(r.overflowed);
    EXPECT_EQ(out.size(), 1500u);
    EXPECT_LE(out.capacity(), 1500u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 0x5A);
}

}  // namespace
