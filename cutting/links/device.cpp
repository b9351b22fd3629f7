// The shared operations of every transport.
#include "cutting/links/device.h"

#include <string>

bool CQB_Device::SetCommSettings(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    return true;
}

void CQB_Device::SetPort(const CQB_DevicePort* newPort) {
    if (newPort != nullptr) {
        port = *newPort;
        return;
    }
    port.ClearLocation();
}

namespace {

template <typename Char>
bool all_digits(const Char* text, bool allow_colon) {
    if (text == nullptr || *text == 0) {
        return false;
    }
    for (; *text != 0; ++text) {
        const bool digit = *text >= '0' && *text <= '9';
        if (!digit && !(allow_colon && *text == ':')) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CQB_Device::IsDigits(const wchar_t* text, bool allowColon) const {
    return all_digits(text, allowColon);
}

bool CQB_Device::IsDigitsNarrow(const char* text, bool allowColon) const {
    return all_digits(text, allowColon);
}

CQB_WString CQB_Device::ToLowerCopy(const wchar_t* text) const {
    std::wstring lower = text != nullptr ? text : L"";
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return CQB_WString(lower.c_str());
}
