// The dialog base class: creation and runs, the dialog procedure and the accelerator hook.
#include "framework/dialogs/dialog.h"

#include <utility>
#include <vector>

#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "framework/controls/control.h"
#include "platform/res/dialog_template.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr UINT kControlNotify = WM_USER + 1;

// One current table and target for the whole program, as the hook has one slot.
HACCEL g_hook_table;
HWND g_hook_target;
HHOOK g_hook_handle;
HINSTANCE g_language_module;

LRESULT answer_zero_proc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

HINSTANCE resource_module() {
    return g_language_module ? g_language_module : tarnix::platform::program_module();
}

// The dialogs running modally, the innermost last, and what waits for the last of them to end.
std::vector<CQB_Dialog*> g_modal_runs;
std::function<void()> g_after_modal_runs;

// One dialog's place among the modal runs while DoModal runs it.
class ModalRun {
public:
    explicit ModalRun(CQB_Dialog* dialog) : dialog_(dialog) { g_modal_runs.push_back(dialog); }
    ~ModalRun() {
        std::erase(g_modal_runs, dialog_);
        if (g_modal_runs.empty() && g_after_modal_runs) {
            const std::function<void()> after = std::move(g_after_modal_runs);
            g_after_modal_runs = nullptr;
            after();
        }
    }
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    CQB_Dialog* dialog_;
};

struct OwnedBy {
    HWND owner;
    std::vector<HWND>* found;
};

