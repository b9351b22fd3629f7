// The window-free rules of the design library window: folder labels, which view takes a finished
// download, and the thumbnail grid's cell geometry.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoFileEntry;

namespace tarnix::ui::library {

// Everything below a disk folder, files and folders at any depth; links are not followed.
// What a folder's delete asks about a second time.
int count_folder_contents(const CQB_FilePath& folder, int depth = 0);

// Labels are formatted into a fixed buffer: longer ones are cut, the count with them.
inline constexpr std::size_t kMaxFolderLabel = 63;

// "name (files)" when the folder holds files of its own, else "name".
std::wstring folder_label(const CQB_VemoFileEntry& folder);
// The same from the folder's name, never cut (a label set again after a change).
std::wstring full_folder_label(const CQB_VemoFileEntry& folder);

// The tab index of the view a finished download goes to: 0 designs ("vemo", "vemo2"), 2 projects
// ("plyx3" to "plyx6"), -1 for any other extension. Case is ignored.
int download_view_index(const std::wstring& path);

// The thumbnail grid: square cells of zoom x 100 pixels in rows across the view.
class ThumbnailGridLayout {
public:
    static constexpr double kBaseCell = 100.0;
    // A point this close to a cell's edge belongs to no cell.
    static constexpr int kCellInset = 4;

    void Layout(int view_width, int count, double zoom);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Cell() const { return static_cast<int>(cell_); }
    int ContentHeight() const { return rows_ * Cell(); }
    // Cell `index` in content coordinates: left, top, right, bottom.
    void CellRect(int index, int out[4]) const;
    // The entry under a content point, or -1 (outside the grid, in a cell's margin, past the end).
    int IndexAt(int x, int y) const;

private:
    double cell_ = kBaseCell;
    int columns_ = 1;
    int rows_ = 0;
    int count_ = 0;
};

}  // namespace tarnix::ui::library
