// The library files publish items become: a design with its part, preview and instruction pages,
// a pattern holding its picture, a mat template with its named variant groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_package.h"
#include "imaging/import/media_importer_registry.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

CQB_FilePath library_file_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

std::string library_file_fixture(const char* relative) {
    return std::string(TARNIX_SOURCE_DIR "/tests/data/") + relative;
}

class PublishLibraryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureProgramTempFolder());
        importers_ = CreateMediaImporterRegistry();
        ASSERT_NE(importers_, nullptr);
        package_ = std::make_unique<CQB_VemoPublishPackage>(importers_.get());
    }
    CQB_VemoPublishItem* add(const char* fixture) {
        CQB_VemoPublishItem* item =
            package_->AddItemFromFile(library_file_path(library_file_fixture(fixture)));
        if (item != nullptr) {
            item->category.Set(L"Things");
        }
        return item;
    }
    // Writes the item into the test folder and opens what it wrote.
    bool write_and_open(CQB_VemoPublishItem& item, CQB_VemoDigiFile& file) {
        if (!item.WriteLibraryFile(library_file_path(folder_.path()), 0)) {
            return false;
        }
        return file.Open(item.output_path);
    }

    TempFolder folder_;
    std::unique_ptr<CQB_MediaImporterRegistry> importers_;
    std::unique_ptr<CQB_VemoPublishPackage> package_;
};

TEST_F(PublishLibraryFileTest, ADesignHoldsItsDrawingAsOnePartWithThePreview) {
    CQB_VemoPublishItem* item = add("svg_import/polygon.svg");
    ASSERT_NE(item, nullptr);
    CQB_VemoDigiFile file;
    ASSERT_TRUE(write_and_open(*item, file)) << file.Error();
    EXPECT_EQ(file.Kind(), CQB_VemoDigiFileKind::kDesign);
    ASSERT_EQ(file.CountObjects(), 1);
    EXPECT_STREQ(file.GetContents().parts[0].title.c_str(), L"polygon");
    EXPECT_FALSE(file.HasInstructions());
    std::unique_ptr<CQB_Image> preview = file.LoadPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 240u);
    EXPECT_EQ(preview->height, 240u);
    // The preview's bytes are those of the item's own preview file.
    EXPECT_EQ(file.GetContents().preview_png.size(), fs::file_size(item->preview_path.GetPathUtf8()));
}

TEST_F(PublishLibraryFileTest, InstructionsBecomeTheFilesPages) {
    struct Case {
        std::int32_t kind;
        std::vector<std::string> files;
        bool written;
        std::vector<std::string> pages;
    } cases[] = {
        {0, {}, true, {}},
        {1, {}, true, {"index.html"}},
        {2, {"pictures/small.jpg", "golden/quadrants_64.png"}, true, {"small.jpg", "quadrants_64.png"}},
        // A page that cannot be read fails the write, never leaving a file without it.
        {2, {"pictures/missing.jpg"}, false, {}},
    };
    for (const Case& c : cases) {
        TempFolder out;
        CQB_VemoPublishPackage package(importers_.get());
        CQB_VemoPublishItem* item =
            package.AddItemFromFile(library_file_path(library_file_fixture("svg_import/polygon.svg")));
        ASSERT_NE(item, nullptr);
        item->category.Set(L"Things");
        item->instructions_kind = c.kind;
        item->instructions_text.Set(L"<b>&");
        for (const std::string& name : c.files) {
            item->instruction_files.Add(library_file_path(library_file_fixture(name.c_str())));
        }
        ASSERT_EQ(item->WriteLibraryFile(library_file_path(out.path()), 0), c.written) << c.kind;
        EXPECT_EQ(out.exists("polygon.vemo"), c.written);
        if (!c.written) {
            continue;
        }
        CQB_VemoDigiFile file;
        ASSERT_TRUE(file.Open(item->output_path)) << file.Error();
        ASSERT_EQ(file.GetRecord().pages.size(), c.pages.size()) << c.kind;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(file.GetRecord().pages[i].name, c.pages[i]);
        }
        if (c.kind == 0) {
            continue;
        }
        TempFolder pages;
        ASSERT_TRUE(file.WriteInstructions(item->output_path, library_file_path(pages.path())));
        if (c.kind == 1) {
            EXPECT_EQ(pages.read("index.html"), "<html><body>\n&lt;b&gt;&amp;</body></html>");
        } else {
            EXPECT_EQ(fs::file_size(pages.at("small.jpg")),
                      fs::file_size(library_file_fixture("pictures/small.jpg")));
        }
    }
}

