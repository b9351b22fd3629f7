// Version-4 fills, effects and images: gradients and their attribute order, pattern fills and
// images in their two forms, embedded pictures under fresh names, working copies a project
// file may not name, the older raw rows, and a document of every kind saved and opened again.
#include <libxml/tree.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/derived/rhinestone.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "document/text/vertical_text.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "tests/document/text_support.h"
#include "tests/formats/legacy/plyx_v4_pictures.h"
#include "tests/formats/legacy/plyx_v4_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/resident_memory.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

std::string v4p_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CQB_VemoPatternFill* v4p_pattern_of(const CQB_VemoObject& object) {
    CQB_VemoPatternFill* record = nullptr;
    object.GetPatternFill(&record);
    return record;
}

// The stored PNG's size and first pixel's alpha.
struct V4pStored {
    std::uint32_t width = 0, height = 0;
    int alpha = -1;
};

V4pStored v4p_stored_png(const CQB_FilePath& path) {
    const std::string text = v4p_file_text(path.GetPathUtf8());
    DecodedPng png;
    V4pStored out;
    if (decode_png(std::vector<std::uint8_t>(text.begin(), text.end()), png)) {
        out.width = png.width;
        out.height = png.height;
        out.alpha = png.rgba.empty() ? -1 : png.rgba[3];
    }
    return out;
}

class PlyxV4NoOffsetsP : public CQB_VemoPlyxV4 {
public:
    PlyxV4NoOffsetsP() { apply_offsets_ = false; }
};

class PlyxV4Pictures : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        temp_.mkdir("assets");
        temp_.mkdir("user");
        saved_assets_ = GetAppFolders()->paths[CQB_VemoAppFolders::kAssets];
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = CQB_FilePath(temp_.wat("assets"));
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = &lists_;
        v4.data.file_path = path("user/read.plyx4");
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        ClearFontFaces();
        tarnix::imaging::install_picture_services(nullptr);
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = saved_assets_;
        StyledProjectTest::TearDown();
    }
    std::unique_ptr<CQB_VemoObject> read(const std::string& xml) {
        ParsedElement parsed(xml);
        return parsed.root() != nullptr ? v4.CreateObjectForElement(parsed.root()) : nullptr;
    }
    std::string written(CQB_VemoObject& object) {
        formats::ProjectTextWriter writer;
        v4.WriteObjectByKind(object, writer);
        return writer.Text();
    }
    // A shape element with one settings child.
    std::unique_ptr<CQB_VemoObject> shape_with(const std::string& child) {
        return read(
            "<shape><path_list emx=\"0\"><path i=\"1\" s=\"0\" t=\"e\" "
            "pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Lp:0,96 Z;\"/></path_list>" +
            child + "</shape>");
    }
    void write_file(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(temp_.at(relative), std::ios::binary);
        out << bytes;
    }

    PlyxV4NoOffsetsP v4;
    CQB_FilePath saved_assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

// ---- Gradients ----

TEST_F(PlyxV4Pictures, GradientStops) {
    struct Case {
        std::string stops;
        std::size_t count;
        std::uint32_t colour;  // of the first stop, as a colour reference
        float opacity;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {"<stop o=\"0.5\" c=\"65280\" a=\"0.25\" /><stop o=\"0.5\" c=\"16711680\" a=\"0.75\" />", 1,
         0xFF0000, 0.75f},
        {"<stop o=\"0\" c=\"255.9\" />", 1, 0x0000FF, 1.0f},
        {"<other /><stop o=\"1\" a=\"0.5\" />", 1, 0, 0.5f},
    };
    for (const Case& c : cases) {
        auto shape = shape_with("<gradient_fill type=\"l\" >" + c.stops + "</gradient_fill>");
        ASSERT_NE(shape, nullptr) << c.stops;
        ASSERT_NE(shape->gradient, nullptr) << c.stops;
        ASSERT_EQ(shape->gradient->stops.size(), c.count) << c.stops;
        if (c.count > 0) {
            const CQB_VemoGradientStop& stop = *shape->gradient->stops[0];
            const CQB_Color want = CQB_Color::FromColorRef(c.colour);
            EXPECT_EQ(stop.color.red, want.red) << c.stops;
            EXPECT_EQ(stop.color.green, want.green) << c.stops;
            EXPECT_EQ(stop.color.blue, want.blue) << c.stops;
            EXPECT_EQ(stop.opacity, c.opacity) << c.stops;
        }
    }
}

