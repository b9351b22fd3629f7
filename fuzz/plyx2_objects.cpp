// Fuzz target: the bytes parsed as XML and the root's children read as the object list of a
// version-2 layer, and the root itself as a group, a shape, a plain object, an image and a
// pattern fill (pictures stored in a private folder); every node read must be finite, and what
// is read must write and read again.
#include <libxml/tree.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/xml/xml_reader.h"
#include "document/derived/stone_set.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "fuzz/fuzz_assets.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

void check_finite(const CQB_VemoObject& object) {
    for (const auto& sub : object.path_list.subPaths) {
        if (sub == nullptr) {
            continue;
        }
        for (const auto& node : sub->nodes) {
            if (!std::isfinite(node->x) || !std::isfinite(node->y) || !std::isfinite(node->x0) ||
                !std::isfinite(node->y0)) {
                __builtin_trap();
            }
        }
    }
    for (const auto& child : object.children) {
        if (child != nullptr) {
            check_finite(*child);
        }
    }
}

void write_and_read_again(CQB_VemoPlyxV2& plyx, CQB_VemoObject& object) {
    tarnix::formats::ProjectTextWriter writer;
    plyx.WriteObjectByKind(object, writer);
    const std::string& text = writer.Text();
    if (text.empty()) {
        return;
    }
    CQB_XmlReader reader;
    if (!reader.LoadMemory(text.data(), text.size()) || reader.GetRootElement() == nullptr) {
        // The writer's own text must always parse.
        __builtin_trap();
    }
    std::unique_ptr<CQB_VemoObject> again = object.NewInstance();
    if (again != nullptr) {
        plyx.ReadObjectByKind(*again, reader.GetRootElement());
        check_finite(*again);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool stones_ready = [] {
        tarnix::document::add_builtin_stones(AddStoneSet());
        return true;
    }();
    (void)stones_ready;
    tarnix::fuzz::use_private_assets("plyx2_objects_fuzz");
    CQB_XmlReader reader;
    if (!reader.LoadMemory(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    xmlNode* root = reader.GetRootElement();
    if (root == nullptr) {
        return 0;
    }
    CQB_VemoPlyxV2 plyx;
    plyx.data.write_mode = CQB_VemoPlyxV2::kWriteMembersInFull;
    CQB_VemoObjectGroup layer_parent;
    CQB_VemoPlyxLayerRecord layer;
    plyx.ReadLayerObjects(layer_parent, root, layer);
    check_finite(layer_parent);
    for (const auto& child : layer_parent.children) {
        if (child != nullptr) {
            write_and_read_again(plyx, *child);
        }
    }
    CQB_VemoObjectGroup group;
    plyx.ReadObjectByKind(group, root);
    check_finite(group);
    write_and_read_again(plyx, group);
    CQB_VemoObjectShape shape;
    plyx.ReadObjectByKind(shape, root);
    check_finite(shape);
    write_and_read_again(plyx, shape);
    CQB_VemoObject plain;
    plyx.ReadObjectByKind(plain, root);
    check_finite(plain);
    write_and_read_again(plyx, plain);
    CQB_VemoObjectImage image;
    plyx.ReadObjectByKind(image, root);
    check_finite(image);
    write_and_read_again(plyx, image);
    CQB_VemoPatternFill record;
    plyx.ReadPatternFill(record, root);
    return 0;
}
