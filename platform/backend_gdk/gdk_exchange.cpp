// The clipboard, drops, the file chooser and the print dialog over GTK 3.
#include "platform/backend_gdk/gdk_exchange.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "platform/sys/code_page.h"
#include "platform/win/clipboard.h"
#include "platform/win/drop.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

// GTK last: GLib's TRUE and FALSE macros would shadow ours in the headers above.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

namespace tarnix::platform::gdk_detail {

namespace {

constexpr int kPreviewWidth = 224;
constexpr int kPreviewHeight = 300;

std::vector<ClipboardOffer> g_offers;
bool g_owning = false;
GObject* g_owner_token = nullptr;

GtkClipboard* clipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void serve(GtkClipboard*, GtkSelectionData* data, guint info, gpointer) {
    if (info >= g_offers.size()) {
        return;
    }
    const ClipboardOffer& offer = g_offers[info];
    if (offer.target == kTextTarget) {
        const std::string text(offer.bytes.begin(), offer.bytes.end());
        gtk_selection_data_set_text(data, text.c_str(), static_cast<gint>(text.size()));
        return;
    }
    gtk_selection_data_set(data, gdk_atom_intern(offer.target.c_str(), FALSE), 8,
                           offer.bytes.data(), static_cast<gint>(offer.bytes.size()));
}

void cleared(GtkClipboard*, gpointer) {
    g_owning = false;
}

void targets_received(GtkClipboard*, GdkAtom* atoms, gint count, gpointer) {
    if (g_owning) {
        return;
    }
    std::vector<std::string> targets;
    for (gint i = 0; i < count && i < 256; ++i) {
        gchar* name = gdk_atom_name(atoms[i]);
        if (name) {
            targets.emplace_back(name);
            g_free(name);
        }
    }
    clipboard_taken_by_other(targets);
}

void owner_changed(GtkClipboard* board, GdkEvent*, gpointer) {
    if (g_owning && gtk_clipboard_get_owner(board) == g_owner_token) {
        return;
    }
    g_owning = false;
    gtk_clipboard_request_targets(board, targets_received, nullptr);
}

// A pattern whose letters match either case, as the system's chooser matches.
std::string any_case(const std::wstring& pattern) {
    std::string utf8;
    for (wchar_t c : pattern) {
        if (c < 0x80 && std::iswalpha(c)) {
            utf8 += '[';
            utf8 += static_cast<char>(std::towlower(c));
            utf8 += static_cast<char>(std::towupper(c));
            utf8 += ']';
        } else {
            std::string piece;
            tarnix::platform::wide_to_utf8(std::wstring(1, c), piece);
            utf8 += piece;
        }
    }
    return utf8;
}

std::wstring wide(const char* s) {
    std::wstring out;
    utf8_to_wide(s ? s : "", out);
    return out;
}

// Runs our message loop until the dialog answered.
struct Response {
    int value = GTK_RESPONSE_NONE;
    bool done = false;
};

void on_response(GtkDialog*, gint response, gpointer data) {
    auto* r = static_cast<Response*>(data);
    r->value = response;
    r->done = true;
    // Wakes the loop below out of its wait.
    ::win::PostThreadMessageW(::win::GetCurrentThreadId(), ::win::WM_NULL, 0, 0);
}

// A dialog GTK may already have destroyed (its print backends close it on some errors).
void destroy_if_alive(GtkWidget* dialog) {
    if (dialog && GTK_IS_WIDGET(dialog)) {
        gtk_widget_destroy(dialog);
    }
}

int run_in_our_loop(GtkWidget*& dialog) {
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog));
    Response response;
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), &response);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    // Without a window manager nobody else gives the dialog the keyboard.
    if (GdkWindow* window = gtk_widget_get_window(dialog)) {
        gdk_window_focus(window, GDK_CURRENT_TIME);
    }
    while (!response.done && dialog) {
        ::win::MSG msg;
        const ::win::BOOL got = ::win::GetMessageW(&msg, ::win::HWND(), 0, 0);
        if (got == 0) {
            // The quit goes on to the loop outside.
            ::win::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got > 0) {
            ::win::TranslateMessage(&msg);
            ::win::DispatchMessageW(&msg);
        }
    }
    return response.value;
}

struct Preview {
    const FileDialogRequest* request;
};

