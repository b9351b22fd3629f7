// Fuzz target: UTF-8 and CP1252 bytes from files into wide text and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/wstring.h"
#include "platform/sys/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::wstring wide;
    if (tarnix::platform::utf8_to_wide(bytes, wide)) {
        std::string back;
        if (!tarnix::platform::wide_to_utf8(wide, back) || back != bytes) {
            __builtin_trap();  // valid UTF-8 must survive the round trip
        }
    }
    const std::wstring ansi = tarnix::platform::ansi_to_wide(bytes);
    if (ansi.size() != size || tarnix::platform::wide_to_ansi(ansi) != bytes) {
        __builtin_trap();  // every CP1252 byte maps to one character and back
    }
    const std::string text(bytes);
    CQB_WString s;
    s.SetUtf8(text.c_str());
    s.SetAnsi(text.c_str());
    delete[] s.ToUtf8();
    return 0;
}