TEST_F(PlyxV4Pictures, ARadialGradientKeepsEveryRealInTheTablesOrder) {
    const char* const names[] = {
        "x1",   "y1",   "x1a", "y1a",  "x1d",  "y1d",  "x2",   "y2",  "x2a", "y2a",  "x2d",
        "y2d",  "rx1",  "ry1", "rx1a", "ry1a", "rx1d", "ry1d", "rx2", "ry2", "rx2a", "ry2a",
        "rx2d", "ry2d", "a",   "b",    "c",    "d",    "e",    "f",   "g",   "h",    "i",
        "ga",   "gb",   "gc",  "gd",   "ge",   "gf",   "gg",   "gh",  "gi"};
    std::string attributes = "type=\"r\"";
    for (std::size_t k = 0; k < std::size(names); ++k) {
        attributes += std::string(" ") + names[k] + "=\"" + std::to_string(k + 1) + ".25\"";
    }
    auto shape = shape_with("<gradient_fill " + attributes +
                            " ><stop o=\"0.25\" c=\"255\" a=\"0.5\" /></gradient_fill>");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->gradient, nullptr);
    EXPECT_EQ(shape->gradient->type, CQB_VemoGradient::kRadial);
    const std::string out = written(*shape);
    const std::size_t start = out.find("<gradient_fill type=\"r\"");
    ASSERT_NE(start, std::string::npos) << out;
    std::size_t at = start;
    for (std::size_t k = 0; k < std::size(names); ++k) {
        const std::string want =
            std::string(" ") + names[k] + "=\"" + std::to_string(k + 1) + ".25\"";
        const std::size_t found = out.find(want, at);
        ASSERT_NE(found, std::string::npos) << want;
        EXPECT_EQ(found, at == start ? start + 23 : at) << want;
        at = found + want.size();
    }
    EXPECT_EQ(out.compare(at, 3, " >\n"), 0);
    EXPECT_NE(out.find("<stop o=\"0.25\" c=\"255\" a=\"0.5\" />\n</gradient_fill>\n"),
              std::string::npos);
}

// ---- Effect settings ----

TEST_F(PlyxV4Pictures, EffectSettingsStartFromTheirDefaults) {
    auto line_fill = shape_with("<linefill />");
    ASSERT_NE(line_fill, nullptr);
    const CQB_VemoLineFillSettings fresh;
    const CQB_VemoLineFillSettings* read_fill = line_fill->GetLineFillSettings();
    ASSERT_NE(read_fill, nullptr);
    EXPECT_EQ(read_fill->spacing, fresh.spacing);
    EXPECT_EQ(read_fill->angle, fresh.angle);
    EXPECT_EQ(read_fill->extra_directions, fresh.extra_directions);
    EXPECT_EQ(read_fill->keep_outline, fresh.keep_outline);
    EXPECT_EQ(read_fill->bidirectional, fresh.bidirectional);

    auto lattice = shape_with("<lattice line=\"x\" />");
    ASSERT_NE(lattice, nullptr);
    ASSERT_NE(lattice->GetLatticeSettings(), nullptr);
    EXPECT_EQ(lattice->GetLatticeSettings()->lines,
              CQB_VemoLatticeSettings::kHorizontal | CQB_VemoLatticeSettings::kVertical);

    auto pierce = shape_with("<pierce />");
    ASSERT_NE(pierce, nullptr);
    ASSERT_NE(pierce->GetPierceSize(), nullptr);
    EXPECT_EQ(*pierce->GetPierceSize(), 0.05);
}

// ---- Pattern fills ----

TEST_F(PlyxV4Pictures, APatternWithImgSrcIsTheOlderForm) {
    auto shape = shape_with(
        "<pattern_fill img_src=\"/x/old.png\" img_src2=\"/x/new.png\" img_w=\"2\" img_h=\"1\" "
        "img_d=\"24\" img_data=\"" +
        v4p_base64(std::string(6, '\x50')) + "\" />");
    ASSERT_NE(shape, nullptr);
    CQB_VemoPatternFill* record = v4p_pattern_of(*shape);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->source_path.GetPathUtf8(), "/x/old.png");
    EXPECT_EQ(record->dpi_x, 72);
    EXPECT_EQ(v4p_stored_png(record->stored_path).width, 2u);
}

