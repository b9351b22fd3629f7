// Native library entries of the second file format: designs of several parts, bundle folders
// and their index rows, native patterns, mat template variants, mat sizes and instructions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/program_folders.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "formats/publish/publish_package.h"
#include "imaging/import/media_importer_registry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "tests/library/entry_titles.h"
#include "tests/library/library_folders.h"
#include "tests/library/query_rows.h"
#include "tests/support/jpeg_bytes.h"
#include "tests/support/picture_assets.h"

namespace {

using tarnix::test::LibraryFolders;
using tarnix::test::titles;

// A group of one square; the side tells the drawings apart.
std::unique_ptr<CQB_VemoObject> native_square(double side) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(0, 0, side, side);
    shape->UpdateBounds();
    group->AdoptChild(std::move(shape));
    group->UpdateBoundsFromChildren();
    return group;
}

double native_width(const CQB_VemoObject& object) {
    return object.GetBounds().x2 - object.GetBounds().x1;
}

class NativeEntries : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        for (double side : {10.0, 20.0, 30.0}) {
            drawings_.push_back(native_square(side));
        }
    }

    // A bundle record of one single-part item per title, drawing i for item i.
    CQB_VemoDigiFileRecord Bundle(CQB_VemoDigiFileKind kind, const wchar_t* title,
                                  const std::vector<const wchar_t*>& items) {
        CQB_VemoDigiFileRecord record;
        record.kind = kind;
        record.contents.header.title.Set(title);
        for (std::size_t i = 0; i < items.size(); ++i) {
            CQB_VemoDigiContents item;
            item.header.title.Set(items[i]);
            item.parts.push_back({CQB_WString(), drawings_[i % drawings_.size()].get()});
            record.items.push_back(item);
        }
        return record;
    }

    // A mat template titled `title`; with `sized` a variant group "Size" of 12x12 and 12x24.
    CQB_VemoDigiContents Mat(const wchar_t* title, bool sized) {
        CQB_VemoDigiContents mat;
        mat.header.title.Set(title);
        mat.parts.push_back({CQB_WString(), drawings_[0].get()});
        if (sized) {
            mat.variant_groups.push_back({CQB_WString(L"Size"),
                                          {{CQB_WString(L"12x12"), drawings_[1].get()},
                                           {CQB_WString(L"12x24"), drawings_[2].get()}}});
        }
        return mat;
    }

    CQB_FilePath Written(const std::string& relative, const CQB_VemoDigiFileRecord& record) {
        const CQB_FilePath path = At(relative);
        EXPECT_TRUE(CQB_VemoDigiFile::Write(path, record)) << relative;
        return path;
    }

    std::vector<std::unique_ptr<CQB_VemoObject>> drawings_;
};

TEST_F(NativeEntries, ADesignOfTwoPartsListsAndBuildsItsParts) {
    CQB_VemoDigiFileRecord record;
    record.contents.header.title.Set(L"Box");
    record.contents.parts = {{CQB_WString(L"Top"), drawings_[0].get()},
                             {CQB_WString(L"Base"), drawings_[1].get()}};
    CQB_VemoFileEntryVemo design;
    ASSERT_TRUE(design.LoadFromPath(Written("My Designs/Box.vemo", record), 0, nullptr));
    EXPECT_EQ(design.CountObjects(), 2);
    EXPECT_TRUE(design.HasParts());
    std::unique_ptr<CQB_VemoObject> name = design.LoadPartObject(1, true);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->name.c_str(), L"Base");
    EXPECT_TRUE(name->children.empty());
    std::unique_ptr<CQB_VemoObject> base = design.LoadPartObject(1, false);
    ASSERT_NE(base, nullptr);
    EXPECT_NEAR(native_width(*base), 20, 1e-6);
    // Placing the design places both parts.
    ASSERT_NE(design.GetObjects(1), nullptr);
    EXPECT_EQ(design.GetObjects(0)->children.size(), 2u);

    const std::string star = TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo";
    CQB_VemoFileEntryVemo first_format;
    ASSERT_TRUE(first_format.LoadFromPath(CQB_FilePath(std::wstring(star.begin(), star.end())), 0,
                                          nullptr));
    EXPECT_EQ(first_format.CountObjects(), 1);
    EXPECT_FALSE(first_format.HasParts());
    EXPECT_FALSE(CQB_VemoFileEntryVemo().HasParts());
}

