// The PDF exporter and its document writer: every file is checked by qpdf, read back with PoDoFo
// and its painting traced with mutool; pages are rendered by pdftoppm against our own drawing.
#include <gtest/gtest.h>
#include <podofo/podofo.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/foreign/object_exporter.h"
#include "formats/pdf/pdf_document_writer.h"
#include "formats/pdf/pdf_exporter.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_support.h"
#include "tests/formats/foreign/export_fakes.h"
#include "tests/support/limited_child.h"

namespace {

using namespace PoDoFo;
using tarnix::test::count_of;

std::string run_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    ::pclose(pipe);
    return out;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

CQB_FilePath fp(const std::string& path) {
    CQB_WString w;
    w.SetUtf8(path.c_str());
    return CQB_FilePath(w.c_str());
}

CQB_Color rgb(double r, double g, double b) {
    CQB_Color c;
    c.SetRgb(r, g, b);
    return c;
}

// The painting operations of a file as mutool lists them.
struct PdfExporterTrace {
    std::string text;
    int fills() const { return count_of(text, "<fill_path"); }
    int strokes() const { return count_of(text, "<stroke_path"); }
    int clips() const { return count_of(text, "<clip_path"); }
    int shades() const { return count_of(text, "<fill_shade"); }
    int images() const { return count_of(text, "<fill_image"); }
};

// Every object of the file whose dictionary has `key` with the integer `value`.
std::vector<const PdfObject*> objects_with(const PdfMemDocument& doc, const char* key,
                                           long long value) {
    std::vector<const PdfObject*> out;
    for (const PdfObject* o : doc.GetObjects()) {
        if (o->IsDictionary() && o->GetDictionary().HasKey(key) &&
            o->GetDictionary().GetKey(key)->IsNumber() &&
            o->GetDictionary().GetKey(key)->GetNumber() == value) {
            out.push_back(o);
        }
    }
    return out;
}

std::string numbers_of(const PdfObject* array) {
    std::string out;
    if (array == nullptr || !array->IsArray()) {
        return "<none>";
    }
    for (const PdfObject& v : array->GetArray()) {
        std::ostringstream one;
        one << v.GetReal();
        out += (out.empty() ? "" : " ") + one.str();
    }
    return out;
}

class PdfExport : public tarnix::test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // PoDoFo's reader prints every trailer it reads.
        PdfError::EnableDebug(false);
        PdfError::EnableLogging(false);
        SetExportCutServices(&services_);
        document_ = std::make_unique<CQB_VemoDocument>();
        // 3 x 2 inches: 216 x 144 points, 288 x 192 internal units (pixels at 96 dpi).
        document_->mat_width = 3000;
        document_->mat_height = 2000;
        document_->orientation = CQB_VemoDocument::kHorizontal;
        page_ = std::make_unique<CQB_VemoPage>(document_.get());
        layer_ = layer();
    }
    void TearDown() override {
        page_.reset();
        document_.reset();
        SetExportCutServices(nullptr);
        DocumentTest::TearDown();
    }

    CQB_VemoObject* layer() {
        auto l = std::make_unique<CQB_VemoObjectGroupFolder>();
        l->name.Set(L"Layer");
        CQB_VemoObject* raw = l.get();
        page_->GetRoot()->AdoptChild(std::move(l));
        return raw;
    }
    // A red-stroked blue square by default.
    static CQB_VemoObject* rect(CQB_VemoObject* parent, double x1, double y1, double x2,
                                double y2) {
        auto s = std::make_unique<CQB_VemoObjectShape>();
        s->path_list.AddRectangle(x1, y1, x2, y2);
        s->RefreshGeometry(0);
        s->stroke_type = kStrokeColor;
        s->stroke_color = rgb(1, 0, 0);
        s->stroke_width = 2;
        s->fill_type = kFillColor;
        s->fill_color = rgb(0, 0, 1);
        CQB_VemoObject* raw = s.get();
        parent->AdoptChild(std::move(s));
        return raw;
    }
    std::string at(const std::string& name) const { return temp_.at(name); }

    // Exports, then checks the file with qpdf and answers its trace.
    PdfExporterTrace export_page(const std::string& name, CQB_VemoObjectExporterOptions& options) {
        CQB_VemoObjectExporterPdf exporter;
        const bool ok = exporter.Export(document_.get(), page_.get(), fp(at(name)), &options);
        EXPECT_TRUE(ok) << exporter.GetFailureText();
        EXPECT_EQ(std::system(("qpdf --check '" + at(name) + "' >/dev/null").c_str()), 0)
            << "qpdf refuses " << name;
        PdfExporterTrace trace;
        trace.text = run_output("mutool trace '" + at(name) + "' 2>/dev/null");
        EXPECT_NE(trace.text.find("<page"), std::string::npos) << "mutool traced nothing";
        return trace;
    }
    PdfExporterTrace export_page(const std::string& name) {
        CQB_VemoObjectExporterOptions options;
        return export_page(name, options);
    }

    // Four marks near the corners of the 288 x 192 page.
    tarnix::test::FakeCutServices services_{{{10, 10}, {250, 10}, {10, 160}, {250, 160}}};
    std::unique_ptr<CQB_VemoDocument> document_;
    std::unique_ptr<CQB_VemoPage> page_;
    CQB_VemoObject* layer_ = nullptr;
};

