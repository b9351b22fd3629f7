// The SVG reader's render contract: SVG text in, the recorded callback trace out.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/svg/svg_parser.h"
#include "formats/svg/svg_trace.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qbsvgparser;
using Lines = std::vector<std::string>;
using tarnix::test::TempFolder;

struct SvgReaderTrace {
    Lines lines;
    int status = 0;
    std::vector<std::string> limits;
};

SvgReaderTrace parse_text(const std::string& svg, bool style = false) {
    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.recordStyle = style;
    recorder.Attach(parser.callbacks);
    EXPECT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    return {recorder.lines, parser.GetReadStatus(), parser.GetLimitReport()};
}

SvgReaderTrace parse_path(const std::string& path, bool style = true) {
    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.recordStyle = style;
    recorder.Attach(parser.callbacks);
    EXPECT_TRUE(parser.ParseFile(CQB_FilePath(std::wstring(path.begin(), path.end()))));
    return {recorder.lines, parser.GetReadStatus(), parser.GetLimitReport()};
}

void write_gzip(const std::string& path, const std::string& bytes) {
    gzFile gz = gzopen(path.c_str(), "wb9");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    gzclose(gz);
}

const Lines kOpen = {"BeginGroup 1 -", "SetViewportDimension 100% 100%", "Transform 1 0 0 1 0 0"};
const std::string kIdentity = "Transform 1 0 0 1 0 0";

// The root `svg` with no attributes around `body`.
Lines in_root(const Lines& body) {
    Lines out = kOpen;
    out.insert(out.end(), body.begin(), body.end());
    out.push_back("EndGroup 1");
    return out;
}

