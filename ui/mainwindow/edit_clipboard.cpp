// The Paste command's reading of clipboard text: file paths and text-range replacement.
#include "ui/mainwindow/edit_clipboard.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"

namespace tarnix::ui {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// %XX escapes of a file address; false for a broken escape or an escaped NUL.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.push_back(in[i]);
            continue;
        }
        if (i + 2 >= in.size()) {
            return false;
        }
        const int high = hex_digit(in[i + 1]);
        const int low = hex_digit(in[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

}  // namespace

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
    constexpr std::string_view kScheme = "file://";
    if (bytes.compare(0, kScheme.size(), kScheme) == 0) {
        std::string path;
        if (!unescape(std::string_view(bytes).substr(kScheme.size()), path)) {
            return false;
        }
        bytes = std::move(path);
    }
    if (bytes.empty() || bytes.front() != '/') {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(bytes), error)) {
        return false;
    }
    std::wstring wide;
    if (!platform::utf8_to_wide(bytes, wide)) {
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
