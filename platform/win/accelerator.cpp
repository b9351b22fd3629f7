// Accelerator tables: loading from resources and translating key messages to commands.
#include <mutex>
#include <vector>

#include "platform/res/dialog_template.h"
#include "platform/win/detail/state.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace win {

namespace {

struct Tables {
    std::mutex mutex;
    tarnix::platform::HandleTable<std::vector<ACCEL>> tables;
};

Tables& tables() {
    static Tables* t = new Tables;
    return *t;
}

}  // namespace

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
    if (!entries || count <= 0 || count > 4096) {
        return nullptr;
    }
    auto table = std::make_unique<std::vector<ACCEL>>(entries, entries + count);
    std::lock_guard<std::mutex> lock(tables().mutex);
    return handle_cast<HACCEL>(static_cast<std::intptr_t>(tables().tables.add(std::move(table))));
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    std::span<const std::uint8_t> data;
    if (!tarnix::platform::find_module_resource(instance, name, RT_ACCELERATOR, data)) {
        return nullptr;
    }
    std::vector<tarnix::res::Accelerator> decoded;
    if (!tarnix::res::decode_accelerators(data, &decoded, nullptr) || decoded.empty()) {
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (const auto& a : decoded) {
        entries.push_back({a.flags, a.key, a.command});
    }
    return CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

}  // namespace win

namespace tarnix::platform::win_detail {

void destroy_accelerator_tables() {
    std::lock_guard<std::mutex> lock(::win::tables().mutex);
    for (std::uint64_t handle : ::win::tables().tables.handles()) {
        ::win::tables().tables.remove(handle);
    }
}

}  // namespace tarnix::platform::win_detail

namespace win {

BOOL DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard<std::mutex> lock(tables().mutex);
    return tables().tables.remove(table.value) ? TRUE : FALSE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg) {
    if (!msg || !hwnd || !IsWindow(hwnd)) {
        return 0;
    }
    bool keydown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keydown && !character) {
        return 0;
    }
    std::vector<ACCEL> entries;
    {
        std::lock_guard<std::mutex> lock(tables().mutex);
        auto* t = tables().tables.get(table.value);
        if (!t) {
            return 0;
        }
        entries = *t;
    }
    BYTE mods = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        mods |= FSHIFT;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        mods |= FCONTROL;
    }
    if (GetKeyState(VK_MENU) < 0) {
        mods |= FALT;
    }
    for (const ACCEL& a : entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        bool match = false;
        if (virt && keydown) {
            match = a.key == msg->wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
        } else if (!virt && character) {
            match = a.key == msg->wParam && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
        }
        if (match) {
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}

}  // namespace win
