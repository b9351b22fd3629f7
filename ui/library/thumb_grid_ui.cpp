// The grid's drawing: the visible entries rendered once into the entry strip, composed at the
// cell size into the page, the selection marked and the page copied to the front buffer.
#include <algorithm>
#include <utility>

#include <cairo.h>

#include "core/draw/memory_canvas.h"
#include "framework/controls/control_class.h"
#include "library/entries/file_entry.h"
#include "ui/library/library_window.h"
#include "ui/library/thumb_grid.h"

using namespace ::win;

namespace {

constexpr COLORREF kThumbUiTileFrame = 0xAAAAAA;
// The render buffer is painted at 80 of the cell's 100 pixels, 10 in from its corner.
constexpr double kThumbUiPictureScale = 0.8;
constexpr int kThumbUiPictureInset = 10;
constexpr int kThumbUiTileInset = 2;
constexpr int kThumbUiStrokeRoom = 4;

// Stretches the 100-pixel strip cell at (sx, sy) into the square at (x, y) of `cell` pixels.
void thumb_ui_scale_cell(cairo_t* cr, cairo_surface_t* strip, int sx, int sy, int x, int y,
                         int cell) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, cell, cell);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    const double scale = cell / static_cast<double>(CQB_VemoControlMyLibraryThumbnailsUI::kStripCell);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, strip, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

namespace tarnix::ui::library {

void prepare_entry_strip(CQB_DrawContext& strip, int count, ::win::COLORREF background) {
    using UI = CQB_VemoControlMyLibraryThumbnailsUI;
    const int wide = std::max(1, std::min(count, UI::kStripWrap));
    const int high = std::max(1, (count + UI::kStripWrap - 1) / UI::kStripWrap);
    if (strip.Width() != wide * UI::kStripCell || strip.Height() != high * UI::kStripCell ||
        strip.surface == nullptr) {
        strip.CreateSurface(wide * UI::kStripCell, high * UI::kStripCell, 2);
    }
    strip.Clear(background);
}

void compose_page_from_strip(CQB_DrawContext& page, CQB_DrawContext& strip, int count,
                             int columns, int cell) {
    if (columns <= 0 || cell <= 0 || strip.surface == nullptr || page.cr == nullptr) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        const POINT from = entry_strip_cell(k);
        thumb_ui_scale_cell(page.cr, strip.surface, from.x, from.y, k % columns * cell,
                            k / columns * cell, cell);
    }
}

}  // namespace tarnix::ui::library

CQB_VemoControlMyLibraryThumbnailsUI::~CQB_VemoControlMyLibraryThumbnailsUI() {
    if (tile_.icon != nullptr) {
        DestroyIconHandle(tile_);
    }
    if (badge_.icon != nullptr) {
        DestroyIconHandle(badge_);
    }
}

bool CQB_VemoControlMyLibraryThumbnailsUI::Refresh() {
    Redraw(kRedrawAll | kRedrawResetScroll);
    return true;
}

void CQB_VemoControlMyLibraryThumbnailsUI::SetZoom(double zoom) {
    zoom_ = zoom > 0.0 ? zoom : 1.0;
    // The selection stays marked at the new size.
    Redraw(kRedrawAll | kRedrawResetScroll);
}

void CQB_VemoControlMyLibraryThumbnailsUI::Redraw(unsigned flags) {
    if (laying_out_) {
        return;
    }
    if (flags & kRedrawLayout) {
        Layout((flags & kRedrawResetScroll) != 0, false);
    }
    if (flags & kRedrawSelection) {
        DrawSelection(page_);
    }
    if (flags & kRedrawAll) {
        page_.DrawOnto(nullptr, front_, nullptr);
        DrawOverlays();
        PaintNow();
    }
}

int CQB_VemoControlMyLibraryThumbnailsUI::PartialRowOffset() const {
    const int cell = geometry_.CellPixels();
    return cell > 0 ? std::max(0, ScrollPosition()) % cell : 0;
}

