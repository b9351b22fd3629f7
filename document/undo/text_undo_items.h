// Undo items of text editing: a glyph deleted from a text.
#pragma once

#include <memory>

#include "document/undo/undo_links.h"

class CQB_VemoObject;
class CQB_VemoObjectGlyph;

// A glyph removed from a text, kept with where it stood so that undo can put it back.
class CQB_UndoActionItem_Vemo_DeleteGlyph : public tarnix::document::UndoItem {
public:
    CQB_UndoActionItem_Vemo_DeleteGlyph(std::unique_ptr<CQB_VemoObjectGlyph> deleted,
                                        CQB_VemoObject* former_text, int former_index);
    ~CQB_UndoActionItem_Vemo_DeleteGlyph() override;
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kDeleteGlyph;
    }

    std::unique_ptr<CQB_VemoObjectGlyph> glyph;
    CQB_VemoObject* text;
    int index;
};
