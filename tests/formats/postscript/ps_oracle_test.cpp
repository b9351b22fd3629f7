// The painted paths of whole files against Ghostscript's: each file runs through the outside
// interpreter under a harness that logs every painting operator, and through ours into a client
// that writes the same log; both logs are normalised alike and compared within 0.002 pt.
#include <cairo-ps.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"
#include "formats/postscript/records.h"
#include "tests/formats/postscript/ps_recording_client.h"
#include "tests/support/ppm_image.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kPsOracleDir = std::string(TARNIX_SOURCE_DIR) + "/tests/data/postscript/oracle/";

struct PsOracleSegment {
    char kind = 'l';
    // Thousandths of a point: one point for a line, three for a curve.
    std::vector<long> coords;
};

struct PsOracleSubPath {
    long start[2] = {0, 0};
    bool closed = false;
    std::vector<PsOracleSegment> segments;
};

struct PsOraclePaint {
    std::string op;
    long rgb[3] = {0, 0, 0};
    std::vector<PsOracleSubPath> sub_paths;
};

bool ps_oracle_near(long a, long b) { return std::labs(a - b) <= 2; }

bool ps_oracle_same_point(const long* a, const long* b) {
    return ps_oracle_near(a[0], b[0]) && ps_oracle_near(a[1], b[1]);
}

// Reads a log; header lines start a painting, segment lines follow it.
std::vector<PsOraclePaint> ps_oracle_parse(const std::string& log) {
    std::vector<PsOraclePaint> paints;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> items;
        for (std::string word; words >> word;) {
            items.push_back(word);
        }
        if (items.empty()) {
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(items[0][0])) && items[0] != "h") {
            PsOraclePaint paint;
            paint.op = items[0];
            for (std::size_t i = 1; i < items.size() && i <= 3; ++i) {
                paint.rgb[i - 1] = std::atol(items[i].c_str());
            }
            paints.push_back(paint);
            continue;
        }
        if (paints.empty()) {
            continue;
        }
        std::vector<PsOracleSubPath>& sub_paths = paints.back().sub_paths;
        const std::string& kind = items.back();
        std::vector<long> coords;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            coords.push_back(std::atol(items[i].c_str()));
        }
        if (kind == "m" && coords.size() == 2) {
            sub_paths.emplace_back();
            sub_paths.back().start[0] = coords[0];
            sub_paths.back().start[1] = coords[1];
        } else if (kind == "h" && !sub_paths.empty()) {
            sub_paths.back().closed = true;
        } else if ((kind == "l" || kind == "c") && !sub_paths.empty()) {
            sub_paths.back().segments.push_back(PsOracleSegment{kind[0], coords});
        }
    }
    return paints;
}

// Segments whose points all lie on the current point go, a closed sub-path loses a last line
// back to its start (our closepath appends it), and sub-paths left without segments go.
void ps_oracle_normalise(std::vector<PsOraclePaint>& paints) {
    for (PsOraclePaint& paint : paints) {
        std::vector<PsOracleSubPath> kept;
        for (PsOracleSubPath& sub_path : paint.sub_paths) {
            std::vector<PsOracleSegment> segments;
            long current[2] = {sub_path.start[0], sub_path.start[1]};
            for (PsOracleSegment& segment : sub_path.segments) {
                bool all_on_current = true;
                for (std::size_t i = 0; i + 1 < segment.coords.size(); i += 2) {
                    all_on_current =
                        all_on_current && ps_oracle_same_point(&segment.coords[i], current);
                }
                if (all_on_current) {
                    continue;
                }
                const std::size_t n = segment.coords.size();
                current[0] = segment.coords[n - 2];
                current[1] = segment.coords[n - 1];
                segments.push_back(segment);
            }
            if (sub_path.closed && !segments.empty() && segments.back().kind == 'l' &&
                ps_oracle_same_point(segments.back().coords.data(), sub_path.start)) {
                segments.pop_back();
            }
            if (!segments.empty()) {
                sub_path.segments = segments;
                kept.push_back(sub_path);
            }
        }
        paint.sub_paths = kept;
    }
}

// Our side of the log: the recording client's lines in the harness's form.
struct PsOracleClient {
    std::string log;
    double rgb[3] = {0, 0, 0};

    static long thousandths(double value) { return std::lround(value * 1000); }

    void header(const char* op, bool colour) {
        log += op;
        if (colour) {
            for (double component : rgb) {
                log += " " + std::to_string(thousandths(component));
            }
        }
        log += "\n";
    }

