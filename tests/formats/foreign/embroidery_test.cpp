// Embroidery stitch files: the PEC stream and PES header decoded into colour blocks, their
// emission to the callbacks, the importers' outlines, the bounds on outside bytes, the fixture
// writer's files and files written by an independent program.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "formats/foreign/embroidery/pes_file.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/foreign/stitch_blocks_text.h"
#include "tests/tools/stitch_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using tarnix::test::stitches::Move;
using tarnix::test::stitches::Script;

// The callbacks a reader made, one line each.
struct StitchRecording {
    std::vector<std::string> calls;
    static StitchRecording& of(void* user) { return *static_cast<StitchRecording*>(user); }
    static std::string point(const char* what, double x, double y) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.6f %.6f", what, x, y);
        return text;
    }
    CQB_StitchCallbacks callbacks() {
        CQB_StitchCallbacks cb;
        cb.user = this;
        cb.BeginShape = [](void* u) { of(u).calls.push_back("BeginShape"); };
        cb.EndShape = [](void* u) { of(u).calls.push_back("EndShape"); };
        cb.SetColor = [](std::uint32_t c, void* u) {
            char text[32];
            std::snprintf(text, sizeof text, "SetColor %06X", c);
            of(u).calls.push_back(text);
        };
        cb.MoveTo = [](double x, double y, void* u) {
            of(u).calls.push_back(point("MoveTo", x, y));
        };
        cb.LineTo = [](double x, double y, void* u) {
            of(u).calls.push_back(point("LineTo", x, y));
        };
        cb.CurveTo = [](double, double, double, double, double, double, void* u) {
            of(u).calls.push_back("CurveTo");
        };
        return cb;
    }
};