TEST_F(PublishLibraryFileTest, APatternHoldsItsPictureNotAnImageObject) {
    struct Case {
        const char* fixture;
        const char* type;
        std::uint32_t width;
        std::uint32_t height;
        bool source_bytes;
    } cases[] = {
        {"golden/quadrants_64.png", "png", 64, 64, true},
        {"pictures/small.jpg", "jpeg", 0, 0, true},
        // Neither PNG nor JPEG: the picture goes in encoded as PNG.
        {"bmp/rgb24_5x3.bmp", "png", 5, 3, false},
    };
    for (const Case& c : cases) {
        CQB_VemoPublishItem* item = add(c.fixture);
        ASSERT_NE(item, nullptr) << c.fixture;
        EXPECT_EQ(item->sub_kind, CQB_VemoPublishItem::kSubPattern);
        CQB_VemoDigiFile file;
        ASSERT_TRUE(write_and_open(*item, file)) << c.fixture << " " << file.Error();
        EXPECT_EQ(item->output_path.GetExtension(), L"vemopat");
        EXPECT_EQ(file.Kind(), CQB_VemoDigiFileKind::kPattern) << c.fixture;
        EXPECT_EQ(file.GetRecord().picture_type, c.type) << c.fixture;
        EXPECT_EQ(file.CountObjects(), 0) << "no image object: " << c.fixture;
        if (c.source_bytes) {
            EXPECT_EQ(file.GetRecord().picture.size(), fs::file_size(library_file_fixture(c.fixture)));
        }
        std::unique_ptr<CQB_Image> picture = file.LoadPicture();
        ASSERT_NE(picture, nullptr) << c.fixture;
        if (c.width != 0) {
            EXPECT_EQ(picture->width, c.width) << c.fixture;
            EXPECT_EQ(picture->height, c.height) << c.fixture;
        }
        std::unique_ptr<CQB_Image> preview = file.LoadPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->width, 240u) << "the item's preview, not the picture";
    }
}

TEST_F(PublishLibraryFileTest, AMatTemplateKeepsItsVariantGroupsByName) {
    CQB_VemoPublishItem* item = add("svg_import/rounded_rect.svg");
    ASSERT_NE(item, nullptr);
    item->sub_kind = CQB_VemoPublishItem::kSubMat;
    CQB_VemoPublishVariantGroup* sizes = item->AddVariantGroup(CQB_WString(L"Size"));
    ASSERT_NE(sizes, nullptr);
    ASSERT_NE(sizes->AddVariant(library_file_path(library_file_fixture("svg_import/polygon.svg"))),
              nullptr);
    ASSERT_NE(sizes->AddVariant(library_file_path(library_file_fixture("svg_import/units_in.svg"))),
              nullptr);
    CQB_VemoPublishVariantGroup* shapes = item->AddVariantGroup(CQB_WString(L"Shape"));
    ASSERT_NE(shapes, nullptr);
    ASSERT_NE(shapes->AddVariant(library_file_path(library_file_fixture("svg_import/arcs.svg"))),
              nullptr);
    CQB_VemoDigiFile file;
    ASSERT_TRUE(write_and_open(*item, file)) << file.Error();
    EXPECT_EQ(item->output_path.GetExtension(), L"vemomat");
    EXPECT_EQ(file.Kind(), CQB_VemoDigiFileKind::kMat);
    const auto& groups = file.GetContents().variant_groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_STREQ(groups[0].name.c_str(), L"Size");
    ASSERT_EQ(groups[0].variants.size(), 2u);
    EXPECT_STREQ(groups[0].variants[0].title.c_str(), L"polygon");
    EXPECT_STREQ(groups[0].variants[1].title.c_str(), L"units_in");
    EXPECT_STREQ(groups[1].name.c_str(), L"Shape");
    ASSERT_EQ(groups[1].variants.size(), 1u);
    // The second variant reads back at the size its import gave it.
    std::unique_ptr<CQB_VemoObject> variant = file.LoadVariantObjects(1, item->output_path);
    ASSERT_NE(variant, nullptr) << file.Error();
    const auto& box = variant->GetBounds();
    const auto& original = sizes->variants[1]->group->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, original.x2 - original.x1, 1e-6);
    EXPECT_NEAR(box.y2 - box.y1, original.y2 - original.y1, 1e-6);
    ASSERT_EQ(file.CountObjects(), 1) << "the template's own drawing";
}

}  // namespace
}  // namespace tarnix::test
