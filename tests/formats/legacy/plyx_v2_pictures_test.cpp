// Version-2 images and pattern fills: embedded pictures under fresh names, the files an element
// names (never a working copy of the user's), the older raw rows and their bounds, whole-pixel
// sizes, relative sources beside the project, and pictures written and read back.
#include <libxml/tree.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/streams/base64.h"
#include "document/doc/document.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/legacy/plyx_v4_pictures.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/resident_memory.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

std::string v2p_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DecodedPng v2p_png_of(const CQB_FilePath& path) {
    const std::string text = v2p_file_text(path.GetPathUtf8());
    DecodedPng png;
    decode_png(std::vector<std::uint8_t>(text.begin(), text.end()), png);
    return png;
}

CQB_VemoPatternFill* v2p_pattern_of(const CQB_VemoObject& object) {
    CQB_VemoPatternFill* record = nullptr;
    object.GetPatternFill(&record);
    return record;
}

// The Base64 value of `name` in written text, decoded.
std::string v2p_written_bytes(const std::string& text, const std::string& name) {
    const std::string lead = " " + name + "=\"";
    const std::size_t start = text.find(lead);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + lead.size();
    const std::string value = text.substr(from, text.find('"', from) - from);
    CQB_Base64Buffer buffer;
    buffer.Decode(value.data(), value.size());
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

std::string v2p_name_of(const char* kind, std::int32_t serial, std::int32_t id, const char* ext) {
    return std::string(kind) + "_" + std::to_string(serial) + "_" + std::to_string(id) + "." + ext;
}

// The working folder for a while.
class V2pWorkingFolder {
public:
    explicit V2pWorkingFolder(const std::string& folder) : saved_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~V2pWorkingFolder() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

class PlyxV2Pictures : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        temp_.mkdir("assets");
        temp_.mkdir("user");
        temp_.mkdir("elsewhere");
        saved_assets_ = GetAppFolders()->paths[CQB_VemoAppFolders::kAssets];
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = CQB_FilePath(temp_.wat("assets"));
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
        v2.data.file_path = path("user/read.plyx2");
    }
    void TearDown() override {
        tarnix::imaging::install_picture_services(nullptr);
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = saved_assets_;
        StyledProjectTest::TearDown();
    }
    std::unique_ptr<CQB_VemoObjectImage> image(const std::string& attributes,
                                               const std::string& children = "") {
        auto object = std::make_unique<CQB_VemoObjectImage>();
        LegacyParsed parsed("<image " + attributes + " >" + children + "</image>");
        EXPECT_NE(parsed.root(), nullptr) << attributes;
        if (parsed.root() != nullptr) {
            EXPECT_TRUE(v2.ReadObjectByKind(*object, parsed.root())) << attributes;
        }
        return object;
    }
    // A 96 x 96 shape (or plain object) with one "pattern_fill" child.
    std::unique_ptr<CQB_VemoObject> patterned(const std::string& attributes,
                                              const char* element = "shape") {
        std::unique_ptr<CQB_VemoObject> object;
        if (std::string(element) == "shape") {
            object = std::make_unique<CQB_VemoObjectShape>();
        } else {
            object = std::make_unique<CQB_VemoObject>();
        }
        const std::string xml = std::string("<") + element + " >" +
                                legacy_outlines(1, 1, {legacy_square(0, 0, 96)}) +
                                "<pattern_fill " + attributes + " /></" + element + ">";
        LegacyParsed parsed(xml);
        EXPECT_NE(parsed.root(), nullptr);
        if (parsed.root() != nullptr) {
            v2.ReadObjectByKind(*object, parsed.root());
        }
        return object;
    }
    std::string written(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v2.WriteObjectByKind(object, writer);
        return writer.Text();
    }
    void write_file(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(temp_.at(relative), std::ios::binary);
        out << bytes;
    }
    bool in_assets(const CQB_FilePath& path) const {
        return fs::path(path.GetPathUtf8()).parent_path() == fs::path(temp_.at("assets"));
    }

    CQB_VemoPlyxV2 v2;
    CQB_FilePath saved_assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

// ---- Images ----

TEST_F(PlyxV2Pictures, DataOfNeitherKindWithoutASourceIsOneStoredPixel) {
    for (const char* type : {"png", "jpg"}) {
        auto object = image(std::string("img_src2=\"gone.png\" img_data_type=\"") + type +
                            "\" img_w=\"5\" img_h=\"4\" img_data=\"" +
                            v4p_base64(std::string("not a picture")) + "\"");
        ASSERT_FALSE(object->stored_path.IsEmpty()) << type;
        EXPECT_TRUE(in_assets(object->stored_path)) << object->stored_path.GetPathUtf8();
        EXPECT_EQ(fs::path(object->stored_path.GetPathUtf8()).filename().string(),
                  v2p_name_of("img", object->serial, object->image_id, "png"))
            << type;
        const DecodedPng stored = v2p_png_of(object->stored_path);
        EXPECT_EQ(stored.width, 1u) << type;
        EXPECT_EQ(stored.height, 1u) << type;
        ASSERT_EQ(stored.rgba.size(), 4u) << type;
        EXPECT_EQ(stored.rgba[3], 0) << type;
    }
}

TEST_F(PlyxV2Pictures, AUserFileNamedAsWorkingCopyIsNeverAdopted) {
    write_file("user/keep.png", v4p_png(2, 2));
    const std::string before = v2p_file_text(temp_.at("user/keep.png"));
    const CQB_FilePath kept(temp_.wat("user/keep.png"));
    const std::string names[] = {temp_.at("user/keep.png"), "keep.png", "../../x"};
    for (const std::string& name : names) {
        {
            auto object = image("img_src_tmp=\"" + name + "\" thumb_src=\"" + name +
                                "\" img_w=\"2\" img_h=\"2\"");
            EXPECT_TRUE(object->stored_path.IsDifferentPath(kept)) << name;
            EXPECT_TRUE(object->thumbnail_path.IsDifferentPath(kept)) << name;
            auto shape = patterned("img_src_tmp=\"" + name + "\" thumb_src=\"" + name + "\"");
            ASSERT_NE(v2p_pattern_of(*shape), nullptr) << name;
            EXPECT_TRUE(v2p_pattern_of(*shape)->stored_path.IsDifferentPath(kept)) << name;
            EXPECT_TRUE(v2p_pattern_of(*shape)->thumbnail_path.IsDifferentPath(kept)) << name;
        }
        // The stores have let go of what they held: the user's file is as it was.
        ASSERT_TRUE(fs::exists(temp_.at("user/keep.png"))) << name;
        EXPECT_EQ(v2p_file_text(temp_.at("user/keep.png")), before) << name;
    }
}

TEST_F(PlyxV2Pictures, ASourceNamedJpgIsReadAsJpeg) {
    const std::string jpeg = v4p_jpeg(5, 4);
    write_file("user/a.JPG", jpeg);
    auto object = image("img_src2=\"a.JPG\" img_data_type=\"png\" img_w=\"5\" img_h=\"4\"");
    EXPECT_EQ(object->stored_kind, 1);
    EXPECT_EQ(v2p_file_text(object->stored_path.GetPathUtf8()), jpeg);
    EXPECT_TRUE(in_assets(object->stored_path));
}

TEST_F(PlyxV2Pictures, PngBytesDeclaredJpegAreStoredAsPng) {
    const std::string png = v4p_png(3, 2);
    auto object =
        image("img_data_type=\"jpg\" img_w=\"3\" img_h=\"2\" img_data=\"" + v4p_base64(png) + "\"");
    EXPECT_EQ(object->stored_kind, 2);
    EXPECT_EQ(fs::path(object->stored_path.GetPathUtf8()).filename().string(),
              v2p_name_of("img", object->serial, object->image_id, "png"));
    EXPECT_EQ(v2p_file_text(object->stored_path.GetPathUtf8()), png);
    const fs::path import = fs::path(temp_.at("assets")) /
                            v2p_name_of("img_import", object->serial, object->image_id, "png");
    EXPECT_TRUE(fs::exists(import)) << import;
    EXPECT_EQ(v2p_file_text(import.string()), png);
}

TEST_F(PlyxV2Pictures, EmbeddedPicturesTakeFreshNames) {
    const std::string element =
        "img_data_id=\"3\" img_data_id2=\"4\" img_data_type=\"png\" "
        "img_w=\"2\" img_h=\"2\" img_data=\"" +
        v4p_base64(v4p_png(2, 2)) + "\"";
    auto first = image(element);
    auto second = image(element);
    EXPECT_TRUE(first->stored_path.IsDifferentPath(second->stored_path));
    EXPECT_FALSE(first->serial == 3 && first->image_id == 4);
    EXPECT_TRUE(first->stored_path.Exists());
    EXPECT_TRUE(second->stored_path.Exists());
    // Patterns too: two of the same ids never share, and so release, one stored copy.
    const std::string pattern =
        "img_data_id=\"3\" img_data_id2=\"4\" img_data_type=\"png\" "
        "img_data=\"" +
        v4p_base64(v4p_png(2, 2)) + "\"";
    auto one = patterned(pattern);
    auto other = patterned(pattern);
    ASSERT_NE(v2p_pattern_of(*one), nullptr);
    ASSERT_NE(v2p_pattern_of(*other), nullptr);
    const CQB_FilePath kept = v2p_pattern_of(*other)->stored_path;
    EXPECT_TRUE(v2p_pattern_of(*one)->stored_path.IsDifferentPath(kept));
    one.reset();
    EXPECT_TRUE(kept.Exists());
}

TEST_F(PlyxV2Pictures, TheOlderRawRowsAndTheirBounds) {
    struct Case {
        std::string size;
        std::size_t bytes;
        std::uint32_t width, height;
        int alpha;  // of pixel (0, 0)
    };
    const Case cases[] = {
        {"img_w=\"3\" img_h=\"2\" img_d=\"24\"", 18, 3, 2, 255},
        {"img_w=\"3\" img_h=\"2\" img_d=\"24\"", 17, 3, 2, 0},
        {"img_w=\"100000\" img_h=\"100000\" img_d=\"32\"", 12, 1, 1, 0},
        {"img_w=\"2\" img_h=\"2\" img_d=\"4\"", 2, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string rows = v4p_base64(std::string(c.bytes, '\x64'));
        PeakResidentGrowth growth;
        auto object = image("img_src=\"\" name=\"rows\" " + c.size + " img_data=\"" + rows + "\"");
        auto shape = patterned("img_src=\"\" " + c.size + " img_data=\"" + rows + "\"");
        EXPECT_LT(growth.Growth(), 64 << 20) << c.size;
        // The element is read on whatever its picture became.
        EXPECT_STREQ(object->name.c_str(), L"rows") << c.size;
        const DecodedPng stored = v2p_png_of(object->stored_path);
        EXPECT_EQ(stored.width, c.width) << c.size;
        EXPECT_EQ(stored.height, c.height) << c.size;
        ASSERT_FALSE(stored.rgba.empty()) << c.size;
        EXPECT_EQ(stored.rgba[3], c.alpha) << c.size;
        if (c.alpha == 255) {
            EXPECT_EQ(stored.at(2, 1), (std::array<int, 3>{100, 100, 100})) << c.size;
        }
        ASSERT_NE(v2p_pattern_of(*shape), nullptr) << c.size;
        const DecodedPng pattern = v2p_png_of(v2p_pattern_of(*shape)->stored_path);
        EXPECT_EQ(pattern.width, c.width) << c.size;
        ASSERT_FALSE(pattern.rgba.empty()) << c.size;
        EXPECT_EQ(pattern.rgba[3], c.alpha) << c.size;
    }
}

TEST_F(PlyxV2Pictures, AnOlderImageTurnedIsItsRectangleTurnedAtTheSameCorner) {
    // A 4 x 2 picture turned a quarter (x' = -y + 10, y' = x + 20), outline as written.
    const std::string turn = legacy_element("transform", {{"a", "0"},
                                                          {"b", "1"},
                                                          {"c", "0"},
                                                          {"d", "-1"},
                                                          {"e", "0"},
                                                          {"f", "0"},
                                                          {"g", "10"},
                                                          {"h", "20"},
                                                          {"i", "1"}});
    const std::string outline = legacy_outlines(
        1, 1, {{{{0, 0, "l"}, {4, 0, "l"}, {4, 2, "l"}, {0, 2, "l"}, {0, 0, "l"}}}});
    auto object = image("img_src=\"\" img_w=\"4\" img_h=\"2\" img_d=\"32\" img_data=\"" +
                            v4p_base64(std::string(32, '\x40')) + "\"",
                        turn + outline);
    // The picture is drawn through the transform that turns its rectangle onto the outline.
    const CQB_Matrix3x3 want{{0, 1, 0, -1, 0, 0, 10, 20, 1}};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(object->transform.m[k], want.m[k], 1e-9) << k;
        EXPECT_NEAR(object->image_matrix.m[k], want.m[k], 1e-9) << k;
    }
    ASSERT_EQ(object->path_list.subPaths.size(), 1u);
    const auto& nodes = object->path_list.subPaths[0]->nodes;
    ASSERT_GE(nodes.size(), 4u);
    // Base nodes are the rectangle of the picture's pixels.
    EXPECT_NEAR(nodes[2]->x0, 4, 1e-9);
    EXPECT_NEAR(nodes[2]->y0, 2, 1e-9);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& sub_path : object->path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            left = std::min(left, node->x);
            right = std::max(right, node->x);
            top = std::min(top, node->y);
            bottom = std::max(bottom, node->y);
        }
    }
    // The turned rectangle: 2 wide and 4 high, its corner where the turned outline's was.
    EXPECT_NEAR(left, 8, 1e-9);
    EXPECT_NEAR(top, 20, 1e-9);
    EXPECT_NEAR(right - left, 2, 1e-9);
    EXPECT_NEAR(bottom - top, 4, 1e-9);
}

