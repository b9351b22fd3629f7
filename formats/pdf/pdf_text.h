// CQB_PdfFont and CQB_PdfTextState: the font a text object uses and the state of one open
// text object (BT to ET).
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_cmap.h"
#include "formats/pdf/pdf_font_descriptor.h"
#include "formats/pdf/pdf_gfx_state.h"

class CQB_PdfImportContext;

class CQB_PdfFont {
public:
    static constexpr std::int32_t kKindOther = 0;
    static constexpr std::int32_t kKindType0 = 1;
    static constexpr std::int32_t kKindType1 = 2;
    static constexpr std::int32_t kKindMMType1 = 3;
    static constexpr std::int32_t kKindType3 = 4;
    static constexpr std::int32_t kKindTrueType = 5;
    static constexpr std::int32_t kKindCidType0 = 6;
    static constexpr std::int32_t kKindCidType2 = 7;
    // Bounds on what a font dictionary may state.
    static constexpr std::size_t kMaxWidths = 65536;
    static constexpr std::size_t kMaxDescendants = 16;

    explicit CQB_PdfFont(CQB_PdfImportContext* owner) : context(owner) {}

    // Reads the font dictionary; false when `object` is no dictionary.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects);
    void LoadType0(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    void LoadType1(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    void LoadTrueType(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    // Replaces `toUnicode` with the predefined UCS2 CMap of an Adobe collection; false for
    // another registry or ordering (the map stays) and when the file is missing or empty (the
    // new map stays empty).
    bool LoadPredefinedUcs2Map();
    std::unique_ptr<CQB_PdfFont> Clone() const;
    // Digits per code of the font's ToUnicode map; 0 when it has none or an empty one.
    std::int32_t CodeDigits() const;

    // The font dictionary, owned by the document.
    PoDoFo::PdfObject* fontObject = nullptr;
    std::int32_t isFont = 0;
    std::int32_t kind = kKindOther;
    // /BaseFont unchanged, and without its subset prefix.
    std::string baseFont;
    std::string baseName;
    std::string resourceName;
    std::string subtype;
    std::int32_t firstChar = 0;
    std::int32_t lastChar = 0;
    std::vector<double> widths;
    std::unique_ptr<CQB_PdfFontDescriptor> descriptor;
    std::unique_ptr<CQB_PdfToUnicodeMap> toUnicode;
    std::string encodingName;
    // Glyph names of /Differences by 8-bit code.
    std::map<std::uint8_t, std::string> differences;
    std::string ordering;
    std::string registry;
    std::int32_t supplement = 0;
    std::int32_t hasToUnicode = 0;
    CQB_PdfImportContext* context;

private:
    void read_simple(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    void read_encoding(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    // A /FontDescriptor given by reference replaces `descriptor`; a direct one is not read.
    void read_descriptor(PoDoFo::PdfVecObjects* objects, const PoDoFo::PdfDictionary& dictionary);
    // The predefined file from the first folder that holds it; an empty map without one.
    std::unique_ptr<CQB_PdfToUnicodeMap> read_predefined(const std::string& collection,
                                                         const std::string& file) const;
};

class CQB_PdfTextState {
public:
    explicit CQB_PdfTextState(CQB_PdfImportContext* owner) : graphics(owner), context(owner) {}

    // Appends one run; codes with a /Differences glyph name become that name's text.
    void AppendTextRun(const std::wstring& units);
    // Hexadecimal digits to characters: codes of the font's map width (2 digits without a
    // map), a trailing remainder dropped, code 0 and non-numbers dropped; mapped codes are
    // kept in `rawCodes` and replaced by their code point.
    std::wstring DecodeHexText(const std::string& digits);

    std::unique_ptr<CQB_PdfFont> font;
    std::vector<double> kerning;
    std::vector<std::wstring> runs;
    std::vector<std::uint32_t> rawCodes;
    std::wstring workText;
    double lineX = 0;
    double lineY = 0;
    std::array<double, 9> textMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    CQB_PdfGfxState graphics;
    std::int32_t renderMode = 0;
    double fontSize = 1;
    double horizontalStretch = 1;
    std::int32_t leading = 0;
    std::int32_t lineCount = 0;
    double charSpacing = 0;
    double wordSpacing = 0;
    double runAdvance = 0;
    CQB_PdfImportContext* context;
};
