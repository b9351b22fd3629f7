// Undo items of text editing: glyphs added and deleted, text settings and arch values changed.
// Their records and operations come with the text undo items; until then they are read and
// applied as items that change nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "document/undo/undo_item.h"

class CQB_VemoObject;
class CQB_VemoObjectGlyph;

// A glyph removed from a text, kept with where it stood so that undo can put it back.
class CQB_UndoActionItem_Vemo_DeleteGlyph : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_DeleteGlyph(std::unique_ptr<CQB_VemoObjectGlyph> deleted,
                                        CQB_VemoObject* former_text, int former_index);
    ~CQB_UndoActionItem_Vemo_DeleteGlyph() override;

    std::unique_ptr<CQB_VemoObjectGlyph> glyph;
    CQB_VemoObject* text;
    int index;
};

// A glyph added to an existing text.
class CQB_UndoActionItem_Vemo_AddGlyph : public CQB_UndoActionItem_Vemo {
public:
    explicit CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added);

    CQB_VemoObject* glyph;  // owned by its text
};

// A text as it was before an edit of its settings: a duplicate keeps the glyphs and attributes.
class CQB_UndoActionItem_Vemo_EditText : public CQB_UndoActionItem_Vemo {
public:
    explicit CQB_UndoActionItem_Vemo_EditText(CQB_VemoObject* edited);
    ~CQB_UndoActionItem_Vemo_EditText() override;

    CQB_VemoObject* text;
    std::uint32_t text_id = 0;
    std::unique_ptr<CQB_VemoObject> before;
};

// The arch values of an arched text before a change.
class CQB_UndoActionItem_Vemo_EditTextArchProperties : public CQB_UndoActionItem_Vemo {
public:
    explicit CQB_UndoActionItem_Vemo_EditTextArchProperties(CQB_VemoObject* edited);

    CQB_VemoObject* text;
    std::uint32_t text_id = 0;
    double radius = 0;
    double angle = 0;
    std::int32_t arch_kind = 0;
};