TEST_F(PlyxV4Pictures, PixelSizesAreWholeNumbers) {
    struct Case {
        const char* value;
        double pixels;
    };
    const Case cases[] = {{"12.7", 12}, {"1.2e3", 1200}, {"7", 7}, {"-3.9", -3}};
    const std::string png = v4p_png(2, 2);
    for (const Case& c : cases) {
        const std::string size = std::string("img_w=\"") + c.value + "\" img_h=\"" + c.value + "\"";
        auto shape = shape_with("<pattern_fill " + size + " img_data_type=\"png\" img_data=\"" +
                                v4p_base64(png) + "\" />");
        ASSERT_NE(shape, nullptr) << c.value;
        ASSERT_NE(v4p_pattern_of(*shape), nullptr);
        EXPECT_EQ(v4p_pattern_of(*shape)->pixel_width, c.pixels) << c.value;
        auto image = read("<image " + size + " img_data_type=\"png\" img_data=\"" +
                          v4p_base64(png) + "\" ></image>");
        ASSERT_NE(image, nullptr) << c.value;
        EXPECT_EQ(static_cast<CQB_VemoObjectImage&>(*image).pixel_height, c.pixels) << c.value;
    }
}

TEST_F(PlyxV4Pictures, AnEmbeddedJpegPatternIsStoredAsItCameUnderFreshIds) {
    const std::string jpeg = v4p_jpeg(8, 6);
    auto shape = shape_with(
        "<pattern_fill img_data_id=\"77\" img_data_id2=\"88\" img_data_type=\"jpg\" img_data=\"" +
        v4p_base64(jpeg) + "\" />");
    ASSERT_NE(shape, nullptr);
    CQB_VemoPatternFill* record = v4p_pattern_of(*shape);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stored_kind, 1u);
    EXPECT_EQ(v4p_file_text(record->stored_path.GetPathUtf8()), jpeg);
    EXPECT_FALSE(record->serial == 77 && record->image_id == 88);
    EXPECT_EQ(record->stored_path.GetFileName().find(L"pat_77_88"), std::wstring::npos);
}

TEST_F(PlyxV4Pictures, TwoPatternsOfTheSameIdsKeepTheirOwnPictures) {
    const std::string element =
        "<pattern_fill img_data_id=\"5\" img_data_id2=\"6\" "
        "img_data_type=\"png\" img_data=\"" +
        v4p_base64(v4p_png(3, 2)) + "\" />";
    auto first = shape_with(element);
    auto second = shape_with(element);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CQB_FilePath kept = v4p_pattern_of(*second)->stored_path;
    EXPECT_TRUE(v4p_pattern_of(*first)->stored_path.IsDifferentPath(kept));
    first.reset();
    ASSERT_TRUE(kept.Exists());
    CQB_Image picture;
    ASSERT_TRUE(v4p_pattern_of(*second)->LoadImage(picture));
    EXPECT_EQ(picture.width, 3u);
}

TEST_F(PlyxV4Pictures, AProjectNamesNoWorkingCopyOfItsOwn) {
    write_file("user/keep.png", v4p_png(2, 2));
    const std::string before = v4p_file_text(temp_.at("user/keep.png"));
    const std::string named[] = {temp_.at("user/keep.png"), "../../x", temp_.at("user/keep.png")};
    for (const std::string& name : named) {
        auto shape =
            shape_with("<pattern_fill img_src_tmp=\"" + name + "\" thumb_src=\"" + name + "\" />");
        ASSERT_NE(shape, nullptr) << name;
        ASSERT_NE(v4p_pattern_of(*shape), nullptr);
        EXPECT_TRUE(v4p_pattern_of(*shape)->stored_path.IsDifferentPath(
            CQB_FilePath(temp_.wat("user/keep.png"))));
        auto image = read("<image img_src_tmp=\"" + name + "\" thumb_src=\"" + name +
                          "\" img_w=\"2\" img_h=\"2\" ></image>");
        ASSERT_NE(image, nullptr) << name;
        const auto& object = static_cast<CQB_VemoObjectImage&>(*image);
        EXPECT_TRUE(object.stored_path.IsDifferentPath(CQB_FilePath(temp_.wat("user/keep.png"))));
        EXPECT_TRUE(
            object.thumbnail_path.IsDifferentPath(CQB_FilePath(temp_.wat("user/keep.png"))));
        shape.reset();
        image.reset();
        ASSERT_TRUE(fs::exists(temp_.at("user/keep.png"))) << name;
        EXPECT_EQ(v4p_file_text(temp_.at("user/keep.png")), before) << name;
    }
}

