// CQB_XmlReader (a whole XML document as a libxml2 tree) and CQB_XmlNode (typed values of it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlParserCtxt;
class CQB_Color;

// Loads one document in its life. The tree is walked with libxml2's own node functions.
// External entities and DTDs are never loaded and the network is never touched; a document that
// declares entities or carries an internal DTD subset is refused before anything is expanded;
// a document that is not well formed is refused whole.
class CQB_XmlReader {
public:
    // Where the bytes come from: the program's own files may hold very large embedded data;
    // downloaded data keeps libxml2's limits and a size cap.
    enum class Source { kOwnFile, kDownloaded };
    static constexpr std::size_t kDownloadedMaxBytes = 32u * 1024 * 1024;
    // Encoding kinds from the root element's "encoding" attribute.
    static constexpr std::int32_t kEncodingOther = 0;
    static constexpr std::int32_t kEncodingUtf8 = 1;
    static constexpr std::int32_t kEncodingUtf16 = 2;

    CQB_XmlReader();
    CQB_XmlReader(const CQB_XmlReader&) = delete;
    CQB_XmlReader& operator=(const CQB_XmlReader&) = delete;
    virtual ~CQB_XmlReader();

    void SetSource(Source source) { source_ = source; }
    bool Load(const CQB_FilePath& path);
    bool LoadMemory(const void* data, std::size_t length);
    void Close();

    _xmlDoc* GetDocument() const { return doc_; }
    // The first child of the document that is an element, or null.
    _xmlNode* GetRootElement() const;
    std::int32_t GetEncodingKind() const { return encoding_; }
    const CQB_FilePath& DocumentPath() const { return path_; }

private:
    bool parse(const char* data, std::size_t length);
    // Parses with the guards and frees the context: the tree, or null when it is not well formed.
    _xmlDoc* run_parser(_xmlParserCtxt* ctxt);
    // Replaces the tree held by `doc`; false for null, which keeps the one held.
    bool take(_xmlDoc* doc);
    void read_encoding();

    _xmlDoc* doc_ = nullptr;
    CQB_FilePath path_;
    std::int32_t encoding_ = kEncodingOther;
    Source source_ = Source::kOwnFile;
};

// An element whose text is read, or a loose value (an attribute's text) in the fallback text.
class CQB_XmlNode {
public:
    CQB_XmlNode() = default;
    explicit CQB_XmlNode(_xmlNode* node) : node_(node) {}
    explicit CQB_XmlNode(const wchar_t* fallback) : fallback_(fallback) {}

    void SetNode(_xmlNode* node) { node_ = node; }
    _xmlNode* GetNode() const { return node_; }
    // The value used when there is no node.
    void SetFallbackText(const wchar_t* text) { fallback_.Set(text); }
    void SetFallbackUtf8(const char* utf8) { fallback_.SetUtf8(utf8); }

    // With a node: its text, CDATA and entity children joined, true even when there are none
    // (`out` is then left as it was). Without one: the fallback text, false when it is empty.
    bool GetText(CQB_WString& out) const;
    std::wstring GetStdWString() const;
    // C notation: "0x" hexadecimal, a leading 0 octal; clamped to the 32-bit range.
    std::int32_t GetInt(std::int32_t default_value) const;
    std::uint32_t GetUInt() const;
    // Any float text in the C locale, exponents included.
    double GetDouble(double default_value) const;
    bool GetBool() const;
    // Base64 text decoded; one byte longer and zero-terminated when asked.
    std::unique_ptr<std::uint8_t[]> GetBase64Bytes(std::uint32_t& size, bool terminate) const;
    bool GetColor(CQB_Color& color) const;

private:
    _xmlNode* node_ = nullptr;
    CQB_WString fallback_;
    CQB_FilePath path_;
};

namespace tarnix::core {

// The value of a C-locale float text and how many characters it took (0 when none).
double parse_double(const char* text, std::size_t* consumed = nullptr);
// Past white space and one sign, the number strtoull reads (base 0), capped at UINT32_MAX and
// for "-" negated modulo 2^32; 0 after a second sign or for an empty text.
std::uint32_t parse_uint32(const char* text);

// Walks and attribute text over a parsed tree; null nodes give null or "".
const char* xml_element_name(_xmlNode* node);
// True when `node` is an element named `name` (a text node of that name is not).
bool xml_is_element(const _xmlNode* node, const char* name);
_xmlNode* xml_first_element(_xmlNode* node);
_xmlNode* xml_next_element(_xmlNode* node);
// The first child element called `name`; null when there is none or no parent.
_xmlNode* xml_first_child_named(_xmlNode* parent, const char* name);
// The deepest element nesting below `element` (it counting 1), without recursion.
int xml_element_depth(_xmlNode* element);
// The attribute as a node CQB_XmlNode reads; null when the element lacks it or is no element.
_xmlNode* xml_attribute_node(_xmlNode* element, const char* name);
// True when the element has the attribute, empty or not.
inline bool xml_has_attribute(_xmlNode* element, const char* name) {
    return xml_attribute_node(element, name) != nullptr;
}
// The attribute's text (entities resolved); false when the element lacks it.
bool xml_attribute(_xmlNode* element, const char* name, std::string& out);
// The same as wide text, empty when it is no valid UTF-8.
bool xml_attribute(_xmlNode* element, const char* name, CQB_WString& out);
// The same text without a copy when it is one text node (the usual case), else joined into
// `scratch`; null when the element lacks it. Valid while the tree and `scratch` are.
const char* xml_attribute_text(_xmlNode* element, const char* name, std::string& scratch);

}  // namespace tarnix::core
