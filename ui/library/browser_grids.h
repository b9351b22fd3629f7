// The thumbnail grids of the mat-template and pattern browsers: the library grid reduced to one
// press that chooses (no selection, dragging or parts panel), the entry commands of their context
// menus, and their list forms.
#pragma once

#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "framework/controls/control.h"
#include "framework/controls/list_controls.h"
#include "platform/win/win_defs.h"
#include "ui/controls/buffered_control.h"
#include "ui/library/browser_tags.h"
#include "ui/library/thumb_grid.h"
#include "ui/library/thumb_grid_model.h"

class CQB_VemoFileEntry;
class CQB_VemoMyLibraryManager;

// What a browser grid needs of its thumbnail pane. Implemented by the browsers' thumbnail panes.
class CQB_VemoBrowserThumbPane {
public:
    virtual ~CQB_VemoBrowserThumbPane() = default;
    // The vertical scroll position in pixels.
    virtual int GetScrollPos() const = 0;
    // The scroll range becomes 0..upper (negative: nothing to scroll), at the top.
    virtual void ResetScrollBar(int upper) = 0;
    // The status line names the entry; null empties it.
    virtual void ShowEntryName(const CQB_VemoFileEntry* entry) = 0;
    // The pick: the status line, then the window's choice; null chooses nothing.
    virtual bool ActivateEntry(CQB_VemoFileEntry* entry) = 0;
};

// The tree pane's refresh after a file of the shown folder went.
class CQB_VemoBrowserFolderTree {
public:
    virtual ~CQB_VemoBrowserFolderTree() = default;
    virtual void Refresh(CQB_VemoFileEntry* folder) = 0;
};

// What a browser grid needs of its source view. Implemented by the browsers' source views.
class CQB_VemoBrowserGridSource : public CQB_VemoBrowserSourceView {
public:
    virtual CQB_VemoBrowserThumbPane& GetThumbPane() = 0;
    // Null for a browser whose tree needs no refresh.
    virtual CQB_VemoBrowserFolderTree* GetTreePane() = 0;
    // The window that owns the context menus.
    virtual ::win::HWND MenuOwner() const = 0;
    // The entry menu (358) and the favourites menu (421), loaded by the pane and kept by the view.
    virtual ::win::HMENU GetEntryMenu() const = 0;
    virtual ::win::HMENU GetFavoritesMenu() const = 0;
    // Where a move starts: the library folder's disk path.
    virtual CQB_FilePath GetFolderPath() const = 0;
    virtual bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) = 0;
    virtual bool RemoveFavorite(CQB_VemoFileEntry* entry) = 0;
    // The library whose index lists the entries; null without one.
    virtual CQB_VemoMyLibraryManager* Manager() const = 0;
};

// Every view of a browser folder's entries (the grid and its list form): the folder shown and
// the context menu's entry commands, run on the entry the menu was opened for.
class CQB_VemoControlBrowserThumbView {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStateLoading = 4;
    // What tells the two browsers apart in their menus and commands.
    struct Rules {
        bool (*delete_greyed)(const CQB_VemoFileEntry& entry);
        // Rename and tags.
        bool (*edit_greyed)(const CQB_VemoFileEntry& entry);
        // The mat-template browser's tree counts the folder's files again after a delete.
        bool refresh_tree_after_delete;
    };

    CQB_VemoControlBrowserThumbView(CQB_VemoBrowserGridSource& source, const Rules& rules)
        : source_(source), rules_(rules) {}
    virtual ~CQB_VemoControlBrowserThumbView() = default;
    CQB_VemoControlBrowserThumbView(const CQB_VemoControlBrowserThumbView&) = delete;
    CQB_VemoControlBrowserThumbView& operator=(const CQB_VemoControlBrowserThumbView&) = delete;

