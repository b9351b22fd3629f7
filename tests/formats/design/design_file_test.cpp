// Native design files: a design written and read back, the all-or-nothing write, and the files
// the reader refuses with a reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "formats/svg/svg_importer.h"
#include "platform/sys/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

// The test paths are ASCII.
CQB_FilePath wide_path(const std::string& text) {
    return CQB_FilePath(std::wstring(text.begin(), text.end()));
}

CQB_FilePath design_file_fixture(const char* name) {
    return wide_path(std::string(TARNIX_SOURCE_DIR "/tests/data/designs/") + name);
}

std::unique_ptr<CQB_VemoObject> square(double x, double y, double side) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(x, y, x + side, y + side);
    shape->UpdateBounds();
    return shape;
}

// A group of a named red square and an inner group holding a second square.
std::unique_ptr<CQB_VemoObject> sample_design() {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto first = square(0, 0, 96);
    first->name.Set(L"Petal");
    first->stroke_color = CQB_Color::FromColorRef(0x0000FF);
    group->AdoptChild(std::move(first));
    auto inner = std::make_unique<CQB_VemoObjectGroup>();
    inner->AdoptChild(square(192, 48, 48));
    inner->UpdateBoundsFromChildren();
    group->AdoptChild(std::move(inner));
    group->UpdateBoundsFromChildren();
    return group;
}

CQB_VemoDigiFileHeader sample_header() {
    CQB_VemoDigiFileHeader header;
    header.title.Set(L"Fleur <\u00e9t\u00e9> & \"co\"");
    header.artist.Set(L"Ann");
    header.category.Set(L"Flowers");
    header.description.Set(L"Two squares");
    header.keywords = {CQB_WString(L"petal"), CQB_WString(L"summer")};
    header.file_id = 1234;
    header.flags = CQB_VemoDigiFile::kReadOnlyFlag;
    header.read_only = true;
    header.second_version = true;
    return header;
}

