// A second X client for the drop tests: a 120 x 120 window at the screen's top-left corner that
// drags the text/uri-list given as its argument. It ends after a drop or after 20 seconds.
#include <gtk/gtk.h>

#include <string>

namespace {

std::string g_uris;

void on_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    gtk_selection_data_set(data, gdk_atom_intern("text/uri-list", FALSE), 8,
                           reinterpret_cast<const guchar*>(g_uris.data()),
                           static_cast<gint>(g_uris.size()));
}

void on_end(GtkWidget*, GdkDragContext*, gpointer) {
    gtk_main_quit();
}

gboolean on_timeout(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !gtk_init_check(&argc, &argv)) {
        return 2;
    }
    g_uris = argv[1];
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_window_resize(GTK_WINDOW(window), 120, 120);
    GtkWidget* box = gtk_event_box_new();
    gtk_widget_set_size_request(box, 120, 120);
    gtk_container_add(GTK_CONTAINER(window), box);
    static const GtkTargetEntry target = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(on_get), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(on_end), nullptr);
    gtk_widget_show_all(window);
    g_timeout_add(20000, on_timeout, nullptr);
    gtk_main();
    return 0;
}
