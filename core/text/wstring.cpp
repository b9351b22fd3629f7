// CQB_WString and the string-vector and std conversion helpers.
#include "core/text/wstring.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/text/string_table.h"
#include "core/text/wide_format.h"
#include "platform/sys/code_page.h"
#include "platform/sys/text_case.h"

namespace {

wchar_t* new_units(std::size_t n) {
    return new wchar_t[n]();
}

}  // namespace

CQB_WString::CQB_WString() : text_(new_units(1)), capacity_(1) {}

CQB_WString::CQB_WString(const char* ansi) : CQB_WString() {
    SetAnsi(ansi);
}

CQB_WString::CQB_WString(const wchar_t* wide) : CQB_WString() {
    Set(wide);
}

CQB_WString::CQB_WString(unsigned int resource_id) : CQB_WString() {
    LoadResource(resource_id);
}

CQB_WString::CQB_WString(const CQB_WString& other) : text_(nullptr), capacity_(0) {
    const std::size_t length = other.Length();
    capacity_ = static_cast<std::uint32_t>(length + 1);
    text_ = new_units(capacity_);
    std::wmemcpy(text_, other.text_, length);
}

CQB_WString::CQB_WString(CQB_WString&& other) noexcept
    : text_(other.text_), capacity_(other.capacity_) {
    other.text_ = new_units(1);
    other.capacity_ = 1;
}

