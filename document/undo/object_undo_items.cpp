// Undo items for objects entering and leaving a page.
#include "document/undo/object_undo_items.h"

#include "document/objects/object.h"

CQB_UndoActionItem_Vemo_AddLayer::CQB_UndoActionItem_Vemo_AddLayer(CQB_VemoObject* added)
    : object_id(added != nullptr ? added->GetId() : 0) {}

CQB_VemoObject* CQB_UndoActionItem_Vemo_AddLayer::Resolve(CQB_VemoObject* root) const {
    return CQB_VemoObject::FindObjectById(root, object_id);
}

CQB_UndoActionItem_Vemo_DeleteLayer::CQB_UndoActionItem_Vemo_DeleteLayer(
    CQB_VemoObject* deleted, CQB_VemoObject* former_parent, int former_index)
    : object(deleted), parent(former_parent), index(former_index) {}

CQB_UndoActionItem_Vemo_DeleteLayer::~CQB_UndoActionItem_Vemo_DeleteLayer() = default;
