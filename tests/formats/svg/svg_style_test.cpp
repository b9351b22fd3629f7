// The SVG reader's styles: colours, paints, declarations, both style-sheet dialects, class rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/svg/svg_document.h"
#include "formats/svg/svg_parser.h"
#include "formats/svg/svg_style.h"
#include "formats/svg/svg_trace.h"

namespace {

using namespace qbsvgparser;
using Lines = std::vector<std::string>;

struct SvgStyleOutcome {
    Lines lines;
    int status = 0;
    std::vector<std::string> limits;
};

SvgStyleOutcome parse(const std::string& body, const std::function<void(SvgLimits&)>& bound = {}) {
    CQB_SvgParser parser;
    if (bound) {
        bound(parser.limits);
    }
    SvgTraceRecorder recorder;
    recorder.Attach(parser.callbacks);
    const std::string svg = "<svg>" + body + "</svg>";
    EXPECT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    return {recorder.lines, parser.GetReadStatus(), parser.GetLimitReport()};
}

// The setters an element with `id` emitted, without the opacity and visibility every element
// emits by default ("-" when the element was not rendered at all).
Lines setters_of(const Lines& trace, const std::string& id) {
    const auto begin = std::find(trace.begin(), trace.end(), "BeginElement " + id);
    if (begin == trace.end()) {
        return {"-"};
    }
    Lines out;
    for (auto it = begin + 1; it != trace.end(); ++it) {
        if (it->rfind("Set", 0) == 0) {
            if (*it != "SetOpacity 1" && *it != "SetVisibility 1") {
                out.push_back(*it);
            }
        } else if (it->rfind("Transform", 0) != 0) {
            break;
        }
    }
    return out;
}

TEST(SvgColor, ColourTexts) {
    struct Case {
        const char* text;
        int status;
        std::int32_t rgb;
        double alpha;
    };
    const Case cases[] = {
        {"#F00", 0, 0xFF0000, 1},
        {"#ff000080", 0, 0xFF0000, 1},
        {"#ab", 0, 0x000000, 1},
        {"#AbC", 0, 0xAABBCC, 1},
        {"#12345", 0, 0x112233, 1},
        {"#1G2", 0, 0x110022, 1},
        {"#f00 ", 0, 0xFF0000, 1},
        {"rgb(100%, 0%, 50%)", 0, 0xFF007F, 1},
        {"rgb(300,-5,12.9)", 0, 0xFF000C, 1},
        {"  rgb ( 1 2 3 ) ", 0, 0x010203, 1},
        {"Red", 0, 0xFF0000, 1},
        {"RED", 0, 0xFF0000, 1},
        {"aliceblue", 0, 0xF0F8FF, 1},
        {"yellowgreen", 0, 0x9ACD32, 1},
        {"LightGoldenrodYellow", 0, 0xFAFAD2, 1},
        {"grey", 0, 0x808080, 1},
        {"darkslategray", 0, 0x2F4F4F, 1},
        {"no-such-colour", 0, 0x000000, 1},
        {"", 0, 0x000000, 1},
        {"rgba(255,0,0,0.5)", 0, 0xFF0000, 0.5},
        {"rgba(0,0,0,1)", 0, 0x000000, 1},
        {"rgb(0 128 255 / 25%)", 0, 0x0080FF, 0.25},
        {"rgba(1,2,3,7)", 0, 0x010203, 1},
        {"hsl(120, 100%, 50%)", 0, 0x00FF00, 1},
        {"hsl(0,100%,25%)", 0, 0x800000, 1},
        {"hsla(240deg,100%,50%,0.25)", 0, 0x0000FF, 0.25},
        {"hsl(-120,100%,50%)", 0, 0x0000FF, 1},
        {"transparent", 0, 0x000000, 0},
        {"rgb(1,2)", 6, 0x123456, 1},
        {"rgba(1,2,3,)", 6, 0x123456, 1},
        {"hsl(x)", 6, 0x123456, 1},
    };
    for (const Case& c : cases) {
        SvgColor color{0, 0x123456};
        double alpha = -1;
        EXPECT_EQ(parse_svg_color(c.text, color, &alpha), c.status) << c.text;
        EXPECT_EQ(color.rgb, c.rgb) << c.text;
        EXPECT_EQ(color.isCurrentColor, 0) << c.text;
        if (c.status == 0) {
            EXPECT_DOUBLE_EQ(alpha, c.alpha) << c.text;
        }
    }
    SvgColor current;
    EXPECT_EQ(parse_svg_color("currentcolor", current), 0);
    EXPECT_EQ(current.isCurrentColor, 1);
}

TEST(SvgStyle, PaintsAndProperties) {
    struct Case {
        const char* name;
        const char* rect;  // attributes of <rect id="r" ...>
        Lines setters;
    };
    const Case cases[] = {
        {"hex fill", R"svg(fill="#F00")svg", {"SetFillPaint #ff0000"}},
        {"the style attribute wins over a presentation attribute",
         R"svg(style="fill:red" fill="green")svg",
         {"SetFillPaint #ff0000"}},
        {"a presentation attribute the style attribute leaves alone applies",
         R"svg(style="fill:red" stroke="green")svg",
         {"SetFillPaint #ff0000", "SetStrokePaint #008000"}},
        {"blanks before the semicolon are trimmed",
         R"svg(style="fill:red ;stroke : blue")svg",
         {"SetFillPaint #ff0000", "SetStrokePaint #0000ff"}},
        {"a colour word that is no keyword is black",
         R"svg(fill="nosuch")svg",
         {"SetFillPaint #000000"}},
        {"rgba halves the fill opacity",
         R"svg(fill="rgba(255,0,0,0.5)")svg",
         {"SetFillOpacity 0.5", "SetFillPaint #ff0000"}},
        {"rgba alpha multiplies a fill opacity set before",
         R"svg(fill-opacity="0.5" stroke="rgba(0,0,255,50%)" fill="hsla(0,100%,50%,0.5)")svg",
         {"SetFillOpacity 0.25", "SetFillPaint #ff0000", "SetStrokeOpacity 0.5",
          "SetStrokePaint #0000ff"}},
        {"none and transparent are no paint",
         R"svg(fill="transparent" stroke="None")svg",
         {"SetFillPaint none", "SetStrokePaint none"}},
        {"currentColor and the colour property",
         R"svg(fill="currentColor" color="Red")svg",
         {"SetColor #ff0000", "SetFillPaint currentColor"}},
        {"inherit leaves the paint to the importer", R"svg(fill="inherit" color="inherit")svg", {}},
        {"a refused colour in the style attribute stops nothing",
         R"svg(style="fill:rgb(1,2);stroke:blue")svg",
         {"SetStrokePaint #0000ff"}},
        {"stop colour alpha goes to the stop opacity",
         R"svg(stop-color="rgba(0,255,0,0.5)")svg",
         {"SetColor #00ff00", "SetOpacity 0.5"}},
        {"dash list of three values doubles",
         R"svg(stroke-dasharray="5,3,2")svg",
         {"SetStrokeDashArray 5 3 2 5 3 2"}},
        {"dash none is an empty list with the flag",
         R"svg(style="stroke-dasharray:none")svg",
         {"SetStrokeDashArray"}},
        {"bolder after bold",
         R"svg(style="font-weight:bold;font-weight:bolder")svg",
         {"SetFontWeight 800"}},
        {"weight 1200 is clamped", R"svg(font-weight="1200")svg", {"SetFontWeight 900"}},
        {"lighter with no weight before starts from 400",
         R"svg(style="font-weight:lighter")svg",
         {"SetFontWeight 300"}},
    };
    for (const Case& c : cases) {
        const SvgStyleOutcome run =
            parse(std::string(R"svg(<rect id="r" width="1" height="1" )svg") + c.rect + "/>");
        EXPECT_EQ(setters_of(run.lines, "r"), c.setters) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST(SvgStyle, DisplayAndVisibility) {
    const SvgStyleOutcome hidden =
        parse(R"svg(<g display="none"><rect id="r" width="1" height="1"/></g>)svg");
    EXPECT_EQ(setters_of(hidden.lines, "r"), Lines{"-"});
    const SvgStyleOutcome collapsed =
        parse(R"svg(<rect id="r" width="1" height="1" visibility="collapse"/>)svg");
    EXPECT_EQ(setters_of(collapsed.lines, "r"), Lines{"SetVisibility 0"});
    EXPECT_EQ(std::count_if(collapsed.lines.begin(), collapsed.lines.end(),
                            [](const std::string& l) { return l.rfind("RenderRect", 0) == 0; }),
              0);
}

// A paint server named before it is read is found in the walk.
TEST(SvgStyle, PaintServerDefinedLaterIsResolvedInTheWalk) {
    auto gradient = std::make_unique<SvgElement>();
    gradient->kind = SvgKindGradient;
    gradient->id = std::make_unique<std::string>("g");
    auto pattern = std::make_unique<SvgElement>();
    pattern->kind = SvgKindPattern;
    pattern->id = std::make_unique<std::string>("p");
    auto other = std::make_unique<SvgElement>();
    other->kind = SvgKindRect;

    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.Attach(parser.callbacks);
    const std::string svg =
        R"svg(<svg><rect id="r" fill="url(#g)" stroke="url(#p)"/><rect id="s" fill="url(#o)"/>)svg"
        R"svg(<rect id="t" fill="url(#none)"/></svg>)svg";
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    // Before the servers exist the paints stay unset.
    EXPECT_EQ(setters_of(recorder.lines, "r"), Lines{});
    parser.document->ids.add("g", gradient.get());
    parser.document->ids.add("p", pattern.get());
    parser.document->ids.add("o", other.get());
    const struct {
        const char* id;
        Lines setters;
    } walks[] = {
        {"r", {"SetFillPaint gradient g", "SetStrokePaint pattern p"}}, {"s", {}}, {"t", {}}};
    for (const auto& w : walks) {
        recorder.lines.clear();
        parser.RenderElement(parser.FindElement(w.id));
        EXPECT_EQ(setters_of(recorder.lines, w.id), w.setters) << w.id;
    }

    // A server read before the paint is taken at once; any other element is refused.
    SvgStyle style;
    style.document = parser.document.get();
    EXPECT_EQ(apply_style_property(style, "fill", "url(#g)"), 0);
    EXPECT_TRUE(style.has(SvgStyleFill));
    EXPECT_EQ(style.fill.type, 2);
    EXPECT_EQ(style.fill.server, gradient.get());
    EXPECT_EQ(apply_style_property(style, "stroke", "url(#o)"), 6);
    EXPECT_FALSE(style.has(SvgStyleStroke));
}

TEST(SvgStyleSheet, PlainRules) {
    struct Case {
        const char* name;
        const char* text;
        Lines keys;  // key=declarations, in key order
    };
    const Case cases[] = {
        {"a comma list gives every class the rule",
         ".a,.b{fill:red}",
         {"a=fill:red", "b=fill:red"}},
        {"two rules for one class are joined",
         ".a{fill:red}.a{stroke:blue}",
         {"a=fill:red;stroke:blue"}},
        {"blanks are dropped outside values",
         ".c { fill: red; stroke:  blue }",
         {"c=fill: red;stroke:blue "}},
        {"selectors not beginning with a dot are skipped",
         "rect{fill:red} .d{fill:blue}",
         {"d=fill:blue"}},
        {"comments are skipped", "/* .x{fill:red} */.e{fill:/**/blue}", {"e=fill:blue"}},
        {"a text ending inside a comment keeps the rules before",
         ".f{fill:red}/* .g{fill:blue}",
         {"f=fill:red"}},
        {"blanks inside a selector are skipped", ".h .i{fill:red}", {"h.i=fill:red"}},
    };
    for (const Case& c : cases) {
        SvgStyleSheet sheet;
        std::string cut;
        parse_plain_style_sheet(sheet, c.text, SvgLimits{}, cut);
        EXPECT_TRUE(cut.empty()) << c.name;
        EXPECT_EQ(sheet.size(), c.keys.size()) << c.name;
        for (const std::string& kv : c.keys) {
            const std::size_t eq = kv.find('=');
            const std::string* rule = sheet.find(kv.substr(0, eq));
            ASSERT_NE(rule, nullptr) << c.name << " " << kv;
            EXPECT_EQ(*rule, kv.substr(eq + 1)) << c.name;
        }
    }
    // The "." of "0.5" inside a skipped rule starts a selector that runs on to the next "{".
    SvgStyleSheet sheet;
    std::string cut;
    parse_plain_style_sheet(sheet, "rect{opacity:0.5} .j{fill:red}", SvgLimits{}, cut);
    EXPECT_EQ(sheet.size(), 1u);
    EXPECT_NE(sheet.find("5}.j"), nullptr);
}

TEST(SvgStyleSheet, CdataRules) {
    struct Case {
        const char* name;
        const char* text;
        Lines keys;
    };
    const Case cases[] = {
        {"blank-separated selectors each get the rule",
         ".a .b{fill:red}",
         {"a=fill:red", "b=fill:red"}},
        {"a comma stays part of the key", ".a,.b{fill:red}", {"a,.b=fill:red"}},
        {"a later rule replaces the earlier", ".a{fill:red}\n.a{stroke:blue}", {"a=stroke:blue"}},
        {"declarations are kept as written", ".c { fill: red; }", {"c= fill: red; "}},
        {"element selectors stay whole", "rect {fill:red}", {"rect=fill:red"}},
        {"comments are skipped", "/* .x{} */.d{fill:blue}", {"d=fill:blue"}},
        {"after base64 and a backslash a comment opener is data",
         R"svg(@font-face{src:url(data:x;base64,AB\/*CD)}.g{fill:red})svg",
         {R"svg(@font-face=src:url(data:x;base64,AB\/*CD))svg", "g=fill:red"}},
        {"without the backslash the comment swallows the rest",
         "@font-face{src:url(data:x;base64,AB/*CD)}.g{fill:red}",
         {}},
    };
    for (const Case& c : cases) {
        SvgStyleSheet sheet;
        std::string cut;
        parse_cdata_style_sheet(sheet, c.text, SvgLimits{}, cut);
        EXPECT_TRUE(cut.empty()) << c.name;
        EXPECT_EQ(sheet.size(), c.keys.size()) << c.name;
        for (const std::string& kv : c.keys) {
            const std::size_t eq = kv.find('=');
            const std::string* rule = sheet.find(kv.substr(0, eq));
            ASSERT_NE(rule, nullptr) << c.name << " " << kv;
            EXPECT_EQ(*rule, kv.substr(eq + 1)) << c.name;
        }
    }
}

TEST(SvgStyleSheet, ClassRulesThroughTheReader) {
    struct Case {
        const char* name;
        const char* body;
        const char* id;
        Lines setters;
    };
    const Case cases[] = {
        {"plain sheet: both classes of a comma list",
         R"svg(<style>.a,.b{fill:red}</style>)svg"
         R"svg(<rect id="r" class="b"/>)svg",
         "r",
         {"SetFillPaint #ff0000"}},
        {"plain sheet: two rules for a class both apply",
         R"svg(<style type="text/css">.a{fill:red} .a{stroke:blue}</style><rect id="r" class="a"/>)svg",
         "r",
         {"SetFillPaint #ff0000", "SetStrokePaint #0000ff"}},
        {"plain sheet: a class rule ends over the style attribute",
         R"svg(<style>.a{fill:red}</style><rect id="r" class="a" style="fill:green;stroke:blue"/>)svg",
         "r",
         {"SetFillPaint #ff0000", "SetStrokePaint #0000ff"}},
        {"plain sheet: after the element, applied in the walk",
         R"svg(<rect id="r" class="a"/><style>.a{fill:red}</style>)svg",
         "r",
         {"SetFillPaint #ff0000"}},
        {"plain sheet: the class text is one key",
         R"svg(<style>.a{fill:red}.b{stroke:blue}</style>)svg"
         R"svg(<rect id="r" class="a b"/>)svg",
         "r",
         {}},
        {"plain sheet: display none from a class rule hides the element",
         R"svg(<style>.h{display:none}</style><rect id="r" class="h" style="fill:red"/>)svg",
         "r",
         {"-"}},
        {"CDATA sheet: the rules of each class in order",
         "<style><![CDATA[\n.a{fill:red;stroke:blue}\n.b{fill:green}\n]]></style>"
         R"svg(<rect id="r" class="a  b"/>)svg",
         "r",
         {"SetFillPaint #008000", "SetStrokePaint #0000ff"}},
        {"CDATA sheet: a style attribute keeps the class rules out",
         R"svg(<style><![CDATA[.a{fill:red}]]></style><rect id="r" class="a" style="stroke:blue"/>)svg",
         "r",
         {"SetStrokePaint #0000ff"}},
        {"CDATA sheet: presentation attributes win over class rules",
         R"svg(<style><![CDATA[.a{fill:red}]]></style><rect id="r" class="a" fill="green"/>)svg",
         "r",
         {"SetFillPaint #008000"}},
        {"CDATA sheet: a plain rule still applies in the walk",
         R"svg(<style><![CDATA[.x{}]]></style><style>.a{fill:red}</style><rect id="r" class="a"/>)svg",
         "r",
         {"SetFillPaint #ff0000"}},
    };
    for (const Case& c : cases) {
        const SvgStyleOutcome run = parse(c.body);
        EXPECT_EQ(setters_of(run.lines, c.id), c.setters) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST(SvgStyleSheet, StyleElementInTheWalk) {
    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.recordStyle = false;
    recorder.Attach(parser.callbacks);
    const std::string svg = R"svg(<svg><style id="s">.a{fill:red}</style></svg>)svg";
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    const Lines expected = {
        "BeginGroup 1 -", "SetViewportDimension 100% 100%", "Transform 1 0 0 1 0 0",
        "BeginElement s", "Transform 1 0 0 1 0 0",          "EndElement",
        "EndGroup 1"};
    EXPECT_EQ(recorder.lines, expected);
}

TEST(SvgStyleSheet, BoundsOnRulesAndClasses) {
    struct Case {
        const char* name;
        std::function<void(SvgLimits&)> bound;
        const char* body;
        Lines setters;
        const char* report;
    };
    const Case cases[] = {
        {"selectors per plain rule",
         [](SvgLimits& l) { l.maxStyleSelectors = 2; },
         R"svg(<style>.a,.b,.r{fill:red}</style><rect id="r" class="r"/>)svg",
         {},
         "selectors"},
        {"selectors per CDATA rule",
         [](SvgLimits& l) { l.maxStyleSelectors = 2; },
         R"svg(<style><![CDATA[.a .b .r{fill:red}]]></style><rect id="r" class="r"/>)svg",
         {},
         "selectors"},
        {"classes per element",
         [](SvgLimits& l) { l.maxClassesPerElement = 2; },
         R"svg(<style><![CDATA[.a{} .b{} .c{fill:red}]]></style><rect id="r" class="a b c"/>)svg",
         {},
         "classes"},
        {"keys per sheet",
         [](SvgLimits& l) { l.maxStyleKeys = 1; },
         R"svg(<style>.a{stroke:blue}.r{fill:red}</style><rect id="r" class="r"/>)svg",
         {},
         "rules for more than 1 selectors"},
        {"bytes per rule",
         [](SvgLimits& l) { l.maxStyleRuleBytes = 12; },
         R"svg(<style>.r{fill:red}.r{stroke:blue}</style><rect id="r" class="r"/>)svg",
         {"SetFillPaint #ff0000"},
         "longer than 12 bytes"},
        {"bytes of class rules applied in all",
         [](SvgLimits& l) { l.maxRuleBytesApplied = 10; },
         R"svg(<style>.r{fill:red}</style><rect id="q" class="r"/><rect id="r" class="r"/>)svg",
         {},
         "bytes in all"},
        {"bytes of the captured text",
         [](SvgLimits& l) { l.maxStyleTextBytes = 14; },
         R"svg(<style>.r{fill:red}.r{stroke:blue}</style><rect id="r" class="r"/>)svg",
         {"SetFillPaint #ff0000"},
         "longer than 14 bytes"},
    };
    for (const Case& c : cases) {
        const SvgStyleOutcome run = parse(c.body, c.bound);
        EXPECT_EQ(setters_of(run.lines, "r"), c.setters) << c.name;
        EXPECT_TRUE(std::any_of(run.limits.begin(), run.limits.end(), [&](const std::string& m) {
            return m.find(c.report) != std::string::npos;
        })) << c.name;
    }
}

}  // namespace
