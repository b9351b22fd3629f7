// The result holder of the object operations.
#include "operations/operation_result.h"

#include "document/objects/object.h"

namespace tarnix::operations {

OperationResult::OperationResult(std::unique_ptr<CQB_VemoObject> owned)
    : owned_(std::move(owned)), object_(owned_.get()) {}

OperationResult OperationResult::placed(CQB_VemoObject* object) {
    OperationResult result;
    result.object_ = object;
    return result;
}

OperationResult::OperationResult(OperationResult&& other) noexcept
    : owned_(std::move(other.owned_)), object_(other.object_) {
    other.object_ = nullptr;
}

OperationResult& OperationResult::operator=(OperationResult&& other) noexcept {
    owned_ = std::move(other.owned_);
    object_ = other.object_;
    other.object_ = nullptr;
    return *this;
}

OperationResult::~OperationResult() = default;

std::unique_ptr<CQB_VemoObject> OperationResult::take() {
    if (!owned_) {
        return nullptr;
    }
    object_ = nullptr;
    return std::move(owned_);
}

}  // namespace tarnix::operations
