// CQB_XmlReader over libxml2, with the guards the program's XML needs, and CQB_XmlNode's getters.
#include "core/xml/xml_reader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "core/streams/base64.h"
#include "core/text/color.h"
#include "core/xml/detail/xml_file_source.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"

namespace {

struct ParseGuard {
    bool refused = false;
};

ParseGuard* guard_of(void* ctx) {
    return static_cast<ParseGuard*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// The program's XML never declares entities: a DTD internal subset is refused as soon as its
// "[" is seen, before any declaration in it could be expanded.
void on_internal_subset(void* ctx, const xmlChar* name, const xmlChar* external_id,
                        const xmlChar* system_id) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (ctxt->input != nullptr && ctxt->input->cur != nullptr && *ctxt->input->cur == '[') {
        guard_of(ctx)->refused = true;
        xmlStopParser(ctxt);
        return;
    }
    xmlSAX2InternalSubset(ctx, name, external_id, system_id);
}

void on_entity_decl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    guard_of(ctx)->refused = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void ignore_error(void*, xmlErrorPtr) {}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Past leading white space and one sign, which sets `negative`.
const char* skip_space_and_sign(const char* p, bool& negative) {
    while (is_space(*p)) {
        ++p;
    }
    negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    return p;
}

}  // namespace

namespace tarnix::core {

namespace detail {

// libxml2's global state is set up once and torn down at exit, never in mid-run.
void ensure_libxml_initialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        std::atexit(xmlCleanupParser);
    });
}

int xml_parse_options(bool own_file) {
    const int options =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
    return own_file ? options | XML_PARSE_HUGE : options;
}

bool XmlFileSource::open(const std::string& name, std::size_t limit) {
    close();
    total = 0;
    failed = false;
    cap = limit;
    if (!tarnix::platform::is_regular_file(name)) {
        return false;
    }
    stream = std::fopen(name.c_str(), "rb");
    if (stream == nullptr) {
        return false;
    }
    // A file over the cap is refused before it is read; one that grows meanwhile stops there.
    const bool measured = std::fseek(stream, 0, SEEK_END) == 0;
    const long size = measured ? std::ftell(stream) : -1;
    if (size < 0 || static_cast<unsigned long>(size) > cap ||
        std::fseek(stream, 0, SEEK_SET) != 0) {
        close();
        return false;
    }
    return true;
}

void XmlFileSource::close() {
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
    }
}

int XmlFileSource::read(void* context, char* buffer, int length) {
    auto* file = static_cast<XmlFileSource*>(context);
    if (length <= 0 || file->stream == nullptr) {
        return 0;
    }
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(length), file->stream);
    file->total += got;
    if (std::ferror(file->stream) != 0 || file->total > file->cap) {
        file->failed = true;
        return -1;
    }
    return static_cast<int>(got);
}

}  // namespace detail

std::uint32_t parse_uint32(const char* text) {
    bool negative = false;
    const char* p = skip_space_and_sign(text, negative);
    if (*p == '+' || *p == '-') {
        return 0;
    }
    unsigned long long magnitude = std::strtoull(p, nullptr, 0);
    if (magnitude > UINT32_MAX) {
        magnitude = UINT32_MAX;
    }
    const auto v = static_cast<std::uint32_t>(magnitude);
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

double parse_double(const char* text, std::size_t* consumed) {
    if (consumed != nullptr) {
        *consumed = 0;
    }
    if (text == nullptr) {
        return 0.0;
    }
    bool negative = false;
    const char* p = skip_space_and_sign(text, negative);
    const char* end = p + std::strlen(p);
    double value = 0.0;
    std::from_chars_result r{};
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        r = std::from_chars(p + 2, end, value, std::chars_format::hex);
        if (r.ec == std::errc::invalid_argument) {
            // "0x" alone reads as the zero before it.
            r.ptr = p + 1;
            r.ec = std::errc();
            value = 0.0;
        }
    } else {
        r = std::from_chars(p, end, value, std::chars_format::general);
    }
    if (r.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then; strtod's answer is what callers expect.
        value = std::strtod(std::string(p, r.ptr).c_str(), nullptr);
    }
    if (consumed != nullptr) {
        *consumed = static_cast<std::size_t>(r.ptr - text);
    }
    return negative ? -value : value;
}

}  // namespace tarnix::core

