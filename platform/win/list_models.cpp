// The list view's and tree view's state as plain code.
#include "platform/win/list_models.h"

#include <algorithm>
#include <cwctype>

namespace tarnix::platform {

namespace {

constexpr unsigned kSelected = 0x2;  // LVIS_SELECTED
constexpr unsigned kFocused = 0x1;   // LVIS_FOCUSED

}  // namespace

const ListViewModel::Column* ListViewModel::column(int index) const {
    return index >= 0 && index < column_count() ? &columns_[index] : nullptr;
}

int ListViewModel::insert_column(int index, Column column) {
    if (column_count() >= kMaxColumns || index < 0) {
        return -1;
    }
    index = std::min(index, column_count());
    column.width = std::max(0, column.width);
    columns_.insert(columns_.begin() + index, std::move(column));
    return index;
}

bool ListViewModel::set_column_width(int index, int width) {
    if (index < 0 || index >= column_count()) {
        return false;
    }
    columns_[index].width = std::max(0, width);
    return true;
}

const ListViewModel::Row* ListViewModel::row(int index) const {
    return index >= 0 && index < count() ? &rows_[index] : nullptr;
}

ListViewModel::Row* ListViewModel::row(int index) {
    return index >= 0 && index < count() ? &rows_[index] : nullptr;
}

int ListViewModel::insert(int index, Row row) {
    index = std::clamp(index, 0, count());
    if (row.cells.empty()) {
        row.cells.emplace_back();
    }
    rows_.insert(rows_.begin() + index, std::move(row));
    if (focused_ >= index) {
        ++focused_;
    }
    if (anchor_ >= index) {
        ++anchor_;
    }
    return index;
}

void ListViewModel::fix_after_erase(int index) {
    auto fix = [index](int& v) {
        if (v == index) {
            v = -1;
        } else if (v > index) {
            --v;
        }
    };
    fix(focused_);
    fix(anchor_);
    top_ = std::clamp(top_, 0, std::max(0, count() - 1));
}

bool ListViewModel::erase(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    rows_.erase(rows_.begin() + index);
    fix_after_erase(index);
    return true;
}

void ListViewModel::clear() {
    rows_.clear();
    source_ = nullptr;
    focused_ = anchor_ = -1;
    top_ = 0;
}

void ListViewModel::set_owner_data(int count, TextSource source) {
    clear();
    if (!source) {
        return;
    }
    source_ = std::move(source);
    rows_.resize(static_cast<std::size_t>(std::max(0, count)));
}

const std::wstring* ListViewModel::cell(int index, int sub) const {
    const Row* r = row(index);
    if (r != nullptr && source_ && sub >= 0 && sub < kMaxColumns) {
        // Valid until the next call: the painter and the text getter copy it at once.
        source_text_ = source_(index, sub);
        return &source_text_;
    }
    if (!r || sub < 0 || sub >= static_cast<int>(r->cells.size())) {
        return nullptr;
    }
    return &r->cells[sub];
}

bool ListViewModel::set_cell(int index, int sub, const std::wstring& text) {
    Row* r = row(index);
    if (!r || sub < 0 || sub >= kMaxColumns) {
        return false;
    }
    if (static_cast<int>(r->cells.size()) <= sub) {
        r->cells.resize(sub + 1);
    }
    r->cells[sub] = text;
    return true;
}

bool ListViewModel::is_selected(int index) const {
    const Row* r = row(index);
    return r && (r->state & kSelected);
}

int ListViewModel::first_selected() const {
    for (int i = 0; i < count(); ++i) {
        if (rows_[i].state & kSelected) {
            return i;
        }
    }
    return -1;
}

std::vector<int> ListViewModel::selected() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i) {
        if (rows_[i].state & kSelected) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<int> ListViewModel::set_state(int index, unsigned state, unsigned mask) {
    std::vector<int> changed;
    auto apply = [&](int i) {
        Row& r = rows_[i];
        unsigned next = (r.state & ~mask) | (state & mask);
        if (next != r.state) {
            r.state = next;
            changed.push_back(i);
        }
    };
    // -1 applies to every row, as LVM_SETITEMSTATE does.
    if (index == -1) {
        for (int i = 0; i < count(); ++i) {
            apply(i);
        }
    } else if (row(index)) {
        apply(index);
    }
    if ((mask & kFocused) && (state & kFocused) && index >= 0) {
        // Only one row holds the focus.
        for (int i = 0; i < count(); ++i) {
            if (i != index && (rows_[i].state & kFocused)) {
                rows_[i].state &= ~kFocused;
                changed.push_back(i);
            }
        }
        focused_ = index;
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

std::vector<int> ListViewModel::click(int index, bool ctrl, bool shift, bool single) {
    std::vector<int> changed;
    if (!row(index)) {
        return changed;
    }
    if (single) {
        ctrl = shift = false;
    }
    std::vector<bool> want(rows_.size(), false);
    if (ctrl) {
        for (int i = 0; i < count(); ++i) {
            want[i] = (rows_[i].state & kSelected) != 0;
        }
        want[index] = !want[index];
        anchor_ = index;
    } else if (shift && anchor_ >= 0) {
        int lo = std::min(anchor_, index);
        int hi = std::max(anchor_, index);
        for (int i = lo; i <= hi; ++i) {
            want[i] = true;
        }
    } else {
        want[index] = true;
        anchor_ = index;
    }
    for (int i = 0; i < count(); ++i) {
        bool now = (rows_[i].state & kSelected) != 0;
        if (now != want[i]) {
            rows_[i].state ^= kSelected;
            changed.push_back(i);
        }
    }
    for (int i : set_state(index, kFocused, kFocused)) {
        changed.push_back(i);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

bool ListViewModel::toggle_check(int index) {
    Row* r = row(index);
    if (!r) {
        return false;
    }
    unsigned image = state_image(r->state) == 2 ? 1 : 2;
    r->state = (r->state & ~0xF000u) | (image << 12);
    return true;
}

int ListViewModel::set_top(int top, int visible) {
    int last = std::max(0, count() - std::max(1, visible));
    top_ = std::clamp(top, 0, last);
    return top_;
}

int ListViewModel::ensure_visible(int index, int visible) {
    if (!row(index)) {
        return top_;
    }
    visible = std::max(1, visible);
    if (index < top_) {
        top_ = index;
    } else if (index >= top_ + visible) {
        top_ = index - visible + 1;
    }
    return top_;
}

// ---- TreeModel ----

std::vector<TreeModel::Id>& TreeModel::siblings(Id parent) {
    if (parent == 0) {
        return roots_;
    }
    return items_.at(parent).children;
}

const std::vector<TreeModel::Id>& TreeModel::children_of(Id parent) const {
    static const std::vector<Id> none;
    if (parent == 0) {
        return roots_;
    }
    auto it = items_.find(parent);
    return it == items_.end() ? none : it->second.children;
}

TreeModel::Id TreeModel::insert(Id parent, Id after, Item item) {
    if (items_.size() >= kMaxItems || (parent != 0 && !items_.count(parent))) {
        return 0;
    }
    std::vector<Id>& list = siblings(parent);
    std::size_t at = list.size();
    if (after == kFirst) {
        at = 0;
    } else if (after == kSort) {
        at = 0;
        while (at < list.size()) {
            const std::wstring& other = items_.at(list[at]).text;
            bool before = std::lexicographical_compare(
                item.text.begin(), item.text.end(), other.begin(), other.end(),
                [](wchar_t a, wchar_t b) { return std::towlower(a) < std::towlower(b); });
            if (before) {
                break;
            }
            ++at;
        }
    } else if (after != kLast) {
        auto it = std::find(list.begin(), list.end(), after);
        at = it == list.end() ? list.size() : static_cast<std::size_t>(it - list.begin()) + 1;
    }
    Id id = next_id_++;
    item.parent = parent;
    item.children.clear();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), id);
    items_.emplace(id, std::move(item));
    return id;
}

std::vector<TreeModel::Id> TreeModel::erase(Id id) {
    std::vector<Id> removed;
    auto it = items_.find(id);
    if (it == items_.end()) {
        return removed;
    }
    std::vector<Id>& list = siblings(it->second.parent);
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    // Gathers the subtree without recursion, so deep trees cannot exhaust the stack.
    std::vector<Id> pending{id};
    while (!pending.empty()) {
        Id next = pending.back();
        pending.pop_back();
        auto found = items_.find(next);
        if (found == items_.end()) {
            continue;
        }
        for (Id c : found->second.children) {
            pending.push_back(c);
        }
        removed.push_back(next);
        items_.erase(found);
    }
    for (Id r : removed) {
        if (caret == r) {
            caret = 0;
        }
        if (drop_highlight == r) {
            drop_highlight = 0;
        }
    }
    return removed;
}

void TreeModel::clear() {
    items_.clear();
    roots_.clear();
    caret = drop_highlight = 0;
}

TreeModel::Item* TreeModel::item(Id id) {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

const TreeModel::Item* TreeModel::item(Id id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

TreeModel::Id TreeModel::first_child(Id parent) const {
    const auto& list = children_of(parent);
    return list.empty() ? 0 : list.front();
}

TreeModel::Id TreeModel::next_sibling(Id id) const {
    const Item* i = item(id);
    if (!i) {
        return 0;
    }
    const auto& list = children_of(i->parent);
    auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() || it + 1 == list.end() ? 0 : *(it + 1);
}

TreeModel::Id TreeModel::previous_sibling(Id id) const {
    const Item* i = item(id);
    if (!i) {
        return 0;
    }
    const auto& list = children_of(i->parent);
    auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() || it == list.begin() ? 0 : *(it - 1);
}

TreeModel::Id TreeModel::parent(Id id) const {
    const Item* i = item(id);
    return i ? i->parent : 0;
}

bool TreeModel::has_button(Id id) const {
    const Item* i = item(id);
    return i && (!i->children.empty() || i->children_flag > 0);
}

std::vector<TreeModel::Row> TreeModel::visible_rows() const {
    std::vector<Row> rows;
    struct Frame {
        const std::vector<Id>* list;
        std::size_t next;
    };
    std::vector<Frame> stack{{&roots_, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.list->size()) {
            stack.pop_back();
            continue;
        }
        Id id = (*f.list)[f.next++];
        int depth = static_cast<int>(stack.size()) - 1;
        rows.push_back({id, depth});
        const Item& i = items_.at(id);
        if (i.expanded && !i.children.empty() && depth + 1 < kMaxDepth) {
            stack.push_back({&i.children, 0});
        }
    }
    return rows;
}

int TreeModel::row_of(Id id) const {
    auto rows = visible_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TreeModel::sort_children(Id parent,
                              const std::function<int(std::intptr_t, std::intptr_t)>& compare) {
    if (parent != 0 && !items_.count(parent)) {
        return false;
    }
    std::vector<Id>& list = siblings(parent);
    std::stable_sort(list.begin(), list.end(), [&](Id a, Id b) {
        return compare(items_.at(a).param, items_.at(b).param) < 0;
    });
    return true;
}

}  // namespace tarnix::platform
