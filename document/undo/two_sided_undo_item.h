// The base of the undo items that keep both sides of an edit: undo puts back the side before
// it, redo the side after.
#pragma once

#include "document/undo/undo_item.h"

namespace tarnix::document {

class TwoSidedUndoItem : public CQB_UndoActionItem_Vemo {
public:
    using CQB_UndoActionItem_Vemo::CQB_UndoActionItem_Vemo;

    void Undo(CQB_VemoDocument& document, Pass& pass) override { apply(document, pass, 0); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { apply(document, pass, 1); }

protected:
    // Gives the edited objects the state of one side: 0 before the edit, 1 after.
    virtual void apply(CQB_VemoDocument& document, Pass& pass, int side) = 0;
};

}  // namespace tarnix::document
