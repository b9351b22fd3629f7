// CQB_PrefsManager over the preferences store, and the colour text of stored colours.
#include "core/settings/prefs_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "platform/sys/prefs_store.h"

namespace pf = tarnix::platform;

namespace {

constexpr std::int32_t kErrorInvalidHandle = 6;

}  // namespace

CQB_PrefsManager::CQB_PrefsManager() = default;

CQB_PrefsManager::~CQB_PrefsManager() {
    if (key) {
        Close();
    }
}

bool CQB_PrefsManager::Open(const wchar_t* sub_key, int root, int access_mode) {
    if (root != kRootMachine && root != kRootUser) {
        return false;
    }
    if (key) {
        Close();
    }
    const bool write =
        access_mode == kAccessWrite || access_mode == kAccessReadWrite || access_mode == kAccessAll;
    std::uint32_t error = 0;
    key = pf::PrefsKey::open(root == kRootUser ? pf::PrefsRoot::kUser : pf::PrefsRoot::kMachine,
                             sub_key != nullptr ? sub_key : L"", write, error);
    lastError = static_cast<std::int32_t>(error);
    can_read_ =
        access_mode == kAccessRead || access_mode == kAccessReadWrite || access_mode == kAccessAll;
    return key != nullptr;
}

bool CQB_PrefsManager::Close() {
    if (!key) {
        return false;
    }
    const std::uint32_t error = key->flush();
    key.reset();
    lastError = static_cast<std::int32_t>(error);
    return error == pf::kPrefsOk;
}

bool CQB_PrefsManager::DeleteValue(const wchar_t* name) {
    if (!key) {
        lastError = kErrorInvalidHandle;
        return false;
    }
    lastError = static_cast<std::int32_t>(key->remove(name != nullptr ? name : L""));
    return lastError == 0;
}

bool CQB_PrefsManager::query(const wchar_t* name, std::uint32_t& type,
                             std::vector<std::uint8_t>& bytes, bool record) {
    std::uint32_t error = pf::kPrefsOk;
    pf::PrefsValue value;
    if (!key) {
        error = kErrorInvalidHandle;
    } else if (!can_read_) {
        error = pf::kPrefsAccessDenied;
    } else {
        error = key->query(name != nullptr ? name : L"", &value);
    }
    if (record) {
        lastError = static_cast<std::int32_t>(error);
    }
    if (error != pf::kPrefsOk) {
        return false;
    }
    type = value.type;
    bytes = std::move(value.bytes);
    return true;
}

bool CQB_PrefsManager::ValueExists(const wchar_t* name) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    return query(name, type, bytes, false);
}

std::unique_ptr<std::uint8_t[]> CQB_PrefsManager::ReadBinaryAlloc(const wchar_t* name,
                                                                  std::uint32_t& out_size) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!query(name, type, bytes, true) || bytes.empty()) {
        return nullptr;
    }
    auto out = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(out.get(), bytes.data(), bytes.size());
    out_size = static_cast<std::uint32_t>(bytes.size());
    return out;
}

std::uint32_t CQB_PrefsManager::ReadBinary(const wchar_t* name, void* buffer,
                                           std::uint32_t capacity) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!query(name, type, bytes, true)) {
        return 0;
    }
    if (bytes.size() > capacity || buffer == nullptr) {
        lastError = static_cast<std::int32_t>(pf::kPrefsMoreData);
        return 0;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t CQB_PrefsManager::ReadBinaryWhole(const wchar_t* name,
                                                std::vector<std::uint8_t>& buffer) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!query(name, type, bytes, true)) {
        return 0;
    }
    buffer = std::move(bytes);
    return static_cast<std::uint32_t>(buffer.size());
}

bool CQB_PrefsManager::write_value(const wchar_t* name, std::uint32_t type, const void* bytes,
                                   std::uint32_t size) {
    if (!key) {
        lastError = kErrorInvalidHandle;
        return false;
    }
    lastError = static_cast<std::int32_t>(key->set(name != nullptr ? name : L"", type,
                                                   static_cast<const std::uint8_t*>(bytes), size));
    return lastError == 0;
}

bool CQB_PrefsManager::WriteBinary(const wchar_t* name, const void* bytes, std::uint32_t size) {
    return write_value(name, pf::kPrefsBinary, bytes, size);
}