BOOL collect_owned(HWND hwnd, LPARAM param) {
    auto* o = reinterpret_cast<OwnedBy*>(param);
    if (GetParent(hwnd) == o->owner || GetWindow(hwnd, GW_OWNER) == o->owner) {
        o->found->push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

namespace {

BOOL collect_enabled(HWND hwnd, LPARAM param) {
    if (IsWindowEnabled(hwnd)) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> DisableThreadWindowsForRun(HWND owner) {
    std::vector<HWND> disabled;
    if (!owner) {
        return disabled;
    }
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), collect_enabled,
                      reinterpret_cast<LPARAM>(&disabled));
    for (HWND h : disabled) {
        EnableWindow(h, FALSE);
    }
    return disabled;
}

void EnableWindowsAfterRun(const std::vector<HWND>& disabled, HWND owner) {
    for (HWND h : disabled) {
        if (IsWindow(h)) {
            EnableWindow(h, TRUE);
        }
    }
    const HWND root = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : HWND();
    if (root && !GetActiveWindow() && IsWindowVisible(root) && IsWindowEnabled(root)) {
        SetActiveWindow(root);
    }
}

BOOL EnableThreadWindowProc(HWND hwnd, LPARAM flag) {
    EnableWindow(hwnd, flag != 0);
    return TRUE;
}

CQB_Dialog::CQB_Dialog() : closed_event_(std::make_unique<TQB_Event<CQB_Dialog*>>()) {}

CQB_Dialog::~CQB_Dialog() {
    if (!keep_window_) {
        DestroyOwnWindow();
    } else if (hwnd_ && FromHandle(hwnd_) == this) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    }
    remove_hook();
    closed_event_->ClearHandlers();
    controls_.clear();
}

void CQB_Dialog::SetLanguageModule(HINSTANCE module) {
    g_language_module = module;
}

HINSTANCE CQB_Dialog::LanguageModule() {
    return g_language_module;
}

CQB_Dialog* CQB_Dialog::FromHandle(HWND hwnd) {
    return hwnd ? reinterpret_cast<CQB_Dialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

void CQB_Dialog::remove_hook() {
    if (hook_) {
        UnhookWindowsHookEx(hook_);
        if (g_hook_handle == hook_) {
            g_hook_handle = HHOOK();
        }
        hook_ = HHOOK();
    }
}

bool CQB_Dialog::CancelModalRuns(std::function<void()> then) {
    if (g_modal_runs.empty()) {
        return false;
    }
    g_after_modal_runs = std::move(then);
    // Every run is on the stack below this call, so none returns while the list is walked.
    const std::vector<CQB_Dialog*> runs = g_modal_runs;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        (*run)->cancel_run();
    }
    return true;
}

void CQB_Dialog::cancel_run() {
    if (ended_ || !hwnd_) {
        return;
    }
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!ended_ && hwnd_) {
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
    if (!ended_ && hwnd_) {
        EndDialog(IDCANCEL);
    }
}

INT_PTR CQB_Dialog::DoModal(void*, LPCWSTR template_name, HWND owner, int dialog_number,
                            ClosedHandler handler) {
    const ModalRun run(this);
    dialog_number_ = dialog_number;
    closed_event_->ClearHandlers();
    if (handler) {
        closed_event_->Subscribe(std::move(handler));
    }
    owner_ = owner;
    ended_ = false;
    CQB_LogFile* log = GetStartupLog();
    if (log) {
        LogMessage(log, "Dlg: %d", dialog_number);
    }
    running_modally_ = true;
    // Only the windows this run disabled are enabled again afterwards.
    const std::vector<HWND> disabled = DisableThreadWindowsForRun(owner);
    HINSTANCE module = resource_module();
    INT_PTR result =
        DialogBoxParamW(module, template_name, owner, DialogProc, reinterpret_cast<LPARAM>(this));
    if (log) {
        LogMessage(log, "DlgBox: %d, %d", static_cast<int>(result),
                   static_cast<int>(GetLastError()));
    }
    if (result == -1 && module != tarnix::platform::program_module()) {
        result = DialogBoxParamW(tarnix::platform::program_module(), template_name, owner,
                                 DialogProc, reinterpret_cast<LPARAM>(this));
        if (result <= 0 && log) {
            LogMessage(log, "DlgBox2: %d, %d", static_cast<int>(result),
                       static_cast<int>(GetLastError()));
        }
    }
    EnableWindowsAfterRun(disabled, owner);
    running_modally_ = false;
    remove_hook();
    return result;
}

INT_PTR CQB_Dialog::DoModalIndirect(void*, const RECT& rect, HWND owner, DWORD style,
                                    DWORD ex_style, ClosedHandler handler) {
    const ModalRun run(this);
    closed_event_->ClearHandlers();
    if (handler) {
        closed_event_->Subscribe(std::move(handler));
    }
    owner_ = owner;
    ended_ = false;
    LONG units = GetDialogBaseUnits();
    int base_x = std::max(1, static_cast<int>(LOWORD(static_cast<std::uintptr_t>(units))));
    int base_y = std::max(1, static_cast<int>(HIWORD(static_cast<std::uintptr_t>(units))));
    tarnix::res::DialogTemplate t;
    t.style = style;
    t.ex_style = ex_style;
    t.x = static_cast<std::int16_t>(rect.left);
    t.y = static_cast<std::int16_t>(rect.top);
    t.cx = static_cast<std::int16_t>((rect.right - rect.left) * 4 / base_x);
    t.cy = static_cast<std::int16_t>((rect.bottom - rect.top) * 8 / base_y);
    // Either all of the owner thread's windows, or only those the owner parents.
    std::vector<HWND> disabled;
    if (owner) {
        if (style & 2) {
            disabled = DisableThreadWindowsForRun(owner);
        } else {
            OwnedBy o{owner, &disabled};
            EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), collect_owned,
                              reinterpret_cast<LPARAM>(&o));
            std::erase_if(disabled, [](HWND h) { return !IsWindowEnabled(h); });
            for (HWND h : disabled) {
                EnableWindow(h, FALSE);
            }
        }
    }
    running_modally_ = true;
    INT_PTR result = DialogBoxIndirectParamW(tarnix::platform::program_module(), &t, owner,
                                             DialogProc, reinterpret_cast<LPARAM>(this));
    if (owner) {
        EnableWindowsAfterRun(disabled, owner);
    }
    running_modally_ = false;
    remove_hook();
    return result;
}

HWND CQB_Dialog::create(LPCWSTR template_name, HWND parent, bool second_attempt) {
    HINSTANCE module = resource_module();
    HWND hwnd = CreateDialogParamW(module, template_name, parent, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!hwnd && second_attempt && module != tarnix::platform::program_module()) {
        hwnd = CreateDialogParamW(tarnix::platform::program_module(), template_name, parent,
                                  DialogProc, reinterpret_cast<LPARAM>(this));
    }
    return hwnd;
}

