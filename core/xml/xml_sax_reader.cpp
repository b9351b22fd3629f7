// The streaming XML reader: expat is suspended after every start tag and resumed on demand.
#include "core/xml/xml_sax_reader.h"

// libb64 declares its C functions without C linkage.
extern "C" {
#include <b64/cdecode.h>
}
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

CQB_XmlSaxElement::CQB_XmlSaxElement(const char* name_utf8, const char** attributes)
    : name_utf8_(name_utf8 == nullptr ? "" : name_utf8) {
    // expat delivers UTF-8.
    name_.SetUtf8(name_utf8_.c_str());
    for (const char** a = attributes; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        attributes_.emplace_back(a[0]);
        attributes_.emplace_back(a[1]);
    }
}

const char* CQB_XmlSaxElement::FindAttribute(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i + 1 < attributes_.size(); i += 2) {
        if (attributes_[i] == name) {
            return attributes_[i + 1].c_str();
        }
    }
    return nullptr;
}

std::unique_ptr<std::uint8_t[]> CQB_XmlSaxElement::GetDataAttribute(std::uint32_t& size) const {
    size = 0;
    const char* text = FindAttribute("data");
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    if (length / 4 * 3 + 4 > UINT32_MAX) {
        return nullptr;
    }
    auto block = std::make_unique<std::uint8_t[]>(length / 4 * 3 + 4);
    base64_decodestate state;
    base64_init_decodestate(&state);
    const int decoded = base64_decode_block(text, static_cast<int>(length),
                                            reinterpret_cast<char*>(block.get()), &state);
    if (decoded <= 0) {
        return nullptr;
    }
    block[static_cast<std::size_t>(decoded)] = 0;
    size = static_cast<std::uint32_t>(decoded);
    return block;
}

CQB_XmlReaderSAX::CQB_XmlReaderSAX() = default;

CQB_XmlReaderSAX::~CQB_XmlReaderSAX() {
    Close();
}

bool CQB_XmlReaderSAX::begin_parser() {
    parser_ = XML_ParserCreate(nullptr);
    if (parser_ == nullptr) {
        Close();
        return false;
    }
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &CQB_XmlReaderSAX::on_start, &CQB_XmlReaderSAX::on_end);
    // The program's XML never declares anything: a document with an internal subset or an
    // entity declaration is refused before any entity could be expanded.
    XML_SetStartDoctypeDeclHandler(parser_, &CQB_XmlReaderSAX::on_doctype);
    XML_SetEntityDeclHandler(parser_, &CQB_XmlReaderSAX::on_entity_decl);
    buffer_ = std::make_unique<char[]>(kChunkSize);
    bytes_read_ = 0;
    finished_ = false;
    return true;
}

bool CQB_XmlReaderSAX::OpenFile(const CQB_FilePath& path) {
    Close();
    path_.Assign(path);
    file_ = std::fopen(path.GetPathUtf8().c_str(), "r");
    if (file_ == nullptr) {
        return false;
    }
    return begin_parser();
}

bool CQB_XmlReaderSAX::OpenMemory(const void* data, std::size_t length) {
    Close();
    if (data == nullptr && length != 0) {
        return false;
    }
    memory_.assign(static_cast<const char*>(data), length);
    memory_position_ = 0;
    return begin_parser();
}

bool CQB_XmlReaderSAX::Close() {
    if (parser_ != nullptr) {
        XML_StopParser(parser_, XML_FALSE);
        XML_ParserFree(parser_);
        parser_ = nullptr;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    buffer_.reset();
    memory_.clear();
    memory_position_ = 0;
    stack_.clear();
    new_element_ = nullptr;
    finished_ = false;
    return true;
}

std::size_t CQB_XmlReaderSAX::fetch_chunk() {
    std::size_t n = 0;
    if (file_ != nullptr) {
        n = std::fread(buffer_.get(), 1, kChunkSize, file_);
    } else {
        n = std::min(kChunkSize, memory_.size() - memory_position_);
        std::memcpy(buffer_.get(), memory_.data() + memory_position_, n);
        memory_position_ += n;
    }
    bytes_read_ += static_cast<std::uint32_t>(n);
    return n;
}

CQB_XmlSaxElement* CQB_XmlReaderSAX::NextElement() {
    new_element_ = nullptr;
    if (parser_ == nullptr) {
        return nullptr;
    }
    while (new_element_ == nullptr) {
        if (finished_) {
            return nullptr;
        }
        XML_ParsingStatus status;
        XML_GetParsingStatus(parser_, &status);
        XML_Status result;
        if (status.parsing == XML_FINISHED) {
            finished_ = true;
            return nullptr;
        }
        if (status.parsing == XML_SUSPENDED) {
            result = XML_ResumeParser(parser_);
        } else {
            const std::size_t n = fetch_chunk();
            result = XML_Parse(parser_, buffer_.get(), static_cast<int>(n), n == 0);
        }
        if (result == XML_STATUS_ERROR) {
            finished_ = true;
            return nullptr;
        }
    }
    return new_element_;
}

void CQB_XmlReaderSAX::on_start(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<CQB_XmlReaderSAX*>(user);
    while (!self->stack_.empty() && self->stack_.back()->IsClosed()) {
        self->stack_.pop_back();
    }
    self->stack_.push_back(std::make_unique<CQB_XmlSaxElement>(name, attributes));
    self->new_element_ = self->stack_.back().get();
    XML_StopParser(self->parser_, XML_TRUE);
}

void CQB_XmlReaderSAX::on_doctype(void* user, const char*, const char*, const char*,
                                  int has_internal_subset) {
    if (has_internal_subset != 0) {
        XML_StopParser(static_cast<CQB_XmlReaderSAX*>(user)->parser_, XML_FALSE);
    }
}

void CQB_XmlReaderSAX::on_entity_decl(void* user, const char*, int, const char*, int, const char*,
                                      const char*, const char*, const char*) {
    XML_StopParser(static_cast<CQB_XmlReaderSAX*>(user)->parser_, XML_FALSE);
}

void CQB_XmlReaderSAX::on_end(void* user, const char* name) {
    auto* self = static_cast<CQB_XmlReaderSAX*>(user);
    auto& stack = self->stack_;
    if (stack.empty()) {
        return;
    }
    const CQB_WString closing = CQB_WString::FromUtf8(name);
    auto same_name = [&](const CQB_XmlSaxElement& e) {
        return std::wcscmp(e.GetName().c_str(), closing.c_str()) == 0;
    };
    if (same_name(*stack.back())) {
        stack.back()->SetClosed();
        return;
    }
    while (!stack.empty() && stack.back()->IsClosed()) {
        stack.pop_back();
    }
    if (!stack.empty() && same_name(*stack.back())) {
        stack.back()->SetClosed();
    }
}
