// The boolean operations: operands prepared, pieces built per path object, results placed.
#include "operations/boolean_operations.h"

#include "document/objects/object.h"
#include "operations/clipper_adapter.h"
#include "operations/merge.h"
#include "operations/object_services.h"
#include "operations/path_smoothing.h"

using tarnix::operations::OperationResult;

namespace tarnix::operations {

// A compound operand (several sub-paths or children) stands in the computation as one shape.
// Named outside this file's own namespace: the operation's cut record holds one.
struct BooleanOperand {
    CQB_VemoObject* object = nullptr;
    std::unique_ptr<CQB_VemoObject> merged;

    CQB_VemoObject* get() const { return merged ? merged.get() : object; }
};

}  // namespace tarnix::operations

namespace {

using Operand = tarnix::operations::BooleanOperand;

constexpr std::uint32_t kPieceAttributes = kAttrFill | kAttrStroke | kAttrState;
constexpr double kSmoothTolerance = 0.1;

bool is_compound(CQB_VemoObject* object) {
    return !object->children.empty() || tarnix::operations::count_sub_paths(*object) > 1;
}

std::unique_ptr<CQB_VemoObject> merge_operation(CQB_VemoObject* object) {
    CQB_VemoObjectUtilsMerge merge;
    merge.AddObject(object, 0);
    return merge.Merge(0).take();
}

Operand prepare(CQB_VemoObject* object) {
    Operand operand{object, nullptr};
    if (is_compound(object)) {
        operand.merged = MergeObjectToShape(object);
        if (!operand.merged) {
            operand.merged = merge_operation(object);
        }
    }
    return operand;
}

Operand prepare_by_merge(CQB_VemoObject* object) {
    Operand operand{object, nullptr};
    if (is_compound(object)) {
        operand.merged = merge_operation(object);
    }
    return operand;
}

// A piece counts only with at least two nodes.
bool usable(const std::unique_ptr<CQB_VemoObject>& piece) {
    return piece && CountPathListNodes(piece->path_list) >= 2;
}

// The path objects of an operand: those under its children in order, then the operand itself.
CQB_VemoObjectUtilsBase::ObjectList path_objects_of(CQB_VemoObject* object) {
    CQB_VemoObjectUtilsBase::ObjectList list;
    for (const auto& child : object->children) {
        CQB_VemoObjectUtilsBase::CollectPathObjectsOf(child.get(), &list,
                                                      tarnix::operations::kSelectNormal);
    }
    const CQB_VemoPathList* own = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (own != nullptr && !own->subPaths.empty()) {
        list.push_back(object);
    }
    return list;
}

void smooth(CQB_VemoObject* object) {
    tarnix::operations::smooth_in_place(object, kSmoothTolerance);
}

// Each path object's piece (`make`), smoothed when asked and given the path object's attributes,
// into `container`; pieces without paths are dropped.
template <class Make>
void add_pieces(const CQB_VemoObjectUtilsBase::ObjectList& list, CQB_VemoObject& container,
                std::uint32_t flags, Make make) {
    for (CQB_VemoObject* path_object : list) {
        std::unique_ptr<CQB_VemoObject> piece = make(path_object);
        if (!usable(piece)) {
            continue;
        }
        if (flags & CQB_VemoObjectUtilsBoolOp::kSmooth) {
            smooth(piece.get());
        }
        path_object->CopyAttributesTo(piece.get(), kPieceAttributes);
        container.AdoptChild(std::move(piece));
    }
}

}  // namespace

std::unique_ptr<CQB_VemoObject> MergeObjectToShape(CQB_VemoObject* object) {
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(object, 0);
    CQB_VemoObjectUtilsBase::ObjectList list;
    operation.CollectPathObjects(&list, tarnix::operations::kSelectNormal);
    return MergeObjectsWithClipper(list, false);
}

bool CQB_VemoObjectUtilsBoolOp::front_and_back(CQB_VemoObject** front, CQB_VemoObject** back) {
    if (leafObjects.size() != 2) {
        status = kStatusWrongCount;
        return false;
    }
    CQB_VemoObject* first = leafObjects[0];
    CQB_VemoObject* second = leafObjects[1];
    const bool first_in_front = first->order >= second->order;
    *front = first_in_front ? first : second;
    *back = first_in_front ? second : first;
    return true;
}

struct CQB_VemoObjectUtilsBoolOp::Cut {
    Operand other;
    ObjectList list;
    std::unique_ptr<CQB_VemoObject> container;
};

