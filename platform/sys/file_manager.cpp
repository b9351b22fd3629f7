// File manager service first (it can select the file), the plain folder opener second.
#include "platform/sys/file_manager.h"

#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace tarnix::platform {
namespace {

std::string file_uri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) {
        return {};
    }
    std::string out(uri);
    g_free(uri);
    return out;
}

// A connection of our own, not GIO's shared one: the address is read afresh each time and the
// connection goes when the call is done.
bool call_file_manager(const std::string& uri, int timeout_ms) {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) {
        return false;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (!bus) {
        return false;
    }
    const gchar* uris[] = {uri.c_str(), nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, timeout_ms, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) {
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool open_folder(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    std::string uri = file_uri(folder);
    g_free(folder);
    if (uri.empty()) {
        return false;
    }
    char program[] = "xdg-open";
    char* argv[] = {program, uri.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    waitpid(pid, nullptr, 0);
    return true;
}

std::mutex& shower_mutex() {
    static std::mutex m;
    return m;
}

FileShower& shower() {
    static FileShower s;
    return s;
}

}  // namespace

bool show_file_with_desktop(const std::string& path, int timeout_ms) {
    const std::string uri = file_uri(path);
    if (uri.empty()) {
        return false;  // not an absolute path
    }
    return call_file_manager(uri, timeout_ms) || open_folder(path);
}

bool show_file_in_folder(const std::string& path) {
    FileShower replaced;
    {
        std::lock_guard<std::mutex> lock(shower_mutex());
        replaced = shower();
    }
    if (replaced) {
        return replaced(path);
    }
    if (!g_path_is_absolute(path.c_str())) {
        return false;
    }
    // A file manager that starts slowly must not hold up the window that asked.
    std::thread([path] { show_file_with_desktop(path, 10000); }).detach();
    return true;
}

void set_file_shower(FileShower s) {
    std::lock_guard<std::mutex> lock(shower_mutex());
    shower() = std::move(s);
}

}  // namespace tarnix::platform
