// Publish items and packages: loading by extension, validation texts, output names made safe,
// instructions, variant groups, previews, and the separate-items and collection runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/files/zip_archive.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_package.h"
#include "formats/publish/publish_progress.h"
#include "imaging/import/media_importer_registry.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

CQB_FilePath publish_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

std::string publish_fixture(const char* relative) {
    return std::string(TARNIX_SOURCE_DIR "/tests/data/") + relative;
}

// A copy of a fixture under another name in the test's folder.
CQB_FilePath publish_copy(const TempFolder& folder, const char* fixture, const std::string& name) {
    fs::copy_file(publish_fixture(fixture), folder.at(name), fs::copy_options::overwrite_existing);
    return publish_path(folder.at(name));
}

// Counts the steps it is given, as the progress dialog's bar does.
class CountingPublishProgress : public CQB_VemoPublishProgress {
public:
    void StepBy(std::int64_t count) override { steps += count; }
    void SetRange(std::int64_t, std::int64_t high) override { range = high; }
    void SetText(std::wstring_view text) override { last_text = text; }
    std::int64_t steps = 0;
    std::int64_t range = -1;
    std::wstring last_text;
};

class PublishPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureProgramTempFolder());
        importers_ = CreateMediaImporterRegistry();
        ASSERT_NE(importers_, nullptr);
    }
    // Every file below `relative` of the test folder, relative to it, sorted.
    std::vector<std::string> files_under(const std::string& relative = "out") const {
        std::vector<std::string> names;
        if (!fs::exists(folder_.at(relative))) {
            return names;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder_.at(relative))) {
            if (entry.is_regular_file()) {
                names.push_back(fs::relative(entry.path(), folder_.at(relative)).string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Three items made from the SVG fixtures, valid for writing.
    void add_three(CQB_VemoPublishPackage& package) {
        for (const char* name : {"polygon", "rounded_rect", "transforms"}) {
            const std::string fixture = std::string("svg_import/") + name + ".svg";
            ASSERT_NE(package.AddItemFromFile(publish_path(publish_fixture(fixture.c_str()))),
                      nullptr)
                << name;
        }
        package.SetCategoryForAll(CQB_WString(L"Shapes"));
    }

    TempFolder folder_;
    std::unique_ptr<CQB_MediaImporterRegistry> importers_;
};

TEST_F(PublishPackageTest, ItemsTakeTheirKindTitleAndOutputNameFromTheFile) {
    CQB_VemoPublishPackage package(importers_.get());
    struct Case {
        const char* fixture;
        const char* name;
        std::int32_t kind;
        std::int32_t sub_kind;
        const wchar_t* title;
        const wchar_t* output;
        const wchar_t* test_output;
    } cases[] = {
        {"svg_import/polygon.svg", "logo.SVG", 2, 0, L"logo", L"logo.vemo", L"test_logo.vemo"},
        {"fonts/one_outline.ttf", "Blocky.ttf", 4, 3, L"Blocky", L"Blocky.vemofont",
         L"test_Blocky.vemofont"},
        {"golden/quadrants_64.png", "tiles.png", 3, 2, L"tiles", L"tiles.vemopat",
         L"test_tiles.vemopat"},
    };
    for (const Case& c : cases) {
        CQB_VemoPublishItem* item =
            package.AddItemFromFile(publish_copy(folder_, c.fixture, c.name));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->kind, c.kind) << c.name;
        EXPECT_EQ(item->sub_kind, c.sub_kind) << c.name;
        EXPECT_STREQ(item->title.c_str(), c.title) << c.name;
        EXPECT_STREQ(item->GetOutputName(0).c_str(), c.output) << c.name;
        EXPECT_STREQ(item->GetOutputName(CQB_VemoPublishItem::kFlagTestNames).c_str(),
                     c.test_output)
            << c.name;
        ASSERT_EQ(item->GetParts().size(), 1u) << c.name;
        EXPECT_STREQ(item->GetParts()[0]->name.c_str(), L"<Required>");
        EXPECT_EQ(item->GetParts()[0]->required, 1);
    }
    // Nothing reads an unknown file, and such an item is not added.
    folder_.write("notes.txt", "plain words");
    EXPECT_EQ(package.AddItemFromFile(publish_path(folder_.at("notes.txt"))), nullptr);
    EXPECT_EQ(package.Items().size(), 3u);
}

TEST_F(PublishPackageTest, OutputNamesFollowTheSubKindAndTheTestFlag) {
    CQB_VemoPublishItem item(nullptr);
    item.title.Set(L"Tag");
    struct Case {
        std::int32_t sub_kind;
        const wchar_t* normal;
        const wchar_t* test;
    } cases[] = {{0, L"Tag.vemo", L"test_Tag.vemo"},       {2, L"Tag.vemopat", L"test_Tag.vemopat"},
                 {3, L"Tag.vemofont", L"test_Tag.vemofont"}, {5, L"Tag.vemomat", L"test_Tag.vemo"},
                 {6, L"Tag.vemomgt", L"test_Tag.vemo"},     {7, L"Tag.vemomgf", L"test_Tag.vemo"},
                 {8, L"Tag.vemobox", L"test_Tag.vemo"},     {4, L"Tag.vemo", L"test_Tag.vemo"}};
    for (const Case& c : cases) {
        item.sub_kind = c.sub_kind;
        EXPECT_STREQ(item.MakeOutputFileName(0).c_str(), c.normal) << c.sub_kind;
        EXPECT_STREQ(item.GetOutputName(1).c_str(), c.test) << c.sub_kind;
    }
}

TEST_F(PublishPackageTest, ValidationGivesTheStatusAndTextOfTheFirstFault) {
    struct Case {
        const wchar_t* title;
        const wchar_t* category;
        std::int32_t price;
        std::int32_t sub_kind;
        std::int32_t status;
        const wchar_t* text;
    } cases[] = {
        {L"", L"Cards", 0, 0, 1, L"All items must have a Title"},
        {L"abcdefghijklmnopqrstuvwxyz01234", L"Cards", 0, 0, 2, L"Invalid Input"},
        {L"abcdefghijklmnopqrstuvwxyz01234", L"Cards", 0, 5, 0, L""},
        {L"abcdefghijklmnopqrstuvwxyz0123", L"Cards", 0, 0, 0, L""},
        {L"Star", L"", 0, 0, 3, L"All items must have a Category set"},
        {L"Star", L"Cards", -1, 0, 4, L"All items must have a Price set"},
        {L"", L"", -1, 0, 1, L"All items must have a Title"},
    };
    for (const Case& c : cases) {
        CQB_VemoPublishItem item(nullptr);
        item.title.Set(c.title);
        item.category.Set(c.category);
        item.price = c.price;
        item.sub_kind = c.sub_kind;
        EXPECT_EQ(item.Validate(), c.status == 0) << c.status;
        EXPECT_EQ(item.status, c.status);
        EXPECT_STREQ(CQB_VemoPublishItem::StatusText(item.status), c.text);
    }
}

TEST_F(PublishPackageTest, ASecondLoadKeepsTheTitleOfAnItemWithAGroup) {
    CQB_VemoPublishItem item(nullptr);
    ASSERT_TRUE(item.LoadFromFile(publish_path(publish_fixture("svg_import/polygon.svg"))));
    EXPECT_STREQ(item.title.c_str(), L"polygon");
    item.title.Set(L"Pentagon");
    ASSERT_TRUE(item.LoadFromFile(publish_path(publish_fixture("svg_import/rounded_rect.svg"))));
    EXPECT_STREQ(item.title.c_str(), L"Pentagon");
    EXPECT_EQ(item.GetParts().size(), 1u) << "the required part is replaced, not added";
    // A file nothing reads leaves the item as it was.
    folder_.write("broken.svg", "<svg");
    EXPECT_FALSE(item.LoadFromFile(publish_path(folder_.at("broken.svg"))));
    EXPECT_TRUE(item.source_path.Text().ends_with(L"rounded_rect.svg"));
    EXPECT_NE(item.GetDesignGroup(), nullptr);
}

TEST_F(PublishPackageTest, VariantGroupNamesAreUniqueButForCase) {
    CQB_VemoPublishItem item(nullptr);
    CQB_VemoPublishVariantGroup* sizes = item.AddVariantGroup(CQB_WString(L"Sizes"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(item.AddVariantGroup(CQB_WString(L"SIZES")), nullptr);
    EXPECT_NE(item.AddVariantGroup(CQB_WString(L"Colours")), nullptr);
    CQB_VemoPublishVariant* variant =
        sizes->AddVariant(publish_path(publish_fixture("svg_import/polygon.svg")));
    ASSERT_NE(variant, nullptr);
    EXPECT_TRUE(variant->loaded);
    EXPECT_STREQ(variant->name.c_str(), L"polygon");
    EXPECT_EQ(sizes->AddVariant(publish_path(folder_.at("missing.svg"))), nullptr);
    item.Reset();
    EXPECT_TRUE(item.GetVariantGroups().empty());
}

TEST_F(PublishPackageTest, InstructionsAreWrittenOnlyForTheTextKind) {
    struct Case {
        std::int32_t kind;
        bool written;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        TempFolder out;
        CQB_VemoPublishItem item(nullptr);
        item.instructions_kind = c.kind;
        item.instructions_text.Set(L"<b>&\u00e9");
        EXPECT_EQ(item.WriteInstructions(publish_path(out.path())), c.written) << c.kind;
        EXPECT_EQ(out.exists("index.html"), c.written) << c.kind;
        if (c.written) {
            EXPECT_EQ(out.read("index.html"),
                      "<html><body>\n&lt;b&gt;&amp;\xc3\xa9</body></html>");
        }
    }
}

// How many of the cells of a grid of `columns` hold a dark pixel.
int publish_dark_cells(const CQB_Image& image, int columns) {
    const int cell = CQB_VemoPublishItem::kPreviewSize / columns;
    const int channels = image.bits_per_pixel / 8;
    std::vector<bool> dark(columns * columns, false);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixels.get() + (y * image.width + x) * channels;
            if (p[0] < 128 && p[1] < 128 && p[2] < 128 && int(x) / cell < columns &&
                int(y) / cell < columns) {
                dark[(y / cell) * columns + x / cell] = true;
            }
        }
    }
    return int(std::count(dark.begin(), dark.end(), true));
}

bool publish_read_png(const CQB_FilePath& path, CQB_Image& image) {
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    return bytes != nullptr && DecodePngToImage(image, bytes.get(), size);
}

TEST_F(PublishPackageTest, PreviewsAre240PixelPngFilesOfWhatTheItemShows) {
    CQB_VemoPublishPackage package(importers_.get());
    struct Case {
        const char* fixture;
        int min_dark_cells;  // on a 4 x 4 grid
    } cases[] = {{"fonts/one_outline.ttf", 12},
                 {"svg_import/polygon.svg", 4},
                 {"golden/quadrants_64.png", 0}};
    std::vector<std::wstring> previews;
    for (const Case& c : cases) {
        CQB_VemoPublishItem* item = package.AddItemFromFile(publish_path(publish_fixture(c.fixture)));
        ASSERT_NE(item, nullptr) << c.fixture;
        CQB_Image image;
        ASSERT_TRUE(publish_read_png(item->preview_path, image)) << c.fixture;
        EXPECT_EQ(image.width, 240u);
        EXPECT_EQ(image.height, 240u);
        EXPECT_GE(publish_dark_cells(image, 4), c.min_dark_cells) << c.fixture;
        // Each item has its own preview, inside the package's own working folder.
        EXPECT_TRUE(tarnix::formats::PathLiesInside(package.WorkingFolder(), item->preview_path));
        previews.push_back(item->preview_path.Text());
    }
    std::sort(previews.begin(), previews.end());
    EXPECT_EQ(std::unique(previews.begin(), previews.end()), previews.end());
    const std::string working = package.WorkingFolder().GetPathUtf8();
    ASSERT_FALSE(working.empty());
    {
        CQB_VemoPublishPackage other(importers_.get());
        EXPECT_NE(other.WorkingFolder().GetPathUtf8(), working) << "two runs never share one";
    }
    package.RemoveAll();
    EXPECT_TRUE(fs::exists(working));
}

TEST_F(PublishPackageTest, TheCollageShowsTheItemsAfterTheFirstOnAGrid) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    CQB_VemoPublishItem collage(&package);
    collage.per_item = 0;
    const CQB_FilePath path = publish_path(folder_.at("collage.png"));
    ASSERT_TRUE(collage.RenderPreview(path));
    CQB_Image image;
    ASSERT_TRUE(publish_read_png(path, image));
    EXPECT_EQ(image.width, 240u);
    EXPECT_EQ(image.height, 240u);
    // Two items on a grid of two columns: the upper cells hold them, the lower ones stay white.
    const int channels = image.bits_per_pixel / 8;
    auto dark_in = [&](int x0, int y0) {
        int dark = 0;
        for (int y = y0; y < y0 + 120; ++y) {
            for (int x = x0; x < x0 + 120; ++x) {
                dark += image.pixels[(y * 240 + x) * channels] < 128;
            }
        }
        return dark;
    };
    EXPECT_GT(dark_in(0, 0), 500);
    EXPECT_GT(dark_in(120, 0), 500);
    EXPECT_EQ(dark_in(0, 120), 0);
    EXPECT_EQ(dark_in(120, 120), 0);
}

