// Project files of version 2: layers, layer folders, groups and the group table, and the
// object dispatch by kind.
#include <libxml/tree.h>

#include <cstring>

#include "document/derived/rhinestone.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace {

bool named2(const char* name, const char* wanted) {
    return std::strcmp(name, wanted) == 0;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV2::NewLayerObject(const char* name) {
    if (named2(name, "shape_svg") || named2(name, "shape")) {
        return std::make_unique<CQB_VemoObjectShape>();
    }
    if (named2(name, "group_text") || named2(name, "group_text_vert") ||
        named2(name, "group_text_path")) {
        return CQB_VemoPlyxV5::NewTextObject(name);
    }
    if (named2(name, "shape_rhinestone")) {
        return std::make_unique<CQB_VemoObjectRhinestone>();
    }
    if (named2(name, "image")) {
        return std::make_unique<CQB_VemoObjectImage>();
    }
    if (named2(name, "group")) {
        return std::make_unique<CQB_VemoObjectGroup>();
    }
    return std::make_unique<CQB_VemoObject>();
}

namespace {

bool holds_members_in_full2(_xmlNode* element) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "transform") && !xml_is_element(child, "obj") &&
            !xml_is_element(child, "obj_group")) {
            return true;
        }
    }
    return false;
}

void apply_layer2(CQB_VemoObject& object, const CQB_VemoPlyxLayerRecord& layer) {
    object.name.Set(layer.name.c_str());
    object.SetLayerColor(layer.color);
    object.SetVisible(layer.visible);
    object.SetLocked(layer.locked);
}

}  // namespace

void CQB_VemoPlyxV2::ReadLayerAttributes(CQB_VemoPlyxLayerRecord& layer, _xmlNode* element) {
    read_name_text(element, "name", layer.name);
    read_packed_color(element, "color", layer.color);
    std::string any;
    if (xml_attribute(element, "selected", any)) {
        layer.selected = false;
    }
    read_bool(element, "visible", layer.visible);
    read_bool(element, "locked", layer.locked);
    read_bool(element, "expanded", layer.expanded);
}

bool CQB_VemoPlyxV2::ReadLayers(CQB_VemoPage& page, _xmlNode* element) {
    // "current" has no effect.
    return page.GetRoot() == nullptr || ReadFolderLayers(*page.GetRoot(), element);
}

bool CQB_VemoPlyxV2::ReadFolderLayers(CQB_VemoObject& parent, _xmlNode* element) {
    // Folders nest: a tree not bounded by the parse check must not exhaust the stack.
    if (layer_depth_ >= kMaxElementDepth) {
        return true;
    }
    ++layer_depth_;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "layer")) {
            ReadLayer(parent, child);
        } else if (xml_is_element(child, "layer_folder")) {
            ReadLayerFolder(parent, child);
        }
    }
    --layer_depth_;
    return true;
}

bool CQB_VemoPlyxV2::ReadLayer(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLayerRecord layer;
    ReadLayerAttributes(layer, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "objects")) {
            ReadLayerObjects(parent, child, layer);
        }
    }
    return true;
}

bool CQB_VemoPlyxV2::ReadLayerObjects(CQB_VemoObject& parent, _xmlNode* element,
                                      const CQB_VemoPlyxLayerRecord& layer) {
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        std::unique_ptr<CQB_VemoObject> object;
        if (named2(name, "group_path")) {
            // Members by reference end the list; in full, as this version writes them, they
            // make the pair of a text and its guide.
            if (!holds_members_in_full2(child)) {
                return true;
            }
            object = ReadGroupPathInFull(child);
        } else {
            object = NewLayerObject(name);
            if (!ReadObjectByKind(*object, child)) {
                forget_tree(object.get());
                return false;
            }
        }
        apply_layer2(*object, layer);
        if (!give_to_awaiting_group(object)) {
            parent.AdoptChild(std::move(object));
        }
    }
    return true;
}

