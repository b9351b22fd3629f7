// Values the SVG reader keeps and hands to its callbacks: status codes, lengths, matrices, styles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qbsvgparser {

// The namespace of the program's own attributes in the SVG files it writes (`dpi` on the root:
// the user units per inch the file was written at).
inline constexpr const char* kProgramNamespace = "urn:x-tarnix:vemo:1";

// Every reading and render step answers one of these.
enum SvgStatus : std::int32_t {
    SvgSuccess = 0,
    SvgNoMemory = 1,
    SvgIoError = 2,
    SvgFileNotFound = 3,
    SvgInvalidValue = 4,
    SvgInvalidCall = 5,
    SvgParseError = 6,
    SvgBadReference = 7,
    SvgNoNumber = 1001,
    SvgNotRendered = 1002,
    SvgAttributeAbsent = 1003,
    SvgNotPng = 1004,
    SvgNotJpeg = 1005,
};

enum SvgUnit : std::int32_t {
    SvgUnitCm = 0,
    SvgUnitEm = 1,
    SvgUnitEx = 2,
    SvgUnitIn = 3,
    SvgUnitMm = 4,
    SvgUnitPc = 5,
    SvgUnitPercent = 6,
    SvgUnitPt = 7,
    SvgUnitPx = 8,
};

// The orientation says which viewport side a percentage resolves against.
struct SvgLength {
    double value = 0;
    std::int32_t unit = SvgUnitPx;
    std::int32_t orientation = 0;  // 0 horizontal, 1 vertical
};

// (x, y) -> (a x + c y + e, b x + d y + f).
struct SvgMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// this · n: n applies to points first.
SvgMatrix multiply(const SvgMatrix& m, const SvgMatrix& n);

// Low four bits of `aspect`: 0 no view box, 1 a view box without a known alignment, 2..10 the
// alignments xMinYMin .. xMaxYMax; kAspectMeet and kAspectSlice above them, and kAspectNone for
// "none" (the view box is stretched onto the viewport; the low bits stay 1).
struct SvgViewBox {
    double x = 0, y = 0, width = 0, height = 0;
    std::uint32_t aspect = 0;
    static constexpr std::uint32_t kAspectMeet = 1u << 4;
    static constexpr std::uint32_t kAspectSlice = 1u << 5;
    static constexpr std::uint32_t kAspectNone = 1u << 6;
    bool present() const { return (aspect & 0xF) != 0; }
};

struct SvgColor {
    std::int32_t isCurrentColor = 0;
    std::int32_t rgb = 0;  // 0xRRGGBB
};

struct SvgElement;
struct SvgDocument;

struct SvgPaint {
    std::int32_t type = 0;  // 0 none, 1 colour, 2 gradient, 3 pattern
    SvgColor color;
    const SvgElement* server = nullptr;  // the gradient or pattern element
};

// Flags of the properties an element sets, and the two state flags.
enum SvgStyleFlag : std::uint64_t {
    SvgStyleColor = 1ull << 1,
    SvgStyleDisplay = 1ull << 8,  // state: display is not none
    SvgStyleFillOpacity = 1ull << 9,
    SvgStyleFill = 1ull << 10,
    SvgStyleFillRule = 1ull << 11,
    SvgStyleFontFamily = 1ull << 12,
    SvgStyleFontSize = 1ull << 13,
    SvgStyleFontStyle = 1ull << 16,
    SvgStyleFontWeight = 1ull << 18,
    SvgStyleOpacity = 1ull << 27,
    SvgStyleDashArray = 1ull << 30,
    SvgStyleDashOffset = 1ull << 31,
    SvgStyleLineCap = 1ull << 32,
    SvgStyleLineJoin = 1ull << 33,
    SvgStyleMiterLimit = 1ull << 34,
    SvgStyleStrokeOpacity = 1ull << 35,
    SvgStyleStroke = 1ull << 36,
    SvgStyleStrokeWidth = 1ull << 37,
    SvgStyleTextAnchor = 1ull << 38,
    SvgStyleVisible = 1ull << 40,  // state: visible
    SvgStyleClipPath = 1ull << 45,
    SvgStyleMask = 1ull << 46,
};

// Only what the element itself sets; inheritance is the importer's business.
struct SvgStyle {
    SvgDocument* document = nullptr;
    std::uint64_t flags = SvgStyleDisplay | SvgStyleOpacity | SvgStyleVisible;
    double fillOpacity = 1.0;
    SvgPaint fill;
    std::int32_t fillRule = 0;
    std::string fontFamily;
    SvgLength fontSize{10, SvgUnitPx, 0};
    std::int32_t fontStyle = 0;
    std::int32_t fontWeight = 400;
    double opacity = 1.0;
    std::vector<double> dashArray;
    SvgLength dashOffset;
    std::int32_t lineCap = 0;
    std::int32_t lineJoin = 1;
    double miterLimit = 4.0;
    double strokeOpacity = 1.0;
    SvgPaint stroke;
    SvgLength strokeWidth;
    SvgColor color;
    std::int32_t textAnchor = 0;
    const SvgElement* clipPath = nullptr;
    const SvgElement* mask = nullptr;
    // Ids of paint servers that were not yet read when the paint was; looked up in the walk.
    std::string fillReference;
    std::string strokeReference;

    bool has(std::uint64_t flag) const { return (flags & flag) != 0; }
};

}  // namespace qbsvgparser