void update_preview(GtkFileChooser* chooser, gpointer data) {
    auto* p = static_cast<Preview*>(data);
    gchar* name = gtk_file_chooser_get_preview_filename(chooser);
    if (name && p->request->selection_changed) {
        p->request->selection_changed(wide(name));
    }
    gtk_file_chooser_set_preview_widget_active(chooser, name != nullptr);
    g_free(name);
}

}  // namespace

void watch_clipboard() {
    static bool watching = false;
    if (watching) {
        return;
    }
    watching = true;
    g_owner_token = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_signal_connect(clipboard(), "owner-change", G_CALLBACK(owner_changed), nullptr);
    gtk_clipboard_request_targets(clipboard(), targets_received, nullptr);
}

void claim_clipboard() {
    g_offers = clipboard_offers();
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < g_offers.size(); ++i) {
        if (g_offers[i].target == kTextTarget) {
            gtk_target_list_add_text_targets(list, static_cast<guint>(i));
        } else {
            gtk_target_list_add(list, gdk_atom_intern(g_offers[i].target.c_str(), FALSE), 0,
                                static_cast<guint>(i));
        }
    }
    gint count = 0;
    GtkTargetEntry* entries = gtk_target_table_new_from_list(list, &count);
    g_owning = gtk_clipboard_set_with_owner(clipboard(), entries, static_cast<guint>(count), serve,
                                            cleared, g_owner_token) != FALSE;
    if (g_owning) {
        gtk_clipboard_set_can_store(clipboard(), nullptr, 0);
    }
    gtk_target_table_free(entries, count);
    gtk_target_list_unref(list);
}

bool fetch_clipboard(const std::string& target, std::vector<std::uint8_t>& bytes) {
    GtkSelectionData* data =
        gtk_clipboard_wait_for_contents(clipboard(), gdk_atom_intern(target.c_str(), FALSE));
    if (data == nullptr) {
        return false;
    }
    const gint length = gtk_selection_data_get_length(data);
    const guchar* raw = gtk_selection_data_get_data(data);
    const bool ok = length >= 0 && raw != nullptr;
    if (ok) {
        bytes.assign(raw, raw + length);
    }
    gtk_selection_data_free(data);
    return ok;
}

namespace {

void drop_received(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                   guint, guint time, gpointer hwnd_value) {
    const ::win::HWND top(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd_value)));
    bool taken = false;
    const gint length = gtk_selection_data_get_length(data);
    const guchar* raw = gtk_selection_data_get_data(data);
    if (raw && length > 0) {
        const std::string list(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length));
        taken = deliver_drop(top, list, {x, y});
    }
    gtk_drag_finish(context, taken, FALSE, time);
}

}  // namespace

void set_drop_target(GtkWidget* area, ::win::HWND top, bool accept) {
    if (!accept) {
        gtk_drag_dest_unset(area);
        return;
    }
    static const GtkTargetEntry uri_list = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(area, GTK_DEST_DEFAULT_ALL, &uri_list, 1, GDK_ACTION_COPY);
    if (!g_object_get_data(G_OBJECT(area), "tarnix-drop")) {
        g_object_set_data(G_OBJECT(area), "tarnix-drop", GINT_TO_POINTER(1));
        g_signal_connect(area, "drag-data-received", G_CALLBACK(drop_received),
                         reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(top.value)));
    }
}

