// Image objects and pattern fills in project, undo and autosave files: embedded, linked and
// working-copy pictures, the older raw form, missing pictures and their relinking, and the
// preview read back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/streams/base64.h"
#include "document/doc/missing_images.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/shape_object.h"
#include "formats/project/plyx_xml.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

std::string plyx_images_fixture(const std::string& name) {
    return std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/" + name;
}

std::vector<std::uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> bytes_of(const CQB_FilePath& path) {
    return bytes_of(path.GetPathUtf8());
}

// The RGBA pixels of a PNG file (or bytes).
DecodedPng png_of(const std::vector<std::uint8_t>& bytes) {
    DecodedPng out;
    EXPECT_TRUE(decode_png(bytes, out));
    return out;
}

// The value of one attribute in an element's text, "" when it is missing.
std::string attribute_in(const std::string& text, const std::string& name) {
    const std::string lead = " " + name + "=\"";
    const std::size_t at = text.find(lead);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + lead.size();
    return text.substr(start, text.find('"', start) - start);
}

bool has_attribute(const std::string& text, const std::string& name) {
    return text.find(" " + name + "=\"") != std::string::npos;
}

void collect_images(CQB_VemoObject& object, std::vector<CQB_VemoObjectImage*>& out) {
    if (auto* image = dynamic_cast<CQB_VemoObjectImage*>(&object)) {
        out.push_back(image);
    }
    for (const auto& child : object.children) {
        collect_images(*child, out);
    }
}

std::vector<CQB_VemoObjectImage*> images_of(CQB_VemoDocument& document) {
    std::vector<CQB_VemoObjectImage*> out;
    for (const auto& page : document.pages) {
        collect_images(*page->GetRoot(), out);
    }
    return out;
}

class PlyxImages : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        temp_.mkdir("assets");
        folders_ = GetAppFolders();
        saved_assets_ = folders_->paths[CQB_VemoAppFolders::kAssets];
        folders_->paths[CQB_VemoAppFolders::kAssets] = CQB_FilePath(temp_.wat("assets"));
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
    }
    void TearDown() override {
        tarnix::imaging::install_picture_services(nullptr);
        folders_->paths[CQB_VemoAppFolders::kAssets] = saved_assets_;
        ProjectTest::TearDown();
    }
    // A copy of a fixture picture at `relative` in the temporary folder.
    CQB_FilePath copy_fixture(const std::string& name, const std::string& relative) {
        const fs::path target = temp_.at(relative);
        fs::create_directories(target.parent_path());
        fs::copy_file(plyx_images_fixture(name), target, fs::copy_options::overwrite_existing);
        return CQB_FilePath(temp_.wat(relative));
    }
    static std::unique_ptr<CQB_VemoDocument> one_page() {
        auto document = std::make_unique<CQB_VemoDocument>();
        add_pages(*document, 1);
        return document;
    }
    static CQB_VemoObjectImage* add_image(CQB_VemoDocument& document, const CQB_FilePath& file) {
        auto image = std::make_unique<CQB_VemoObjectImage>();
        EXPECT_TRUE(image->LoadFromFile(file, nullptr)) << file.GetPathUtf8();
        CQB_VemoObjectImage* kept = image.get();
        document.pages[0]->AddObject(image.release(), 0, nullptr);
        return kept;
    }
    void empty_assets() const {
        for (const auto& entry : fs::directory_iterator(temp_.at("assets"))) {
            fs::remove(entry.path());
        }
    }
    std::string text_of(const std::string& name) const {
        const std::vector<std::uint8_t> bytes = bytes_of(temp_.at(name));
        return std::string(bytes.begin(), bytes.end());
    }
    // One element read by a version-5 (or 6) reader of a project file.
    std::unique_ptr<CQB_VemoObject> read_element(const std::string& xml, bool version6 = false,
                                                 CQB_VemoPlyxV5* reader = nullptr) {
        CQB_VemoPlyxV5 v5;
        CQB_VemoPlyxV6 v6;
        CQB_VemoPlyxV5& version = reader != nullptr ? *reader : version6 ? v6 : v5;
        return read_object(version, xml);
    }
    static std::string written(CQB_VemoPlyxV5& version, CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        version.WriteObject(object, writer);
        return writer.Text();
    }

    CQB_VemoAppFolders* folders_ = nullptr;
    CQB_FilePath saved_assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

