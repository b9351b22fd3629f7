// Undo items for objects entering and leaving a page.
#pragma once

#include <cstdint>
#include <memory>

#include "document/undo/undo_links.h"

class CQB_VemoObject;

// An object added to a page; the page owns the object. Like the edit items it keeps only the
// object's id, since the object may be deleted while the item lives.
class CQB_UndoActionItem_Vemo_AddLayer : public tarnix::document::UndoItem {
public:
    explicit CQB_UndoActionItem_Vemo_AddLayer(CQB_VemoObject* added);
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kAddLayer;
    }
    // The added object under `root`, or null when it is gone (undo and redo then do nothing).
    CQB_VemoObject* Resolve(CQB_VemoObject* root) const;

    std::uint32_t object_id;
};

// An object deleted from a page, kept with where it stood so that undo can put it back.
class CQB_UndoActionItem_Vemo_DeleteLayer : public tarnix::document::UndoItem {
public:
    CQB_UndoActionItem_Vemo_DeleteLayer(CQB_VemoObject* deleted, CQB_VemoObject* former_parent,
                                        int former_index);
    ~CQB_UndoActionItem_Vemo_DeleteLayer() override;
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kDeleteLayer;
    }

    CQB_VemoObject* object;
    // Owned once the object has left the tree.
    std::unique_ptr<CQB_VemoObject> kept;
    CQB_VemoObject* parent;
    int index;
};
