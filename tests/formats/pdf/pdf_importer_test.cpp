// Importing one PDF page as design objects: shapes, strokes, clip and mask groups, gradient
// rectangles, images, page rotation, tidying and the files that cannot be imported.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_importer.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "operations/convert_to_path.h"
#include "tests/formats/object_names.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/formats/pdf/pdf_test_objects.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using formats_test::name_of;
using pdf_test::file_path;

using tarnix::test::PdfObjectBuilder;
using tarnix::test::TempFolder;

constexpr double kUnits = 96.0 / 72.0;
// Two one-point squares at the page's corners: the imported group then spans the page, so a
// point (x, y) of the page lands at (x, 792 - y) × 96 / 72.
const std::string kCorners = "0 g 0 0 1 1 re f 611 791 1 1 re f ";

// One page of `content` with `resources` (PDF syntax; objects made with `objects` may be named
// by their references), written to `path`.
void write_page(PdfObjectBuilder& objects, const std::string& path, const std::string& content,
                const std::string& resources = "<< >>", int rotate = 0) {
    PoDoFo::PdfPage* page = objects.doc.CreatePage(PoDoFo::PdfRect(0, 0, 612, 792));
    page->GetContents()->GetStream()->Set(content.data(),
                                          static_cast<PoDoFo::pdf_long>(content.size()));
    auto& dict = page->GetObject()->GetDictionary();
    dict.AddKey(PoDoFo::PdfName("Resources"), PdfObjectBuilder::Parse(resources));
    if (rotate != 0) {
        dict.AddKey(PoDoFo::PdfName("Rotate"),
                    PoDoFo::PdfVariant(static_cast<PoDoFo::pdf_int64>(rotate)));
    }
    objects.doc.Write(path.c_str());
}

struct PdfImporterImported {
    std::unique_ptr<CQB_VemoObject> group;
    std::vector<std::string> report;
    CQB_VemoObjectImporterPdf::Failure failure = CQB_VemoObjectImporterPdf::kFailureNone;
};

PdfImporterImported import_content(
    const std::string& content, std::uint32_t flags = 0,
    const std::function<std::string(PdfObjectBuilder&)>& resources = {}, int rotate = 0,
    std::int64_t placed_runs = CQB_PdfImportContext::kMaxPlacedRuns) {
    TempFolder temp;
    PdfObjectBuilder objects;
    const std::string res = resources ? resources(objects) : std::string("<< >>");
    write_page(objects, temp.at("page.pdf"), content, res, rotate);
    CQB_VemoObjectImporterPdf importer;
    importer.SetWorkBudget(CQB_PdfImportContext::kMaxPageOperators, placed_runs);
    PdfImporterImported out;
    out.group = importer.ImportPage(file_path(temp.at("page.pdf")), 0, flags);
    out.report = importer.GetReport();
    out.failure = importer.GetFailure();
    return out;
}

// The anchors of every sub-path, in page points (through the corners' mapping).
std::vector<std::vector<std::pair<double, double>>> page_points(const CQB_VemoObject& shape) {
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const auto& s : shape.path_list.subPaths) {
        out.emplace_back();
        for (const auto& n : s->nodes) {
            if (!n->IsControl()) {
                out.back().emplace_back(n->x / kUnits, 792 - n->y / kUnits);
            }
        }
    }
    return out;
}

std::uint32_t clip_of(const CQB_VemoObject& o) {
    std::uint32_t mode = 0;
    const_cast<CQB_VemoObject&>(o).GetClipMode(&mode);
    return mode;
}

TEST(PdfImporter, AClosedStrokedPathBecomesOneShape) {
    const PdfImporterImported r = import_content("0 0 m 100 0 l 100 100 l h S");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 1u);
    const CQB_VemoObject& shape = *r.group->children[0];
    ASSERT_EQ(shape.path_list.subPaths.size(), 1u);
    EXPECT_TRUE(shape.path_list.subPaths[0]->closed);
    std::uint32_t stroke = 9, fill = 9;
    shape.GetStrokeType(&stroke);
    shape.GetFillType(&fill);
    EXPECT_EQ(stroke, kStrokeColor);
    EXPECT_EQ(fill, kFillNone);
    CQB_Color colour;
    shape.GetStrokeColor(&colour);
    EXPECT_EQ(colour.ToColorRef(), 0u);
    double width = 0;
    shape.GetStrokeWidth(&width);
    EXPECT_DOUBLE_EQ(width, 1.0);
    // 100 points wide, at the origin.
    EXPECT_NEAR(r.group->GetBounds().x1, 0, 1e-9);
    EXPECT_NEAR(r.group->GetBounds().x2, 100 * kUnits, 1e-9);
    EXPECT_EQ(name_of(*r.group), "page.pdf");
}

