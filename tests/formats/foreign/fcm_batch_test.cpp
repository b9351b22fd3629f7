// The SVG to FCM batch converter: which files it takes, where their cut files go with and
// without the folders kept, and what a refused file or a failed write leaves.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/foreign/fcm/fcm_batch.h"
#include "formats/foreign/fcm/fcm_importer.h"
#include "tests/formats/foreign/export_support.h"

namespace {

const char kFcmBatchSquare[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='2in' viewBox='0 0 144 144'>"
    "<rect x='10' y='10' width='72' height='36'/></svg>";

class FcmBatch : public tarnix::test::ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        temp_.mkdir("in");
        temp_.mkdir("out");
    }
    void write_gzip(const std::string& relative, const std::string& text) {
        gzFile gz = gzopen(at(relative).c_str(), "wb9");
        ASSERT_NE(gz, nullptr);
        ASSERT_EQ(gzwrite(gz, text.data(), static_cast<unsigned>(text.size())),
                  static_cast<int>(text.size()));
        gzclose(gz);
    }
    bool exists(const std::string& relative) const { return temp_.exists(relative); }
    // The files under the output folder, relative to it.
    std::vector<std::string> outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(at("out"))) {
            if (entry.is_regular_file()) {
                names.push_back(std::filesystem::relative(entry.path(), at("out")).string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FcmBatch, FilesGoWhereTheKeepFoldersRuleSays) {
    struct Case {
        const char* name;
        std::string input;  // below the temporary folder
        bool keep;
        bool written;
        std::vector<std::string> outputs;
    };
    temp_.mkdir("in/sub");
    temp_.mkdir("in/sub/deeper");
    write_gzip("in/A.SVGZ", kFcmBatchSquare);
    temp_.write("in/a.txt", kFcmBatchSquare);
    temp_.write("in/sub/b.svg", kFcmBatchSquare);
    temp_.write("in/sub/deeper/c.svg", kFcmBatchSquare);
    temp_.write("elsewhere.svg", kFcmBatchSquare);
    const Case cases[] = {
        {"compressed, in capitals, folders not kept", "in/A.SVGZ", false, true, {"A.fcm"}},
        {"not an SVG file", "in/a.txt", false, false, {}},
        {"one level kept", "in/sub/b.svg", true, true, {"sub/b.fcm"}},
        {"two missing levels kept", "in/sub/deeper/c.svg", true, true, {"sub/deeper/c.fcm"}},
        {"outside the input folder", "elsewhere.svg", true, false, {}},
        {"climbing out of it", "in/../elsewhere.svg", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(at("out"));
        temp_.mkdir("out");
        CQB_VemoBatchFcmConverter converter(fp(at("out")), fp(at("in")), c.keep);
        std::vector<std::string> told;
        converter.progress = [&](int index, const CQB_FilePath& path) {
            told.push_back(std::to_string(index) + " " + path.GetPathUtf8());
        };
        EXPECT_EQ(converter.ConvertFile(fp(at(c.input)), 3), c.written)
            << converter.GetFailureText();
        EXPECT_EQ(told, std::vector<std::string>{"3 " + fp(at(c.input)).GetPathUtf8()});
        EXPECT_EQ(outputs(), c.outputs);
        EXPECT_EQ(converter.GetFailureText().empty(), c.written);
    }
    // What was written reads back as the drawing: a 1 in by 0.5 in rectangle at 72 dpi.
    CQB_VemoBatchFcmConverter converter(fp(at("out")), fp(at("in")), true);
    ASSERT_TRUE(converter.ConvertFile(fp(at("in/sub/b.svg")), 0));
    CQB_VemoObjectImporterFcm importer;
    std::unique_ptr<CQB_VemoObject> back = importer.ImportFile(fp(at("out/sub/b.fcm")), 0);
    ASSERT_NE(back, nullptr) << importer.GetFailureText();
    const auto& box = back->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 96, 0.05);
    EXPECT_NEAR(box.y2 - box.y1, 48, 0.05);
}

TEST_F(FcmBatch, MirroredPathsStayInsideTheOutputFolder) {
    struct Case {
        const char* input;
        bool keep;
        const char* output;  // relative to the output folder; null when refused
    };
    const Case cases[] = {
        {"in/x/y/z.svg", true, "x/y/z.fcm"},
        {"in/x/y/z.svg", false, "z.fcm"},
        {"in/../../etc/z.svg", true, nullptr},
        {"in", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CQB_VemoBatchFcmConverter converter(fp(at("out")), fp(at("in")), c.keep);
        CQB_FilePath out;
        const bool made = converter.MirrorOutputPath(fp(at(c.input)), out);
        EXPECT_EQ(made, c.output != nullptr);
        if (c.output != nullptr) {
            EXPECT_EQ(out.GetPathUtf8(), at(std::string("out/") + c.output));
            EXPECT_EQ(std::filesystem::is_directory(out.GetPathUtf8().substr(
                          0, out.GetPathUtf8().rfind('/'))),
                      true);
        }
    }
    EXPECT_FALSE(exists("etc"));
}

TEST_F(FcmBatch, AFailedWriteLeavesNoPartOfAFile) {
    temp_.write("in/a.svg", kFcmBatchSquare);
    // An output "folder" that is a file cannot take anything.
    temp_.write("blocked", "");
    CQB_VemoBatchFcmConverter blocked(fp(at("blocked")), fp(at("in")), false);
    EXPECT_FALSE(blocked.ConvertFile(fp(at("in/a.svg")), 0));
    EXPECT_FALSE(blocked.GetFailureText().empty());

    // A write that cannot replace what is there (a folder of that name) leaves no temporary
    // file beside it.
    temp_.mkdir("out/a.fcm");
    temp_.write("out/a.fcm/kept", "older");
    CQB_VemoBatchFcmConverter converter(fp(at("out")), fp(at("in")), false);
    EXPECT_FALSE(converter.ConvertFile(fp(at("in/a.svg")), 0));
    EXPECT_FALSE(converter.GetFailureText().empty());
    EXPECT_EQ(temp_.read("out/a.fcm/kept"), "older");
    EXPECT_EQ(outputs(), std::vector<std::string>{"a.fcm/kept"});
}

TEST_F(FcmBatch, ARefusedOrCollidingFileIsSkippedAndTheNextOneConverted) {
    temp_.write("in/a.svg", kFcmBatchSquare);
    write_gzip("in/a.SVGZ", kFcmBatchSquare);
    temp_.write("in/b.svg", "<svg this is not");
    temp_.write("in/c.svg", kFcmBatchSquare);
    temp_.write("in/notes.txt", "x");
    CQB_VemoBatchFcmConverter converter(fp(at("out")), fp(at("in")), false);
    std::vector<std::string> told;
    converter.progress = [&](int index, const CQB_FilePath& path) {
        told.push_back(std::to_string(index) + " " +
                       std::filesystem::path(path.GetPathUtf8()).filename().string());
    };
    int written = 0;
    int skipped = 0;
    converter.ConvertFolder(fp(at("in")), false, written, skipped);
    // "a.SVGZ" sorts before "a.svg" and takes "a.fcm"; "a.svg" is skipped, "b.svg" refused.
    EXPECT_EQ(told, (std::vector<std::string>{"0 a.SVGZ", "1 a.svg", "2 b.svg", "3 c.svg",
                                              "4 notes.txt"}));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(skipped, 3);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"a.fcm", "c.fcm"}));
}

}  // namespace
