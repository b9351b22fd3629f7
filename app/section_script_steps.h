// Steps the panel sections' script verbs share: a control's text as UTF-8, a box typed into
// and a section told of a click or a changed choice.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class CQB_Dialog;

namespace tarnix::app {

std::string utf8(const std::wstring& text);

// The text typed into the box, then the box left, as a user commits it.
void type_into_box(CQB_Dialog& section, ::win::HWND box, const std::string& text);

// The WM_COMMAND a control sends its section: `notification` (a click, a changed choice) from
// the control of `item`.
void notify_section(::win::HWND section, int item, unsigned notification, ::win::HWND control);

}  // namespace tarnix::app
