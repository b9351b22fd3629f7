// The importer base: what an importer that gives only ImportFile answers for the other entries.
#include <gtest/gtest.h>

#include "formats/foreign/object_importer.h"

namespace {

// An importer that reads every file as one group, the way file-only importers do.
class FileOnlyImporter : public CQB_VemoObjectImporter {
public:
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath&, std::uint32_t) override {
        return std::make_unique<CQB_VemoObject>();
    }
};

TEST(ObjectImporter, BaseAnswersNothingRead) {
    CQB_VemoObjectImporter base;
    const CQB_FilePath path(L"/tmp/drawing.svg");
    EXPECT_EQ(base.ImportFile(path, 0), nullptr);
    EXPECT_EQ(base.ImportPage(path, 0, 0), nullptr);
    EXPECT_FALSE(base.ProbeFile(path));
    EXPECT_EQ(base.GetUnitScale(), 72.0);
    EXPECT_TRUE(base.GetSourcePath().IsEmpty());
}

TEST(ObjectImporter, FileOnlyImporterAnswersNullForAPage) {
    FileOnlyImporter importer;
    const CQB_FilePath path(L"/tmp/drawing.svg");
    EXPECT_NE(importer.ImportFile(path, 0), nullptr);
    EXPECT_EQ(importer.ImportPage(path, 0, 0), nullptr);
    EXPECT_EQ(importer.ImportPage(path, 3, 0x20), nullptr);
    EXPECT_FALSE(importer.ProbeFile(path));
}

TEST(ObjectImporter, SetSourcePathCopiesThePath) {
    CQB_VemoObjectImporter importer;
    CQB_FilePath path(L"/home/u/Designs/star.svgz");
    path.SetDisplayText(L"star");
    const CQB_FilePath& stored = importer.SetSourcePath(path);
    EXPECT_EQ(&stored, &importer.GetSourcePath());
    EXPECT_TRUE(stored.IsSamePath(path));
    ASSERT_NE(stored.GetDisplayText(), nullptr);
    path.SetPath(L"/elsewhere.svg");
    EXPECT_EQ(importer.GetSourcePath().GetPath(), L"/home/u/Designs/star.svgz");
}

}  // namespace
