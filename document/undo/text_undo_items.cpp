// Undo items of text editing.
#include "document/undo/text_undo_items.h"

#include "document/text/glyph.h"

CQB_UndoActionItem_Vemo_DeleteGlyph::CQB_UndoActionItem_Vemo_DeleteGlyph(
    std::unique_ptr<CQB_VemoObjectGlyph> deleted, CQB_VemoObject* former_text, int former_index)
    : glyph(std::move(deleted)), text(former_text), index(former_index) {}

CQB_UndoActionItem_Vemo_DeleteGlyph::~CQB_UndoActionItem_Vemo_DeleteGlyph() = default;