TEST_F(PublishPackageTest, APackagesWorkingFolderGoesWithIt) {
    std::string working;
    {
        CQB_VemoPublishPackage package(importers_.get());
        ASSERT_NE(package.AddItemFromFile(publish_path(publish_fixture("svg_import/polygon.svg"))),
                  nullptr);
        working = package.WorkingFolder().GetPathUtf8();
        EXPECT_TRUE(fs::exists(working + "/pubpreview_1.png"));
    }
    EXPECT_FALSE(fs::exists(working));
}

TEST_F(PublishPackageTest, ASeparateRunWritesTheIncludedItemsAndZipsThem) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    package.ItemAt(1)->include = 0;
    package.SetName(CQB_WString(L"Ann"));
    CountingPublishProgress progress;
    ASSERT_TRUE(package.Build(publish_path(folder_.at("out")), 4, &progress));
    EXPECT_EQ(progress.range, 3);
    EXPECT_EQ(progress.steps, 3);
    ASSERT_EQ(package.OutputPaths().size(), 2u);
    const std::wstring archive = package.UploadArchivePath().GetFileName();
    ASSERT_TRUE(archive.starts_with(L"0_Upload_") && archive.ends_with(L".zip"))
        << package.UploadArchivePath().GetPathUtf8();
    const int number = std::stoi(archive.substr(9));
    EXPECT_GE(number, 10000);
    EXPECT_LT(number, 100000);
    EXPECT_EQ(archive.size(), std::wstring(L"0_Upload_12345.zip").size());
    const std::string zip_name = CQB_WString(archive.c_str()).ToUtf8StdString();
    EXPECT_EQ(files_under(), (std::vector<std::string>{zip_name, "polygon.vemo", "transforms.vemo"}));
    CQB_ZipEntryList entries;
    ListZipEntries(package.UploadArchivePath(), entries);
    ASSERT_EQ(entries.count, 2u);
    std::vector<std::wstring> names = {entries.names[0]->c_str(), entries.names[1]->c_str()};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"polygon.vemo", L"transforms.vemo"}));
    // A run again starts from an empty list.
    ASSERT_TRUE(package.Build(publish_path(folder_.at("out")), 0, &progress));
    EXPECT_EQ(package.OutputPaths().size(), 2u);
}

