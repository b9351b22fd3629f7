// Tests of the bit reader over memory, whole files, chunked files and sub-readers.
#include "core/streams/bit_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

void open_borrowed(CQB_BitReader& r, const std::string& bytes) {
    ASSERT_TRUE(r.OpenMemory(reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data())),
                             static_cast<std::uint32_t>(bytes.size()), CQB_BitReader::kBorrowed));
}

TEST(BitReader, BitsThenByte) {
    const std::string bytes = "\xB5\x0F";
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    EXPECT_EQ(r.ReadBits(3, false), 5);
    EXPECT_EQ(r.ReadBits(5, true), -11);
    EXPECT_EQ(r.ReadByte(), 0x0F);
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_TRUE(r.IsOverrun());
}

TEST(BitReader, ByteReadsAlignFirst) {
    const std::string bytes("\x80\x34\x12\x00", 4);
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    EXPECT_EQ(r.ReadBits(1, false), 1);
    EXPECT_EQ(r.PeekByte(), 0x34);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.GetPosition(), 3u);
}

TEST(BitReader, ShortReadsAnswerZeroAndStay) {
    const std::string bytes("\x01\x02\x03", 3);
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    EXPECT_EQ(r.ReadUInt32(), 0u);
    EXPECT_EQ(r.GetPosition(), 0u);
    EXPECT_EQ(r.ReadDouble(), 0.0);
    EXPECT_EQ(r.ReadInt64Low(), 0u);
    EXPECT_EQ(r.ReadBits(25, false), 0);
    EXPECT_EQ(r.GetPosition(), 0u);
    EXPECT_TRUE(r.IsOverrun());
    EXPECT_EQ(r.ReadBits(24, false), 0x010203);
    EXPECT_FALSE(r.SkipBits(1));
    EXPECT_FALSE(r.Seek(4));
    EXPECT_TRUE(r.Seek(3));
    EXPECT_FALSE(r.SeekRelative(-4));
}

TEST(BitReader, IntegersAndFloats) {
    const std::string bytes(
        "\x44\x33\x22\x11"
        "\x08\x07\x06\x05\x04\x03\x02\x01"
        "\x00\x00\x80\x3F"
        "\x00\x00\x00\x00\x00\x00\xF0\x3F",
        24);
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    EXPECT_EQ(r.ReadUInt32(), 0x11223344u);
    EXPECT_EQ(r.ReadInt64Low(), 0x05060708u);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), 1.0);
}

TEST(BitReader, Strings) {
    struct Case {
        std::string bytes;
        int kind;  // 32, 33 (with reserved word), 16, 8
        std::uint32_t limit;
        std::uint32_t answer;
        std::wstring text;
        std::uint32_t position;
    };
    const Case cases[] = {
        {std::string("\x0A\0\0\0abcdefghij", 14), 32, 4, 4, L"abcd", 8},
        {std::string("\x00\0\0\0abc", 7), 32, 4, 0, L"", 4},
        {std::string("\x03\0\0\0\x07\0\0\0a\0c", 11), 33, 99, 3, L"a", 11},
        {std::string("\x02\0\xe9x", 4), 16, 0, 2, L"\u00e9x", 4},
        {std::string("\x02hi", 3), 8, 0, 2, L"hi", 3},
        // Lengths beyond the data: nothing is read and the reader does not move.
        {std::string("\x09\0\0\0abc", 7), 32, 99, 0, L"", 0},
        {std::string("\xFF\xFF"
                     "ab",
                     4),
         16, 0, 0, L"", 0},
        {std::string("\x05"
                     "ab",
                     3),
         8, 0, 0, L"", 0},
    };
    for (const Case& c : cases) {
        CQB_BitReaderLittleEndian r;
        open_borrowed(r, c.bytes);
        CQB_WString text(L"old");
        std::uint32_t answer = 0;
        switch (c.kind) {
            case 32:
                answer = r.ReadString32(text, c.limit);
                break;
            case 33:
                answer = r.ReadString32Reserved(text, c.limit);
                break;
            case 16:
                answer = r.ReadString16(text);
                break;
            default:
                answer = r.ReadString8(text);
                break;
        }
        EXPECT_EQ(answer, c.answer) << c.kind;
        EXPECT_EQ(text.ToStdWString(), c.text) << c.kind;
        EXPECT_EQ(r.GetPosition(), c.position) << c.kind;
    }
    CQB_BitReaderLittleEndian r;
    const std::string fixed = "xyz";
    open_borrowed(r, fixed);
    CQB_WString text;
    EXPECT_EQ(r.ReadFixedString(text, 256), 0u);
    EXPECT_EQ(r.ReadFixedString(text, 2), 2u);
    EXPECT_STREQ(text.c_str(), L"xy");
}

