// The MTC importer: page counts by version, the chosen page, layers, node kinds, colours,
// dashes, textures and embedded files, and files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/object.h"
#include "formats/foreign/mtc/mtc_importer.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/foreign/mtc_file.h"
#include "tests/support/picture_assets.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::MtcFile;

std::string mtc_read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file and folder under `folder`.
std::set<std::string> mtc_listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        names.insert(it->path().string());
    }
    return names;
}

class MtcImporter : public ::testing::Test {
protected:
    CQB_FilePath write(const std::string& bytes, const std::string& name = "art.mtc") {
        folder_.write(name, bytes);
        return CQB_FilePath(folder_.wat(name));
    }
    std::unique_ptr<CQB_VemoObject> import(const std::string& bytes, int page = 0) {
        importer_.SetFileFolder(CQB_FilePath(folder_.wpath()));
        return importer_.ImportPage(write(bytes), page, 0);
    }

    tarnix::test::TempFolder folder_;
    CQB_VemoObjectImporterMtc importer_;
};

TEST_F(MtcImporter, PageCountsByVersionAndRefusals) {
    struct Case {
        std::string bytes;
        int pages;
    } cases[] = {
        {MtcFile(4).header(3).bytes(), 3},
        {MtcFile(4).header(100).bytes(), 100},
        {MtcFile(4).header(101).bytes(), 0},
        {MtcFile(3).header(0).bytes(), 1},  // up to version 3 there is one page
        {MtcFile(6).header(2).bytes(), 2},
        {std::string("MTX\x04", 4) + std::string(200, '\0'), 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(importer_.GetPageCount(write(c.bytes)), c.pages) << c.bytes.size();
    }
    EXPECT_EQ(importer_.GetPageCount(CQB_FilePath(folder_.wat("missing.mtc"))), 0);
    EXPECT_EQ(importer_.ImportPage(CQB_FilePath(folder_.wat("missing.mtc")), 0, 0), nullptr);
    EXPECT_EQ(importer_.GetErrorCode(), 2);

    // No magic: an empty group named after the file.
    auto empty = import(std::string("XYZ") + std::string(50, '\0'));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->children.empty());
    EXPECT_EQ(empty->name.ToStdWString(), L"art");
}

TEST_F(MtcImporter, OnlyTheChosenPageIsReported) {
    MtcFile file(4);
    file.header(3);
    for (int p = 0; p < 3; ++p) {
        const std::wstring tag = L"p" + std::to_wstring(p);
        file.page(2).layer(L"Default Layer", 1).square(tag + L"a", 1, 1);
        file.layer(L"Cut", 1, p != 2).square(tag + L"b", 3, 2);
    }
    auto group = import(file.bytes(), 2);
    ASSERT_NE(group, nullptr);
    // Inserted first, so in reverse file order: the layer, then the default layer's shape.
    ASSERT_EQ(group->children.size(), 2u);
    CQB_VemoObject* layer = group->children[0].get();
    EXPECT_EQ(layer->name.ToStdWString(), L"Cut");
    EXPECT_FALSE(layer->visible);
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0]->name.ToStdWString(), L"p2b");
    EXPECT_EQ(group->children[1]->name.ToStdWString(), L"p2a");
    EXPECT_EQ(group->name.ToStdWString(), L"art");
    EXPECT_TRUE(group->file_path.IsSamePath(CQB_FilePath(folder_.wat("art.mtc"))));

    // Inches become internal units; the square keeps its place on the page.
    const auto& box = group->children[1]->GetBounds();
    EXPECT_NEAR(box.x1, 96, 1e-6);
    EXPECT_NEAR(box.y1, 96, 1e-6);
    EXPECT_NEAR(box.x2, 192, 1e-6);
    EXPECT_NEAR(box.y2, 192, 1e-6);
    const auto& path = *group->children[1]->path_list.subPaths.at(0);
    EXPECT_TRUE(path.closed);
    EXPECT_EQ(path.nodes.size(), 5u) << "four corners and the way back to the first";
}

TEST_F(MtcImporter, NodeKindsColoursAndDashes) {
    MtcFile file(6);
    file.header(1).page(1).layer(L"Default Layer", 4);
    // A curve whose third kind byte carries bit 7 closes the shape.
    file.object(L"curve", 0x0000FF, {0, 3, 0, 128}, {0, 0, 1, 0, 1, 1, 0, 1});
    // An unknown kind between a move and a line is passed over.
    file.object(L"line", 0xFF0000, {0, 2, 1}, {0, 0, 2, 0}, false, {0.1f, 0.2f});
    // 50 dash lengths: none is read, so the next shape still parses.
    file.object(L"nodash", 0, {0, 1}, {0, 0, 1, 1}, false, {}, 50);
    file.object(L"last", 0x00FF00, {0, 1}, {0, 0, 3, 3});
    auto group = import(file.bytes());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 4u);
    auto by_name = [&](const wchar_t* name) -> CQB_VemoObject& {
        for (auto& child : group->children) {
            if (child->name.ToStdWString() == name) {
                return *child;
            }
        }
        ADD_FAILURE() << "no shape";
        return *group;
    };

    CQB_VemoObject& curve = by_name(L"curve");
    ASSERT_EQ(curve.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(curve.path_list.subPaths[0]->closed);
    CQB_Color color;
    curve.GetFillColor(&color);
    EXPECT_EQ(color.ToColorRef(), 0x0000FFu);
    EXPECT_EQ(curve.fill_type, 1u);

    CQB_VemoObject& line = by_name(L"line");
    ASSERT_EQ(line.path_list.subPaths.size(), 1u);
    EXPECT_FALSE(line.path_list.subPaths[0]->closed);
    EXPECT_EQ(line.path_list.subPaths[0]->nodes.size(), 2u);
    line.GetFillColor(&color);
    EXPECT_EQ(color.ToColorRef(), 0xFF0000u);
    // Dashes in internal units, each at least one.
    ASSERT_NE(line.dash_style, nullptr);
    EXPECT_NEAR(line.dash_style->lengths[0], 9.6, 1e-4);
    EXPECT_NEAR(line.dash_style->lengths[1], 19.2, 1e-4);

    EXPECT_EQ(by_name(L"nodash").dash_style, nullptr);
    EXPECT_NEAR(by_name(L"last").GetBounds().x2, 3 * 96, 1e-4);
}