    void point(double x, double y) {
        log += std::to_string(thousandths(x)) + " " + std::to_string(thousandths(y));
    }

    void path(const CQB_PostscriptVM_Path* path) {
        for (const auto& sub_path : path->SubPaths) {
            const auto& points = sub_path->Points;
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (i == 0) {
                    point(points[i].x, points[i].y);
                    log += " m\n";
                } else if (points[i].Control != 0 && i + 2 < points.size()) {
                    for (std::size_t k = 0; k < 3; ++k) {
                        point(points[i + k].x, points[i + k].y);
                        log += k < 2 ? " " : " c\n";
                    }
                    i += 2;
                } else {
                    point(points[i].x, points[i].y);
                    log += " l\n";
                }
            }
            if (sub_path->Closed != 0) {
                log += "h\n";
            }
        }
    }

    // The painting callbacks by operator; the clips carry no colour.
    template <int Op>
    static void painted(CQB_PostscriptVM_Path* p, void* user) {
        static constexpr const char* kOps[] = {"fill", "eofill", "stroke", "clip", "eoclip"};
        auto& self = *static_cast<PsOracleClient*>(user);
        self.header(kOps[Op], Op < 3);
        self.path(p);
    }

    void attach(CQB_PostscriptVM_Interpreter& context) {
        context.UserData = this;
        context.SetColor = [](double r, double g, double b, void* user) {
            auto& self = *static_cast<PsOracleClient*>(user);
            self.rgb[0] = r;
            self.rgb[1] = g;
            self.rgb[2] = b;
        };
        context.FillPath = &painted<0>;
        context.EoFillPath = &painted<1>;
        context.StrokePath = &painted<2>;
        context.ClipPath = &painted<3>;
        context.EoClipPath = &painted<4>;
    }
};

std::string ps_oracle_ours(const std::string& file) {
    CQB_PostscriptVM_Interpreter context;
    PsOracleClient client;
    client.attach(context);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        return "missing " + file;
    }
    const bool ok = context.Run(stream, 1);
    std::fclose(stream);
    if (!ok || context.Status != CQB_PostscriptVM_Status::Ok || context.Incomplete != 0) {
        client.log += "run failed: status " + std::to_string(context.Status) + " incomplete " +
                      std::to_string(context.Incomplete) + " line " +
                      std::to_string(context.IncompleteLine) + "\n";
    }
    return client.log;
}

std::string ps_oracle_quote(const std::string& text) { return "'" + text + "'"; }

std::string ps_oracle_theirs(const std::string& file, bool drawing_program) {
    std::string command = "gs -q -sDEVICE=nullpage -r7200 -dSAFER -dNOBIND -dNOPAUSE -dBATCH " +
                          ps_oracle_quote(kPsOracleDir + "harness.ps") + " ";
    if (drawing_program) {
        command += ps_oracle_quote(kPsOracleDir + "drawing_program.ps") + " ";
    }
    return tarnix::test::command_output(command + ps_oracle_quote(file) + " 2>&1");
}

// Both logs, normalised, agree on every painting, colour, sub-path and coordinate.
void ps_oracle_compare(const std::string& file, bool drawing_program = false) {
    SCOPED_TRACE(file);
    const std::string ours_log = ps_oracle_ours(file);
    const std::string theirs_log = ps_oracle_theirs(file, drawing_program);
    ASSERT_EQ(ours_log.find("run failed"), std::string::npos) << ours_log;
    std::vector<PsOraclePaint> ours = ps_oracle_parse(ours_log);
    std::vector<PsOraclePaint> theirs = ps_oracle_parse(theirs_log);
    ps_oracle_normalise(ours);
    ps_oracle_normalise(theirs);
    ASSERT_FALSE(theirs.empty()) << theirs_log;
    ASSERT_EQ(ours.size(), theirs.size()) << "ours:\n" << ours_log << "theirs:\n" << theirs_log;
    for (std::size_t p = 0; p < ours.size(); ++p) {
        SCOPED_TRACE("painting " + std::to_string(p));
        const PsOraclePaint& a = ours[p];
        const PsOraclePaint& b = theirs[p];
        EXPECT_EQ(a.op, b.op);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(ps_oracle_near(a.rgb[i], b.rgb[i])) << a.rgb[i] << " " << b.rgb[i];
        }
        ASSERT_EQ(a.sub_paths.size(), b.sub_paths.size()) << ours_log << theirs_log;
        for (std::size_t s = 0; s < a.sub_paths.size(); ++s) {
            const PsOracleSubPath& x = a.sub_paths[s];
            const PsOracleSubPath& y = b.sub_paths[s];
            EXPECT_TRUE(ps_oracle_same_point(x.start, y.start))
                << x.start[0] << " " << x.start[1] << " / " << y.start[0] << " " << y.start[1];
            EXPECT_EQ(x.closed, y.closed);
            ASSERT_EQ(x.segments.size(), y.segments.size()) << "sub-path " << s;
            for (std::size_t k = 0; k < x.segments.size(); ++k) {
                ASSERT_EQ(x.segments[k].kind, y.segments[k].kind);
                ASSERT_EQ(x.segments[k].coords.size(), y.segments[k].coords.size());
                for (std::size_t c = 0; c < x.segments[k].coords.size(); ++c) {
                    EXPECT_TRUE(ps_oracle_near(x.segments[k].coords[c], y.segments[k].coords[c]))
                        << "sub-path " << s << " segment " << k << ": "
                        << x.segments[k].coords[c] << " / " << y.segments[k].coords[c];
                }
            }
        }
    }
}

