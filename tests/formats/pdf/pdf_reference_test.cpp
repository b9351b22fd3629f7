// The page reader against mutool: for small PDFs written by cairo's PDF surface and by
// ghostscript's ps2pdf, the fills, strokes and the bounding box of every painted path equal
// what `mutool trace` prints for the same page.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/svg/svg_importer.h"
#include "tests/support/temp_folder.h"

namespace {

using Affine = std::array<double, 6>;  // a b c d e f: x' = a x + c y + e, y' = b x + d y + f

struct Point {
    double x, y;
};

Point apply(const Affine& m, Point p) {
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

// `inner` first, then `outer`.
Affine compose(const Affine& outer, const Affine& inner) {
    return {outer[0] * inner[0] + outer[2] * inner[1], outer[1] * inner[0] + outer[3] * inner[1],
            outer[0] * inner[2] + outer[2] * inner[3], outer[1] * inner[2] + outer[3] * inner[3],
            outer[0] * inner[4] + outer[2] * inner[5] + outer[4],
            outer[1] * inner[4] + outer[3] * inner[5] + outer[5]};
}

struct Painted {
    char kind;  // 'f' fill, 's' stroke
    double x0, y0, x1, y1;
};

Painted box_of(char kind, const std::vector<Point>& points) {
    Painted p{kind, 1e300, 1e300, -1e300, -1e300};
    for (const Point& q : points) {
        p.x0 = std::min(p.x0, q.x);
        p.y0 = std::min(p.y0, q.y);
        p.x1 = std::max(p.x1, q.x);
        p.y1 = std::max(p.y1, q.y);
    }
    return p;
}

// Keeps the matrix the client would keep and collects painted paths in device space (points,
// y down from the page's top), as mutool reports them.
struct Tracer {
    std::vector<Affine> saved;
    Affine ctm{1, 0, 0, 1, 0, 0};
    Affine device{1, 0, 0, -1, 0, 0};
    std::vector<Point> path;
    std::vector<Painted> painted;

    void add(double x, double y) { path.push_back(apply(compose(device, ctm), {x, y})); }
    void paint(const char* kinds) {
        for (const char* k = kinds; *k != 0; ++k) {
            if (!path.empty()) {
                painted.push_back(box_of(*k, path));
            }
        }
        path.clear();
    }

    void attach(CQB_PdfImportContext& context) {
        context.userData = this;
        auto& t = context.callbacks;
        t.onPageBox = [](const double* b, void* u) {
            static_cast<Tracer*>(u)->device = {1, 0, 0, -1, -b[0], b[1]};
        };
        t.onConcatMatrix = [](double a, double b, double c, double d, double e, double f,
                              void* u) {
            auto& s = *static_cast<Tracer*>(u);
            s.ctm = compose(s.ctm, {a, b, c, d, e, f});
        };
        t.onSaveState = [](void* u) {
            auto& s = *static_cast<Tracer*>(u);
            s.saved.push_back(s.ctm);
        };
        t.onRestoreState = [](void* u) {
            auto& s = *static_cast<Tracer*>(u);
            if (!s.saved.empty()) {
                s.ctm = s.saved.back();
                s.saved.pop_back();
            }
        };
        t.onMoveTo = [](double x, double y, void* u) { static_cast<Tracer*>(u)->add(x, y); };
        t.onLineTo = [](double x, double y, void* u) { static_cast<Tracer*>(u)->add(x, y); };
        t.onCurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3,
                         void* u) {
            auto& s = *static_cast<Tracer*>(u);
            s.add(x1, y1);
            s.add(x2, y2);
            s.add(x3, y3);
        };
        t.onRectangle = [](double x, double y, double w, double h, void* u) {
            auto& s = *static_cast<Tracer*>(u);
            s.add(x, y);
            s.add(x + w, y);
            s.add(x + w, y + h);
            s.add(x, y + h);
        };
        t.onStroke = [](void* u) { static_cast<Tracer*>(u)->paint("s"); };
        t.onFill = [](std::int32_t, void* u) { static_cast<Tracer*>(u)->paint("f"); };
        t.onFillStroke = [](std::int32_t, void* u) { static_cast<Tracer*>(u)->paint("fs"); };
        t.onCloseFillStroke = [](std::int32_t, void* u) {
            static_cast<Tracer*>(u)->paint("fs");
        };
        t.onEndPath = [](void* u) { static_cast<Tracer*>(u)->path.clear(); };
    }
};

std::string run_command(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
            out.append(buffer, n);
        }
        pclose(p);
    }
    return out;
}

