// Scroll bar, slider, tab and menu models.
#include <algorithm>
#include <cwctype>

#include "platform/win/control_models.h"

namespace tarnix::platform {

namespace {

constexpr int kMinThumb = 8;

}  // namespace

int ScrollModel::max_position() const {
    int top = page_ > 0 ? max_ - static_cast<int>(page_) + 1 : max_;
    return std::max(min_, top);
}

void ScrollModel::set(unsigned mask, int min, int max, unsigned page, int position) {
    if (mask & 0x1) {  // SIF_RANGE
        min_ = min;
        max_ = std::max(min, max);
    }
    if (mask & 0x2) {  // SIF_PAGE
        page_ = std::min<unsigned>(page, static_cast<unsigned>(max_ - min_ + 1));
    }
    if (mask & 0x4) {  // SIF_POS
        position_ = position;
    }
    position_ = std::clamp(position_, min_, max_position());
    track_ = std::clamp(track_, min_, max_position());
}

int ScrollModel::set_position(int position) {
    int previous = position_;
    position_ = std::clamp(position, min_, max_position());
    return previous;
}

ScrollModel::Layout ScrollModel::layout(int length, int arrow) const {
    Layout l;
    arrow = std::min(arrow, length / 2);
    l.arrow = arrow;
    l.track_start = arrow;
    l.track_end = length - arrow;
    int track = std::max(0, l.track_end - l.track_start);
    int span = max_ - min_ + 1;
    int thumb = page_ > 0 ? static_cast<int>(static_cast<long long>(track) * page_ / span) : arrow;
    thumb = std::clamp(thumb, std::min(kMinThumb, track), track);
    int travel = track - thumb;
    int range = max_position() - min_;
    int offset = range > 0 ? static_cast<int>(static_cast<long long>(travel) *
                                              (position_ - min_) / range)
                           : 0;
    l.thumb_start = l.track_start + offset;
    l.thumb_end = l.thumb_start + thumb;
    return l;
}

ScrollModel::Part ScrollModel::part_at(int offset, int length, int arrow) const {
    if (offset < 0 || offset >= length) {
        return Part::None;
    }
    Layout l = layout(length, arrow);
    if (offset < l.track_start) {
        return Part::LineUp;
    }
    if (offset >= l.track_end) {
        return Part::LineDown;
    }
    if (offset < l.thumb_start) {
        return Part::PageUp;
    }
    if (offset >= l.thumb_end) {
        return Part::PageDown;
    }
    return Part::Thumb;
}

int ScrollModel::position_for_thumb(int thumb_start, int length, int arrow) const {
    Layout l = layout(length, arrow);
    int travel = (l.track_end - l.track_start) - (l.thumb_end - l.thumb_start);
    int range = max_position() - min_;
    if (travel <= 0 || range <= 0) {
        return min_;
    }
    int offset = std::clamp(thumb_start - l.track_start, 0, travel);
    // Rounded to the nearest position so the thumb lands where it was let go.
    int position = min_ + static_cast<int>((static_cast<long long>(offset) * range + travel / 2) /
                                           travel);
    return std::clamp(position, min_, max_position());
}

void TrackbarModel::set_range(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

bool TrackbarModel::set_position(int position) {
    int clamped = std::clamp(position, min_, max_);
    bool changed = clamped != position_;
    position_ = clamped;
    return changed;
}

int TrackbarModel::thumb_center(int length) const {
    int travel = std::max(0, length - 2 * kMargin);
    int range = max_ - min_;
    if (range <= 0) {
        return kMargin;
    }
    return kMargin + static_cast<int>(static_cast<long long>(travel) * (position_ - min_) / range);
}

int TrackbarModel::position_at(int offset, int length) const {
    int travel = std::max(1, length - 2 * kMargin);
    int range = max_ - min_;
    int clamped = std::clamp(offset - kMargin, 0, travel);
    int position =
        min_ + static_cast<int>((static_cast<long long>(clamped) * range + travel / 2) / travel);
    return std::clamp(position, min_, max_);
}

const TabModel::Tab* TabModel::tab(int index) const {
    return index >= 0 && index < count() ? &tabs_[static_cast<std::size_t>(index)] : nullptr;
}

int TabModel::insert(int position, Tab tab) {
    if (position < 0) {
        return -1;
    }
    int at = std::min(position, count());
    tabs_.insert(tabs_.begin() + at, std::move(tab));
    if (selection_ >= at) {
        ++selection_;
    }
    return at;
}

bool TabModel::erase(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    tabs_.erase(tabs_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    return true;
}

void TabModel::clear() {
    tabs_.clear();
    selection_ = -1;
}

bool TabModel::set(int index, Tab tab) {
    if (index < 0 || index >= count()) {
        return false;
    }
    tabs_[static_cast<std::size_t>(index)] = std::move(tab);
    return true;
}

int TabModel::select(int index) {
    if (index < -1 || index >= count()) {
        return -1;
    }
    int previous = selection_;
    selection_ = index;
    return previous;
}

::win::RECT TabModel::item_rect(int index) const {
    ::win::RECT r;
    if (index < 0 || index >= count()) {
        return r;
    }
    int x = 2;
    for (int i = 0; i < index; ++i) {
        x += tabs_[static_cast<std::size_t>(i)].width;
    }
    r.left = x;
    r.top = 2;
    r.right = x + tabs_[static_cast<std::size_t>(index)].width;
    r.bottom = kTabHeight;
    return r;
}

int TabModel::hit(::win::POINT point) const {
    for (int i = 0; i < count(); ++i) {
        ::win::RECT r = item_rect(i);
        if (point.x >= r.left && point.x < r.right && point.y >= 0 && point.y < r.bottom) {
            return i;
        }
    }
    return -1;
}

::win::RECT TabModel::page_rect(int width, int height) const {
    ::win::RECT r;
    r.left = 4;
    r.top = kTabHeight + 4;
    r.right = std::max<int>(r.left, width - 4);
    r.bottom = std::max<int>(r.top, height - 4);
    return r;
}

MenuModel::Item* MenuModel::item(int index) {
    return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

const MenuModel::Item* MenuModel::item(int index) const {
    return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

int MenuModel::insert(int position, Item item) {
    int at = position < 0 || position > count() ? count() : position;
    items_.insert(items_.begin() + at, std::move(item));
    return at;
}

bool MenuModel::erase(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    items_.erase(items_.begin() + index);
    return true;
}

int MenuModel::find_command(unsigned id) const {
    for (int i = 0; i < count(); ++i) {
        const Item& it = items_[static_cast<std::size_t>(i)];
        if (it.id == id && !it.submenu && !(it.type & 0x800)) {
            return i;
        }
    }
    return -1;
}

bool MenuModel::is_separator(int index) const {
    const Item* it = item(index);
    return it && (it->type & 0x800) != 0;  // MFT_SEPARATOR
}

bool MenuModel::is_selectable(int index) const {
    return item(index) && !is_separator(index);
}

int MenuModel::next_selectable(int index, int direction) const {
    int n = count();
    if (n == 0) {
        return -1;
    }
    int step = direction < 0 ? -1 : 1;
    int at = index < 0 ? (step > 0 ? -1 : n) : index;
    for (int i = 0; i < n; ++i) {
        at = ((at + step) % n + n) % n;
        if (is_selectable(at)) {
            return at;
        }
    }
    return -1;
}

int MenuModel::find_mnemonic(wchar_t c) const {
    auto lower = [](wchar_t x) { return std::towlower(static_cast<wint_t>(x)); };
    for (int i = 0; i < count(); ++i) {
        if (!is_selectable(i)) {
            continue;
        }
        const std::wstring& t = items_[static_cast<std::size_t>(i)].text;
        for (std::size_t k = 0; k + 1 < t.size(); ++k) {
            if (t[k] != L'&') {
                continue;
            }
            if (t[k + 1] == L'&') {
                ++k;
                continue;
            }
            if (lower(t[k + 1]) == lower(c)) {
                return i;
            }
            break;
        }
    }
    return -1;
}

void MenuModel::split_text(const std::wstring& text, std::wstring* label,
                           std::wstring* shortcut) {
    std::size_t tab = text.find(L'\t');
    *label = text.substr(0, tab);
    *shortcut = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

}  // namespace tarnix::platform
