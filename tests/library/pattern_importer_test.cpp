// Tests of the ".vemopat" media importer: a native pattern's picture read as an image, through
// the registry and through a pattern fill's source file.
#include "library/entries/pattern_importer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/fills/pattern_fill.h"
#include "formats/design/design_file.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "tests/support/pattern_fixtures.h"
#include "tests/support/picture_assets.h"

namespace {

std::uint32_t pixel(const CQB_Image& image, int x, int y) {
    std::uint32_t colour = 0;
    EXPECT_TRUE(image.GetPixel(x, y, colour));
    return colour;
}

class PatternImporter : public ::testing::Test {
protected:
    PatternImporter() : registry_(CreateMediaImporterRegistry()) {
        tarnix::library::register_pattern_importer(*registry_);
    }

    CQB_FilePath write_pattern(const std::string& name, CQB_VemoDigiFileKind kind) {
        const CQB_FilePath path(tmp_.wat(name));
        EXPECT_TRUE(tarnix::test::write_stripes_file(path, L"Stripes", kind)) << name;
        return path;
    }

    tarnix::test::TempFolder tmp_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

TEST_F(PatternImporter, HandsOutThePicturesOfNativePatternsOnly) {
    tmp_.write("markup.vemopat", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    tmp_.write("empty.vemopat", "");
    struct Case {
        const char* name;
        CQB_FilePath path;
        bool loads;
    } cases[] = {
        {"pattern", write_pattern("Stripes.vemopat", CQB_VemoDigiFileKind::kPattern), true},
        {"upper-case extension", write_pattern("Upper.VEMOPAT", CQB_VemoDigiFileKind::kPattern),
         true},
        {"a design under the name", write_pattern("Design.vemopat", CQB_VemoDigiFileKind::kDesign),
         false},
        {"other markup", CQB_FilePath(tmp_.wat("markup.vemopat")), false},
        {"empty file", CQB_FilePath(tmp_.wat("empty.vemopat")), false},
        {"missing file", CQB_FilePath(tmp_.wat("none.vemopat")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQB_MediaImporter> importer = registry_->LoadFile(c.path);
        const bool loaded = importer != nullptr && importer->Load(c.path);
        ASSERT_EQ(loaded, c.loads);
        if (!loaded) {
            continue;
        }
        EXPECT_EQ(importer->GetKindCode(), CQB_MediaImporterVemoPattern::kKindCode);
        CQB_Image image;
        ASSERT_TRUE(importer->CopyToImage(0, image, nullptr, 32));
        ASSERT_EQ(image.width, 4u);
        ASSERT_EQ(image.height, 2u);
        EXPECT_EQ(pixel(image, 0, 1), pixel(image, 1, 0));
        EXPECT_NE(pixel(image, 1, 0), pixel(image, 2, 0));
        EXPECT_EQ(pixel(image, 2, 1), pixel(image, 3, 0));
    }
}

TEST_F(PatternImporter, GivesAPatternFillItsPictureAsASourceFile) {
    tarnix::test::AssetsFolder assets;
    tarnix::imaging::install_picture_services(registry_.get());
    const CQB_FilePath path = write_pattern("Stripes.vemopat", CQB_VemoDigiFileKind::kPattern);
    CQB_VemoPatternFill fill;
    const bool stored = fill.SetSourceFile(path);
    CQB_Image picture;
    const bool read_back = stored && fill.LoadImage(picture);
    tarnix::imaging::install_picture_services(nullptr);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(fill.source_path.IsSamePath(path));
    EXPECT_EQ(fill.pixel_width, 4.0);
    EXPECT_EQ(fill.pixel_height, 2.0);
    ASSERT_TRUE(read_back);
    EXPECT_EQ(picture.width, 4u);
    fill.ReleaseStoreRef();
}

}  // namespace
