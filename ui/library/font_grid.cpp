// The fonts' glyph pane and its glyph table: glyphs drawn grey on tiles, built only for the cells
// drawn; a hovered glyph pops out, a pressed one goes onto the page.
#include <algorithm>

#include <cairo.h>

#include "core/text/color.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/glyph_set.h"
#include "ui/library/font_view.h"

using namespace ::win;

// ---- Glyph table ------------------------------------------------------------------------------

CQB_VemoGlyphSet* CQB_VemoControlMyLibraryThumbnails_Fonts::GlyphSet() const {
    auto* entry = dynamic_cast<CQB_VemoFileEntryFolderFont*>(folder_);
    if (entry == nullptr || entry->GetFont() == nullptr) {
        return nullptr;
    }
    entry->LoadGlyphSet(nullptr, true, true);
    return entry->GetFont()->glyphSet.get();
}

CQB_VemoObjectGlyph* CQB_VemoControlMyLibraryThumbnails_Fonts::GlyphAtIndex(int index) const {
    CQB_VemoGlyphSet* set = index >= 0 ? GlyphSet() : nullptr;
    return set != nullptr ? set->GlyphAt(index) : nullptr;
}

int CQB_VemoControlMyLibraryThumbnails_Fonts::CellCount() const {
    const CQB_VemoGlyphSet* set = GlyphSet();
    return set != nullptr ? static_cast<int>(set->CellCount()) : 0;
}

bool CQB_VemoControlMyLibraryThumbnails_Fonts::SetFolder(CQB_VemoFileEntry* folder) {
    hovered_glyph_ = nullptr;
    return CQB_VemoControlMyLibraryThumbnails::SetFolder(folder);
}

void CQB_VemoControlMyLibraryThumbnails_Fonts::RenderGlyphStrip(bool force) {
    const int columns = geometry_.Columns();
    const int rows = geometry_.VisibleRows();
    const int first = geometry_.FirstIndex(std::max(0, ScrollPosition()));
    if (!force && first == strip_first_ && columns == strip_columns_ && rows == strip_rows_) {
        return;
    }
    strip_columns_ = columns;
    strip_rows_ = rows;
    CQB_VemoGlyphSet* set = folder_ != nullptr ? GlyphSet() : nullptr;
    if (set == nullptr) {
        strip_count_ = 0;
        return;
    }
    const int total = static_cast<int>(set->CellCount());
    if (first >= total) {
        if (strip_.surface != nullptr) {
            strip_.Clear(kBackground);
        }
        strip_first_ = 0;
        strip_count_ = 0;
        strip_last_ = 0;
        return;
    }
    const int count = std::max(0, std::min(columns * rows, total - first));
    ++strip_builds_;
    const int wide = std::max(1, std::min(count, kStripWrap));
    const int high = std::max(1, (count + kStripWrap - 1) / kStripWrap);
    if (strip_.surface == nullptr || strip_.Width() != wide * kStripCell ||
        strip_.Height() != high * kStripCell) {
        strip_.CreateSurface(wide * kStripCell, high * kStripCell, 2);
    }
    strip_.Clear(kBackground);
    PrepareRenderBuffer();
    // A glyph that cannot be built ends its strip row; the rest of the row keeps the background.
    for (int k = 0; k < count;) {
        CQB_VemoObjectGlyph* glyph = set->GlyphAt(first + k);
        if (glyph == nullptr) {
            k = (k / kStripWrap + 1) * kStripWrap;
            continue;
        }
        draw_glyph_cell(*glyph, k % kStripWrap * kStripCell, k / kStripWrap * kStripCell);
        ++k;
    }
    strip_first_ = first;
    strip_count_ = count;
    strip_last_ = std::max(0, first + count - 1);
}