TEST(BitReader, Blocks) {
    const std::string bytes = "abc";
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    std::uint32_t size = 9;
    EXPECT_EQ(r.ReadBlock(0, size, true), nullptr);
    const auto block = r.ReadBlock(5, size, true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.get()), "abc");
    EXPECT_EQ(r.GetPosition(), 3u);
}

TEST(BitReader, ChunkedFileLoadsOnDemand) {
    TempFolder tmp;
    std::string contents(25000, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<char>(i % 251);
    }
    tmp.write("f.bin", contents);
    CQB_BitReaderLittleEndian r;
    ASSERT_TRUE(r.OpenFile(CQB_FilePath(tmp.wat("f.bin")), 0));
    EXPECT_EQ(r.GetSize(), 10240u);
    EXPECT_EQ(r.GetTotalSize(), 25000u);
    ASSERT_TRUE(r.Seek(10240));
    EXPECT_EQ(r.GetSize(), 10240u);
    EXPECT_EQ(r.ReadByte(), 10240 % 251);
    EXPECT_EQ(r.GetSize(), 20480u);
    ASSERT_TRUE(r.Seek(20480));
    EXPECT_EQ(r.ReadByte(), 20480 % 251);
    EXPECT_EQ(r.GetSize(), 25000u);
    EXPECT_FALSE(r.Seek(25001));
    ASSERT_TRUE(r.Seek(24999));
    EXPECT_EQ(r.ReadByte(), 24999 % 251);
    EXPECT_EQ(r.ReadByte(), 0);

    CQB_BitReaderLittleEndian whole;
    ASSERT_TRUE(whole.OpenFile(CQB_FilePath(tmp.wat("f.bin")), CQB_BitReader::kWholeFile));
    EXPECT_EQ(whole.GetSize(), 25000u);
    // Seeking far ahead in a chunked file loads what is missing.
    CQB_BitReaderLittleEndian seek;
    ASSERT_TRUE(seek.OpenFile(CQB_FilePath(tmp.wat("f.bin")), 0));
    ASSERT_TRUE(seek.Seek(24000));
    EXPECT_EQ(seek.ReadByte(), 24000 % 251);

    tmp.write("empty.bin", "");
    CQB_BitReaderLittleEndian none;
    EXPECT_FALSE(none.OpenFile(CQB_FilePath(tmp.wat("empty.bin")), 0));
    EXPECT_FALSE(none.OpenFile(CQB_FilePath(tmp.wat("missing.bin")), 0));
}

