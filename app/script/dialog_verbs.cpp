// Script verbs of the active window, as a person's clicks and typing reach its controls, and of
// the main window's commands.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "framework/app/application.h"
#include "framework/controls/web_browser.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/drop.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_names.h"
#include "ui/cutting/controller/controller_dialog.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/dialogs/trace_preview.h"
#include "ui/host/commands.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

// A main window command by its name: the registered row's, else the id the resources give the
// name (an item the window's own dispatch handles); 0 for a name neither knows.
unsigned command_id(const std::string& name) {
    if (const tarnix::ui::Command* row = tarnix::ui::find_command(name)) {
        return row->id;
    }
    return tarnix::resources::command_id_by_name(name);
}

void dialog_close(Step&) {
    if (HWND active = GetActiveWindow()) {
        PostMessageW(active, WM_CLOSE, 0, 0);
    }
}

struct Shown {
    std::wstring title;
    HWND found;
};

BOOL find_shown(HWND hwnd, LPARAM param) {
    auto* shown = reinterpret_cast<Shown*>(param);
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    if (IsWindowVisible(hwnd) && shown->title == text) {
        shown->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Whether a person's key closed the window: a shown one of that title is closed now, as its
// close box closes it, so the steps after it meet the program as they expect.
void dialog_closed(Step& s) {
    const std::string title = s.rest();
    Shown shown{CQB_WString::FromUtf8(title.c_str()).c_str(), HWND()};
    EnumThreadWindows(GetCurrentThreadId(), find_shown, reinterpret_cast<LPARAM>(&shown));
    std::cout << "tarnix: " << (shown.found ? "open " : "closed ") << title << "\n";
    if (shown.found) {
        PostMessageW(shown.found, WM_CLOSE, 0, 0);
    }
}

void dialog_texts(Step& s) {
    const std::string path = s.rest();
    HWND active = GetActiveWindow();
    if (!active || !write_texts(active, path)) {
        cannot_write(path);
    }
}

void dialog_hint_page(Step& s) {
    const std::string path = s.rest();
    HWND active = GetActiveWindow();
    auto* window =
        dynamic_cast<CQB_VemoHpglControllerDialogBase*>(active ? CQB_Dialog::FromHandle(active)
                                                               : nullptr);
    const CQB_WtlWebBrowserControl* host = window ? window->GetHintBrowser().GetHost() : nullptr;
    // A page that is not installed is never asked for: the pane stays as it was.
    const std::wstring address = host ? host->GetRequestedAddress() : std::wstring();
    std::ofstream out(path);
    out << (address.empty() ? "none" : CQB_WString(address.c_str()).ToUtf8StdString()) << "\n";
    if (!out) {
        cannot_write(path);
    }
}

void dialog_click(Step& s) {
    // Either may sit on a pane of the window.
    int id = 0;
    int position = 0;
    HWND active = GetActiveWindow();
    HWND control = (s.line >> id) && active ? active_item(active, id) : HWND();
    if (!control || (s.verb == "slide-active" && !(s.line >> position))) {
        std::cerr << "tarnix: " << s.verb << " needs a control of the active window\n";
    } else if (s.verb == "click-active") {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        SendMessageW(control, TBM_SETPOS, TRUE, position);
        SendMessageW(GetParent(control), WM_HSCROLL, TB_THUMBPOSITION,
                     static_cast<LPARAM>(control.value));
    }
}

void dialog_trace_drag(Step& s) {
    int p[4] = {};
    HWND active = GetActiveWindow();
    HWND item = active ? GetDlgItem(active, 1153) : HWND();
    auto* preview = dynamic_cast<CQB_VemoControlAutotrace4Preview*>(
        item ? CQB_Control::FromHandle(item) : nullptr);
    if (!(s.line >> p[0] >> p[1] >> p[2] >> p[3]) || !preview) {
        std::cerr << "tarnix: trace-preview-drag needs the trace preview and two points\n";
        return;
    }
    const tarnix::ui::TracePreviewView& view = preview->Editor().view;
    auto at = [&view](double x, double y) {
        return MAKELPARAM(static_cast<int>(view.OriginX() + (x + 0.5) * view.zoom),
                          static_cast<int>(view.OriginY() + (y + 0.5) * view.zoom));
    };
    SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, at(p[0], p[1]));
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps && (p[0] != p[2] || p[1] != p[3]); ++i) {
        SendMessageW(item, WM_MOUSEMOVE, MK_LBUTTON,
                     at(p[0] + (p[2] - p[0]) * i / double(kSteps),
                        p[1] + (p[3] - p[1]) * i / double(kSteps)));
    }
    SendMessageW(item, WM_LBUTTONUP, 0, at(p[2], p[3]));
}

