// What the jog tests read back: the pen-up moves a cutter received, and the key messages a hook
// installed before the window's own still sees.
#pragma once

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::test {

// The pen-up moves that reached the cutter, in device units.
inline std::vector<std::pair<int, int>> pen_up_moves(const std::string& bytes) {
    static const std::regex move("U(-?[0-9]+),(-?[0-9]+) ");
    std::vector<std::pair<int, int>> out;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move);
         it != std::sregex_iterator(); ++it) {
        out.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    }
    return out;
}

// Records the key messages a hook installed before another one still sees.
struct LaterHook {
    static std::vector<::win::MSG>& seen() {
        static std::vector<::win::MSG> messages;
        return messages;
    }
    static ::win::HHOOK& handle() {
        static ::win::HHOOK hook;
        return hook;
    }
    static ::win::LRESULT proc(int code, ::win::WPARAM wparam, ::win::LPARAM lparam) {
        auto* msg = reinterpret_cast<::win::MSG*>(lparam);
        if (code >= 0 && msg &&
            (msg->message == ::win::WM_KEYDOWN || msg->message == ::win::WM_KEYUP)) {
            seen().push_back(*msg);
        }
        return ::win::CallNextHookEx(handle(), code, wparam, lparam);
    }
    LaterHook() {
        seen().clear();
        handle() = ::win::SetWindowsHookExW(::win::WH_GETMESSAGE, proc, ::win::HINSTANCE(),
                                            ::win::GetCurrentThreadId());
    }
    ~LaterHook() { ::win::UnhookWindowsHookEx(handle()); }
    bool saw(::win::UINT message, ::win::WPARAM key) const {
        for (const ::win::MSG& m : seen()) {
            if (m.message == message && m.wParam == key) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace tarnix::test
