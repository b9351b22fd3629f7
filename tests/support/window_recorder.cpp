// Helpers shared by the windowing tests.
#include "tests/support/window_recorder.h"

#include <algorithm>
#include <mutex>

namespace tarnix::test {

using namespace ::win;

namespace {

std::mutex g_mutex;

LRESULT recorder_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        recorded().push_back({hwnd, message, wparam, lparam});
    }
    if (message == WM_USER + 5) {
        return static_cast<LRESULT>(wparam * 2);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

std::vector<Recorded>& recorded() {
    static std::vector<Recorded> list;
    return list;
}

void register_recorder_class() {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = recorder_proc;
    wc.lpszClassName = L"TestRecorder";
    wc.style = CS_DBLCLKS;
    RegisterClassExW(&wc);
}

HWND make_recorder(DWORD style, HWND parent, RECT r, int id) {
    register_recorder_class();
    return CreateWindowExW(0, L"TestRecorder", L"", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, HMENU(static_cast<std::uint64_t>(id)), nullptr,
                           nullptr);
}

std::vector<UINT> recorded_numbers(const std::vector<UINT>& keep) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<UINT> out;
    for (const auto& r : recorded()) {
        if (std::find(keep.begin(), keep.end(), r.message) != keep.end()) {
            out.push_back(r.message);
        }
    }
    return out;
}

}  // namespace tarnix::test