    virtual bool OnAttached() = 0;
    // Shows the folder's files (null: none).
    virtual bool SetFolder(CQB_VemoFileEntry* folder) = 0;
    virtual bool Refresh() = 0;
    // The shown folder's file at the index; null without a folder or past either end.
    CQB_VemoFileEntry* GetEntry(int index) const;
    // A menu command on the remembered menu entry; false for other ids.
    bool OnCommand(unsigned command);
    virtual bool RenameEntry(CQB_VemoFileEntry* entry);
    virtual bool DeleteEntry(CQB_VemoFileEntry* entry);
    virtual bool RevealEntry(CQB_VemoFileEntry* entry);
    virtual bool MoveEntry(CQB_VemoFileEntry* entry);
    virtual bool AddToFavorites(CQB_VemoFileEntry* entry);
    virtual bool RemoveFromFavorites(CQB_VemoFileEntry* entry);
    virtual bool EditTags(CQB_VemoFileEntry* entry);
    // The entry's menu at client (x, y) of the view's window; the choice runs on the entry.
    void ShowContextMenu(CQB_VemoFileEntry* entry, int x, int y);
    // The source view's menu for the entry (the favourites menu in the favourites folder),
    // readied for it, and the entry remembered; the view keeps the menu. Null without an entry.
    ::win::HMENU PrepareContextMenu(CQB_VemoFileEntry* entry);
    // Nothing of the view may point at the entry any more (it is about to go).
    virtual void ForgetEntry(const CQB_VemoFileEntry* entry);

    CQB_VemoFileEntry* Folder() const { return folder_; }
    CQB_VemoFileEntry* MenuEntry() const { return menu_entry_; }
    int State() const { return state_; }

protected:
    // The window the view's client coordinates belong to.
    virtual ::win::HWND ViewWindow() const = 0;
    // The shown folder again after one of its files went or changed.
    virtual void ShowFolderAgain() { SetFolder(folder_); }
    // The entry leaves the library: its index row, the favourites and its folder let go of it,
    // and it is deleted when its folder owned it.
    void drop_entry(CQB_VemoFileEntry* entry);
    // Whether the shown folder still lists the entry (a modal step may have shown another).
    bool holds(const CQB_VemoFileEntry* entry) const;

    CQB_VemoBrowserGridSource& source_;
    Rules rules_;
    CQB_VemoFileEntry* folder_ = nullptr;
    CQB_VemoFileEntry* menu_entry_ = nullptr;
    int state_ = kStateIdle;
};

// The views of mat templates: a template of a bundle is locked, an index-marked file is kept.
class CQB_VemoControlMyCanvasThumbView : public CQB_VemoControlBrowserThumbView {
public:
    static constexpr const wchar_t* kGridClassName = L"WNDCLASS_CONTROLVEMOCANVASTHUMB";
    // The render buffer: the preview drawn at 100 x 100, painted at 0.8 onto its tile.
    static constexpr int kRenderSize = 100;
    static constexpr double kPictureScale = 0.8;
    static constexpr int kPictureInset = 12;
    // Moves are taken while a folder is shown: only the panel states would refuse them.
    static constexpr bool kLoadingIgnoresMoves = false;
    static constexpr bool kIdleAfterLayout = false;

    explicit CQB_VemoControlMyCanvasThumbView(CQB_VemoBrowserGridSource& source);
    bool EditTags(CQB_VemoFileEntry* entry) override;
    // The entry's preview, or its thumbnail where the pane lists patterns and pictures, which
    // have no preview of their own.
    void DrawCell(CQB_VemoFileEntry& entry, CQB_DrawContext& dc) const;
    void SetDrawsThumbnails(bool on) { draws_thumbnails_ = on; }
    bool DrawsThumbnails() const { return draws_thumbnails_; }
    // The line an empty folder of templates shows, so a new account is told how they come in;
    // 0 where the pane lists patterns and pictures.
    unsigned EmptyHint() const { return draws_thumbnails_ ? 0 : kEmptyTemplatesHint; }

private:
    static constexpr unsigned kEmptyTemplatesHint = 9893;
    bool draws_thumbnails_ = false;
};