CQB_XmlReader::CQB_XmlReader() = default;

CQB_XmlReader::~CQB_XmlReader() {
    Close();
}

void CQB_XmlReader::Close() {
    if (doc_ != nullptr) {
        xmlFreeDoc(doc_);
        doc_ = nullptr;
    }
    path_.SetPath(L"");
}

bool CQB_XmlReader::Load(const CQB_FilePath& path) {
    path_.Assign(path);
    if (path.IsEmpty()) {
        return false;
    }
    const std::string name = path.GetPathUtf8();
    // The file is handed to the parser a block at a time: a large project is neither held whole
    // in memory nor copied into the parser's own buffer a second time.
    tarnix::core::detail::XmlFileSource file;
    if (!file.open(name, source_ == Source::kDownloaded ? kDownloadedMaxBytes : UINT32_MAX)) {
        return false;
    }
    tarnix::core::detail::ensure_libxml_initialised();
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, tarnix::core::detail::XmlFileSource::read, nullptr,
                              &file, XML_CHAR_ENCODING_NONE);
    xmlDocPtr doc = run_parser(ctxt);
    file.close();
    if (doc != nullptr && (file.failed || file.total == 0)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return take(doc) && GetRootElement() != nullptr;
}

bool CQB_XmlReader::LoadMemory(const void* data, std::size_t length) {
    return parse(static_cast<const char*>(data), length);
}

bool CQB_XmlReader::parse(const char* data, std::size_t length) {
    if (data == nullptr || length == 0 || length > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    if (source_ == Source::kDownloaded && length > kDownloadedMaxBytes) {
        return false;
    }
    tarnix::core::detail::ensure_libxml_initialised();
    return take(run_parser(xmlCreateMemoryParserCtxt(data, static_cast<int>(length))));
}

_xmlDoc* CQB_XmlReader::run_parser(xmlParserCtxt* ctxt) {
    if (ctxt == nullptr) {
        return nullptr;
    }
    xmlCtxtUseOptions(ctxt, tarnix::core::detail::xml_parse_options(source_ == Source::kOwnFile));
    ParseGuard guard;
    ctxt->_private = &guard;
    ctxt->sax->internalSubset = on_internal_subset;
    ctxt->sax->entityDecl = on_entity_decl;
    ctxt->sax->serror = ignore_error;
    ctxt->sax->error = nullptr;
    ctxt->sax->warning = nullptr;
    xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    const bool ok = ctxt->wellFormed != 0 && !guard.refused && doc != nullptr;
    xmlFreeParserCtxt(ctxt);
    if (!ok && doc != nullptr) {
        xmlFreeDoc(doc);
    }
    return ok ? doc : nullptr;
}

bool CQB_XmlReader::take(_xmlDoc* doc) {
    if (doc == nullptr) {
        return false;
    }
    if (doc_ != nullptr) {
        xmlFreeDoc(doc_);
    }
    doc_ = doc;
    read_encoding();
    return true;
}

_xmlNode* CQB_XmlReader::GetRootElement() const {
    if (doc_ == nullptr) {
        return nullptr;
    }
    for (xmlNodePtr n = doc_->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            return n;
        }
    }
    return nullptr;
}

void CQB_XmlReader::read_encoding() {
    xmlNodePtr root = GetRootElement();
    if (root == nullptr) {
        return;
    }
    xmlChar* value = xmlGetProp(root, BAD_CAST "encoding");
    if (value == nullptr) {
        return;
    }
    const char* text = reinterpret_cast<const char*>(value);
    if (std::strcmp(text, "UTF-8") == 0) {
        encoding_ = kEncodingUtf8;
    } else if (std::strcmp(text, "UTF-16") == 0) {
        encoding_ = kEncodingUtf16;
    } else {
        encoding_ = kEncodingOther;
    }
    xmlFree(value);
}

