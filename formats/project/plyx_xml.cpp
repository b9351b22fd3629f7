// Attribute conversion by the project reading conventions, child walks and the text writer.
#include "formats/project/plyx_xml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"
#include "platform/sys/text_case.h"

namespace tarnix::formats {

// The conversions follow CQB_XmlNode's (an empty text keeps the value) without its round trip
// through wide text, which costs a converter per attribute. They read the text where it stands
// in the tree.
bool read_int(_xmlNode* node, const char* name, std::int32_t& value) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    if (text == nullptr) {
        return false;
    }
    if (*text != '\0') {
        const long long v = std::strtoll(text, nullptr, 0);
        value = v > INT32_MAX   ? INT32_MAX
                : v < INT32_MIN ? INT32_MIN
                                : static_cast<std::int32_t>(v);
    }
    return true;
}

bool read_packed_color(_xmlNode* node, const char* name, CQB_Color& color) {
    std::uint32_t packed = 0;
    if (!read_uint(node, name, packed)) {
        return false;
    }
    color = CQB_Color::FromColorRef(packed);
    color.alpha = 1.0;
    return true;
}

bool read_name_text(_xmlNode* node, const char* name, CQB_WString& field) {
    CQB_WString text;
    if (!xml_attribute(node, name, text)) {
        return false;
    }
    if (text.Length() > kMaxNameChars) {
        const std::wstring cut(text.c_str(), kMaxNameChars);
        text.Set(cut.c_str());
    }
    field.Set(text.c_str());
    return true;
}

bool read_uint(_xmlNode* node, const char* name, std::uint32_t& value) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    if (text == nullptr) {
        return false;
    }
    value = tarnix::core::parse_uint32(text);
    return true;
}

bool read_double(_xmlNode* node, const char* name, double& value) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    if (text == nullptr) {
        return false;
    }
    if (*text != '\0') {
        value = tarnix::core::parse_double(text);
    }
    return true;
}

bool read_bool(_xmlNode* node, const char* name, bool& value) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    if (text == nullptr) {
        return false;
    }
    value = tarnix::platform::equal_ignoring_ascii_case(text, "true");
    return true;
}

bool read_flag(_xmlNode* node, const char* name, std::uint8_t& field) {
    bool value = false;
    if (!read_bool(node, name, value)) {
        return false;
    }
    field = value ? 1 : 0;
    return true;
}

void write_text(CQB_XmlWriter& writer, const char* lead, const CQB_WString& text) {
    writer.WriteRaw(lead);
    writer.WriteEscapedString(text);
}

int word_index(const char* const* words, std::size_t count, std::string_view word) {
    for (std::size_t k = 0; k < count; ++k) {
        if (words[k] != nullptr && word == words[k]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void ProjectTextWriter::Start() {
    header_ = true;
    standard_declaration_ = false;
    relative_paths_ = false;
    text_.clear();
    write_header();
}

std::string ProjectTextWriter::Finish() {
    put("\n</xml>\n");
    return std::move(text_);
}

namespace {

constexpr std::size_t kFileBlock = std::size_t{1} << 20;

}  // namespace

ProjectFileWriter::~ProjectFileWriter() {
    if (!temp_path_.empty()) {
        stream_.close();
        tarnix::platform::discard_file_replacement(temp_path_);
    }
}

bool ProjectFileWriter::Open(const std::string& path) {
    if (!temp_path_.empty() || path.empty() ||
        !tarnix::platform::begin_file_replacement(path, temp_path_)) {
        return false;
    }
    std::wstring wide;
    tarnix::platform::utf8_to_wide(temp_path_, wide);
    if (!stream_.Open(wide.c_str(), std::ios::out | std::ios::binary | std::ios::trunc,
                      CQB_OFStream::kCodePageUtf8)) {
        tarnix::platform::discard_file_replacement(temp_path_);
        temp_path_.clear();
        return false;
    }
    target_ = path;
    block_.reserve(kFileBlock);
    failed_ = false;
    return true;
}

void ProjectFileWriter::put(std::string_view bytes) {
    if (block_.size() + bytes.size() > kFileBlock && !write_block()) {
        return;
    }
    if (bytes.size() > kFileBlock) {
        if (!failed_ && stream_.is_open()) {
            stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            failed_ = !stream_;
        }
        return;
    }
    block_.append(bytes);
}

bool ProjectFileWriter::write_block() {
    if (!failed_ && stream_.is_open() && !block_.empty()) {
        stream_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        failed_ = !stream_;
    }
    block_.clear();
    return !failed_;
}

bool ProjectFileWriter::Commit() {
    if (temp_path_.empty()) {
        return false;
    }
    Finish();
    write_block();
    stream_.close();
    const std::string temp = std::move(temp_path_);
    temp_path_.clear();
    if (failed_ || !stream_) {
        tarnix::platform::discard_file_replacement(temp);
        return false;
    }
    return tarnix::platform::commit_file_replacement(temp, target_);
}

}  // namespace tarnix::formats
