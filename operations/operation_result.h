// What an operation hands back: a new object the caller owns, or one already placed in the
// document.
#pragma once

#include <memory>

class CQB_VemoObject;

namespace tarnix::operations {

class OperationResult {
public:
    OperationResult() = default;
    explicit OperationResult(std::unique_ptr<CQB_VemoObject> owned);
    // An object that now belongs to the document.
    static OperationResult placed(CQB_VemoObject* object);

    OperationResult(OperationResult&&) noexcept;
    OperationResult& operator=(OperationResult&&) noexcept;
    ~OperationResult();

    CQB_VemoObject* get() const { return object_; }
    CQB_VemoObject* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool is_placed() const { return object_ != nullptr && !owned_; }
    // The owned object; null when there is none or the document holds it.
    std::unique_ptr<CQB_VemoObject> take();

private:
    std::unique_ptr<CQB_VemoObject> owned_;
    CQB_VemoObject* object_ = nullptr;
};

}  // namespace tarnix::operations