bool CQB_Dialog::CreateModeless(void*, LPCWSTR template_name, HWND owner, int dialog_number) {
    dialog_number_ = dialog_number;
    owner_ = owner;
    return static_cast<bool>(create(template_name, owner, true));
}

bool CQB_Dialog::CreateModelessById(void*, int template_id, HWND parent, int dialog_number) {
    dialog_number_ = dialog_number;
    if (!create(MAKEINTRESOURCEW(template_id), parent, true)) {
        return false;
    }
    created_modeless_ = true;
    return true;
}

bool CQB_Dialog::CreateModelessTopLevel(void*, LPCWSTR template_name, HWND, int dialog_number) {
    dialog_number_ = dialog_number;
    HWND hwnd = create(template_name, HWND(), true);
    if (!hwnd) {
        return false;
    }
    SetParent(hwnd, HWND_MESSAGE);
    created_modeless_ = true;
    return true;
}

bool CQB_Dialog::CreateModelessChild(void*, LPCWSTR template_name, HWND, const CQB_Rect* rect,
                                     CQB_Dialog* parent, int dialog_number, bool keep_parent) {
    dialog_number_ = dialog_number;
    HWND hwnd = create(template_name, parent ? parent->GetHwnd() : HWND(), true);
    if (!hwnd) {
        return false;
    }
    if (rect) {
        SetWindowPos(hwnd, HWND(), rect->left, rect->top, rect->right - rect->left,
                     rect->bottom - rect->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!keep_parent) {
        SetParent(hwnd, HWND_MESSAGE);
    }
    created_modeless_ = true;
    return true;
}

bool CQB_Dialog::CreateModelessInParent(void*, LPCWSTR template_name, HWND, const CQB_Rect* rect,
                                        CQB_Dialog* parent, void*, int dialog_number) {
    dialog_number_ = dialog_number;
    HWND hwnd = create(template_name, parent ? parent->GetHwnd() : HWND(), false);
    if (!hwnd) {
        return false;
    }
    if (rect) {
        SetWindowPos(hwnd, HWND(), rect->left, rect->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, HWND(), 0, 0, rect->right - rect->left, rect->bottom - rect->top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    created_modeless_ = true;
    return true;
}

bool CQB_Dialog::EmbedChildDialog(CQB_Dialog* child, const CQB_Rect* rect) {
    if (!child || !child->GetHwnd()) {
        return true;
    }
    HWND c = child->GetHwnd();
    SetParent(c, hwnd_);
    RECT r;
    if (rect) {
        r = *rect;
    } else {
        GetClientRect(hwnd_, &r);
    }
    SetWindowPos(c, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(c, SW_SHOW);
    return true;
}

bool CQB_Dialog::UnembedAndHide() {
    ShowWindow(hwnd_, SW_HIDE);
    SetParent(hwnd_, HWND_MESSAGE);
    return true;
}

void CQB_Dialog::EndDialog(INT_PTR result) {
    for (CQB_Control* c : controls_) {
        c->OnDialogEnded();
    }
    ended_ = true;
    end_result_ = result;
    // Handlers move aside so that each runs once, after the window has been released.
    std::unique_ptr<TQB_Event<CQB_Dialog*>> fired = std::move(closed_event_);
    closed_event_ = std::make_unique<TQB_Event<CQB_Dialog*>>();
    if (owner_) {
        EnableWindow(owner_, TRUE);
    }
    HWND hwnd = hwnd_;
    if (hwnd) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        hwnd_ = HWND();
        ::win::EndDialog(hwnd, result);
    }
    fired->Fire(this);
}

void CQB_Dialog::AddControl(CQB_Control* control) {
    controls_.push_back(control);
}

bool CQB_Dialog::AttachControl(CQB_Control& control, int item) {
    if (!control.AttachToDialogItem(item, GetHwnd(), DialogNumber())) {
        return false;
    }
    AddControl(&control);
    return true;
}

bool CQB_Dialog::SetTextFromResource(unsigned string_id) {
    CQB_WString text;
    text.LoadResource(string_id);
    return SetWindowTextW(hwnd_, text.c_str()) != FALSE;
}

bool CQB_Dialog::DestroyOwnWindow() {
    if (!hwnd_) {
        return true;
    }
    HWND hwnd = hwnd_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&answer_zero_proc));
    // A window that is already gone cannot be destroyed again; either way it is not ours now.
    if (DestroyWindow(hwnd) || !IsWindow(hwnd)) {
        hwnd_ = HWND();
    }
    return true;
}

bool CQB_Dialog::HideIfTopLevel() {
    if (running_modally_) {
        return true;
    }
    return ShowWindow(hwnd_, SW_HIDE) != FALSE;
}

bool CQB_Dialog::OnClose() {
    if (running_modally_) {
        EndDialog(IDCANCEL);
        return true;
    }
    ShowWindow(hwnd_, SW_HIDE);
    DestroyOwnWindow();
    return true;
}

void CQB_Dialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (min_track_width_ > 0) {
        info->ptMinTrackSize.x = min_track_width_;
    }
    if (min_track_height_ > 0) {
        info->ptMinTrackSize.y = min_track_height_;
    }
}