TEST_F(NativeEntries, ABundleInMyDesignsIsAFolderOfItsDesignsEachWithARow) {
    CQB_VemoLibraryDatabases* databases = CreateLibraryDatabases();
    ASSERT_NE(databases, nullptr);
    CQB_VemoMyLibraryManager_MyLibrary designs(databases);
    ASSERT_TRUE(designs.Init());
    sqlite3* index = databases->Get(CQB_VemoLibraryDatabases::kDesigns).connection.get();
    ASSERT_NE(index, nullptr);
    // The file was listed once as a single design of the bundle's title.
    CQB_VemoDigiFileRecord single;
    single.contents.header.title.Set(L"Shapes");
    single.contents.parts.push_back({CQB_WString(), drawings_[0].get()});
    CQB_FilePath path = Written("My Designs/Shapes.vemo", single);
    std::unique_ptr<CQB_VemoFileEntry> before(designs.LoadFile(path, nullptr, 0));
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(tarnix::test::query_rows(index, "SELECT title,flags FROM files").size(), 1u);

    Written("My Designs/Shapes.vemo",
            Bundle(CQB_VemoDigiFileKind::kBundle, L"Shapes", {L"Circle", L"Heart", L"Star"}));
    std::unique_ptr<CQB_VemoFileEntry> bundle(designs.LoadFile(path, nullptr, 0));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->entry_type, kEntryFolder);
    EXPECT_EQ(bundle->folder_kind, kFolderVemoBundle);
    EXPECT_STREQ(bundle->title.c_str(), L"Shapes");
    EXPECT_TRUE(bundle->KeepsChildren());
    EXPECT_EQ(titles(bundle->files), (std::vector<std::wstring>{L"Circle", L"Heart", L"Star"}));
    for (std::size_t i = 0; i < bundle->files.size(); ++i) {
        auto* part = dynamic_cast<CQB_VemoFileEntryVemoBundlePart*>(bundle->files[i]);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->entry_type, kEntryVemo);
        EXPECT_EQ(part->PartNumber(), static_cast<int>(i));
        EXPECT_TRUE(part->locked);
        EXPECT_EQ(part->parent, bundle.get());
        ASSERT_NE(part->GetObjects(1), nullptr);
        EXPECT_NEAR(native_width(*part->GetObjects(0)), 10.0 * static_cast<double>(i + 1), 1e-6);
    }
    // One opened file serves the three.
    const CQB_VemoDigiFile* shared =
        dynamic_cast<CQB_VemoFileEntryNative*>(bundle->files[0])->GetNativeFile();
    EXPECT_EQ(dynamic_cast<CQB_VemoFileEntryNative*>(bundle->files[2])->GetNativeFile(), shared);
    EXPECT_EQ(tarnix::test::query_rows(index, "SELECT fname,title,flags FROM files ORDER BY title"),
              (std::vector<std::string>{"Shapes.vemo|Circle|3", "Shapes.vemo|Heart|3",
                                        "Shapes.vemo|Star|3"}));

    // The bundle's designs are stored under their own folder, not the program library's.
    const std::string folder = At("My Designs").GetPathUtf8();
    EXPECT_EQ(tarnix::test::query_rows(index, "SELECT DISTINCT path FROM files"),
              std::vector<std::string>{folder.back() == '/' ? folder.substr(0, folder.size() - 1)
                                                            : folder});

    // Listed under "My Library", the second design is found by the file and its title.
    CQB_VemoLibraryIndexDb& designs_index = databases->Get(CQB_VemoLibraryDatabases::kDesigns);
    CQB_VemoFileEntry* listed = bundle.get();
    designs.my_library->AddChild(bundle.release(), kChildSorted);
    EXPECT_EQ(designs_index.FindFileEntry(path, L"Heart", &designs), listed->files[1]);
    // Not listed yet: the bundle is loaded and its design of that title answered.
    listed->DetachFromParent();
    delete listed;
    CQB_VemoFileEntry* found = designs_index.FindFileEntry(path, L"Star", &designs);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->title.c_str(), L"Star");
    ASSERT_NE(found->parent, nullptr);
    EXPECT_EQ(found->parent->folder_kind, kFolderVemoBundle);
}

