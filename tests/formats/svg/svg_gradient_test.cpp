// The SVG reader's gradient records: defaults, references, units, spread and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/svg/svg_document.h"
#include "formats/svg/svg_parser.h"

namespace {

using namespace qbsvgparser;

struct Read {
    std::unique_ptr<CQB_SvgParser> parser = std::make_unique<CQB_SvgParser>();
    const SvgGradient* find(const char* id) const {
        const SvgElement* e = parser->FindElement(id);
        return e != nullptr && e->kind == SvgKindGradient ? e->gradient.get() : nullptr;
    }
};

Read read(const std::string& body, std::size_t max_stops = 1024) {
    Read r;
    r.parser->limits.maxGradientStops = max_stops;
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' "
        "xmlns:xlink='http://www.w3.org/1999/xlink'><defs>" +
        body + "</defs></svg>";
    EXPECT_TRUE(r.parser->ParseMemory(svg.data(), static_cast<std::int32_t>(svg.size())));
    return r;
}

void expect_length(const SvgLength& l, double value, int unit, int orientation) {
    EXPECT_DOUBLE_EQ(l.value, value);
    EXPECT_EQ(l.unit, unit);
    EXPECT_EQ(l.orientation, orientation);
}

TEST(SvgGradient, LinearWithoutAttributesRunsAcrossTheBox) {
    Read r = read("<linearGradient id='g'/>");
    const SvgGradient* g = r.find("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, SvgGradient::kLinear);
    expect_length(g->x1, 0, SvgUnitPercent, 0);
    expect_length(g->y1, 0, SvgUnitPercent, 1);
    expect_length(g->x2, 100, SvgUnitPercent, 0);
    expect_length(g->y2, 0, SvgUnitPercent, 1);
    EXPECT_EQ(g->units, 1);
    EXPECT_EQ(g->spread, 0);
    EXPECT_TRUE(g->stops.empty());
}

TEST(SvgGradient, RadialDefaultsAndFocus) {
    Read r = read(
        "<radialGradient id='a'/><radialGradient id='b' cx='30%'/>"
        "<radialGradient id='c' cx='10' cy='20' r='5' fx='1' fy='2'/>");
    const SvgGradient* a = r.find("a");
    const SvgGradient* b = r.find("b");
    const SvgGradient* c = r.find("c");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->type, SvgGradient::kRadial);
    expect_length(a->x1, 50, SvgUnitPercent, 0);
    expect_length(a->y1, 50, SvgUnitPercent, 1);
    expect_length(a->x2, 50, SvgUnitPercent, 0);
    expect_length(a->y2, 50, SvgUnitPercent, 0);
    expect_length(a->fy, 50, SvgUnitPercent, 1);
    expect_length(b->y2, 30, SvgUnitPercent, 0);  // the focus follows cx
    expect_length(b->fy, 50, SvgUnitPercent, 1);
    expect_length(c->x1, 10, SvgUnitPx, 0);
    expect_length(c->y1, 20, SvgUnitPx, 1);
    expect_length(c->x2, 5, SvgUnitPx, 0);
    expect_length(c->y2, 1, SvgUnitPx, 0);
    expect_length(c->fy, 2, SvgUnitPx, 1);
}

TEST(SvgGradient, References) {
    Read r = read(
        "<linearGradient id='l' x1='10' gradientUnits='userSpaceOnUse' "
        "gradientTransform='translate(5,6)' spreadMethod='reflect'>"
        "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
        "</linearGradient>"
        "<radialGradient id='r' xlink:href='#l'/>"
        "<linearGradient id='l2' xlink:href='#l' y2='7'/>"
        "<radialGradient id='r0' cx='10' r='4'/>"
        "<radialGradient id='r2' xlink:href='#r0' cy='3'/>"
        "<linearGradient id='early' xlink:href='#late'/><linearGradient id='late' x1='9'/>");
    const SvgGradient* radial = r.find("r");
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->type, SvgGradient::kRadial);
    expect_length(radial->x1, 50, SvgUnitPercent, 0);
    expect_length(radial->y2, 50, SvgUnitPercent, 0);
    EXPECT_EQ(radial->units, 0);
    EXPECT_EQ(radial->spread, 2);
    EXPECT_DOUBLE_EQ(radial->transform.e, 5);
    EXPECT_DOUBLE_EQ(radial->transform.f, 6);
    ASSERT_EQ(radial->stops.size(), 2u);
    EXPECT_EQ(radial->stops[1].color.rgb, 0x0000ff);

    const SvgGradient* linear = r.find("l2");
    ASSERT_NE(linear, nullptr);
    expect_length(linear->x1, 10, SvgUnitPx, 0);  // from the reference
    expect_length(linear->y2, 7, SvgUnitPx, 1);
    expect_length(linear->x2, 100, SvgUnitPercent, 0);

