// Fuzz target: "devport" elements read into a port, which is then shown, written and read back.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/links/device_port.h"

namespace {

std::wstring without_tabs(const CQB_WString& text) {
    std::wstring out;
    for (const wchar_t* p = text.c_str(); *p != 0; ++p) {
        if (*p != L'\t') {
            out.push_back(*p);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (!reader.LoadMemory(data, size)) {
        return 0;
    }
    xmlNode* root = reader.GetRootElement();
    int seen = 0;
    for (xmlNode* n = root != nullptr ? root->children : nullptr; n != nullptr && seen < 64;
         n = n->next) {
        if (n->type != XML_ELEMENT_NODE ||
            std::strcmp(reinterpret_cast<const char*>(n->name), "devport") != 0) {
            continue;
        }
        ++seen;
        CQB_DevicePort port;
        port.kind = CQB_PortKind::kSerial;
        port.ReadXml(CQB_XmlNode(n));
        if (port.kind < 0 || port.kind > CQB_PortKind::kUsbPrinterClass) {
            __builtin_trap();
        }
        port.FormatDisplayName();
        CQB_XmlWriterOptions options;
        options.header = 0;
        CQB_XmlWriterMemory writer;
        writer.Begin(options);
        port.WriteXml(writer);
        CQB_XmlReader again;
        if (!again.LoadMemory(writer.Data(), writer.Size())) {
            __builtin_trap();
        }
        CQB_DevicePort back;
        back.ReadXml(CQB_XmlNode(again.GetRootElement()));
        // The memory writer drops tabs; everything else comes back.
        if (back.index != port.index || without_tabs(back.path) != without_tabs(port.path) ||
            without_tabs(back.name) != without_tabs(port.name)) {
            __builtin_trap();
        }
    }
    return 0;
}
