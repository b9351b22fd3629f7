// The undo item base: record head, value forms, reading rules, the kind factory and the search
// for an item's page and object.
#include "document/undo/undo_item.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/draw_undo_items.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/selection_undo_items.h"
#include "document/undo/text_undo_items.h"
#include "document/undo/undo_codec.h"

using tarnix::core::xml_attribute;

namespace tarnix::document {

std::int32_t read_record_int(_xmlNode* element, const char* name, std::int32_t absent,
                             std::int32_t empty) {
    std::string text;
    if (!xml_attribute(element, name, text)) {
        return absent;
    }
    if (text.empty()) {
        return empty;
    }
    const long long v = std::strtoll(text.c_str(), nullptr, 0);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

void read_record_real(_xmlNode* element, const char* name, double& value) {
    std::string text;
    if (!xml_attribute(element, name, text)) {
        return;
    }
    value = text.empty() ? 0.0 : tarnix::core::parse_double(text.c_str());
}

// The object index of a pass.

CQB_VemoObject* UndoProjectPass::FindObject(CQB_VemoPage& page, std::int32_t id) {
    CQB_VemoObject* root = page.GetRoot();
    if (root == nullptr) {
        return nullptr;
    }
    if (root->GetId() == static_cast<std::uint32_t>(id)) {
        return root;
    }
    Index& index = index_of(page);
    const auto found = index.find(static_cast<std::uint32_t>(id));
    return found != index.end() ? found->second : nullptr;
}

namespace {

// Depth first in child order, without recursion: trees from files may nest deeply.
template <typename Visit>
void each_in_subtree(CQB_VemoObject& object, Visit visit) {
    std::vector<CQB_VemoObject*> stack{&object};
    while (!stack.empty()) {
        CQB_VemoObject* next = stack.back();
        stack.pop_back();
        visit(*next);
        for (auto it = next->children.rbegin(); it != next->children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

// In child order, so that the first object of an id wins as in a tree search.
void index_subtree(CQB_VemoObject& object,
                   std::unordered_map<std::uint32_t, CQB_VemoObject*>& index, bool replace) {
    each_in_subtree(object, [&](CQB_VemoObject& next) {
        if (replace) {
            index.insert_or_assign(next.GetId(), &next);
        } else {
            index.emplace(next.GetId(), &next);
        }
    });
}

}  // namespace

UndoProjectPass::Index& UndoProjectPass::index_of(CQB_VemoPage& page) {
    auto found = indexes_.find(&page);
    if (found != indexes_.end()) {
        return found->second;
    }
    Index& index = indexes_[&page];
    for (const auto& child : page.GetRoot()->children) {
        index_subtree(*child, index, false);
    }
    return index;
}

void UndoProjectPass::NoteAdded(CQB_VemoObject& object) {
    if (object.page == nullptr) {
        return;
    }
    auto found = indexes_.find(object.page);
    if (found != indexes_.end()) {
        index_subtree(object, found->second, true);
    }
}

void UndoProjectPass::NoteRemoved(CQB_VemoObject& object) {
    if (object.page == nullptr) {
        return;
    }
    auto found = indexes_.find(object.page);
    if (found == indexes_.end()) {
        return;
    }
    each_in_subtree(object, [&index = found->second](CQB_VemoObject& next) {
        auto entry = index.find(next.GetId());
        if (entry != index.end() && entry->second == &next) {
            index.erase(entry);
        }
    });
}

void UndoProjectPass::NoteBoundsStale(const CQB_VemoObject& container) {
    if (container.page == nullptr) {
        return;
    }
    const std::pair<std::uint32_t, std::uint32_t> entry{container.page->id, container.GetId()};
    if (stale_.empty() || stale_.back() != entry) {
        stale_.push_back(entry);
    }
}

void UndoProjectPass::RefreshStaleBounds(CQB_VemoDocument& document) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries = std::move(stale_);
    stale_.clear();
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (const auto& [page_id, object_id] : entries) {
        CQB_VemoPage* page = document.FindPage(page_id);
        CQB_VemoObject* container =
            page != nullptr ? FindObject(*page, static_cast<std::int32_t>(object_id)) : nullptr;
        if (container != nullptr) {
            container->UpdateBounds();
        }
    }
}

}  // namespace tarnix::document

using tarnix::document::UndoItemKind;

std::unique_ptr<CQB_UndoActionItem_Vemo> CQB_UndoActionItem_Vemo::CreateFromKind(
    std::int32_t kind_code) {
    switch (static_cast<UndoItemKind>(kind_code)) {
        case UndoItemKind::kAddPage:
            return std::make_unique<CQB_UndoActionItem_Vemo_AddPage>();
        case UndoItemKind::kDeletePage:
            return std::make_unique<CQB_UndoActionItem_Vemo_DeletePage>();
        case UndoItemKind::kEditPage:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditPage>();
        case UndoItemKind::kAddLayer:
            return std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>();
        case UndoItemKind::kEditLayer:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditLayer>();
        case UndoItemKind::kDeleteLayer:
            return std::make_unique<CQB_UndoActionItem_Vemo_DeleteLayer>();
        case UndoItemKind::kEditObject:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditObject>();
        case UndoItemKind::kEditObjectTransform:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>();
        case UndoItemKind::kEditObjectAppearance:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditObjectAppearance>();
        case UndoItemKind::kEditObjectAppearanceSimple:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple>();
        case UndoItemKind::kEditObjectLayerAttributes:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditObjectLayerAttributes>();
        case UndoItemKind::kAddGlyph:
            return std::make_unique<CQB_UndoActionItem_Vemo_AddGlyph>();
        case UndoItemKind::kDeleteGlyph:
            return std::make_unique<CQB_UndoActionItem_Vemo_DeleteGlyph>();
        case UndoItemKind::kEditText:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditText>();
        case UndoItemKind::kEditTextArchProperties:
            return std::make_unique<CQB_UndoActionItem_Vemo_EditTextArchProperties>();
        case UndoItemKind::kDrawBezierPath:
            return std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>();
        case UndoItemKind::kDrawBezierPathEdit:
            return std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPathEdit>();
        case UndoItemKind::kDrawBezierSmoothPath:
            return std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierSmoothPath>();
        case UndoItemKind::kDrawBezierSmoothPathEdit:
            return std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierSmoothPathEdit>();
        default:
            break;
    }
    return nullptr;
}

std::int32_t CQB_UndoActionItem_Vemo::PageIdOf(const CQB_VemoObject* object) {
    if (object == nullptr) {
        return -1;
    }
    const CQB_VemoPage* page = object->page;
    if (page == nullptr && object->kind == kKindGlyph && object->parent != nullptr) {
        page = object->parent->page;
    }
    return page != nullptr ? static_cast<std::int32_t>(page->id) : -1;
}

void CQB_UndoActionItem_Vemo::write_head_start(CQB_XmlWriter& writer) const {
    writer.WriteRaw("<item");
    write_int_attribute(writer, "t", static_cast<std::int32_t>(kind));
}

void CQB_UndoActionItem_Vemo::write_object_head(CQB_XmlWriter& writer) const {
    write_head_start(writer);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "i", object_id);
    write_head_end(writer);
}

void CQB_UndoActionItem_Vemo::read_object_head(_xmlNode* element) {
    page_id = tarnix::document::read_record_int(element, "pg", -1, -1);
    object_id = tarnix::document::read_record_int(element, "i", -1, -1);
}

void CQB_UndoActionItem_Vemo::write_int_attribute(CQB_XmlWriter& writer, const char* name,
                                                  std::int64_t value) {
    writer.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"").WriteInt64(value).WriteRaw("\"");
}

// Reals in the shortest form that reads back exactly, so an undone value is the value before.
void CQB_UndoActionItem_Vemo::write_real_attribute(CQB_XmlWriter& writer, const char* name,
                                                   double value) {
    writer.WriteRaw(" ").WriteRaw(name).WriteRaw("=\"").WriteDouble(value).WriteRaw("\"");
}

void CQB_UndoActionItem_Vemo::write_head_end(CQB_XmlWriter& writer) {
    writer.WriteRaw(">\n");
}

void CQB_UndoActionItem_Vemo::write_end(CQB_XmlWriter& writer) {
    writer.WriteRaw("</item>\n");
}

CQB_VemoPage* CQB_UndoActionItem_Vemo::find_page(CQB_VemoDocument& document) const {
    for (const auto& page : document.pages) {
        if (page != nullptr && static_cast<std::int32_t>(page->id) == page_id) {
            return page.get();
        }
    }
    return nullptr;
}

CQB_VemoObject* CQB_UndoActionItem_Vemo::find_object(CQB_VemoDocument& document, Pass& pass,
                                                     CQB_VemoPage** page_out) const {
    CQB_VemoPage* page = find_page(document);
    if (page_out != nullptr) {
        *page_out = page;
    }
    return page != nullptr ? pass.FindObject(*page, object_id) : nullptr;
}
