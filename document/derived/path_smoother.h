// The smoother that replaces the outlines of every leaf of a selection by smoothed ones.
#pragma once

#include <memory>
#include <vector>

class CQB_VemoObject;

namespace tarnix::document {
class UndoAction;
}

class CQB_VemoPathSmoother {
public:
    struct Pair {
        CQB_VemoObject* leaf;
        CQB_VemoObject* smoothed;
    };

    CQB_VemoPathSmoother();
    ~CQB_VemoPathSmoother();

    // The guide path of a text-on-path group is never smoothed; path objects are left alone.
    void Run(const std::vector<CQB_VemoObject*>& objects, double tolerance,
             tarnix::document::UndoAction* undo);
    void Reset();

    std::vector<CQB_VemoObject*> leaves;
    std::vector<std::unique_ptr<CQB_VemoObject>> smoothed;
    std::vector<Pair> pairs;
};

// A new outline object holding the object's outlines smoothed within the tolerance, read at
// their base positions.
std::unique_ptr<CQB_VemoObject> MakeSmoothedOutline(CQB_VemoObject* object, double tolerance);
