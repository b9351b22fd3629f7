// CQB_WString: the program's owning wide-text buffer, with string vectors and std conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An always-terminated heap array of wide units with an explicit capacity (terminator included).
// The length is never stored: it is the position of the first zero unit. Every write builds the
// complete result first and then copies it in; the capacity only grows.
class CQB_WString {
public:
    CQB_WString();
    // Narrow text in the Windows ANSI code page (CP1252); null gives the empty text.
    explicit CQB_WString(const char* ansi);
    // Wide text; null gives the empty text.
    explicit CQB_WString(const wchar_t* wide);
    // String-table text; a missing entry gives the empty text.
    explicit CQB_WString(unsigned int resource_id);
    CQB_WString(const CQB_WString& other);
    CQB_WString(CQB_WString&& other) noexcept;
    CQB_WString& operator=(const CQB_WString& other);
    CQB_WString& operator=(CQB_WString&& other) noexcept;
    ~CQB_WString();

    static CQB_WString FromWide(const wchar_t* wide);
    // Invalid UTF-8 and null give the empty text.
    static CQB_WString FromUtf8(const char* utf8);

    // Grows the array to n units (1 when n is 0) when n exceeds the capacity; the old contents
    // are not kept then (the text reads empty).
    void Reserve(std::uint32_t n);

    bool Set(const wchar_t* wide);
    bool SetAnsi(const char* ansi);
    bool SetUtf8(const char* utf8);
    bool Assign(const CQB_WString& other);
    // printf-style; "%s" takes a wide text, "%hs" a narrow one. Numbers use the C locale.
    bool Format(const wchar_t* format, ...);
    // String-table text by id, the language pack first; false leaves the text unchanged.
    bool LoadResource(unsigned int resource_id);

    bool Append(const wchar_t* wide);
    bool AppendString(const CQB_WString& other);
    // Appends n units (zero units allowed) behind everything the array holds; builds
    // zero-separated lists starting from an empty string.
    bool AppendChars(const wchar_t* units, std::uint32_t n);

    bool Equals(const wchar_t* wide, bool case_sensitive) const;
    bool EqualsAnsi(const char* ansi) const;
    // The text before the first "/" (an archive entry's top folder); false without a "/".
    bool GetFirstPathComponent(CQB_WString& component) const;

    // UTF-8 copy owned by the caller (delete[]); only the terminator when conversion fails.
    char* ToUtf8() const;
    std::wstring ToStdWString() const;
    std::string ToUtf8StdString() const;

    const wchar_t* c_str() const { return text_; }
    wchar_t* data() { return text_; }
    std::uint32_t Capacity() const { return capacity_; }
    std::size_t Length() const;
    bool IsEmpty() const { return text_[0] == L'\0'; }

private:
    void set_units(const wchar_t* units, std::size_t length);
    void set_empty();

    wchar_t* text_;
    std::uint32_t capacity_;
};

// A vector of owned strings.
using CQB_WStringVector = std::vector<std::unique_ptr<CQB_WString>>;

// Deletes every string and releases the vector's storage.
void WStringVectorFree(CQB_WStringVector& vec);
// Deletes every string; the storage is kept.
void WStringVectorClear(CQB_WStringVector& vec);
void WStringVectorAppendCopy(CQB_WStringVector& vec, const CQB_WString& text);
// Removes the first entry equal (exactly) to `text`.
bool WStringVectorRemove(CQB_WStringVector& vec, const wchar_t* text);
// Index of the first entry equal (exactly) to `text`, -1 when none.
int WStringVectorIndexOf(const CQB_WStringVector& vec, const wchar_t* text);
// Replaces `name` by "name_n" with the smallest n from 1 not in the vector.
void WStringVectorMakeUniqueName(const CQB_WStringVector& vec, CQB_WString& name);

// Through the C library's multibyte conversion of the current locale; empty on failure.
std::wstring AnsiStdStringToWide(const std::string& text);
std::string WideStdStringToAnsi(const std::wstring& text);
