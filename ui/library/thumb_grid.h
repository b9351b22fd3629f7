// The views of a folder's library entries: the interface with the entry commands, the grid's
// drawing state (its five drawing contexts), the grid control and the design and project grids.
#pragma once

#include <memory>
#include <optional>
#include <set>

#include "core/draw/draw_context.h"
#include "document/objects/object.h"
#include "framework/controls/control.h"
#include "platform/win/list_controls.h"
#include "platform/win/win_defs.h"
#include "ui/controls/buffered_control.h"
#include "ui/library/parts_panel.h"
#include "ui/library/thumb_grid_model.h"

class CQB_VemoFileEntry;
class CQB_VemoMyLibraryThumbView;
class CQB_VemoMyLibraryViewUI;

// Every view of a folder's entries (the grid and its list form): the folder shown and the
// context menu's entry commands, run on the entry the menu was opened for.
class CQB_VemoControlMyLibraryThumbView {
public:
    static constexpr int kEntryMenu = 358;
    static constexpr int kFavoritesMenu = 421;
    // Grid states: the parts panel open, opening, closing; a folder being loaded takes no presses.
    static constexpr int kStateIdle = 0;
    static constexpr int kStatePanelOpen = 1;
    static constexpr int kStatePanelOpening = 2;
    static constexpr int kStatePanelClosing = 3;
    static constexpr int kStateLoading = 4;

    explicit CQB_VemoControlMyLibraryThumbView(CQB_VemoMyLibraryViewUI& view);
    virtual ~CQB_VemoControlMyLibraryThumbView();
    CQB_VemoControlMyLibraryThumbView(const CQB_VemoControlMyLibraryThumbView&) = delete;
    CQB_VemoControlMyLibraryThumbView& operator=(const CQB_VemoControlMyLibraryThumbView&) = delete;

    virtual bool OnAttached() = 0;
    // Shows the folder's files (null: none).
    virtual bool SetFolder(CQB_VemoFileEntry* folder) = 0;
    virtual bool Refresh() = 0;
    // The shown folder's file at the index; null without a folder or past either end.
    virtual CQB_VemoFileEntry* GetEntry(int index) const;
    // A new object of one part of the native design at `entry_index`; null for anything else.
    virtual std::unique_ptr<CQB_VemoObject> GetPart(int entry_index, int part_index,
                                                    bool name_only) const;
    // A menu command on the remembered menu entry; false for other ids.
    virtual bool OnCommand(unsigned command);
    virtual bool RenameEntry(CQB_VemoFileEntry* entry);
    virtual bool DeleteEntry(CQB_VemoFileEntry* entry);
    virtual bool RevealEntry(CQB_VemoFileEntry* entry);
    virtual bool MoveEntry(CQB_VemoFileEntry* entry);
    virtual bool AddToFavorites(CQB_VemoFileEntry* entry);
    virtual bool RemoveFromFavorites(CQB_VemoFileEntry* entry);
    // The tags dialog on the entry; true when it was confirmed.
    virtual bool EditTags(CQB_VemoFileEntry* entry);
    virtual bool ShowInstructions(CQB_VemoFileEntry* entry);
    // The entry's menu at client (x, y) of the view's window; the choice runs on the entry.
    virtual void ShowContextMenu(CQB_VemoFileEntry* entry, int x, int y);

    // The entry's menu: the favourites menu in the favourites folder, else the entry menu,
    // greyed for the entry; the caller destroys it. Remembers the entry for OnCommand.
    ::win::HMENU PrepareContextMenu(CQB_VemoFileEntry* entry);
    // Nothing of the view may point at the entry any more (it is about to go).
    virtual void ForgetEntry(const CQB_VemoFileEntry* entry);

    CQB_VemoFileEntry* Folder() const { return folder_; }
    CQB_VemoFileEntry* MenuEntry() const { return menu_entry_; }
    int State() const { return state_; }
    void SetState(int state) { state_ = state; }

protected:
    // The window the view's client coordinates belong to.
    virtual ::win::HWND ViewWindow() const = 0;
    CQB_VemoMyLibraryThumbView& pane() const;

    CQB_VemoMyLibraryViewUI& view_;
    CQB_VemoFileEntry* folder_ = nullptr;
    // The entry whose parts panel is shown and its index in the folder.
    CQB_VemoFileEntry* open_entry_ = nullptr;
    int open_index_ = -1;
    CQB_VemoFileEntry* menu_entry_ = nullptr;
    int state_ = kStateIdle;
};

