// Glyph sets for font previews: the characters a font covers, built as glyphs in batches.
#include "document/text/glyph_set.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "geometry/path/path_list.h"

namespace {

// A font's character map could name every code point, each on the same glyph; a preview
// shows at most the Basic Multilingual Plane's worth.
constexpr std::size_t kMaxCharacters = 65536;
// Slots one batch may pass over (no glyph, no outline, or a repeat): a map sending every code
// point to one outline would otherwise build the whole coverage before the batch ends.
constexpr std::size_t kMaxPassedOverPerBatch = 512;

std::shared_ptr<CQB_VemoFontFace> face_of(CQB_VemoFont* font) {
    if (font->kind == CQB_VemoFont::kKindFile) {
        return GetFontFace(font, kFontFaceMoveToFront | kFontFaceCreate);
    }
    if (font->kind == CQB_VemoFont::kKindInstalled) {
        return tarnix::document::open_installed_face(*font);
    }
    return nullptr;
}

void fill_latin(CQB_VemoFontInfo* coverage) {
    coverage->characters.clear();
    for (char32_t c = 0; c < 255; ++c) {
        coverage->characters.push_back(c);
    }
}

}  // namespace

std::size_t LoadUnicodeRanges(CQB_VemoFontInfo* coverage, CQB_VemoFont* font) {
    coverage->name.Assign(font->faceName);
    coverage->characters.clear();
    std::shared_ptr<CQB_VemoFontFace> entry = face_of(font);
    if (entry && entry->face && entry->face->charmap) {
        FT_Face face = entry->face;
        FT_UInt index = 0;
        FT_ULong code = FT_Get_First_Char(face, &index);
        while (index != 0 && coverage->characters.size() < kMaxCharacters) {
            if (code < 0x110000) {
                coverage->characters.push_back(static_cast<char32_t>(code));
            }
            code = FT_Get_Next_Char(face, code, &index);
        }
    }
    if (coverage->characters.empty()) {
        fill_latin(coverage);
    }
    return coverage->characters.size();
}

CQB_VemoGlyphSet::CQB_VemoGlyphSet() = default;

CQB_VemoGlyphSet::~CQB_VemoGlyphSet() {
    distinctGlyphs.clear();
    slots.clear();
    CloseDC();
}

void CQB_VemoGlyphSet::CloseDC() {
    request.deviceFace.reset();
}

bool CQB_VemoGlyphSet::Build(const CQB_VemoFont& source, CQB_DrawContext* context,
                             bool useUnicodeRanges, bool lazy) {
    faceName.Assign(source.faceName);
    font.Assign(source);
    if (!font.unicodeCoverage) {
        font.unicodeCoverage = std::make_unique<CQB_VemoFontInfo>();
    }
    if (useUnicodeRanges) {
        LoadUnicodeRanges(font.unicodeCoverage.get(), &font);
    } else {
        font.unicodeCoverage->name.Assign(font.faceName);
        fill_latin(font.unicodeCoverage.get());
    }
    std::size_t n = font.unicodeCoverage->characters.size();
    if (n == 0) {
        n = 255;
    }
    distinctGlyphs.clear();
    slots.clear();
    slots.resize(n);
    distinctGlyphs.reserve(std::min(n, kFirstBatch));
    next_slot_ = 0;
    outlines_built_ = 0;
    lazy_ = lazy;

    // The installed font's face stays open for the whole set, as its measuring context did.
    CloseDC();
    if (font.kind == CQB_VemoFont::kKindInstalled) {
        request.deviceFace = tarnix::document::open_installed_face(font);
    }
    request.font = &font;
    request.context = context;

    if (!lazy_) {
        build_from(0, [](std::size_t kept) { return kept >= kFirstBatch; });
    }
    return true;
}

CQB_VemoObjectGlyph* CQB_VemoGlyphSet::BuildGlyph(std::ptrdiff_t slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
        return nullptr;
    }
    if (slots[slot]) {
        return slots[slot].get();
    }
    request.character = 0;
    if (font.unicodeCoverage &&
        static_cast<std::size_t>(slot) < font.unicodeCoverage->characters.size()) {
        request.character = font.unicodeCoverage->characters[slot];
    }
    if (!request.font) {
        return nullptr;
    }
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    if (!glyph->LoadOutline(request)) {
        return nullptr;
    }
    ++outlines_built_;
    glyph->library.Assign(faceName);
    // Previews draw black whatever the glyph would be given by default.
    const CQB_Color black;
    glyph->SetFillColor(black);
    glyph->SetStrokeColor(black);
    slots[slot] = std::move(glyph);
    return slots[slot].get();
}

template <class Enough>
std::size_t CQB_VemoGlyphSet::build_from(std::size_t from, Enough enough) {
    std::size_t kept = 0;
    std::size_t passed_over = 0;
    std::size_t i = from;
    for (; i < slots.size() && passed_over < kMaxPassedOverPerBatch; ++i) {
        CQB_VemoObjectGlyph* glyph = BuildGlyph(static_cast<std::ptrdiff_t>(i));
        if (!glyph) {
            ++passed_over;
            continue;
        }
        if (glyph->path_list.subPaths.empty() ||
            (!distinctGlyphs.empty() && glyph->OutlineEquals(distinctGlyphs.back()))) {
            // Never shown: not kept either, so that repeats cost no memory.
            slots[i].reset();
            ++passed_over;
            continue;
        }
        distinctGlyphs.push_back(glyph);
        ++kept;
        if (enough(kept)) {
            ++i;
            break;
        }
    }
    next_slot_ = std::max(next_slot_, i);
    return kept;
}

std::size_t CQB_VemoGlyphSet::CellCount() const {
    return next_slot_ >= slots.size() ? distinctGlyphs.size() : slots.size();
}

CQB_VemoObjectGlyph* CQB_VemoGlyphSet::GlyphAt(std::ptrdiff_t index) {
    if (index < 0) {
        return nullptr;
    }
    const auto wanted = static_cast<std::size_t>(index);
    if (wanted < distinctGlyphs.size() && distinctGlyphs[wanted]) {
        return distinctGlyphs[wanted];
    }
    // Go on after the slot of the last kept glyph; a set that kept none starts at slot 0.
    std::size_t from = 0;
    if (!distinctGlyphs.empty()) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].get() == distinctGlyphs.back()) {
                from = i + 1;
                break;
            }
        }
    }
    // Slots tried and passed over after the last kept glyph are not tried again.
    if (!distinctGlyphs.empty()) {
        from = std::max(from, next_slot_);
    }
    build_from(from, [&](std::size_t kept) {
        return (lazy_ || kept >= kNextBatch) && wanted < distinctGlyphs.size();
    });
    return wanted < distinctGlyphs.size() ? distinctGlyphs[wanted] : nullptr;
}
