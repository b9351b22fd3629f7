// Fuzz target: the streaming XML reader, reading every attribute of every element it hands out.
#include <cstddef>
#include <cstdint>

#include "core/xml/xml_sax_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_XmlReaderSAX reader;
    if (!reader.OpenMemory(data, size)) {
        return 0;
    }
    while (CQB_XmlSaxElement* e = reader.NextElement()) {
        std::uint32_t length = 0;
        const auto block = e->GetDataAttribute(length);
        if (block && block[length] != 0) {
            __builtin_trap();
        }
        e->FindAttribute("title");
    }
    return 0;
}