// The grid's drawing, layout and hit-test state: the visible entries rendered once into a strip
// of 100-pixel cells, composed at the cell size into the page, copied to the front buffer with
// the pop-out and the band, and the front buffer shown at the partial row's offset.
class CQB_VemoControlMyLibraryThumbnailsUI : public CQB_VemoControlMyLibraryThumbView {
public:
    static constexpr ::win::COLORREF kBackground = 0xDDDDDD;
    static constexpr ::win::COLORREF kSelection = 0x888888;
    static constexpr double kSelectionAlpha = 0.4;
    // Cells of the entry strip's rows: 327 x 100 pixels stay within a surface's 32767.
    static constexpr int kStripWrap = 327;
    static constexpr int kStripCell = 100;
    // The front buffer and the page are this much larger than the visible rows.
    static constexpr int kBufferSlack = 80;
    static constexpr int kFirstBufferSize = 600;
    // The white tile under every thumbnail and the plus badge over designs of several parts,
    // both 96 x 96.
    static constexpr int kTileIcon = 357;
    static constexpr int kBadgeIcon = 552;
    static constexpr int kTileSize = 96;
    // Redraw flags: compose the page again (scroll back to the top with kRedrawResetScroll),
    // mark the selection on it; either shows the page.
    static constexpr unsigned kRedrawLayout = 1;
    static constexpr unsigned kRedrawSelection = 2;
    static constexpr unsigned kRedrawResetScroll = 4;
    static constexpr unsigned kRedrawAll = kRedrawLayout | kRedrawSelection;

    using CQB_VemoControlMyLibraryThumbView::CQB_VemoControlMyLibraryThumbView;
    ~CQB_VemoControlMyLibraryThumbnailsUI() override;

    bool Refresh() override;
    // The control's client rectangle.
    virtual void GetViewRect(::win::RECT* out) const = 0;
    // Copies the front buffer to the window at the partial row's offset; false without one.
    virtual bool Paint() { return false; }
    bool PaintNow() { return Paint(); }
    // Zoom x 100 pixels a cell; back to the top.
    virtual void SetZoom(double zoom);
    virtual void Redraw(unsigned flags);
    // (Re)creates the 100 x 100 render buffer unless it already has that size.
    virtual void PrepareRenderBuffer();
    virtual void Layout(bool reset_scroll, bool force_strip);
    // Layout with the open design's parts panel under its row and the other rows darkened.
    virtual void LayoutWithPanel(bool reset_scroll, bool force_strip);
    // The cells the grid lays out: the shown folder's files.
    virtual int CellCount() const;
    virtual void RenderEntryStrip(bool force);
    // The open design's parts, 100 pixels a cell, wrapped like the entry strip; nothing
    // without an open design.
    virtual void RenderPartStrip();
    // Each page of the open design: its title band and its rows of parts, drawn onto the page
    // from `start`'s top; the panel's height. With `measure_only` nothing is drawn.
    int DrawPanel(const ::win::RECT& start, bool measure_only);
    virtual void DrawSelection(CQB_DrawContext& dc);
    // Copies the selected cells of the page into `dc`; their bounds go to `bounds`.
    virtual void DrawSelectionImage(CQB_DrawContext& dc, ::win::RECT* bounds);

    double Zoom() const { return zoom_; }
    const tarnix::ui::library::ThumbGridGeometry& Geometry() const { return geometry_; }
    // How often the visible entries were rendered into the strip.
    int StripBuilds() const { return strip_builds_; }
    CQB_DrawContext& FrontBuffer() { return front_; }
    CQB_DrawContext& EntryStrip() { return strip_; }
    CQB_DrawContext& PartStrip() { return part_strip_; }
    CQB_DrawContext& Page() { return page_; }
    CQB_DrawContext& RenderBuffer() { return render_; }
    const tarnix::ui::library::PartsPanelLayout& Panel() const { return panel_; }
    int OpenIndex() const { return open_index_; }
    // The panel's top on the page (-1 while no panel is laid out) and its three bands: above
    // it, the panel, below it.
    int PanelTop() const { return panel_top_; }
    const ::win::RECT& Band(int band) const { return bands_[band]; }

protected:
    // The pane's vertical scroll position in pixels (0 when it cannot be read).
    virtual int ScrollPosition() const { return 0; }
    // The scroll range becomes 0..upper (negative: nothing to scroll), at the top.
    virtual void ResetScroll(int upper) {}
    // The pixels the front buffer's top row lies above the window's (the partial row).
    int PartialRowOffset() const;
    // Loads the two icons and makes the render buffer and a 600 x 600 front buffer.
    void prepare_buffers();
    // The strip cell of the entry at `index`, or -1 when the strip does not hold it.
    int strip_cell(int index) const;
    // What the front buffer shows over the page (the pop-out).
    virtual void DrawOverlays() {}
    void draw_strip_cell(CQB_VemoFileEntry& entry, int x, int y);
    // The tile at a strip cell, and the render buffer painted onto it at 80 pixels.
    void draw_cell_tile(CQB_DrawContext& strip, int x, int y);
    void paint_render_buffer(CQB_DrawContext& strip, int x, int y);
    // The geometry, the buffers' sizes (the page higher by the panel), the scroll and the strip.
    void layout_buffers(bool reset_scroll, bool force_strip, bool with_panel);
    // The strip's rows at the cell size; rows after `panel_row` (page rows) move down `shift`.
    void compose_rows(int panel_row, int shift);
    // Strip cell k, or part `part` of the part strip, stretched into the page's cell at (x, y).
    void scale_strip_cell(int k, int x, int y);
    void scale_part_cell(int part, int x, int y);
    // The open design's pages laid out for the current geometry.
    void layout_panel();