// ---- Images ----

TEST_F(PlyxImages, EmbeddedPicturesOpenWithoutTheirSources) {
    const CQB_FilePath jpeg = copy_fixture("small.jpg", "src/small.jpg");
    const CQB_FilePath png = copy_fixture("small.png", "src/small.png");
    {
        auto document = one_page();
        add_image(*document, jpeg);
        add_image(*document, png);
        ASSERT_TRUE(save(*document, "embedded.plyx5", kPlyxSaveNoPreview));
    }
    fs::remove_all(temp_.at("src"));
    empty_assets();
    auto loaded = one_page();
    ASSERT_TRUE(load(*loaded, "embedded.plyx5", 0));
    const auto images = images_of(*loaded);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->stored_kind, 1);
    EXPECT_EQ(bytes_of(images[0]->stored_path), bytes_of(plyx_images_fixture("small.jpg")));
    EXPECT_EQ(images[1]->stored_kind, 2);
    const DecodedPng read = png_of(bytes_of(images[1]->stored_path));
    const DecodedPng original = png_of(bytes_of(plyx_images_fixture("small.png")));
    EXPECT_EQ(read.width, 8u);
    EXPECT_EQ(read.rgba, original.rgba);
    EXPECT_TRUE(images[1]->thumbnail_path.Exists());
}

TEST_F(PlyxImages, ImagesByReferenceFollowTheProjectToItsCopy) {
    const CQB_FilePath png = copy_fixture("small.png", "orig/pics/small.png");
    {
        auto document = one_page();
        add_image(*document, png);
        ASSERT_TRUE(save(*document, "orig/project.plyx5",
                         kPlyxSaveNoPreview | kPlyxSaveImagesByReference));
    }
    const std::string text = text_of("orig/project.plyx5");
    EXPECT_EQ(attribute_in(text, "rel"), "./pics/small.png");
    EXPECT_FALSE(has_attribute(text, "img_data"));
    fs::create_directories(temp_.at("copy/pics"));
    fs::copy_file(temp_.at("orig/project.plyx5"), temp_.at("copy/project.plyx5"));
    fs::copy_file(temp_.at("orig/pics/small.png"), temp_.at("copy/pics/small.png"));
    fs::remove_all(temp_.at("orig"));
    auto loaded = one_page();
    ASSERT_TRUE(load(*loaded, "copy/project.plyx5", 0));
    const auto images = images_of(*loaded);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->source_path.GetPathUtf8(), temp_.at("copy/pics/small.png"));
    // The outline the import builds, not the one saved.
    CQB_VemoObjectImage fresh;
    ASSERT_TRUE(fresh.LoadFromFile(CQB_FilePath(temp_.wat("copy/pics/small.png")), nullptr));
    double w = 0, h = 0, fresh_w = 0, fresh_h = 0;
    images[0]->GetSize(&w, &h);
    fresh.GetSize(&fresh_w, &fresh_h);
    EXPECT_NEAR(w, fresh_w, 1e-9);
    EXPECT_NEAR(h, fresh_h, 1e-9);
}

TEST_F(PlyxImages, ALinkWrittenWithBackslashesResolves) {
    copy_fixture("small.png", "proj/pics/small.png");
    write_project("proj/windows.plyx5",
                  "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"
                  "<vemo5_data><pages current=\"0\"><page id=\"1\"><objects>\n"
                  "<image img_src2=\"C:\\Users\\a\\small.png\" rel=\"pics\\small.png\" "
                  "img_data_type=\"png\" />\n"
                  "</objects></page></pages></vemo5_data>\n</korrand>");
    auto loaded = one_page();
    ASSERT_TRUE(load(*loaded, "proj/windows.plyx5", 0));
    const auto images = images_of(*loaded);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->source_path.GetPathUtf8(), temp_.at("proj/pics/small.png"));
    EXPECT_EQ(images[0]->pixel_width, 8);
}

