// Drop-down list and progress bar models.
#include "platform/win/control_models.h"

#include <algorithm>
#include <cwctype>

#include "platform/sys/text_case.h"

namespace tarnix::platform {

int DropListModel::insert(int position, const std::wstring& text) {
    if (position < -1 || position > count()) {
        return -1;
    }
    int at = position == -1 ? count() : position;
    items_.insert(items_.begin() + at, Item{text, 0});
    if (selection_ >= at) {
        ++selection_;
    }
    return at;
}

bool DropListModel::erase(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    items_.erase(items_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    return true;
}

void DropListModel::clear() {
    items_.clear();
    selection_ = -1;
}

bool DropListModel::set_data(int index, std::intptr_t data) {
    if (index < 0 || index >= count()) {
        return false;
    }
    items_[static_cast<std::size_t>(index)].data = data;
    return true;
}

std::intptr_t DropListModel::data(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].data : -1;
}

const std::wstring* DropListModel::text(int index) const {
    return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)].text : nullptr;
}

int DropListModel::find_exact(int start, const std::wstring& text) const {
    const int n = count();
    if (n == 0) {
        return -1;
    }
    int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (equal_ignoring_case(items_[static_cast<std::size_t>(i)].text, text)) {
            return i;
        }
    }
    return -1;
}

int DropListModel::find_by_initial(wchar_t c) const {
    const int n = count();
    const auto want = std::towlower(static_cast<wint_t>(c));
    for (int k = 1; k <= n; ++k) {
        int i = ((selection_ < 0 ? -1 : selection_) + k + n) % n;
        const std::wstring& t = items_[static_cast<std::size_t>(i)].text;
        if (!t.empty() && std::towlower(static_cast<wint_t>(t[0])) == want) {
            return i;
        }
    }
    return -1;
}

bool DropListModel::select(int index) {
    if (index < -1 || index >= count()) {
        selection_ = -1;
        return false;
    }
    selection_ = index;
    return true;
}

bool DropListModel::step(int delta) {
    if (items_.empty()) {
        return false;
    }
    int next = std::clamp(selection_ < 0 ? (delta > 0 ? -1 : count()) + delta : selection_ + delta,
                          0, count() - 1);
    if (next == selection_) {
        return false;
    }
    selection_ = next;
    return true;
}

void ProgressModel::set_range(int low, int high) {
    low_ = low;
    high_ = high;
    set_position(position_);
}

int ProgressModel::set_position(int position) {
    int previous = position_;
    position_ = high_ > low_ ? std::clamp(position, low_, high_) : low_;
    return previous;
}

int ProgressModel::filled_width(int width) const {
    if (high_ <= low_ || width <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(position_ - low_) * width / (high_ - low_));
}

void ProgressModel::tick_marquee(int width, int block) {
    marquee_offset_ += 5;
    if (marquee_offset_ > width) {
        marquee_offset_ = -block;
    }
}

}  // namespace tarnix::platform
