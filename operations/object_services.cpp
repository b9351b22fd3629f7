// The object-model services of the operations, built on the object base.
#include "operations/object_services.h"

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"

namespace tarnix::operations {

std::unique_ptr<CQB_VemoObject> new_shape() {
    return std::make_unique<CQB_VemoObjectShape>();
}

std::unique_ptr<CQB_VemoObject> new_group() {
    return std::make_unique<CQB_VemoObjectGroup>();
}

std::unique_ptr<CQB_VemoObject> new_layer() {
    return std::make_unique<CQB_VemoObjectGroupFolder>();
}

bool is_text_kind(const CQB_VemoObject& object) {
    return object.kind == kKindText;
}

bool closes_for_style(const CQB_VemoObject& object) {
    return IsBlackoutStyle(object.style);
}

int append_path_copies(const CQB_VemoPathList* from, CQB_VemoObject* to, bool close) {
    if (from == nullptr || to == nullptr) {
        return 0;
    }
    int copied = 0;
    for (const auto& sub_path : from->subPaths) {
        std::unique_ptr<CQB_VemoSubPath> copy = sub_path->Clone(CQB_VemoSubPath::kCloneResetBase);
        if (!copy) {
            continue;
        }
        if (close) {
            copy->Close();
        }
        to->path_list.AddSubPath(std::move(copy));
        ++copied;
    }
    to->path_list.RefreshBoundsAndNotify();
    return copied;
}

std::unique_ptr<CQB_VemoObject> convert_to_shape(CQB_VemoObject& object, std::uint32_t selector,
                                                 bool leave_out_images) {
    if (!object.children.empty() || CQB_VemoObject::IsContainerKind(object.kind)) {
        auto group = new_group();
        object.CopyAttributesTo(group.get(), kAttrNames | kAttrState);
        for (const auto& child : object.children) {
            if (leave_out_images && child->kind == kKindImage) {
                continue;
            }
            group->AdoptChild(convert_to_shape(*child, selector, leave_out_images));
        }
        return group;
    }
    auto shape = new_shape();
    append_path_copies(object.GetEffectivePathList(selector), shape.get(), false);
    object.CopyAttributesTo(shape.get(), kAttrNames | kAttrState | kAttrFill | kAttrStroke);
    return shape;
}

void bake_transforms(CQB_VemoObject* object) {
    if (object != nullptr) {
        object->ApplyIdentity(2);
    }
}

CQB_VemoObject* root_child(CQB_VemoObject* object) {
    return object == nullptr ? nullptr : CQB_VemoObject::GetRootChild(object);
}

tarnix::geometry::Box path_bounds(const CQB_VemoObject& object) {
    return object.GetNodeBounds();
}

int count_sub_paths(CQB_VemoObject& object) {
    return object.CountSubPathsDeep(true);
}

void copy_fill_and_stroke(const CQB_VemoObject& from, CQB_VemoObject* to) {
    from.CopyAttributesTo(to, kAttrFill | kAttrStroke);
}

void copy_tool_data(const CQB_VemoObject& from, CQB_VemoObject* to) {
    from.StoreToolAndPreset(to);
}

void copy_cut_parameters(const CQB_VemoObject& from, CQB_VemoObject* to) {
    std::uint32_t type = kCut;
    from.GetCutDrawType(&type);
    to->SetCutDrawType(type);
    to->SetWeld(from.weld != 0);
}

bool delete_from_parent(CQB_VemoObject* object) {
    if (object == nullptr || object->parent == nullptr) {
        return false;
    }
    return object->parent->RemoveChild(object, true, nullptr);
}

ObjectList children_of(const CQB_VemoObject& object) {
    ObjectList list;
    list.reserve(object.children.size());
    for (const auto& child : object.children) {
        list.push_back(child.get());
    }
    return list;
}

bool has_geometry(const std::unique_ptr<CQB_VemoObject>& piece) {
    return piece && !piece->path_list.subPaths.empty();
}

}  // namespace tarnix::operations
