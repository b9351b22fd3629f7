// The preferences files behind the settings store, their text form, locking and atomic saving.
#include "platform/sys/prefs_store.h"

#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/hex_digit.h"
#include "platform/sys/text_case.h"
#include "platform/sys/user_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>

namespace tarnix::platform {

namespace {

constexpr std::string_view kHeader = "tarnix-prefs 1";
constexpr const char* kFileName = "preferences";
constexpr const char* kLockName = "preferences.lock";
constexpr const char* kBadName = "preferences.bad";
constexpr std::string_view kTempPrefix = "preferences.tmp.";

struct TypeName {
    std::uint32_t type;
    std::string_view word;
};
constexpr TypeName kTypeNames[] = {
    {kPrefsString, "sz"},   {kPrefsExpandString, "expand_sz"}, {kPrefsBinary, "binary"},
    {kPrefsDword, "dword"}, {kPrefsMultiString, "multi_sz"},   {kPrefsQword, "qword"},
};

std::optional<std::uint32_t> type_from_word(std::string_view word) {
    for (const TypeName& t : kTypeNames) {
        if (t.word == word) {
            return t.type;
        }
    }
    return std::nullopt;
}

std::string_view word_from_type(std::uint32_t type) {
    for (const TypeName& t : kTypeNames) {
        if (t.type == type) {
            return t.word;
        }
    }
    return {};
}

bool is_string_type(std::uint32_t type) {
    return type == kPrefsString || type == kPrefsExpandString || type == kPrefsMultiString;
}

wchar_t fold(wchar_t c) {
    return c < 0x80 ? lower_ascii(c) : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// UTF-8, strict: no overlong forms, surrogates or values above U+10FFFF.
bool utf8_decode(std::string_view in, std::wstring& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size();) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        std::uint32_t cp;
        std::size_t n;
        if (b0 < 0x80) {
            cp = b0;
            n = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            n = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            n = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            n = 4;
        } else {
            return false;
        }
        if (i + n > in.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += n;
    }
    return true;
}

// Quoted text: printable characters as UTF-8, the rest escaped.
void append_quoted(std::wstring_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (wchar_t c : text) {
        const auto cp = static_cast<std::uint32_t>(c);
        switch (c) {
            case L'"':
                out += "\\\"";
                break;
            case L'\\':
                out += "\\\\";
                break;
            case L'\n':
                out += "\\n";
                break;
            case L'\r':
                out += "\\r";
                break;
            case L'\t':
                out += "\\t";
                break;
            case L'\0':
                out += "\\0";
                break;
            default:
                if (cp < 0x20 || cp == 0x7F) {
                    out += "\\x";
                    out.push_back(kHex[cp >> 4]);
                    out.push_back(kHex[cp & 15]);
                } else {
                    append_utf8(cp, out);
                }
        }
    }
    out.push_back('"');
}

// Reads a quoted text at `pos`; `pos` ends after the closing quote.
bool read_quoted(std::string_view line, std::size_t& pos, std::wstring& out) {
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    std::string raw;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return utf8_decode(raw, out);
        }
        if (c != '\\') {
            raw.push_back(c);
            continue;
        }
        if (++pos >= line.size()) {
            return false;
        }
        switch (line[pos]) {
            case '"':
                raw.push_back('"');
                break;
            case '\\':
                raw.push_back('\\');
                break;
            case 'n':
                raw.push_back('\n');
                break;
            case 'r':
                raw.push_back('\r');
                break;
            case 't':
                raw.push_back('\t');
                break;
            case '0':
                raw.push_back('\0');
                break;
            case 'x': {
                if (pos + 2 >= line.size()) {
                    return false;
                }
                const int hi = hex_digit_value(line[pos + 1]);
                const int lo = hex_digit_value(line[pos + 2]);
                if (hi < 0 || lo < 0 || hi * 16 + lo >= 0x80) {
                    return false;
                }
                raw.push_back(static_cast<char>(hi * 16 + lo));
                pos += 2;
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

// The text a string value's bytes stand for, when writing it back gives the same bytes.
std::optional<std::wstring> string_value_text(const PrefsValue& value) {
    const auto& b = value.bytes;
    if (b.size() < 2 || b.size() % 2 != 0 || b[b.size() - 1] != 0 || b[b.size() - 2] != 0) {
        return std::nullopt;
    }
    std::wstring text;
    for (std::size_t i = 0; i + 2 < b.size(); i += 2) {
        const std::uint32_t unit = b[i] | (b[i + 1] << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 < b.size()) {
            const std::uint32_t low = b[i + 2] | (b[i + 3] << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        if (unit == 0 && value.type != kPrefsMultiString) {
            return std::nullopt;
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

struct Roots {
    std::string user;
    std::string machine;
};

std::mutex g_roots_mutex;
Roots g_roots;

std::string root_folder(PrefsRoot root) {
    std::lock_guard lock(g_roots_mutex);
    if (root == PrefsRoot::kMachine) {
        return g_roots.machine.empty() ? std::string("/etc/xdg") : g_roots.machine;
    }
    if (!g_roots.user.empty()) {
        return g_roots.user;
    }
    return xdg_base_folder(XdgBase::kConfig);
}

std::string folder_of(const std::string& file) {
    return file.substr(0, file.find_last_of('/'));
}

// kBad: the text is not a preferences file; kUnreadable: the file could not be read at all.
enum class ReadResult { kOk, kMissing, kBad, kUnreadable };

ReadResult read_prefs_file(const std::string& file, std::vector<PrefsEntry>& entries) {
    entries.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
    }
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::kUnreadable;
    }
    bool ok = static_cast<std::uint64_t>(st.st_size) <= kPrefsMaxFileBytes;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return ReadResult::kUnreadable;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        ok = text.size() <= kPrefsMaxFileBytes;
    }
    ::close(fd);
    std::string error;
    return ok && parse_prefs_file(text, entries, error) ? ReadResult::kOk : ReadResult::kBad;
}

PrefsSaveHook g_save_hook = nullptr;

void run_hook(PrefsSaveStage stage) {
    if (g_save_hook != nullptr) {
        g_save_hook(stage);
    }
}

std::vector<PrefsEntry>::iterator find_entry(std::vector<PrefsEntry>& entries,
                                             std::wstring_view name) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (prefs_names_equal(it->name, name)) {
            return it;
        }
    }
    return entries.end();
}

void apply_change(std::vector<PrefsEntry>& entries, const std::wstring& name,
                  const std::optional<PrefsValue>& value) {
    auto it = find_entry(entries, name);
    if (!value) {
        if (it != entries.end()) {
            entries.erase(it);
        }
    } else if (it != entries.end()) {
        it->value = *value;
    } else {
        entries.push_back({name, *value});
    }
}

}  // namespace

bool prefs_names_equal(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::wstring utf16le_to_wide(const std::uint8_t* bytes, std::size_t size) {
    std::wstring out;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::uint32_t unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0) {
            break;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size) {
            const std::uint32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? L'\xFFFD' : static_cast<wchar_t>(unit));
    }
    return out;
}

void append_utf16le(std::wstring_view text, std::vector<std::uint8_t>& out) {
    auto unit = [&out](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (wchar_t c : text) {
        auto cp = static_cast<std::uint32_t>(c);
        if (cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
}

bool parse_prefs_file(std::string_view text, std::vector<PrefsEntry>& entries, std::string& error) {
    entries.clear();
    auto fail = [&](std::size_t line_no, const char* why) {
        entries.clear();
        error = "line " + std::to_string(line_no) + ": " + why;
        return false;
    };
    if (text.size() > kPrefsMaxFileBytes) {
        return fail(0, "file too large");
    }
    bool header_seen = false;
    std::size_t line_no = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!header_seen) {
            if (line != kHeader) {
                return fail(line_no, "not a preferences file");
            }
            header_seen = true;
            continue;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return fail(line_no, "missing name");
        }
        const auto type = type_from_word(line.substr(0, space));
        if (!type) {
            return fail(line_no, "unknown value type");
        }
        std::size_t pos = space + 1;
        PrefsEntry entry;
        entry.value.type = *type;
        if (!read_quoted(line, pos, entry.name) || entry.name.size() > kPrefsMaxNameChars ||
            entry.name.find(L'\0') != std::wstring::npos) {
            return fail(line_no, "bad value name");
        }
        if (pos >= line.size() || line[pos] != ' ' || pos + 1 >= line.size()) {
            return fail(line_no, "missing data");
        }
        ++pos;
        const char lead = line[pos];
        auto& bytes = entry.value.bytes;
        if (lead == '#') {
            const std::string_view hex = line.substr(pos + 1);
            if (hex.size() % 2 != 0 || hex.size() / 2 > kPrefsMaxValueBytes) {
                return fail(line_no, "bad binary data");
            }
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                const int hi = hex_digit_value(hex[i]);
                const int lo = hex_digit_value(hex[i + 1]);
                if (hi < 0 || lo < 0) {
                    return fail(line_no, "bad binary data");
                }
                bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
            }
        } else if (lead == '"') {
            std::wstring value_text;
            if (!is_string_type(*type) || !read_quoted(line, pos, value_text) ||
                pos != line.size()) {
                return fail(line_no, "bad text data");
            }
            append_utf16le(value_text, bytes);
            bytes.push_back(0);
            bytes.push_back(0);
            if (bytes.size() > kPrefsMaxValueBytes) {
                return fail(line_no, "value too large");
            }
        } else if (lead >= '0' && lead <= '9' && (*type == kPrefsDword || *type == kPrefsQword)) {
            std::uint64_t number = 0;
            const std::uint64_t limit = *type == kPrefsDword ? 0xFFFFFFFFull : ~0ull;
            for (std::size_t i = pos; i < line.size(); ++i) {
                const char c = line[i];
                if (c < '0' || c > '9' || number > (limit - (c - '0')) / 10) {
                    return fail(line_no, "bad number");
                }
                number = number * 10 + static_cast<std::uint64_t>(c - '0');
            }
            const std::size_t width = *type == kPrefsDword ? 4 : 8;
            for (std::size_t i = 0; i < width; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
            }
        } else {
            return fail(line_no, "bad data");
        }
        auto existing = find_entry(entries, entry.name);
        if (existing != entries.end()) {
            existing->value = std::move(entry.value);
        } else {
            if (entries.size() >= kPrefsMaxValues) {
                return fail(line_no, "too many values");
            }
            entries.push_back(std::move(entry));
        }
    }
    if (!header_seen) {
        return fail(line_no, "not a preferences file");
    }
    return true;
}

std::string format_prefs_file(const std::vector<PrefsEntry>& entries) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "# Tarnix preferences: one value a line (type, name, data).\n";
    out += kHeader;
    out += '\n';
    for (const PrefsEntry& e : entries) {
        const std::string_view word = word_from_type(e.value.type);
        if (word.empty()) {
            continue;
        }
        out += word;
        out += ' ';
        append_quoted(e.name, out);
        out += ' ';
        const auto& b = e.value.bytes;
        std::optional<std::wstring> text;
        if (is_string_type(e.value.type)) {
            text = string_value_text(e.value);
        }
        if (text) {
            append_quoted(*text, out);
        } else if (e.value.type == kPrefsDword && b.size() == 4) {
            out += std::to_string(static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) |
                                  (static_cast<std::uint32_t>(b[3]) << 24));
        } else if (e.value.type == kPrefsQword && b.size() == 8) {
            std::uint64_t v = 0;
            for (int i = 7; i >= 0; --i) {
                v = (v << 8) | b[static_cast<std::size_t>(i)];
            }
            out += std::to_string(v);
        } else {
            out += '#';
            for (std::uint8_t byte : b) {
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 15]);
            }
        }
        out += '\n';
    }
    return out;
}

