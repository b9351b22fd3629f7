// The thumbnail grid's geometry, hit tests and selection input.
#include "ui/library/thumb_grid_model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "library/entries/file_entry.h"

namespace tarnix::ui::library {

void ThumbGridGeometry::Layout(int view_width, int view_height, int count, double zoom) {
    zoom_ = zoom > 0.0 ? zoom : 1.0;
    view_height_ = view_height;
    const double cell = CellSize();
    columns_ = std::max(0, static_cast<int>(view_width / cell));
    grid_width_ = static_cast<int>(columns_ * cell);
    // One or two rows more than fit are composed, for the partial rows.
    visible_rows_ = std::max(0, static_cast<int>((view_height + cell - 1.0) / cell + 1.5));
    count = std::max(0, count);
    if (columns_ == 0 || columns_ >= count) {
        columns_ = count;
    }
    rows_ = columns_ > 0 ? (count + columns_ - 1) / columns_ : 0;
}

int ThumbGridGeometry::FirstIndex(int scroll) const {
    const int cell = CellPixels();
    return cell > 0 ? std::max(0, scroll) / cell * columns_ : 0;
}

void ThumbGridGeometry::CellRect(int index, int out[4]) const {
    const int cell = CellPixels();
    const int columns = std::max(1, columns_);
    out[0] = index % columns * cell;
    out[1] = index / columns * cell;
    out[2] = out[0] + cell;
    out[3] = out[1] + cell;
}

int ThumbGridGeometry::FindEntry(int x, int y, int scroll, int mode, int* cell_x,
                                 int* cell_y) const {
    if ((mode & (kWholeCells | kClamp)) != 0) {
        x = std::max(6, std::min(x, grid_width_ - 6));
        y = std::max(6, std::min(y, VisibleHeight() - 6));
    }
    const int s = std::max(0, scroll);
    const double cell = CellSize();
    if (x < kMargin || y < kMargin || x > grid_width_ || cell <= 0.0) {
        return -1;
    }
    const int column = static_cast<int>(x / cell);
    const int row = static_cast<int>((y + s) / cell);
    const int left = static_cast<int>(column * cell);
    const int top = static_cast<int>(row * cell);
    const int size = static_cast<int>(cell);
    if ((mode & kWholeCells) == 0 &&
        (x < left + kMargin || x > left + size - kMargin || y + s < top + kMargin ||
         y + s > top + size - kMargin)) {
        return -1;
    }
    if (cell_x != nullptr) {
        *cell_x = left;
    }
    if (cell_y != nullptr) {
        *cell_y = top;
    }
    return column + columns_ * row;
}

ThumbGridInput::ThumbGridInput(CQB_VemoFileEntrySelection& selection, EntryAt entry_at)
    : selection_(selection), entry_at_(std::move(entry_at)) {}

void ThumbGridInput::ExtendTo(int index) {
    if (selection_.entries.empty()) {
        selection_.InsertEntry(index, entry_at_(index));
        return;
    }
    const int anchor = selection_.current;
    for (int i = std::min(index, anchor); i <= std::max(index, anchor); ++i) {
        CQB_VemoFileEntry* entry = entry_at_(i);
        if (entry == nullptr) {
            break;
        }
        selection_.InsertEntry(i, entry);
    }
}

void ThumbGridInput::Press(int index, int x, int y, bool shift, bool ctrl, bool idle) {
    pressed_ = index;
    press_x_ = x;
    press_y_ = y;
    CQB_VemoFileEntry* entry = entry_at_(index);
    if (entry == nullptr) {
        selection_.Clear();
        mode_ = idle ? kBand : kNone;
        return;
    }
    if (shift) {
        ExtendTo(index);
        mode_ = kModifierClick;
        return;
    }
    if (ctrl) {
        if (selection_.FindEntry(index) != nullptr) {
            selection_.Remove(index);
        } else {
            selection_.InsertEntry(index, entry);
        }
        mode_ = kModifierClick;
        return;
    }
    // A selected entry keeps the whole selection, so that it can be dragged.
    if (selection_.FindEntry(index) == nullptr) {
        selection_.Clear();
        selection_.InsertEntry(index, entry);
    }
    mode_ = kPressed;
}

bool ThumbGridInput::Move(int x, int y) {
    if (mode_ == kPressed &&
        (std::abs(x - press_x_) > kDragDistance || std::abs(y - press_y_) > kDragDistance)) {
        mode_ = kDragging;
    }
    return mode_ == kNone || mode_ == kModifierClick || mode_ == kPressed;
}

int ThumbGridInput::Release(int index) {
    switch (mode_) {
        case kDragging:
            selection_.Clear();
            Reset();
            return -1;
        case kBand:
        case kModifierClick:
            mode_ = kNone;
            return -1;
        default:
            break;
    }
    selection_.Clear();
    mode_ = kNone;
    const int pressed = std::exchange(pressed_, -1);
    return index == pressed && entry_at_(pressed) != nullptr ? pressed : -1;
}

void ThumbGridInput::UpdateBand(const ThumbGridGeometry& geometry, int scroll, int x, int y) {
    const int left = std::min(x, press_x_);
    const int right = std::max(x, press_x_);
    const int top = std::min(y, press_y_);
    const int bottom = std::max(y, press_y_);
    selection_.Clear();
    const int mode = ThumbGridGeometry::kWholeCells | ThumbGridGeometry::kClamp;
    const int top_left = geometry.FindEntry(left, top, scroll, mode);
    const int top_right = geometry.FindEntry(right, top, scroll, mode);
    const int bottom_left = geometry.FindEntry(left, bottom, scroll, mode);
    const int columns = geometry.Columns();
    if (top_left < 0 || top_right < top_left || bottom_left < top_left || columns <= 0) {
        return;
    }
    const int rows = (bottom_left - top_left) / columns;
    int start = top_left;
    for (int row = 0; row <= rows; ++row, start += columns) {
        for (int i = start; i <= start + (top_right - top_left); ++i) {
            CQB_VemoFileEntry* entry = entry_at_(i);
            if (entry == nullptr) {
                break;
            }
            selection_.InsertEntry(i, entry);
        }
    }
}

}  // namespace tarnix::ui::library