// The glyph draws grey into the render buffer, which is stretched into a 76-pixel box on its
// tile.
void CQB_VemoControlMyLibraryThumbnails_Fonts::draw_glyph_cell(CQB_VemoObjectGlyph& glyph, int x,
                                                               int y) {
    if (tile_.icon != nullptr) {
        strip_.DrawIcon(tile_, x + 2, y + 2, kTileSize, kTileSize);
    } else {
        strip_.FillRect(RECT{x + 2, y + 2, x + 2 + kTileSize, y + 2 + kTileSize}, kWhite);
    }
    if (render_.cr == nullptr || strip_.cr == nullptr) {
        return;
    }
    render_.Clear(kWhite);
    render_.SetColor(kBlack);
    cairo_set_line_width(render_.cr, 2.0);
    CQB_Color grey;
    grey.SetRgb(kGlyphGrey, kGlyphGrey, kGlyphGrey);
    const int box[4] = {0, 0, kStripCell, kStripCell};
    glyph.DrawThumbnail(render_, box, &grey, &grey, 0);
    cairo_surface_flush(render_.surface);
    cairo_t* cr = strip_.cr;
    cairo_save(cr);
    cairo_translate(cr, x + kGlyphInset, y + kGlyphInset);
    const double scale = kGlyphBox / static_cast<double>(kStripCell);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, render_.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, kStripCell, kStripCell);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CQB_VemoControlMyLibraryThumbnails_Fonts::OnButtonDown(int x, int y, unsigned) {
    if (state_ == kStateLoading) {
        return false;
    }
    if (CQB_VemoObjectGlyph* glyph = GlyphAtIndex(FindEntry(x, y, 0))) {
        pane_.PlacePart(glyph);
    }
    return false;
}

bool CQB_VemoControlMyLibraryThumbnails_Fonts::OnMouseMove(int x, int y, unsigned) {
    if (state_ == kStatePanelOpening || state_ == kStatePanelClosing || state_ == kStateLoading) {
        return false;
    }
    int cell_x = 0;
    int cell_y = 0;
    const int index = FindEntry(x, y, 0, &cell_x, &cell_y);
    CQB_VemoObjectGlyph* glyph = GlyphAtIndex(index);
    if (glyph != hovered_glyph_ && hovered_glyph_ != nullptr) {
        ShowPopOut(hovered_, pop_out_point_, kPopOutErase);
    }
    hovered_glyph_ = glyph;
    hovered_ = glyph != nullptr ? index : -1;
    if (glyph != nullptr) {
        pop_out_point_ = POINT{cell_x + geometry_.kMargin, cell_y + geometry_.kMargin};
        ShowPopOut(index, pop_out_point_, 0);
        if (hover_ticks_ < 1 && hwnd_) {
            hover_ticks_ = 1;
            SetTimer(hwnd_, kHoverTimer, kHoverTime, nullptr);
        }
    }
    Paint();
    return true;
}

void CQB_VemoControlMyLibraryThumbnails_Fonts::DrawOverlays() {
    if (hovered_glyph_ != nullptr && hovered_ >= 0) {
        ShowPopOut(hovered_, pop_out_point_, 0);
    }
}

// ---- Glyph pane -------------------------------------------------------------------------------

CQB_VemoMyLibraryThumbView_Fonts::CQB_VemoMyLibraryThumbView_Fonts(CQB_VemoMyLibraryViewUI& view)
    : CQB_VemoMyLibraryThumbView(view, [](CQB_VemoMyLibraryThumbView& pane) {
          return std::unique_ptr<CQB_VemoControlMyLibraryThumbnails>(
              std::make_unique<CQB_VemoControlMyLibraryThumbnails_Fonts>(pane));
      }) {}

CQB_VemoControlMyLibraryThumbnails_Fonts& CQB_VemoMyLibraryThumbView_Fonts::GlyphGrid() {
    return static_cast<CQB_VemoControlMyLibraryThumbnails_Fonts&>(Grid());
}

void CQB_VemoMyLibraryThumbView_Fonts::ShowFolder(CQB_VemoFileEntry* folder) {
    if (auto* shown = dynamic_cast<CQB_VemoFileEntryFolderFont*>(Folder())) {
        GlyphGrid().SetFolder(nullptr);
        shown->ReleaseGlyphSet();
    }
    CQB_VemoMyLibraryThumbView::ShowFolder(folder);
    ShowEntryName(folder);
}

void CQB_VemoMyLibraryThumbView_Fonts::ForgetFolder() {
    GlyphGrid().SetFolder(nullptr);
    CQB_VemoMyLibraryThumbView::ShowFolder(nullptr);
    ShowEntryName(nullptr);
}

bool CQB_VemoMyLibraryThumbView_Fonts::PlacePart(CQB_VemoObject* object) {
    CQB_VemoMyLibraryHost* host = view_.Host();
    return object != nullptr && host != nullptr && host->ApplyLibraryFont(object);
}