TEST_F(PublishPackageTest, AWrittenDesignReadsBackWithItsTextsAndExtents) {
    CQB_VemoPublishPackage package(importers_.get());
    CQB_VemoPublishItem* item =
        package.AddItemFromFile(publish_path(publish_fixture("svg_import/polygon.svg")));
    ASSERT_NE(item, nullptr);
    item->category.Set(L"Stars");
    item->description.Set(L"Five corners");
    item->keyword2.Set(L"pointy");
    package.SetName(CQB_WString(L"Studio Ann"));
    ASSERT_TRUE(package.Build(publish_path(folder_.at("out")), 0, nullptr));
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(publish_path(folder_.at("out/polygon.vemo")))) << file.Error();
    EXPECT_STREQ(file.GetHeader().title.c_str(), L"polygon");
    EXPECT_STREQ(file.GetHeader().artist.c_str(), L"Studio Ann");
    EXPECT_STREQ(file.GetHeader().category.c_str(), L"Stars");
    EXPECT_STREQ(file.GetHeader().description.c_str(), L"Five corners");
    ASSERT_EQ(file.GetHeader().keywords.size(), 1u) << "empty keywords are left out";
    EXPECT_STREQ(file.GetHeader().keywords[0].c_str(), L"pointy");
    std::unique_ptr<CQB_VemoObject> read =
        file.LoadObjects(publish_path(folder_.at("out/polygon.vemo")));
    ASSERT_NE(read, nullptr) << file.Error();
    // The pentagon spans 140 of the file's 160 pixels each way, as the import placed it.
    const auto& box = read->GetBounds();
    const auto& original = item->GetDesignGroup()->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 140 * 96.0 / 72.0, 1e-6);
    EXPECT_NEAR(box.y2 - box.y1, 140 * 96.0 / 72.0, 1e-6);
    EXPECT_NEAR(box.x1, original.x1, 1e-6);
    EXPECT_NEAR(box.y1, original.y1, 1e-6);
    EXPECT_NEAR(box.x2, original.x2, 1e-6);
    EXPECT_NEAR(box.y2, original.y2, 1e-6);
    ASSERT_EQ(read->children.size(), 1u) << "the import's layer gives its objects to the group";
    EXPECT_STREQ(read->children[0]->name.c_str(), L"p");
    EXPECT_STREQ(item->output_path.Text().c_str(), publish_path(folder_.at("out/polygon.vemo")).Text().c_str());
}

