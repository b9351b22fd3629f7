// The parts panel's pages, rows and hit test.
#include "ui/library/parts_panel.h"

#include <algorithm>
#include <utility>

#include "formats/design/design_file.h"

namespace tarnix::ui::library {

std::vector<PartsPanelPage> parts_panel_pages(const CQB_VemoDigiContents& contents,
                                              const std::wstring& design_title) {
    std::vector<PartsPanelPage> pages;
    std::wstring last;
    for (std::size_t i = 0; i < contents.parts.size(); ++i) {
        std::wstring page = contents.parts[i].page.ToStdWString();
        if (!pages.empty() && last == page) {
            ++pages.back().count;
            continue;
        }
        pages.push_back(PartsPanelPage{page.empty() ? design_title : page, static_cast<int>(i), 1});
        last = std::move(page);
    }
    return pages;
}

void PartsPanelLayout::Layout(std::vector<PartsPanelPage> pages, int columns, int max_rows,
                              int cell) {
    pages_ = std::move(pages);
    columns_ = std::max(0, columns);
    max_rows_ = std::max(0, max_rows);
    cell_ = std::max(0, cell);
    tops_.clear();
    height_ = 0;
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        tops_.push_back(height_);
        height_ += kTitleBand + RowsOf(static_cast<int>(page)) * cell_;
    }
}

int PartsPanelLayout::ColumnsOf(int page) const {
    const int count = pages_[static_cast<std::size_t>(page)].count;
    return columns_ == 0 || columns_ >= count ? count : columns_;
}

int PartsPanelLayout::RowsOf(int page) const {
    const int columns = ColumnsOf(page);
    const int count = pages_[static_cast<std::size_t>(page)].count;
    return columns > 0 ? std::min(max_rows_, (count + columns - 1) / columns) : 0;
}

int PartsPanelLayout::PageTop(int page) const {
    return tops_[static_cast<std::size_t>(page)];
}

int PartsPanelLayout::PartCount() const {
    return pages_.empty() ? 0 : pages_.back().first + pages_.back().count;
}

bool PartsPanelLayout::PartCell(int part, int* left, int* top) const {
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        const PartsPanelPage& p = pages_[page];
        if (part < p.first || part >= p.first + p.count) {
            continue;
        }
        const int columns = ColumnsOf(static_cast<int>(page));
        const int k = part - p.first;
        if (columns <= 0 || k / columns >= RowsOf(static_cast<int>(page))) {
            return false;
        }
        *left = k % columns * cell_;
        *top = tops_[page] + kTitleBand + k / columns * cell_;
        return true;
    }
    return false;
}

int PartsPanelLayout::FindPart(int x, int y, int* left, int* top) const {
    if (cell_ <= 0 || x < 0 || y < 0) {
        return -1;
    }
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        const int start = tops_[page] + kTitleBand;
        const int rows = RowsOf(static_cast<int>(page));
        if (y < tops_[page] || y >= start + rows * cell_) {
            continue;
        }
        if (y < start) {
            return -1;
        }
        const int columns = ColumnsOf(static_cast<int>(page));
        const int column = x / cell_;
        const int row = (y - start) / cell_;
        const int k = column + columns * row;
        if (column >= columns || k >= pages_[page].count) {
            return -1;
        }
        if (left != nullptr) {
            *left = column * cell_;
        }
        if (top != nullptr) {
            *top = start + row * cell_;
        }
        return pages_[page].first + k;
    }
    return -1;
}

}  // namespace tarnix::ui::library