TEST(PdfImporter, RectanglesFollowEveryMatrix) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::pair<double, double>> corners;
    };
    const double s = 0.7071;
    const std::vector<Case> cases = {
        {"plain", "10 20 100 50 re f", {{10, 20}, {110, 20}, {110, 70}, {10, 70}}},
        {"turned by 45 degrees",
         "q 0.7071 0.7071 -0.7071 0.7071 300 300 cm 0 0 100 50 re f Q",
         {{300, 300},
          {300 + 100 * s, 300 + 100 * s},
          {300 + 100 * s - 50 * s, 300 + 100 * s + 50 * s},
          {300 - 50 * s, 300 + 50 * s}}},
        {"skewed",
         "q 1 0 0.5 1 100 100 cm 0 0 10 10 re f Q",
         {{100, 100}, {110, 100}, {115, 110}, {105, 110}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfImporterImported r = import_content(kCorners + c.content);
        ASSERT_TRUE(r.group);
        ASSERT_EQ(r.group->children.size(), 3u);
        const auto points = page_points(*r.group->children[2]);
        ASSERT_EQ(points.size(), 1u);
        ASSERT_GE(points[0].size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(points[0][i].first, c.corners[i].first, 1e-6) << i;
            EXPECT_NEAR(points[0][i].second, c.corners[i].second, 1e-6) << i;
        }
    }
}

TEST(PdfImporter, StrokeWidthsAndDashesDoNotDependOnPlace) {
    struct Case {
        const char* what;
        std::string content;
        double width;
        std::vector<double> dash;
    };
    // Without a w operator the width stays the draw state's first 1. Each line lies on the page:
    // what lies wholly off it is left out.
    const std::vector<Case> cases = {
        {"at 10,10", "2 0 0 2 0 0 cm 2 w 10 10 m 20 10 l S", 4 * kUnits, {}},
        {"at 250,350", "2 0 0 2 0 0 cm 2 w 250 350 m 260 350 l S", 4 * kUnits, {}},
        {"moved", "2 0 0 2 500 700 cm 2 w 10 10 m 20 10 l S", 4 * kUnits, {}},
        {"width 0", "0 w 10 10 m 20 10 l S", 0.5 * kUnits, {}},
        {"dash under a scale", "3 0 0 3 400 400 cm [2 3] 0 d 10 10 m 20 10 l S", 1, {6, 9}},
        {"odd dash doubled", "[4] 0 d 10 10 m 20 10 l S", 1, {4, 4}},
        {"twelve lengths keep ten",
         "[1 2 3 4 5 6 7 8 9 10 11 12] 0 d 10 10 m 20 10 l S",
         1,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfImporterImported r = import_content(c.content);
        ASSERT_TRUE(r.group);
        ASSERT_EQ(r.group->children.size(), 1u);
        const CQB_VemoObject& shape = *r.group->children[0];
        double width = 0;
        shape.GetStrokeWidth(&width);
        EXPECT_NEAR(width, c.width, 1e-9);
        const CQB_VemoLineStyle* dash = shape.GetDashStyle();
        if (c.dash.empty()) {
            EXPECT_EQ(dash, nullptr);
            continue;
        }
        ASSERT_NE(dash, nullptr);
        ASSERT_EQ(dash->count, static_cast<std::int32_t>(c.dash.size()));
        for (std::size_t i = 0; i < c.dash.size(); ++i) {
            EXPECT_DOUBLE_EQ(dash->lengths[i], c.dash[i]) << i;
        }
    }
}

// The tree below the page group as text: names, clip kinds and children.
std::string tree(const CQB_VemoObject& o) {
    std::string text = name_of(o);
    if (const std::uint32_t mode = clip_of(o)) {
        text += "#" + std::to_string(mode);
    }
    if (!o.children.empty()) {
        text += "[";
        for (std::size_t i = 0; i < o.children.size(); ++i) {
            text += (i ? "," : "") + tree(*o.children[i]);
        }
        text += "]";
    }
    return text;
}

std::string children_tree(const CQB_VemoObject& group) {
    std::string text;
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        text += (i ? "," : "") + tree(*group.children[i]);
    }
    return text;
}

std::string shading_resources(PdfObjectBuilder& objects) {
    return "<< /Shading << /Sh " +
           objects.Add(
               "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function "
               "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>") +
           " /Rad " +
           objects.Add(
               "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 0 50 50 40] "
               "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 "
               ">> >>") +
           " >> /ExtGState << /M " +
           objects.Add("<< /SMask << /S /Luminosity /G " +
                       objects.AddStream("<< /Subtype /Form /BBox [0 0 9 9] >>", "0 0 5 5 re f") +
                       " >> >>") +
           " >> >>";
}

TEST(PdfImporter, ClipsAndShadingsMakeGroups) {
    struct Case {
        const char* what;
        std::string content;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"clip then painting inside q and Q",
         kCorners + "q 10 10 100 100 re W n 1 0 0 rg 20 20 50 50 re f 30 30 m 60 60 l S Q",
         ",,<clipped 1>#1[,,<ClipPath>[clippath]]"},
        {"a clip the size of the page is no clip",
         "q 0 0 612 792 re W n 1 0 0 rg 0 0 612 792 re f 20 20 50 50 re f Q", "<clipped 1>[,]"},
        {"a clip within a unit of the page", "q 0.5 0.5 611.2 791.6 re W n 0 0 612 792 re f Q",
         "<clipped 1>[]"},
        {"nested clips",
         kCorners + "q 10 10 200 200 re W n q 20 20 100 100 re W n 30 30 10 10 re f Q Q",
         ",,<clipped 1>#1[<clipped 2>#1[,<ClipPath>[clippath]],<ClipPath>[clippath]]"},
        {"painting after Q is outside the clip",
         kCorners + "q 10 10 100 100 re W n 20 20 5 5 re f Q 300 300 5 5 re f",
         ",,<clipped 1>#1[,<ClipPath>[clippath]],"},
        {"shading outside any clip", kCorners + "/Sh sh", ","},
        {"shading inside a clip", kCorners + "q 10 10 100 100 re W n /Sh sh Q",
         ",,<clipped 1>#2[,<ClipPath>[clippath]]"},
        {"shading inside nested clips",
         kCorners + "q 10 10 200 200 re W n q 20 20 100 100 re W n /Rad sh Q Q",
         ",,<clipped 1>#2[<clipped 2>#2[,<ClipPath>[clippath]],<ClipPath>[clippath]]"},
        {"a clip with nothing painted keeps its clip path", kCorners + "q 10 10 50 50 re W n Q",
         ",,<clipped 1>#1[<ClipPath>[clippath]]"},
        {"an emptied mask group at the top is deleted", kCorners + "q /M gs Q", ","},
        {"painting under a soft mask keeps its group, the mask content goes",
         kCorners + "q /M gs 1 0 0 rg 20 20 5 5 re f Q", ",,<masked 1>[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfImporterImported r = import_content(c.content, 0, shading_resources);
        ASSERT_TRUE(r.group);
        EXPECT_EQ(children_tree(*r.group), c.expected);
    }
    // The clip shape is white, without a stroke, after its n.
    const PdfImporterImported r =
        import_content(kCorners + "q 10 10 100 100 re W n 0 0 5 5 re f Q");
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 3u);
    const CQB_VemoObject& folder = *r.group->children[2]->children.back();
    ASSERT_EQ(folder.children.size(), 1u);
    std::uint32_t fill = 0, stroke = 9;
    folder.children[0]->GetFillType(&fill);
    folder.children[0]->GetStrokeType(&stroke);
    EXPECT_EQ(fill, kFillColor);
    EXPECT_EQ(stroke, kStrokeNone);
    CQB_Color colour;
    folder.children[0]->GetFillColor(&colour);
    EXPECT_EQ(colour.ToColorRef(), 0xFFFFFFu);
}