bool CQB_VemoObjectUtilsBoolOp::open_cut(bool back_is_key, bool group, const wchar_t* name,
                                         Cut& cut) {
    CQB_VemoObject *front = nullptr, *back = nullptr;
    if (!front_and_back(&front, &back)) {
        return false;
    }
    keyObject = back_is_key ? back : front;
    cut.other = prepare(back_is_key ? front : back);
    cut.list = path_objects_of(keyObject);
    if (cut.list.empty()) {
        return false;
    }
    cut.container = group ? tarnix::operations::new_group() : tarnix::operations::new_layer();
    cut.container->name.Set(name);
    return true;
}

OperationResult CQB_VemoObjectUtilsBoolOp::finish(std::unique_ptr<CQB_VemoObject> container,
                                                  std::uint32_t flags) {
    if ((flags & kPlaceResult) && container->children.empty()) {
        return {};
    }
    return place_or_return(std::move(container), flags);
}

OperationResult CQB_VemoObjectUtilsBoolOp::place_or_return(std::unique_ptr<CQB_VemoObject> shape,
                                                           std::uint32_t flags) {
    if (!(flags & kPlaceResult)) {
        return OperationResult(std::move(shape));
    }
    CQB_VemoObject* placed = nullptr;
    if (!ReplaceSources(std::move(shape), &placed)) {
        return {};
    }
    return OperationResult::placed(placed);
}

OperationResult CQB_VemoObjectUtilsBoolOp::Union(std::uint32_t flags) {
    const std::uint32_t selector = (flags & kAlternativePaths)
                                       ? tarnix::operations::kSelectAlternative
                                       : tarnix::operations::kSelectNormal;
    ObjectList list;
    CollectPathObjects(&list, selector);
    if (list.empty()) {
        status = kStatusNoSource;
        return {};
    }
    if (list.size() == 1 && (flags & kSingleAsCopy)) {
        return OperationResult(tarnix::operations::convert_to_shape(*list[0], selector, false));
    }
    CQB_VemoObject* back = list[0];
    for (CQB_VemoObject* object : list) {
        if (object->order < back->order) {
            back = object;
        }
    }
    keyObject = GetFirstSource();
    std::unique_ptr<CQB_VemoObject> shape = MergeObjectsWithClipper(list, false);
    if (!shape) {
        return {};
    }
    back->CopyAttributesTo(shape.get(), kPieceAttributes);
    if ((flags & kNameAfterKey) && keyObject != nullptr) {
        shape->name.Assign(keyObject->name);
    } else {
        shape->name.Set(L"<Union>");
    }
    if (flags & kSmooth) {
        smooth(shape.get());
    }
    return place_or_return(std::move(shape), flags);
}

OperationResult CQB_VemoObjectUtilsBoolOp::Intersect(std::uint32_t flags) {
    Cut cut;
    if (!open_cut(true, (flags & kGroupPieces) != 0, L"<Intersection>", cut)) {
        return {};
    }
    CQB_VemoObject* f = cut.other.get();
    std::unique_ptr<CQB_VemoObject>& container = cut.container;
    for (CQB_VemoObject* path_object : cut.list) {
        std::unique_ptr<CQB_VemoObject> piece =
            BooleanTwoObjectsWithClipper(f, path_object, 1, false);
        if (!usable(piece)) {
            continue;
        }
        if (flags & kSmooth) {
            piece = MakeSmoothedOutlineCopy(piece.get(), kSmoothTolerance);
        }
        CQB_VemoObject* source = (flags & kFrontAttributes) ? f : path_object;
        source->CopyAttributesTo(piece.get(), kPieceAttributes);
        container->AdoptChild(std::move(piece));
    }
    const bool unwrap = (flags & kUnwrapSingle) && container->children.size() == 1;
    if (unwrap && !(flags & kPlaceResult)) {
        return OperationResult(container->TakeChild(container->GetChild(0)));
    }
    OperationResult result = finish(std::move(container), flags);
    if (unwrap && result.is_placed()) {
        // The single piece stands in the container's stead.
        CQB_VemoObject* placed_container = result.get();
        std::unique_ptr<CQB_VemoObject> piece =
            placed_container->TakeChild(placed_container->GetChild(0));
        CQB_VemoObject* piece_pointer = piece.get();
        if (ReplaceObject(placed_container, std::move(piece))) {
            return OperationResult::placed(piece_pointer);
        }
    }
    return result;
}

