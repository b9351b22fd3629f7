// HUS and VIP files: the stream expansion (streams from the test compressor, or written bit by
// bit where a table must be malformed), the files' records and colours, and the fixture writer's
// files read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/embroidery/hus_decompressor.h"
#include "formats/foreign/embroidery/stitch_model.h"
#include "formats/foreign/embroidery/vip_key.h"
#include "geometry/path/sub_path.h"
#include "tests/tools/hus_compress.h"
#include "tests/tools/stitch_fixture.h"
#include "tests/formats/foreign/stitch_blocks_text.h"

namespace {

using tarnix::test::quiet_stitch_callbacks;
using tarnix::test::stitch_blocks_text;

using HusBytes = std::vector<std::uint8_t>;

// Bits most significant first, for streams the compressor would never write.
class HusBitsByHand {
public:
    HusBitsByHand& put(int n, std::uint32_t v) {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = (acc_ << 1) | ((v >> i) & 1u);
            if (++used_ == 8) {
                bytes_.push_back(static_cast<std::uint8_t>(acc_));
                acc_ = 0;
                used_ = 0;
            }
        }
        return *this;
    }
    HusBytes bytes() const {
        HusBytes out = bytes_;
        if (used_ > 0) {
            out.push_back(static_cast<std::uint8_t>(acc_ << (8 - used_)));
        }
        return out;
    }

private:
    HusBytes bytes_;
    std::uint32_t acc_ = 0;
    int used_ = 0;
};

struct HusExpansion {
    bool ok = false;
    HusBytes out;
    std::string reason;
};

// Expands into a heap buffer of exactly `size` bytes, so a write past it shows under ASan.
HusExpansion hus_expand(const HusBytes& packed, std::size_t size) {
    auto buffer = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
    CQB_HusDecompressor d;
    HusExpansion e;
    e.ok = d.Expand(packed.data(), static_cast<std::int32_t>(packed.size()), buffer.get(),
                    static_cast<std::int32_t>(size));
    e.out.assign(buffer.get(), buffer.get() + d.OutputLength());
    e.reason = d.Reason();
    return e;
}

