// CQB_XmlWriter and CQB_XmlWriterMemory: formatting, escaping and the two outputs.
#include "core/xml/xml_writer.h"

#include <charconv>
#include <cstring>
#include <string>

#include "core/streams/base64.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "core/xml/markup_entity.h"
#include "platform/sys/code_page.h"

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
constexpr std::string_view kWrapperOpen = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
constexpr std::string_view kWrapperClose = "\n</xml>\n";

std::string to_utf8(const wchar_t* text) {
    std::string out;
    if (text != nullptr) {
        tarnix::platform::wide_to_utf8(text, out);
    }
    return out;
}

template <typename Int>
std::string_view format_int(Int value, char (&buf)[32]) {
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return {buf, static_cast<std::size_t>(r.ptr - buf)};
}

// Four decimals in the C locale.
void append_fixed4(std::string& out, double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    out.append(buf, r.ptr);
}

}  // namespace

namespace tarnix::core {

std::size_t format_double(double value, char* out, std::size_t capacity) {
    const auto r = std::to_chars(out, out + capacity, value);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out) : 0;
}

std::size_t format_float(float value, char* out, std::size_t capacity) {
    const auto r = std::to_chars(out, out + capacity, value);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out) : 0;
}

}  // namespace tarnix::core

CQB_XmlWriter::CQB_XmlWriter() : stream_(CQB_OFStream::kCodePageUtf8) {}

CQB_XmlWriter::~CQB_XmlWriter() {
    CQB_XmlWriter::End();
}

void CQB_XmlWriter::set_flags(const CQB_XmlWriterOptions& options) {
    relative_paths_ = options.relative_paths != 0;
    standard_declaration_ = options.standard_declaration != 0;
    header_ = options.header != 0;
}

void CQB_XmlWriter::write_header() {
    if (header_) {
        put(standard_declaration_ ? kDeclaration : kWrapperOpen);
    }
}

bool CQB_XmlWriter::Begin(const CQB_FilePath& path, const CQB_XmlWriterOptions& options,
                          bool overwrite) {
    if (stream_.is_open()) {
        End();
    }
    path_.Assign(path);
    set_flags(options);
    if (!path.CreateEmptyFile(nullptr, overwrite)) {
        return false;
    }
    if (!stream_.Open(path.Text().c_str(), std::ios::out | std::ios::binary,
                      CQB_OFStream::kCodePageUtf8)) {
        return false;
    }
    write_header();
    return true;
}

bool CQB_XmlWriter::End() {
    if (!stream_.is_open()) {
        return true;
    }
    put(header_ && !standard_declaration_ ? kWrapperClose : std::string_view("\n"));
    stream_.close();
    return true;
}