// Two overlapping squares wound the same way: non-zero winding (object rule 1) leaves no hole
// where they overlap, even-odd (object rule 0) does.
TEST(PdfImporter, FillAndClipOperatorsGiveTheirFillRules) {
    const std::string squares = "0 0 100 100 re 50 50 100 100 re ";
    struct Case {
        const char* paint;
        std::int32_t rule;
    };
    const Case cases[] = {{"f", 1}, {"F", 1}, {"B", 1}, {"b", 1},
                          {"f*", 0}, {"B*", 0}, {"b*", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        const PdfImporterImported r = import_content(squares + c.paint);
        ASSERT_TRUE(r.group);
        ASSERT_EQ(r.group->children.size(), 1u);
        std::int32_t rule = 9;
        r.group->children[0]->GetFillRule(&rule);
        EXPECT_EQ(rule, c.rule);
    }
    const Case clips[] = {{"W", 1}, {"W*", 0}};
    for (const Case& c : clips) {
        SCOPED_TRACE(c.paint);
        const PdfImporterImported r = import_content(kCorners + "q " + squares + c.paint +
                                                     " n 0 0 5 5 re f Q");
        ASSERT_TRUE(r.group);
        ASSERT_EQ(r.group->children.size(), 3u);
        const CQB_VemoObject& folder = *r.group->children[2]->children.back();
        ASSERT_EQ(folder.children.size(), 1u);
        std::int32_t rule = 9;
        folder.children[0]->GetFillRule(&rule);
        EXPECT_EQ(rule, c.rule);
    }
}

// Object to Path on an imported page: every converted object stays where it was and the clip
// group keeps the size of its clip.
TEST(PdfImporter, ObjectToPathKeepsTheClipGroupAndEveryPlace) {
    PdfImporterImported r = import_content(
        kCorners + "q 36 36 120 216 re W n 0 0 1 rg 36 36 507 216 re f Q 1 0 0 rg 300 400 72 72 re f");
    ASSERT_TRUE(r.group);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* page = r.group.get();
    layer->AdoptChild(std::move(r.group));
    layer->RefreshGeometry(0);
    std::vector<CQB_VemoObject::Box> before;
    for (const auto& child : page->children) {
        before.push_back(child->bounds);
    }
    before.push_back(page->bounds);
    ASSERT_EQ(page->children.size(), 4u);

    CQB_VemoObjectUtilsPath convert;
    convert.AddObject(page, 0);
    ASSERT_TRUE(convert.ConvertSources());
    ASSERT_EQ(layer->children.size(), 1u);
    layer->RefreshGeometry(0);
    const CQB_VemoObject& converted = *layer->children[0];
    ASSERT_EQ(converted.children.size(), 4u);
    EXPECT_EQ(clip_of(*converted.children[2]), 1u);
    // The clip outline, the clip group's last member, keeps its 120 points.
    const CQB_VemoObject& clip_folder = *converted.children[2]->children.back();
    ASSERT_EQ(clip_folder.children.size(), 1u);
    const auto& clip_box = clip_folder.children[0]->bounds;
    EXPECT_NEAR((clip_box.x2 - clip_box.x1) / kUnits, 120, 1e-6);
    std::vector<CQB_VemoObject::Box> after;
    for (const auto& child : converted.children) {
        after.push_back(child->bounds);
    }
    after.push_back(converted.bounds);
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].x1, before[i].x1, 1e-6);
        EXPECT_NEAR(after[i].y1, before[i].y1, 1e-6);
        EXPECT_NEAR(after[i].x2, before[i].x2, 1e-6);
        EXPECT_NEAR(after[i].y2, before[i].y2, 1e-6);
    }
}

