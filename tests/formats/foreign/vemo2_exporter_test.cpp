// The version-2 project exporter: the file's elements, the kept objects and their layers, the
// enciphered layer document opened again, the outline numbers and the failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/xml/xml_reader.h"
#include "document/fills/image_object.h"
#include "document/objects/length_units.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/foreign/vemo2/vemo2_exporter.h"
#include "formats/legacy/v2/layer_cipher.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_path_data.h"
#include "tests/formats/foreign/export_support.h"

namespace {

using tarnix::core::xml_attribute;
using tarnix::core::xml_first_child_named;
using tarnix::core::xml_first_element;
using tarnix::core::xml_next_element;

// A processor run handing back the objects the test names, or the sources when it names none.
class Vemo2ListedServices : public ExportCutServices {
public:
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument&,
                                                        CQB_VemoPage&) const override {
        return {};
    }
    struct Run : ExportCutRun {
        const std::vector<CQB_VemoObject*>& Outputs() const override { return outputs; }
        std::vector<CQB_VemoObject*> outputs;
    };
    std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                          const ExportCropRecord& crop) const override {
        last_crop = crop;
        auto run = std::make_unique<Run>();
        run->outputs = listed.empty() ? sources : listed;
        return run;
    }
    std::vector<CQB_VemoObject*> listed;
    mutable ExportCropRecord last_crop;
};

// One point of an outline with the written offsets taken off again.
struct Vemo2Point {
    double x, y;
};

struct Vemo2Layer {
    std::string layer_id, shape_id, name, library;
    std::vector<std::vector<Vemo2Point>> paths;
};

// What a written file holds, read back through the XML reader and the layer cipher.
struct Vemo2File {
    std::string text;
    std::string mat_w, mat_h, orientation, units, page_name;
    tarnix::formats::LayerPageData page;
    std::uint64_t d1 = 0;
    std::string d2;
    std::optional<std::string> layer_document;
    std::optional<std::string> block;
    bool has_page_data = false;
    bool has_layers = false;
    std::string layer_page_name;
    std::vector<Vemo2Layer> layers;
};

std::uint32_t vemo2_uint(_xmlNode* element, const char* name) {
    std::string text;
    xml_attribute(element, name, text);
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

std::string vemo2_text(_xmlNode* element, const char* name) {
    std::string text;
    xml_attribute(element, name, text);
    return text;
}

void vemo2_read_outlines(_xmlNode* outlines, Vemo2Layer& layer) {
    tarnix::formats::KeyedOffsets offsets;
    offsets.k = vemo2_uint(outlines, "emx");
    for (_xmlNode* path = xml_first_element(outlines); path; path = xml_next_element(path)) {
        offsets.s = vemo2_uint(path, "s");
        offsets.p = vemo2_uint(path, "i");
        std::vector<Vemo2Point> points;
        for (_xmlNode* pt = xml_first_element(path); pt; pt = xml_next_element(pt)) {
            const std::uint32_t q = vemo2_uint(pt, "i");
            points.push_back({std::strtod(vemo2_text(pt, "x").c_str(), nullptr) - offsets.x(q),
                              std::strtod(vemo2_text(pt, "y").c_str(), nullptr) - offsets.y(q)});
        }
        layer.paths.push_back(points);
    }
}

void vemo2_read_layer_document(Vemo2File& file) {
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.LoadMemory(file.layer_document->data(), file.layer_document->size()));
    _xmlNode* page = xml_first_child_named(
        xml_first_child_named(reader.GetRootElement(), "pages"), "page");
    ASSERT_NE(page, nullptr);
    file.layer_page_name = vemo2_text(page, "name");
    _xmlNode* layers = xml_first_child_named(page, "layers");
    file.has_layers = layers != nullptr;
    for (_xmlNode* layer = xml_first_element(layers); layer; layer = xml_next_element(layer)) {
        Vemo2Layer read;
        read.layer_id = vemo2_text(layer, "id");
        read.name = vemo2_text(layer, "name");
        _xmlNode* shape = xml_first_child_named(xml_first_child_named(layer, "objects"), "shape");
        ASSERT_NE(shape, nullptr);
        read.shape_id = vemo2_text(shape, "id");
        read.library = vemo2_text(shape, "library");
        vemo2_read_outlines(xml_first_child_named(shape, "outlines"), read);
        file.layers.push_back(read);
    }
}

