// Sources, leaf objects, tree walks and result placing shared by the object operations.
#include "operations/object_utils_base.h"

#include <algorithm>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "operations/object_services.h"

namespace {

void remove_adjacent_repeats(CQB_VemoObjectUtilsBase::ObjectList* list) {
    list->erase(std::unique(list->begin(), list->end()), list->end());
}

CQB_VemoObjectUtilsBase::ObjectList child_pointers(const CQB_VemoObject& object) {
    CQB_VemoObjectUtilsBase::ObjectList copy;
    copy.reserve(object.children.size());
    for (const auto& child : object.children) {
        copy.push_back(child.get());
    }
    return copy;
}

bool has_sub_paths(CQB_VemoObject* object, std::uint32_t pathFlags) {
    const CQB_VemoPathList* list = object->GetEffectivePathList(pathFlags);
    return list != nullptr && !list->subPaths.empty();
}

void collect_childless(CQB_VemoObject* object, std::uint32_t flags,
                       CQB_VemoObjectUtilsBase::ObjectList* out) {
    if (object->children.empty()) {
        if ((flags & CQB_VemoObjectUtilsBase::kSkipLocked) && object->locked) {
            return;
        }
        if ((flags & CQB_VemoObjectUtilsBase::kSkipHidden) && !object->visible) {
            return;
        }
        out->push_back(object);
        return;
    }
    for (const auto& child : object->children) {
        collect_childless(child.get(), flags, out);
    }
}

}  // namespace

CQB_VemoObjectUtilsBase::CQB_VemoObjectUtilsBase() = default;

CQB_VemoObjectUtilsBase::~CQB_VemoObjectUtilsBase() = default;

void CQB_VemoObjectUtilsBase::Reset() {
    sources.clear();
    leafObjects.clear();
    changed = 1;
}

void CQB_VemoObjectUtilsBase::AddObjects(const ObjectList& objects, std::uint32_t flags) {
    for (CQB_VemoObject* object : objects) {
        AddObject(object, flags);
    }
}

void CQB_VemoObjectUtilsBase::AddPage(CQB_VemoPage* page, std::uint32_t flags) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    AddObjects(child_pointers(*page->GetRoot()), flags);
}

void CQB_VemoObjectUtilsBase::AddObject(CQB_VemoObject* object, std::uint32_t flags) {
    if (AddLeafObjects(object, flags) > 0) {
        changed = 1;
        sources.push_back(object);
    }
}

int CQB_VemoObjectUtilsBase::AddLeafObjects(CQB_VemoObject* object, std::uint32_t flags) {
    if (object == nullptr) {
        return 0;
    }
    if ((flags & kSkipLocked) && object->locked) {
        return 0;
    }
    if ((flags & kSkipHidden) && !object->visible) {
        return 0;
    }
    if (object->kind == kKindLayer) {
        int added = 0;
        for (CQB_VemoObject* child : child_pointers(*object)) {
            added += AddLeafObjects(child, flags);
        }
        return added;
    }
    leafObjects.push_back(object);
    return 1;
}

CQB_VemoObject* CQB_VemoObjectUtilsBase::GetFirstSource() {
    return sources.empty() ? nullptr : sources.front();
}

CQB_VemoObject* CQB_VemoObjectUtilsBase::FindSourceAncestor(CQB_VemoObject* object) {
    for (CQB_VemoObject* up = object; up != nullptr; up = up->parent) {
        if (std::find(sources.begin(), sources.end(), up) != sources.end()) {
            return up;
        }
    }
    return nullptr;
}

void CQB_VemoObjectUtilsBase::CollectPathObjectsOf(CQB_VemoObject* object, ObjectList* out,
                                                   std::uint32_t pathFlags) {
    if (object == nullptr) {
        return;
    }
    for (const auto& child : object->children) {
        CollectPathObjectsOf(child.get(), out, pathFlags);
    }
    if (has_sub_paths(object, pathFlags)) {
        out->push_back(object);
    }
}

void CQB_VemoObjectUtilsBase::CollectPathObjects(ObjectList* out, std::uint32_t pathFlags) {
    for (CQB_VemoObject* source : sources) {
        CollectPathObjectsOf(source, out, pathFlags);
    }
}

void CQB_VemoObjectUtilsBase::CollectLeafDescendants(ObjectList* out, std::uint32_t flags) {
    for (CQB_VemoObject* leaf : leafObjects) {
        collect_childless(leaf, flags, out);
    }
    remove_adjacent_repeats(out);
}

CQB_VemoObject* CQB_VemoObjectUtilsBase::containing_object(CQB_VemoObject* object) {
    CQB_VemoObject* parent = object->parent;
    if (parent == nullptr || parent->kind == kKindRoot) {
        return object;
    }
    if (parent->parent != nullptr && parent->parent->kind != kKindRoot) {
        return tarnix::operations::root_child(parent->parent);
    }
    return parent;
}

void CQB_VemoObjectUtilsBase::CollectContainers(const ObjectList& objects, ObjectList* out) {
    out->clear();
    for (CQB_VemoObject* object : objects) {
        if (object != nullptr) {
            out->push_back(containing_object(object));
        }
    }
    remove_adjacent_repeats(out);
}

