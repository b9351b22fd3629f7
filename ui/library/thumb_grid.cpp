// The thumbnail grid control of a source view: its window messages, selection input, the hover
// pop-out and the click decision of the design grid.
#include <algorithm>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "framework/controls/control_class.h"
#include "library/entries/file_entry.h"
#include "platform/gdi/gdi.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/library_window.h"
#include "ui/library/thumb_grid.h"

using namespace ::win;

namespace {

bool thumb_grid_key_down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

using ThumbGridMouse = tarnix::ui::library::ThumbGridInput;

CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails(
    CQB_VemoMyLibraryThumbView& pane)
    : CQB_VemoControlMyLibraryThumbnailsUI(pane.View()),
      pane_(pane),
      input_(pane.View().GetSelection(), [this](int index) { return GetEntry(index); }) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlMyLibraryThumbnails>(HBRUSH(), &registered);
}

CQB_VemoControlMyLibraryThumbnails::~CQB_VemoControlMyLibraryThumbnails() {
    if (drag_in_progress_) {
        ImageList_DragLeave(HWND());
        ImageList_EndDrag();
    }
    if (drag_images_) {
        ImageList_Destroy(drag_images_);
    }
    if (hwnd_) {
        KillTimer(hwnd_, kHoverTimer);
        KillTimer(hwnd_, kClickTimer);
        KillTimer(hwnd_, kAnimationTimer);
    }
}

bool CQB_VemoControlMyLibraryThumbnails::OnAttached() {
    attach_window();
    strip_first_ = 0;
    strip_last_ = 0;
    strip_count_ = 0;
    prepare_buffers();
    Redraw(kRedrawAll | kRedrawResetScroll);
    return true;
}

void CQB_VemoControlMyLibraryThumbnails::GetViewRect(RECT* out) const {
    *out = RECT{};
    if (hwnd_) {
        ::win::GetClientRect(hwnd_, out);
    }
}

void CQB_VemoControlMyLibraryThumbnails::GetContentSize(int* width, int* height) const {
    RECT view{};
    GetViewRect(&view);
    *width = std::max(geometry_.Columns() * geometry_.CellPixels(), int(view.right - view.left));
    *height = geometry_.ContentHeight();
}

int CQB_VemoControlMyLibraryThumbnails::ScrollPosition() const {
    return pane_.GetScrollPos();
}

void CQB_VemoControlMyLibraryThumbnails::ResetScroll(int) {
    pane_.UpdateScrollRange();
    pane_.ScrollBar().SetPos(0, true);
}

