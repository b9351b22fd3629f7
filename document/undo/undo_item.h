// CQB_UndoActionItem_Vemo: the base of the undo items, their record head, value forms and how
// an item finds its page and object again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/undo/undo_links.h"

class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_XmlWriter;
struct _xmlNode;

namespace tarnix::document {
class UndoProjectPass;
}

class CQB_UndoActionItem_Vemo : public tarnix::document::UndoItem {
public:
    using Pass = tarnix::document::UndoProjectPass;
    using Kind_t = tarnix::document::UndoItemKind;

    explicit CQB_UndoActionItem_Vemo(Kind_t item_kind) : kind(item_kind) {}
    ~CQB_UndoActionItem_Vemo() override = default;

    Kind_t Kind() const override { return kind; }

    virtual void Undo(CQB_VemoDocument& /*document*/, Pass& /*pass*/) {}
    virtual void Redo(CQB_VemoDocument& /*document*/, Pass& /*pass*/) {}
    virtual void WriteXml(CQB_XmlWriter& /*writer*/, Pass& /*pass*/) {}
    // False when the record cannot be used.
    virtual bool ReadXml(_xmlNode* /*element*/, Pass& /*pass*/) { return true; }
    // Deletes what the item holds and forgets it.
    virtual void ReleaseObject() {}
    // True when, once written or read, the item holds all its record says and Undo and Redo
    // leave that as it was: the action may run it again without reading the record.
    virtual bool RunsAgain() const { return false; }

    // An empty item of the kind's class with its reading defaults; null outside 1 to 19.
    static std::unique_ptr<CQB_UndoActionItem_Vemo> CreateFromKind(std::int32_t kind_code);

    // The page of an object; a glyph's is its text's. -1 without one.
    static std::int32_t PageIdOf(const CQB_VemoObject* object);

    // The page and object ids of a record's head ("pg" and "i").
    void read_object_head(_xmlNode* element);

    Kind_t kind;
    std::int32_t page_id = -1;
    std::int32_t object_id = -1;

protected:
    // `<item t="K"`; the kind's attributes follow.
    void write_head_start(CQB_XmlWriter& writer) const;
    static void write_int_attribute(CQB_XmlWriter& writer, const char* name, std::int64_t value);
    static void write_real_attribute(CQB_XmlWriter& writer, const char* name, double value);
    // `>` and a line break.
    static void write_head_end(CQB_XmlWriter& writer);
    // `<item t="K" pg="P" i="O">`: the head of a record about one object.
    void write_object_head(CQB_XmlWriter& writer) const;
    static void write_end(CQB_XmlWriter& writer);

    // The record's page by "pg" and the object by id; null when absent.
    CQB_VemoPage* find_page(CQB_VemoDocument& document) const;
    CQB_VemoObject* find_object(CQB_VemoDocument& document, Pass& pass,
                                CQB_VemoPage** page_out = nullptr) const;
};

namespace tarnix::document {

// Integer attributes of records: absent gives `absent`, present without readable text `empty`;
// else the C conversion with automatic base (text that is no number gives 0).
std::int32_t read_record_int(_xmlNode* element, const char* name, std::int32_t absent,
                             std::int32_t empty);
// Reals: absent keeps `value`, present without readable text gives 0.
void read_record_real(_xmlNode* element, const char* name, double& value);

}  // namespace tarnix::document
