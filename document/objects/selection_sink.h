// What the object searches need of the list they add their finds to; the selection list implements
// it.
#pragma once

#include <cstddef>

class CQB_VemoObject;

namespace tarnix::document {

class SelectionSink {
public:
    // The selection's own add, with its toggle flag (the search's flag 8).
    virtual void Add(CQB_VemoObject* object, bool toggle) = 0;
    // Appends without the tests of Add and without touching the selected state.
    virtual void Append(CQB_VemoObject* object) = 0;
    virtual bool Contains(const CQB_VemoObject* object) const = 0;
    // A list without a page never changes its members' selected state.
    virtual bool IsQuiet() const = 0;
    virtual void DropDescendants(const CQB_VemoObject* object) = 0;
    virtual std::size_t Count() const = 0;
    virtual void SetPivotMode(int mode) = 0;

protected:
    ~SelectionSink() = default;
};

}  // namespace tarnix::document