Vemo2File vemo2_read_file(const std::string& path) {
    Vemo2File file;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    file.text = bytes.str();
    CQB_XmlReader reader;
    EXPECT_TRUE(reader.LoadMemory(file.text.data(), file.text.size()));
    _xmlNode* data =
        xml_first_child_named(xml_first_child_named(reader.GetRootElement(), "korrand"),
                              "vemo2_data");
    if (data == nullptr) {
        ADD_FAILURE() << "no vemo2_data in " << path;
        return file;
    }
    file.mat_w = vemo2_text(data, "mat_w");
    file.mat_h = vemo2_text(data, "mat_h");
    file.orientation = vemo2_text(data, "mat_orientation");
    file.units = vemo2_text(data, "mat_units");
    file.page.mat_f = static_cast<std::int32_t>(vemo2_uint(data, "mat_f"));
    file.page.mat_c = static_cast<std::int32_t>(vemo2_uint(data, "mat_c"));
    _xmlNode* page_data = xml_first_child_named(data, "page_data");
    file.has_page_data = page_data != nullptr;
    file.page_name = vemo2_text(page_data, "name");
    file.page.i = vemo2_uint(page_data, "i");
    file.page.j = vemo2_uint(page_data, "j");
    file.page.x = vemo2_uint(page_data, "x");
    file.page.y = vemo2_uint(page_data, "y");
    _xmlNode* layers_data = xml_first_child_named(data, "layers_data");
    file.d1 = std::strtoull(vemo2_text(layers_data, "d1").c_str(), nullptr, 10);
    file.d2 = vemo2_text(layers_data, "d2");
    file.layer_document = tarnix::formats::OpenLayersData(file.d2, file.d1, file.page);
    file.block = tarnix::formats::OpenLayersBlock(file.d2, file.page);
    if (!file.layer_document) {
        ADD_FAILURE() << "the layer document of " << path << " does not open";
        return file;
    }
    vemo2_read_layer_document(file);
    return file;
}

class Vemo2Export : public tarnix::test::ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        SetExportCutServices(&listed_);
    }
    Vemo2File export_file(std::uint32_t seed = 1, const char* name = "a.plyx2") {
        CQB_VemoObjectExporterVemo2 exporter(seed);
        CQB_VemoObjectExporterOptions options = CQB_VemoObjectExporterVemo2::SendToOptions();
        EXPECT_TRUE(exporter.Export(document_.get(), page_.get(), fp(at(name)), &options))
            << exporter.GetFailureText();
        return vemo2_read_file(at(name));
    }
    Vemo2ListedServices listed_;
};

TEST_F(Vemo2Export, APageWithoutObjectsKeepsItsPageData) {
    const Vemo2File file = export_file();
    EXPECT_TRUE(file.has_page_data);
    EXPECT_TRUE(file.has_layers);
    EXPECT_TRUE(file.layers.empty());
    EXPECT_GE(file.page.mat_f, 1000);
    EXPECT_LE(file.page.mat_f, 9999);
    EXPECT_GE(file.page.mat_c, 1000);
    EXPECT_LE(file.page.mat_c, 9999);
}

TEST_F(Vemo2Export, TheFileBeginsWithTheWrapperAndTheVersion) {
    const Vemo2File file = export_file();
    const std::string start =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"2\" "
        "version_minor=\"44\"";
    EXPECT_EQ(file.text.substr(0, start.size()), start);
    EXPECT_EQ(file.text.substr(file.text.size() - 8), "\n</xml>\n");
    EXPECT_NE(file.text.find("cut_machine=\"cricut\" tool_type=\"arrow\""), std::string::npos);
    // The processor settings of this format.
    EXPECT_DOUBLE_EQ(listed_.last_crop.right, 12.0);
    EXPECT_DOUBLE_EQ(listed_.last_crop.bottom, 12.0);
    EXPECT_DOUBLE_EQ(listed_.last_crop.tolerance, 0.2);
    EXPECT_EQ(listed_.last_crop.weld, 1);
    EXPECT_EQ(listed_.last_crop.crop, 0);
    EXPECT_EQ(listed_.last_crop.dash, 1);
}