    tarnix::ui::library::ThumbGridGeometry geometry_;
    double zoom_ = 1.0;
    // Front buffer, entry strip, part strip, page and render buffer.
    CQB_DrawContext front_;
    CQB_DrawContext strip_;
    CQB_DrawContext part_strip_;
    CQB_DrawContext page_;
    CQB_DrawContext render_;
    CQB_IconRecord tile_{};
    CQB_IconRecord badge_{};
    int strip_first_ = 0;
    int strip_count_ = 0;
    int strip_last_ = 0;
    int strip_columns_ = -1;
    int strip_rows_ = -1;
    int strip_builds_ = 0;
    // Entries of the folder that gave no objects: drawn as bare tiles.
    std::set<const CQB_VemoFileEntry*> no_picture_;
    // A scroll reset during the layout does not draw the grid again.
    bool laying_out_ = false;
    tarnix::ui::library::PartsPanelLayout panel_;
    int panel_top_ = -1;
    ::win::RECT bands_[3]{};
};

namespace tarnix::ui::library {

// The entry strip made to hold `count` cells (at least one), wrapped every kStripWrap cells, and
// cleared to `background` (the grid's own unless told).
void prepare_entry_strip(
    CQB_DrawContext& strip, int count,
    ::win::COLORREF background = CQB_VemoControlMyLibraryThumbnailsUI::kBackground);
// The left and top of strip cell k.
inline ::win::POINT entry_strip_cell(int k) {
    using UI = CQB_VemoControlMyLibraryThumbnailsUI;
    return ::win::POINT{k % UI::kStripWrap * UI::kStripCell, k / UI::kStripWrap * UI::kStripCell};
}
// The first `count` strip cells stretched into the page's rows of `columns` cells of `cell`
// pixels, cell k into page cell k.
void compose_page_from_strip(CQB_DrawContext& page, CQB_DrawContext& strip, int count,
                             int columns, int cell);

}  // namespace tarnix::ui::library

