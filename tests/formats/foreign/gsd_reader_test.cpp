// The GSD reader through a recording callback table: records, turned points, arcs, pictures,
// splines, and files that end early or ask for more than they hold.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/streams/bit_reader.h"
#include "core/text/c_format.h"
#include "formats/foreign/gsd/gsd_reader.h"
#include "geometry/kit/bspline.h"
#include "platform/sys/code_page.h"
#include "tests/formats/foreign/gsd_file.h"

namespace {

using tarnix::core::format_c;
using tarnix::test::GsdFile;

// Every callback as one line of text; the curve ends and spline pieces are kept as numbers too.
struct GsdRecording {
    std::vector<std::string> lines;
    std::vector<std::array<double, 6>> curves;
    std::vector<double> start;
};

GsdRecording& rec(void* user) {
    return *static_cast<GsdRecording*>(user);
}

CQB_FileGraphtecGsd_Callbacks gsd_recording_table(GsdRecording& r) {
    CQB_FileGraphtecGsd_Callbacks c;
    c.user = &r;
    c.NewShape = [](void* u) { rec(u).lines.push_back("new"); };
    c.EndSubPath = [](void* u) { rec(u).lines.push_back("end"); };
    c.ClosePath = [](void* u) { rec(u).lines.push_back("close"); };
    c.SetFillColor = [](void* u, std::uint32_t v) {
        rec(u).lines.push_back(format_c("fill %06X", v));
    };
    c.SetStrokeColor = [](void* u, std::uint32_t v) {
        rec(u).lines.push_back(format_c("stroke %06X", v));
    };
    c.MoveTo = [](void* u, double x, double y) {
        rec(u).lines.push_back(format_c("move %g %g", x, y));
        rec(u).start = {x, y};
    };
    c.LineTo = [](void* u, double x, double y) {
        rec(u).lines.push_back(format_c("line %g %g", x, y));
    };
    c.CurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        rec(u).lines.push_back("curve");
        rec(u).curves.push_back({x1, y1, x2, y2, x3, y3});
    };
    c.AddEllipse = [](void* u, double cx, double cy, double rx, double ry) {
        rec(u).lines.push_back(format_c("ellipse %g %g %g %g", cx, cy, rx, ry));
    };
    c.AddArc = [](void* u, double cx, double cy, double rx, double ry, double a0, double a1,
                  double ratio) {
        rec(u).lines.push_back(
            format_c("arc %g %g %g %g %.4f %.4f %g", cx, cy, rx, ry, a0, a1, ratio));
    };
    c.AddText = [](void* u, const CQB_FileGraphtecGsd_Text& t) {
        const std::string s = tarnix::platform::wide_to_utf8(t.text);
        const std::string f = tarnix::platform::wide_to_utf8(t.font_name);
        rec(u).lines.push_back(format_c("text %g %g %g %s/%s", t.position.x, t.position.y,
                                        t.height, s.c_str(), f.c_str()));
    };
    c.AddImage = [](void* u, const CQB_FileGraphtecGsd_Image& image) {
        const CQB_Image& r = *image.raster;
        std::string line = format_c("image %g %g %g %g %ux%ux%u", image.x, image.y,
                                    image.width, image.height, r.width, r.height,
                                    unsigned(r.bits_per_pixel));
        for (std::uint32_t i = 0; i < r.byte_size; ++i) {
            line += format_c(" %02X", r.pixels[i]);
        }
        rec(u).lines.push_back(line);
    };
    return c;
}

struct GsdRead {
    bool is_gsd = false;
    GsdRecording recording;
    std::vector<std::string> notes;
};

GsdRead gsd_read(const std::string& bytes) {
    GsdRead out;
    CQB_BitReaderLittleEndian reader;
    reader.OpenMemory(reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data())),
                      static_cast<std::uint32_t>(bytes.size()), CQB_BitReader::kBorrowed);
    CQB_FileGraphtecGsd gsd;
    out.is_gsd = gsd.Read(reader, gsd_recording_table(out.recording));
    out.notes = gsd.GetNotes();
    return out;
}

// Pixel rows: bytes as given, then the padding.
std::string gsd_rows(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) {
        s += static_cast<char>(b);
    }
    return s;
}