bool run_file_chooser(const FileDialogRequest& request, FileDialogAnswer& answer, GtkWindow* owner,
                      GtkWidget* pane_area) {
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
    const char* accept = "_Open";
    if (request.kind == FileDialogRequest::Kind::Save) {
        action = GTK_FILE_CHOOSER_ACTION_SAVE;
        accept = "_Save";
    } else if (request.kind == FileDialogRequest::Kind::Folder) {
        action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
        accept = "_Select";
    }
    const std::string title = request.title.empty() ? std::string() : wide_to_utf8(request.title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.empty() ? nullptr : title.c_str(), owner,
                                                    action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.overwrite_prompt);
    std::vector<GtkFileFilter*> filters;
    for (const auto& [description, patterns] : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, wide_to_utf8(description).c_str());
        for (const std::wstring& p : patterns) {
            gtk_file_filter_add_pattern(filter, any_case(p).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
        filters.push_back(filter);
    }
    if (request.filter_index >= 0 && request.filter_index < static_cast<int>(filters.size())) {
        gtk_file_chooser_set_filter(chooser, filters[request.filter_index]);
    }
    if (!request.folder.empty()) {
        gtk_file_chooser_set_current_folder(chooser, wide_to_utf8(request.folder).c_str());
    }
    if (!request.file_name.empty()) {
        const std::string name = wide_to_utf8(request.file_name);
        if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
            gtk_file_chooser_set_current_name(chooser, name.c_str());
        } else if (name.find('/') != std::string::npos) {
            gtk_file_chooser_set_filename(chooser, name.c_str());
        }
    }
    Preview preview{&request};
    GtkWidget* pane_parent = pane_area ? gtk_widget_get_parent(pane_area) : nullptr;
    if (request.selection_changed) {
        GtkWidget* pane = nullptr;
        if (pane_area && pane_parent) {
            // The caller's pane window itself: its pictures and its presses and releases.
            g_object_ref(pane_area);
            gtk_container_remove(GTK_CONTAINER(pane_parent), pane_area);
            pane = pane_area;
            gtk_widget_set_size_request(pane, kPreviewWidth, kPreviewHeight);
        } else {
            pane = gtk_drawing_area_new();
            gtk_widget_set_size_request(pane, kPreviewWidth, -1);
        }
        gtk_file_chooser_set_preview_widget(chooser, pane);
        g_signal_connect(chooser, "update-preview", G_CALLBACK(update_preview), &preview);
    } else {
        pane_parent = nullptr;
    }
    const int response = run_in_our_loop(dialog);
    bool chosen = false;
    if (response == GTK_RESPONSE_ACCEPT && dialog) {
        GSList* names = gtk_file_chooser_get_filenames(chooser);
        for (GSList* n = names; n; n = n->next) {
            answer.paths.push_back(wide(static_cast<const char*>(n->data)));
            g_free(n->data);
        }
        g_slist_free(names);
        GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (filters[i] == current) {
                answer.filter_index = static_cast<int>(i);
            }
        }
        chosen = !answer.paths.empty();
    }
    if (pane_parent) {
        if (GtkWidget* holder = gtk_widget_get_parent(pane_area)) {
            gtk_container_remove(GTK_CONTAINER(holder), pane_area);
        }
        gtk_container_add(GTK_CONTAINER(pane_parent), pane_area);
        g_object_unref(pane_area);
    }
    destroy_if_alive(dialog);
    return chosen;
}

bool run_print_dialog(const PrintDialogRequest& request, PrintDialogAnswer& answer,
                      GtkWindow* owner, GtkWidget* tab_area) {
    GtkWidget* dialog =
        gtk_print_unix_dialog_new(request.setup_only ? "Print Setup" : "Print", owner);
    GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPrintSettings* settings = gtk_print_settings_new();
    if (!request.printer.empty()) {
        gtk_print_settings_set_printer(settings, wide_to_utf8(request.printer).c_str());
    }
    gtk_print_settings_set_n_copies(settings, std::max(1, request.copies));
    gtk_print_unix_dialog_set_settings(print, settings);
    g_object_unref(settings);
    GtkWidget* parent = tab_area ? gtk_widget_get_parent(tab_area) : nullptr;
    if (tab_area && parent) {
        g_object_ref(tab_area);
        gtk_container_remove(GTK_CONTAINER(parent), tab_area);
        gtk_print_unix_dialog_add_custom_tab(print, tab_area, gtk_label_new("Options"));
    }
    const int response = run_in_our_loop(dialog);
    bool confirmed = false;
    if (response == GTK_RESPONSE_OK && dialog) {
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print);
        GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(print);
        if (printer) {
            confirmed = true;
            answer.printer = wide(gtk_printer_get_name(printer));
            answer.copies = chosen ? gtk_print_settings_get_n_copies(chosen) : 1;
            if (gtk_printer_is_virtual(printer) && chosen) {
                const char* uri = gtk_print_settings_get(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI);
                gchar* file = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
                answer.to_file = file != nullptr;
                answer.file = wide(file);
                g_free(file);
            }
        }
        if (chosen) {
            g_object_unref(chosen);
        }
    }
    if (tab_area && parent) {
        if (GtkWidget* holder = gtk_widget_get_parent(tab_area)) {
            gtk_container_remove(GTK_CONTAINER(holder), tab_area);
        }
        gtk_container_add(GTK_CONTAINER(parent), tab_area);
        g_object_unref(tab_area);
    }
    destroy_if_alive(dialog);
    return confirmed;
}

}  // namespace tarnix::platform::gdk_detail
