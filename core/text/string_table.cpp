// String-table look-up over the built-in table and an optional language pack.
#include "core/text/string_table.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sys/code_page.h"
#include "resources/string_data.h"
#include "resources/string_file.h"

namespace tarnix::core {
namespace {

using Pack = std::map<unsigned int, std::wstring>;

std::mutex& pack_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<Pack>& current_pack() {
    static std::unique_ptr<Pack> pack;
    return pack;
}

bool find_builtin(unsigned int id, std::wstring& out) {
    std::size_t count = 0;
    const resources::StringEntry* entries = resources::builtin_strings(count);
    const resources::StringEntry* end = entries + count;
    const auto found = std::lower_bound(
        entries, end, id,
        [](const resources::StringEntry& e, unsigned int wanted) { return e.id < wanted; });
    if (found == end || found->id != id) {
        return false;
    }
    return platform::utf8_to_wide(found->text, out);
}

bool is_flag_or_count(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L' ' || c == L'#' ||
           c == L'.' || c == L'*' || c == L'$' || c == L'\'' || c == L'h' || c == L'l' ||
           c == L'L' || c == L'q' || c == L'j' || c == L'z' || c == L't' || c == L'I' || c == L'w';
}

}  // namespace

std::string format_conversions(const std::wstring& text) {
    std::string conversions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') {
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && is_flag_or_count(text[j])) {
            if (text[j] == L'*') {
                conversions += '*';
            }
            ++j;
        }
        if (j < text.size() && text[j] != L'%') {
            conversions += static_cast<char>(text[j] < 0x80 ? text[j] : '?');
        }
        i = j;
    }
    return conversions;
}

bool load_string(unsigned int id, std::wstring& out) {
    std::wstring builtin;
    const bool has_builtin = find_builtin(id, builtin);
    {
        std::lock_guard<std::mutex> lock(pack_mutex());
        const std::unique_ptr<Pack>& pack = current_pack();
        if (pack) {
            const auto found = pack->find(id);
            if (found != pack->end()) {
                const std::string wanted = format_conversions(found->second);
                const bool matches =
                    has_builtin ? wanted == format_conversions(builtin) : wanted.empty();
                if (matches) {
                    out = found->second.substr(0, kStringTableMaxChars);
                    return true;
                }
            }
        }
    }
    if (!has_builtin) {
        return false;
    }
    out = builtin.substr(0, kStringTableMaxChars);
    return true;
}

bool load_language_pack(const std::string& path_utf8, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = path_utf8 + ": " + why;
        }
        return false;
    };
    std::ifstream in(path_utf8, std::ios::binary);
    if (!in) {
        return fail("cannot open");
    }
    std::string contents(kLanguagePackMaxBytes + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    if (contents.size() > kLanguagePackMaxBytes) {
        return fail("too large");
    }
    auto pack = std::make_unique<Pack>();
    std::string parse_error;
    bool converted = true;
    const bool parsed = resources::parse_string_file(
        contents,
        [&](unsigned int id, const std::string& text) {
            std::wstring wide;
            converted = converted && platform::utf8_to_wide(text, wide);
            (*pack)[id] = std::move(wide);
        },
        parse_error);
    if (!parsed || !converted) {
        return fail(parsed ? "not UTF-8" : parse_error);
    }
    std::lock_guard<std::mutex> lock(pack_mutex());
    current_pack() = std::move(pack);
    return true;
}

void unload_language_pack() {
    std::lock_guard<std::mutex> lock(pack_mutex());
    current_pack().reset();
}

bool language_pack_loaded() {
    std::lock_guard<std::mutex> lock(pack_mutex());
    return current_pack() != nullptr;
}

}  // namespace tarnix::core
