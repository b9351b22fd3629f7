// DST, EXP and XXX stitch files: their records, header and table colours, the layer they give
// and files written by an independent program.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/embroidery/stitch_model.h"
#include "geometry/path/sub_path.h"
#include "tests/tools/stitch_fixture.h"
#include "tests/formats/foreign/stitch_blocks_text.h"

namespace {

using tarnix::test::quiet_stitch_callbacks;
using tarnix::test::stitch_blocks_text;

namespace fs = std::filesystem;
using MachineBytes = std::vector<std::uint8_t>;

enum class Machine { kDst, kExp, kXxx, kJef, kSew };

bool read_machine(CQB_FileEmbroidery& reader, Machine m, const MachineBytes& bytes) {
    switch (m) {
        case Machine::kDst:
            return reader.ReadDstBytes(bytes.data(), bytes.size());
        case Machine::kExp:
            return reader.ReadExpBytes(bytes.data(), bytes.size());
        case Machine::kXxx:
            return reader.ReadXxxBytes(bytes.data(), bytes.size());
        case Machine::kJef:
            return reader.ReadJefBytes(bytes.data(), bytes.size());
        case Machine::kSew:
            return reader.ReadSewBytes(bytes.data(), bytes.size());
    }
    return false;
}

std::string decode(Machine m, const MachineBytes& bytes) {
    CQB_FileEmbroidery reader(quiet_stitch_callbacks());
    return read_machine(reader, m, bytes) ? stitch_blocks_text(reader) : "failed: " + reader.Reason();
}

// A DST file: the header text padded to 512 bytes, then the records.
MachineBytes dst_bytes(const std::string& header, const MachineBytes& records) {
    MachineBytes out(header.begin(), header.end());
    out.resize(512, 0x20);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// An XXX file: the colour count at 0x27, E at 0xFC, the entries at 0x100 and the colour table
// at E + 6.
MachineBytes xxx_bytes(const MachineBytes& entries, const std::vector<std::uint32_t>& rgb) {
    MachineBytes out(0x100, 0);
    out[0x27] = static_cast<std::uint8_t>(rgb.size());
    out.insert(out.end(), entries.begin(), entries.end());
    const std::uint32_t end = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) {
        out[0xFC + i] = static_cast<std::uint8_t>(end >> (8 * i));
    }
    out.resize(end + 6, 0);
    for (const std::uint32_t c : rgb) {
        out.insert(out.end(), {0, std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    return out;
}

// A JEF file: the header with C thread numbers and the stitch count N, then the entries.
MachineBytes jef_bytes(const std::vector<std::uint32_t>& threads, std::int32_t count,
                       const MachineBytes& entries, std::int32_t colours = -1) {
    MachineBytes out(116, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    put32(24, static_cast<std::uint32_t>(colours < 0 ? static_cast<std::int32_t>(threads.size())
                                                     : colours));
    put32(28, static_cast<std::uint32_t>(count));
    for (const std::uint32_t t : threads) {
        out.insert(out.end(), {std::uint8_t(t), std::uint8_t(t >> 8), std::uint8_t(t >> 16),
                               std::uint8_t(t >> 24)});
    }
    put32(0, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

// A SEW file: the thread numbers, then at 0x1D78 the entries.
MachineBytes sew_bytes(const std::vector<std::uint16_t>& threads, const MachineBytes& entries) {
    MachineBytes out = {std::uint8_t(threads.size()), std::uint8_t(threads.size() >> 8)};
    for (const std::uint16_t t : threads) {
        out.insert(out.end(), {std::uint8_t(t), std::uint8_t(t >> 8)});
    }
    out.resize(0x1D78, 0);
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

TEST(MachineStitches, JefAndSewNameTheirThreadsInTheChart) {
    std::vector<std::unique_ptr<CQB_EmbroideryThread>> chart;
    BuildJanomeThreadTable(chart);
    ASSERT_EQ(chart.size(), 78u);
    EXPECT_EQ(chart[0]->name.ToUtf8StdString(), "Black");
    EXPECT_EQ(chart[41]->name.ToUtf8StdString(), "Red");
    EXPECT_EQ(chart[41]->colour, 0x0000FFu);
    EXPECT_EQ(chart[77]->catalogue_number, 224);
    struct Case {
        const char* what;
        Machine machine;
        MachineBytes bytes;
        std::string blocks;
    };
    MachineBytes big_count = jef_bytes({}, 10, {0x01, 0x00, 0x80, 0x10}, 1'000'000);
    big_count.resize(2048, 0);
    const Case cases[] = {
        {"threads 80, 79 and 42", Machine::kJef,
         jef_bytes({80, 79, 42}, 3,
                   {0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x01,
                    0x00, 0x80, 0x10}),
         "block 0 0 0\nS 0 0 1 0\nC 0 0 0 0\nblock 0 0 0\nC 1 0 1 0\nS 1 0 2 0\nC 0 0 0 0\n"
         "block 255 0 0\nC 2 0 2 0\nS 2 0 3 0\n"},
        {"a stitch count of -100", Machine::kJef, jef_bytes({42}, -100, {0x01, 0x00, 0x80, 0x10}),
         ""},
        {"a stitch count of -99", Machine::kJef, jef_bytes({42}, -99, {0x01, 0x00, 0x80, 0x10}),
         "block 255 0 0\nS 0 0 1 0\n"},
        {"the last two bytes a whole stitch", Machine::kJef,
         jef_bytes({42}, 2, {0x01, 0x00, 0x02, 0x00}), "block 255 0 0\nS 0 0 1 0\n"},
        {"jump, change and a long stitch", Machine::kJef,
         jef_bytes(
             {42}, 4,
             {0x80, 0x02, 0x05, 0x05, 0x80, 0x03, 0x05, 0x05, 0x80, 0x08, 0x05, 0x01, 0x80, 0x10}),
         "block 255 0 0\nJ 0 0 5 5\nC 0 0 0 0\nblock 0 0 0\nC 5 5 10 10\nS 10 10 -118 18\nS -118 "
         "18 -113 19\n"},
        {"a colour count past the file", Machine::kJef, big_count, "block 0 0 0\nS 0 0 1 0\n"},
        {"SEW dropped entry and long move", Machine::kSew,
         sew_bytes({42}, {0x01, 0x00, 0x7F, 0x00, 0x02, 0x00, 0x80, 0x03, 0x80, 0x10}),
         "block 255 0 0\nS 0 0 1 0\nJ 1 0 3 0\nS 3 0 -125 3\n"},
        {"SEW of its header alone", Machine::kSew, sew_bytes({42}, {}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.machine, c.bytes), c.blocks);
    }
}

TEST(MachineStitches, RecordsDecodeToTheirMovesAndKinds) {
    struct Case {
        const char* what;
        Machine machine;
        MachineBytes bytes;
        std::string blocks;
    };
    const Case cases[] = {
        {"DST stitches", Machine::kDst,
         dst_bytes("", {0, 0, 3, 1, 0, 3, 0, 0, 7, 0x80, 0, 3, 0, 0, 0xF3, 1, 0, 3}),
         "block 0 0 0\nS 0 0 0 0\nS 0 0 1 0\nS 1 0 82 0\nS 82 0 82 1\n"},
        {"DST colour change and jump", Machine::kDst,
         dst_bytes("", {1, 0, 3, 0, 0, 0xC3, 0, 0, 0x83}),
         "block 0 0 0\nS 0 0 1 0\nC 0 0 0 0\nblock 0 0 0\nC 1 0 1 0\nJ 1 0 1 0\n"},
        {"DST header colours", Machine::kDst,
         dst_bytes("LA:x\rTC:FF0000\rtc:0000FF\r", {1, 0, 3, 0, 0, 0xC3, 1, 0, 3}),
         "block 0 0 255\nS 0 0 1 0\nC 0 0 0 0\nblock 255 0 0\nC 1 0 1 0\nS 1 0 2 0\n"},
        {"DST field without its return", Machine::kDst,
         dst_bytes(std::string(500, ' ') + "TC:FF0000", {1, 0, 3}), "block 0 0 0\nS 0 0 1 0\n"},
        {"DST of 512 bytes", Machine::kDst, dst_bytes("TC:FF0000\r", {}), ""},
        {"EXP colour change after stitches",
         Machine::kExp,
         {0x01, 0x02, 0x80, 0x01, 0x05, 0x00},
         "block 0 0 0\nS 0 0 1 2\nC 0 0 0 0\nblock 0 0 0\nC 1 2 6 2\n"},
        {"EXP block break",
         Machine::kExp,
         {0x01, 0x00, 0x80, 0x80, 0x12, 0x34},
         "block 0 0 0\nS 0 0 1 0\nJ 0 0 0 0\nblock 0 0 0\nJ 1 0 1 0\n"},
        {"EXP jump, and the jump whose dy is 2",
         Machine::kExp,
         {0x80, 0x02, 0x05, 0xFB, 0x80, 0x04, 0x03, 0x02, 0x80, 0x10},
         "block 0 0 0\nJ 0 0 5 -5\nS 5 -5 8 -3\nS 8 -3 -120 13\n"},
        {"EXP cut in an entry",
         Machine::kExp,
         {0x01, 0x01, 0x80, 0x02, 0x07},
         "block 0 0 0\nS 0 0 1 1\nJ 0 0 0 0\nblock 0 0 0\nJ 1 1 8 1\n"},
        {"XXX long jump, ignored codes, colour change", Machine::kXxx,
         xxx_bytes({0x7D, 0x10, 0x00, 0xF0, 0xFF, 0x7F, 0x17, 0x00, 0x00, 0x7F, 0x03, 0x00,
                    0x00, 0x02, 0x03, 0x7F, 0x08, 0x00, 0x00, 0x01, 0x01, 0x02, 0x02},
                   {0xFF0000, 0x00FF00}),
         "block 255 0 0\nJ 0 0 16 -16\nS 16 -16 18 -13\nC 0 0 0 0\nblock 0 255 0\nC 18 -13 18 -13\n"
         "S 18 -13 19 -12\nS 19 -12 21 -10\n"},
        {"XXX whose end is the stitches' start", Machine::kXxx, xxx_bytes({}, {0xFF0000}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.machine, c.bytes), c.blocks);
    }
}

TEST(MachineStitches, TheLayerIsFlippedAndEmptyFilesGiveNothing) {
    const double u = 96 / 254.0;
    // (0,0) -> (10,0) -> (10,10) -> (20,10) as DST stitches: 9 + 1, then up 9 + 1, then 9 + 1.
    const MachineBytes dst =
        dst_bytes("", {0x04 | 0x01, 0, 3, 0x20 | 0x80, 0, 3, 0x04 | 0x01, 0, 3});
    CQB_VemoObjectImporterDst importer;
    auto layer = importer.ImportBytes(dst.data(), dst.size(), CQB_FilePath(L"/tmp/three.dst"));
    ASSERT_NE(layer, nullptr) << importer.GetFailureText();
    ASSERT_EQ(layer->children.size(), 1u);
    auto* shape = dynamic_cast<CQB_VemoObjectShape*>(layer->children[0].get());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    const auto& nodes = shape->path_list.subPaths[0]->nodes;
    ASSERT_EQ(nodes.size(), 4u) << "from the needle's start, one node a stitch";
    EXPECT_NEAR(nodes[0]->x, 0, 1e-9);
    EXPECT_NEAR(nodes[1]->x, 10 * u, 1e-9);
    EXPECT_NEAR(nodes[3]->x, 20 * u, 1e-9);
    EXPECT_NEAR(nodes[2]->y, -10 * u, 1e-9) << "flipped";
    for (const MachineBytes& empty : {dst_bytes("", {}), xxx_bytes({}, {})}) {
        CQB_VemoObjectImporterXxx xxx;
        CQB_VemoObjectImporterDst dst_importer;
        CQB_VemoObjectImporterEmbroidery& any =
            empty.size() == 512 ? static_cast<CQB_VemoObjectImporterEmbroidery&>(dst_importer)
                                : xxx;
        EXPECT_EQ(any.ImportBytes(empty.data(), empty.size(), CQB_FilePath(L"/tmp/e")), nullptr);
        EXPECT_EQ(any.GetFailureText(), "no stitches");
    }
}

TEST(MachineFixtures, TheWritersFilesDecodeToTheListWrittenBesideThem) {
    using tarnix::test::stitches::Format;
    using tarnix::test::stitches::Move;
    // The flower and the letters, with long moves, a stitch beyond a byte, a jump whose dy is 2
    // and a trim, after a fourth colour change.
    tarnix::test::stitches::Script flower = tarnix::test::stitches::flower_script();
    flower.colours = {42, 80, 5};
    flower.rgb = {0xFF0000, 0x00FF00, 0x0000FF};
    flower.steps.push_back({Move::kColorChange});
    flower.steps.push_back({Move::kJump, -2000, 1500});
    flower.steps.push_back({Move::kStitch, 300, -64});
    flower.steps.push_back({Move::kJump, 40, 2});
    flower.steps.push_back({Move::kStitch, 3, 4});
    flower.steps.push_back({Move::kTrim, -900, 700});
    flower.steps.push_back({Move::kStitch, -126, 126});
    const tarnix::test::stitches::Script scripts[] = {flower,
                                                      tarnix::test::stitches::letters_script()};
    const std::pair<Format, Machine> formats[] = {{Format::kDst, Machine::kDst},
                                                  {Format::kExp, Machine::kExp},
                                                  {Format::kXxx, Machine::kXxx},
                                                  {Format::kJef, Machine::kJef},
                                                  {Format::kSew, Machine::kSew}};
    for (const auto& script : scripts) {
        for (const auto& [format, machine] : formats) {
            SCOPED_TRACE(static_cast<int>(machine));
            const MachineBytes bytes = tarnix::test::stitches::machine_file(script, format);
            EXPECT_EQ(decode(machine, bytes), tarnix::test::stitches::machine_list(script, format));
        }
    }
    // The committed letters are the writer's; TARNIX_WRITE_STITCH_FIXTURES=1 writes them again.
    const fs::path data = fs::path(TARNIX_SOURCE_DIR) / "tests/data/embroidery";
    const tarnix::test::stitches::Script letters = tarnix::test::stitches::letters_script();
    for (const auto& [name, format] :
         {std::pair{"letters.dst", Format::kDst}, std::pair{"letters.jef", Format::kJef}}) {
        SCOPED_TRACE(name);
        if (std::getenv("TARNIX_WRITE_STITCH_FIXTURES") != nullptr) {
            ASSERT_TRUE(tarnix::test::stitches::write_machine_fixture((data / name).string(),
                                                                      letters, format));
        }
        std::ifstream in(data / name, std::ios::binary);
        const MachineBytes stored((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, tarnix::test::stitches::machine_file(letters, format));
    }
}

// Files written by an independent embroidery library, and what it reads back from them.
TEST(MachineStitchCorpus, DstExpXxxAndJefFilesReadAsTheirWriterReadsThem) {
    const fs::path folder = tarnix::test::embroidery_corpus_folder();
    std::ifstream reference(folder / "reference.json");
    ASSERT_TRUE(reference) << "the embroidery corpus is missing: " << folder;
    const nlohmann::json entries = nlohmann::json::parse(reference);
    int checked = 0;
    for (const nlohmann::json& entry : entries) {
        const std::string format = entry.at("format");
        Machine machine = Machine::kDst;
        if (format == "exp") {
            machine = Machine::kExp;
        } else if (format == "xxx") {
            machine = Machine::kXxx;
        } else if (format == "jef") {
            machine = Machine::kJef;
        } else if (format != "dst") {
            continue;
        }
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        std::ifstream in(folder / file, std::ios::binary);
        const MachineBytes bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        CQB_FileEmbroidery reader(quiet_stitch_callbacks());
        const bool ok = read_machine(reader, machine, bytes);
        ASSERT_TRUE(ok) << reader.Reason();
        int stitches = 0;
        int changes = 0;
        int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
        bool any = false;
        for (const auto& block : reader.Pattern()->blocks) {
            for (const CQB_EmbroideryStitch& s : block->stitches) {
                changes += s.kind == CQB_FileEmbroidery::kColorChange && s.start_x == 0 &&
                           s.start_y == 0 && s.end_x == 0 && s.end_y == 0;
                if (s.kind != CQB_FileEmbroidery::kStitch) {
                    continue;
                }
                ++stitches;
                // The library's frame has y growing downwards; these formats store it upwards.
                const int x = s.end_x;
                const int y = -s.end_y;
                min_x = any ? std::min(min_x, x) : x;
                min_y = any ? std::min(min_y, y) : y;
                max_x = any ? std::max(max_x, x) : x;
                max_y = any ? std::max(max_y, y) : y;
                any = true;
            }
        }
        EXPECT_EQ(stitches, entry.at("stitches").get<int>());
        EXPECT_EQ(changes, entry.at("colour_changes").get<int>());
        const std::vector<int> extents = entry.at("extents_tenth_mm");
        EXPECT_LE(std::abs((max_x - min_x) - (extents[2] - extents[0])), 1);
        EXPECT_LE(std::abs((max_y - min_y) - (extents[3] - extents[1])), 1);
        ++checked;
    }
    EXPECT_EQ(checked, 16);
}

}  // namespace