// A bare PEC file: "#PEC0001", "LA:", the count byte (indices - 1), the indices, then at 528
// from the section's start the stream entries.
Bytes pec_bytes(const Bytes& indices, const Bytes& stream) {
    Bytes out = {'#', 'P', 'E', 'C', '0', '0', '0', '1', 'L', 'A', ':'};
    out.resize(8 + 48, 0x20);
    out.push_back(static_cast<std::uint8_t>(indices.empty() ? 0 : indices.size() - 1));
    out.insert(out.end(), indices.begin(), indices.end());
    out.resize(8 + 528, 0x20);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::string decoded(const CQB_FileBrotherPes& pes) {
    std::ostringstream out;
    for (const auto& block : pes.PecBlock()->colour_blocks) {
        const std::uint32_t c = block->colour.ToColorRef();
        out << "block " << (c & 0xFF) << ' ' << ((c >> 8) & 0xFF) << ' ' << ((c >> 16) & 0xFF)
            << '\n';
        for (const CQB_EmbroideryStitch& s : block->stitches) {
            switch (s.kind) {
                case CQB_FileBrotherPes::kColorChange:
                    out << "C\n";
                    continue;
                case CQB_FileBrotherPes::kEnd:
                    out << "E\n";
                    continue;
                case CQB_FileBrotherPes::kStitch:
                    out << 'S';
                    break;
                case CQB_FileBrotherPes::kJump:
                    out << 'J';
                    break;
                case CQB_FileBrotherPes::kTrim:
                    out << 'T';
                    break;
                default:
                    out << '?';
                    break;
            }
            out << ' ' << s.start_x << ' ' << s.start_y << ' ' << s.end_x << ' ' << s.end_y << '\n';
        }
    }
    return out.str();
}

struct StitchRead {
    bool ok = false;
    std::string blocks;
    std::vector<std::string> calls;
    std::string reason;
};

StitchRead read_pes(const Bytes& bytes) {
    StitchRecording recording;
    CQB_FileBrotherPes pes(recording.callbacks());
    StitchRead r;
    r.ok = pes.ReadBytes(bytes.data(), bytes.size());
    r.blocks = pes.PecBlock() ? decoded(pes) : "";
    r.calls = recording.calls;
    r.reason = pes.Reason();
    return r;
}

TEST(PecStream, TheSmallestFileDecodesAndEmitsWithoutPrinting) {
    testing::internal::CaptureStdout();
    const StitchRead r = read_pes(pec_bytes({5}, {0x0A, 0x00, 0x00, 0x0A, 0xFF, 0x00}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.blocks, "block 237 23 31\nS 0 0 10 0\nS 10 0 10 10\nE\n");
    const std::vector<std::string> expected = {
        "BeginShape",
        "SetColor 1F17ED",
        StitchRecording::point("MoveTo", 0, 0),
        // The first record's end is sent too: it ends the first stitch.
        StitchRecording::point("LineTo", 10 / 254.0, 0),
        StitchRecording::point("LineTo", 10 / 254.0, 10 / 254.0),
        StitchRecording::point("MoveTo", 0, 0),
        "EndShape"};
    EXPECT_EQ(r.calls, expected);
}

TEST(PecStream, EntriesDecodeToTheirMovesAndKinds) {
    struct Case {
        Bytes entry;
        std::string record;
    };
    const Case cases[] = {
        {{0x7F, 0x41}, "S 0 0 -1 -63"},
        {{0x8F, 0xFF, 0x80, 0x01}, "S 0 0 -1 1"},
        {{0x9F, 0xFF, 0x80, 0x01}, "J 0 0 -1 1"},
        {{0xA0, 0x05, 0x00}, "T 0 0 5 0"},
        // Not the end code: a long x of 5 - 256 with the jump bit.
        {{0xFF, 0x05, 0x00}, "J 0 0 -251 0"},
        // A long y's bits override the x's kind.
        {{0x01, 0xA0, 0x02}, "T 0 0 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Bytes stream = c.entry;
        stream.insert(stream.end(), {0xFF, 0x00});
        const StitchRead r = read_pes(pec_bytes({0}, stream));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.blocks, "block 0 0 0\n" + c.record + "\nE\n");
    }
}

TEST(PecStream, ColourChangesOpenBlocksAndIndicesPickTheirColours) {
    struct Case {
        const char* what;
        Bytes indices;
        Bytes stream;
        std::string blocks;
    };
    const Case cases[] = {
        {"a change before the first stitch",
         {5, 14},
         {0xFE, 0xB0, 0x02, 0x01, 0x01, 0x02, 0x02, 0xFF, 0x00},
         "block 237 23 31\nS 0 0 1 1\nS 1 1 3 3\nE\n"},
        {"an index of 70, and more blocks than indices",
         {70},
         {0x01, 0x00, 0xFE, 0xB0, 0x02, 0x01, 0x00, 0xFF, 0x00},
         "block 0 0 0\nS 0 0 1 0\nC\nblock 0 0 0\nS 1 0 2 0\nE\n"},
        {"the count byte counts the indices after the first",
         {21, 56, 58},
         {0x01, 0x00, 0xFE, 0xB0, 0x02, 0x01, 0x00, 0xFE, 0xB0, 0x01, 0x01, 0x00, 0xFF, 0x00},
         "block 11 61 145\nS 0 0 1 0\nC\nblock 47 126 32\nS 1 0 2 0\nC\nblock 255 217 17\nS 2 0 3 "
         "0\nE\n"},
        {"a stream cut off", {0}, {0x01, 0x00, 0x01}, "block 0 0 0\nS 0 0 1 0\nE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StitchRead r = read_pes(pec_bytes(c.indices, c.stream));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.blocks, c.blocks);
    }
}

TEST(PecStream, APaletteOfSixtyFourColours) {
    std::vector<std::uint32_t> palette;
    BuildPecPalette(palette);
    ASSERT_EQ(palette.size(), 64u);
    EXPECT_EQ(palette[5], 0x1F17EDu);
    EXPECT_EQ(palette[20], 0u) << "the chart's black";
    EXPECT_EQ(palette[21], 0x913D0Bu);
}

// A PES file around one PEC section, with the given marker bytes and first block name.
Bytes pes_bytes(const Bytes& marker, const std::string& name, const Bytes& filler = {}) {
    Bytes out = {'#', 'P', 'E', 'S', '0', '0', '0', '1', 0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
    out.insert(out.end(), marker.begin(), marker.end());
    out.insert(out.end(), filler.begin(), filler.end());
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.push_back(0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), {7, 0, 'C', 'S', 'e', 'w', 'S', 'e', 'g'});
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) {
        out[8 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    }
    Bytes pec = pec_bytes({5}, {0x0A, 0x00, 0xFF, 0x00});
    out.insert(out.end(), pec.begin() + 8, pec.end());
    return out;
}

TEST(PesHeader, TheMarkerAndTheBlockNamesLeadToTheSection) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
        bool decoded;
    };
    Bytes no_pair(600, 0x11);
    Bytes late_pair(100, 0x11);
    late_pair.insert(late_pair.end(), {0xFF, 0xFF});
    Bytes short_offset = pec_bytes({5}, {0x0A, 0x00, 0xFF, 0x00});
    short_offset[0] = '#';
    Bytes past_end = pes_bytes({0xFF, 0xFF, 0, 0}, "X");
    past_end[10] = 0x7F;
    Bytes no_la = pes_bytes({0xFF, 0xFF, 0, 0}, "Other");
    no_la[no_la[8] | (no_la[9] << 8)] = 'X';
    const Case cases[] = {
        {"the marker and another first name", pes_bytes({0xFF, 0xFF, 0, 0}, "Other"), true, true},
        {"a wrong marker, then a pair to find", pes_bytes({1, 2, 3, 4}, "Other", late_pair), true,
         true},
        {"a wrong marker and no pair in 500 tries", pes_bytes({1, 2, 3, 4}, "Other", no_pair),
         false, false},
        {"a signature of neither", Bytes{'#', 'P', 'E', 'X', '0', '0', '0', '1'}, false, false},
        {"a section offset past the end", past_end, true, false},
        {"a section without LA:", no_la, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StitchRead r = read_pes(c.bytes);
        EXPECT_EQ(r.ok, c.ok) << r.reason;
        EXPECT_EQ(!r.blocks.empty(), c.decoded) << r.blocks;
    }
}

TEST(PecStream, AStreamOfTooManyRecordsStopsAtTheBound) {
    Bytes stream;
    stream.reserve(12'000'004);
    for (int i = 0; i < 6'000'000; ++i) {
        stream.insert(stream.end(), {0x01, 0x00});
    }
    stream.insert(stream.end(), {0xFF, 0x00});
    const Bytes bytes = pec_bytes({0}, stream);
    CQB_StitchCallbacks quiet;
    quiet.BeginShape = quiet.EndShape = [](void*) {};
    quiet.SetColor = [](std::uint32_t, void*) {};
    quiet.MoveTo = quiet.LineTo = [](double, double, void*) {};
    CQB_FileBrotherPes pes(quiet);
    ASSERT_TRUE(pes.ReadBytes(bytes.data(), bytes.size()));
    ASSERT_EQ(pes.PecBlock()->colour_blocks.size(), 1u);
    EXPECT_EQ(pes.PecBlock()->colour_blocks[0]->stitches.size(), 5'000'001u) << "and the end";
    EXPECT_NE(pes.Reason().find("5,000,000"), std::string::npos) << pes.Reason();
}

std::unique_ptr<CQB_VemoObject> import_bytes(CQB_VemoObjectImporterEmbroidery& importer,
                                             const Bytes& bytes, std::string* failure) {
    std::unique_ptr<CQB_VemoObject> layer =
        importer.ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"/tmp/petals.pes"));
    *failure = importer.GetFailureText();
    return layer;
}

