// Shape copies: shapes and glyphs as plain shapes, texts as groups of them, structure optional.
#include "operations/shape_copy.h"

#include "document/objects/object.h"
#include "operations/object_services.h"

CQB_VemoObjectUtilsShapeCopy::CQB_VemoObjectUtilsShapeCopy() = default;
CQB_VemoObjectUtilsShapeCopy::~CQB_VemoObjectUtilsShapeCopy() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsShapeCopy::Run(
    const CQB_VemoShapeCopySettings& settings) {
    tolerance = settings.tolerance;
    scale = settings.scale;
    close = settings.close;
    flatten = settings.flatten;
    folders = settings.folders;
    keepGroup = settings.keepGroup;
    std::unique_ptr<CQB_VemoObject> result = tarnix::operations::new_group();
    for (CQB_VemoObject* leaf : leafObjects) {
        CopyObject(leaf, result.get());
    }
    if (result->children.empty()) {
        return nullptr;
    }
    if (result->children.size() == 1 && !keepGroup) {
        return result->TakeChild(result->GetChild(0));
    }
    return result;
}

bool CQB_VemoObjectUtilsShapeCopy::CopyObject(CQB_VemoObject* object, CQB_VemoObject* target) {
    if (object == nullptr || target == nullptr) {
        return false;
    }
    if (object->kind == kKindTextOnPath && object->children.size() == 2) {
        CQB_VemoObject* text = nullptr;
        for (const auto& child : object->children) {
            if (child->kind == kKindText) {
                text = child.get();
            }
        }
        CQB_VemoObject* parent = object->parent;
        std::unique_ptr<CQB_VemoObject> copy = CopyText(text);
        if (text == nullptr || parent == nullptr || !copy ||
            !parent->ReplaceChild(object, copy.get())) {
            return false;
        }
        replaced.push_back(copy.release());
        std::unique_ptr<CQB_VemoObject> gone(object);
        return true;
    }
    if (!object->children.empty()) {
        if (folders) {
            auto folder = tarnix::operations::new_layer();
            CQB_VemoObject* made = folder.get();
            target->AdoptChild(std::move(folder));
            target = made;
        }
        const std::vector<CQB_VemoObject*> children = object->ChildPointers();
        for (CQB_VemoObject* child : children) {
            CopyObject(child, target);
        }
        return true;
    }
    std::unique_ptr<CQB_VemoObject> copy;
    switch (object->kind) {
        case kKindShape:
        case kKindGlyph:
            copy = CopyShape(object);
            break;
        case kKindText:
            copy = CopyText(object);
            break;
        case kKindImage:
            return true;
        default:
            return false;
    }
    if (!copy) {
        return false;
    }
    target->AdoptChild(std::move(copy));
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsShapeCopy::CopyShape(CQB_VemoObject* shape) {
    if (shape == nullptr || shape->path_list.subPaths.empty()) {
        return nullptr;
    }
    auto copy = tarnix::operations::new_shape();
    tarnix::operations::append_path_copies(
        shape->GetEffectivePathList(tarnix::operations::kSelectNormal), copy.get(),
        tarnix::operations::closes_for_style(*shape));
    shape->CopyAttributesTo(copy.get(), kAttrNames | kAttrState | kAttrFill | kAttrStroke);
    if (flatten) {
        copy->path_list.FlattenAll(tolerance, scale, close != 0);
    }
    return copy;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsShapeCopy::CopyText(CQB_VemoObject* text) {
    if (text == nullptr) {
        return nullptr;
    }
    auto group = tarnix::operations::new_group();
    text->CopyAttributesTo(group.get(), kAttrNames | kAttrState);
    for (const auto& glyph : text->children) {
        auto shape = tarnix::operations::new_shape();
        tarnix::operations::append_path_copies(
            glyph->GetEffectivePathList(tarnix::operations::kSelectNormal), shape.get(),
            tarnix::operations::closes_for_style(*glyph));
        text->CopyAttributesTo(shape.get(), kAttrFill | kAttrStroke);
        group->AdoptChild(std::move(shape));
    }
    return group;
}
