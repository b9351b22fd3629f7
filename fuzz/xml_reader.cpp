// Fuzz target: the XML document reader and the typed getters over every element it loads.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>

#include "core/text/color.h"
#include "core/xml/xml_reader.h"

namespace {

void walk(xmlNode* node, int depth) {
    for (xmlNode* n = node; n != nullptr && depth < 64; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) {
            continue;
        }
        CQB_XmlNode value(n);
        value.GetInt(0);
        value.GetDouble(0);
        CQB_Color color;
        value.GetColor(color);
        std::uint32_t size = 0;
        value.GetBase64Bytes(size, true);
        for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
            xmlChar* text = xmlNodeListGetString(n->doc, a->children, 1);
            CQB_XmlNode loose;
            loose.SetFallbackUtf8(reinterpret_cast<const char*>(text));
            loose.GetUInt();
            loose.GetColor(color);
            xmlFree(text);
        }
        walk(n->children, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto source :
         {CQB_XmlReader::Source::kOwnFile, CQB_XmlReader::Source::kDownloaded}) {
        CQB_XmlReader reader;
        reader.SetSource(source);
        if (reader.LoadMemory(data, size)) {
            walk(reader.GetRootElement(), 0);
        }
    }
    return 0;
}