TEST_F(PublishPackageTest, AFontBecomesAnArchiveOfTheFontAndItsTexts) {
    CQB_VemoPublishPackage package(importers_.get());
    ASSERT_NE(package.AddItemFromFile(publish_copy(folder_, "fonts/one_outline.ttf", "Blocky.ttf")),
              nullptr);
    package.SetCategoryForAll(CQB_WString(L"Fonts & more"));
    ASSERT_TRUE(package.Build(publish_path(folder_.at("out")), 0, nullptr));
    CQB_ZipEntryList entries;
    ListZipEntries(publish_path(folder_.at("out/Blocky.vemofont")), entries);
    ASSERT_EQ(entries.count, 2u);
    ASSERT_TRUE(UnzipArchive(publish_path(folder_.at("out/Blocky.vemofont")),
                             publish_path(folder_.at("out")), true));
    const std::string info = folder_.read("out/info.xml");
    EXPECT_NE(info.find("<title>Blocky</title>"), std::string::npos) << info;
    EXPECT_NE(info.find("<category>Fonts &amp; more</category>"), std::string::npos) << info;
    EXPECT_EQ(fs::file_size(folder_.at("out/Blocky.ttf")),
              fs::file_size(publish_fixture("fonts/one_outline.ttf")));
}

TEST_F(PublishPackageTest, RemovingSkipsIndicesPastTheList) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    const std::size_t indices[] = {0, 7};
    package.RemoveAtIndices(2, indices);
    ASSERT_EQ(package.Items().size(), 2u);
    EXPECT_STREQ(package.ItemAt(0)->title.c_str(), L"rounded_rect");
    EXPECT_STREQ(package.ItemAt(1)->title.c_str(), L"transforms");
    // The main item leaves the list but stays alive for the dialog that points at it.
    CQB_VemoPublishItem* main = package.ItemAt(1);
    package.SetMainItem(main);
    const std::size_t last[] = {1};
    package.RemoveAtIndices(1, last);
    ASSERT_EQ(package.Items().size(), 1u);
    EXPECT_STREQ(main->title.c_str(), L"transforms");
    package.RemoveAll();
    EXPECT_TRUE(package.Items().empty());
    EXPECT_EQ(package.MainItem(), nullptr);
}

