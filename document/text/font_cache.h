// The font lists the user interface offers: available, favourite, document and recent fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/text/font_usage_list.h"

class CQB_FilePath;
class CQB_FilePathList;
class CQB_VemoFont;
class CQB_VemoObject;

namespace tarnix::document {

// Which of two fonts of one face name a list keeps: the lower rank.
enum class FontOrigin : int { kDocument = 0, kUserFile = 1, kProgramFile = 2, kSystem = 3 };

}  // namespace tarnix::document

class CQB_VemoFontCache {
public:
    enum ListNumber : int { kAvailable = 0, kFavourites = 1, kDocument = 2, kRecent = 3 };
    using FontList = std::vector<std::unique_ptr<CQB_VemoFont>>;

    CQB_VemoFontCache();
    ~CQB_VemoFontCache();
    CQB_VemoFontCache(const CQB_VemoFontCache&) = delete;
    CQB_VemoFontCache& operator=(const CQB_VemoFontCache&) = delete;

    void ClearSystemFonts();
    void ClearDocumentFonts();
    int AddUserFont(const CQB_VemoFont* font);
    int RemoveUserFont(const CQB_VemoFont* font);
    int AddRecentFont(const CQB_VemoFont* font);
    int AddDocumentFont(const CQB_VemoFont* font);
    int RemoveDocumentFont(const CQB_VemoFont* font);
    // The fonts of a subtree's texts enter and leave the document fonts.
    void AddTreeFonts(const CQB_VemoObject* object);
    void RemoveTreeFonts(const CQB_VemoObject* object);
    void AddObjectFont(const CQB_VemoObject* text);
    void RemoveObjectFont(const CQB_VemoObject* text);
    CQB_VemoFont* FindSystemFont(const wchar_t* faceName) const;
    int IndexOf(const CQB_VemoFont* font, int listNumber) const;
    bool ContainsFaceName(const CQB_VemoFont* font, const FontList& list) const;

    // Appends one record per installed family; false when fontconfig lists nothing.
    bool EnumerateSystemFonts(FontList& list);
    bool LoadFontFilesFromFolder(
        const CQB_FilePath& folder, FontList& list,
        tarnix::document::FontOrigin origin = tarnix::document::FontOrigin::kUserFile);
    void AddFontFiles(
        const CQB_FilePathList& paths, FontList& list,
        tarnix::document::FontOrigin origin = tarnix::document::FontOrigin::kUserFile);
    bool SortFontListAndRemoveDuplicates(FontList& list);
    void Destroy();

    FontList* ListOf(int listNumber);
    const FontList* ListOf(int listNumber) const;

    FontList availableFonts;
    FontList favouriteFonts;
    FontList recentFonts;
    FontList documentFonts;
    CQB_VemoFontUsageList fontUsage;
    int32_t recentLimit = 20;

private:
    // The font files these lists added to the process's fonts; they leave with the lists.
    std::vector<std::wstring> privateFontFiles_;
};

// The font lists that project readers look fonts up in; set by the main window.
extern CQB_VemoFontCache* g_font_lists;
