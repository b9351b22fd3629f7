// Undo items of text editing: glyphs added and deleted (kinds 11 and 12), a text's settings
// changed (13) and an arched text's arch values changed (15).
#pragma once

#include <cstdint>
#include <memory>

#include "document/undo/two_sided_undo_item.h"
#include "document/undo/undo_item.h"

class CQB_VemoObject;
class CQB_VemoObjectGlyph;
class CQB_VemoObjectGroupText;
struct _xmlDoc;

// A glyph added to an existing text: undo removes the glyph at its index, redo puts the glyph
// read from the record back there.
class CQB_UndoActionItem_Vemo_AddGlyph : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_AddGlyph();
    // Made once the glyph hangs in its text.
    explicit CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added);
    // The same with the glyph's place in its text already known (a long run need not look each
    // one up).
    CQB_UndoActionItem_Vemo_AddGlyph(CQB_VemoObject* added, int index_in_text);
    ~CQB_UndoActionItem_Vemo_AddGlyph() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override { remove(document, pass); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { reinsert(document, pass); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    void ReleaseObject() override;

    // Owned by its text; only compared, never followed, until the text is found by id again.
    CQB_VemoObject* glyph = nullptr;
    // Index among the text's glyphs; -1 when the text did not hold the glyph.
    std::int32_t index = -1;
    // The glyph read from the record, until a redo hands it to the text.
    std::unique_ptr<CQB_VemoObjectGlyph> read;

protected:
    explicit CQB_UndoActionItem_Vemo_AddGlyph(Kind_t item_kind);
    void write_record(CQB_XmlWriter& writer, Pass& pass, CQB_VemoObject& written);
    // The record's text when it is on its page and is a text; null otherwise.
    CQB_VemoObjectGroupText* find_text(CQB_VemoDocument& document, Pass& pass) const;
    void remove(CQB_VemoDocument& document, Pass& pass);
    void reinsert(CQB_VemoDocument& document, Pass& pass);
};

// A glyph removed from a text, kept with where it stood so that undo can put it back.
class CQB_UndoActionItem_Vemo_DeleteGlyph : public CQB_UndoActionItem_Vemo_AddGlyph {
public:
    CQB_UndoActionItem_Vemo_DeleteGlyph();
    CQB_UndoActionItem_Vemo_DeleteGlyph(std::unique_ptr<CQB_VemoObjectGlyph> deleted,
                                        CQB_VemoObject* former_text, int former_index);
    ~CQB_UndoActionItem_Vemo_DeleteGlyph() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override { reinsert(document, pass); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { remove(document, pass); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;

    // The removed glyph, owned until the item goes.
    std::unique_ptr<CQB_VemoObjectGlyph> kept;
    CQB_VemoObject* text = nullptr;
};

// A whole text swapped for its recorded state: undo takes the state before the edit, redo the
// state the text had when the record was written.
class CQB_UndoActionItem_Vemo_EditText : public tarnix::document::TwoSidedUndoItem {
public:
    CQB_UndoActionItem_Vemo_EditText();
    explicit CQB_UndoActionItem_Vemo_EditText(CQB_VemoObject* edited);
    ~CQB_UndoActionItem_Vemo_EditText() override;

    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    void ReleaseObject() override;

    CQB_VemoObject* text = nullptr;
    std::uint32_t text_id = 0;
    std::unique_ptr<CQB_VemoObject> before;

private:
    void apply(CQB_VemoDocument& document, Pass& pass, int side) override;
    // Copies of the record's "attr0" and "attr1" elements, each in a document of its own so
    // that they outlive the file they were read from.
    struct XmlDocFree {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, XmlDocFree> sides_[2];
};

// The radius, start angle and arch kind of an arched text before and after a change.
class CQB_UndoActionItem_Vemo_EditTextArchProperties : public CQB_UndoActionItem_Vemo {
public:
    struct State {
        double radius = 1.0;
        double angle = 0;
        std::int32_t arch_kind = 0;
    };

    CQB_UndoActionItem_Vemo_EditTextArchProperties();
    explicit CQB_UndoActionItem_Vemo_EditTextArchProperties(CQB_VemoObject* edited);

    void Undo(CQB_VemoDocument& document, Pass& pass) override { apply(document, pass, states[0]); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { apply(document, pass, states[1]); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    CQB_VemoObject* text = nullptr;
    std::uint32_t text_id = 0;
    // Before and after.
    State states[2];

private:
    void apply(CQB_VemoDocument& document, Pass& pass, const State& state);
};
