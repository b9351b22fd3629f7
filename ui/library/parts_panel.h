// The parts panel's window-free layout: a design's parts grouped into titled pages, each page a
// title band over rows of part cells, and the hit test of a point on it.
#pragma once

#include <string>
#include <vector>

struct CQB_VemoDigiContents;

namespace tarnix::ui::library {

// Parts [first, first + count) of a design, printed on the page of this title.
struct PartsPanelPage {
    std::wstring title;
    int first = 0;
    int count = 0;
};

// Neighbouring parts of one page title share their page; a part without one lies on a page
// titled `design_title`.
std::vector<PartsPanelPage> parts_panel_pages(const CQB_VemoDigiContents& contents,
                                              const std::wstring& design_title);

// Coordinates are pixels from the panel's top-left corner.
class PartsPanelLayout {
public:
    static constexpr int kTitleBand = 16;

    // Rows of `columns` cells (0: each page one row of all its parts), at most `max_rows` a page.
    void Layout(std::vector<PartsPanelPage> pages, int columns, int max_rows, int cell);
    void Clear() { *this = PartsPanelLayout(); }

    const std::vector<PartsPanelPage>& Pages() const { return pages_; }
    int Height() const { return height_; }
    int Cell() const { return cell_; }
    // Cells of a row of `page`, and the rows it shows.
    int ColumnsOf(int page) const;
    int RowsOf(int page) const;
    // The top of page `page`'s title band.
    int PageTop(int page) const;
    // The cell of part `part` (an index over all pages); false when the panel does not show it.
    bool PartCell(int part, int* left, int* top) const;
    // The part shown under (x, y), or -1; its cell's left and top go to left and top.
    int FindPart(int x, int y, int* left = nullptr, int* top = nullptr) const;
    int PartCount() const;

private:
    std::vector<PartsPanelPage> pages_;
    std::vector<int> tops_;
    int columns_ = 0;
    int max_rows_ = 0;
    int cell_ = 0;
    int height_ = 0;
};

}  // namespace tarnix::ui::library
