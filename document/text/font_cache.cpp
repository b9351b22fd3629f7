// The font lists the user interface offers: available, favourite, document and recent fonts.
#include "document/text/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/installed_fonts.h"
#include "platform/gdi/font_resources.h"

CQB_VemoFontCache* g_font_lists = nullptr;

namespace {

using tarnix::document::FontOrigin;
using FontList = CQB_VemoFontCache::FontList;

void startup_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

void startup_log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogMessageV(GetStartupLog(), format, args);
    va_end(args);
}

bool same_name(const CQB_VemoFont& a, const CQB_VemoFont& b) {
    return wcscmp(a.faceName.c_str(), b.faceName.c_str()) == 0;
}

// Ascending by face name ignoring case; of equal names the preferred origin first, then the
// order in which they were found.
void sort_fonts(FontList& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (int c = wcscasecmp(a->faceName.c_str(), b->faceName.c_str())) {
            return c < 0;
        }
        return a->listOrigin < b->listOrigin;
    });
}

// A font file's record names its family in its LOGFONT (when it names none), so that drawing
// by name finds the file.
void name_family(CQB_VemoFont& font) {
    const FT_Face face = font.GetFace();
    CQB_WString family;
    if (font.logFont.lfFaceName[0] != L'\0' || !face || !face->family_name ||
        !family.SetUtf8(face->family_name) || family.IsEmpty()) {
        return;
    }
    wcsncpy(font.logFont.lfFaceName, family.c_str(), win::LF_FACESIZE - 1);
    font.logFont.lfFaceName[win::LF_FACESIZE - 1] = L'\0';
    font.logFont.lfWeight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    font.logFont.lfItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
}

int index_of_name(const FontList& list, const CQB_VemoFont& font) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (same_name(*list[i], font)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<CQB_VemoFont> copy_of(const CQB_VemoFont& font) {
    auto copy = std::make_unique<CQB_VemoFont>();
    copy->Assign(font);
    return copy;
}

// A font's index in a list, -1 for no font or one the list does not hold.
int index_of_listed(const FontList& list, const CQB_VemoFont* font) {
    return font ? index_of_name(list, *font) : -1;
}

// Adds a font to a list kept in name order; its index there.
int add_sorted(FontList& list, std::unique_ptr<CQB_VemoFont> font) {
    const CQB_VemoFont& added = *font;
    list.push_back(std::move(font));
    sort_fonts(list);
    return index_of_name(list, added);
}

// Keeps the first of every run of equal face names in a sorted list.
void drop_repeated_names(FontList& list, const char* label) {
    if (list.empty()) {
        return;
    }
    size_t kept = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (same_name(*list[kept], *list[i])) {
            startup_log("%s: %s", label, list[i]->faceName.ToUtf8StdString().c_str());
            list[i].reset();
            continue;
        }
        startup_log("Font: %s", list[kept]->faceName.ToUtf8StdString().c_str());
        list[++kept] = std::move(list[i]);
    }
    list.resize(kept + 1);
}