TEST_F(PlyxV2Pictures, PixelSizesReadAsWholePixels) {
    struct Case {
        const char* value;
        double pixels;
    };
    const Case cases[] = {{"1234.5", 1234}, {"12.7", 12}, {"1.2e3", 1200}, {"7", 7}};
    const std::string png = v4p_base64(v4p_png(2, 2));
    for (const Case& c : cases) {
        const std::string size =
            std::string("img_w=\"") + c.value + "\" img_h=\"" + c.value + "\" ";
        auto object = image(size + "img_data_type=\"png\" img_data=\"" + png + "\"");
        EXPECT_EQ(object->pixel_width, c.pixels) << c.value;
        EXPECT_EQ(object->pixel_height, c.pixels) << c.value;
        auto shape = patterned(size + "img_data_type=\"png\" img_data=\"" + png + "\"");
        ASSERT_NE(v2p_pattern_of(*shape), nullptr) << c.value;
        EXPECT_EQ(v2p_pattern_of(*shape)->pixel_width, c.pixels) << c.value;
    }
    // Written as a real all the same.
    auto object =
        image("img_w=\"1234.5\" img_h=\"2\" img_data_type=\"png\" img_data=\"" + png + "\"");
    object->pixel_width = 12.5;
    EXPECT_NE(written(*object).find(" img_w=\"12.5\""), std::string::npos);
}