TEST_F(PublishPackageTest, ValidationFindsTitlesEqualButForCase) {
    struct Case {
        const wchar_t* second;
        bool valid;
        std::int32_t status;
    } cases[] = {{L"Polygon", false, 5}, {L"POLYGON", false, 5}, {L"Polygons", true, 0},
                 {L"", false, 1}};
    for (const Case& c : cases) {
        CQB_VemoPublishPackage package(importers_.get());
        add_three(package);
        package.ItemAt(1)->title.Set(c.second);
        EXPECT_EQ(package.Validate(), c.valid) << c.status;
        EXPECT_EQ(package.status, c.status);
    }
}

TEST_F(PublishPackageTest, ACollectionRunWritesEveryItemIntoTheMainTitlesFolder) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    package.ItemAt(2)->include = 0;
    package.mode = CQB_VemoPublishPackage::kModeCollection;
    EXPECT_FALSE(package.Build(publish_path(folder_.at("out")), 0, nullptr))
        << "a collection needs its main item";
    EXPECT_TRUE(files_under().empty());
    package.ItemAt(0)->title.Set(L"Shapes Set");
    package.SetMainItem(package.ItemAt(0));
    CountingPublishProgress progress;
    ASSERT_TRUE(package.Build(publish_path(folder_.at("out")), 1, &progress));
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(files_under(),
              (std::vector<std::string>{"Shapes Set/test_Shapes Set.vemo",
                                        "Shapes Set/test_rounded_rect.vemo",
                                        "Shapes Set/test_transforms.vemo"}));
}

