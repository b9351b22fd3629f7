// File objects over memory and the ASCII85 and run-length filters, alone and chained.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/postscript/files.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;
using Bytes = std::vector<std::uint8_t>;

Bytes ps_files_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes ps_files_decode(CQB_PostscriptVM_Object_FileFilter* filter, const Bytes& in,
                      std::size_t expected = 0) {
    Bytes out;
    filter->Decode(in.data(), in.size(), expected, out);
    return out;
}

}  // namespace

TEST(PostscriptFiles, Ascii85Filter) {
    struct Case {
        std::string in;
        Bytes out;
    };
    const Case cases[] = {
        {"FCfN8", ps_files_bytes("test")},
        {"z", {0, 0, 0, 0}},
        {"<~FCfN8~>", ps_files_bytes("test")},
        {"FC fN\n8", ps_files_bytes("test")},
        // A "z" inside a group is no group of its own, and a lone last character no byte.
        {"FCzfN8", ps_files_bytes("test")},
        {"zF", {0, 0, 0, 0}},
        {"9jqo^s8W-\"FCfN8", ps_files_bytes("Man ")},
        {"", {}},
        {"~>", {}},
        {"FCfN8~>FCfN8", ps_files_bytes("test")},
    };
    CQB_PostscriptVM_Interpreter context;
    auto* filter = make<CQB_PostscriptVM_Object_FileFilter_Ascii85>(&context);
    EXPECT_EQ(filter->Name, "ASCII85Decode");
    for (const Case& c : cases) {
        EXPECT_EQ(ps_files_decode(filter, ps_files_bytes(c.in)), c.out) << c.in;
    }
    CQB_PostscriptVM_Object::Release(filter);

    // The string that the scanner makes decodes the same way.
    CQB_PostscriptVM_Object_StringAscii85 string(&context, "FCfN8~", 6);
    EXPECT_EQ(string.GetBytes(), ps_files_bytes("test"));
}

TEST(PostscriptFiles, Ascii85TextLongerThanOneDecoderCall) {
    // 20 MiB of characters: "FCfN8" groups with a "z" between some of them.
    std::string text;
    text.reserve(20u << 20);
    std::size_t groups = 0;
    while (text.size() + 6 <= (20u << 20)) {
        text += groups % 3 == 0 ? "FCfN8z" : "FCfN8 ";
        ++groups;
    }
    Bytes out;
    ASSERT_TRUE(tarnix::postscript::decode_ascii85_text(text, out));
    const std::size_t zeros = (groups + 2) / 3;
    ASSERT_EQ(out.size(), groups * 4 + zeros * 4);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{'t', 'e', 's', 't', 0, 0, 0, 0}));
    const Bytes last = (groups - 1) % 3 == 0 ? Bytes(4, 0) : ps_files_bytes("test");
    EXPECT_EQ(Bytes(out.end() - 4, out.end()), last);
}

TEST(PostscriptFiles, HexStringBytes) {
    struct Case {
        std::string digits;
        Bytes out;
    };
    const Case cases[] = {
        {"4865", {0x48, 0x65}},
        {"4a6B", {0x4A, 0x6B}},
        {"486", {0x48, 0x60}},
        {"", {}},
    };
    CQB_PostscriptVM_Interpreter context;
    for (const Case& c : cases) {
        CQB_PostscriptVM_Object_StringHexData string(&context, c.digits.data(), c.digits.size());
        EXPECT_EQ(std::string(string.View()), c.digits);
        EXPECT_EQ(string.GetBytes(), c.out) << c.digits;
    }
}

