// Small helpers shared by the windowing tests: a recording window class and plain windows.
#pragma once

#include <string>
#include <vector>

#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::test {

// Every window of the class "TestRecorder" appends the messages it gets to recorded(), and
// answers WM_USER + 5 with twice its first parameter.
struct Recorded {
    ::win::HWND hwnd;
    ::win::UINT message;
    ::win::WPARAM wparam;
    ::win::LPARAM lparam;
};
std::vector<Recorded>& recorded();
void register_recorder_class();
::win::HWND make_recorder(::win::DWORD style, ::win::HWND parent, ::win::RECT rect, int id = 0);
// The recorded message numbers, keeping only those listed.
std::vector<::win::UINT> recorded_numbers(const std::vector<::win::UINT>& keep);

}  // namespace tarnix::test
