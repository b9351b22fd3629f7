// The Paste command's reading of clipboard text: file paths and text-range replacement.
#include "ui/mainwindow/edit_clipboard.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"
#include "platform/win/drop.h"

namespace tarnix::ui {

bool ClipboardFilePath(const std::wstring& text, CQB_FilePath& out) {
    if (text.size() > kMaxClipboardPath) {
        return false;
    }
    const std::wstring_view blanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos) {
        return false;
    }
    const std::size_t last = text.find_last_not_of(blanks);
    const std::wstring_view line(text.data() + first, last - first + 1);
    if (line.find_first_of(L"\r\n") != std::wstring_view::npos) {
        return false;
    }
    std::string bytes;
    if (!platform::wide_to_utf8(line, bytes)) {
        return false;
    }
    std::wstring wide(line);
    if (bytes.compare(0, 5, "file:") == 0 && !platform::file_uri_to_path(bytes, wide)) {
        return false;
    }
    if (!platform::wide_to_utf8(wide, bytes) || bytes.empty() || bytes.front() != '/') {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(bytes), error)) {
        return false;
    }
    out.SetPath(wide);
    return true;
}

std::wstring ReplaceTextRange(const std::wstring& text, int start, int end,
                              const std::wstring& pasted) {
    const int size = static_cast<int>(text.size());
    int from = std::clamp(std::min(start, end), 0, size);
    int to = std::clamp(std::max(start, end), 0, size);
    std::wstring result = text.substr(0, static_cast<std::size_t>(from));
    result += pasted;
    result += text.substr(static_cast<std::size_t>(to));
    return result;
}

}  // namespace tarnix::ui