void set_prefs_roots(const std::string& user_root, const std::string& machine_root) {
    std::lock_guard lock(g_roots_mutex);
    g_roots.user = user_root;
    g_roots.machine = machine_root;
}

std::string prefs_file_for_key(PrefsRoot root, std::wstring_view sub_key) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (std::size_t i = 0; i <= sub_key.size(); ++i) {
        if (i == sub_key.size() || sub_key[i] == L'\\') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part.push_back(sub_key[i]);
        }
    }
    if (!parts.empty() && prefs_names_equal(parts.front(), L"SOFTWARE")) {
        parts.erase(parts.begin());
    }
    if (parts.empty() || parts.size() > kPrefsMaxKeyDepth) {
        return {};
    }
    std::string path = root_folder(root);
    if (path.empty()) {
        return {};
    }
    for (const std::wstring& p : parts) {
        if (p == L"." || p == L".." || p.size() > 255 ||
            p.find_first_of(L"/\0", 0, 2) != std::wstring::npos) {
            return {};
        }
        path += '/';
        for (wchar_t c : p) {
            append_utf8(
                static_cast<std::uint32_t>(c) > 0x10FFFF ? 0xFFFD : static_cast<std::uint32_t>(c),
                path);
        }
    }
    return path + "/" + kFileName;
}