bool CQB_PrefsManager::read_exact(const wchar_t* name, void* out, std::uint32_t size) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!query(name, type, bytes, true)) {
        return false;
    }
    if (bytes.size() != size) {
        lastError = static_cast<std::int32_t>(bytes.size() > size ? pf::kPrefsMoreData
                                                                  : pf::kPrefsInvalidParameter);
        return false;
    }
    // Values are little-endian, as is this machine.
    std::memcpy(out, bytes.data(), size);
    return true;
}

bool CQB_PrefsManager::ReadDword(const wchar_t* name, std::int32_t& out) {
    return read_exact(name, &out, 4);
}
bool CQB_PrefsManager::ReadDword(const wchar_t* name, std::uint32_t& out) {
    return read_exact(name, &out, 4);
}
bool CQB_PrefsManager::ReadQword(const wchar_t* name, std::int64_t& out) {
    return read_exact(name, &out, 8);
}
bool CQB_PrefsManager::WriteDword(const wchar_t* name, std::int32_t value) {
    return write_value(name, pf::kPrefsDword, &value, 4);
}
bool CQB_PrefsManager::WriteDword(const wchar_t* name, std::uint32_t value) {
    return write_value(name, pf::kPrefsDword, &value, 4);
}
bool CQB_PrefsManager::WriteQword(const wchar_t* name, std::int64_t value) {
    return write_value(name, pf::kPrefsQword, &value, 8);
}
bool CQB_PrefsManager::ReadFloat(const wchar_t* name, float& out) {
    return read_exact(name, &out, 4);
}
bool CQB_PrefsManager::WriteFloat(const wchar_t* name, float value) {
    return write_value(name, pf::kPrefsBinary, &value, 4);
}
bool CQB_PrefsManager::ReadDouble(const wchar_t* name, double& out) {
    return read_exact(name, &out, 8);
}
bool CQB_PrefsManager::WriteDouble(const wchar_t* name, double value) {
    return write_value(name, pf::kPrefsBinary, &value, 8);
}

bool CQB_PrefsManager::ReadBool(const wchar_t* name, bool& out) {
    std::uint32_t value = 0;
    if (!ReadDword(name, value)) {
        return false;
    }
    out = value != 0;
    return true;
}

bool CQB_PrefsManager::WriteBool(const wchar_t* name, bool value) {
    return WriteDword(name, static_cast<std::uint32_t>(value ? 1 : 0));
}

bool CQB_PrefsManager::read_text(const wchar_t* name, std::wstring& text, bool& multi) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!query(name, type, bytes, false) || bytes.empty()) {
        return false;
    }
    multi = type == pf::kPrefsMultiString;
    if (!multi) {
        text = pf::utf16le_to_wide(bytes.data(), bytes.size());
        return true;
    }
    // Items until the empty one that ends the list, each followed by CR LF.
    text.clear();
    std::size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        const std::wstring item = pf::utf16le_to_wide(bytes.data() + pos, bytes.size() - pos);
        if (item.empty()) {
            break;
        }
        text += item;
        text += L"\r\n";
        std::vector<std::uint8_t> units;
        pf::append_utf16le(item, units);
        pos += units.size() + 2;
    }
    return true;
}

bool CQB_PrefsManager::ReadString(const wchar_t* name, CQB_WString& text) {
    std::wstring value;
    bool multi = false;
    if (!read_text(name, value, multi)) {
        return false;
    }
    if (multi) {
        return text.Append(value.c_str());
    }
    return text.Set(value.c_str());
}

bool CQB_PrefsManager::ReadStringToBuffer(const wchar_t* name, wchar_t* buffer,
                                          std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return false;
    }
    buffer[0] = L'\0';
    std::wstring value;
    bool multi = false;
    if (!read_text(name, value, multi) || value.size() >= capacity) {
        return false;
    }
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = L'\0';
    return true;
}

bool CQB_PrefsManager::WriteString(const wchar_t* name, const wchar_t* text) {
    std::vector<std::uint8_t> bytes;
    pf::append_utf16le(text != nullptr ? text : L"", bytes);
    bytes.push_back(0);
    bytes.push_back(0);
    if (bytes.size() > 0xFFFFFFFFu) {
        return false;
    }
    return write_value(name, pf::kPrefsString, bytes.data(),
                       static_cast<std::uint32_t>(bytes.size()));
}

