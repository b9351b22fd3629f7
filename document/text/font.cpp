// A font record: an installed font chosen by name or a font file read through FreeType,
// described at one nominal size of 96 pixels per em.
#include "document/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "document/text/font_face_cache.h"
#include "document/text/freetype_library.h"
#include "document/text/glyph_set.h"
#include "document/text/installed_fonts.h"

namespace {

constexpr int kNominalPx = 96;

void set_face_field(win::LOGFONTW* lf, const wchar_t* name) {
    std::fill(std::begin(lf->lfFaceName), std::end(lf->lfFaceName), L'\0');
    if (name) {
        wcsncpy(lf->lfFaceName, name, win::LF_FACESIZE - 1);
    }
}

int logical_pixels_y(CQB_VemoFont* font) {
    win::HDC dc = font->MakeMeasureDC();
    const int dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    win::DeleteDC(dc);
    return dpi > 0 ? dpi : 96;
}

// Text from a font's own name fields: UTF-8 where it is, else the ANSI code page.
void set_font_text(CQB_WString* out, const char* text) {
    if (!text || !out->SetUtf8(text)) {
        out->SetAnsi(text);
    }
}

void take_face_record(CQB_VemoFont& font, FT_FaceRec_* face) {
    set_font_text(&font.faceName, face->family_name);
    if (face->style_name && face->style_name[0]) {
        CQB_WString style;
        set_font_text(&style, face->style_name);
        font.faceName.Append(L" ");
        font.faceName.AppendString(style);
    }
    font.unitsPerEm = face->units_per_EM;
    font.ascender = face->ascender;
    font.descender = face->descender;
    font.lineHeight = face->height;
}

// The file font of `source` into `font`, as CreateFromFile of its path gives it.
void take_file_of(CQB_VemoFont& font, const CQB_VemoFont& source) {
    // A source whose face is open and cached was read from its file already: copying what it
    // read spares a file check and a face search for every glyph of a long paste.
    const std::shared_ptr<CQB_VemoFontFace>& open = source.faceLink;
    if (!open || !open->inCache || !open->face || open->faceIndex != 0 ||
        open->filePath.Text() != source.filePath.Text()) {
        font.CreateFromFile(source.filePath);
        return;
    }
    font.ResetFile();
    font.kind = CQB_VemoFont::kKindFile;
    font.filePath.Assign(source.filePath);
    font.singleLine = wcscasecmp(font.filePath.GetExtension().c_str(), L"opf") == 0 ? 1 : 0;
    take_face_record(font, open->face);
}

}  // namespace

CQB_VemoFont::CQB_VemoFont() {
    counted_ = tarnix::document::acquire_freetype();
}

CQB_VemoFont::~CQB_VemoFont() {
    Release();
}

void CQB_VemoFont::delete_handle() {
    if (fontHandle) {
        win::DeleteObject(fontHandle);
        fontHandle = nullptr;
    }
}

void CQB_VemoFont::Release() {
    delete_handle();
    glyphSet.reset();
    if (faceLink) {
        faceLink->RemoveUser(this);
    }
    if (counted_) {
        tarnix::document::release_freetype();
        counted_ = false;
    }
    unicodeCoverage.reset();
    faceName.Set(L"");
    postScriptName.Set(L"");
    filePath.SetPath(L"");
    glyphMap.clear();
}

void CQB_VemoFont::ResetFile() {
    glyphSet.reset();
    filePath.SetPath(L"");
    kind = kKindNone;
}

bool CQB_VemoFont::EnsureGlyphSet(CQB_DrawContext* context, bool useUnicodeRanges, bool lazy) {
    if (!glyphSet) {
        glyphSet = std::make_unique<CQB_VemoGlyphSet>();
        glyphSet->Build(*this, context, useUnicodeRanges, lazy);
    }
    return true;
}

bool CQB_VemoFont::FreeGlyphSet() {
    glyphSet.reset();
    return true;
}