TEST_F(PlyxV4Pictures, TheOlderRawRowsAreBounded) {
    struct Case {
        std::string size;
        std::size_t bytes;
        std::uint32_t width, height;
        int alpha;
    };
    const Case cases[] = {
        {"img_w=\"2\" img_h=\"2\" img_d=\"1\"", 1, 1, 1, 0},
        {"img_w=\"100000\" img_h=\"100000\" img_d=\"32\"", 12, 1, 1, 0},
        {"img_w=\"2\" img_h=\"2\" img_d=\"24\"", 12, 2, 2, 255},
        {"img_w=\"2\" img_h=\"2\" img_d=\"16\"", 8, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string rows = v4p_base64(std::string(c.bytes, '\x64'));
        PeakResidentGrowth growth;
        auto image = read("<image img_src=\"\" " + c.size + " img_data=\"" + rows + "\" ></image>");
        auto shape =
            shape_with("<pattern_fill img_src=\"\" " + c.size + " img_data=\"" + rows + "\" />");
        EXPECT_LT(growth.Growth(), 64 << 20) << c.size;
        ASSERT_NE(image, nullptr) << c.size;
        ASSERT_NE(shape, nullptr) << c.size;
        const V4pStored stored =
            v4p_stored_png(static_cast<CQB_VemoObjectImage&>(*image).stored_path);
        EXPECT_EQ(stored.width, c.width) << c.size;
        EXPECT_EQ(stored.height, c.height) << c.size;
        EXPECT_EQ(stored.alpha, c.alpha) << c.size;
        ASSERT_NE(v4p_pattern_of(*shape), nullptr);
        const V4pStored pattern = v4p_stored_png(v4p_pattern_of(*shape)->stored_path);
        EXPECT_EQ(pattern.width, c.width) << c.size;
        EXPECT_EQ(pattern.alpha, c.alpha) << c.size;
    }
}

// ---- Images ----

TEST_F(PlyxV4Pictures, AnImageWithImgSrcIsTheOlderForm) {
    auto image = read(
        "<image img_src=\"/x/old.png\" img_src2=\"/x/new.png\" img_w=\"1\" "
        "img_h=\"1\" img_d=\"32\" img_data=\"" +
        v4p_base64(std::string(4, '\x7f')) + "\" ></image>");
    ASSERT_NE(image, nullptr);
    const auto& object = static_cast<CQB_VemoObjectImage&>(*image);
    EXPECT_EQ(object.source_path.GetPathUtf8(), "/x/old.png");
    EXPECT_EQ(object.dpi_x, 72);
}

TEST_F(PlyxV4Pictures, AnImportCopyNamedJpgIsReadAsJpeg) {
    write_file("user/a.JPG", v4p_jpeg(5, 4));
    auto image = read(
        "<image img_src2=\"a.JPG\" img_data_type=\"png\" img_w=\"5\" img_h=\"4\" >"
        "</image>");
    ASSERT_NE(image, nullptr);
    const auto& object = static_cast<CQB_VemoObjectImage&>(*image);
    EXPECT_EQ(object.stored_kind, 1u);
    // The relative name is the project folder's file, not the working folder's.
    EXPECT_EQ(object.import_path.GetPathUtf8(), temp_.at("user/a.JPG"));
    EXPECT_EQ(v4p_file_text(object.stored_path.GetPathUtf8()),
              v4p_file_text(temp_.at("user/a.JPG")));
}

TEST_F(PlyxV4Pictures, EmbeddedPicturesGetNewStoredNamesOnEveryRead) {
    const std::string element =
        "<image img_data_id=\"3\" img_data_id2=\"4\" img_data_type="
        "\"png\" img_w=\"2\" img_h=\"2\" img_data=\"" +
        v4p_base64(v4p_png(2, 2)) + "\" ></image>";
    auto first = read(element);
    auto second = read(element);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto& a = static_cast<CQB_VemoObjectImage&>(*first);
    const auto& b = static_cast<CQB_VemoObjectImage&>(*second);
    EXPECT_TRUE(a.stored_path.IsDifferentPath(b.stored_path));
    EXPECT_EQ(a.stored_path.GetFileName().find(L"img_3_4"), std::wstring::npos);
    EXPECT_TRUE(a.stored_path.Exists());
    EXPECT_TRUE(b.stored_path.Exists());
}

TEST_F(PlyxV4Pictures, WrittenImagesHaveNoCrop) {
    auto image = read(
        "<image img_data_type=\"png\" img_w=\"2\" img_h=\"2\" img_cropl=\"0\" "
        "img_cropr=\"1\" img_cropt=\"0\" img_cropb=\"1\" img_data=\"" +
        v4p_base64(v4p_png(2, 2)) + "\" ></image>");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<CQB_VemoObjectImage&>(*image).crop, nullptr);
    const std::string out = written(*image);
    EXPECT_EQ(out.find("img_crop"), std::string::npos);
    EXPECT_EQ(out.rfind("<image img_src2=\"", 0), 0u) << out.substr(0, 200);
    EXPECT_NE(out.find("\" img_data_type=\"png\" img_data_sz=\""), std::string::npos);
}

