// The element tree the SVG reader builds: elements, their kind data, the id table, the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/svg/svg_path_data.h"
#include "formats/svg/svg_style_sheet.h"
#include "formats/svg/svg_types.h"

struct XML_ParserStruct;

class CQB_Image;

namespace qbsvgparser {

enum SvgElementKind : std::int32_t {
    SvgKindSvg = 0,
    SvgKindGroup = 1,
    SvgKindDefs = 2,
    SvgKindUse = 3,
    SvgKindSymbol = 4,
    SvgKindPath = 5,
    SvgKindCircle = 6,
    SvgKindEllipse = 7,
    SvgKindLine = 8,
    SvgKindRect = 9,
    SvgKindText = 10,
    SvgKindGradient = 11,
    SvgKindPattern = 13,
    SvgKindImage = 14,
    SvgKindClipPath = 15,
    SvgKindMask = 16,
    SvgKindMarker = 17,
    SvgKindStyle = 18,
    SvgKindTspan = 19,
};

struct SvgGradientStop {
    SvgColor color;
    double offset = 0;
    double opacity = 1;
};

// A linear or radial gradient. Radial gradients keep cx, cy, r, fx in x1, y1, x2, y2.
struct SvgGradient {
    static constexpr std::int32_t kLinear = 0;
    static constexpr std::int32_t kRadial = 1;
    std::int32_t type = kLinear;
    SvgLength x1{0, SvgUnitPercent, 0};    // radial cx
    SvgLength y1{0, SvgUnitPercent, 1};    // radial cy
    SvgLength x2{100, SvgUnitPercent, 0};  // radial r
    SvgLength y2{0, SvgUnitPercent, 1};    // radial fx (horizontal)
    SvgLength fy{50, SvgUnitPercent, 1};
    std::int32_t units = 1;   // 0 userSpaceOnUse, 1 objectBoundingBox
    std::int32_t spread = 0;  // 0 pad, 1 repeat, 2 reflect
    SvgMatrix transform;
    std::vector<SvgGradientStop> stops;  // in document order, neither sorted nor clamped
    bool stopsCut = false;               // the stop bound was reported
};

// A pattern's own attributes; its content is the element's children. Absent lengths are 0.
struct SvgPattern {
    std::int32_t units = 1;         // 0 userSpaceOnUse, 1 objectBoundingBox
    std::int32_t contentUnits = 0;  // the same codes
    SvgLength x{0, SvgUnitPx, 0}, y{0, SvgUnitPx, 1};
    SvgLength width{0, SvgUnitPx, 0}, height{0, SvgUnitPx, 1};
    SvgMatrix transform;
    SvgViewBox viewBox;  // maps the content onto the tile when present
    std::string href;  // with its "#"; empty when absent
    // The attributes the element gave itself; the others come along the href chain.
    enum Given : std::uint32_t {
        kGivenUnits = 1,
        kGivenContentUnits = 2,
        kGivenX = 4,
        kGivenY = 8,
        kGivenWidth = 16,
        kGivenHeight = 32,
        kGivenTransform = 64,
        kGivenViewBox = 128,
    };
    std::uint32_t given = 0;
};

struct SvgElement {
    SvgElement* parent = nullptr;
    SvgDocument* document = nullptr;
    SvgMatrix transform;
    SvgStyle style;
    std::int32_t kind = SvgKindGroup;
    std::unique_ptr<std::string> id;
    std::unique_ptr<std::string> dataName;
    std::unique_ptr<std::string> className;

    // Group record (svg, g, defs, symbol, clipPath, mask).
    std::vector<std::unique_ptr<SvgElement>> children;
    SvgLength width, height;  // the viewport; a use's width and height
    SvgViewBox viewBox;
    SvgLength x, y;
    // Use record: the element it names, or null when that was not found. Rendered in place of
    // a copy, so a reference never duplicates a subtree.
    const SvgElement* useTarget = nullptr;
    // Shapes: path data, or the shape's lengths (circle cx cy r r, ellipse cx cy rx ry, line
    // x1 y1 x2 y2, rect x y width height rx ry).
    std::unique_ptr<SvgPathData> path;
    SvgLength shape[6];
    std::unique_ptr<SvgGradient> gradient;  // linearGradient and radialGradient
    std::unique_ptr<SvgPattern> pattern;
    // Text chunk (a tspan or a text element's own character data) with its own x (bit 0) and
    // y (bit 1) when set; a text element keeps its position in x and y.
    std::unique_ptr<std::string> text;
    std::uint32_t positionFlags = 0;
    // Image: its href as written (empty when absent), and the picture once loaded (a use may
    // render it again); a failed load is not tried again.
    std::unique_ptr<std::string> href;
    std::shared_ptr<CQB_Image> picture;
    bool pictureTried = false;
    // Class rules of the walk are applied once, however often the element is rendered.
    bool walkRulesApplied = false;