bool tool_present(const char* command) {
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

// The fill_path and stroke_path elements of `mutool trace`, their points through their
// transform attribute.
std::vector<Painted> mutool_paths(const std::string& trace) {
    std::vector<Painted> painted;
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    char kind = 0;
    Affine transform{};
    std::vector<Point> points;
    std::size_t at = 0;
    while ((at = trace.find('<', at)) != std::string::npos) {
        const std::size_t end = trace.find('>', at);
        if (end == std::string::npos) {
            break;
        }
        const std::string element = trace.substr(at + 1, end - at - 1);
        at = end + 1;
        std::string name = element.substr(0, element.find(' '));
        if (!name.empty() && name.back() == '/') {
            name.pop_back();
        }
        std::map<std::string, std::string> attrs;
        for (std::sregex_iterator it(element.begin(), element.end(), attribute), stop;
             it != stop; ++it) {
            attrs[(*it)[1]] = (*it)[2];
        }
        auto num = [&](const char* key) { return std::strtod(attrs[key].c_str(), nullptr); };
        if (name == "fill_path" || name == "stroke_path") {
            kind = name[0];
            std::sscanf(attrs["transform"].c_str(), "%lf %lf %lf %lf %lf %lf", &transform[0],
                        &transform[1], &transform[2], &transform[3], &transform[4],
                        &transform[5]);
            points.clear();
        } else if (name == "/fill_path" || name == "/stroke_path") {
            if (!points.empty()) {
                painted.push_back(box_of(kind, points));
            }
            kind = 0;
        } else if (kind != 0 && (name == "moveto" || name == "lineto")) {
            points.push_back(apply(transform, {num("x"), num("y")}));
        } else if (kind != 0 && name == "curveto") {
            points.push_back(apply(transform, {num("x1"), num("y1")}));
            points.push_back(apply(transform, {num("x2"), num("y2")}));
            points.push_back(apply(transform, {num("x3"), num("y3")}));
        } else if (kind != 0 && name == "rectto") {
            // Not written by the files below; a rectangle would be lost silently otherwise.
            ADD_FAILURE() << "unexpected rectto";
        }
    }
    return painted;
}

void draw_cairo_lines(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_rectangle(cr, 20, 30, 100, 50);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 150, 120);
    cairo_line_to(cr, 40, 160);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_rectangle(cr, 60.5, 70.25, 33.3, 12.7);
    cairo_stroke(cr);
}

void draw_cairo_curves(cairo_t* cr) {
    cairo_translate(cr, 100, 80);
    cairo_rotate(cr, 0.3);
    cairo_scale(cr, 1.5, 0.75);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, -40, 60, 40, 80, 0);
    cairo_curve_to(cr, 60, 30, 10, 50, 0, 0);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
    cairo_move_to(cr, -30, -30);
    cairo_curve_to(cr, -10, -60, 30, 10, 50, -20);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void draw_cairo_arcs(cairo_t* cr) {
    cairo_arc(cr, 100, 100, 40, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 150, 20, 40, 40);
    cairo_clip(cr);
    cairo_arc(cr, 170, 40, 30, 0.5, 3);
    cairo_line_to(cr, 170, 40);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 10, 150, 60, 40);
    cairo_rectangle(cr, 20, 160, 20, 20);
    cairo_fill(cr);
}

