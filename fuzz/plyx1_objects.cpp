// Fuzz target: version-1 "group_data" elements read into the legacy model, restyled with each
// of the four styles and converted; every converted node must be finite.
#include <libxml/tree.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/xml/xml_reader.h"
#include "document/objects/containers.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "geometry/path/sub_path.h"

namespace {

void check_converted(CQB_VemoObject& object) {
    for (const auto& sub : object.GetPathList()->subPaths) {
        for (const auto& node : sub->nodes) {
            if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
                __builtin_trap();
            }
        }
    }
    for (CQB_VemoObject* child : object.ChildPointers()) {
        check_converted(*child);
    }
}

void run_group(xmlNode* element) {
    CQB_CricutObjectGroup group;
    if (!group.ReadXml(element)) {
        if (!group.children.empty()) {
            __builtin_trap();
        }
        return;
    }
    for (std::int32_t style = 0; style <= 3; ++style) {
        group.SetStyle(style);
        group.Update();
        CQB_VemoObjectGroup target;
        group.ConvertInto(&target, style);
        check_converted(target);
        std::vector<CQB_CricutObject*> outside;
        group.CollectOutside(0, 12, 0, 12, &outside);
    }
}

void walk(xmlNode* node, int depth) {
    for (xmlNode* n = node; n != nullptr && depth < 32; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (xmlStrcmp(n->name, BAD_CAST "group_data") == 0) {
            run_group(n);
        } else {
            walk(n->children, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    CQB_XmlReader reader;
    if (!reader.LoadMemory(data, size)) {
        return 0;
    }
    walk(reader.GetRootElement(), 0);
    return 0;
}