TEST(DesignFile, WrittenDesignReadsBackWithItsHeaderAndGroup) {
    TempFolder temp;
    const CQB_FilePath path = wide_path(temp.at("Fleur.vemo"));
    std::unique_ptr<CQB_VemoObject> design = sample_design();
    ASSERT_TRUE(CQB_VemoDigiFile::Write(path, sample_header(), *design));

    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(path)) << file.Error();
    const CQB_VemoDigiFileHeader& header = file.GetHeader();
    const CQB_VemoDigiFileHeader expected = sample_header();
    EXPECT_STREQ(header.title.c_str(), expected.title.c_str());
    EXPECT_STREQ(header.artist.c_str(), L"Ann");
    EXPECT_STREQ(header.category.c_str(), L"Flowers");
    EXPECT_STREQ(header.description.c_str(), L"Two squares");
    ASSERT_EQ(header.keywords.size(), 2u);
    EXPECT_STREQ(header.keywords[1].c_str(), L"summer");
    EXPECT_EQ(header.file_id, 1234);
    EXPECT_EQ(header.flags, CQB_VemoDigiFile::kReadOnlyFlag);
    EXPECT_TRUE(header.read_only);
    EXPECT_TRUE(file.IsSecondVersion());
    EXPECT_EQ(file.CountDesigns(), 1);

    std::unique_ptr<CQB_VemoObject> read = file.LoadObjects(path);
    ASSERT_NE(read, nullptr) << file.Error();
    EXPECT_EQ(read->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    ASSERT_EQ(read->children.size(), 2u);
    EXPECT_STREQ(read->children[0]->name.c_str(), L"Petal");
    EXPECT_EQ(read->children[0]->stroke_color.ToColorRef(), 0x0000FFu);
    EXPECT_EQ(read->children[1]->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    const auto& box = read->GetBounds();
    const auto& original = design->GetBounds();
    EXPECT_NEAR(box.x1, original.x1, 1e-6);
    EXPECT_NEAR(box.y1, original.y1, 1e-6);
    EXPECT_NEAR(box.x2, original.x2, 1e-6);
    EXPECT_NEAR(box.y2, original.y2, 1e-6);
    // Ids from the file are never reused: the design joins documents with objects of their own.
    EXPECT_NE(read->id, design->id);
    EXPECT_NE(read->children[0]->id, design->children[0]->id);
}

TEST(DesignFile, AFailedWriteLeavesTheOldFile) {
    TempFolder temp;
    temp.write("Old.vemo", "old bytes");
    struct Refuse {
        static bool before_rename(const std::string&, const std::string&) { return false; }
    };
    platform::set_file_replacement_hook(&Refuse::before_rename);
    std::unique_ptr<CQB_VemoObject> design = sample_design();
    const bool written =
        CQB_VemoDigiFile::Write(wide_path(temp.at("Old.vemo")), sample_header(), *design);
    platform::set_file_replacement_hook(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(temp.read("Old.vemo"), "old bytes");

    // Only a group is written.
    std::unique_ptr<CQB_VemoObject> shape = square(0, 0, 10);
    EXPECT_FALSE(CQB_VemoDigiFile::Write(wide_path(temp.at("Shape.vemo")), sample_header(), *shape));
    EXPECT_FALSE(temp.exists("Shape.vemo"));
}

TEST(DesignFile, RefusedFilesSayWhy) {
    TempFolder temp;
    temp.write("empty.vemo", "");
    temp.write("drawing.vemo", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    struct Case {
        CQB_FilePath path;
        bool opens;
        const char* error;
    };
    const Case cases[] = {
        {design_file_fixture("no_group.vemo"), true, "the design holds no object group"},
        {design_file_fixture("newer.vemo"), false, "the design file was written in a newer format"},
        {design_file_fixture("truncated.vemo"), false, "the design file is not well-formed XML"},
        {wide_path(temp.at("empty.vemo")), false, "the design file is empty"},
        {wide_path(temp.at("drawing.vemo")), false, "the file is not a design file"},
        {wide_path(temp.at("missing.vemo")), false,
         "the design file cannot be read or is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        CQB_VemoDigiFile file;
        EXPECT_EQ(file.Open(c.path), c.opens) << c.error;
        EXPECT_EQ(file.LoadObjects(c.path), nullptr) << c.error;
        EXPECT_EQ(file.Error(), c.error);
    }
}

TEST(DesignFile, KeywordsAndTextsAreCapped) {
    std::string xml = "<tarnix_design version='1'><header title='" + std::string(5000, 'x') + "'>";
    for (int i = 0; i < 70; ++i) {
        xml += "<kw val='k" + std::to_string(i) + "'/>";
    }
    xml += "</header><design><group/></design></tarnix_design>";
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.OpenMemory(xml.data(), xml.size())) << file.Error();
    EXPECT_EQ(file.GetHeader().keywords.size(), CQB_VemoDigiFile::kMaxKeywords);
    EXPECT_EQ(file.GetHeader().title.Length(), CQB_VemoDigiFile::kMaxTextChars);
    EXPECT_NE(file.LoadObjectsFromMemory(xml.data(), xml.size()), nullptr) << file.Error();
}

// Imported shapes keep their placement in a matrix beside their paths; a design read back has
// the size and place it was written with.
TEST(DesignFile, ImportedShapesReadBackAtTheirSizeAndPlace) {
    TempFolder folder;
    for (const char* name : {"polygon.svg", "transforms.svg", "units_mm.svg", "viewbox_offset.svg"}) {
        CQB_VemoObjectImporterSvg importer;
        std::unique_ptr<CQB_VemoObject> layer = importer.ImportFile(
            wide_path(std::string(TARNIX_SOURCE_DIR "/tests/data/svg_import/") + name), 0);
        ASSERT_NE(layer, nullptr) << name;
        CQB_VemoObjectGroup group;
        while (!layer->children.empty()) {
            group.AdoptChild(layer->TakeChild(layer->children.front().get()));
        }
        group.UpdateBoundsFromChildren();
        const CQB_FilePath path = wide_path(folder.at("imported.vemo"));
        ASSERT_TRUE(CQB_VemoDigiFile::Write(path, sample_header(), group)) << name;
        CQB_VemoDigiFile file;
        ASSERT_TRUE(file.Open(path)) << file.Error();
        std::unique_ptr<CQB_VemoObject> read = file.LoadObjects(path);
        ASSERT_NE(read, nullptr) << file.Error();
        const auto& box = read->GetBounds();
        const auto& original = group.GetBounds();
        EXPECT_GT(original.x2 - original.x1, 1) << name;
        EXPECT_NEAR(box.x1, original.x1, 1e-6) << name;
        EXPECT_NEAR(box.y1, original.y1, 1e-6) << name;
        EXPECT_NEAR(box.x2, original.x2, 1e-6) << name;
        EXPECT_NEAR(box.y2, original.y2, 1e-6) << name;
    }
}

}  // namespace
}  // namespace tarnix::test
