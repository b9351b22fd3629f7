// The hand-over socket's message: kind, length and UTF-16LE text, and what the reader refuses.
#include "platform/net/handover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::test {
namespace {

using platform::HandoverError;
using Bytes = std::vector<std::uint8_t>;

Bytes message(std::uint32_t kind, const Bytes& payload, std::uint32_t length) {
    Bytes out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(kind >> (8 * i)));
    }
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes message(std::uint32_t kind, const Bytes& payload) {
    return message(kind, payload, static_cast<std::uint32_t>(payload.size()));
}

TEST(HandoverMessage, ReadsWhatIsWellFormedAndRefusesTheRest) {
    struct Case {
        const char* name;
        Bytes bytes;
        HandoverError error;
        std::wstring text;
    };
    const Case cases[] = {
        {"plain", message(1000, {'a', 0, 'b', 0}), HandoverError::kNone, L"ab"},
        {"terminated", message(1002, {'a', 0, 0, 0}), HandoverError::kNone, L"a"},
        {"empty", message(1011, {}), HandoverError::kNone, L""},
        {"pair", message(1012, {0x3D, 0xD8, 0x00, 0xDE}), HandoverError::kNone, L"\U0001F600"},
        {"short header", Bytes{1, 0, 0}, HandoverError::kIncomplete, L""},
        {"short payload", message(1000, {'a', 0}, 4), HandoverError::kIncomplete, L""},
        {"too long", message(1000, {}, 64 * 1024 + 2), HandoverError::kTooLong, L""},
        {"odd", message(1000, {'a', 0, 'b'}), HandoverError::kOddLength, L""},
        {"inner NUL", message(1000, {'a', 0, 0, 0, 'b', 0}), HandoverError::kEmbeddedNul, L""},
        {"lone low", message(1000, {0x00, 0xDC}), HandoverError::kBadUtf16, L""},
        {"high at end", message(1000, {'a', 0, 0x3D, 0xD8}), HandoverError::kBadUtf16, L""},
        {"high then letter", message(1000, {0x3D, 0xD8, 'a', 0}), HandoverError::kBadUtf16, L""},
    };
    for (const Case& c : cases) {
        platform::HandoverMessage read;
        std::size_t used = 0;
        EXPECT_EQ(platform::read_handover_message(c.bytes.data(), c.bytes.size(), &read, &used),
                  c.error)
            << c.name;
        if (c.error == HandoverError::kNone) {
            EXPECT_EQ(read.text, c.text) << c.name;
            EXPECT_EQ(used, c.bytes.size()) << c.name;
        }
    }
}

TEST(HandoverMessage, WhatIsWrittenReadsBack) {
    const std::wstring text = L"/home/u/Bild \u00e4 \U0001F600.svg";
    const Bytes bytes = platform::write_handover_message(1012, text);
    Bytes twice = bytes;
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    platform::HandoverMessage read;
    std::size_t used = 0;
    ASSERT_EQ(platform::read_handover_message(twice.data(), twice.size(), &read, &used),
              HandoverError::kNone);
    EXPECT_EQ(read.kind, 1012u);
    EXPECT_EQ(read.text, text);
    EXPECT_EQ(used, bytes.size());
}

}  // namespace
}  // namespace tarnix::test
