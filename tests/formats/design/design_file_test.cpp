// Native design files: a design written and read back, the all-or-nothing write, and the files
// the reader refuses with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "formats/svg/svg_importer.h"
#include "platform/sys/atomic_file.h"
#include "tests/support/jpeg_bytes.h"
#include "tests/support/picture_assets.h"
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

// A group of one square, the side telling the drawings apart.
std::unique_ptr<CQB_VemoObject> design_square_group(double side) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(square(0, 0, side));
    group->UpdateBoundsFromChildren();
    return group;
}

double design_width(const CQB_VemoObject& object) {
    return object.GetBounds().x2 - object.GetBounds().x1;
}

std::vector<std::uint8_t> design_bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(DesignFile, ADesignOfTwoPartsBuildsEachPartOrOnlyItsTitle) {
    TempFolder temp;
    const CQB_FilePath path = wide_path(temp.at("Parts.vemo"));
    std::unique_ptr<CQB_VemoObject> top = design_square_group(10);
    std::unique_ptr<CQB_VemoObject> base = design_square_group(40);
    CQB_VemoDigiFileRecord record;
    record.contents.header.title.Set(L"Box");
    record.contents.parts = {{CQB_WString(L"Top"), top.get(), CQB_WString(L"Lid")},
                             {CQB_WString(L"Base"), base.get()}};
    ASSERT_TRUE(CQB_VemoDigiFile::Write(path, record));

    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(path)) << file.Error();
    EXPECT_EQ(file.CountObjects(), 2);
    EXPECT_STREQ(file.GetContents().parts[1].title.c_str(), L"Base");
    // The page a part is printed on travels with it; a part without one has none.
    EXPECT_STREQ(file.GetContents().parts[0].page.c_str(), L"Lid");
    EXPECT_TRUE(file.GetContents().parts[1].page.IsEmpty());
    std::unique_ptr<CQB_VemoObject> name = file.LoadPartObject(1, path, true);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->name.c_str(), L"Base");
    EXPECT_TRUE(name->children.empty());
    std::unique_ptr<CQB_VemoObject> part = file.LoadPartObject(1, path, false);
    ASSERT_NE(part, nullptr) << file.Error();
    EXPECT_STREQ(part->name.c_str(), L"Base");
    ASSERT_EQ(part->children.size(), 1u);
    EXPECT_NEAR(design_width(*part), 40, 1e-6);
    EXPECT_EQ(file.LoadPartObject(2, path, true), nullptr);
    EXPECT_EQ(file.Error(), "the design has no such part");
    // The whole design: one group holding both parts by their titles.
    std::unique_ptr<CQB_VemoObject> all = file.LoadObjects(path);
    ASSERT_NE(all, nullptr) << file.Error();
    ASSERT_EQ(all->children.size(), 2u);
    EXPECT_STREQ(all->children[0]->name.c_str(), L"Top");
    EXPECT_NEAR(design_width(*all), 40, 1e-6);
    // A loader reads the file for itself: what Open read stays.
    EXPECT_NE(file.LoadObjects(design_file_fixture("star.vemo")), nullptr);
    EXPECT_EQ(file.CountObjects(), 2);
    EXPECT_STREQ(file.GetHeader().title.c_str(), L"Box");
}

TEST(DesignFile, TheFirstFormatIsOneUntitledPart) {
    const CQB_FilePath path = design_file_fixture("star.vemo");
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(path)) << file.Error();
    EXPECT_EQ(file.Kind(), CQB_VemoDigiFileKind::kDesign);
    EXPECT_EQ(file.CountObjects(), 1);
    EXPECT_TRUE(file.GetContents().parts[0].title.IsEmpty());
    EXPECT_NE(file.LoadPartObject(0, path, false), nullptr) << file.Error();
    EXPECT_FALSE(file.HasInstructions());
}

