#include "library/entries/font_entry.h"

#include "core/draw/draw_context.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"

bool CQB_VemoFileEntryFolderFont::SetFont(CQB_VemoFont* record) {
    if (record == nullptr) {
        return false;
    }
    font_ = record;
    name.Assign(record->faceName);
    title.Assign(record->faceName);
    return true;
}

bool CQB_VemoFileEntryFolderFont::LoadFont(CQB_DrawContext* context, bool unicode_ranges) {
    if (font_ == nullptr) {
        return false;
    }
    font_->EnsureGlyphSet(context, unicode_ranges);
    font_loaded_ = true;
    return true;
}

bool CQB_VemoFileEntryFolderFont::LoadGlyphSet(CQB_DrawContext* context, bool unicode_ranges,
                                               bool lazy) {
    if (!lazy) {
        return LoadFont(context, unicode_ranges);
    }
    if (font_ == nullptr) {
        return false;
    }
    font_->EnsureGlyphSet(context, unicode_ranges, true);
    font_loaded_ = true;
    return true;
}

bool CQB_VemoFileEntryFolderFont::IsProgramFontFile() const {
    return font_ != nullptr && font_->kind == CQB_VemoFont::kKindFile &&
           font_->listOrigin == static_cast<int>(tarnix::document::FontOrigin::kProgramFile);
}

bool CQB_VemoFileEntryFolderFont::UnloadObjects() {
    if (font_loaded_ && font_ != nullptr && font_->glyphSet) {
        font_->FreeGlyphSet();
    }
    font_loaded_ = false;
    return true;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntryFolderFont::CreateThumbnail(int width,
                                                                              int height) {
    std::unique_ptr<CQB_DrawContext> surface = CreateWhiteThumbnail(width, height, false);
    if (surface != nullptr) {
        DrawSample(surface.get(), CQB_EntryRect{0, 0, surface->Width(), surface->Height()});
    }
    return surface;
}
