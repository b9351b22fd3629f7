// The design grid's parts panel: the part strip, the panel drawn under the open design's row,
// its slide animation, its hit test and hover, and the click decision that places a part.
#include <algorithm>
#include <memory>
#include <string>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/draw/font.h"
#include "core/text/string_table.h"
#include "formats/design/design_file.h"
#include "library/entries/kind_entries.h"
#include "platform/win/window.h"
#include "ui/library/library_window.h"
#include "ui/library/thumb_grid.h"

using namespace ::win;

namespace {

// Dimming of the other rows while the panel is open.
constexpr double kPanelDimAlpha = 0.5;
constexpr int kPanelTitleSize = 12;
constexpr int kPanelTitleInset = 4;
// Strokes along a part's edge keep their outer half.
constexpr int kPanelPictureRoom = 4;

std::wstring panel_string(unsigned id, const wchar_t* fallback) {
    std::wstring text;
    return tarnix::core::load_string(id, text) && !text.empty() ? text : std::wstring(fallback);
}

CQB_VemoFileEntryNative* panel_design(CQB_VemoFileEntry* entry) {
    auto* design = dynamic_cast<CQB_VemoFileEntryNative*>(entry);
    return design != nullptr && design->GetNativeFile() != nullptr && design->CountObjects() > 0
               ? design
               : nullptr;
}

}  // namespace

using tarnix::ui::library::PartsPanelLayout;

// One cell per part, wrapped at the entry strip's 327 cells a row: a single row would be cut
// at the drawing surface's 32767 pixels.
void CQB_VemoControlMyLibraryThumbnailsUI::RenderPartStrip() {
    CQB_VemoFileEntryNative* design = panel_design(open_entry_);
    if (design == nullptr) {
        return;
    }
    const int count = design->CountObjects();
    tarnix::ui::library::prepare_entry_strip(part_strip_, count, kBlack);
    PrepareRenderBuffer();
    for (int k = 0; k < count && render_.cr != nullptr; ++k) {
        const POINT at = tarnix::ui::library::entry_strip_cell(k);
        render_.Clear(kWhite);
        render_.SetColor(kBlack);
        cairo_set_line_width(render_.cr, 2.0);
        design->DrawPart(k, &render_,
                         CQB_EntryRect{kPanelPictureRoom, kPanelPictureRoom,
                                       kStripCell - kPanelPictureRoom,
                                       kStripCell - kPanelPictureRoom});
        draw_cell_tile(part_strip_, at.x, at.y);
        paint_render_buffer(part_strip_, at.x, at.y);
    }
}

void CQB_VemoControlMyLibraryThumbnailsUI::layout_panel() {
    CQB_VemoFileEntryNative* design = panel_design(open_entry_);
    const int cell = geometry_.CellPixels();
    if (design == nullptr || cell <= 0) {
        panel_.Clear();
        return;
    }
    // The panel spans the view: a short folder's single row does not narrow it.
    panel_.Layout(tarnix::ui::library::parts_panel_pages(
                      design->GetNativeFile()->GetContents(design->PartNumber()),
                      design->title.ToStdWString()),
                  geometry_.GridWidth() / cell, geometry_.VisibleRows(), cell);
}

int CQB_VemoControlMyLibraryThumbnailsUI::DrawPanel(const RECT& start, bool measure_only) {
    if (measure_only || page_.cr == nullptr) {
        return panel_.Height();
    }
    CQB_Font font;
    font.SetSize(kPanelTitleSize);
    page_.SelectFont(font);
    const int right = std::max(int(start.right), page_.Width());
    const int cell = panel_.Cell();
    for (int p = 0; p < static_cast<int>(panel_.Pages().size()); ++p) {
        const int top = start.top + panel_.PageTop(p);
        page_.FillRect(RECT{start.left, top, right, top + PartsPanelLayout::kTitleBand}, kBlack);
        page_.SetColor(kWhite);
        page_.DrawText(panel_.Pages()[static_cast<std::size_t>(p)].title.c_str(),
                       RECT{start.left + kPanelTitleInset, top, right, top + kPanelTitleSize}, 0);
        for (int row = 0; row < panel_.RowsOf(p); ++row) {
            const int row_top = top + PartsPanelLayout::kTitleBand + row * cell;
            page_.FillRect(RECT{start.left, row_top, right, row_top + cell}, kBlack);
        }
    }
    for (int part = 0; part < panel_.PartCount(); ++part) {
        int left = 0;
        int top = 0;
        if (panel_.PartCell(part, &left, &top)) {
            scale_part_cell(part, start.left + left, start.top + top);
        }
    }
    return panel_.Height();
}

