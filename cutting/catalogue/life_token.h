// A mark an object carries so that holders of plain pointers to it can tell it has been deleted.
#pragma once

#include <memory>

namespace tarnix::cutting {

// Copies of the object get marks of their own: a holder watches one object, never its copies.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }

    std::weak_ptr<const void> Watch() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace tarnix::cutting