TEST(PdfImporter, ShadingRectangleCoversTheClipWithTheGradient) {
    const PdfImporterImported r =
        import_content(kCorners + "q 10 10 100 100 re W n /Sh sh Q", 0, shading_resources);
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 3u);
    const CQB_VemoObject& group = *r.group->children[2];
    ASSERT_EQ(group.children.size(), 2u);
    const CQB_VemoObject& rect = *group.children[0];
    std::uint32_t fill = 0, stroke = 9;
    rect.GetFillType(&fill);
    rect.GetStrokeType(&stroke);
    EXPECT_EQ(fill, kFillGradient);
    EXPECT_EQ(stroke, kStrokeNone);
    CQB_VemoGradient* gradient = nullptr;
    rect.GetGradient(&gradient);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->type, CQB_VemoGradient::kLinear);
    ASSERT_EQ(gradient->stops.size(), 2u);
    CQB_Color first = gradient->stops.front()->color;
    EXPECT_EQ(first.ToColorRef(), 0x0000FFu);
    // The axis 0,0 to 100,0 of the page follows the page's flip and scale.
    EXPECT_NEAR(gradient->start_drawn.x, 0, 1e-6);
    EXPECT_NEAR(gradient->start_drawn.y, 792 * kUnits, 1e-6);
    EXPECT_NEAR(gradient->end_drawn.x, 100 * kUnits, 1e-6);
    EXPECT_NEAR(gradient->end_drawn.y, 792 * kUnits, 1e-6);
    const auto points = page_points(rect);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0][0].first, 10, 1e-6);
    EXPECT_NEAR(points[0][2].first, 110, 1e-6);
}

std::string image_resources(PdfObjectBuilder& objects) {
    const std::string pixels("\xFF\x00\x00\x00\x00\xFF", 6);
    return "<< /XObject << /Im " +
           objects.AddStream(
               "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace "
               "/DeviceRGB /BitsPerComponent 8 >>",
               pixels) +
           " >> >>";
}

// Every gradient-filled shape under `object`.
void pdf_importer_gradient_shapes(const CQB_VemoObject& object,
                                  std::vector<const CQB_VemoObject*>& out) {
    std::uint32_t fill = 0;
    if (object.children.empty() && object.GetFillType(&fill) == 0 && fill == kFillGradient) {
        out.push_back(&object);
    }
    for (const auto& child : object.children) {
        pdf_importer_gradient_shapes(*child, out);
    }
}

// A gradient whose stops fade, as cairo writes it: a clip, a soft mask whose group paints a grey
// shading with no clip of its own, then the shading in colour.
TEST(PdfImporter, AShadingUnderASoftMaskCoversItsClip) {
    const PdfImporterImported r = import_content(
        kCorners + "q q 15 7.5 120 60 re W n 120 0 0 60 15 7.5 cm /S7 gs /Sh6 sh Q Q", 0,
        [](PdfObjectBuilder& objects) {
            const std::string axial = "/ShadingType 2 /Coords [0 0 1 0] /Domain [0 1] ";
            const std::string grey = objects.Add(
                "<< " + axial +
                "/ColorSpace /DeviceGray /Function << /FunctionType 2 /Domain [0 1] /C0 [1] "
                "/C1 [0.2] /N 1 >> >>");
            const std::string colour = objects.Add(
                "<< " + axial +
                "/ColorSpace /DeviceRGB /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] "
                "/C1 [0 0 1] /N 1 >> >>");
            const std::string mask = objects.AddStream(
                "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << "
                "/a0 << /ca 1 /CA 1 >> >> /Shading << /sh10 " + grey + " >> >> /Group << /Type "
                "/Group /S /Transparency /I true /CS /DeviceGray >> >>",
                "/a0 gs /sh10 sh");
            const std::string soft_mask =
                objects.Add("<< /Type /Mask /S /Luminosity /G " + mask + " >>");
            return "<< /ExtGState << /S7 " +
                   objects.Add("<< /Type /ExtGState /SMask " + soft_mask + " /ca 1 /CA 1 >>") +
                   " >> /Shading << /Sh6 " + colour + " >> >>";
        });
    ASSERT_TRUE(r.group);
    std::vector<const CQB_VemoObject*> shapes;
    pdf_importer_gradient_shapes(*r.group, shapes);
    ASSERT_EQ(shapes.size(), 1u) << children_tree(*r.group);
    const tarnix::geometry::Box b = shapes[0]->GetBounds();
    EXPECT_NEAR(b.x1, 15 * kUnits, 1e-6);
    EXPECT_NEAR(b.x2, 135 * kUnits, 1e-6);
    EXPECT_NEAR(b.y1, (792 - 67.5) * kUnits, 1e-6);
    EXPECT_NEAR(b.y2, (792 - 7.5) * kUnits, 1e-6);
    // The rectangle stays under its mask group, inside the clip.
    const CQB_VemoObject* parent = shapes[0]->parent;
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(name_of(*parent).rfind("<masked ", 0), 0u) << name_of(*parent);
    ASSERT_NE(parent->parent, nullptr);
    EXPECT_EQ(name_of(*parent->parent).rfind("<clipped ", 0), 0u);
}