void set_prefs_save_hook(PrefsSaveHook hook) {
    g_save_hook = hook;
}

// One key's values, shared by its open handles.
class PrefsKeyData {
public:
    std::mutex mutex;
    std::string file;
    std::vector<PrefsEntry> entries;
    // Changes not yet written, in order; no value means deleted.
    std::vector<std::pair<std::wstring, std::optional<PrefsValue>>> pending;
    bool file_was_bad = false;

    std::uint32_t save_locked();
};

namespace {

std::mutex g_keys_mutex;
std::map<std::string, std::weak_ptr<PrefsKeyData>>& open_keys() {
    static std::map<std::string, std::weak_ptr<PrefsKeyData>> keys;
    return keys;
}

void remove_stale_temps(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.substr(0, kTempPrefix.size()) == kTempPrefix) {
            ::unlink((folder + "/" + std::string(name)).c_str());
        }
    }
    ::closedir(dir);
}

}  // namespace

std::uint32_t PrefsKeyData::save_locked() {
    if (pending.empty()) {
        return kPrefsOk;
    }
    const std::string folder = folder_of(file);
    if (!make_folders(folder)) {
        return kPrefsAccessDenied;
    }
    const int lock_fd =
        ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd < 0) {
        return kPrefsAccessDenied;
    }
    while (::flock(lock_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lock_fd);
            return kPrefsWriteFault;
        }
    }
    // Under the lock: what is on disk now is the base, so other processes' values survive.
    std::vector<PrefsEntry> merged;
    const ReadResult on_disk = read_prefs_file(file, merged);
    if (on_disk == ReadResult::kUnreadable) {
        ::flock(lock_fd, LOCK_UN);
        ::close(lock_fd);
        return kPrefsAccessDenied;
    }
    if (on_disk == ReadResult::kBad) {
        ::rename(file.c_str(), (folder + "/" + kBadName).c_str());
        merged.clear();
    }
    for (const auto& [name, value] : pending) {
        apply_change(merged, name, value);
    }
    remove_stale_temps(folder);
    const std::string text = format_prefs_file(merged);
    const std::string temp = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid());
    std::uint32_t result = kPrefsWriteFault;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        const std::size_t half = text.size() / 2;
        bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, text.data(), half);
        if (ok) {
            run_hook(PrefsSaveStage::kTempPartlyWritten);
        }
        ok = ok && write_all(fd, text.data() + half, text.size() - half) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) {
            run_hook(PrefsSaveStage::kTempWritten);
            ok = ::rename(temp.c_str(), file.c_str()) == 0;
        }
        if (ok) {
            run_hook(PrefsSaveStage::kReplaced);
            if (const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                dir_fd >= 0) {
                ::fsync(dir_fd);
                ::close(dir_fd);
            }
            entries = std::move(merged);
            pending.clear();
            result = kPrefsOk;
        } else {
            ::unlink(temp.c_str());
        }
    }
    ::flock(lock_fd, LOCK_UN);
    ::close(lock_fd);
    return result;
}