TEST_F(PlyxV2Pictures, ARelativeSourceIsTheProjectFoldersFile) {
    write_file("user/pic.png", v4p_png(5, 4));
    write_file("elsewhere/pic.png", v4p_png(3, 3));
    V2pWorkingFolder working(temp_.at("elsewhere"));
    auto object = image("img_src2=\"pic.png\" img_data_type=\"png\" img_w=\"5\" img_h=\"4\"");
    EXPECT_EQ(object->import_path.GetPathUtf8(), temp_.at("user/pic.png"));
    const DecodedPng stored = v2p_png_of(object->stored_path);
    EXPECT_EQ(stored.width, 5u);
    EXPECT_EQ(stored.height, 4u);
    auto shape = patterned("img_src2=\"pic.png\" img_data_type=\"png\"");
    ASSERT_NE(v2p_pattern_of(*shape), nullptr);
    EXPECT_EQ(v2p_pattern_of(*shape)->source_path.GetPathUtf8(), temp_.at("user/pic.png"));
    EXPECT_EQ(v2p_png_of(v2p_pattern_of(*shape)->stored_path).width, 5u);
}

TEST_F(PlyxV2Pictures, ImagesWithEmbeddedDataWriteAndReadBack) {
    struct Case {
        std::string bytes;
        const char* name;
        std::int32_t kind;
    };
    const Case cases[] = {{v4p_png(4, 3), "p.png", 2}, {v4p_jpeg(6, 5), "j.jpg", 1}};
    for (const Case& c : cases) {
        write_file(std::string("user/") + c.name, c.bytes);
        CQB_VemoObjectImage made;
        ASSERT_TRUE(
            made.LoadFromFile(CQB_FilePath(temp_.wat(std::string("user/") + c.name)), nullptr));
        made.SetPosition(30, 40);
        made.dpi_x = 150;
        made.dpi_y = 300;
        const std::string text = written(made);
        EXPECT_EQ(text.rfind("<image img_src2=\"", 0), 0u) << text.substr(0, 200);
        EXPECT_NE(text.find("<outlines "), std::string::npos) << c.name;
        EXPECT_EQ(text.find("<path_list"), std::string::npos) << c.name;
        EXPECT_EQ(text.find("img_crop"), std::string::npos) << c.name;
        // The source goes away: only the embedded data can bring the picture back.
        fs::remove(temp_.at(std::string("user/") + c.name));
        CQB_VemoObjectImage back;
        LegacyParsed parsed(text);
        ASSERT_NE(parsed.root(), nullptr) << c.name;
        ASSERT_TRUE(v2.ReadObjectByKind(back, parsed.root())) << c.name;
        EXPECT_EQ(back.stored_kind, c.kind) << c.name;
        EXPECT_EQ(back.pixel_width, made.pixel_width) << c.name;
        EXPECT_EQ(back.pixel_height, made.pixel_height) << c.name;
        EXPECT_EQ(back.dpi_x, 150) << c.name;
        EXPECT_EQ(back.dpi_y, 300) << c.name;
        for (int k = 0; k < 9; ++k) {
            EXPECT_NEAR(back.transform.m[k], made.transform.m[k], 1e-9) << c.name << k;
        }
        const std::string stored = v2p_file_text(back.stored_path.GetPathUtf8());
        if (c.kind == 1) {
            EXPECT_EQ(stored, c.bytes);
        } else {
            DecodedPng want, got;
            ASSERT_TRUE(
                decode_png(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()), want));
            ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(stored.begin(), stored.end()), got));
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.rgba, want.rgba);
        }
    }
}