TEST(StitchImporter, EachBlockIsOneStrokedOutlineInItsThreadColour) {
    const double u = 96 / 254.0;
    CQB_VemoObjectImporterPes pes;
    std::string failure;
    // (0,0) -> (10,0) -> (10,10) -> (20,10)
    auto layer = import_bytes(pes, pec_bytes({5}, {0x0A, 0x00, 0x00, 0x0A, 0x0A, 0x00, 0xFF, 0x00}),
                              &failure);
    ASSERT_NE(layer, nullptr) << failure;
    EXPECT_EQ(layer->name.ToUtf8StdString(), "petals.pes");
    ASSERT_EQ(layer->children.size(), 1u);
    auto* shape = dynamic_cast<CQB_VemoObjectShape*>(layer->children[0].get());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    const auto& nodes = shape->path_list.subPaths[0]->nodes;
    ASSERT_EQ(nodes.size(), 4u) << "the first stitch is a segment from the origin";
    EXPECT_NEAR(nodes[0]->x, 0, 1e-9);
    EXPECT_NEAR(nodes[2]->y, 10 * u, 1e-9) << "not flipped";
    EXPECT_NEAR(nodes[3]->x, 20 * u, 1e-9);
    EXPECT_EQ(shape->path_list.subPaths[0]->closed, 0);
    EXPECT_DOUBLE_EQ(shape->stroke_width, 0.8);
    EXPECT_DOUBLE_EQ(shape->stroke_miter, 0.1);
    EXPECT_EQ(shape->stroke_color.ToColorRef(), 0x1F17EDu);

    // A run coming back to where the needle started is closed; a block of only a jump before it
    // is gone, and so is one at the end.
    CQB_VemoObjectImporterPes again;
    layer = import_bytes(again,
                         pec_bytes({13, 5, 14}, {0x90, 0x01, 0x00, 0xFE, 0xB0, 0x02,
                                                 // a square from the jump's end round to it again
                                                 0x0A, 0x00, 0x00, 0x0A, 0x76, 0x00, 0x00, 0x76,
                                                 0xFE, 0xB0, 0x01, 0x90, 0x01, 0x00, 0xFF, 0x00}),
                         &failure);
    ASSERT_NE(layer, nullptr) << failure;
    ASSERT_EQ(layer->children.size(), 1u);
    auto* square = dynamic_cast<CQB_VemoObjectShape*>(layer->children[0].get());
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->path_list.subPaths.size(), 1u);
    EXPECT_NE(square->path_list.subPaths[0]->closed, 0);
    EXPECT_EQ(square->stroke_color.ToColorRef(), 0x1F17EDu) << "the second block's colour";
}

