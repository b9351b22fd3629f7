// The BlueZ daemon's object list over the system bus, and the device names read from it.
#pragma once

#include <string>

struct _GVariant;

namespace tarnix::platform::detail {

// The alias, else the name, of the device object whose "Address" is `address_text`, in a reply
// of type "(a{oa{sa{sv}}})"; false for a reply of another type or no named device there.
bool bluez_name_in_objects(_GVariant* reply, const std::string& address_text, std::string& name);
// The same, asking the daemon.
bool bluez_device_name(const std::string& address_text, std::string& name);

}  // namespace tarnix::platform::detail
