// Undo items for pages and objects entering and leaving a document.
#include "document/undo/object_undo_items.h"

#include <algorithm>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_codec.h"

using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_next_element;

namespace tarnix::document {
namespace {

// The insertion point of the object's document, else of the current one.
void insertion_point(const CQB_VemoObject* object, double* x, double* y) {
    *x = 0;
    *y = 0;
    DocumentContext* document =
        object != nullptr && object->page != nullptr ? object->page->document : current_document();
    if (document != nullptr) {
        document->GetTextInsertionPoint(x, y);
    }
}

// Objects of a subtree that is about to go must leave the selection and the tool data first.
void forget_subtree(CQB_VemoDocument& document, CQB_VemoPage& page, CQB_VemoObject& gone) {
    auto inside = [&gone](const CQB_VemoObject* object) {
        for (const CQB_VemoObject* up = object; up != nullptr; up = up->parent) {
            if (up == &gone) {
                return true;
            }
        }
        return false;
    };
    auto& selected = page.selection.objects;
    if (!selected.empty()) {
        selected.erase(std::remove_if(selected.begin(), selected.end(), inside), selected.end());
    }
    auto& nodes = page.selection.nodes;
    if (!nodes.entries.empty() || nodes.segment_hit_object != nullptr) {
        nodes.ClearNodeFlags();
        nodes.SetSegmentHit(nullptr, nullptr);
    }
    if (document.tool_data.drawing_object != nullptr && inside(document.tool_data.drawing_object)) {
        document.tool_data.drawing_object = nullptr;
        document.tool_data.drawing_object_removed = 1;
    }
    if (document.tool_data.node_object != nullptr && inside(document.tool_data.node_object)) {
        document.tool_data.node_object = nullptr;
    }
}

// InsertChild without its refresh of the container's bounds, which walks the whole container:
// the run refreshes each container once when all objects are back.
void insert_deferring_bounds(UndoProjectPass& pass, CQB_VemoObject& container,
                             std::unique_ptr<CQB_VemoObject> child, int index) {
    if (container.kind != kKindLayer && container.kind != kKindRoot) {
        child->SetLayerColor(container.layer_color);
    }
    child->SetParent(&container);
    child->SetPage(container.page);
    const int count = static_cast<int>(container.children.size());
    const int position = std::clamp(index, 0, count);
    CQB_VemoObject* placed = child.get();
    container.children.insert(container.children.begin() + position, std::move(child));
    container.MarkModified();
    pass.NoteAdded(*placed);
    pass.NoteBoundsStale(container);
}

}  // namespace
}  // namespace tarnix::document

using tarnix::document::UndoItemKind;

// Pages (kinds 1 and 2).

CQB_UndoActionItem_Vemo_AddPage::CQB_UndoActionItem_Vemo_AddPage()
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddPage) {}

CQB_UndoActionItem_Vemo_AddPage::CQB_UndoActionItem_Vemo_AddPage(CQB_VemoPage* added,
                                                                 std::int32_t page_index)
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddPage), page(added), index(page_index) {
    if (added != nullptr) {
        page_id = static_cast<std::int32_t>(added->id);
    }
}

CQB_UndoActionItem_Vemo_AddPage::~CQB_UndoActionItem_Vemo_AddPage() = default;

void CQB_UndoActionItem_Vemo_AddPage::Undo(CQB_VemoDocument& document, Pass& pass) {
    remove(document, pass);
}

void CQB_UndoActionItem_Vemo_AddPage::Redo(CQB_VemoDocument& document, Pass& pass) {
    reinsert(document, pass);
}

void CQB_UndoActionItem_Vemo_AddPage::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    // The added page lives in the document: write it as it is now, when it is still there.
    CQB_VemoPage* live = pass.document != nullptr ? find_page(*pass.document) : nullptr;
    if (live == nullptr) {
        return;
    }
    write_record(writer, pass, *live);
}

