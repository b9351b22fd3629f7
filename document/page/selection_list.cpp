// The selection list: membership rules, saved ids, structural queries and edits of members.
#include "document/page/selection_list.h"

#include <algorithm>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_order.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/text/text_object.h"
#include "geometry/path/sub_path.h"

bool CQB_VemoNodeSelection::AddNode(CQB_VemoObject* object, CQB_VemoPathNode* node,
                                    CQB_VemoSubPath* sub_path, std::uint32_t flags) {
    if (node == nullptr || object == nullptr || ((flags & 2) && node->IsControl())) {
        return false;
    }
    for (auto at = entries.begin(); at != entries.end(); ++at) {
        if (at->node == node) {
            if (flags & 1) {
                node->flags[kNodeSelectedFlag] = 0;
                entries.erase(at);
            }
            return false;
        }
    }
    Entry entry{object, node, sub_path, nullptr};
    if (node->IsControl()) {
        entry.control = node;
        entry.node = nullptr;
        if (node->next != nullptr && !node->next->IsControl()) {
            entry.node = node->next;
        } else if (node->prev != nullptr && !node->prev->IsControl()) {
            entry.node = node->prev;
        }
    }
    if (entry.node == nullptr) {
        return false;
    }
    entry.node->flags[kNodeSelectedFlag] = 1;
    entries.push_back(entry);
    return true;
}

void CQB_VemoNodeSelection::ClearNodeFlags() {
    for (const Entry& entry : entries) {
        if (entry.node != nullptr) {
            entry.node->flags[kNodeSelectedFlag] = 0;
        }
    }
    entries.clear();
}

namespace {

CQB_VemoObject* top_level_of(CQB_VemoObject* object) {
    if (object->parent == nullptr || object->parent->kind == kKindRoot) {
        return object;
    }
    CQB_VemoObject* up = object;
    while (up->parent != nullptr && up->parent->kind != kKindRoot) {
        up = up->parent;
    }
    return up->parent != nullptr ? up : object->parent;
}

}  // namespace

CQB_VemoSelectionList::CQB_VemoSelectionList(CQB_VemoPage* owning_page)
    : quiet(owning_page == nullptr ? 1 : 0), page(owning_page) {}