void CQB_XmlWriter::put(std::string_view bytes) {
    if (stream_.is_open()) {
        stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void CQB_XmlWriter::OpenElement(const wchar_t* name, bool self_closing) {
    std::string text = "<";
    text += to_utf8(name);
    text += ' ';
    if (self_closing) {
        text += "/>\n";
    }
    put(text);
}

CQB_XmlWriter& CQB_XmlWriter::WritePath(const CQB_FilePath& path) {
    const std::wstring text =
        relative_paths_ ? CQB_FilePath::MakeRelativePath(path_, path) : path.Text();
    WriteEscapedUtf8(to_utf8(text.c_str()).c_str(), true);
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteBool(bool value) {
    put(value ? "true" : "false");
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteInt64(std::int64_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteUInt32(std::uint32_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteDouble(double value) {
    char buf[64];
    put({buf, tarnix::core::format_double(value, buf, sizeof buf)});
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteFloat(float value) {
    char buf[64];
    put({buf, tarnix::core::format_float(value, buf, sizeof buf)});
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteUInt64(std::uint64_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteInt32(std::int32_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteInt16(std::int16_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteUInt16(std::uint16_t value) {
    char buf[32];
    put(format_int(value, buf));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteChar(char value) {
    put({&value, 1});
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteUChar(unsigned char value) {
    const char c = static_cast<char>(value);
    put({&c, 1});
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteWideRaw(const wchar_t* text) {
    put(to_utf8(text));
    return *this;
}

CQB_XmlWriter& CQB_XmlWriter::WriteRaw(const char* text) {
    if (text != nullptr) {
        put(text);
    }
    return *this;
}

void CQB_XmlWriter::WriteWideChar(wchar_t c) {
    char buf[32];
    put(format_int(static_cast<std::uint32_t>(c), buf));
}

void CQB_XmlWriter::WriteEscapedWide(const wchar_t* text) {
    if (text != nullptr) {
        WriteEscapedUtf8(to_utf8(text).c_str(), true);
    }
}

void CQB_XmlWriter::WriteEscapedUtf8(const char* text, bool utf8) {
    if (text == nullptr) {
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::strlen(text) + 16);
    for (const char* p = text; *p != '\0'; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (const char* entity = tarnix::core::markup_entity(b)) {
            out += entity;
            continue;
        }
        switch (b) {
            case '\n':
                out += "&#x0a;";
                break;
            case '\r':
                out += "&#x0d;";
                break;
            case '\t':
                if (!(utf8 && drops_tabs())) {
                    out += "&#x09;";
                }
                break;
            default:
                if (b >= 0x80 && !utf8) {
                    out += "&#x";
                    out += kHex[b >> 4];
                    out += kHex[b & 15];
                    out += ';';
                } else if (b >= 0x20) {
                    out += static_cast<char>(b);
                }
                break;
        }
    }
    put(out);
}

void CQB_XmlWriter::WriteEscapedString(const CQB_WString& text) {
    WriteEscapedUtf8(text.ToUtf8StdString().c_str(), true);
}

std::size_t CQB_XmlWriter::WriteWideAsBase64(const wchar_t* text) {
    if (text == nullptr) {
        return 0;
    }
    std::u16string utf16;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(c);
        }
    }
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (const char16_t u : utf16) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return WriteBase64(bytes.data(), bytes.size());
}

std::size_t CQB_XmlWriter::WriteBase64(const void* bytes, std::size_t length) {
    if (bytes == nullptr) {
        return 0;
    }
    CQB_Base64Buffer encoded;
    encoded.Encode(bytes, length);
    put({reinterpret_cast<const char*>(encoded.Data()), encoded.Size()});
    return encoded.Size();
}

CQB_XmlWriter& CQB_XmlWriter::WriteColor(const CQB_Color& color) {
    std::string text;
    if (color.model == CQB_Color::kModelCmyk) {
        text = "cmyk";
        for (const double v : {color.cyan, color.magenta, color.yellow, color.black}) {
            text += ';';
            append_fixed4(text, v);
        }
    } else {
        // HSV and grey colours keep their RGB form, so they survive a save.
        text = "rgb";
        for (const double v : {color.red, color.green, color.blue}) {
            text += ';';
            append_fixed4(text, v);
        }
    }
    put(text);
    return *this;
}

CQB_XmlWriterMemory::CQB_XmlWriterMemory() = default;

CQB_XmlWriterMemory::~CQB_XmlWriterMemory() {
    End();
    wipe();
}

void CQB_XmlWriterMemory::wipe() {
    if (buffer_) {
        volatile std::uint8_t* p = buffer_.get();
        for (std::size_t i = 0; i < size_; ++i) {
            p[i] = 0;
        }
    }
    buffer_.reset();
    size_ = position_ = free_ = 0;
}

bool CQB_XmlWriterMemory::Begin(const CQB_XmlWriterOptions& options) {
    wipe();
    buffer_ = std::make_unique<std::uint8_t[]>(kGrowth);
    size_ = free_ = kGrowth;
    set_flags(options);
    open_ = true;
    write_header();
    return true;
}

bool CQB_XmlWriterMemory::End() {
    if (!open_) {
        return true;
    }
    put(header_ && !standard_declaration_ ? kWrapperClose : std::string_view("\n"));
    std::memset(buffer_.get() + position_, 0, free_);
    open_ = false;
    return true;
}

void CQB_XmlWriterMemory::put(std::string_view bytes) {
    WriteBytes(bytes.data(), bytes.size());
}

void CQB_XmlWriterMemory::WriteBytes(const void* bytes, std::size_t length) {
    if (!open_ || bytes == nullptr || length == 0) {
        return;
    }
    if (free_ < length) {
        const std::size_t grown = size_ + length + kGrowth;
        auto bigger = std::make_unique<std::uint8_t[]>(grown);
        std::memcpy(bigger.get(), buffer_.get(), position_);
        volatile std::uint8_t* old = buffer_.get();
        for (std::size_t i = 0; i < size_; ++i) {
            old[i] = 0;
        }
        buffer_ = std::move(bigger);
        free_ += length + kGrowth;
        size_ = grown;
    }
    std::memcpy(buffer_.get() + position_, bytes, length);
    position_ += length;
    free_ -= length;
}

void CQB_XmlWriterMemory::WriteWide(const wchar_t* text) {
    if (text != nullptr) {
        put(to_utf8(text));
    }
}

CQB_XmlWriter& CQB_XmlWriterMemory::WriteUChar(unsigned char value) {
    char buf[32];
    put(format_int(static_cast<unsigned>(value), buf));
    return *this;
}

void CQB_XmlWriterMemory::WriteWideChar(wchar_t c) {
    const wchar_t text[2] = {c, L'\0'};
    put(to_utf8(text));
}