TEST(HusStream, ExpandsLiteralsCopiesAndWholeWindows) {
    HusBytes long_run(2500);
    for (std::size_t i = 0; i < long_run.size(); ++i) {
        long_run[i] = static_cast<std::uint8_t>((i * 7) % 251);
    }
    struct Case {
        const char* what;
        HusBytes input;
    };
    const Case cases[] = {
        {"literals 01 02 03, then symbol 510", {1, 2, 3}},
        {"a literal and a copy of 3 at distance 0", {0x42, 0x42, 0x42, 0x42}},
        {"2,500 bytes: two windows and the rest", long_run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HusExpansion e = hus_expand(tarnix::test::hus::compress(c.input), c.input.size());
        EXPECT_TRUE(e.ok) << e.reason;
        EXPECT_EQ(e.out, c.input);
    }
    // By hand: one literal 'x' (code 0), then copy symbol 256 (code 1), position 0 (one-symbol
    // code, no bits), then 510 (code 10 of a three-symbol code: x 0, 256 10, 510 11).
    HusBitsByHand hand;
    hand.put(16, 3);
    // Code-length code, one symbol: every literal length reads as code-length symbol v.
    // Literal lengths: 'x' 1, 256 and 510 length 2, zeros between by runs.
    // Code-length symbols used: 3 (length 1), 4 (length 2), 2 (a run of 20+).
    // Lengths of that code: 2 -> 1 bit, 3 -> 2 bits, 4 -> 2 bits: codes 2 = 0, 3 = 10, 4 = 11.
    hand.put(5, 5).put(3, 0).put(3, 0).put(3, 1).put(2, 0).put(3, 2).put(3, 2);
    // 'x' = 0x78 = 120: a run of 120 zeros (2 + 9 bits of 100), 'x' length 1, a run of 135 up
    // to 256, 256 length 2, a run of 253 up to 510, 510 length 2.
    hand.put(9, 511);
    hand.put(1, 0).put(9, 100).put(2, 2);
    hand.put(1, 0).put(9, 115).put(2, 3);
    hand.put(1, 0).put(9, 233).put(2, 3);
    // Position code: one symbol, 0.
    hand.put(5, 0).put(5, 0);
    // x, 256 with distance 0, 510.
    hand.put(1, 0).put(2, 2).put(2, 3);
    const HusExpansion e = hus_expand(hand.bytes(), 16);
    EXPECT_TRUE(e.ok) << e.reason;
    EXPECT_EQ(e.out, HusBytes(4, 'x'));
}

TEST(HusStream, MalformedTablesEndTheExpansionWithAReason) {
    // A one-symbol code-length code of v: every literal length is v's.
    const auto lengths_of = [](int v) {
        HusBitsByHand bits;
        bits.put(16, 5).put(5, 0).put(5, static_cast<std::uint32_t>(v));
        return bits;
    };
    struct Case {
        const char* what;
        HusBytes stream;
        HusBytes out;
        const char* reason;
    };
    const Case cases[] = {
        // Symbol 3 is a length of 1: three of them overfill the code, one leaves it half empty.
        {"three codes of one bit",
         lengths_of(3).put(9, 3).bytes(),
         {0},
         "code lengths that do not fill the code space"},
        {"one code of one bit",
         lengths_of(3).put(9, 1).bytes(),
         {0},
         "code lengths that do not fill the code space"},
        // Symbol 2 is a run of 20 + 9 bits of zeros: 511 + 20 for 511 symbols.
        {"a run of 531 zero lengths",
         lengths_of(2).put(9, 100).put(9, 511).bytes(),
         {0},
         "a run of zero lengths past the last symbol"},
        {"a code-length count of 31 for 19 symbols",
         HusBitsByHand().put(16, 5).put(5, 31).bytes(),
         {0},
         "a code-length count above its symbols"},
        // 111 then thirteen ones: a length of 20.
        {"a code length of 20 bits",
         HusBitsByHand().put(16, 5).put(5, 1).put(16, 0xFFFF).bytes(),
         {0},
         "a code longer than 16 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HusExpansion e = hus_expand(c.stream, 16);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.out, c.out) << "the one byte 0 of a failed table, then nothing";
        EXPECT_EQ(e.reason, c.reason);
    }
    // A complete code whose long codes would take tree links from 2,000 on.
    std::vector<std::uint8_t> lengths(2000, 0);
    for (int len = 1; len <= 12; ++len) {
        lengths[len - 1] = static_cast<std::uint8_t>(len);
    }
    lengths[12] = lengths[13] = 13;
    CQB_HusDecompressor d;
    EXPECT_FALSE(d.MakeTable(2000, lengths.data(), 12));
    EXPECT_EQ(d.Reason(), "a code tree needing more than 1,021 links");
    // The same code over 14 symbols is sound.
    CQB_HusDecompressor sound;
    EXPECT_TRUE(sound.MakeTable(14, lengths.data(), 12)) << sound.Reason();
}

TEST(HusStream, AnExpansionStopsAtItsBuffer) {
    std::mt19937 random(2000);
    HusBytes text(2000);
    for (std::uint8_t& b : text) {
        b = static_cast<std::uint8_t>('a' + random() % 20);
    }
    const HusExpansion e = hus_expand(tarnix::test::hus::compress(text), 1500);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.reason, "an expansion longer than its stitch count");
    EXPECT_EQ(e.out, HusBytes(text.begin(), text.begin() + 1500));
    // A stream cut in its middle stops after five reads past its end, keeping what it decoded.
    HusBytes packed = tarnix::test::hus::compress(text);
    packed.resize(packed.size() / 2);
    const HusExpansion cut = hus_expand(packed, text.size());
    ASSERT_GE(cut.out.size(), 500u);
    EXPECT_EQ(HusBytes(cut.out.begin(), cut.out.begin() + 500),
              HusBytes(text.begin(), text.begin() + 500));
}

TEST(HusStream, TheTestCompressorsStreamsExpandToTheirInput) {
    std::mt19937 random(261);
    HusBytes noise(100'000);
    for (std::uint8_t& b : noise) {
        b = static_cast<std::uint8_t>(random());
    }
    HusBytes prose;
    const std::string words[] = {"needle ", "thread ", "hoop ", "satin ", "fill ", "run "};
    while (prose.size() < 100'000) {
        const std::string& w = words[random() % 6];
        prose.insert(prose.end(), w.begin(), w.end());
    }
    prose.resize(100'000);
    const auto ramp = [](std::size_t n) {
        HusBytes out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<std::uint8_t>(i % 13 == 0 ? i : 0x80);
        }
        return out;
    };
    const HusBytes inputs[] = {{}, {0x5A}, ramp(1023), ramp(1024), ramp(1025), prose, noise};
    for (const HusBytes& input : inputs) {
        SCOPED_TRACE(input.size());
        const HusBytes packed = tarnix::test::hus::compress(input);
        std::int32_t expanded = -1;
        std::string why;
        const auto out =
            HusExpandToNewBuffer(packed.data(), static_cast<std::int32_t>(packed.size()),
                                 static_cast<std::int32_t>(input.size()), &expanded, &why);
        ASSERT_NE(out, nullptr) << why;
        ASSERT_EQ(expanded, static_cast<std::int32_t>(input.size()));
        EXPECT_EQ(HusBytes(out.get(), out.get() + input.size()), input);
    }
}

// --- The files ---

struct HusFileParts {
    std::int32_t count = 0;
    std::int32_t colours = -1;           // the number of thread numbers or colours, unless set
    std::vector<std::uint16_t> threads;  // HUS
    HusBytes section;                    // VIP, already scrambled
    HusBytes attributes, xs, ys;
    std::int64_t header = -1;  // bytes before A, unless the colours decide
};

void hus_put32(HusBytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

HusBytes hus_file_bytes(const HusFileParts& p, bool vip) {
    HusBytes out(vip ? 46 : 42, 0);
    hus_put32(out, 4, static_cast<std::uint32_t>(p.count));
    const std::size_t n = vip ? p.section.size() / 4 : p.threads.size();
    hus_put32(out, 8, static_cast<std::uint32_t>(p.colours >= 0 ? p.colours : n));
    if (vip) {
        out.insert(out.end(), p.section.begin(), p.section.end());
    }
    for (const std::uint16_t t : vip ? std::vector<std::uint16_t>() : p.threads) {
        out.insert(out.end(), {std::uint8_t(t), std::uint8_t(t >> 8)});
    }
    if (p.header >= 0) {
        out.resize(static_cast<std::size_t>(p.header), 0);
    }
    for (int s = 0; s < 3; ++s) {
        hus_put32(out, 20 + 4 * s, static_cast<std::uint32_t>(out.size()));
        const HusBytes& stream = s == 0 ? p.attributes : s == 1 ? p.xs : p.ys;
        const HusBytes packed = tarnix::test::hus::compress(stream);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// The section of the colours 0xRRGGBB as a VIP file scrambles it.
HusBytes vip_section(const std::vector<std::uint32_t>& rgb) {
    HusBytes out;
    std::uint8_t previous = 0;
    for (std::size_t k = 0; k < 4 * rgb.size(); ++k) {
        const std::uint32_t c = rgb[k / 4];
        const std::uint8_t plain = k % 4 == 3 ? 0 : std::uint8_t(c >> (16 - 8 * (k % 4)));
        const std::uint8_t key = k < tarnix::formats::embroidery::kVipColourKey.size()
                                     ? tarnix::formats::embroidery::kVipColourKey[k]
                                     : 0;
        previous = static_cast<std::uint8_t>(plain ^ key ^ previous);
        out.push_back(previous);
    }
    return out;
}

std::string hus_decode(const HusBytes& bytes, bool vip) {
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    const bool ok = vip ? reader.ReadVipBytes(bytes.data(), bytes.size())
                        : reader.ReadHusBytes(bytes.data(), bytes.size());
    return ok ? stitch_blocks_text(reader) : "failed: " + reader.Reason();
}

TEST(HusFiles, EntriesBecomeRecordsInTheirBlocksColours) {
    const HusBytes two_blocks = {0x80, 0x80, 0x84, 0x80};
    const HusBytes tens(4, 0x0A);
    const HusBytes zeros(4, 0);
    HusFileParts thirty = {};
    thirty.count = 5;
    thirty.attributes = {0x80, 0x84, 0x80, 0x84, 0x80};
    thirty.xs = thirty.ys = {1, 1, 1, 1, 1};
    const std::string three_blocks_tail = "C 0 0 0 0\nblock 0 0 0\nC 3 3 4 4\nS 4 4 5 5\n";
    // 200 colours declared before A = 300: 63 fit.
    std::vector<std::uint32_t> many(200, 0x0000FF);
    many[62] = 0x00FF00;
    HusFileParts crowded = {};
    crowded.count = 65 * 2;
    crowded.section = vip_section(many);
    crowded.header = 300;
    crowded.xs = crowded.ys = HusBytes(crowded.count, 0);
    crowded.attributes = HusBytes(crowded.count, 0x80);
    for (int i = 2; i < crowded.count; i += 2) {
        crowded.attributes[i] = 0x84;
    }
    std::string crowded_blocks;
    for (int b = 0; b < 65; ++b) {
        crowded_blocks += b < 62    ? "block 0 0 255\n"
                          : b == 62 ? "block 0 255 0\n"
                                    : "block 0 0 0\n";
        crowded_blocks += b == 0 ? "S 0 0 0 0\nS 0 0 0 0\n" : "C 0 0 0 0\nS 0 0 0 0\n";
        if (b < 64) {
            crowded_blocks += "C 0 0 0 0\n";
        }
    }
    struct Case {
        const char* what;
        bool vip;
        HusFileParts parts;
        std::string blocks;
    };
    const Case cases[] = {
        {"80 80 84 80 moving by 10",
         false,
         {4, -1, {}, {}, two_blocks, tens, zeros},
         "block 0 0 0\nS 0 0 10 0\nS 10 0 20 0\nC 0 0 0 0\nblock 0 0 0\nC 20 0 30 0\n"
         "S 30 0 40 0\n"},
        {"jump, kind 3 and other attributes",
         false,
         {4, -1, {3}, {}, {0x81, 0x90, 0x88, 0x80}, {1, 2, 0xFF, 0}, {0, 0, 0xFE, 5}},
         "block 255 0 0\nJ 0 0 1 0\nM 1 0 3 0\nS 3 0 2 -2\nS 2 -2 2 3\n"},
        {"thread numbers 0, 28 and 29",
         false,
         {thirty.count, -1, {0, 28, 29}, {}, thirty.attributes, thirty.xs, thirty.ys},
         "block 0 0 0\nS 0 0 1 1\nC 0 0 0 0\nblock 175 90 10\nC 1 1 2 2\nS 2 2 3 3\n" +
             three_blocks_tail},
        {"50 thread numbers declared, 2 before A",
         false,
         {thirty.count, 50, {3, 5}, {}, thirty.attributes, thirty.xs, thirty.ys},
         "block 255 0 0\nS 0 0 1 1\nC 0 0 0 0\nblock 255 255 0\nC 1 1 2 2\nS 2 2 3 3\n" +
             three_blocks_tail},
        {"a VIP colour FF 00 00",
         true,
         {2, -1, {}, vip_section({0xFF0000}), {0x80, 0x80}, {3, 4}, {0, 0}},
         "block 255 0 0\nS 0 0 3 0\nS 3 0 7 0\n"},
        {"200 VIP colours in a 300-byte header", true, crowded, crowded_blocks},
        {"no stitches", false, {0, -1, {3}, {}, {}, {}, {}}, ""},
        {"a stream shorter than N",
         false,
         {5, -1, {}, {}, two_blocks, tens, zeros},
         "failed: stream cut short"},
        {"a stream longer than N",
         false,
         {3, -1, {}, {}, two_blocks, tens, zeros},
         "failed: The attribute stream cannot be expanded: an expansion longer than its stitch "
         "count."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hus_decode(hus_file_bytes(c.parts, c.vip), c.vip), c.blocks);
    }
    // The chart threads by name, and black for a number past it.
    HusFileParts named = {thirty.count,      -1,        {0, 28, 29}, {},
                          thirty.attributes, thirty.xs, thirty.ys};
    const HusBytes bytes = hus_file_bytes(named, false);
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    ASSERT_TRUE(reader.ReadHusBytes(bytes.data(), bytes.size()));
    const auto& table = *reader.Pattern()->thread_table;
    ASSERT_EQ(table.threads.size(), 29u);
    ASSERT_EQ(table.block_colours.size(), 3u);
    EXPECT_EQ(table.block_colours[0]->name.ToUtf8StdString(), "Black");
    EXPECT_EQ(table.block_colours[1]->name.ToUtf8StdString(), "Light Brown");
    EXPECT_EQ(table.block_colours[2], nullptr);
}

TEST(HusFiles, VipColoursStopAtTheKeysReach) {
    std::vector<std::uint32_t> rgb(200);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint32_t>(i + 1);
    }
    HusFileParts p = {};
    p.count = 1;
    p.section = vip_section(rgb);
    p.attributes = {0x80};
    p.xs = p.ys = {0};
    const HusBytes bytes = hus_file_bytes(p, true);
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    ASSERT_TRUE(reader.ReadVipBytes(bytes.data(), bytes.size()));
    const auto& threads = reader.Pattern()->thread_table->threads;
    ASSERT_EQ(threads.size(), 100u);
    EXPECT_EQ(threads[99]->colour, 100u << 16) << "blue carries the colour's number";
}

// The format's own example: seven scrambled colours and what they stand for.
TEST(HusFiles, VipColoursDecodeAsTheFormatDescribes) {
    HusFileParts p = {};
    p.count = 1;
    p.section = {0x48, 0x70, 0xDD, 0xB2, 0x77, 0x07, 0x05, 0xC3, 0x48, 0x0E, 0xD6, 0x7A,
                 0x70, 0xE2, 0x0E, 0x40, 0x4B, 0x0A, 0xFA, 0x1E, 0xC5, 0x64, 0xDB, 0xB3,
                 0xEE, 0x36, 0xC9, 0x7D};
    p.attributes = {0x80};
    p.xs = p.ys = {0};
    const HusBytes bytes = hus_file_bytes(p, true);
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    ASSERT_TRUE(reader.ReadVipBytes(bytes.data(), bytes.size()));
    const auto& threads = reader.Pattern()->thread_table->threads;
    const std::uint32_t rgb[] = {0x66BA49, 0xFDD9DE, 0xF0F0F0, 0xF73866,
                                 0x7D6F00, 0xFEBA35, 0x134A46};
    ASSERT_EQ(threads.size(), std::size(rgb));
    for (std::size_t i = 0; i < std::size(rgb); ++i) {
        const std::uint32_t c = rgb[i];
        const std::uint32_t packed = (c >> 16) | (((c >> 8) & 0xFF) << 8) | ((c & 0xFF) << 16);
        EXPECT_EQ(threads[i]->colour, packed) << i;
    }
}

TEST(HusFiles, BadOffsetsAndCountsAreRefused) {
    HusFileParts p = {};
    p.count = 2;
    p.attributes = {0x80, 0x80};
    p.xs = p.ys = {1, 1};
    const HusBytes good = hus_file_bytes(p, false);
    const auto with_offsets = [&](std::uint32_t a, std::uint32_t x, std::uint32_t y) {
        HusBytes out = good;
        hus_put32(out, 20, a);
        hus_put32(out, 24, x);
        hus_put32(out, 28, y);
        return out;
    };
    const auto with_count = [&](std::int32_t n) {
        HusBytes out = good;
        hus_put32(out, 4, static_cast<std::uint32_t>(n));
        return out;
    };
    const std::uint32_t a = good[20] | good[21] << 8;
    const std::uint32_t x = good[24] | good[25] << 8;
    const std::uint32_t y = good[28] | good[29] << 8;
    const std::string offsets =
        "failed: The file's stream offsets are out of order or outside the file.";
    struct Case {
        const char* what;
        HusBytes bytes;
        std::string result;
    };
    const Case cases[] = {
        {"the file as written", good, "block 0 0 0\nS 0 0 1 1\nS 1 1 2 2\n"},
        {"X before A", with_offsets(x, a, y), offsets},
        {"an empty x stream", with_offsets(a, x, x), offsets},
        {"Y at the end of the file", with_offsets(a, x, static_cast<std::uint32_t>(good.size())),
         offsets},
        {"a header shorter than its fields", HusBytes(20, 0), offsets},
        {"more than 5,000,000 stitches", with_count(5'000'001),
         "failed: The design holds more than 5,000,000 stitches."},
        {"a count its streams cannot hold", with_count(2'000'000),
         "failed: The stitch count is larger than the file's streams can hold."},
        {"a negative count", with_count(-5),
         "failed: The attribute stream cannot be expanded: an expansion longer than its stitch "
         "count."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hus_decode(c.bytes, false), c.result);
    }
}

TEST(HusFiles, ADesignOfOneColourReadsThoughItsAttributesPackTightly) {
    // 100,000 stitches of one attribute pack to about 63 bytes: more than 1,000 to one.
    HusFileParts p = {};
    p.count = 100'000;
    p.attributes = HusBytes(p.count, 0x80);
    p.xs = HusBytes(p.count, 1);
    p.ys = HusBytes(p.count, 0);
    const HusBytes bytes = hus_file_bytes(p, false);
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    ASSERT_TRUE(reader.ReadHusBytes(bytes.data(), bytes.size())) << reader.Reason();
    ASSERT_EQ(reader.Pattern()->blocks.size(), 1u);
    EXPECT_EQ(reader.Pattern()->blocks[0]->stitches.back().end_x, 100'000);
}

TEST(HusFiles, TheImportersGiveFlippedLayersAndSayWhyWhenNot) {
    HusFileParts p = {};
    p.count = 3;
    p.threads = {1};
    p.attributes = {0x80, 0x80, 0x80};
    p.xs = {0, 10, 10};
    p.ys = {0, 0, 10};
    const HusBytes bytes = hus_file_bytes(p, false);
    CQB_VemoObjectImporterHus importer;
    auto layer = importer.ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"/tmp/a.hus"));
    ASSERT_NE(layer, nullptr) << importer.GetFailureText();
    ASSERT_EQ(layer->children.size(), 1u);
    auto* shape = dynamic_cast<CQB_VemoObjectShape*>(layer->children[0].get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->stroke_color.ToColorRef(), 0xFF0000u) << "chart thread 1, blue";
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    const auto& nodes = shape->path_list.subPaths[0]->nodes;
    ASSERT_EQ(nodes.size(), 4u) << "the needle's start and three stitches";
    EXPECT_NEAR(nodes[3]->y, -10 * 96 / 254.0, 1e-9) << "flipped";
    // N = 0: the three streams expand to nothing, and the layer would be empty.
    HusFileParts none = p;
    none.count = 0;
    none.attributes = none.xs = none.ys = {};
    CQB_VemoObjectImporterHus hus;
    CQB_VemoObjectImporterVip vip;
    for (CQB_VemoObjectImporterEmbroidery* any :
         {static_cast<CQB_VemoObjectImporterEmbroidery*>(&hus),
          static_cast<CQB_VemoObjectImporterEmbroidery*>(&vip)}) {
        const HusBytes empty = hus_file_bytes(none, any == &vip);
        EXPECT_EQ(any->ImportBytes(empty.data(), empty.size(), CQB_FilePath(L"/tmp/e.hus")),
                  nullptr);
        EXPECT_EQ(any->GetFailureText(), "no stitches");
    }
}

TEST(HusFixtures, TheWritersFilesDecodeToTheListWrittenBesideThem) {
    using tarnix::test::stitches::Format;
    using tarnix::test::stitches::Move;
    tarnix::test::stitches::Script script = tarnix::test::stitches::flower_script();
    script.colours = {3, 2, 5};
    script.rgb = {0xFF0000, 0x00FF00, 0xFFFF00};
    script.steps.push_back({Move::kColorChange});
    script.steps.push_back({Move::kJump, -2000, 1500});
    script.steps.push_back({Move::kStitch, 300, -64});
    script.steps.push_back({Move::kTrim, -900, 700});
    for (const Format format : {Format::kHus, Format::kVip}) {
        SCOPED_TRACE(format == Format::kHus ? "HUS" : "VIP");
        const HusBytes bytes = tarnix::test::stitches::machine_file(script, format);
        EXPECT_EQ(hus_decode(bytes, format == Format::kVip),
                  tarnix::test::stitches::machine_list(script, format));
    }
    // The committed flower and the fuzz targets' seeds are the writer's;
    // TARNIX_WRITE_STITCH_FIXTURES=1 writes them again.
    tarnix::test::stitches::Script flower = tarnix::test::stitches::flower_script();
    flower.colours = {3, 2, 5};
    flower.rgb = {0xFF0000, 0x00FF00, 0xFFFF00};
    const std::filesystem::path source = TARNIX_SOURCE_DIR;
    const std::filesystem::path committed = source / "tests/data/embroidery/three_colours.hus";
    if (std::getenv("TARNIX_WRITE_STITCH_FIXTURES") != nullptr) {
        ASSERT_TRUE(tarnix::test::stitches::write_machine_fixture(committed.string(), flower,
                                                                  Format::kHus));
        const auto seed = [](const std::filesystem::path& path, const HusBytes& prefix,
                             const HusBytes& bytes) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(prefix.data()),
                      static_cast<std::streamsize>(prefix.size()));
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        };
        // The reader's first byte picks the format: 6 HUS, 7 VIP.
        const std::filesystem::path reader = source / "fuzz/corpus/embroidery_reader";
        seed(reader / "flower_hus", {6},
             tarnix::test::stitches::machine_file(flower, Format::kHus));
        seed(reader / "mixed_vip", {7}, tarnix::test::stitches::machine_file(script, Format::kVip));
        // The expansion target's first four bytes are the output size.
        const std::filesystem::path expand = source / "fuzz/corpus/hus_expand";
        HusBytes text;
        for (int i = 0; i < 3000; ++i) {
            text.push_back(static_cast<std::uint8_t>("satin fill "[i % 11] + (i / 700)));
        }
        const HusBytes samples[] = {{}, {1, 2, 3}, HusBytes(1025, 0x80), text};
        const char* const names[] = {"empty", "three_literals", "one_value", "text"};
        for (int i = 0; i < 4; ++i) {
            const auto n = static_cast<std::uint32_t>(samples[i].size());
            seed(expand / names[i],
                 {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                  std::uint8_t(n >> 24)},
                 tarnix::test::hus::compress(samples[i]));
        }
    }
    std::ifstream in(committed, std::ios::binary);
    const HusBytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, tarnix::test::stitches::machine_file(flower, Format::kHus)) << committed;
}

}  // namespace