TEST_F(MtcImporter, TexturesAndEmbeddedFilesStayInTheirFolder) {
    tarnix::test::AssetsFolder assets;  // where pattern fills keep their pictures
    folder_.write("keep.txt", "old");
    MtcFile file(6);
    file.header(1, {{L"keep.txt", "new"},
                    {L"note.txt", "hello"},
                    {L"../escape.txt", "x"},
                    {L"note.txt", "again"}});
    file.page(1).layer(L"Default Layer", 2);
    file.object(L"a", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
    file.object(L"b", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
    auto group = import(file.bytes());
    ASSERT_NE(group, nullptr);
    // The import's own folder takes the files; a name met twice keeps its first file.
    const std::string run = importer_.GetRunFolder().GetPathUtf8();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(std::filesystem::path(run).parent_path(), std::filesystem::path(folder_.path()));
    EXPECT_EQ(mtc_read_text(run + "/keep.txt"), "new");
    EXPECT_EQ(mtc_read_text(run + "/note.txt"), "hello");
    EXPECT_EQ(folder_.read("keep.txt"), "old");
    EXPECT_FALSE(folder_.exists("note.txt"));
    EXPECT_FALSE(folder_.exists("escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(run + "/../escape.txt"));
    EXPECT_EQ((std::filesystem::status(run).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);
    ASSERT_EQ(group->children.size(), 2u);
    for (const auto& shape : group->children) {
        EXPECT_EQ(shape->fill_type, 2u);
        EXPECT_NE(shape->pattern_object, nullptr);
    }
}

// A version-6 file with two embedded files and two textured shapes on its one page.
std::string mtc_embedding_file() {
    MtcFile file(6);
    file.header(1, {{L"note.txt", "hello"}, {L"logo.bin", "\x01\x02"}});
    file.page(1).layer(L"Default Layer", 2);
    file.object(L"a", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
    file.object(L"b", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
    return file.bytes();
}

TEST_F(MtcImporter, CountingPagesWritesNothing) {
    const CQB_FilePath path = write(mtc_embedding_file());
    const auto before = mtc_listing(folder_.path());
    importer_.SetFileFolder(CQB_FilePath(folder_.wpath()));
    EXPECT_EQ(importer_.GetPageCount(path), 1);
    EXPECT_EQ(mtc_listing(folder_.path()), before);
    EXPECT_TRUE(importer_.GetRunFolder().IsEmpty());
}

TEST_F(MtcImporter, EachImportExtractsIntoANewFolderRemovedWithTheImporter) {
    tarnix::test::AssetsFolder assets;
    const CQB_FilePath path = write(mtc_embedding_file());
    std::vector<std::string> runs;
    {
        CQB_VemoObjectImporterMtc importer;
        importer.SetFileFolder(CQB_FilePath(folder_.wpath()));
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(importer.ImportPage(path, 0, 0), nullptr);
            runs.push_back(importer.GetRunFolder().GetPathUtf8());
            ASSERT_FALSE(runs.back().empty());
            // Planted under the name before the next import: never read by it.
            folder_.write("note.txt", "planted");
            EXPECT_EQ(mtc_read_text(runs.back() + "/note.txt"), "hello");
            EXPECT_EQ(mtc_read_text(runs.back() + "/logo.bin"), "\x01\x02");
            EXPECT_FALSE(std::filesystem::exists(runs.back() + "/texture1.png"));
        }
        EXPECT_NE(runs[0], runs[1]);
        EXPECT_TRUE(std::filesystem::exists(runs[0]));
    }
    for (const std::string& run : runs) {
        EXPECT_FALSE(std::filesystem::exists(run)) << run;
    }
    EXPECT_EQ(folder_.read("note.txt"), "planted");
}

TEST_F(MtcImporter, TexturesFillFromMemoryAndTheTemporaryFolderStaysUntouched) {
    tarnix::test::AssetsFolder assets;
    tarnix::test::TempFolder cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    {
        CQB_VemoObjectImporterMtc importer;  // the program's temporary folder
        MtcFile file(6);
        file.header(1).page(1).layer(L"Default Layer", 2);
        file.object(L"a", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
        file.object(L"b", 0, {0, 1, 129}, {0, 0, 1, 0, 1, 1}, true);
        auto group = importer.ImportPage(write(file.bytes()), 0, 0);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->children.size(), 2u);
        for (const auto& shape : group->children) {
            EXPECT_EQ(shape->fill_type, 2u);
            ASSERT_NE(shape->pattern_object, nullptr);
            EXPECT_TRUE(shape->pattern_object->fill.stored_path.Exists());
            EXPECT_TRUE(shape->pattern_object->fill.thumbnail_path.Exists());
        }
        // No embedded files: no folder is left behind either.
        EXPECT_TRUE(importer.GetRunFolder().IsEmpty());
        for (const std::string& name : mtc_listing(cache.path())) {
            EXPECT_EQ(name.find("texture"), std::string::npos) << name;
            EXPECT_FALSE(std::filesystem::is_regular_file(name)) << name;
        }
    }
    if (old != nullptr) {
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
