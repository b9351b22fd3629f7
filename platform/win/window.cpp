// Windows: the class registry, creation and destruction, the tree, geometry, state and text.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/sys/text_case.h"
#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/detail/web_hosts.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

// Frame and caption sizes of the non-client area, in pixels.
constexpr int kThickFrame = 4;
constexpr int kDialogFrame = 3;
constexpr int kBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kCaption = 20;
constexpr int kWindowBar = 17;  // SM_CXVSCROLL

std::vector<HWND>& siblings_of(Window& w) {
    if (w.parent) {
        return find(w.parent)->children;
    }
    return state().top_levels;
}

void unlink(Window& w) {
    auto& list = siblings_of(w);
    list.erase(std::remove(list.begin(), list.end(), w.self), list.end());
}

void collect_descendants(HWND hwnd, std::vector<HWND>& out) {
    Window* w = find(hwnd);
    if (!w) {
        return;
    }
    for (HWND c : w->children) {
        out.push_back(c);
        collect_descendants(c, out);
    }
}

HWND message_root() {
    State& s = state();
    if (!s.message_root) {
        auto w = std::make_unique<Window>();
        w->is_message_root = true;
        w->cls = std::make_shared<WindowClass>();
        w->cls->name = L"Message";
        w->created = true;
        Window* p = w.get();
        p->self = handle_cast<HWND>(s.windows.add(std::move(w)));
        s.message_root = p->self;
    }
    return s.message_root;
}

void send_size_move(HWND hwnd) {
    RECT client;
    RECT wr;
    bool maximized = false;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return;
        }
        maximized = w->maximized;
        client = client_rect_in_window(*w);
        wr = w->rect;
        RECT in = client_insets(*w);
        wr.left += in.left;
        wr.top += in.top;
    }
    SendMessageW(hwnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(wr.left, wr.top));
}

void destroy_tree(HWND hwnd);

// The window of a handle; null, with the last error set, for a handle that names none.
Window* find_or_fail(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
    }
    return w;
}

// As find_or_fail, and the hidden root of message-only windows fails too.
Window* find_plain_or_fail(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->is_message_root) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w;
}

}  // namespace

Window* find(HWND hwnd) {
    return state().windows.get(raw(hwnd));
}

std::shared_ptr<WindowClass> find_class(const std::wstring& name) {
    Lock lock(state().mutex);
    register_system_classes();
    for (auto& c : state().classes) {
        if (tarnix::platform::equal_ignoring_case(c->name, name.c_str())) {
            return c;
        }
    }
    return nullptr;
}

bool is_class(HWND hwnd, const wchar_t* class_name) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w && w->cls && tarnix::platform::equal_ignoring_case(w->cls->name, class_name);
}

