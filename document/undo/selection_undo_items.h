// Undo items that keep a state before and after an edit: page and layer attributes, whole
// objects, transforms, appearance and layer attributes (kinds 3, 5, 7, 8, 9, 10 and 14).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/undo/two_sided_undo_item.h"
#include "document/undo/undo_item.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"

class CQB_VemoObject;

// A page's name and colour before and after; read and applied only.
class CQB_UndoActionItem_Vemo_EditPage : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_EditPage() : CQB_UndoActionItem_Vemo(Kind_t::kEditPage) {}
    void Undo(CQB_VemoDocument& document, Pass& pass) override { apply(document, 0); }
    void Redo(CQB_VemoDocument& document, Pass& pass) override { apply(document, 1); }
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    std::int32_t index = -1;
    CQB_WString names[2];
    CQB_Color colors[2];
    bool read_side[2] = {false, false};

private:
    void apply(CQB_VemoDocument& document, int side);
};

namespace tarnix::document {

// An edit kept as attribute-only copies of one object: the side before, taken when recorded,
// and the side after, read from a file.
class AttributeCopiesUndoItem : public TwoSidedUndoItem {
public:
    explicit AttributeCopiesUndoItem(Kind_t item_kind);
    // Records where the object is and a copy of its attributes as the side before.
    AttributeCopiesUndoItem(Kind_t item_kind, CQB_VemoObject* edited);
    ~AttributeCopiesUndoItem() override;

    void ReleaseObject() override;

    std::unique_ptr<CQB_VemoObject> copies[2];
};

}  // namespace tarnix::document

// The layer attributes (name, library, layer colour, visible, locked, expanded) before and
// after (kind 5, read and applied only) or under a mask of what changed (kind 14).
class CQB_UndoActionItem_Vemo_EditObjectLayerAttributes
    : public tarnix::document::AttributeCopiesUndoItem {
public:
    CQB_UndoActionItem_Vemo_EditObjectLayerAttributes();
    CQB_UndoActionItem_Vemo_EditObjectLayerAttributes(CQB_VemoObject* edited, std::int32_t flags);
    ~CQB_UndoActionItem_Vemo_EditObjectLayerAttributes() override;

    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    std::int32_t e = 0;

protected:
    explicit CQB_UndoActionItem_Vemo_EditObjectLayerAttributes(Kind_t item_kind);
    virtual std::uint32_t mask() const;
    void apply(CQB_VemoDocument& document, Pass& pass, int side) override;
};

class CQB_UndoActionItem_Vemo_EditLayer : public CQB_UndoActionItem_Vemo_EditObjectLayerAttributes {
public:
    CQB_UndoActionItem_Vemo_EditLayer();
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    // Written and read, never applied.
    std::int32_t p = -1;

protected:
    std::uint32_t mask() const override;
};

// A whole object before and after (kind 7, read and applied only) and all attributes of an
// object and its descendants (kind 9).
class CQB_UndoActionItem_Vemo_EditObjectAppearance : public tarnix::document::TwoSidedUndoItem {
public:
    CQB_UndoActionItem_Vemo_EditObjectAppearance();
    // Keeps a duplicate of the object with its paths and ids.
    explicit CQB_UndoActionItem_Vemo_EditObjectAppearance(CQB_VemoObject* edited);
    ~CQB_UndoActionItem_Vemo_EditObjectAppearance() override;

    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    void ReleaseObject() override;

    std::int32_t e = 0;
    std::unique_ptr<CQB_VemoObject> duplicate;
    std::unique_ptr<CQB_VemoObject> copies[2];

protected:
    explicit CQB_UndoActionItem_Vemo_EditObjectAppearance(Kind_t item_kind)
        : TwoSidedUndoItem(item_kind) {}
    virtual bool knows_element(const char* name) const;
    void apply(CQB_VemoDocument& document, Pass& pass, int side) override;
};

class CQB_UndoActionItem_Vemo_EditObject : public CQB_UndoActionItem_Vemo_EditObjectAppearance {
public:
    CQB_UndoActionItem_Vemo_EditObject()
        : CQB_UndoActionItem_Vemo_EditObjectAppearance(Kind_t::kEditObject) {}
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;

protected:
    bool knows_element(const char* name) const override;
};

// The transform tree of an object and its descendants, before and after.
class CQB_UndoActionItem_Vemo_EditObjectTransform : public tarnix::document::TwoSidedUndoItem {
public:
    struct Record {
        CQB_Matrix3x3 matrix[2];
        CQB_Matrix3x3 gradient_matrix[2];
        // Start, end and the second pair, before and after.
        CQB_Point<double> gradient_points[2][4];
        bool gradient_points_read[2] = {false, false};
        std::vector<Record> children;
    };

    CQB_UndoActionItem_Vemo_EditObjectTransform();
    // The states are taken when the record is written: the object's saved transform state then
    // holds the state before the edit.
    explicit CQB_UndoActionItem_Vemo_EditObjectTransform(CQB_VemoObject* edited);

    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    bool RunsAgain() const override { return true; }

    CQB_VemoObject* object = nullptr;
    Record root;
    // A record without its transform element restores nothing.
    bool root_read = false;

private:
    void apply(CQB_VemoDocument& document, Pass& pass, int side) override;
};

// One group of attributes (fill, stroke, cut material preset, or the common ones) with the
// fills, before and after.
class CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple
    : public tarnix::document::AttributeCopiesUndoItem {
public:
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple();
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple(CQB_VemoObject* edited,
                                                       tarnix::document::AppearanceProperty aspect);
    ~CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple() override;

    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;

    // The mask of CopyAttributesTo for an aspect code.
    static std::uint32_t MaskOf(std::int32_t aspect);

    std::int32_t e = 0;

private:
    void apply(CQB_VemoDocument& document, Pass& pass, int side) override;
};
