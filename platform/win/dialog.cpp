// The dialog manager: creation from templates, the default dialog procedure, modal runs,
// dialog keys (tab order, groups, default button, Esc, mnemonics) and resource modules.
#include "platform/win/dialog.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource_pack.h"
#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"

namespace tarnix::platform {

using namespace ::win;
using namespace win_detail;

namespace {

// The font of dialogs that name none: a face with the metrics of the system's dialog font, so
// that layouts in dialog units come out at the sizes they were drawn for (base units 6 x 13).
constexpr const wchar_t* kSystemFace = L"Liberation Sans";
constexpr int kSystemPoints = 8;

struct Modules {
    std::mutex mutex;
    HandleTable<tarnix::res::ResourcePack> packs;
    HINSTANCE program;
};

Modules& modules() {
    static Modules* m = new Modules;
    return *m;
}

DialogState* dialog_state(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->dialog.get() : nullptr;
}

HFONT create_font(const std::wstring& face, int points) {
    LOGFONTW lf;
    lf.lfHeight = -MulDiv(points, 96, 72);
    lf.lfWeight = FW_NORMAL;
    std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(n), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

bool load_template(HINSTANCE instance, LPCWSTR name, tarnix::res::DialogTemplate* out) {
    if (!IS_INTRESOURCE(name)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    const tarnix::res::ResourcePack* pack =
        resource_module_pack(instance ? instance : program_module());
    if (!pack) {
        set_last_error(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    bool found = false;
    auto data =
        pack->find({RT_DIALOG, {}},
                   static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name)), &found);
    std::string error;
    if (!found || !tarnix::res::decode_dialog(data, out, &error)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    return true;
}

bool is_push_button(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool can_take_focus(HWND hwnd) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> dialog_children(HWND dialog) {
    Lock lock(state().mutex);
    Window* w = find(dialog);
    return w ? w->children : std::vector<HWND>{};
}

// The dialog's controls in tab order: children that are control parents (embedded panes) are
// replaced by their own controls, so Tab walks through them.
void collect_tab_order(HWND parent, std::vector<HWND>& out, int depth) {
    for (HWND c : dialog_children(parent)) {
        LONG ex = GetWindowLongW(c, GWL_EXSTYLE);
        if ((ex & WS_EX_CONTROLPARENT) && depth < 16) {
            if (can_take_focus(c)) {
                collect_tab_order(c, out, depth + 1);
            }
        } else {
            out.push_back(c);
        }
    }
}

std::vector<HWND> tab_order(HWND dialog) {
    std::vector<HWND> out;
    collect_tab_order(dialog, out, 0);
    return out;
}

// The entry of a tab-order list that is hwnd or holds it.
std::vector<HWND>::const_iterator position_in(const std::vector<HWND>& list, HWND hwnd) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == hwnd || IsChild(*it, hwnd)) {
            return it;
        }
    }
    return list.end();
}

// The direct child of the dialog that holds hwnd (hwnd itself for a direct child).
HWND dialog_child_of(HWND dialog, HWND hwnd) {
    Lock lock(state().mutex);
    for (Window* w = find(hwnd); w; w = w->parent ? find(w->parent) : nullptr) {
        if (w->parent == dialog) {
            return w->self;
        }
    }
    return nullptr;
}

// Keeps the default push button's look in step with the focus, as the system does.
void update_default_button(HWND dialog, HWND new_focus) {
    DialogState* ds = nullptr;
    int def_id = 0;
    {
        Lock lock(state().mutex);
        ds = dialog_state(dialog);
        if (!ds) {
            return;
        }
        def_id = ds->default_id;
    }
    bool focus_is_push = new_focus && dialog_child_of(dialog, new_focus) == new_focus &&
                         is_push_button(SendMessageW(new_focus, WM_GETDLGCODE, 0, 0));
    HWND wanted = focus_is_push ? new_focus : GetDlgItem(dialog, def_id);
    for (HWND c : dialog_children(dialog)) {
        LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
        if (c == wanted && (code & DLGC_UNDEFPUSHBUTTON)) {
            SendMessageW(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else if (c != wanted && (code & DLGC_DEFPUSHBUTTON)) {
            SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
    }
}

void focus_control(HWND dialog, HWND control) {
    if (!control) {
        return;
    }
    SetFocus(control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    update_default_button(dialog, control);
}

HWND create_dialog(HINSTANCE instance, const tarnix::res::DialogTemplate& t, HWND parent,
                   DLGPROC proc, LPARAM param, bool modal, HWND disabled_owner) {
    bool set_font = (t.style & DS_SETFONT) != 0 && !t.font_face.empty() && t.font_points > 0;
    std::wstring face = set_font ? t.font_face : kSystemFace;
    int points = set_font ? t.font_points : kSystemPoints;
    DialogBaseUnits units = measure_dialog_font(face, points);
    RECT client = map_dialog_units({0, 0, t.cx, t.cy}, units);
    RECT pos = map_dialog_units({t.x, t.y, t.x, t.y}, units);
    DWORD style = t.style & ~WS_VISIBLE;
    if (t.style & DS_CONTROL) {
        style = (style & ~WS_POPUP) | WS_CHILD;
    }
    RECT frame = client;
    AdjustWindowRectEx(&frame, style, FALSE, t.ex_style);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int x = pos.left;
    int y = pos.top;
    if (!(style & WS_CHILD)) {
        if (t.style & DS_CENTER) {
            MONITORINFO mi;
            GetMonitorInfoW(MonitorFromWindow(parent, 0), &mi);
            x = mi.rcWork.left + ((mi.rcWork.right - mi.rcWork.left) - width) / 2;
            y = mi.rcWork.top + ((mi.rcWork.bottom - mi.rcWork.top) - height) / 2;
        } else if (parent) {
            // Popup dialogs are placed relative to their owner's client area.
            POINT o{x, y};
            ClientToScreen(parent, &o);
            x = o.x;
            y = o.y;
        }
    }
    std::wstring cls = t.class_name.empty() ? L"#32770" : t.class_name;
    // An embedded dialog lends its controls to its parent's tab order.
    DWORD ex_style = t.ex_style | ((t.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    HWND hwnd = CreateWindowExW(ex_style, cls.c_str(), t.caption.c_str(), style, x, y, width,
                                height, parent, nullptr, instance, nullptr);
    if (!hwnd) {
        return nullptr;
    }
    HFONT font = create_font(face, points);
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || !w->dialog) {
            DeleteObject(font);
            DestroyWindow(hwnd);
            return nullptr;
        }
        w->dialog->proc = proc;
        w->dialog->base_cx = units.cx;
        w->dialog->base_cy = units.cy;
        w->dialog->font = font;
        w->dialog->owns_font = true;
        w->dialog->modal = modal;
        w->dialog->disabled_owner = disabled_owner;
        w->font_face = face;
        w->font_points = points;
    }
    if (set_font) {
        SendMessageW(hwnd, WM_SETFONT, static_cast<WPARAM>(font.value), FALSE);
    }
    for (const auto& item : t.items) {
        RECT r = map_dialog_units({item.x, item.y, item.x + item.cx, item.y + item.cy}, units);
        HWND child = CreateWindowExW(
            item.ex_style, item.class_name.c_str(), item.text.c_str(),
            (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
            hwnd, HMENU(static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.id) & 0xffff)),
            instance, nullptr);
        if (!child) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font.value), FALSE);
    }
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    {
        Lock lock(state().mutex);
        if (DialogState* ds = dialog_state(hwnd)) {
            ds->saved_focus = first;
        }
    }
    LRESULT set_focus = SendMessageW(hwnd, WM_INITDIALOG, static_cast<WPARAM>(first.value), param);
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    if (set_focus && first && !(style & WS_CHILD)) {
        // The dialog may have disabled its first control while it set itself up (a name that
        // cannot be edited for a mixed selection): the keyboard goes to the first that takes it,
        // else to the dialog itself, never into a disabled control that would swallow Escape.
        if (!can_take_focus(first)) {
            first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        }
        if (first && can_take_focus(first)) {
            focus_control(hwnd, first);
        } else {
            SetFocus(hwnd);
        }
    } else {
        update_default_button(hwnd, GetFocus());
    }
    if ((t.style & WS_VISIBLE) && !modal) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    return hwnd;
}

INT_PTR run_modal(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return -1;
    }
    bool ended = false;
    {
        Lock lock(state().mutex);
        DialogState* ds = dialog_state(hwnd);
        ended = ds && ds->ended;
    }
    if (!ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    MSG msg;
    for (;;) {
        {
            Lock lock(state().mutex);
            DialogState* ds = dialog_state(hwnd);
            if (!ds || ds->ended) {
                break;
            }
        }
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // The quit belongs to the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
            continue;
        }
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    INT_PTR result = -1;
    HWND disabled_owner;
    {
        Lock lock(state().mutex);
        DialogState* ds = dialog_state(hwnd);
        if (ds) {
            if (ds->ended) {
                result = ds->result;
            }
            disabled_owner = ds->disabled_owner;
            ds->disabled_owner = nullptr;
        }
    }
    if (disabled_owner) {
        EnableWindow(disabled_owner, TRUE);
    }
    if (IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
    return result;
}

HWND disable_owner_for_modal(HWND owner) {
    if (!owner) {
        return nullptr;
    }
    HWND root = GetAncestor(owner, GA_ROOT);
    if (root && IsWindowEnabled(root)) {
        EnableWindow(root, FALSE);
        return root;
    }
    return nullptr;
}

// Escape leaves a modal dialog as Cancel even from a control that takes every key (a number
// box, a text view): a keyboard user can always get out.
bool escape_cancels(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) {
        return false;
    }
    {
        Lock lock(state().mutex);
        const DialogState* ds = dialog_state(dialog);
        if (!ds || !ds->modal) {
            return false;
        }
    }
    // Asked without the key, a control that wants every key says so too; one that wants only
    // this Escape (an open drop-down list closing) does not.
    return (SendMessageW(msg.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE) != 0;
}

bool press_enter(HWND dialog, HWND focus) {
    LRESULT code = focus ? SendMessageW(focus, WM_GETDLGCODE, 0, 0) : 0;
    int id = 0;
    HWND button;
    if (focus && is_push_button(code) && IsWindowEnabled(focus) && IsChild(dialog, focus)) {
        id = GetDlgCtrlID(focus);
        button = focus;
    } else {
        LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
                 ? LOWORD(static_cast<std::uintptr_t>(def))
                 : IDOK;
        button = GetDlgItem(dialog, id);
        if (button && !IsWindowEnabled(button)) {
            return true;
        }
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), handle_param(button));
    return true;
}

wchar_t mnemonic_of(const std::wstring& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'&') {
            if (text[i + 1] == L'&') {
                ++i;
                continue;
            }
            return static_cast<wchar_t>(std::towlower(text[i + 1]));
        }
    }
    return 0;
}

bool handle_mnemonic(HWND dialog, HWND focus, wchar_t c) {
    c = static_cast<wchar_t>(std::towlower(c));
    auto children = tab_order(dialog);
    if (children.empty()) {
        return false;
    }
    auto start = position_in(children, focus);
    std::size_t first = start == children.cend() ? 0 : (start - children.cbegin()) + 1;
    for (std::size_t k = 0; k < children.size(); ++k) {
        HWND h = children[(first + k) % children.size()];
        if (!can_take_focus(h)) {
            continue;
        }
        LONG style = GetWindowLongW(h, GWL_STYLE);
        if (is_class(h, L"STATIC") && (style & SS_NOPREFIX)) {
            continue;
        }
        wchar_t text[256];
        GetWindowTextW(h, text, 256);
        if (mnemonic_of(text) != c) {
            continue;
        }
        LRESULT code = SendMessageW(h, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            // A label hands the focus to the control that follows it.
            HWND next = GetNextDlgTabItem(dialog, h, FALSE);
            focus_control(dialog, next);
        } else if (code & DLGC_BUTTON) {
            if (!is_push_button(code)) {
                focus_control(dialog, h);
            }
            SendMessageW(h, BM_CLICK, 0, 0);
        } else {
            focus_control(dialog, h);
        }
        return true;
    }
    return false;
}

}  // namespace

HINSTANCE load_resource_module(std::unique_ptr<tarnix::res::ResourcePack> pack) {
    if (!pack) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(modules().mutex);
    return handle_cast<HINSTANCE>(static_cast<std::intptr_t>(modules().packs.add(std::move(pack))));
}

bool free_resource_module(HINSTANCE module) {
    forget_module_cursors(module);
    std::lock_guard<std::mutex> lock(modules().mutex);
    if (module == modules().program) {
        modules().program = nullptr;
    }
    return modules().packs.remove(module.value) != nullptr;
}

const tarnix::res::ResourcePack* resource_module_pack(HINSTANCE module) {
    std::lock_guard<std::mutex> lock(modules().mutex);
    return modules().packs.get(module.value);
}

bool find_module_resource(HINSTANCE instance, LPCWSTR name, int type,
                          std::span<const std::uint8_t>& data) {
    if (!IS_INTRESOURCE(name)) {
        return false;
    }
    const tarnix::res::ResourcePack* pack =
        resource_module_pack(instance ? instance : program_module());
    if (!pack) {
        return false;
    }
    bool found = false;
    data = pack->find({static_cast<std::uint32_t>(type), {}},
                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name)), &found);
    return found;
}