// The rows after the open design's move down by the panel; all rows but its cell are darkened.
void CQB_VemoControlMyLibraryThumbnailsUI::LayoutWithPanel(bool reset_scroll, bool force_strip) {
    laying_out_ = true;
    layout_buffers(reset_scroll, force_strip, true);
    page_.Clear(kBackground);
    const int columns = geometry_.Columns();
    const int cell = geometry_.CellPixels();
    const int first_row = columns > 0 ? strip_first_ / columns : 0;
    const int open_row = columns > 0 && open_index_ >= 0 ? open_index_ / columns - first_row : -1;
    const bool shown = open_row >= 0 && open_row < geometry_.VisibleRows() && panel_.Height() > 0;
    const int shift = shown ? panel_.Height() : 0;
    compose_rows(shown ? open_row : -1, shift);
    const int rows = columns > 0 ? (strip_count_ + columns - 1) / columns : 0;
    for (int row = 0; row < rows; ++row) {
        const int top = row * cell + (shown && row > open_row ? shift : 0);
        page_.FillRectAlpha(RECT{0, top, page_.Width(), top + cell}, kBlack, kPanelDimAlpha);
    }
    const int k = strip_cell(open_index_);
    if (k >= 0 && columns > 0) {
        scale_strip_cell(k, k % columns * cell, k / columns * cell);
    }
    const int width = page_.Width();
    if (shown) {
        panel_top_ = (open_row + 1) * cell;
        DrawPanel(RECT{0, panel_top_, width, panel_top_ + shift}, false);
    }
    const int top = shown ? panel_top_ : page_.Height();
    bands_[0] = RECT{0, 0, width, top};
    bands_[1] = RECT{0, top, width, top + shift};
    bands_[2] = RECT{0, top + shift, width, page_.Height()};
    page_.DrawOnto(nullptr, front_, nullptr);
    laying_out_ = false;
}

int CQB_VemoControlMyLibraryThumbnails::FindEntryInPanel(int x, int y, int* cell_x,
                                                         int* cell_y) const {
    in_panel_ = false;
    const int s = std::max(0, ScrollPosition());
    const int columns = geometry_.Columns();
    const int cell = geometry_.CellPixels();
    if (columns <= 0 || cell <= 0 || open_index_ < 0) {
        return -1;
    }
    // The panel's top in content coordinates.
    const int panel_top = panel_top_ >= 0 ? strip_first_ / columns * cell + panel_top_ : -1;
    int left = 0;
    int top = 0;
    const int index = geometry_.FindEntry(x, y, s, 0, &left, &top);
    if (index == open_index_ && (panel_top < 0 || y + s < panel_top)) {
        if (cell_x != nullptr) {
            *cell_x = left;
        }
        if (cell_y != nullptr) {
            *cell_y = top;
        }
        return index;
    }
    if (panel_top < 0 || x < geometry_.kMargin || x > geometry_.GridWidth()) {
        return -1;
    }
    const int part = panel_.FindPart(x, y + s - panel_top, &left, &top);
    if (part < 0) {
        return -1;
    }
    in_panel_ = true;
    if (cell_x != nullptr) {
        *cell_x = left;
    }
    if (cell_y != nullptr) {
        *cell_y = panel_top + top;
    }
    return part;
}

void CQB_VemoControlMyLibraryThumbnails::ClosePanel() {
    if (hwnd_) {
        KillTimer(hwnd_, kAnimationTimer);
    }
    if (state_ >= kStatePanelOpen && state_ <= kStatePanelClosing) {
        state_ = kStateIdle;
    }
    open_entry_ = nullptr;
    open_index_ = -1;
    hovered_part_ = -1;
    in_panel_ = false;
    pressed_in_panel_ = false;
    panel_.Clear();
    panel_top_ = -1;
}

void CQB_VemoControlMyLibraryThumbnails::AnimatePanel(bool open) {
    if (hovered_part_ >= 0 || GetEntry(hovered_) != nullptr) {
        ShowPopOut(-1, pop_out_point_, kPopOutErase);
    }
    hovered_ = -1;
    hovered_part_ = -1;
    panel_step_ = kPanelStep;
    if (open) {
        state_ = kStatePanelOpening;
        RenderPartStrip();
        // The scroll stays: the design the user opened stays in view.
        LayoutWithPanel(false, true);
    } else {
        state_ = kStatePanelClosing;
    }
    const int height = panel_top_ >= 0 ? DrawPanel(RECT{}, true) : 0;
    panel_remaining_ = height;
    const int top = panel_top_ >= 0 ? panel_top_ : page_.Height();
    const int width = page_.Width();
    const int bottom = page_.Height();
    if (open) {
        upper_source_ = RECT{0, 0, width, top};
        lower_dest_ = RECT{0, top, width, bottom - height};
    } else {
        upper_source_ = RECT{0, 0, width, top + height};
        lower_dest_ = RECT{0, top + height, width, bottom};
    }
    upper_dest_ = upper_source_;
    lower_source_ = RECT{0, top + height, width, bottom};
    draw_panel_bands();
    Paint();
    if (hwnd_) {
        SetTimer(hwnd_, kAnimationTimer, kAnimationTime, nullptr);
    }
}