// The tight bounds of our filled paths (curves at their extremes), in points.
struct PsOracleBounds {
    double box[4] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};

    void add(double x, double y) {
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }

    // The cubic's extremes where its derivative in one axis is zero.
    void add_curve(const double* p0, const double* p1, const double* p2, const double* p3) {
        add(p3[0], p3[1]);
        for (int axis = 0; axis < 2; ++axis) {
            const double a = -p0[axis] + 3 * p1[axis] - 3 * p2[axis] + p3[axis];
            const double b = 2 * (p0[axis] - 2 * p1[axis] + p2[axis]);
            const double c = p1[axis] - p0[axis];
            std::vector<double> roots;
            if (std::fabs(a) < 1e-12) {
                if (std::fabs(b) > 1e-12) {
                    roots.push_back(-c / b);
                }
            } else {
                const double d = b * b - 4 * a * c;
                if (d >= 0) {
                    roots.push_back((-b + std::sqrt(d)) / (2 * a));
                    roots.push_back((-b - std::sqrt(d)) / (2 * a));
                }
            }
            for (double t : roots) {
                if (t > 0 && t < 1) {
                    const double u = 1 - t;
                    double q[2];
                    for (int k = 0; k < 2; ++k) {
                        q[k] = u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] +
                               t * t * t * p3[k];
                    }
                    add(q[0], q[1]);
                }
            }
        }
    }
};

PsOracleBounds ps_oracle_fill_bounds(const std::string& file) {
    CQB_PostscriptVM_Interpreter context;
    PsOracleBounds bounds;
    context.UserData = &bounds;
    auto take = [](CQB_PostscriptVM_Path* path, void* user) {
        auto& b = *static_cast<PsOracleBounds*>(user);
        for (const auto& sub_path : path->SubPaths) {
            const auto& points = sub_path->Points;
            if (points.size() < 2) {
                continue;
            }
            double last[2] = {points[0].x, points[0].y};
            b.add(last[0], last[1]);
            for (std::size_t i = 1; i < points.size(); ++i) {
                if (points[i].Control != 0 && i + 2 < points.size()) {
                    const double p1[2] = {points[i].x, points[i].y};
                    const double p2[2] = {points[i + 1].x, points[i + 1].y};
                    const double p3[2] = {points[i + 2].x, points[i + 2].y};
                    b.add_curve(last, p1, p2, p3);
                    last[0] = p3[0];
                    last[1] = p3[1];
                    i += 2;
                } else {
                    last[0] = points[i].x;
                    last[1] = points[i].y;
                    b.add(last[0], last[1]);
                }
            }
        }
    };
    context.FillPath = take;
    context.EoFillPath = take;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream != nullptr) {
        context.Run(stream, 1);
        std::fclose(stream);
    }
    return bounds;
}

// The bbox device measures the rendered marks: its high-resolution box equals our tight bounds.
// It reports at the end of a page, so one is ended after the file; the first box is the file's.
void ps_oracle_compare_bounds(const std::string& file) {
    SCOPED_TRACE(file);
    const std::string output = tarnix::test::command_output(
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + ps_oracle_quote(file) +
        " -c showpage 2>&1");
    const std::size_t at = output.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << output;
    std::istringstream words(output.substr(at + 19));
    double theirs[4];
    for (double& value : theirs) {
        words >> value;
    }
    const PsOracleBounds ours = ps_oracle_fill_bounds(file);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ours.box[i], theirs[i], 0.02) << "edge " << i;
    }
}

