// The cut settings window's get-message hook and the process-wide state it shares with it.
#include "ui/cutting/controller/cut_settings_key_hook.h"

#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

struct HookState {
    HHOOK hook;
    CQB_VemoCutSettingsKeyTarget* window = nullptr;
    bool arrow_held = false;
};

HookState& hook_state() {
    static HookState state;
    return state;
}

bool is_arrow(WPARAM key) {
    return key >= VK_LEFT && key <= VK_DOWN;
}

}  // namespace

LRESULT CutSettingsKeyHookProc(int code, WPARAM removal, LPARAM message) {
    HookState& state = hook_state();
    auto* msg = reinterpret_cast<MSG*>(message);
    if (code < 0 || msg == nullptr) {
        return CallNextHookEx(state.hook, code, removal, message);
    }
    if (msg->message == WM_KEYDOWN && state.window != nullptr &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || is_arrow(msg->wParam) ||
         msg->wParam == 43)) {
        return 0;
    }
    if (msg->message == WM_KEYUP && is_arrow(msg->wParam)) {
        state.arrow_held = false;
        if (state.window != nullptr) {
            state.window->OnHookKeyUp(msg);
            return 0;
        }
    }
    return CallNextHookEx(state.hook, code, removal, message);
}

void InstallCutSettingsKeyHook(CQB_VemoCutSettingsKeyTarget* window) {
    HookState& state = hook_state();
    if (!state.hook) {
        state.hook = SetWindowsHookExW(WH_GETMESSAGE, CutSettingsKeyHookProc, HINSTANCE(),
                                       GetCurrentThreadId());
        state.window = window;
    }
}

void RemoveCutSettingsKeyHook() {
    HookState& state = hook_state();
    if (state.hook) {
        UnhookWindowsHookEx(state.hook);
        state.hook = HHOOK();
    }
    state.window = nullptr;
    state.arrow_held = false;
}

HHOOK CutSettingsKeyHook() {
    return hook_state().hook;
}

CQB_VemoCutSettingsKeyTarget* ActiveCutSettingsWindow() {
    return hook_state().window;
}

bool& CutSettingsArrowHeld() {
    return hook_state().arrow_held;
}
