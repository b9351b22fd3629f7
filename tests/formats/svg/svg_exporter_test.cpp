// The SVG exporter and the exporter base: page headers, the two modes, the object walk, marks,
// tiles, round trips through the SVG importer and failed writes.
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "formats/foreign/object_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "formats/svg/svg_importer.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_support.h"
#include "tests/formats/foreign/export_fakes.h"
#include "tests/support/limited_child.h"

namespace {

using tarnix::core::xml_attribute;
using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_next_element;
using tarnix::test::count_of;
using tarnix::test::FakeCutServices;

// A parsed SVG file with a few walks over it.
struct Parsed {
    CQB_XmlReader reader;
    xmlNode* root = nullptr;
    bool ok = false;

    explicit Parsed(const std::string& path) {
        CQB_WString w;
        w.SetUtf8(path.c_str());
        ok = reader.Load(CQB_FilePath(w.c_str()));
        root = ok ? reader.GetRootElement() : nullptr;
    }
    static std::string attr(xmlNode* e, const char* name) {
        std::string out;
        return xml_attribute(e, name, out) ? out : "<absent>";
    }
    std::string vemo_dpi() const {
        xmlChar* v = xmlGetNsProp(root, BAD_CAST "dpi", BAD_CAST qbsvgparser::kProgramNamespace);
        std::string out = v != nullptr ? reinterpret_cast<const char*>(v) : "<absent>";
        xmlFree(v);
        return out;
    }
    static void collect(xmlNode* e, const char* name, std::vector<xmlNode*>& out) {
        for (xmlNode* c = xml_first_element(e); c != nullptr; c = xml_next_element(c)) {
            if (std::string(xml_element_name(c)) == name) {
                out.push_back(c);
            }
            collect(c, name, out);
        }
    }
    std::vector<xmlNode*> all(const char* name) const {
        std::vector<xmlNode*> out;
        collect(root, name, out);
        return out;
    }
    std::vector<xmlNode*> children(xmlNode* e) const {
        std::vector<xmlNode*> out;
        for (xmlNode* c = xml_first_element(e); c != nullptr; c = xml_next_element(c)) {
            out.push_back(c);
        }
        return out;
    }
};

// The path commands a base walk hands out, as text.
struct Recorder : ExportPathSink {
    void MoveTo(double x, double y) override { text += "M" + pt(x, y); }
    void LineTo(double x, double y) override { text += "L" + pt(x, y); }
    void CurveTo(double, double, double, double, double x, double y) override {
        text += "C" + pt(x, y);
    }
    static std::string pt(double x, double y) {
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) +
               " ";
    }
    std::string text;
};

class SvgExport : public tarnix::test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetExportCutServices(&services_);
        document_ = std::make_unique<CQB_VemoDocument>();
        document_->mat_width = 8500;
        document_->mat_height = 11000;
        document_->orientation = CQB_VemoDocument::kHorizontal;
        page_ = std::make_unique<CQB_VemoPage>(document_.get());
    }
    void TearDown() override {
        page_.reset();
        document_.reset();
        SetExportCutServices(nullptr);
        DocumentTest::TearDown();
    }

    CQB_VemoObject* layer(const wchar_t* name) {
        auto l = std::make_unique<CQB_VemoObjectGroupFolder>();
        l->name.Set(name);
        CQB_VemoObject* raw = l.get();
        page_->GetRoot()->AdoptChild(std::move(l));
        return raw;
    }
    static CQB_VemoObject* rect(CQB_VemoObject* parent, double x1, double y1, double x2,
                                double y2, const wchar_t* name = L"r") {
        auto s = std::make_unique<CQB_VemoObjectShape>();
        s->path_list.AddRectangle(x1, y1, x2, y2);
        s->name.Set(name);
        s->RefreshGeometry(0);
        CQB_VemoObject* raw = s.get();
        parent->AdoptChild(std::move(s));
        return raw;
    }
    static CQB_VemoObject* group(CQB_VemoObject* parent) {
        auto g = std::make_unique<CQB_VemoObjectGroup>();
        g->name.Set(L"g");
        CQB_VemoObject* raw = g.get();
        parent->AdoptChild(std::move(g));
        return raw;
    }
    std::string at(const std::string& name) const { return temp_.at(name); }
    static CQB_FilePath fp(const std::string& path) {
        CQB_WString w;
        w.SetUtf8(path.c_str());
        return CQB_FilePath(w.c_str());
    }
    // Every written file is well formed for xmllint and renders with rsvg-convert.
    static void expect_outside_tools_accept(const std::string& path) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()), 0) << path;
        EXPECT_EQ(std::system(("rsvg-convert -o '" + path + ".png' '" + path + "'").c_str()), 0)
            << path;
        std::remove((path + ".png").c_str());
    }
    bool export_page(const std::string& name, CQB_VemoObjectExporterOptions& options) {
        CQB_VemoObjectExporterSvg exporter;
        const bool ok = exporter.Export(document_.get(), page_.get(), fp(at(name)), &options);
        if (ok) {
            expect_outside_tools_accept(at(name));
        }
        return ok;
    }
    std::unique_ptr<CQB_VemoObject> reimport(const std::string& name, std::uint32_t flags) {
        CQB_VemoObjectImporterSvg importer;
        return importer.ImportFile(fp(at(name)), flags);
    }

    // Four marks in the page's corners.
    FakeCutServices services_{{{10, 10}, {700, 10}, {10, 900}, {700, 900}}};
    std::unique_ptr<CQB_VemoDocument> document_;
    std::unique_ptr<CQB_VemoPage> page_;
};

