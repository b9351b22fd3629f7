// The GTK3 backend on X11: each top-level window is a GtkWindow presenting its backing surface.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win/backend.h"

namespace tarnix::platform {

// Creates the backend when an X display can be opened; null with a message otherwise.
// GTK then runs only inside GetMessage and PeekMessage of the thread that created it.
// `idle`, when given, is called on that thread when neither our queue nor GTK has anything
// ready, as the headless backend's idle handler is; it answers whether it made work.
std::unique_ptr<Backend> create_gdk_backend(std::string* error,
                                            std::function<bool()> idle = nullptr);

// Synthesizes X input through the XTest extension, as a user would give it; for tests.
// Points are in the client coordinates of the top-level window. Answer false without XTest.
bool x_move_pointer(::win::HWND top, ::win::POINT point);
bool x_click(::win::HWND top, ::win::POINT point, int button);
// A key by its keysym, pressed and released (with Shift when asked).
bool x_key(unsigned keysym, bool shift = false);
// A key by its keysym held down or let go.
bool x_key_state(unsigned keysym, bool down);
// Moves the pointer to the point and presses or releases a button there (drags).
bool x_button(::win::HWND top, ::win::POINT point, int button, bool down);
// The colour the X server shows at a screen point, as 0xRRGGBB.
bool x_read_pixel(::win::POINT screen, unsigned* rgb);

}  // namespace tarnix::platform