TEST(PdfImporter, ImagesCoverTheirPlaceOnThePage) {
    struct Case {
        const char* what;
        std::string content;
        std::uint32_t flags;
        int images;
    };
    const std::vector<Case> cases = {
        {"placed", kCorners + "q 200 0 0 100 50 50 cm /Im Do Q", 0, 1},
        {"flag 0x80 drops images", kCorners + "q 200 0 0 100 50 50 cm /Im Do Q", 0x80, 0},
        {"inside a clip", kCorners + "q 0 0 400 400 re W n q 200 0 0 100 50 50 cm /Im Do Q Q", 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfImporterImported r = import_content(c.content, c.flags, image_resources);
        ASSERT_TRUE(r.group);
        std::vector<CQB_VemoObject*> images;
        std::function<void(CQB_VemoObject&)> walk = [&](CQB_VemoObject& o) {
            if (o.kind == kKindImage) {
                images.push_back(&o);
            }
            for (auto& child : o.children) {
                walk(*child);
            }
        };
        walk(*r.group);
        ASSERT_EQ(static_cast<int>(images.size()), c.images);
        if (images.empty()) {
            continue;
        }
        EXPECT_EQ(name_of(*images[0]), "img");
        images[0]->UpdateBoundsFromPaths();
        const auto& b = images[0]->GetBounds();
        EXPECT_NEAR(b.x1 / kUnits, 50, 1e-6);
        EXPECT_NEAR(b.x2 / kUnits, 250, 1e-6);
        EXPECT_NEAR(792 - b.y2 / kUnits, 50, 1e-6);
        EXPECT_NEAR(792 - b.y1 / kUnits, 150, 1e-6);
    }
}

// Resources naming one coloured tiling pattern /P: a 10-point cell every `step` points.
std::function<std::string(PdfObjectBuilder&)> pdf_importer_pattern(int step,
                                                                    const std::string& cell) {
    return [step, cell](PdfObjectBuilder& objects) {
        const std::string steps = std::to_string(step);
        return "<< /Pattern << /P " +
               objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                 "/XStep " + steps + " /YStep " + steps + " /Resources << >> >>",
                                 cell) +
               " >> >>";
    };
}

// A tiling pattern fill: the pattern's cells over the shape's box, in a group the filled shape
// clips; the cells sit on the pattern's grid (every 50 points).
TEST(PdfImporter, PatternFillsPaintTheirCells) {
    const PdfImporterImported r =
        import_content(kCorners + "/Pattern cs /P scn 100 100 100 100 re f", 0,
                       pdf_importer_pattern(50, "0 0 1 rg 0 0 5 5 re f"));
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 3u);
    const CQB_VemoObject& tiles = *r.group->children[2];
    EXPECT_EQ(name_of(tiles), "<clipped 1>");
    EXPECT_EQ(clip_of(tiles), 1u);
    ASSERT_EQ(tiles.children.size(), 4u + 1u);
    const CQB_VemoObject& folder = *tiles.children.back();
    EXPECT_EQ(name_of(folder), "<ClipPath>");
    ASSERT_EQ(folder.children.size(), 1u);
    const auto& clip = folder.children[0]->GetBounds();
    EXPECT_NEAR(clip.x1 / kUnits, 100, 1e-6);
    EXPECT_NEAR((clip.x2 - clip.x1) / kUnits, 100, 1e-6);
    std::vector<std::pair<double, double>> corners;
    for (std::size_t i = 0; i + 1 < tiles.children.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& b = tiles.children[i]->GetBounds();
        EXPECT_NEAR((b.x2 - b.x1) / kUnits, 5, 1e-6);
        EXPECT_NEAR((b.y2 - b.y1) / kUnits, 5, 1e-6);
        corners.emplace_back(std::round(b.x1 / kUnits), std::round(792 - b.y2 / kUnits));
        CQB_Color colour;
        tiles.children[i]->GetFillColor(&colour);
        EXPECT_EQ(colour.ToColorRef(), 0xFF0000u);
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{
                           {100, 100}, {100, 150}, {150, 100}, {150, 150}}));
}

// A cell that paints without a colour of its own paints in the pattern's first colour, black,
// not with the pattern again.
TEST(PdfImporter, PatternCellsStartFromThePatternsFirstState) {
    const PdfImporterImported r =
        import_content(kCorners + "1 0 0 rg 5 w /Pattern cs /P scn 100 100 20 20 re f", 0,
                       pdf_importer_pattern(10, "0 0 5 5 re f 0 0 m 5 0 l S"));
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->children.size(), 3u);
    const CQB_VemoObject& tiles = *r.group->children[2];
    // Four cells of a square and a line each, then the clip path.
    ASSERT_EQ(tiles.children.size(), 8u + 1u);
    for (std::size_t i = 0; i + 1 < tiles.children.size(); ++i) {
        SCOPED_TRACE(i);
        const CQB_VemoObject& o = *tiles.children[i];
        std::uint32_t fill = 9;
        o.GetFillType(&fill);
        if (fill == kFillColor) {
            CQB_Color colour;
            o.GetFillColor(&colour);
            EXPECT_EQ(colour.ToColorRef(), 0u);
        } else {
            double width = 0;
            o.GetStrokeWidth(&width);
            EXPECT_DOUBLE_EQ(width, 1.0);
        }
    }
}

// One of the tests' own drawings under tests/data/pdf, made into PDF by rsvg-convert (cairo)
// and imported; the drawing's pixels are the program's units.
std::unique_ptr<CQB_VemoObject> pdf_importer_from_svg(const char* name) {
    TempFolder temp;
    const std::string svg = std::string(TARNIX_SOURCE_DIR "/tests/data/pdf/") + name;
    const std::string pdf = temp.at("drawing.pdf");
    int status = 0;
    tarnix::test::command_output("rsvg-convert -f pdf -o '" + pdf + "' '" + svg + "'", &status);
    EXPECT_EQ(status, 0);
    CQB_VemoObjectImporterPdf importer;
    return importer.ImportPage(file_path(pdf), 0, 0);
}

