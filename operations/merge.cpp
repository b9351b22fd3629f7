// Merge: every sub-path of every source and descendant copied into one shape.
#include "operations/merge.h"

#include "document/objects/object.h"
#include "operations/object_services.h"

using tarnix::operations::OperationResult;

OperationResult CQB_VemoObjectUtilsMerge::Merge(std::uint32_t flags) {
    if (sources.empty()) {
        status = kStatusNoSource;
        return {};
    }
    std::unique_ptr<CQB_VemoObject> shape = tarnix::operations::new_shape();
    GetFirstSource()->CopyAttributesTo(shape.get(), kAttrFill | kAttrStroke | kAttrState);
    shape->name.Set(L"<Merge>");
    int total = 0;
    for (CQB_VemoObject* source : sources) {
        total += AppendPaths(source, shape.get());
    }
    if (total <= 0) {
        return {};
    }
    if (flags & 1) {
        CQB_VemoObject* placed = nullptr;
        if (ReplaceSources(std::move(shape), &placed)) {
            return OperationResult::placed(placed);
        }
        return {};
    }
    return OperationResult(std::move(shape));
}

int CQB_VemoObjectUtilsMerge::AppendPaths(CQB_VemoObject* object, CQB_VemoObject* shape) {
    if (object == nullptr || shape == nullptr) {
        return 0;
    }
    int count = 0;
    for (const auto& child : object->children) {
        count += AppendPaths(child.get(), shape);
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (list == nullptr) {
        return count;
    }
    return count + tarnix::operations::append_path_copies(list, shape, false);
}