TEST_F(PdfExport, NoPageOrNoFolderWritesNothing) {
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterPdf exporter;
    EXPECT_FALSE(exporter.Export(document_.get(), nullptr, fp(at("none.pdf")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_FALSE(temp_.exists("none.pdf"));
    EXPECT_FALSE(
        exporter.Export(document_.get(), page_.get(), fp(at("missing/none.pdf")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_FALSE(temp_.exists("missing"));
}

TEST_F(PdfExport, EmptyPageHasTheMediaSize) {
    struct Case {
        std::uint32_t orientation;
        double width, height;  // points
    };
    const Case cases[] = {{CQB_VemoDocument::kHorizontal, 216, 144},
                          {CQB_VemoDocument::kVertical, 144, 216}};
    page_->GetRoot()->children.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        document_->orientation = c.orientation;
        CQB_VemoObjectExporterOptions options;
        const PdfExporterTrace trace = export_page("empty.pdf", options);
        EXPECT_EQ(trace.fills() + trace.strokes() + trace.shades() + trace.images(), 0);
        EXPECT_DOUBLE_EQ(options.width * 72, c.width);
        EXPECT_DOUBLE_EQ(options.height * 72, c.height);
        PdfMemDocument doc(at("empty.pdf").c_str());
        ASSERT_EQ(doc.GetPageCount(), 1);
        const PdfRect box = doc.GetPage(0)->GetMediaBox();
        EXPECT_DOUBLE_EQ(box.GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(box.GetHeight(), c.height);
    }
}

TEST_F(PdfExport, ContourLinesAndOwnPaint) {
    struct Case {
        const char* name;
        bool cut_contour;
        bool rhinestone;
        bool dashed;
        int fills, strokes;
        bool spot;
    };
    const Case cases[] = {
        {"contour", true, false, false, 0, 1, true},
        {"contour rhinestone", true, true, false, 1, 1, true},
        {"own paint", false, false, false, 1, 1, false},
        {"dashed", false, false, true, 0, 1, false},
    };
    CQB_VemoLineStyle dash;
    dash.count = 2;
    dash.lengths[0] = 8;
    dash.lengths[1] = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->children.clear();
        CQB_VemoObject* shape = rect(layer_, 20, 20, 120, 100);
        shape->cutdraw_type = c.dashed ? kCut : kPrintCutCut;
        if (c.rhinestone) {
            shape->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>();
        }
        shape->dash_style = c.dashed ? &dash : nullptr;
        CQB_VemoObjectExporterOptions options;
        options.cut_contour = c.cut_contour ? 1 : 0;
        const PdfExporterTrace trace = export_page("contour.pdf", options);
        shape->dash_style = nullptr;
        EXPECT_EQ(trace.fills(), c.fills) << trace.text;
        EXPECT_EQ(trace.strokes(), c.strokes) << trace.text;
        EXPECT_EQ(count_of(trace.text, "Separation") > 0, c.spot) << trace.text;
        EXPECT_EQ(count_of(trace.text, "dash"), 0) << trace.text;
        if (c.spot) {
            // The spot colour at full tint, stroking only.
            const std::size_t stroke = trace.text.find("<stroke_path");
            ASSERT_NE(stroke, std::string::npos);
            const std::string line =
                trace.text.substr(stroke, trace.text.find('>', stroke) - stroke);
            EXPECT_NE(line.find("color=\"1\""), std::string::npos) << line;
            PdfMemDocument doc(at("contour.pdf").c_str());
            const PdfObject* spaces =
                doc.GetPage(0)->GetResources()->GetDictionary().GetKey("ColorSpace");
            ASSERT_NE(spaces, nullptr);
            const PdfObject* space = doc.GetObjects().GetObject(
                spaces->GetDictionary().GetKeys().begin()->second->GetReference());
            ASSERT_TRUE(space != nullptr && space->IsArray());
            const PdfArray& a = space->GetArray();
            ASSERT_EQ(a.size(), 4u);
            EXPECT_EQ(a[0].GetName().GetName(), "Separation");
            EXPECT_EQ(a[1].GetName().GetName(), "CutContour");
            EXPECT_EQ(a[2].GetName().GetName(), "DeviceCMYK");
            EXPECT_EQ(numbers_of(a[3].GetDictionary().GetKey("C1")), "0 1 0 0");
        } else if (c.strokes > 0) {
            EXPECT_NE(trace.text.find("color=\"1 0 0\""), std::string::npos) << trace.text;
        }
    }
}

TEST_F(PdfExport, GradientFills) {
    struct Case {
        const char* name;
        std::vector<float> offsets;
        int functions;  // exponential
        const char* bounds;
        const char* encode;
        int shades, fills;
        bool radial = false;
    };
    const Case cases[] = {
        {"two stops", {0.0f, 1.0f}, 3, "0 1", "0 1 0 1 0 1", 1, 0},
        {"three stops", {0.0f, 0.25f, 1.0f}, 4, "0 0.25 1", "0 1 0 1 0 1 0 1", 1, 0},
        {"radial", {0.0f, 1.0f}, 3, "0 1", "0 1 0 1 0 1", 1, 0, true},
        {"one stop", {0.5f}, 0, "<none>", "<none>", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->children.clear();
        CQB_VemoObject* shape = rect(layer_, 20, 20, 120, 100);
        auto gradient = std::make_unique<CQB_VemoGradient>();
        gradient->ClearStops();
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            gradient->stops.push_back(std::make_unique<CQB_VemoGradientStop>(
                CQB_VemoGradientStop{c.offsets[i], rgb(i == 0 ? 1 : 0, 0, i == 0 ? 0 : 1), 1}));
        }
        gradient->type = c.radial ? CQB_VemoGradient::kRadial : CQB_VemoGradient::kLinear;
        gradient->SetAxis(20 / 96.0, 60 / 96.0, 120 / 96.0, 60 / 96.0);
        shape->gradient = std::move(gradient);
        shape->fill_type = kFillGradient;
        const PdfExporterTrace trace = export_page("gradient.pdf");
        EXPECT_EQ(trace.shades(), c.shades) << trace.text;
        EXPECT_EQ(trace.fills(), c.fills) << trace.text;
        // A gradient-filled outline clips its shading and is not stroked.
        EXPECT_EQ(trace.strokes(), c.shades == 1 ? 0 : 1) << trace.text;
        EXPECT_EQ(trace.clips(), c.shades) << trace.text;
        if (c.fills == 1) {
            EXPECT_NE(trace.text.find("color=\"1 0 0\""), std::string::npos) << trace.text;
        }
        PdfMemDocument doc(at("gradient.pdf").c_str());
        EXPECT_EQ(static_cast<int>(objects_with(doc, "FunctionType", 2).size()), c.functions);
        const auto stitches = objects_with(doc, "FunctionType", 3);
        ASSERT_EQ(stitches.size(), c.shades == 1 ? 1u : 0u);
        const auto shadings = objects_with(doc, "ShadingType", c.radial ? 3 : 2);
        EXPECT_EQ(static_cast<int>(shadings.size()), c.shades);
        if (!stitches.empty()) {
            const PdfDictionary& d = stitches[0]->GetDictionary();
            EXPECT_EQ(numbers_of(d.GetKey("Bounds")), c.bounds);
            EXPECT_EQ(numbers_of(d.GetKey("Encode")), c.encode);
            const PdfArray& functions = d.GetKey("Functions")->GetArray();
            ASSERT_EQ(static_cast<int>(functions.size()), c.functions);
            // The first piece holds the first colour, the last the last colour.
            const PdfObject* first = doc.GetObjects().GetObject(functions[0].GetReference());
            const PdfObject* last =
                doc.GetObjects().GetObject(functions[functions.size() - 1].GetReference());
            EXPECT_EQ(numbers_of(first->GetDictionary().GetKey("C0")), "1 0 0");
            EXPECT_EQ(numbers_of(first->GetDictionary().GetKey("C1")), "1 0 0");
            EXPECT_EQ(numbers_of(last->GetDictionary().GetKey("C0")), "0 0 1");
            EXPECT_EQ(numbers_of(last->GetDictionary().GetKey("C1")), "0 0 1");
        }
    }
}

TEST_F(PdfExport, OpacitiesGoThroughGraphicsStates) {
    CQB_VemoObject* a = rect(layer_, 20, 20, 120, 100);
    a->fill_alpha = 0.5;
    a->stroke_alpha = 0.25;
    CQB_VemoObject* b = rect(layer_, 150, 20, 250, 100);
    b->fill_alpha = 0.5;
    b->stroke_alpha = 0.25;
    rect(layer_, 20, 120, 120, 180);
    const PdfExporterTrace trace = export_page("alpha.pdf");
    // mutool writes alphas without the leading zero, and none for opaque paint.
    EXPECT_EQ(count_of(trace.text, "color=\"0 0 1\" alpha=\".5\""), 2) << trace.text;
    EXPECT_EQ(count_of(trace.text, "color=\"1 0 0\" alpha=\".25\""), 2) << trace.text;
    EXPECT_EQ(count_of(trace.text, "color=\"0 0 1\" ri="), 1) << trace.text;
    EXPECT_EQ(count_of(trace.text, "color=\"1 0 0\" ri="), 1) << trace.text;
    // One graphics state serves both objects.
    PdfMemDocument doc(at("alpha.pdf").c_str());
    const PdfObject* states = doc.GetPage(0)->GetResources()->GetDictionary().GetKey("ExtGState");
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetDictionary().GetKeys().size(), 1u);
}

TEST_F(PdfExport, ObjectWithoutWrittenNodesLeavesNoTrace) {
    auto s = std::make_unique<CQB_VemoObjectShape>();
    s->path_list.AddSubPath(std::make_unique<CQB_VemoSubPath>());
    s->fill_type = kFillColor;
    layer_->AdoptChild(std::move(s));
    const PdfExporterTrace trace = export_page("nothing.pdf");
    EXPECT_EQ(trace.fills() + trace.strokes(), 0) << trace.text;
    PdfMemDocument doc(at("nothing.pdf").c_str());
    char* raw = nullptr;
    pdf_long length = 0;
    doc.GetPage(0)->GetContents()->GetStream()->GetFilteredCopy(&raw, &length);
    const std::string content(raw, static_cast<std::size_t>(length));
    podofo_free(raw);
    EXPECT_EQ(content, "");
}

TEST_F(PdfExport, ClipGroupClipsWithItsLastChild) {
    auto g = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* group = g.get();
    layer_->AdoptChild(std::move(g));
    rect(group, 20, 20, 120, 100);
    rect(group, 60, 40, 200, 160);
    group->clip = 1;
    const PdfExporterTrace trace = export_page("clip.pdf");
    EXPECT_EQ(trace.clips(), 1) << trace.text;
    EXPECT_EQ(trace.fills(), 1) << trace.text;
    EXPECT_EQ(trace.strokes(), 1) << trace.text;
}

TEST_F(PdfExport, SelectionOnlyKeepsTheMarks) {
    rect(layer_, 20, 20, 120, 100);
    CQB_VemoObject* chosen = rect(layer_, 150, 20, 200, 60);
    struct Case {
        bool select;
        bool marks;
        int strokes;
    };
    const Case cases[] = {{false, false, 0}, {false, true, 4}, {true, true, 5}, {true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strokes);
        chosen->selected = c.select ? 1 : 0;
        CQB_VemoObjectExporterOptions options;
        options.selection_only = 1;
        options.registration_marks = c.marks ? 1 : 0;
        const PdfExporterTrace trace = export_page("selection.pdf", options);
        EXPECT_EQ(trace.strokes(), c.strokes) << trace.text;
    }
}

TEST_F(PdfExport, ImagesAreEmbeddedOnce) {
    const std::string pictures = std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/";
    std::filesystem::copy_file(pictures + "small.jpg", at("photo.JPG"));
    std::filesystem::copy_file(pictures + "small.jpg", at("photo.jpeg"));
    const char broken[] = "\xFF\xD8\xFF\xE0 not a picture";
    temp_.write("broken.jpg", std::string(broken, sizeof broken - 1));
    struct Case {
        const char* file;
        int images;
    };
    const Case cases[] = {{"photo.JPG", 1}, {"photo.jpeg", 1}, {"broken.jpg", 0}};
    const auto add_image = [&](const std::string& path, double x) {
        auto image = std::make_unique<CQB_VemoObjectImage>();
        image->source_path = fp(path);
        image->image_matrix.m = {4, 0, 0, 0, 4, 0, x, 30, 1};
        layer_->AdoptChild(std::move(image));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        layer_->children.clear();
        add_image(at(c.file), 20);
        const PdfExporterTrace trace = export_page("image.pdf");
        EXPECT_EQ(trace.images(), c.images) << trace.text;
        PdfMemDocument doc(at("image.pdf").c_str());
        const auto images = objects_with(doc, "Width", 16);
        ASSERT_EQ(static_cast<int>(images.size()), c.images);
        if (c.images == 0) {
            continue;
        }
        char* raw = nullptr;
        pdf_long length = 0;
        images[0]->GetStream()->GetCopy(&raw, &length);
        const std::string embedded(raw, static_cast<std::size_t>(length));
        podofo_free(raw);
        EXPECT_EQ(embedded, file_bytes(at(c.file)));
    }

    // Two pictures that are not JPEG files: encoded in memory, nothing left on disk.
    const auto files_under = [&](const std::string& folder) {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            n += e.is_regular_file() ? 1 : 0;
        }
        return n;
    };
    const int before = files_under(at("cache"));
    layer_->children.clear();
    add_image(pictures + "small.png", 20);
    add_image(pictures + "square100.png", 120);
    const PdfExporterTrace trace = export_page("png.pdf");
    EXPECT_EQ(trace.images(), 2) << trace.text;
    EXPECT_EQ(files_under(at("cache")), before);
    PdfMemDocument doc(at("png.pdf").c_str());
    const PdfObject* xobjects = doc.GetPage(0)->GetResources()->GetDictionary().GetKey("XObject");
    ASSERT_NE(xobjects, nullptr);
    EXPECT_EQ(xobjects->GetDictionary().GetKeys().size(), 2u);
}

TEST(PdfDocumentWriter, SeparationOfAnotherModelWritesNothing) {
    tarnix::test::TempFolder temp;
    struct Case {
        std::int32_t model;
        bool written;
    };
    const Case cases[] = {{3, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CQB_PdfDocumentWriter writer;
        ASSERT_TRUE(writer.Begin(fp(temp.at("sep.pdf")), 100, 100));
        CQB_PdfSeparationColor colour;
        colour.model = c.model;
        colour.name = "CutContour";
        writer.WriteSeparationColorSpace(colour);
        ASSERT_TRUE(writer.Finish()) << writer.GetFailureText();
        PdfMemDocument doc(temp.at("sep.pdf").c_str());
        EXPECT_EQ(doc.GetPage(0)->GetResources()->GetDictionary().HasKey("ColorSpace"), c.written);
    }
}

TEST(PdfDocumentWriter, NumbersAreShortDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 "},   {1.5, "1.5 "},          {-0.00001, "0 "}, {123.45678, "123.4568 "},
        {NAN, "0 "}, {1e300, "1000000000 "}, {-2, "-2 "}};
    for (const Case& c : cases) {
        CQB_PdfContent content;
        content.Number(c.value);
        EXPECT_EQ(content.text(), c.text) << c.value;
    }
}

TEST_F(PdfExport, FailedWriteKeepsTheOldFile) {
    for (int i = 0; i < 40; ++i) {
        rect(layer_, i, 0, i + 5, 5);
    }
    const std::string old_text = "%PDF-1.4 old";
    temp_.write("keep.pdf", old_text);
    CQB_VemoObjectExporterOptions options;
    const int code = tarnix::test::run_with_file_size_limit(600, [&] {
        CQB_VemoObjectExporterPdf exporter;
        return exporter.Export(document_.get(), page_.get(), fp(at("keep.pdf")), &options) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("keep.pdf"), old_text);
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp_.path())) {
        entries += e.path().filename().string().rfind("keep.pdf", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

// pdftoppm's rendering of the written page against our cairo drawing of the same objects.
TEST_F(PdfExport, PdftoppmRenderingMatchesOurDrawing) {
    rect(layer_, 20, 20, 120, 100);
    CQB_VemoObject* plain = rect(layer_, 150, 30, 260, 90);
    plain->stroke_type = kStrokeNone;
    plain->fill_color = rgb(0, 0.5, 0);
    CQB_VemoObject* outlined = rect(layer_, 40, 120, 240, 170);
    outlined->fill_type = kFillNone;
    outlined->stroke_color = rgb(0.2, 0.4, 0.6);
    CQB_VemoObject* shaded = rect(layer_, 150, 100, 270, 116);
    auto gradient = std::make_unique<CQB_VemoGradient>();
    gradient->SetAxis(150 / 96.0, 108 / 96.0, 270 / 96.0, 108 / 96.0);
    shaded->gradient = std::move(gradient);
    shaded->fill_type = kFillGradient;
    // A shaded outline is not stroked in the file.
    shaded->stroke_type = kStrokeNone;
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->source_path = fp(std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/square100.png");
    // One picture pixel per device pixel: the two renderers filter a scaled picture apart.
    image->image_matrix.m = {1, 0, 0, 0, 1, 0, 185, 88, 1};
    layer_->AdoptChild(std::move(image));
    const PdfExporterTrace trace = export_page("render.pdf");
    EXPECT_EQ(trace.images(), 1);
    EXPECT_EQ(trace.shades(), 1);
    ASSERT_EQ(std::system(("pdftoppm -r 96 '" + at("render.pdf") + "' > '" + at("render.ppm") +
                           "' 2>/dev/null")
                              .c_str()),
              0)
        << "pdftoppm is missing";
    const std::string ppm = file_bytes(at("render.ppm"));
    int width = 0, height = 0, maxval = 0;
    int header = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &header), 3);
    ASSERT_EQ(width, 288);
    ASSERT_EQ(height, 192);
    const unsigned char* theirs = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
    ASSERT_GE(ppm.size(), static_cast<std::size_t>(header + 1 + width * height * 3));

    CQB_DrawContext ours;
    ASSERT_TRUE(ours.CreateSurface(width, height, 1));
    cairo_set_source_rgb(ours.cr, 1, 1, 1);
    cairo_paint(ours.cr);
    // The canvas dims gradient fills; the page is drawn at full strength.
    const double kept_opacity = g_fill_opacity;
    g_fill_opacity = 1.0;
    for (const auto& child : layer_->children) {
        child->Draw(ours, DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN | DRAW_OUTPUT, nullptr, nullptr);
    }
    g_fill_opacity = kept_opacity;
    cairo_surface_flush(ours.surface);
    const unsigned char* data = cairo_image_surface_get_data(ours.surface);
    const int stride = cairo_image_surface_get_stride(ours.surface);
    int close = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* o = data + y * stride + x * 4;  // B G R A
            const unsigned char* t = theirs + (y * width + x) * 3;
            const bool near = std::abs(o[2] - t[0]) <= 2 && std::abs(o[1] - t[1]) <= 2 &&
                              std::abs(o[0] - t[2]) <= 2;
            close += near ? 1 : 0;
        }
    }
    EXPECT_GE(close, width * height * 99 / 100) << close << " of " << width * height;
}

}  // namespace