TEST(StitchImporter, WhatGivesNothingSaysWhy) {
    struct Case {
        const char* what;
        std::wstring filter;
        Bytes bytes;
        std::string failure;
    };
    const Case cases[] = {
        {"a block of one jump", L"*.pes", pec_bytes({0}, {0x90, 0x01, 0x00, 0xFF, 0x00}),
         "no stitches"},
        {"no section", L"*.pec", Bytes{'#', 'P', 'E', 'C', '0', '0', '0', '1'}, "no stitches"},
        {"not a stitch file", L"*.pes", Bytes{'G', 'I', 'F', '8'},
         "This is not a PES or PEC file."},
        {"a HUS file shorter than its header", L"*.hus", Bytes{1, 2, 3},
         "The file's stream offsets are out of order or outside the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto importer = tarnix::formats::make_embroidery_importer(c.filter);
        auto* stitches = dynamic_cast<CQB_VemoObjectImporterEmbroidery*>(importer.get());
        ASSERT_NE(stitches, nullptr);
        std::string failure;
        EXPECT_EQ(import_bytes(*stitches, c.bytes, &failure), nullptr);
        EXPECT_EQ(failure, c.failure);
    }
    for (const wchar_t* filter :
         {L"*.PES", L"*.sew", L"*.dst", L"*.exp", L"*.xxx", L"*.hus", L"*.vip"}) {
        EXPECT_NE(tarnix::formats::make_embroidery_importer(filter), nullptr);
    }
    EXPECT_EQ(tarnix::formats::make_embroidery_importer(L"*.svg"), nullptr);
}

TEST(StitchImporter, AFileImportedTwiceGivesTwoLayersOfOneName) {
    const Bytes bytes = tarnix::test::stitches::pec_file(tarnix::test::stitches::flower_script());
    CQB_VemoObjectImporterPes first;
    CQB_VemoObjectImporterPes second;
    std::string failure;
    auto a = import_bytes(first, bytes, &failure);
    auto b = import_bytes(second, bytes, &failure);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name.ToUtf8StdString(), b->name.ToUtf8StdString());
    EXPECT_EQ(a->children.size(), 3u);
}