namespace {

// The node's text as UTF-8: false only for a node-less value with an empty fallback; `found` is
// false when an element had nothing to contribute.
bool node_text_utf8(xmlNodePtr node, const CQB_WString& fallback, std::string& out, bool& found) {
    found = false;
    out.clear();
    if (node == nullptr) {
        if (fallback.IsEmpty()) {
            return false;
        }
        out = fallback.ToUtf8StdString();
        found = true;
        return true;
    }
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        const xmlChar* part = nullptr;
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            part = child->content;
        } else if (child->type == XML_ENTITY_REF_NODE) {
            xmlEntityPtr entity = xmlGetDocEntity(node->doc, child->name);
            part =
                entity != nullptr && entity->content != nullptr ? entity->content : child->content;
        }
        if (part != nullptr) {
            out += reinterpret_cast<const char*>(part);
            found = true;
        }
    }
    found = found && !out.empty();
    return true;
}

// The same text for readers that parse it whether or not an element contributed any.
std::optional<std::string> node_text(xmlNodePtr node, const CQB_WString& fallback) {
    std::string out;
    bool found = false;
    if (!node_text_utf8(node, fallback, out, found)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

bool CQB_XmlNode::GetText(CQB_WString& out) const {
    std::string utf8;
    bool found = false;
    if (!node_text_utf8(node_, fallback_, utf8, found)) {
        out.Set(L"");
        return false;
    }
    if (found) {
        if (node_ == nullptr) {
            out.Assign(fallback_);
        } else {
            out.SetUtf8(utf8.c_str());
        }
    }
    return true;
}

std::wstring CQB_XmlNode::GetStdWString() const {
    CQB_WString text;
    if (!GetText(text)) {
        return {};
    }
    return text.ToStdWString();
}

std::int32_t CQB_XmlNode::GetInt(std::int32_t default_value) const {
    const std::optional<std::string> text = node_text(node_, fallback_);
    if (!text) {
        return default_value;
    }
    const long long v = std::strtoll(text->c_str(), nullptr, 0);
    if (v > INT32_MAX) {
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(v);
}

std::uint32_t CQB_XmlNode::GetUInt() const {
    const std::optional<std::string> text = node_text(node_, fallback_);
    return text ? tarnix::core::parse_uint32(text->c_str()) : 0;
}

double CQB_XmlNode::GetDouble(double default_value) const {
    const std::optional<std::string> text = node_text(node_, fallback_);
    return text ? tarnix::core::parse_double(text->c_str()) : default_value;
}

bool CQB_XmlNode::GetBool() const {
    const std::optional<std::string> text = node_text(node_, fallback_);
    return text && tarnix::platform::equal_ignoring_ascii_case(*text, "true");
}

std::unique_ptr<std::uint8_t[]> CQB_XmlNode::GetBase64Bytes(std::uint32_t& size,
                                                            bool terminate) const {
    size = 0;
    const std::optional<std::string> text = node_text(node_, fallback_);
    if (!text) {
        return nullptr;
    }
    CQB_Base64Buffer decoded;
    decoded.Decode(text->data(), text->size());
    if (decoded.Size() > UINT32_MAX - 1) {
        return nullptr;
    }
    size = static_cast<std::uint32_t>(decoded.Size());
    auto block = std::make_unique<std::uint8_t[]>(decoded.Size() + (terminate ? 1 : 0));
    if (decoded.Size() != 0) {
        std::memcpy(block.get(), decoded.Data(), decoded.Size());
    }
    return block;
}

bool CQB_XmlNode::GetColor(CQB_Color& color) const {
    const std::optional<std::string> found = node_text(node_, fallback_);
    if (!found) {
        return false;
    }
    const std::string& text = *found;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t semi = text.find(';', start);
        fields.push_back(text.substr(start, semi == std::string::npos ? semi : semi - start));
        if (semi == std::string::npos) {
            break;
        }
        start = semi + 1;
    }
    if (fields.empty()) {
        return true;
    }
    double v[4] = {0, 0, 0, 0};
    if (fields[0] == "rgb") {
        color.model = CQB_Color::kModelRgb;
        if (fields.size() < 4) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            v[i] = tarnix::core::parse_double(fields[i + 1].c_str());
        }
        color.SetRgb(v[0], v[1], v[2]);
    } else if (fields[0] == "cmyk") {
        color.model = CQB_Color::kModelCmyk;
        if (fields.size() < 5) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            v[i] = tarnix::core::parse_double(fields[i + 1].c_str());
        }
        color.SetCmyk(v[0], v[1], v[2], v[3]);
    }
    return true;
}