void dialog_click_at(Step& s) {
    int id = 0;
    int x = 0;
    int y = 0;
    HWND active = GetActiveWindow();
    HWND control = (s.line >> id >> x >> y) && active ? GetDlgItem(active, id) : HWND();
    if (!control) {
        std::cerr << "tarnix: click-at-active needs a control and a point\n";
        return;
    }
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(control, WM_LBUTTONUP, 0, at);
}

void dialog_choose(Step& s) {
    int id = 0;
    int index = -1;
    HWND active = GetActiveWindow();
    const bool done =
        (s.line >> id >> index) && active &&
        (s.verb == "choose-active" ? tarnix::ui::choose_dialog_entry(active, id, index)
                                   : tarnix::ui::click_dialog_row(active, id, index));
    if (!done) {
        std::cerr << "tarnix: " << s.verb << " needs a list of the active window and an entry\n";
    }
}

void dialog_rows(Step& s) {
    int id = 0;
    HWND control = (s.line >> id) ? active_item(GetActiveWindow(), id) : HWND();
    const std::string path = s.rest();
    if (!control || !write_rows(control, script_path(path).GetPathUtf8())) {
        std::cerr << "tarnix: rows-active needs a control of the active window and a path\n";
    }
}

void dialog_tab(Step& s) {
    int id = 0;
    int index = -1;
    HWND tab = (s.line >> id >> index) ? active_item(GetActiveWindow(), id) : HWND();
    const int count = tab ? static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)) : 0;
    if (index < 0 || index >= count) {
        std::cerr << "tarnix: tab-active needs a tab control of the active window and a tab\n";
        return;
    }
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tab, static_cast<UINT_PTR>(id), TCN_SELCHANGE};
    SendMessageW(GetParent(tab), WM_NOTIFY, static_cast<WPARAM>(id),
                 reinterpret_cast<LPARAM>(&header));
}

void dialog_text(Step& s) {
    int id = 0;
    HWND active = GetActiveWindow();
    HWND box = (s.line >> id) ? active_item(active, id) : HWND();
    const std::string text = s.rest();
    if (!box) {
        std::cerr << "tarnix: " << s.verb << " needs a box of the active window\n";
        return;
    }
    CQB_WString wide = CQB_WString::FromUtf8(text.c_str());
    if (s.verb == "type-active") {
        SetFocus(box);
    }
    SetWindowTextW(box, wide.c_str());
    if (s.verb == "type-active") {
        SendMessageW(active, WM_NEXTDLGCTL, 0, 0);
    }
}

void dialog_drop(Step& s) {
    HWND active = GetActiveWindow();
    std::string list;
    for (std::string path; s.line >> path;) {
        list += file_uri_of(script_path(path).GetPathUtf8()) + "\r\n";
    }
    RECT client{};
    if (active) {
        GetClientRect(active, &client);
    }
    if (!active || list.empty() ||
        !tarnix::platform::deliver_drop(active, list, {client.right / 2, client.bottom / 2})) {
        std::cerr << "tarnix: drop-active needs paths and a window that takes them\n";
    }
}

