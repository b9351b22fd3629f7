// The application record, process start-up and shut-down, and the message loop.
#include "framework/app/application.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/system/system_queries.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/text_case.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The work area of the monitor holding most of the window (the primary one for none); the
// window travels as its handle's value.
bool monitor_work_area(void* window, CQB_WorkArea& out) {
    const HWND hwnd(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)));
    MONITORINFO info;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, 0), &info)) {
        return false;
    }
    out = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

struct AppRecord {
    CQB_Application* init_link = nullptr;
    CQB_Application app;
};

AppRecord* g_record = nullptr;
CQB_AppCallbacks g_registered;
CQB_AppCallbacks g_installed;
int g_install_count = 0;
HWND g_main_window;
HACCEL g_accelerators;
HINSTANCE g_program_instance;

BOOL destroy_window_proc(HWND hwnd, LPARAM) {
    DestroyWindow(hwnd);
    return TRUE;
}

// Edit boxes keep their keys, except Control key-downs other than the clipboard keys and A.
bool offered_to_accelerators(const MSG& msg) {
    wchar_t name[129] = {};
    if (GetClassNameW(msg.hwnd, name, 129) <= 0) {
        return false;
    }
    if (!tarnix::platform::equal_ignoring_case(name, L"EDIT")) {
        return true;
    }
    if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) {
        return false;
    }
    return msg.wParam != 'A' && msg.wParam != 'C' && msg.wParam != 'V' && msg.wParam != 'X';
}

}  // namespace

CQB_Application* CQB_Application::GetInstance() {
    if (!g_record) {
        g_record = new (std::nothrow) AppRecord;
        if (!g_record) {
            return nullptr;
        }
        g_record->init_link = nullptr;
        g_installed = g_registered;
        ++g_install_count;
    }
    return &g_record->app;
}

void CQB_Application::DeleteInstance() {
    delete g_record;
    g_record = nullptr;
    g_installed = CQB_AppCallbacks{};
}

bool CQB_Application::IsProcessInitialised() {
    return g_record && g_record->init_link != nullptr;
}

void RegisterAppCallbacks(const CQB_AppCallbacks& callbacks) {
    g_registered = callbacks;
}

CQB_AppCallbacks InstalledAppCallbacks() {
    return g_installed;
}

int AppCallbackInstallCount() {
    return g_install_count;
}

bool InitProcess(CQB_Application* application) {
    if (!application) {
        return false;
    }
    // The module is the program's own resource pack; without it no dialog can be made.
    if (!tarnix::platform::program_module()) {
        return false;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    RegisterDefaultWindowClass();
    SetMonitorWorkAreaProvider(monitor_work_area);
    if (g_record && !g_record->init_link) {
        application->OnProcessInit();
        g_record->init_link = application;
    }
    return true;
}

int WinMain(HINSTANCE instance, HINSTANCE, const wchar_t* command_line, int) {
    if (instance && !tarnix::platform::program_module()) {
        tarnix::platform::set_program_module(instance);
    }
    CQB_Application* app = CQB_Application::GetInstance();
    const wchar_t* line = command_line ? command_line : L"";
    CQB_AppCallbacks callbacks = g_installed;
    if (InitProcess(app) && callbacks.init && callbacks.init(line) && callbacks.run) {
        callbacks.run(line);
    }
    // Windows the run left behind go before the exit callback frees what they show.
    EnumThreadWindows(GetCurrentThreadId(), destroy_window_proc, 0);
    SetMainWindow(HWND());
    if (g_accelerators) {
        DestroyAcceleratorTable(g_accelerators);
        g_accelerators = HACCEL();
    }
    if (callbacks.exit) {
        callbacks.exit();
    }
    CQB_Application::DeleteInstance();
    return 0;
}

bool PreTranslateAppMessage(MSG* msg) {
    if (offered_to_accelerators(*msg) && g_main_window && g_accelerators &&
        TranslateAcceleratorW(g_main_window, g_accelerators, msg)) {
        return true;
    }
    HWND focus_parent = GetParent(GetFocus());
    if (focus_parent && IsDialogMessageW(focus_parent, msg)) {
        return true;
    }
    HWND active = GetActiveWindow();
    return active && IsDialogMessageW(active, msg);
}

void RunMessageLoop() {
    // Only the program's own module: a language pack never replaces the shortcuts.
    if (!g_accelerators) {
        g_accelerators = LoadAcceleratorsW(tarnix::platform::program_module(),
                                           MAKEINTRESOURCEW(kMainAcceleratorTable));
    }
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0) > 0) {
        if (!PreTranslateAppMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void SetMainWindow(HWND hwnd) {
    g_main_window = hwnd;
}

HWND GetMainWindow() {
    return g_main_window;
}

void SetMainAccelerators(HACCEL table) {
    g_accelerators = table;
}

HACCEL GetMainAccelerators() {
    return g_accelerators;
}

namespace {
LRESULT default_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
}
}  // namespace

bool RegisterDefaultWindowClass() {
    g_program_instance = tarnix::platform::program_module();
    WNDCLASSEXW wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = default_window_proc;
    wc.hInstance = g_program_instance;
    wc.hCursor = LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kDefaultWindowClass;
    return RegisterClassExW(&wc) != 0;
}

HINSTANCE GetProgramInstance() {
    return g_program_instance;
}