TEST_F(PlyxImages, ByReferenceEmbedsWhatIsOnlyInTheAssetsFolder) {
    const CQB_FilePath png = copy_fixture("small.png", "src/small.png");
    {
        auto document = one_page();
        add_image(*document, png);
        ASSERT_TRUE(save(*document, "normal.plyx5", kPlyxSaveNoPreview));
    }
    // Restored from embedded data, its first source gone: embedded again.
    fs::remove(temp_.at("src/small.png"));
    {
        auto loaded = one_page();
        ASSERT_TRUE(load(*loaded, "normal.plyx5", 0));
        ASSERT_TRUE(save(*loaded, "again.plyx5", kPlyxSaveNoPreview | kPlyxSaveImagesByReference));
        const std::string text = text_of("again.plyx5");
        EXPECT_TRUE(has_attribute(text, "img_data"));
        EXPECT_FALSE(has_attribute(text, "rel"));
    }
    // A current source outside the assets folder is written by reference even when gone.
    auto document = one_page();
    CQB_VemoObjectImage* image = add_image(*document, copy_fixture("small.png", "src/b.png"));
    fs::remove(temp_.at("src/b.png"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(save(*document, "gone.plyx5", kPlyxSaveNoPreview | kPlyxSaveImagesByReference));
    const std::string text = text_of("gone.plyx5");
    EXPECT_EQ(attribute_in(text, "rel"), "./src/b.png");
    EXPECT_FALSE(has_attribute(text, "img_data"));
    // A picture with no current source at all (here the older form's) has nothing to link to.
    auto raw = read_element("<image img_src=\"\" img_w=\"1\" img_h=\"1\" img_d=\"32\" "
                            "img_data=\"AAAA/w==\" />");
    ASSERT_NE(raw, nullptr);
    static_cast<CQB_VemoObjectImage&>(*raw).import_path = CQB_FilePath();
    auto lone = one_page();
    lone->pages[0]->AddObject(raw.release(), 0, nullptr);
    ASSERT_TRUE(save(*lone, "lone.plyx5", kPlyxSaveNoPreview | kPlyxSaveImagesByReference));
    EXPECT_TRUE(has_attribute(text_of("lone.plyx5"), "img_data"));
    EXPECT_FALSE(has_attribute(text_of("lone.plyx5"), "rel"));
}

std::string base64_of(const std::string& file) {
    const std::vector<std::uint8_t> bytes = bytes_of(file);
    CQB_Base64Buffer b64;
    b64.Encode(bytes.data(), bytes.size());
    return std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size());
}

TEST_F(PlyxImages, AttributeCases) {
    struct Case {
        std::string attributes;
        std::string picture;  // embedded
        bool crop;
        std::int32_t kind;
        double width;
        std::uint32_t stored_width;
    };
    // A JPEG embedded with a type the reader does not take as JPEG is no PNG either: the
    // picture falls back to one pixel.
    const Case cases[] = {
        {"img_cropl=\"1\" img_cropr=\"5\" img_cropt=\"1\"", "small.png", false, 2, 8, 8},
        {"img_cropl=\"1\" img_cropr=\"5\" img_cropt=\"1\" img_cropb=\"4\"", "small.png", true,
         2, 8, 8},
        {"img_data_type=\"JPG\" img_src2=\"/nowhere/photo.JPG\"", "small.jpg", false, 1, 8, 16},
        {"img_data_type=\"JPG\" img_src2=\"/nowhere/photo.png\"", "small.jpg", false, 2, 8, 1},
        {"img_data_type=\"jpg\" img_src2=\"/nowhere/photo.png\"", "small.jpg", false, 1, 8, 16},
        {"img_w=\"2e+06\"", "small.png", false, 2, 2000000, 8},
        {"img_w=\"12.5\"", "small.png", false, 2, 12.5, 8},
    };
    for (const Case& c : cases) {
        const std::string width =
            c.attributes.find("img_w") == std::string::npos ? "img_w=\"8\" " : "";
        const std::string xml = "<image " + width + "img_h=\"6\" " + c.attributes + " img_data=\"" +
                                base64_of(plyx_images_fixture(c.picture)) + "\" />";
        auto object = read_element(xml);
        ASSERT_NE(object, nullptr) << c.attributes;
        auto& image = static_cast<CQB_VemoObjectImage&>(*object);
        EXPECT_EQ(image.crop != nullptr, c.crop) << c.attributes;
        EXPECT_EQ(image.stored_kind, c.kind) << c.attributes;
        EXPECT_EQ(image.pixel_width, c.width) << c.attributes;
        if (c.kind == 1) {
            EXPECT_EQ(bytes_of(image.stored_path), bytes_of(plyx_images_fixture(c.picture)))
                << c.attributes;
        } else {
            EXPECT_EQ(png_of(bytes_of(image.stored_path)).width, c.stored_width) << c.attributes;
        }
    }
}

TEST_F(PlyxImages, MissingPicturesBecomeOnePixelAndAreReportedOnce) {
    auto loaded = one_page();
    write_project("missing.plyx5",
                  "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"
                  "<vemo5_data><pages current=\"0\"><page id=\"1\"><objects>\n"
                  "<image img_src2=\"/gone/one/shared.png\" img_w=\"10\" img_h=\"10\" />\n"
                  "<image img_src2=\"/gone/two/shared.png\" img_w=\"10\" img_h=\"10\" />\n"
                  "<image img_src2=\"/gone/shared.png\" img_data_type=\"png\" img_w=\"5\" "
                  "img_h=\"5\" />\n"
                  "</objects></page></pages></vemo5_data>\n</korrand>");
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(path("missing.plyx5"), loaded.get(), 0));
    const auto images = images_of(*loaded);
    ASSERT_EQ(images.size(), 3u);
    for (CQB_VemoObjectImage* image : images) {
        const DecodedPng stored = png_of(bytes_of(image->stored_path));
        EXPECT_EQ(stored.width, 1u);
        EXPECT_EQ(stored.height, 1u);
    }
    const auto& missing = reader.GetVersion()->data.missing_images;
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.begin()->first, L"shared.png");
    EXPECT_EQ(missing.begin()->second->objects.size(), 3u);

    // The user locates the file: every image listed under it reloads from there.
    missing.begin()->second->located = copy_fixture("small.png", "found/shared.png");
    NotifyAllPageObjects(missing);
    const DecodedPng original = png_of(bytes_of(plyx_images_fixture("small.png")));
    for (CQB_VemoObjectImage* image : images) {
        EXPECT_EQ(image->pixel_width, 8);
        EXPECT_EQ(png_of(bytes_of(image->stored_path)).rgba, original.rgba);
    }
}