TEST(GsdReader, RecordsReportTheirGeometry) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string bytes;
        V expected;
    };
    const std::string pad3 = std::string(3, '\0');
    const Case cases[] = {
        {"only the header and the end", GsdFile().end().bytes(), {}},
        {"the header alone", GsdFile().bytes(), {}},
        {"a line of two points, page height 200",
         GsdFile().page(300, 200).line({{10, 50}, {20, 60}}).end().bytes(),
         {"new", "move 10 150", "line 20 140", "end"}},
        {"a third point reports the whole line again",
         GsdFile().page(300, 200).line({{10, 50}, {20, 60}, {30, 50}}).end().bytes(),
         {"new", "move 10 150", "line 20 140", "end", "move 10 150", "line 20 140",
          "line 30 150", "end"}},
        {"a closed polyline of three points",
         GsdFile().page(100, 100).polyline({{0, 0}, {10, 0}, {10, 10}}, true).end().bytes(),
         {"new", "line 0 100", "line 10 100", "line 10 90", "close"}},
        {"an open polyline",
         GsdFile().page(100, 100).polyline({{0, 0}, {10, 0}}, false).end().bytes(),
         {"new", "line 0 100", "line 10 100", "end"}},
        {"a rectangle closes after its fourth corner",
         GsdFile().page(100, 100).rect(10, 10, 30, 20).end().bytes(),
         {"new", "move 10 90", "line 30 90", "line 30 80", "line 10 80", "close"}},
        {"a rounded rectangle draws its corners",
         GsdFile().page(100, 100).object(GsdFile::kRoundedRect).point(10, 0, 0).point(10, 1, 0)
             .point(10, 1, 1).point(10, 0, 1).end().bytes(),
         {"new", "move 0 100", "line 1 100", "line 1 99", "line 0 99", "close"}},
        {"a closed arc with ry 0 and ratio 1 is a circle",
         GsdFile().page(100, 100).arc(50, 40, 10, 0, true, 0, 0, 1).end().bytes(),
         {"new", "ellipse 50 60 10 10"}},
        {"an arc without a ratio takes 1",
         GsdFile().page(100, 100).arc(50, 40, 10, 0, true).end().bytes(),
         {"new", "ellipse 50 60 10 10"}},
        {"the ratio scales ry",
         GsdFile().page(100, 100).arc(50, 40, 10, 0, true, 0, 0, 0.5).end().bytes(),
         {"new", "ellipse 50 60 10 5"}},
        {"an open arc hands over both angles",
         GsdFile().page(100, 100).arc(50, 40, 10, 4, false, 0, std::numbers::pi / 2).end()
             .bytes(),
         {"new", "arc 50 60 10 4 0.0000 1.5708 1"}},
        {"an open arc with one angle draws nothing",
         GsdFile().page(100, 100).object(GsdFile::kArc).point(10, 1, 1).point(10, 2, 2)
             .doubles(20, GsdFile::kObject, {1.0}).closed(false).end().bytes(),
         {"new"}},
        {"stroke and fill colours",
         GsdFile().line({}).field(4, 0x00332211).int32s(16, GsdFile::kStyle, {0x00CCBBAA})
             .end().bytes(),
         {"new", "stroke 332211", "fill CCBBAA"}},
        {"a text record",
         GsdFile().page(100, 100).lettering(10, 20, 10, "AB", "Arial").end().bytes(),
         {"new", "text 10 80 10 AB/Arial"}},
        {"CP1252 text",
         GsdFile().page(100, 100).lettering(0, 0, 5, "\x80", "F").end().bytes(),
         {"new", "text 0 100 5 \xE2\x82\xAC/F"}},
        {"an object of another kind swallows its fields",
         GsdFile().object(GsdFile::Shape(3)).point(10, 1, 1).point(10, 2, 2).field(4, 1).end()
             .bytes(),
         {"new"}},
        {"records of other kinds are read and ignored",
         GsdFile().doubles(10, 8, {1, 2}).doubles(10, 2, {1, 2}).int16s(1, 9, {7, 8}).line(
             {{0, 0}, {1, 0}}).end().bytes(),
         {"new", "move 0 1", "line 1 1", "end"}},
        {"values of other types carry nothing",
         GsdFile().page(100, 100).object(GsdFile::kLine).empty(10, GsdFile::kObject)
             .point(10, 5, 5).end().bytes(),
         {"new", "move 0 100", "line 5 95", "end"}},
        {"nothing after the end record is read",
         GsdFile().end().line({{0, 0}, {1, 1}}).bytes(), {}},
        {"a 24-bit picture 3 x 2: rows of 12 bytes, pixels reversed",
         GsdFile().page(100, 254).image(25.4, 0, 30, 20, 3, 2, 24,
                                        gsd_rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                                  0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                                  0x19, 0, 0, 0}))
             .line({{0, 0}, {1, 0}}).end().bytes(),
         {"new",
          "image 1 10 30 20 3x2x24 03 02 01 06 05 04 09 08 07 13 12 11 16 15 14 19 18 17",
          "new", "move 0 254", "line 1 254", "end"}},
        {"a 32-bit picture 3 x 2: rows of 12 bytes, alpha kept",
         GsdFile().page(100, 254).image(0, 254, 3, 2, 3, 2, 32,
                                        gsd_rows({1, 2, 3, 200, 4, 5, 6, 0, 7, 8, 9, 255,
                                                  0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                                  0x19, 0x20, 0x21, 0x22}))
             .end().bytes(),
         {"new", "image 0 0 3 2 3x2x32 03 02 01 C8 06 05 04 00 09 08 07 FF 13 12 11 14 17 16 15 "
                 "18 21 20 19 22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GsdRead read = gsd_read(c.bytes);
        EXPECT_TRUE(read.is_gsd);
        EXPECT_EQ(read.recording.lines, c.expected);
        EXPECT_TRUE(read.notes.empty()) << read.notes.front();
    }
}

