// Fuzz target: clipboard text as the Paste command reads it, a file path or the text that
// replaces a selected range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"
#include "ui/mainwindow/edit_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two range ends first, then the text.
    std::int32_t ends[2] = {0, 0};
    const std::size_t head = size < sizeof ends ? size : sizeof ends;
    std::memcpy(ends, data, head);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + head, size - head);
    std::wstring text;
    if (!tarnix::platform::utf8_to_wide(bytes, text)) {
        return 0;
    }
    CQB_FilePath path;
    if (tarnix::ui::ClipboardFilePath(text, path) && path.IsEmpty()) {
        __builtin_trap();  // a path found is never empty
    }
    const std::wstring replaced = tarnix::ui::ReplaceTextRange(text, ends[0], ends[1], L"XY");
    if (replaced.size() < 2 || replaced.size() > text.size() + 2) {
        __builtin_trap();  // the pasted text goes in, at most the whole text goes out
    }
    return 0;
}