namespace tarnix::core {

const char* xml_element_name(_xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) {
        return "";
    }
    return reinterpret_cast<const char*>(node->name);
}

bool xml_is_element(const _xmlNode* node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

_xmlNode* xml_first_element(_xmlNode* node) {
    return node != nullptr ? xmlFirstElementChild(node) : nullptr;
}

_xmlNode* xml_next_element(_xmlNode* node) {
    return node != nullptr ? xmlNextElementSibling(node) : nullptr;
}

_xmlNode* xml_first_child_named(_xmlNode* parent, const char* name) {
    for (_xmlNode* child = xml_first_element(parent); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, name)) {
            return child;
        }
    }
    return nullptr;
}

int xml_element_depth(_xmlNode* root) {
    int depth = 1;
    int deepest = 1;
    _xmlNode* node = root;
    while (node != nullptr) {
        if (_xmlNode* child = xml_first_element(node)) {
            node = child;
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (node != nullptr && node != root && xml_next_element(node) == nullptr) {
            node = node->parent;
            --depth;
        }
        if (node == nullptr || node == root) {
            break;
        }
        node = xml_next_element(node);
    }
    return deepest;
}

_xmlNode* xml_attribute_node(_xmlNode* element, const char* name) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE) {
        return nullptr;
    }
    return reinterpret_cast<_xmlNode*>(xmlHasProp(element, reinterpret_cast<const xmlChar*>(name)));
}

const char* xml_attribute_text(_xmlNode* element, const char* name, std::string& scratch) {
    xmlNode* attr = xml_attribute_node(element, name);
    if (attr == nullptr) {
        return nullptr;
    }
    // A value without entity references is one text child: read in place, as libxml itself
    // does, instead of through a copy made and freed for every attribute.
    const xmlNode* only = attr->children;
    if (only != nullptr && only->next == nullptr &&
        (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
        return only->content != nullptr ? reinterpret_cast<const char*>(only->content) : "";
    }
    xmlChar* value = xmlNodeGetContent(attr);
    scratch.assign(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    if (value != nullptr) {
        xmlFree(value);
    }
    return scratch.c_str();
}

bool xml_attribute(_xmlNode* element, const char* name, CQB_WString& out) {
    std::string scratch;
    const char* text = xml_attribute_text(element, name, scratch);
    if (text == nullptr) {
        return false;
    }
    const std::string_view view(text);
    // Plain ASCII, most attribute texts, needs no converter.
    if (std::all_of(view.begin(), view.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const std::wstring wide(view.begin(), view.end());
        out.Set(wide.c_str());
    } else {
        out.SetUtf8(text);
    }
    return true;
}

bool xml_attribute(_xmlNode* element, const char* name, std::string& out) {
    const char* text = xml_attribute_text(element, name, out);
    if (text == nullptr) {
        return false;
    }
    if (text != out.c_str()) {
        out.assign(text);
    }
    return true;
}

}  // namespace tarnix::core