void CQB_VemoControlMyLibraryThumbnailsUI::prepare_buffers() {
    // A picture that does not load leaves its handle null and draws nothing.
    if (tile_.icon == nullptr) {
        tile_.icon = tarnix::framework::program_icon(kTileIcon);
    }
    if (badge_.icon == nullptr) {
        badge_.icon = tarnix::framework::program_icon(kBadgeIcon);
    }
    PrepareRenderBuffer();
    if (front_.surface == nullptr) {
        front_.CreateSurface(kFirstBufferSize, kFirstBufferSize, 2);
        front_.Clear(kBackground);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::PrepareRenderBuffer() {
    if (render_.cr != nullptr && render_.Width() == kStripCell && render_.Height() == kStripCell) {
        return;
    }
    render_.CreateSurface(kStripCell, kStripCell, 2);
}

int CQB_VemoControlMyLibraryThumbnailsUI::strip_cell(int index) const {
    const int k = index - strip_first_;
    return index >= 0 && k >= 0 && k < strip_count_ ? k : -1;
}

void CQB_VemoControlMyLibraryThumbnailsUI::Layout(bool reset_scroll, bool force_strip) {
    // The panel stays on the page while it opens and closes; the animation shows its bands.
    if (state_ >= kStatePanelOpen && state_ <= kStatePanelClosing && open_entry_ != nullptr) {
        LayoutWithPanel(reset_scroll, force_strip);
        return;
    }
    laying_out_ = true;
    layout_buffers(reset_scroll, force_strip, false);
    page_.Clear(kBackground);
    compose_rows(-1, 0);
    page_.DrawOnto(nullptr, front_, nullptr);
    laying_out_ = false;
}

void CQB_VemoControlMyLibraryThumbnailsUI::layout_buffers(bool reset_scroll, bool force_strip,
                                                          bool with_panel) {
    RECT view{};
    GetViewRect(&view);
    const int width = view.right - view.left;
    const int height = view.bottom - view.top;
    geometry_.Layout(width, height, CellCount(), zoom_);
    panel_top_ = -1;
    if (with_panel) {
        layout_panel();
    } else {
        panel_.Clear();
    }
    const int buffer_width = width + kBufferSlack;
    const int buffer_height = geometry_.VisibleHeight() + kBufferSlack;
    const int page_height = buffer_height + panel_.Height();
    for (auto [buffer, high] :
         {std::pair{&front_, buffer_height}, std::pair{&page_, page_height}}) {
        if (buffer->surface == nullptr || buffer->Width() != buffer_width ||
            buffer->Height() != high) {
            buffer->CreateSurface(buffer_width, high, 2);
        }
    }
    if (reset_scroll) {
        ResetScroll(geometry_.ScrollMax());
    }
    RenderEntryStrip(force_strip);
}

void CQB_VemoControlMyLibraryThumbnailsUI::compose_rows(int panel_row, int shift) {
    const int columns = geometry_.Columns();
    const int cell = geometry_.CellPixels();
    // Row i of the page is the i-th visible row; whole rows scroll by building the strip again.
    if (folder_ != nullptr && columns > 0 && cell > 0 && strip_.surface != nullptr &&
        page_.cr != nullptr) {
        for (int k = 0; k < strip_count_; ++k) {
            const int row = k / columns;
            scale_strip_cell(k, k % columns * cell,
                             row * cell + (panel_row >= 0 && row > panel_row ? shift : 0));
        }
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::scale_strip_cell(int k, int x, int y) {
    const int cell = geometry_.CellPixels();
    if (strip_.surface != nullptr && page_.cr != nullptr && cell > 0) {
        const ::win::POINT at = tarnix::ui::library::entry_strip_cell(k);
        thumb_ui_scale_cell(page_.cr, strip_.surface, at.x, at.y, x, y, cell);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::scale_part_cell(int part, int x, int y) {
    const int cell = geometry_.CellPixels();
    if (part_strip_.surface != nullptr && page_.cr != nullptr && cell > 0) {
        const ::win::POINT at = tarnix::ui::library::entry_strip_cell(part);
        thumb_ui_scale_cell(page_.cr, part_strip_.surface, at.x, at.y, x, y, cell);
    }
}

int CQB_VemoControlMyLibraryThumbnailsUI::CellCount() const {
    return folder_ != nullptr ? static_cast<int>(folder_->files.size()) : 0;
}

void CQB_VemoControlMyLibraryThumbnailsUI::RenderEntryStrip(bool force) {
    const int columns = geometry_.Columns();
    const int rows = geometry_.VisibleRows();
    const int first = geometry_.FirstIndex(ScrollPosition());
    if (!force && first == strip_first_ && columns == strip_columns_ && rows == strip_rows_) {
        return;
    }
    if (folder_ == nullptr) {
        strip_count_ = 0;
        return;
    }
    strip_columns_ = columns;
    strip_rows_ = rows;
    const int count = std::max(
        0, std::min(columns * rows, static_cast<int>(folder_->files.size()) - first));
    ++strip_builds_;
    tarnix::ui::library::prepare_entry_strip(strip_, count);
    PrepareRenderBuffer();
    int drawn = 0;
    for (; drawn < count; ++drawn) {
        CQB_VemoFileEntry* entry = GetEntry(first + drawn);
        if (entry == nullptr) {
            break;
        }
        const POINT at = tarnix::ui::library::entry_strip_cell(drawn);
        draw_strip_cell(*entry, at.x, at.y);
    }
    strip_first_ = first;
    strip_count_ = drawn;
    strip_last_ = std::max(0, first + drawn - 1);
}

// The entry draws itself into the render buffer, which is painted at 80 pixels onto its tile.
void CQB_VemoControlMyLibraryThumbnailsUI::draw_strip_cell(CQB_VemoFileEntry& entry, int x, int y) {
    draw_cell_tile(strip_, x, y);
    // Native designs draw only a loaded group; a file that did not load is not read again.
    if (!entry.HasObjects() && no_picture_.count(&entry) == 0 && !entry.LoadObjects(0)) {
        no_picture_.insert(&entry);
    }
    if (no_picture_.count(&entry) == 0 && render_.cr != nullptr && strip_.cr != nullptr) {
        render_.Clear(kWhite);
        render_.SetColor(kBlack);
        cairo_set_line_width(render_.cr, 2.0);
        // Strokes along the picture's edge keep their outer half.
        entry.DrawThumbnail(&render_,
                            CQB_EntryRect{kThumbUiStrokeRoom, kThumbUiStrokeRoom,
                                          kStripCell - kThumbUiStrokeRoom,
                                          kStripCell - kThumbUiStrokeRoom},
                            0);
        paint_render_buffer(strip_, x, y);
    }
    if (entry.HasParts() && badge_.icon != nullptr) {
        strip_.DrawIcon(badge_, x + kThumbUiTileInset, y + kThumbUiTileInset, kTileSize,
                        kTileSize);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::draw_cell_tile(CQB_DrawContext& strip, int x, int y) {
    const int tile_left = x + kThumbUiTileInset;
    const int tile_top = y + kThumbUiTileInset;
    if (tile_.icon != nullptr) {
        strip.DrawIcon(tile_, tile_left, tile_top, kTileSize, kTileSize);
    } else {
        const RECT tile{tile_left, tile_top, tile_left + kTileSize, tile_top + kTileSize};
        strip.FillRect(tile, kWhite);
        strip.StrokeRect(tile, kThumbUiTileFrame);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::paint_render_buffer(CQB_DrawContext& strip, int x,
                                                               int y) {
    if (render_.surface == nullptr || strip.cr == nullptr) {
        return;
    }
    cairo_surface_flush(render_.surface);
    cairo_t* cr = strip.cr;
    cairo_save(cr);
    cairo_translate(cr, x + kThumbUiPictureInset, y + kThumbUiPictureInset);
    cairo_scale(cr, kThumbUiPictureScale, kThumbUiPictureScale);
    cairo_set_source_surface(cr, render_.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_rectangle(cr, 0, 0, kStripCell, kStripCell);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Marks in front-buffer (and page) coordinates: row 0 is the strip's first row.
void CQB_VemoControlMyLibraryThumbnailsUI::DrawSelection(CQB_DrawContext& dc) {
    const int columns = geometry_.Columns();
    const int cell = geometry_.CellPixels();
    if (columns <= 0 || cell <= 0 || dc.cr == nullptr) {
        return;
    }
    for (const auto& [index, entry] : view_.GetSelection().entries) {
        const int k = strip_cell(index);
        if (k < 0) {
            continue;
        }
        const int left = k % columns * cell;
        const int top = k / columns * cell;
        dc.FillRectAlpha(RECT{left, top, left + cell, top + cell}, kSelection, kSelectionAlpha);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::DrawSelectionImage(CQB_DrawContext& dc, RECT* bounds) {
    *bounds = RECT{0, 0, 1, 1};
    const int columns = geometry_.Columns();
    const int cell = geometry_.CellPixels();
    if (columns <= 0 || cell <= 0) {
        return;
    }
    bool any = false;
    for (const auto& [index, entry] : view_.GetSelection().entries) {
        const int k = strip_cell(index);
        if (k < 0) {
            continue;
        }
        const RECT cell_rect{k % columns * cell, k / columns * cell, k % columns * cell + cell,
                             k / columns * cell + cell};
        if (!any) {
            *bounds = cell_rect;
            any = true;
        } else {
            bounds->left = std::min(bounds->left, cell_rect.left);
            bounds->top = std::min(bounds->top, cell_rect.top);
            bounds->right = std::max(bounds->right, cell_rect.right);
            bounds->bottom = std::max(bounds->bottom, cell_rect.bottom);
        }
        const POINT from{cell_rect.left, cell_rect.top};
        page_.DrawOnto(&from, dc, &cell_rect);
    }
}
