// The GDK backend's web view: a WebKitGTK view laid over the top-level's drawing area.
#pragma once

#include <memory>

#include "platform/win/web_view.h"

typedef struct _GtkWidget GtkWidget;

namespace tarnix::platform::gdk_detail {

// A view added to overlay (a GtkOverlay); null when the program was built without WebKit.
std::unique_ptr<WebView> make_web_view(GtkWidget* overlay);

}  // namespace tarnix::platform::gdk_detail
