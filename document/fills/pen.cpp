// The pen id counter, pen records in pen-set files and the hook to the pen-set list in use.
#include "document/fills/pen.h"

#include <libxml/tree.h>

#include <utility>

#include "core/text/c_format.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"

std::int32_t g_next_pen_id = 1;

namespace {

// The attribute's value as an unsigned number cut to 8 bits, over 255; 0 when missing.
double channel_of(xmlNodePtr element, const char* name) {
    xmlNodePtr attr = tarnix::core::xml_attribute_node(element, name);
    if (attr == nullptr) {
        return 0.0;
    }
    return (CQB_XmlNode(attr).GetUInt() & 0xFF) / 255.0;
}

}  // namespace

CQB_VemoPen& CQB_VemoPen::Assign(const CQB_VemoPen& other) {
    if (&other != this) {
        color = other.color;
        name.Assign(other.name);
        pen_id = other.pen_id;
        set_id = other.set_id;
        set_name.Assign(other.set_name);
    }
    return *this;
}

bool CQB_VemoPen::IsEqual(const CQB_VemoPen& other) const {
    return color.model == other.color.model && color.IsEqual(other.color) &&
           name.Equals(other.name.c_str(), true) && pen_id == other.pen_id &&
           set_name.Equals(other.set_name.c_str(), true);
}

bool CQB_VemoPen::ReadXml(const CQB_XmlNode& node) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr) {
        return true;
    }
    color.red = channel_of(element, "r");
    color.green = channel_of(element, "g");
    color.blue = channel_of(element, "b");
    tarnix::core::xml_attribute(element, "name", name);
    return true;
}

bool CQB_VemoPen::WriteXml(CQB_XmlWriter& writer) {
    const std::uint32_t packed = color.ToColorRef();
    writer.WriteRaw(tarnix::core::format_c("<pen r=\"%u\" g=\"%u\" b=\"%u\" name=\"",
                                           static_cast<unsigned>(packed & 0xFF),
                                           static_cast<unsigned>((packed >> 8) & 0xFF),
                                           static_cast<unsigned>((packed >> 16) & 0xFF))
                        .c_str());
    writer.WriteEscapedString(name);
    writer.WriteRaw("\" />\n");
    return true;
}

namespace tarnix::document {
namespace {

ClosestPenFinder& closest_pen_finder() {
    static ClosestPenFinder finder;
    return finder;
}

}  // namespace

void set_closest_pen_finder(ClosestPenFinder finder) {
    closest_pen_finder() = std::move(finder);
}

const CQB_VemoPen* find_closest_pen(const CQB_Color& color) {
    const ClosestPenFinder& finder = closest_pen_finder();
    return finder ? finder(color) : nullptr;
}

}  // namespace tarnix::document