const char* const kPostScriptShapes =
    "%!PS\n<< /PageSize [300 200] >> setpagedevice\n"
    "10 10 moveto 100 10 lineto 50 80 lineto closepath fill\n"
    "2 setlinewidth 20 20 moveto 30 40 50 60 70 20 curveto stroke\n"
    "gsave 150 100 translate 30 rotate 0 0 40 30 rectfill grestore\n"
    "0.5 setgray 200 150 moveto 280 190 lineto 260 110 lineto closepath gsave fill grestore "
    "0 setgray stroke\nshowpage\n";

const char* const kPostScriptArcs =
    "%!PS\n<< /PageSize [250 250] >> setpagedevice\n"
    "newpath 125 125 60 0 360 arc closepath 125 125 30 0 360 arc closepath eofill\n"
    "gsave 40 200 translate 2 1 scale newpath 0 0 15 0 270 arc 3 setlinewidth stroke "
    "grestore\n"
    "newpath 180 30 moveto 230 30 lineto 205 70 lineto closepath 1 0 0 setrgbcolor fill\n"
    "showpage\n";

// The five reference files: three written by cairo's PDF surface, two by ps2pdf. Empty, with a
// failure added, when one cannot be made.
std::vector<std::string> write_reference_files(const tarnix::test::TempFolder& temp) {
    std::vector<std::string> files;
    struct CairoFile {
        const char* name;
        double width, height;
        void (*draw)(cairo_t*);
    };
    const CairoFile cairo_files[] = {
        {"cairo_lines", 200, 200, draw_cairo_lines},
        {"cairo_curves", 300, 220, draw_cairo_curves},
        {"cairo_arcs", 220, 220, draw_cairo_arcs},
    };
    for (const auto& f : cairo_files) {
        const std::string path = temp.at(std::string(f.name) + ".pdf");
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), f.width, f.height);
        cairo_t* cr = cairo_create(surface);
        f.draw(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!written) {
            ADD_FAILURE() << path;
            return {};
        }
        files.push_back(path);
    }
    const std::pair<const char*, const char*> ps_files[] = {
        {"ps_shapes", kPostScriptShapes},
        {"ps_arcs", kPostScriptArcs},
    };
    for (const auto& [name, program] : ps_files) {
        temp.write(std::string(name) + ".ps", program);
        const std::string pdf = temp.at(std::string(name) + ".pdf");
        if (std::system(("ps2pdf '" + temp.at(std::string(name) + ".ps") + "' '" + pdf +
                         "' >/dev/null 2>&1")
                            .c_str()) != 0) {
            ADD_FAILURE() << "ps2pdf " << name;
            return {};
        }
        files.push_back(pdf);
    }
    return files;
}

TEST(PdfReference, PathsAndPaintsMatchMutoolTrace) {
    ASSERT_TRUE(tool_present("mutool")) << "mutool (mupdf-tools) is not installed";
    ASSERT_TRUE(tool_present("ps2pdf")) << "ps2pdf (ghostscript) is not installed";
    tarnix::test::TempFolder temp;
    const std::vector<std::string> files = write_reference_files(temp);
    ASSERT_EQ(files.size(), 5u);

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<Painted> expected =
            mutool_paths(run_command("mutool trace '" + file + "' 1 2>/dev/null"));
        ASSERT_FALSE(expected.empty());
        CQB_PdfImportContext context;
        Tracer tracer;
        tracer.attach(context);
        ASSERT_TRUE(context.RunPage(CQB_FilePath(std::wstring(file.begin(), file.end()).c_str()),
                                    0))
            << context.GetFailureText();
        ASSERT_EQ(tracer.painted.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Painted& a = tracer.painted[i];
            const Painted& b = expected[i];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_NEAR(a.x0, b.x0, 0.01);
            EXPECT_NEAR(a.y0, b.y0, 0.01);
            EXPECT_NEAR(a.x1, b.x1, 0.01);
            EXPECT_NEAR(a.y1, b.y1, 0.01);
        }
    }
}

// A painted shape of an imported design: its box in inches and its fill.
struct ShapeFill {
    double x1, y1, x2, y2;
    std::uint32_t fillType;
    double r, g, b;
};