TEST_F(PlyxImages, Version6ResizesEmbeddedPngToTheNamedSize) {
    const std::vector<std::uint8_t> png = bytes_of(plyx_images_fixture("square100.png"));
    CQB_Base64Buffer b64;
    b64.Encode(png.data(), png.size());
    const std::string xml = "<image img_w=\"50\" img_h=\"50\" img_data_type=\"png\" img_data=\"" +
                            std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size()) +
                            "\" />";
    struct Case {
        bool version6;
        std::uint32_t side;
    };
    for (const Case c : {Case{true, 50}, Case{false, 100}}) {
        auto object = read_element(xml, c.version6);
        ASSERT_NE(object, nullptr);
        const DecodedPng stored =
            png_of(bytes_of(static_cast<CQB_VemoObjectImage&>(*object).stored_path));
        EXPECT_EQ(stored.width, c.side) << c.version6;
        EXPECT_EQ(stored.height, c.side) << c.version6;
    }
}

TEST_F(PlyxImages, InternalFilesNameTheWorkingCopies) {
    auto document = one_page();
    CQB_VemoObjectImage* image = add_image(*document, copy_fixture("small.png", "src/small.png"));
    CQB_VemoPlyxV5 writer;
    writer.data.write_mode = 3;
    const std::string text = written(writer, *image);
    EXPECT_EQ(attribute_in(text, "img_data_id"), std::to_string(image->serial));
    EXPECT_EQ(attribute_in(text, "img_data_id2"), std::to_string(image->image_id));
    EXPECT_FALSE(has_attribute(text, "img_data"));
    EXPECT_FALSE(has_attribute(text, "img_data_type"));
    // Read back in the same run with the source gone: the stored copy is found.
    fs::remove(temp_.at("src/small.png"));
    CQB_VemoPlyxV5 reader;
    reader.data.internal_read = true;
    auto object = read_element(text, false, &reader);
    ASSERT_NE(object, nullptr);
    const auto& back = static_cast<CQB_VemoObjectImage&>(*object);
    ASSERT_TRUE(back.stored_path.Exists());
    EXPECT_EQ(png_of(bytes_of(back.stored_path)).rgba,
              png_of(bytes_of(plyx_images_fixture("small.png"))).rgba);
    EXPECT_TRUE(reader.data.missing_images.empty());
}