bool CQB_Dialog::GetCursorPosClient(POINT* point) {
    if (!GetCursorPos(point)) {
        return false;
    }
    return ScreenToClient(hwnd_, point) != FALSE;
}

void CQB_Dialog::AttachWindow(HWND hwnd, bool keep_window) {
    hwnd_ = hwnd;
    keep_window_ = keep_window;
}

LRESULT CQB_Dialog::AcceleratorHookProc(int code, WPARAM wparam, LPARAM lparam) {
    if (code >= 0 && g_hook_table && g_hook_target) {
        auto* msg = reinterpret_cast<MSG*>(lparam);
        if (msg && TranslateAcceleratorW(g_hook_target, g_hook_table, msg)) {
            *msg = MSG{};
        }
    }
    return CallNextHookEx(g_hook_handle, code, wparam, lparam);
}

INT_PTR CQB_Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        if (CQB_LogFile* log = GetStartupLog()) {
            RECT r;
            GetWindowRect(hwnd, &r);
            LogMessage(log, "InitDlg: %d, %d, %d, %d", static_cast<int>(r.left),
                       static_cast<int>(r.top), static_cast<int>(r.right),
                       static_cast<int>(r.bottom));
        }
        auto* dialog = reinterpret_cast<CQB_Dialog*>(lparam);
        if (!dialog) {
            return FALSE;
        }
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, lparam);
        dialog->hwnd_ = hwnd;
        g_hook_table = dialog->accelerators_;
        g_hook_handle = HHOOK();
        if (dialog->running_modally_ && dialog->accelerators_) {
            g_hook_target = hwnd;
            dialog->remove_hook();
            dialog->hook_ = SetWindowsHookExW(WH_GETMESSAGE, AcceleratorHookProc, HINSTANCE(),
                                              GetWindowThreadProcessId(hwnd, nullptr));
            g_hook_handle = dialog->hook_;
        }
        dialog->OnInitDialog();
        return TRUE;
    }
    CQB_Dialog* dialog = FromHandle(hwnd);
    // The dialog's own hook comes first, scroll messages of its controls included.
    if (dialog) {
        MSG msg{hwnd, message, wparam, lparam, 0, POINT{}};
        if (dialog->OnMessage(&msg)) {
            return TRUE;
        }
    }
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lparam) {
        if (CQB_Control* control = CQB_Control::FromHandle(handle_cast<HWND>(lparam))) {
            if (control->HandleScrollMessage(message, wparam)) {
                return TRUE;
            }
        }
    }
    if (!dialog) {
        return FALSE;
    }
    return dialog->handle_message(hwnd, message, wparam, lparam);
}

