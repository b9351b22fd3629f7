// Runs of stitches as the importers build them: every stitch is a segment from where the needle
// was, in every format we write files of, and in the files an independent library wrote.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/embroidery/embroidery_importer.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/foreign/stitch_blocks_text.h"
#include "tests/tools/stitch_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace stitches = tarnix::test::stitches;

// Internal units of one tenth of a millimetre.
constexpr double kStitchUnit = 96 / 254.0;

std::unique_ptr<CQB_VemoObject> stitch_runs_import(const std::vector<std::uint8_t>& bytes,
                                                   const std::wstring& extension,
                                                   std::string* failure) {
    auto importer = tarnix::formats::make_embroidery_importer(L"*." + extension);
    auto* stitching = dynamic_cast<CQB_VemoObjectImporterEmbroidery*>(importer.get());
    if (stitching == nullptr) {
        *failure = "no importer";
        return nullptr;
    }
    auto layer =
        stitching->ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"/tmp/runs." + extension));
    *failure = stitching->GetFailureText();
    return layer;
}

// Every sub-path of the layer's shapes, in order, as points in tenths of a millimetre.
std::vector<std::vector<std::array<double, 2>>> stitch_runs_of(const CQB_VemoObject& layer) {
    std::vector<std::vector<std::array<double, 2>>> runs;
    for (const auto& child : layer.children) {
        const auto* shape = dynamic_cast<const CQB_VemoObjectShape*>(child.get());
        if (shape == nullptr) {
            continue;
        }
        for (const auto& sub_path : shape->path_list.subPaths) {
            auto& run = runs.emplace_back();
            for (const auto& node : sub_path->nodes) {
                run.push_back({node->x / kStitchUnit, node->y / kStitchUnit});
            }
        }
    }
    return runs;
}

TEST(StitchRuns, EveryRunStartsWhereTheNeedleIs) {
    // Two stitches from the origin, a jump, two more stitches.
    stitches::Script script;
    script.colours = {5};
    script.rgb = {0xFF0000};
    script.steps = {{stitches::Move::kStitch, 10, 0},
                    {stitches::Move::kStitch, 0, 10},
                    {stitches::Move::kJump, 20, 5},
                    {stitches::Move::kStitch, 5, 0},
                    {stitches::Move::kStitch, 0, 5}};
    struct Case {
        const wchar_t* extension;
        std::vector<std::uint8_t> bytes;
        // The machine formats store y upwards and are flipped.
        double y_sign;
        // SEW reads the move after a jump as a jump too.
        bool jump_takes_next = false;
    };
    const Case cases[] = {
        {L"pes", stitches::pes_file(script, "0001"), 1},
        {L"pec", stitches::pec_file(script), 1},
        {L"dst", stitches::machine_file(script, stitches::Format::kDst), -1},
        {L"exp", stitches::machine_file(script, stitches::Format::kExp), -1},
        {L"xxx", stitches::machine_file(script, stitches::Format::kXxx), -1},
        {L"jef", stitches::machine_file(script, stitches::Format::kJef), -1},
        {L"sew", stitches::machine_file(script, stitches::Format::kSew), -1, true},
        {L"hus", stitches::machine_file(script, stitches::Format::kHus), -1},
        {L"vip", stitches::machine_file(script, stitches::Format::kVip), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension, c.extension + std::wcslen(c.extension)));
        std::string failure;
        const auto layer = stitch_runs_import(c.bytes, c.extension, &failure);
        ASSERT_NE(layer, nullptr) << failure;
        const auto runs = stitch_runs_of(*layer);
        ASSERT_EQ(runs.size(), 2u);
        const std::vector<std::array<double, 2>> first = {{0, 0}, {10, 0}, {10, 10 * c.y_sign}};
        std::vector<std::array<double, 2>> second = {
            {30, 15 * c.y_sign}, {35, 15 * c.y_sign}, {35, 20 * c.y_sign}};
        if (c.jump_takes_next) {
            second.erase(second.begin());
        }
        for (const auto& [run, expected] :
             {std::pair{runs[0], first}, std::pair{runs[1], second}}) {
            ASSERT_EQ(run.size(), expected.size());
            for (std::size_t i = 0; i < run.size(); ++i) {
                EXPECT_NEAR(run[i][0], expected[i][0], 1e-6) << "node " << i;
                EXPECT_NEAR(run[i][1], expected[i][1], 1e-6) << "node " << i;
            }
        }
    }
}

// The outlines span what the library reads back, and hold a segment for every stitch it counts:
// a run whose stitches have no length is kept as one point, closed.
TEST(StitchRuns, TheIndependentFilesImportAsTheirWriterReadsThem) {
    const fs::path folder = tarnix::test::embroidery_corpus_folder();
    std::ifstream reference(folder / "reference.json");
    ASSERT_TRUE(reference) << "the embroidery corpus is missing: " << folder;
    const nlohmann::json entries = nlohmann::json::parse(reference);
    int checked = 0;
    for (const nlohmann::json& entry : entries) {
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        const std::string format = entry.at("format");
        std::ifstream in(folder / file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::string failure;
        const auto layer =
            stitch_runs_import(bytes, std::wstring(format.begin(), format.end()), &failure);
        ASSERT_NE(layer, nullptr) << failure;
        int segments = 0;
        double box[4] = {0, 0, 0, 0};
        bool any = false;
        for (const auto& run : stitch_runs_of(*layer)) {
            segments += run.size() == 1 ? 1 : static_cast<int>(run.size()) - 1;
            for (const auto& point : run) {
                box[0] = any ? std::min(box[0], point[0]) : point[0];
                box[1] = any ? std::min(box[1], point[1]) : point[1];
                box[2] = any ? std::max(box[2], point[0]) : point[0];
                box[3] = any ? std::max(box[3], point[1]) : point[1];
                any = true;
            }
        }
        EXPECT_EQ(segments, entry.at("stitches").get<int>());
        const std::vector<int> extents = entry.at("extents_tenth_mm");
        EXPECT_LE(std::fabs((box[2] - box[0]) - (extents[2] - extents[0])), 1.0);
        EXPECT_LE(std::fabs((box[3] - box[1]) - (extents[3] - extents[1])), 1.0);
        ++checked;
    }
    EXPECT_EQ(checked, 28);
}

}  // namespace