void set_program_module(HINSTANCE module) {
    std::lock_guard<std::mutex> lock(modules().mutex);
    modules().program = module;
}

HINSTANCE program_module() {
    std::lock_guard<std::mutex> lock(modules().mutex);
    return modules().program;
}

DialogBaseUnits measure_dialog_font(const std::wstring& face, int points) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = create_font(face, points);
    HGDIOBJ old = SelectObject(dc, font);
    static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent;
    TEXTMETRICW tm;
    DialogBaseUnits units{8, 16};
    if (GetTextExtentPoint32W(dc, kAlphabet, 52, &extent) && GetTextMetricsW(dc, &tm) &&
        extent.cx > 0 && tm.tmHeight > 0) {
        // The average width of the alphabet, rounded, as the system computes it.
        units.cx = (extent.cx / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return units;
}

const wchar_t* system_dialog_face() {
    return kSystemFace;
}

int system_dialog_points() {
    return kSystemPoints;
}

RECT map_dialog_units(const RECT& r, DialogBaseUnits u) {
    return {MulDiv(r.left, u.cx, 4), MulDiv(r.top, u.cy, 8), MulDiv(r.right, u.cx, 4),
            MulDiv(r.bottom, u.cy, 8)};
}

}  // namespace tarnix::platform

namespace win {

using namespace tarnix::platform::win_detail;
using tarnix::platform::Lock;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param) {
    tarnix::res::DialogTemplate t;
    if (!tarnix::platform::load_template(instance, template_name, &t)) {
        return -1;
    }
    return DialogBoxIndirectParamW(instance, &t, owner, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner,
                                DLGPROC proc, LPARAM param) {
    if (!dialog) {
        return -1;
    }
    HWND root = owner ? GetAncestor(owner, GA_ROOT) : HWND();
    HWND disabled = tarnix::platform::disable_owner_for_modal(owner);
    HWND hwnd =
        tarnix::platform::create_dialog(instance, *dialog, root, proc, param, true, disabled);
    if (!hwnd) {
        if (disabled) {
            EnableWindow(disabled, TRUE);
        }
        return -1;
    }
    return tarnix::platform::run_modal(hwnd);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc,
                        LPARAM param) {
    tarnix::res::DialogTemplate t;
    if (!tarnix::platform::load_template(instance, template_name, &t)) {
        return nullptr;
    }
    return CreateDialogIndirectParamW(instance, &t, parent, proc, param);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND parent,
                                DLGPROC proc, LPARAM param) {
    if (!dialog) {
        return nullptr;
    }
    return tarnix::platform::create_dialog(instance, *dialog, parent, proc, param, false, nullptr);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    HWND disabled;
    {
        Lock lock(state().mutex);
        DialogState* ds = tarnix::platform::dialog_state(dialog);
        if (!ds) {
            return FALSE;
        }
        ds->ended = true;
        ds->result = result;
        disabled = ds->disabled_owner;
        ds->disabled_owner = nullptr;
    }
    // The owner comes back before the dialog hides, so activation returns to it.
    if (disabled) {
        EnableWindow(disabled, TRUE);
    }
    ShowWindow(dialog, SW_HIDE);
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    DLGPROC proc = nullptr;
    {
        Lock lock(state().mutex);
        DialogState* ds = tarnix::platform::dialog_state(hwnd);
        if (!ds) {
            return DefWindowProcW(hwnd, message, wparam, lparam);
        }
        proc = ds->proc;
        ds->msg_result = 0;
    }
    if (proc) {
        INT_PTR handled = proc(hwnd, message, wparam, lparam);
        if (handled) {
            switch (message) {
                case WM_CTLCOLORBTN:
                case WM_CTLCOLORDLG:
                case WM_CTLCOLORSTATIC:
                case WM_INITDIALOG:
                    return handled;
                default: {
                    Lock lock(state().mutex);
                    DialogState* ds = tarnix::platform::dialog_state(hwnd);
                    return ds ? ds->msg_result : 0;
                }
            }
        }
        if (message == WM_INITDIALOG) {
            return 0;
        }
    }
    switch (message) {
        case WM_INITDIALOG:
            return 1;
        case WM_ERASEBKGND: {
            // The dialog procedure may answer its own background brush.
            LRESULT brush = SendMessageW(hwnd, WM_CTLCOLORDLG, wparam, handle_param(hwnd));
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(handle_cast<HDC>(static_cast<LPARAM>(wparam)), &r,
                     brush ? handle_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_CLOSE:
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         handle_param(GetDlgItem(hwnd, IDCANCEL)));
            return 0;
        case WM_NEXTDLGCTL: {
            HWND target;
            if (LOWORD(static_cast<std::uintptr_t>(lparam))) {
                target = handle_cast<HWND>(static_cast<LPARAM>(wparam));
            } else {
                target = GetNextDlgTabItem(hwnd, GetFocus(), wparam ? TRUE : FALSE);
            }
            tarnix::platform::focus_control(hwnd, target);
            return 0;
        }
        case DM_GETDEFID: {
            Lock lock(state().mutex);
            DialogState* ds = tarnix::platform::dialog_state(hwnd);
            if (!ds || ds->default_id == 0) {
                return 0;
            }
            return MAKELPARAM(ds->default_id, DC_HASDEFID);
        }
        case DM_SETDEFID: {
            {
                Lock lock(state().mutex);
                if (DialogState* ds = tarnix::platform::dialog_state(hwnd)) {
                    ds->default_id = static_cast<int>(wparam);
                }
            }
            tarnix::platform::update_default_button(hwnd, GetFocus());
            return TRUE;
        }
        case WM_ACTIVATE: {
            HWND focus = GetFocus();
            HWND restore;
            {
                Lock lock(state().mutex);
                DialogState* ds = tarnix::platform::dialog_state(hwnd);
                if (!ds) {
                    return 0;
                }
                if (LOWORD(wparam) == WA_INACTIVE) {
                    if (focus && IsChild(hwnd, focus)) {
                        ds->saved_focus = focus;
                    }
                    return 0;
                }
                restore = ds->saved_focus;
            }
            if (!IsWindow(restore) || !IsChild(hwnd, restore)) {
                restore = GetNextDlgTabItem(hwnd, nullptr, FALSE);
            }
            if (restore && (!focus || !IsChild(hwnd, focus))) {
                SetFocus(restore);
            }
            return 0;
        }
        case WM_SETFOCUS: {
            HWND restore;
            {
                Lock lock(state().mutex);
                DialogState* ds = tarnix::platform::dialog_state(hwnd);
                restore = ds ? ds->saved_focus : HWND();
            }
            if (!IsWindow(restore) || !IsChild(hwnd, restore)) {
                restore = GetNextDlgTabItem(hwnd, nullptr, FALSE);
            }
            if (restore) {
                SetFocus(restore);
            }
            return 0;
        }
        case WM_NCDESTROY: {
            HFONT font;
            {
                Lock lock(state().mutex);
                DialogState* ds = tarnix::platform::dialog_state(hwnd);
                if (ds && ds->owns_font) {
                    font = ds->font;
                    ds->owns_font = false;
                }
            }
            if (font) {
                DeleteObject(font);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !IsWindow(dialog)) {
        return FALSE;
    }
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) {
        return FALSE;
    }
    // An embedded pane's keys are the dialog's that holds it: Tab leaves the pane.
    for (int depth = 0; depth < 16; ++depth) {
        LONG style = GetWindowLongW(dialog, GWL_STYLE);
        LONG ex = GetWindowLongW(dialog, GWL_EXSTYLE);
        HWND parent = GetParent(dialog);
        if (!(style & WS_CHILD) || !(ex & WS_EX_CONTROLPARENT) || !parent) {
            break;
        }
        dialog = parent;
    }
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
        return TRUE;
    }
    LRESULT code =
        SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if ((code & DLGC_WANTMESSAGE) && !tarnix::platform::escape_cancels(dialog, *msg)) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
        return TRUE;
    }
    HWND focus = GetFocus();
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
            case VK_TAB:
                // Ctrl+Tab turns the pages of the dialog's tab control.
                if (GetKeyState(VK_CONTROL) < 0 &&
                    tarnix::platform::win_detail::tab_ctrl_tab(dialog,
                                                               GetKeyState(VK_SHIFT) < 0)) {
                    return TRUE;
                }
                if (!(code & DLGC_WANTTAB)) {
                    bool back = GetKeyState(VK_SHIFT) < 0;
                    SendMessageW(dialog, WM_NEXTDLGCTL, back ? 1 : 0, 0);
                    return TRUE;
                }
                break;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (!(code & DLGC_WANTARROWS)) {
                    bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                    HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
                    if (next && next != focus) {
                        tarnix::platform::focus_control(dialog, next);
                        LRESULT next_code = SendMessageW(next, WM_GETDLGCODE, 0, 0);
                        if (next_code & DLGC_RADIOBUTTON) {
                            SendMessageW(next, BM_CLICK, 0, 0);
                        }
                    }
                    return TRUE;
                }
                break;
            case VK_RETURN:
                return tarnix::platform::press_enter(dialog, focus) ? TRUE : FALSE;
            case VK_ESCAPE:
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             handle_param(GetDlgItem(dialog, IDCANCEL)));
                return TRUE;
            default:
                break;
        }
    } else if (msg->message == WM_SYSCHAR ||
               (msg->message == WM_CHAR && !(code & DLGC_WANTCHARS))) {
        if (tarnix::platform::handle_mnemonic(dialog, focus, static_cast<wchar_t>(msg->wParam))) {
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Lock lock(state().mutex);
    Window* w = find(dialog);
    if (!w) {
        return nullptr;
    }
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (cw && static_cast<int>(cw->id) == id) {
            return c;
        }
    }
    // Items from templates keep only the low word of their id.
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (cw && LOWORD(static_cast<std::uintptr_t>(cw->id)) ==
                      LOWORD(static_cast<std::uintptr_t>(id))) {
            return c;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    return static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wparam, lparam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && max_count > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, max_count));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    return SendDlgItemMessageW(dialog, id, BM_SETCHECK, check, 0),
           GetDlgItem(dialog, id) ? TRUE : FALSE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    auto children = tarnix::platform::tab_order(dialog);
    if (children.empty()) {
        return nullptr;
    }
    std::size_t n = children.size();
    auto it = control ? tarnix::platform::position_in(children, control) : children.cend();
    HWND current = it == children.cend() ? HWND() : *it;
    std::size_t start;
    if (it == children.cend()) {
        start = previous ? n - 1 : 0;
    } else {
        std::size_t i = static_cast<std::size_t>(it - children.cbegin());
        start = previous ? (i + n - 1) % n : (i + 1) % n;
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = previous ? (start + n - k) % n : (start + k) % n;
        HWND h = children[i];
        if ((GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && tarnix::platform::can_take_focus(h)) {
            return h;
        }
    }
    return current;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // A group lies among the siblings of the control, in the dialog or in an embedded pane.
    HWND container = GetParent(control);
    if (!control || (container != dialog && !IsChild(dialog, container))) {
        return nullptr;
    }
    auto children = tarnix::platform::dialog_children(container);
    HWND current = control;
    auto it = std::find(children.begin(), children.end(), current);
    if (it == children.end()) {
        return nullptr;
    }
    // The group runs from an item with WS_GROUP up to the item before the next one.
    std::size_t i = static_cast<std::size_t>(it - children.begin());
    std::size_t first = i;
    while (first > 0 && !(GetWindowLongW(children[first], GWL_STYLE) & WS_GROUP)) {
        --first;
    }
    std::size_t last = i;
    while (last + 1 < children.size() &&
           !(GetWindowLongW(children[last + 1], GWL_STYLE) & WS_GROUP)) {
        ++last;
    }
    std::size_t n = last - first + 1;
    std::size_t pos = i - first;
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t j = previous ? (pos + n - k) % n : (pos + k) % n;
        HWND h = children[first + j];
        if (tarnix::platform::can_take_focus(h)) {
            return h;
        }
    }
    return current;
}

LONG GetDialogBaseUnits() {
    static tarnix::platform::DialogBaseUnits units = tarnix::platform::measure_dialog_font(
        tarnix::platform::kSystemFace, tarnix::platform::kSystemPoints);
    return static_cast<LONG>(MAKELPARAM(units.cx, units.cy));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    Lock lock(state().mutex);
    DialogState* ds = tarnix::platform::dialog_state(dialog);
    if (!ds) {
        return FALSE;
    }
    *rect = tarnix::platform::map_dialog_units(*rect, {ds->base_cx, ds->base_cy});
    return TRUE;
}

}  // namespace win

namespace tarnix::platform::win_detail {

LRESULT dialog_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefDlgProcW(hwnd, message, wparam, lparam);
}

}  // namespace tarnix::platform::win_detail
