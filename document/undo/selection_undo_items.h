// Undo items that record an edit of selected objects: transform, appearance, one property.
#pragma once

#include <cstdint>

#include "document/undo/undo_links.h"
#include "geometry/kit/matrix.h"

class CQB_VemoObject;

// The object's transform before the edit (its saved state) and after it.
class CQB_UndoActionItem_Vemo_EditObjectTransform : public tarnix::document::UndoItem {
public:
    explicit CQB_UndoActionItem_Vemo_EditObjectTransform(CQB_VemoObject* edited);
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kEditObjectTransform;
    }

    CQB_VemoObject* object;
    std::uint32_t object_id;
    CQB_Matrix3x3 before;
    CQB_Matrix3x3 after;
};

// The object whose appearance the edit changed; the undo system reads what it needs of it.
class CQB_UndoActionItem_Vemo_EditObjectAppearance : public tarnix::document::UndoItem {
public:
    explicit CQB_UndoActionItem_Vemo_EditObjectAppearance(CQB_VemoObject* edited);
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kEditObjectAppearance;
    }

    CQB_VemoObject* object;
    std::uint32_t object_id;
};

// One property of one object (fill, stroke, weld, cut type, layer preset).
class CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple : public tarnix::document::UndoItem {
public:
    CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple(CQB_VemoObject* edited,
                                                       tarnix::document::AppearanceProperty kind);
    tarnix::document::UndoItemKind Kind() const override {
        return tarnix::document::UndoItemKind::kEditObjectAppearanceSimple;
    }

    CQB_VemoObject* object;
    std::uint32_t object_id;
    tarnix::document::AppearanceProperty property;
};