// The painted leaves in drawing order; a clipped group's clip content (its last child) is left
// out, as both importers keep it there.
void collect_painted(const CQB_VemoObject& o, std::vector<ShapeFill>& out) {
    if (!o.children.empty()) {
        std::uint32_t clip = 0;
        const_cast<CQB_VemoObject&>(o).GetClipMode(&clip);
        const std::size_t count = o.children.size() - (clip != 0 ? 1 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            collect_painted(*o.children[i], out);
        }
        return;
    }
    if (o.kind == kKindLayer || o.kind == kKindGroup) {
        return;
    }
    const auto& b = o.GetBounds();
    std::uint32_t fill = 0;
    o.GetFillType(&fill);
    CQB_Color colour;
    o.GetFillColor(&colour);
    out.push_back({b.x1 / kInternalUnitsPerInch, b.y1 / kInternalUnitsPerInch,
                   b.x2 / kInternalUnitsPerInch, b.y2 / kInternalUnitsPerInch, fill, colour.red,
                   colour.green, colour.blue});
}

// The shapes moved so that their joint box starts at the origin.
std::vector<ShapeFill> painted_from(const CQB_VemoObject& group) {
    std::vector<ShapeFill> shapes;
    collect_painted(group, shapes);
    double x = 1e300, y = 1e300;
    for (const ShapeFill& s : shapes) {
        x = std::min(x, s.x1);
        y = std::min(y, s.y1);
    }
    for (ShapeFill& s : shapes) {
        s.x1 -= x;
        s.x2 -= x;
        s.y1 -= y;
        s.y2 -= y;
    }
    return shapes;
}

// The PDF importer against the SVG importer reading the same page as pdftocairo writes it.
TEST(PdfImporterReference, ShapesMatchTheSvgOfPdftocairo) {
    ASSERT_TRUE(tool_present("pdftocairo")) << "pdftocairo (poppler-utils) is not installed";
    ASSERT_TRUE(tool_present("ps2pdf")) << "ps2pdf (ghostscript) is not installed";
    tarnix::test::TempFolder temp;
    const std::vector<std::string> files = write_reference_files(temp);
    ASSERT_EQ(files.size(), 5u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string svg = file + ".svg";
        ASSERT_EQ(
            std::system(("pdftocairo -svg '" + file + "' '" + svg + "' >/dev/null 2>&1").c_str()),
            0);
        CQB_VemoObjectImporterPdf pdf_importer;
        const std::unique_ptr<CQB_VemoObject> from_pdf =
            pdf_importer.ImportPage(CQB_FilePath(std::wstring(file.begin(), file.end())), 0, 0);
        ASSERT_TRUE(from_pdf) << pdf_importer.GetFailureText();
        CQB_VemoObjectImporterSvg svg_importer;
        const std::unique_ptr<CQB_VemoObject> from_svg =
            svg_importer.ImportFile(CQB_FilePath(std::wstring(svg.begin(), svg.end())), 0);
        ASSERT_TRUE(from_svg) << svg_importer.GetFailureText();
        const std::vector<ShapeFill> a = painted_from(*from_pdf);
        const std::vector<ShapeFill> b = painted_from(*from_svg);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(a[i].x1, b[i].x1, 0.01);
            EXPECT_NEAR(a[i].y1, b[i].y1, 0.01);
            EXPECT_NEAR(a[i].x2, b[i].x2, 0.01);
            EXPECT_NEAR(a[i].y2, b[i].y2, 0.01);
            EXPECT_EQ(a[i].fillType, b[i].fillType);
            if (a[i].fillType == kFillColor && b[i].fillType == kFillColor) {
                // One 8-bit step apart: pdftocairo writes 0.2 as 50/255, the importer as 51.
                EXPECT_NEAR(a[i].r, b[i].r, 1.5 / 255);
                EXPECT_NEAR(a[i].g, b[i].g, 1.5 / 255);
                EXPECT_NEAR(a[i].b, b[i].b, 1.5 / 255);
            }
        }
    }
}

}  // namespace