TEST(DesignFile, BundlesAndMatTemplatesReadBackWithTheirItemsAndVariants) {
    TempFolder temp;
    std::unique_ptr<CQB_VemoObject> drawings[] = {design_square_group(10), design_square_group(20),
                                                  design_square_group(30)};
    CQB_VemoDigiFileRecord bundle;
    bundle.kind = CQB_VemoDigiFileKind::kBundle;
    bundle.contents.header.title.Set(L"Shapes");
    bundle.contents.header.artist.Set(L"Ann");
    const wchar_t* titles[] = {L"Circle", L"Heart", L"Star"};
    for (int i = 0; i < 3; ++i) {
        CQB_VemoDigiContents item;
        item.header.title.Set(titles[i]);
        item.header.file_id = 100 + i;
        item.parts.push_back({CQB_WString(), drawings[i].get()});
        bundle.items.push_back(item);
    }
    const CQB_FilePath bundle_path = wide_path(temp.at("Shapes.vemo"));
    ASSERT_TRUE(CQB_VemoDigiFile::Write(bundle_path, bundle));
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(bundle_path)) << file.Error();
    EXPECT_TRUE(file.IsBundle());
    ASSERT_EQ(file.CountDesigns(), 3);
    EXPECT_STREQ(file.GetContents(1).header.title.c_str(), L"Heart");
    EXPECT_STREQ(file.GetContents(1).header.artist.c_str(), L"Ann");
    EXPECT_EQ(file.GetContents(2).header.file_id, 102);
    std::unique_ptr<CQB_VemoObject> heart = file.LoadItemObjects(1, bundle_path);
    ASSERT_NE(heart, nullptr) << file.Error();
    EXPECT_NEAR(design_width(*heart), 20, 1e-6);
    EXPECT_EQ(file.LoadItemObjects(3, bundle_path), nullptr);

    CQB_VemoDigiFileRecord mat;
    mat.kind = CQB_VemoDigiFileKind::kMat;
    mat.contents.header.title.Set(L"Classic");
    mat.contents.parts.push_back({CQB_WString(), drawings[0].get()});
    mat.contents.variant_groups.push_back(
        {CQB_WString(L"Size"),
         {{CQB_WString(L"12x12"), drawings[1].get()}, {CQB_WString(L"12x24"), drawings[2].get()}}});
    const CQB_FilePath mat_path = wide_path(temp.at("Classic.vemomat"));
    ASSERT_TRUE(CQB_VemoDigiFile::Write(mat_path, mat));
    ASSERT_TRUE(file.Open(mat_path)) << file.Error();
    ASSERT_EQ(file.GetContents().variant_groups.size(), 1u);
    EXPECT_STREQ(file.GetContents().variant_groups[0].variants[1].title.c_str(), L"12x24");
    std::unique_ptr<CQB_VemoObject> second = file.LoadVariantObjects(1, mat_path);
    ASSERT_NE(second, nullptr) << file.Error();
    EXPECT_NEAR(design_width(*second), 30, 1e-6);
    EXPECT_EQ(file.LoadVariantObjects(2, mat_path), nullptr);
}

TEST(DesignFile, PicturesAndPreviewsTravelInTheFile) {
    TempFolder temp;
    const std::vector<std::uint8_t> rgb(8 * 4 * 3, 200);
    const std::string jpeg = encode_jpeg_rgb(rgb, 8, 4, 90);
    CQB_Image small;
    make_picture(small, 6, 3, 72, [](int, int) { return Rgba{10, 20, 30, 255}; });
    std::uint32_t png_size = 0;
    std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(small, png_size);
    ASSERT_NE(png, nullptr);
    CQB_VemoDigiFileRecord pattern;
    pattern.kind = CQB_VemoDigiFileKind::kPattern;
    pattern.contents.header.flags = CQB_VemoDigiFile::kReadOnlyFlag;
    pattern.picture_type = "jpeg";
    pattern.picture = design_bytes(jpeg);
    const CQB_FilePath path = wide_path(temp.at("Dots.vemopat"));
    ASSERT_TRUE(CQB_VemoDigiFile::Write(path, pattern));
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(path)) << file.Error();
    std::unique_ptr<CQB_Image> picture = file.LoadPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 8u);
    EXPECT_EQ(picture->height, 4u);
    // Without a preview of its own a pattern shows its picture.
    ASSERT_NE(file.LoadPreview(), nullptr);

    pattern.contents.preview_png.assign(png.get(), png.get() + png_size);
    ASSERT_TRUE(CQB_VemoDigiFile::Write(path, pattern));
    ASSERT_TRUE(file.Open(path)) << file.Error();
    std::unique_ptr<CQB_Image> preview = file.LoadPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 6u);

    // A pattern without a picture is refused by the writer.
    pattern.picture.clear();
    EXPECT_FALSE(CQB_VemoDigiFile::Write(wide_path(temp.at("Empty.vemopat")), pattern));
    EXPECT_FALSE(temp.exists("Empty.vemopat"));
}