void CQB_VemoControlMyLibraryThumbnails::draw_panel_bands() {
    const POINT upper{upper_source_.left, upper_source_.top};
    page_.DrawOnto(&upper, front_, &upper_dest_);
    const POINT lower{lower_source_.left, lower_source_.top};
    page_.DrawOnto(&lower, front_, &lower_dest_);
}

bool CQB_VemoControlMyLibraryThumbnails::press_in_panel_state(int x, int y) {
    double_click_seen_ = false;
    pressed_ = IndexAt(x, y);
    pressed_in_panel_ = in_panel_;
    return true;
}

// A click on a part, on the open design or anywhere else is decided after the double-click
// time; a press and release on different places is no click.
bool CQB_VemoControlMyLibraryThumbnails::release_in_panel_state(int x, int y) {
    const int index = IndexAt(x, y);
    if (index == pressed_ && in_panel_ == pressed_in_panel_ && !double_click_seen_) {
        start_click_decision();
    }
    return true;
}

void CQB_VemoControlMyLibraryThumbnails::start_click_decision() {
    if (!click_pending_) {
        click_pending_ = true;
        SetTimer(hwnd_, kClickTimer, GetDoubleClickTime(), nullptr);
    }
}

// Only the part's name is built: hovering never reads a part's objects.
void CQB_VemoControlMyLibraryThumbnails::hover_part(int part) {
    if (part != hovered_part_) {
        std::unique_ptr<CQB_VemoObject> named = GetPart(open_index_, part, true);
        pane_.StatusLine().SetText(named != nullptr ? named->name.c_str() : L"");
    }
    hovered_part_ = part;
}

// A single click places what it fell on: the design, a part of the open panel, or the open
// design again; elsewhere it closes the panel. A double click opens the panel of a design.
void CQB_VemoControlMyLibraryThumbnails_MyLibrary::OnClickTimer() {
    const bool single = click_pending_;
    click_pending_ = false;
    if (!single) {
        if (state_ == kStateIdle && double_click_seen_) {
            CQB_VemoFileEntry* entry = GetEntry(pressed_);
            if (entry != nullptr && entry->HasParts()) {
                open_entry_ = entry;
                open_index_ = pressed_;
                AnimatePanel(true);
            }
        }
        return;
    }
    if (state_ == kStateIdle) {
        pane_.ActivateEntry(GetEntry(pressed_));
        return;
    }
    if (state_ != kStatePanelOpen) {
        return;
    }
    if (pressed_in_panel_) {
        std::unique_ptr<CQB_VemoObject> part = GetPart(open_index_, pressed_, false);
        if (part == nullptr) {
            // Closing alone would give no sign that the part failed.
            pane_.StatusLine().SetText(
                panel_string(kPartNotPlacedString, L"This part cannot be placed.").c_str());
            AnimatePanel(false);
            return;
        }
        if (pane_.PlacePart(part.get())) {
            // The page took the part.
            static_cast<void>(part.release());
        }
        return;
    }
    CQB_VemoFileEntry* entry = GetEntry(pressed_);
    if (entry != nullptr) {
        pane_.ActivateEntry(entry);
    } else {
        AnimatePanel(false);
    }
}

// The band borders move 16 pixels a step: opening slides the rows below down over the revealed
// panel, closing slides them back up over it.
void CQB_VemoControlMyLibraryThumbnails_MyLibrary::OnAnimationTimer() {
    if (state_ != kStatePanelOpening && state_ != kStatePanelClosing) {
        KillTimer(hwnd_, kAnimationTimer);
        return;
    }
    const int step = std::min(panel_step_, panel_remaining_);
    const bool last = panel_remaining_ <= panel_step_;
    panel_remaining_ -= step;
    const int move = state_ == kStatePanelOpening ? step : -step;
    upper_source_.bottom += move;
    upper_dest_.bottom += move;
    lower_dest_.top += move;
    lower_dest_.bottom += move;
    draw_panel_bands();
    Paint();
    if (!last) {
        return;
    }
    KillTimer(hwnd_, kAnimationTimer);
    state_ = state_ == kStatePanelOpening ? kStatePanelOpen : kStateIdle;
    Layout(false, true);
    PaintNow();
}
