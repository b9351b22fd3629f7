// Window-free state of the drop-down list and the progress bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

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

namespace tarnix::platform {

// A scroll bar's range, page and position, and the geometry of its arrows, track and thumb.
class ScrollModel {
public:
    enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

    int min() const { return min_; }
    int max() const { return max_; }
    unsigned page() const { return page_; }
    int position() const { return position_; }
    int track_position() const { return track_; }
    // The highest position the thumb can reach: max - page + 1 for a paged bar.
    int max_position() const;
    // Applies the masked fields (SIF_RANGE, SIF_PAGE, SIF_POS), clamping as the system does.
    void set(unsigned mask, int min, int max, unsigned page, int position);
    // Clamped; answers the previous position.
    int set_position(int position);
    void set_track_position(int position) { track_ = position; }

    // Geometry along the bar: its length and the arrow size (the bar's thickness).
    struct Layout {
        int arrow = 0;
        int thumb_start = 0;
        int thumb_end = 0;
        int track_start = 0;
        int track_end = 0;
    };
    Layout layout(int length, int arrow) const;
    Part part_at(int offset, int length, int arrow) const;
    // The position that puts the thumb's start at thumb_start (drag).
    int position_for_thumb(int thumb_start, int length, int arrow) const;

private:
    int min_ = 0;
    int max_ = 100;
    unsigned page_ = 0;
    int position_ = 0;
    int track_ = 0;
};

// A slider's range, position, steps and the place of its thumb.
class TrackbarModel {
public:
    static constexpr int kThumbLength = 10;
    static constexpr int kMargin = 8;

    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    int page() const { return page_; }
    int line() const { return line_; }
    int tic_frequency() const { return tic_; }
    void set_range(int min, int max);
    // Clamped into the range; answers whether it changed.
    bool set_position(int position);
    void set_page(int page) { page_ = page; }
    void set_line(int line) { line_ = line; }
    void set_tic_frequency(int tic) { tic_ = tic < 1 ? 1 : tic; }
    // Centre of the thumb along a channel of the given length, and the position at an offset.
    int thumb_center(int length) const;
    int position_at(int offset, int length) const;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int page_ = 20;
    int line_ = 1;
    int tic_ = 1;
};

// The tabs of a tab control: captions, item data, the chosen tab and their rectangles.
class TabModel {
public:
    static constexpr int kTabHeight = 20;
    static constexpr int kPadding = 12;

    struct Tab {
        std::wstring text;
        std::intptr_t param = 0;
        int width = 0;  // measured caption width plus padding
    };

    int count() const { return static_cast<int>(tabs_.size()); }
    const Tab* tab(int index) const;
    // The new tab's index, or -1 for a position out of range; the choice stays on its tab.
    int insert(int position, Tab tab);
    bool erase(int index);
    void clear();
    bool set(int index, Tab tab);
    int selection() const { return selection_; }
    // -1 clears the choice; answers the previous choice, or -1 for an index out of range.
    int select(int index);
    // Rectangles in the control's client area; tabs run left to right from x 2.
    ::win::RECT item_rect(int index) const;
    int hit(::win::POINT point) const;
    // The page area below the tabs for a control of the given size.
    ::win::RECT page_rect(int width, int height) const;

private:
    std::vector<Tab> tabs_;
    int selection_ = -1;
};

// The items of one menu: what the menu API reads and writes, and the rules of keyboard
// navigation inside an open popup.
class MenuModel {
public:
    struct Item {
        unsigned id = 0;
        unsigned type = 0;   // MFT_* bits
        unsigned state = 0;  // MFS_* bits
        std::wstring text;
        std::uint64_t submenu = 0;  // menu handle value
        std::uintptr_t data = 0;
    };

    int count() const { return static_cast<int>(items_.size()); }
    Item* item(int index);
    const Item* item(int index) const;
    // Inserts before position (count or beyond appends); answers the new item's index.
    int insert(int position, Item item);
    bool erase(int index);
    void clear() { items_.clear(); }
    // The first item with that command id (not looking into sub-menus), -1 when none.
    int find_command(unsigned id) const;

    bool is_separator(int index) const;
    bool is_selectable(int index) const;
    // The next item from index in direction (+1 or -1) that is not a separator, wrapping; -1.
    int next_selectable(int index, int direction) const;
    // The item whose mnemonic (the character after a single '&') is c, without regard to case.
    int find_mnemonic(wchar_t c) const;

    // "Copy\tCtrl+C" splits at the first tab into the label and the shortcut text.
    static void split_text(const std::wstring& text, std::wstring* label, std::wstring* shortcut);

    std::uintptr_t menu_data = 0;

private:
    std::vector<Item> items_;
};

}  // namespace tarnix::platform
