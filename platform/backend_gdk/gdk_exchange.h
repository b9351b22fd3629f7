// The GTK side of the desktop exchange: the CLIPBOARD selection, drop targets, the file
// chooser and the print dialog. Used by the GTK backend only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/backend.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace tarnix::platform::gdk_detail {

// Follows the CLIPBOARD's owner changes; call once after GTK started.
void watch_clipboard();
// Takes the CLIPBOARD with the process's offers.
void claim_clipboard();
bool fetch_clipboard(const std::string& target, std::vector<std::uint8_t>& bytes);

// Makes the drawing area of a top-level a text/uri-list drop target for its window.
void set_drop_target(GtkWidget* area, ::win::HWND top, bool accept);

// Runs the chooser inside our message loop, transient for `owner` when given; false when
// cancelled. `pane_area`, when given, is the drawing area of the request's pane window: it
// shows inside the chooser as its preview and goes back to its window afterwards.
bool run_file_chooser(const FileDialogRequest& request, FileDialogAnswer& answer, GtkWindow* owner,
                      GtkWidget* pane_area = nullptr);
// `tab_area` is the drawing area of the hook's window, shown in the dialog's custom tab.
bool run_print_dialog(const PrintDialogRequest& request, PrintDialogAnswer& answer,
                      GtkWindow* owner, GtkWidget* tab_area);

}  // namespace tarnix::platform::gdk_detail