namespace {

bool has_selected_descendant(const CQB_VemoObject& object) {
    for (const auto& child : object.children) {
        if (child && (child->IsSelected() || has_selected_descendant(*child))) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CQB_VemoSelectionList::Add(CQB_VemoObject* object, bool toggle, bool force) {
    if (object == nullptr || object->locked) {
        return;
    }
    if (!object->IsVisible() && !force) {
        return;
    }
    if (toggle && Remove(object)) {
        return;
    }
    if (!quiet && object->IsSelected()) {
        return;
    }
    // Members of a list that is not quiet carry the selected flag, so an unflagged object is
    // no member and, before the object's flag spreads to them, only flagged descendants can be:
    // selecting thousands of objects then stays linear.
    if (quiet && std::find(objects.begin(), objects.end(), object) != objects.end()) {
        return;
    }
    const bool drop = quiet || has_selected_descendant(*object);
    objects.push_back(object);
    if (!quiet) {
        object->SetSelected(true, true);
    }
    if (drop) {
        DropDescendants(object);
    }
    if (objects.size() >= 2) {
        pivotMode = 5;
    }
}

bool CQB_VemoSelectionList::Remove(CQB_VemoObject* object) {
    if (object == nullptr || !object->IsSelected()) {
        return false;
    }
    object->SetSelected(false, true);
    SplitSelectedAncestors(object);
    const auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) {
        objects.erase(it);
    }
    return true;
}

void CQB_VemoSelectionList::Clear() {
    nodes.ClearNodeFlags();
    if (!quiet) {
        for (CQB_VemoObject* object : objects) {
            object->SetSelected(false, true);
        }
    }
    objects.clear();
}

void CQB_VemoSelectionList::PromoteToRootChildren(int) {
    std::vector<CQB_VemoObject*> tops;
    for (CQB_VemoObject* object : objects) {
        CQB_VemoObject* top = CQB_VemoObject::GetRootChild(object);
        if (top && std::find(tops.begin(), tops.end(), top) == tops.end()) {
            tops.push_back(top);
        }
    }
    if (tops == objects) {
        return;
    }
    Clear();
    for (CQB_VemoObject* top : tops) {
        Add(top, false, true);
    }
}

void CQB_VemoSelectionList::SelectExclusive(CQB_VemoObject* object) {
    if (std::find(objects.begin(), objects.end(), object) != objects.end()) {
        return;
    }
    Clear();
    objects.push_back(object);
}

void CQB_VemoSelectionList::SplitSelectedAncestors(CQB_VemoObject* object) {
    for (CQB_VemoObject* up = object->parent; up != nullptr; up = up->parent) {
        if (!up->IsSelected()) {
            continue;
        }
        up->SetSelected(false, false);
        const auto it = std::find(objects.begin(), objects.end(), up);
        if (it != objects.end()) {
            objects.erase(it);
        }
        for (const auto& child : up->children) {
            if (child->IsSelected()) {
                objects.push_back(child.get());
            }
        }
    }
}

void CQB_VemoSelectionList::DropDescendants(CQB_VemoObject* object) {
    for (const auto& child : object->children) {
        if (!child) {
            continue;
        }
        DropDescendants(child.get());
        objects.erase(std::remove(objects.begin(), objects.end(), child.get()), objects.end());
    }
}

bool CQB_VemoSelectionList::ContainsOrContainsAncestor(const CQB_VemoObject* object) const {
    for (const CQB_VemoObject* member : objects) {
        if (member == object || member->IsAncestorOf(object)) {
            return true;
        }
    }
    return false;
}

std::uint8_t CQB_VemoSelectionList::SaveSelectedIds(int which) {
    const int slot = which != 0 ? 1 : 0;
    ids[slot].clear();
    for (const CQB_VemoObject* object : objects) {
        ids[slot].push_back(object->id);
    }
    savedTextCursor[slot] = textCursorFlag;
    return textCursorFlag;
}

namespace {

CQB_VemoObject* object_with_id(CQB_VemoObject* root, std::uint32_t wanted) {
    if (root->id == wanted) {
        return root;
    }
    if (CQB_VemoObject* found = root->FindChildById(wanted, nullptr)) {
        return found;
    }
    for (const auto& child : root->children) {
        if (CQB_VemoObject* found = CQB_VemoObject::FindObjectById(child.get(), wanted)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void CQB_VemoSelectionList::RestoreSelectionFromIds(int which) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    const int slot = which != 0 ? 1 : 0;
    for (const std::uint32_t wanted : ids[slot]) {
        Add(object_with_id(page->GetRoot(), wanted), false, false);
    }
    ids[slot].clear();
}

void CQB_VemoSelectionList::ReselectNodes(const std::vector<CQB_VemoNodeRecord>& records) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    for (const CQB_VemoNodeRecord& record : records) {
        CQB_VemoObject* object = object_with_id(page->GetRoot(), record.object_id);
        if (object == nullptr || record.sub_path >= object->path_list.subPaths.size()) {
            continue;
        }
        CQB_VemoSubPath* sub_path = object->path_list.subPaths[record.sub_path].get();
        if (record.node < sub_path->nodes.size()) {
            nodes.AddNode(object, sub_path->nodes[record.node].get(), sub_path, 0);
        }
    }
}

void CQB_VemoSelectionList::SortByOrder() {
    if (page != nullptr) {
        page->RenumberObjects();
    }
    SortObjectsByOrder(objects);
}

int CQB_VemoSelectionList::CountLeafObjects(CQB_VemoObject** last) const {
    int count = 0;
    for (CQB_VemoObject* member : objects) {
        if (member->kind != kKindLayer) {
            ++count;
            if (last != nullptr) {
                *last = member;
            }
            continue;
        }
        for (const auto& child : member->children) {
            if (child->kind == kKindLayer) {
                count += child->CountLeafObjects(nullptr);
            } else {
                ++count;
                if (last != nullptr) {
                    *last = child.get();
                }
            }
        }
    }
    return count;
}

CQB_VemoObject* CQB_VemoSelectionList::GetSingleText() const {
    CQB_VemoObject* last = nullptr;
    if (CountLeafObjects(&last) != 1 || last == nullptr) {
        return nullptr;
    }
    if (last->kind == kKindText) {
        return last;
    }
    if (last->kind == kKindTextOnPath && last->children.size() == 2) {
        for (const auto& child : last->children) {
            if (child->kind == kKindText) {
                return child.get();
            }
        }
    }
    return nullptr;
}

bool CQB_VemoSelectionList::AllTextual() const {
    if (objects.empty()) {
        return false;
    }
    return std::all_of(objects.begin(), objects.end(), [](const CQB_VemoObject* o) {
        return o->kind == kKindText || IsTextOnPathPair(o);
    });
}

bool CQB_VemoSelectionList::AllTextOnPath() const {
    return !objects.empty() && std::all_of(objects.begin(), objects.end(), IsTextOnPathPair);
}

bool CQB_VemoSelectionList::CanUngroup() const {
    return std::any_of(objects.begin(), objects.end(), [](const CQB_VemoObject* o) {
        return (o->kind == kKindGroup || o->kind == 4 || o->kind == kKindText) &&
               !IsTextOnPathPair(o);
    });
}

bool CQB_VemoSelectionList::IsMultiple() const {
    if (objects.size() >= 2) {
        return true;
    }
    if (objects.empty()) {
        return false;
    }
    const CQB_VemoObject* current = objects.front();
    while (current->IsContainer()) {
        if (current->children.size() >= 2) {
            return true;
        }
        if (current->children.empty()) {
            return false;
        }
        current = current->children.front().get();
    }
    return false;
}

bool CQB_VemoSelectionList::HasSeveralSubPaths() const {
    int sum = 0;
    for (CQB_VemoObject* member : objects) {
        sum += member->CountSubPathsDeep(true);
        if (sum > 1) {
            return true;
        }
    }
    return false;
}

CQB_VemoObject* CQB_VemoSelectionList::GetShadowSourceObject() const {
    CQB_VemoObject* best = nullptr;
    for (CQB_VemoObject* member : objects) {
        if (best == nullptr || member->order < best->order) {
            best = member;
        }
    }
    if (best != nullptr && best->parent != nullptr && best->parent->kind != kKindRoot &&
        best->parent->IsContainer()) {
        return top_level_of(best);
    }
    return best;
}

bool CQB_VemoSelectionList::GetBounds(Box* rect, bool first_only) const {
    if (objects.empty()) {
        *rect = Box{};
        return false;
    }
    bool any = false;
    for (const CQB_VemoObject* member : objects) {
        const Box& box = member->GetBounds();
        if (box.is_zero()) {
            continue;
        }
        if (!any) {
            *rect = box;
            any = true;
            if (first_only) {
                return true;
            }
        } else {
            rect->widen(box);
        }
    }
    return any;
}

bool CQB_VemoSelectionList::GetTopLeft(double* x, double* y) const {
    Box box;
    const bool any = GetBounds(&box, false);
    *x = box.x1 / 96.0;
    *y = box.y1 / 96.0;
    return any;
}

bool CQB_VemoSelectionList::GetSize(double* width, double* height) const {
    Box box;
    const bool any = GetBounds(&box, false);
    *width = (box.x2 - box.x1) / 96.0;
    *height = (box.y2 - box.y1) / 96.0;
    return any;
}

bool CQB_VemoSelectionList::GetCenter(double* x, double* y) const {
    Box box;
    const bool any = GetBounds(&box, false);
    *x = (box.x1 + (box.x2 - box.x1) / 2) / 96.0;
    *y = (box.y1 + (box.y2 - box.y1) / 2) / 96.0;
    return any;
}

void CQB_VemoSelectionList::SetDragging(std::int32_t value) {
    for (CQB_VemoObject* member : objects) {
        member->SetDraggingDeep(value);
    }
}

void CQB_VemoSelectionList::DrawSelected(CQB_DrawContext& ctx, std::uint32_t flags) {
    CQB_Color green;
    green.green = 1;
    for (CQB_VemoObject* member : objects) {
        const bool marks = member->kind == kKindShape || IsTextOnPathPair(member);
        std::uint32_t own = marks ? flags : (flags & ~DRAW_NODE_MARKS);
        if (IsTextOnPathPair(member) && (flags & DRAW_NODE_MARKS)) {
            if (CQB_VemoObject* text = FirstChildOfKind(*member, kKindText)) {
                text->Draw(ctx, DRAW_NODE_MARKS, &green, &member->layer_color);
            }
        }
        member->Draw(ctx, own, &green, &member->layer_color);
    }
}

bool CQB_VemoSelectionList::RemoveEmptyTexts(CQB_VemoPage* on_page,
                                             tarnix::document::UndoAction* undo) {
    std::vector<CQB_VemoObject*> empty;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CQB_VemoObject* member = *it;
        if (member->kind == kKindText && member->children.empty()) {
            member->SetSelected(false, true);
            empty.push_back(member);
        }
    }
    if (empty.empty()) {
        return false;
    }
    // The list is emptied: the members that stay must not keep a selected mark the list no
    // longer accounts for.
    for (CQB_VemoObject* member : objects) {
        member->SetSelected(false, true);
    }
    objects.clear();
    bool deleted = false;
    for (CQB_VemoObject* text : empty) {
        if (on_page != nullptr && on_page->DeleteObject(text, nullptr, undo)) {
            deleted = true;
        }
    }
    return deleted;
}

void CQB_VemoSelectionList::EndTextEditing() {
    textCursorFlag = 0;
    for (CQB_VemoObject* member : objects) {
        if (auto* text = AsText(member)) {
            text->selectionActive = 0;
        }
    }
}

namespace {

void select_shown_nodes(CQB_VemoNodeSelection& nodes, CQB_VemoObject* object,
                        CQB_VemoSubPath* sub) {
    // The first node of a closed sub-path coincides with the last.
    const bool skip_first = sub->closed && sub->nodes.size() > 1;
    for (std::size_t i = skip_first ? 1 : 0; i < sub->nodes.size(); ++i) {
        CQB_VemoPathNode* node = sub->nodes[i].get();
        if (node->flags[CQB_VemoPathNode::kFlagVisible]) {
            nodes.AddNode(object, node, sub, 2);
        }
    }
}

}  // namespace

void CQB_VemoSelectionList::SelectAllNodes() {
    for (CQB_VemoObject* member : objects) {
        for (const auto& sub : member->GetEffectivePathList(4)->subPaths) {
            select_shown_nodes(nodes, member, sub.get());
        }
    }
}

void CQB_VemoSelectionList::SelectAllNodesOf(const std::vector<NodeSource>& list) {
    for (const NodeSource& entry : list) {
        if (entry.object != nullptr && entry.sub_path != nullptr) {
            select_shown_nodes(nodes, entry.object, entry.sub_path);
        }
    }
}

void CQB_VemoSelectionList::SelectNodesInRect(double x, double y, double width, double height) {
    nodes.ClearNodeFlags();
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const double x1 = x * 96.0, y1 = y * 96.0, x2 = (x + width) * 96.0, y2 = (y + height) * 96.0;
    for (CQB_VemoObject* member : objects) {
        const bool skip_holes = IsBlackoutStyle(member->style);
        for (const auto& sub : member->GetEffectivePathList(4)->subPaths) {
            if (skip_holes && sub->nestingState == kNestingInner) {
                continue;
            }
            const std::size_t start = sub->closed ? 1 : 0;
            for (std::size_t i = start; i < sub->nodes.size(); ++i) {
                CQB_VemoPathNode* node = sub->nodes[i].get();
                if (node->flags[CQB_VemoPathNode::kFlagVisible] && node->x >= x1 && node->x <= x2 &&
                    node->y >= y1 && node->y <= y2) {
                    nodes.AddNode(member, node, sub.get(), 2);
                }
            }
        }
    }
}

bool CQB_VemoSelectionList::SendToPage(CQB_VemoPage* target, bool keep,
                                       tarnix::document::UndoAction* undo) {
    if (objects.empty() || page == nullptr || target == nullptr || target == page) {
        return false;
    }
    CQB_VemoObjectCopyList copies;
    copies.CopySelection(this);
    // The copies keep their names with " (0)" after them.
    copies.paste_number = 0;
    copies.PasteInto(target, false, undo, nullptr);
    if (!keep) {
        page->DeleteObjects(nullptr, undo);
    }
    return true;
}