bool CQB_UndoActionItem_Vemo_AddPage::ReadXml(_xmlNode* element, Pass& pass) {
    using namespace tarnix::document;
    page_id = read_record_int(element, "pg", -1, -1);
    index = read_record_int(element, "i", -1, -1);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (std::string(xml_element_name(child)) != "page") {
            continue;
        }
        // Built without the document so that reading takes none of its page counters.
        auto read_page = std::make_unique<CQB_VemoPage>(nullptr);
        read_page->document = pass.document;
        if (!pass.ReadPage(*read_page, child)) {
            return false;
        }
        owned = std::move(read_page);
        page = owned.get();
    }
    return true;
}

void CQB_UndoActionItem_Vemo_AddPage::write_record(CQB_XmlWriter& writer, Pass& pass,
                                                   CQB_VemoPage& recorded) {
    write_head_start(writer);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "i", index);
    write_head_end(writer);
    pass.WritePage(recorded, writer);
    write_end(writer);
}

void CQB_UndoActionItem_Vemo_AddPage::remove(CQB_VemoDocument& document, Pass& pass) {
    // The page is found by its id, not by the index: the pages may have been reordered since.
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (document.pages[i] != nullptr &&
            static_cast<std::int32_t>(document.pages[i]->id) == page_id) {
            pass.ForgetIndexes();
            document.DeletePageAt(static_cast<std::int32_t>(i));
            return;
        }
    }
}

void CQB_UndoActionItem_Vemo_AddPage::reinsert(CQB_VemoDocument& document, Pass& pass) {
    if (owned == nullptr || document.FindPage(owned->id) != nullptr) {
        return;
    }
    const auto count = static_cast<std::int32_t>(document.pages.size());
    const std::int32_t at = index < 0 ? count : std::min(index, count);
    owned->document = &document;
    CQB_VemoPage* placed = owned.get();
    document.pages.insert(document.pages.begin() + at, std::move(owned));
    page = nullptr;
    document.current_page = placed;
    pass.ForgetIndexes();
    ++g_change_counter;
}

CQB_UndoActionItem_Vemo_DeletePage::CQB_UndoActionItem_Vemo_DeletePage()
    : CQB_UndoActionItem_Vemo_AddPage(UndoItemKind::kDeletePage) {}

CQB_UndoActionItem_Vemo_DeletePage::CQB_UndoActionItem_Vemo_DeletePage(
    std::unique_ptr<CQB_VemoPage> deleted, std::int32_t page_index)
    : CQB_UndoActionItem_Vemo_AddPage(UndoItemKind::kDeletePage) {
    index = page_index;
    if (deleted != nullptr) {
        page_id = static_cast<std::int32_t>(deleted->id);
    }
    owned = std::move(deleted);
    page = owned.get();
}

void CQB_UndoActionItem_Vemo_DeletePage::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    if (owned == nullptr) {
        return;
    }
    write_record(writer, pass, *owned);
}

// Objects (kinds 4 and 6).

CQB_UndoActionItem_Vemo_AddLayer::CQB_UndoActionItem_Vemo_AddLayer()
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddLayer) {}

CQB_UndoActionItem_Vemo_AddLayer::CQB_UndoActionItem_Vemo_AddLayer(CQB_VemoObject* added)
    : CQB_UndoActionItem_Vemo(UndoItemKind::kAddLayer) {
    record_place(added);
}

CQB_UndoActionItem_Vemo_AddLayer::~CQB_UndoActionItem_Vemo_AddLayer() = default;

void CQB_UndoActionItem_Vemo_AddLayer::record_place(CQB_VemoObject* object) {
    tarnix::document::insertion_point(object, &cx, &cy);
    if (object == nullptr) {
        return;
    }
    page_id = PageIdOf(object);
    object_id = static_cast<std::int32_t>(object->GetId());
    if (object->parent != nullptr) {
        parent_id = static_cast<std::int32_t>(object->parent->GetId());
        index = object->parent->IndexOfChild(object);
        if (page_id < 0) {
            page_id = PageIdOf(object->parent);
        }
    }
}

CQB_VemoObject* CQB_UndoActionItem_Vemo_AddLayer::Resolve(CQB_VemoObject* root) const {
    return CQB_VemoObject::FindObjectById(root, static_cast<std::uint32_t>(object_id));
}