bool CQB_VemoFont::Equals(const CQB_VemoFont& other) const {
    if (kind != other.kind || bold != other.bold || italic != other.italic) {
        return false;
    }
    if (kind == kKindFile) {
        return filePath.Text() == other.filePath.Text();
    }
    if (wcscasecmp(logFont.lfFaceName, other.logFont.lfFaceName) == 0) {
        return true;
    }
    return wcscmp(faceName.c_str(), other.faceName.c_str()) == 0;
}

CQB_VemoFont& CQB_VemoFont::Assign(const CQB_VemoFont& source) {
    if (&source == this) {
        return *this;
    }
    postScriptName.Assign(source.postScriptName);
    if (source.kind == kKindFile) {
        take_file_of(*this, source);
    } else {
        ResetFile();
        delete_handle();
        logFont = source.logFont;
        size = source.size;
        faceName.Set(logFont.lfFaceName);
    }
    bold = source.bold;
    italic = source.italic;
    ApplyStyleFlags();
    ResetHeight();
    kind = source.kind;
    glyphMap = source.glyphMap;
    listOrigin = source.listOrigin;
    return *this;
}

bool CQB_VemoFont::AssignWithSize(const CQB_VemoFont& source, int sizePx) {
    if (&source == this) {
        return true;
    }
    postScriptName.Assign(source.postScriptName);
    if (source.kind == kKindFile) {
        take_file_of(*this, source);
    } else {
        size = sizePx > 0 ? sizePx : source.size;
        ResetFile();
        delete_handle();
        logFont = source.logFont;
        if (sizePx > 0) {
            logFont.lfHeight = -win::MulDiv(sizePx, logical_pixels_y(this), 96);
            logFont.lfWidth = 0;
        }
        faceName.Set(logFont.lfFaceName);
    }
    bold = source.bold;
    italic = source.italic;
    glyphMap = source.glyphMap;
    ApplyStyleFlags();
    kind = source.kind;
    return true;
}

win::HDC CQB_VemoFont::MakeMeasureDC() {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    const int dpi_x = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSX));
    const int dpi_y = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    pixelRatioX = 96.0 / dpi_x;
    pixelRatioY = 96.0 / dpi_y;
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetWindowExtEx(dc, dpi_x, dpi_y, nullptr);
    win::SetViewportExtEx(dc, 96, 96, nullptr);
    return dc;
}

int CQB_VemoFont::GetSizePx() const {
    if (kind == kKindFile) {
        return size;
    }
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    const int dpi = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    win::DeleteDC(dc);
    return static_cast<int>(0.5 - logFont.lfHeight * 96.0 / dpi);
}

bool CQB_VemoFont::ResetHeight() {
    if (kind == kKindFile) {
        size = kNominalPx;
        return true;
    }
    logFont.lfHeight = -win::MulDiv(kNominalPx, logical_pixels_y(this), 96);
    delete_handle();
    return true;
}

bool CQB_VemoFont::ApplyStyleFlags() {
    if (kind == kKindFile) {
        return true;
    }
    logFont.lfWeight = bold ? win::FW_BOLD : win::FW_NORMAL;
    logFont.lfItalic = italic;
    delete_handle();
    return true;
}

bool CQB_VemoFont::GetLineMetrics(double* ascent, double* descent, double* leading) {
    double a = 96, d = 0, l = 0;
    bool ok = false;
    if (kind == kKindFile) {
        std::shared_ptr<CQB_VemoFontFace> entry = faceLink;
        if (!entry) {
            entry = GetFontFace(this, kFontFaceMoveToFront);
        }
        if (entry && entry->face && entry->face->height != 0) {
            const FT_Face face = entry->face;
            const double f = static_cast<double>(size) / face->height;
            a = face->ascender * f;
            d = face->descender * f;
            l = (face->max_advance_height - (face->ascender - face->descender)) * f;
            ok = true;
        }
    } else {
        win::HDC dc = MakeMeasureDC();
        const int dpi = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
        win::DeleteDC(dc);
        int ppem = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
        if (ppem == 0) {
            ppem = win::MulDiv(kNominalPx, dpi, 96);
        }
        double da = 0, dd = 0, dl = 0;
        if (tarnix::document::installed_line_metrics(*this, ppem, &da, &dd, &dl)) {
            a = da * pixelRatioY;
            d = dd * pixelRatioY;
            l = dl * pixelRatioY;
            ok = true;
        }
    }
    if (ascent) {
        *ascent = a;
    }
    if (descent) {
        *descent = d;
    }
    if (leading) {
        *leading = l;
    }
    return kind == kKindFile ? ok : true;
}

