// Convert to path: children first, then each object replaced by its plain counterpart.
#include "operations/convert_to_path.h"

#include "document/objects/object.h"
#include "operations/object_services.h"

namespace {

constexpr std::uint32_t kNamesAndState = kAttrNames | kAttrState;

// The object that stands for a dashed outline: its built dash pieces.
CQB_VemoObject* outline_source(CQB_VemoObject* object) {
    if (object->dash_style != nullptr && object->dash_object) {
        return object->dash_object.get();
    }
    return object;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> MakePlainOutlineShape(CQB_VemoObject* object) {
    auto shape = tarnix::operations::new_shape();
    CQB_VemoObject* source = outline_source(object);
    tarnix::operations::append_path_copies(
        source->GetEffectivePathList(tarnix::operations::kSelectNormal), shape.get(),
        tarnix::operations::closes_for_style(*object));
    return shape;
}

bool CQB_VemoObjectUtilsPath::ConvertSources() {
    converted.clear();
    // The plain shapes are made where the objects show; a container that still held a matrix
    // would apply it to them again.
    for (CQB_VemoObject* source : sources) {
        tarnix::operations::bake_transforms(tarnix::operations::root_child(source));
    }
    const ObjectList to_convert = sources;
    for (CQB_VemoObject* source : to_convert) {
        ConvertObject(source, 0);
    }
    return true;
}

bool CQB_VemoObjectUtilsPath::replace_in_parent(CQB_VemoObject* object,
                                                std::unique_ptr<CQB_VemoObject> replacement) {
    CQB_VemoObject* parent = object->parent;
    if (parent == nullptr || !replacement) {
        return false;
    }
    CQB_VemoObject* made = replacement.get();
    if (!parent->ReplaceChild(object, made)) {
        return false;
    }
    replacement.release();
    converted.push_back(made);
    std::unique_ptr<CQB_VemoObject> gone(object);
    return true;
}

bool CQB_VemoObjectUtilsPath::ConvertObject(CQB_VemoObject* object, std::uint32_t flags) {
    if (object == nullptr) {
        return false;
    }
    if (object->rhinestone_object) {
        return ConvertRhinestoneObject(object);
    }
    if (object->kind == kKindTextOnPath) {
        CQB_VemoObject* text = nullptr;
        for (const auto& child : object->children) {
            if (child->kind == kKindText) {
                text = child.get();
                break;
            }
        }
        return text != nullptr && replace_in_parent(object, ConvertText(text, flags));
    }
    for (CQB_VemoObject* child : object->ChildPointers()) {
        ConvertObject(child, flags);
    }
    std::unique_ptr<CQB_VemoObject> replacement;
    switch (object->kind) {
        case kKindGroup:
            replacement = ConvertContainer(object, kKindGroup);
            break;
        case kKindLayer:
            replacement = ConvertContainer(object, kKindLayer);
            break;
        case kKindShape:
            replacement = ConvertShape(object);
            break;
        case kKindText:
            replacement = ConvertText(object, flags);
            break;
        case kKindImage:
            return true;
        default:
            return false;
    }
    if (object->parent != nullptr) {
        return replace_in_parent(object, std::move(replacement));
    }
    if (replacement && CQB_VemoObject::IsContainerKind(object->kind) &&
        CQB_VemoObject::IsContainerKind(replacement->kind)) {
        // A parentless container keeps its identity and takes the converted children, in order.
        while (!replacement->children.empty()) {
            object->AdoptChild(replacement->TakeChild(replacement->GetChild(0)));
        }
        return true;
    }
    return false;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsPath::ConvertShape(CQB_VemoObject* shape) {
    std::unique_ptr<CQB_VemoObject> plain = MakePlainOutlineShape(shape);
    shape->CopyAttributesTo(plain.get(), kAttrPlainShape);
    if (shape->dash_style != nullptr) {
        plain->SetDash(nullptr);
    }
    return plain;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsPath::ConvertText(CQB_VemoObject* text,
                                                                     std::uint32_t flags) {
    if (text == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> container = (flags & kTextsAsFolders)
                                                    ? tarnix::operations::new_layer()
                                                    : tarnix::operations::new_group();
    text->CopyAttributesTo(container.get(), kNamesAndState);
    for (const auto& glyph : text->children) {
        std::unique_ptr<CQB_VemoObject> shape = MakePlainOutlineShape(glyph.get());
        text->CopyAttributesTo(shape.get(), kAttrFill | kAttrStroke);
        if (glyph->dash_style != nullptr) {
            CQB_Color stroke;
            glyph->GetStrokeColor(&stroke);
            shape->SetStrokeColor(stroke);
            shape->SetDash(nullptr);
        }
        container->AdoptChild(std::move(shape));
    }
    return container;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsPath::ConvertContainer(CQB_VemoObject* container,
                                                                          std::uint32_t kind) {
    std::unique_ptr<CQB_VemoObject> made =
        kind == kKindLayer ? tarnix::operations::new_layer() : tarnix::operations::new_group();
    container->CopyAttributesTo(made.get(), kNamesAndState);
    while (!container->children.empty()) {
        made->AdoptChild(container->TakeChild(container->GetChild(0)));
    }
    return made;
}

bool CQB_VemoObjectUtilsPath::ConvertRhinestoneObject(CQB_VemoObject* object) {
    auto named = tarnix::operations::new_layer();
    named->name.Assign(object->name);
    CQB_Color fill;
    object->GetFillColor(&fill);
    auto stones = tarnix::operations::new_layer();
    for (const auto& sub_path : object->rhinestone_object->path_list.subPaths) {
        auto stone = tarnix::operations::new_shape();
        stone->path_list.AddSubPath(sub_path->Clone(CQB_VemoSubPath::kCloneResetBase));
        stone->path_list.RefreshBoundsAndNotify();
        stones->AdoptChild(std::move(stone));
    }
    // The folder's setters reach every stone.
    stones->SetFillColor(fill);
    if (fill.red == 1.0 && fill.green == 1.0 && fill.blue == 1.0) {
        stones->SetStrokeColor(CQB_Color::Black());
    } else {
        stones->SetStrokeType(kStrokeNone);
    }
    named->AdoptChild(std::move(stones));
    replace_in_parent(object, std::move(named));
    return true;
}