TEST_F(PlyxV2Pictures, TheInternalModeNamesIdsInsteadOfData) {
    auto object = image("img_data_type=\"png\" img_w=\"2\" img_h=\"2\" img_data=\"" +
                        v4p_base64(v4p_png(2, 2)) + "\"");
    v2.data.write_mode = CQB_VemoPlyxData::kWriteInternal;
    const std::string text = written(*object);
    for (const char* name : {"img_data_id", "img_data_id2", "img_th_w", "img_th_h"}) {
        EXPECT_NE(text.find(std::string(" ") + name + "=\""), std::string::npos) << name;
    }
    EXPECT_EQ(text.find(" img_data=\""), std::string::npos);
    EXPECT_EQ(text.find(" img_data_type=\""), std::string::npos);
    EXPECT_NE(text.find(" img_data_id=\"" + std::to_string(object->serial) + "\""),
              std::string::npos);
}

// ---- Pattern fills ----

TEST_F(PlyxV2Pictures, PatternWordsAreComparedAsTheirAttributesSay) {
    const std::uint32_t fresh = CQB_VemoPatternFill{}.source_kind;
    struct Case {
        std::string attributes;
        std::uint32_t offset_type, source_kind;
    };
    const Case cases[] = {
        {"offset_type=\"Row\" src_type=\"File\"", 1, fresh},
        {"offset_type=\"COLUMN\" src_type=\"file\"", 2, 1},
        {"offset_type=\"rows\" src_type=\"vemopat\"", 0, 2},
    };
    for (const char* element : {"shape", "object"}) {
        for (const Case& c : cases) {
            auto object = patterned(c.attributes, element);
            ASSERT_NE(v2p_pattern_of(*object), nullptr) << c.attributes << element;
            EXPECT_EQ(v2p_pattern_of(*object)->offset_type, c.offset_type) << c.attributes;
            EXPECT_EQ(v2p_pattern_of(*object)->source_kind, c.source_kind) << c.attributes;
        }
    }
}