bool CQB_VemoFont::SetSystemFont() {
    win::LOGFONTW lf;
    win::GetObjectW(win::GetStockObject(win::SYSTEM_FONT), sizeof(lf), &lf);
    SetFromLogFont(lf);
    return CreateByName(L"Arial");
}

bool CQB_VemoFont::CreateByName(const wchar_t* name) {
    ResetFile();
    kind = kKindInstalled;
    set_face_field(&logFont, name);
    delete_handle();
    faceName.Set(logFont.lfFaceName);
    return true;
}

bool CQB_VemoFont::SetFromLogFont(const win::LOGFONTW& lf) {
    ResetFile();
    kind = kKindInstalled;
    delete_handle();
    logFont = lf;
    logFont.lfFaceName[win::LF_FACESIZE - 1] = L'\0';
    faceName.Set(logFont.lfFaceName);
    return true;
}

bool CQB_VemoFont::CreateFromFile(const CQB_FilePath& path) {
    // The path may be this record's own: keep a copy before it is emptied.
    CQB_FilePath file(path);
    ResetFile();
    if (file.IsEmpty() || !file.Exists()) {
        return false;
    }
    kind = kKindFile;
    filePath.Assign(file);
    const std::wstring extension = file.GetExtension();
    singleLine = wcscasecmp(extension.c_str(), L"opf") == 0 ? 1 : 0;
    std::shared_ptr<CQB_VemoFontFace> entry =
        GetFontFace(this, kFontFaceMoveToFront | kFontFaceCreate);
    if (!entry || !entry->face) {
        return false;
    }
    take_face_record(*this, entry->face);
    return true;
}

FT_FaceRec_* CQB_VemoFont::GetFace() {
    if (kind != kKindFile) {
        return nullptr;
    }
    std::shared_ptr<CQB_VemoFontFace> entry =
        GetFontFace(this, kFontFaceMoveToFront | kFontFaceCreate);
    if (entry != faceLink) {
        if (faceLink) {
            faceLink->RemoveUser(this);
        }
        if (entry) {
            entry->AddUser(this);
        }
    }
    return entry ? entry->face : nullptr;
}

namespace tarnix::document {

bool installed_line_metrics(const CQB_VemoFont& font, int sizePx, double* ascent, double* descent,
                            double* leading) {
    InstalledFace located;
    if (sizePx <= 0 ||
        !locate_installed_face(font.logFont.lfFaceName, font.logFont.lfWeight >= win::FW_SEMIBOLD,
                               font.logFont.lfItalic != 0, &located)) {
        return false;
    }
    CQB_FilePath path;
    path.SetPath(CQB_WString::FromUtf8(located.file.c_str()).c_str());
    auto entry = GetFontFaceOfFile(path, located.index, CQB_VemoFont::kKindInstalled,
                                   kFontFaceMoveToFront | kFontFaceCreate);
    if (!entry || !entry->face) {
        return false;
    }
    const FT_Face face = entry->face;
    const double scale = static_cast<double>(sizePx) / face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double win_ascent = face->ascender, win_descent = -face->descender, gap = 0;
    if (os2 && os2->version != 0xFFFF) {
        win_ascent = os2->usWinAscent;
        win_descent = os2->usWinDescent;
    }
    if (hhea) {
        // GDI's external leading: the line gap beyond what the Windows box already covers.
        gap = std::max(0.0, hhea->Line_Gap -
                                ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender)));
    }
    *ascent = std::round(win_ascent * scale);
    *descent = std::round(win_descent * scale);
    *leading = std::round(gap * scale);
    return true;
}

}  // namespace tarnix::document