// The views of patterns: only the pattern file's own fixed mark keeps it.
class CQB_VemoControlMyPatternsThumbView : public CQB_VemoControlBrowserThumbView {
public:
    static constexpr const wchar_t* kGridClassName = L"WNDCLASS_CONTROLVEMOPATTERNTHUMB";
    static constexpr int kRenderSize = 80;
    static constexpr double kPictureScale = 1.0;
    static constexpr int kPictureInset = 10;
    static constexpr bool kLoadingIgnoresMoves = true;
    static constexpr bool kIdleAfterLayout = true;
    static constexpr unsigned EmptyHint() { return 0; }

    explicit CQB_VemoControlMyPatternsThumbView(CQB_VemoBrowserGridSource& source);
    bool EditTags(CQB_VemoFileEntry* entry) override;
    static void DrawCell(CQB_VemoFileEntry& entry, CQB_DrawContext& dc);
};

// A browser grid over the library grid's geometry and entry strip: a press hands the entry under
// it (or none) to the pane's pick at once; moves pop the hovered thumbnail out; the right button
// opens the entry's menu. Its class has no double clicks, so a double click is two presses.
template <class View>
class CQB_VemoControlBrowserThumbnails : public tarnix::ui::BufferedControl<CQB_Control>,
                                         public View {
public:
    using UI = CQB_VemoControlMyLibraryThumbnailsUI;
    using Grid = CQB_VemoControlMyLibraryThumbnails;
    static constexpr const wchar_t* kClassName = View::kGridClassName;
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr ::win::COLORREF kClassBrush = 0x97D5B3;

    explicit CQB_VemoControlBrowserThumbnails(CQB_VemoBrowserGridSource& source);
    ~CQB_VemoControlBrowserThumbnails() override;

    bool OnAttached() override;
    // The tile icon, the render buffer, the spare context and a 600 x 600 front buffer, then the
    // layout: what attaching does without binding the window.
    void PrepareBuffers();
    bool SetFolder(CQB_VemoFileEntry* folder) override;
    bool Refresh() override;
    void ForgetEntry(const CQB_VemoFileEntry* entry) override;
    void GetContentSize(int* width, int* height) const override;
    // The control's client rectangle.
    virtual void GetViewRect(::win::RECT* out) const;

    // Zoom x 100 pixels a cell (the pane's slider position / 10); laid out again at the top.
    void SetZoom(double zoom);
    void Layout(bool reset_scroll, bool force_strip);
    void RenderEntryStrip(bool force);
    bool Paint();
    bool OnButtonDown(int x, int y, unsigned keys);
    bool OnRightButtonUp(int x, int y, unsigned keys);
    bool OnMouseMove(int x, int y, unsigned keys);
    void OnHoverTimer();
    // The pop-out of the entry at `index` with its top-left at the content point; erasing puts
    // the page's pixels back.
    void ShowPopOut(int index, ::win::POINT point, bool erase);
    // The entry under a client point (4 pixels inside its cell), or -1.
    int FindEntry(int x, int y, int* cell_x = nullptr, int* cell_y = nullptr) const;

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

    double Zoom() const { return zoom_; }
    const tarnix::ui::library::ThumbGridGeometry& Geometry() const { return geometry_; }
    int Hovered() const { return hovered_; }
    bool HoverTimerRunning() const { return hover_ticks_ > 0; }
    int StripBuilds() const { return strip_builds_; }
    int CellsRendered() const { return cells_rendered_; }
    CQB_DrawContext& FrontBuffer() { return front_; }
    CQB_DrawContext& EntryStrip() { return strip_; }
    CQB_DrawContext& Page() { return page_; }
    CQB_DrawContext& RenderBuffer() { return render_; }

protected:
    ::win::HWND ViewWindow() const override { return hwnd_; }
    int scroll() const { return this->source_.GetThumbPane().GetScrollPos(); }
    int partial_row_offset() const;
    void forget_hover();
    // Moves the cells the strip already holds for the new first index into place; answers
    // whether it could (the same strip size and some cells in common). `drawn` marks them.
    bool shift_strip(int first, int count, std::vector<bool>& drawn);
    void draw_cell(CQB_VemoFileEntry& entry, int k);

    tarnix::ui::library::ThumbGridGeometry geometry_;
    double zoom_ = 1.0;
    // Front buffer, entry strip, page, the spare context and the render buffer.
    CQB_DrawContext front_;
    CQB_DrawContext strip_;
    CQB_DrawContext page_;
    CQB_DrawContext spare_;
    CQB_DrawContext render_;
    CQB_IconRecord tile_{};
    int strip_first_ = 0;
    int strip_count_ = 0;
    int strip_columns_ = -1;
    int strip_rows_ = -1;
    int strip_builds_ = 0;
    // Thumbnails the entry drew into the render buffer (a scroll moves the others).
    int cells_rendered_ = 0;
    int hovered_ = -1;
    ::win::POINT pop_out_point_{};
    int hover_ticks_ = 0;
};

