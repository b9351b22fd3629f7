// The settings store: typed named values per key, kept in one preferences file per key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::platform {

// Value types, numbered as the registry numbers them.
enum PrefsType : std::uint32_t {
    kPrefsString = 1,
    kPrefsExpandString = 2,
    kPrefsBinary = 3,
    kPrefsDword = 4,
    kPrefsMultiString = 7,
    kPrefsQword = 11,
};

// Results, numbered as the registry's error codes so callers keep them as their last error.
inline constexpr std::uint32_t kPrefsOk = 0;
inline constexpr std::uint32_t kPrefsNotFound = 2;
inline constexpr std::uint32_t kPrefsAccessDenied = 5;
inline constexpr std::uint32_t kPrefsWriteFault = 29;
inline constexpr std::uint32_t kPrefsInvalidParameter = 87;
inline constexpr std::uint32_t kPrefsMoreData = 234;
inline constexpr std::uint32_t kPrefsBadFile = 1009;

// Bounds on what a file may hold.
inline constexpr std::size_t kPrefsMaxNameChars = 16383;
inline constexpr std::size_t kPrefsMaxValueBytes = 1u << 20;
inline constexpr std::size_t kPrefsMaxFileBytes = 32u << 20;
inline constexpr std::size_t kPrefsMaxValues = 65536;
inline constexpr std::size_t kPrefsMaxKeyDepth = 32;

struct PrefsValue {
    std::uint32_t type = kPrefsBinary;
    std::vector<std::uint8_t> bytes;
};

struct PrefsEntry {
    std::wstring name;
    PrefsValue value;
};

// Names compare ignoring case, as registry value names do.
bool prefs_names_equal(std::wstring_view a, std::wstring_view b);

// The text of a preferences file. Parsing fails (entries empty, `error` saying why) on anything
// malformed or out of bounds; a name given twice keeps its last value.
bool parse_prefs_file(std::string_view text, std::vector<PrefsEntry>& entries, std::string& error);
std::string format_prefs_file(const std::vector<PrefsEntry>& entries);

// UTF-16 little-endian bytes, the form string values keep. Decoding stops at the first zero
// unit; a lone surrogate decodes as U+FFFD and a trailing odd byte is ignored.
std::wstring utf16le_to_wide(const std::uint8_t* bytes, std::size_t size);
// Appends the text's units and no terminator.
void append_utf16le(std::wstring_view text, std::vector<std::uint8_t>& out);

enum class PrefsRoot { kMachine, kUser };

// Where the files live: user keys under $XDG_CONFIG_HOME (or ~/.config), read-only machine keys
// under /etc/xdg. Tests point both at a temporary folder; empty texts restore the defaults.
void set_prefs_roots(const std::string& user_root, const std::string& machine_root);
// The file that holds a key: the key path's components below "SOFTWARE" as folders, then
// "preferences". Empty when the key path is not acceptable ("..", "/", too deep).
std::string prefs_file_for_key(PrefsRoot root, std::wstring_view sub_key);

class PrefsKeyData;

// An open key. All open handles on one key share one in-memory copy. Changes are written when a
// handle that made them is flushed or closed: under a lock on the key's folder the file is read
// again, the changes are applied to it (so two processes keep each other's values), and the
// result replaces the file atomically (temporary file, flush, rename), with mode 0600.
class PrefsKey {
public:
    // A missing user key opens empty and is created by its first write; machine keys are read
    // only (a writable open answers kPrefsAccessDenied), and so is a file that exists but cannot
    // be read. A file that cannot be parsed fails a
    // read-only open with kPrefsBadFile; a writable open starts empty and the bad file is kept
    // aside as "preferences.bad" when the first change is written.
    static std::unique_ptr<PrefsKey> open(PrefsRoot root, std::wstring_view sub_key, bool writable,
                                          std::uint32_t& error);
    ~PrefsKey();
    PrefsKey(const PrefsKey&) = delete;
    PrefsKey& operator=(const PrefsKey&) = delete;

    // Copies the value into `out` when given.
    std::uint32_t query(std::wstring_view name, PrefsValue* out) const;
    std::uint32_t set(std::wstring_view name, std::uint32_t type, const std::uint8_t* bytes,
                      std::size_t size);
    std::uint32_t remove(std::wstring_view name);
    std::vector<std::wstring> value_names() const;
    std::uint32_t flush();

private:
    PrefsKey(std::shared_ptr<PrefsKeyData> data, bool writable);
    std::shared_ptr<PrefsKeyData> data_;
    bool writable_;
};

// Test hook, called at these points of every save so a test can end the process there.
enum class PrefsSaveStage { kTempPartlyWritten, kTempWritten, kReplaced };
using PrefsSaveHook = void (*)(PrefsSaveStage stage);
void set_prefs_save_hook(PrefsSaveHook hook);

}  // namespace tarnix::platform