TEST_F(PublishPackageTest, TitlesNeverWriteOutsideTheDestination) {
    struct Case {
        const wchar_t* title;
        const char* file;
    } cases[] = {{L"../../x", "_._.._x.vemo"},
                 {L"/etc/y", "_etc_y.vemo"},
                 {L"a/b", "a_b.vemo"},
                 {L"..", "_.vemo"},
                 {L"a\\b\x01", "a_b_.vemo"}};
    for (const Case& c : cases) {
        TempFolder root;
        root.mkdir("out");
        CQB_VemoPublishPackage package(importers_.get());
        add_three(package);
        package.RemoveAtIndices(2, std::vector<std::size_t>{1, 2}.data());
        package.ItemAt(0)->title.Set(c.title);
        ASSERT_TRUE(package.Build(publish_path(root.at("out")), 0, nullptr));
        std::vector<std::string> everything;
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            everything.push_back(fs::relative(entry.path(), root.path()).string());
        }
        EXPECT_EQ(everything, (std::vector<std::string>{"out", std::string("out/") + c.file}));
        // The collection folder is made safe the same way.
        package.mode = CQB_VemoPublishPackage::kModeCollection;
        package.SetMainItem(package.ItemAt(0));
        ASSERT_TRUE(package.Build(publish_path(root.at("out")), 0, nullptr));
        ASSERT_EQ(package.OutputPaths().size(), 1u);
        EXPECT_TRUE(tarnix::formats::PathLiesInside(publish_path(root.at("out")),
                                                    package.OutputPaths()[0]))
            << package.OutputPaths()[0].GetPathUtf8();
    }
}

TEST_F(PublishPackageTest, ALinkInTheDestinationNeverTakesTheWriteElsewhere) {
    folder_.mkdir("out");
    folder_.write("outside.txt", "kept");
    fs::create_symlink(folder_.at("outside.txt"), folder_.at("out/polygon.vemo"));
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    EXPECT_FALSE(package.Build(publish_path(folder_.at("out")), 0, nullptr));
    EXPECT_EQ(folder_.read("outside.txt"), "kept");
    EXPECT_TRUE(fs::is_symlink(folder_.at("out/polygon.vemo")));
    EXPECT_TRUE(package.OutputPaths().empty());
}