TEST(GsdReader, AWrongHeaderReportsNothing) {
    for (const std::string& bytes : {GsdFile(false).line({{0, 0}, {1, 1}}).end().bytes(),
                                    std::string("GRAPHTEC"), std::string()}) {
        const GsdRead read = gsd_read(bytes);
        EXPECT_FALSE(read.is_gsd) << bytes.size();
        EXPECT_TRUE(read.recording.lines.empty());
    }
}

// Blocks and counts the file cannot hold: skipped or ending the read, with a reason, and what
// was read before them stays.
TEST(GsdReader, BoundsEndOrSkipWithAReason) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string bytes;
        V expected;
        const char* note;
    };
    const std::string after_line = GsdFile().line({{0, 0}, {1, 0}}).end().bytes().substr(128);
    std::string huge_polyline =
        GsdFile().line({{0, 0}, {1, 0}}).object(GsdFile::kPolyline).field(11, 0x80000000u)
            .point(12, 5, 5).point(12, 6, 6).bytes();
    huge_polyline.resize(300, '\0');
    std::string cut_value = GsdFile().line({{0, 0}, {1, 0}}).doubles(10, 4, {1, 2}).bytes();
    cut_value.resize(cut_value.size() - 5);
    const Case cases[] = {
        {"a picture of 40,000 x 40,000 pixels",
         GsdFile().image(0, 0, 1, 1, 40000, 40000, 24, "").bytes() + after_line,
         {"new", "new", "move 0 1", "line 1 1", "end"}, "40000 x 40000 pixels is skipped"},
        {"a picture of 8 bits per pixel",
         GsdFile().image(0, 0, 1, 1, 3, 2, 8, std::string(8, '\x7F')).bytes() + after_line,
         {"new", "new", "move 0 1", "line 1 1", "end"}, "8 bits per pixel is skipped"},
        {"a picture of 2^28 + 1 pixels",
         GsdFile().image(0, 0, 1, 1, 16385, 16384, 24, "").bytes() + after_line,
         {"new", "new", "move 0 1", "line 1 1", "end"}, "is skipped"},
        {"a picture whose rows run past the data",
         GsdFile().image(0, 0, 1, 1, 100, 100, 24, std::string(50, '\0')).bytes() + after_line,
         {"new"}, "rows run past the end"},
        {"a polyline announcing 2^31 points in a 300-byte file", huge_polyline,
         {"new", "move 0 1", "line 1 1", "end", "new"}, "2147483648 points"},
        {"a spline announcing more knots than the file holds",
         GsdFile().object(GsdFile::kSpline).field(17, 1000).doubles(18, 4, {0}).end().bytes(),
         {"new"}, "1000 knots"},
        {"a value cut off", cut_value, {"new", "move 0 1", "line 1 1", "end"}, "ends inside"},
        {"a point out of range",
         GsdFile().line({{0, 0}, {1e300, 0}, {2, 2}}).end().bytes(), {"new"}, "out of range"},
        {"a point that is not a number",
         GsdFile().line({{0, 0}, {std::nan(""), 0}}).end().bytes(), {"new"}, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GsdRead read = gsd_read(c.bytes);
        EXPECT_TRUE(read.is_gsd);
        EXPECT_EQ(read.recording.lines, c.expected);
        ASSERT_FALSE(read.notes.empty());
        EXPECT_NE(read.notes.front().find(c.note), std::string::npos) << read.notes.front();
    }
}

