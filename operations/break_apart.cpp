// Break apart: per-sub-path shapes, per-glyph parts of texts, and the layers that hold them.
#include "operations/break_apart.h"

#include <string>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/text/text_object.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"

namespace {

using tarnix::operations::kSelectNormal;

constexpr std::uint32_t kLayerAttributes = kAttrNames | kAttrState;                       // 0x110
constexpr std::uint32_t kPartAttributes = kAttrNames | kAttrState | kAttrFill | kAttrStroke;  // 0x113

void append_to_name(CQB_VemoObject* object, const std::wstring& suffix) {
    object->name.Append(suffix.c_str());
}

void append_number(CQB_VemoObject* object, int number) {
    append_to_name(object, L" (" + std::to_wstring(number) + L")");
}

int sub_path_count(CQB_VemoObject* object) {
    const CQB_VemoPathList* list = object->GetEffectivePathList(kSelectNormal);
    return list != nullptr ? static_cast<int>(list->subPaths.size()) : 0;
}

// The text of a text-on-path pair, the first child tested first; null for anything else.
CQB_VemoObject* text_of_pair(CQB_VemoObject* object) {
    if (!IsTextOnPathPair(object)) {
        return nullptr;
    }
    for (const auto& child : object->children) {
        if (IsPathText(child.get())) {
            return child.get();
        }
    }
    return nullptr;
}

std::vector<CQB_VemoObject*> child_snapshot(const CQB_VemoObject& object) {
    std::vector<CQB_VemoObject*> out;
    out.reserve(object.children.size());
    for (const auto& child : object.children) {
        out.push_back(child.get());
    }
    return out;
}

// The new container takes the object's place; the object is deleted once it has left the tree.
// Without a parent nothing is placed and the container is dropped.
void replace_in_parent(CQB_VemoObject* object, std::unique_ptr<CQB_VemoObject> container) {
    CQB_VemoObject* parent = object->parent;
    if (parent == nullptr) {
        return;
    }
    CQB_VemoObject* placed = container.get();
    if (parent->ReplaceChild(object, placed)) {
        container.release();
        delete object;
    }
}

}  // namespace

CQB_VemoObjectUtilsBreakApart::~CQB_VemoObjectUtilsBreakApart() {
    DestroyPartLists();
}

void CQB_VemoObjectUtilsBreakApart::DestroyPartLists() {
    ClearPartLists(&partLists);
}

void CQB_VemoObjectUtilsBreakApart::ClearPartLists(PartList* list) {
    if (list == nullptr) {
        return;
    }
    for (auto& nested : list->nested) {
        ClearPartLists(nested.get());
    }
    list->nested.clear();
    list->parts.clear();
}

