// The edit items of selected objects.
#include "document/undo/selection_undo_items.h"

#include "document/objects/object.h"

CQB_UndoActionItem_Vemo_EditObjectTransform::CQB_UndoActionItem_Vemo_EditObjectTransform(
    CQB_VemoObject* edited)
    : object(edited),
      object_id(edited->GetId()),
      before(edited->saved_transform),
      after(edited->transform) {}

CQB_UndoActionItem_Vemo_EditObjectAppearance::CQB_UndoActionItem_Vemo_EditObjectAppearance(
    CQB_VemoObject* edited)
    : object(edited), object_id(edited->GetId()) {}

CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple::
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple(CQB_VemoObject* edited,
                                                       tarnix::document::AppearanceProperty kind)
    : object(edited), object_id(edited->GetId()), property(kind) {}
