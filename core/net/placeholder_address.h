// Addresses on the names reserved for examples, which no server answers for anyone.
#pragma once

#include <string>

namespace tarnix::core {

// True when the address is readable and its host is one of the example names (example.com,
// example.net, example.org and their subdomains, or a name under the "example", "invalid" or
// "test" top-level domains). Unreadable addresses are no placeholders.
bool is_placeholder_address(const std::wstring& address);

}  // namespace tarnix::core
