// Tests of the output file stream and CQB_FileWriter.
#include "core/streams/ofstream.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/files/file_path.h"
#include "core/files/file_records.h"
#include "core/files/file_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

TEST(OFStream, TextModeWritesCrLf) {
    TempFolder tmp;
    {
        CQB_OFStream out;
        EXPECT_FALSE(out.is_open());
        ASSERT_TRUE(out.Open(tmp.wat("t.txt").c_str(), std::ios::out, 65001));
        out << "one\ntwo " << 3 << ' ' << 2.5 << "\n";
        WriteWideAsUtf8(out, L"caf\u00E9\n");
        EXPECT_EQ(out.CodePage(), 65001u);
    }
    EXPECT_EQ(tmp.read("t.txt"), "one\r\ntwo 3 2.5\r\ncaf\xC3\xA9\r\n");
}

TEST(OFStream, BinaryAppendAndTruncate) {
    TempFolder tmp;
    tmp.write("b.bin", "old");
    {
        CQB_OFStream out;
        ASSERT_TRUE(out.Open(tmp.wat("b.bin").c_str(), std::ios::app | std::ios::binary, 65001));
        out << "\nmore";
    }
    EXPECT_EQ(tmp.read("b.bin"), "old\nmore");
    {
        CQB_OFStream out;
        ASSERT_TRUE(out.Open(tmp.wat("b.bin").c_str(), std::ios::binary, 65001));
        out << "new";
    }
    EXPECT_EQ(tmp.read("b.bin"), "new");
}

TEST(OFStream, LongOutputCrossesTheBuffer) {
    TempFolder tmp;
    std::string line(999, 'x');
    {
        CQB_OFStream out;
        ASSERT_TRUE(out.Open(tmp.wat("long.txt").c_str(), std::ios::out, 65001));
        for (int i = 0; i < 20; ++i) {
            out << line << '\n';
        }
    }
    const std::string text = tmp.read("long.txt");
    EXPECT_EQ(text.size(), 20u * 1001u);
    EXPECT_EQ(text.substr(999, 3), "\r\nx");
}

TEST(OFStream, FailedOpenIsFailedState) {
    TempFolder tmp;
    CQB_OFStream out;
    EXPECT_FALSE(out.Open(tmp.wat("no/such/folder.txt").c_str(), std::ios::out, 65001));
    EXPECT_TRUE(out.fail());
    out << "ignored";
    EXPECT_FALSE(out.Open(nullptr, std::ios::out, 65001));
}

TEST(OFStream, WideAsUtf8) {
    struct Case {
        const wchar_t* text;
        std::string expected;
    };
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0xDC00), L'b', 0};
    const Case cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"\u20AC\U0001F600", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {bad,
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        WriteWideAsUtf8(out, c.text);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(FileWriter, CreatesOnlyWhenAllowed) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("w.txt"));
    {
        CQB_FileWriter writer;
        ASSERT_TRUE(writer.Open(path, nullptr, false));
        writer.Stream() << "a\nb";
        EXPECT_TRUE(writer.Close());
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(tmp.read("w.txt"), "a\r\nb");
    CQB_FileWriter again;
    EXPECT_FALSE(again.Open(path, nullptr, false));
    EXPECT_EQ(tmp.read("w.txt"), "a\r\nb");
    ASSERT_TRUE(again.Open(path, nullptr, true));
    again.Stream() << "c";
    again.Close();
    EXPECT_EQ(tmp.read("w.txt"), "c");
}

TEST(FileRecords, HandleAndChoice) {
    CQB_FileHandle handle;
    handle.SetPath(CQB_FilePath(L"/x/y.txt"));
    EXPECT_EQ(handle.path, L"/x/y.txt");
    handle.Close();
    EXPECT_TRUE(handle.path.empty());
    const CQB_FileChoice choice;
    EXPECT_TRUE(choice.path.IsEmpty());
    EXPECT_EQ(choice.options[24], 0);
}

}  // namespace
