// Fuzz target: the set-up language file and the language codes that may reach file names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring code = SetupLanguageCodeFromBytes(data, size);
    if (!code.empty()) {
        if (code.size() > 10 || !IsLanguageCode(code.c_str()) ||
            code.find_first_of(L"./\\") != std::wstring::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