TEST_F(NativeEntries, TheBuiltInBundleBasicShapesIsRemembered) {
    Written("Program/Library/basic.vemo",
            Bundle(CQB_VemoDigiFileKind::kBundle, L"Basic Shapes", {L"Square", L"Circle"}));
    Written("Program/Library/more.vemo",
            Bundle(CQB_VemoDigiFileKind::kBundle, L"basic shapes", {L"Heart"}));
    CQB_VemoLibraryDatabases* databases = CreateLibraryDatabases();
    ASSERT_NE(databases, nullptr);
    CQB_VemoMyLibraryManager_MyLibrary designs(databases);
    ASSERT_TRUE(designs.Init());
    ASSERT_NE(designs.basic_shapes, nullptr);
    EXPECT_STREQ(designs.basic_shapes->title.c_str(), L"Basic Shapes");
    EXPECT_EQ(designs.basic_shapes->parent, designs.built_in);
    // In the file's order.
    EXPECT_EQ(titles(designs.basic_shapes->files),
              (std::vector<std::wstring>{L"Square", L"Circle"}));
}

TEST_F(NativeEntries, AMatBundleRecordsItsTemplatesWithTheirMatSizes) {
    sqlite3* mats = nullptr;
    ASSERT_EQ(sqlite3_open(At("Data/Mats.dat").GetPathUtf8().c_str(), &mats), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(mats,
                           "CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
                           "CREATE TABLE mat_sz(mat_id INTEGER, sz TEXT, w REAL, h REAL, v TEXT);"
                           "INSERT INTO mats VALUES(1,'Classic'),(2,'Mini');"
                           "INSERT INTO mat_sz VALUES(1,'12x12',12,12,'12x12'),"
                           "(1,'12x24',12,24,'12x24'),(2,'4x4',4,4,'any');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(mats);
    CQB_VemoDigiFileRecord record;
    record.kind = CQB_VemoDigiFileKind::kMatBundle;
    record.contents.header.title.Set(L"Mats");
    record.items = {Mat(L"Classic", true), Mat(L"Mini", false)};
    CQB_FilePath path = Written("My Mats/Mats.vemomat", record);

    CQB_VemoLibraryDatabases* databases = CreateLibraryDatabases();
    ASSERT_NE(databases, nullptr);
    CQB_VemoMyLibraryManager_Canvas canvas(databases);
    ASSERT_TRUE(canvas.Init());
    std::unique_ptr<CQB_VemoFileEntry> bundle(canvas.LoadFile(path, nullptr, 0));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->folder_kind, kFolderVemoBundleCanvas);
    ASSERT_EQ(bundle->files.size(), 2u);
    auto* classic = dynamic_cast<CQB_VemoFileEntryVemoBundleCanvasPart*>(bundle->files[0]);
    auto* mini = dynamic_cast<CQB_VemoFileEntryVemoBundleCanvasPart*>(bundle->files[1]);
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(classic->entry_type, kEntryVemoCanvas);
    // The first variant's sizes; a template without variants takes all of its mat's sizes.
    ASSERT_EQ(classic->mat_sizes.size(), 1u);
    EXPECT_STREQ(classic->mat_sizes[0]->size_name.c_str(), L"12x12");
    ASSERT_EQ(mini->mat_sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(mini->mat_sizes[0]->height, 4);
    sqlite3* index = databases->Get(CQB_VemoLibraryDatabases::kMats).connection.get();
    // Recorded with flags 9; the index adds bits 1 and 2 to every row of a bundle's entry.
    EXPECT_EQ(tarnix::test::query_rows(index, "SELECT title,flags FROM files ORDER BY title"),
              (std::vector<std::string>{"Classic|11", "Mini|11"}));
}

TEST_F(NativeEntries, MatTemplateVariantsByGroupAndName) {
    CQB_VemoDigiFileRecord sized;
    sized.kind = CQB_VemoDigiFileKind::kMat;
    sized.contents = Mat(L"Classic", true);
    CQB_VemoFileEntryVemoCanvas mat;
    ASSERT_TRUE(mat.LoadFromPath(Written("My Mats/Classic.vemomat", sized), 0, nullptr));
    mat.LoadVariants();
    ASSERT_EQ(mat.variants.size(), 2u);
    EXPECT_STREQ(mat.variants[1].name.c_str(), L"12x24");
    EXPECT_EQ(mat.variants[0].index, 0);
    EXPECT_EQ(mat.variants[1].index, 1);
    struct Case {
        const wchar_t* wanted;
        int found;
    };
    for (const Case& c : {Case{L"12x24", 1}, Case{L"x", 0}, Case{L"12x12", 0}}) {
        CQB_VemoMatVariant record;
        record.name.Set(c.wanted);
        EXPECT_EQ(mat.FindVariant(record), &mat.variants[static_cast<std::size_t>(c.found)])
            << c.found;
    }
    CQB_VemoObject* second = mat.GetVariantObjects(1, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(native_width(*second), 30, 1e-6);
    EXPECT_EQ(mat.GetVariantObjects(2, 0), nullptr);
    std::unique_ptr<CQB_VemoObject> view = mat.LoadViewGroup(0);
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(native_width(*view), 20, 1e-6);

    CQB_VemoDigiFileRecord plain;
    plain.kind = CQB_VemoDigiFileKind::kMat;
    plain.contents = Mat(L"Plain", false);
    CQB_VemoFileEntryVemoCanvas without;
    ASSERT_TRUE(without.LoadFromPath(Written("My Mats/Plain.vemomat", plain), 0, nullptr));
    CQB_VemoMatVariant any;
    EXPECT_EQ(without.FindVariant(any), nullptr) << "no variants loaded yet";
    without.LoadVariants();
    ASSERT_EQ(without.variants.size(), 1u);
    EXPECT_STREQ(without.variants[0].name.c_str(), L"Plain");
    EXPECT_EQ(without.variants[0].index, 0);
    EXPECT_EQ(without.GetVariantObjects(0, 0), nullptr);
    ASSERT_NE(without.LoadViewGroup(0), nullptr);
    EXPECT_EQ(without.LoadViewGroup(1), nullptr);
}

TEST_F(NativeEntries, ANativePatternShowsItsJpegAndIsReadOnlyByItsFlag) {
    const std::vector<std::uint8_t> rgb(16 * 8 * 3, 90);
    const std::string jpeg = tarnix::test::encode_jpeg_rgb(rgb, 16, 8, 90);
    CQB_VemoDigiFileRecord record;
    record.kind = CQB_VemoDigiFileKind::kPattern;
    record.contents.header.title.Set(L"Dots");
    record.contents.header.flags = CQB_VemoDigiFile::kReadOnlyFlag;
    record.picture_type = "jpeg";
    record.picture.assign(jpeg.begin(), jpeg.end());
    CQB_VemoFileEntryVemoPattern pattern;
    ASSERT_TRUE(pattern.LoadFromPath(Written("My Patterns/Dots.vemopat", record), 0, nullptr));
    EXPECT_TRUE(pattern.read_only);
    EXPECT_STREQ(pattern.extension.c_str(), L"pattern");
    std::unique_ptr<CQB_Image> picture = pattern.TakePreviewPng();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 16u);
    EXPECT_EQ(picture->height, 8u);
    EXPECT_EQ(CQB_VemoFileEntryVemoPattern().TakePreviewPng(), nullptr);
    // A pattern is no design: the design entry refuses it.
    CQB_VemoFileEntryVemo design;
    EXPECT_FALSE(design.LoadFromPath(At("My Patterns/Dots.vemopat"), 0, nullptr));
}

TEST_F(NativeEntries, ThePreviewPictureMakesTheThumbnail) {
    CQB_Image red;
    tarnix::test::make_picture(red, 10, 10, 72, [](int, int) {
        return tarnix::test::Rgba{0, 0, 255, 255};
    });
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(red, size);
    ASSERT_NE(png, nullptr);
    CQB_VemoDigiFileRecord record;
    record.contents.parts.push_back({CQB_WString(), drawings_[0].get()});
    record.contents.preview_png.assign(png.get(), png.get() + size);
    CQB_VemoFileEntryVemo design;
    ASSERT_TRUE(design.LoadFromPath(Written("My Designs/Red.vemo", record), 0, nullptr));
    std::unique_ptr<CQB_DrawContext> thumbnail = design.CreateThumbnail(20, 20);
    ASSERT_NE(thumbnail, nullptr);
    // Fitted at the top-left corner: the whole surface is the picture's colour.
    const tarnix::test::Rgba corner = tarnix::test::pixel_at(*thumbnail, 2, 2);
    const tarnix::test::Rgba far = tarnix::test::pixel_at(*thumbnail, 17, 17);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(far[1], 0);
    EXPECT_GT(std::max(corner[0], corner[2]), 200);
    EXPECT_FALSE(design.ShowsOverlayIcon());
}

TEST_F(NativeEntries, InstructionsAreWrittenIntoTheFolderAndABadPageRefusesTheFile) {
    CQB_VemoDigiFileRecord record;
    record.contents.parts.push_back({CQB_WString(), drawings_[0].get()});
    record.pages = {{"index.html", {'<', 'p', '>'}}, {"a.png", {1, 2, 3}}};
    CQB_VemoFileEntryVemo design;
    ASSERT_TRUE(design.LoadFromPath(Written("My Designs/Help.vemo", record), 0, nullptr));
    ASSERT_TRUE(design.HasInstructions());
    temp_.mkdir("help");
    ASSERT_TRUE(design.WriteInstructions(At("help")));
    EXPECT_EQ(temp_.read("help/index.html"), "<p>");
    EXPECT_EQ(temp_.read("help/a.png"), std::string("\1\2\3"));

    const std::string bad = TARNIX_SOURCE_DIR "/tests/data/designs/bad_page.vemo";
    CQB_VemoFileEntryVemo refused;
    EXPECT_FALSE(
        refused.LoadFromPath(CQB_FilePath(std::wstring(bad.begin(), bad.end())), 0, nullptr));
    EXPECT_FALSE(refused.HasInstructions());
    temp_.mkdir("other");
    EXPECT_FALSE(refused.WriteInstructions(At("other")));
    EXPECT_FALSE(temp_.exists("other/index.html"));
    EXPECT_FALSE(temp_.exists("x"));
}

// What a publish run writes is what the library's own entries read: a pattern's picture, a mat
// template's named variants.
TEST_F(NativeEntries, PublishedPatternsAndMatTemplatesReadAsTheLibrarysOwn) {
    ASSERT_TRUE(EnsureProgramTempFolder());
    std::unique_ptr<CQB_MediaImporterRegistry> importers = CreateMediaImporterRegistry();
    CQB_VemoPublishPackage package(importers.get());
    const std::string data = TARNIX_SOURCE_DIR "/tests/data/";
    auto data_path = [&](const char* name) {
        return CQB_FilePath(CQB_WString::FromUtf8((data + name).c_str()).c_str());
    };
    CQB_VemoPublishItem* pattern = package.AddItemFromFile(data_path("golden/quadrants_64.png"));
    CQB_VemoPublishItem* mat = package.AddItemFromFile(data_path("svg_import/rounded_rect.svg"));
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(mat, nullptr);
    mat->sub_kind = CQB_VemoPublishItem::kSubMat;
    CQB_VemoPublishVariantGroup* sizes = mat->AddVariantGroup(CQB_WString(L"Size"));
    ASSERT_NE(sizes, nullptr);
    ASSERT_NE(sizes->AddVariant(data_path("svg_import/polygon.svg")), nullptr);
    ASSERT_NE(sizes->AddVariant(data_path("svg_import/arcs.svg")), nullptr);
    package.SetCategoryForAll(CQB_WString(L"Mine"));
    ASSERT_TRUE(package.Build(At("My Patterns"), 0, nullptr));

    CQB_VemoFileEntryVemoPattern pattern_entry;
    ASSERT_TRUE(pattern_entry.LoadFromPath(At("My Patterns/quadrants_64.vemopat"), 0, nullptr));
    std::unique_ptr<CQB_Image> picture = pattern_entry.TakePreviewPng();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 64u);
    EXPECT_EQ(picture->height, 64u);

    CQB_VemoFileEntryVemoCanvas mat_entry;
    ASSERT_TRUE(mat_entry.LoadFromPath(At("My Patterns/rounded_rect.vemomat"), 0, nullptr));
    mat_entry.LoadVariants();
    ASSERT_EQ(mat_entry.variants.size(), 2u);
    EXPECT_STREQ(mat_entry.variants[0].name.c_str(), L"polygon");
    EXPECT_STREQ(mat_entry.variants[1].name.c_str(), L"arcs");
    EXPECT_NE(mat_entry.GetVariantObjects(1, 0), nullptr);
}

}  // namespace
