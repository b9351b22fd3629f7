// The application object, the entry point and the one message loop of the UI thread.
#pragma once

#include "platform/win/win_types.h"

// The three start-up callbacks of the main window: init answers whether start-up succeeded
// (the run callback is skipped otherwise); run builds the main window and runs the loop; exit
// always runs at the end.
struct CQB_AppCallbacks {
    bool (*init)(const wchar_t* command_line) = nullptr;
    void (*run)(const wchar_t* command_line) = nullptr;
    void (*exit)() = nullptr;
};

class CQB_Application {
public:
    virtual ~CQB_Application() = default;
    virtual bool OnProcessInit() { return true; }
    virtual bool Spare1() { return true; }
    virtual bool Spare2() { return false; }

    // The process's one application object, made (with the callbacks installed) on first use;
    // null when it could not be made.
    static CQB_Application* GetInstance();
    // Deletes the record; the next GetInstance makes a new one.
    static void DeleteInstance();
    // Whether process initialisation has run OnProcessInit on the object.
    static bool IsProcessInitialised();
};

// The callbacks GetInstance installs when it makes the record. The program registers them
// before anything asks for the application object.
void RegisterAppCallbacks(const CQB_AppCallbacks& callbacks);
// The callbacks the current record holds (all null without a record).
CQB_AppCallbacks InstalledAppCallbacks();
// How many times callbacks were installed into a record since the process started.
int AppCallbackInstallCount();

// The entry point: initialises the process, runs init then run, cleans up, runs exit. Answers 0.
int WinMain(::win::HINSTANCE instance, ::win::HINSTANCE previous, const wchar_t* command_line,
            int show_command);
bool InitProcess(CQB_Application* application);
// Returns when WM_QUIT arrives.
void RunMessageLoop();
// Steps 1 to 3 of the loop for one message: accelerators of the main window, then dialog keys
// of the focus's parent and of the active window. True when the message was handled.
bool PreTranslateAppMessage(::win::MSG* msg);

// The loop's globals: the main window (stored by the run callback) and its accelerators.
void SetMainWindow(::win::HWND hwnd);
::win::HWND GetMainWindow();
void SetMainAccelerators(::win::HACCEL table);
::win::HACCEL GetMainAccelerators();

// The accelerator table the loop loads from the program's own module.
inline constexpr int kMainAcceleratorTable = 128;

// The framework's default window class: arrow cursor, black background, the system's default
// procedure. True when it was registered by this call.
bool RegisterDefaultWindowClass();
inline constexpr const wchar_t* kDefaultWindowClass = L"TarnixDefaultWindow";
// The module RegisterDefaultWindowClass stored.
::win::HINSTANCE GetProgramInstance();