TEST_F(PlyxV2Pictures, PatternsWriteJpegBytesAsTheyAreAndOtherPicturesAsPng) {
    const std::string jpeg = v4p_jpeg(8, 6);
    const std::string png = v4p_png(3, 2);
    auto jpeg_shape =
        patterned("img_data_type=\"jpg\" img_data=\"" + v4p_base64(jpeg) + "\" width=\"0.5\"");
    auto png_shape = patterned("img_data_type=\"png\" img_data=\"" + v4p_base64(png) + "\"");
    const std::string jpeg_text = written(*jpeg_shape);
    EXPECT_NE(jpeg_text.find("<pattern_fill img_src2=\""), std::string::npos);
    EXPECT_NE(jpeg_text.find(" img_data_type=\"jpg\""), std::string::npos);
    EXPECT_EQ(v2p_written_bytes(jpeg_text, "img_data"), jpeg);
    const std::string png_text = written(*png_shape);
    EXPECT_NE(png_text.find(" img_data_type=\"png\""), std::string::npos);
    const std::string again = v2p_written_bytes(png_text, "img_data");
    DecodedPng want, got;
    ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(png.begin(), png.end()), want));
    ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(again.begin(), again.end()), got));
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.rgba, want.rgba);

    // Read back: the same picture and placement.
    LegacyParsed parsed(jpeg_text);
    ASSERT_NE(parsed.root(), nullptr);
    CQB_VemoObjectShape back;
    v2.ReadObjectByKind(back, parsed.root());
    ASSERT_NE(v2p_pattern_of(back), nullptr);
    EXPECT_EQ(v2p_pattern_of(back)->tile_width, 0.5);
    EXPECT_EQ(v2p_file_text(v2p_pattern_of(back)->stored_path.GetPathUtf8()), jpeg);
}

