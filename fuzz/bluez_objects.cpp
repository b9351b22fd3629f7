// Fuzz target: the BlueZ daemon's object list (GVariant text form) searched for a device name.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bluetooth/detail/bluez_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    GVariant* reply = g_variant_parse(G_VARIANT_TYPE("(a{oa{sa{sv}}})"), text.c_str(),
                                      text.c_str() + text.size(), nullptr, nullptr);
    if (reply == nullptr) {
        return 0;
    }
    g_variant_ref_sink(reply);
    std::string name;
    for (const char* address : {"00:11:22:AA:BB:CC", "0A:0B:0C:0D:0E:0F"}) {
        if (tarnix::platform::detail::bluez_name_in_objects(reply, address, name) &&
            (name.empty() || name.size() > 248)) {
            __builtin_trap();
        }
    }
    g_variant_unref(reply);
    return 0;
}
