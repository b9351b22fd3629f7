// Attribute reads shared by the preset readers; tolerant as the preset files require.
#pragma once

#include <libxml/tree.h>

#include <cstdint>

#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"

namespace tarnix::cutting::detail {

// Presets taken from one file at most; the rest of a larger file is ignored.
inline constexpr int kMaxPresetsPerFile = 10000;

inline xmlAttrPtr find_attribute(xmlNodePtr element, const char* name) {
    return xmlHasProp(element, reinterpret_cast<const xmlChar*>(name));
}

inline bool is_element(xmlNodePtr node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// A present attribute read as a number (0 when it is not one) into `out`; false when absent.
inline bool read_int(xmlNodePtr element, const char* name, std::int32_t& out) {
    xmlAttrPtr attr = find_attribute(element, name);
    if (attr == nullptr) {
        return false;
    }
    out = CQB_XmlNode(reinterpret_cast<xmlNodePtr>(attr)).GetInt(0);
    return true;
}

// A present attribute's text; false when absent.
inline bool read_text(xmlNodePtr element, const char* name, CQB_WString& out) {
    xmlAttrPtr attr = find_attribute(element, name);
    if (attr == nullptr) {
        return false;
    }
    CQB_WString text;
    CQB_XmlNode(reinterpret_cast<xmlNodePtr>(attr)).GetText(text);
    out.Assign(text);
    return true;
}

}  // namespace tarnix::cutting::detail