bool CQB_PrefsManager::ReadColor(const wchar_t* name, CQB_Color& color) {
    CQB_WString text;
    if (!ReadString(name, text)) {
        return false;
    }
    return tarnix::core::parse_color_text(text.ToStdWString(), color);
}

bool CQB_PrefsManager::WriteColor(const wchar_t* name, const CQB_Color& color) {
    return WriteString(name, tarnix::core::format_color_text(color).c_str());
}

namespace tarnix::core {

namespace {

void append_number(double value, std::wstring& out) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
    out += L';';
}

// Hue, saturation and value of the colour's RGB; all 0 outside 0..1.
void rgb_to_hsv(double r, double g, double b, double& h, double& s, double& v) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    h = s = v = 0;
    if (min < 0 || max > 1) {
        return;
    }
    v = max;
    s = max > 0 ? (max - min) / max : 0;
    if (s == 0) {
        return;
    }
    if (r == max) {
        h = 60 * ((g - b) / (max - min));
    } else if (g == max) {
        h = 60 * ((b - r) / (max - min) + 2);
    } else {
        h = 60 * ((r - g) / (max - min) + 4);
    }
    if (h < 0) {
        h += 360;
    }
}

}  // namespace

std::wstring format_color_text(const CQB_Color& color) {
    std::wstring out;
    switch (color.model) {
        case CQB_Color::kModelCmyk:
            out = L"c;";
            append_number(color.cyan, out);
            append_number(color.magenta, out);
            append_number(color.yellow, out);
            append_number(color.black, out);
            break;
        case CQB_Color::kModelRgb:
            out = L"r;";
            append_number(color.red, out);
            append_number(color.green, out);
            append_number(color.blue, out);
            break;
        case CQB_Color::kModelHsv: {
            double h = 0, s = 0, v = 0;
            rgb_to_hsv(color.red, color.green, color.blue, h, s, v);
            out = L"h;";
            append_number(h, out);
            append_number(s, out);
            append_number(v, out);
            break;
        }
        case CQB_Color::kModelGrey:
            out = L"g;";
            append_number(color.red, out);
            break;
        default:
            break;
    }
    append_number(color.alpha, out);
    return out;
}

bool parse_color_text(const std::wstring& text, CQB_Color& color) {
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(L';', start), text.size());
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.empty() || fields[0].empty()) {
        return false;
    }
    int model = 0;
    std::size_t count = 0;
    switch (fields[0][0]) {
        case L'c':
            model = CQB_Color::kModelCmyk;
            count = 4;
            break;
        case L'r':
            model = CQB_Color::kModelRgb;
            count = 3;
            break;
        case L'h':
            model = CQB_Color::kModelHsv;
            count = 3;
            break;
        case L'g':
            model = CQB_Color::kModelGrey;
            count = 1;
            break;
        default:
            return false;
    }
    color.model = model;
    double numbers[5] = {};
    std::size_t parsed = 0;
    for (std::size_t i = 1; i < fields.size() && parsed < count + 1; ++i) {
        std::string narrow;
        for (wchar_t c : fields[i]) {
            if (c > 0x7F) {
                narrow.clear();
                break;
            }
            narrow.push_back(static_cast<char>(c));
        }
        double value = 0;
        const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
        if (narrow.empty() || result.ec != std::errc() ||
            result.ptr != narrow.data() + narrow.size() || !std::isfinite(value)) {
            break;
        }
        numbers[parsed++] = value;
        if (parsed == count) {
            switch (model) {
                case CQB_Color::kModelCmyk:
                    color.SetCmyk(numbers[0], numbers[1], numbers[2], numbers[3]);
                    break;
                case CQB_Color::kModelRgb:
                    color.SetRgb(numbers[0], numbers[1], numbers[2]);
                    break;
                case CQB_Color::kModelHsv:
                    color.SetHsv(numbers[0], numbers[1], numbers[2]);
                    break;
                default:
                    color.SetRgb(numbers[0], numbers[0], numbers[0]);
                    break;
            }
        } else if (parsed == count + 1) {
            color.alpha = value;
        }
    }
    return true;
}

}  // namespace tarnix::core