TEST_F(PlyxImages, ProjectFilesNeverHandTheirFilesToThePictureStores) {
    const CQB_FilePath stored = copy_fixture("small.png", "user/keep.png");
    const CQB_FilePath thumb = copy_fixture("small.png", "user/keep_th.png");
    const std::string xml = "<image img_src_tmp=\"" + stored.GetPathUtf8() + "\" thumb_src=\"" +
                            thumb.GetPathUtf8() + "\" img_w=\"8\" img_h=\"6\" />";
    const std::string pattern_xml = "<shape><pattern_fill img_src_tmp=\"" +
                                    stored.GetPathUtf8() + "\" thumb_src=\"" +
                                    thumb.GetPathUtf8() + "\" /></shape>";
    for (bool internal : {false, true}) {
        CQB_VemoPlyxV5 reader;
        reader.data.internal_read = internal;
        auto image = read_element(xml, false, &reader);
        auto shape = read_element(pattern_xml, false, &reader);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(static_cast<CQB_VemoObjectImage&>(*image).stored_path.IsSamePath(stored));
        image.reset();
        shape.reset();
        EXPECT_TRUE(stored.Exists()) << internal;
        EXPECT_TRUE(thumb.Exists()) << internal;
    }
    // An internal file's working copy in the assets folder is taken, with a working name only.
    const CQB_FilePath working = copy_fixture("small.png", "assets/img_7_8.png");
    const CQB_FilePath odd = copy_fixture("small.png", "assets/picture.png");
    CQB_VemoPlyxV5 reader;
    reader.data.internal_read = true;
    EXPECT_TRUE(reader.data.AcceptsWorkingPath(working));
    EXPECT_FALSE(reader.data.AcceptsWorkingPath(odd));
    EXPECT_FALSE(reader.data.AcceptsWorkingPath(CQB_FilePath(temp_.wat("assets/../user/keep.png"))));
    reader.data.internal_read = false;
    EXPECT_FALSE(reader.data.AcceptsWorkingPath(working));
}

TEST_F(PlyxImages, TheOlderFormChecksItsSizes) {
    struct Case {
        std::string size;
        std::size_t bytes;
        std::uint32_t width, height;
        int alpha;  // of pixel (0, 0)
    };
    const Case cases[] = {
        {"img_w=\"100000\" img_h=\"100000\" img_d=\"32\"", 12, 1, 1, 0},
        {"img_w=\"4\" img_h=\"4\" img_d=\"32\"", 10, 4, 4, 0},
        {"img_w=\"2\" img_h=\"2\" img_d=\"32\"", 16, 2, 2, 200},
        {"img_w=\"2\" img_h=\"1\" img_d=\"24\"", 6, 2, 1, 255},
        {"img_w=\"65536\" img_h=\"65536\" img_d=\"8\"", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels(c.bytes, 200);
        CQB_Base64Buffer b64;
        b64.Encode(pixels.data(), pixels.size());
        const std::string xml = "<image img_src=\"\" " + c.size + " img_data=\"" +
                                std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size()) +
                                "\" />";
        auto object = read_element(xml);
        ASSERT_NE(object, nullptr) << c.size;
        const auto& image = static_cast<CQB_VemoObjectImage&>(*object);
        const DecodedPng stored = png_of(bytes_of(image.stored_path));
        EXPECT_EQ(stored.width, c.width) << c.size;
        EXPECT_EQ(stored.height, c.height) << c.size;
        ASSERT_FALSE(stored.rgba.empty());
        EXPECT_EQ(stored.rgba[3], c.alpha) << c.size;
    }
}

// ---- Pattern fills ----