TEST_F(Vemo2Export, AShapeATextAndAnImageGiveALayerPerShapeAndGlyph) {
    CQB_VemoObject* shape = rect(0, 0, 1, 1);
    shape->name.SetUtf8("box");
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    for (const char* letter : {"A", "B"}) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        glyph->path_list.AddRectangle(2, 0, 3, 1);
        glyph->name.SetUtf8(letter);
        text->AdoptChild(std::move(glyph));
    }
    CQB_VemoObject* text_raw = add(std::move(text));
    CQB_VemoObject* image = add(std::make_unique<CQB_VemoObjectImage>());
    listed_.listed = {shape, text_raw, image};

    const Vemo2File file = export_file();
    struct Expected {
        const char* id;
        const char* name;
    };
    const Expected expected[] = {{"1", "box"}, {"2", "A"}, {"3", "B"}};
    ASSERT_EQ(file.layers.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(file.layers[k].layer_id, expected[k].id);
        EXPECT_EQ(file.layers[k].shape_id, expected[k].id);
        EXPECT_EQ(file.layers[k].name, expected[k].name);
    }
}

TEST_F(Vemo2Export, HiddenObjectsAndPrintContoursAreLeftOutClipObjectsKept) {
    struct Case {
        const char* what;
        bool visible;
        std::uint32_t cutdraw_type;
        std::uint32_t clip;
        std::size_t layers;
    };
    const Case cases[] = {
        {"hidden", false, kCut, 0, 0},
        {"print-and-cut contour", true, kPrintCutCut, 0, 0},
        {"clip of a print-and-cut contour", true, kPrintCutCut, 1, 1},
        {"mask of a print-and-cut contour", true, kPrintCutCut, 2, 1},
        {"plain cut", true, kCut, 0, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoObject* object = rect(0, 0, 1, 1);
        object->visible = c.visible;
        object->cutdraw_type = c.cutdraw_type;
        object->clip = c.clip;
        listed_.listed = {object};
        EXPECT_EQ(export_file().layers.size(), c.layers) << c.what;
    }
}

TEST_F(Vemo2Export, MatSizeOrientationAndUnitsAsStored) {
    struct Case {
        std::int32_t orientation;
        std::int32_t units;
        const char* orientation_word;
        const char* units_word;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kVertical, CQB_VemoDocument::kInches, "vertical", "in"},
        {CQB_VemoDocument::kHorizontal, CQB_VemoDocument::kMillimetres, "horizontal", "mm"},
        {CQB_VemoDocument::kHorizontal, CQB_VemoDocument::kCentimetres, "horizontal", "cm"},
        {CQB_VemoDocument::kVertical, 7, "vertical", ""},
    };
    for (const Case& c : cases) {
        document_->orientation = c.orientation;
        document_->units = c.units;
        const Vemo2File file = export_file();
        EXPECT_EQ(file.orientation, c.orientation_word);
        EXPECT_EQ(file.units, c.units_word);
        // The fixture's 8.5 by 11 in media, never exchanged.
        EXPECT_EQ(file.mat_w, "8.5");
        EXPECT_EQ(file.mat_h, "11");
    }
}

TEST_F(Vemo2Export, NamesWithMarkupCharactersReadBackAsGiven) {
    const char* name = "a\"&<b";
    CQB_VemoObject* object = rect(0, 0, 1, 1);
    object->name.SetUtf8(name);
    object->library.SetUtf8("lib<&>\"");
    page_->name.SetUtf8(name);
    listed_.listed = {object};
    const Vemo2File file = export_file();
    EXPECT_EQ(file.page_name, name);
    EXPECT_EQ(file.layer_page_name, name);
    ASSERT_EQ(file.layers.size(), 1u);
    EXPECT_EQ(file.layers[0].name, name);
    EXPECT_EQ(file.layers[0].library, "lib<&>\"");
}

