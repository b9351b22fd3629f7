// The GDK backend's web view: a WebKitGTK view laid over the top-level's drawing area.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/web_view.h"

typedef struct _GtkWidget GtkWidget;

namespace tarnix::platform::gdk_detail {

// The overlay (a GtkOverlay) over a top-level's drawing area; null for a window it does not know.
using OverlayOf = std::function<GtkWidget*(::win::HWND top)>;

// A view added to overlay; `overlay_of` finds the overlay of the top-level it moves to. Null
// when the program was built without WebKit.
std::unique_ptr<WebView> make_web_view(GtkWidget* overlay, OverlayOf overlay_of);

}  // namespace tarnix::platform::gdk_detail