TEST(PostscriptOracle, OurFilesPaintAsGhostscriptPaintsThem) {
    ASSERT_TOOL("gs", "ghostscript");
    for (const char* name : {"polygons.ps", "curves.ps", "transforms.ps", "arcs.ps",
                             "fill_rules.ps", "prolog_star.ps", "colours.ps", "turns.ps"}) {
        ps_oracle_compare(kPsOracleDir + name);
    }
    ps_oracle_compare(kPsOracleDir + "drawing_keys.ai", true);
}

TEST(PostscriptOracle, FilledFilesHaveTheBoundsGhostscriptRenders) {
    ASSERT_TOOL("gs", "ghostscript");
    ps_oracle_compare_bounds(kPsOracleDir + "prolog_star.ps");
}

// Debian's pstoedit examples, read where the package put them.
TEST(PostscriptOracle, PstoeditExamples) {
    ASSERT_TOOL("gs", "ghostscript");
    ASSERT_TOOL("pstoedit", "pstoedit");
    std::string examples;
    for (std::istringstream listed(tarnix::test::command_output("dpkg -L pstoedit"));
         std::getline(listed, examples);) {
        if (examples.size() > 9 && examples.ends_with("/examples")) {
            break;
        }
    }
    ASSERT_TRUE(examples.ends_with("/examples")) << "no examples folder in pstoedit";
    // woglim.ps gives its picture in the operand form, which is not read: only its frame.
    for (const char* name : {"closepathtest.ps", "eofill.ps", "eschertr.ps", "illusion.ps",
                             "pathtest.ps", "twopages.ps", "colrtest.ps", "woglim.ps"}) {
        ps_oracle_compare(examples + "/" + name);
    }
    ps_oracle_compare_bounds(examples + "/eofill.ps");
}

// Files of cairo's PostScript surface, drawn now: its own prolog ("q", "cm", "re", "f", "W n").
void ps_oracle_draw_cairo(cairo_t* cr, bool strokes) {
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_rectangle(cr, 20, 30, 100, 50);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 110, 60);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, 0.8, 0.6);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, 40, 60, 40, 80, 0);
    cairo_line_to(cr, 40, -30);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
    cairo_arc(cr, 80, 160, 30, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    if (strokes) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 190, 190);
        cairo_stroke(cr);
        cairo_rectangle(cr, 30, 120, 40, 20);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_arc_negative(cr, 50, 130, 25, 3.0, 1.0);
        cairo_stroke(cr);
    }
}

TEST(PostscriptOracle, CairoEpsFiles) {
    ASSERT_TOOL("gs", "ghostscript");
    tarnix::test::TempFolder folder;
    for (bool strokes : {false, true}) {
        const std::string file = folder.at(strokes ? "strokes.eps" : "fills.eps");
        cairo_surface_t* surface = cairo_ps_surface_create(file.c_str(), 200, 200);
        cairo_ps_surface_set_eps(surface, 1);
        cairo_t* cr = cairo_create(surface);
        ps_oracle_draw_cairo(cr, strokes);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        ps_oracle_compare(file);
        if (!strokes) {
            ps_oracle_compare_bounds(file);
        }
    }
}

// Text between filled and stroked shapes: cairo embeds the pinned fonts as Type 42 fonts in a
// resource section and shows the text through its own procedures. Ghostscript paints the glyphs
// without calling "fill", so both logs hold the shapes only.
void ps_oracle_draw_cairo_text(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_rectangle(cr, 20, 30, 100, 50);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    cairo_move_to(cr, 20, 120);
    cairo_show_text(cr, "Tarnix");
    cairo_set_source_rgb(cr, 0.7, 0.1, 0.3);
    cairo_arc(cr, 150, 60, 20, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, 30, 150);
    cairo_show_text(cr, "Cut me");
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 10, 190);
    cairo_line_to(cr, 190, 170);
    cairo_stroke(cr);
}

TEST(PostscriptOracle, CairoEpsFilesWithText) {
    ASSERT_TOOL("gs", "ghostscript");
    tarnix::test::TempFolder folder;
    const std::string file = folder.at("text.eps");
    cairo_surface_t* surface = cairo_ps_surface_create(file.c_str(), 200, 200);
    cairo_ps_surface_set_eps(surface, 1);
    cairo_t* cr = cairo_create(surface);
    ps_oracle_draw_cairo_text(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::string eps = folder.read("text.eps");
    ASSERT_NE(eps.find("/FontType 42 def"), std::string::npos);
    ASSERT_NE(eps.find("(Tarnix)Tj"), std::string::npos);
    EXPECT_EQ(ps_oracle_parse(ps_oracle_ours(file)).size(), 3u);
    ps_oracle_compare(file);
}

}  // namespace