class PlyxPatterns : public PlyxImages {
protected:
    // A shape with a pattern of the fixture picture, added to the document's page.
    CQB_VemoObject* add_patterned(CQB_VemoDocument& document, const std::string& picture) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoPatternFill record;
        EXPECT_TRUE(record.SetSourceFile(copy_fixture(picture, "src/" + picture)));
        record.source_kind = 1;
        record.pan_x = 0.25;
        record.pan_y = 0.5;
        record.offset_type = 2;
        shape->SetPatternObject(&record);
        shape->fill_type = 2;
        CQB_VemoObject* kept = shape.get();
        document.pages[0]->AddObject(shape.release(), 0, nullptr);
        return kept;
    }
    static CQB_VemoPatternFill* pattern_of(const CQB_VemoObject& object) {
        CQB_VemoPatternFill* record = nullptr;
        object.GetPatternFill(&record);
        return record;
    }
};

TEST_F(PlyxPatterns, InternalFilesCarryTheWorkingCopiesAndFindThem) {
    auto document = one_page();
    CQB_VemoObject* shape = add_patterned(*document, "small.png");
    CQB_VemoPlyxV5 writer;
    writer.data.write_mode = 3;
    const std::string text = written(writer, *shape);
    for (const char* name : {"img_srci", "thumb_src", "img_src_tmp"}) {
        EXPECT_TRUE(has_attribute(text, name)) << name;
    }
    EXPECT_FALSE(has_attribute(text, "img_data"));
    CQB_VemoPlyxV5 reader;
    reader.data.internal_read = true;
    auto back = read_element(text, false, &reader);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(pattern_of(*back), nullptr);
    EXPECT_TRUE(pattern_of(*back)->stored_path.IsSamePath(pattern_of(*shape)->stored_path));
    EXPECT_EQ(GetPatternCache().GetCount(pattern_of(*shape)->stored_path), 2);
}

TEST_F(PlyxPatterns, ProjectFilesEmbedAFreshPngAndTakeTheSecondSourceFromTheFirst) {
    auto document = one_page();
    CQB_VemoObject* shape = add_patterned(*document, "small.png");
    CQB_VemoPlyxV5 writer;
    const std::string text = written(writer, *shape);
    EXPECT_TRUE(has_attribute(text, "img_src2"));
    EXPECT_FALSE(has_attribute(text, "img_srci"));
    EXPECT_EQ(attribute_in(text, "img_data_type"), "png");
    CQB_Base64Buffer b64;
    const std::string data = attribute_in(text, "img_data");
    b64.Decode(data.data(), data.size());
    const std::vector<std::uint8_t> embedded = b64.Bytes();
    EXPECT_NE(embedded, bytes_of(pattern_of(*shape)->stored_path));
    EXPECT_EQ(png_of(embedded).rgba, png_of(bytes_of(plyx_images_fixture("small.png"))).rgba);
    // Without data the picture comes from the second source, which "img_src2" gave.
    auto back = read_element("<shape><pattern_fill img_src2=\"" + plyx_images_fixture("small.png") +
                             "\" /></shape>");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pattern_of(*back)->second_path.GetPathUtf8(), plyx_images_fixture("small.png"));
    EXPECT_EQ(png_of(bytes_of(pattern_of(*back)->stored_path)).rgba,
              png_of(bytes_of(plyx_images_fixture("small.png"))).rgba);
}

TEST_F(PlyxPatterns, WordsOfTheElement) {
    auto shape = read_element(
        "<shape><pattern_fill offset_type=\"ROW\" src_type=\"FILE\" /></shape>");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(pattern_of(*shape), nullptr);
    EXPECT_EQ(pattern_of(*shape)->offset_type, 1u);
    EXPECT_EQ(pattern_of(*shape)->source_kind, 0u);
}

TEST_F(PlyxPatterns, PlacementsThatAreNotFiniteNumbersKeepTheirDefaults) {
    auto shape = read_element(
        "<shape><pattern_fill pan_x=\"nan\" pan_y=\"0.5\" origin_x=\"inf\" "
        "origin_y=\"-1e999\" width=\"1e400\" height=\"2\" rotate=\"-inf\" offset=\"NaN\" "
        "/></shape>");
    ASSERT_NE(shape, nullptr);
    const CQB_VemoPatternFill* record = pattern_of(*shape);
    ASSERT_NE(record, nullptr);
    const CQB_VemoPatternFill defaults;
    EXPECT_EQ(record->pan_x, defaults.pan_x);
    EXPECT_EQ(record->pan_y, 0.5);
    EXPECT_EQ(record->origin_x, defaults.origin_x);
    EXPECT_EQ(record->origin_y, defaults.origin_y);
    EXPECT_EQ(record->tile_width, defaults.tile_width);
    EXPECT_EQ(record->tile_height, 2.0);
    EXPECT_EQ(record->rotate, defaults.rotate);
    EXPECT_EQ(record->offset, defaults.offset);
}

