// Tests of the little-endian field helpers.
#include "platform/sys/byte_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace tarnix::platform;

// Written and read back at an odd offset, high bytes included, so that neither sign extension
// nor alignment can hide.
TEST(ByteOrder, FieldsRoundTripLowByteFirst) {
    for (const std::uint32_t value : {0u, 1u, 0x80u, 0x1234u, 0x80FF7F01u, 0xFFFFFFFFu}) {
        std::uint8_t bytes[7] = {};
        store_le32(bytes + 1, value);
        EXPECT_EQ(bytes[1], value & 0xFF) << value;
        EXPECT_EQ(bytes[4], value >> 24) << value;
        EXPECT_EQ(load_le32(bytes + 1), value) << value;
        store_le16(bytes + 5, value);
        EXPECT_EQ(load_le16(bytes + 5), value & 0xFFFF) << value;

        std::vector<std::uint8_t> out = {0xAA};
        append_le32(out, value);
        append_le16(out, value);
        ASSERT_EQ(out.size(), 7u);
        EXPECT_EQ(load_le32(out.data() + 1), value) << value;
        EXPECT_EQ(load_le16(out.data() + 5), value & 0xFFFF) << value;
        EXPECT_EQ(out[0], 0xAA);
    }
}

}  // namespace