TEST_F(SvgExport, NullPageWritesNothing) {
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterSvg exporter;
    EXPECT_FALSE(exporter.Export(document_.get(), nullptr, fp(at("none.svg")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_FALSE(temp_.exists("none.svg"));
    EXPECT_FALSE(exporter.ExportTiles(document_.get(), nullptr, fp(at("none.svg")), &options));
    EXPECT_FALSE(exporter.ExportObjects(document_.get(), page_.get(), nullptr,
                                        fp(at("none.svg")), &options));
    EXPECT_FALSE(temp_.exists("none.svg"));
    CQB_VemoObjectExporter base;
    EXPECT_FALSE(base.Export(document_.get(), page_.get(), fp(at("none.svg")), &options));
    EXPECT_FALSE(temp_.exists("none.svg"));
}

TEST_F(SvgExport, PageHeaderFollowsSizeOrientationUnitAndMode) {
    struct Case {
        const char* what;
        std::int32_t orientation;
        std::int32_t unit;
        double dpi;
        bool compatible;
        const char* x;
        const char* width;
        const char* height;
        const char* view_box;
        const char* dpi_text;
        double out_width, out_height;
    };
    const Case cases[] = {
        {"portrait pixels", 0, 0, 72, false, "0px", "612px", "792px", "0 0 612 792", "72", 8.5, 11},
        {"landscape pixels", 1, 0, 72, false, "0px", "792px", "612px", "0 0 792 612", "72", 11,
         8.5},
        {"inches", 0, 1, 72, false, "0in", "8.5in", "11in", "0 0 8.5 11", "72", 8.5, 11},
        {"millimetres", 0, 3, 72, false, "0mm", "215.9mm", "279.4mm", "0 0 215.9 279.4", "72",
         8.5, 11},
        {"90 dpi", 0, 0, 90, false, "0px", "765px", "990px", "0 0 765 990", "90", 8.5, 11},
        {"compatible", 0, 0, 90, true, "<absent>", "<absent>", "<absent>", "0 0 612 792", "72",
         8.5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document_->orientation = c.orientation;
        CQB_VemoObjectExporterOptions options;
        options.output_unit = c.unit;
        options.dpi = c.dpi;
        options.design_space_compatible = c.compatible ? 1 : 0;
        ASSERT_TRUE(export_page("page.svg", options));
        Parsed svg(at("page.svg"));
        ASSERT_TRUE(svg.ok);
        EXPECT_EQ(svg.vemo_dpi(), c.dpi_text);
        EXPECT_EQ(Parsed::attr(svg.root, "x"), c.x);
        EXPECT_EQ(Parsed::attr(svg.root, "y"), c.x);
        // Millimetres come out of a division: compared as numbers.
        const auto number = [](const std::string& text) { return std::atof(text.c_str()); };
        if (std::string(c.width) != "<absent>") {
            EXPECT_NEAR(number(Parsed::attr(svg.root, "width")), number(c.width), 1e-9);
            EXPECT_NEAR(number(Parsed::attr(svg.root, "height")), number(c.height), 1e-9);
            const std::string unit = std::string(c.width).substr(std::string(c.width).size() - 2);
            EXPECT_EQ(Parsed::attr(svg.root, "width").substr(
                          Parsed::attr(svg.root, "width").size() - 2),
                      unit);
        } else {
            EXPECT_EQ(Parsed::attr(svg.root, "width"), "<absent>");
            EXPECT_EQ(Parsed::attr(svg.root, "height"), "<absent>");
        }
        double vb[4] = {};
        double expected[4] = {};
        ASSERT_EQ(std::sscanf(Parsed::attr(svg.root, "viewBox").c_str(), "%lf %lf %lf %lf", &vb[0],
                              &vb[1], &vb[2], &vb[3]),
                  4);
        ASSERT_EQ(std::sscanf(c.view_box, "%lf %lf %lf %lf", &expected[0], &expected[1],
                              &expected[2], &expected[3]),
                  4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(vb[i], expected[i], 1e-9);
        }
        EXPECT_DOUBLE_EQ(options.width, c.out_width);
        EXPECT_DOUBLE_EQ(options.height, c.out_height);
    }
    EXPECT_EQ(CQB_VemoObjectExporterOptions::ForSvgDpiSetting(1).dpi, 90);
    EXPECT_EQ(CQB_VemoObjectExporterOptions::ForSvgDpiSetting(0).dpi, 72);
}

TEST_F(SvgExport, LandscapeExchangesTheCutAreaRangesForTheProcessor) {
    document_->cut_left = 0.25;
    document_->cut_right = 8.0;
    document_->cut_top = 0.5;
    document_->cut_bottom = 10.5;
    struct Case {
        std::int32_t orientation;
        double left, right, top, bottom;
    };
    const Case cases[] = {{0, 0.25, 8.0, 0.5, 10.5}, {1, 0.5, 10.5, 0.25, 8.0}};
    struct Preparer : CQB_VemoObjectExporter {
        using CQB_VemoObjectExporter::PrepareObjects;
    };
    CQB_VemoObject* l = layer(L"L");
    CQB_VemoObject* shown = rect(l, 0, 0, 10, 10);
    rect(l, 20, 0, 30, 10)->SetVisible(false);
    for (const Case& c : cases) {
        document_->orientation = c.orientation;
        const ExportCropRecord crop = CQB_VemoObjectExporter::MakeCropRecord(*document_);
        EXPECT_EQ(crop.left, c.left);
        EXPECT_EQ(crop.right, c.right);
        EXPECT_EQ(crop.top, c.top);
        EXPECT_EQ(crop.bottom, c.bottom);
        EXPECT_EQ(crop.tolerance, 0.1);
        EXPECT_TRUE(crop.simplify && crop.weld && crop.crop && crop.dash);
        Preparer preparer;
        auto run = preparer.PrepareObjects(*document_, *page_);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(services_.last_crop.left, c.left);
        EXPECT_EQ(services_.last_crop.top, c.top);
        EXPECT_EQ(run->Outputs(), std::vector<CQB_VemoObject*>{shown});
    }
    SetExportCutServices(nullptr);
    Preparer preparer;
    EXPECT_EQ(preparer.PrepareObjects(*document_, *page_), nullptr);
    EXPECT_FALSE(preparer.GetFailureText().empty());
}

TEST_F(SvgExport, BaseWalkOfSubPaths) {
    // Nodes as (x, y, control); closed or not.
    struct Node {
        double x, y;
        bool control;
    };
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        bool closed;
        std::string walked;
    };
    const Case cases[] = {
        {"closed, ending on its first node", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, true,
         "M0,0 L10,0 L10,10 L0,0 "},
        {"closed, ending elsewhere", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true,
         "M0,0 L10,0 L10,10 L0,0 "},
        {"open", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, "M0,0 L10,0 L10,10 "},
        {"leading controls skipped", {{5, 5, 1}, {0, 0, 0}, {3, 0, 1}, {6, 0, 1}, {9, 0, 0}},
         false, "M0,0 C9,0 "},
        {"a control with one node after it ends the walk",
         {{0, 0, 0}, {10, 0, 0}, {12, 0, 1}, {14, 0, 0}}, false, "M0,0 L10,0 "},
        {"only controls", {{1, 1, 1}, {2, 2, 1}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_VemoObjectShape shape;
        auto sub = std::make_unique<CQB_VemoSubPath>();
        for (const Node& n : c.nodes) {
            sub->nodes.push_back(
                tarnix::geometry::make_node(n.x, n.y, n.control ? kNodeControl : kNodePoint));
        }
        tarnix::geometry::relink(sub->nodes);
        sub->closed = c.closed ? 1 : 0;
        shape.path_list.AddSubPath(std::move(sub));
        Recorder recorder;
        CQB_VemoObjectExporter::WalkObjectOutline(&shape, 1.0, recorder);
        EXPECT_EQ(recorder.text, c.walked);
    }
}

TEST_F(SvgExport, BlackoutLeavesOutInnerSubPaths) {
    struct Case {
        std::uint32_t style;
        int moves;
    };
    const Case cases[] = {{kStyleNormal, 2}, {kStyleBlackout, 1}, {kStyleShadowBlackout, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        page_ = std::make_unique<CQB_VemoPage>(document_.get());
        CQB_VemoObject* glyph = rect(layer(L"L"), 0, 0, 100, 100);
        glyph->path_list.AddRectangle(25, 25, 75, 75);
        glyph->path_list.ClassifyNesting();
        ASSERT_EQ(glyph->path_list.subPaths[1]->nestingState, kNestingInner);
        glyph->style = c.style;
        Recorder recorder;
        CQB_VemoObjectExporter::WalkObjectOutline(glyph, 1.0, recorder);
        EXPECT_EQ(count_of(recorder.text, "M"), c.moves);
        CQB_VemoObjectExporterOptions options;
        ASSERT_TRUE(export_page("b.svg", options));
        Parsed svg(at("b.svg"));
        const auto paths = svg.all("path");
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(count_of(Parsed::attr(paths[0], "d"), "M"), c.moves);
        EXPECT_EQ(count_of(Parsed::attr(paths[0], "d"), "z"), c.moves);
    }
}

TEST_F(SvgExport, OpenSubPathsGetNoClose) {
    CQB_VemoObject* l = layer(L"L");
    CQB_VemoObject* line = rect(l, 0, 0, 10, 10);
    line->path_list.subPaths[0]->closed = 0;
    CQB_VemoObjectExporterOptions options;
    ASSERT_TRUE(export_page("o.svg", options));
    Parsed svg(at("o.svg"));
    const auto paths = svg.all("path");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(count_of(Parsed::attr(paths[0], "d"), "z"), 0);
}

TEST_F(SvgExport, CompatibleModeAgainstNormalMode) {
    CQB_VemoObject* l = layer(L"Layer");
    CQB_VemoObject* stroked = rect(l, 0, 0, 96, 96, L"stroked");
    stroked->stroke_type = kStrokeColor;
    stroked->stroke_width = 4;
    stroked->fill_type = kFillNone;
    CQB_VemoLineStyle dash;
    dash.count = 2;
    dash.lengths[0] = 8;
    dash.lengths[1] = 4;
    CQB_VemoObject* dashed = rect(l, 200, 0, 296, 96, L"dashed");
    dashed->dash_style = &dash;
    l->AdoptChild(std::make_unique<CQB_VemoObjectImage>());
    struct Case {
        bool compatible;
        bool ids;
        bool images;
        bool stroke_width;
        bool dash_array;
        const char* unfilled;
    };
    const Case cases[] = {{false, true, true, true, true, "fill:none;"},
                          {true, false, false, false, false, "fill:#FFFFFF;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compatible);
        CQB_VemoObjectExporterOptions options;
        options.dpi = 96;
        options.design_space_compatible = c.compatible ? 1 : 0;
        ASSERT_TRUE(export_page("c.svg", options));
        EXPECT_EQ(options.dpi, c.compatible ? 72 : 96);
        Parsed svg(at("c.svg"));
        const auto paths = svg.all("path");
        const auto groups = svg.all("g");
        ASSERT_EQ(paths.size(), 2u);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(Parsed::attr(groups[0], "id") != "<absent>", c.ids);
        EXPECT_EQ(Parsed::attr(paths[0], "id") != "<absent>", c.ids);
        EXPECT_EQ(svg.all("image").size(), c.images ? 1u : 0u);
        const std::string style = Parsed::attr(paths[0], "style");
        EXPECT_EQ(style.find("stroke-width") != std::string::npos, c.stroke_width);
        EXPECT_NE(style.find(c.unfilled), std::string::npos) << style;
        const std::string dashed_style = Parsed::attr(paths[1], "style");
        EXPECT_EQ(dashed_style.find("stroke-dasharray") != std::string::npos, c.dash_array);
        // Expanded dashes are pieces of the outline: many moves.
        EXPECT_EQ(count_of(Parsed::attr(paths[1], "d"), "M") > 1, !c.dash_array);
    }
}

TEST_F(SvgExport, DashedFilledRectangleIsNotFilled) {
    CQB_VemoLineStyle dash;
    dash.count = 2;
    dash.lengths[0] = 8;
    dash.lengths[1] = 4;
    CQB_VemoObject* r = rect(layer(L"L"), 0, 0, 96, 96);
    r->fill_type = kFillColor;
    r->dash_style = &dash;
    CQB_VemoObjectExporterOptions options;  // 72 dpi: 0.75 output units per internal unit
    ASSERT_TRUE(export_page("d.svg", options));
    Parsed svg(at("d.svg"));
    const auto paths = svg.all("path");
    ASSERT_EQ(paths.size(), 1u);
    const std::string style = Parsed::attr(paths[0], "style");
    EXPECT_NE(style.find("fill:none;"), std::string::npos) << style;
    EXPECT_NE(style.find("stroke-dasharray:6,3;"), std::string::npos) << style;
}

TEST_F(SvgExport, GradientFills) {
    CQB_VemoObject* r = rect(layer(L"L"), 0, 0, 96, 96);
    r->fill_type = kFillGradient;
    r->gradient = std::make_unique<CQB_VemoGradient>();
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    CQB_Color blue;
    blue.SetRgb(0, 0, 1);
    r->gradient->SetStop(0, red, 1);
    r->gradient->SetStop(1, blue, 0.5f);
    r->gradient->FitToBounds(0, 0, 96, 96);
    struct Case {
        bool compatible;
        const char* fill;
    };
    for (const Case c : {Case{false, "fill:url(#grad1);"}, Case{true, "fill:#FF0000;"}}) {
        SCOPED_TRACE(c.compatible);
        CQB_VemoObjectExporterOptions options;  // 72 dpi
        options.design_space_compatible = c.compatible ? 1 : 0;
        ASSERT_TRUE(export_page("grad.svg", options));
        Parsed svg(at("grad.svg"));
        const auto paths = svg.all("path");
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_NE(Parsed::attr(paths[0], "style").find(c.fill), std::string::npos);
        const auto gradients = svg.all("linearGradient");
        ASSERT_EQ(gradients.size(), c.compatible ? 0u : 1u);
        if (!c.compatible) {
            // The definition stands before the layer that uses it; the axis in output units.
            EXPECT_EQ(svg.children(svg.root).front(), gradients[0]);
            EXPECT_EQ(Parsed::attr(gradients[0], "x1"), "0");
            EXPECT_EQ(Parsed::attr(gradients[0], "y1"), "36");
            EXPECT_EQ(Parsed::attr(gradients[0], "x2"), "72");
            EXPECT_EQ(svg.children(gradients[0]).size(), 2u);
        }
    }
}

TEST_F(SvgExport, HiddenAndUnselectedObjects) {
    CQB_VemoObject* l = layer(L"L");
    CQB_VemoObject* hidden = group(l);
    rect(hidden, 0, 0, 10, 10, L"in_hidden");
    hidden->SetVisible(false);
    CQB_VemoObject* chosen = rect(l, 20, 0, 30, 10, L"chosen");
    rect(l, 40, 0, 50, 10, L"other");
    chosen->SetSelected(true, false);
    struct Case {
        bool selection_only;
        std::vector<std::string> ids;
    };
    const Case cases[] = {{false, {"chosen", "other"}}, {true, {"chosen"}}};
    for (const Case& c : cases) {
        CQB_VemoObjectExporterOptions options;
        options.selection_only = c.selection_only ? 1 : 0;
        options.registration_marks = 1;
        ASSERT_TRUE(export_page("h.svg", options));
        Parsed svg(at("h.svg"));
        std::vector<std::string> ids;
        for (xmlNode* p : svg.all("path")) {
            if (Parsed::attr(p->parent, "data-name") != "Reg Marks") {
                ids.push_back(Parsed::attr(p, "id"));
            }
        }
        EXPECT_EQ(ids, c.ids);
        // The marks are single objects, written whatever their selection.
        const auto top = svg.children(svg.root);
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(Parsed::attr(top.back(), "data-name"), "Reg Marks");
        EXPECT_EQ(Parsed::attr(top.back(), "id"), "Reg_Marks");
        EXPECT_EQ(svg.children(top.back()).size(), 4u);
    }
}

TEST_F(SvgExport, RegistrationMarksComeAfterAllLayers) {
    rect(layer(L"A"), 0, 0, 10, 10);
    rect(layer(L"B"), 0, 0, 10, 10);
    CQB_VemoObjectExporterOptions options;
    ASSERT_TRUE(export_page("m.svg", options));
    EXPECT_EQ(Parsed(at("m.svg")).children(Parsed(at("m.svg")).root).size(), 2u);
    options.registration_marks = 1;
    ASSERT_TRUE(export_page("m.svg", options));
    Parsed svg(at("m.svg"));
    const auto top = svg.children(svg.root);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(Parsed::attr(top[0], "id"), "A");
    EXPECT_EQ(Parsed::attr(top[1], "id"), "B");
    EXPECT_EQ(Parsed::attr(top[2], "data-name"), "Reg Marks");
    // No active layout: no group.
    services_.with_marks = false;
    ASSERT_TRUE(export_page("m.svg", options));
    EXPECT_EQ(Parsed(at("m.svg")).children(Parsed(at("m.svg")).root).size(), 2u);
}

TEST_F(SvgExport, ClipGroups) {
    struct Case {
        bool compatible;  // the compatible mode writes no clipping
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.compatible);
        page_ = std::make_unique<CQB_VemoPage>(document_.get());
        CQB_VemoObject* clipped = group(layer(L"L"));
        rect(clipped, 0, 0, 50, 50, L"a");
        rect(clipped, 10, 10, 60, 60, L"b");
        rect(clipped, 5, 5, 40, 40, L"outline");
        clipped->clip = 1;
        CQB_VemoObjectExporterOptions options;
        options.design_space_compatible = c.compatible ? 1 : 0;
        ASSERT_TRUE(export_page("clip.svg", options));
        Parsed svg(at("clip.svg"));
        const auto layer_node = svg.children(svg.root).at(0);
        const auto outer = svg.children(layer_node).at(0);
        const auto parts = svg.children(outer);
        if (!c.compatible) {
            ASSERT_EQ(parts.size(), 2u);
            EXPECT_STREQ(xml_element_name(parts[0]), "defs");
            const auto clip_paths = svg.all("clipPath");
            ASSERT_EQ(clip_paths.size(), 1u);
            EXPECT_EQ(Parsed::attr(svg.children(clip_paths[0]).at(0), "id"), "outline");
            EXPECT_STREQ(xml_element_name(parts[1]), "g");
            EXPECT_EQ(Parsed::attr(parts[1], "clip-path"),
                      "url(#" + Parsed::attr(clip_paths[0], "id") + ")");
            EXPECT_EQ(svg.children(parts[1]).size(), 2u);
        } else {
            EXPECT_EQ(svg.all("clipPath").size(), 0u);
            EXPECT_EQ(svg.all("defs").size(), 0u);
            EXPECT_EQ(parts.size(), 2u);
        }
    }
}

TEST_F(SvgExport, ObjectListsAndTheirBounds) {
    CQB_VemoObject* l = layer(L"L");
    CQB_VemoObject* a = rect(l, 96, 96, 192, 192, L"a");
    rect(l, 0, 0, 10, 10, L"b");
    CQB_VemoObject* c = rect(l, 288, 0, 384, 48, L"c");
    const std::vector<CQB_VemoObject*> list{a, c};
    double box[4];
    ASSERT_TRUE(CQB_VemoObjectExporterSvg::GetObjectListBounds(list, box));
    EXPECT_DOUBLE_EQ(box[0], 1);
    EXPECT_DOUBLE_EQ(box[1], 0);
    EXPECT_DOUBLE_EQ(box[2], 4);
    EXPECT_DOUBLE_EQ(box[3], 2);
    EXPECT_FALSE(CQB_VemoObjectExporterSvg::GetObjectListBounds({}, box));
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterSvg exporter;
    ASSERT_TRUE(
        exporter.ExportObjects(document_.get(), page_.get(), &list, fp(at("list.svg")), &options));
    expect_outside_tools_accept(at("list.svg"));
    Parsed svg(at("list.svg"));
    const auto paths = svg.all("path");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(Parsed::attr(paths[0], "id"), "a");
    EXPECT_EQ(Parsed::attr(paths[1], "id"), "c");
    // The compatible mode writes only x and y; the view box keeps the size.
    options.design_space_compatible = 1;
    ASSERT_TRUE(
        exporter.ExportObjects(document_.get(), page_.get(), &list, fp(at("list.svg")), &options));
    Parsed compat(at("list.svg"));
    EXPECT_EQ(Parsed::attr(compat.root, "x"), "0px");
    EXPECT_EQ(Parsed::attr(compat.root, "width"), "<absent>");
    EXPECT_EQ(Parsed::attr(compat.root, "viewBox"), "0 0 612 792");
}

// A grid of tiles over the page; `cols` by `rows` of equal size.
struct TileGrid {
    CQB_VemoTilingSettings settings;
    std::vector<CQB_VemoTilingData_Tile*> tiles;
    TileGrid(int cols, int rows, double width, double height) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                tiles.push_back(settings.AddTile(static_cast<int>(width * c / cols),
                                                 static_cast<int>(height * r / rows),
                                                 static_cast<int>(width * (c + 1) / cols),
                                                 static_cast<int>(height * (r + 1) / rows)));
            }
        }
    }
};

TEST_F(SvgExport, TilesGoToNumberedFiles) {
    CQB_VemoObject* l = layer(L"L");
    rect(l, 300, 100, 400, 200, L"only_in_second");
    rect(l, 10, 10, 100, 100, L"only_in_first");
    TileGrid grid(3, 1, 816, 1056);
    CQB_VemoObjectExporterOptions options;
    options.tiled = 1;
    options.tiles = &grid.tiles;
    ASSERT_TRUE(export_page("cuts.svg", options));
    const char* names[] = {"cuts.svg", "cuts.svg_T02.svg", "cuts.svg_T03.svg"};
    const int paths[] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(temp_.exists(names[i]));
        expect_outside_tools_accept(at(names[i]));
        EXPECT_EQ(Parsed(at(names[i])).all("path").size(), static_cast<std::size_t>(paths[i]));
    }
    // A single tile is one file at the path, the whole page.
    TileGrid one(1, 1, 816, 1056);
    options.tiles = &one.tiles;
    ASSERT_TRUE(export_page("single.svg", options));
    EXPECT_FALSE(temp_.exists("single.svg_T02.svg"));
    EXPECT_EQ(Parsed(at("single.svg")).all("path").size(), 2u);
}

TEST_F(SvgExport, AFailedTileFailsTheRunAndKeepsTheOthers) {
    rect(layer(L"L"), 10, 10, 100, 100);
    TileGrid grid(3, 1, 816, 1056);
    CQB_VemoObjectExporterOptions options;
    options.tiled = 1;
    options.tiles = &grid.tiles;
    // A folder in the second tile's place: its file cannot replace it.
    temp_.mkdir("cuts.svg_T02.svg");
    CQB_VemoObjectExporterSvg exporter;
    EXPECT_FALSE(exporter.Export(document_.get(), page_.get(), fp(at("cuts.svg")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_TRUE(temp_.exists("cuts.svg"));
    EXPECT_TRUE(temp_.exists("cuts.svg_T03.svg"));
    EXPECT_FALSE(exporter.ExportTile(3, document_.get(), page_.get(), fp(at("x.svg")), &options));
    EXPECT_FALSE(exporter.ExportTile(-1, document_.get(), page_.get(), fp(at("x.svg")), &options));
}

TEST_F(SvgExport, LandscapeTilesSitAtTheirGridPlaces) {
    document_->orientation = CQB_VemoDocument::kVertical;  // the page is 11 by 8.5 inches
    CQB_VemoObject* l = layer(L"L");
    struct Shape {
        double x1, y1, x2, y2;
    };
    const Shape shapes[] = {{100, 100, 300, 300}, {600, 200, 900, 700}, {400, 400, 700, 500}};
    for (const Shape& s : shapes) {
        rect(l, s.x1, s.y1, s.x2, s.y2);
    }
    TileGrid grid(2, 1, 1056, 816);
    CQB_VemoObjectExporterOptions options;
    options.tiled = 1;
    options.tiles = &grid.tiles;
    options.output_unit = 1;
    ASSERT_TRUE(export_page("land.svg", options));
    const char* names[] = {"land.svg", "land.svg_T02.svg"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const CQB_VemoTilingData_Tile& t = *grid.tiles[static_cast<std::size_t>(i)];
        Parsed svg(at(names[i]));
        EXPECT_EQ(Parsed::attr(svg.root, "width"), "5.5in");
        EXPECT_EQ(Parsed::attr(svg.root, "height"), "8.5in");
        auto back = reimport(names[i], CQB_VemoObjectImporterSvg::kKeepPosition);
        ASSERT_NE(back, nullptr);
        std::vector<tarnix::geometry::Box> got;
        std::function<void(CQB_VemoObject*)> walk = [&](CQB_VemoObject* o) {
            if (o->children.empty()) {
                got.push_back(o->GetBounds());
            }
            for (auto& child : o->children) {
                walk(child.get());
            }
        };
        walk(back.get());
        std::vector<Shape> expected;
        for (const Shape& s : shapes) {
            const Shape clipped{std::max<double>(s.x1, t.l), std::max<double>(s.y1, t.t),
                                std::min<double>(s.x2, t.r), std::min<double>(s.y2, t.b)};
            if (clipped.x1 < clipped.x2 && clipped.y1 < clipped.y2) {
                expected.push_back(clipped);
            }
        }
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            // Within 1e-3 inch, moved back by the tile's corner.
            EXPECT_NEAR(got[k].x1 + t.l, expected[k].x1, 0.096);
            EXPECT_NEAR(got[k].y1 + t.t, expected[k].y1, 0.096);
            EXPECT_NEAR(got[k].x2 + t.l, expected[k].x2, 0.096);
            EXPECT_NEAR(got[k].y2 + t.t, expected[k].y2, 0.096);
        }
    }
}

TEST_F(SvgExport, OutlinesAndLayerNamesSurviveARoundTrip) {
    CQB_VemoObject* l = layer(L"a\"b<c&d");
    rect(l, 96, 48, 192, 240);
    auto ellipse = std::make_unique<CQB_VemoObjectShape>();
    ellipse->path_list.AddEllipse(tarnix::geometry::Box{300, 100, 500, 250});
    ellipse->RefreshGeometry(0);
    l->AdoptChild(std::move(ellipse));
    struct Case {
        double dpi;
        std::int32_t unit;
    };
    for (const Case c : {Case{72, 0}, Case{90, 0}, Case{96, 0}, Case{72, 3}}) {
        SCOPED_TRACE(c.dpi);
        CQB_VemoObjectExporterOptions options;
        options.dpi = c.dpi;
        options.output_unit = c.unit;
        ASSERT_TRUE(export_page("round.svg", options));
        // No flags: the file's own resolution sets the size.
        auto back = reimport("round.svg", CQB_VemoObjectImporterSvg::kKeepPosition);
        ASSERT_NE(back, nullptr);
        std::vector<CQB_VemoObject*> leaves;
        std::vector<CQB_VemoObject*> groups;
        std::function<void(CQB_VemoObject*)> walk = [&](CQB_VemoObject* o) {
            (o->children.empty() ? leaves : groups).push_back(o);
            for (auto& child : o->children) {
                walk(child.get());
            }
        };
        walk(back.get());
        bool named = false;
        for (CQB_VemoObject* g : groups) {
            named = named || g->name.ToStdWString() == L"a\"b<c&d";
        }
        EXPECT_TRUE(named);
        ASSERT_EQ(leaves.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& want = l->children[k]->GetBounds();
            const auto& have = leaves[k]->GetBounds();
            EXPECT_NEAR(have.x1, want.x1, 0.096);
            EXPECT_NEAR(have.y1, want.y1, 0.096);
            EXPECT_NEAR(have.x2, want.x2, 0.096);
            EXPECT_NEAR(have.y2, want.y2, 0.096);
        }
    }
}

TEST_F(SvgExport, AFailedReplacementKeepsTheOldFile) {
    rect(layer(L"L"), 0, 0, 10, 10);
    const std::string old_text = "<svg>old</svg>";
    temp_.write("keep.svg", old_text);
    // An immutable file cannot be renamed over, not even by root.
    const int fd = ::open(at("keep.svg").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
    int locked = flags | FS_IMMUTABLE_FL;
    ASSERT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &locked), 0) << "the file system refuses the flag";
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterSvg exporter;
    const bool written = exporter.Export(document_.get(), page_.get(), fp(at("keep.svg")), &options);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_FALSE(written);
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_EQ(temp_.read("keep.svg"), old_text);

    // A write failing half way (a full disk) also keeps it.
    const int code = tarnix::test::run_with_file_size_limit(300, [&] {
        for (int i = 0; i < 50; ++i) {
            rect(page_->GetRoot()->GetChild(0), i, 0, i + 5, 5);
        }
        CQB_VemoObjectExporterSvg child;
        return child.Export(document_.get(), page_.get(), fp(at("keep.svg")), &options) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("keep.svg"), old_text);
}

}  // namespace
