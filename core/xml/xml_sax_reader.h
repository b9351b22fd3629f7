// CQB_XmlReaderSAX: a pull reader over expat that hands out one start tag at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct XML_ParserStruct;

// One element met by the streaming reader, with its attributes as UTF-8 texts.
class CQB_XmlSaxElement {
public:
    CQB_XmlSaxElement(const char* name_utf8, const char** attributes);

    const CQB_WString& GetName() const { return name_; }
    // The value of the attribute of exactly that name, or null.
    const char* FindAttribute(const char* name) const;
    // The Base64-decoded "data" attribute, zero-terminated; null without one or when it decodes
    // to nothing.
    std::unique_ptr<std::uint8_t[]> GetDataAttribute(std::uint32_t& size) const;
    bool IsClosed() const { return closed_; }
    void SetClosed() { closed_ = true; }

private:
    CQB_WString name_;
    std::string name_utf8_;
    // Name, value, name, value...
    std::vector<std::string> attributes_;
    bool closed_ = false;
};

class CQB_XmlReaderSAX {
public:
    static constexpr std::size_t kChunkSize = 1024;

    CQB_XmlReaderSAX();
    CQB_XmlReaderSAX(const CQB_XmlReaderSAX&) = delete;
    CQB_XmlReaderSAX& operator=(const CQB_XmlReaderSAX&) = delete;
    virtual ~CQB_XmlReaderSAX();

    bool OpenFile(const CQB_FilePath& path);
    // Reads from memory instead of a file (the bytes are copied).
    bool OpenMemory(const void* data, std::size_t length);
    // The next element in document order; null at the end, on malformed input, and for any
    // document with a DTD internal subset or an entity declaration. The element
    // stays valid until a later start tag drops it after it has been closed, or until Close.
    CQB_XmlSaxElement* NextElement();
    bool Close();

    std::uint32_t BytesRead() const { return bytes_read_; }

private:
    static void on_start(void* user, const char* name, const char** attributes);
    static void on_end(void* user, const char* name);
    static void on_doctype(void* user, const char* name, const char* system_id,
                           const char* public_id, int has_internal_subset);
    static void on_entity_decl(void* user, const char* name, int is_parameter, const char* value,
                               int value_length, const char* base, const char* system_id,
                               const char* public_id, const char* notation);
    bool begin_parser();
    std::size_t fetch_chunk();

    std::vector<std::unique_ptr<CQB_XmlSaxElement>> stack_;
    XML_ParserStruct* parser_ = nullptr;
    CQB_FilePath path_;
    std::FILE* file_ = nullptr;
    std::string memory_;
    std::size_t memory_position_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::uint32_t bytes_read_ = 0;
    CQB_XmlSaxElement* new_element_ = nullptr;
    bool finished_ = false;
};