// The grid control: presses, releases and moves become selection, activation, the rubber band
// and the hover pop-out; the three timers (hover, panel animation, click decision) run here.
class CQB_VemoControlMyLibraryThumbnails : public CQB_VemoControlMyLibraryThumbnailsUI,
                                           public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYLIBTHUMB";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr ::win::UINT_PTR kHoverTimer = 11115;
    static constexpr ::win::UINT_PTR kAnimationTimer = 11116;
    static constexpr ::win::UINT_PTR kClickTimer = 11117;
    static constexpr ::win::UINT kHoverTime = 2000;
    static constexpr int kPopOutSize = 96;
    // The pop-out lies this far up and left of its cell.
    static constexpr int kPopOutShift = 8;
    // ShowPopOut flags.
    static constexpr unsigned kPopOutErase = 1;
    static constexpr unsigned kPopOutInPanel = 2;
    // The panel slides this many pixels a step, a step every this many milliseconds.
    static constexpr int kPanelStep = 16;
    static constexpr ::win::UINT kAnimationTime = 30;
    // "This part cannot be placed."
    static constexpr unsigned kPartNotPlacedString = 12980;

    explicit CQB_VemoControlMyLibraryThumbnails(CQB_VemoMyLibraryThumbView& pane);
    ~CQB_VemoControlMyLibraryThumbnails() override;

    bool OnAttached() override;
    bool SetFolder(CQB_VemoFileEntry* folder) override;
    void GetViewRect(::win::RECT* out) const override;
    bool Paint() override;
    void ForgetEntry(const CQB_VemoFileEntry* entry) override;
    void GetContentSize(int* width, int* height) const override;

    virtual bool OnButtonDown(int x, int y, unsigned keys);
    bool OnSelectClick(int x, int y, unsigned keys);
    virtual bool OnDoubleClick(int x, int y, unsigned keys);
    virtual bool OnButtonUp(int x, int y, unsigned keys) { return false; }
    bool OnReleaseClick(int x, int y, unsigned keys);
    bool OnRightButtonUp(int x, int y, unsigned keys);
    virtual bool OnMouseMove(int x, int y, unsigned keys);
    // The decision after the double-click time; nothing in a grid without the parts panel.
    virtual void OnClickTimer() {}
    virtual void OnAnimationTimer() {}
    void BeginMouseCapture();
    void EndMouseCapture();
    void UpdateRubberBand(int x, int y);
    void OnHoverTimer();
    // Draws the pop-out of the entry at `index` with its top-left at the content point; with
    // kPopOutErase the page's pixels go back instead.
    void ShowPopOut(int index, ::win::POINT point, unsigned flags);
    // The hit test while the panel is open: the open design's cell, or a part of the panel
    // (the in-panel flag set); -1 for anything else.
    int FindEntryInPanel(int x, int y, int* cell_x, int* cell_y) const;
    // Slides the panel open (state 2) or closed (state 3), 16 pixels every 30 ms.
    void AnimatePanel(bool open);
    // Closes the panel at once and forgets its design.
    void ClosePanel();

    // The grid of the design pane uses the parts panel (clicks on designs of several parts wait
    // for the double-click time).
    void SetExpandable(bool expandable) { expandable_ = expandable; }
    bool Expandable() const { return expandable_; }
    bool ClickPending() const { return click_pending_; }
    int DoubleClicks() const { return double_clicks_; }
    bool InPanel() const { return in_panel_; }
    int HoveredPart() const { return hovered_part_; }

    int ScrollPos() const { return ScrollPosition(); }
    // The lowest selected index, or -1.
    int Selected() const;
    int Hovered() const { return hovered_; }
    int MouseMode() const { return input_.MouseMode(); }
    // The entry under a client point (4-pixel margins), or -1.
    int FindEntry(int x, int y, int mode, int* cell_x = nullptr, int* cell_y = nullptr) const;
    int IndexAt(int x, int y) const { return FindEntry(x, y, 0); }
    // The pop-out's rectangle in client coordinates, empty when nothing pops out.
    ::win::RECT PopOutRect() const;
    // A drag of the selection shows its cells under the pointer until the release.
    bool DragInProgress() const { return drag_in_progress_; }
    ::win::HIMAGELIST DragImages() const { return drag_images_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    ::win::HWND ViewWindow() const override { return hwnd_; }
    void DrawOverlays() override;
    int ScrollPosition() const override;
    void ResetScroll(int upper) override;
    // The activation of a click on the pressed entry, decided on the release.
    void activate_pressed(int index);
    // The selected cells framed into the drag image, hot spot at client (x, y).
    void begin_drag(int x, int y);
    // The image and the capture go; with `drop` the selection goes to the folder or the canvas
    // under the pointer. The selection is cleared either way.
    void end_drag(bool drop);
    // Parts are pressed and released only: the panel keeps no selection.
    bool press_in_panel_state(int x, int y);
    bool release_in_panel_state(int x, int y);
    // The hovered part's name in the status line.
    void hover_part(int part);
    // The click timer with the double-click time, unless a decision already waits.
    void start_click_decision();
    // The two bands of the animation from the page onto the front buffer.
    void draw_panel_bands();

    CQB_VemoMyLibraryThumbView& pane_;
    tarnix::ui::library::ThumbGridInput input_;
    int hovered_ = -1;
    ::win::POINT pop_out_point_{};
    int hover_ticks_ = 0;
    int pressed_ = -1;
    bool click_pending_ = false;
    bool double_click_seen_ = false;
    int double_clicks_ = 0;
    bool expandable_ = false;
    ::win::HIMAGELIST drag_images_{};
    bool drag_in_progress_ = false;
    // The last hit test fell on a part of the panel.
    mutable bool in_panel_ = false;
    bool pressed_in_panel_ = false;
    int hovered_part_ = -1;
    // The band borders move this much per animation step until nothing remains.
    int panel_step_ = 16;
    int panel_remaining_ = 0;
    ::win::RECT upper_source_{};
    ::win::RECT upper_dest_{};
    ::win::RECT lower_source_{};
    ::win::RECT lower_dest_{};
};

// The design pane's grid: a design of several parts waits for the double-click time before it
// is placed; its render buffer is a 32-bit image surface.
class CQB_VemoControlMyLibraryThumbnails_MyLibrary : public CQB_VemoControlMyLibraryThumbnails {
public:
    using CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails;
    bool OnButtonDown(int x, int y, unsigned keys) override;
    bool OnDoubleClick(int x, int y, unsigned keys) override;
    bool OnButtonUp(int x, int y, unsigned keys) override;
    void OnClickTimer() override;
    void OnAnimationTimer() override;
    void PrepareRenderBuffer() override;
};

// The project pane's grid: a click opens the project at once, every release of a double click.
class CQB_VemoControlMyLibraryThumbnails_Projects : public CQB_VemoControlMyLibraryThumbnails {
public:
    using CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails;
    bool OnButtonDown(int x, int y, unsigned keys) override;
    bool OnDoubleClick(int x, int y, unsigned keys) override;
    bool OnButtonUp(int x, int y, unsigned keys) override;
};
