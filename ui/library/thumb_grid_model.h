// The thumbnail grid's window-free rules: cell geometry and hit tests, and the press, release,
// modifier and rubber-band selection built on the source view's entry selection.
#pragma once

#include <functional>

class CQB_VemoFileEntry;
class CQB_VemoFileEntrySelection;

namespace tarnix::ui::library {

// Cells of zoom x 100 pixels; a folder shorter than a row is one row of its entries.
class ThumbGridGeometry {
public:
    static constexpr double kBaseCell = 100.0;
    static constexpr int kMargin = 4;
    // Hit-test modes: whole cells count (no margin); the point is first clamped into the grid.
    static constexpr int kWholeCells = 1;
    static constexpr int kClamp = 2;

    void Layout(int view_width, int view_height, int count, double zoom);

    double CellSize() const { return zoom_ * kBaseCell; }
    int CellPixels() const { return static_cast<int>(CellSize()); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int VisibleRows() const { return visible_rows_; }
    // Whole columns of the view x cell, before a short folder narrows the columns.
    int GridWidth() const { return grid_width_; }
    int VisibleHeight() const { return visible_rows_ * CellPixels(); }
    int ContentHeight() const { return rows_ * CellPixels(); }
    // Upper end of the scroll range: negative when there is nothing to scroll.
    int ScrollMax() const { return ContentHeight() - view_height_; }
    int FirstIndex(int scroll) const;
    // Cell `index` in content coordinates: left, top, right, bottom.
    void CellRect(int index, int out[4]) const;
    // The index under a client point at scroll position `scroll`, or -1; the cell's content
    // left and top go to cell_x, cell_y. Past the folder's end the index is still answered.
    int FindEntry(int x, int y, int scroll, int mode, int* cell_x = nullptr,
                  int* cell_y = nullptr) const;

private:
    double zoom_ = 1.0;
    int view_height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int visible_rows_ = 0;
    int grid_width_ = 0;
};

// Mouse input of the grid on the view's selection; the control captures the mouse and draws.
class ThumbGridInput {
public:
    enum Mode { kNone = 0, kPressed = 1, kModifierClick = 2, kDragging = 3, kBand = 4 };
    // A move further than this from the press (in x or y) is no longer a click.
    static constexpr int kDragDistance = 20;
    using EntryAt = std::function<CQB_VemoFileEntry*(int index)>;

    ThumbGridInput(CQB_VemoFileEntrySelection& selection, EntryAt entry_at);

    // A left press on `index` (-1: empty space) at client (x, y); `idle` allows a rubber band.
    void Press(int index, int x, int y, bool shift, bool ctrl, bool idle);
    // True when the move counts as hover; a plain press moved too far becomes a drag.
    bool Move(int x, int y);
    // The release over `index`: the index to activate, or -1.
    int Release(int index);
    // Selects the whole cells under the band from the press point to (x, y).
    void UpdateBand(const ThumbGridGeometry& geometry, int scroll, int x, int y);
    // Inserts `index` and every index from the anchor to it (stopping at a missing entry).
    void ExtendTo(int index);

    int MouseMode() const { return mode_; }
    int Pressed() const { return pressed_; }
    int PressX() const { return press_x_; }
    int PressY() const { return press_y_; }
    void Reset() { mode_ = kNone; pressed_ = -1; }

private:
    CQB_VemoFileEntrySelection& selection_;
    EntryAt entry_at_;
    int mode_ = kNone;
    int pressed_ = -1;
    int press_x_ = 0;
    int press_y_ = 0;
};

}  // namespace tarnix::ui::library
