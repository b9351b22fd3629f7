// Undo items of text editing.
#include "document/undo/text_undo_items.h"

#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"

CQB_UndoActionItem_Vemo_DeleteGlyph::CQB_UndoActionItem_Vemo_DeleteGlyph(
    std::unique_ptr<CQB_VemoObjectGlyph> deleted, CQB_VemoObject* former_text, int former_index)
    : CQB_UndoActionItem_Vemo(Kind_t::kDeleteGlyph),
      glyph(std::move(deleted)),
      text(former_text),
      index(former_index) {}

CQB_UndoActionItem_Vemo_DeleteGlyph::~CQB_UndoActionItem_Vemo_DeleteGlyph() = default;

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added)
    : CQB_UndoActionItem_Vemo(Kind_t::kAddGlyph), glyph(added) {}

CQB_UndoActionItem_Vemo_EditText::CQB_UndoActionItem_Vemo_EditText(CQB_VemoObject* edited)
    : CQB_UndoActionItem_Vemo(Kind_t::kEditText),
      text(edited),
      text_id(edited->GetId()),
      before(edited->Duplicate(kCopyGeometry | kCopyId, 0xFFFFFFFFu)) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(text_id);
}

CQB_UndoActionItem_Vemo_EditText::~CQB_UndoActionItem_Vemo_EditText() = default;

CQB_UndoActionItem_Vemo_EditTextArchProperties::CQB_UndoActionItem_Vemo_EditTextArchProperties(
    CQB_VemoObject* edited)
    : CQB_UndoActionItem_Vemo(Kind_t::kEditTextArchProperties),
      text(edited),
      text_id(edited->GetId()) {
    page_id = PageIdOf(edited);
    object_id = static_cast<std::int32_t>(text_id);
    if (const auto* arch = dynamic_cast<const CQB_VemoObjectGroupTextArch*>(edited)) {
        radius = arch->archRadius;
        angle = arch->archAngle;
        arch_kind = arch->archKind;
    }
}
