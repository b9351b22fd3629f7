// The names the BlueZ daemon keeps for known devices, read over the system bus.
#include <gio/gio.h>

#include <memory>
#include <string>

#include "platform/bluetooth/bluetooth_links.h"
#include "platform/bluetooth/detail/bluez_objects.h"

namespace tarnix::platform::detail {

namespace {

constexpr int kCallTimeoutMs = 2000;

struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};

std::string string_property(GVariant* properties, const char* key) {
    const gchar* text = nullptr;
    if (!g_variant_lookup(properties, key, "&s", &text) || text == nullptr) {
        return std::string();
    }
    std::string value(text);
    if (value.size() > kMaxRemoteNameBytes) {
        value.resize(kMaxRemoteNameBytes);
    }
    return value;
}

}  // namespace

bool bluez_name_in_objects(GVariant* reply, const std::string& address_text, std::string& name) {
    BluetoothAddress wanted = 0;
    if (reply == nullptr || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(a{oa{sa{sv}}})")) ||
        !parse_bluetooth_address(address_text, wanted)) {
        return false;
    }
    GVariantIter* objects = nullptr;
    g_variant_get(reply, "(a{oa{sa{sv}}})", &objects);
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    bool found = false;
    while (!found && g_variant_iter_loop(objects, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        GVariant* device =
            g_variant_lookup_value(interfaces, "org.bluez.Device1", G_VARIANT_TYPE("a{sv}"));
        if (device == nullptr) {
            continue;
        }
        std::unique_ptr<GVariant, VariantUnref> device_held(device);
        BluetoothAddress listed = 0;
        if (!parse_bluetooth_address(string_property(device, "Address"), listed) ||
            wanted != listed) {
            continue;
        }
        std::string text = string_property(device, "Alias");
        if (text.empty()) {
            text = string_property(device, "Name");
        }
        if (!text.empty()) {
            name = text;
            found = true;
        }
    }
    if (found) {
        // g_variant_iter_loop frees its values only when it runs to the end.
        g_variant_unref(interfaces);
    }
    g_variant_iter_free(objects);
    return found;
}

bool bluez_device_name(const std::string& address_text, std::string& name) {
    GError* failure = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &failure);
    if (bus == nullptr) {
        g_clear_error(&failure);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr,
        G_VARIANT_TYPE("(a{oa{sa{sv}}})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
        &failure);
    g_object_unref(bus);
    if (reply == nullptr) {
        g_clear_error(&failure);
        return false;
    }
    std::unique_ptr<GVariant, VariantUnref> held(reply);
    return bluez_name_in_objects(reply, address_text, name);
}

}  // namespace tarnix::platform::detail