TEST(PostscriptFiles, RunLengthFilter) {
    struct Case {
        const char* what;
        Bytes in;
        std::size_t expected;
        Bytes out;
    };
    Bytes repeats;
    for (int i = 0; i < 100; ++i) {
        repeats.push_back(0x81);
        repeats.push_back(0x00);
    }
    const Case cases[] = {
        {"copies, a repeat, the end",
         {0x02, 0x41, 0x42, 0x43, 0xFE, 0x44, 0x80, 0x01},
         0,
         {0x41, 0x42, 0x43, 0x44, 0x44, 0x44}},
        {"a run short of input", {0x05, 0x41, 0x42}, 0, {0x41, 0x42}},
        {"empty", {}, 0, {}},
        {"the expected length bounds it", repeats, 1000, Bytes(1000, 0)},
        {"unbounded", repeats, 0, Bytes(12'800, 0)},
    };
    CQB_PostscriptVM_Interpreter context;
    auto* filter = make<CQB_PostscriptVM_Object_FileFilter_RunLength>(&context);
    EXPECT_EQ(filter->Name, "RunLengthDecode");
    for (const Case& c : cases) {
        EXPECT_EQ(ps_files_decode(filter, c.in, c.expected), c.out) << c.what;
    }
    // Without an expected length the run's memory bounds the output.
    context.Limits.memory_bytes = context.MemoryUsed() + 500;
    EXPECT_EQ(ps_files_decode(filter, repeats).size(), 500u);
    CQB_PostscriptVM_Object::Release(filter);
}

TEST(PostscriptFiles, ReadingAndDecodingAFile) {
    CQB_PostscriptVM_Interpreter context;
    const std::size_t live = context.LiveObjects();
    const Bytes four = {1, 2, 3, 4};
    auto* file = make<CQB_PostscriptVM_Object_File>(&context);
    EXPECT_EQ(file->Type, CQB_PostscriptVM_ObjectType::FileType);
    file->SetInput(four.data(), 4);
    EXPECT_EQ(file->Read(10), four);
    EXPECT_EQ(file->Read(10), Bytes{});
    EXPECT_EQ(file->Position(), 4);
    EXPECT_EQ(file->DecodeRead(), four);
    CQB_PostscriptVM_Object::Release(file);

    // ASCII85 of the run-length data 02 41 42 43 FE 44 80.
    const Bytes text = ps_files_bytes(" <~!^T.?r^;8~>");
    Bytes expected_text;
    ASSERT_TRUE(tarnix::postscript::decode_ascii85_text("!^T.?r^;8", expected_text));
    ASSERT_EQ(expected_text, (Bytes{0x02, 0x41, 0x42, 0x43, 0xFE, 0x44, 0x80}));
    auto* chained = make<CQB_PostscriptVM_Object_File>(&context);
    chained->AddFilter(make<CQB_PostscriptVM_Object_FileFilter_Ascii85>(&context));
    chained->AddFilter(make<CQB_PostscriptVM_Object_FileFilter_RunLength>(&context));
    chained->SetInput(text.data(), static_cast<std::int32_t>(text.size()));
    chained->Read(5);
    chained->Read(100);
    EXPECT_EQ(chained->BytesRead, text);
    EXPECT_EQ(chained->DecodeRead(), (Bytes{0x41, 0x42, 0x43, 0x44, 0x44, 0x44}));
    CQB_PostscriptVM_Object::Release(chained);
    EXPECT_EQ(context.LiveObjects(), live);
}

TEST(PostscriptFiles, Ascii85DecoderFedInPiecesDecodesAsTheWholeText) {
    struct Case {
        std::string in;
        std::size_t limit;
    };
    const Case cases[] = {
        {"<~9jqo^s8W-\"FCfN8zFC fN\n8FCf~>", 100},
        {"9jqo^s8W-\"FCfN8zFCfN8FCf", 6},
        {"FCfN8s8W-\"FCfN8", 100},  // A group past 32 bits ends the data.
        {"FCfN8zz~FCfN8", 100},
        {"FCfN8F", 100},
    };
    for (const Case& c : cases) {
        Bytes whole;
        tarnix::postscript::decode_ascii85_text(c.in, whole);
        if (whole.size() > c.limit) {
            whole.resize(c.limit);
        }
        for (std::size_t piece = 3; piece <= 7; ++piece) {
            Bytes fed;
            tarnix::postscript::Ascii85Decoder decoder(fed, c.limit, 4);
            decoder.Feed(std::string_view(c.in).substr(0, 3));
            for (std::size_t at = 3; at < c.in.size(); at += piece) {
                decoder.Feed(std::string_view(c.in).substr(at, piece));
            }
            decoder.Finish();
            EXPECT_EQ(fed, whole) << c.in << " in pieces of " << piece;
        }
    }
}
