// Undo items for pages and objects entering and leaving a document (kinds 1, 2, 4 and 6).
#pragma once

#include <cstdint>
#include <memory>

#include "document/undo/undo_item.h"

class CQB_VemoObject;
class CQB_VemoPage;

// A page that was added: undo removes it, redo puts the page read from the record back.
class CQB_UndoActionItem_Vemo_AddPage : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_AddPage();
    // The page lives in the document; `index` is its place in the page list.
    CQB_UndoActionItem_Vemo_AddPage(CQB_VemoPage* added, std::int32_t index);
    ~CQB_UndoActionItem_Vemo_AddPage() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override;
    void Redo(CQB_VemoDocument& document, Pass& pass) override;
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    // The page recorded; owned when `owned` holds it (a deleted or read page).
    CQB_VemoPage* page = nullptr;
    std::unique_ptr<CQB_VemoPage> owned;
    std::int32_t index = -1;

protected:
    explicit CQB_UndoActionItem_Vemo_AddPage(Kind_t item_kind)
        : CQB_UndoActionItem_Vemo(item_kind) {}
    // The page whose id is the record's leaves the document; none when no page has it.
    void remove(CQB_VemoDocument& document, Pass& pass);
    // The page read from the record returns at its old place and becomes current.
    void reinsert(CQB_VemoDocument& document, Pass& pass);
    // The record: the page's id and place, then `recorded` whole.
    void write_record(CQB_XmlWriter& writer, Pass& pass, CQB_VemoPage& recorded);
};

// A page that was deleted; the item owns it.
class CQB_UndoActionItem_Vemo_DeletePage : public CQB_UndoActionItem_Vemo_AddPage {
public:
    CQB_UndoActionItem_Vemo_DeletePage();
    CQB_UndoActionItem_Vemo_DeletePage(std::unique_ptr<CQB_VemoPage> deleted, std::int32_t index);

    void Undo(CQB_VemoDocument& document, Pass& pass) override { reinsert(document, pass); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { remove(document, pass); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
};

// An object (a layer or any design object) that was added. The item keeps only the object's id
// while recording, since the object may be deleted before the action is written.
class CQB_UndoActionItem_Vemo_AddLayer : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_AddLayer();
    // Recorded once the object hangs in its parent.
    explicit CQB_UndoActionItem_Vemo_AddLayer(CQB_VemoObject* added);
    ~CQB_UndoActionItem_Vemo_AddLayer() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override { remove(document, pass); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { reinsert(document, pass); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    void ReleaseObject() override { read.reset(); }

    // The added object under `root`, or null when it is gone.
    CQB_VemoObject* Resolve(CQB_VemoObject* root) const;

    std::int32_t parent_id = -1;
    std::int32_t index = -1;
    double cx = 0;
    double cy = 0;
    // The object read from the record.
    std::unique_ptr<CQB_VemoObject> read;

protected:
    explicit CQB_UndoActionItem_Vemo_AddLayer(Kind_t item_kind)
        : CQB_UndoActionItem_Vemo(item_kind) {}
    void record_place(CQB_VemoObject* object);
    void write_record(CQB_XmlWriter& writer, Pass& pass, CQB_VemoObject& object);
    void remove(CQB_VemoDocument& document, Pass& pass);
    void reinsert(CQB_VemoDocument& document, Pass& pass);
};

// An object deleted from a page, kept with where it stood so that undo can put it back.
class CQB_UndoActionItem_Vemo_DeleteLayer : public CQB_UndoActionItem_Vemo_AddLayer {
public:
    CQB_UndoActionItem_Vemo_DeleteLayer();
    // Made while the object still hangs in `former_parent`.
    CQB_UndoActionItem_Vemo_DeleteLayer(CQB_VemoObject* deleted, CQB_VemoObject* former_parent,
                                        int former_index);
    ~CQB_UndoActionItem_Vemo_DeleteLayer() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override { reinsert(document, pass); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { remove(document, pass); }
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    void ReleaseObject() override;

    CQB_VemoObject* object = nullptr;
    // Owned once the object has left the tree.
    std::unique_ptr<CQB_VemoObject> kept;
    CQB_VemoObject* parent = nullptr;
};