// The partial top row is scrolled by the source offset only.
bool CQB_VemoControlMyLibraryThumbnails::Paint() {
    if (!hwnd_ || front_.surface == nullptr) {
        return false;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    const HDC dc = GetDC(hwnd_);
    if (!dc) {
        return false;
    }
    front_.BlitToDC(0, PartialRowOffset(), dc, 0, 0, client.right, client.bottom);
    ReleaseDC(hwnd_, dc);
    return true;
}

bool CQB_VemoControlMyLibraryThumbnails::SetFolder(CQB_VemoFileEntry* folder) {
    // The open design belongs to the folder shown until now.
    ClosePanel();
    state_ = kStateLoading;
    // The folder's entries may go once another is shown: nothing may keep pointing at them.
    view_.GetSelection().Clear();
    folder_ = folder;
    no_picture_.clear();
    menu_entry_ = nullptr;
    hovered_ = -1;
    pressed_ = -1;
    input_.Reset();
    if (hwnd_) {
        KillTimer(hwnd_, kClickTimer);
    }
    click_pending_ = false;
    Layout(true, true);
    PaintNow();
    state_ = kStateIdle;
    return true;
}

void CQB_VemoControlMyLibraryThumbnails::ForgetEntry(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (GetEntry(hovered_) == entry) {
        hovered_ = -1;
    }
    if (open_entry_ == entry) {
        ClosePanel();
        Redraw(kRedrawAll);
    }
    if (GetEntry(pressed_) == entry) {
        pressed_ = -1;
        click_pending_ = false;
        if (hwnd_) {
            KillTimer(hwnd_, kClickTimer);
        }
    }
    CQB_VemoControlMyLibraryThumbView::ForgetEntry(entry);
    input_.Reset();
}

int CQB_VemoControlMyLibraryThumbnails::Selected() const {
    const auto& entries = view_.GetSelection().entries;
    return entries.empty() ? -1 : entries.begin()->first;
}

int CQB_VemoControlMyLibraryThumbnails::FindEntry(int x, int y, int mode, int* cell_x,
                                                  int* cell_y) const {
    in_panel_ = false;
    if (state_ == kStatePanelOpen) {
        if ((mode & 3) != 0) {
            x = std::max(6, std::min(x, geometry_.GridWidth() - 6));
            y = std::max(6, std::min(y, geometry_.VisibleHeight() - 6));
        }
        return FindEntryInPanel(x, y, cell_x, cell_y);
    }
    return geometry_.FindEntry(x, y, ScrollPosition(), mode, cell_x, cell_y);
}

RECT CQB_VemoControlMyLibraryThumbnails::PopOutRect() const {
    if (GetEntry(hovered_) == nullptr || geometry_.Columns() <= 0) {
        return RECT{};
    }
    const int left = pop_out_point_.x - geometry_.kMargin - kPopOutShift;
    const int top = pop_out_point_.y - geometry_.kMargin - ScrollPosition() - kPopOutShift;
    return RECT{left, top, left + kPopOutSize, top + kPopOutSize};
}

void CQB_VemoControlMyLibraryThumbnails::ShowPopOut(int index, POINT point, unsigned flags) {
    const int left = point.x - geometry_.kMargin - kPopOutShift;
    const int top = point.y - geometry_.kMargin - ScrollPosition() + PartialRowOffset() -
                    kPopOutShift;
    const RECT pop{left, top, left + kPopOutSize, top + kPopOutSize};
    const POINT at{left, top};
    if (flags & kPopOutErase) {
        page_.DrawOnto(&at, front_, &pop);
        return;
    }
    if (flags & kPopOutInPanel) {
        if (index >= 0 && part_strip_.surface != nullptr) {
            const POINT cell = tarnix::ui::library::entry_strip_cell(index);
            const POINT from{cell.x + 2, cell.y + 2};
            part_strip_.DrawOnto(&from, front_, &pop);
        }
        return;
    }
    const int k = strip_cell(index);
    if (k < 0 || strip_.surface == nullptr) {
        return;
    }
    // The strip's full-size picture, so at zooms below 1 it covers the neighbours.
    const POINT cell = tarnix::ui::library::entry_strip_cell(k);
    const POINT from{cell.x + 2, cell.y + 2};
    strip_.DrawOnto(&from, front_, &pop);
    if (view_.GetSelection().FindEntry(index) != nullptr) {
        front_.FillRectAlpha(pop, kSelection, kSelectionAlpha);
    }
}

void CQB_VemoControlMyLibraryThumbnails::DrawOverlays() {
    if (hovered_part_ >= 0 && state_ == kStatePanelOpen) {
        ShowPopOut(hovered_part_, pop_out_point_, kPopOutInPanel);
        return;
    }
    if (GetEntry(hovered_) != nullptr && input_.MouseMode() != ThumbGridMouse::kBand) {
        ShowPopOut(hovered_, pop_out_point_, 0);
    }
}

void CQB_VemoControlMyLibraryThumbnails::BeginMouseCapture() {
    ::win::SetCapture(hwnd_);
}

void CQB_VemoControlMyLibraryThumbnails::EndMouseCapture() {
    ::win::ReleaseCapture();
}

bool CQB_VemoControlMyLibraryThumbnails::OnButtonDown(int x, int y, unsigned) {
    if (state_ == kStateLoading) {
        return false;
    }
    double_click_seen_ = false;
    pressed_ = IndexAt(x, y);
    return true;
}

bool CQB_VemoControlMyLibraryThumbnails::OnSelectClick(int x, int y, unsigned keys) {
    if (expandable_ && state_ != kStateIdle) {
        return press_in_panel_state(x, y);
    }
    double_click_seen_ = false;
    const bool shift = thumb_grid_key_down(VK_SHIFT) || (keys & MK_SHIFT) != 0;
    const bool ctrl = thumb_grid_key_down(VK_CONTROL) || (keys & MK_CONTROL) != 0;
    input_.Press(IndexAt(x, y), x, y, shift, ctrl, state_ == kStateIdle);
    pressed_ = input_.Pressed();
    if (input_.MouseMode() == ThumbGridMouse::kPressed ||
        input_.MouseMode() == ThumbGridMouse::kBand) {
        BeginMouseCapture();
    }
    Redraw(kRedrawAll);
    return true;
}

bool CQB_VemoControlMyLibraryThumbnails::OnDoubleClick(int, int, unsigned) {
    ++double_clicks_;
    click_pending_ = false;
    double_click_seen_ = true;
    return true;
}

bool CQB_VemoControlMyLibraryThumbnails::OnReleaseClick(int x, int y, unsigned) {
    if (drag_in_progress_) {
        end_drag(true);
        return true;
    }
    if (expandable_ && state_ != kStateIdle) {
        return release_in_panel_state(x, y);
    }
    const int mode = input_.MouseMode();
    if (mode == ThumbGridMouse::kPressed || mode == ThumbGridMouse::kBand ||
        mode == ThumbGridMouse::kDragging) {
        EndMouseCapture();
    }
    const int activated = input_.Release(IndexAt(x, y));
    Redraw(kRedrawAll);
    if (activated >= 0) {
        activate_pressed(activated);
    }
    return true;
}

// A design of several parts waits: a double click within the system's time would open its
// parts panel instead.
void CQB_VemoControlMyLibraryThumbnails::activate_pressed(int index) {
    CQB_VemoFileEntry* entry = GetEntry(index);
    if (!expandable_) {
        pane_.ActivateEntry(entry);
        return;
    }
    if (double_click_seen_) {
        return;
    }
    if (state_ == kStatePanelOpen || (entry != nullptr && entry->HasParts())) {
        if (!click_pending_) {
            pressed_ = index;
            pressed_in_panel_ = false;
        }
        start_click_decision();
        return;
    }
    pane_.ActivateEntry(entry);
}

bool CQB_VemoControlMyLibraryThumbnails::OnRightButtonUp(int x, int y, unsigned) {
    const int index = IndexAt(x, y);
    // A part of the panel is no entry of the folder: it has no menu.
    CQB_VemoFileEntry* entry = in_panel_ ? nullptr : GetEntry(index);
    if (entry == nullptr) {
        return false;
    }
    ShowContextMenu(entry, x, y);
    return true;
}

bool CQB_VemoControlMyLibraryThumbnails::OnMouseMove(int x, int y, unsigned) {
    if (state_ == kStatePanelOpening || state_ == kStatePanelClosing || state_ == kStateLoading) {
        return false;
    }
    if (!input_.Move(x, y)) {
        if (input_.MouseMode() == ThumbGridMouse::kBand) {
            UpdateRubberBand(x, y);
        } else if (input_.MouseMode() == ThumbGridMouse::kDragging) {
            if (!drag_in_progress_) {
                begin_drag(x, y);
            }
            POINT screen{x, y};
            ClientToScreen(hwnd_, &screen);
            ImageList_DragMove(screen.x, screen.y);
            pane_.View().TreePane().HighlightDropTarget();
        }
        return true;
    }
    int cell_x = 0;
    int cell_y = 0;
    const int index = FindEntry(x, y, 0, &cell_x, &cell_y);
    const bool on_part = expandable_ && in_panel_ && index >= 0;
    CQB_VemoFileEntry* entry = on_part ? nullptr : GetEntry(index);
    const int previous_part = hovered_part_;
    if (on_part) {
        hover_part(index);
    } else {
        pane_.ShowEntryName(entry);
        hovered_part_ = -1;
    }
    const int hovered = entry != nullptr ? index : -1;
    if ((previous_part >= 0 && previous_part != hovered_part_) ||
        (hovered != hovered_ && GetEntry(hovered_) != nullptr)) {
        ShowPopOut(hovered_, pop_out_point_, kPopOutErase);
    }
    hovered_ = hovered;
    if (entry != nullptr || on_part) {
        pop_out_point_ = POINT{cell_x + geometry_.kMargin, cell_y + geometry_.kMargin};
        ShowPopOut(index, pop_out_point_, on_part ? kPopOutInPanel : 0);
        if (hover_ticks_ < 1) {
            hover_ticks_ = 1;
            SetTimer(hwnd_, kHoverTimer, kHoverTime, nullptr);
        }
    }
    Paint();
    return true;
}

// White under the cells, framed in black, the cells' pixels halftoned into it.
void CQB_VemoControlMyLibraryThumbnails::begin_drag(int x, int y) {
    CQB_DrawContext cells;
    cells.CreateSurface(std::max(1, page_.Width()), std::max(1, page_.Height()), 2);
    cells.Clear(0xFFFFFF);
    RECT bounds{};
    DrawSelectionImage(cells, &bounds);
    const int width = std::max<int>(1, bounds.right - bounds.left);
    const int height = std::max<int>(1, bounds.bottom - bounds.top);
    const HDC window_dc = GetDC(hwnd_);
    const HDC dc = CreateCompatibleDC(window_dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT whole{0, 0, width, height};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    cells.StretchToDC(bounds, dc, whole);
    FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(hwnd_, window_dc);
    if (drag_images_) {
        ImageList_Destroy(drag_images_);
    }
    drag_images_ = ImageList_Create(width, height, ILC_COLORDDB, 0, 2);
    ImageList_Add(drag_images_, bitmap, HBITMAP());
    DeleteObject(bitmap);
    ImageList_BeginDrag(drag_images_, 0, x - bounds.left, y - bounds.top);
    POINT screen{x, y};
    ClientToScreen(hwnd_, &screen);
    ImageList_DragEnter(HWND(), screen.x, screen.y);
    drag_in_progress_ = true;
    BeginMouseCapture();
}

void CQB_VemoControlMyLibraryThumbnails::end_drag(bool drop) {
    // Cleared first: releasing the capture comes back here as a capture change.
    drag_in_progress_ = false;
    ImageList_EndDrag();
    ImageList_DragLeave(HWND());
    if (::win::GetCapture() == hwnd_) {
        EndMouseCapture();
    }
    CQB_VemoMyLibraryTreeView& tree = pane_.View().TreePane();
    CQB_VemoFileEntrySelection& selection = view_.GetSelection();
    if (drop && selection.Count() > 0 && !tree.DropOnFolderAt()) {
        POINT cursor{};
        GetCursorPos(&cursor);
        CQB_VemoMyLibraryHost* host = view_.Host();
        const HWND canvas = host != nullptr ? host->CanvasWindow() : HWND();
        if (canvas && WindowFromPoint(cursor) == canvas) {
            std::vector<CQB_VemoFileEntry*> entries;
            for (const auto& [index, entry] : selection.entries) {
                entries.push_back(entry);
            }
            host->DropLibraryEntries(entries, cursor);
        }
    }
    if (!drop) {
        tree.Tree().SetDropTarget(CQB_ControlTree::Item());
    }
    view_.GetSelection().Clear();
    input_.Reset();
    Redraw(kRedrawAll);
}

// Grey, dashed two on two off, over the cells it selects.
void CQB_VemoControlMyLibraryThumbnails::UpdateRubberBand(int x, int y) {
    input_.UpdateBand(geometry_, ScrollPosition(), x, y);
    page_.DrawOnto(nullptr, front_, nullptr);
    DrawSelection(front_);
    cairo_t* cr = front_.cr;
    if (cr != nullptr) {
        const double left = std::min(input_.PressX(), x);
        const double top = std::min(input_.PressY(), y) + PartialRowOffset();
        const double dash[] = {2.0, 2.0};
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.5333, 0.5333, 0.5333);
        cairo_set_line_width(cr, 1.0);
        cairo_set_dash(cr, dash, 2, 0.0);
        cairo_rectangle(cr, left + 0.5, top + 0.5, std::abs(input_.PressX() - x),
                        std::abs(input_.PressY() - y));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    PaintNow();
}

// The pop-out goes once the pointer has left the grid for a tick.
void CQB_VemoControlMyLibraryThumbnails::OnHoverTimer() {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (WindowFromPoint(cursor) == hwnd_) {
        return;
    }
    if (--hover_ticks_ <= 0) {
        KillTimer(hwnd_, kHoverTimer);
        if (GetEntry(hovered_) != nullptr || hovered_part_ >= 0) {
            ShowPopOut(hovered_, pop_out_point_, kPopOutErase);
        }
        hovered_ = -1;
        hovered_part_ = -1;
        Paint();
    }
}

std::optional<LRESULT> CQB_VemoControlMyLibraryThumbnails::OnWindowMessage(UINT message,
                                                                         WPARAM wparam,
                                                                         LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    const auto keys = static_cast<unsigned>(wparam);
    const auto answered = [](bool handled) -> std::optional<LRESULT> {
        return handled ? std::optional<LRESULT>(1) : std::nullopt;
    };
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Paint(); });
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            Redraw(kRedrawAll);
            pane_.UpdateScrollRange();
            return 0;
        case WM_TIMER:
            if (wparam == kHoverTimer) {
                OnHoverTimer();
                return 0;
            }
            if (wparam == kClickTimer) {
                KillTimer(hwnd_, kClickTimer);
                OnClickTimer();
                return 0;
            }
            if (wparam == kAnimationTimer) {
                OnAnimationTimer();
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            // The pane scrolls: its bar holds the position.
            SendMessageW(GetParent(hwnd_), message, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE:
            return answered(OnMouseMove(x, y, keys));
        case WM_LBUTTONDOWN:
            return answered(OnButtonDown(x, y, keys));
        case WM_LBUTTONDBLCLK:
            return answered(OnDoubleClick(x, y, keys));
        case WM_LBUTTONUP:
            return answered(OnButtonUp(x, y, keys));
        case WM_RBUTTONUP:
            return answered(OnRightButtonUp(x, y, keys));
        case WM_CAPTURECHANGED:
            // Another window took the mouse (or Escape): the image goes, nothing is dropped.
            if (drag_in_progress_) {
                end_drag(false);
            }
            return 0;
        case WM_COMMAND:
            // A menu command posted for the remembered menu entry.
            OnCommand(LOWORD(wparam));
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

// ---- The design and project grids -------------------------------------------------------------

bool CQB_VemoControlMyLibraryThumbnails_MyLibrary::OnButtonDown(int x, int y, unsigned keys) {
    return state_ != kStateLoading && OnSelectClick(x, y, keys);
}

// The second press of a double click neither selects nor starts a drag.
bool CQB_VemoControlMyLibraryThumbnails_MyLibrary::OnDoubleClick(int x, int y, unsigned keys) {
    return state_ != kStateLoading && CQB_VemoControlMyLibraryThumbnails::OnDoubleClick(x, y, keys);
}

bool CQB_VemoControlMyLibraryThumbnails_MyLibrary::OnButtonUp(int x, int y, unsigned keys) {
    return state_ != kStateLoading && OnReleaseClick(x, y, keys);
}

void CQB_VemoControlMyLibraryThumbnails_MyLibrary::PrepareRenderBuffer() {
    if (render_.cr != nullptr && render_.Width() == kStripCell && render_.Height() == kStripCell) {
        return;
    }
    render_.CreateSurface(kStripCell, kStripCell, 1);
    if (render_.cr != nullptr) {
        cairo_set_fill_rule(render_.cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

bool CQB_VemoControlMyLibraryThumbnails_Projects::OnButtonDown(int x, int y, unsigned keys) {
    return state_ != kStateLoading && OnSelectClick(x, y, keys);
}

// Double clicks are not told apart: the second press is a press like the first.
bool CQB_VemoControlMyLibraryThumbnails_Projects::OnDoubleClick(int x, int y, unsigned keys) {
    return OnButtonDown(x, y, keys);
}

bool CQB_VemoControlMyLibraryThumbnails_Projects::OnButtonUp(int x, int y, unsigned keys) {
    return state_ != kStateLoading && OnReleaseClick(x, y, keys);
}
