// A font of the program's font list as a library entry.
#pragma once

#include "library/entries/file_entry.h"

class CQB_VemoFont;

// The record belongs to the font list; the entry only points at it, and never touches it when
// it goes, so the list may be emptied first.
class CQB_VemoFileEntryFolderFont : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderFont() : CQB_VemoFileEntryFolder(nullptr, kFolderFont) {}

    // Takes the record's face name as name and title; false for none.
    virtual bool SetFont(CQB_VemoFont* record);
    // Builds the record's glyph set for previews; false without a record.
    virtual bool LoadFont(CQB_DrawContext* context, bool unicode_ranges);
    // A font read from one of the program's own font files.
    virtual bool IsProgramFontFile() const;
    virtual bool DrawSample(CQB_DrawContext* /*context*/, const CQB_EntryRect& /*rect*/) {
        return true;
    }
    // Frees the glyph set LoadFont built.
    bool UnloadObjects() override;
    // A white surface of the size; DrawSample draws nothing on it.
    std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height) override;
    // A lazy set builds each glyph when it is first asked for (the glyph table).
    bool LoadGlyphSet(CQB_DrawContext* context, bool unicode_ranges, bool lazy = false);
    bool ReleaseGlyphSet() { return UnloadObjects(); }

    CQB_VemoFont* GetFont() const { return font_; }
    bool IsFontLoaded() const { return font_loaded_; }

private:
    CQB_VemoFont* font_ = nullptr;
    bool font_loaded_ = false;
};