TEST_F(Vemo2Export, TwoExportsDifferInEveryRandomNumberButNotInTheirLayers) {
    CQB_VemoObject* object = rect(0.25, 0.5, 1.25, 1.5);
    object->name.SetUtf8("square");
    listed_.listed = {object};
    const Vemo2File first = export_file(11, "first.plyx2");
    const Vemo2File second = export_file(12, "second.plyx2");
    EXPECT_NE(first.page.mat_f, second.page.mat_f);
    EXPECT_NE(first.page.mat_c, second.page.mat_c);
    EXPECT_NE(first.page.i, second.page.i);
    EXPECT_NE(first.page.j, second.page.j);
    EXPECT_NE(first.page.x, second.page.x);
    EXPECT_NE(first.page.y, second.page.y);
    EXPECT_NE(first.d2, second.d2);
    ASSERT_TRUE(first.block && second.block);
    if (first.d1 % 256 != 0 && first.d1 == second.d1) {
        EXPECT_NE(first.block->substr(first.d1), second.block->substr(second.d1));
    }
    // The outline keys are drawn afresh too, so the documents compare by what they hold.
    ASSERT_EQ(first.layers.size(), 1u);
    ASSERT_EQ(second.layers.size(), 1u);
    EXPECT_EQ(first.layers[0].name, second.layers[0].name);
    ASSERT_EQ(first.layers[0].paths.size(), second.layers[0].paths.size());
    for (std::size_t p = 0; p < first.layers[0].paths.size(); ++p) {
        const auto& a = first.layers[0].paths[p];
        const auto& b = second.layers[0].paths[p];
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t q = 0; q < a.size(); ++q) {
            EXPECT_NEAR(a[q].x, b[q].x, 1e-9);
            EXPECT_NEAR(a[q].y, b[q].y, 1e-9);
        }
    }
}

TEST_F(Vemo2Export, LengthAndPaddingOfTheLayerDocument) {
    for (int objects : {0, 1, 3}) {
        listed_.listed.clear();
        for (int k = 0; k < objects; ++k) {
            listed_.listed.push_back(rect(k, 0, k + 1, 1));
        }
        const Vemo2File file = export_file();
        ASSERT_TRUE(file.layer_document && file.block);
        EXPECT_EQ(file.layer_document->size(), file.d1);
        EXPECT_EQ(file.block->size(), file.d1 + file.d1 % 256);
        EXPECT_EQ(file.block->substr(0, file.d1), *file.layer_document);
        EXPECT_EQ(file.layer_document->substr(file.d1 - 8), "\n</xml>\n");
    }
}

TEST_F(Vemo2Export, AnOutlineSquareReadsBackAtItsNodes) {
    const double inch = kInternalUnitsPerInch;
    CQB_VemoObject* square = rect(inch, 2 * inch, 2 * inch, 3 * inch);
    listed_.listed = {square};
    const Vemo2File file = export_file();
    ASSERT_EQ(file.layers.size(), 1u);
    ASSERT_EQ(file.layers[0].paths.size(), 1u);
    const auto& points = file.layers[0].paths[0];
    const CQB_VemoSubPath& written = *square->path_list.subPaths[0];
    ASSERT_EQ(points.size(), written.nodes.size());
    for (std::size_t q = 0; q < points.size(); ++q) {
        EXPECT_NEAR(points[q].x, written.nodes[q]->x, 1e-6) << q;
        EXPECT_NEAR(points[q].y, written.nodes[q]->y, 1e-6) << q;
        EXPECT_GE(points[q].x, inch - 1e-6);
        EXPECT_LE(points[q].x, 2 * inch + 1e-6);
        EXPECT_GE(points[q].y, 2 * inch - 1e-6);
        EXPECT_LE(points[q].y, 3 * inch + 1e-6);
    }
}

