// The DXF reader against records ezdxf read from the same fixtures, and on malformed files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/c_format.h"
#include "formats/foreign/dxf/dxf_reader.h"
#include "platform/sys/code_page.h"

namespace tarnix::formats {
namespace {

const std::string kDataDir = std::string(TARNIX_SOURCE_DIR) + "/tests/data/dxf/";

std::string utf8(const std::wstring& text) {
    std::string out;
    platform::wide_to_utf8(text, out);
    return out;
}

std::string num(double value) {
    return core::format_c("%.17g", value);
}

std::string point(const DxfPoint& p) {
    return num(p.x) + "," + num(p.y) + "," + num(p.z);
}

// Writes every call as one line in the form of expected.txt (see make_dxf_fixtures.py).
class Recorder : public DxfInterface {
public:
    std::vector<std::string> lines;
    int calls = 0;

    void on_header_value(const DxfHeaderValue& value) override {
        ++calls;
        if (value.name != "$ACADVER" && value.name != "$DWGCODEPAGE" && value.name != "$INSUNITS") {
            return;
        }
        std::string text;
        switch (value.kind) {
            case DxfHeaderValue::Kind::Text:
                text = utf8(value.text);
                break;
            case DxfHeaderValue::Kind::Integer:
                text = std::to_string(value.integer);
                break;
            case DxfHeaderValue::Kind::Number:
                text = num(value.number);
                break;
            case DxfHeaderValue::Kind::Point:
                text = point(value.point);
                break;
        }
        add("header\t" + value.name + "\t" + text);
    }
    void on_header_end() override { ++calls; }
    void on_layer(const DxfLayer& layer) override {
        add("layer\tname=" + utf8(layer.name) + "\tcolor=" + std::to_string(layer.color) +
            "\tlinetype=" + utf8(layer.linetype) + "\tflags=" + std::to_string(layer.flags));
    }
    void on_dim_style(const DxfDimStyle& style) override {
        add("dimstyle\tname=" + utf8(style.name) + "\tarrow=" + num(style.arrow_size));
    }
    void on_block(const DxfBlock& block) override {
        add("block\tname=" + utf8(block.name) + "\tbase=" + point(block.base_point) +
            "\tflags=" + std::to_string(block.flags));
    }
    void on_end_block() override { add("endblock"); }
    void on_line(const DxfLine& e) override {
        entity("LINE", e, "start=" + point(e.start) + "\tend=" + point(e.end));
    }
    void on_xline(const DxfXLine& e) override {
        entity("XLINE", e, "start=" + point(e.base_point) + "\tdirection=" + point(e.direction));
    }
    void on_arc(const DxfArc& e) override {
        entity("ARC", e,
               "center=" + point(e.center) + "\tradius=" + num(e.radius) +
                   "\tstart=" + num(e.start_angle) + "\tend=" + num(e.end_angle));
    }
    void on_circle(const DxfCircle& e) override {
        entity("CIRCLE", e, "center=" + point(e.center) + "\tradius=" + num(e.radius));
    }
    void on_ellipse(const DxfEllipse& e) override {
        entity("ELLIPSE", e,
               "center=" + point(e.center) + "\tmajor=" + point(e.major_axis) + "\tratio=" +
                   num(e.ratio) + "\tstart=" + num(e.start_param) + "\tend=" + num(e.end_param));
    }
    void on_lw_polyline(const DxfLwPolyline& e) override {
        std::string vertices;
        for (const DxfPolylineVertex& v : e.vertices) {
            vertices += (vertices.empty() ? "" : ";") + num(v.point.x) + "," + num(v.point.y) +
                        "," + num(v.start_width) + "," + num(v.end_width) + "," + num(v.bulge);
        }
        entity("LWPOLYLINE", e,
               "flags=" + std::to_string(e.flags) + "\twidth=" + num(e.constant_width) +
                   "\televation=" + num(e.elevation) + "\tvertices=" + vertices);
    }
    void on_polyline(const DxfPolyline& e) override {
        std::string vertices;
        for (const DxfPolylineVertex& v : e.vertices) {
            vertices += (vertices.empty() ? "" : ";") + point(v.point) + "," + num(v.bulge) + "," +
                        std::to_string(v.flags);
        }
        entity("POLYLINE", e, "flags=" + std::to_string(e.flags) + "\tvertices=" + vertices);
    }
    void on_spline(const DxfSpline& e) override {
        entity("SPLINE", e,
               "flags=" + std::to_string(e.flags) + "\tdegree=" + std::to_string(e.degree) +
                   "\tknots=" + numbers(e.knots) + "\tweights=" + numbers(e.weights) +
                   "\tcontrol=" + points(e.control_points) + "\tfit=" + points(e.fit_points));
    }
    void on_insert(const DxfInsert& e) override {
        entity("INSERT", e,
               "name=" + utf8(e.block_name) + "\tinsert=" + point(e.insertion_point) +
                   "\tscale=" + point(e.scale) + "\trotation=" + num(e.rotation) +
                   "\tgrid=" + std::to_string(e.column_count) + "," + std::to_string(e.row_count) +
                   "\tspacing=" + num(e.column_spacing) + "," + num(e.row_spacing));
    }
    void on_text(const DxfText& e) override {
        entity("TEXT", e,
               "text=" + utf8(e.text) + "\tstyle=" + utf8(e.style) +
                   "\tinsert=" + point(e.insertion_point) + "\talign=" + point(e.alignment_point) +
                   "\theight=" + num(e.height) + "\trotation=" + num(e.rotation) +
                   "\twidth=" + num(e.width_factor) + "\toblique=" + num(e.oblique) +
                   "\talignment=" + std::to_string(e.horizontal_alignment) + "," +
                   std::to_string(e.vertical_alignment));
    }
    void on_mtext(const DxfMText& e) override {
        entity("MTEXT", e,
               "text=" + utf8(e.text) + "\tinsert=" + point(e.insertion_point) +
                   "\theight=" + num(e.height) + "\twidth=" + num(e.reference_width) +
                   "\trotation=" + num(e.rotation) +
                   "\tattachment=" + std::to_string(e.attachment));
    }
    void on_leader(const DxfLeader& e) override {
        entity("LEADER", e,
               "dimstyle=" + utf8(e.dim_style) +
                   "\tarrow=" + std::to_string(e.has_arrowhead ? 1 : 0) +
                   "\tpath=" + std::to_string(e.path_type) + "\tvertices=" + points(e.vertices));
    }

private:
    void add(const std::string& line) {
        ++calls;
        lines.push_back(line);
    }
    void entity(const char* kind, const DxfEntity& e, const std::string& fields) {
        add(std::string(kind) + "\tlayer=" + utf8(e.layer) + "\tcolor=" + std::to_string(e.color) +
            "\t" + fields);
    }
    static std::string numbers(const std::vector<double>& values) {
        std::string out;
        for (const double v : values) {
            out += (out.empty() ? "" : ",") + num(v);
        }
        return out;
    }
    static std::string points(const std::vector<DxfPoint>& values) {
        std::string out;
        for (const DxfPoint& p : values) {
            out += (out.empty() ? "" : ";") + point(p);
        }
        return out;
    }
};

std::vector<std::string> split(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (separators.find(c) != std::string::npos) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Equal texts, or numbers within a relative 1e-12 ("1" and "1.0" are one value).
bool same_records(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = split(expected, "\t,;=");
    const std::vector<std::string> b = split(actual, "\t,;=");
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        double x = 0;
        double y = 0;
        if (a[i] == b[i]) {
            continue;
        }
        if (!core::parse_c_double(a[i], x) || !core::parse_c_double(b[i], y) ||
            std::fabs(x - y) > 1e-12 * std::max(1.0, std::fabs(x))) {
            return false;
        }
    }
    return true;
}

// The records ezdxf read, by fixture.
std::map<std::string, std::vector<std::string>> load_expected() {
    std::map<std::string, std::vector<std::string>> expected;
    std::ifstream in(kDataDir + "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        expected[line.substr(0, tab)].push_back(line.substr(tab + 1));
    }
    return expected;
}

TEST(DxfReader, ReportsWhatEzdxfReadsFromEachFixture) {
    const std::map<std::string, std::vector<std::string>> expected = load_expected();
    // A table of the fixtures: every one must be in expected.txt.
    const char* const files[] = {
        "basic.dxf",    "lwpolylines.dxf",    "polylines.dxf", "splines.dxf",
        "ellipses.dxf", "blocks.dxf",         "texts.dxf",     "texts_cp1251.dxf",
        "drawing.dxf",  "drawing_binary.dxf", "r12.dxf",
    };
    ASSERT_EQ(expected.size(), std::size(files));
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Recorder recorder;
        DxfReadError error;
        ASSERT_TRUE(read_dxf_file(kDataDir + file, recorder, error)) << error.message;
        const std::vector<std::string>& want = expected.at(file);
        for (std::size_t i = 0; i < std::max(want.size(), recorder.lines.size()); ++i) {
            const std::string w = i < want.size() ? want[i] : "(none)";
            const std::string a = i < recorder.lines.size() ? recorder.lines[i] : "(none)";
            EXPECT_TRUE(same_records(w, a))
                << "record " << i << "\n  ezdxf: " << w << "\n  ours:  " << a;
        }
    }
}

TEST(DxfReader, BinaryFileGivesTheRecordsOfItsAsciiTwin) {
    Recorder ascii;
    Recorder binary;
    DxfReadError error;
    ASSERT_TRUE(read_dxf_file(kDataDir + "drawing.dxf", ascii, error)) << error.message;
    ASSERT_TRUE(read_dxf_file(kDataDir + "drawing_binary.dxf", binary, error)) << error.message;
    EXPECT_EQ(ascii.lines, binary.lines);
    EXPECT_GT(ascii.lines.size(), 20u);
}

// ezdxf itself must still read the committed fixtures as expected.txt says.
TEST(DxfReader, EzdxfStillReadsTheFixturesAsExpected) {
    const std::string command = "/usr/bin/python3 '" + kDataDir + "make_dxf_fixtures.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "python3-ezdxf (deps/apt) is missing or reads the fixtures differently";
}

std::string ascii_dxf(const std::string& entities) {
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

const std::string kLine1 = "0\nLINE\n8\nA\n10\n1\n20\n2\n11\n3\n21\n4\n";

struct ErrorCase {
    const char* name;
    std::string bytes;
    std::size_t line;     // 0: binary
    const char* message;  // part of the message
    int lines_before;     // records reported before the error
};

std::string binary_group(int code, const std::string& value) {
    std::string out;
    out += static_cast<char>(code & 0xff);
    out += static_cast<char>(code >> 8);
    return out + value;
}

std::string binary_text(int code, const std::string& text) {
    return binary_group(code, text + std::string(1, '\0'));
}

std::string binary_double(int code, double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return binary_group(code, bytes);
}

const std::string kBinaryStart = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) +
                                 binary_text(0, "SECTION") + binary_text(2, "ENTITIES");

TEST(DxfReader, MalformedFilesStopWithTheirLineAndReportNothingAfter) {
    const std::string cut_drawing = [] {
        std::ifstream in(kDataDir + "drawing.dxf", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        // Inside the SPLINE, after its third control point's x.
        const std::size_t spline = text.find("\nSPLINE\n");
        const std::size_t cut = text.find("\n 10\n30.0\n", spline);
        return text.substr(0, cut + 9);
    }();
    const ErrorCase cases[] = {
        {"cut inside an entity", ascii_dxf(kLine1).substr(0, 37), 11, "the file ends inside LINE",
         0},
        {"cut after a group code", "0\nSECTION\n2\nENTITIES\n" + kLine1 + "0\nLINE\n10", 19,
         "ends after group code 10", 1},
        {"a number out of range", ascii_dxf(kLine1 + "0\nLINE\n10\n1e999\n" + kLine1), 20,
         "\"1e999\" is not a finite number", 1},
        // The LINE before it is not known to be whole until the next record starts.
        {"a code that is not a number", ascii_dxf(kLine1 + "abc\nLINE\n" + kLine1), 17,
         "group code \"abc\" is not a number", 0},
        {"a bulge that is not a number",
         ascii_dxf("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n42\nnan\n10\n1\n20\n1\n"), 14,
         "\"nan\" is not a finite number", 0},
        {"an integer out of range", ascii_dxf("0\nLINE\n62\n99999999999\n"), 8, "out of range", 0},
        {"a POLYLINE without SEQEND", ascii_dxf("0\nPOLYLINE\n0\nVERTEX\n10\n1\n0\nLINE\n"), 12,
         "without SEQEND", 0},
        {"a BLOCK without ENDBLK",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n" + kLine1 + "0\nENDSEC\n0\nEOF\n", 22,
         "BLOCK without ENDBLK", 2},
        {"no SECTION", "0\nLINE\n", 2, "a SECTION was expected", 0},
        {"stray header variables up to the end",
         "0\nSECTION\n2\nHEADER\n0\nENDSEC\n9\n$EXTMIN\n10\n0\n20\n0\n", 0,
         "the file ends among header variables", 0},
        {"stray variables after another section",
         "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n9\n$EXTMIN\n10\n0\n0\nENDSEC\n", 8,
         "a SECTION was expected", 0},
        {"empty", "", 1, "no DXF sections", 0},
        {"a line longer than the cap",
         ascii_dxf("0\nTEXT\n1\n" + std::string(kDxfMaxLineBytes + 1, 'x') + "\n"), 8,
         "longer than 65536", 0},
        {"too many knots", ascii_dxf("0\nSPLINE\n" + repeat("40\n0\n", kDxfMaxSplinePoints + 1)),
         6 + 2 * (kDxfMaxSplinePoints + 1), "SPLINE has more than 100000 knots", 0},
        {"too many vertices",
         ascii_dxf("0\nLWPOLYLINE\n" + repeat("10\n0\n", kDxfMaxPolylineVertices + 1)),
         6 + 2 * (kDxfMaxPolylineVertices + 1), "more than 1000000 vertices", 0},
        {"a file cut in a SPLINE", cut_drawing, 0, "the file ends inside SPLINE", -1},
        {"binary: a file cut inside a double",
         kBinaryStart + binary_text(0, "LINE") + binary_double(10, 1).substr(0, 6), 0,
         "byte 50: the file ends inside the value of group code 10", 0},
        {"binary: an unknown group code",
         kBinaryStart + binary_text(0, "LINE") + binary_group(2000, "x"), 0,
         "byte 50: group code 2000 is not known", 0},
        {"binary: a coordinate out of range",
         kBinaryStart + binary_text(0, "LINE") + binary_double(10, INFINITY), 0,
         "byte 50: group code 10 holds no finite number", 0},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        DxfReadError error;
        EXPECT_FALSE(read_dxf(c.bytes, recorder, error));
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        if (c.line > 0) {
            EXPECT_EQ(error.line, c.line) << error.message;
            EXPECT_EQ(error.message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
                << error.message;
        }
        if (c.lines_before >= 0) {
            EXPECT_EQ(recorder.lines.size(), static_cast<std::size_t>(c.lines_before));
        }
    }
}

TEST(DxfReader, CodePageNamesMapToConverterNames) {
    const struct {
        const char* dwg;
        const char* iconv;
    } cases[] = {
        {"ANSI_1252", "CP1252"}, {"ansi_1251", "CP1251"}, {"ANSI_932", "CP932"},
        {"ANSI_1361", "JOHAB"},  {"DOS850", "CP850"},     {"ISO8859-2", "ISO-8859-2"},
        {"UTF8", "UTF-8"},       {"KSC5601", "CP949"},    {"ANSI_12345678", "CP1252"},
        {"nonsense", "CP1252"},  {"", "CP1252"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dxf_code_page_name(c.dwg), c.iconv) << c.dwg;
    }
}

std::string header(const std::string& version, const std::string& code_page) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" +
           code_page + "\n0\nENDSEC\n";
}

TEST(DxfReader, TextsFollowTheVersionAndCodePage) {
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n\xC3\xA4\\U+2713\n0\nENDSEC\n";
    const struct {
        const char* name;
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        // 2007 and later: UTF-8, escapes left as they are.
        {"2007", header("AC1021", "ANSI_1252") + text, L"\u00e4\\U+2713"},
        // Older: the code page, with escapes decoded.
        {"2000 in CP1252", header("AC1015", "ANSI_1252") + text, L"\u00c3\u00a4\u2713"},
        {"2000 in CP1251", header("AC1015", "ANSI_1251") + text, L"\u0413\u00a4\u2713"},
        {"no header", text, L"\u00c3\u00a4\u2713"},
        {"escapes that stay",
         "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n\\U+D800\\U+0000\\U+12\n0\nENDSEC\n",
         L"\\U+D800\\U+0000\\U+12"},
        // Bytes that are not UTF-8 in a 2007 file still come through, as CP1252.
        {"2007, not UTF-8",
         header("AC1024", "ANSI_1252") + "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n\xE4\n0\nENDSEC\n",
         L"\u00e4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct : DxfInterface {
            std::wstring text;
            void on_text(const DxfText& e) override { text = e.text; }
        } sink;
        DxfReadError error;
        EXPECT_TRUE(read_dxf(c.bytes + "0\nEOF\n", sink, error)) << error.message;
        EXPECT_EQ(sink.text, c.expected);
    }
}

TEST(DxfReader, AcceptsTheWaysWritersEndAndPadTheirFiles) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF",
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
         "  0\r\nLINE\r\n 10\r\n1.5\r\n"
         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n"},
        {"no EOF after the last section", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n0\nENDSEC\n"},
        {"no line end at the end", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n0\nENDSEC\n0\nEOF"},
        // A HEADER ended after $HANDSEED, more variables, then a second ENDSEC.
        {"stray header variables",
         "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\nFF\n0\nENDSEC\n"
         "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$LUNITS\n70\n2\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.5\n0\nENDSEC\n0\nEOF\n"},
        {"a UTF-8 mark and comments",
         "\xEF\xBB\xBF"
         "999\nmade by hand\n0\nSECTION\n2\nENTITIES\n0\nLINE\n999\nx\n10\n1.5\n"
         "0\nENDSEC\n0\nEOF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        DxfReadError error;
        EXPECT_TRUE(read_dxf(c.bytes, recorder, error)) << error.message;
        ASSERT_EQ(recorder.lines.size(), 1u);
        EXPECT_NE(recorder.lines[0].find("\tstart=1.5,0,0\t"), std::string::npos)
            << recorder.lines[0];
    }
}

}  // namespace
}  // namespace tarnix::formats