TEST(DesignFile, InstructionsReplaceOnlyThePagesWrittenBefore) {
    TempFolder temp;
    temp.mkdir("help");
    temp.write("help/notes.txt", "mine");
    std::unique_ptr<CQB_VemoObject> drawing = design_square_group(10);
    CQB_VemoDigiFileRecord record;
    record.contents.parts.push_back({CQB_WString(), drawing.get()});
    record.pages = {{"index.html", design_bytes("<p>Fold</p>")},
                    {"a.png", design_bytes(std::string("\x89PNG\0", 5))},
                    {"old.css", design_bytes("p{}")}};
    const CQB_FilePath first = wide_path(temp.at("First.vemo"));
    ASSERT_TRUE(CQB_VemoDigiFile::Write(first, record));
    record.pages.pop_back();
    record.pages[0].bytes = design_bytes("<p>Glue</p>");
    const CQB_FilePath second = wide_path(temp.at("Second.vemo"));
    ASSERT_TRUE(CQB_VemoDigiFile::Write(second, record));

    const CQB_FilePath folder = wide_path(temp.at("help"));
    CQB_VemoDigiFile file;
    ASSERT_TRUE(file.Open(first)) << file.Error();
    EXPECT_TRUE(file.HasInstructions());
    ASSERT_EQ(file.GetRecord().pages.size(), 3u);
    ASSERT_TRUE(file.WriteInstructions(first, folder)) << file.Error();
    EXPECT_EQ(temp.read("help/index.html"), "<p>Fold</p>");
    EXPECT_EQ(temp.read("help/a.png"), std::string("\x89PNG\0", 5));
    EXPECT_TRUE(temp.exists("help/old.css"));
    // The second design's pages do not mix with the first's; the user's own file stays.
    ASSERT_TRUE(file.Open(second)) << file.Error();
    ASSERT_TRUE(file.WriteInstructions(second, folder)) << file.Error();
    EXPECT_EQ(temp.read("help/index.html"), "<p>Glue</p>");
    EXPECT_FALSE(temp.exists("help/old.css"));
    EXPECT_EQ(temp.read("help/notes.txt"), "mine");

    // A page that names anything but a plain file is never written.
    for (const char* name : {"../x", "a/b.html", "..\\x", "..", ""}) {
        record.pages[0].name = name;
        EXPECT_FALSE(CQB_VemoDigiFile::Write(wide_path(temp.at("Bad.vemo")), record)) << name;
    }
    EXPECT_FALSE(temp.exists("Bad.vemo"));
}

