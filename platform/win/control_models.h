// Window-free state of the drop-down list and the progress bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::platform {

// The items and the chosen one of a drop-down list; -1 is no choice.
class DropListModel {
public:
    struct Item {
        std::wstring text;
        std::intptr_t data = 0;
    };

    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<Item>& items() const { return items_; }
    // Index of the new item; position -1 appends. -1 when the position is out of range.
    int insert(int position, const std::wstring& text);
    bool erase(int index);
    void clear();
    bool set_data(int index, std::intptr_t data);
    std::intptr_t data(int index) const;
    const std::wstring* text(int index) const;
    // The first item from start + 1 on (wrapping) equal to text without regard to case; -1.
    int find_exact(int start, const std::wstring& text) const;
    // The first item after the selection whose text starts with c (without regard to case).
    int find_by_initial(wchar_t c) const;

    int selection() const { return selection_; }
    // Out-of-range indices clear the choice; answers whether the index was valid (or -1).
    bool select(int index);
    // Moves the choice by delta, stopping at the ends; answers whether it changed.
    bool step(int delta);

private:
    std::vector<Item> items_;
    int selection_ = -1;
};

// A bar between a low and a high end, or a marquee block that travels while animated.
class ProgressModel {
public:
    int low() const { return low_; }
    int high() const { return high_; }
    int position() const { return position_; }
    // Both ends as given; a high end not above the low one shows an empty bar.
    void set_range(int low, int high);
    // Clamped into the range; answers the previous position.
    int set_position(int position);
    int step_by(int delta) { return set_position(position_ + delta); }
    int step() const { return step_; }
    void set_step(int step) { step_ = step; }
    // The filled part of a bar of the given width, in pixels.
    int filled_width(int width) const;

    // Marquee: the block's left edge moves a few pixels each tick and wraps past the width.
    int marquee_offset() const { return marquee_offset_; }
    void tick_marquee(int width, int block);

private:
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int step_ = 10;
    int marquee_offset_ = 0;
};

}  // namespace tarnix::platform
