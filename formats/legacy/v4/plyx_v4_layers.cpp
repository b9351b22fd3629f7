// Project files of version 4: object elements by name and kind, and the layers form.
#include <libxml/tree.h>

#include <cstring>

#include "document/derived/rhinestone.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace {

bool named(const char* name, const char* wanted) {
    return std::strcmp(name, wanted) == 0;
}

// The object a layer's object element makes; objects outside the layer table are plain ones.
std::unique_ptr<CQB_VemoObject> new_layer_object(const char* name) {
    if (named(name, "shape") || named(name, "shape_svg")) {
        return std::make_unique<CQB_VemoObjectShape>();
    }
    if (std::unique_ptr<CQB_VemoObject> text = CQB_VemoPlyxV5::NewTextObject(name)) {
        return text;
    }
    if (named(name, "shape_rhinestone")) {
        return std::make_unique<CQB_VemoObjectRhinestone>();
    }
    if (named(name, "image")) {
        return std::make_unique<CQB_VemoObjectImage>();
    }
    return std::make_unique<CQB_VemoObject>();
}

}  // namespace

bool CQB_VemoPlyxV4::ReadObjects(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLinkTable links(data);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::unique_ptr<CQB_VemoObject> object = CreateObjectForElement(child);
        if (object == nullptr) {
            continue;
        }
        links.ResolveObject(object.get());
        parent.AdoptChild(std::move(object));
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV4::CreateObjectForElement(_xmlNode* element) {
    return ReadObjectElement(xml_element_name(element), element);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV4::new_object_for(const char* name) {
    // Canvas groups came after this version: the name is an unknown one, read as a shape.
    if (named(name, "group_canvas")) {
        return std::make_unique<CQB_VemoObjectShape>();
    }
    return CQB_VemoPlyxV5::new_object_for(name);
}

void CQB_VemoPlyxV4::apply_layer(CQB_VemoObject& object, const CQB_VemoPlyxLayerRecord& layer) {
    object.name.Set(layer.name.c_str());
    object.SetLayerColor(layer.color);
    object.SetVisible(layer.visible);
    object.SetLocked(layer.locked);
}

void CQB_VemoPlyxV4::ReadLayerRecord(CQB_VemoPlyxLayerRecord& layer, _xmlNode* element) {
    read_name_text(element, "name", layer.name);
    read_packed_color(element, "color", layer.color);
    read_bool(element, "selected", layer.selected);
    read_bool(element, "visible", layer.visible);
    read_bool(element, "locked", layer.locked);
    read_bool(element, "expanded", layer.expanded);
}

bool CQB_VemoPlyxV4::ReadLayers(CQB_VemoPage& page, _xmlNode* element) {
    read_int(element, "current", current_layer);
    return page.GetRoot() == nullptr || ReadLayerList(*page.GetRoot(), element);
}

bool CQB_VemoPlyxV4::ReadLayerList(CQB_VemoObject& parent, _xmlNode* element) {
    // Folders nest: a tree not bounded by the file check must not exhaust the stack.
    if (object_depth_ >= kMaxElementDepth) {
        data.status_code = 1;
        return false;
    }
    ++object_depth_;
    bool ok = true;
    for (_xmlNode* child = xml_first_element(element); ok && child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "layer")) {
            ok = ReadLayer(parent, child);
        } else if (xml_is_element(child, "layer_folder")) {
            ok = ReadLayerFolder(parent, child);
        }
    }
    --object_depth_;
    return ok;
}

bool CQB_VemoPlyxV4::ReadLayer(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLayerRecord layer;
    ReadLayerRecord(layer, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "objects") && !ReadLayerObjects(parent, child, layer)) {
            return false;
        }
    }
    return true;
}

bool CQB_VemoPlyxV4::ReadLayerFolder(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLayerRecord layer;
    ReadLayerRecord(layer, element);
    std::unique_ptr<CQB_VemoObject> folder;
    for (_xmlNode* child = xml_first_element(element); child != nullptr && folder == nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "objects")) {
            folder = ReadFolderContent(child);
        }
    }
    if (folder == nullptr) {
        folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    }
    apply_layer(*folder, layer);
    folder->expanded = layer.expanded ? 1 : 0;
    bool ok = true;
    for (_xmlNode* child = xml_first_element(element); ok && child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "layers")) {
            ok = ReadLayerList(*folder, child);
        }
    }
    parent.AdoptChild(std::move(folder));
    return ok;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV4::ReadFolderContent(_xmlNode* element) {
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "group") || xml_is_element(child, "group_path")) {
            if (!ReadObjectByKind(*folder, child)) {
                data.ForgetDroppedTree(folder.get());
                folder = std::make_unique<CQB_VemoObjectGroupFolder>();
            }
            break;
        }
    }
    return folder;
}

bool CQB_VemoPlyxV4::ReadLayerObjects(CQB_VemoObject& parent, _xmlNode* element,
                                      const CQB_VemoPlyxLayerRecord& layer) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (named(name, "group_path")) {
            // A group path is made as in an "objects" list; one that cannot be read is left
            // out and the list goes on.
            if (std::unique_ptr<CQB_VemoObject> object = CreateObjectForElement(child)) {
                apply_layer(*object, layer);
                parent.AdoptChild(std::move(object));
            }
            continue;
        }
        std::unique_ptr<CQB_VemoObject> object = new_layer_object(name);
        if (!ReadObjectByKind(*object, child)) {
            data.ForgetDroppedTree(object.get());
            data.status_code = 1;
            return false;
        }
        apply_layer(*object, layer);
        parent.AdoptChild(std::move(object));
    }
    return true;
}