    const char* id_text() const { return id ? id->c_str() : nullptr; }
};

// Ids to the first element read with them. Buckets are primes about doubling; the table grows
// when its entries outnumber its buckets.
class SvgIdTable {
public:
    SvgIdTable();
    // False when the id is already taken (the first element keeps it).
    bool add(const std::string& id, SvgElement* element);
    SvgElement* find(std::string_view id) const;
    std::size_t size() const { return count_; }

private:
    struct Entry {
        std::string id;
        SvgElement* element;
    };
    static std::uint64_t hash(std::string_view id);
    void rebuild(std::size_t buckets);

    std::vector<std::vector<Entry>> buckets_;
    std::size_t count_ = 0;
};

// Bounds on what one document may make the reader do. A parser's copy may be lowered (tests).
struct SvgLimits {
    std::uint64_t maxInputBytes = 256ull << 20;
    std::uint64_t ratioFreeBytes = 1ull << 20;  // input allowed before the ratio applies
    std::uint64_t maxExpansionRatio = 100;      // decompressed bytes per stored byte
    int maxNesting = 256;
    std::int64_t maxElements = 2000000;
    int maxEntities = 1000;
    int maxUseDepth = 16;
    std::int64_t maxUseExpansion = 1000000;  // elements rendered through use, clips and masks
    int maxRenderDepth = 1024;
    std::size_t maxGradientStops = 1024;
    std::size_t maxTextBytes = 16u << 20;  // character data of text, all chunks together
    // Style sheets: captured text per sheet, keys per sheet, selectors per rule, declarations
    // per key and per sheet, class names looked up per element.
    std::size_t maxStyleTextBytes = 16u << 20;
    std::size_t maxStyleKeys = 100000;
    std::size_t maxStyleSelectors = 1000;
    std::size_t maxStyleRuleBytes = 64u << 10;
    std::size_t maxStyleSheetBytes = 16u << 20;
    std::size_t maxClassesPerElement = 64;
    std::uint64_t maxRuleBytesApplied = 64ull << 20;  // declarations of class rules, all elements
};

struct SvgParseFrame {
    int row = -1;
    SvgElement* parent = nullptr;
    // A switch renders only its first child whose conditions hold.
    bool isSwitch = false;
    bool switchChose = false;
};

// The reading state handed to expat as its user data.
struct SvgParseState {
    SvgDocument* document = nullptr;
    XML_ParserStruct* xmlParser = nullptr;
    int skipDepth = 0;
    std::vector<SvgParseFrame> frames;
    std::int32_t status = 0;
    std::string elementName;
    int depth = 0;                  // XML nesting, every element counted
    int entityCount = 0;            // entities declared in the internal subset
    SvgElement* created = nullptr;  // the element the running start handler made
    // 0 outside style text, 1 inside a CDATA section of a `style` element, 2 inside a CSS
    // `style` element.
    int styleTextMode = 0;
    std::size_t textBytes = 0;
    SvgElement* openChunk = nullptr;  // the anonymous chunk until the next tag
    bool textCut = false;
};

struct SvgDocument {
    SvgDocument();
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    std::unique_ptr<SvgElement> root;
    SvgIdTable ids;
    std::unique_ptr<SvgStyleSheet> cdataStyleSheet;  // made by the first CDATA style section
    SvgStyleSheet elementStyleSheet;
    std::uint64_t ruleBytesApplied = 0;
    SvgParseState state;
    std::unique_ptr<SvgDocument> secondPass;
    bool secondPassDone = false;
    int sourceFd = -1;  // the open input file (not owned), kept for the second reading
    const std::uint8_t* sourceData = nullptr;
    std::int32_t sourceLength = 0;
    std::int64_t elementCount = 0;
    // The root's `dpi` in the program's namespace; 0 when absent or unusable.
    double programUnitsPerInch = 0;
    SvgLimits limits;
    // The user's language (a tag such as "en" or "pt-br") that systemLanguage is matched with.
    std::string language = "en";
    // The bounds the reading ran into, one sentence each.
    std::vector<std::string> cuts;
    void report(const std::string& message);
};

}  // namespace qbsvgparser