// ---- Fixtures ----

TEST_F(PlyxV4Pictures, TheOlderPictureFormsFixture) {
    const std::string project = v4_fixture("texts_images.plyx4");
    const std::string before = v4p_file_text(project);
    {
        CQB_VemoDocument document;
        CQB_VemoPlyxV4 reader;
        ASSERT_TRUE(reader.Load(v4_path_of(v4_fixture("older_pictures.plyx4")), &document, 0));
        const auto& objects = document.pages[0]->GetRoot()->children;
        ASSERT_EQ(objects.size(), 5u);
        auto* rows = dynamic_cast<CQB_VemoObjectImage*>(objects[0].get());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->source_path.GetPathUtf8(), "/nonexistent/old.png");
        const std::string stored = v4p_file_text(rows->stored_path.GetPathUtf8());
        DecodedPng png;
        ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(stored.begin(), stored.end()), png));
        ASSERT_EQ(png.width, 2u);
        ASSERT_EQ(png.height, 2u);
        EXPECT_EQ(png.at(0, 0), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(png.at(1, 1), (std::array<int, 3>{255, 255, 255}));
        auto* one_bit = dynamic_cast<CQB_VemoObjectImage*>(objects[1].get());
        ASSERT_NE(one_bit, nullptr);
        const V4pStored placeholder = v4p_stored_png(one_bit->stored_path);
        EXPECT_EQ(placeholder.width, 1u);
        EXPECT_EQ(placeholder.alpha, 0);
        auto* named = dynamic_cast<CQB_VemoObjectImage*>(objects[2].get());
        ASSERT_NE(named, nullptr);
        EXPECT_NE(named->stored_path.GetPathUtf8(), project);
        EXPECT_EQ(named->pixel_width, 15);
        EXPECT_EQ(named->pixel_height, 12);
        ASSERT_NE(v4p_pattern_of(*objects[3]), nullptr);
        EXPECT_EQ(v4p_pattern_of(*objects[3])->offset_type, 1u);
        EXPECT_EQ(v4p_stored_png(v4p_pattern_of(*objects[3])->stored_path).width, 2u);
        ASSERT_NE(v4p_pattern_of(*objects[4]), nullptr);
        EXPECT_NE(v4p_pattern_of(*objects[4])->thumbnail_path.GetPathUtf8(), project);
    }
    // The pictures' stores have let go of everything: the project named is as it was.
    EXPECT_EQ(v4p_file_text(project), before);
}

TEST_F(PlyxV4Pictures, TheTextsAndImagesFixture) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV4 reader;
    ASSERT_TRUE(reader.Load(v4_path_of(v4_fixture("texts_images.plyx4")), &document, 0));
    const auto& objects = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(objects.size(), 5u);
    const std::int32_t layouts[] = {CQB_VemoObjectGroupText::kPlain,
                                    CQB_VemoObjectGroupText::kVertical,
                                    CQB_VemoObjectGroupText::kArch};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_NE(AsText(objects[k].get()), nullptr) << k;
        EXPECT_EQ(AsText(objects[k].get())->layoutKind, layouts[k]) << k;
    }
    EXPECT_EQ(text_test::chars_of(*AsText(objects[0].get())), U"Tx\nab");
    ASSERT_EQ(objects[3]->children.size(), 2u);
    auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(objects[3]->children[1].get());
    ASSERT_NE(on_path, nullptr);
    EXPECT_EQ(text_test::chars_of(*on_path), U"on a path");
    EXPECT_NE(on_path->text_path_link, nullptr);
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(objects[4].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(v4p_stored_png(image->stored_path).width, 96u);
}

// ---- A whole document ----

