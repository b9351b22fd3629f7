// Opening an address in the user's own programs: the desktop's URI handler, or a test's stand-in.
#pragma once

#include <functional>
#include <string>

// Opens an address; answers whether it was handed on.
using CQB_AddressOpener = std::function<bool(const std::wstring&)>;

// Only web and mail addresses may be opened: http, https and mailto, without blanks or control
// characters.
bool IsOpenableAddress(const std::wstring& url);
// Hands the address to the opener in use (xdg-open, started without a shell), whatever it is:
// callers check it first.
bool OpenAddressOutside(const std::wstring& url);
// Replaces the opener; an empty one restores the desktop's.
void SetAddressOpener(CQB_AddressOpener opener);
