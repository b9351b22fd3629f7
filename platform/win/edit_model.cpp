// The single-line edit box's model: text changes, caret moves and one-step undo.
#include "platform/win/edit_model.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace tarnix::platform {

namespace {

bool is_word(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}

}  // namespace

std::wstring EditModel::selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
}

void EditModel::set_text(const std::wstring& text) {
    text_ = text.substr(0, limit_);
    caret_ = anchor_ = text_.size();
    has_undo_ = false;
}

void EditModel::set_limit(std::size_t limit) {
    limit_ = limit == 0 ? kDefaultLimit : limit;
}

void EditModel::set_selection(long long start, long long end) {
    const auto size = static_cast<long long>(text_.size());
    if (start < 0) {
        anchor_ = caret_ = selection_end();
        return;
    }
    if (end < 0) {
        end = size;
    }
    anchor_ = static_cast<std::size_t>(std::min(start, size));
    caret_ = static_cast<std::size_t>(std::min(end, size));
}

void EditModel::select_all() {
    anchor_ = 0;
    caret_ = text_.size();
}

void EditModel::remember() {
    undo_text_ = text_;
    undo_caret_ = caret_;
    undo_anchor_ = anchor_;
    has_undo_ = true;
}

bool EditModel::replace_selection(const std::wstring& insert) {
    const std::size_t a = selection_start();
    const std::size_t b = selection_end();
    const std::size_t room =
        limit_ > text_.size() - (b - a) ? limit_ - (text_.size() - (b - a)) : 0;
    std::wstring taken = insert.substr(0, std::min(room, insert.size()));
    if (taken.empty() && a == b) {
        return false;
    }
    remember();
    text_.replace(a, b - a, taken);
    caret_ = anchor_ = a + taken.size();
    return true;
}

bool EditModel::backspace() {
    if (!has_selection()) {
        if (caret_ == 0) {
            return false;
        }
        anchor_ = caret_ - 1;
    }
    return replace_selection(L"");
}

bool EditModel::delete_forward() {
    if (!has_selection()) {
        if (caret_ >= text_.size()) {
            return false;
        }
        anchor_ = caret_ + 1;
    }
    return replace_selection(L"");
}

bool EditModel::delete_word_back() {
    if (!has_selection()) {
        anchor_ = word_left(caret_);
    }
    return replace_selection(L"");
}

std::size_t EditModel::word_left(std::size_t from) const {
    std::size_t i = from;
    while (i > 0 && !is_word(text_[i - 1])) {
        --i;
    }
    while (i > 0 && is_word(text_[i - 1])) {
        --i;
    }
    return i;
}

std::size_t EditModel::word_right(std::size_t from) const {
    std::size_t i = from;
    while (i < text_.size() && is_word(text_[i])) {
        ++i;
    }
    while (i < text_.size() && !is_word(text_[i])) {
        ++i;
    }
    return i;
}

void EditModel::move(Move how, bool extend) {
    std::size_t to = caret_;
    switch (how) {
        case Move::Left:
            if (has_selection() && !extend) {
                to = selection_start();
            } else if (to > 0) {
                --to;
            }
            break;
        case Move::Right:
            if (has_selection() && !extend) {
                to = selection_end();
            } else if (to < text_.size()) {
                ++to;
            }
            break;
        case Move::WordLeft:
            to = word_left(caret_);
            break;
        case Move::WordRight:
            to = word_right(caret_);
            break;
        case Move::Home:
            to = 0;
            break;
        case Move::End:
            to = text_.size();
            break;
    }
    place_caret(to, extend);
}

void EditModel::place_caret(std::size_t offset, bool extend) {
    caret_ = std::min(offset, text_.size());
    if (!extend) {
        anchor_ = caret_;
    }
}

bool EditModel::undo() {
    if (!has_undo_) {
        return false;
    }
    std::swap(text_, undo_text_);
    std::swap(caret_, undo_caret_);
    std::swap(anchor_, undo_anchor_);
    return true;
}

}  // namespace tarnix::platform