OperationResult CQB_VemoObjectUtilsBoolOp::Exclude(std::uint32_t flags) {
    CQB_VemoObject *front = nullptr, *back = nullptr;
    if (!front_and_back(&front, &back)) {
        return {};
    }
    keyObject = front;
    Operand f = prepare_by_merge(front);
    Operand b = prepare_by_merge(back);
    std::unique_ptr<CQB_VemoObject> shape =
        BooleanTwoObjectsWithClipper(f.get(), b.get(), 4, false);
    if (!usable(shape)) {
        return {};
    }
    if (flags & kSmooth) {
        smooth(shape.get());
    }
    f.get()->CopyAttributesTo(shape.get(), kPieceAttributes);
    shape->name.Set(L"<Exclude>");
    return place_or_return(std::move(shape), flags);
}

OperationResult CQB_VemoObjectUtilsBoolOp::FrontMinusBack(std::uint32_t flags) {
    Cut cut;
    if (!open_cut(false, false, L"<F-B>", cut)) {
        return {};
    }
    CQB_VemoObject* b = cut.other.get();
    add_pieces(cut.list, *cut.container, flags, [b](CQB_VemoObject* path_object) {
        return BooleanTwoObjectsWithClipper(path_object, b, 3, false);
    });
    return finish(std::move(cut.container), flags);
}

OperationResult CQB_VemoObjectUtilsBoolOp::BackMinusFront(std::uint32_t flags) {
    Cut cut;
    if (!open_cut(true, (flags & kGroupPieces) != 0, L"<B-F>", cut)) {
        return {};
    }
    CQB_VemoObject* f = cut.other.get();
    const int mode = (flags & kOutlineLines) ? 5 : 2;
    add_pieces(cut.list, *cut.container, flags, [f, mode](CQB_VemoObject* path_object) {
        return BooleanTwoObjectsWithClipper(f, path_object, mode, false);
    });
    return finish(std::move(cut.container), flags);
}

OperationResult CQB_VemoObjectUtilsBoolOp::Erase(std::uint32_t flags) {
    if (leafObjects.size() < 2) {
        status = kStatusWrongCount;
        return {};
    }
    CQB_VemoObject* eraser =
        leafObjects[0]->order >= leafObjects[1]->order ? leafObjects[0] : leafObjects[1];
    Operand e = prepare(eraser);
    std::unique_ptr<CQB_VemoObject> result;
    if (!(flags & kPlaceResult)) {
        result = tarnix::operations::new_layer();
    }
    CQB_VemoClipperOptions options = ClipperPresetOptions(false);
    options.keepFirstPolygons = 1;
    const int mode = (flags & kOutlineLines) ? 5 : 2;
    const ObjectList targets(leafObjects.begin() + 1, leafObjects.end());
    for (CQB_VemoObject* target : targets) {
        if (target == eraser) {
            continue;
        }
        keyObject = target;
        ObjectList list = path_objects_of(target);
        if (list.empty()) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> target_layer;
        if (list.size() > 1) {
            target_layer = tarnix::operations::new_layer();
            target_layer->name.Assign(target->name);
        }
        std::unique_ptr<CQB_VemoObject> only_piece;
        for (CQB_VemoObject* path_object : list) {
            std::unique_ptr<CQB_VemoObject> piece =
                ClipperBooleanTwo(e.get(), path_object, mode, options);
            if (!piece || piece->path_list.subPaths.empty()) {
                continue;
            }
            path_object->CopyAttributesTo(piece.get(), kPieceAttributes | kAttrNames);
            if (target_layer) {
                target_layer->AdoptChild(std::move(piece));
            } else {
                only_piece = std::move(piece);
            }
        }
        if (flags & kSmooth) {
            smooth(target_layer ? target_layer.get() : only_piece.get());
        }
        if (target_layer && target_layer->children.empty()) {
            target_layer.reset();
        }
        std::unique_ptr<CQB_VemoObject> replacement =
            target_layer ? std::move(target_layer) : std::move(only_piece);
        if (!(flags & kPlaceResult)) {
            if (replacement) {
                result->AdoptChild(std::move(replacement));
            }
        } else if (replacement) {
            ReplaceObject(target, std::move(replacement));
        } else {
            // The eraser covers the target entirely.
            tarnix::operations::delete_from_parent(target);
        }
    }
    DestroyClipperPolygonLists(&options);
    if (!result) {
        return {};
    }
    return OperationResult(std::move(result));
}