class PlyxV4Document : public PlyxV4Pictures {
protected:
    static void expect_same_glyphs(const CQB_VemoObject& a, const CQB_VemoObject& b) {
        ASSERT_EQ(a.children.size(), b.children.size());
        for (std::size_t k = 0; k < a.children.size(); ++k) {
            auto* ga = dynamic_cast<const CQB_VemoObjectGlyph*>(a.children[k].get());
            auto* gb = dynamic_cast<const CQB_VemoObjectGlyph*>(b.children[k].get());
            ASSERT_NE(ga, nullptr);
            ASSERT_NE(gb, nullptr);
            EXPECT_EQ(ga->glyph_id, gb->glyph_id) << k;
            EXPECT_EQ(ga->ascent, gb->ascent) << k;
            EXPECT_EQ(ga->descent, gb->descent) << k;
            EXPECT_EQ(ga->advance, gb->advance) << k;
            EXPECT_EQ(ga->font_size, gb->font_size) << k;
            EXPECT_EQ(ga->em, gb->em) << k;
            EXPECT_EQ(ga->em_xmax, gb->em_xmax) << k;
            EXPECT_EQ(ga->glyph_type, gb->glyph_type) << k;
            EXPECT_STREQ(ga->font.faceName.c_str(), gb->font.faceName.c_str()) << k;
            for (int m = 0; m < 9; ++m) {
                EXPECT_NEAR(ga->transform_glypho.m[m], gb->transform_glypho.m[m], 1e-9) << k;
                EXPECT_NEAR(ga->transform.m[m], gb->transform.m[m], 1e-9) << k;
                EXPECT_NEAR(ga->transform_d.m[m], gb->transform_d.m[m], 1e-9) << k;
            }
            ASSERT_EQ(ga->path_list.subPaths.size(), gb->path_list.subPaths.size()) << k;
            for (std::size_t s = 0; s < ga->path_list.subPaths.size(); ++s) {
                const auto& na = ga->path_list.subPaths[s]->nodes;
                const auto& nb = gb->path_list.subPaths[s]->nodes;
                ASSERT_EQ(na.size(), nb.size());
                for (std::size_t n = 0; n < na.size(); ++n) {
                    EXPECT_NEAR(na[n]->x0, nb[n]->x0, 1e-9);
                    EXPECT_NEAR(na[n]->y0, nb[n]->y0, 1e-9);
                }
            }
        }
    }
    static std::unique_ptr<CQB_VemoObjectShape> square(double side) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, side, side);
        shape->RefreshGeometry(0);
        return shape;
    }
    std::unique_ptr<CQB_VemoObjectImage> image_of(const std::string& bytes, const char* name) {
        write_file(std::string("user/") + name, bytes);
        auto image = std::make_unique<CQB_VemoObjectImage>();
        EXPECT_TRUE(
            image->LoadFromFile(CQB_FilePath(temp_.wat(std::string("user/") + name)), nullptr));
        return image;
    }
};