TEST(StitchFixtures, TheWritersFilesDecodeToTheListWrittenBesideThem) {
    Script script = tarnix::test::stitches::flower_script();
    script.steps.push_back({Move::kColorChange});
    script.colours.push_back(63);
    script.steps.push_back({Move::kJump, -2000, 1500});
    script.steps.push_back({Move::kStitch, 63, -64});
    script.steps.push_back({Move::kStitch, -900, 700});
    for (const Bytes& bytes : {tarnix::test::stitches::pec_file(script),
                               tarnix::test::stitches::pes_file(script, "0001"),
                               tarnix::test::stitches::pes_file(script, "0060")}) {
        const StitchRead r = read_pes(bytes);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(r.blocks, tarnix::test::stitches::encoded_list(script));
    }
    // The committed flower is the writer's; TARNIX_WRITE_STITCH_FIXTURES=1 writes it again with
    // the fuzz target's corpus.
    const fs::path committed =
        fs::path(TARNIX_SOURCE_DIR) / "tests/data/embroidery/three_colours.pes";
    if (std::getenv("TARNIX_WRITE_STITCH_FIXTURES") != nullptr) {
        const Script flower = tarnix::test::stitches::flower_script();
        ASSERT_TRUE(tarnix::test::stitches::write_stitch_fixture(
            committed.string(), tarnix::test::stitches::pes_file(flower, "0001"), flower));
        const fs::path corpus = fs::path(TARNIX_SOURCE_DIR) / "fuzz/corpus/embroidery_reader";
        fs::create_directories(corpus);
        // The target's first byte picks the format: 0 PES and PEC.
        const std::pair<const char*, Bytes> seeds[] = {
            {"flower_pes", tarnix::test::stitches::pes_file(flower, "0001")},
            {"flower_pec", tarnix::test::stitches::pec_file(flower)},
            {"mixed_pes6", tarnix::test::stitches::pes_file(script, "0060")}};
        for (const auto& [name, seed] : seeds) {
            std::ofstream out(corpus / name, std::ios::binary);
            out.put('\0');
            out.write(reinterpret_cast<const char*>(seed.data()),
                      static_cast<std::streamsize>(seed.size()));
        }
    }
    std::ifstream in(committed, std::ios::binary);
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored,
              tarnix::test::stitches::pes_file(tarnix::test::stitches::flower_script(), "0001"))
        << committed;
}

// Files written by an independent embroidery library, and what it reads back from them.
TEST(StitchCorpus, PesAndPecFilesReadAsTheirWriterReadsThem) {
    const fs::path folder = tarnix::test::embroidery_corpus_folder();
    std::ifstream reference(folder / "reference.json");
    ASSERT_TRUE(reference) << "the embroidery corpus is missing: " << folder;
    const nlohmann::json entries = nlohmann::json::parse(reference);
    int checked = 0;
    for (const nlohmann::json& entry : entries) {
        const std::string format = entry.at("format");
        if (format != "pes" && format != "pec") {
            continue;
        }
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        std::ifstream in(folder / file, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        StitchRecording recording;
        CQB_FileBrotherPes pes(recording.callbacks());
        ASSERT_TRUE(pes.ReadBytes(bytes.data(), bytes.size())) << pes.Reason();
        int stitches = 0;
        int changes = 0;
        int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
        bool any = false;
        std::vector<std::string> colours;
        for (const auto& block : pes.PecBlock()->colour_blocks) {
            const std::uint32_t c = block->colour.ToColorRef();
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF,
                          (c >> 16) & 0xFF);
            colours.push_back(hex);
            for (const CQB_EmbroideryStitch& s : block->stitches) {
                changes += s.kind == CQB_FileBrotherPes::kColorChange;
                if (s.kind != CQB_FileBrotherPes::kStitch) {
                    continue;
                }
                ++stitches;
                min_x = any ? std::min(min_x, s.end_x) : s.end_x;
                min_y = any ? std::min(min_y, s.end_y) : s.end_y;
                max_x = any ? std::max(max_x, s.end_x) : s.end_x;
                max_y = any ? std::max(max_y, s.end_y) : s.end_y;
                any = true;
            }
        }
        EXPECT_EQ(stitches, entry.at("stitches").get<int>());
        EXPECT_EQ(changes, entry.at("colour_changes").get<int>());
        const std::vector<int> extents = entry.at("extents_tenth_mm");
        // The files' frame starts at the first stitch; the library's at its own origin.
        const int dx = extents[0] - min_x;
        const int dy = extents[1] - min_y;
        EXPECT_LE(std::abs((max_x - min_x) - (extents[2] - extents[0])), 1);
        EXPECT_LE(std::abs((max_y - min_y) - (extents[3] - extents[1])), 1);
        (void)dx;
        (void)dy;
        // Version 6 files carry their own thread table, which the import leaves unread.
        if (format == "pec" || file.find("pes1") != std::string::npos) {
            EXPECT_EQ(colours, entry.at("thread_colours").get<std::vector<std::string>>());
        }
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

}  // namespace
