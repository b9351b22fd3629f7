// The single-line edit box's text, selection and caret, without a window.
#pragma once

#include <cstddef>
#include <string>

namespace tarnix::platform {

// The selection runs from the anchor to the caret; both are unit offsets into the text.
class EditModel {
public:
    static constexpr std::size_t kDefaultLimit = 32767;

    const std::wstring& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t selection_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool has_selection() const { return caret_ != anchor_; }
    std::wstring selected_text() const;
    std::size_t limit() const { return limit_; }

    // Replaces the whole text (cut to the limit) and puts the caret at its end; forgets undo.
    void set_text(const std::wstring& text);
    // 0 restores the default limit. A shorter limit leaves a longer text as it is.
    void set_limit(std::size_t limit);
    // Offsets past the end are clamped; a negative start (as -1) removes the selection and a
    // negative end means the end of the text, as EM_SETSEL does.
    void set_selection(long long start, long long end);
    void select_all();

    // Replaces the selection by the text, as much of it as the limit lets in. Answers whether
    // the text changed.
    bool replace_selection(const std::wstring& insert);
    bool backspace();
    bool delete_forward();
    // Ctrl+Backspace: deletes back to the start of the word.
    bool delete_word_back();

    enum class Move { Left, Right, WordLeft, WordRight, Home, End };
    // Moves the caret; extend keeps the anchor (Shift held). Left and Right without extend
    // collapse a selection to its near edge first, as the system's edit box does.
    void move(Move how, bool extend);
    // Places the caret at an offset (a click), extending the selection when asked.
    void place_caret(std::size_t offset, bool extend);

    // One step of undo: the text and selection before the last change; undo again redoes.
    bool can_undo() const { return has_undo_; }
    bool undo();

private:
    void remember();
    std::size_t word_left(std::size_t from) const;
    std::size_t word_right(std::size_t from) const;

    std::wstring text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t limit_ = kDefaultLimit;
    bool has_undo_ = false;
    std::wstring undo_text_;
    std::size_t undo_caret_ = 0;
    std::size_t undo_anchor_ = 0;
};

}  // namespace tarnix::platform