TEST_F(PlyxV4Document, EveryKindSavesAndOpensAgain) {
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    {
        auto record = std::make_unique<CQB_VemoFont>();
        record->Assign(font);
        lists_.availableFonts.push_back(std::move(record));
    }
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoObject* root = document.pages[0]->GetRoot();
    std::vector<CQB_VemoObject*> made;
    auto add = [&](std::unique_ptr<CQB_VemoObject> object) {
        made.push_back(object.get());
        root->AdoptChild(std::move(object));
    };
    auto plain = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*plain, font, U"ab\ncd");
    add(std::move(plain));
    auto vertical = std::make_unique<CQB_VemoObjectGroupTextVertical>();
    text_test::type(*vertical, font, U"xy");
    add(std::move(vertical));
    auto arch = CQB_VemoObjectGroupTextArch::Create(3.5, CQB_VemoObjectGroupTextArch::kLowerArc);
    ASSERT_TRUE(arch->SetArchAngle(30.75, false));
    text_test::type(*arch, font, U"arc");
    add(std::move(arch));
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    pair->AdoptChild(
        read("<shape><path_list emx=\"0\"><path i=\"1\" s=\"0\" t=\"e\" "
             "pts=\"Mp:0,0 Lp:300,40 Lp:600,0 ;\"/></path_list></shape>"));
    auto path_text = std::make_unique<CQB_VemoObjectGroupTextPath>();
    CQB_VemoObjectGroupTextPath* on_path = path_text.get();
    pair->AdoptChild(std::move(path_text));
    ASSERT_TRUE(pair->SetTextOnPath(0.25, 0));
    text_test::type(*on_path, font, U"path");
    add(std::move(pair));
    const std::string png = v4p_png(4, 3);
    const std::string jpeg = v4p_jpeg(6, 5);
    add(image_of(png, "p.png"));
    add(image_of(jpeg, "j.jpg"));

    auto filled = square(96);
    CQB_VemoPatternFill pattern;
    write_file("user/tile.jpg", jpeg);
    ASSERT_TRUE(pattern.SetSourceFile(CQB_FilePath(temp_.wat("user/tile.jpg"))));
    pattern.tile_width = 0.75;
    pattern.offset_type = 1;
    pattern.offset = 0.5;
    filled->SetPatternObject(&pattern);
    filled->fill_type = 2;
    add(std::move(filled));
    auto shaded = square(48);
    CQB_VemoGradient gradient;
    gradient.type = CQB_VemoGradient::kRadial;
    gradient.SetStop(0.25f, CQB_Color::FromColorRef(0x00FF00), 0.5f);
    gradient.SetStop(0.75f, CQB_Color::FromColorRef(0x0000FF), 1.0f);
    gradient.end = {2.5, 1.25};
    gradient.base_start_radius = {0.125, 3};
    shaded->SetGradient(&gradient, nullptr);
    add(std::move(shaded));
    auto effects = square(72);
    CQB_VemoLatticeSettings lattice;
    lattice.lines = CQB_VemoLatticeSettings::kVertical;
    lattice.angle = 45;
    document::SetLatticeSettings(*effects, &lattice, false);
    add(std::move(effects));
    // One derived effect per object.
    auto lined = square(60);
    CQB_VemoLineFillSettings fill;
    ASSERT_TRUE(fill.SetSpacing(0.125));
    fill.angle = 15;
    fill.keep_outline = 1;
    document::SetLineFillSettings(*lined, &fill, false, nullptr);
    add(std::move(lined));
    auto pierced = square(24);
    const double spacing = 0.2;
    document::SetPierceSize(*pierced, &spacing, false);
    add(std::move(pierced));
    auto stoned = square(36);
    CQB_VemoRhinestoneSettings stones;
    stones.sizemm = 2.5;
    stones.spacingmm = 0.5;
    stones.fill = 1;
    document::SetRhinestoneSettings(*stoned, &stones, false);
    add(std::move(stoned));

    CQB_VemoPlyxV4 writer;
    ASSERT_TRUE(writer.Save(path("all.plyx4"), &document, kPlyxSaveNoPreview));
    EXPECT_TRUE(well_formed("all.plyx4"));
    const std::string text = temp_.read("all.plyx4");
    EXPECT_NE(text.find("<vemo4_data"), std::string::npos);
    EXPECT_EQ(text.find("fixsm"), std::string::npos);
    EXPECT_EQ(text.find("vemo5_data"), std::string::npos);

    CQB_VemoDocument loaded;
    CQB_VemoPlyxV4 reader;
    ASSERT_TRUE(reader.Load(path("all.plyx4"), &loaded, 0));
    const auto& back = loaded.pages[0]->GetRoot()->children;
    ASSERT_EQ(back.size(), made.size());
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(back[k]->GetKind(), static_cast<std::uint32_t>(kKindText)) << k;
        EXPECT_EQ(AsText(back[k].get())->layoutKind, AsText(made[k])->layoutKind) << k;
        expect_same_glyphs(*made[k], *back[k]);
        for (int m = 0; m < 9; ++m) {
            EXPECT_NEAR(made[k]->transform.m[m], back[k]->transform.m[m], 1e-9) << k;
        }
    }
    auto* arch_back = dynamic_cast<CQB_VemoObjectGroupTextArch*>(back[2].get());
    ASSERT_NE(arch_back, nullptr);
    EXPECT_EQ(arch_back->archKind, CQB_VemoObjectGroupTextArch::kLowerArc);
    EXPECT_EQ(arch_back->archRadius, 3.5);
    EXPECT_EQ(arch_back->archAngle, 30.75);
    EXPECT_EQ(text_test::chars_of(*AsText(back[0].get())), U"ab\ncd");

    ASSERT_EQ(back[3]->children.size(), 2u);
    expect_same_glyphs(*on_path, *back[3]->children[1]);
    auto* guide = dynamic_cast<CQB_VemoObjectPath*>(back[3]->children[0]->path_object.get());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->start_offset, 0.25);

    // Pictures: the PNG pixel for pixel, the JPEG byte for byte.
    auto* png_back = dynamic_cast<CQB_VemoObjectImage*>(back[4].get());
    ASSERT_NE(png_back, nullptr);
    DecodedPng want_png, got_png;
    ASSERT_TRUE(decode_png(std::vector<std::uint8_t>(png.begin(), png.end()), want_png));
    const std::string stored_png = v4p_file_text(png_back->stored_path.GetPathUtf8());
    ASSERT_TRUE(
        decode_png(std::vector<std::uint8_t>(stored_png.begin(), stored_png.end()), got_png));
    EXPECT_EQ(got_png.width, want_png.width);
    EXPECT_EQ(got_png.height, want_png.height);
    EXPECT_EQ(got_png.rgba, want_png.rgba);
    auto* jpeg_back = dynamic_cast<CQB_VemoObjectImage*>(back[5].get());
    ASSERT_NE(jpeg_back, nullptr);
    EXPECT_EQ(jpeg_back->stored_kind, 1u);
    EXPECT_EQ(v4p_file_text(jpeg_back->stored_path.GetPathUtf8()), jpeg);

    CQB_VemoPatternFill* pattern_back = v4p_pattern_of(*back[6]);
    ASSERT_NE(pattern_back, nullptr);
    EXPECT_TRUE(pattern_back->Equals(*v4p_pattern_of(*made[6])));
    EXPECT_EQ(v4p_file_text(pattern_back->stored_path.GetPathUtf8()), jpeg);

    ASSERT_NE(back[7]->gradient, nullptr);
    const CQB_VemoGradient& g = *back[7]->gradient;
    EXPECT_EQ(g.type, CQB_VemoGradient::kRadial);
    const CQB_VemoGradient& want = *made[7]->gradient;
    ASSERT_EQ(g.stops.size(), want.stops.size());
    for (std::size_t k = 0; k < want.stops.size(); ++k) {
        EXPECT_EQ(g.stops[k]->offset, want.stops[k]->offset) << k;
        EXPECT_EQ(g.stops[k]->opacity, want.stops[k]->opacity) << k;
        EXPECT_EQ(g.stops[k]->color.red, want.stops[k]->color.red) << k;
        EXPECT_EQ(g.stops[k]->color.green, want.stops[k]->color.green) << k;
        EXPECT_EQ(g.stops[k]->color.blue, want.stops[k]->color.blue) << k;
    }
    EXPECT_EQ(g.end.x, made[7]->gradient->end.x);
    EXPECT_EQ(g.base_start_radius.y, made[7]->gradient->base_start_radius.y);

    ASSERT_NE(back[8]->GetLatticeSettings(), nullptr);
    EXPECT_EQ(back[8]->GetLatticeSettings()->lines, CQB_VemoLatticeSettings::kVertical);
    EXPECT_EQ(back[8]->GetLatticeSettings()->angle, 45);
    ASSERT_NE(back[9]->GetLineFillSettings(), nullptr);
    EXPECT_EQ(back[9]->GetLineFillSettings()->spacing, 0.125);
    EXPECT_EQ(back[9]->GetLineFillSettings()->angle, 15);
    EXPECT_EQ(back[9]->GetLineFillSettings()->keep_outline, 1);
    ASSERT_NE(back[10]->GetPierceSize(), nullptr);
    EXPECT_EQ(*back[10]->GetPierceSize(), 0.2);
    EXPECT_NE(text.find("<rhinestone name=\"\" sizemm=\"2.5\" spacingmm=\"0.5\" fill=\"true\" />"),
              std::string::npos);

    // Every shape's nodes as they were.
    for (std::size_t k = 6; k < made.size(); ++k) {
        const auto& a = made[k]->path_list.subPaths;
        const auto& b = back[k]->path_list.subPaths;
        ASSERT_EQ(a.size(), b.size()) << k;
        for (std::size_t s = 0; s < a.size(); ++s) {
            ASSERT_EQ(a[s]->nodes.size(), b[s]->nodes.size()) << k;
            for (std::size_t n = 0; n < a[s]->nodes.size(); ++n) {
                EXPECT_NEAR(a[s]->nodes[n]->x, b[s]->nodes[n]->x, 1e-9) << k;
                EXPECT_NEAR(a[s]->nodes[n]->y, b[s]->nodes[n]->y, 1e-9) << k;
            }
        }
    }
}

TEST_F(PlyxV4Document, SaveAsByExtensionWritesVersionFour) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.pages[0]->GetRoot()->AdoptChild(square(10));
    for (const char* name : {"x.plyx4", "x.TX4"}) {
        std::unique_ptr<CQB_VemoPlyx> writer = CreatePlyxVersionForSave(path(name));
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->GetVersion(), 4);
        ASSERT_TRUE(writer->Save(path(name), &document, kPlyxSaveNoPreview)) << name;
        EXPECT_TRUE(well_formed(name));
        const std::string text = temp_.read(name);
        EXPECT_NE(text.find("<vemo4_data"), std::string::npos) << name;
        CQB_VemoDocument loaded;
        ASSERT_TRUE(load(loaded, name, 0)) << name;
        ASSERT_EQ(loaded.pages.size(), 1u);
        EXPECT_EQ(loaded.pages[0]->GetRoot()->children.size(), 1u) << name;
    }
}

}  // namespace
}  // namespace tarnix::test