namespace {

// ASCII85 in lines of 64 characters, closed by "~>".
std::string ps_oracle_ascii85(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t group = 0;
        const std::size_t n = std::min<std::size_t>(4, bytes.size() - i);
        for (std::size_t k = 0; k < 4; ++k) {
            group = group << 8 | (k < n ? bytes[i + k] : 0);
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        for (std::size_t k = 0; k < n + 1; ++k) {
            out += digits[k];
            if (++column == 64) {
                out += '\n';
                column = 0;
            }
        }
    }
    return out + "~>\n";
}

std::unique_ptr<CQB_Image> ps_oracle_our_picture(const std::string& file) {
    CQB_PostscriptVM_Interpreter context;
    std::unique_ptr<CQB_Image> raster;
    context.UserData = &raster;
    context.Image = [](CQB_PostscriptParser_Image* image, void* user) {
        static_cast<std::unique_ptr<CQB_Image>*>(user)->reset(image->Raster);
        image->Raster = nullptr;
    };
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream != nullptr) {
        context.Run(stream, 1);
        std::fclose(stream);
    }
    return raster;
}

}  // namespace

// One page pixel per sample: Ghostscript's rendering of each picture equals our raster.
TEST(PostscriptOracle, PicturesAsGhostscriptRendersThem) {
    ASSERT_TOOL("gs", "ghostscript");
    struct Case {
        const char* space;
        int components;
        int width;
        int height;
        int bits;
    };
    const Case cases[] = {
        {"DeviceRGB", 3, 16, 16, 8}, {"DeviceRGB", 3, 5, 3, 8},   {"DeviceGray", 1, 16, 16, 8},
        {"DeviceGray", 1, 16, 16, 1}, {"DeviceGray", 1, 11, 5, 1},
    };
    tarnix::test::TempFolder folder;
    for (const Case& c : cases) {
        const std::string what = std::string(c.space) + " " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + " " + std::to_string(c.bits) + "-bit";
        SCOPED_TRACE(what);
        const std::size_t row = (static_cast<std::size_t>(c.width) * c.components * c.bits + 7) / 8;
        std::vector<std::uint8_t> samples(row * static_cast<std::size_t>(c.height));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::uint8_t>((i * 73 + 29) ^ (i >> 3) * 151);
        }
        std::string decode = "[";
        for (int k = 0; k < c.components; ++k) {
            decode += k > 0 ? " 0 1" : "0 1";
        }
        std::ostringstream text;
        text << "%!PS-Adobe-3.0\n" << c.width << " " << c.height << " scale /" << c.space
             << " setcolorspace\n<< /ImageType 1 /Width " << c.width << " /Height " << c.height
             << " /BitsPerComponent " << c.bits << " /Decode " << decode << "] /ImageMatrix ["
             << c.width << " 0 0 " << -c.height << " 0 " << c.height
             << "] /DataSource currentfile /ASCII85Decode filter >> image\n"
             << ps_oracle_ascii85(samples) << "showpage\n";
        const std::string file = folder.at("picture.ps");
        folder.write("picture.ps", text.str());
        const std::string ppm = folder.at("picture.ppm");
        tarnix::test::command_output(
            "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r72 -dDEVICEWIDTHPOINTS=" +
            std::to_string(c.width) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(c.height) +
            " -dFIXEDMEDIA -sOutputFile=" + ps_oracle_quote(ppm) + " " + ps_oracle_quote(file) +
            " 2>&1");
        const std::unique_ptr<CQB_Image> theirs = tarnix::test::read_ppm(ppm);
        const std::unique_ptr<CQB_Image> ours = ps_oracle_our_picture(file);
        ASSERT_NE(theirs, nullptr);
        ASSERT_NE(ours, nullptr);
        ASSERT_EQ(ours->width, theirs->width);
        ASSERT_EQ(ours->height, theirs->height);
        ASSERT_EQ(ours->byte_size, theirs->byte_size);
        std::size_t differing = 0;
        for (std::uint32_t i = 0; i < ours->byte_size; ++i) {
            differing += ours->pixels[i] != theirs->pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
}
