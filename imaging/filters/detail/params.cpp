// Filter parameters as XML attributes.
#include "imaging/filters/detail/params.h"

#include <libxml/tree.h>

#include <cmath>
#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"

namespace tarnix::imaging::detail {

bool read_int_attribute(const CQB_XmlNode& node, const char* name, int low, int high, int& value) {
    xmlNodePtr attr = tarnix::core::xml_attribute_node(node.GetNode(), name);
    if (attr == nullptr || attr->type != XML_ATTRIBUTE_NODE) {
        return false;
    }
    const int read = CQB_XmlNode(attr).GetInt(0);
    value = read < low ? low : (read > high ? high : read);
    return true;
}

bool read_double_attribute(const CQB_XmlNode& node, const char* name, double low, double high,
                           double& value) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr || element->type != XML_ELEMENT_NODE) {
        return false;
    }
    xmlChar* text = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
    if (text == nullptr) {
        return false;
    }
    double read = tarnix::core::parse_double(reinterpret_cast<const char*>(text));
    xmlFree(text);
    if (!std::isfinite(read)) {
        read = std::isnan(read) ? 0.0 : read;
    }
    value = read < low ? low : (read > high ? high : read);
    return true;
}

void write_double_attribute(CQB_XmlWriter& writer, const char* name, double value) {
    writer.WriteRaw((std::string("\" ") + name + "=\"").c_str());
    writer.WriteDouble(value);
}

void write_int_attribute(CQB_XmlWriter& writer, const char* name, int value) {
    writer.WriteRaw((std::string("\" ") + name + "=\"").c_str());
    writer.WriteInt32(value);
}

}  // namespace tarnix::imaging::detail