// cairo draws a pattern's cell through a form, with the page's flip in the pattern's matrix:
// the cells land on the drawing's own 20-pixel grid, inside the rectangle they fill.
TEST(PdfImporter, CairoPatternCellsLandWhereTheDrawingHasThem) {
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    const std::unique_ptr<CQB_VemoObject> group = pdf_importer_from_svg("pattern_squares.svg");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 1u);
    const CQB_VemoObject& tiles = *group->children[0];
    EXPECT_EQ(clip_of(tiles), 1u);
    ASSERT_FALSE(tiles.children.empty());
    const auto& clip = tiles.children.back()->GetBounds();
    EXPECT_NEAR(clip.x1, 50, 1e-6);
    EXPECT_NEAR(clip.y1, 100, 1e-6);
    EXPECT_NEAR(clip.x2, 150, 1e-6);
    EXPECT_NEAR(clip.y2, 160, 1e-6);
    std::vector<std::pair<double, double>> corners;
    for (std::size_t i = 0; i + 1 < tiles.children.size(); ++i) {
        const auto& b = tiles.children[i]->GetBounds();
        EXPECT_NEAR(b.x2 - b.x1, 10, 1e-6);
        EXPECT_NEAR(b.y2 - b.y1, 10, 1e-6);
        corners.emplace_back(std::round(b.x1 * 1000) / 1000, std::round(b.y1 * 1000) / 1000);
    }
    std::sort(corners.begin(), corners.end());
    std::vector<std::pair<double, double>> expected;
    for (int x = 40; x <= 140; x += 20) {
        for (int y = 100; y <= 140; y += 20) {
            expected.emplace_back(x, y);
        }
    }
    EXPECT_EQ(corners, expected);
}

// cairo's fading gradient: a clip, a soft mask painting a grey shading, then the shading; the
// gradient rectangle covers the clip, where the drawing has it.
TEST(PdfImporter, CairoFadingGradientKeepsItsRectangle) {
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    const std::unique_ptr<CQB_VemoObject> group = pdf_importer_from_svg("fading_gradient.svg");
    ASSERT_TRUE(group);
    std::vector<const CQB_VemoObject*> shapes;
    pdf_importer_gradient_shapes(*group, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    const tarnix::geometry::Box b = shapes[0]->GetBounds();
    EXPECT_NEAR(b.x1, 20, 1e-6);
    EXPECT_NEAR(b.y1, 10, 1e-6);
    EXPECT_NEAR(b.x2, 180, 1e-6);
    EXPECT_NEAR(b.y2, 90, 1e-6);
}

// Cells whose content pops past their own level and hands over many more patterns: the pattern
// being painted stays alive until its cells are done.
TEST(PdfImporter, APatternOutlivesItsCellsEvenWhenTheyPopStates) {
    std::string cell = "Q Q /Pattern cs ";
    for (int i = 0; i < 300; ++i) {
        cell += "/P2 scn ";
    }
    const PdfImporterImported r =
        import_content(kCorners + "q /Pattern cs /P scn 100 100 100 100 re f Q", 0,
                       [&cell](PdfObjectBuilder& objects) {
                           const std::string inner = objects.AddStream(
                               "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                               "/XStep 50 /YStep 50 /Resources << >> >>",
                               "0 0 5 5 re f");
                           return "<< /Pattern << /P " +
                                  objects.AddStream(
                                      "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 "
                                      "10] /XStep 50 /YStep 50 /Resources << /Pattern << /P2 " +
                                          inner + " >> >> >>",
                                      cell) +
                                  " >> >>";
                       });
    ASSERT_TRUE(r.group);
    EXPECT_EQ(r.group->children.size(), 2u);
}

// Extra Qs in a form's or a cell's content are refused at their own level, so what the page
// draws after them keeps the page's clip and colour.
TEST(PdfImporter, ExtraRestoresInFormsAndCellsLeaveThePagesState) {
    struct Case {
        const char* name;
        std::string middle;
    };
    const std::vector<Case> cases = {
        {"form", "/Fx Do"},
        {"pattern", "q /Pattern cs /P scn 100 100 100 100 re f Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfImporterImported r = import_content(
            kCorners + "q 0 0 400 400 re W n 1 0 0 rg " + c.middle + " 300 300 10 10 re f Q", 0,
            [](PdfObjectBuilder& objects) {
                return "<< /XObject << /Fx " +
                       objects.AddStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
                                         "Q Q Q") +
                       " >> /Pattern << /P " +
                       objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 "
                                         "0 10 10] /XStep 50 /YStep 50 /Resources << >> >>",
                                         "Q Q Q 0 0 5 5 re f") +
                       " >> >>";
            });
        ASSERT_TRUE(r.group);
        // The 10-point square and how deep it sits below the page group.
        const CQB_VemoObject* square = nullptr;
        int depth = 0;
        std::function<void(const CQB_VemoObject&, int)> walk = [&](const CQB_VemoObject& o,
                                                                   int d) {
            for (const auto& child : o.children) {
                const auto& b = child->GetBounds();
                if (child->children.empty() && std::fabs((b.x2 - b.x1) / kUnits - 10) < 1e-6) {
                    square = child.get();
                    depth = d;
                }
                walk(*child, d + 1);
            }
        };
        walk(*r.group, 1);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(depth, 2);
        CQB_Color colour;
        square->GetFillColor(&colour);
        EXPECT_EQ(colour.ToColorRef(), 0x0000FFu);
    }
}