TEST(GsdReader, RecordCountIsBounded) {
    GsdFile many;
    many.object(GsdFile::kPolyline).field(11, 0);
    for (int i = 0; i < 1'000'001; ++i) {
        many.empty(99, GsdFile::kObject);
    }
    const GsdRead read = gsd_read(many.bytes());
    ASSERT_FALSE(read.notes.empty());
    EXPECT_NE(read.notes.front().find("1,000,000 records"), std::string::npos);
}

// The pieces of a clamped spline follow the spline itself; too few control points or knots
// give the control polygon.
TEST(GsdReader, SplinesAsCubicPiecesOrTheirControlPolygon) {
    const std::vector<std::pair<double, double>> five = {{0, 0}, {10, 20}, {20, -5},
                                                         {30, 15}, {40, 0}};
    const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    const GsdRead read = gsd_read(GsdFile().page(100, 100).spline(five, knots).end().bytes());
    ASSERT_EQ(read.recording.lines,
              (std::vector<std::string>{"new", "move 0 100", "curve", "curve", "end"}));
    tarnix::geometry::BSpline spline;
    for (const auto& [x, y] : five) {
        spline.control.push_back({x, 100 - y});
    }
    spline.knots = knots;
    ASSERT_TRUE(tarnix::geometry::check_bspline(spline).empty());
    const auto& curves = read.recording.curves;
    double p0[2] = {read.recording.start[0], read.recording.start[1]};
    for (std::size_t piece = 0; piece < 2; ++piece) {
        const auto& c = curves[piece];
        for (int k = 0; k <= 8; ++k) {
            const double t = k / 8.0, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
            const double x = a * p0[0] + b * c[0] + d * c[2] + e * c[4];
            const double y = a * p0[1] + b * c[1] + d * c[3] + e * c[5];
            const auto expected = tarnix::geometry::evaluate_bspline(spline, piece + t);
            EXPECT_NEAR(x, expected.x, 1e-6) << piece << " " << t;
            EXPECT_NEAR(y, expected.y, 1e-6) << piece << " " << t;
        }
        p0[0] = c[4];
        p0[1] = c[5];
    }

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"three control points",
         GsdFile().page(100, 100).spline({{0, 0}, {10, 10}, {20, 0}}, {0, 0, 0, 0, 1, 1, 1})
             .end().bytes(),
         {"new", "move 0 100", "line 10 90", "line 20 100", "end"}},
        {"fewer than n + 4 knots",
         GsdFile().page(100, 100).spline({{0, 0}, {10, 10}, {20, 0}, {30, 5}}, {0, 0, 0, 1})
             .end().bytes(),
         {"new", "move 0 100", "line 10 90", "line 20 100", "line 30 95", "end"}},
        {"falling knots",
         GsdFile().page(100, 100).spline({{0, 0}, {10, 10}, {20, 0}, {30, 5}},
                                         {0, 0, 0, 0, 1, 1, 1, 0}).end().bytes(),
         {"new", "move 0 100", "line 10 90", "line 20 100", "line 30 95", "end"}},
        {"a closed spline of one Bezier piece",
         GsdFile().page(100, 100).spline({{0, 0}, {10, 10}, {20, 10}, {0, 0}},
                                         {0, 0, 0, 0, 1, 1, 1, 1}, true).end().bytes(),
         {"new", "move 0 100", "curve", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gsd_read(c.bytes).recording.lines, c.expected);
    }
}

}  // namespace