TEST_F(PlyxPatterns, APatternKeepsItsPlacementThroughAVersion5Save) {
    {
        auto document = one_page();
        add_patterned(*document, "small.jpg");
        ASSERT_TRUE(save(*document, "pattern.plyx5", kPlyxSaveNoPreview));
    }
    fs::remove_all(temp_.at("src"));
    empty_assets();
    auto loaded = one_page();
    ASSERT_TRUE(load(*loaded, "pattern.plyx5", 0));
    ASSERT_EQ(loaded->pages[0]->GetRoot()->children.size(), 1u);
    const CQB_VemoPatternFill* record = pattern_of(*loaded->pages[0]->GetRoot()->children[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pan_x, 0.25);
    EXPECT_EQ(record->pan_y, 0.5);
    EXPECT_EQ(record->offset_type, 2u);
    EXPECT_EQ(record->source_kind, 1u);
    EXPECT_EQ(record->stored_kind, 1u);
    EXPECT_EQ(bytes_of(record->stored_path), bytes_of(plyx_images_fixture("small.jpg")));
}

// A version-3 save: a JPEG pattern's stored bytes as they are, a PNG one's picture encoded; no
// pan, which that version does not know.
TEST_F(PlyxPatterns, VersionThreeSavesTheStoredJpegAndAnEncodedPng) {
    auto document = one_page();
    const CQB_VemoObject* jpeg = add_patterned(*document, "small.jpg");
    add_patterned(*document, "small.png");
    ASSERT_TRUE(save(*document, "pattern.plyx3", kPlyxSaveNoPreview));
    const std::string text = temp_.read("pattern.plyx3");
    EXPECT_EQ(text.find("pan_x="), std::string::npos);
    const std::string lead = "img_data_type=\"jpg\" img_data_sz=\"";
    const std::size_t at = text.find(lead);
    ASSERT_NE(at, std::string::npos);
    const std::size_t data = text.find("img_data=\"", at) + 10;
    CQB_Base64Buffer decoded;
    ASSERT_TRUE(decoded.Decode(text.data() + data, text.find('"', data) - data));
    const std::vector<std::uint8_t> stored = bytes_of(pattern_of(*jpeg)->stored_path);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded.Data(), decoded.Data() + decoded.Size()), stored);
    EXPECT_EQ(text.substr(at + lead.size(), std::to_string(stored.size()).size() + 1),
              std::to_string(stored.size()) + "\"");
    const std::size_t png = text.find("img_data_type=\"png\" img_data_sz=\"", at);
    EXPECT_NE(png, std::string::npos);
}

// ---- Preview ----

TEST_F(PlyxImages, ThePreviewReadsBack) {
    auto document = one_page();
    add_image(*document, copy_fixture("small.png", "src/small.png"));
    ASSERT_TRUE(save(*document, "rendered.plyx5", kPlyxSaveRenderedPreview));
    ASSERT_TRUE(save(*document, "none.plyx5", kPlyxSaveNoPreview));
    write_project("corrupt.plyx5",
                  "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"
                  "<preview data=\"iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB\" />\n</korrand>");
    struct Case {
        std::string name;
        bool ok;
        std::uint32_t side;
    };
    for (const Case& c : {Case{"rendered.plyx5", true, 240}, Case{"none.plyx5", false, 0},
                          Case{"corrupt.plyx5", false, 0}}) {
        CQB_VemoPlyxReader reader;
        CQB_ImagePng preview;
        EXPECT_EQ(reader.ReadPreviewImage(path(c.name), preview), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(preview.width, c.side);
            EXPECT_EQ(preview.height, c.side);
        }
    }
}

}  // namespace
}  // namespace tarnix::test