TEST(PublishSafeNames, TitlesBecomeOneSafeComponent) {
    struct Case {
        std::wstring title;
        std::wstring name;
    } cases[] = {{L"Rose", L"Rose"},
                 {L"", L"_"},
                 {L".", L"_"},
                 {L".hidden", L"_hidden"},
                 {L"a\tb", L"a_b"},
                 {std::wstring(120, L'a'), std::wstring(100, L'a')},
                 // 49 two-byte letters fill 98 bytes: a three-byte sign after them would pass
                 // 100 and is left out whole, as is anything after 50 of them.
                 {std::wstring(49, L'\u00e9') + L"\u20ac", std::wstring(49, L'\u00e9')},
                 {std::wstring(50, L'\u00e9') + L"x", std::wstring(50, L'\u00e9')}};
    for (const Case& c : cases) {
        const std::wstring safe = tarnix::formats::SafeFileName(c.title);
        EXPECT_EQ(safe, c.name);
        EXPECT_LE(CQB_WString(safe.c_str()).ToUtf8StdString().size(), 100u);
    }
}

TEST_F(PublishPackageTest, ADestinationThatCannotBeWrittenFailsWithNothingHalfWritten) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    folder_.write("blocker", "a file where the folder would go");
    CountingPublishProgress progress;
    EXPECT_FALSE(package.Build(publish_path(folder_.at("blocker/out")), 4, &progress));
    EXPECT_FALSE(progress.last_text.empty()) << "the failure is reported";
    EXPECT_EQ(package.status, 0);
    EXPECT_TRUE(package.OutputPaths().empty());

    // A folder in the way of the second file: the first is written, the run stops there.
    folder_.mkdir("out");
    folder_.mkdir("out/rounded_rect.vemo");
    EXPECT_FALSE(package.Build(publish_path(folder_.at("out")), 4, &progress));
    EXPECT_EQ(package.ItemAt(1)->status, 0) << "the item's status is kept";
    EXPECT_EQ(package.status, 0);
    EXPECT_EQ(files_under(), (std::vector<std::string>{"polygon.vemo"}));
    EXPECT_EQ(package.UploadArchivePath().GetPathUtf8(), "");
}

TEST_F(PublishPackageTest, TheListTellsWhichTextsDifferAndSetsThemForAll) {
    CQB_VemoPublishPackage package(importers_.get());
    add_three(package);
    package.ItemAt(1)->keyword2.Set(L"round");
    package.ItemAt(2)->category.Set(L"Other");
    CQB_VemoPublishList list;
    for (const auto& item : package.Items()) {
        list.AddItem(item.get());
    }
    EXPECT_TRUE(list.Differs(CQB_VemoPublishList::kDiffersSubKind)) << "set on equal sub-kinds";
    EXPECT_TRUE(list.Differs(CQB_VemoPublishList::kDiffersCategory));
    EXPECT_TRUE(list.Differs(CQB_VemoPublishList::kDiffersKeyword2));
    EXPECT_FALSE(list.Differs(CQB_VemoPublishList::kDiffersKeyword1));
    EXPECT_FALSE(list.Differs(CQB_VemoPublishList::kDiffersDescription));
    list.SetTextForAll(CQB_WString(L"Cards"));
    EXPECT_FALSE(list.Differs(CQB_VemoPublishList::kDiffersCategory));
    list.SetKeyword2ForAll(CQB_WString(L"shape"));
    list.SetDescriptionForAll(CQB_WString(L"Plain"));
    EXPECT_TRUE(list.Differs(CQB_VemoPublishList::kDiffersKeyword2)) << "the flags stay";
    for (const auto& item : package.Items()) {
        EXPECT_STREQ(item->category.c_str(), L"Cards");
        EXPECT_STREQ(item->keyword2.c_str(), L"shape");
        EXPECT_STREQ(item->description.c_str(), L"Plain");
    }
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_FALSE(list.Differs(CQB_VemoPublishList::kDiffersSubKind));
}

}  // namespace
}  // namespace tarnix::test