    const SvgGradient* r2 = r.find("r2");
    ASSERT_NE(r2, nullptr);
    expect_length(r2->x1, 10, SvgUnitPx, 0);
    expect_length(r2->y1, 3, SvgUnitPx, 1);
    expect_length(r2->x2, 4, SvgUnitPx, 0);
    expect_length(r2->y2, 10, SvgUnitPx, 0);  // this gradient's final cx
    expect_length(r2->fy, 3, SvgUnitPx, 1);

    const SvgGradient* early = r.find("early");  // a later element is not found
    ASSERT_NE(early, nullptr);
    expect_length(early->x1, 0, SvgUnitPercent, 0);
}

TEST(SvgGradient, TextOutsideTheListsStopsTheAttributes) {
    Read r = read(
        "<linearGradient gradientUnits='bogus' spreadMethod='reflect' x1='3'/>"
        "<linearGradient id='s' spreadMethod='wrap' x1='3'/>"
        "<linearGradient id='t' gradientTransform='rotate(90)'/>");
    const SvgElement* defs = r.parser->document->root->children[0].get();
    ASSERT_EQ(defs->children.size(), 3u);
    const SvgGradient* bad_units = defs->children[0]->gradient.get();
    ASSERT_NE(bad_units, nullptr);
    EXPECT_EQ(bad_units->units, 1);
    EXPECT_EQ(bad_units->spread, 0);
    expect_length(bad_units->x1, 0, SvgUnitPercent, 0);
    const SvgGradient* bad_spread = defs->children[1]->gradient.get();
    EXPECT_EQ(bad_spread->spread, 0);
    expect_length(bad_spread->x1, 0, SvgUnitPercent, 0);
    const SvgMatrix& m = defs->children[2]->gradient->transform;
    EXPECT_NEAR(m.a, 0, 1e-12);
    EXPECT_NEAR(m.b, 1, 1e-12);
    EXPECT_NEAR(m.c, -1, 1e-12);
    EXPECT_NEAR(m.d, 0, 1e-12);
}

struct StopCase {
    const char* stop;
    const char* gradientAttributes;
    int rgb;
    double offset;
    double opacity;
};

TEST(SvgGradient, Stops) {
    const StopCase cases[] = {
        {"<stop offset='50%' stop-color='#ff8000'/>", "", 0xff8000, 50, 1},
        {"<stop offset='0.3'/>", "", 0x000000, 0.3, 1},  // no colour anywhere: black
        {"<stop stop-color='currentColor'/>", "color='#00ff00'", 0x00ff00, 0, 1},
        {"<stop stop-color='currentColor'/>", "", 0x000000, 0, 1},
        {"<stop style='stop-color:#102030;stop-opacity:0.5'/>", "", 0x102030, 0, 0.5},
        {"<stop stop-color='#fff' stop-opacity='0.25'/>", "", 0xffffff, 0, 0.25},
        {"<stop stop-color='rgba(0,0,255,0.5)'/>", "", 0x0000ff, 0, 0.5},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.stop);
        Read r = read(std::string("<linearGradient id='g' ") + c.gradientAttributes + ">" + c.stop +
                      "</linearGradient>");
        const SvgGradient* g = r.find("g");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->stops.size(), 1u);
        EXPECT_EQ(g->stops[0].color.rgb, c.rgb);
        EXPECT_EQ(g->stops[0].color.isCurrentColor, 0);
        EXPECT_DOUBLE_EQ(g->stops[0].offset, c.offset);
        EXPECT_DOUBLE_EQ(g->stops[0].opacity, c.opacity);
    }
}

TEST(SvgGradient, StopsKeepFileOrderAndStayInTheirGradient) {
    Read r = read(
        "<stop offset='0.1'/><g><stop offset='0.2'/></g>"
        "<linearGradient id='g'><stop offset='0.8'/><stop offset='0.2'/>"
        "<stop offset='1.5'/></linearGradient>");
    const SvgGradient* g = r.find("g");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->stops.size(), 3u);
    EXPECT_DOUBLE_EQ(g->stops[0].offset, 0.8);
    EXPECT_DOUBLE_EQ(g->stops[1].offset, 0.2);
    EXPECT_DOUBLE_EQ(g->stops[2].offset, 1.5);
    const SvgElement* defs = r.parser->document->root->children[0].get();
    ASSERT_EQ(defs->children.size(), 2u);  // the group and the gradient; stops make no element
    EXPECT_TRUE(defs->children[0]->children.empty());
}

TEST(SvgGradient, StopCountIsBounded) {
    Read r = read(
        "<linearGradient id='g'><stop offset='0'/><stop offset='0.5'/>"
        "<stop offset='1'/><stop offset='1'/></linearGradient>",
        2);
    const SvgGradient* g = r.find("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->stops.size(), 2u);
    ASSERT_EQ(r.parser->GetLimitReport().size(), 1u);
    EXPECT_EQ(r.parser->GetLimitReport()[0],
              "A gradient has more than 2 stops; the rest are left out.");
}

}  // namespace
