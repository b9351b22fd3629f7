// Undo items of text editing.
#include "document/undo/text_undo_items.h"

#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"

CQB_UndoActionItem_Vemo_DeleteGlyph::CQB_UndoActionItem_Vemo_DeleteGlyph(
    std::unique_ptr<CQB_VemoObjectGlyph> deleted, CQB_VemoObject* former_text, int former_index)
    : glyph(std::move(deleted)), text(former_text), index(former_index) {}

CQB_UndoActionItem_Vemo_DeleteGlyph::~CQB_UndoActionItem_Vemo_DeleteGlyph() = default;

namespace {

std::uint32_t page_id_of(const CQB_VemoObject* object) {
    return object->page != nullptr ? object->page->id : 0;
}

}  // namespace

CQB_UndoActionItem_Vemo_AddGlyph::CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added)
    : glyph(added) {}

CQB_UndoActionItem_Vemo_EditText::CQB_UndoActionItem_Vemo_EditText(CQB_VemoObject* edited)
    : text(edited),
      page_id(page_id_of(edited)),
      text_id(edited->GetId()),
      before(edited->Duplicate(kCopyGeometry | kCopyId, 0xFFFFFFFFu)) {}

CQB_UndoActionItem_Vemo_EditText::~CQB_UndoActionItem_Vemo_EditText() = default;

CQB_UndoActionItem_Vemo_EditTextArchProperties::CQB_UndoActionItem_Vemo_EditTextArchProperties(
    CQB_VemoObject* edited)
    : text(edited), page_id(page_id_of(edited)), text_id(edited->GetId()) {
    if (const auto* arch = dynamic_cast<const CQB_VemoObjectGroupTextArch*>(edited)) {
        radius = arch->archRadius;
        angle = arch->archAngle;
        arch_kind = arch->archKind;
    }
}