void CQB_UndoActionItem_Vemo_AddLayer::write_record(CQB_XmlWriter& writer, Pass& pass,
                                                    CQB_VemoObject& object) {
    write_head_start(writer);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "p", parent_id);
    write_real_attribute(writer, "cx", cx);
    write_real_attribute(writer, "cy", cy);
    write_int_attribute(writer, "i", index);
    write_head_end(writer);
    pass.WriteObject(object, writer);
    write_end(writer);
}

void CQB_UndoActionItem_Vemo_AddLayer::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    // The object may have gone again within the same step: then nothing is written.
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    if (live != nullptr && live->parent != nullptr) {
        write_record(writer, pass, *live);
    }
}

bool CQB_UndoActionItem_Vemo_AddLayer::ReadXml(_xmlNode* element, Pass& pass) {
    using namespace tarnix::document;
    page_id = read_record_int(element, "pg", -1, -1);
    parent_id = read_record_int(element, "p", -1, -1);
    index = read_record_int(element, "i", -1, -1);
    read_record_real(element, "cx", cx);
    read_record_real(element, "cy", cy);
    pass.AcceptTextWithoutGlyphs();
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        std::unique_ptr<CQB_VemoObject> object =
            pass.ReadObjectElement(xml_element_name(child), child);
        if (object == nullptr) {
            return false;
        }
        object->RefreshGeometry(0);
        read = std::move(object);
    }
    if (read != nullptr) {
        object_id = static_cast<std::int32_t>(read->GetId());
    }
    return true;
}

void CQB_UndoActionItem_Vemo_AddLayer::remove(CQB_VemoDocument& document, Pass& pass) {
    if (read == nullptr) {
        return;
    }
    if (CQB_VemoPage* page = find_page(document)) {
        CQB_VemoObject* live = pass.FindObject(*page, static_cast<std::int32_t>(read->GetId()));
        // The page root never leaves its page.
        if (live != nullptr && live->parent != nullptr) {
            tarnix::document::forget_subtree(document, *page, *live);
            pass.NoteRemoved(*live);
            live->parent->RemoveChild(live, true, nullptr);
        }
    }
    read.reset();
    document.SetTextInsertionPoint(cx, cy);
}

void CQB_UndoActionItem_Vemo_AddLayer::reinsert(CQB_VemoDocument& document, Pass& pass) {
    CQB_VemoPage* page = read != nullptr ? find_page(document) : nullptr;
    if (page == nullptr) {
        return;
    }
    read->SetPage(page);
    if (parent_id >= 0) {
        CQB_VemoObject* parent = pass.FindObject(*page, parent_id);
        if (parent != nullptr && read->parent == nullptr) {
            tarnix::document::insert_deferring_bounds(pass, *parent, std::move(read), index);
        }
    }
    document.SetTextInsertionPoint(cx, cy);
}

CQB_UndoActionItem_Vemo_DeleteLayer::CQB_UndoActionItem_Vemo_DeleteLayer()
    : CQB_UndoActionItem_Vemo_AddLayer(UndoItemKind::kDeleteLayer) {}

CQB_UndoActionItem_Vemo_DeleteLayer::CQB_UndoActionItem_Vemo_DeleteLayer(
    CQB_VemoObject* deleted, CQB_VemoObject* former_parent, int former_index)
    : CQB_UndoActionItem_Vemo_AddLayer(UndoItemKind::kDeleteLayer),
      object(deleted),
      parent(former_parent) {
    record_place(deleted);
    if (former_parent != nullptr) {
        parent_id = static_cast<std::int32_t>(former_parent->GetId());
        if (page_id < 0) {
            page_id = PageIdOf(former_parent);
        }
    }
    index = former_index;
}

CQB_UndoActionItem_Vemo_DeleteLayer::~CQB_UndoActionItem_Vemo_DeleteLayer() = default;

void CQB_UndoActionItem_Vemo_DeleteLayer::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    if (kept != nullptr) {
        write_record(writer, pass, *kept);
    }
}

void CQB_UndoActionItem_Vemo_DeleteLayer::ReleaseObject() {
    kept.reset();
    read.reset();
}
