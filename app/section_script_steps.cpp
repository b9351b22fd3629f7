// Steps the panel sections' script verbs share.
#include "app/section_script_steps.h"

#include <iostream>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace tarnix::app {

CQB_VemoControlMatUI* main_canvas(HWND main) {
    if (!main) {
        return nullptr;
    }
    return dynamic_cast<CQB_VemoControlMatUI*>(
        CQB_Control::FromHandle(GetDlgItem(main, CQB_VemoWorkspaceDialog::kCanvasItem)));
}

void send_mouse(HWND hwnd, unsigned message, unsigned keys, int x, int y) {
    SendMessageW(hwnd, message, keys, MAKELPARAM(x, y));
}

std::string utf8(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

void type_into_box(CQB_Dialog& section, HWND box, const std::string& text) {
    SetWindowTextW(box, CQB_WString::FromUtf8(text.c_str()).c_str());
    section.OnControlNotify(0, box);
}

bool type_into_control(CQB_Dialog& section, CQB_Control* box, const std::string& text) {
    if (!box || !box->GetHwnd()) {
        return false;
    }
    type_into_box(section, box->GetHwnd(), text);
    return true;
}

bool choose_in_list(CQB_Dialog& section, CQB_ControlDropList& list, int item, int row) {
    if (!list.GetHwnd() || !list.SetSelection(row)) {
        return false;
    }
    notify_section(section.GetHwnd(), item, CBN_SELCHANGE, list.GetHwnd());
    return true;
}

CQB_ControlDropList* drop_list_of(CQB_Dialog& section, int item) {
    const HWND window = GetDlgItem(section.GetHwnd(), item);
    if (!window) {
        return nullptr;
    }
    for (CQB_Control* control : section.Controls()) {
        if (control->GetHwnd() == window) {
            return dynamic_cast<CQB_ControlDropList*>(control);
        }
    }
    return nullptr;
}

void notify_section(HWND section, int item, unsigned notification, HWND control) {
    SendMessageW(section, WM_COMMAND, MAKEWPARAM(item, static_cast<int>(notification)),
                 handle_param(control));
}

void run_section_verb(script::Step& step, const SectionVerbs& section) {
    const std::string base = section.base;
    int item = 0;
    int value = 0;
    if (step.verb != base && !(step.line >> item)) {
        std::cerr << "tarnix: " << step.verb << " needs an item\n";
        return;
    }
    if (step.verb == base + "-press") {
        step.line >> value;
    }
    const std::string rest = step.rest();
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(step.main);
    bool done = workspace != nullptr;
    if (done && step.verb == base) {
        done = section.write(*workspace, script::script_path(rest));
    } else if (done && step.verb == base + "-type") {
        done = section.type(*workspace, item, rest);
    } else if (done) {
        done = section.press(*workspace, item, value);
    }
    if (!done) {
        std::cerr << "tarnix: " << step.verb << ": no " << section.what << " item or file\n";
    }
}

}  // namespace tarnix::app