bool is_font_file_extension(const std::wstring& extension) {
    for (const wchar_t* known : {L"ttf", L"otf", L"opf"}) {
        if (wcscasecmp(extension.c_str(), known) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

CQB_VemoFontCache::CQB_VemoFontCache() = default;

CQB_VemoFontCache::~CQB_VemoFontCache() {
    Destroy();
}

FontList* CQB_VemoFontCache::ListOf(int listNumber) {
    switch (listNumber) {
        case kAvailable:
            return &availableFonts;
        case kFavourites:
            return &favouriteFonts;
        case kDocument:
            return &documentFonts;
        case kRecent:
            return &recentFonts;
        default:
            return nullptr;
    }
}

const FontList* CQB_VemoFontCache::ListOf(int listNumber) const {
    return const_cast<CQB_VemoFontCache*>(this)->ListOf(listNumber);
}

void CQB_VemoFontCache::ClearSystemFonts() {
    availableFonts.clear();
}

void CQB_VemoFontCache::ClearDocumentFonts() {
    documentFonts.clear();
    if (!fontUsage.Empty()) {
        fontUsage.changed = 1;
    }
    fontUsage.Clear();
}

int CQB_VemoFontCache::AddUserFont(const CQB_VemoFont* font) {
    if (!font || index_of_name(favouriteFonts, *font) >= 0) {
        return -1;
    }
    return add_sorted(favouriteFonts, copy_of(*font));
}

int CQB_VemoFontCache::RemoveUserFont(const CQB_VemoFont* font) {
    const int index = index_of_listed(favouriteFonts, font);
    if (index >= 0) {
        favouriteFonts.erase(favouriteFonts.begin() + index);
    }
    return index;
}

int CQB_VemoFontCache::AddRecentFont(const CQB_VemoFont* font) {
    if (!font || index_of_name(recentFonts, *font) >= 0) {
        return -1;
    }
    while (recentFonts.size() > static_cast<size_t>(std::max(0, recentLimit))) {
        recentFonts.pop_back();
    }
    recentFonts.insert(recentFonts.begin(), copy_of(*font));
    return static_cast<int>(recentFonts.size()) - 1;
}

int CQB_VemoFontCache::AddDocumentFont(const CQB_VemoFont* font) {
    if (fontUsage.AddFont(font) < 0) {
        return -1;
    }
    if (index_of_name(documentFonts, *font) >= 0) {
        return -1;
    }
    auto copy = copy_of(*font);
    copy->listOrigin = static_cast<int32_t>(FontOrigin::kDocument);
    return add_sorted(documentFonts, std::move(copy));
}

int CQB_VemoFontCache::RemoveDocumentFont(const CQB_VemoFont* font) {
    // The font stays listed while other objects still use it.
    const int index = index_of_listed(documentFonts, font);
    if (index >= 0 && fontUsage.RemoveFont(font) <= 0) {
        documentFonts.erase(documentFonts.begin() + index);
    }
    return index;
}

namespace {

// A text laid out along a path: its glyphs carry the path layout kind.
bool is_text_on_path(const CQB_VemoObject* object) {
    if (!object || object->GetKind() != kKindText) {
        return false;
    }
    for (const auto& child : object->children) {
        if (child->GetKind() == kKindGlyph) {
            return static_cast<const CQB_VemoObjectGlyph*>(child.get())->glyph_type ==
                   CQB_VemoObjectGlyph::kLayoutPath;
        }
    }
    return false;
}

template <class Visit>
void walk_texts(const CQB_VemoObject* object, Visit visit) {
    if (!object) {
        return;
    }
    if (object->GetKind() == kKindText) {
        visit(object);
        return;
    }
    if (object->children.size() == 2) {
        for (const auto& child : object->children) {
            if (is_text_on_path(child.get())) {
                visit(child.get());
                return;
            }
        }
    }
    for (const auto& child : object->children) {
        walk_texts(child.get(), visit);
    }
}

// The font of each glyph among the text's children, in order; nothing for a null text.
template <class Visit>
void for_each_glyph_font(const CQB_VemoObject* text, Visit visit) {
    if (!text) {
        return;
    }
    for (const auto& child : text->children) {
        if (child->GetKind() == kKindGlyph) {
            visit(static_cast<const CQB_VemoObjectGlyph*>(child.get())->font);
        }
    }
}

}  // namespace

void CQB_VemoFontCache::AddTreeFonts(const CQB_VemoObject* object) {
    walk_texts(object, [this](const CQB_VemoObject* text) { AddObjectFont(text); });
}

void CQB_VemoFontCache::RemoveTreeFonts(const CQB_VemoObject* object) {
    walk_texts(object, [this](const CQB_VemoObject* text) { RemoveObjectFont(text); });
}

void CQB_VemoFontCache::AddObjectFont(const CQB_VemoObject* text) {
    for_each_glyph_font(text, [this](const CQB_VemoFont& font) {
        fontUsage.AddFont(&font);
        if (index_of_name(documentFonts, font) >= 0) {
            return;
        }
        auto copy = copy_of(font);
        copy->listOrigin = static_cast<int32_t>(FontOrigin::kDocument);
        documentFonts.push_back(std::move(copy));
        sort_fonts(documentFonts);
    });
}

void CQB_VemoFontCache::RemoveObjectFont(const CQB_VemoObject* text) {
    for_each_glyph_font(text, [this](const CQB_VemoFont& font) {
        const int index = index_of_name(documentFonts, font);
        if (index >= 0 && fontUsage.RemoveFont(&font) <= 0) {
            documentFonts.erase(documentFonts.begin() + index);
        }
    });
}

CQB_VemoFont* CQB_VemoFontCache::FindSystemFont(const wchar_t* faceName) const {
    if (!faceName) {
        return nullptr;
    }
    for (const auto& font : availableFonts) {
        if (wcscmp(font->faceName.c_str(), faceName) == 0) {
            return font.get();
        }
    }
    return nullptr;
}

int CQB_VemoFontCache::IndexOf(const CQB_VemoFont* font, int listNumber) const {
    const FontList* list = ListOf(listNumber);
    if (!font || !list) {
        return -1;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]->Equals(*font)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CQB_VemoFontCache::ContainsFaceName(const CQB_VemoFont* font, const FontList& list) const {
    return font && index_of_name(list, *font) >= 0;
}

bool CQB_VemoFontCache::EnumerateSystemFonts(FontList& list) {
    const std::vector<tarnix::document::InstalledFace> faces =
        tarnix::document::list_installed_faces();
    if (faces.empty()) {
        return false;
    }
    // The faces come sorted by family: each family becomes one record, described by the face
    // nearest to the regular style; its bold and italic faces are found when drawing.
    size_t i = 0;
    while (i < faces.size()) {
        size_t end = i + 1;
        while (end < faces.size() &&
               wcscasecmp(faces[end].family.c_str(), faces[i].family.c_str()) == 0) {
            ++end;
        }
        const auto regular = std::min_element(
            faces.begin() + i, faces.begin() + end, [](const auto& a, const auto& b) {
                auto distance = [](const tarnix::document::InstalledFace& f) {
                    return (f.slant != 0 ? 100000 : 0) + std::abs(f.weight - 80) * 10 +
                           std::abs(f.width - 100);
                };
                return distance(a) < distance(b);
            });
        const std::wstring& family = regular->family;
        i = end;
        CQB_WString family_text;
        family_text.Set(family.c_str());
        const std::string family_utf8 = family_text.ToUtf8StdString();
        if (family.empty() || family[0] == L'@') {
            continue;
        }
        if (family.size() >= static_cast<size_t>(win::LF_FACESIZE)) {
            // A face field holds 31 characters: a cut name would find another font or none.
            startup_log("LONG NAME: %s", family_utf8.c_str());
            continue;
        }
        win::LOGFONTW lf;
        lf.lfHeight = -96;
        lf.lfWeight = win::FW_NORMAL;
        lf.lfCharSet = win::DEFAULT_CHARSET;
        wcsncpy(lf.lfFaceName, family.c_str(), win::LF_FACESIZE - 1);
        auto font = std::make_unique<CQB_VemoFont>();
        font->SetFromLogFont(lf);
        font->listOrigin = static_cast<int32_t>(FontOrigin::kSystem);
        CQB_WString full, style, ps;
        full.Set(regular->fullName.c_str());
        style.Set(regular->style.c_str());
        ps.Set(regular->postScriptName.c_str());
        startup_log("TT FONT: %s -> %s", family_utf8.c_str(), full.ToUtf8StdString().c_str());
        startup_log("charset: %d", static_cast<int>(lf.lfCharSet));
        startup_log("%s -> %s", "", style.ToUtf8StdString().c_str());
        font->postScriptName.Assign(ps);
        startup_log("PS: %s", ps.ToUtf8StdString().c_str());
        list.push_back(std::move(font));
    }
    return true;
}

bool CQB_VemoFontCache::LoadFontFilesFromFolder(const CQB_FilePath& folder, FontList& list,
                                                FontOrigin origin) {
    startup_log("GetFonts: %s", folder.GetPathUtf8().c_str());
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    CQB_FilePathList fonts;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (is_font_file_extension(entries[i].GetExtension())) {
            fonts.Add(entries[i]);
        }
    }
    AddFontFiles(fonts, list, origin);
    return true;
}

void CQB_VemoFontCache::AddFontFiles(const CQB_FilePathList& paths, FontList& list,
                                     FontOrigin origin) {
    for (size_t i = 0; i < paths.size(); ++i) {
        startup_log("Found: %s", paths[i].GetPathUtf8().c_str());
        auto font = std::make_unique<CQB_VemoFont>();
        if (font->CreateFromFile(paths[i])) {
            // So that its sample can be drawn by name like an installed font.
            if (win::AddFontResourceExW(paths[i].Text().c_str(), win::FR_PRIVATE, nullptr)) {
                privateFontFiles_.push_back(paths[i].Text());
                name_family(*font);
            }
            font->listOrigin = static_cast<int32_t>(origin);
            list.push_back(std::move(font));
        }
    }
    if (!list.empty()) {
        sort_fonts(list);
    }
    drop_repeated_names(list, "Dup remove");
}

bool CQB_VemoFontCache::SortFontListAndRemoveDuplicates(FontList& list) {
    startup_log("start sort");
    sort_fonts(list);
    startup_log("remove");
    drop_repeated_names(list, "Remove");
    startup_log("done");
    return true;
}

void CQB_VemoFontCache::Destroy() {
    availableFonts.clear();
    favouriteFonts.clear();
    recentFonts.clear();
    documentFonts.clear();
    fontUsage.Clear();
    for (const std::wstring& file : privateFontFiles_) {
        win::RemoveFontResourceExW(file.c_str(), win::FR_PRIVATE, nullptr);
    }
    privateFontFiles_.clear();
}