extern template class CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyCanvasThumbView>;
extern template class CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyPatternsThumbView>;

using CQB_VemoControlMyCanvasThumbnails =
    CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyCanvasThumbView>;
using CQB_VemoControlMyPatternsThumbnails =
    CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyPatternsThumbView>;

// The mat-template pane's grid (item 1211 of dialog 965).
class CQB_VemoControlMyCanvasThumbnails_MyCanvas : public CQB_VemoControlMyCanvasThumbnails {
public:
    using CQB_VemoControlMyCanvasThumbnails::CQB_VemoControlMyCanvasThumbnails;
};

// The My Patterns pane's grid (item 1211 of dialog 508) and the image pane's (dialog 513).
class CQB_VemoControlMyPatternsThumbnails_MyPatterns : public CQB_VemoControlMyPatternsThumbnails {
public:
    using CQB_VemoControlMyPatternsThumbnails::CQB_VemoControlMyPatternsThumbnails;
};

class CQB_VemoControlMyPatternsThumbnails_Image : public CQB_VemoControlMyPatternsThumbnails {
public:
    using CQB_VemoControlMyPatternsThumbnails::CQB_VemoControlMyPatternsThumbnails;
};

// A browser folder's list form: the library's list form with columns twice as wide; each row
// carries its entry.
template <class View>
class CQB_VemoControlBrowserThumbListView : public CQB_ControlListView, public View {
public:
    static constexpr int kImageSize = 32;
    // "Name", "Category", "Artist", "Type" and "Date": string ids and widths.
    static constexpr unsigned kColumnStrings[] = {659, 657, 656, 655, 654};
    static constexpr int kColumnWidths[] = {300, 200, 200, 100, 200};

    explicit CQB_VemoControlBrowserThumbListView(CQB_VemoBrowserGridSource& source)
        : View(source) {}
    bool OnAttached() override;
    // False without a folder (the list is emptied).
    bool SetFolder(CQB_VemoFileEntry* folder) override;
    bool Refresh() override { return true; }
    // The row's entry menu at the cursor; nothing without a row.
    void ShowRowMenu(int row);

protected:
    ::win::HWND ViewWindow() const override { return GetHwnd(); }
};

extern template class CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyCanvasThumbView>;
extern template class CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyPatternsThumbView>;

class CQB_VemoControlMyCanvasThumbListView
    : public CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyCanvasThumbView> {
public:
    using CQB_VemoControlBrowserThumbListView::CQB_VemoControlBrowserThumbListView;
};

class CQB_VemoControlMyPatternsThumbListView
    : public CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyPatternsThumbView> {
public:
    using CQB_VemoControlBrowserThumbListView::CQB_VemoControlBrowserThumbListView;
};