Lines rect(const char* id, const char* size) {
    return {std::string("BeginElement ") + id, kIdentity,
            std::string("RenderRect 0px 0px ") + size + " 0px 0px", "EndElement"};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(SvgReader, RenderContract) {
    struct Case {
        const char* name;
        std::string body;  // inside <svg>...</svg>
        Lines expected;
    };
    const Case cases[] = {
        {"a and switch are groups with their own transform; switch keeps its first fitting "
         "alternative",
         R"svg(<a href="x" transform="translate(5 0)"><rect width="1" height="1"/></a>)svg"
         R"svg(<switch><circle r="1"/><line x2="3"/></switch>)svg",
         join({{"BeginGroup 1 -", "Transform 1 0 0 1 5 0"},
               rect("-", "1px 1px"),
               {"EndGroup 1", "BeginGroup 1 -", kIdentity},
               {"BeginElement -", kIdentity, "RenderEllipse 0px 0px 1px 1px", "EndElement"},
               {"EndGroup 1"}})},
        {"shapes inside title are ignored",
         R"svg(<title>t<rect width="1" height="1"/><g><circle r="1"/></g></title>)svg",
         {}},
        {"use of an element defined later renders a copy",
         R"svg(<use xlink:href="#p"/><path id="p" d="M0 0 L1 1"/>)svg",
         {"BeginGroup 1 -", kIdentity, "BeginElement p", kIdentity, "MoveTo 0 0", "LineTo 1 1",
          "RenderPath", "EndElement", "EndGroup 1", "BeginElement p", kIdentity, "MoveTo 0 0",
          "LineTo 1 1", "RenderPath", "EndElement"}},
        {"use of an earlier element moves by x and y",
         R"svg(<defs><rect id="r" width="1" height="1"/></defs><use xlink:href="#r" x="5" y="6"/>)svg",
         join({{"BeginGroup 1 -", "Transform 1 0 0 1 5 6"}, rect("r", "1px 1px"), {"EndGroup 1"}})},
        {"two elements with one id: references resolve to the first",
         R"svg(<defs><rect id="r" width="1" height="1"/><rect id="r" width="2" height="2"/></defs>)svg"
         R"svg(<use xlink:href="#r"/>)svg",
         join({{"BeginGroup 1 -", kIdentity}, rect("r", "1px 1px"), {"EndGroup 1"}})},
        {"display none on a group",
         R"svg(<g display="none"><rect width="1" height="1"/></g>)svg",
         {}},
        {"display none in a style attribute",
         R"svg(<g style="fill-opacity:0.5; display:none"><rect width="1" height="1"/></g>)svg",
         {}},
        {"visibility hidden on a group still renders its children",
         R"svg(<g visibility="hidden"><rect width="1" height="1"/></g>)svg",
         join({{"BeginGroup 1 -", kIdentity}, rect("-", "1px 1px"), {"EndGroup 1"}})},
        {"symbol outside any use",
         R"svg(<symbol id="s"><rect width="1" height="1"/></symbol>)svg",
         {"BeginElement s", kIdentity, "EndElement"}},
        {"symbol with a view box through a use renders as a group in the use's size",
         R"svg(<symbol id="s" viewBox="0 0 10 10"><rect width="1" height="1"/></symbol>)svg"
         R"svg(<use xlink:href="#s" width="20" height="3cm" x="1" y="2"/>)svg",
         join(
             {{"BeginElement s", kIdentity, "EndElement", "BeginGroup 1 -", "Transform 1 0 0 1 1 2",
               "BeginGroup 1 s", "ApplyViewBox 0 0 10 10 1 0px 0px 20px 3cm"},
              rect("-", "1px 1px"),
              {"EndGroup 1", "EndGroup 1"}})},
        {"data-name wins over id",
         R"svg(<g id="a" data-name="Layer 1"/><g id="b"/>)svg",
         {"BeginGroup 1 Layer 1", kIdentity, "EndGroup 1", "BeginGroup 1 b", kIdentity,
          "EndGroup 1"}},
        {"element transform",
         R"svg(<rect transform="translate(10) scale(2)" width="1" height="1"/>)svg",
         {"BeginElement -", "Transform 2 0 0 2 10 0", "RenderRect 0px 0px 1px 1px 0px 0px",
          "EndElement"}},
        {"a bad transform keeps the element but not its id",
         R"svg(<rect id="r" transform="translate(1,2,3)" width="1" height="1"/><use xlink:href="#r"/>)svg",
         {"BeginElement -", kIdentity, "RenderRect 0px 0px 1px 1px 0px 0px", "EndElement",
          "BeginGroup 1 -", kIdentity, "EndGroup 1"}},
        {"rect with only rx gets ry; circle with r 0 has no shape callback",
         R"svg(<rect rx="5" width="10" height="10"/><rect ry="2mm"/><circle r="0"/>)svg"
         R"svg(<ellipse rx="3" ry="4" cx="1"/><ellipse rx="0" ry="4"/>)svg",
         {"BeginElement -", kIdentity, "RenderRect 0px 0px 10px 10px 5px 5px", "EndElement",
          "BeginElement -", kIdentity, "RenderRect 0px 0px 0px 0px 2mm 2mm", "EndElement",
          "BeginElement -", kIdentity, "EndElement", "BeginElement -", kIdentity,
          "RenderEllipse 1px 0px 3px 4px", "EndElement", "BeginElement -", kIdentity,
          "EndElement"}},
        {"polyline, odd polyline, polygon, polygon without points",
         R"svg(<polyline points="0,0 10,0 10,10"/><polyline points="0,0 10,0 10,10 5"/>)svg"
         R"svg(<polygon points="0,0 10,0 10,10"/><polygon/>)svg",
         {"BeginElement -", kIdentity,      "MoveTo 0 0",     "LineTo 10 0",  "LineTo 10 10",
          "RenderPath",     "EndElement",   "BeginElement -", kIdentity,      "MoveTo 0 0",
          "LineTo 10 0",    "LineTo 10 10", "RenderPath",     "EndElement",   "BeginElement -",
          kIdentity,        "MoveTo 0 0",   "LineTo 10 0",    "LineTo 10 10", "ClosePath",
          "RenderPath",     "EndElement"}},
        {"path data stops at a bad letter; a path without d stays",
         R"svg(<path d="M0 0 X 5"/><path/>)svg",
         {"BeginElement -", kIdentity, "MoveTo 0 0", "RenderPath", "EndElement", "BeginElement -",
          kIdentity, "RenderPath", "EndElement"}},
        {"an arc goes to ArcTo unchanged",
         R"svg(<path d="M1 2 A5 10 30 1 0 20 20"/>)svg",
         {"BeginElement -", kIdentity, "MoveTo 1 2", "ArcTo 5 10 30 1 0 20 20", "RenderPath",
          "EndElement"}},
        {"clip path and mask nest properly",
         R"svg(<clipPath id="c"><rect width="1" height="1"/></clipPath><mask id="m"><circle r="2"/></mask>)svg"
         R"svg(<path id="p" clip-path="url(#c)" mask="url(#m)" d="M0 0"/>)svg",
         join({{kIdentity, "BeginMask p", "BeginClip p", "BeginClipPath c"},
               rect("-", "1px 1px"),
               {"EndClipPath", "BeginMaskContent m", "BeginElement -", kIdentity,
                "RenderEllipse 0px 0px 2px 2px", "EndElement", "EndMaskContent", "BeginElement p",
                "MoveTo 0 0", "RenderPath", "EndElement", "EndClip", "EndMask"}})},
        {"a clip path referring to itself renders its content once",
         R"svg(<clipPath id="c"><rect id="r" clip-path="url(#c)" width="1" height="1"/></clipPath>)svg"
         R"svg(<g clip-path="url(#c)"/>)svg",
         {kIdentity, "BeginClip -", "BeginGroup 1 -", "BeginClipPath c", kIdentity, "BeginClip r",
          "BeginClipPath c", "EndClipPath", "BeginElement r", "RenderRect 0px 0px 1px 1px 0px 0px",
          "EndElement", "EndClip", "EndClipPath", "EndGroup 1", "EndClip"}},
        {"an element name longer than 255 bytes is ignored with its content",
         "<" + std::string(256, 'n') + R"svg(><rect width="1" height="1"/></)svg" +
             std::string(256, 'n') + R"svg(><rect width="2" height="2"/>)svg",
         rect("-", "2px 2px")},
        {"marker content belongs to the enclosing group",
         R"svg(<marker id="k"><rect width="1" height="1"/></marker>)svg",
         join({{"BeginElement k", kIdentity, "EndElement"}, rect("-", "1px 1px")})},
    };
    for (const Case& c : cases) {
        const SvgReaderTrace run = parse_text("<svg>" + c.body + "</svg>");
        EXPECT_EQ(run.lines, in_root(c.expected)) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST(SvgReader, StyleSetters) {
    const Lines root_style = {
        "SetColor #000000",    "SetFillOpacity 1",         "SetFillPaint #000000",
        "SetFillRule 0",       "SetFontFamily sans-serif", "SetFontSize 10",
        "SetFontStyle 0",      "SetFontWeight 400",        "SetOpacity 1",
        "SetStrokeDashArray",  "SetStrokeDashOffset 0px",  "SetStrokeLineCap 0",
        "SetStrokeLineJoin 1", "SetStrokeMiterLimit 4",    "SetStrokeOpacity 1",
        "SetStrokePaint none", "SetStrokeWidth 1px",       "SetVisibility 1",
        "SetTextAnchor 0"};
    struct Case {
        const char* name;
        const char* body;
        Lines expected;
    };
    const Case cases[] = {
        {"a use with a missing target",
         R"svg(<use id="u" xlink:href="#nothing" x="5"/>)svg",
         {"BeginGroup 1 u", kIdentity, "SetOpacity 1", "SetVisibility 1", "EndGroup 1"}},
        {"visibility hidden on a path: no segments and no RenderPath",
         R"svg(<path id="p" visibility="hidden" d="M0 0 L1 1"/>)svg",
         {"BeginElement p", kIdentity, "SetOpacity 1", "SetVisibility 0", "EndElement"}},
        {"the style attribute wins over presentation attributes",
         R"svg(<g style="opacity:0.5;stroke-width:3mm" opacity="25%" stroke-dasharray="5,3,2"/>)svg",
         {"BeginGroup 0.5 -", kIdentity, "SetOpacity 0.5", "SetStrokeDashArray 5 3 2 5 3 2",
          "SetStrokeWidth 3mm", "SetVisibility 1", "EndGroup 0.5"}},
    };
    for (const Case& c : cases) {
        const SvgReaderTrace run = parse_text(std::string("<svg>") + c.body + "</svg>", true);
        Lines expected = kOpen;
        expected.insert(expected.end(), root_style.begin(), root_style.end());
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back("EndGroup 1");
        EXPECT_EQ(run.lines, expected) << c.name;
    }
}

TEST(SvgReader, RootAndViewBox) {
    struct Case {
        const char* svg;
        Lines expected;
    };
    const Case cases[] = {
        {R"svg(<svg width="10mm" height="20mm" viewBox="0 0 100 200" preserveAspectRatio="xMidYMid slice"/>)svg",
         {"BeginGroup 1 -", "SetViewportDimension 10mm 20mm",
          "ApplyViewBox 0 0 100 200 38 0px 0px 10mm 20mm", "EndGroup 1"}},
        {R"svg(<svg width="5in" viewBox="1,2,3,4" preserveAspectRatio="none"/>)svg",
         {"BeginGroup 1 -", "SetViewportDimension 5in 100%",
          "ApplyViewBox 1 2 3 4 65 0px 0px 5in 100%", "EndGroup 1"}},
        {R"svg(<svg width="50%" viewBox="0 0 100" transform="scale(2)"/>)svg",
         {"BeginGroup 1 -", "SetViewportDimension 50% 100%", "Transform 2 0 0 2 0 0",
          "EndGroup 1"}},
        {R"svg(<svg viewBox="0 0 0 10"/>)svg",
         {"BeginGroup 1 -", "SetViewportDimension 100% 100%", kIdentity, "EndGroup 1"}},
        {R"svg(<svg viewBox="0 0 10 -1"/>)svg",
         {"BeginGroup 1 -", "SetViewportDimension 100% 100%", kIdentity, "EndGroup 1"}},
        {R"svg(<g id="top"><rect width="1" height="1"/></g>)svg",
         join({{"BeginGroup 1 -", "SetViewportDimension 0px 0px", kIdentity, "BeginGroup 1 top",
                kIdentity},
               rect("-", "1px 1px"),
               {"EndGroup 1", "EndGroup 1"}})},
        {R"svg(<title><svg/></title>)svg", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_text(c.svg).lines, c.expected) << c.svg;
    }
}

TEST(SvgReader, FilesPlainAndCompressedGiveTheSameTrace) {
    const std::string svg =
        R"svg(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10mm" height="10mm" viewBox="0 0 10 10">)svg"
        R"svg(<use xlink:href="#later" x="2"/><g id="later" transform="rotate(90 10 10)">)svg"
        R"svg(<path d="M1 1 h2 v2 z"/><circle cx="5" cy="5" r="1"/></g></svg>)svg";
    TempFolder tmp;
    tmp.write("a.svg", svg);
    write_gzip(tmp.at("a.svgz"), svg);
    const SvgReaderTrace plain = parse_path(tmp.at("a.svg"));
    const SvgReaderTrace packed = parse_path(tmp.at("a.svgz"));
    const SvgReaderTrace memory = [&] {
        CQB_SvgParser parser;
        SvgTraceRecorder recorder;
        recorder.Attach(parser.callbacks);
        parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size()));
        return SvgReaderTrace{recorder.lines, parser.GetReadStatus(), {}};
    }();
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(plain.lines, packed.lines);
    EXPECT_EQ(plain.lines, memory.lines);
    EXPECT_EQ(std::count(plain.lines.begin(), plain.lines.end(), "BeginGroup 1 later"), 2);
    EXPECT_EQ(std::count(plain.lines.begin(), plain.lines.end(), "RenderEllipse 5px 5px 1px 1px"),
              2);
    EXPECT_NE(std::find(plain.lines.begin(), plain.lines.end(), "Transform 1 0 0 1 2 0"),
              plain.lines.end());
}

TEST(SvgReader, MissingFilesAreRefused) {
    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.Attach(parser.callbacks);
    EXPECT_FALSE(parser.ParseFile(CQB_FilePath()));
    EXPECT_FALSE(parser.ParseFile(CQB_FilePath(L"/nonexistent/file.svg")));
    EXPECT_TRUE(recorder.lines.empty());
    TempFolder tmp;
    tmp.write("a.svg", "<svg/>");
    EXPECT_TRUE(CQB_SvgParser::ReadFileOnly(CQB_FilePath(tmp.wat("a.svg"))));
    EXPECT_FALSE(CQB_SvgParser::ReadFileOnly(CQB_FilePath(tmp.wat("b.svg"))));
}

TEST(SvgReader, BrokenInputRendersWhatWasRead) {
    struct Case {
        const char* name;
        std::string svg;
        Lines body;
        int status;
    };
    const std::string padding = "<!--" + std::string(9000, ' ') + "-->";
    const Case cases[] = {
        {"cut off in the middle of an element",
         R"svg(<svg><rect width="1" height="1"/><circle r="2"/><path d="M0 0 L)svg",
         join({rect("-", "1px 1px"),
               {"BeginElement -", kIdentity, "RenderEllipse 0px 0px 2px 2px", "EndElement"}}),
         6},
        {"undeclared drawing-program entities in the first block",
         R"svg(<svg xmlns:x="&ns_extend;" xmlns:i="&ns_ai;" xmlns:graph="&ns_graphs;"><rect width="1" height="1"/></svg>)svg",
         rect("-", "1px 1px"), 0},
        {"the same entities after the first 8192 bytes are not repaired",
         "<svg><rect width=\"1\" height=\"1\"/>" + padding +
             R"svg(<g xmlns:i="&ns_ai;"><rect width="2" height="2"/></g></svg>)svg",
         rect("-", "1px 1px"), 6},
        {"namespace entities declared in the internal subset",
         R"svg(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [)svg"
         R"svg(<!ENTITY ns_svg "http://www.w3.org/2000/svg"><!ENTITY ns_xlink "http://www.w3.org/1999/xlink">]>)svg"
         R"svg(<svg xmlns="&ns_svg;" xmlns:xlink="&ns_xlink;"><rect width="1" height="1"/></svg>)svg",
         rect("-", "1px 1px"), 0},
        {"an external entity is never loaded",
         R"svg(<!DOCTYPE svg [<!ENTITY e SYSTEM "file:///etc/hostname">]>)svg"
         R"svg(<svg><rect width="1" height="1"/><g data-name="&e;"><rect width="2" height="2"/></g></svg>)svg",
         rect("-", "1px 1px"), 6},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        // Files, as the drawing-program entities are mended only in a file's first block.
        tmp.write("case.svg", c.svg);
        const SvgReaderTrace run = parse_path(tmp.at("case.svg"), false);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.lines, in_root(c.body)) << c.name;
    }
}

// Counts the elements a walk opens, without keeping a trace.
struct Counter {
    long long elements = 0;
    long long groups = 0;
    void attach(SvgRenderCallbacks& cb) {
        cb.userData = this;
        cb.BeginElement = [](void* u, const char*, const SvgStyle*) {
            ++static_cast<Counter*>(u)->elements;
        };
        cb.BeginGroup = [](void* u, double, const char*, const SvgStyle*) {
            ++static_cast<Counter*>(u)->groups;
        };
    }
};

bool reports(const std::vector<std::string>& limits, const std::string& part) {
    return std::any_of(limits.begin(), limits.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

TEST(SvgReaderBounds, UseNamingItsAncestorRendersNothing) {
    const SvgReaderTrace run = parse_text(
        R"svg(<svg><g id="g"><rect width="1" height="1"/><use xlink:href="#g"/></g></svg>)svg");
    EXPECT_EQ(run.lines,
              in_root(join({{"BeginGroup 1 g", kIdentity},
                            rect("-", "1px 1px"),
                            {"BeginGroup 1 -", kIdentity, "EndGroup 1", "EndGroup 1"}})));
    EXPECT_TRUE(reports(run.limits, "own ancestor"));
}

TEST(SvgReaderBounds, ChainedUsesStopAtTheExpansionBudget) {
    std::string svg = R"svg(<svg><defs><g id="l0"><rect width="1" height="1"/></g>)svg";
    for (int level = 1; level < 10; ++level) {
        svg += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) {
            svg += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
        }
        svg += "</g>";
    }
    svg += R"svg(</defs><use xlink:href="#l9"/></svg>)svg";
    CQB_SvgParser parser;
    Counter counter;
    counter.attach(parser.callbacks);
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    EXPECT_GT(counter.elements, 100000);
    EXPECT_LE(counter.elements + counter.groups, SvgLimits{}.maxUseExpansion + 2);
    EXPECT_TRUE(reports(parser.GetLimitReport(), "1000000 elements"));
}

TEST(SvgReaderBounds, UsesNestAtMostSixteenDeep) {
    std::string svg = R"svg(<svg><defs><g id="l0"><rect width="1" height="1"/></g>)svg";
    for (int level = 1; level <= 20; ++level) {
        svg += "<g id=\"l" + std::to_string(level) + "\"><use xlink:href=\"#l" +
               std::to_string(level - 1) + "\"/></g>";
    }
    svg += R"svg(</defs><use xlink:href="#l20"/><use xlink:href="#l10"/></svg>)svg";
    CQB_SvgParser parser;
    Counter counter;
    counter.attach(parser.callbacks);
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    EXPECT_EQ(counter.elements, 1);  // only through the use of level 10
    EXPECT_TRUE(reports(parser.GetLimitReport(), "16 levels"));
}

TEST(SvgReaderBounds, NestingDeeperThan256StopsTheReading) {
    std::string svg = "<svg>";
    for (int i = 0; i < 300; ++i) {
        svg += "<g>";
    }
    CQB_SvgParser parser;
    Counter counter;
    counter.attach(parser.callbacks);
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    EXPECT_EQ(counter.groups, 256);
    EXPECT_EQ(parser.GetReadStatus(), SvgParseError);
    EXPECT_TRUE(reports(parser.GetLimitReport(), "256 levels"));
}

TEST(SvgReaderBounds, TooManyEntityDeclarations) {
    std::string svg = "<!DOCTYPE svg [";
    for (int i = 0; i < 1001; ++i) {
        svg += "<!ENTITY e" + std::to_string(i) + " \"x\">";
    }
    svg += "]><svg><rect/></svg>";
    const SvgReaderTrace run = parse_text(svg);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.status, SvgParseError);
    EXPECT_TRUE(reports(run.limits, "1000 entities"));
}

TEST(SvgReaderBounds, CompressionBombStopsWithStatusOne) {
    TempFolder tmp;
    const std::string svg = R"svg(<svg><rect width="1" height="1"/>)svg" +
                            std::string(3 << 20, ' ') +
                            R"svg(<rect width="2" height="2"/></svg>)svg";
    write_gzip(tmp.at("bomb.svgz"), svg);
    const SvgReaderTrace run = parse_path(tmp.at("bomb.svgz"), false);
    EXPECT_EQ(run.status, SvgNoMemory);
    EXPECT_TRUE(reports(run.limits, "100 times"));
    EXPECT_EQ(run.lines, in_root(rect("-", "1px 1px")));
}

TEST(SvgReaderBounds, ElementCountAndInputSize) {
    const std::string svg = R"svg(<svg><rect id="a"/><rect/><rect/><rect/><rect/><rect/></svg>)svg";
    {
        CQB_SvgParser parser;
        parser.limits.maxElements = 5;
        Counter counter;
        counter.attach(parser.callbacks);
        ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
        EXPECT_EQ(counter.elements, 4);  // the root is the fifth
        EXPECT_EQ(parser.GetReadStatus(), SvgParseError);
        EXPECT_TRUE(reports(parser.GetLimitReport(), "more than 5 elements"));
    }
    {
        CQB_SvgParser parser;
        parser.limits.maxInputBytes = 16;
        Counter counter;
        counter.attach(parser.callbacks);
        ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
        EXPECT_EQ(counter.groups + counter.elements, 0);
        EXPECT_EQ(parser.GetReadStatus(), SvgNoMemory);
        EXPECT_TRUE(reports(parser.GetLimitReport(), "larger than 16 bytes"));
    }
    {
        // A plain file past the size bound: what the first block held is rendered.
        TempFolder tmp;
        tmp.write("big.svg", R"svg(<svg><rect width="1" height="1"/>)svg" +
                                 std::string(20000, ' ') + "<rect/></svg>");
        CQB_SvgParser parser;
        parser.limits.maxInputBytes = 16384;
        SvgTraceRecorder recorder;
        recorder.recordStyle = false;
        recorder.Attach(parser.callbacks);
        ASSERT_TRUE(parser.ParseFile(CQB_FilePath(tmp.wat("big.svg"))));
        EXPECT_EQ(parser.GetReadStatus(), SvgNoMemory);
        EXPECT_EQ(recorder.lines, in_root(rect("-", "1px 1px")));
        EXPECT_TRUE(reports(parser.GetLimitReport(), "once decompressed"));
    }
}

TEST(SvgReaderBounds, RenderDepthIsCapped) {
    // Clip paths chained through their own content nest the walk without any use.
    std::string svg = "<svg>";
    for (int i = 0; i < 40; ++i) {
        svg += "<clipPath id=\"c" + std::to_string(i) + "\"><rect " +
               (i > 0 ? "clip-path=\"url(#c" + std::to_string(i - 1) + ")\" " : std::string()) +
               "width=\"1\" height=\"1\"/></clipPath>";
    }
    svg += R"svg(<rect clip-path="url(#c39)"/></svg>)svg";
    CQB_SvgParser parser;
    parser.limits.maxRenderDepth = 10;
    Counter counter;
    counter.attach(parser.callbacks);
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    EXPECT_EQ(counter.elements, 9);  // the root takes the first level
    EXPECT_TRUE(reports(parser.GetLimitReport(), "10 levels"));
}

}  // namespace
