// Steps the script verbs share: the main window's canvas, a mouse message, a control's text as
// UTF-8, a box typed into and a panel section told of a click or a changed choice.
#pragma once

#include <istream>
#include <string>

#include "platform/win/win_types.h"

class CQB_Control;
class CQB_ControlDropList;
class CQB_Dialog;
class CQB_FilePath;
class CQB_VemoControlMatUI;
class CQB_VemoWorkspaceUI;

namespace tarnix::app::script {
struct Step;
}

namespace tarnix::app {

// The main window's canvas, or null.
CQB_VemoControlMatUI* main_canvas(::win::HWND main);
// A mouse message with its key state and client point, as the pointer sends it.
void send_mouse(::win::HWND hwnd, unsigned message, unsigned keys, int x, int y);

std::string utf8(const std::wstring& text);

// The section while its window is up; null before the panel made it.
template <class Section>
Section* shown_section(Section* section) {
    return section && section->GetHwnd() ? section : nullptr;
}

// The text typed into the box, then the box left, as a user commits it.
void type_into_box(CQB_Dialog& section, ::win::HWND box, const std::string& text);
// The same into one of the section's controls; false without the control or its window.
bool type_into_control(CQB_Dialog& section, CQB_Control* box, const std::string& text);

// The row chosen in the section's drop list of `item`, and the section told of the change;
// false without the list's window or that row.
bool choose_in_list(CQB_Dialog& section, CQB_ControlDropList& list, int item, int row);
// The section's drop list of `item`; null when that item is no drop list or has no window.
CQB_ControlDropList* drop_list_of(CQB_Dialog& section, int item);

// The WM_COMMAND a control sends its section: `notification` (a click, a changed choice) from
// the control of `item`.
void notify_section(::win::HWND section, int item, unsigned notification, ::win::HWND control);

// A panel section's verbs: "BASE PATH" writes the section, "BASE-type ITEM TEXT" types into a
// box and commits it, "BASE-press ITEM [VALUE]" presses a control (or chooses entry VALUE).
struct SectionVerbs {
    const char* base;
    // Named in the error: "no WHAT item or file".
    const char* what;
    bool (*write)(CQB_VemoWorkspaceUI&, const CQB_FilePath&);
    bool (*type)(CQB_VemoWorkspaceUI&, int item, const std::string& text);
    bool (*press)(CQB_VemoWorkspaceUI&, int item, int value);
};
void run_section_verb(script::Step& step, const SectionVerbs& section);

}  // namespace tarnix::app
