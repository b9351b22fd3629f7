// The SVG reader's text: chunks of character data and spans, rendered at their positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/svg/svg_parser.h"
#include "formats/svg/svg_trace.h"

namespace {

using namespace qbsvgparser;
using Lines = std::vector<std::string>;

// The RenderText lines of the walk of `body`.
Lines text_lines(const std::string& body, std::vector<std::string>* report = nullptr,
                 std::size_t max_text = 16u << 20) {
    CQB_SvgParser parser;
    parser.limits.maxTextBytes = max_text;
    SvgTraceRecorder recorder;
    recorder.Attach(parser.callbacks);
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'>" + body + "</svg>";
    EXPECT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    if (report != nullptr) {
        *report = parser.GetLimitReport();
    }
    Lines out;
    for (const std::string& line : recorder.lines) {
        if (line.rfind("RenderText", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

TEST(SvgText, ChunksAndSpans) {
    struct Case {
        const char* body;
        Lines expected;
    };
    const Case cases[] = {
        {"<text x='10' y='20'>Hello</text>", {"RenderText 10px 20px Hello"}},
        {"<text x='10' y='20'>A<tspan x='30'>B</tspan></text>",
         {"RenderText 10px 20px A", "RenderText 30px 20px B"}},
        {"<text x='10' y='20'><tspan y='5'>B<tspan x='1'>C</tspan></tspan>D</text>",
         {"RenderText 10px 5px B", "RenderText 1px 20px C", "RenderText 10px 20px D"}},
        {"<text>a\n  b\tc</text>", {"RenderText 0px 0px a b c"}},
        {"<text x='3' y='4'/>", {}},
        {"<tspan x='1'>lost</tspan><g><tspan>also lost</tspan></g>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(text_lines(c.body), c.expected);
    }
}

TEST(SvgText, TextLengthIsBounded) {
    std::vector<std::string> report;
    const Lines lines = text_lines("<text>abcd</text><text>efgh</text>", &report, 6);
    EXPECT_EQ(lines, (Lines{"RenderText 0px 0px abcd"}));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], "The SVG text is longer than 6 bytes; the rest of it is left out.");
}

TEST(SvgText, PathInAMarkerOutsideDefsIsDrawn) {
    CQB_SvgParser parser;
    SvgTraceRecorder recorder;
    recorder.Attach(parser.callbacks);
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg'><marker><path d='M0 0L1 1'/>"
        "</marker><defs><marker><path d='M5 5L6 6'/></marker></defs></svg>";
    ASSERT_TRUE(parser.ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    const auto has = [&recorder](const std::string& line) {
        return std::find(recorder.lines.begin(), recorder.lines.end(), line) !=
               recorder.lines.end();
    };
    EXPECT_TRUE(has("MoveTo 0 0"));
    EXPECT_FALSE(has("MoveTo 5 5"));
}

}  // namespace
