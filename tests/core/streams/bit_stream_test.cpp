// Tests of the bit stream writer and its byte orders.
#include "core/streams/bit_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/wstring.h"

namespace {

std::vector<std::uint8_t> stream_bytes_of(const CQB_BitStream& s) {
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.GetByteCount());
}

using Bytes = std::vector<std::uint8_t>;

TEST(BitStream, BitsThenByte) {
    CQB_BitStream s;
    s.WriteBits(5, 3);
    s.WriteByte(0xFF);
    EXPECT_EQ(stream_bytes_of(s), (Bytes{0xA0, 0xFF}));
    EXPECT_EQ(s.GetByteCount(), 2u);
    EXPECT_EQ(s.GetPendingBitCount(), 0u);
}

TEST(BitStream, FullPendingByteWaitsForTheNextWrite) {
    CQB_BitStream s;
    s.WriteBits(0xC3, 8);
    EXPECT_EQ(s.GetPendingBitCount(), 8u);
    EXPECT_EQ(s.GetByteCount(), 0u);
    EXPECT_EQ(s.GetSize(), 1u);
    s.WriteBits(1, 1);
    EXPECT_EQ(stream_bytes_of(s), (Bytes{0xC3}));
    EXPECT_EQ(s.GetPendingBitCount(), 1u);
    EXPECT_EQ(s.GetPendingByte(), 0x80);
    // Bits above the eighth of WriteBitsOfByte are zero.
    CQB_BitStream t;
    t.WriteBitsOfByte(0xFF, 10);
    t.Flush();
    EXPECT_EQ(stream_bytes_of(t), (Bytes{0x3F, 0xC0}));
}

TEST(BitStream, AppendStreamOfTwelveBits) {
    CQB_BitStream other;
    other.WriteBits(0xABC, 12);
    CQB_BitStream s;
    s.AppendStream(other);
    EXPECT_EQ(stream_bytes_of(s), (Bytes{0xAB}));
    EXPECT_EQ(s.GetPendingBitCount(), 4u);
    EXPECT_EQ(s.GetPendingByte(), 0xC0);
    // Unaligned: three bits first shift everything.
    CQB_BitStream u;
    u.WriteBits(0x7, 3);
    u.AppendStream(other);
    u.Flush();
    EXPECT_EQ(stream_bytes_of(u), (Bytes{0xF5, 0x78}));
    CQB_BitStream a;
    a.AppendBits(other, 12);
    EXPECT_EQ(stream_bytes_of(a), (Bytes{0xAB}));
    EXPECT_EQ(a.GetPendingByte(), 0xC0);
}

TEST(BitStream, ByteOrders) {
    struct Case {
        const char* name;
        void (*write)(CQB_BitStream&);
        Bytes base;
        Bytes little;
        Bytes big;
    };
    const Case cases[] = {
        {"u32",
         [](CQB_BitStream& s) { s.WriteUInt32(0x11223344); },
         {0x44, 0x33, 0x22, 0x11},
         {0x44, 0x33, 0x22, 0x11},
         {0x11, 0x22, 0x33, 0x44}},
        {"i16",
         [](CQB_BitStream& s) { s.WriteInt16(-2); },
         {0xFE, 0xFF},
         {0xFE, 0xFF},
         {0xFF, 0xFE}},
        {"u16",
         [](CQB_BitStream& s) { s.WriteUInt16(0x1234); },
         {0x34, 0x12},
         {0x34, 0x12},
         {0x12, 0x34}},
        {"i64",
         [](CQB_BitStream& s) { s.WriteInt64(0x0102030405060708); },
         {8, 7, 6, 5, 4, 3, 2, 1},
         {8, 7, 6, 5, 4, 3, 2, 1},
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float",
         [](CQB_BitStream& s) { s.WriteFloat(1.0f); },
         {0x3F, 0x80, 0, 0},
         {0, 0, 0x80, 0x3F},
         {0x3F, 0x80, 0, 0}},
        {"double",
         [](CQB_BitStream& s) { s.WriteDouble(1.0); },
         {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
         {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CQB_BitStream base;
        CQB_BitStreamLittleEndian little;
        CQB_BitStreamBigEndian big;
        c.write(base);
        c.write(little);
        c.write(big);
        EXPECT_EQ(stream_bytes_of(base), c.base) << c.name;
        EXPECT_EQ(stream_bytes_of(little), c.little) << c.name;
        EXPECT_EQ(stream_bytes_of(big), c.big) << c.name;
    }
}

TEST(BitStream, Utf8StringsAreCutAtCharacterBoundaries) {
    CQB_BitStreamLittleEndian s;
    s.WriteUtf8String8(CQB_WString(std::wstring(300, L'a').c_str()));
    EXPECT_EQ(s.GetByteCount(), 256u);
    EXPECT_EQ(s.Data()[0], 255);

    // 127 two-byte letters are 254 bytes; the 128th would split at byte 255.
    CQB_BitStreamLittleEndian e;
    e.WriteUtf8String8(CQB_WString(std::wstring(130, L'\u00e9').c_str()));
    EXPECT_EQ(e.Data()[0], 254);
    EXPECT_EQ(e.GetByteCount(), 255u);
    EXPECT_EQ(e.Data()[254], 0xA9);

    // 21,845 three-byte characters fill 65,535 bytes exactly; one more is dropped whole.
    CQB_BitStreamLittleEndian w;
    w.WriteUtf8String16(CQB_WString(std::wstring(21846, L'\u20ac').c_str()));
    EXPECT_EQ(w.Data()[0] | (w.Data()[1] << 8), 65535);
    CQB_BitStreamLittleEndian f;
    f.WriteUtf8String16(CQB_WString((std::wstring(L"a") + std::wstring(21845, L'\u20ac')).c_str()));
    EXPECT_EQ(f.Data()[0] | (f.Data()[1] << 8), 65533);

    CQB_BitStreamLittleEndian empty;
    empty.WriteUtf8String16(CQB_WString(L""));
    EXPECT_EQ(stream_bytes_of(empty), (Bytes{0, 0}));
}

TEST(BitStream, PadWithRandomBytes) {
    struct Case {
        std::size_t length;
        std::uint32_t n;
        std::uint32_t added;
    };
    const Case cases[] = {{512, 256, 0}, {260, 256, 4}, {261, 256, 5}, {3, 2, 1}};
    for (const Case& c : cases) {
        CQB_BitStream s;
        const std::string fill(c.length, 'x');
        s.WriteBytes(fill.data(), fill.size());
        s.PadWithRandomBytes(c.n);
        EXPECT_EQ(s.GetByteCount(), c.length + c.added) << c.length;
    }
}

TEST(BitStream, WriteBytesFromItsOwnBuffer) {
    CQB_BitStream s;
    s.WriteBytes("abcd", 4);
    for (int i = 0; i < 12; ++i) {
        s.WriteBytes(s.Data(), s.GetByteCount());
    }
    EXPECT_EQ(s.GetByteCount(), 4u << 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Data()) + (4u << 12) - 4, 4), "abcd");
}

}  // namespace
