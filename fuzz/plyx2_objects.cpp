// Fuzz target: the bytes parsed as XML and the root's children read as the object list of a
// version-2 layer, and the root itself as a group, a shape, a plain object, an image and a
// pattern fill (pictures stored in a private folder); every node read must be finite, and what
// is read must write and read again. Version 3 reads the same in the version-2 layout, with its
// gradient fills, whose stops must be finite and in range, and its texts, glyphs and images.
#include <libxml/tree.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/xml/xml_reader.h"
#include "document/derived/stone_set.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/text/glyph.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/legacy/v3/plyx_v3.h"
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

void check_gradient(const CQB_VemoObject& object) {
    if (object.gradient != nullptr) {
        for (const auto& stop : object.gradient->stops) {
            const CQB_Color& c = stop->color;
            if (!std::isfinite(stop->offset) || !(c.red >= 0 && c.red <= 1) ||
                !(c.green >= 0 && c.green <= 1) || !(c.blue >= 0 && c.blue <= 1)) {
                __builtin_trap();
            }
        }
    }
    for (const auto& child : object.children) {
        if (child != nullptr) {
            check_gradient(*child);
        }
    }
}

void read_as_version3(xmlNode* root) {
    CQB_VemoPlyxV3 plyx;
    plyx.layout3 = false;
    CQB_VemoObjectGroup layer_parent;
    CQB_VemoPlyxLayerRecord layer;
    plyx.ReadLayerObjects(layer_parent, root, layer);
    check_finite(layer_parent);
    check_gradient(layer_parent);
    CQB_VemoObjectGroup group;
    CQB_VemoObjectShape shape;
    CQB_VemoObject plain;
    CQB_VemoObjectGroupPath compound;
    for (CQB_VemoObject* object : {static_cast<CQB_VemoObject*>(&group),
                                   static_cast<CQB_VemoObject*>(&shape), &plain,
                                   static_cast<CQB_VemoObject*>(&compound)}) {
        plyx.ReadObject(*object, root);
        check_finite(*object);
        check_gradient(*object);
    }
    // Texts, glyphs and pictures through this version's own readers.
    std::unique_ptr<CQB_VemoObject> text = CQB_VemoPlyxV5::NewTextObject("group_text");
    CQB_VemoObjectGlyph glyph;
    CQB_VemoObjectImage image;
    for (CQB_VemoObject* object : {text.get(), static_cast<CQB_VemoObject*>(&glyph),
                                   static_cast<CQB_VemoObject*>(&image)}) {
        plyx.ReadObject(*object, root);
        check_finite(*object);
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
    read_as_version3(root);
    return 0;
}
