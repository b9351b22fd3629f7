// Attribute reads shared by the preset readers; tolerant as the preset files require.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <utility>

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

// Reads the "preset" elements of every `list_name` list under the document's root, at most
// kMaxPresetsPerFile of them, each into a new Preset handed to `take`; the list's "name"
// attribute goes to `name`. Elements that do not read as a preset are skipped. False when the
// document holds no such list.
template <class Preset, class Take>
bool read_preset_lists(const CQB_XmlReader& reader, const char* list_name, CQB_WString& name,
                       Take take) {
    xmlNodePtr root = reader.GetRootElement();
    if (root == nullptr) {
        return false;
    }
    bool found = false;
    int taken = 0;
    for (xmlNodePtr list = root->children; list != nullptr; list = list->next) {
        if (!is_element(list, list_name)) {
            continue;
        }
        found = true;
        read_text(list, "name", name);
        for (xmlNodePtr item = list->children; item != nullptr; item = item->next) {
            if (!is_element(item, "preset") || taken >= kMaxPresetsPerFile) {
                continue;
            }
            auto preset = std::make_unique<Preset>();
            if (!preset->ReadXml(CQB_XmlNode(item))) {
                continue;
            }
            ++taken;
            take(std::move(preset));
        }
    }
    return found;
}

}  // namespace tarnix::cutting::detail