PrefsKey::PrefsKey(std::shared_ptr<PrefsKeyData> data, bool writable)
    : data_(std::move(data)), writable_(writable) {}

std::unique_ptr<PrefsKey> PrefsKey::open(PrefsRoot root, std::wstring_view sub_key, bool writable,
                                         std::uint32_t& error) {
    if (writable && root == PrefsRoot::kMachine) {
        error = kPrefsAccessDenied;
        return nullptr;
    }
    const std::string file = prefs_file_for_key(root, sub_key);
    if (file.empty()) {
        error = kPrefsInvalidParameter;
        return nullptr;
    }
    std::lock_guard lock(g_keys_mutex);
    auto& keys = open_keys();
    std::shared_ptr<PrefsKeyData> data = keys[file].lock();
    if (!data) {
        data = std::make_shared<PrefsKeyData>();
        data->file = file;
        const ReadResult read = read_prefs_file(file, data->entries);
        if (read == ReadResult::kUnreadable) {
            error = kPrefsAccessDenied;
            return nullptr;
        }
        data->file_was_bad = read == ReadResult::kBad;
        keys[file] = data;
    }
    if (data->file_was_bad && !writable) {
        error = kPrefsBadFile;
        return nullptr;
    }
    error = kPrefsOk;
    return std::unique_ptr<PrefsKey>(new PrefsKey(std::move(data), writable));
}