TEST_F(Vemo2Export, AMovedObjectIsWrittenAtItsPagePlace) {
    const double inch = kInternalUnitsPerInch;
    CQB_VemoObject* square = rect(0, 0, 1, 1);
    square->TranslateBy(3, 4, 0);  // inches
    listed_.listed = {square};
    const Vemo2File file = export_file();
    ASSERT_EQ(file.layers.size(), 1u);
    for (const Vemo2Point& p : file.layers[0].paths.at(0)) {
        EXPECT_GE(p.x, 3 * inch - 1e-6);
        EXPECT_LE(p.x, 3 * inch + 1 + 1e-6);
        EXPECT_GE(p.y, 4 * inch - 1e-6);
        EXPECT_LE(p.y, 4 * inch + 1 + 1e-6);
    }
}

TEST_F(Vemo2Export, TheVersionTwoReaderOpensTheExportedLayers) {
    const double inch = kInternalUnitsPerInch;
    CQB_VemoObject* first = rect(0, 0, inch, inch);
    first->name.SetUtf8("first");
    CQB_VemoObject* second = rect(2 * inch, 0, 3 * inch, 2 * inch);
    second->name.SetUtf8("second");
    page_->name.SetUtf8("Sent");
    listed_.listed = {first, second};
    export_file(5, "sent.plyx2");

    CQB_VemoDocument read;
    CQB_VemoPlyxV2 reader;
    ASSERT_TRUE(reader.Load(fp(at("sent.plyx2")), &read, 0));
    ASSERT_FALSE(read.pages.empty());
    CQB_VemoPage& page = *read.pages.back();
    EXPECT_EQ(page.name.ToUtf8StdString(), "Sent");
    EXPECT_EQ(page.GetRoot()->CountSubPathsDeep(true), 2);
}

TEST_F(Vemo2Export, AChangedByteOfTheSealedTextFailsToOpen) {
    listed_.listed = {rect(0, 0, 1, 1)};
    const Vemo2File file = export_file();
    ASSERT_TRUE(file.layer_document);
    for (std::size_t at : {std::size_t{0}, file.d2.size() / 2, file.d2.size() - 5}) {
        std::string changed = file.d2;
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(tarnix::formats::OpenLayersData(changed, file.d1, file.page)) << at;
    }
    tarnix::formats::LayerPageData other = file.page;
    other.x ^= 1;
    EXPECT_FALSE(tarnix::formats::OpenLayersData(file.d2, file.d1, other));
}

TEST_F(Vemo2Export, AFolderThatCannotBeWrittenLeavesNoFile) {
    CQB_VemoObjectExporterVemo2 exporter(3);
    CQB_VemoObjectExporterOptions options;
    EXPECT_FALSE(exporter.Export(document_.get(), page_.get(), fp(at("missing/a.plyx2")),
                                 &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_FALSE(temp_.exists("missing/a.plyx2"));
    EXPECT_FALSE(exporter.Export(document_.get(), nullptr, fp(at("b.plyx2")), &options));
    EXPECT_FALSE(temp_.exists("b.plyx2"));

    std::string failure;
    document_->current_page = page_.get();
    EXPECT_FALSE(ExportForOlderEdition(*document_, fp(at("missing")), &failure));
    EXPECT_FALSE(failure.empty());
}

TEST_F(Vemo2Export, SendToWritesItsFileInTheFolder) {
    listed_.listed = {rect(0, 0, 1, 1)};
    document_->current_page = page_.get();
    std::string failure;
    ASSERT_TRUE(ExportForOlderEdition(*document_, fp(temp_.path()), &failure)) << failure;
    EXPECT_EQ(vemo2_read_file(at("vemo2.plyx2")).layers.size(), 1u);
    const CQB_VemoObjectExporterOptions options = CQB_VemoObjectExporterVemo2::SendToOptions();
    EXPECT_DOUBLE_EQ(options.dpi, 72.0);
    EXPECT_EQ(options.plotter_units, 1016);
    EXPECT_DOUBLE_EQ(options.pen_width, 0.35);
    EXPECT_EQ(options.pen_velocity, 32u);
    EXPECT_EQ(options.curve_resolution, 1);
    EXPECT_EQ(options.feed_rate, 1000u);
    EXPECT_DOUBLE_EQ(options.z_up, 2.0);
    EXPECT_DOUBLE_EQ(options.z_down, 2.0);
}

}  // namespace
