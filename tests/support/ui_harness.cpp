// The headless test harness for windows and dialogs.
#include "tests/support/ui_harness.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/windowing_state.h"

namespace tarnix::test {

using namespace ::win;

namespace {

std::map<std::uint64_t, MessageSpy*>& spies() {
    static std::map<std::uint64_t, MessageSpy*> map;
    return map;
}

HWND top_of(HWND hwnd) {
    return GetAncestor(hwnd, GA_ROOT);
}

bool is_dialog(HWND hwnd) {
    wchar_t name[16];
    return hwnd && GetClassNameW(hwnd, name, 16) && std::wstring(name) == L"#32770";
}

POINT in_top(HWND hwnd, POINT at) {
    MapWindowPoints(hwnd, top_of(hwnd), &at, 1);
    return at;
}

int vk_of_char(wchar_t c, bool* shift) {
    *shift = false;
    if (c >= L'a' && c <= L'z') {
        return c - L'a' + 'A';
    }
    if (c >= L'A' && c <= L'Z') {
        *shift = true;
        return c;
    }
    if (c >= L'0' && c <= L'9') {
        return c;
    }
    switch (c) {
        case L' ':
            return VK_SPACE;
        case L'\r':
        case L'\n':
            return VK_RETURN;
        case L'\t':
            return VK_TAB;
        case L'.':
            return VK_OEM_PERIOD;
        case L',':
            return VK_OEM_COMMA;
        case L'-':
            return VK_OEM_MINUS;
        default:
            return 0;
    }
}

}  // namespace

UiHarness::UiHarness() {
    auto backend = std::make_unique<platform::HeadlessBackend>();
    backend_ = backend.get();
    backend_->set_grace_ms(200);
    backend_->set_idle_handler([this] { return on_idle(); });
    backend_->set_stuck_handler(
        [] { ADD_FAILURE() << "the UI thread would wait forever (no message, no timer)"; });
    platform::set_backend(std::move(backend));
    platform::set_clock(&clock_);
    // Whatever ran before without a harness left nothing this test can see.
    platform::reset_windowing_state();
}

UiHarness::~UiHarness() {
    // What a test left (windows, hooks, classes, timers, accelerator tables) goes with it, so
    // the next test starts clean.
    platform::reset_windowing_state();
    platform::set_clock(nullptr);
    platform::set_backend(nullptr);
}

bool UiHarness::on_idle() {
    if (actions_.empty() || in_action_) {
        return false;
    }
    Action& a = actions_.front();
    HWND active = GetActiveWindow();
    if (a.wait_for_activation && (!active || active == a.active_when_queued)) {
        return false;
    }
    Action action = std::move(a);
    actions_.pop_front();
    in_action_ = true;
    action.run(active);
    in_action_ = false;
    return true;
}

void UiHarness::pump() {
    // Inside an action the waiting loop (a modal dialog's) handles what the action injected.
    if (in_action_) {
        return;
    }
    dispatch_queued();
}

bool UiHarness::dispatch_queued() {
    MSG m;
    for (int i = 0; i < 100000; ++i) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            return true;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        // Dialog keys work as in the program's loop: the focus's dialog first, then the active.
        if (is_dialog(GetParent(GetFocus())) && IsDialogMessageW(GetParent(GetFocus()), &m)) {
            continue;
        }
        if (is_dialog(GetActiveWindow()) && IsDialogMessageW(GetActiveWindow(), &m)) {
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    ADD_FAILURE() << "messages keep coming; pump gave up";
    return true;
}

bool UiHarness::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool held = false;
    for (;;) {
        const bool running = dispatch_queued();
        held = done();
        if (held || !running || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Nested in a loop that waits (a modal dialog's), this may have taken the message that was
    // to wake it, such as the one an ended dialog posts: wake it again so it looks at its state.
    if (in_action_) {
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    return held;
}

void UiHarness::advance(std::uint64_t ms) {
    clock_.advance(ms);
    pump();
}

void UiHarness::move(HWND hwnd, POINT at) {
    platform::inject_mouse_move(top_of(hwnd), in_top(hwnd, at));
    pump();
}

void UiHarness::click(HWND hwnd, POINT at, platform::MouseButton button) {
    HWND top = top_of(hwnd);
    POINT p = in_top(hwnd, at);
    platform::inject_mouse_move(top, p);
    platform::inject_mouse_button(top, p, button, true);
    platform::inject_mouse_button(top, p, button, false);
    pump();
}

void UiHarness::press(HWND hwnd, POINT at, platform::MouseButton button) {
    HWND top = top_of(hwnd);
    POINT p = in_top(hwnd, at);
    platform::inject_mouse_move(top, p);
    platform::inject_mouse_button(top, p, button, true);
    pump();
}

void UiHarness::release(HWND hwnd, POINT at, platform::MouseButton button) {
    HWND top = top_of(hwnd);
    POINT p = in_top(hwnd, at);
    platform::inject_mouse_move(top, p);
    platform::inject_mouse_button(top, p, button, false);
    pump();
}

void UiHarness::click(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    click(hwnd, POINT{r.right / 2, r.bottom / 2});
}

void UiHarness::double_click(HWND hwnd, POINT at) {
    HWND top = top_of(hwnd);
    POINT p = in_top(hwnd, at);
    platform::inject_mouse_move(top, p);
    for (int i = 0; i < 2; ++i) {
        platform::inject_mouse_button(top, p, platform::MouseButton::Left, true);
        platform::inject_mouse_button(top, p, platform::MouseButton::Left, false);
        clock_.advance(50);
    }
    pump();
}

void UiHarness::drag(HWND hwnd, POINT from, POINT to) {
    HWND top = top_of(hwnd);
    POINT a = in_top(hwnd, from);
    POINT b = in_top(hwnd, to);
    platform::inject_mouse_move(top, a);
    platform::inject_mouse_button(top, a, platform::MouseButton::Left, true);
    pump();
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        platform::inject_mouse_move(
            top, POINT{a.x + (b.x - a.x) * i / kSteps, a.y + (b.y - a.y) * i / kSteps});
        pump();
    }
    platform::inject_mouse_button(top, b, platform::MouseButton::Left, false);
    pump();
}

void UiHarness::key(int virtual_key, std::vector<int> modifiers) {
    for (int m : modifiers) {
        platform::inject_key(m, true);
    }
    std::wstring chars;
    if (virtual_key == VK_RETURN) {
        chars = L"\r";
    } else if (virtual_key == VK_ESCAPE) {
        chars = L"\x1b";
    } else if (virtual_key == VK_TAB) {
        chars = L"\t";
    } else if (virtual_key == VK_BACK) {
        chars = L"\b";
    }
    bool alt = std::find(modifiers.begin(), modifiers.end(), VK_MENU) != modifiers.end();
    bool ctrl = std::find(modifiers.begin(), modifiers.end(), VK_CONTROL) != modifiers.end();
    if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')) {
        bool shift = std::find(modifiers.begin(), modifiers.end(), VK_SHIFT) != modifiers.end();
        wchar_t c = static_cast<wchar_t>(virtual_key);
        if (virtual_key >= 'A' && virtual_key <= 'Z' && !shift) {
            c = static_cast<wchar_t>(c - 'A' + 'a');
        }
        if (!ctrl) {
            chars = std::wstring(1, c);
        }
    }
    (void)alt;
    platform::inject_key(virtual_key, true, chars);
    platform::inject_key(virtual_key, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        platform::inject_key(*it, false);
    }
    pump();
}

void UiHarness::type(const std::wstring& text) {
    for (wchar_t c : text) {
        bool shift = false;
        int vk = vk_of_char(c, &shift);
        if (vk == 0) {
            platform::inject_text(std::wstring(1, c));
            continue;
        }
        if (shift) {
            platform::inject_key(VK_SHIFT, true);
        }
        platform::inject_key(vk, true, std::wstring(1, c == L'\n' ? L'\r' : c));
        platform::inject_key(vk, false);
        if (shift) {
            platform::inject_key(VK_SHIFT, false);
        }
    }
    pump();
}

void UiHarness::when_active(std::function<void(HWND)> action) {
    actions_.push_back({GetActiveWindow(), true, std::move(action)});
}

void UiHarness::when_idle(std::function<void()> action) {
    actions_.push_back({HWND(), false, [a = std::move(action)](HWND) { a(); }});
}

void UiHarness::answer_file_dialogs(const std::wstring* path,
                                    std::vector<platform::FileDialogRequest>* requests) {
    backend_->set_file_responder(
        [path, requests](const platform::FileDialogRequest& q, platform::FileDialogAnswer& a) {
            if (requests) {
                requests->push_back(q);
            }
            if (path->empty()) {
                return false;
            }
            a.paths.push_back(*path);
            return true;
        });
}

void UiHarness::run_steps(Steps steps, std::function<bool(HWND)> accept) {
    start_steps(std::make_shared<Steps>(std::move(steps)), std::move(accept));
}

void UiHarness::start_steps(std::shared_ptr<Steps> steps, std::function<bool(HWND)> accept) {
    when_active([this, steps, accept](HWND window) {
        if (accept && !accept(window)) {
            start_steps(steps, accept);
            return;
        }
        run_step(steps, 0, window);
    });
}

void UiHarness::run_step(std::shared_ptr<Steps> steps, std::size_t index, HWND window) {
    (*steps)[index](window);
    if (index + 1 < steps->size()) {
        when_idle([this, steps, index, window] { run_step(steps, index + 1, window); });
    }
}

cairo_surface_t* UiHarness::render(HWND hwnd) {
    platform::paint_pending();
    HWND top = top_of(hwnd);
    cairo_surface_t* surface = platform::backing_surface(top);
    if (!surface) {
        return nullptr;
    }
    RECT r;
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    MapWindowPoints(hwnd, top, &origin, 1);
    cairo_surface_flush(surface);
    cairo_surface_t* out = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, surface, -origin.x, -origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

bool UiHarness::save_png(HWND hwnd, const std::string& path) {
    cairo_surface_t* s = render(hwnd);
    if (!s) {
        return false;
    }
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

MessageSpy::MessageSpy(HWND hwnd) : hwnd_(hwnd) {
    spies()[hwnd.value] = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageSpy::proc)));
}

MessageSpy::~MessageSpy() {
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    }
    spies().erase(hwnd_.value);
}

std::vector<UINT> MessageSpy::numbers(const std::vector<UINT>& filter) const {
    std::vector<UINT> out;
    for (const auto& m : messages_) {
        if (filter.empty() || std::find(filter.begin(), filter.end(), m.message) != filter.end()) {
            out.push_back(m.message);
        }
    }
    return out;
}

LRESULT MessageSpy::proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto it = spies().find(hwnd.value);
    if (it == spies().end()) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    MessageSpy* spy = it->second;
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    spy->messages_.push_back(m);
    WNDPROC previous = spy->previous_;
    if (message == WM_NCDESTROY) {
        spies().erase(it);
    }
    return CallWindowProcW(previous, hwnd, message, wparam, lparam);
}

std::wstring window_text(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring message_box_text(HWND box) {
    // The message box's static text item.
    constexpr int kTextItem = 0xFFFF;
    return window_text(GetDlgItem(box, kTextItem));
}

}  // namespace tarnix::test