CQB_WString& CQB_WString::operator=(const CQB_WString& other) {
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

CQB_WString& CQB_WString::operator=(CQB_WString&& other) noexcept {
    std::swap(text_, other.text_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

CQB_WString::~CQB_WString() {
    delete[] text_;
}

CQB_WString CQB_WString::FromWide(const wchar_t* wide) {
    return CQB_WString(wide);
}

CQB_WString CQB_WString::FromUtf8(const char* utf8) {
    CQB_WString text;
    text.SetUtf8(utf8);
    return text;
}

void CQB_WString::Reserve(std::uint32_t n) {
    if (n <= capacity_) {
        return;
    }
    delete[] text_;
    capacity_ = n == 0 ? 1 : n;
    text_ = new_units(capacity_);
}

std::size_t CQB_WString::Length() const {
    return std::wcslen(text_);
}

void CQB_WString::set_units(const wchar_t* units, std::size_t length) {
    if (length + 1 > capacity_) {
        // `units` is never our own array here: that always fits.
        Reserve(static_cast<std::uint32_t>(length + 1));
    }
    std::wmemmove(text_, units, length);
    text_[length] = L'\0';
}

void CQB_WString::set_empty() {
    text_[0] = L'\0';
}

bool CQB_WString::Set(const wchar_t* wide) {
    if (wide == nullptr) {
        set_empty();
        return false;
    }
    set_units(wide, std::wcslen(wide));
    return true;
}

bool CQB_WString::SetAnsi(const char* ansi) {
    if (ansi == nullptr) {
        set_empty();
        return false;
    }
    const std::wstring wide = tarnix::platform::ansi_to_wide(ansi);
    set_units(wide.c_str(), std::wcslen(wide.c_str()));
    return true;
}

bool CQB_WString::SetUtf8(const char* utf8) {
    std::wstring wide;
    if (utf8 == nullptr || !tarnix::platform::utf8_to_wide(utf8, wide)) {
        set_empty();
        return false;
    }
    set_units(wide.c_str(), wide.size());
    return true;
}

bool CQB_WString::Assign(const CQB_WString& other) {
    if (&other == this) {
        return true;
    }
    set_units(other.text_, other.Length());
    return true;
}

bool CQB_WString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring out;
    const bool ok = tarnix::core::vformat_wide(out, format, args);
    va_end(args);
    set_units(out.c_str(), out.size());
    return ok;
}

bool CQB_WString::LoadResource(unsigned int resource_id) {
    std::wstring text;
    if (!tarnix::core::load_string(resource_id, text)) {
        return false;
    }
    set_units(text.c_str(), std::wcslen(text.c_str()));
    return true;
}

bool CQB_WString::Append(const wchar_t* wide) {
    if (wide == nullptr) {
        return false;
    }
    std::wstring joined(text_);
    joined += wide;
    set_units(joined.c_str(), joined.size());
    return true;
}

bool CQB_WString::AppendString(const CQB_WString& other) {
    return Append(other.text_);
}

bool CQB_WString::AppendChars(const wchar_t* units, std::uint32_t n) {
    if (units == nullptr) {
        return false;
    }
    const std::uint32_t capacity = capacity_ + n;
    wchar_t* grown = new_units(capacity);
    std::wmemcpy(grown, text_, capacity_ - 1);
    std::wmemcpy(grown + capacity_ - 1, units, n);
    grown[capacity - 1] = L'\0';
    delete[] text_;
    text_ = grown;
    capacity_ = capacity;
    return true;
}

bool CQB_WString::Equals(const wchar_t* wide, bool case_sensitive) const {
    const wchar_t* other = wide != nullptr ? wide : L"";
    if (case_sensitive) {
        return std::wcscmp(text_, other) == 0;
    }
    return tarnix::platform::equal_ignoring_case(text_, other);
}

bool CQB_WString::EqualsAnsi(const char* ansi) const {
    const CQB_WString other(ansi);
    return Equals(other.text_, true);
}

bool CQB_WString::GetFirstPathComponent(CQB_WString& component) const {
    const wchar_t* slash = std::wcschr(text_, L'/');
    if (slash == nullptr) {
        return false;
    }
    component.set_units(text_, static_cast<std::size_t>(slash - text_));
    return true;
}

char* CQB_WString::ToUtf8() const {
    const std::string utf8 = ToUtf8StdString();
    char* out = new char[utf8.size() + 1];
    std::memcpy(out, utf8.c_str(), utf8.size() + 1);
    return out;
}

std::wstring CQB_WString::ToStdWString() const {
    return std::wstring(text_);
}

std::string CQB_WString::ToUtf8StdString() const {
    std::string out;
    tarnix::platform::wide_to_utf8(text_, out);
    return out;
}

void WStringVectorFree(CQB_WStringVector& vec) {
    vec.clear();
    vec.shrink_to_fit();
}

void WStringVectorClear(CQB_WStringVector& vec) {
    vec.clear();
}

void WStringVectorAppendCopy(CQB_WStringVector& vec, const CQB_WString& text) {
    vec.push_back(std::make_unique<CQB_WString>(text));
}

bool WStringVectorRemove(CQB_WStringVector& vec, const wchar_t* text) {
    const int index = WStringVectorIndexOf(vec, text);
    if (index < 0) {
        return false;
    }
    vec.erase(vec.begin() + index);
    return true;
}

int WStringVectorIndexOf(const CQB_WStringVector& vec, const wchar_t* text) {
    for (std::size_t i = 0; i < vec.size(); ++i) {
        if (vec[i] && vec[i]->Equals(text, true)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void WStringVectorMakeUniqueName(const CQB_WStringVector& vec, CQB_WString& name) {
    const CQB_WString base(name);
    CQB_WString candidate;
    for (int n = 1;; ++n) {
        candidate.Format(L"%s_%d", base.c_str(), n);
        if (WStringVectorIndexOf(vec, candidate.c_str()) < 0) {
            break;
        }
    }
    name.Assign(candidate);
}

std::wstring AnsiStdStringToWide(const std::string& text) {
    std::wstring out(text.size() + 1, L'\0');
    const std::size_t n = std::mbstowcs(out.data(), text.c_str(), out.size());
    if (n == static_cast<std::size_t>(-1)) {
        return {};
    }
    out.resize(n);
    return out;
}

std::string WideStdStringToAnsi(const std::wstring& text) {
    const std::size_t n = std::wcstombs(nullptr, text.c_str(), 0);
    if (n == static_cast<std::size_t>(-1)) {
        return {};
    }
    std::string out(n + 1, '\0');
    std::wcstombs(out.data(), text.c_str(), out.size());
    out.resize(n);
    return out;
}