// A form's content and each pattern cell run in a state of their own: the colour and width
// they set without q and Q end with them.
TEST(PdfImporter, WhatFormsAndCellsSetEndsWithThem) {
    const PdfImporterImported r = import_content(
        kCorners + "1 0 0 rg 1 0 0 RG 2 w /Fx Do 300 300 10 10 re B " +
            "q /Pattern cs /P scn 100 100 100 100 re f Q",
        0, [](PdfObjectBuilder& objects) {
            return "<< /XObject << /Fx " +
                   objects.AddStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>",
                                     "0 0 1 rg 0 0 1 RG 9 w 0 0 m 10 0 l S") +
                   " >> /Pattern << /P " +
                   objects.AddStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 "
                                     "10] /XStep 50 /YStep 50 /Resources << >> >>",
                                     "0 0 m 5 5 l S 7 w") +
                   " >> >>";
        });
    ASSERT_TRUE(r.group);
    // The two corners, the form's line, the page's square, then the cells' lines in the group
    // the filled shape clips.
    ASSERT_EQ(r.group->children.size(), 5u);
    const CQB_VemoObject& square = *r.group->children[3];
    CQB_Color fill, stroke;
    square.GetFillColor(&fill);
    square.GetStrokeColor(&stroke);
    EXPECT_EQ(fill.ToColorRef(), 0x0000FFu);
    EXPECT_EQ(stroke.ToColorRef(), 0x0000FFu);
    double width = 0;
    square.GetStrokeWidth(&width);
    EXPECT_NEAR(width, 2 * 4.0 / 3.0, 1e-9);
    const CQB_VemoObject& tiles = *r.group->children[4];
    ASSERT_GE(tiles.children.size(), 4u + 1u);
    double first_cell = 0;
    tiles.children[0]->GetStrokeWidth(&first_cell);
    for (std::size_t i = 1; i + 1 < tiles.children.size(); ++i) {
        SCOPED_TRACE(i);
        double cell = 0;
        tiles.children[i]->GetStrokeWidth(&cell);
        EXPECT_DOUBLE_EQ(cell, first_cell);
    }
}

// Raster mode draws the imported page into one picture at 300 dpi, the size of the page group;
// a page too large for that gives nothing, with its reason.
TEST(PdfImporter, RasterModeGivesOnePictureAt300Dpi) {
    const PdfImporterImported r =
        import_content("1 0 0 rg 0 0 612 792 re f 0 0 1 rg 100 100 200 100 re f", 0x100);
    ASSERT_TRUE(r.group);
    ASSERT_EQ(r.group->kind, kKindImage);
    const auto& image = static_cast<const CQB_VemoObjectImage&>(*r.group);
    EXPECT_EQ(image.pixel_width, 2550);
    EXPECT_EQ(image.pixel_height, 3300);
    const auto& b = r.group->GetBounds();
    EXPECT_NEAR(b.x1, 0, 1e-6);
    EXPECT_NEAR(b.y1, 0, 1e-6);
    EXPECT_NEAR(b.x2, 612 * kUnits, 1e-6);
    EXPECT_NEAR(b.y2, 792 * kUnits, 1e-6);
    EXPECT_EQ(name_of(*r.group), "page.pdf");
    EXPECT_TRUE(r.group->children.empty());

    const PdfImporterImported huge = import_content("0 0 20000 20000 re f", 0x100);
    EXPECT_EQ(huge.group, nullptr);
    EXPECT_EQ(huge.failure, CQB_VemoObjectImporterPdf::kFailureTooLargeToFlatten);
}