INT_PTR CQB_Dialog::handle_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG msg{hwnd, message, wparam, lparam, 0, POINT{}};
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_DESTROY:
            g_hook_table = HACCEL();
            g_hook_target = HWND();
            OnDestroy();
            return FALSE;
        case WM_MOVE:
            return OnMove(LOWORD(static_cast<std::uintptr_t>(lparam)),
                          HIWORD(static_cast<std::uintptr_t>(lparam)));
        case WM_SIZE:
            OnSize(LOWORD(static_cast<std::uintptr_t>(lparam)),
                   HIWORD(static_cast<std::uintptr_t>(lparam)));
            return FALSE;
        case WM_ACTIVATE:
            return OnActivate(LOWORD(wparam) != 0);
        case WM_SETFOCUS:
            return OnFocus(true);
        case WM_KILLFOCUS:
            return OnFocus(false);
        case WM_CLOSE:
            return OnClose();
        case WM_ERASEBKGND:
            if (OnEraseBackground(HDC(static_cast<std::uint64_t>(wparam)))) {
                return TRUE;
            }
            return OnPaint(&msg);
        case WM_PAINT:
            return OnPaint(&msg);
        case WM_SHOWWINDOW:
            return OnShowWindow(wparam == 1);
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
            return TRUE;
        case WM_DRAWITEM:
            return OnDrawItem(static_cast<int>(wparam), reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
        case WM_NOTIFY:
            return OnNotify(static_cast<int>(wparam), reinterpret_cast<void*>(lparam));
        case WM_KEYDOWN:
            return OnKeyDown(&msg);
        case WM_COMMAND: {
            const WORD code = HIWORD(wparam);
            if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS) {
                OnControlNotify(static_cast<std::uintptr_t>(GetFocus().value),
                                handle_cast<HWND>(lparam));
            }
            if (OnCommand(LOWORD(wparam), &msg)) {
                return TRUE;
            }
            // A modal run whose Cancel the dialog leaves alone (Escape, with or without a Cancel
            // button) ends as its close box ends it.
            return LOWORD(wparam) == IDCANCEL && running_modally_ && OnClose();
        }
        case WM_HSCROLL:
            return OnHScroll(wparam, handle_cast<HWND>(lparam));
        case WM_VSCROLL:
            return OnVScroll(wparam, handle_cast<HWND>(lparam));
        case WM_CTLCOLORBTN:
            return static_cast<INT_PTR>(
                OnCtlColorButton(HDC(static_cast<std::uint64_t>(wparam)), handle_cast<HWND>(lparam))
                    .value);
        case WM_CTLCOLORSTATIC:
            return static_cast<INT_PTR>(
                OnCtlColorStatic(HDC(static_cast<std::uint64_t>(wparam)), handle_cast<HWND>(lparam))
                    .value);
        case WM_CTLCOLORDLG:
            return background_ ? static_cast<INT_PTR>(background_.value) : FALSE;
        case WM_MOUSEMOVE:
            return OnMouseMove(x, y, wparam);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(x, y, wparam);
        case WM_LBUTTONUP:
            return OnLButtonUp(x, y, wparam);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(x, y, wparam);
        case WM_RBUTTONDOWN:
            return OnRButtonDown(x, y, wparam);
        case WM_RBUTTONUP:
            return OnRButtonUp(x, y, wparam);
        case WM_MOUSEWHEEL:
            return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam), &msg);
        case WM_MOVING:
            return OnMoving(reinterpret_cast<RECT*>(lparam), static_cast<int>(wparam));
        case WM_DROPFILES:
            return OnDropFiles(reinterpret_cast<void*>(wparam));
        case WM_HOTKEY:
            return OnHotKey(&msg);
        case kControlNotify:
            OnControlNotify(static_cast<std::uintptr_t>(wparam), handle_cast<HWND>(lparam));
            return FALSE;
        default:
            return FALSE;
    }
}

namespace tarnix::framework {

int command_notification(const MSG* msg) {
    return msg != nullptr ? HIWORD(msg->wParam) : 0;
}

bool is_notification(const MSG* msg, int code) {
    return msg == nullptr || HIWORD(msg->wParam) == code;
}

}  // namespace tarnix::framework