// ---- The fixture ----

TEST_F(PlyxV2Pictures, ThePictureFixture) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV2 reader;
    ASSERT_TRUE(reader.Load(
        CQB_FilePath(
            CQB_WString::FromUtf8(TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/picture.plyx2")
                .c_str()),
        &document, 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& objects = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(objects.size(), 2u);
    auto* picture = dynamic_cast<CQB_VemoObjectImage*>(objects[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(in_assets(picture->stored_path));
    const DecodedPng stored = v2p_png_of(picture->stored_path);
    ASSERT_EQ(stored.width, 16u);
    ASSERT_EQ(stored.height, 16u);
    EXPECT_EQ(stored.at(2, 2), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(stored.at(13, 13), (std::array<int, 3>{255, 255, 0}));
    double x = 0, y = 0;
    // At 1, 1 in.
    picture->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);
    CQB_VemoPatternFill* pattern = v2p_pattern_of(*objects[1]);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->tile_width, 0.25);
    const DecodedPng tile = v2p_png_of(pattern->stored_path);
    ASSERT_EQ(tile.width, 4u);
    EXPECT_EQ(tile.at(0, 0), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(tile.at(3, 0), (std::array<int, 3>{0, 255, 255}));
}

}  // namespace
}  // namespace tarnix::test