bool CQB_VemoPlyxV2::ReadLayerFolder(CQB_VemoObject& parent, _xmlNode* element) {
    CQB_VemoPlyxLayerRecord layer;
    ReadLayerAttributes(layer, element);
    MemberIds members;
    std::unique_ptr<CQB_VemoObject> folder;
    // The folder once it is placed, for a later "layers" child.
    CQB_VemoObject* placed = nullptr;
    auto drop_unplaced = [&] {
        if (folder != nullptr) {
            forget_tree(folder.get());
            folder.reset();
        }
    };
    auto apply_folder = [&](CQB_VemoObject& target) {
        target.SetLayerColor(layer.color);
        target.SetLocked(layer.locked);
        target.SetVisible(layer.visible);
        target.expanded = layer.expanded ? 1 : 0;
    };
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "objects")) {
            drop_unplaced();
            folder = ReadFolderObjects(members, child);
            placed = nullptr;
        } else if (xml_is_element(child, "layers")) {
            if (folder == nullptr && placed == nullptr) {
                // Nested layers before any "objects": an empty folder holds them.
                folder = std::make_unique<CQB_VemoObjectGroupFolder>();
            }
            CQB_VemoObject& target = folder != nullptr ? *folder : *placed;
            target.name.Set(layer.name.c_str());
            ReadFolderLayers(target, child);
            apply_folder(target);
            if (folder != nullptr) {
                placed = folder.get();
                if (!give_to_awaiting_group(folder)) {
                    parent.AdoptChild(std::move(folder));
                }
                folder.reset();
            }
        }
    }
    if (folder != nullptr) {
        // Objects without nested layers are still the folder's content: it is placed too.
        folder->name.Set(layer.name.c_str());
        apply_folder(*folder);
        if (!give_to_awaiting_group(folder)) {
            parent.AdoptChild(std::move(folder));
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV2::ReadFolderObjects(MemberIds& members,
                                                                  _xmlNode* element) {
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        std::unique_ptr<CQB_VemoObject> object;
        if (named2(name, "group")) {
            object = ReadFolderGroup(members, child);
        } else if (named2(name, "group_path")) {
            object = ReadFolderGroupPath(members, child);
        } else if (named2(name, "shape") || named2(name, "shape_svg")) {
            // A shape stays in the folder even when its element cannot be read.
            object = std::make_unique<CQB_VemoObjectShape>();
            ReadObjectByKind(*object, child);
        }
        if (object != nullptr) {
            folder->AdoptChild(std::move(object));
        }
    }
    return folder;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV2::ReadFolderGroup(MemberIds& members,
                                                                _xmlNode* element) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    std::int32_t id = 0;
    if (read_int(element, "id", id) && id > 0) {
        const auto file_id = static_cast<std::uint32_t>(id);
        // In a merge an id the document uses stays with its object.
        if (data.used_object_ids.count(file_id) == 0) {
            group->SetIdFromFile(file_id);
        }
        data.highest_object_id = std::max(data.highest_object_id, group->GetId());
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::int32_t member = 0;
        if (xml_is_element(child, "transform")) {
            ReadTransform(*group, child);
        } else if ((xml_is_element(child, "obj") || xml_is_element(child, "obj_group")) &&
                   read_int(child, "id", member)) {
            members.push_back(member);
            data.object_ids[member] = group.get();
        }
    }
    return group;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPlyxV2::ReadFolderGroupPath(MemberIds& members,
                                                                    _xmlNode* element) {
    // The compound path keeps no start length of its own: "start_length" is not taken.
    auto group_path = std::make_unique<CQB_VemoObjectGroupPath>();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::int32_t member = 0;
        if (xml_is_element(child, "transform")) {
            ReadTransform(*group_path, child);
        } else if ((xml_is_element(child, "obj") || xml_is_element(child, "obj_group")) &&
                   read_int(child, "id", member)) {
            members.push_back(member);
        }
    }
    return group_path;
}

bool CQB_VemoPlyxV2::ReadGroups(CQB_VemoPage& page, _xmlNode* element) {
    CQB_VemoObject* root = page.GetRoot();
    if (root == nullptr) {
        return true;
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "group")) {
            continue;
        }
        MemberIds members;
        std::unique_ptr<CQB_VemoObject> group = ReadFolderGroup(members, child);
        for (const std::int32_t id : members) {
            CQB_VemoObject* found =
                CQB_VemoObject::FindObjectById(root, static_cast<std::uint32_t>(id));
            if (found == nullptr || found->parent == nullptr) {
                continue;
            }
            if (std::unique_ptr<CQB_VemoObject> member = found->parent->TakeChild(found)) {
                group->AdoptChild(std::move(member));
            }
        }
        root->AdoptChild(std::move(group));
    }
    return true;
}

bool CQB_VemoPlyxV2::give_to_awaiting_group(std::unique_ptr<CQB_VemoObject>& object) {
    auto entry = data.object_ids.find(static_cast<std::int32_t>(object->GetId()));
    if (entry == data.object_ids.end()) {
        return false;
    }
    CQB_VemoObject* group = entry->second;
    data.object_ids.erase(entry);
    // A group cannot hold itself or its own container: the object stays with its parent.
    if (group == nullptr || group->IsWithin(object.get())) {
        return false;
    }
    return group->AdoptChild(std::move(object));
}

void CQB_VemoPlyxV2::forget_tree(CQB_VemoObject* top) {
    if (top == nullptr) {
        return;
    }
    for (auto entry = data.object_ids.begin(); entry != data.object_ids.end();) {
        if (entry->second != nullptr && entry->second->IsWithin(top)) {
            entry = data.object_ids.erase(entry);
        } else {
            ++entry;
        }
    }
    data.ForgetDroppedTree(top);
}
