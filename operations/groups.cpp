// Group, ungroup, clip paths and clip masks, and the letter break of the ungroup command.
#include "operations/groups.h"

#include <algorithm>

#include "document/objects/child_batch.h"
#include "document/objects/object.h"
#include "document/objects/object_order.h"
#include "document/text/text_object.h"
#include "geometry/kit/matrix.h"
#include "operations/convert_to_path.h"
#include "operations/detail/text_units.h"
#include "operations/object_services.h"

namespace {

using namespace tarnix::operations;

// Takes the object from its parent (its ancestors' transforms folded in); the caller owns it.
CQB_VemoObject* detach(CQB_VemoObject* object) {
    return object->RemoveFromParent() ? object : nullptr;
}

void ungroup_container(CQB_VemoObject* container) {
    CQB_VemoObject* parent = container->parent;
    if (parent == nullptr) {
        return;
    }
    // The children move to the parent: the boxes are settled once, not once a child.
    tarnix::document::BoundsBatch once;
    const std::vector<CQB_VemoObject*> children = container->ChildPointers();
    // Leaving, each child takes the container's transform and every ancestor's; under the
    // parent it shows through the ancestors' again, so that part comes back out. (A singular
    // chain cannot be taken out and is left as it was.)
    CQB_Matrix3x3 ancestors = container->ComputeParentTransform();
    const bool unfold = InvertAffineMatrix(&ancestors);
    container->RemoveAllChildren(false);
    for (CQB_VemoObject* child : children) {
        if (unfold) {
            child->TransformPaths(ancestors, kTransformKeep);
        }
        if (!parent->AppendChild(child)) {
            delete child;
        }
    }
    delete_from_parent(container);
}

void ungroup_text(CQB_VemoObjectGroupText* text) {
    if (text->parent == nullptr) {
        return;
    }
    if (text->layoutKind == CQB_VemoObjectGroupText::kOnPath ||
        text->layoutKind == CQB_VemoObjectGroupText::kArch) {
        ConvertToPathWithTextFolders(text);
        return;
    }
    if (BreakTextIntoLetters(text)) {
        delete_from_parent(text);
    }
}

CQB_VemoObject* make_clip(const std::vector<CQB_VemoObject*>& objects, unsigned clip_kind,
                          const wchar_t* name) {
    std::vector<CQB_VemoObject*> sorted;
    AppendObjectPointers(sorted, objects);
    if (sorted.size() == 1) {
        CQB_VemoObject* group = sorted.front();
        if (group->kind != kKindGroup || group->children.size() < 2) {
            return nullptr;
        }
        group->SetClipMode(clip_kind);
        group->name.Set(name);
        return group;
    }
    if (sorted.empty()) {
        return nullptr;
    }
    SortObjectsByOrder(sorted);
    CQB_VemoObject* parent = sorted.front()->parent;
    if (parent == nullptr) {
        return nullptr;
    }
    for (CQB_VemoObject* object : sorted) {
        // Every object must be the tree's, and none may hold the place the group goes to.
        if (object->parent == nullptr || object == parent || object->IsAncestorOf(parent)) {
            return nullptr;
        }
    }
    const int index = parent->IndexOfChild(sorted.front());
    tarnix::document::BoundsBatch once;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        detach(*it);
    }
    std::unique_ptr<CQB_VemoObject> group = new_group();
    group->SetClipMode(clip_kind);
    group->name.Set(name);
    for (CQB_VemoObject* object : sorted) {
        group->AppendChild(object);
    }
    CQB_VemoObject* made = group.get();
    parent->AdoptChild(std::move(group), index);
    return made;
}

}  // namespace

void AppendObjectPointers(std::vector<CQB_VemoObject*>& target,
                          const std::vector<CQB_VemoObject*>& source) {
    for (CQB_VemoObject* object : source) {
        if (object != nullptr) {
            target.push_back(object);
        }
    }
}

std::unique_ptr<CQB_VemoObject> GroupObjects(const std::vector<CQB_VemoObject*>& objects) {
    tarnix::document::BoundsBatch once;
    std::unique_ptr<CQB_VemoObject> group = new_group();
    std::vector<CQB_VemoObject*> members;
    AppendObjectPointers(members, objects);
    const CQB_Color colour = members.empty() ? group->layer_color : members.back()->layer_color;
    std::vector<CQB_VemoObject*> detached;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (CQB_VemoObject* object = detach(*it)) {
            detached.push_back(object);
        }
    }
    // Detached from the last to the first, so the group's children are the list reversed.
    for (CQB_VemoObject* object : detached) {
        group->AppendChild(object);
    }
    group->name.Set(L"<group>");
    group->SetLayerColor(colour);
    return group;
}

bool UngroupObjects(const std::vector<CQB_VemoObject*>& objects) {
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr || !object->IsContainer()) {
            continue;
        }
        if (CQB_VemoObjectGroupText* text = AsText(object)) {
            ungroup_text(text);
        } else {
            ungroup_container(object);
        }
    }
    return true;
}

bool ReleaseClip(const std::vector<CQB_VemoObject*>& objects) {
    int released = 0;
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::uint32_t kind = kClipNone;
        object->GetClipMode(&kind);
        const wchar_t* default_name = nullptr;
        if (kind == kClipPath) {
            default_name = L"<ClipPath>";
        } else if (kind == kClipMask) {
            default_name = L"<ClipMask>";
        } else {
            continue;
        }
        object->SetClipMode(kClipNone);
        if (object->name.Equals(default_name, true)) {
            object->name.Set(L"<Group>");
        }
        ++released;
    }
    return released != 0;
}

CQB_VemoObject* MakeClipPath(const std::vector<CQB_VemoObject*>& objects) {
    return make_clip(objects, kClipPath, L"<ClipPath>");
}

CQB_VemoObject* MakeClipMask(const std::vector<CQB_VemoObject*>& objects) {
    return make_clip(objects, kClipMask, L"<ClipMask>");
}

bool BreakTextIntoLetters(CQB_VemoObject* text) {
    CQB_VemoObjectGroupText* source = AsText(text);
    // Arched texts and texts on a path place their letters by layout, not by a running advance.
    if (source == nullptr || (source->layoutKind != CQB_VemoObjectGroupText::kPlain &&
                              source->layoutKind != CQB_VemoObjectGroupText::kVertical)) {
        return false;
    }
    return tarnix::operations::detail::break_straight(
        source, tarnix::operations::detail::text_units(*source, 0, true), false);
}

bool ConvertToPathWithTextFolders(CQB_VemoObject* object) {
    CQB_VemoObjectUtilsPath convert;
    convert.ConvertObject(object, CQB_VemoObjectUtilsPath::kTextsAsFolders);
    return true;
}