void CQB_VemoObjectUtilsBase::BakeContainerTransforms(const ObjectList& objects) {
    ObjectList containers;
    CollectContainers(objects, &containers);
    for (CQB_VemoObject* container : containers) {
        tarnix::operations::bake_transforms(container);
    }
}

bool CQB_VemoObjectUtilsBase::ReplaceSources(std::unique_ptr<CQB_VemoObject> newObject,
                                             CQB_VemoObject** placed) {
    CQB_VemoObject* first = FindSourceAncestor(GetFirstSource());
    if (first == nullptr || first->parent == nullptr || !newObject) {
        return false;
    }
    CQB_VemoObject* parent = first->parent;
    CQB_VemoObject* object = newObject.get();
    if (!parent->AdoptChild(std::move(newObject), parent->IndexOfChild(first))) {
        return false;
    }
    if (placed != nullptr) {
        *placed = object;
    }
    // A source listed twice, or inside another source, goes with the first or outer entry.
    ObjectList doomed;
    for (CQB_VemoObject* source : sources) {
        if (source == nullptr || std::find(doomed.begin(), doomed.end(), source) != doomed.end()) {
            continue;
        }
        bool inside_another = false;
        for (CQB_VemoObject* up = source->parent; up != nullptr; up = up->parent) {
            if (std::find(sources.begin(), sources.end(), up) != sources.end()) {
                inside_another = true;
                break;
            }
        }
        if (!inside_another) {
            doomed.push_back(source);
        }
    }
    for (CQB_VemoObject* source : doomed) {
        tarnix::operations::delete_from_parent(source);
    }
    for (CQB_VemoObject*& source : sources) {
        source = nullptr;
    }
    return true;
}

bool CQB_VemoObjectUtilsBase::ReplaceObject(CQB_VemoObject* oldObject,
                                            std::unique_ptr<CQB_VemoObject> newObject) {
    if (oldObject == nullptr || oldObject->parent == nullptr || !newObject) {
        return false;
    }
    CQB_VemoObject* parent = oldObject->parent;
    if (!parent->AdoptChild(std::move(newObject), parent->IndexOfChild(oldObject))) {
        return false;
    }
    return tarnix::operations::delete_from_parent(oldObject);
}

void CQB_VemoObjectUtilsBase::replace_source(CQB_VemoObject* object,
                                             std::unique_ptr<CQB_VemoObject> replacement) {
    CQB_VemoObject* placed = replacement.get();
    if (!ReplaceObject(object, std::move(replacement))) {
        return;
    }
    // A replaced source is not left behind as a dangling entry.
    for (CQB_VemoObject*& source : sources) {
        if (source == object) {
            source = placed;
        }
    }
}

void CQB_VemoObjectUtilsBase::replace_group_with_layer(CQB_VemoObject* group) {
    std::unique_ptr<CQB_VemoObject> layer = tarnix::operations::new_layer();
    group->CopyAttributesTo(layer.get(), kAttrNames | kAttrState);
    while (!group->children.empty()) {
        layer->AdoptChild(group->TakeChild(group->children.front().get()));
    }
    replace_source(group, std::move(layer));
}

void CQB_VemoObjectUtilsBase::DeleteDiscarded() {
    for (CQB_VemoObject* object : discarded) {
        if (object == nullptr) {
            continue;
        }
        if (object->parent != nullptr) {
            tarnix::operations::delete_from_parent(object);
        } else {
            delete object;
        }
    }
    discarded.clear();
}

bool CQB_VemoObjectUtilsBase::RemoveEmptyObjects(CQB_VemoObject* object) {
    if (object == nullptr) {
        return false;
    }
    for (CQB_VemoObject* child : child_pointers(*object)) {
        if (RemoveEmptyObjects(child)) {
            // Detached children are no longer reachable from the document.
            std::unique_ptr<CQB_VemoObject> gone(child);
        }
    }
    if (object->parent != nullptr && tarnix::operations::path_bounds(*object).is_zero()) {
        return object->RemoveFromParent();
    }
    return false;
}

bool CQB_VemoObjectUtilsBase::RemoveEmptyTexts(CQB_VemoObject* object) {
    if (object == nullptr) {
        return false;
    }
    if (object->kind == kKindText) {
        if (object->CountSubPathsDeep(true) == 0 ||
            tarnix::operations::path_bounds(*object).is_zero()) {
            object->RemoveFromParent();
        }
        return true;
    }
    for (CQB_VemoObject* child : child_pointers(*object)) {
        if (RemoveEmptyTexts(child) && child->parent == nullptr) {
            std::unique_ptr<CQB_VemoObject> gone(child);
        }
    }
    return false;
}

bool GetObjectsBounds(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                      tarnix::geometry::Box* out) {
    if (objects.empty()) {
        return false;
    }
    tarnix::geometry::Box box = objects.front()->GetBounds();
    for (CQB_VemoObject* object : objects) {
        box.widen(object->GetBounds());
    }
    *out = box;
    return true;
}