PrefsKey::~PrefsKey() {
    if (writable_) {
        flush();
    }
    std::lock_guard lock(g_keys_mutex);
    auto& keys = open_keys();
    const std::string file = data_->file;
    data_.reset();
    auto it = keys.find(file);
    if (it != keys.end() && it->second.expired()) {
        keys.erase(it);
    }
}

std::uint32_t PrefsKey::query(std::wstring_view name, PrefsValue* out) const {
    std::lock_guard lock(data_->mutex);
    auto it = find_entry(data_->entries, name);
    if (it == data_->entries.end()) {
        return kPrefsNotFound;
    }
    if (out != nullptr) {
        *out = it->value;
    }
    return kPrefsOk;
}

std::uint32_t PrefsKey::set(std::wstring_view name, std::uint32_t type, const std::uint8_t* bytes,
                            std::size_t size) {
    if (!writable_) {
        return kPrefsAccessDenied;
    }
    if (word_from_type(type).empty() || name.size() > kPrefsMaxNameChars ||
        name.find(L'\0') != std::wstring_view::npos || size > kPrefsMaxValueBytes ||
        (bytes == nullptr && size > 0)) {
        return kPrefsInvalidParameter;
    }
    std::lock_guard lock(data_->mutex);
    auto it = find_entry(data_->entries, name);
    if (it == data_->entries.end() && data_->entries.size() >= kPrefsMaxValues) {
        return kPrefsInvalidParameter;
    }
    PrefsValue value{type, std::vector<std::uint8_t>(bytes, bytes + size)};
    // A value keeps the letter case it was created with.
    const std::wstring stored_name = it != data_->entries.end() ? it->name : std::wstring(name);
    apply_change(data_->entries, stored_name, value);
    data_->pending.emplace_back(stored_name, std::move(value));
    return kPrefsOk;
}

std::uint32_t PrefsKey::remove(std::wstring_view name) {
    if (!writable_) {
        return kPrefsAccessDenied;
    }
    std::lock_guard lock(data_->mutex);
    auto it = find_entry(data_->entries, name);
    if (it == data_->entries.end()) {
        return kPrefsNotFound;
    }
    data_->pending.emplace_back(it->name, std::nullopt);
    data_->entries.erase(it);
    return kPrefsOk;
}

std::vector<std::wstring> PrefsKey::value_names() const {
    std::lock_guard lock(data_->mutex);
    std::vector<std::wstring> names;
    for (const PrefsEntry& e : data_->entries) {
        names.push_back(e.name);
    }
    return names;
}

std::uint32_t PrefsKey::flush() {
    if (!writable_) {
        return kPrefsOk;
    }
    std::lock_guard lock(data_->mutex);
    return data_->save_locked();
}

}  // namespace tarnix::platform
