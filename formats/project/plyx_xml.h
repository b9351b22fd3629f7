// Helpers of the project element readers and writers: attribute lookup and conversion by the
// reading conventions, child walks, and the in-memory text writer of a save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"

struct _xmlNode;
class CQB_WString;
class CQB_Color;

namespace tarnix::formats {

// The element walks and attribute reads of core (xml_element_name, xml_is_element,
// xml_first_element, xml_next_element, xml_attribute, xml_attribute_text) serve the element
// readers as they are.
using core::xml_attribute;
using core::xml_attribute_text;
using core::xml_element_name;
using core::xml_first_element;
using core::xml_is_element;
using core::xml_next_element;

// Signed integers with the C base prefixes; empty text gives the default.
bool read_int(_xmlNode* node, const char* name, std::int32_t& value);
bool read_uint(_xmlNode* node, const char* name, std::uint32_t& value);
bool read_double(_xmlNode* node, const char* name, double& value);
// True exactly for "true" in any case.
bool read_bool(_xmlNode* node, const char* name, bool& value);
// The same into a 0/1 byte field.
bool read_flag(_xmlNode* node, const char* name, std::uint8_t& field);
// A colour stored as its packed value 0x00BBGGRR, read as an opaque RGB colour.
bool read_packed_color(_xmlNode* node, const char* name, CQB_Color& color);
// Longest name or library text kept on reading; a longer one is cut there.
inline constexpr std::size_t kMaxNameChars = 4096;
bool read_name_text(_xmlNode* node, const char* name, CQB_WString& field);

// The lead (an attribute's name and opening quote, written as it is), then the text escaped.
void write_text(CQB_XmlWriter& writer, const char* lead, const CQB_WString& text);

// Fields stored as one of a table's words: word i stands for the value first + i; a null word
// is never written nor read.
// The word of `value`; "" outside the table.
template <std::size_t N>
const char* word_of(const char* const (&words)[N], std::int32_t value, std::int32_t first = 0) {
    const std::int64_t index = std::int64_t{value} - first;
    return index >= 0 && index < static_cast<std::int64_t>(N) && words[index] != nullptr
               ? words[index]
               : "";
}
// The index of `word` among `count` words, or -1.
int word_index(const char* const* words, std::size_t count, std::string_view word);
// The attribute's word as its value into `field`; false, leaving it, when missing or unknown.
template <std::size_t N>
bool read_word(_xmlNode* node, const char* name, const char* const (&words)[N], std::int32_t& field,
               std::int32_t first = 0) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    const int index = text != nullptr ? word_index(words, N, text) : -1;
    if (index < 0) {
        return false;
    }
    field = first + index;
    return true;
}

// The walks and reads above by their short names, for the element readers outside this
// namespace: `using namespace tarnix::formats::element_helpers;`.
namespace element_helpers {
using core::xml_attribute;
using core::xml_attribute_text;
using core::xml_element_name;
using core::xml_first_element;
using core::xml_is_element;
using core::xml_next_element;
using formats::read_bool;
using formats::read_double;
using formats::read_flag;
using formats::read_int;
using formats::read_name_text;
using formats::read_packed_color;
using formats::read_uint;
using formats::read_word;
using formats::word_of;
using formats::write_text;
}  // namespace element_helpers

// The document text of a save, collected in memory so that the file is written in one go.
class ProjectTextWriter : public CQB_XmlWriter {
public:
    // Writes the wrapper start line.
    void Start();
    // Writes the wrapper end and hands out the text.
    std::string Finish();
    const std::string& Text() const { return text_; }

protected:
    void put(std::string_view bytes) override { text_.append(bytes); }

private:
    std::string text_;
};

// The same text written into a replacement of the file a block at a time: a large project is
// never held whole in memory, nor copied each time a growing text outgrows its block.
class ProjectFileWriter : public ProjectTextWriter {
public:
    ProjectFileWriter() = default;
    // Gives up an unfinished replacement; the file named in Open is then as it was.
    ~ProjectFileWriter() override;

    // Makes the temporary file beside `path`; false when it cannot be made. Call Start next.
    bool Open(const std::string& path);
    // Writes the wrapper end and puts the file in place of the one named in Open; false when
    // any write failed, and then that file is as it was.
    bool Commit();

protected:
    void put(std::string_view bytes) override;

private:
    bool write_block();

    CQB_OFStream stream_;
    std::string block_;
    std::string target_;
    std::string temp_path_;
    bool failed_ = false;
};

}  // namespace tarnix::formats
