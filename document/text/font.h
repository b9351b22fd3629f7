// A font record: an installed font chosen by name or a font file read through FreeType,
// described at one nominal size of 96 pixels per em.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/gdi/gdi.h"

struct FT_FaceRec_;
class CQB_DrawContext;
class CQB_VemoFontFace;
class CQB_VemoFontInfo;
class CQB_VemoGlyphSet;

class CQB_VemoFont {
public:
    enum Kind : uint32_t { kKindNone = 0, kKindInstalled = 1, kKindFile = 2 };

    CQB_VemoFont();
    ~CQB_VemoFont();
    CQB_VemoFont(const CQB_VemoFont&) = delete;
    CQB_VemoFont& operator=(const CQB_VemoFont&) = delete;

    void Release();
    void ResetFile();
    bool EnsureGlyphSet(CQB_DrawContext* context, bool useUnicodeRanges, bool lazy = false);
    bool FreeGlyphSet();

    // Same kind, same bold and italic, and the same file (exact path) or face name.
    bool Equals(const CQB_VemoFont& other) const;
    bool Differs(const CQB_VemoFont& other) const { return !Equals(other); }
    CQB_VemoFont& Assign(const CQB_VemoFont& source);
    bool AssignWithSize(const CQB_VemoFont& source, int sizePx);

    // A memory context in which 96 logical units are one inch; the caller deletes it.
    win::HDC MakeMeasureDC();
    int GetSizePx() const;
    bool ResetHeight();
    bool ApplyStyleFlags();
    // Ascent, descent (negative below the baseline for font files) and leading in pixels
    // at 96 dots per inch for the record's em; false when a font file's face is not open.
    bool GetLineMetrics(double* ascent, double* descent, double* leading);

    bool SetSystemFont();
    bool CreateByName(const wchar_t* faceName);
    bool SetFromLogFont(const win::LOGFONTW& logFont);
    bool CreateFromFile(const CQB_FilePath& path);
    // Font files only: the face through the face cache, joining the entry it answers.
    FT_FaceRec_* GetFace();

    // Glyph index -> character, consulted when a font file's own map has no glyph.
    std::map<uint32_t, char32_t> glyphMap;
    std::unique_ptr<CQB_VemoFontInfo> unicodeCoverage;
    int32_t size = 96;
    win::HFONT fontHandle;
    win::LOGFONTW logFont;
    double pixelRatioX = 1.0;
    double pixelRatioY = 1.0;
    CQB_WString faceName;
    CQB_WString postScriptName;
    double unitsPerEm = 96.0;
    double ascender = 0;
    double descender = 0;
    double lineHeight = 0;
    // Shared with the face cache; an entry the cache drops stays open while records hold it.
    std::shared_ptr<CQB_VemoFontFace> faceLink;
    CQB_FilePath filePath;
    uint32_t kind = kKindNone;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t singleLine = 0;
    std::unique_ptr<CQB_VemoGlyphSet> glyphSet;
    // Where a font list found the record (tarnix::document::FontOrigin): of two records with
    // one face name the list keeps the one found in the preferred place.
    int32_t listOrigin = 0;

private:
    void delete_handle();
    bool counted_ = false;
};

namespace tarnix::document {

// Line metrics of an installed font in pixels at `sizePx` pixels per em, from the font's own
// tables the way GDI reports them (Windows ascent and descent, external leading).
bool installed_line_metrics(const CQB_VemoFont& font, int sizePx, double* ascent, double* descent,
                            double* leading);

}  // namespace tarnix::document
