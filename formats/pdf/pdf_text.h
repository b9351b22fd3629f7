// CQB_PdfFont and CQB_PdfTextState: the font a text object uses and the state of one open
// text object (BT to ET).
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_gfx_state.h"

class CQB_PdfImportContext;

class CQB_PdfFont {
public:
    explicit CQB_PdfFont(CQB_PdfImportContext* owner) : context(owner) {}

    // Reads the font dictionary; false when `object` is no dictionary.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects);
    std::unique_ptr<CQB_PdfFont> Clone() const;
    // Digits per code of the font's ToUnicode map; 0 when it has none.
    std::int32_t CodeDigits() const { return 0; }

    // The font dictionary, owned by the document.
    PoDoFo::PdfObject* fontObject = nullptr;
    std::string baseFont;
    std::string subtype;
    CQB_PdfImportContext* context;
};

class CQB_PdfTextState {
public:
    explicit CQB_PdfTextState(CQB_PdfImportContext* owner) : graphics(owner), context(owner) {}

    // Appends one run of UTF-16 units.
    void AppendTextRun(const std::wstring& units);
    // Hexadecimal digits to units: codes of the font's width (2 digits without a map), a
    // trailing remainder dropped, code 0 and non-numbers dropped.
    std::wstring DecodeHexText(const std::string& digits) const;

    std::unique_ptr<CQB_PdfFont> font;
    std::vector<double> kerning;
    std::vector<std::wstring> runs;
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
