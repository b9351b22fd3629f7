// CQB_XmlWriter: typed, escaped values for XML files and in-memory XML documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/file_path.h"
#include "core/streams/ofstream.h"

class CQB_Color;
class CQB_WString;

// The options record that callers hand to Begin: the first twelve bytes are not read.
struct CQB_XmlWriterOptions {
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
    float scale = 1.0f;
    std::uint8_t relative_paths = 0;
    std::uint8_t standard_declaration = 0;
    std::uint8_t header = 1;
};

// The caller writes the markup as raw text and the values through the typed operations.
// Numbers are written in the C locale; doubles and floats as the shortest text that reads back
// to the same value.
class CQB_XmlWriter {
public:
    CQB_XmlWriter();
    CQB_XmlWriter(const CQB_XmlWriter&) = delete;
    CQB_XmlWriter& operator=(const CQB_XmlWriter&) = delete;
    // Ends the document.
    virtual ~CQB_XmlWriter();

    // Creates the file (replacing one only with `overwrite`) and writes the header.
    virtual bool Begin(const CQB_FilePath& path, const CQB_XmlWriterOptions& options,
                       bool overwrite);
    // Writes the closing text and closes the file.
    virtual bool End();

    virtual void OpenElement(const wchar_t* name, bool self_closing);
    virtual CQB_XmlWriter& WritePath(const CQB_FilePath& path);
    virtual CQB_XmlWriter& WriteBool(bool value);
    virtual CQB_XmlWriter& WriteInt64(std::int64_t value);
    virtual CQB_XmlWriter& WriteUInt32(std::uint32_t value);
    virtual CQB_XmlWriter& WriteDouble(double value);
    virtual CQB_XmlWriter& WriteFloat(float value);
    virtual CQB_XmlWriter& WriteUInt64(std::uint64_t value);
    virtual CQB_XmlWriter& WriteInt32(std::int32_t value);
    virtual CQB_XmlWriter& WriteInt16(std::int16_t value);
    virtual CQB_XmlWriter& WriteUInt16(std::uint16_t value);
    virtual CQB_XmlWriter& WriteChar(char value);
    // The file writer writes the character, the memory writer its value in decimal.
    virtual CQB_XmlWriter& WriteUChar(unsigned char value);
    // UTF-8, not escaped.
    virtual CQB_XmlWriter& WriteWideRaw(const wchar_t* text);
    virtual CQB_XmlWriter& WriteRaw(const char* text);
    // The file writer writes the code in decimal, the memory writer the character as UTF-8.
    virtual void WriteWideChar(wchar_t c);
    virtual void WriteEscapedWide(const wchar_t* text);
    // Five named entities and references for line breaks and tabs; other control bytes are
    // dropped. Bytes from 0x80 pass as they are when `utf8` is set, else as references.
    virtual void WriteEscapedUtf8(const char* text, bool utf8);
    virtual void WriteEscapedString(const CQB_WString& text);
    // Base64 of the text's UTF-16LE bytes; answers the number of characters written.
    virtual std::size_t WriteWideAsBase64(const wchar_t* text);
    virtual std::size_t WriteBase64(const void* bytes, std::size_t length);
    // "rgb;r;g;b" with four decimals, or "cmyk;c;m;y;k" for the CMYK model.
    virtual CQB_XmlWriter& WriteColor(const CQB_Color& color);

    const CQB_FilePath& DocumentPath() const { return path_; }
    // The document written so far, for a writer that keeps it in memory as text; else null.
    virtual const std::string* WrittenText() const { return nullptr; }

protected:
    // Every byte of the document passes through here.
    virtual void put(std::string_view bytes);
    // The memory writer drops tabs from UTF-8 text.
    virtual bool drops_tabs() const { return false; }
    void write_header();
    void set_flags(const CQB_XmlWriterOptions& options);

    bool header_ = false;
    bool standard_declaration_ = false;
    bool relative_paths_ = false;

private:
    CQB_OFStream stream_;
    CQB_FilePath path_;
};

// The same document in a growing memory block instead of a file.
class CQB_XmlWriterMemory : public CQB_XmlWriter {
public:
    static constexpr std::uint32_t kGrowth = 1024000;

    CQB_XmlWriterMemory();
    // Wipes the block.
    ~CQB_XmlWriterMemory() override;

    // Starts a new document in a fresh block; no file is made.
    bool Begin(const CQB_XmlWriterOptions& options);
    using CQB_XmlWriter::Begin;
    // Writes the closing text and zeroes the free rest of the block.
    bool End() override;

    CQB_XmlWriter& WriteUChar(unsigned char value) override;
    void WriteWideChar(wchar_t c) override;
    void WriteWide(const wchar_t* text);
    void WriteBytes(const void* bytes, std::size_t length);

    // The document written so far.
    const std::uint8_t* Data() const { return buffer_.get(); }
    std::size_t Size() const { return position_; }
    std::size_t Capacity() const { return size_; }

protected:
    void put(std::string_view bytes) override;
    bool drops_tabs() const override { return true; }

private:
    void wipe();

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    std::size_t free_ = 0;
    bool open_ = false;
};

namespace tarnix::core {

// Shortest text that reads back to the same value, in the C locale ("0.1", "1234567", "1e+300").
std::size_t format_double(double value, char* out, std::size_t capacity);
std::size_t format_float(float value, char* out, std::size_t capacity);

}  // namespace tarnix::core