bool has_window_bar(const Window& w, int bar) {
    // The drop list's list carries its own bar; its WS_VSCROLL is not the box's.
    if (w.is_message_root ||
        (w.cls && tarnix::platform::equal_ignoring_case(w.cls->name, L"COMBOBOX"))) {
        return false;
    }
    return (w.style & (bar == 1 ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

namespace {

// Window scroll bars take their strip from the client area's right and bottom edges.
void add_window_bars(const Window& w, RECT& r) {
    if (has_window_bar(w, 1)) {
        r.right += kWindowBar;
    }
    if (has_window_bar(w, 0)) {
        r.bottom += kWindowBar;
    }
}

}  // namespace

RECT client_insets(const Window& w) {
    RECT r;
    int frame = 0;
    if (w.style & WS_THICKFRAME) {
        frame = kThickFrame;
    } else if ((w.style & WS_DLGFRAME) || (w.ex_style & WS_EX_DLGMODALFRAME)) {
        frame = kDialogFrame;
    } else if (w.style & WS_BORDER) {
        frame = kBorder;
    }
    if (w.ex_style & WS_EX_CLIENTEDGE) {
        frame += kClientEdge;
    }
    r.left = r.right = r.bottom = frame;
    r.top = frame + ((w.style & WS_CAPTION) == WS_CAPTION ? kCaption : 0);
    add_window_bars(w, r);
    return r;
}

RECT client_rect_in_window(const Window& w) {
    RECT in = client_insets(w);
    RECT r;
    r.left = 0;
    r.top = 0;
    r.right = std::max<LONG>(0, (w.rect.right - w.rect.left) - in.left - in.right);
    r.bottom = std::max<LONG>(0, (w.rect.bottom - w.rect.top) - in.top - in.bottom);
    return r;
}

RECT client_and_bars_in_window(const Window& w) {
    RECT r = client_rect_in_window(w);
    add_window_bars(w, r);
    return r;
}

POINT client_origin_on_screen(const Window& w) {
    RECT in = client_insets(w);
    POINT p{w.rect.left + in.left, w.rect.top + in.top};
    if (w.parent) {
        if (Window* parent = find(w.parent)) {
            POINT o = client_origin_on_screen(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

HWND top_level_of(HWND hwnd) {
    Window* w = find(hwnd);
    while (w && w->parent && !find(w->parent)->is_message_root) {
        w = find(w->parent);
    }
    return w ? w->self : nullptr;
}

bool visible_on_screen(HWND hwnd) {
    for (Window* w = find(hwnd); w; w = w->parent ? find(w->parent) : nullptr) {
        if (w->is_message_root || !(w->style & WS_VISIBLE)) {
            return false;
        }
    }
    return find(hwnd) != nullptr;
}

void register_system_classes() {
    State& s = state();
    if (!s.classes.empty()) {
        return;
    }
    struct Builtin {
        const wchar_t* name;
        WNDPROC proc;
        UINT style;
        int extra;
    };
    const Builtin builtins[] = {
        {L"#32770", dialog_class_proc, CS_DBLCLKS, DLGWINDOWEXTRA},
        {L"BUTTON", button_proc, CS_DBLCLKS, 0},
        {L"STATIC", static_proc, 0, 0},
        {L"EDIT", edit_proc, CS_DBLCLKS, 0},
        {L"COMBOBOX", combo_proc, CS_DBLCLKS, 0},
        {L"ComboLBox", combo_list_proc, 0, 0},
        {L"msctls_progress32", progress_proc, 0, 0},
        {L"SCROLLBAR", scroll_bar_proc, CS_DBLCLKS, 0},
        {L"msctls_trackbar32", trackbar_proc, 0, 0},
        {L"msctls_updown32", up_down_proc, CS_DBLCLKS, 0},
        {L"SysTabControl32", tab_proc, 0, 0},
        {L"tooltips_class32", tooltip_proc, 0, 0},
        {L"SysListView32", list_view_proc, CS_DBLCLKS, 0},
        {L"SysTreeView32", tree_view_proc, CS_DBLCLKS, 0},
        {L"#32768", menu_popup_proc, 0, 0},
        {L"#32768bar", menu_bar_proc, 0, 0},
    };
    for (const auto& b : builtins) {
        auto c = std::make_shared<WindowClass>();
        c->name = b.name;
        c->proc = b.proc;
        c->style = b.style;
        c->wnd_extra = b.extra;
        c->system = true;
        s.classes.push_back(c);
    }
}

void on_window_destroyed(ThreadQueue& q, HWND hwnd) {
    if (q.focus == hwnd) {
        q.focus = nullptr;
    }
    if (q.capture == hwnd) {
        q.capture = nullptr;
    }
    if (q.mouse_window == hwnd) {
        q.mouse_window = nullptr;
    }
    if (q.last_click_window == hwnd) {
        q.last_click_window = nullptr;
    }
}

namespace {

HWND next_to_activate(ThreadQueue& q, HWND leaving) {
    Lock lock(state().mutex);
    Window* w = find(leaving);
    if (w && w->owner && visible_on_screen(w->owner) && !(find(w->owner)->style & WS_DISABLED)) {
        return w->owner;
    }
    for (HWND h : state().top_levels) {
        Window* t = find(h);
        if (h != leaving && t && t->queue.get() == &q && (t->style & WS_VISIBLE) &&
            !(t->style & WS_DISABLED)) {
            return h;
        }
    }
    return nullptr;
}

// Whether `hwnd` is `top` or, through its owners, belongs to it: the host must not be told a
// loop of owners.
bool owned_by(HWND hwnd, HWND top) {
    Window* w = find(hwnd);
    for (int depth = 0; w && depth < 64; ++depth, w = find(w->owner)) {
        if (w->self == top) {
            return true;
        }
    }
    return false;
}

// The window a top-level stays above on the screen: its owner, else, for a dialog run without
// one, the window it was opened from (the active one, or the topmost window with a title bar
// when the dialog took the activation while hidden), so it is never hidden behind it.
tarnix::platform::PeerOwner peer_owner_of(const ThreadQueue& q, HWND hwnd) {
    Lock lock(state().mutex);
    tarnix::platform::PeerOwner answer;
    Window* w = find(hwnd);
    if (!w) {
        return answer;
    }
    answer.dialog = w->dialog != nullptr;
    answer.modal = answer.dialog && w->dialog->modal;
    const auto shown_top = [hwnd](HWND h) {
        Window* t = find(h);
        return t && t->peer && (t->style & WS_VISIBLE) && !owned_by(h, hwnd);
    };
    if (shown_top(w->owner)) {
        answer.owner = w->owner;
    } else if (answer.dialog && shown_top(q.active)) {
        answer.owner = q.active;
    } else if (answer.dialog) {
        for (HWND h : state().top_levels) {
            Window* t = find(h);
            if (t && t->queue.get() == &q && (t->style & WS_CAPTION) == WS_CAPTION &&
                shown_top(h)) {
                answer.owner = h;
                break;
            }
        }
    }
    return answer;
}

void destroy_tree(HWND hwnd) {
    // WM_DESTROY goes to the parent before its children, WM_NCDESTROY after them.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Lock lock(state().mutex);
        if (Window* w = find(hwnd)) {
            children = w->children;
            for (HWND c : children) {
                if (Window* cw = find(c)) {
                    cw->destroying = true;
                }
            }
        }
    }
    for (HWND c : children) {
        destroy_tree(c);
    }
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    remove_timers_of(hwnd);
    remove_hot_keys_of(hwnd);
    forget_window_in_queue(hwnd);
    std::unique_ptr<Window> gone;
    bool peer = false;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return;
        }
        unlink(*w);
        release_surface(*w);
        peer = w->peer;
        auto q = w->queue;
        if (q) {
            on_window_destroyed(*q, hwnd);
        }
        gone = state().windows.remove(raw(hwnd));
    }
    if (peer) {
        backend().destroy_peer(hwnd);
    }
}

}  // namespace
}  // namespace tarnix::platform::win_detail

namespace win {

using namespace tarnix::platform::win_detail;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc ||
        wc->cbWndExtra < 0 || wc->cbWndExtra > 4096) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Lock lock(state().mutex);
    register_system_classes();
    for (auto& c : state().classes) {
        if (!c->system && c->name.size() == std::wcslen(wc->lpszClassName) &&
            find_class(wc->lpszClassName) == c) {
            set_last_error(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->wnd_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->background = wc->hbrBackground;
    c->cursor = wc->hCursor;
    c->icon = wc->hIcon;
    // A program class of a system class's name replaces it, as a local class would.
    state().classes.insert(state().classes.begin(), c);
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

BOOL UnregisterClassW(LPCWSTR name, HINSTANCE) {
    if (!name || IS_INTRESOURCE(name)) {
        return FALSE;
    }
    Lock lock(state().mutex);
    auto& cls = state().classes;
    for (auto it = cls.begin(); it != cls.end(); ++it) {
        if (!(*it)->system && find_class(name) == *it) {
            cls.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR name, WNDCLASSEXW* out) {
    if (!name || IS_INTRESOURCE(name) || !out) {
        return FALSE;
    }
    auto c = find_class(name);
    if (!c) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hbrBackground = c->background;
    out->hCursor = c->cursor;
    out->lpszClassName = name;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int max_count) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !buffer || max_count <= 0) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    int n = std::min<int>(static_cast<int>(w->cls->name.size()), max_count - 1);
    std::wmemcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return n;
}

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu_or_id,
                     HINSTANCE instance, void* param) {
    if (!class_name || IS_INTRESOURCE(class_name)) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto cls = find_class(class_name);
    if (!cls) {
        set_last_error(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto queue = current_queue();
    HWND hwnd = nullptr;
    {
        Lock lock(state().mutex);
        HWND real_parent = nullptr;
        HWND owner = nullptr;
        if (parent == HWND_MESSAGE) {
            real_parent = message_root();
        } else if (style & WS_CHILD) {
            if (!find(parent)) {
                set_last_error(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            real_parent = parent;
        } else if (parent) {
            if (!find(parent)) {
                set_last_error(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            owner = top_level_of(parent);
        }
        if (!real_parent) {
            if (x == CW_USEDEFAULT) {
                x = 100;
                y = 100;
            }
            if (width == CW_USEDEFAULT) {
                width = 640;
                height = 480;
            }
        } else {
            if (x == CW_USEDEFAULT) {
                x = y = 0;
            }
            if (width == CW_USEDEFAULT) {
                width = height = 0;
            }
        }
        auto w = std::make_unique<Window>();
        w->cls = cls;
        w->style = style & ~WS_VISIBLE;
        w->ex_style = ex_style;
        w->parent = real_parent;
        w->owner = owner;
        w->id = (style & WS_CHILD) ? static_cast<LONG_PTR>(menu_or_id.value) : 0;
        w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
        w->proc = cls->proc;
        w->instance = instance;
        w->extra.assign(static_cast<std::size_t>(cls->wnd_extra), 0);
        w->queue = queue;
        if (cls->proc == dialog_class_proc) {
            w->dialog = std::make_unique<DialogState>();
        }
        Window* p = w.get();
        hwnd = handle_cast<HWND>(state().windows.add(std::move(w)));
        p->self = hwnd;
        if (real_parent) {
            Window* pw = find(real_parent);
            pw->children.push_back(hwnd);
            p->font_face = pw->font_face;
            p->font_points = pw->font_points;
        } else {
            state().top_levels.insert(state().top_levels.begin(), hwnd);
        }
    }

    CREATESTRUCTW cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = window_name;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
    CBT_CREATEWNDW cbt{&cs, HWND_TOP};
    bool called = false;
    if (call_hooks(WH_CBT, HCBT_CREATEWND, static_cast<WPARAM>(hwnd.value),
                   reinterpret_cast<LPARAM>(&cbt), &called) != 0 ||
        !SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    bool top = false;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return nullptr;
        }
        w->created = true;
        top = !w->parent;
        w->peer = top;
    }
    if (top) {
        tarnix::platform::backend().create_peer(hwnd);
        if (window_name) {
            tarnix::platform::backend().set_peer_title(hwnd, window_name);
        }
    }
    send_size_move(hwnd);
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    std::vector<HWND> owned;
    bool was_active = false;
    auto q = current_queue();
    {
        Lock lock(state().mutex);
        Window* w = find_plain_or_fail(hwnd);
        if (!w) {
            return FALSE;
        }
        if (w->queue != q || w->destroying) {
            return FALSE;
        }
        w->destroying = true;
        if (!w->parent) {
            for (HWND h : state().top_levels) {
                Window* t = find(h);
                if (t && t->owner == hwnd) {
                    owned.push_back(h);
                }
            }
        }
        was_active = q->active == hwnd;
    }
    bool called = false;
    call_hooks(WH_CBT, HCBT_DESTROYWND, static_cast<WPARAM>(hwnd.value), 0, &called);
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    {
        Lock lock(state().mutex);
        if (Window* w = find(hwnd)) {
            if (w->style & WS_VISIBLE) {
                w->style &= ~WS_VISIBLE;
                if (w->parent) {
                    RECT r = w->rect;
                    invalidate(w->parent, &r, true, true);
                }
            }
        }
    }
    // Focus and activation leave the window before it receives WM_DESTROY.
    std::vector<HWND> tree{hwnd};
    {
        Lock lock(state().mutex);
        collect_descendants(hwnd, tree);
    }
    if (std::find(tree.begin(), tree.end(), q->focus) != tree.end()) {
        SetFocus(nullptr);
    }
    if (std::find(tree.begin(), tree.end(), q->capture) != tree.end()) {
        ReleaseCapture();
    }
    if (was_active) {
        HWND next = next_to_activate(*q, hwnd);
        if (next) {
            activate(next, false);
        } else {
            SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            q->active = nullptr;
        }
    }
    destroy_tree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w && !w->is_message_root ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    while (w && w->parent && (w->style & WS_CHILD)) {
        if (w->parent == parent) {
            return TRUE;
        }
        w = find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find_or_fail(hwnd);
    if (!w) {
        return nullptr;
    }
    if (w->style & WS_CHILD) {
        return w->parent;
    }
    if (w->style & WS_POPUP) {
        return w->owner;
    }
    return nullptr;
}

HWND SetParent(HWND hwnd, HWND new_parent) {
    HWND old = nullptr;
    {
        Lock lock(state().mutex);
        Window* w = find_plain_or_fail(hwnd);
        if (!w) {
            return nullptr;
        }
        HWND target = new_parent == HWND_MESSAGE ? message_root() : new_parent;
        if (target && !find(target)) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A window cannot become its own descendant.
        for (Window* a = find(target); a; a = a->parent ? find(a->parent) : nullptr) {
            if (a->self == hwnd) {
                set_last_error(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
        old = w->parent ? w->parent : GetDesktopWindow();
        if (w->style & WS_VISIBLE) {
            if (w->parent) {
                RECT r = w->rect;
                invalidate(w->parent, &r, true, true);
            }
        }
        bool was_top = !w->parent;
        unlink(*w);
        w->parent = target;
        if (target) {
            // Keeps the position relative to the new parent's client area, as the system does.
            find(target)->children.insert(find(target)->children.begin(), hwnd);
            if (was_top) {
                release_surface(*w);
            }
        } else {
            state().top_levels.insert(state().top_levels.begin(), hwnd);
        }
        if (w->style & WS_VISIBLE) {
            invalidate(hwnd, nullptr, true, true);
        }
    }
    // A page hosted inside the window goes with it to its new top-level.
    refresh_web_hosts();
    return old;
}

HWND GetDesktopWindow() {
    // The desktop is not a window of ours; its handle is a fixed value no table slot can match.
    return handle_cast<HWND>(static_cast<std::intptr_t>(-16));
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w) {
        return nullptr;
    }
    switch (flags) {
        case GA_PARENT:
            return w->parent ? w->parent : GetDesktopWindow();
        case GA_ROOT:
            return top_level_of(hwnd);
        case GA_ROOTOWNER: {
            HWND h = top_level_of(hwnd);
            for (Window* t = find(h); t && t->owner; t = find(t->owner)) {
                h = t->owner;
            }
            return h;
        }
        default:
            return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Lock lock(state().mutex);
    Window* w = find_or_fail(hwnd);
    if (!w) {
        return nullptr;
    }
    if (relation == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (relation == GW_OWNER) {
        return w->owner;
    }
    const auto& list = w->parent ? find(w->parent)->children : state().top_levels;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    std::vector<HWND> all;
    {
        Lock lock(state().mutex);
        collect_descendants(parent, all);
    }
    for (HWND h : all) {
        if (IsWindow(h) && !proc(h, param)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM param) {
    std::vector<HWND> all;
    {
        Lock lock(state().mutex);
        for (HWND h : state().top_levels) {
            Window* w = find(h);
            if (w && w->queue && w->queue->thread_id == thread_id) {
                all.push_back(h);
            }
        }
    }
    for (HWND h : all) {
        if (IsWindow(h) && !proc(h, param)) {
            return FALSE;
        }
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (process_id) {
        *process_id = w ? 1 : 0;
    }
    return w && w->queue ? w->queue->thread_id : 0;
}

namespace {

// The class of a window for the class-long calls; null (with the error set) for a window that
// does not exist or an index other than the style, the cursor and the icon. Call with the state
// locked.
WindowClass* class_for_long(HWND hwnd, int index) {
    Window* w = find_or_fail(hwnd);
    if (!w) {
        return nullptr;
    }
    if (index != GCL_STYLE && index != GCLP_HCURSOR && index != GCLP_HICON) {
        set_last_error(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return w->cls.get();
}

}  // namespace

LONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    Lock lock(state().mutex);
    WindowClass* cls = class_for_long(hwnd, index);
    if (!cls) {
        return 0;
    }
    if (index == GCLP_HICON) {
        return static_cast<LONG_PTR>(cls->icon.value);
    }
    return index == GCLP_HCURSOR ? static_cast<LONG_PTR>(cls->cursor.value)
                                 : static_cast<LONG_PTR>(cls->style);
}

LONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Lock lock(state().mutex);
    WindowClass* cls = class_for_long(hwnd, index);
    if (!cls) {
        return 0;
    }
    if (index == GCLP_HCURSOR) {
        const LONG_PTR previous = static_cast<LONG_PTR>(cls->cursor.value);
        cls->cursor = handle_cast<HCURSOR>(value);
        return previous;
    }
    if (index == GCLP_HICON) {
        const LONG_PTR previous = static_cast<LONG_PTR>(cls->icon.value);
        cls->icon = handle_cast<HICON>(value);
        return previous;
    }
    const LONG_PTR previous = static_cast<LONG_PTR>(cls->style);
    cls->style = static_cast<UINT>(value);
    return previous;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Lock lock(state().mutex);
    Window* w = find_or_fail(hwnd);
    if (!w) {
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return static_cast<LONG_PTR>(w->instance.value);
        case GWLP_HWNDPARENT:
            return static_cast<LONG_PTR>(((w->style & WS_CHILD) ? w->parent : w->owner).value);
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->ex_style);
        case GWLP_USERDATA:
            return w->user_data;
        default:
            break;
    }
    if (w->dialog && index >= 0 && index <= DWLP_USER) {
        switch (index) {
            case DWLP_MSGRESULT:
                return w->dialog->msg_result;
            case DWLP_DLGPROC:
                return reinterpret_cast<LONG_PTR>(w->dialog->proc);
            case DWLP_USER:
                return w->dialog->user;
            default:
                break;
        }
    }
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v = 0;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Lock lock(state().mutex);
    Window* w = find_or_fail(hwnd);
    if (!w) {
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            if (value) {
                w->proc = reinterpret_cast<WNDPROC>(value);
            }
            return old;
        case GWLP_HINSTANCE:
            old = static_cast<LONG_PTR>(w->instance.value);
            w->instance = handle_cast<HINSTANCE>(value);
            return old;
        case GWLP_HWNDPARENT:
            old = static_cast<LONG_PTR>(w->owner.value);
            if (!(w->style & WS_CHILD)) {
                w->owner = top_level_of(handle_cast<HWND>(value));
            }
            return old;
        case GWLP_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(w->style);
            w->style = static_cast<DWORD>(value);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->ex_style);
            w->ex_style = static_cast<DWORD>(value);
            return old;
        case GWLP_USERDATA:
            old = w->user_data;
            w->user_data = value;
            return old;
        default:
            break;
    }
    if (w->dialog && index >= 0 && index <= DWLP_USER) {
        switch (index) {
            case DWLP_MSGRESULT:
                old = w->dialog->msg_result;
                w->dialog->msg_result = value;
                return old;
            case DWLP_DLGPROC:
                old = reinterpret_cast<LONG_PTR>(w->dialog->proc);
                w->dialog->proc = reinterpret_cast<DLGPROC>(value);
                return old;
            case DWLP_USER:
                old = w->dialog->user;
                w->dialog->user = value;
                return old;
            default:
                break;
        }
    }
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (hwnd == GetDesktopWindow() && rect) {
        // The desktop is the primary monitor.
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !rect) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o{0, 0};
    if (w->parent) {
        o = client_origin_on_screen(*find(w->parent));
    }
    *rect = {w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (hwnd == GetDesktopWindow()) {
        return GetWindowRect(hwnd, rect);
    }
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !rect) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = client_rect_in_window(*w);
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD ex_style) {
    if (!rect) {
        return FALSE;
    }
    Window probe;
    // As the system's, the rectangle leaves out the window's scroll bars.
    probe.style = style & ~(WS_HSCROLL | WS_VSCROLL);
    probe.ex_style = ex_style;
    RECT in = client_insets(probe);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

namespace {

// Moves the point by the window's client origin on the screen: onto the screen (`sign` 1) or
// back into the client area (-1).
BOOL shift_by_client_origin(HWND hwnd, POINT* point, LONG sign) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !point) {
        return FALSE;
    }
    POINT o = client_origin_on_screen(*w);
    point->x += sign * o.x;
    point->y += sign * o.y;
    return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return shift_by_client_origin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return shift_by_client_origin(hwnd, point, -1);
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    Lock lock(state().mutex);
    POINT a{0, 0};
    POINT b{0, 0};
    if (from && from != GetDesktopWindow()) {
        Window* w = find(from);
        if (!w) {
            return 0;
        }
        a = client_origin_on_screen(*w);
    }
    if (to && to != GetDesktopWindow()) {
        Window* w = find(to);
        if (!w) {
            return 0;
        }
        b = client_origin_on_screen(*w);
    }
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELPARAM(a.x - b.x, a.y - b.y);
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    bool moved = false;
    bool sized = false;
    bool top = false;
    RECT new_rect;
    {
        Lock lock(state().mutex);
        Window* w = find_plain_or_fail(hwnd);
        if (!w) {
            return FALSE;
        }
        RECT old = w->rect;
        new_rect = old;
        if (!(flags & SWP_NOMOVE)) {
            new_rect.left = x;
            new_rect.top = y;
            new_rect.right = x + (old.right - old.left);
            new_rect.bottom = y + (old.bottom - old.top);
        }
        if (!(flags & SWP_NOSIZE)) {
            new_rect.right = new_rect.left + std::max(0, cx);
            new_rect.bottom = new_rect.top + std::max(0, cy);
        }
        moved = new_rect.left != old.left || new_rect.top != old.top;
        sized = (new_rect.right - new_rect.left) != (old.right - old.left) ||
                (new_rect.bottom - new_rect.top) != (old.bottom - old.top) ||
                (flags & SWP_FRAMECHANGED) != 0;
        top = !w->parent;
        if (!(flags & SWP_NOZORDER)) {
            auto& list = siblings_of(*w);
            list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
            if (insert_after == HWND_BOTTOM) {
                list.push_back(hwnd);
            } else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST ||
                       insert_after == HWND_NOTOPMOST) {
                list.insert(list.begin(), hwnd);
            } else {
                auto it = std::find(list.begin(), list.end(), insert_after);
                list.insert(it == list.end() ? list.begin() : it + 1, hwnd);
            }
        }
        if (moved || sized) {
            if (w->parent && (w->style & WS_VISIBLE) && !(flags & SWP_NOREDRAW)) {
                invalidate(w->parent, &old, true, true);
            }
            w->rect = new_rect;
            if (!w->maximized) {
                w->normal_rect = new_rect;
            }
            if (top && sized) {
                release_surface(*w);
            }
            if ((w->style & WS_VISIBLE) && !(flags & SWP_NOREDRAW)) {
                invalidate(hwnd, nullptr, true, true);
            }
        } else if (!(flags & SWP_NOZORDER) && (w->style & WS_VISIBLE) && w->parent) {
            invalidate(hwnd, nullptr, true, true);
        }
    }
    if (top && (moved || sized)) {
        tarnix::platform::backend().move_peer(hwnd, new_rect);
    } else if (moved || sized) {
        refresh_web_hosts();
    }
    if (moved || sized) {
        send_size_move(hwnd);
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !placement) {
        return FALSE;
    }
    placement->flags = 0;
    placement->showCmd = !(w->style & WS_VISIBLE) ? SW_HIDE
                         : w->maximized          ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
    placement->rcNormalPosition = w->maximized ? w->normal_rect : w->rect;
    return TRUE;
}

BOOL IsZoomed(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) {
    Lock lock(state().mutex);
    Window* w = find(parent);
    if (!w) {
        return nullptr;
    }
    RECT cr = client_rect_in_window(*w);
    if (p.x < cr.left || p.y < cr.top || p.x >= cr.right || p.y >= cr.bottom) {
        return nullptr;
    }
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (cw && p.x >= cw->rect.left && p.x < cw->rect.right && p.y >= cw->rect.top &&
            p.y < cw->rect.bottom) {
            return c;
        }
    }
    return parent;
}

HWND WindowFromPoint(POINT p) {
    Lock lock(state().mutex);
    for (HWND h : state().top_levels) {
        Window* w = find(h);
        if (!w || !(w->style & WS_VISIBLE) || p.x < w->rect.left || p.x >= w->rect.right ||
            p.y < w->rect.top || p.y >= w->rect.bottom) {
            continue;
        }
        // Descend through visible, enabled children.
        HWND found = h;
        for (;;) {
            Window* fw = find(found);
            POINT o = client_origin_on_screen(*fw);
            HWND next = nullptr;
            for (HWND c : fw->children) {
                Window* cw = find(c);
                int cx = p.x - o.x;
                int cy = p.y - o.y;
                if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) &&
                    cx >= cw->rect.left && cx < cw->rect.right && cy >= cw->rect.top &&
                    cy < cw->rect.bottom) {
                    next = c;
                    break;
                }
            }
            if (!next) {
                return found;
            }
            found = next;
        }
    }
    return nullptr;
}

namespace {

// Top-level windows only: a maximized window fills the work area of its monitor and keeps the
// rectangle it is restored to.
void set_maximized(HWND hwnd, bool maximize) {
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w || w->parent || w->is_message_root || w->maximized == maximize) {
            return;
        }
    }
    RECT target{};
    if (maximize) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(MonitorFromWindow(hwnd, 0), &info)) {
            return;
        }
        target = info.rcWork;
    }
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return;
        }
        if (maximize) {
            w->normal_rect = w->rect;
        } else {
            target = w->normal_rect;
        }
        w->maximized = maximize;
    }
    tarnix::platform::backend().maximize_peer(hwnd, maximize);
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    if (command == SW_SHOWMAXIMIZED || command == SW_RESTORE || command == SW_SHOWNORMAL) {
        set_maximized(hwnd, command == SW_SHOWMAXIMIZED);
    }
    bool was_visible = false;
    bool show = command != SW_HIDE;
    bool top = false;
    bool child = false;
    {
        Lock lock(state().mutex);
        Window* w = find_plain_or_fail(hwnd);
        if (!w) {
            return FALSE;
        }
        was_visible = (w->style & WS_VISIBLE) != 0;
        top = !w->parent;
        child = (w->style & WS_CHILD) != 0;
    }
    if (show == was_visible) {
        if (show && top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
            activate(hwnd, false);
        }
        return was_visible ? TRUE : FALSE;
    }
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    auto q = current_queue();
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return FALSE;
        }
        if (show) {
            w->style |= WS_VISIBLE;
            invalidate(hwnd, nullptr, true, true);
        } else {
            w->style &= ~WS_VISIBLE;
            if (w->parent) {
                RECT r = w->rect;
                invalidate(w->parent, &r, true, true);
            }
        }
    }
    if (top) {
        if (show) {
            tarnix::platform::backend().set_peer_owner(hwnd, peer_owner_of(*q, hwnd));
        }
        tarnix::platform::backend().show_peer(hwnd, show);
    } else {
        refresh_web_hosts();
    }
    if (show) {
        if (top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
            activate(hwnd, false);
        }
    } else {
        bool focus_inside = q->focus == hwnd || IsChild(hwnd, q->focus);
        if (focus_inside && child) {
            SetFocus(GetParent(hwnd));
        }
        if (top && q->active == hwnd) {
            HWND next = next_to_activate(*q, hwnd);
            if (next) {
                activate(next, false);
            } else {
                SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
                if (focus_inside) {
                    SetFocus(nullptr);
                }
                q->active = nullptr;
            }
        }
    }
    return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Lock lock(state().mutex);
    return visible_on_screen(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool was_disabled = false;
    {
        Lock lock(state().mutex);
        Window* w = find_or_fail(hwnd);
        if (!w) {
            return FALSE;
        }
        was_disabled = (w->style & WS_DISABLED) != 0;
        if (was_disabled == !enable) {
            return was_disabled ? TRUE : FALSE;
        }
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
        }
        invalidate(hwnd, nullptr, true, false);
    }
    auto q = current_queue();
    if (!enable) {
        if (q->focus == hwnd || IsChild(hwnd, q->focus)) {
            SetFocus(nullptr);
        }
        if (q->capture == hwnd) {
            ReleaseCapture();
        }
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count) {
    if (!buffer || max_count <= 0 || !IsWindow(hwnd)) {
        return 0;
    }
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetMonitorInfoW(void* monitor, MONITORINFO* info) {
    auto monitors = tarnix::platform::backend().monitors();
    std::size_t index = reinterpret_cast<std::uintptr_t>(monitor);
    if (!info || index == 0 || index > monitors.size()) {
        return FALSE;
    }
    const auto& m = monitors[index - 1];
    info->rcMonitor = m.rect;
    info->rcWork = m.work;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

void* MonitorFromWindow(HWND hwnd, DWORD) {
    auto monitors = tarnix::platform::backend().monitors();
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    if (const std::optional<std::size_t> shown =
            top ? tarnix::platform::backend().monitor_of(top) : std::nullopt;
        shown && *shown < monitors.size()) {
        return reinterpret_cast<void*>(*shown + 1);
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const auto& m = monitors[i].rect;
        if (c.x >= m.left && c.x < m.right && c.y >= m.top && c.y < m.bottom) {
            return reinterpret_cast<void*>(i + 1);
        }
    }
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (monitors[i].primary) {
            return reinterpret_cast<void*>(i + 1);
        }
    }
    return monitors.empty() ? nullptr : reinterpret_cast<void*>(std::uintptr_t{1});
}

}  // namespace win