int CQB_VemoObjectUtilsBreakApart::split_outline(CQB_VemoObject* object, CQB_VemoObject* target) {
    CQB_VemoPathList* list = object->GetEffectivePathList(kSelectNormal);
    if (list == nullptr) {
        return 0;
    }
    int options = CQB_VemoSubPath::kCloneResetBase;
    if (tarnix::operations::closes_for_style(*object)) {
        options |= CQB_VemoSubPath::kCloneSkipInner;
        // Holes are known only once the list has been classified.
        if (list->nestingStale) {
            list->ClassifyNesting();
        }
    }
    int made = 0;
    const int count = static_cast<int>(list->subPaths.size());
    for (int i = 0; i < count; ++i) {
        auto shape = tarnix::operations::new_shape();
        if (!shape->path_list.AddCloneOf(list, static_cast<size_t>(i), options)) {
            continue;
        }
        shape->MergeZList(*object);
        shape->MergeZ2List(*object);
        object->CopyAttributesTo(shape.get(), kPartAttributes);
        append_number(shape.get(), i + 1);
        if (target->AdoptChild(std::move(shape))) {
            ++made;
        }
    }
    return made;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsBreakApart::BreakIntoLayer() {
    partCounter = 0;
    if (sources.size() != 1) {
        return nullptr;
    }
    CQB_VemoObject* source = sources.front();
    auto layer = tarnix::operations::new_layer();
    if (source != nullptr) {
        source->CopyAttributesTo(layer.get(), kLayerAttributes);
    }
    BreakIntoLayerStep(source, layer.get());
    DeleteDiscarded();
    static_cast<CQB_VemoObjectGroupFolder*>(layer.get())->RemoveEmptySublayers();
    if (layer->children.size() == 1) {
        return layer->TakeChild(layer->children.front().get());
    }
    return layer;
}

void CQB_VemoObjectUtilsBreakApart::BreakIntoLayerStep(CQB_VemoObject* object,
                                                       CQB_VemoObject* layer) {
    if (object == nullptr || layer == nullptr) {
        return;
    }
    if (!object->CanBreakApart()) {
        if (object->parent != nullptr) {
            std::unique_ptr<CQB_VemoObject> moved = object->parent->TakeChild(object);
            layer->AdoptChild(std::move(moved));
        } else {
            layer->AppendChild(object);
        }
        return;
    }
    if (CQB_VemoObject* text = text_of_pair(object)) {
        BreakIntoLayerStep(text, layer);
        discarded.push_back(object);
        return;
    }
    if (!object->children.empty()) {
        for (CQB_VemoObject* child : child_snapshot(*object)) {
            BreakIntoLayerStep(child, layer);
        }
        discarded.push_back(object);
        return;
    }
    split_outline(object, layer);
    discarded.push_back(object);
}

bool CQB_VemoObjectUtilsBreakApart::BreakAll() {
    partCounter = 1;
    const ObjectList snapshot = sources;
    for (CQB_VemoObject* source : snapshot) {
        BreakObject(source, nullptr);
    }
    DeleteDiscarded();
    return true;
}

void CQB_VemoObjectUtilsBreakApart::BreakObject(CQB_VemoObject* object,
                                                CQB_VemoObject* parentLayer) {
    if (object == nullptr) {
        return;
    }
    if (tarnix::operations::is_text_kind(*object)) {
        BreakText(object, parentLayer);
        return;
    }
    if (CQB_VemoObject* text = text_of_pair(object)) {
        auto layer = tarnix::operations::new_layer();
        object->CopyAttributesTo(layer.get(), kLayerAttributes);
        CQB_VemoObject* other =
            object->children[0].get() == text ? object->children[1].get() : object->children[0].get();
        BreakObject(text, layer.get());
        BreakObject(other, layer.get());
        replace_in_parent(object, std::move(layer));
        return;
    }
    for (CQB_VemoObject* child : child_snapshot(*object)) {
        BreakObject(child, parentLayer);
    }
    if (!object->CanBreakApart()) {
        return;
    }
    const int count = sub_path_count(object);
    if (count > 1 || (parentLayer != nullptr && count > 0)) {
        auto layer = tarnix::operations::new_layer();
        split_outline(object, layer.get());
        object->CopyAttributesTo(layer.get(), kLayerAttributes);
        append_to_name(layer.get(), L" <break>");
        if (parentLayer != nullptr) {
            parentLayer->AdoptChild(std::move(layer));
        } else {
            replace_in_parent(object, std::move(layer));
        }
    }
}

void CQB_VemoObjectUtilsBreakApart::BreakText(CQB_VemoObject* text, CQB_VemoObject* parentLayer) {
    if (text == nullptr || !text->CanBreakApart()) {
        return;
    }
    auto layer = tarnix::operations::new_layer();
    text->CopyAttributesTo(layer.get(), kLayerAttributes);
    append_to_name(layer.get(), L" <break>");
    for (CQB_VemoObject* glyph : child_snapshot(*text)) {
        const CQB_VemoPathList* list = glyph->GetEffectivePathList(kSelectNormal);
        const int count = list != nullptr ? static_cast<int>(list->subPaths.size()) : 0;
        if (count == 0) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> glyph_layer;
        if (count > 1) {
            glyph_layer = tarnix::operations::new_layer();
        }
        CQB_VemoObject* target = glyph_layer ? glyph_layer.get() : layer.get();
        for (int i = 0; i < count; ++i) {
            auto shape = tarnix::operations::new_shape();
            shape->path_list.AddSubPath(list->subPaths[static_cast<size_t>(i)]->Clone(
                CQB_VemoSubPath::kCloneResetBase));
            shape->UpdateBoundsFromPaths();
            text->CopyAttributesTo(shape.get(), kPartAttributes);
            append_number(shape.get(), i + 1);
            target->AdoptChild(std::move(shape));
        }
        if (glyph_layer) {
            text->CopyAttributesTo(glyph_layer.get(), kLayerAttributes);
            append_to_name(glyph_layer.get(), L" <break>");
            layer->AdoptChild(std::move(glyph_layer));
        }
    }
    if (parentLayer != nullptr) {
        parentLayer->AdoptChild(std::move(layer));
    } else {
        replace_in_parent(text, std::move(layer));
    }
}
