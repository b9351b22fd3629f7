// CQB_PdfColorSpace: a colour space of a page being read, with its current colour.
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/icc_profile.h"
#include "core/text/color.h"

class CQB_PdfImportContext;
class CQB_PdfColorSpace;

// Colour spaces pre-loaded from a form's resources, by resource name.
using CQB_PdfNamedColorSpaces = std::map<std::string, std::unique_ptr<CQB_PdfColorSpace>>;

class CQB_PdfSpotColorant {
public:
    // Reads "C=0 M=100 Y=0 K=0" (or R=, G=, B=) pairs, percentages, each ended by white space.
    void SetFromName(const std::string& text);

    std::string name;
    CQB_Color color;
};

class CQB_PdfColorSpace {
public:
    static constexpr std::int32_t kUsageStroke = 1;
    static constexpr std::int32_t kUsageFill = 2;

    static constexpr std::int32_t kFamilyUnset = 0;
    static constexpr std::int32_t kFamilyDevice = 1;
    static constexpr std::int32_t kFamilyCie = 2;
    static constexpr std::int32_t kFamilySpecial = 3;

    static constexpr std::int32_t kModelNone = 0;
    static constexpr std::int32_t kModelGray = 1;
    static constexpr std::int32_t kModelRgb = 2;
    static constexpr std::int32_t kModelCmyk = 3;

    static constexpr std::int32_t kCieLab = 3;
    static constexpr std::int32_t kCieIccBased = 4;

    static constexpr std::int32_t kSpecialPattern = 1;
    static constexpr std::int32_t kSpecialIndexed = 2;
    static constexpr std::int32_t kSpecialSeparation = 3;
    static constexpr std::int32_t kSpecialDeviceN = 4;

    static constexpr std::int32_t kColorantCyan = 0;
    static constexpr std::int32_t kColorantMagenta = 1;
    static constexpr std::int32_t kColorantYellow = 2;
    static constexpr std::int32_t kColorantBlack = 3;
    static constexpr std::int32_t kColorantOther = 4;

    // Bounds on what a file may state.
    static constexpr int kMaxNesting = 8;
    static constexpr std::int32_t kMaxHival = 255;
    static constexpr std::size_t kMaxColorants = 32;
    static constexpr std::size_t kMaxIccProfileBytes = std::size_t{4} << 20;

    using Operands = std::deque<PoDoFo::PdfVariant>;

    // RGB black, nothing loaded.
    CQB_PdfColorSpace(CQB_PdfImportContext* context, std::int32_t usage);
    ~CQB_PdfColorSpace();
    CQB_PdfColorSpace(const CQB_PdfColorSpace&) = delete;
    CQB_PdfColorSpace& operator=(const CQB_PdfColorSpace&) = delete;

    // Copies everything read and the current colour, sharing the ICC profile and copying the
    // alternate and spot colorants deeply; the usage and context stay this space's.
    CQB_PdfColorSpace& CopyFrom(const CQB_PdfColorSpace& other);
    // A device RGB space holding the colour.
    void SetDeviceRgb(double r, double g, double b);
    void ClearSpotColorants();

    // The loaders answer false for a malformed or missing element, keeping what they had set;
    // PoDoFo's errors count as malformed.
    // Reads a space from a PDF object (name, array, reference or one-entry dictionary).
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document);
    // A device name, "Pattern", or a name of the resources (then of `namedSpaces`).
    bool LoadByName(const std::string& name, PoDoFo::PdfVecObjects* document,
                    const CQB_PdfNamedColorSpaces* namedSpaces = nullptr);
    bool LoadIccBased(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document);
    bool LoadIndexed(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document);
    bool LoadSeparation(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document);

    // The operand readers below take their operands from the top of `operands` (the deepest
    // is the first component) and remove them; with too few operands, or one that is no
    // number, they read nothing. Those that report raise onStrokeRgb or onFillRgb by usage,
    // except inside a text object, where the colour stays with the text.

    // One SC/sc (`n` false) or SCN/scn operator: reads what the space takes and reports the
    // colour once.
    void ApplyColorOperator(Operands& operands, PoDoFo::PdfVecObjects* document, bool n);
    // SC/sc on a device space; reports.
    bool SetDeviceColor(Operands& operands);
    // SC/sc on an ICCBased space through its device alternate; reports.
    bool SetColorThroughAlternate(Operands& operands);
    // SCN/scn by family; reports unless a pattern name was handled.
    bool SetColorN(Operands& operands, PoDoFo::PdfVecObjects* document);
    // ICCBased: converts through the profile (or the plain CMYK formula); reports.
    bool SetIccColor(Operands& operands);
    // Pattern: a pattern name, or the components of an uncoloured pattern (reported).
    bool SetPatternColor(Operands& operands, PoDoFo::PdfVecObjects* document);
    // Indexed: one index, clamped to hival; reports the palette entry.
    bool SetIndexedColor(Operands& operands);
    // Separation: the tint (1 when no number is on top) lightens the full-tint colour; reports.
    bool SetSeparationTint(Operands& operands);
    // The colour of a Separation at tint t, as RGB.
    CQB_Color TintedColor(double tint) const;
    // Indexed: the packed 0x00BBGGRR entry of an index, clamped to 0..hival; black when empty.
    std::uint32_t PaletteEntry(std::int64_t index) const;

    void AddColorantKind(std::int32_t kind);
    void SetComponent(double value, std::int32_t index);
    // Reports the current colour (RGB of a CMYK colour through CmykToRgb) by usage.
    void Report();

    std::int32_t family = kFamilyUnset;
    std::int32_t deviceModel = kModelNone;
    std::int32_t cieKind = 0;
    std::int32_t specialKind = 0;
    std::unique_ptr<CQB_PdfColorSpace> alternate;
    std::map<std::int32_t, std::unique_ptr<CQB_PdfSpotColorant>> spotColorants;
    CQB_Color color;
    CQB_Color scratchColor;
    std::vector<std::int32_t> colorantKinds;
    std::array<double, 3> whitePoint{};
    std::array<double, 3> blackPoint{};
    std::array<double, 4> labRange{-100, 100, -100, 100};
    bool hasWhitePoint = false;
    std::string name;
    std::int32_t paletteSize = 0;
    std::vector<std::uint32_t> palette;
    std::int32_t componentCount = 0;
    // Shared by the spaces of one page that use the same profile stream.
    std::shared_ptr<CQB_IccProfileSet> profiles;
    std::string filterName;
    std::int32_t usage;
    CQB_PdfImportContext* context;
    std::string colorantName;
    // A Separation whose full-tint colour could not be found shows its tint as grey.
    bool tintAsGray = false;
    PoDoFo::PdfObject* tintFunction = nullptr;
    std::vector<double> tintC0;
    std::vector<double> tintC1;
    double tintExponent = 1;

private:
    bool load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document, int depth);
    bool load_by_name(const std::string& name, PoDoFo::PdfVecObjects* document,
                      const CQB_PdfNamedColorSpaces* namedSpaces, int depth);
    bool load_icc(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document, int depth);
    bool load_indexed(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document,
                      int depth);
    bool load_separation(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document,
                         int depth);
    bool load_entry(PoDoFo::PdfObject* entry, PoDoFo::PdfVecObjects* document, int depth);
    std::shared_ptr<CQB_IccProfileSet> open_profile(PoDoFo::PdfObject* stream, int kind);
    bool read_device(Operands& operands);
    bool set_full_tint(const std::vector<double>& values);
    void set_lab(double l, double a, double b);
};