TEST(DesignFile, FilesAskingForTooMuchAreRefusedWithTheirReason) {
    TempFolder temp;
    temp.mkdir("out");
    const std::string head = "<tarnix_design version='2' kind='design'><header title='t'/>";
    const std::string part = "<part><group/></part>";
    std::string many_parts = head;
    for (int i = 0; i < 5000; ++i) {
        many_parts += part;
    }
    std::string many_groups = "<tarnix_design version='2' kind='mat'><header/>" + part;
    for (int i = 0; i < 257; ++i) {
        many_groups += "<variants/>";
    }
    std::string many_variants = "<tarnix_design version='2' kind='mat'><header/><variants>";
    for (int i = 0; i < 257; ++i) {
        many_variants += "<variant name='v'><group/></variant>";
    }
    std::string many_pages = head + part + "<instructions>";
    for (int i = 0; i < 65; ++i) {
        many_pages += "<page name='p" + std::to_string(i) + "'>x</page>";
    }
    struct Case {
        std::string xml;
        const char* error;
    };
    const Case cases[] = {
        {head + "<preview size='10485760'>" + std::string(1000, 'A') + "</preview>" + part +
             "</tarnix_design>",
         "a Base64 payload does not hold the size it claims"},
        {head + "<preview size='99999999'>AAAA</preview>" + part + "</tarnix_design>",
         "a Base64 payload is larger than allowed"},
        {head + "<preview>AAAA</preview>" + part + "</tarnix_design>",
         "a Base64 payload does not say its size"},
        {many_parts + "</tarnix_design>", "the design file has more than 4096 parts"},
        {many_groups + "</tarnix_design>", "the mat template has more than 256 variant groups"},
        {many_variants + "</variants></tarnix_design>",
         "a variant group has more than 256 variants"},
        {many_pages + "</instructions></tarnix_design>",
         "the design file has more than 64 instruction pages"},
        {head + part + "<instructions><page name='index.html'>x</page><page name='../x'>y</page>" +
             "</instructions></tarnix_design>",
         "an instruction page's name is no plain file name"},
        {"<tarnix_design version='2' kind='poster'><header/>" + part + "</tarnix_design>",
         "the design file is of an unknown kind"},
        {"<tarnix_design version='2' kind='bundle'><header/></tarnix_design>",
         "the bundle holds no items"},
        {"<tarnix_design version='2' kind='pattern'><header/><picture type='gif' size='3'>AAAA"
         "</picture></tarnix_design>",
         "the pattern's picture is neither PNG nor JPEG"},
    };
    const CQB_FilePath out = wide_path(temp.at("out"));
    for (const Case& c : cases) {
        CQB_VemoDigiFile file;
        EXPECT_FALSE(file.OpenMemory(c.xml.data(), c.xml.size())) << c.error;
        EXPECT_EQ(file.Error(), c.error);
        EXPECT_FALSE(file.WriteInstructions(CQB_FilePath(), out)) << c.error;
        EXPECT_EQ(file.LoadPartObject(0, CQB_FilePath(), false), nullptr) << c.error;
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.at("out")));
}

TEST(DesignFile, HandMadeFilesOfTheSecondFormat) {
    TempFolder temp;
    temp.mkdir("out");
    struct Case {
        const char* name;
        bool opens;
        const char* error;
        int designs;
        int parts;
        bool pages;
    };
    const Case cases[] = {
        {"bad_page.vemo", false, "an instruction page's name is no plain file name", 0, 0, false},
        {"big_claim.vemo", false, "a Base64 payload does not hold the size it claims", 0, 0, false},
        {"shape_bundle.vemo", true, "", 3, 0, false},
        {"box_parts.vemo", true, "", 1, 2, false},
        {"text_pages.vemo", true, "", 1, 1, true},
    };
    for (const Case& c : cases) {
        const CQB_FilePath path = design_file_fixture(c.name);
        CQB_VemoDigiFile file;
        EXPECT_EQ(file.Open(path), c.opens) << c.name;
        EXPECT_EQ(file.Error(), c.error) << c.name;
        EXPECT_EQ(file.CountDesigns(), c.designs) << c.name;
        EXPECT_EQ(file.CountObjects(), c.parts) << c.name;
        EXPECT_EQ(file.WriteInstructions(path, wide_path(temp.at("out"))), c.pages) << c.name;
    }
    EXPECT_EQ(temp.read("out/index.html"), "<p>Cut along the lines.</p>");
    EXPECT_EQ(temp.read("out/a.png"), "abc");
}

}  // namespace
}  // namespace tarnix::test
