// Input fed in by backends and tests: routed through the window tree into the thread's queue.
#pragma once

#include <string>

#include "platform/win/win_types.h"

namespace tarnix::platform {

enum class MouseButton { Left, Right, Middle };

// Points are in the client coordinates of the top-level window. Call on the window's thread.
void inject_mouse_move(::win::HWND top, ::win::POINT point);
void inject_mouse_button(::win::HWND top, ::win::POINT point, MouseButton button, bool down);
void inject_mouse_wheel(::win::HWND top, ::win::POINT point, int delta);
// The pointer left the top-level window.
void inject_mouse_leave(::win::HWND top);
// A key went down or up; chars is the text the key commits (turned into WM_CHAR by
// TranslateMessage).
void inject_key(int virtual_key, bool down, const std::wstring& chars = {});
// A key held before any of its events came (read from the display's keymap): only the key
// table changes, no message is sent.
void note_key_held(int virtual_key);
// Text committed without a key (an input method): WM_CHAR messages to the focus window.
void inject_text(const std::wstring& text);

// Forgets the calling thread's key and button state, capture and click history (tests start
// from a clean slate).
void reset_input_state();

// The virtual key of an X keysym, 0 when there is none.
int virtual_key_from_keysym(unsigned keysym);

}  // namespace tarnix::platform
