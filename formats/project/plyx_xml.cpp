// Attribute conversion by the project reading conventions, child walks and the text writer.
#include "formats/project/plyx_xml.h"

#include <libxml/tree.h>

#include <cstring>

#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"

namespace tarnix::formats {

const char* element_name(_xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) {
        return "";
    }
    return reinterpret_cast<const char*>(node->name);
}

bool is_element(_xmlNode* node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           std::strcmp(element_name(node), name) == 0;
}

_xmlNode* first_child_element(_xmlNode* node) {
    return node != nullptr ? xmlFirstElementChild(node) : nullptr;
}

_xmlNode* next_sibling_element(_xmlNode* node) {
    return node != nullptr ? xmlNextElementSibling(node) : nullptr;
}

bool attribute(_xmlNode* node, const char* name, std::string& out) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) {
        return false;
    }
    xmlAttrPtr attr = xmlHasProp(node, reinterpret_cast<const xmlChar*>(name));
    if (attr == nullptr) {
        return false;
    }
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
    out.assign(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    if (value != nullptr) {
        xmlFree(value);
    }
    return true;
}

namespace {

bool value_node(_xmlNode* node, const char* name, CQB_XmlNode& out) {
    std::string text;
    if (!attribute(node, name, text)) {
        return false;
    }
    out.SetFallbackUtf8(text.c_str());
    return true;
}

}  // namespace

bool read_int(_xmlNode* node, const char* name, std::int32_t& value) {
    CQB_XmlNode v;
    if (!value_node(node, name, v)) {
        return false;
    }
    value = v.GetInt(value);
    return true;
}

bool read_uint(_xmlNode* node, const char* name, std::uint32_t& value) {
    CQB_XmlNode v;
    if (!value_node(node, name, v)) {
        return false;
    }
    value = v.GetUInt();
    return true;
}

bool read_double(_xmlNode* node, const char* name, double& value) {
    CQB_XmlNode v;
    if (!value_node(node, name, v)) {
        return false;
    }
    value = v.GetDouble(value);
    return true;
}

bool read_bool(_xmlNode* node, const char* name, bool& value) {
    CQB_XmlNode v;
    if (!value_node(node, name, v)) {
        return false;
    }
    value = v.GetBool();
    return true;
}

bool read_text(_xmlNode* node, const char* name, CQB_WString& value) {
    std::string text;
    if (!attribute(node, name, text)) {
        return false;
    }
    if (!value.SetUtf8(text.c_str())) {
        value.Set(L"");
    }
    return true;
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

}  // namespace tarnix::formats
