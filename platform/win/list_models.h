// Window-free state of the list view (rows, cells, selection, check states, top row) and the
// tree view (items, expansion, caret, sorting).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarnix::platform {

class ListViewModel {
public:
    static constexpr int kMaxColumns = 64;

    struct Column {
        std::wstring text;
        int width = 0;
        int format = 0;
    };
    struct Row {
        std::vector<std::wstring> cells;  // cell 0 is the item's own text
        int image = -1;
        std::intptr_t param = 0;
        unsigned state = 0;  // LVIS_* bits, state image index in bits 12..15
    };

    // ---- Columns
    int column_count() const { return static_cast<int>(columns_.size()); }
    const Column* column(int index) const;
    // Inserts before index (beyond the end appends); -1 when the table is full.
    int insert_column(int index, Column column);
    bool set_column_width(int index, int width);

    // ---- Rows
    int count() const { return static_cast<int>(rows_.size()); }
    const Row* row(int index) const;
    Row* row(int index);
    // Inserts before index (beyond the end appends); answers the new index.
    int insert(int index, Row row);
    bool erase(int index);
    void clear();
    const std::wstring* cell(int index, int sub) const;
    bool set_cell(int index, int sub, const std::wstring& text);

    // ---- Owner data: `count` rows that keep only their state; their texts come from `source`
    // (row, column) when painted or read, so a long list is filled without a row's insertion
    // each. An empty source ends the mode; either way the old rows go.
    using TextSource = std::function<std::wstring(int row, int column)>;
    void set_owner_data(int count, TextSource source);
    bool is_owner_data() const { return static_cast<bool>(source_); }

    // ---- Selection: the bits of LVIS_SELECTED and the focused row, and an anchor for Shift.
    bool is_selected(int index) const;
    int first_selected() const;
    std::vector<int> selected() const;
    // Sets the row's state bits under mask; answers the rows whose selection changed.
    std::vector<int> set_state(int index, unsigned state, unsigned mask);
    // A click: plain selects only that row, Ctrl toggles it, Shift selects from the anchor.
    // With single selection Ctrl and Shift act as a plain click. Answers the changed rows.
    std::vector<int> click(int index, bool ctrl, bool shift, bool single);
    int focused() const { return focused_; }
    int anchor() const { return anchor_; }

    // ---- Check boxes: state image 1 not ticked, 2 ticked.
    static unsigned state_image(unsigned state) { return (state >> 12) & 0xF; }
    bool toggle_check(int index);

    // ---- Scrolling by whole rows.
    int top() const { return top_; }
    // Clamps to the rows that can be scrolled to with `visible` rows shown.
    int set_top(int top, int visible);
    // Moves the top row the least so that index shows fully; answers the new top.
    int ensure_visible(int index, int visible);

private:
    void fix_after_erase(int index);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    TextSource source_;
    mutable std::wstring source_text_;
    int focused_ = -1;
    int anchor_ = -1;
    int top_ = 0;
};

class TreeModel {
public:
    using Id = std::uint64_t;  // 0 is none; ids are never reused
    static constexpr std::size_t kMaxItems = 1 << 20;
    static constexpr int kMaxDepth = 256;

    struct Item {
        Id parent = 0;
        std::vector<Id> children;
        std::wstring text;
        int image = 0;
        int selected_image = 0;
        int children_flag = 0;  // cChildren: 1 shows a button before the children are added
        std::intptr_t param = 0;
        bool expanded = false;
    };

    // Inserts under parent (0 for the root level) after the sibling `after`; kFirst, kLast and
    // kSort place it first, last or by text. Answers the new id, 0 when refused.
    static constexpr Id kFirst = ~Id(0) - 1;
    static constexpr Id kLast = ~Id(0) - 2;
    static constexpr Id kSort = ~Id(0) - 3;
    Id insert(Id parent, Id after, Item item);
    // Removes the item and everything below it; answers the ids removed.
    std::vector<Id> erase(Id id);
    void clear();
    Item* item(Id id);
    const Item* item(Id id) const;
    std::size_t size() const { return items_.size(); }
    const std::vector<Id>& roots() const { return roots_; }
    const std::vector<Id>& children_of(Id parent) const;

    Id first_child(Id parent) const;
    Id next_sibling(Id id) const;
    Id previous_sibling(Id id) const;
    Id parent(Id id) const;
    bool has_button(Id id) const;

    // Rows shown: the roots and the children of expanded items, depth first.
    struct Row {
        Id id;
        int depth;
    };
    std::vector<Row> visible_rows() const;
    int row_of(Id id) const;

    // Sorts the children of parent (0: the roots) with a compare of two items' params;
    // a stable sort, so equal items keep their order.
    bool sort_children(Id parent, const std::function<int(std::intptr_t, std::intptr_t)>& compare);

    Id caret = 0;
    Id drop_highlight = 0;

private:
    std::vector<Id>& siblings(Id parent);
    std::map<Id, Item> items_;
    std::vector<Id> roots_;
    Id next_id_ = 1;
};

}  // namespace tarnix::platform
