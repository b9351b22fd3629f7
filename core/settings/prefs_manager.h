// CQB_PrefsManager: typed reads and writes of named values under one open settings key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_Color;
class CQB_WString;

namespace tarnix::platform {
class PrefsKey;
}

// Lives on the stack of the routine that needs it: opens one key, is handed by reference to what
// reads or writes values under it, and closes the key (writing its changes) when destroyed.
// Values are typed by the operation used: a read asks for a byte count and accepts any type of
// that size. Every read is bounded by what the caller can hold; a failed read answers false and
// leaves its output as it was.
class CQB_PrefsManager {
public:
    static constexpr int kRootMachine = 0;
    static constexpr int kRootUser = 1;
    static constexpr int kAccessRead = 1;
    static constexpr int kAccessWrite = 2;
    static constexpr int kAccessReadWrite = 3;
    static constexpr int kAccessAll = 255;

    CQB_PrefsManager();
    virtual ~CQB_PrefsManager();
    CQB_PrefsManager(const CQB_PrefsManager&) = delete;
    CQB_PrefsManager& operator=(const CQB_PrefsManager&) = delete;

    // Opens, or creates when missing, `sub_key` under root 0 (machine, read only) or 1 (user).
    virtual bool Open(const wchar_t* sub_key, int root, int access_mode);
    virtual bool Close();
    virtual bool DeleteValue(const wchar_t* name);
    virtual bool ValueExists(const wchar_t* name);

    // The whole value in a new array; null on any failure.
    virtual std::unique_ptr<std::uint8_t[]> ReadBinaryAlloc(const wchar_t* name,
                                                            std::uint32_t& out_size);
    // At most `capacity` bytes; a larger value fails. Answers the count read, 0 on failure.
    virtual std::uint32_t ReadBinary(const wchar_t* name, void* buffer, std::uint32_t capacity);
    // The whole value into `buffer`, resized to fit; answers the count, 0 on failure.
    virtual std::uint32_t ReadBinaryWhole(const wchar_t* name, std::vector<std::uint8_t>& buffer);
    virtual bool WriteBinary(const wchar_t* name, const void* bytes, std::uint32_t size);

    virtual bool ReadDword(const wchar_t* name, std::int32_t& out);
    virtual bool ReadDword(const wchar_t* name, std::uint32_t& out);
    virtual bool ReadQword(const wchar_t* name, std::int64_t& out);
    virtual bool WriteDword(const wchar_t* name, std::int32_t value);
    virtual bool WriteDword(const wchar_t* name, std::uint32_t value);
    virtual bool WriteQword(const wchar_t* name, std::int64_t value);
    virtual bool ReadFloat(const wchar_t* name, float& out);
    virtual bool WriteFloat(const wchar_t* name, float value);
    virtual bool ReadDouble(const wchar_t* name, double& out);
    virtual bool WriteDouble(const wchar_t* name, double value);
    virtual bool ReadBool(const wchar_t* name, bool& out);
    virtual bool WriteBool(const wchar_t* name, bool value);

    // A text value sets `text`; a multi-string appends each item followed by CR LF. False when
    // the value is missing, empty or cannot be read.
    virtual bool ReadString(const wchar_t* name, CQB_WString& text);
    // As ReadString into a caller buffer of `capacity` characters (terminator included); a value
    // that does not fit fails and leaves the buffer empty.
    virtual bool ReadStringToBuffer(const wchar_t* name, wchar_t* buffer, std::uint32_t capacity);
    // A text value with its terminator.
    virtual bool WriteString(const wchar_t* name, const wchar_t* text);

    // The colour text: a model letter and ";", then the model's numbers and alpha, each "%f;".
    virtual bool ReadColor(const wchar_t* name, CQB_Color& color);
    virtual bool WriteColor(const wchar_t* name, const CQB_Color& color);

    std::int32_t GetLastError() const { return lastError; }
    bool IsOpen() const { return key != nullptr; }

private:
    bool query(const wchar_t* name, std::uint32_t& type, std::vector<std::uint8_t>& bytes,
               bool record);
    bool read_exact(const wchar_t* name, void* out, std::uint32_t size);
    bool write_value(const wchar_t* name, std::uint32_t type, const void* bytes,
                     std::uint32_t size);
    bool read_text(const wchar_t* name, std::wstring& text, bool& multi);

    std::int32_t lastError = 0;
    std::unique_ptr<tarnix::platform::PrefsKey> key;
    bool can_read_ = false;
};

// The colour text of a colour, and its reading; exposed for the settings code and tests.
namespace tarnix::core {
std::wstring format_color_text(const CQB_Color& color);
bool parse_color_text(const std::wstring& text, CQB_Color& color);
}  // namespace tarnix::core
