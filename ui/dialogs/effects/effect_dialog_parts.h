// What the effect dialogs with a preview and a hint page share: the hint page shown, one button
// of a row pressed or found, and the anchored controls following a resize.
#pragma once

#include <array>
#include <cstddef>

#include "platform/win/message.h"
#include "platform/win/window.h"

class CQB_DialogAnchorList;
class CQB_FilePath;
class CQB_WebBrowserControl;

namespace tarnix::ui {

// The page `name` (localised when a page of the language exists) of the folder `subfolder` of
// `hints`; false when neither page is there.
bool find_hint_page(const CQB_FilePath& hints, const wchar_t* subfolder, const wchar_t* name,
                    CQB_FilePath& page);

// The hint page from the "Hints" folder of the program's installed data; the pane stays empty
// when the page is not installed.
void show_hint_page(CQB_WebBrowserControl& browser, const wchar_t* subfolder, const wchar_t* name);

// Shows `buttons[pressed]` pressed and the others released.
template <class Button, std::size_t N>
void press_only(std::array<Button, N>& buttons, std::size_t pressed) {
    for (std::size_t i = 0; i < N; ++i) {
        if (const ::win::HWND button = buttons[i].GetHwnd()) {
            ::win::SendMessageW(button, ::win::BM_SETSTATE, i == pressed ? 1 : 0, 0);
        }
    }
}

// The index of the row of `table` whose button is `button`, or -1.
template <class Row, std::size_t N>
int row_of_button(const std::array<Row, N>& table, int button) {
    for (std::size_t row = 0; row < N; ++row) {
        if (table[row].button == button) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Lays the anchored controls out for the growth of the client area over its size at the start
// (a shrink counts as none); false, with nothing done, before that size was recorded.
bool follow_growth(CQB_DialogAnchorList& anchors, unsigned width, unsigned height, int start_width,
                   int start_height);

}  // namespace tarnix::ui