TEST(PdfImporter, PageRotationTurnsThePageAboutItsCentre) {
    struct Case {
        int rotate;
        // Where the rectangle's corner at the page's origin lands, in internal units.
        double x, y;
    };
    // The 612 x 792 point page turned clockwise, its top-left corner then at the origin: the
    // page's bottom-left corner goes to the top-left at 90, to the top-right at 180 and to the
    // bottom-right at 270.
    const double w = 612 * kUnits, h = 792 * kUnits;
    const std::vector<Case> cases = {
        {0, 0, h}, {90, 0, 0}, {180, w, 0}, {270, h, w}, {-90, h, w}, {450, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        const PdfImporterImported r = import_content("0 0 100 50 re f", 0, {}, c.rotate);
        ASSERT_TRUE(r.group);
        ASSERT_EQ(r.group->children.size(), 1u);
        const auto& s = *r.group->children[0]->path_list.subPaths[0];
        const CQB_VemoPathNode* first = s.nodes.front().get();
        EXPECT_NEAR(first->x, c.x, 1e-6);
        EXPECT_NEAR(first->y, c.y, 1e-6);
    }
}

// The visible box (the crop box within the media box) is where the drawing starts; what lies
// wholly outside it is left out.
TEST(PdfImporter, ThePagesVisibleBoxPlacesTheDrawing) {
    struct Case {
        const char* what;
        std::string crop;
        int rotate;
        std::string content;
        std::size_t children;
        std::array<double, 4> bounds;  // points
    };
    const Case cases[] = {
        {"the page", "", 0, "0 0 200 100 re f", 1, {0, 0, 200, 100}},
        {"turned a quarter", "", 90, "0 0 200 100 re f", 1, {0, 0, 100, 200}},
        {"turned three quarters", "", 270, "0 0 200 100 re f", 1, {0, 0, 100, 200}},
        {"a drawing off the page is left out", "", 0, "0 0 200 100 re f 300 300 10 10 re f", 1,
         {0, 0, 200, 100}},
        {"a drawing across the edge stays as drawn", "", 0, "-50 -50 100 100 re f", 1,
         {-50, 50, 50, 150}},
        {"the crop box", "[50 0 150 100]", 0, "0 0 200 100 re f 160 10 20 20 re f", 1,
         {-50, 0, 150, 100}},
        {"a crop box past the media box is clipped by it", "[-100 0 150 300]", 0,
         "10 10 20 20 re f", 1, {10, 70, 30, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        PdfObjectBuilder objects;
        PoDoFo::PdfPage* page = objects.doc.CreatePage(PoDoFo::PdfRect(0, 0, 200, 100));
        page->GetContents()->GetStream()->Set(c.content.data(),
                                              static_cast<PoDoFo::pdf_long>(c.content.size()));
        auto& dict = page->GetObject()->GetDictionary();
        if (!c.crop.empty()) {
            dict.AddKey(PoDoFo::PdfName("CropBox"), PdfObjectBuilder::Parse(c.crop));
        }
        if (c.rotate != 0) {
            dict.AddKey(PoDoFo::PdfName("Rotate"),
                        PoDoFo::PdfVariant(static_cast<PoDoFo::pdf_int64>(c.rotate)));
        }
        objects.doc.Write(temp.at("box.pdf").c_str());
        CQB_VemoObjectImporterPdf importer;
        const std::unique_ptr<CQB_VemoObject> group =
            importer.ImportPage(file_path(temp.at("box.pdf")), 0, 0);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->children.size(), c.children);
        const tarnix::geometry::Box b = group->GetBounds();
        EXPECT_NEAR(b.x1, c.bounds[0] * kUnits, 1e-6);
        EXPECT_NEAR(b.y1, c.bounds[1] * kUnits, 1e-6);
        EXPECT_NEAR(b.x2, c.bounds[2] * kUnits, 1e-6);
        EXPECT_NEAR(b.y2, c.bounds[3] * kUnits, 1e-6);
    }
}

TEST(PdfImporter, FilesThatCannotBeImportedGiveNothing) {
    TempFolder temp;
    {
        PdfObjectBuilder objects;
        write_page(objects, temp.at("one.pdf"), "0 0 m 10 10 l S");
    }
    {
        PdfObjectBuilder objects;
        objects.doc.CreatePage(PoDoFo::PdfRect(0, 0, 612, 792));
        write_page(objects, temp.at("two.pdf"), "0 0 m 10 10 l S");
    }
    {
        CQB_PdfImportContext::PrepareLibrary();
        PdfObjectBuilder objects;
        objects.doc.SetEncrypted("secret", "owner");
        write_page(objects, temp.at("protected.pdf"), "0 0 m 10 10 l S");
    }
    {
        std::ifstream in(temp.at("one.pdf"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(temp.at("truncated.pdf"), std::ios::binary);
        out << bytes.substr(0, bytes.size() / 3);
    }
    std::ofstream(temp.at("text.pdf")) << "not a PDF file";
    struct Case {
        const char* file;
        int page;
    };
    const std::vector<Case> cases = {{"two.pdf", 5},       {"two.pdf", -1}, {"protected.pdf", 0},
                                     {"truncated.pdf", 0}, {"text.pdf", 0}, {"missing.pdf", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.page));
        CQB_VemoObjectImporterPdf importer;
        EXPECT_EQ(importer.ImportPage(file_path(temp.at(c.file)), c.page, 0), nullptr);
        EXPECT_EQ(importer.GetFailure(), CQB_VemoObjectImporterPdf::kFailureNotRead);
        EXPECT_FALSE(importer.GetFailureText().empty());
    }
    CQB_VemoObjectImporterPdf importer;
    EXPECT_EQ(importer.CountPages(file_path(temp.at("two.pdf"))), 2);
    EXPECT_EQ(importer.CountPages(file_path(temp.at("protected.pdf"))), 0);
    EXPECT_FALSE(importer.GetFailureText().empty());
    // The second page of two is there.
    EXPECT_NE(importer.ImportPage(file_path(temp.at("two.pdf")), 1, 0), nullptr);
}

// Ten forms, each drawing the next ten times (10^10 leaf squares): the page stops at its bound
// on form runs with what it drew and says why. The bound is lowered here: the full one takes
// seconds under the sanitizers.
TEST(PdfImporter, APageOfTooMuchWorkStopsWithItsDrawing) {
    constexpr std::int64_t kRuns = 2000;
    const PdfImporterImported r = import_content("/F Do", 0, [](PdfObjectBuilder& objects) {
        const std::string box = "/Type /XObject /Subtype /Form /BBox [0 0 100 100]";
        std::string next = objects.AddStream("<< " + box + " >>", "0 0 1 1 re f");
        for (int level = 0; level < 9; ++level) {
            std::string draws;
            for (int i = 0; i < 10; ++i) {
                draws += "/F Do ";
            }
            next = objects.AddStream(
                "<< " + box + " /Resources << /XObject << /F " + next + " >> >> >>", draws);
        }
        return "<< /XObject << /F " + next + " >> >>";
    }, 0, kRuns);
    ASSERT_TRUE(r.group);
    // The leaves reached before the bound: nine of every ten runs past the first eight.
    EXPECT_GT(r.group->children.size(), std::size_t{kRuns / 2});
    EXPECT_LT(r.group->children.size(), std::size_t{kRuns});
    ASSERT_EQ(r.report.size(), 1u);
    EXPECT_NE(r.report[0].find("the page takes too many steps to draw"), std::string::npos)
        << r.report[0];
}

TEST(PdfImporter, BoundsOnOutsideCounts) {
    // Clips nested past the bound are left out; the painting goes on in the deepest one kept.
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep += "0 0 100 100 re W n ";
    }
    deep += "10 10 5 5 re f";
    const PdfImporterImported r = import_content(kCorners + deep);
    ASSERT_TRUE(r.group);
    int depth = 0;
    const CQB_VemoObject* o = r.group->children.back().get();
    while (o != nullptr && !o->children.empty() && clip_of(*o) != 0) {
        ++depth;
        o = o->children.front().get();
    }
    EXPECT_EQ(depth, CQB_VemoObjectImporterPdf::kMaxClipNesting);
    EXPECT_FALSE(r.report.empty());
}

}  // namespace