TEST(BitReader, StreamSizeIsBoundedByTheFile) {
    TempFolder tmp;
    tmp.write("s.bin", "12345");
    std::FILE* f = std::fopen(tmp.at("s.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    {
        CQB_BitReaderLittleEndian r;
        ASSERT_TRUE(r.OpenStream(f, 4000000000u, CQB_BitReader::kWholeFile));
        EXPECT_EQ(r.GetSize(), 5u);
        EXPECT_EQ(r.ReadByte(), '1');
    }
    // The stream was borrowed and is still open.
    EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    std::fclose(f);
}

TEST(BitReader, SubReaderStaysInsideItsParent) {
    std::string bytes(200, '\0');
    for (int i = 0; i < 200; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    CQB_BitReaderLittleEndian parent;
    open_borrowed(parent, bytes);
    ASSERT_TRUE(parent.Seek(40));
    CQB_BitReaderLittleEndian sub;
    ASSERT_TRUE(sub.OpenSubReader(parent, 100));
    EXPECT_EQ(sub.GetBaseOffset(), 40u);
    EXPECT_EQ(sub.ReadByte(), 40);
    ASSERT_TRUE(sub.Seek(99));
    EXPECT_EQ(sub.ReadByte(), 139);
    EXPECT_EQ(sub.ReadByte(), 0);
    EXPECT_FALSE(sub.Seek(101));
    ASSERT_TRUE(sub.Seek(10));
    CQB_BitReaderLittleEndian nested;
    ASSERT_TRUE(nested.OpenSubReader(sub, 5));
    EXPECT_EQ(nested.GetBaseOffset(), 50u);
    EXPECT_EQ(nested.ReadByte(), 50);
    CQB_BitReaderLittleEndian too_big;
    EXPECT_FALSE(too_big.OpenSubReader(parent, 161));
    EXPECT_FALSE(too_big.OpenSubReader(parent, 0));
    EXPECT_TRUE(too_big.OpenSubReader(parent, 160));
}

TEST(BitReader, SubReaderOutlivesItsParentReadingOn) {
    TempFolder tmp;
    std::string contents(25000, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<char>(i % 251);
    }
    tmp.write("f.bin", contents);
    CQB_BitReaderLittleEndian parent;
    ASSERT_TRUE(parent.OpenFile(CQB_FilePath(tmp.wat("f.bin")), 0));
    ASSERT_TRUE(parent.Seek(100));
    CQB_BitReaderLittleEndian sub;
    ASSERT_TRUE(sub.OpenSubReader(parent, 50));
    // The parent loads its next chunk into a new buffer; the sub-reader must not care.
    ASSERT_TRUE(parent.Seek(20000));
    EXPECT_EQ(parent.ReadByte(), 20000 % 251);
    EXPECT_EQ(sub.ReadByte(), 100 % 251);
    ASSERT_TRUE(sub.Seek(49));
    EXPECT_EQ(sub.ReadByte(), 149 % 251);
}

TEST(BitReader, AppendDetachAndOwnership) {
    CQB_BitReaderLittleEndian r;
    auto* block = new std::uint8_t[2]{1, 2};
    ASSERT_TRUE(r.OpenMemory(block, 2, 0));
    r.ReadByte();
    ASSERT_TRUE(r.AppendBytes("\x03", 1));
    EXPECT_EQ(r.GetPosition(), 1u);
    EXPECT_EQ(r.ReadUInt16(), 0x0302);
    std::uint32_t size = 0;
    const auto bytes = r.DetachBuffer(size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(r.GetSize(), 0u);
    EXPECT_EQ(r.ReadByte(), 0);

    const std::string kept = "ab";
    CQB_BitReaderLittleEndian b;
    open_borrowed(b, kept);
    const auto copy = b.DetachBuffer(size);
    EXPECT_EQ(size, 2u);
    EXPECT_NE(copy.get(), reinterpret_cast<const std::uint8_t*>(kept.data()));

    CQB_BitReaderLittleEndian c;
    std::uint8_t local[3] = {7, 8, 9};
    ASSERT_TRUE(c.OpenMemory(local, 3, CQB_BitReader::kCopy));
    local[0] = 0;
    EXPECT_EQ(c.ReadByte(), 7);
    EXPECT_FALSE(c.OpenMemory(nullptr, 3, CQB_BitReader::kCopy));
    EXPECT_FALSE(c.OpenMemory(local, 0, CQB_BitReader::kCopy));
}

TEST(BitReader, SkipBitsAndMatrix) {
    std::string bytes;
    for (int i = 0; i < 9; ++i) {
        const float f = static_cast<float>(i) + 0.5f;
        bytes.append(reinterpret_cast<const char*>(&f), 4);
    }
    CQB_BitReaderLittleEndian r;
    open_borrowed(r, bytes);
    double m[9] = {};
    r.ReadMatrix(m);
    EXPECT_EQ(m[0], 0.5);
    EXPECT_EQ(m[8], 8.5);
    const std::string bits = "\xF0\x0F";
    CQB_BitReaderLittleEndian s;
    open_borrowed(s, bits);
    EXPECT_EQ(s.ReadBits(8, false), 0xF0);
    ASSERT_TRUE(s.SkipBits(4));
    EXPECT_EQ(s.ReadBits(4, false), 0xF);
    EXPECT_FALSE(s.SkipBits(1));
    // A seek keeps the bit position, also at the very end.
    CQB_BitReaderLittleEndian e;
    open_borrowed(e, bits);
    e.ReadBits(8, false);
    ASSERT_TRUE(e.Seek(2));
    EXPECT_TRUE(e.SkipBits(0));
    EXPECT_EQ(e.GetPosition(), 2u);
    EXPECT_EQ(e.ReadBits(1, false), 0);
    EXPECT_EQ(e.PeekByte(), 0);
}

}  // namespace