void dialog_check(Step& s) {
    int id = 0;
    int state = -1;
    HWND active = GetActiveWindow();
    HWND box = (s.line >> id >> state) && active ? GetDlgItem(active, id) : HWND();
    if (!box || (state != 0 && state != 1)) {
        std::cerr << "tarnix: check-active needs a check box of the active window and 0 or 1\n";
        return;
    }
    SendMessageW(box, BM_SETCHECK, state == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    PostMessageW(active, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), handle_param(box));
}

void dialog_button(Step& s) {
    // As a click on it sends it.
    std::string word;
    s.line >> word;
    const bool command = s.verb == "command";
    unsigned id = command ? command_id(word) : 0;
    if (id == 0) {
        std::istringstream(word) >> id;
    }
    HWND target = command ? s.main : GetActiveWindow();
    if (word.empty() || id == 0 || id > 0xFFFF || !target) {
        std::cerr << "tarnix: " << s.verb << " needs an id and a window\n";
    } else if (HWND pane_button = !command && !GetDlgItem(target, int(id))
                                      ? active_item(target, int(id))
                                      : HWND()) {
        // A button of a pane of the window: its click reaches the pane, as a person's does.
        PostMessageW(GetParent(pane_button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     handle_param(pane_button));
    } else {
        PostMessageW(target, WM_COMMAND, id, 0);
    }
}

const VerbTable kDialogVerbs{
    "The active window",
    "Controls are named by their ids; a control may sit on a pane of the window (a child "
    "dialog, perhaps inside a tab control).",
    {{"command", "command NAME|ID", dialog_button,
      "a menu command of the main window by its name in `resources/menus/*.menu` (`command "
      "file-import`) or its id, as a click on the item sends it"},
     {"button-active", "button-active ID", dialog_button,
      "a button of the active window (a message box's Yes is 6, No 7)"},
     {"close-active", "close-active", dialog_close, "closes the active window"},
     {"closed-window", "closed-window TITLE", dialog_closed,
      "prints \"closed TITLE\" when no window of that title shows, else \"open TITLE\" and "
      "closes it"},
     {"texts-active", "texts-active PATH", dialog_texts,
      "writes the active window's caption, then each child's text, as UTF-8 lines"},
     {"hint-page-active", "hint-page-active PATH", dialog_hint_page,
      "writes the address the active window's hint pane (item 1457) was last sent to, or "
      "\"none\""},
     {"click-active", "click-active ID", dialog_click,
      "a click on control ID of the active window (a check box toggles)"},
     {"slide-active", "slide-active ID POS", dialog_click, "trackbar ID dragged to POS"},
     {"click-at-active", "click-at-active ID X Y", dialog_click_at,
      "a left click at client pixel (X, Y) of control ID (a weeding line placed in the Weeding "
      "preview)"},
     {"check-active", "check-active ID 0|1", dialog_check,
      "a check box set as a click leaves it, and the click told to the window"},
     {"choose-active", "choose-active ID INDEX", dialog_choose,
      "entry INDEX of drop list ID, as a choice in the list"},
     {"row-active", "row-active ID INDEX", dialog_choose,
      "row INDEX of list view ID, as a click on it"},
     {"rows-active", "rows-active ID PATH", dialog_rows,
      "writes the rows of list view ID, cells tab-separated; another control writes its text"},
     {"tab-active", "tab-active ID INDEX", dialog_tab,
      "tab INDEX of tab control ID, as a click on it"},
     {"text-active", "text-active ID TEXT", dialog_text,
      "puts text into a box, as typing over its selection does"},
     {"type-active", "type-active ID TEXT", dialog_text,
      "the same, then leaves the box as Tab does, so the window takes the value"},
     {"drop-active", "drop-active PATH [PATH ...]", dialog_drop,
      "the paths dragged from a file manager as one drop on the window's client centre"},
     {"trace-preview-drag", "trace-preview-drag X1 Y1 X2 Y2", dialog_trace_drag,
      "a left-button drag in the Trace Image preview between two picture pixels (a click when "
      "they are the same)"}}};

}  // namespace

}  // namespace tarnix::app::script
